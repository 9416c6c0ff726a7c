/*
 * Builds messages 156 and 157 and queues them on the sender. The ship request also tells the
 * outgoing world that its map effect is over. The home requests either take the sub-code as an
 * argument or, through HomeInput, find it as the first byte of the caller's text.
 */
#include "net/out_codes_156_157.h"

#include "base/errors.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

void HomeInput(Tqo_MsgSender& s, std::string_view text) {
    if (text.empty()) throw RangeError();  // the first byte is the sub-code
    OutMessage(157).Text(text).Queue(s);
}

}  // namespace

void SendShipRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    // A sub-code outside 1 to 70 is refused before anything is queued, and the map effect
    // that waits for the request keeps waiting.
    if (subCode < 1 || subCode > 70) throw RangeError();
    OutMessage(156, subCode).Text(payload).Queue(s);
    // Runs last, so an error while building or queueing the message leaves the effect waiting.
    OutgoingWorldView().FinishMapEffect();
}

void SendHomeDecorate(Tqo_MsgSender& s, int64_t kind) {
    if (kind != 1 && kind != 4) throw RangeError();
    OutMessage(157, kind).Queue(s);
}
void SendHomeText(Tqo_MsgSender& s, int64_t subCode, std::string_view text) {
    // An empty text is accepted here and sends the bare sub-code, unlike HomeInput, because the
    // sub-code comes separately.
    OutMessage(157, subCode).Text(text).Queue(s);
}
void SendHomeSub(Tqo_MsgSender& s, int64_t subCode) { OutMessage(157, subCode).Queue(s); }
void SendHomeRequest(Tqo_MsgSender& s, int64_t subCode, int64_t b) { OutMessage(157, subCode).Byte(b).Queue(s); }
void SendPlayerBoxItem(Tqo_MsgSender& s, int64_t subCode, int64_t b1, int64_t w1, int64_t w2, int64_t b2) {
    // Eight bytes in all: code, sub-code, b1, two 2-byte words and b2. Both directions share this
    // layout and differ in the sub-code alone.
    OutMessage(157, subCode).Byte(b1).Word(w1).Word(w2).Byte(b2).Queue(s);
}
void SendPlayerBoxClose(Tqo_MsgSender& s, int64_t subCode, int64_t b) { OutMessage(157, subCode).Byte(b).Queue(s); }
// The six input operations have the same body; what is sent depends entirely on the text.
void SendHomeInput1(Tqo_MsgSender& s, std::string_view text) { HomeInput(s, text); }
void SendHomeInput2(Tqo_MsgSender& s, std::string_view text) { HomeInput(s, text); }
void SendHomeInput3(Tqo_MsgSender& s, std::string_view text) { HomeInput(s, text); }
void SendHomeInput4(Tqo_MsgSender& s, std::string_view text) { HomeInput(s, text); }
void SendHomeInput5(Tqo_MsgSender& s, std::string_view text) { HomeInput(s, text); }
void SendHomeInput6(Tqo_MsgSender& s, std::string_view text) { HomeInput(s, text); }

}  // namespace qc
