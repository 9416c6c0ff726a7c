// TForm1: the game's one top-level window. `FormCreate` performs the whole start-up
// (version, language, command line, glyph orders, MMX, expansion data, "Other.dat",
// display mode, data tables) and initialises the display, which calls back
// `DXDraw1Initialize` (global managers, memory class, the 20 ms timer) and
// `DXDraw1InitializeSurface` (surfaces, text renderer, picture database, and the first
// time the window framework and the stage controller). `DXTimer1Timer` is one 20 ms tick
// of the game; `FormDestroy` is the shutdown. `Run` is the message loop that drives
// them on a platform display (SDL2 or headless).
#pragma once

#include "core/services/stage_screen_service.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "core/server_clock.h"
#include "engine/util/uvo_time.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "ui/pointer_box.h"

namespace qc {

class Tqo_Chinese;

// What the start-up reads of the machine; tests replace any of it.
struct StartupEnvironment {
    std::vector<std::string> args;               // command-line arguments after the program name
    std::filesystem::path exeDir;                // the executable's folder (empty: the real one)
    std::optional<uint8_t> windowsVersion;       // WindowsSysVersion code (default: the platform's)
    std::optional<bool> hasMmx;                  // default: the processor test
    std::optional<uint64_t> physicalMemoryKb;    // default: the machine's total memory
    uint64_t videoMemoryKb = 8192;               // free video memory; our presenter has no such limit
    bool realDelays = true;                      // the 1,000 / 1,500 ms start-up waits
    // Test switch (QCLIENT_AUTOLOGIN=1), not part of the game: with "-account" and
    // "-password" the intro is skipped and the login window submits them at once.
    bool autoLogin = false;
};

// Program-wide values of the main unit.
ByteString& LoginServerName();
ByteString& GatewayName();
ByteString& GatewayAddress();
int32_t& GatewayPort();
bool& ShowContract();
bool& ShowLog();
int32_t& LanguageType();
bool& FullScreen();
bool& DisplayModeChanged();
bool& DisplayGuard();
bool& Primary15Bit();
// The game tick of the current main-loop tick.
uint32_t& GameTick();
// The connection's resume switch and resume request (kept here until the connection
// holds them): the switch lets the main loop log in again once after a lost connection;
// the disconnect handling sets the request when the resume value is valid.
bool& ConnectionResumeSwitch();
bool& ConnectionResumeRequest();

class TForm1 {
public:
    // The marker that ResumeValue holds until the server sends a resume value.
    static constexpr int32_t kInitialResumeMarker = 0x5A5A0000;
    static constexpr uint32_t kTimerIntervalMs = 20;
    static constexpr uint32_t kWarBattleMinTickMs = 25;
    // The account and password of a resumed login come from keys.ini ("resume_password").
    static ByteString ResumePassword();

    TForm1(platform::Display& display, platform::SoundDevice* sound, StartupEnvironment env);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // ---- start-up --------------------------------------------------------------
    // False when the program ended itself (a fatal check, a refused question).
    bool FormCreate();
    void ParseCommandLine();
    void ReadLanguageType();
    void LoadFontOrders();
    static ByteString UnmaskFontOrderLine(const ByteString& line);
    // False when an expansion archive is missing or shorter than it must be; then the file
    // and "missing" or "damaged: <why>" are given where asked for.
    bool CheckExpansionData(std::filesystem::path* faultyFile = nullptr, std::string* fault = nullptr) const;
    bool RequireExpansionData();
    bool ShowAgreement();
    void UpdateImeLabel();
    void SwapUpdater();

    // ---- display -----------------------------------------------------------------
    void InitializeDisplay();
    void DXDraw1Initialize();
    void DXDraw1InitializeSurface();
    void DXDraw1FinalizeSurface();
    bool DisplayInitialized() const { return displayInitialized_; }
    void DeactivateApp();
    void ActivateApp();
    // A display-mode change to `bitsPerPixel` reported by the system.
    void WMDisplayChange(int bitsPerPixel);

    // ---- main loop and input -------------------------------------------------------
    // One tick; an error inside it is logged and dropped.
    void DXTimer1Timer();
    void HandleInput(const platform::InputEvent& e);

    struct RunLimits {
        uint64_t maxTicks = 0;          // 0: no limit
        int exitAtStage = -1;           // end once the stage controller is in this stage
        // Called after each tick with the number of ticks run (before the limits end the run).
        std::function<void(uint64_t ticks)> OnAfterTick;
    };
    // The message loop: input between ticks, one tick every 20 ms while the timer runs.
    // Returns the exit code.
    int Run(const RunLimits& limits);
    int Run() { return Run(RunLimits{}); }

    // ---- shutdown ---------------------------------------------------------------
    void FormDestroy();
    // Ends the program (the loop stops; FormDestroy still runs).
    void Terminate(int exitCode = 0);
    bool Terminated() const { return terminated_; }
    int ExitCode() const { return exitCode_; }

    // ---- per-role settings --------------------------------------------------------
    // Loads the own character's settings when the game stage is entered.
    void OnGameStageEntered();
    bool OwnCharacterKnown() const { return roleLoaded_; }

