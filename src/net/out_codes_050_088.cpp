/*
 * Turns the arguments of each call into one message and puts it on the queue of the sender s. A
 * function starts an OutMessage with a code and sometimes a sub-code, adds the fields in the order
 * they are to be sent and ends with Queue. Some messages also go through Check, with a selector
 * number worked out from their own fields. Where the selector needs the sequence value, Sequence
 * must run before Check. Nothing is kept here between calls, and the functions don't call one
 * another.
 */
#include "net/out_codes_050_088.h"

#include <algorithm>

#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {

void SendShopSellText(Tqo_MsgSender& s, std::string_view text) { OutMessage(50).Text(text).Queue(s); }

// The bytes are taken out of the message into a named buffer, instead of using the chained Queue,
// so that this buffer can be overwritten afterwards. The fill has to stay after s.Queue, or zeros
// would be queued in place of the account and password. The password goes last because Text adds
// no length, so only the end of the message marks its end.
void SendDeleteRole(Tqo_MsgSender& s, std::string_view account, std::string_view password) {
    OutMessage m(51, 1);
    m.ShortString(account).Text(password);
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

void SendShopClose(Tqo_MsgSender& s) { OutMessage(52).Queue(s); }

// The selector is the count plus the price: 5 pieces at price 200 give 205. Kind, item and slot
// are sent but don't enter it, so a change to the count or price fields must be matched in the
// Check call.
void SendShopBuy(Tqo_MsgSender& s, int64_t kind, int64_t itemId, int64_t itemWord, int64_t slot, int64_t count,
                 int64_t price) {
    OutMessage(53)
        .Byte(kind)
        .Word(itemId)
        .Word(itemWord)
        .Byte(slot)
        .Byte(count)
        .Int(price)
        .Check(s, "ShopBuyRequest", count + price)
        .Queue(s);
}

// For index 4 and price 100 the byte sent is 5 and the selector is 105. Both places add the 1
// themselves, so callers pass the index without it.
void SendAuctionBid(Tqo_MsgSender& s, int64_t index, int64_t price) {
    // The selector takes the index as sent (the caller's index plus 1).
    OutMessage(54).Byte(index + 1).Int(price).Check(s, "AuctionBidPlace", index + 1 + price).Queue(s);
}

// Both parts are added as raw text with nothing put between them, so body starts right after the
// last byte of head.
void SendMail(Tqo_MsgSender& s, std::string_view head, std::string_view body) {
    OutMessage(55, 255).Text(head).Text(body).Queue(s);
}

void SendBirdMessage(Tqo_MsgSender& s) { OutMessage(56).Queue(s); }
void SendListBoxChoice(Tqo_MsgSender& s, std::string_view record) { OutMessage(58).Text(record).Queue(s); }
void SendCode59Request(Tqo_MsgSender& s) { OutMessage(59).Queue(s); }

// Sequence returns the number and not the message, which breaks the chain into steps: its result
// must be in hand before the selector can be formed. Item id 300 with sequence value 12 gives
// selector 312; itemWord and option stay out of it.
void SendWorkItem(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t option) {
    OutMessage m(60);
    m.Word(itemId).Word(itemWord).Byte(option);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "WorkItemRequest", itemId + seq).Queue(s);
}

void SendBodyguardHire(Tqo_MsgSender& s, std::string_view name, int64_t v1, int64_t v2, int64_t b1, int64_t b2) {
    OutMessage(61).ShortString(name).Word(v1).Word(v2).Byte(b1).Byte(b2).Queue(s);
}

void SendBodyguardDismiss(Tqo_MsgSender& s) { OutMessage(62).Queue(s); }

// The selector is the payload's size in bytes, so a 12-byte payload gives 12 and an empty one
// gives 0. Check comes before Text here, unlike in the shop purchase, which leaves the payload of
// open length at the end of the message.
void SendBodyguardGiveItems(Tqo_MsgSender& s, std::string_view payload) {
    OutMessage(63).Check(s, "BodyguardGiveItems", static_cast<int64_t>(payload.size())).Text(payload).Queue(s);
}

void SendBodyguardCommand(Tqo_MsgSender& s, int64_t command) { OutMessage(64, command).Queue(s); }

void SendBodyguardWorkItem(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t option) {
    OutMessage m(65);
    m.Word(itemId).Word(itemWord).Byte(option);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "BodyguardWorkItem", itemId + seq).Queue(s);
}

void SendMailListChoice(Tqo_MsgSender& s, std::string_view record) { OutMessage(66).Text(record).Queue(s); }

// The kind is the sub-code and also lowers the selector: kind 1, value 500 and sequence value 20
// give 500 - 1 + 20 = 519.
void SendBankPoints(Tqo_MsgSender& s, int64_t kind, int64_t value) {
    OutMessage m(67, kind);
    m.Int(value);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "BankPoints", value - kind + seq).Queue(s);
}

void SendOrgInvite(Tqo_MsgSender& s, int64_t playerId) { OutMessage(68).Int(playerId).Queue(s); }
void SendOrgCreate(Tqo_MsgSender& s, std::string_view name) { OutMessage(69).Text(name).Queue(s); }
void SendOrgRuleSet(Tqo_MsgSender& s, std::string_view text) { OutMessage(70).Text(text).Queue(s); }
void SendOrgLeaderHandOver(Tqo_MsgSender& s, int64_t playerId) { OutMessage(71).Int(playerId).Queue(s); }
// The text has no length of its own, so the player id and the rank byte must stay in front of it.
void SendOrgRankSet(Tqo_MsgSender& s, int64_t playerId, int64_t rank, std::string_view text) {
    OutMessage(72).Int(playerId).Byte(rank).Text(text).Queue(s);
}
void SendOrgInfo(Tqo_MsgSender& s, int64_t kind, int64_t id) { OutMessage(73, kind).Int(id).Queue(s); }
void SendOrgTitleSet(Tqo_MsgSender& s, int64_t playerId, std::string_view title) {
    OutMessage(77).Int(playerId).Text(title).Queue(s);
}
void SendOrgRecruit(Tqo_MsgSender& s, int64_t playerId) { OutMessage(78).Int(playerId).Queue(s); }
void SendOrgJoinReply(Tqo_MsgSender& s, int64_t answer, int64_t playerId) {
    OutMessage(79, answer).Int(playerId).Queue(s);
}
void SendOrgExpel(Tqo_MsgSender& s, int64_t playerId, std::string_view text) {
    OutMessage(80).Int(playerId).Text(text).Queue(s);
}
void SendOrgView(Tqo_MsgSender& s, int64_t kind) { OutMessage(81, kind).Queue(s); }
void SendOrgList(Tqo_MsgSender& s, int64_t kind) { OutMessage(82, kind).Queue(s); }
void SendInnerPowerSet(Tqo_MsgSender& s, int64_t level) { OutMessage(83).Byte(level).Queue(s); }
void SendBillboardFirst(Tqo_MsgSender& s) { OutMessage(86, 1).Queue(s); }
void SendBillboardRequest(Tqo_MsgSender& s, int64_t kind) { OutMessage(86, kind).Queue(s); }

// With no fields to draw on, the selector is the sequence value alone. The second scene request
// differs in its sub-code and in the name given to Check.
void SendSceneRequest1(Tqo_MsgSender& s) {
    OutMessage m(87, 1);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "SceneRequest1", seq).Queue(s);
}

void SendSceneRequest2(Tqo_MsgSender& s) {
    OutMessage m(87, 2);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "SceneRequest2", seq).Queue(s);
}

}  // namespace qc
