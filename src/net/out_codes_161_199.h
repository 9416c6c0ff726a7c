// Outgoing messages of codes 161 (player-founded factions), 162 (word and colour-ball
// exchanges, the six-number lottery and its number gifts), 163 (personal requests), 164
// (pregnancy and children), 165 (conversion), 166 (the sea zone, its beast and training
// pills) and 199 (the guest channel). 161 and 163 to 166 go through group operations
// that take the sub-code and a finished payload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qc {

class Tqo_MsgSender;

// 161 with sub-codes 1 to 40 and the payload; another sub-code raises.
void SendFactionRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
// 163 with sub-codes 1 to 20 and the payload; another sub-code raises.
void SendPersonalRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
// 164, 165 and 166 with any sub-code and the payload.
void SendChildRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
void SendConvertRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
void SendSeaZoneRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
// ColourBallCardAnswer (162/5): the asking id, then 1 for agree, 2 for refuse.
void SendColourBallCardAnswer(Tqo_MsgSender& s, int64_t agree, int64_t playerId);
// WordChange (162/6): for each word with a count (counts[i] for word i + 1), the word's
// number and the count.
void SendWordChange(Tqo_MsgSender& s, const std::vector<int64_t>& counts);
// WordRequest7 to WordRequest9 (162/7 to 9).
void SendWordRequest(Tqo_MsgSender& s, int64_t subCode);
// NumberLotteryBuySix (162/21): the six chosen numbers.
void SendNumberLotteryBuySix(Tqo_MsgSender& s, const std::array<int64_t, 6>& numbers);
// NumberLotteryBuyMulti (49 bytes), NumberLotteryBuyPreferred (53), NumberLotteryBuyGroups
// (98): the window's bytes, then zeros to the fixed length; more bytes raise.
void SendNumberLotteryBuyMulti(Tqo_MsgSender& s, const std::vector<int64_t>& numbers);
void SendNumberLotteryBuyPreferred(Tqo_MsgSender& s, const std::vector<int64_t>& numbers);
void SendNumberLotteryBuyGroups(Tqo_MsgSender& s, const std::vector<int64_t>& numbers);
// NumberDrawRequest (162/27) is SendNumberGiftBuy.
void SendColourBallCardRequest(Tqo_MsgSender& s);
void SendGiftChange(Tqo_MsgSender& s, std::string_view choice);
void SendWordChoose(Tqo_MsgSender& s, int64_t word);
void SendWordMoneySet(Tqo_MsgSender& s, int64_t amount);
void SendNumberLotteryBuyCount(Tqo_MsgSender& s, int64_t tickets);
void SendNumberGiftRequest(Tqo_MsgSender& s, int64_t firstDraw, int64_t lastDraw);
void SendNumberGiftBuy(Tqo_MsgSender& s, int64_t draw);
void SendNumberGiftQuery(Tqo_MsgSender& s, int64_t draw);
void SendGuestMail(Tqo_MsgSender& s, std::string_view mail);
void SendChatGuestSay(Tqo_MsgSender& s, std::string_view line);

}  // namespace qc
