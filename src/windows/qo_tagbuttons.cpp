/*
 * Draws the shared hint box and handles presses for both tag buttons. A press counts only while
 * the button is enabled and State is not 1; it stamps PressTime and sets State before calling out.
 * TMav_CartButton's Paint sets State back to 0 once the press time has passed, which lets the next
 * press through.
 */
#include "windows/qo_tagbuttons.h"

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

constexpr uint32_t kTagPressMs = 250;

}  // namespace

platform::Rect DrawTagHintBox(int32_t x, int32_t y, const ByteString& hint) {
    const int32_t width = CheckedAdd(CheckedMul(Narrow<int32_t>(hint.size()), 8), 4);
    const platform::Rect box{x, y, CheckedAdd(x, width), CheckedAdd(y, 19)};
    FillUiRect(box, 0xFFE0);
    DrawSizedText(0, CheckedAdd(x, 2), CheckedAdd(y, 2), 0, 0x0841, 0, width, 19, hint, true);
    return box;
}

// ---- Tqo_CardButton ---------------------------------------------------------------------------

void Tqo_CardButton::DrawHint() {
    const TPoint p = ScreenPos();
    DrawTagHintBox(p.X, p.Y, Hint);
}

void Tqo_CardButton::MouseDown(uint32_t, int32_t, int32_t) {
    if (!Enabled || State == 1) return;
    PressTime = UiTick();
    // Set before OnTag runs, so a press made from inside the handler is ignored too.
    State = 1;
    if (OnTag) OnTag(Tag);
}

// ---- TMav_CartButton --------------------------------------------------------------------------

void TMav_CartButton::Paint() {
    if (State == 1 && TickPassed(UiTick(), PressTime, kTagPressMs)) State = 0;
    if (Picture == -1) return;
    DrawFrame(true);
}

void TMav_CartButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TPoint p = ScreenPos();
    // Taken in 64 bits, so the subtraction cannot overflow wherever the mouse or the button lies.
    const int64_t x = int64_t{handler.MouseX} - p.X;
    const int64_t y = int64_t{handler.MouseY} - p.Y;
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    // Only an opaque pixel of the icon takes the mouse; the caption shows over the whole
    // rectangle, so a ragged icon still names itself.
    const int64_t px = x + int64_t{State} * Width;
    // The column is shifted by State * Width to test the look now on screen: with Width 40 and
    // State 1, x 10 tests column 50. The limit guards the narrowing cast.
    if (px <= INT32_MAX && MenuPictureOpaqueAt(Picture, static_cast<int32_t>(px), static_cast<int32_t>(y)))
        handler.SetHovered(this);
    if (!Caption.empty()) {
        // The caption is placed from the parent's origin, not the button's own corner, so its
        // offsets are measured in the parent.
        const TPoint o = ParentOrigin();
        DrawSizedText(0, CheckedAdd(o.X, TextOffsetX), CheckedAdd(CheckedAdd(o.Y, TextOffsetY), 30), 0, 0x0841, 0xFFE0,
                      100, 15, Caption, true);
    }
}

void TMav_CartButton::DrawHint() {
    const TPoint p = ScreenPos();
    DrawTagHintBox(p.X, p.Y, Hint);
}

void TMav_CartButton::MouseDown(uint32_t, int32_t, int32_t) {
    if (!Enabled || State == 1) return;
    PressTime = UiTick();
    State = 1;
    if (OnClick) OnClick();
    if (OnTag) OnTag(Tag);
}

}  // namespace qc
