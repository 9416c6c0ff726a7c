// Outgoing messages of codes 28 to 49: player trade, the bank, window and option notices,
// friends and party, group position reports, the action request and the points request.
// CreateRoleRequest (32) is in account_messages.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/out_message.h"

namespace qc {

class Tqo_MsgSender;

// TradeInvite (28/1/1); nothing for own ids 71 to 350 and 361 to 400.
void SendTradeInvite(Tqo_MsgSender& s, int64_t playerId);
void SendTradeAction(Tqo_MsgSender& s, int64_t action);
// TradeItemSet (28/1/3): put (1) or take (2), the item as a 4-byte string (its id and its
// 16-bit variant, as the trade window identifies an item everywhere), the item byte and 1.
void SendTradeItemSet(Tqo_MsgSender& s, int64_t putOrTake, int64_t itemId, int64_t variant, int64_t b1, int64_t b2);
void SendTradeMoneySet(Tqo_MsgSender& s, int64_t money);
// BankMoneyDeposit (33/0) and BankMoneyWithdraw (33/1).
void SendBankMoney(Tqo_MsgSender& s, int64_t kind, int64_t amount);
// BankMoneyTransfer (33/kind, the callers give 2).
void SendBankMoneyTransfer(Tqo_MsgSender& s, int64_t kind, int64_t amount, std::string_view text);
// BankItemDeposit (34/0) and BankItemWithdraw (34/1).
void SendBankItem(Tqo_MsgSender& s, int64_t kind, int64_t itemId, int64_t itemWord, int64_t slot, int64_t count);
// BankOpenRequest (35); with the money lock set a note instead.
void SendBankOpen(Tqo_MsgSender& s);
// 36/2, no fields: the auction (player-sell) window says it closes, as that window sends it.
void SendAuctionClose(Tqo_MsgSender& s);
// WindowOpenNotice (36/kind/option) in its four forms.
void SendWindowNotice(Tqo_MsgSender& s, int64_t option);
void SendWindowNoticeFirst(Tqo_MsgSender& s, int64_t kind);
void SendWindowNoticeSecond(Tqo_MsgSender& s, int64_t kind);
void SendWindowNoticeOption(Tqo_MsgSender& s, int64_t kind, int64_t option);
// DisplayOptionsReport (36): the prepared option pairs.
void SendClientOptions(Tqo_MsgSender& s, std::string_view pairs);
void SendFriendAdd(Tqo_MsgSender& s, int64_t playerId);
void SendPartyText(Tqo_MsgSender& s, std::string_view text);
void SendCode39Request(Tqo_MsgSender& s);
void SendPartyInviteById(Tqo_MsgSender& s, int64_t playerId);
void SendPartyLeave(Tqo_MsgSender& s);
// ChatChannelSettings (42): the prepared channel pairs.
void SendChatChannelSettings(Tqo_MsgSender& s, std::string_view pairs);
void SendCode43Request(Tqo_MsgSender& s);
void SendPartyInviteByName(Tqo_MsgSender& s, int64_t playerId);
// PartyInviteRefuse (45/0) and PartyInviteAccept (45/1).
void SendPartyInviteReply(Tqo_MsgSender& s, int64_t answer, int64_t inviterId);
// TargetPositionReport (46): one or two records.
void SendTargetPositionReport(Tqo_MsgSender& s, const std::vector<PlaceRecord>& records);
// NpcPositionReport (47): the own map number is the caller's.
void SendNpcPositionReport(Tqo_MsgSender& s, int64_t map, int64_t facing, const std::vector<PlaceRecord>& members);
// ActionRequest (48).
struct ActionValues {
    int64_t target = 0;
    int64_t p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0, p7 = 0;  // bytes
    int64_t p8 = 0, p9 = 0;                                  // int32
    int64_t p10 = 0, p11 = 0;                                // int16
};
void SendAction(Tqo_MsgSender& s, const ActionValues& v);
// PointsRequest1 (49/1) and PointsRequest2 (49/2).
void SendPointsRequest(Tqo_MsgSender& s, int64_t kind, int64_t value);
// BattleComboToggle (49/152): the combo switch of a battle map was pressed.
void SendBattleComboToggle(Tqo_MsgSender& s);
// SelfTrainRequest (49/131) in the drill window's first mode, else WugonDrill (99).
void SendSelfTrain(Tqo_MsgSender& s, int64_t itemWord, int64_t option);

}  // namespace qc
