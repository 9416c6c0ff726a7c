/*
 * Shows part of a flat item list in a grid of cells and reports mouse events by list index. The
 * owner sets the layout, fills in CellRects and moves FirstRow, from which ListIndexOf turns a
 * grid position into a list index. Draw runs the hit test in GetCellAt, keeps HoverIndex and the
 * tooltip timer up to date and then draws the icons. The mouse handlers report the HoverIndex that
 * Draw stored last, so clicks depend on regular drawing.
 */
#include "ui/b_itemgrid.h"

#include "base/errors.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/widget_world.h"

namespace qc {

namespace {
constexpr uint32_t kItemGridTipDelayMs = 2000;
}

TB_ItemGrid::TB_ItemGrid(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Tqo_GrBasic::SetVisible(true);
    Enabled = true;
}

void TB_ItemGrid::SetLayout(uint8_t columns, uint8_t rows) {
    // A zero size drops the layout: with HasLayout false, GetCellAt answers -1 and Draw stops
    // before it uses the rectangles.
    if (columns == 0 || rows == 0) {
        CellRects.clear();
        HasLayout = false;
        FirstRow = 0;
        return;
    }
    Columns = columns;
    Rows = rows;
    // The new rectangles are 0 x 0 and can't be hit until the window fills them in.
    CellRects.assign(rows, std::vector<TB_CellRect>(columns));
    HasLayout = true;
    FirstRow = 1;
}

void TB_ItemGrid::AddCell(const TB_ItemCell& cell) {
    if (Cells.size() >= 0xFFFF) throw RangeError();  // the count is a 16-bit value
    Cells.push_back(cell);
}

void TB_ItemGrid::ClearCells() {
    Cells.clear();
    HoverTime = 0;
}

void TB_ItemGrid::RemoveCell(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Cells.size()) return;
    Cells.erase(Cells.begin() + index);
}

TB_ItemCell TB_ItemGrid::GetCell(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Cells.size()) return {};
    return Cells[static_cast<std::size_t>(index)];
}

int64_t TB_ItemGrid::ListIndexOf(int32_t row, int32_t column) const {
    // FirstRow counts from 1: with FirstRow 3 and 5 columns, row 1, column 2 gives 2 * 5 + 5 + 2 =
    // 17. FirstRow 0 makes the indices of the top row negative.
    return (int64_t{FirstRow} - 1) * Columns + int64_t{row} * Columns + column;
}

int32_t TB_ItemGrid::GetCellAt() const {
    if (Cells.empty() || !HasLayout || FirstRow == 0 || MenuHandler() == nullptr) return -1;
    const TPoint o = ParentOrigin();
    const int64_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    for (std::size_t i = 0; i < CellRects.size(); ++i)
        for (std::size_t j = 0; j < CellRects[i].size(); ++j) {
            const int64_t index = ListIndexOf(static_cast<int32_t>(i), static_cast<int32_t>(j));
            // Indices rise along the walk, so the first one past the list ends the search.
            if (index >= static_cast<int64_t>(Cells.size())) return -1;
            const TB_CellRect& r = CellRects[i][j];
            const int64_t left = int64_t{o.X} + r.Left, top = int64_t{o.Y} + r.Top;
            if (mx >= left && mx < left + r.Width && my >= top && my < top + r.Height)
                return index < 0 ? -1 : static_cast<int32_t>(index);
        }
    return -1;
}

void TB_ItemGrid::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const int32_t h = GetCellAt();
    if (Cells.empty() || !HasLayout) return;
    if (h >= 0) handler.SetHovered(this);
    if (h == -1 && HoverIndex >= 0) {
        HoverIndex = -1;
        HideItemInfo();
        TipShown = false;
    } else if (h >= 0 && h != HoverIndex) {
        // A new cell restarts the rest time and takes down the tooltip of the cell before.
        HoverIndex = h;
        HoverTime = UiTick();
        TipShown = false;
        HideItemInfo();
    } else if (h >= 0 && !TipShown && TickPassed(UiTick(), HoverTime, kItemGridTipDelayMs)) {
        const TB_ItemCell cell = GetCell(HoverIndex);
        // Reverses ListIndexOf: index 17 with FirstRow 3 and 5 columns leaves 7, which is row 1,
        // column 2.
        const int64_t row = (HoverIndex - (int64_t{FirstRow} - 1) * Columns) / Columns;
        const int64_t column = (HoverIndex - (int64_t{FirstRow} - 1) * Columns) % Columns;
        if (row >= 0 && row < static_cast<int64_t>(CellRects.size())) {
            const TB_CellRect& r = CellRects[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const TPoint o = ParentOrigin();
            ShowItemInfo(cell.ItemId, cell.Value, cell.Flags, CheckedAdd(o.X, r.Left), CheckedAdd(o.Y, r.Top), -1);
        }
        // Set even if the row has no rectangle, so the tooltip isn't tried again on each draw.
        TipShown = true;
    }
    const TPoint o = ParentOrigin();
    for (std::size_t i = 0; i < CellRects.size(); ++i)
        for (std::size_t j = 0; j < CellRects[i].size(); ++j) {
            const int64_t index = ListIndexOf(static_cast<int32_t>(i), static_cast<int32_t>(j));
            if (index >= static_cast<int64_t>(Cells.size())) return;
            if (index < 0) continue;
            const TB_CellRect& r = CellRects[i][j];
            if (DrawItemIcon)
                DrawItemIcon(Cells[static_cast<std::size_t>(index)].ItemId, CheckedAdd(o.X, r.Left),
                             CheckedAdd(o.Y, r.Top));
        }
}

void TB_ItemGrid::DblClick() {
    if (Fires() && OnDblClick) OnDblClick(HoverIndex);
}

void TB_ItemGrid::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (Fires() && OnClick) OnClick(HoverIndex);
}

void TB_ItemGrid::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    if (Fires() && OnMouseUp) OnMouseUp(HoverIndex);
}

void TB_ItemGrid::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (Fires() && OnRightClick) OnRightClick(HoverIndex);
}

}  // namespace qc
