/*
 * Runs the trade with an NPC shop: a table holds the goods offered, the player's buy and sell
 * choices and the flags that gate each request. Opening creates the table first and then asks the
 * server, whose goods and open messages fill it and mark the bag entries that can be sold.
 * Confirming sends the sale first; its answer releases the choices and sends the buy list, so one
 * confirmation can cover both. Chosen bag entries carry the 0x10 state bit, which has to be taken
 * off before the table goes.
 */
#include "features/economy/rud_store.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/rud_store_form.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyRudStoreInstances {
    // Owning pointer, null while no shop table exists: OpenNpcShopTable replaces the object and
    // StoreDropTable deletes it.
    TRud_Store* RudStore = nullptr;
};

TRud_Store*& RudStore() { return Instance<FeaturesEconomyRudStoreInstances>().RudStore; }

namespace {

constexpr int32_t kNpcTalkShopValue = 58204;

void StoreNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Removes position p of a packed list of `count` entries; false when there is nothing.
bool StoreListRemove(std::array<int32_t, TRud_Store::kListPlaces>& list, int32_t& count, int32_t p) {
    if (count <= 0 || p < 0 || p >= TRud_Store::kListPlaces || list[static_cast<size_t>(p)] == 0) return false;
    for (int32_t i = p; i + 1 < TRud_Store::kListPlaces; ++i) list[static_cast<size_t>(i)] = list[static_cast<size_t>(i) + 1];
    list[TRud_Store::kListPlaces - 1] = 0;
    count = std::max(0, count - 1);
    return true;
}

void StoreAppendGoodsRecord(ByteWriter& w, const TStoreGoods& g) {
    w.UInt16(g.ItemId);
    w.UInt16(g.Variant);
    w.Int32(g.Price);
}

void StoreAppendEntryRecord(ByteWriter& w, const TStoreBagEntry& e) {
    w.UInt16(e.ItemId);
    w.UInt16(e.Variant);
    w.Byte(e.ItemByte);
    w.Int32(e.Price);
}

// Takes a bag number from 0 to 3 and a place counted from 0, while the role counts its bags from
// 1. The result points into the role's own bag, so state changes made through it are lasting; it
// is null without a role or out of range.
TRoleItem* StoreEntry(int32_t bag, int32_t index) {
    if (OwnRole() == nullptr || bag < 0 || bag > 3 || index < 0 || index >= TRoleBag::kPlaces) return nullptr;
    return &OwnRole()->Bag(bag + 1).Places[static_cast<size_t>(index)];
}

}  // namespace

TRud_Store::TRud_Store() = default;

// The tests run in order and the first match wins; a kind that none of them claims falls into bag
// 3.
int32_t TRud_Store::BagOfKind(uint8_t kind) {
    if (IsBag1ItemKind(kind)) return 0;
    if (IsBag2ItemKind(kind)) return 1;
    if (IsBag3ItemKind(kind)) return 2;
    return 3;
}

void TRud_Store::AddGoods(uint16_t itemId, uint16_t variant, int32_t price, uint8_t itemByte) {
    TStoreGoods& g = At(Goods, GoodsCount);
    g = TStoreGoods{itemId, variant, itemByte, price};
    // A record priced 0 does not advance the count, so the next goods overwrite it.
    if (price != 0) ++GoodsCount;
}

int32_t TRud_Store::BagItemCount(int32_t bag) const {
    if (OwnRole() == nullptr || bag < 0 || bag > 3) return 0;
    return OwnRole()->Bag(bag + 1).Count;
}

// True means refuse, also for a missing role or a number out of range. The new goods, all goods
// already chosen and the carried weight together may reach the limit but not pass it: with limit
// 100, carried 90 and chosen 6, goods of weight 4 pass and goods of weight 5 are refused with a
// note.
bool TRud_Store::CheckGoodsWeight(int32_t number) {
    if (OwnRole() == nullptr || number < 1 || number > kGoodsPlaces) return true;
    // Goods numbers count from 1, which leaves 0 free to mean an empty place in the lists.
    int64_t sum = ItemWeight(Goods[static_cast<size_t>(number - 1)].ItemId);
    for (int32_t i = 0; i < BuyCount && i < kListPlaces; ++i) {
        const int32_t n = BuyList[static_cast<size_t>(i)];
        if (n >= 1 && n <= kGoodsPlaces) sum += ItemWeight(Goods[static_cast<size_t>(n - 1)].ItemId);
    }
    if (int64_t{OwnRole()->GetWeightLimit()} >= sum + OwnRole()->GetCarriedWeight()) return false;
    StoreNote("空间或负重不足");
    return true;
}

