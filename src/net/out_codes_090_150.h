// Outgoing messages of codes 90 to 150 of the builder's first group: life-skill work,
// scene change, martial-art study, selection and power use, bounties, role-list and
// account confirmations, game-master commands, dice and lotteries, rebirth, the referral
// report and the lantern and combined-skill messages. NewRoleOption (118) is in
// account_messages.h and the drill (99) beside SendSelfTrain in out_codes_028_049.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

void SendWorkStart(Tqo_MsgSender& s, int64_t p1, int64_t p2, int64_t p3, int64_t p4, int64_t p5, int64_t p6);
void SendWorkChoice(Tqo_MsgSender& s, int64_t choice, int64_t value);
void SendWorkDetail(Tqo_MsgSender& s, int64_t p1, int64_t p2, int64_t p3, int64_t p4, int64_t p5);
// SceneChangeRequest (93).
void ChangeScene(Tqo_MsgSender& s, int64_t map, int64_t x, int64_t y, int64_t facing);
// WugonStudyRequest (94); nothing while the study window does not exist.
void SendWugonStudy(Tqo_MsgSender& s, int64_t martialArt, int64_t v1, int64_t v2);
void SendEffectRequest(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot);
void SendBookRead(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot);
// WugonSelect (97/kind) and WugonHotkeyUse (97/16).
void SendWugonSelect(Tqo_MsgSender& s, int64_t kind, int64_t martialArt);
// Code 98: the value goes only when it is not 0.
void SendPowerUse(Tqo_MsgSender& s, int64_t kind, int64_t value);
void SendBountyPost(Tqo_MsgSender& s, std::string_view name, int64_t money);
void SendBountyLicence(Tqo_MsgSender& s);
void SendCommandValue102(Tqo_MsgSender& s, int64_t value);
// RoleListRequest (103): the purpose is not sent.
void SendRoleList(Tqo_MsgSender& s, int64_t purpose, std::string_view account, std::string_view password);
void SendCommandValue104(Tqo_MsgSender& s, int64_t value);
// RoleRecoverRequest (106): kind, account, password, text.
void SendRoleRecover(Tqo_MsgSender& s, std::string_view account, std::string_view password, int64_t kind,
                     std::string_view text);
void SendStageOptions(Tqo_MsgSender& s, std::string_view prepared);
// SceneRequest110; nothing during a battle or in scene mode 2.
void SendSceneRequest110(Tqo_MsgSender& s, int64_t kind, int64_t value);
// WugonPointsSpend (112/kind): the sequence value follows; kind 1 reports the end of the
// own avatar's aura.
void SendWugonPointsSpend(Tqo_MsgSender& s, int64_t kind);
void SendItemStore(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t slot);
void SendCode114Request(Tqo_MsgSender& s);
// GmCommand (115) forms; each records what it sends as the last game-master function.
// With a value and an option.
void SendGmCommandValue(Tqo_MsgSender& s, int64_t playerId, int64_t command, int64_t value, int64_t option);
// Plain, with the game-master window's text when it holds one.
void SendGmCommand(Tqo_MsgSender& s, int64_t playerId, int64_t command);
// With a text.
void SendGmCommandString(Tqo_MsgSender& s, int64_t playerId, int64_t command, std::string_view text);
// With a value and the mark byte 1.
void SendGmCommandText(Tqo_MsgSender& s, int64_t playerId, int64_t command, int64_t value);
void SendPlayerQuery(Tqo_MsgSender& s, int64_t playerId);
// The message builder's card recharge: it returns at once and sends nothing (false, "not
// sent"); the card entry on expiry, its gift choice and the list's top-up choice call it.
// The card window and the batch top-up send their card with SendCardTopUp (out_topup.h).
bool SendPrepaidCardRecharge(Tqo_MsgSender& s, std::string_view cardNumber, std::string_view cardPassword,
                             int64_t kind);
// ReferrerIdReport (121): the referrer and the referral value plus its offset.
void SendReferral(Tqo_MsgSender& s, int64_t referrerId, int64_t value);
// DiceLeave (125/0), DiceJoin (125/1), DiceRequest2 (125/2).
void SendDiceJoin(Tqo_MsgSender& s, int64_t kind);
void SendDiceBet(Tqo_MsgSender& s, std::string_view text);
void SendLotteryBuy(Tqo_MsgSender& s, int64_t n1, int64_t n2, int64_t n3);
void SendCode133Request(Tqo_MsgSender& s);
// MultiDiceBetSet (135/1) and MultiDiceBetConfirm (135/5).
void SendMultiDiceStake(Tqo_MsgSender& s, int64_t kind, int64_t stake);
// MultiDiceLeave, MultiDiceReady, MultiDiceStart (135/2 to 4).
void SendMultiDiceRequest(Tqo_MsgSender& s, int64_t kind);
// RebirthAttributesSet (141): the seven attribute values, then the mode byte.
void SendRebirthAttributes(Tqo_MsgSender& s, const std::array<int64_t, 7>& attributes, int64_t mode);
void SendRoleRequest144(Tqo_MsgSender& s, int64_t kind, int64_t id);
void SendRoleRequest144Option(Tqo_MsgSender& s, int64_t kind, int64_t id, int64_t option);
void SendRoleRequest144Kind(Tqo_MsgSender& s, int64_t kind);
// Code149Request: kind and value from the menu handler; not during a battle.
void SendCode149Request(Tqo_MsgSender& s);
// RankTitleRequest (150/2, int32) and GmRoleRequest (150/3, int16).
void SendRankTitleRequest(Tqo_MsgSender& s, int64_t kind, int64_t value);
// Code 150 sub-codes 4 to 13: the caller's text.
void SendLanternRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text);
// ZoneCompoundRequest (150/200): the necklace and the attribute stone, each LE16 id,
// LE16 variant and its item byte.
void SendZoneCompoundRequest(Tqo_MsgSender& s, uint16_t necklace, uint16_t necklaceVariant, uint8_t necklaceByte,
                             uint16_t stone, uint16_t stoneVariant, uint8_t stoneByte);

}  // namespace qc
