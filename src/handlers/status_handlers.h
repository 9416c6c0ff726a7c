// Short server messages about the state of the own character or a visible one: timed
// effects and walking speed (153), month-fee points and the chat drink flag (157, whose
// sub-code 6 is the organisation ranking), the overnight rest at an inn (95) and the
// battle tally (140 from sub-code 4).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterStatusHandlers(MessageRegistry& m);

// The lines of the last battle tally, as the attribute view would list them.
std::vector<ByteString>& BattleTallyLines();
// The stage controller's server-state flag, set by the server's session-flag message.
uint8_t& ServerStateFlag();

}  // namespace qc
