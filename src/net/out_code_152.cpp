/*
 * Builds the requests of code 152 and queues them on the given sender. SendMiscRequest is the
 * general path: it takes a finished payload and lets through only a fixed set of sub-codes. The
 * other functions lay out their own fields, and most call OutMessage directly, without that check.
 * SendCatchManResult does both: it computes its payload from world counters and settings, then
 * sends it through SendMiscRequest.
 */
#include "net/out_code_152.h"

#include <algorithm>

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

// Lists the sub-codes that may carry a caller-built payload; all bounds are inclusive. For
// example, 29 and 90 pass while 30 and 89 do not. Several refused values have builders of their
// own below, such as 1, 13, 41, 60, 80, 170 and 176, so a new payload sub-code must be added here
// before SendMiscRequest will send it.
bool MiscPayloadSubCode(int64_t sub) {
    return sub == 2 || sub == 3 || (sub >= 8 && sub <= 12) || (sub >= 14 && sub <= 29) ||
           (sub >= 90 && sub <= 163) || (sub >= 171 && sub <= 175) || (sub >= 177 && sub <= 193);
}

}  // namespace

void SendMiscRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    // Sub-codes 4 to 6 are tested first because they are not in the payload set and would
    // otherwise raise; any payload given with them is ignored.
    if (subCode >= 4 && subCode <= 6) {
        OutMessage(152, subCode).Queue(s);
    } else if (MiscPayloadSubCode(subCode)) {
        OutMessage(152, subCode).Text(payload).Queue(s);
    } else {
        throw RangeError();
    }
}

void SendSkyLanternGive(Tqo_MsgSender& s, int64_t receiverId, int64_t lanternItem, std::string_view line) {
    // This check also protects the subtraction below: size_t is unsigned, so a 9-byte line would
    // make 8 - 9 wrap to a huge pad.
    if (line.size() > 8) throw RangeError();
    ByteString text(line);
    const size_t pad = 8 - line.size();
    // Lengths count bytes, not characters. A 5-byte line gets 3 blanks and a 6-byte line gets 2,
    // while lines of 7 or 8 bytes go out as they are.
    if (pad >= 2) text.append(pad, ' ');
    OutMessage(152, 1).Int(receiverId).Word(lanternItem).Text(text).Queue(s);
}

void SendSelfCastrationConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondaryCode) {
    OutMessage m(152, 13);
    m.ShortString(password).ShortString(secondaryCode);
    // The copy is overwritten only after Queue has been given the real bytes.
    ByteString copy = m.Bytes();
    s.Queue(copy);
    std::fill(copy.begin(), copy.end(), '\0');
}

// Every accepted request starts with the fixed byte 3 and the table. Sub-code 41 ends there and
// ignores move; 43 to 53 append it, and 42 raises.
void SendMahjongRequest(Tqo_MsgSender& s, int64_t subCode, int64_t table, std::string_view move) {
    if (subCode == 41) {
        OutMessage(152, 41).Byte(3).Byte(table).Queue(s);
    } else if (subCode >= 43 && subCode <= 53) {
        OutMessage(152, subCode).Byte(3).Byte(table).Text(move).Queue(s);
    } else {
        throw RangeError();
    }
}

