// Timed map events and NPC visibility of code 169 (sub-codes 99-104, 112-113, 173-174,
// 183, 185, 198, 203, 205, 213): gates open and close, event NPCs appear, move or are
// disguised, and single NPCs are switched on for a feature.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// One of the sub-codes above, the sub-code already read.
void HandleTimedMapEvent(ClientContext& context, uint8_t subCode, PayloadReader& payload);

}  // namespace qc
