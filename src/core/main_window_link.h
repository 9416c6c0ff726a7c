// What the stage controller and its handlers need of the main window (start-up, main
// loop, display) before and besides the window itself: the keep-alive sender, the four
// point-pool flags of the new-character window, the server-switch target, the closing
// flags and the request to close the window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/bytestring.h"

namespace qc {

// The keep-alive sender: the main loop sends the one-byte keep-alive while it is
// enabled; the login result enables it and restarts its timestamps.
class TPing {
public:
    // Last-send and last-check timestamps := tick; counter := 0.
    void Restart(uint32_t tick);

    bool Enabled = false;
    uint32_t LastSendTime = 0;
    uint32_t LastCheckTime = 0;
    int32_t Counter = 0;
};

TPing& Ping();

struct TMainWindowLink {
    static constexpr int32_t kNoSwitchTarget = 384679;

    // Point-pool flags A to D, set by the login result, read by the new-character window.
    uint8_t PointPoolA = 0;
    uint8_t PointPoolB = 0;
    uint8_t PointPoolC = 0;
    uint8_t PointPoolD = 0;
    // Target of a server switch; 0 and kNoSwitchTarget mean none.
    int32_t SwitchTarget = kNoSwitchTarget;
    // Set when the main window is destroyed while the connection is up.
    uint8_t ClosingWhileConnected = 0;
    // Set once the window has been asked to close.
    uint8_t CloseRequested = 0;
    // The client build value that the client-check report carries: set by the main
    // window at its creation, cleared when it is destroyed.
    int32_t ClientBuildValue = 0;
    // The background kind of the login stage (2: the gateway's background picture).
    int32_t BackgroundKind = 1;
    // The two chat permission flags (the chat input and the mail button read them; the
    // mute message clears and sets them). The start-up turns both on.
    std::array<uint8_t, 2> ChatPermissions{};
    // Non-zero when the window closes because of a failure (login timeout 4, lost or
    // refused session 5): the program's exit code.
    int32_t FailureExitCode = 0;
    // Why the session failed, for the program's closing line on stderr (plain text).
    std::string FailureReason;
    // Gives the failure's reason unless one is given already: the first thing that ends
    // the session stays the reason (what follows it may log its own line, no more).
    // Returns whether `reason` became the reason.
    bool GiveFailureReason(const std::string& reason);
    // The display mode the next start takes (true: full screen): the main window sets it
    // from the start-up values and writes it back at exit (unset: the mode it runs in);
    // the option window changes it, the running display never follows it.
    std::optional<bool> FullScreenNextStart;
    // The game master's display switch: character numbers and hidden characters show.
    bool GmToggle = false;
    // The frames a second that the display timer counts, recomputed by the main loop
    // about once a second; move timings divide by it. Until the first count the timer's
    // nominal rate (one frame each 20 ms tick) stands.
    int32_t DisplayFrameRate = 50;
    // The input method's label that the control bar shows, kept by the main window.
    ByteString ImeLabel;
    // The client variant's four flags, as the main window sets them at its creation (the
    // introducer prompt's account prefix follows them).
    std::array<bool, 4> VariantFlags{};
    // The main window installs its close operation here.
    std::function<void()> OnClose;

    bool SwitchTargetKnown() const { return SwitchTarget != 0 && SwitchTarget != kNoSwitchTarget; }
};

TMainWindowLink& MainWindowLink();

// Asks the main window to close (at most once acted upon by the window itself).
void CloseMainWindow();

}  // namespace qc