// The same goods may be chosen several times; each choice takes its own list place and counts
// again towards weight and price.
void TRud_Store::ChooseGoods(int32_t number) {
    if (BuyCount >= kListPlaces || number < 1 || number > kGoodsPlaces) return;
    if (Goods[static_cast<size_t>(number - 1)].ItemId == 0) return;
    if (CheckGoodsWeight(number)) return;
    BuyList[static_cast<size_t>(BuyCount++)] = number;
}

void TRud_Store::UnchooseGoods(int32_t position) { StoreListRemove(BuyList, BuyCount, position); }

void TRud_Store::ChooseBagEntry(int32_t number) {
    if (SellCount >= kListPlaces) return;
    TRoleItem* e = StoreEntry(ShopBag, number - 1);
    // The state must equal the on-sale bit exactly, so an entry already marked 0x10 fails here and
    // cannot enter the list twice.
    if (e == nullptr || e->ItemId == 0 || e->Price == 0 || e->State != entry_state::kOnSaleBit) return;
    e->State |= 0x10;
    SellList[static_cast<size_t>(SellCount++)] = number;
}

void TRud_Store::UnchooseBagEntry(int32_t position) {
    if (position < 0 || position >= kListPlaces) return;
    // The number has to be read before the removal, which moves the next entry into this position.
    // The list holds only places, so ShopBag must still name the bag they were chosen from for the
    // right mark to be released.
    const int32_t number = SellList[static_cast<size_t>(position)];
    if (!StoreListRemove(SellList, SellCount, position)) return;
    if (TRoleItem* e = StoreEntry(ShopBag, number - 1)) e->State &= static_cast<uint8_t>(~0x10);
}

void TRud_Store::ClearBuyList() {
    BuyList.fill(0);
    BuyCount = 0;
    BuyTotal = 0;
}

void TRud_Store::ClearSellList() {
    // Position 0 is released each time because the list closes up behind it. Going through
    // UnchooseBagEntry takes the 0x10 bit off the entries; zeroing the list alone would leave them
    // unselectable.
    for (int32_t n = SellCount; n > 0; --n) UnchooseBagEntry(0);
    SellList.fill(0);
    SellCount = 0;
    SellTotal = 0;
}

void TRud_Store::UpdateBuyTotal() {
    // The sum is kept in 64 bits so that several large prices cannot overflow before the
    // narrowing.
    int64_t sum = 0;
    for (int32_t i = 0; i < BuyCount && i < kListPlaces; ++i) {
        const int32_t n = BuyList[static_cast<size_t>(i)];
        if (n >= 1 && n <= kGoodsPlaces) sum += Goods[static_cast<size_t>(n - 1)].Price;
    }
    BuyTotal = Narrow<int32_t>(sum);
}

void TRud_Store::UpdateSellTotal() {
    int64_t sum = 0;
    for (int32_t i = 0; i < SellCount && i < kListPlaces; ++i) {
        if (const TRoleItem* e = StoreEntry(ShopBag, SellList[static_cast<size_t>(i)] - 1)) sum += e->Price;
    }
    SellTotal = Narrow<int32_t>(sum);
}

TStoreBagEntry TRud_Store::ReadBagEntry(int32_t bag, int32_t index) const {
    const TRoleItem* e = StoreEntry(bag, index);
    if (e == nullptr) throw RangeError();
    return TStoreBagEntry{e->Id(), static_cast<uint16_t>(e->Variant), e->Durability, e->Price};
}

// Sends at most one request per call. With a sale chosen, the buy list waits until
// HandleShopSellResult sends it; without one it goes out at once.
void TRud_Store::Confirm(uint32_t now) {
    if (OwnRole() == nullptr || !OwnRole()->CheckActionRate(now)) return;
    if (Ready != 1 || (BuyCount == 0 && SellCount == 0)) return;
    // Unsigned subtraction keeps the gap right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32.
    if (now - LastConfirmTime < kConfirmGapMs) return;
    LastConfirmTime = now;
    if (SellCount > 0) {
        ByteWriter w;
        for (int32_t i = 0; i < SellCount && i < kListPlaces; ++i)
            StoreAppendEntryRecord(w, ReadBagEntry(ShopBag, SellList[static_cast<size_t>(i)] - 1));
        if (MsgSender()) SendShopSellText(*MsgSender(), w.Buffer());
        // Holds back further confirmations and closing until a result message sets Ready to 1
        // again.
        Ready = 0;
        return;
    }
    ClearSellList();
    SendBuyList();
}

