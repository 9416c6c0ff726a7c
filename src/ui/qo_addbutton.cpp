/*
 * Runs a picture button whose pressed look is counted in paints instead of time. MouseDown sets
 * State to 1 and reports the click, and Paint counts from there until it puts State back to 0.
 * State is also the frame index, so Draw tests the mouse against the frame that Paint has just
 * shown.
 */
#include "ui/qo_addbutton.h"

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

void Tqo_AddButton::SetEnabledLook(bool flag) {
    SetEnabled(flag);
    State = flag ? 0 : 2;
    PressedPaints = 0;
}

void Tqo_AddButton::MouseDown(uint32_t, int32_t, int32_t) {
    if (!Enabled) return;
    State = 1;
    // A press during the pressed look is accepted too, and it starts the count again.
    PressedPaints = 0;
    if (OnClickTag) OnClickTag(Tag);
    if (OnClick) OnClick();
}

void Tqo_AddButton::Paint() {
    // The first paint after a press shows the pressed frame, the second the normal one.
    if (State == 1) {
        if (PressedPaints >= 1) {
            State = 0;
            PressedPaints = 0;
        } else {
            ++PressedPaints;
        }
    }
    const TPoint p = ScreenPos();
    const int32_t sx = CheckedMul(State, Width);
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{sx, 0, CheckedAdd(sx, Width), Height}, true);
    if (!Caption.empty()) {
        const TPoint o = ParentOrigin();
        DrawSizedText(FontSize, CheckedAdd(o.X, TextOffsetX), CheckedAdd(o.Y, TextOffsetY), 0, FontColor, BackColor,
                      Width, CellHeight, Caption, true);
    }
}

void Tqo_AddButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TPoint p = ScreenPos();
    const int64_t x = int64_t{handler.MouseX} - p.X;
    const int64_t y = int64_t{handler.MouseY} - p.Y;
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    // With Width 20 and State 2, x = 5 reads picture column 45.
    const int64_t px = x + int64_t{State} * Width;
    if (px > INT32_MAX) return;
    if (MenuPictureOpaqueAt(Picture, static_cast<int32_t>(px), static_cast<int32_t>(y))) handler.SetHovered(this);
}

}  // namespace qc
