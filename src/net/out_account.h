// The requests that carry the account's password and secondary code (P and C below, as
// the confirmation window gives them) and the real-name registration. Every builder wipes
// its own copy of the message once it is queued, so no password stays behind in memory
// that the builder owned.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// LeaveMasterConfirm (153/19): P and C as short strings.
void SendLeaveMasterConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondary);
// EventPasswordAnswer (163/16): P and C as short strings.
void SendEventPasswordAnswer(Tqo_MsgSender& s, std::string_view password, std::string_view secondary);
// ChildGiveAway (164/5): P as a short string, C to the end.
void SendChildGiveAway(Tqo_MsgSender& s, std::string_view password, std::string_view secondary);
// ServerTransferConfirm (49/73): P and C as short strings, then the chosen server's text to
// the end.
void SendServerTransferConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondary,
                               std::string_view choice);
// LifeSkillDeleteMore (160/5): P and C as short strings, the entry to the end.
void SendLifeSkillDeleteMore(Tqo_MsgSender& s, std::string_view password, std::string_view secondary,
                             std::string_view entry);
// RealNameVerifyRequest (1/1): the name and the identity number as 2-byte length strings,
// each without blanks and lower-cased.
void SendRealNameVerify(Tqo_MsgSender& s, std::string_view name, std::string_view idNumber);

}  // namespace qc
