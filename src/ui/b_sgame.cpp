/*
 * Runs the board games' controls by polling: a press records a state and a tick, and later draws
 * measure the time, change the frame and call the handler; only the immediate button kind answers
 * at once. Drawing goes to WorkPic, and buttons and the message box test the mouse in the same
 * pass and report themselves to the menu handler. The message box owns two buttons whose clicks
 * come back through it as a result with the caller's tag. The timer draws nothing and counts down
 * only when Tick is called.
 */
#include "ui/b_sgame.h"

#include "base/errors.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/util/text_utils.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

constexpr uint32_t kSGamePressMs = 250;

// Gives null when the archive, the name or the entry is missing. Callers store that null as "no
// picture", so their Draw has to test for it.
std::unique_ptr<Tqo_Mem8bit> LoadArchivePicture(Tqo_MrgFile* archive, const char* name) {
    if (archive == nullptr || name == nullptr) return nullptr;
    const int32_t index = archive->FindEntry(name);
    if (index < 0) return nullptr;
    auto pic = std::make_unique<Tqo_Mem8bit>();
    archive->SeekEntry(index, 0);
    pic->LoadFromArchive(*archive, index);
    pic->SetKeyMask(1);
    pic->SetColorKey(0);
    return pic;
}

// The right and bottom edges lie outside: a width of 48 at x 332 covers 332 to 379, so controls
// that touch never both claim the mouse.
bool MouseIn(const Tqo_MenuHandler& h, int64_t x, int64_t y, int64_t w, int64_t hgt) {
    return h.MouseX >= x && h.MouseX < x + w && h.MouseY >= y && h.MouseY < y + hgt;
}

}  // namespace

// The handler keeps plain pointers, and one object may stand in several of these slots at once, so
// each is tested on its own.
TB_SGameDrawable::~TB_SGameDrawable() {
    if (MenuHandler() == nullptr) return;
    if (MenuHandler()->Hovered == this) MenuHandler()->Hovered = nullptr;
    if (MenuHandler()->PrevHovered == this) MenuHandler()->PrevHovered = nullptr;
    if (MenuHandler()->HoverCandidate == this) MenuHandler()->HoverCandidate = nullptr;
}

// ---- TB_SGameBtn --------------------------------------------------------------------------------

TB_SGameBtn::TB_SGameBtn(Tqo_MrgFile* archive, const char* name) {
    // A name that the archive lacks does not fall back to the menu pictures: Picture8 stays null
    // and PictureNumber stays -1, and the button still takes clicks but draws nothing.
    if (archive != nullptr && name != nullptr)
        Picture8 = LoadArchivePicture(archive, name);
    else if (name != nullptr)
        PictureNumber = MenuPictureIndex(name);
}

void TB_SGameBtn::SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    X = x;
    Y = y;
    Width = width;
    Height = height;
}

// Tests no position; the caller has already chosen the button. Kinds 1 and 2 only start the press
// here, and Draw sends the click later. A second press while one is pending restarts the wait.
void TB_SGameBtn::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled) return;
    if (Kind == 0) {
        if (OnClick) OnClick();
        return;
    }
    Frame = Kind == 2 ? 2 : 1;
    PressTime = UiTick();
    Pending = true;
}

// Also finishes a pending press, so a button that is hidden or not drawn holds its click back
// until it is drawn again. The click goes out even if the mouse has left the button meanwhile.
void TB_SGameBtn::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Hovered = MouseIn(handler, X, Y, Width, Height);
    if (Hovered) handler.SetHovered(this);
    bool fire = false;
    if (Pending) {
        if (TickPassed(UiTick(), PressTime, kSGamePressMs) && (Kind == 1 || Kind == 2)) {
            Pending = false;
            // For the hover kind, frame 0 is the look under the mouse, 1 the idle look and 2 the
            // pressed one; the push kind uses 0 for idle and 1 for pressed.
            Frame = Kind == 1 ? 0 : (Hovered ? 0 : 1);
            fire = true;
        }
    } else {
        Frame = 0;
        if (Kind == 2 && Enabled) Frame = Hovered ? 0 : 1;
    }
    if (WorkPic() != nullptr) {
        // Frames lie side by side in the picture, each as wide as the button: with Width 48, frame
        // 2 is cut from x 96 to 144.
        const int32_t sx = int32_t{Frame} * Width;
        const TRect src{sx, 0, sx + Width, Height};
        if (Picture8 != nullptr)
            WorkPic()->BlitRect(X, Y, *Picture8, src, 1);
        else if (PictureNumber >= 0 && PictureDB() != nullptr)
            PictureDB()->DrawPictureRectToPic(PictureNumber, *WorkPic(), X, Y, src, true);
    }
    // The click comes after the frame is drawn, so nothing of the draw runs after the
    // game's own handler.
    if (fire && OnClick) OnClick();
}

