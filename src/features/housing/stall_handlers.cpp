// The house stalls' messages of code 188 (17-30): buy orders posted and collected, the
// sell stall's listing, single sales, sales taken back, purchases and their notices.
#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/housing/house_stalls.h"
#include "features/housing/zil_chandleryform.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_regraterform.h"
#include "net/msg_registry.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

void StallList::ClearSelection() {
    for (StallEntry& e : Entries) e.Selected = 0;
    PurchaseTotal = 0;
}

namespace {

void StallNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// A u32 field as the game reads it: signed, a value with the top bit set is refused.
int32_t StallAmount(PayloadReader& r) {
    const int32_t v = r.Int32();
    if (v < 0) throw RangeError("stall amount with the top bit set");
    return v;
}

void SetStallMoney(int32_t money) {
    if (OwnRole() != nullptr) OwnRole()->Money = static_cast<uint32_t>(money);
}

ByteString StallPlayerName(int32_t id) {
    if (PlayerManager() == nullptr) return {};
    const Tqo_Player* p = PlayerManager()->Find(id);
    return p != nullptr ? p->GetName() : ByteString();
}

// The item's table name, its first 10 bytes (never half a character).
ByteString StallItemName(uint16_t item) { return CutGbk(ByteString(ItemRecordOfId(item).Name.Str()), 10); }

uint8_t& StallPending(BuyOrderBook& book, uint8_t slot) {
    if (slot < 1 || slot > BuyOrderBook::kOrders) throw RangeError("buy order slot");
    return book.Pending[slot - 1];
}

// The keeper's list after its count changed: scroll step and drawn rows follow the count.
// `spare` is 1 when a sale was just taken off the list.
void StallListFits(StallList& list, int32_t count, int32_t spare) {
    list.EntryCount = count;
    list.ScrollStep = count <= StallList::kRows ? 222 : 222 / (count - StallList::kRows);
    list.DrawnRows = list.First + StallList::kRows > count + spare ? count : StallList::kRows;
}

// 17: 9-byte orders (slot, item, count, price) to the end, added after the orders the
// open window lists; a window made now starts with none.
void HandleBuyOrderList(ClientContext&, PayloadReader& r) {
    r.Byte();
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    BuyOrderBook& book = home->Stalls.Orders;
    if (RegraterForm() == nullptr) {
        book.Orders = {};
        book.OrderCount = 0;
    }
    while (!r.AtEnd()) {
        BuyOrder order;
        order.Slot = r.Byte();
        if (order.Slot < 1 || order.Slot > BuyOrderBook::kOrders) throw RangeError("buy order slot");
        order.ItemId = r.UInt16();
        order.Count = r.UInt16();
        order.Price = static_cast<uint32_t>(StallAmount(r));
        if (book.OrderCount >= BuyOrderBook::kOrders) throw RangeError("more than twelve buy orders");
        book.Orders[book.OrderCount++] = order;
    }
    ShowBuyStall();
}

// 18: result, slot, item, count, money.
void HandleBuyOrderPlaced(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    const uint8_t slot = r.Byte();
    const uint16_t item = r.UInt16();
    const uint16_t count = r.UInt16();
    const int32_t money = StallAmount(r);
    Tzil_homeHandle* home = HomeHandle();
    if (home != nullptr) {
        BuyOrderBook& book = home->Stalls.Orders;
        if (result == 1) {
            if (book.OrderCount >= BuyOrderBook::kOrders) throw RangeError("more than twelve buy orders");
            BuyOrder& order = book.Orders[book.OrderCount++];
            order.Slot = slot;
            order.ItemId = item;
            order.Count = count;
            for (const BuyOrderCatalogueEntry& e : book.Catalogue) {
                if (e.ItemId != item) continue;
                order.Name = CutGbk(e.Name, 10);
                order.Word = e.Word;
                order.Byte = e.Byte;
                order.Value = e.Value;
            }
            // The catalogue is the window's; with no entry chosen there is nothing to mark.
            if (book.Selected >= 0 && static_cast<size_t>(book.Selected) < book.Catalogue.size()) {
                BuyOrderCatalogueEntry& chosen = book.Catalogue[static_cast<size_t>(book.Selected)];
                const int64_t before = OwnRole() != nullptr ? OwnRole()->Money : 0;
                chosen.Ordered = count;
                chosen.Paid = static_cast<uint32_t>(before - money);
                chosen.OrderedFlag = 1;
            }
        } else {
            StallPending(book, slot) = 0;
        }
    }
    SetStallMoney(money);
}

// 19: slot, money. The order of the slot goes and the list closes up behind it.
void HandleBuyOrderRemoved(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t slot = r.Byte();
    const int32_t money = StallAmount(r);
    if (Tzil_homeHandle* home = HomeHandle()) {
        BuyOrderBook& book = home->Stalls.Orders;
        for (BuyOrderCatalogueEntry& e : book.Catalogue) {
            if (e.ItemId != home->Stalls.WithdrawnOrderItem) continue;
            e.Ordered = 0;
            e.Paid = 0;
            e.OrderedFlag = 0;
            break;
        }
        // Only a slot that is listed closes a gap: an unknown slot must not shorten the list.
        for (int32_t i = 0; i < BuyOrderBook::kOrders; ++i) {
            if (book.Orders[i].Slot != slot) continue;
            for (int32_t j = i; j + 1 < BuyOrderBook::kOrders; ++j) book.Orders[j] = book.Orders[j + 1];
            book.Orders[BuyOrderBook::kOrders - 1] = {};
            if (book.OrderCount > 0) --book.OrderCount;
            StallPending(book, slot) = 0;
            break;
        }
    }
    SetStallMoney(money);
}

// 20 and 25: the player who holds the stall.
void HandleStallBusy(ClientContext& c, PayloadReader& r) {
    r.Byte();
    StallNote(c, StallPlayerName(r.Int32()) + "正在使用此摊位, 其他人不能使用");
}

// 21: money.
void HandleBuyOrderPaid(ClientContext& c, PayloadReader& r) {
    r.Byte();
    SetStallMoney(StallAmount(r));
    StallNote(c, "被收购成功 收购总额已付款给你");
}

// 22: reason.
void HandleBuyOrderSellRefused(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t reason = r.Byte();
    if (reason == 1) StallNote(c, "你的物品数量不足 交易失败");
    else if (reason == 2) StallNote(c, "主人身上物品超过负重 交易失败");
}

// 23: seller, item, count, amount.
void HandleBuyOrderCollected(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t seller = StallAmount(r);
    const uint16_t item = r.UInt16();
    const uint16_t count = r.UInt16();
    const int32_t amount = StallAmount(r);
    StallNote(c, "你要收购数量" + std::to_string(count) + "金额" + std::to_string(amount) + "两的" +
                     ByteString(ItemRecordOfId(item).Name.Str()) + "已成功向" + StallPlayerName(seller) + "收购");
}

// 24: the stall's listing, 9-byte sales (item, variant, item byte, price) to the end. The
// keeper (the renter, or the owner of a house without one) gets the keeper's window.
void HandleStallContents(ClientContext&, PayloadReader& r) {
    r.Byte();
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    const bool keeper = (Tzil_homeHandle::IsOwnAvatar(home->HouseOwnerId) && home->HouseRenterId == 0) ||
                        (home->HouseRenterId != 0 && Tzil_homeHandle::IsOwnAvatar(home->HouseRenterId));
    StallList& list = keeper ? home->Stalls.Keeper : home->Stalls.Visitor;
    list.Clear();
    uint8_t& count = home->Stalls.StallEntryCount;
    count = 0;
    while (!r.AtEnd()) {
        StallEntry e;
        e.ItemId = r.UInt16();
        e.Variant = r.UInt16();
        e.ItemByte = r.Byte();
        e.Price = r.Int32();
        if (count >= StallList::kEntries) throw RangeError("more than thirty stall sales");
        e.Name = StallItemName(e.ItemId);
        e.Sequence = static_cast<uint8_t>(count + 1);
        e.Used = 1;
        list.Entries[count++] = e;
    }
    list.EntryCount = count;
    list.DrawnRows = count < list.First + StallList::kRows ? count : StallList::kRows;
    ShowSellStall(keeper);
}

// 26: result, a byte not used, item, variant, item byte, price: one sale added to the
// keeper's list in its first free entry.
void HandleStallGoodsSet(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    r.Byte();
    StallEntry e;
    e.ItemId = r.UInt16();
    e.Variant = r.UInt16();
    e.ItemByte = r.Byte();
    e.Price = r.Int32();
    if (result != 1) return StallNote(c, "设置贩卖物品失败");
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    e.Name = StallItemName(e.ItemId);
    e.TablePrice = ItemRecordOfId(e.ItemId).Price;
    e.Used = 1;
    StallList& list = home->Stalls.Keeper;
    uint8_t& count = home->Stalls.StallEntryCount;
    for (StallEntry& place : list.Entries) {
        if (place.Used == 1) continue;
        e.Sequence = ++count;
        place = e;
        break;
    }
    StallListFits(list, count, 0);
}

// 27: the keeper took back the sale at the place the window recorded (the payload's
// fields are not used); the sales behind it move up one place.
void HandleStallGoodsRemoved(ClientContext&, PayloadReader& r) {
    r.Byte();
    r.Skip(6);
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    const uint8_t place = home->Stalls.RemovedPlace;
    if (place < 1 || place > StallList::kEntries) throw RangeError("stall place");
    StallList& list = home->Stalls.Keeper;
    for (int32_t i = place - 1; i + 1 < StallList::kEntries; ++i) {
        list.Entries[i] = list.Entries[i + 1];
        list.Entries[i].Sequence = static_cast<uint8_t>(i + 1);
    }
    list.Entries[StallList::kEntries - 1] = {};
    uint8_t& count = home->Stalls.StallEntryCount;
    if (count > 0) --count;
    if (list.First > 0) --list.First;
    StallListFits(list, count, 1);
}

// 28: the purchase went through; the visitor's window closes and tells the server.
void HandleStallBuyDone(ClientContext& c, PayloadReader& r) {
    r.Byte();
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr || ChandleryBuyerForm() == nullptr) return;
    CloseVisitorStall();
    StallNote(c, "你已成功买入点选物品");
}

