// TVy_PlayerTradeItemForm: the window of an open safe trade. It shows bags 1 to 4 of the
// own character on four tabs, the own and the partner's offer, both sides' money, points
// and entertainment coins, and turns drags and clicks into trade requests. The trade
// record opens it and lets it go when the trade ends (freed at the end of that tick).
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollBar;
class Tqo_TabButton;
class TVy_PlayerTradeItemForm;

class TVy_PlayerTradeItemImage : public Tqo_Image {
public:
    enum Kind : uint8_t { kBag = 0, kOwnOffer = 1, kPartnerOffer = 2 };
    TVy_PlayerTradeItemImage(TVy_PlayerTradeItemForm* form, uint8_t kind, int32_t column, int32_t row);

    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;

    uint8_t PlaceKind;
    int32_t Column, Row;
    uint32_t EnterTick = 0;
    bool Hovering = false;

private:
    TVy_PlayerTradeItemForm* form_;
};

// The money, points and coin buttons: a resting pointer shows the hint in a yellow box
// over the button.
class TVy_TradeMoneyButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void DrawHint() override;
};

class TVy_PlayerTradeItemForm : public Tqo_Form {
public:
    TVy_PlayerTradeItemForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void UpdateScrollRanges();
    void SelectTab();
    void ScrollChanged();
    void ItemDropped(TVy_PlayerTradeItemImage& source);
    void RequestOffer(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void RequestWithdraw(int32_t column, int32_t row);
    void MoneyClick();
    void MoneyEntered(bool ok, int32_t amount);
    void PointsClick();
    void PointsEntered(bool ok, int32_t amount);
    void CoinsClick();
    void CoinsEntered(bool ok, int32_t amount);
    void ConfirmClick();
    // The bag index a bag place shows: (scroll + row) x 5 + column of the selected tab.
    int32_t BagIndexOf(int32_t column, int32_t row) const;
    int32_t SelectedBag() const { return Tag >= 1 && Tag <= 4 ? Tag : 1; }

    std::array<int32_t, 4> ScrollPos{};
    std::array<int32_t, 4> ScrollMax{};
    uint16_t OwnPoints = 0, PartnerPoints = 0;
    int32_t OwnCoins = 0, PartnerCoins = 0;
    int32_t NumberBox = -1;
    Tqo_ScrollBar* ScrollBar = nullptr;
    std::array<Tqo_TabButton*, 4> Tabs{};
};

TVy_PlayerTradeItemForm*& PlayerTradeForm();

void OpenTradeWindow();
// Unregisters the window and frees it at the end of the tick.
void CloseTradeWindow();
void RegainTradeModal();

// The caption of the amount prompts: caption, then "0~" + amount + unit with
// 10 - (its length div 2) blanks in front when that is positive.
ByteString TradePromptCaption(const char* caption, uint64_t amount, const char* unit);

}  // namespace qc
