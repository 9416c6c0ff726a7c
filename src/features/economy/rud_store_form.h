// TRud_Store_Form: the modal window of an open NPC shop. Side by side it shows the shop
// bag's entries that the shop buys, the shop's goods and the list chosen on the shown page
// (buy or sell) with its total and the money carried. Clicks choose and unchoose through
// the goods table (TRud_Store); a right click buys or sells an amount after a prompt.
// Each item place is a TRud_ItemImage.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Label;
class Tqo_TabButton;
class Tqo_ScrollButton;
class TRud_Store_Form;

class TRud_ItemImage : public Tqo_Image {
public:
    enum Zone : uint32_t { kBagGrid = 0, kGoodsGrid = 1, kBuyList = 2, kSellList = 3 };
    TRud_ItemImage(TRud_Store_Form* form, uint32_t zone, int32_t column, int32_t row);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t, int32_t, int32_t) override {}
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The item the place shows (id 0: none) and, for the grids, the index behind it.
    struct Shown {
        uint16_t itemId = 0;
        uint16_t variant = 0;
        int32_t price = -1;
        int32_t index = -1;
    };
    Shown What() const;

    uint32_t PlaceZone;
    int32_t Column, Row;
    uint8_t Hovering = 0;
    uint32_t HoverStart = 0;

private:
    TRud_Store_Form* form_;
};

class TRud_Store_Form : public Tqo_Form {
public:
    static constexpr int32_t kVisibleRows = 4;

    TRud_Store_Form();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;

    // rows(n) = ceil(n / 5) + 3.
    static int32_t RowsFor(int32_t things);
    void SelectBuyPage();
    void SelectSellPage();
    void ClearClick();
    void UpdateBagRows();
    void ScrollBag(int32_t step);
    void ScrollGoods(int32_t step);
    void BagThumbMoved();
    void GoodsThumbMoved();
    void PlaceBagThumb();
    void PlaceGoodsThumb();
    // The right-click prompts' answers.
    void QuickBuyAnswered(bool ok, int32_t amount);
    void QuickSellAnswered(bool ok, int32_t amount);

    int32_t BagRows = 3, GoodsRows = 3;
    int32_t BagScrollRow = 0, GoodsScrollRow = 0;
    // The page tabs: the shown page's tab stays pressed, the other released.
    Tqo_TabButton* BuyTab = nullptr;
    Tqo_TabButton* SellTab = nullptr;
    Tqo_ScrollButton* BagThumb = nullptr;
    Tqo_ScrollButton* GoodsThumb = nullptr;
    Tqo_Label* TotalLabel = nullptr;
    Tqo_Label* MoneyLabel = nullptr;
    std::array<TRud_ItemImage*, 12> BuyPlaces{};
    std::array<TRud_ItemImage*, 12> SellPlaces{};
};

// The one shop window (null while none is open).
TRud_Store_Form*& RudStoreForm();

// Creates, registers, shows, focuses and makes modal the window when none exists.
void OpenStoreWindow();
// Takes the window out of the modal state and frees it at the end of the tick.
void CloseStoreWindow();

}  // namespace qc