// 29: reason, then 6-byte records whose first byte is a listed place (1-30).
void HandleStallBuyFailed(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t reason = r.Byte();
    Tzil_homeHandle* home = HomeHandle();
    while (!r.AtEnd()) {
        const uint8_t place = r.Byte();
        r.Skip(5);
        if (place < 1 || place > StallList::kEntries) throw RangeError("stall place");
        if (home != nullptr) home->Stalls.Visitor.Entries[place - 1].Selected = 0;
    }
    if (reason == 1) StallNote(c, ByteString(HouseBuyFailureNotes[0]));
    else if (reason == 2) StallNote(c, "你的物品太多放不下 交易失败");
    if (home != nullptr) home->Stalls.Visitor.ClearSelection();
}

// 30: buyer, money, then 5-byte records (item first) of the sales bought.
void HandleStallSoldNotice(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t buyer = StallAmount(r);
    const int32_t money = StallAmount(r);
    ByteString names;
    for (int32_t n = 0; !r.AtEnd(); ++n) {
        const uint16_t item = r.UInt16();
        r.Skip(3);
        if (n >= 12) throw RangeError("more than twelve items sold");
        names += ByteString(ItemRecordOfId(item).Name.Str()) + " ";
    }
    StallNote(c, StallPlayerName(buyer) + "已成功向你买入" + names);
    SetStallMoney(money);
}

}  // namespace

