// The event NPCs that the server shows and hides on the maps: the roaming event NPCs at
// the event spots (sub-code 18), the city event NPCs (19 and 20), the spots of the sea headquarters (21), the travelling NPC (92)
// and the note of where an NPC appeared (sub-code 90).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

// An event spot where a roaming event NPC may stand; spots are numbered from 1.
struct EventSpot {
    int32_t map = 0, x = 0, y = 0;
};
// Our data file "dat\EventSpot.dat": a 16-bit spot count (at most 260), then per spot the
// map, x and y as 16-bit values. A cut file, more than 260 spots or bytes after the last
// spot raise.
std::vector<EventSpot> ParseEventSpotFile(const ByteString& bytes);
// The spots of the data file, read on first use; none (and an error logged) without it.
const std::vector<EventSpot>& LoadedEventSpots();

// The name of a map in the appearance note; empty for maps without one.
ByteString EventMapName(int32_t mapId);

bool IsMapEventNpcEvent(uint8_t sub);
// One sub-code; `r` stands after the sub-code.
void HandleMapEventNpcEvent(uint8_t sub, PayloadReader& r);

}  // namespace qc
