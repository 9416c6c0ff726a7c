// Outgoing messages of codes 128 to 146: flowers, hunter notices, organisation war and
// alliance, marriage and wedding messages, the prison and public-enemy messages,
// fireworks, appearance change and the organisation bid.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qc {

class Tqo_MsgSender;

// FlowerGive (128): the item, the word 200 and the byte 0 the flower window gives, the receiver.
void SendFlowerGive(Tqo_MsgSender& s, int64_t flowerItem, int64_t receiverId);
// HunterRequest130 and HunterRequest131: the first `count` words of `words`.
void SendHunterRequest130(Tqo_MsgSender& s, int64_t count, const std::vector<int64_t>& words);
void SendHunterRequest131(Tqo_MsgSender& s, int64_t count, const std::vector<int64_t>& words);
// Code 136 (OrgWarDeclare 1 ... OrgAllianceEnd 5): the organisation's name.
void SendOrgWarRequest(Tqo_MsgSender& s, int64_t kind, std::string_view name);
// OrgWarAnswer (137/kind): answer byte, the asking organisation's name.
void SendOrgWarAnswer(Tqo_MsgSender& s, int64_t kind, int64_t answer, std::string_view name);
// Code 138 followed by a prepared text whose first byte is the sub-code.
void SendWeddingRequest(Tqo_MsgSender& s, std::string_view text);
// Code 138, the sub-code, the text.
void SendWeddingSubRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text);
void SendWeddingBookOpen(Tqo_MsgSender& s);
void SendWeddingBook(Tqo_MsgSender& s, int64_t slot);
struct GiftEntry {
    int64_t w1 = 0, w2 = 0, b = 0;
};
void SendWeddingGiftList(Tqo_MsgSender& s, const std::vector<GiftEntry>& gifts);
void SendWeddingInvite(Tqo_MsgSender& s, const std::vector<std::string_view>& names);
void SendMarriageProposal(Tqo_MsgSender& s, int64_t targetId);
void SendMarriageProposalAnswer(Tqo_MsgSender& s, int64_t proposerId, int64_t answer);
void SendWeddingGiftList2(Tqo_MsgSender& s, const std::vector<GiftEntry>& gifts);
void SendWeddingRequest9(Tqo_MsgSender& s);
void SendWeddingItemUse(Tqo_MsgSender& s, int64_t itemId, int64_t itemWord, int64_t count);
void SendDivorceRequest(Tqo_MsgSender& s, int64_t spouseId);
void SendDivorceAnswer(Tqo_MsgSender& s, int64_t spouseId, int64_t answer);
void SendWeddingRequest13(Tqo_MsgSender& s);
void SendWeddingRequest14(Tqo_MsgSender& s, int64_t targetId);
void SendSmallGameStart(Tqo_MsgSender& s);
void SendIntroducerSet(Tqo_MsgSender& s, int64_t account);
void SendIntroducerChoice(Tqo_MsgSender& s, int64_t choice);
void SendDivorceRequest18(Tqo_MsgSender& s);
void SendSmallGameEnd(Tqo_MsgSender& s);
void SendPrisonListRequest(Tqo_MsgSender& s, int64_t listKind);
void SendPrisonerRescue(Tqo_MsgSender& s, int64_t listKind, int64_t prisonerId);
void SendSectEnemyCatch(Tqo_MsgSender& s, int64_t targetId);
void SendCode140Request(Tqo_MsgSender& s);
// FireworkLaunch (142/1), FireworkText (142/2), FireworkAtSelf (142/5).
struct FireworkValues {
    int64_t kind = 1;
    int64_t itemId = 0, itemWord = 0, option = 0;
    int64_t x = 0, y = 0;
    int64_t style = 1;
    std::vector<int64_t> ids;  // characters near the own avatar, at most 255
    std::string_view text;     // kind 2 only
};
void SendFirework(Tqo_MsgSender& s, const FireworkValues& v);
void SendNpcPick143(Tqo_MsgSender& s, int64_t npcNumber);
// AppearanceChange (145): the mode byte goes only for modes 1 to 3.
void SendAppearanceChange(Tqo_MsgSender& s, int64_t figure, int64_t value, int64_t mode);
// OrgManagerRequest1 (146/1, value) and OrgBid (146/2, value, int64 price).
void SendOrgManagerRequest(Tqo_MsgSender& s, int64_t kind, int64_t value, int64_t price);

}  // namespace qc