    // ---- fields ----------------------------------------------------------------------
    bool AgreementOpen = false;
    bool FirstInitPending = false;
    bool AppActive = true;
    bool Halting = false;
    bool Relogged = false;
    std::unique_ptr<UVOTime> GmStopwatch;
    std::array<bool, 4> ServerKindFlags{};
    std::array<bool, 4> VariantFlags{};
    int32_t GmCounter = 0;
    int32_t GmInterval = 0;
    bool ClosingByWindow = false;
    int32_t ResumeValue = 0;

    // The frame is drawn here. Between ticks it holds what the screen shows, the game's
    // mouse pointer excepted: screenshots are taken of it.
    platform::Surface* BackSurface() const { return back_.get(); }
    const std::filesystem::path& ExeDir() const { return env_.exeDir; }
    uint64_t TickCount() const { return ticks_; }
    // Drawn frames that had no clear because the stage's background covered them whole.
    uint64_t ClearsLeftOut() const { return clearsLeftOut_; }

private:
    // Ends the start-up: the message box, the error log, and a line on stderr (UTF-8)
    // with the data file concerned, if any. Every such end is a failure: exit code 1 or
    // the code given.
    // `fileFault`: "missing" or "damaged: <why>" of `file`, when the end is about it.
    void Fatal(const ByteString& text, int exitCode = 1, const std::filesystem::path& file = {},
               const std::string& fileFault = {});
    // A host message box; text and caption through the locale's display conversion.
    platform::MessageBoxResult ShowBox(const ByteString& text, const ByteString& caption,
                                       platform::MessageBoxButtons buttons);
    bool ChooseDisplayMode(bool noQuestion, uint8_t windowsVersion);
    bool ChangeDesktopTo16(bool noQuestion);
    void ReadOtherDat(bool& noQuestion);
    void WriteOtherDat();
    void LoadDataTables();
    void CreateStageController();
    void DrawFrame();
    // The game master's texts over the frame, before the flip.
    void DrawGmOverlay();
    // The scene is in battle mode (scene mode 2; no scene outside the game stage).
    static bool InBattleMode();
    void CountDisplayFrames();
    // Flip, the held icon, the cursor update and the mouse pointer, then the presenter.
    void PresentFrame();
    void Resume();
    // Connects to the address of a planned server move and logs in again there.
    void MoveToServer();
    void LoadBackground(int stage);
    void LoadBackgroundPicture(int stage);
    bool DrawBackground();
    bool BackgroundCoversFrame() const;
    // The back surface's clear of a frame that left it out, before anything else draws.
    void PayOwedClear();
    void SaveRoleFiles();
    void AutoLogin();
    void Wait(uint32_t ms);

    // Draws the boxes' texts with the game's own font, readable on any desktop and locale.
    class FontBoxPainter final : public platform::BoxTextPainter {
    public:
        ~FontBoxPainter() override;
        bool DrawBoxText(const std::string& gbk, int x, int y, int width, uint16_t colour,
                         platform::Surface& target) override;

    private:
        // The glyph renderer of the message boxes, made on the first box once a glyph set
        // is loaded (the boxes of the start-up come before the game's renderer).
        std::unique_ptr<Tqo_Chinese> font_;
    };

    platform::Display& display_;
    FontBoxPainter boxPainter_;
    // The value of a "-gwsport" that is no port; the start-up ends on it after step 5.
    std::optional<std::string> badPortText_;
    platform::SoundDevice* sound_;
    StartupEnvironment env_;
    bool displayInitialized_ = false;
    bool timerEnabled_ = false;
    bool terminated_ = false;
    bool destroyed_ = false;
    int exitCode_ = 0;
    uint64_t ticks_ = 0;
    uint8_t windowsVersion_ = 0;
    uint8_t lastStage_ = 0;
    // A login picture file that is there but cannot be shown is named once a run.
    bool backgroundFaultNamed_ = false;
    bool roleLoaded_ = false;
    bool autoLoginDone_ = false;
    std::unique_ptr<platform::Surface> back_;
    // The back surface's pixels under the mouse pointer while it is drawn for the present.
    SavedPixels underPointer_;
    std::unique_ptr<platform::Surface> background_;
    // This frame's clear was left out and nothing has covered the surface yet.
    bool clearOwed_ = false;
    uint64_t clearsLeftOut_ = 0;
    // The display timer's ticks counted since frameRateStart_ (a count is running once
    // frameRateCounting_ is set).
    int32_t frameRateTicks_ = 0;
    uint32_t frameRateStart_ = 0;
    bool frameRateCounting_ = false;
    // The stage screen the stage controller draws through (installed in the context).
    std::unique_ptr<StageScreenService> screen_;
};

TForm1*& Form1();

// Unit start and end of the main unit: the three logs, the word filter and the command
// values; `root` is the executable's folder.
void MainUnitStart(const std::filesystem::path& root);
void MainUnitEnd();
// The error log and the general log.
void WriteErrorLog(const ByteString& text);
void WriteLog(const ByteString& text);
// Frees the program-wide objects that the start-up created (the end of the run; tests).
void ReleaseProgramObjects();

}  // namespace qc
