// The game's one window: it shows the 800x600 RGB565 back surface and delivers input as
// the events the main window's handlers take. Two back ends: SDL2 for the program and a
// headless one for tests and CI (it keeps the last frame and takes scripted input).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/links.h"
#include "platform/vk.h"

namespace qc::platform {

enum class MouseButton : uint8_t { Left, Right, Middle };

struct InputEvent {
    enum class Kind : uint8_t {
        MouseDown, MouseUp, MouseMove, DoubleClick,
        KeyDown, KeyUp,
        Char,        // one byte of typed text (GBK); a two-byte character comes as two events
        MouseWheel,  // `wheel` notches: positive away from the user (scroll up)
        Activate, Deactivate,
        Quit,        // the user closed the window
    };
    Kind kind = Kind::MouseMove;
    int x = 0, y = 0;              // mouse position in game pixels (0..799, 0..599)
    MouseButton button = MouseButton::Left;
    uint32_t shift = 0;            // kShift* bits
    uint16_t key = 0;              // VK_* code for key events
    uint8_t ch = 0;                // the byte for Char events
    int wheel = 0;                 // notches for MouseWheel events
};

enum class MessageBoxButtons : uint8_t { Ok, OkCancel, YesNo };
enum class MessageBoxResult : uint8_t { Ok, Cancel, Yes, No };

class Surface;
// The painter of the message boxes' texts. A higher layer installs the game's bitmap font
// in this form, so that message boxes need no host font or locale. The default draws
// nothing, and the box is then the host's own: that is the designed form of a start-up that
// ends before a glyph set is loaded, not a missing operation, so it logs nothing.
class BoxTextPainter {
public:
    virtual ~BoxTextPainter() = default;
    // Draws GBK text with its top-left at (x, y), wrapped within `width` pixels, in `colour`,
    // onto `target`; false when it cannot draw (no font).
    virtual bool DrawBoxText(const std::string& gbk, int x, int y, int width, uint16_t colour, Surface& target) {
        return false;
    }
};

class Display {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    virtual ~Display() = default;
    // Opens the window (windowed or full-screen-desktop); false when it cannot.
    virtual bool Open(bool fullScreen) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Caption in GBK; converted at this boundary.
    virtual void SetCaption(const std::string& gbk) = 0;
    // Shows one frame of 800x600 RGB565 pixels; pitch in bytes.
    virtual void Present(const uint16_t* pixels, int pitchBytes) = 0;
    // Takes the next pending input event; false when there is none.
    virtual bool PollEvent(InputEvent& e) = 0;
    // Waits at most `ms` milliseconds for input (the main loop's idle wait).
    virtual void WaitEvent(uint32_t ms) = 0;
    // The main loop tells how many ticks it has run: 0 before the first, then after each.
    virtual void TicksRun(uint64_t ticks) {}
    // Installs the painter of the box texts (null: the default, which draws nothing). While
    // it can draw, a message box is the game's own panel over the current frame
    // (message_box_face.h).
    void SetBoxTextPainter(BoxTextPainter* painter) { boxPainter_.Set(painter); }
    // A modal message box; texts in GBK.
    virtual MessageBoxResult ShowMessage(const std::string& textGbk, const std::string& captionGbk,
                                         MessageBoxButtons buttons) = 0;
    // Bits per pixel of the desktop. Our presenter shows 16-bit frames on any desktop, so
    // the real back end reports 16 and "changing" the desktop to 16 bits touches nothing.
    virtual int DesktopBitsPerPixel() const { return 16; }
    virtual bool SetDesktopBitsPerPixel(int bits) { return true; }
    // Mouse position in game pixels.
    virtual void MousePosition(int& x, int& y) const = 0;
    // Shows or hides the system's mouse pointer over the window (the game draws its own).
    // The setting holds across Close and Open.
    virtual void ShowSystemCursor(bool show) {}

protected:
    LinksSlot<BoxTextPainter> boxPainter_;
};

// The frame a presenter has on screen, kept to tell a new frame from it. Both back ends
// take every frame the main loop hands over through it: an unchanged frame is compared and
// nothing is written; a changed one has only its differing rows copied, and the band of
// rows that changed is what has to reach the screen.
class ShownFrame {
public:
    struct Rows {
        int first = 0;
        int end = 0;  // exclusive; first == end: nothing changed
        bool Empty() const { return end <= first; }
    };
    // Takes an 800x600 frame (`pitchBytes` apart) as the one on screen. The first frame
    // after Clear changes every row.
    Rows Take(const uint16_t* pixels, int pitchBytes);
    // The kept frame, 800 pixels a row (empty before the first).
    const std::vector<uint16_t>& Pixels() const { return pixels_; }
    bool Empty() const { return pixels_.empty(); }
    void Clear() { pixels_.clear(); }

private:
    std::vector<uint16_t> pixels_;
};

class ManualClock;
struct ScriptedInput;
// The text a host message box is handed (UTF-8) for a GBK text; both back ends use it.
std::string MessageBoxHostText(const std::string& gbk);

// The headless back end: records frames, captions and message boxes, and returns
// scripted input and message-box answers.
//
// Real time: the idle wait sleeps until the main loop's next tick. Stepped (SetStepped):
// the idle wait advances a manual clock instead of sleeping, so each tick follows the
// previous one at once, exactly 20 ms later on that clock.
class HeadlessDisplay final : public Display {
public:
    bool Open(bool fullScreen) override { open_ = true; fullScreen_ = fullScreen; return true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void SetCaption(const std::string& gbk) override { caption_ = gbk; }
    void Present(const uint16_t* pixels, int pitchBytes) override;
    bool PollEvent(InputEvent& e) override;
    void WaitEvent(uint32_t ms) override;
    void TicksRun(uint64_t ticks) override;
    MessageBoxResult ShowMessage(const std::string& textGbk, const std::string& captionGbk,
                                 MessageBoxButtons buttons) override;
    int DesktopBitsPerPixel() const override { return desktopBits_; }
    bool SetDesktopBitsPerPixel(int bits) override { desktopBits_ = bits; return true; }
    void MousePosition(int& x, int& y) const override { x = mouseX_; y = mouseY_; }
    void ShowSystemCursor(bool show) override { systemCursorShown_ = show; }

    // Test side.
    void PushEvent(const InputEvent& e) { events_.push_back(e); }
    // Steps `clock` in the idle wait instead of sleeping (null: real time again).
    void SetStepped(ManualClock* clock) { stepped_ = clock; }
    bool Stepped() const { return stepped_ != nullptr; }
    // Queues `e` for delivery once `tick` ticks have run (see headless_script.h).
    void ScheduleInput(uint64_t tick, const InputEvent& e);
    void ScheduleInput(const std::vector<ScriptedInput>& script);
    uint64_t TicksRunSoFar() const { return ticksRun_; }
    // The last frame as an 8-bit RGB PNG file (empty before the first frame).
    std::string LastFramePng() const;
    // Writes the last frame's PNG to `path`; false when there is no frame or it cannot be written.
    bool WriteLastFramePng(const std::string& path) const;
    void PushAnswer(MessageBoxResult r) { answers_.push_back(r); }
    void SetDesktopBits(int bits) { desktopBits_ = bits; }
    const std::vector<uint16_t>& LastFrame() const { return frame_.Pixels(); }
    // Frames handed over (one a drawn tick), and of them the frames that changed what the
    // screen shows (a real back end puts only these on screen).
    int FrameCount() const { return frames_; }
    int ShownFrameCount() const { return shownFrames_; }
    const std::string& Caption() const { return caption_; }
    bool FullScreen() const { return fullScreen_; }
    bool SystemCursorShown() const { return systemCursorShown_; }
    // Texts (GBK) of every message box shown, in order.
    const std::vector<std::string>& Messages() const { return messages_; }
    // The same texts as a real back end hands them to the host (UTF-8).
    const std::vector<std::string>& HostMessages() const { return hostMessages_; }
    // The last box as the player sees it (the game's own panel over the frame), empty
    // while no painter could draw one; and whether its texts were drawn.
    const std::vector<uint16_t>& LastBoxFrame() const { return boxFrame_; }
    bool LastBoxDrawn() const { return boxDrawn_; }

private:
    bool open_ = false;
    bool fullScreen_ = false;
    std::string caption_;
    ShownFrame frame_;
    int frames_ = 0;
    int shownFrames_ = 0;
    std::deque<InputEvent> events_;
    std::vector<std::pair<uint64_t, InputEvent>> scheduled_;  // kept in delivery order
    ManualClock* stepped_ = nullptr;
    uint64_t ticksRun_ = 0;
    std::deque<MessageBoxResult> answers_;
    std::vector<std::string> messages_;
    std::vector<std::string> hostMessages_;
    std::vector<uint16_t> boxFrame_;
    bool boxDrawn_ = false;
    int desktopBits_ = 16;
    int mouseX_ = 0, mouseY_ = 0;
    bool systemCursorShown_ = true;
};

// The SDL2 back end (window, renderer, streaming RGB565 texture at logical size 800x600).
std::unique_ptr<Display> CreateSdlDisplay();

// The back end for this run: headless when QCLIENT_HEADLESS is set to a non-empty value
// other than "0", SDL otherwise.
std::unique_ptr<Display> CreateDisplayForRun();

// Sleeps the calling thread.
void SleepMs(uint32_t ms);

}  // namespace qc::platform