// ---- TB_SGameImage ------------------------------------------------------------------------------

TB_SGameImage::TB_SGameImage(Tqo_MrgFile* archive, const char* name) : Picture8(LoadArchivePicture(archive, name)) {}

void TB_SGameImage::SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    X = x;
    Y = y;
    Width = width;
    Height = height;
}

void TB_SGameImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible || Picture8 == nullptr || WorkPic() == nullptr) return;
    WorkPic()->BlitRect(X, Y, *Picture8, TRect{0, 0, Width, Height}, 1);
}

// ---- TB_SGameLabel ------------------------------------------------------------------------------

void TB_SGameLabel::SetBounds(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    X = x;
    Y = y;
    Width = width;
    Height = height;
}

// Restarts the running phase from now without changing which phase it is.
void TB_SGameLabel::SetBlink(bool flag) {
    Blink = flag;
    BlinkTime = UiTick();
}

void TB_SGameLabel::SetVisible(bool flag) {
    Visible = flag;
    BlinkTime = UiTick();
}

void TB_SGameLabel::Draw(Tqo_MenuHandler& handler) {
    const uint32_t now = UiTick();
    // "Not before BlinkTime" in the unsigned tick arithmetic of every timer.
    if (Blink && static_cast<int32_t>(now - BlinkTime) >= 0) {
        // The new phase starts at now, not at the end of the old one, so a long gap between draws
        // causes one change instead of a burst of them.
        if (BlinkPhase && TickPassed(now, BlinkTime, OnTime)) {
            BlinkPhase = false;
            BlinkTime = now;
        } else if (!BlinkPhase && TickPassed(now, BlinkTime, OffTime)) {
            BlinkPhase = true;
            BlinkTime = now;
        }
    }
    if (Visible && BlinkPhase && WorkPic() != nullptr && ChineseRenderer() != nullptr && !Caption.empty())
        ChineseRenderer()->DrawTextOnPic(X, Y, 1, FontColor, BackColor, Width, Height, Caption, *WorkPic(), true);
}

// ---- TB_SGameMsgForm ----------------------------------------------------------------------------

TB_SGameMsgForm::TB_SGameMsgForm() {
    BoxPicture = MenuPictureIndex("add004");
    // Button positions are absolute screen positions, not offsets in the box: X 302 and Y 228 put
    // this one at 332, 328.
    YesButton.SetBounds(static_cast<uint16_t>(X + 30), static_cast<uint16_t>(Y + 100), 48, 20);
    YesButton.OnClick = [this] { YesClick(); };
    NoButton.SetBounds(static_cast<uint16_t>(X + 113), static_cast<uint16_t>(Y + 100), 48, 20);
    NoButton.OnClick = [this] { NoClick(); };
}

// Mode 1 shows both buttons, mode 2 only the yes button, and mode 0 none, leaving MouseDown to
// close the box. A callback still waiting from an earlier Show is replaced without being called.
void TB_SGameMsgForm::Show(const ByteString& text, uint8_t mode, uint32_t tag, ResultEvent onResult) {
    Visible = true;
    OnResult = std::move(onResult);
    ResultTag = tag;
    const uint16_t by = static_cast<uint16_t>(Y + 100);
    YesButton.Visible = mode == 1 || mode == 2;
    NoButton.Visible = mode == 1;
    if (mode == 1) {
        YesButton.X = static_cast<uint16_t>(X + 30);
        NoButton.X = static_cast<uint16_t>(X + 113);
    } else if (mode == 2) {
        // Centres the single button: (196 - 48) / 2 = 74.
        YesButton.X = static_cast<uint16_t>(X + 74);
    }
    YesButton.Y = NoButton.Y = by;
    ButtonMode = mode;
    ByteString wrapped = text;
    WrapTextLines(wrapped, 20);
    Lines.clear();
    std::size_t from = 0;
    // Splits at each carriage return. An empty text still gives one empty line, which Draw skips.
    while (true) {
        const std::size_t cr = wrapped.find('\r', from);
        TB_Str line;
        line.Text = wrapped.substr(from, cr == ByteString::npos ? ByteString::npos : cr - from);
        // Text is 8 pixels per byte: 14 bytes are 112 wide and start at (196 - 112) / 2 = 42.
        // Lines begin at y 20, 40, 60 and 80, so four fit above the buttons at 100.
        const int32_t w = CheckedMul(Narrow<int32_t>(line.Text.size()), 8);
        line.X = (int32_t{Width} - w) / 2;
        line.Y = CheckedAdd(20, CheckedMul(20, Narrow<int32_t>(Lines.size())));
        line.Width = w;
        line.Height = 20;
        Lines.push_back(std::move(line));
        if (cr == ByteString::npos) break;
        from = cr + 1;
    }
}

