// Tzil_homeAttForm: the house's control panel for its keeper (the renter of a rented house,
// otherwise its owner): the house's particulars, the furniture items the character carries
// (a click on one asks to arrange the furniture) and the buttons of the house commands.
// Tzil_FurnitureItemImage: the 36 x 36 item cell that the house windows share. A cell
// holds no item: each time it is painted or clicked it asks the window it belongs to for
// the entry at its place, so a cell never shows another window's entries.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollButton;

// What an item cell shows: the item, its variant and item byte, and the price its tooltip
// gives (the furniture's 32-bit value, or a stall's table price).
struct HouseCellEntry {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    int32_t Price = 0;
};

// The window an item cell belongs to: it answers the entry at a cell's place and takes
// the cell's clicks.
class HouseCellHost {
public:
    virtual ~HouseCellHost() = default;
    virtual HouseCellEntry CellEntry(int32_t column, int32_t row) const = 0;
    virtual void CellLeftClick(int32_t column, int32_t row) = 0;
    virtual void CellRightClick(int32_t column, int32_t row) = 0;
};

class Tzil_FurnitureItemImage : public Tqo_Image {
public:
    Tzil_FurnitureItemImage(Tqo_GrBasic* parent, HouseCellHost* host, int32_t column, int32_t row, int32_t left,
                            int32_t top);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t, int32_t, int32_t) override {}
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    int32_t Column = 0, Row = 0;
    uint8_t Hovering = 0;
    uint32_t HoverStart = 0;
    // Copied from the entry at each paint.
    uint16_t Variant = 0;
    int32_t ShownPrice = 0;

private:
    HouseCellHost* host_;
};

class Tzil_homeAttForm : public Tqo_Form, public HouseCellHost {
public:
    static constexpr int32_t kListMax = 240;
    static constexpr int32_t kListThumbTop = 250, kListThumbBottom = 305;
    static constexpr int32_t kPageThumbLeft = 293, kPageThumbRight = 448;

    Tzil_homeAttForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The furniture items of bag 3 (ids 49501-49522) in bag order, at most 240; then the
    // row counts.
    void RebuildList();
    void ListUp();
    void ListDown();
    void PageLeft();
    void PageRight();
    void PlaceListThumb();
    void PlacePageThumb();

    HouseCellEntry CellEntry(int32_t column, int32_t row) const override;
    void CellLeftClick(int32_t column, int32_t row) override;
    void CellRightClick(int32_t, int32_t) override {}

    int32_t ListRow = 0;
    int32_t ListRows = 0;
    uint8_t ShownRows = 3;
    uint8_t Page = 1, PageCount = 1;
    uint8_t SignChoice = 0;
    std::array<HouseCellEntry, kListMax> Furniture{};
    int32_t FurnitureCount = 0;
    std::array<Tzil_FurnitureItemImage*, 12> Cells{};
    Tqo_ScrollButton* ListThumb = nullptr;
    Tqo_ScrollButton* PageThumb = nullptr;
};

// The one attribute window (null while none is open).
Tzil_homeAttForm*& HomeAttForm();

// The command panel's house command: inside a house map, by its keeper only, the window
// opens (made, registered and shown modal when none is open); otherwise a note says why not.
void RunHouseAttributeCommand();
// Leaves the modal state and frees the window at the end of the tick.
void CloseHouseAttributeWindow();

// The layout group (1-22) of a furniture item (49501-49522), 0 for any other item.
int32_t FurnitureGroupOfItem(uint16_t itemId);
// Asks the server to arrange the furniture for a group (157/1): only inside a house map,
// and only for one of the 22 groups.
void RequestHouseLayoutEdit(int32_t group);
// The cell of a house kind (1-20) in the picture of house kinds, 170 x 113 each, seven a
// row; false for any other kind.
bool HouseKindPictureCell(int32_t kind, int32_t& x, int32_t& y);

}  // namespace qc
