// Buying from another player's stall (b TB_StallTradeForm, k TK_StallTradeForm, one class
// with the variant as a field): the server's record of one displayed good shows the item,
// the stock and the price and asks how many pieces to buy, at most what the money, the
// price items, the free places and the weight allow.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "features/economy/stall_ctrl.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Editor;

class TStallTradeForm : public Tqo_Form {
public:
    explicit TStallTradeForm(StallVariant variant);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ShowOffer(const TStallGoods& offer);
    // The most pieces of the offer the own character may buy now (the stock left aside).
    int32_t MaxBuyable() const;
    void BuyClick();

    StallVariant Variant;
    TStallGoods Offer;
    int32_t Maximum = 0;
    ByteString StockText, PriceText, Prompt;
    bool TooltipShown = false;
    Tqo_Editor* CountEditor = nullptr;
    Tqo_Button* BuyButton = nullptr;
};

TStallTradeForm*& StallTradeForm(StallVariant variant);

// The server's record of the asked good: the variant's buy window shows it.
void ShowStallOffer(StallVariant variant, const TStallGoods& offer);
// Closes at the end of the tick (its own buttons close it from their handlers).
void CloseStallTradeWindow(StallVariant variant);

}  // namespace qc