void TB_SGameMsgForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The form claims the hover before its buttons are drawn, so a button under the mouse makes
    // its claim after the form.
    if (MouseIn(handler, X, Y, Width, Height)) handler.SetHovered(this);
    if (WorkPic() != nullptr) {
        if (PictureDB() != nullptr && BoxPicture >= 0) PictureDB()->DrawPictureToPic(BoxPicture, *WorkPic(), X, Y, true);
        if (ChineseRenderer() != nullptr)
            for (const TB_Str& l : Lines)
                if (!l.Text.empty())
                    ChineseRenderer()->DrawTextOnPic(X + l.X, Y + l.Y, 0, 0x0841, 0, l.Width, l.Height, l.Text, *WorkPic(),
                                                   true);
    }
    // A finished press calls YesClick and the result handler from inside this draw, and NoButton
    // is drawn afterwards, so that handler must not destroy the form.
    YesButton.Draw(handler);
    NoButton.Draw(handler);
}

void TB_SGameMsgForm::YesClick() {
    Visible = false;
    if (OnResult) OnResult(1, ResultTag);
}

void TB_SGameMsgForm::NoClick() {
    Visible = false;
    if (OnResult) OnResult(0, ResultTag);
}

// Only a box without buttons closes on a click anywhere, with result 1. OnClosed is read after
// OnResult returns, so the form has to outlive that call.
void TB_SGameMsgForm::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (ButtonMode != 0) return;
    Visible = false;
    if (OnResult) OnResult(1, ResultTag);
    // Moved out and cleared first, so the notification runs once and may set a new OnClosed for
    // the next time.
    Notification closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
}

// ---- TB_Timer -----------------------------------------------------------------------------------

void TB_Timer::Split() {
    // An hour is 360000 hundredths, a minute 6000: 366101 splits into 1, 1, 1 and 1. Hours must
    // fit a byte, which holds below 92160000.
    Hours = Narrow<uint8_t>(Remaining / 360000);
    Minutes = static_cast<uint8_t>(Remaining / 6000 % 60);
    Seconds = static_cast<uint8_t>(Remaining / 100 % 60);
    Hundredths = static_cast<uint8_t>(Remaining % 100);
}

// Parts above their usual range carry over: 90 minutes give 540000, which Split turns into 1 hour
// 30.
void TB_Timer::SetTime(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
    Remaining = ((uint32_t{hours} * 60 + minutes) * 60 + seconds) * 100 + hundredths;
    Reload = Remaining;
    Split();
}

void TB_Timer::SetReload(uint32_t v) {
    Remaining = v;
    Split();
    Reload = v;
}

void TB_Timer::SetRemaining(uint32_t v) {
    Remaining = v;
    Split();
}

// Starting takes a fresh LastTime, so the time spent stopped is not counted down.
void TB_Timer::SetRunning(bool flag) {
    Running = flag;
    if (flag) {
        LastTime = UiTick();
        CarryMs = 0;
    }
}

void TB_Timer::Tick() {
    const uint32_t now = UiTick();
    if (!Running || static_cast<int32_t>(now - LastTime) < 0) return;
    // The four parts are the master value here: a direct change to them takes effect, while one
    // made to Remaining without Split is lost.
    Remaining = ((uint32_t{Hours} * 60 + Minutes) * 60 + Seconds) * 100 + Hundredths;
    const uint64_t elapsed = uint64_t{now - LastTime} + CarryMs;
    // With 37 ms elapsed and 5 carried, 42 gives 4 hundredths and carries 2.
    const uint32_t e = static_cast<uint32_t>(elapsed / 10);
    CarryMs = static_cast<uint32_t>(elapsed % 10);
    LastTime = now;
    // Reaching exactly 0 is not yet a timeout; the next whole hundredth is. The excess is dropped,
    // the timer runs on from Reload, and the closing Split picks up a time set by the handler.
    if (Remaining < e) {
        Remaining = Reload;
        if (OnTimeout) OnTimeout(Tag);
    } else {
        Remaining -= e;
    }
    Split();
}

TB_Bounds4 MakeBounds(int32_t a, int32_t b, int32_t c, int32_t d) { return TB_Bounds4{a, b, c, d}; }

}  // namespace qc
