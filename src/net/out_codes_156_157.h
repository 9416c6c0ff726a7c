// Outgoing messages of codes 156 (ships and sea travel, one group operation that ends
// the waiting map effect) and 157 (the home, its decoration and rest, the storage box and
// book).
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// 156, the sub-code (1 to 70) and the payload; then the waiting map effect is finished.
// Another sub-code raises, and the waiting effect is finished all the same so that the
// scene does not wait for an answer that cannot come.
void SendShipRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
// HomeDecorate (157/1) and HomeRequest4 (157/4).
void SendHomeDecorate(Tqo_MsgSender& s, int64_t kind);
void SendHomeText(Tqo_MsgSender& s, int64_t subCode, std::string_view text);
void SendHomeSub(Tqo_MsgSender& s, int64_t subCode);
void SendHomeRequest(Tqo_MsgSender& s, int64_t subCode, int64_t b);
// PlayerBoxItemPut (157/7) and PlayerBoxItemTake (157/8).
void SendPlayerBoxItem(Tqo_MsgSender& s, int64_t subCode, int64_t b1, int64_t w1, int64_t w2, int64_t b2);
void SendPlayerBoxClose(Tqo_MsgSender& s, int64_t subCode, int64_t b);
// HomeInputRequest: 157 followed by the house window's text (first byte the sub-code).
void SendHomeInput1(Tqo_MsgSender& s, std::string_view text);
void SendHomeInput2(Tqo_MsgSender& s, std::string_view text);
void SendHomeInput3(Tqo_MsgSender& s, std::string_view text);
void SendHomeInput4(Tqo_MsgSender& s, std::string_view text);
void SendHomeInput5(Tqo_MsgSender& s, std::string_view text);
void SendHomeInput6(Tqo_MsgSender& s, std::string_view text);

}  // namespace qc