void RegisterStallHandlers(MessageRegistry& m) {
    m.Register(188, 17, 17, "LandAndServiceMessage.BuyOrderList", HandleBuyOrderList);
    m.Register(188, 18, 18, "LandAndServiceMessage.BuyOrderPlaced", HandleBuyOrderPlaced, RecordShape{11});
    m.Register(188, 19, 19, "LandAndServiceMessage.BuyOrderRemoved", HandleBuyOrderRemoved, RecordShape{6});
    m.Register(188, 20, 20, "LandAndServiceMessage.StallBusy", HandleStallBusy, RecordShape{5});
    m.Register(188, 21, 21, "LandAndServiceMessage.BuyOrderPaid", HandleBuyOrderPaid, RecordShape{5});
    m.Register(188, 22, 22, "LandAndServiceMessage.BuyOrderSellRefused", HandleBuyOrderSellRefused, RecordShape{2});
    m.Register(188, 23, 23, "LandAndServiceMessage.BuyOrderCollected", HandleBuyOrderCollected, RecordShape{13});
    m.Register(188, 24, 24, "LandAndServiceMessage.StallContents", HandleStallContents);
    m.Register(188, 25, 25, "LandAndServiceMessage.StallBusy2", HandleStallBusy, RecordShape{5});
    m.Register(188, 26, 26, "LandAndServiceMessage.StallGoodsSet", HandleStallGoodsSet, RecordShape{12});
    m.Register(188, 27, 27, "LandAndServiceMessage.StallGoodsRemoved", HandleStallGoodsRemoved, RecordShape{7});
    m.Register(188, 28, 28, "LandAndServiceMessage.StallBuyDone", HandleStallBuyDone);
    m.Register(188, 29, 29, "LandAndServiceMessage.StallBuyFailed", HandleStallBuyFailed, RecordShape{2, 6});
    m.Register(188, 30, 30, "LandAndServiceMessage.StallSoldNotice", HandleStallSoldNotice, RecordShape{9, 5});
}

}  // namespace qc
