#include "net/chat_messages.h"

#include <algorithm>

namespace qc {
namespace {

void PutInt32(ByteString& m, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace

ByteString BuildChannelSay(uint8_t subCode, const ByteString& linkBlock, const ByteString& text) {
    ByteString m;
    m.push_back(2);
    m.push_back(static_cast<char>(subCode));
    return m + linkBlock + text;
}

ByteString BuildWhisperSay(int32_t targetId, const ByteString& linkBlock, const ByteString& text) {
    ByteString m(1, 3);
    PutInt32(m, targetId);
    return m + linkBlock + text;
}

ByteString BuildNearbySay(const std::vector<int32_t>& ids, const ByteString& linkBlock, const ByteString& text,
                          int32_t capacity) {
    const std::size_t count = std::min<std::size_t>(ids.size(), static_cast<std::size_t>(std::clamp(capacity, 0, 255)));
    ByteString m(1, 4);
    m.push_back(static_cast<char>(count));
    for (std::size_t i = 0; i < count; ++i) PutInt32(m, ids[i]);
    return m + linkBlock + text;
}

ByteString BuildGuestSay(const ByteString& text) {
    ByteString m;
    m.push_back(static_cast<char>(199));
    m.push_back(4);
    return m + text;
}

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
