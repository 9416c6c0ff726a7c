// The event NPCs that the server shows and hides on the maps: the city event NPCs
// (sub-codes 19 and 20), the spots of the sea headquarters (21), the travelling NPC (92)
// and the note of where an NPC appeared (sub-code 90).
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

// The name of a map in the appearance note; empty for maps without one.
ByteString EventMapName(int32_t mapId);

bool IsMapEventNpcEvent(uint8_t sub);
// One sub-code; `r` stands after the sub-code.
void HandleMapEventNpcEvent(uint8_t sub, PayloadReader& r);

}  // namespace qc
