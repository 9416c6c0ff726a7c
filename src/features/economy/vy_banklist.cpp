/*
 * Draws a paged text list, finds the line under the mouse, raises a tooltip after a rest and
 * passes left clicks on through a time gate. Draw and LineAt work from the same TopRow, CharWidth
 * and LineHeight, so a line is hit where it was drawn. Draw also runs the hover clock, so a
 * tooltip appears only if the list keeps being drawn.
 */
#include "features/economy/vy_banklist.h"

#include <algorithm>

#include "ui/menu_handler.h"

namespace qc {

namespace {

constexpr uint16_t kBankListGround = 0x31E0;
constexpr uint16_t kBankListHoverText = 0x07E0;
constexpr uint16_t kBankListHoverGround = 0xF800;
constexpr uint16_t kBankListText = 0xFFFF;

uint32_t BankListGateMs(BankListKind kind) { return kind == BankListKind::Bank ? 1000u : 2000u; }

}  // namespace

TVy_BankListBox::TVy_BankListBox(Tqo_GrBasic* parent, BankListKind kind, uint32_t createdTick)
    : Tqo_GrBasic(parent), Kind_(kind) {
    Visible = true;
    if (kind == BankListKind::Bank) {
        GateStarted_ = true;
        GateStart_ = createdTick;
    }
}

void TVy_BankListBox::Clear() {
    Lines.clear();
    Selected = -1;
    TopRow = 0;
    HoveredLine = -1;
}

void TVy_BankListBox::SetFontSize(int32_t size) {
    if (FontCellOf(size, CharWidth, LineHeight)) FontSize = size;
}

void TVy_BankListBox::PageUp() {
    if (TopRow >= kShownLines) TopRow -= kShownLines;
}

// With 40 lines TopRow goes 0, 18, 36 and stays there, as only 4 lines are left. Moving by whole
// pages keeps it a multiple of 18, and PageUp comes back through 18 to 0.
void TVy_BankListBox::PageDown() {
    if (LineCount() - TopRow > kShownLines) TopRow += kShownLines;
}

int32_t TextListLineAt(TPoint origin, const std::vector<ByteString>& lines, int32_t top, int32_t shown,
                       int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y) {
    const int32_t last = std::min(static_cast<int32_t>(lines.size()), top + shown);
    for (int32_t i = std::max(top, 0); i < last; ++i) {
        const int64_t left = int64_t{origin.X} + 20;
        const int64_t lineTop = int64_t{origin.Y} + 10 + int64_t{i - top} * cellHeight;
        const int64_t right = left + static_cast<int64_t>(lines[static_cast<size_t>(i)].size()) * cellWidth;
        if (x >= left && x < right && y >= lineTop && y < lineTop + cellHeight) return i;
    }
    return -1;
}

int32_t TVy_BankListBox::LineAt(int32_t x, int32_t y) const {
    return TextListLineAt(ScreenPos(), Lines, TopRow, kShownLines, CharWidth, LineHeight, x, y);
}

void TVy_BankListBox::EndHover() {
    Hovering_ = false;
    HoverLine_ = -1;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

void TVy_BankListBox::MouseLeave() {
    Tqo_GrBasic::MouseLeave();
    EndHover();
}

void TVy_BankListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    FillUiRect(platform::Rect{p.X, p.Y, p.X + Width, p.Y + Height}, kBankListGround);
    const int32_t now = static_cast<int32_t>(UiTick());
    HoveredLine = LineAt(handler.MouseX, handler.MouseY);
    const int32_t last = std::min(LineCount(), TopRow + kShownLines);
    for (int32_t i = std::max(TopRow, 0); i < last; ++i) {
        const int32_t y = p.Y + 10 + (i - TopRow) * LineHeight;
        const bool hovered = i == HoveredLine;
        DrawSizedText(FontSize, p.X + 20, y, 0, hovered ? kBankListHoverText : kBankListText,
                      hovered ? kBankListHoverGround : 0, Width, LineHeight, Lines[static_cast<size_t>(i)], true);
    }
    if (HoveredLine >= 0 && !Hovering_) {
        Hovering_ = true;
        HoverLine_ = HoveredLine;
        HoverStart_ = static_cast<uint32_t>(now);
    }
    // Moving straight to another line ends the hover and closes the popup; the next draw starts a
    // new wait for that line.
    if (HoveredLine < 0 || HoveredLine != HoverLine_) {
        if (Hovering_) EndHover();
    } else if (TooltipsEnabled && TickPassed(static_cast<uint32_t>(now), HoverStart_, kTooltipDelayMs)) {
        const int32_t line = HoverLine_;
        // The line was copied because its field is reset here. The next draw starts a new rest on
        // the same line, so leaving it after that reaches EndHover, which closes the popup.
        Hovering_ = false;
        HoverLine_ = -1;
        if (OnTooltip) OnTooltip(line, p.X - Left + 440, p.Y - Top + 170);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

bool TVy_BankListBox::GateOpen(uint32_t now) const {
    // Unsigned subtraction keeps the interval right when the tick wraps: a start of 0xFFFFFF00 and
    // a now of 0x2E8 give 1000, which opens the bank's gate.
    return !GateStarted_ || now - GateStart_ >= BankListGateMs(Kind_);
}

void TVy_BankListBox::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    const uint32_t now = UiTick();
    if (!GateOpen(now)) return;
    const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    if (Kind_ == BankListKind::RewardBag) {
        // The claims' gate starts before the line is looked up, so a miss waits too.
        GateStarted_ = true;
        GateStart_ = now;
        const int32_t line = LineAt(mx, my);
        if (line >= 0 && OnLineClick) OnLineClick(line + 1);
        return;
    }
    const int32_t line = LineAt(mx, my);
    // A miss on the bank's list leaves the gate as it was, so a line can be clicked straight
    // after.
    if (line < 0) return;
    Selected = line;
    GateStarted_ = true;
    GateStart_ = now;
    if (OnLineClick) OnLineClick(line);
}

void TVy_BankListBox::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    if (Kind_ != BankListKind::Bank) return;
    const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    const int32_t line = LineAt(mx, my);
    if (line < 0) return;
    // Set before the action runs; while it is false Draw raises no tooltip. The right click
    // neither checks nor restarts the gate.
    TooltipsEnabled = false;
    if (OnLineRightClick) OnLineRightClick(line);
}

}  // namespace qc
