// The house's sell stall ("贩卖摊"). Tzil_ChandleryForm is the keeper's window: the sales
// on offer, each taken back by a press on its row. Tzil_Chandlery_BuyerForm is every other
// player's: the sales on offer, a basket of up to twelve chosen sales shown in item cells,
// the own money, the purchase total and the buy button. Both read the sale lists that the
// stall messages keep in the house handler.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "features/housing/zil_homeattform.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollBar;
class Tqo_ScrollButton;
class Tqo_TabButton;
struct StallList;

// The sale list that both windows show: ten rows of the handler's list at a row pitch of
// 27, scrolled one row a step.
class SellStallListForm : public Tqo_Form {
public:
    static constexpr int32_t kRows = 10;

    SellStallListForm(bool keeper, int32_t thumbLeft, int32_t thumbTop, int32_t thumbBottom);

    StallList* List() const;
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();
    // The drawn row (0-based) whose name column holds a screen point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;
    // The entry count from the stall's counter and the drawn rows; focused and modal.
    void ShowStall();

    int32_t Pressed = -1;
    Tqo_ScrollButton* Thumb = nullptr;

protected:
    // Row k's number, name and price; the hovered row yellow on red.
    void DrawRows(Tqo_MenuHandler& handler, int32_t numberX, int32_t nameX, int32_t priceX, int32_t rowTop,
                  bool marks);

private:
    bool keeper_;
    int32_t thumbTop_, thumbBottom_;
    int32_t rowTop_, nameLeft_, nameRight_;
};

// One of the keeper's twenty bag cells: the item at its place of the bag the current tab
// shows; a press offers that item for sale (the house input window asks the price).
class Tzil_ItemImage : public Tqo_Image {
public:
    Tzil_ItemImage(Tqo_GrBasic* parent, int32_t column, int32_t row);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t, int32_t, int32_t) override {}

    // The cell's bag (1-4) and place in it; false when the place lies past the bag.
    bool BagPlace(int32_t& bag, int32_t& place) const;

    int32_t Column = 0, Row = 0;
    uint8_t Hovering = 0;
    uint32_t HoverStart = 0;
};

class Tzil_ChandleryForm : public SellStallListForm {
public:
    static constexpr int32_t kBagColumns = 5, kBagRows = 4;

    Tzil_ChandleryForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SelectTab(int32_t tab);
    // Each bag's highest first row from its length; the bar follows the current tab.
    void RecountBagRows();

    int32_t CurrentTab = 1;
    std::array<int32_t, 4> FirstBagRow{}, HighestBagRow{};
    std::array<Tqo_TabButton*, 4> Tabs{};
    Tqo_ScrollBar* BagBar = nullptr;
};

class Tzil_Chandlery_BuyerForm : public SellStallListForm, public HouseCellHost {
public:
    Tzil_Chandlery_BuyerForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Buy();

    HouseCellEntry CellEntry(int32_t column, int32_t row) const override;
    void CellLeftClick(int32_t, int32_t) override {}
    void CellRightClick(int32_t, int32_t) override {}
};

Tzil_ChandleryForm*& ChandleryForm();
Tzil_Chandlery_BuyerForm*& ChandleryBuyerForm();

// A listing arrived: the keeper's or the visitor's window, made and registered when
// missing, is shown.
void ShowSellStall(bool keeper);
// The keeper's close: the window closes and the server hears it (158/28).
void CloseKeeperStall();
// The visitor's cancel and close: the cells go back to the attribute window, the window
// closes and the server hears it (158/28).
void CloseVisitorStall();

}  // namespace qc