void SendChineseChessMove(Tqo_MsgSender& s, int64_t table, int64_t piece, int64_t from, int64_t to,
                          int64_t captured) {
    OutMessage(152, 60).Byte(table).Byte(piece).Byte(from).Byte(to).Byte(captured).Queue(s);
}
void SendChineseChessRequest61(Tqo_MsgSender& s, int64_t b) { OutMessage(152, 61).Byte(b).Queue(s); }
void SendChineseChessRequest(Tqo_MsgSender& s, int64_t subCode, int64_t b1, int64_t b2) {
    // Sub-code 64 is refused although it lies inside the range, and the check runs before anything
    // is built.
    if (subCode != 62 && subCode != 63 && subCode != 65) throw RangeError();
    OutMessage(152, subCode).Byte(b1).Byte(b2).Queue(s);
}
void SendChineseChessRequest66(Tqo_MsgSender& s, std::string_view text) { OutMessage(152, 66).Text(text).Queue(s); }
void SendGoMove(Tqo_MsgSender& s, int64_t table, int64_t seat, int64_t colour, int64_t column, int64_t row) {
    OutMessage(152, 80).Byte(table).Byte(seat).Byte(colour).Byte(column).Byte(row).Queue(s);
}
void SendGoRequest81(Tqo_MsgSender& s, int64_t table, int64_t seat) {
    OutMessage(152, 81).Byte(table).Byte(seat).Queue(s);
}
void SendGoRequest82(Tqo_MsgSender& s, int64_t table, int64_t seat, int64_t v1, int64_t v2) {
    OutMessage(152, 82).Byte(table).Byte(seat).Byte(v1).Byte(v2).Queue(s);
}
void SendGoResult(Tqo_MsgSender& s, int64_t table, int64_t result) {
    OutMessage(152, 83).Byte(table).Byte(result).Queue(s);
}
void SendGoBangMove(Tqo_MsgSender& s, int64_t table, int64_t a, int64_t b, int64_t c, int64_t d) {
    OutMessage(152, 110).Byte(table).Byte(a).Byte(b).Byte(c).Byte(d).Queue(s);
}
void SendGoBangRequest111(Tqo_MsgSender& s, int64_t table, int64_t a, int64_t b, int64_t c) {
    OutMessage(152, 111).Byte(table).Byte(a).Byte(b).Byte(c).Queue(s);
}
void SendGoBangResult(Tqo_MsgSender& s, int64_t table, int64_t result) {
    OutMessage(152, 112).Byte(table).Byte(result).Queue(s);
}
// Sub-codes 110 to 113 all start with the table byte but differ in length: 113 has five bytes
// after it, 110 four, 111 three and 112 one.
void SendGoBangRequest113(Tqo_MsgSender& s, int64_t table, int64_t a, int64_t b, int64_t c, int64_t d, int64_t e) {
    OutMessage(152, 113).Byte(table).Byte(a).Byte(b).Byte(c).Byte(d).Byte(e).Queue(s);
}
void SendBabyInfoCut(Tqo_MsgSender& s, std::string_view text) { OutMessage(152, 150).Text(text).Queue(s); }
void SendStudyRequest170(Tqo_MsgSender& s) { OutMessage(152, 170).Queue(s); }
void SendChildRequest176(Tqo_MsgSender& s, std::string_view text) { OutMessage(152, 176).Text(text).Queue(s); }

// Sends a key byte and the game value shifted by that key. The key comes from two world counters
// and the settings, so the same game value can give different bytes when the counters change.
void SendCatchManResult(Tqo_MsgSender& s, int64_t gameValue) {
    int64_t first = 0, second = 0;
    OutgoingWorldView().CatchManCounters(first, second);
    const int64_t modulus = OutgoingSetting("catch_man_modulus");
    // Keeps the remainder below from dividing by zero and from reaching 256, which would not fit
    // the key byte.
    if (modulus <= 0 || modulus > 256) throw PlainError("bad catch-man modulus");
    // Worked example with made-up settings: counters 10 and 20, addend 5, mask 255 and modulus 16
    // give 35 & 255 = 35, and 35 % 16 = 3 as the key.
    const int64_t key = ((first + second + OutgoingSetting("catch_man_addend")) & OutgoingSetting("catch_man_mask")) %
                        modulus;
    const int64_t sum = gameValue + key;
    // The limit applies to the sum, not to the game value alone: with key 3, a game value of 65532
    // still passes and 65533 raises.
    if (gameValue < 0 || sum > 65535) throw RangeError();
    // OutMessage serves here just as a byte builder. Its leading code byte is cut off by
    // substr(1), because SendMiscRequest writes the real code and sub-code itself; what remains is
    // the key byte and the masked word.
    const ByteString payload = OutMessage(0).Byte(key).Word(sum & OutgoingSetting("catch_man_word_mask")).Bytes();
    // 163 is the upper end of the 90 to 163 range in MiscPayloadSubCode; narrowing that range
    // would make this call raise.
    SendMiscRequest(s, 163, std::string_view(payload).substr(1));
}

}  // namespace qc
