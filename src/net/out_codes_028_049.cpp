/*
 * Builds the trade, bank, party, position report and action messages, mainly as single chains that
 * end in the sender's queue. Some functions first consult the game state and may send nothing: the
 * trade invitation and the action look at the own character id, the bank opening at the money
 * lock. Where a sequence value is taken, the fields are range-checked first, with a scratch
 * OutMessage if they are written later, and the value then enters the selector given to Check.
 */
#include "net/out_codes_028_049.h"

#include "base/errors.h"
#include "net/net_world.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"

namespace qc {

void SendTradeInvite(Tqo_MsgSender& s, int64_t playerId) {
    const int64_t own = NetWorldView().OwnCharacterId();
    // Own ids 71 to 350 and 361 to 400 send no invitation; 351 to 360 lie in the gap and may
    // invite.
    if ((own >= 71 && own <= 350) || (own >= 361 && own <= 400)) return;
    OutMessage m(28, 1);
    m.Byte(1).Int(playerId).Queue(s);
}

void SendTradeAction(Tqo_MsgSender& s, int64_t action) { OutMessage(28, 1).Byte(2).Byte(action).Queue(s); }

void SendTradeItemSet(Tqo_MsgSender& s, int64_t putOrTake, int64_t itemId, int64_t variant, int64_t b1, int64_t b2) {
    // The scratch message starts with its code byte; substr(1) cuts it off and leaves the two
    // words, which then go in as one string.
    const ByteString item = OutMessage(0).Word(itemId).Word(variant).Bytes().substr(1);
    OutMessage(28, 1).Byte(3).Byte(putOrTake).String(item).Byte(b1).Byte(b2).Queue(s);
}

void SendTradeMoneySet(Tqo_MsgSender& s, int64_t money) { OutMessage(28, 1).Byte(4).Int(money).Queue(s); }

void SendBankMoney(Tqo_MsgSender& s, int64_t kind, int64_t amount) {
    OutMessage m(33, kind);
    m.Int(amount);
    const int32_t seq = m.Sequence(s);
    // Amount 1000, kind 2 and sequence value 5 give the selector 1003.
    m.Check(s, "BankMoney", seq + amount - kind).Queue(s);
}

void SendBankMoneyTransfer(Tqo_MsgSender& s, int64_t kind, int64_t amount, std::string_view text) {
    OutMessage m(33, kind);
    m.Int(amount);
    const int32_t seq = m.Sequence(s);
    // Same selector as SendBankMoney; the text comes after the check and has no part in it.
    m.Check(s, "BankMoney", seq + amount - kind).Text(text).Queue(s);
}

void SendBankItem(Tqo_MsgSender& s, int64_t kind, int64_t itemId, int64_t itemWord, int64_t slot, int64_t count) {
    OutMessage m(34, kind);
    m.Word(itemId).Word(itemWord).Byte(slot).Word(count);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "BankItem", seq + count - kind).Queue(s);
}

void SendBankOpen(Tqo_MsgSender& s) {
    OutgoingWorld& w = OutgoingWorldView();
    // A locked purse ends in a note to the player, and no message goes out.
    if (w.MoneyLocked()) {
        w.AddNote("钱装上锁，请开通手机锁");
        return;
    }
    OutMessage(35).Queue(s);
}

void SendAuctionClose(Tqo_MsgSender& s) { OutMessage(36, 2).Queue(s); }
void SendWindowNotice(Tqo_MsgSender& s, int64_t option) { OutMessage(36, 5).Byte(option).Queue(s); }
void SendWindowNoticeFirst(Tqo_MsgSender& s, int64_t kind) { OutMessage(36, kind).Byte(1).Queue(s); }
void SendWindowNoticeSecond(Tqo_MsgSender& s, int64_t kind) { OutMessage(36, kind).Byte(2).Queue(s); }
void SendWindowNoticeOption(Tqo_MsgSender& s, int64_t kind, int64_t option) {
    OutMessage(36, kind).Byte(option).Queue(s);
}
// Unlike the other code 36 messages here it has no sub-code: the pairs follow the code directly.
void SendClientOptions(Tqo_MsgSender& s, std::string_view pairs) { OutMessage(36).Text(pairs).Queue(s); }
void SendFriendAdd(Tqo_MsgSender& s, int64_t playerId) { OutMessage(37).Int(playerId).Queue(s); }
void SendPartyText(Tqo_MsgSender& s, std::string_view text) { OutMessage(38).Text(text).Queue(s); }
void SendCode39Request(Tqo_MsgSender& s) { OutMessage(39).Queue(s); }
void SendPartyInviteById(Tqo_MsgSender& s, int64_t playerId) { OutMessage(40).Int(playerId).Queue(s); }
void SendPartyLeave(Tqo_MsgSender& s) { OutMessage(41).Queue(s); }
void SendChatChannelSettings(Tqo_MsgSender& s, std::string_view pairs) { OutMessage(42).Text(pairs).Queue(s); }
void SendCode43Request(Tqo_MsgSender& s) { OutMessage(43).Queue(s); }
// Carries a player id despite its name; only the code, 44 instead of 40, sets it apart from
// SendPartyInviteById.
void SendPartyInviteByName(Tqo_MsgSender& s, int64_t playerId) { OutMessage(44).Int(playerId).Queue(s); }
void SendPartyInviteReply(Tqo_MsgSender& s, int64_t answer, int64_t inviterId) {
    OutMessage(45, answer).Int(inviterId).Queue(s);
}

