// Outgoing messages of codes 159 (the horse, one movement report, and the item mall,
// shark, gem inlay, small game menu and light shadow requests through SendMallRequest)
// and 160 (the two player stalls and the skill deletion through SendStallRequest, and
// prospecting, resource work, advanced skills, repairs and the gold stove).
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// HorseDismount (159/2) is SendHorseRequest.
void SendHorseRename(Tqo_MsgSender& s, std::string_view name);
void SendHorseRequest(Tqo_MsgSender& s, int64_t kind);
void SendHorseFetch(Tqo_MsgSender& s);
void SendHorseStable(Tqo_MsgSender& s);
void SendHorseDiscard(Tqo_MsgSender& s);
void SendHorseBuy(Tqo_MsgSender& s, int64_t horse);
// HorseMove (159/7): sent only for a free target tile other than the own one within the
// world model's one-off tile allowance (cleared by every attempt).
void SendHorseMove(Tqo_MsgSender& s, int64_t ownX, int64_t ownY, int64_t targetX, int64_t targetY);
// MallRequest: 159 followed by the caller's text, whose first byte is the sub-code.
void SendMallRequest(Tqo_MsgSender& s, std::string_view text);
// 160, the sub-code (1 to 50) and the payload; another sub-code raises.
void SendStallRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
// AdvancedWork (160/4, or the caller's sub-code such as 32 for the resource work; 0
// gives 4).
void SendAdvancedWork(Tqo_MsgSender& s, int64_t subCode, int64_t kind, int64_t value, int64_t w1, int64_t w2,
                      int64_t w3, int64_t b);
void SendResourceProspect(Tqo_MsgSender& s, std::string_view resource);
void SendRadarRequest(Tqo_MsgSender& s, int64_t radarValue, int64_t button);
void SendResourceAuthorise(Tqo_MsgSender& s, int64_t area, int64_t playerId);
void SendAdvancedSkillBook(Tqo_MsgSender& s, int64_t skill, int64_t book);
void SendResourceAreaWork(Tqo_MsgSender& s, std::string_view resource);
void SendItemRestore(Tqo_MsgSender& s, std::string_view item);
void SendWorkInvite(Tqo_MsgSender& s, int64_t playerId, int64_t w1, int64_t w2, int64_t b);
void SendAdvancedRepairCheck(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b, std::string_view text);
void SendAdvancedRepairItems(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b);
void SendAdvancedRepairRequest14(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b);
void SendAdvancedRepairRequest15(Tqo_MsgSender& s, int64_t kind, int64_t w1, int64_t w2, int64_t b);
void SendAdvancedRepairPay(Tqo_MsgSender& s, int64_t amount);
void SendAdvancedRepairStart(Tqo_MsgSender& s, int64_t button);
void SendGoldStoveCombine(Tqo_MsgSender& s, int64_t value);
void SendGoldStoveRequest30(Tqo_MsgSender& s);
void SendCombineInterrupt(Tqo_MsgSender& s);
// Plain practice without a book (160/28, no fields); true once queued.
bool SendAdvancedTrain28(Tqo_MsgSender& s);

}  // namespace qc
