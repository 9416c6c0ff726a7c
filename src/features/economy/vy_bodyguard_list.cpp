/*
 * Draws a list of text lines and keeps which of them are chosen. Flags holds the choice per line,
 * while Anchor is the line last chosen, from which a Shift range starts. Drawing and mouse
 * handlers share LineAt, so a click hits the line shown as hovered. Hover is worked out in Draw,
 * which fetches hints and tooltips through the owner's callbacks; PostOffice_ turns these off and
 * makes clicks add up.
 */
#include "features/economy/vy_bodyguard_list.h"

#include <algorithm>
#include <string>

#include "features/economy/vy_banklist.h"
#include "platform/vk.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

constexpr uint16_t kListGround = 0x31E0;
constexpr uint16_t kHoverText = 0x07E0;
constexpr uint16_t kHoverGround = 0xF800;
constexpr uint16_t kText = 0xFFFF;
constexpr uint16_t kChosenText = 0xFFE0;
constexpr uint16_t kChosenGround = 0x001F;
constexpr uint16_t kHintColour = 0xFFE0;
constexpr uint16_t kCountColour = 0xFE04;

}  // namespace

TVy_BodyGaurdListBox::TVy_BodyGaurdListBox(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) { Visible = true; }

// Flags and Anchor are line numbers, so they must go together with the lines or they would mark
// entries of the next list.
void TVy_BodyGaurdListBox::ClearItems() {
    Lines.clear();
    Anchor = -1;
    Flags.fill(false);
    TopLine = 0;
}

void TVy_BodyGaurdListBox::SetFontSize(int32_t code) {
    // A code FontCellOf rejects leaves FontSize as it was.
    if (FontCellOf(code, CellWidth, CellHeight)) FontSize = code;
}

int32_t TVy_BodyGaurdListBox::LineAt(int32_t x, int32_t y) const {
    return TextListLineAt(ScreenPos(), Lines, TopLine, kShownLines, CellWidth, CellHeight, x, y);
}

void TVy_BodyGaurdListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    FillUiRect(platform::Rect{p.X, p.Y, p.X + Width, p.Y + Height}, kListGround);
    const int32_t hovered = LineAt(handler.MouseX, handler.MouseY);
    const int32_t last = std::min(LineCount(), TopLine + kShownLines);
    for (int32_t i = std::max(TopLine, 0); i < last; ++i) {
        const int32_t y = p.Y + 10 + (i - TopLine) * CellHeight;
        const ByteString& line = Lines[static_cast<size_t>(i)];
        const bool over = i == hovered;
        DrawSizedText(FontSize, p.X + 20, y, 0, over ? kHoverText : kText, over ? kHoverGround : 0, Width, CellHeight,
                      line, true);
        // Drawn over the first text, so the chosen colours win over the hover colours.
        if (Chosen(i)) DrawSizedText(FontSize, p.X + 20, y, 0, kChosenText, kChosenGround, Width, CellHeight, line, true);
    }
    if (!PostOffice_) {
        int32_t hx = 0, hy = 0;
        if (hovered >= 0 && OnHintAt && OnHintAt(hx, hy)) {
            DrawSizedText(0, hx, hy, 0, kHintColour, 0, 400, 18, "多选->加按Shift或Ctrl，按右键取消", true);
            // Draw runs repeatedly, so the tooltip is requested only when the hovered line
            // changes.
            if (hovered != LastHovered_) {
                LastHovered_ = hovered;
                TooltipShown_ = true;
                if (OnTooltip) OnTooltip(hovered);
            }
        }
        if (hovered < 0) {
            // The popup is cleared once, and only if this list had asked for one. Resetting
            // LastHovered_ lets the same line show its tooltip again on return.
            if (TooltipShown_ && MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
            TooltipShown_ = false;
            LastHovered_ = -1;
        }
        if (LineCount() > 0 && Parent != nullptr)
            DrawSizedText(0, Parent->Left + 238, Parent->Top + 330, 0, kCountColour, 0, 180, 18,
                          "镖局内已有" + std::to_string(LineCount()) + "种物品", true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void TVy_BodyGaurdListBox::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    const int32_t line = LineAt(mx, my);
    // Flags exist for lines 0-239 only: a click past them chooses nothing.
    if (line >= 0 && line < kFlagLines) {
        const size_t at = static_cast<size_t>(line);
        if (PostOffice_) {
            Flags[at] = true;
        } else if ((shift & platform::kShiftShift) != 0 && Anchor >= 0 && line != Anchor) {
            for (int32_t i = std::min(line, Anchor); i <= std::max(line, Anchor); ++i) Flags[static_cast<size_t>(i)] = true;
        } else if ((shift & platform::kShiftCtrl) != 0 && Anchor >= 0) {
            Flags[at] = true;
        } else {
            Flags.fill(false);
            Flags[at] = true;
        }
        Anchor = line;
    }
    // Also called when the click hit no line, then with the old Anchor or -1, so receivers must
    // check the range.
    if (OnChoose) OnChoose(Anchor);
}

void TVy_BodyGaurdListBox::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    const int32_t line = LineAt(mx, my);
    if (line < 0 || line >= kFlagLines) return;
    Flags[static_cast<size_t>(line)] = false;
    if (PostOffice_ || line != Anchor) return;
    Anchor = -1;
    // Anchor falls back to the highest line still chosen: with 2, 3 and 5 flagged, clearing 5
    // gives 3. With none left it stays -1.
    for (int32_t i = kFlagLines - 1; i >= 0; --i)
        if (Flags[static_cast<size_t>(i)]) {
            Anchor = i;
            break;
        }
}

}  // namespace qc
