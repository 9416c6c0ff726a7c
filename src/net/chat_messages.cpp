/*
 * Builds two chat messages byte by byte: the code 0x31, a sub-code, one channel byte or a
 * four-byte id, then the text with neither length nor terminator.
 */
#include "net/chat_messages.h"

namespace qc {
namespace {

void PutInt32(ByteString& m, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // Low byte first: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace

ByteString BuildTableSay(uint8_t channel, const ByteString& text) {
    ByteString m;
    m.push_back(0x31);
    m.push_back(0x2E);
    m.push_back(static_cast<char>(channel));
    return m + text;
}

ByteString BuildTableWhisper(int32_t targetId, const ByteString& text) {
    ByteString m;
    m.push_back(0x31);
    m.push_back(0x2F);
    PutInt32(m, targetId);
    return m + text;
}

}  // namespace qc
