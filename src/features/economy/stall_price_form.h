// The own stall's price list (b TB_SetItemPriceForm, k TK_SetItemPriceForm) and the price
// input (b TB_InputPriceForm, k TK_InputPriceForm), one class each with the variant as a
// field. A left click on a line asks for a price, a right click asks whether to stop
// selling; a change goes to the server at once and waits in the variant's pending list,
// and only the server's answer changes the goods and the lines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "features/economy/stall_ctrl.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class TStallInOutItemForm;

class TSetItemPriceForm : public Tqo_Form {
public:
    static constexpr int32_t kListX = 29, kListY = 80, kListW = 260, kRowH = 16, kShownRows = 19;

    explicit TSetItemPriceForm(StallVariant variant);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open(TStallInOutItemForm* ownStall);
    void FillFromGoods();
    // The list line under the screen point (x, y), -1 when none.
    int32_t LineAt(int32_t x, int32_t y) const;
    void RowHover(int32_t line, int32_t pointerY);
    void AskPrice(int32_t row);
    void PriceEntered(int32_t row, int16_t priceItemId, uint16_t count, int32_t money);
    void AskCancelSale(int32_t row);
    void CancelSaleAnswered(bool ok, int32_t row);
    void RefreshRowPrice(int16_t itemId, int16_t variant, const TPendingStallPrices& pending);
    int32_t IndexOfRow(int16_t itemId, int16_t variant) const;

    struct Line {
        ByteString text;
        uint16_t colour = 0;
        TStallGoods goods;
    };
    StallVariant Variant;
    std::vector<Line> Lines;  // at most 50
    int32_t LastHoveredRow = -1;
    ByteString PriceLabel, PriceText;
    TStallInOutItemForm* OwnStall = nullptr;

private:
    // Sends a price change and records it as pending, as the variant keeps its list.
    void SendPrice(const TStallGoods& goods, int16_t priceItemId, uint16_t count, int32_t money);
};

class TInputPriceForm : public Tqo_Form {
public:
    using Answer = std::function<void(int32_t tag, int16_t priceItemId, uint16_t count, int32_t money)>;

    explicit TInputPriceForm(StallVariant variant);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(int32_t tag, const ByteString& caption, int32_t money, uint16_t count, const ByteString& priceItemName,
              Answer answer);
    void OkClick();

    struct Label {
        ByteString text;
        int32_t x = 0, y = 0, width = 0, lineHeight = 0;
    };
    StallVariant Variant;
    Label Caption;
    Label Labels[5];
    Tqo_Editor* NameEditor = nullptr;
    Tqo_Editor* CountEditor = nullptr;
    Tqo_Editor* MoneyEditor = nullptr;
    Answer OnAnswer;
    int32_t Tag = 0;
};

TSetItemPriceForm*& SetItemPriceForm(StallVariant variant);
TInputPriceForm*& InputPriceForm(StallVariant variant);

// Opens the variant's price list for the own-stall window (created and registered when
// missing).
void OpenStallPriceList(StallVariant variant, TStallInOutItemForm* ownStall);
// Both close at the end of the tick: their own buttons close them from their handlers.
void CloseStallPriceList(StallVariant variant);
void CloseStallPriceInput(StallVariant variant);
// Called on a successful price answer for the open price lists of the variant.
void RefreshStallPriceListRow(StallVariant variant, int16_t itemId, int16_t itemVariant,
                              const TPendingStallPrices& pending);

// Whether the text is one or more decimal digits and nothing else.
bool StallDigitsOnly(const ByteString& text);

}  // namespace qc
