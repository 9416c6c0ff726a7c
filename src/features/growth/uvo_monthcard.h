// The stored-value card market: the cards players offer for money, an item or both, as
// the server lists them; buy the selected one, withdraw the own offer, open the item
// mall, or offer a card through the price prompt. The server holds the offers and does
// the trades; the client checks money, the asked item and the number formats.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class Tqo_ScrollButton;

struct StoredCardOffer {
    int32_t Seller = 0;
    uint16_t Points = 0, Days = 0;
    int32_t Price = 0;
    uint16_t ItemCount = 0, ItemId = 0, ItemVariant = 0;
    uint8_t ItemByte = 0;
    ByteString Name;
    uint8_t Kind = 0;  // 0 or 1: which pair of request codes applies
};

class Tuvo_MonthCard_info_type final : public Tqo_Form {
public:
    static constexpr int32_t kRows = 14;

    Tuvo_MonthCard_info_type();

    void ClearOffers();
    void AddOffer(const StoredCardOffer& offer);
    void UpdateRows();
    void Close();
    void OpenSellPrompt();
    void Buy();
    void Withdraw();
    void OpenItemMall();
    void ScrollUp();
    void ScrollDown();
    void SnapThumb();
    void ThumbMoved();
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    std::vector<StoredCardOffer> Offers;
    int32_t FirstRow = 0;
    int32_t RowsShown = 0;
    int32_t Selected = -1;
    Tqo_ScrollButton* Thumb = nullptr;
    int32_t PanelPicture = -1, UnderlinePicture = -1;
};

class Tuvo_InputPriceForm final : public Tqo_Form {
public:
    Tuvo_InputPriceForm();
    ~Tuvo_InputPriceForm() override;

    void FocusEditor(int32_t k);
    void Close();
    void Confirm();
    static bool IsAllDigits(const ByteString& text);
    bool CheckItemName();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // A game master's button: sends the prepared message again.
    void ResendClick();

    // 0 card number, 1 password (masked), 2 item name, 3 quantity, 4 money.
    Tqo_Editor* Editors[5] = {};
};

Tuvo_MonthCard_info_type*& MonthCardWindow();
Tuvo_InputPriceForm*& PriceFormWindow();
// A copy of the last sale message the prompt sent (empty before the first), which a game
// master's button sends again.
ByteString& PreparedSaleMessage();
// The server's list: creates and registers the market when missing, then replaces its
// offers with these.
void ShowStoredCardOffers(const std::vector<StoredCardOffer>& offers);

}  // namespace qc