// Also runs after a sale with nothing chosen to buy, and then sends an empty record list.
void TRud_Store::SendBuyList() {
    if (Ready != 1) return;
    ByteWriter w;
    for (int32_t i = 0; i < BuyCount && i < kListPlaces; ++i) {
        const int32_t n = BuyList[static_cast<size_t>(i)];
        if (n >= 1 && n <= kGoodsPlaces) StoreAppendGoodsRecord(w, Goods[static_cast<size_t>(n - 1)]);
    }
    // CloseNpcShop refuses while this is 0; HandleShopOpen sets it back to 1.
    MayClose = 0;
    if (MsgSender()) SendShopTextRequest(*MsgSender(), w.Buffer());
}

// Bypasses the buy list: the request carries one record per piece, so an amount of 3 repeats the
// same record three times. QuickPlace counts from 0, unlike the numbers in the lists.
void TRud_Store::QuickBuy(int32_t amount) {
    if (QuickPlace < 0 || QuickPlace >= kGoodsPlaces || amount <= 0) return;
    const TStoreGoods& g = Goods[static_cast<size_t>(QuickPlace)];
    if (g.ItemId == 0) return;
    ByteWriter w;
    for (int32_t i = 0; i < amount; ++i) StoreAppendGoodsRecord(w, g);
    if (MsgSender()) SendShopTextRequest(*MsgSender(), w.Buffer());
}

// Sells up to `amount` entries that share the id of the one at QuickPlace, scanning the bag from
// its start. If fewer qualify, only those are sent; if none do, nothing is.
void TRud_Store::QuickSell(int32_t amount) {
    const TRoleItem* first = StoreEntry(ShopBag, QuickPlace);
    if (first == nullptr || first->ItemId == 0 || amount <= 0) return;
    const uint16_t id = first->Id();
    // The role is known to exist here, since StoreEntry returns null without one.
    TRoleBag& bag = OwnRole()->Bag(ShopBag + 1);
    ByteWriter w;
    int32_t taken = 0;
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces && taken < amount; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        // Only entries the shop buys and nobody has chosen: a worn, linked or reserved
        // entry of the same id must not be sold from under its use.
        if (e.ItemId == 0 || e.Id() != id || e.State != entry_state::kOnSaleBit) continue;
        StoreAppendEntryRecord(w, TStoreBagEntry{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.Price});
        // The mark makes a second quick sale skip entries that were already sent.
        e.State |= 0x10;
        ++taken;
    }
    if (taken > 0 && MsgSender()) SendShopSellText(*MsgSender(), w.Buffer());
}

// ---- opening and closing ------------------------------------------------------------

void OpenNpcShopTable(int32_t serviceNumber) {
    delete RudStore();
    // The table must exist before the answer arrives, because HandleShopGoods drops goods that
    // find none.
    RudStore() = new TRud_Store();
    if (MsgSender()) SendNpcService(*MsgSender(), serviceNumber);
}

namespace {

// Drops the table after releasing every chosen sale entry.
void StoreDropTable() {
    if (RudStore() == nullptr) return;
    RudStore()->ClearSellList();
    RudStore()->ClearBuyList();
    delete RudStore();
    RudStore() = nullptr;
}

}  // namespace

void CloseNpcShop() {
    if (RudStore() == nullptr) {
        // A window without its table (never made so) still goes.
        CloseStoreWindow();
        return;
    }
    // Closing waits for a sale under way (Ready 0) and for a buy request not yet followed by an
    // open message (MayClose 0).
    if (RudStore()->Ready != 1 || RudStore()->MayClose != 1) return;
    if (MsgSender()) SendWindowNotice(*MsgSender(), uint8_t{1});
    // The NPC talk leaves its shop's value in the command panel when it opens the shop.
    if (Context().Windows().TalkTarget() == kNpcTalkShopValue) {
        if (MsgSender()) SendPersonalRequest(*MsgSender(), 15, std::string(1, '\x02'));
        Context().Windows().SetTalkTarget(0);
    }
    StoreDropTable();
    CloseStoreWindow();
    Context().Scene().FinishEffect();
}

// Unlike CloseNpcShop, this ignores the Ready and MayClose gates and sends the server nothing.
void CloseNpcShopForBattle() {
    // Must be read before the table and window go, as both pointers are needed to tell whether an
    // effect has to be finished.
    const bool open = RudStore() != nullptr || RudStoreForm() != nullptr;
    StoreDropTable();
    CloseStoreWindow();
    if (open) Context().Scene().FinishEffect();
}