void SendTargetPositionReport(Tqo_MsgSender& s, const std::vector<PlaceRecord>& records) {
    OutMessage m(46);
    for (const PlaceRecord& r : records) m.Int(r.id).Word(r.x).Word(r.y);
    m.Queue(s);
}

void SendNpcPositionReport(Tqo_MsgSender& s, int64_t map, int64_t facing, const std::vector<PlaceRecord>& members) {
    // The records are collected first, so that one that does not fit fails before the sequence
    // value is taken. With no members the text is empty.
    OutMessage body(0);
    for (const PlaceRecord& r : members) body.Int(r.id).Word(r.x).Word(r.y);
    OutMessage m(47);
    OutMessage(0).Word(map).Byte(facing);  // checked before the sequence value
    const int32_t seq = m.Sequence(s);
    m.Word(map).Byte(facing).Check(s, "NpcPositionReport", map + facing + seq).Text(body.Bytes().substr(1));
    m.Queue(s);
}

void SendAction(Tqo_MsgSender& s, const ActionValues& v) {
    const int64_t own = NetWorldView().OwnCharacterId();
    // Own ids 71 to 400 may send an action only when p7 is 6; unlike in SendTradeInvite, 351 to
    // 360 are included.
    if (own >= 71 && own <= 400 && v.p7 != 6) return;
    OutMessage m(48);
    // A nonzero p10 sends 0 as the target, yet the selector still uses the real one: target 50, p2
    // 3, p3 1, p5 4 and sequence value 10 give 70.
    m.Int(v.p10 != 0 ? 0 : v.target);
    OutMessage(0).Int(v.target);  // the real target is checked too: it feeds the selector
    m.Byte(v.p2).Byte(v.p3).Byte(v.p4).Byte(v.p5).Byte(v.p6).Byte(v.p7).Int(v.p8).Int(v.p9).Word(v.p10).Word(v.p11);
    const int32_t seq = m.Sequence(s);
    m.Check(s, "ActionRequest", v.target + v.p2 - v.p3 + 2 * v.p5 + seq).Queue(s);
}

void SendPointsRequest(Tqo_MsgSender& s, int64_t kind, int64_t value) { OutMessage(49, kind).Int(value).Queue(s); }

// Code 49 like SendPointsRequest, but with no value behind the sub-code.
void SendBattleComboToggle(Tqo_MsgSender& s) { OutMessage(49, 152).Queue(s); }

void SendSelfTrain(Tqo_MsgSender& s, int64_t itemWord, int64_t option) {
    OutgoingWorld& w = OutgoingWorldView();
    // In this mode the option is not sent, and the request has to be queued before the logout,
    // which closes the connection.
    if (w.DrillWindowFirstMode()) {
        OutMessage(49, 131).Word(itemWord).Queue(s);
        // The stage controller's logout sends Code5Request and closes the connection.
        w.LogoutForSelfTraining();
        return;
    }
    const int32_t value = w.DrillWindowValue();
    OutMessage m(99);
    m.Word(itemWord).Byte(option);
    OutMessage(0).Word(value);  // checked before the sequence value
    const int32_t seq = m.Sequence(s);
    m.Check(s, "WugonDrill", itemWord + option + seq).Word(value).Queue(s);
    // A value of 0 is still sent but leaves the window open.
    if (value != 0) w.CloseDrillWindow();
}

}  // namespace qc
