/*
 * Applies the auction messages to the channel table and to the own character. Offer, bid and state
 * messages write into the channels of auction.Handle and do nothing while there is none. The
 * result message works without it: it writes notes, changes the own bags and money, and for
 * results 4 to 7 clears CloseFlag, which until then keeps state messages out. Numbers that may not
 * be negative are checked before the state they belong to is changed, so a bad one raises
 * RangeError with nothing half applied.
 */
#include "features/economy/auction_handlers.h"

#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "features/economy/economy_items.h"
#include "features/economy/economy_module.h"
#include "features/economy/vy_sellsform.h"
#include "net/msg_registry.h"
#include "windows/qo_itemform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kAuctionWaistPack = 40943;
// State byte of the pieces removeOffer takes out of the bags; bought pieces are added with state
// 0.
constexpr uint8_t kSoldState = 21;

AuctionState& AuctionOf(ClientContext& context) { return context.Module<EconomyModule>().Auction(); }

void AuctionNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

int32_t AuctionNotNegative(int32_t v) {
    if (v < 0) throw RangeError("auction value out of range");
    return v;
}

bool ValidAuctionChannel(int c) { return c >= 1 && c <= 4; }

// Six bytes make one item: two for the id, two for the variant and one for each of the last two
// fields. The name is not sent but looked up by id.
TAuctionItem ReadAuctionItem(PayloadReader& r) {
    TAuctionItem item;
    item.ItemId = r.UInt16();
    item.Variant = r.UInt16();
    item.ItemByte = r.Byte();
    item.SecondByte = r.Byte();
    item.Name = EconomyItemName(item.ItemId);
    return item;
}

// A final result ends the forced close. The state itself went with the window; an
// auction opened again since then stays open.
void CloseIfAsked(AuctionState& auction) { auction.CloseFlag = false; }

}  // namespace

void RegisterAuctionHandlers(MessageRegistry& m) {
    m.Register(55, "Tqo_StageCtrl.HandleAuctionList", HandleAuctionList);
    // The 12 is the sum of the fields the handler reads: 1+1+2+2+1+1+4 bytes. Message 55 varies in
    // length with its extra items.
    m.Register(56, "Tqo_StageCtrl.HandleAuctionResult", HandleAuctionResult, RecordShape{12});
    m.Register(58, "Tqo_StageCtrl.HandleAuctionBid", HandleAuctionBid);
    m.Register(60, "Tqo_StageCtrl.HandleAuctionSlotState", HandleAuctionSlotState);
}

void HandleAuctionList(ClientContext& context, PayloadReader& r) {
    AuctionState& auction = AuctionOf(context);
    if (!auction.Handle) return;
    const int channel = r.Byte();
    if (!ValidAuctionChannel(channel)) return;
    // The first record is read whole before the channel is cleared: a cut or negative
    // record leaves the channel as it was.
    const uint16_t itemId = r.UInt16();
    const uint16_t variant = r.UInt16();
    const uint8_t itemByte = r.Byte();
    const uint8_t second = r.Byte();
    const int32_t holder = AuctionNotNegative(r.Int32());
    const uint8_t state = r.Byte();
    const int32_t price = AuctionNotNegative(r.Int32());
    TAuctionChannel& slot = auction.Handle->Channel(channel);
    // Resetting the whole record empties the holder and the extras; a new offer with two extras
    // would otherwise keep the third to fifth of the old one. The holder stays empty when the name
    // is unknown.
    slot = TAuctionChannel{};
    slot.Main = {itemId, variant, itemByte, second, EconomyItemName(itemId)};
    slot.State = state;
    slot.Price = price;
    ByteString name;
    if (context.World().PlayerName(holder, name)) slot.Holder = name;
    for (size_t extra = 0; !r.AtEnd(); ++extra) {
        if (extra == slot.Extras.size()) return;  // a sixth extra item ends the message
        slot.Extras[extra] = ReadAuctionItem(r);
    }
    // The channel's batch went: the own batches waiting there move up in the ranking.
    if (second == 0 && SellsMainForm() != nullptr && SellsMainForm()->RankingVisible())
        SellsMainForm()->AdvanceRanking(channel);
}