// ---- server messages ----------------------------------------------------------------

void HandleShopGoods(ClientContext&, PayloadReader& r) {
    const uint8_t first = r.Byte();
    // A first byte of 1 or 2 is a refusal and is noted even without a table; with other values,
    // goods records follow.
    if (first == 1) return StoreNote("物价更改中,无法交易");
    if (first == 2) return StoreNote("善恶度不符,无法交易");
    if (RudStore() == nullptr) {
        LogWarning("shop goods without an open shop: dropped", "economy");
        return;
    }
    // Each record takes 8 bytes (2 + 2 + 4); a shorter rest is ignored.
    while (r.Remaining() >= 8) {
        const uint16_t id = r.UInt16();
        const uint16_t variant = r.UInt16();
        const int32_t price = r.Int32();
        RudStore()->AddGoods(id, variant, price, 0);
    }
}

// The server opens the window even where no goods table was asked for: the window then
// shows no goods and its close button still closes it.
void HandleShopOpen(ClientContext&, PayloadReader& r) {
    if (OwnRole() != nullptr) {
        // Old marks go first, so entries missing from this message do not stay on sale.
        OwnRole()->ClearSaleMarks();
        std::unordered_map<uint64_t, int32_t> prices;
        while (r.Remaining() >= 9) {
            const uint16_t id = r.UInt16();
            const int16_t variant = r.Int16();
            const uint8_t itemByte = r.Byte();
            const int32_t price = r.Int32();
            // A later record of the same entry sets its price again, as it would marked
            // one by one.
            if (id != 0) prices[Tqo_Role::SaleKey(id, variant, itemByte)] = price;
        }
        OwnRole()->MarkItemsOnSale(prices);
    }
    OpenStoreWindow();
    if (MsgSender()) SendWindowNotice(*MsgSender(), uint8_t{2});
    if (RudStore()) RudStore()->MayClose = 1;
}

void HandleShopBuyResult(ClientContext&, PayloadReader& r) {
    // Fixed before reading, at 9 bytes per record: 20 bytes give two records and the last 2 bytes
    // are left.
    const size_t records = r.Remaining() / 9;
    for (size_t i = 0; i < records; ++i) {
        const uint8_t result = r.Byte();
        const uint16_t id = r.UInt16();
        const int16_t variant = r.Int16();
        const uint32_t money = r.UInt32();
        if (result == 2) {
            StoreNote("物价更改中,无法交易");
        } else if (result == 3) {
            StoreNote("钱不够");
        } else if (OwnRole()) {
            RoleAddItem(*OwnRole(), id, variant, InitialItemByte(id), 0);
            // The message carries the balance and not a difference, so the last accepted record
            // decides.
            OwnRole()->Money = money;
        }
    }
    if (RudStore()) {
        RudStore()->Ready = 1;
        // Emptied whatever the results were, so refused goods must be chosen again.
        RudStore()->ClearBuyList();
        if (MsgSender()) SendCode43Request(*MsgSender());
    }
    if (RudStoreForm()) RudStoreForm()->UpdateBagRows();
}

void HandleShopSellResult(ClientContext&, PayloadReader& r) {
    const size_t records = r.Remaining() / 10;
    bool priceChange = false;
    std::optional<TRoleEntryIndex> bags;
    if (OwnRole()) bags.emplace(*OwnRole());
    for (size_t i = 0; i < records; ++i) {
        const uint8_t result = r.Byte();
        const uint16_t id = r.UInt16();
        const int16_t variant = r.Int16();
        const uint8_t itemByte = r.Byte();
        const uint32_t money = r.UInt32();
        if (result == 2) {
            StoreNote("物价更改中,无法交易");
            // Remembered so that several such records lead to a single request after the loop.
            priceChange = true;
        } else if (result == 3) {
            StoreNote("东西不足,无法交易");
        } else if (bags && bags->RemoveItem(id, variant, itemByte, 16)) {
            OwnRole()->Money = money;
        }
    }
    if (priceChange && MsgSender()) SendCode43Request(*MsgSender());
    if (RudStore()) {
        // Must come before SendBuyList, which does nothing unless Ready is 1.
        RudStore()->Ready = 1;
        // Runs after the removals and takes the 0x10 mark off entries the server refused, so they
        // can be chosen again.
        RudStore()->ClearSellList();
        RudStore()->SendBuyList();
    }
}

}  // namespace qc
