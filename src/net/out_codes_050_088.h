// Outgoing messages of codes 50 to 88: stores and player selling, role deletion, mail and
// list choices, the bodyguard, bank points, the organisation messages, the inner-power
// level, billboards and two scene requests. SecondPasswordRequest (88) is in
// account_messages.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

void SendShopSellText(Tqo_MsgSender& s, std::string_view text);
// DeleteRoleRequest (51/1): the account as a short string, the password to the end (as
// the server expects it); the copy is wiped after queueing and never logged.
void SendDeleteRole(Tqo_MsgSender& s, std::string_view account, std::string_view password);
void SendShopClose(Tqo_MsgSender& s);
void SendShopBuy(Tqo_MsgSender& s, int64_t kind, int64_t itemId, int64_t itemWord, int64_t slot, int64_t count,
                 int64_t price);
// AuctionBidPlace (54): the index is sent plus 1.
void SendAuctionBid(Tqo_MsgSender& s, int64_t index, int64_t price);
void SendMail(Tqo_MsgSender& s, std::string_view head, std::string_view body);
void SendBirdMessage(Tqo_MsgSender& s);
// ListBoxChoice (58): every byte of the choice record after the code.
void SendListBoxChoice(Tqo_MsgSender& s, std::string_view record);
void SendCode59Request(Tqo_MsgSender& s);
void SendWorkItem(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t option);
void SendBodyguardHire(Tqo_MsgSender& s, std::string_view name, int64_t v1, int64_t v2, int64_t b1, int64_t b2);
void SendBodyguardDismiss(Tqo_MsgSender& s);
void SendBodyguardGiveItems(Tqo_MsgSender& s, std::string_view payload);
// BodyguardCommand2 to BodyguardCommand6 (64/command).
void SendBodyguardCommand(Tqo_MsgSender& s, int64_t command);
void SendBodyguardWorkItem(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t option);
void SendMailListChoice(Tqo_MsgSender& s, std::string_view record);
// BankPointsRequest (67/1) and BankPointsOption (67/other kinds).
void SendBankPoints(Tqo_MsgSender& s, int64_t kind, int64_t value);
void SendOrgInvite(Tqo_MsgSender& s, int64_t playerId);
void SendOrgCreate(Tqo_MsgSender& s, std::string_view name);
void SendOrgRuleSet(Tqo_MsgSender& s, std::string_view text);
void SendOrgLeaderHandOver(Tqo_MsgSender& s, int64_t playerId);
void SendOrgRankSet(Tqo_MsgSender& s, int64_t playerId, int64_t rank, std::string_view text);
// OrgInfoRequest (73/1) and OrgMemberListRequest (73/2).
void SendOrgInfo(Tqo_MsgSender& s, int64_t kind, int64_t id);
void SendOrgTitleSet(Tqo_MsgSender& s, int64_t playerId, std::string_view title);
void SendOrgRecruit(Tqo_MsgSender& s, int64_t playerId);
// OrgJoinRefuse (79/0) and OrgJoinAccept (79/1).
void SendOrgJoinReply(Tqo_MsgSender& s, int64_t answer, int64_t playerId);
void SendOrgExpel(Tqo_MsgSender& s, int64_t playerId, std::string_view text);
// OrgViewRequest1, OrgRankView, OrgRuleView, OrgViewRequest4 (81/1 to 4).
void SendOrgView(Tqo_MsgSender& s, int64_t kind);
// OrgListRequest (82/1) and OrgListRequest2 (82/2).
void SendOrgList(Tqo_MsgSender& s, int64_t kind);
void SendInnerPowerSet(Tqo_MsgSender& s, int64_t level);
void SendBillboardFirst(Tqo_MsgSender& s);
void SendBillboardRequest(Tqo_MsgSender& s, int64_t kind);
void SendSceneRequest1(Tqo_MsgSender& s);
void SendSceneRequest2(Tqo_MsgSender& s);

}  // namespace qc
