// The item cell grid of the second widget set: items as 36 x 36 icons in cells that the
// window lays out, scrolled by whole rows (the window sets FirstRow), clicks reported by
// the cell's list index, and the item tooltip after the mouse rests on a cell for 2 s.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/qo_element.h"

namespace qc {

struct TB_ItemCell {
    uint16_t ItemId = 0;
    uint16_t Value = 0;
    uint8_t Flags = 0;
    friend bool operator==(const TB_ItemCell&, const TB_ItemCell&) = default;
};

struct TB_CellRect {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

class TB_ItemGrid : public Tqo_GrBasic {
public:
    using CellEvent = std::function<void(int32_t index)>;

    explicit TB_ItemGrid(Tqo_GrBasic* parent);

    void Paint() override {}
    void Draw(Tqo_MenuHandler& handler) override;
    void DblClick() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseUp(uint32_t shift, int32_t x, int32_t y) override {}
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override {}
    void Reserved14() override { (void)GetCellAt(); }

    void SetLayout(uint8_t columns, uint8_t rows);
    void AddCell(const TB_ItemCell& cell);
    void ClearCells();
    void RemoveCell(int32_t index);
    TB_ItemCell GetCell(int32_t index) const;
    uint16_t CellCount() const { return static_cast<uint16_t>(Cells.size()); }
    int32_t GetCellAt() const;
    // The list index of grid cell (row, column) for the current FirstRow.
    int64_t ListIndexOf(int32_t row, int32_t column) const;

    uint32_t HoverTime = 0;
    bool HasLayout = false;
    uint8_t Columns = 0, Rows = 0;
    std::vector<TB_ItemCell> Cells;
    int32_t HoverIndex = -1;
    bool TipShown = false;
    CellEvent OnDblClick, OnClick, OnMouseUp, OnRightClick;
    std::vector<std::vector<TB_CellRect>> CellRects;  // [row][column], parent client frame
    uint8_t FirstRow = 0;

private:
    bool Fires() const { return Enabled && !Cells.empty() && HoverIndex >= 0; }
};

}  // namespace qc
