// TRud_Store: the goods table of an open NPC shop with the player's pending choices (a buy
// list of goods records, a sell list of entries of the shop bag), their totals and the two
// flags that pace the exchange with the server: ready (the player may choose and confirm)
// and may close. One table exists while a shop is open (RudStore). The server decides
// every price and outcome; money and bags change when its results arrive.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class ByteReader;
using PayloadReader = ByteReader;
class ClientContext;
class MessageRegistry;

struct TStoreGoods {
    uint16_t ItemId = 0;  // 0 = none
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    int32_t Price = 0;    // money for one batch
};

// One bag entry as the shop reads it.
struct TStoreBagEntry {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    int32_t Price = 0;
};

class TRud_Store {
public:
    static constexpr int kGoodsPlaces = 200;
    static constexpr int kListPlaces = 12;
    static constexpr uint32_t kConfirmGapMs = 2500;

    TRud_Store();

    // The shop bag (0 to 3) of an item kind byte.
    static int32_t BagOfKind(uint8_t kind);

    // Writes the record at position GoodsCount; the count grows only for a price other
    // than 0 (a price-0 record is overwritten by the next). Range error past 200.
    void AddGoods(uint16_t itemId, uint16_t variant, int32_t price, uint8_t itemByte);
    // Items in own bag 1 + bag (0 for another number).
    int32_t BagItemCount(int32_t bag) const;
    void ChooseGoods(int32_t number);
    // True when refused (the note is written).
    bool CheckGoodsWeight(int32_t number);
    void UnchooseGoods(int32_t position);
    void ChooseBagEntry(int32_t number);
    void UnchooseBagEntry(int32_t position);
    void ClearBuyList();
    void ClearSellList();
    void UpdateBuyTotal();
    void UpdateSellTotal();
    // Range error for an index outside 0..514 or a bag outside 0..3.
    TStoreBagEntry ReadBagEntry(int32_t bag, int32_t index) const;
    void Confirm(uint32_t now);
    void SendBuyList();
    void QuickBuy(int32_t amount);
    void QuickSell(int32_t amount);

    uint32_t LastConfirmTime = 0;
    int32_t GoodsCount = 0;
    std::array<TStoreGoods, kGoodsPlaces> Goods{};
    std::array<int32_t, kListPlaces> BuyList{};
    std::array<int32_t, kListPlaces> SellList{};
    uint8_t Page = 0;  // 0 buy, 1 sell
    uint8_t Ready = 1;
    uint8_t MayClose = 1;
    int32_t ShopBag = 0;
    int32_t BuyCount = 0;
    int32_t SellCount = 0;
    int32_t BuyTotal = 0;
    int32_t SellTotal = 0;
    int32_t QuickPlace = 0;
    int32_t QuickMax = 0;
};

// The one goods table while a shop is open (null otherwise).
TRud_Store*& RudStore();

// Creates the goods table (an earlier one is dropped) and sends the service request.
void OpenNpcShopTable(int32_t serviceNumber);
// The close button's sequence: nothing unless ready and may close; both lists cleared
// (a sale choice left at state 16 would stay locked in the bag), 36/5/1, 163/15/2 when the
// command panel's pending value asks for it, the table and the window go at the end of
// the tick and the waiting map effect finishes.
void CloseNpcShop();
// A battle starts: the table and the window go without a message; the chosen sale
// entries are released.
void CloseNpcShopForBattle();

// The shop's server messages (codes 9, 10, 27 and 52).
void HandleShopGoods(ClientContext& context, PayloadReader& r);
void HandleShopBuyResult(ClientContext& context, PayloadReader& r);
void HandleShopOpen(ClientContext& context, PayloadReader& r);
void HandleShopSellResult(ClientContext& context, PayloadReader& r);

}  // namespace qc
