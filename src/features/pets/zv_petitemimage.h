// Tzv_PetItemImage: the 36 x 36 item cell of the pet windows. One class serves eight
// grids; the owner kind, fixed when the owner window creates the cell, says which list the
// cell shows and what its mouse buttons do:
//   0 pet shop stock          1 status window feed grid    2 pet trade item list
//   3 own bag page            4 chosen items               5 the pet's bag
//   6, 7 the life-skill window's left and right grids
// The cell keeps no entry of its own: every paint reads the owner's list, so scrolling
// the owner changes what every cell shows.
#pragma once

#include <cstdint>

#include "ui/qo_button.h"

namespace qc {

// One entry a cell shows (item id 0: empty).
struct PetCellEntry {
    uint16_t itemId = 0;
    uint16_t variant = 0;
    uint8_t itemByte = 0;
    int32_t value = 0;  // kinds 0-2: the price or the 32-bit value word
};

class Tzv_PetItemImage;

// What a cell asks of its owner window.
class PetCellOwner {
public:
    virtual ~PetCellOwner() = default;
    // The entry that the cell at its column and row shows now.
    virtual PetCellEntry CellEntry(const Tzv_PetItemImage& cell) = 0;
    // Kind 0: the stock entry at `index` was chosen.
    virtual void CellSelected(int32_t index) { (void)index; }
    // Kind 1: feed the list entry at `index`. Kind 2: take the entry at `index` back.
    virtual void CellRightPressed(const Tzv_PetItemImage& cell, int32_t index) { (void)cell, (void)index; }
    // Kind 2: while the own offer is locked a right press does nothing at all.
    virtual bool OfferLocked() { return false; }
    // The first visible row of the owner's grid (the cell's index is counted from it).
    virtual int32_t TopRow(const Tzv_PetItemImage& cell) {
        (void)cell;
        return 0;
    }
};

class Tzv_PetItemImage : public Tqo_Image {
public:
    static constexpr int32_t kSide = 36;
    static constexpr uint32_t kTooltipDelayMs = 400;

    // `parent` is the owner window (the cell's element parent); `owner` its lists.
    Tzv_PetItemImage(Tqo_GrBasic* parent, PetCellOwner& owner, uint8_t kind, int32_t column, int32_t row);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The index of the owner's list entry this cell shows: (top row + row) x columns +
    // column for kinds 0-2, -1 for the other kinds (their owners index by column and row).
    int32_t ListIndex() const;
    static int32_t ColumnsOf(uint8_t kind);

    int32_t Column = 0;
    int32_t Row = 0;
    uint8_t OwnerKind = 0;
    uint8_t PaintKind = 0;
    uint8_t Hovering = 0;
    uint32_t HoverStart = 0;
    uint16_t VariantWord = 0;
    int32_t ValueWord = 0;
    // Kinds 3-7: 0 the owner's source grid, 1 its destination grid (read by its drop
    // handler, which the owner sets as OnDrop).
    int32_t GridSide = 0;

private:
    PetCellOwner& owner_;
};

}  // namespace qc