void HandleAuctionResult(ClientContext& context, PayloadReader& r) {
    const uint8_t result = r.Byte();
    const int channel = r.Byte();
    const uint16_t itemId = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t itemByte = r.Byte();
    const uint8_t count = r.Byte();
    // The own money after the outcome for results 4 and 9-11, another value otherwise;
    // neither may be negative.
    const int32_t value = AuctionNotNegative(r.Int32());
    AuctionState& auction = AuctionOf(context);
    Tqo_Role* role = OwnRole();
    const ByteString name = EconomyItemName(itemId);
    // Each piece is one call, so an offer with count 3 is handled three times. Without an own role
    // the notes are still written, but bags and money stay untouched.
    auto returnOffer = [&] {
        if (role != nullptr)
            for (uint8_t i = 0; i < count; ++i) TakeSoldItemSlot(*role, itemId, variant, itemByte);
    };
    auto removeOffer = [&] {
        if (role != nullptr)
            for (uint8_t i = 0; i < count; ++i) RoleRemoveItem(*role, itemId, variant, itemByte, kSoldState);
    };
    auto setMoney = [&] {
        // The value is the new total, not a difference; it was checked as not negative, so the
        // cast keeps it.
        if (role != nullptr) role->Money = static_cast<uint32_t>(value);
    };
    switch (result) {
        case 1:
            AuctionNote(context, "您的" + name + "已经列入" + "第" + std::to_string(channel) + "拍卖" + "频道");
            break;
        case 2:
            AuctionNote(context, "该频道的拍卖物品已满");
            returnOffer();
            break;
        case 3:
            returnOffer();
            AuctionNote(context, "您的钱不够喔");
            break;
        case 4:
            AuctionNote(context, "您的" + name + "已经" + "拍卖成功");
            setMoney();
            removeOffer();
            CloseIfAsked(auction);
            break;
        case 5:
            AuctionNote(context, "拍卖失败");
            returnOffer();
            if (itemId == kAuctionWaistPack && ItemForm() != nullptr) ItemForm()->SetPackLayout(true);
            CloseIfAsked(auction);
            break;
        case 6:
            AuctionNote(context, "拍卖失败您的物品将存放于镖局");
            removeOffer();
            CloseIfAsked(auction);
            break;
        case 7:
            AuctionNote(context, "拍卖失败");
            removeOffer();
            CloseIfAsked(auction);
            break;
        case 8:
            AuctionNote(context, "您的" + name + "将在" + "第" + std::to_string(channel) + "频道" + "拍卖");
            if (SellsMainForm() != nullptr && SellsMainForm()->RankingVisible())
                SellsMainForm()->MarkRankingNext(channel, name);
            break;
        case 9:
            setMoney();
            AuctionNote(context, "您已经成功买到" + name);
            // Result 9 with count 3 and value 500 sets the money to 500 and tries to add three
            // pieces. Results 10 and 11 set the money too but add nothing to the bags.
            if (role != nullptr)
                for (uint8_t i = 0; i < count; ++i) RoleAddItem(*role, itemId, variant, itemByte, 0);
            break;
        case 10:
            setMoney();
            AuctionNote(context, "您已经成功买到" + name + "您的物品将存放于镖局");
            break;
        case 11:
            setMoney();
            AuctionNote(context, "您已经成功买到");
            break;
        default: break;
    }
}

void HandleAuctionBid(ClientContext& context, PayloadReader& r) {
    AuctionState& auction = AuctionOf(context);
    if (!auction.Handle) return;
    const int32_t bidder = AuctionNotNegative(r.Int32());
    const int channel = r.Byte();
    const int32_t bid = AuctionNotNegative(r.Int32());
    if (!ValidAuctionChannel(channel)) return;
    TAuctionChannel& slot = auction.Handle->Channel(channel);
    ByteString name;
    // An unknown bidder empties the holder, so the previous bidder's name is not left beside the
    // new price.
    slot.Holder = context.World().PlayerName(bidder, name) ? name : ByteString();
    slot.Price = bid;
    slot.State = 0;
}

void HandleAuctionSlotState(ClientContext& context, PayloadReader& r) {
    AuctionState& auction = AuctionOf(context);
    // Tested before reading: while a forced close is pending, state messages are dropped unread.
    // One for an invalid channel is dropped after reading.
    if (auction.CloseFlag || !auction.Handle) return;
    const int channel = r.Byte();
    const uint8_t state = r.Byte();
    if (ValidAuctionChannel(channel)) auction.Handle->Channel(channel).State = state;
}

}  // namespace qc
