/*
 * Builds messages 161 to 166 and 199. The payload operations append the caller's bytes unchanged
 * behind the sub-code, while those of code 162 mostly encode single values themselves. Three
 * lottery purchases share a helper that pads their numbers to a fixed length. Every operation
 * queues exactly one message unless a range check raises first.
 */
#include "net/out_codes_161_199.h"

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

void SendLotteryBlock(Tqo_MsgSender& s, int64_t sub, const std::vector<int64_t>& numbers, size_t length) {
    // Checked before the message is started, so too many numbers raise rather than being cut off.
    if (numbers.size() > length) throw RangeError();
    OutMessage m(162, sub);
    for (int64_t n : numbers) m.Byte(n);
    // Six numbers with length 49 are followed by 43 zeros. The block thus has the same size
    // however many numbers were chosen, and an empty list sends zeros alone.
    for (size_t i = numbers.size(); i < length; ++i) m.Byte(0);
    m.Queue(s);
}

}  // namespace

void SendFactionRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    if (subCode < 1 || subCode > 40) throw RangeError();
    OutMessage(161, subCode).Text(payload).Queue(s);
}
void SendPersonalRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    if (subCode < 1 || subCode > 20) throw RangeError();
    OutMessage(163, subCode).Text(payload).Queue(s);
}
void SendChildRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    // No range of its own here or in the next two operations: the OutMessage constructor refuses a
    // sub-code that does not fit a byte.
    OutMessage(164, subCode).Text(payload).Queue(s);
}
void SendConvertRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    OutMessage(165, subCode).Text(payload).Queue(s);
}
void SendSeaZoneRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    OutMessage(166, subCode).Text(payload).Queue(s);
}

void SendColourBallCardAnswer(Tqo_MsgSender& s, int64_t agree, int64_t playerId) {
    // The id goes out first although it is the last parameter. Any agree value other than 1 is
    // sent as 2.
    OutMessage(162, 5).Int(playerId).Byte(agree == 1 ? 1 : 2).Queue(s);
}

void SendWordChange(Tqo_MsgSender& s, const std::vector<int64_t>& counts) {
    OutMessage m(162, 6);
    for (size_t i = 0; i < counts.size(); ++i) {
        // Words without a count are left out, which is why the word's number goes with each count.
        // Counts {0, 3, 0, 2} send 2, 3, 4, 2, with numbers as bytes and counts as words. If all
        // are zero, the bare head is still queued.
        if (counts[i] == 0) continue;
        m.Byte(static_cast<int64_t>(i) + 1).Word(counts[i]);
    }
    m.Queue(s);
}

void SendWordRequest(Tqo_MsgSender& s, int64_t subCode) { OutMessage(162, subCode).Queue(s); }

void SendNumberLotteryBuySix(Tqo_MsgSender& s, const std::array<int64_t, 6>& numbers) {
    OutMessage m(162, 21);
    // The array type fixes the count at six, so neither padding nor a length check is needed.
    for (int64_t n : numbers) m.Byte(n);
    m.Queue(s);
}
void SendNumberLotteryBuyMulti(Tqo_MsgSender& s, const std::vector<int64_t>& numbers) {
    // The length belongs to the sub-code: 23 has 49 bytes, 24 has 53 and 25 has 98. Change them
    // only as pairs.
    SendLotteryBlock(s, 23, numbers, 49);
}
void SendNumberLotteryBuyPreferred(Tqo_MsgSender& s, const std::vector<int64_t>& numbers) {
    SendLotteryBlock(s, 24, numbers, 53);
}
void SendNumberLotteryBuyGroups(Tqo_MsgSender& s, const std::vector<int64_t>& numbers) {
    SendLotteryBlock(s, 25, numbers, 98);
}

void SendColourBallCardRequest(Tqo_MsgSender& s) {
    OutMessage(162, 1).Queue(s);
}
void SendGiftChange(Tqo_MsgSender& s, std::string_view choice) {
    OutMessage(162, 2).Text(choice).Queue(s);
}
void SendWordChoose(Tqo_MsgSender& s, int64_t word) {
    OutMessage(162, 3).Byte(word).Queue(s);
}
void SendWordMoneySet(Tqo_MsgSender& s, int64_t amount) {
    OutMessage(162, 11).Int(amount).Queue(s);
}
void SendNumberLotteryBuyCount(Tqo_MsgSender& s, int64_t tickets) {
    OutMessage(162, 22).Word(tickets).Queue(s);
}
void SendNumberGiftRequest(Tqo_MsgSender& s, int64_t firstDraw, int64_t lastDraw) {
    // Both draw numbers are two-byte words, as in the two single-draw requests below.
    OutMessage(162, 26).Word(firstDraw).Word(lastDraw).Queue(s);
}
void SendNumberGiftBuy(Tqo_MsgSender& s, int64_t draw) {
    OutMessage(162, 27).Word(draw).Queue(s);
}
void SendNumberGiftQuery(Tqo_MsgSender& s, int64_t draw) {
    OutMessage(162, 29).Word(draw).Queue(s);
}
void SendGuestMail(Tqo_MsgSender& s, std::string_view mail) {
    OutMessage(199, 3).Text(mail).Queue(s);
}
void SendChatGuestSay(Tqo_MsgSender& s, std::string_view line) {
    OutMessage(199, 4).Text(line).Queue(s);
}

}  // namespace qc
