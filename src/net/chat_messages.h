// The chat messages of the cross-server room that the chat line sends (the other chat
// lines go through the stage controller's chat senders and the message builder).
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// The cross-server room's table channels (code 49, sub-code 46 and the channel 1-3, then
// the text) and its person channel (code 49, sub-code 47, the partner's id, the text).
ByteString BuildTableSay(uint8_t channel, const ByteString& text);
ByteString BuildTableWhisper(int32_t targetId, const ByteString& text);

}  // namespace qc
