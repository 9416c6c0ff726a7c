/*
 * Shows one good of another player's stall and sends the request to buy a number of it. ShowOffer
 * copies the offer, works out through MaxBuyable how many the own character can pay for and carry,
 * and enables or disables the count editor and buy button to match. BuyClick checks the typed
 * number, lowers it to that maximum and sends it with the stall owner and place remembered by the
 * own character. The maximum is computed once per offer shown, not again at the click.
 */
#include "features/economy/stall_trade_form.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picturedb/item_pic_db.h"
#include "features/economy/economy_items.h"
#include "features/economy/stall_price_form.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/qo_iteminfoform.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyStallTradeFormInstances {
    TStallTradeForm* BuyWindowB = nullptr;
    TStallTradeForm* BuyWindowK = nullptr;
};

TStallTradeForm*& StallTradeForm(StallVariant variant) {
    auto& s = Instance<FeaturesEconomyStallTradeFormInstances>();
    return variant == StallVariant::B ? s.BuyWindowB : s.BuyWindowK;
}

namespace {

// Above 32767, so it turns negative when held as a signed 16-bit item id.
constexpr uint16_t kWaistPack = 40943;

void TradeFormNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Button* TradeFormButton(Tqo_GrBasic* parent, int32_t x, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, 380, 56, 30);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

}  // namespace

TStallTradeForm::TStallTradeForm(StallVariant variant) : Variant(variant) {
    SetBounds(300, 50, 317, 449);
    Picture = MenuPictureIndex("lote04");
    CountEditor = new Tqo_Editor(this);
    CountEditor->SetBounds(30, 260, 158, 32);
    CountEditor->Picture = MenuPictureIndex("yes003");
    CountEditor->Visible = true;
    BuyButton = TradeFormButton(this, 60, "Buy002");
    BuyButton->OnClick = [this] { BuyClick(); };
    TradeFormButton(this, 200, "Buy003")->OnClick = [variant] { CloseStallTradeWindow(variant); };
    Visible = true;
}

void TStallTradeForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("vendor01"), Left + 23, Top + 23, true);
    const int32_t strip = MenuPictureIndex("vendor02");
    DrawMenuPictureRect(strip, Left + 10, Top + 170, platform::Rect{0, 0, 297, 4}, true);
    DrawMenuPictureRect(strip, Left + 10, Top + 220, platform::Rect{0, 0, 297, 4}, true);
    if (ItemPictureDB() != nullptr && UiSurface() != nullptr)
        ItemPictureDB()->DrawItemPicture(*UiSurface(), Left + 30, Top + 30, static_cast<uint16_t>(Offer.ItemId));
    DrawSizedText(2, Left + 165, Top + 75, 0, 0x07E0, 0, 12 * static_cast<int32_t>(StockText.size()), 24, StockText,
                  true);
    DrawSizedText(0, Left + 22, Top + 190, 0, 0x07E0, 0, 100, 20, "单价 =", true);
    DrawSizedText(0, Left + 80, Top + 190, 0, 0x07E0, 0, 8 * static_cast<int32_t>(PriceText.size()), 24, PriceText,
                  true);
    DrawSizedText(0, Left + 22, Top + 240, 0, 0x07E0, 0, 8 * static_cast<int32_t>(Prompt.size()), 20, Prompt, true);
}

void TStallTradeForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The 120 by 120 pixel square around the item picture; its right and bottom edges are
    // exclusive.
    const bool over = handler.MouseX >= Left + 30 && handler.MouseX < Left + 150 && handler.MouseY >= Top + 30 &&
                      handler.MouseY < Top + 150;
    // TooltipShown limits the work to the moments of entering and leaving the picture. Without it,
    // the tooltip would be requested again on each frame.
    if (over && !TooltipShown) {
        if (ItemInfoForm() != nullptr)
            ItemInfoForm()->ShowItemInfo(static_cast<uint16_t>(Offer.ItemId), static_cast<uint16_t>(Offer.Variant),
                                         Offer.ItemByte, Left - 120, Top, -1);
        TooltipShown = true;
    } else if (!over && TooltipShown) {
        handler.SetPopup(nullptr);
        TooltipShown = false;
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// Takes the smallest of three bounds: payment, free places and weight. For a price of 5 items and
// 200 money, with 23 items and 1000 money at hand, payment allows min(23 / 5, 1000 / 200) = 4;
// with ample places, 37 weight left and goods weighing 10, the result is 3. Stock is not
// considered here; ShowOffer applies it.
int32_t TStallTradeForm::MaxBuyable() const {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return 0;
    const int64_t pc = Offer.PriceItemCount;
    const int64_t m = Offer.Money;
    const int64_t money = role->Money;
    int64_t carried = 0;
    if (pc > 0) {
        const auto priceId = static_cast<uint16_t>(Offer.PriceItemId);
        // Only items of variant 0 with the initial item byte count as payment; others of the same
        // id are left out.
        carried = role->CountItemVariant(priceId, 0, InitialItemByte(priceId));
    }
    int64_t payment = 0;
    if (pc > 0 && m > 0) payment = std::min(carried / pc, money / m);
    else if (pc > 0) payment = carried / pc;
    else if (m > 0) payment = money / m;
    // Goods without any price also end here, since none of the branches above sets a payment, so
    // they cannot be bought.
    if (payment <= 0) return 0;
    // Each unit bought is reckoned as taking one place of the 300.
    const int64_t places = 300 - int64_t{role->CountOccupiedPlaces(true)};
    int64_t most = std::min(payment, places);
    const uint8_t weight = ItemWeight(static_cast<uint16_t>(Offer.ItemId));
    // Weightless goods skip this bound, which also keeps the division below from dividing by zero.
    if (weight > 0) {
        // Already over the limit: nothing may be bought, never a negative bound.
        const int64_t room = std::max<int64_t>(0, int64_t{role->GetWeightLimit()} - role->GetCarriedWeight());
        most = std::min(most, room / weight);
    }
    // The lower clamp matters when no places are left or the count exceeds 300, which would give a
    // negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(most, 0, INT32_MAX));
}

void TStallTradeForm::ShowOffer(const TStallGoods& offer) {
    // Must be set before MaxBuyable, which reads the price and item from Offer and not from a
    // parameter.
    Offer = offer;
    StockText = "还剩" + std::to_string(offer.Count) + "个";
    PriceText.clear();
    if (offer.PriceItemId != 0)
        PriceText = EconomyItemName(static_cast<uint16_t>(offer.PriceItemId)) + " x " +
                    std::to_string(offer.PriceItemCount);
    if (!PriceText.empty() && offer.Money > 0) PriceText += " + ";
    if (offer.Money > 0) PriceText += "金钱 " + std::to_string(offer.Money);
    Maximum = MaxBuyable();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        SetFocused(true);
        MenuHandler()->SetModal(true, this);
    }
    if (Maximum > 0) {
        // A character able to pay for 12 of a good with 7 in stock is offered 1..7.
        Maximum = std::min<int32_t>(Maximum, offer.Count);
        Prompt = "请问要买几个？(1.." + std::to_string(Maximum) + ")";
        // Both controls are set in either branch because the window is reused: an earlier offer
        // may have left them disabled.
        CountEditor->SetEnabled(true);
        BuyButton->SetEnabled(true);
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(CountEditor);
    } else {
        Prompt = "没有足够的金钱或物品可购买或负重不足";
        CountEditor->SetEnabled(false);
        BuyButton->SetEnabled(false);
    }
}

void TStallTradeForm::BuyClick() {
    const ByteString& text = CountEditor->Text;
    int64_t typed = 0;
    // The cap prevents overflow on long input yet stays above 65535, so an oversized number is
    // still refused below. The value is used only once StallDigitsOnly has passed.
    for (const char c : text) typed = std::min<int64_t>(typed * 10 + (c - '0'), 1000000);
    if (!StallDigitsOnly(text) || typed <= 0) return TradeFormNote("请输入大于1的整数");
    // The cast is needed: 40943 as a signed 16-bit value is -24593, and comparing the signed id
    // with the unsigned constant would not match.
    if (Offer.PriceItemId == static_cast<int16_t>(kWaistPack) && Context().OwnCharacter().WaistPackHasItems())
        return TradeFormNote("请先卸下霹雳腰包上的东西");
    if (typed > 65535 || Maximum <= 0) return;  // stays open
    // The stall and goods number of the last click on a displayed good, kept by the own
    // character when the goods record was asked for.
    const Tqo_Role* role = OwnRole();
    // A negative place means there is no clicked good to refer to, and the byte written below
    // could not express it.
    if (role == nullptr || role->ViewedStallPlace < 0) return;
    ByteWriter w;
    w.Int32(role->ViewedStallOwner);
    w.Byte(static_cast<uint8_t>(role->ViewedStallPlace));
    // A number above the maximum is lowered, not refused: 50 typed with a maximum of 7 requests 7.
    w.UInt16(static_cast<uint16_t>(std::min<int64_t>(typed, Maximum)));
    if (MsgSender()) SendStallRequest(*MsgSender(), Variant == StallVariant::B ? 27 : 48, w.Buffer());
    CloseStallTradeWindow(Variant);
}

void ShowStallOffer(StallVariant variant, const TStallGoods& offer) {
    TStallTradeForm*& slot = StallTradeForm(variant);
    if (slot == nullptr) {
        slot = new TStallTradeForm(variant);
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    // Runs for a new and a reused window alike, so a second offer replaces the first in the same
    // window.
    slot->ShowOffer(offer);
}

void CloseStallTradeWindow(StallVariant variant) {
    TStallTradeForm*& slot = StallTradeForm(variant);
    if (slot == nullptr) return;
    // The modal state is released while the slot still points to the form, before it is handed
    // over for freeing.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, slot);
    CloseAndFreeLater(slot);
}

}  // namespace qc
