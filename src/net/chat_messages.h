// The chat messages the chat line sends. Each carries the item links of the chat editor
// as a link block (a count byte, then 5 bytes per link) before the text, whose links
// stay in it as 0x00 and the same 5 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// Code 2 with a channel sub-code (1 world, 2 immortal, 4 sect, 5 organisation, 6 party).
ByteString BuildChannelSay(uint8_t subCode, const ByteString& linkBlock, const ByteString& text);
// Code 3: the partner's id, the link block, the text.
ByteString BuildWhisperSay(int32_t targetId, const ByteString& linkBlock, const ByteString& text);
// Code 4: the count of ids (at most `capacity`, never above 255), the ids, the link
// block, the text.
ByteString BuildNearbySay(const std::vector<int32_t>& ids, const ByteString& linkBlock, const ByteString& text,
                          int32_t capacity = 255);
// Code 199, sub-code 4: the text alone.
ByteString BuildGuestSay(const ByteString& text);
// The cross-server room's table channels (code 49, sub-code 46 and the channel 1-3, then
// the text) and its person channel (code 49, sub-code 47, the partner's id, the text).
ByteString BuildTableSay(uint8_t channel, const ByteString& text);
ByteString BuildTableWhisper(int32_t targetId, const ByteString& text);

}  // namespace qc
