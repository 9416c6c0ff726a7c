/*
 * Draws the two number pop-ups and turns a press into a number kept in Tag. Drawing and pressing
 * both ask NumberAt, which walks the rectangles that each subclass places through NumberPos, so
 * the number lit under the mouse is the one a press picks. A new layout needs only a count, a hit
 * size and its own NumberPos.
 */
#include "windows/qo_birthdaypops.h"

#include "base/single_state.h"
#include "ui/menu_handler.h"

namespace qc {

struct WindowsQoBirthdaypopsInstances {
    Tqo_MonthPop* MonthPop = nullptr;
    Tqo_DatePop* DatePop = nullptr;
};

Tqo_MonthPop*& MonthPop() { return Instance<WindowsQoBirthdaypopsInstances>().MonthPop; }
Tqo_DatePop*& DatePop() { return Instance<WindowsQoBirthdaypopsInstances>().DatePop; }

Tqo_NumberPop::Tqo_NumberPop(int32_t count, int32_t hitWidth, int32_t hitHeight)
    : count_(count), hitWidth_(hitWidth), hitHeight_(hitHeight) {
    Tag = 1;
}

ByteString Tqo_NumberPop::NumberText(int32_t n) { return n < 10 ? " " + IntToStr(n) : IntToStr(n); }

// Right and bottom edges are exclusive. Month rectangles are 15 high on a pitch of 18, so a point
// in the 3-pixel gap gives 0.
int32_t Tqo_NumberPop::NumberAt(int32_t x, int32_t y) const {
    for (int32_t n = 1; n <= count_; ++n) {
        const TPoint p = NumberPos(n);
        if (x >= p.X && x < p.X + hitWidth_ && y >= p.Y && y < p.Y + hitHeight_) return n;
    }
    return 0;
}

void Tqo_NumberPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, false);
    const int32_t hover = NumberAt(handler.MouseX - Left, handler.MouseY - Top);
    for (int32_t n = 1; n <= count_; ++n) {
        const TPoint p = NumberPos(n);
        const bool lit = n == hover;
        DrawSizedText(0, Left + p.X, Top + p.Y, 0, lit ? 0x07E0 : 0x0841, lit ? 0xF800 : 0, 20, 15, NumberText(n), !lit);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_NumberPop::MouseDown(uint32_t, int32_t, int32_t) {
    if (MenuHandler() == nullptr) return;
    const int32_t n = NumberAt(MenuHandler()->MouseX - Left, MenuHandler()->MouseY - Top);
    // A press between the numbers keeps the earlier choice.
    if (n != 0) Tag = n;
}

Tqo_MonthPop::Tqo_MonthPop() : Tqo_NumberPop(12, 16, 15) {
    SetBounds(194, 187, 40, 220);
    Picture = MenuPictureIndex("new011");
}

TPoint Tqo_MonthPop::NumberPos(int32_t n) const { return {12, 4 + 18 * (n - 1)}; }

Tqo_DatePop::Tqo_DatePop() : Tqo_NumberPop(30, 16, 13) {
    SetBounds(313, 187, 130, 150);
    Picture = MenuPictureIndex("new012");
}

// Row by row in fives: day 7 has column 1 and row 1, so it stands at (35, 37).
TPoint Tqo_DatePop::NumberPos(int32_t n) const { return {15 + 20 * ((n - 1) % 5), 17 + 20 * ((n - 1) / 5)}; }

}  // namespace qc
