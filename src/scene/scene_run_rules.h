// Rules of the scene's per-frame run that stand on their own: the overnight-rest
// regeneration, the map action bans and the work-spot cursor.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// The overnight rest: set while the own character rests, and while its regeneration runs.
bool& Resting();
bool& RestRegenOn();

// Grows the own character's four pools by the time since the scene's RegenTick (each by
// the elapsed time times its maximum div 15,000, capped at the maximum); after 15,000 ms
// the regeneration ends and the server is asked for the rest's result (87/2), unless the
// own avatar follows another group leader.
void RunRestRegeneration(uint32_t now);

// Whether action `kind` (0 team, 1 PK, 2 sparring, 3 trade, 4 the shifting device, 5 the
// light step, 6 catching a public enemy, 7 challenge) is banned on the current map; a
// ban is told in the message log.
bool IsActionBannedOnMap(uint8_t kind);

// Whether the tool item belongs to work of kind 1 to 4 (1 chopping, 2 fishing, 3 mining, 4
// the field); a work spot of kind 4 also takes the work-object items (seeds, saplings).
bool ToolFitsWorkKind(int32_t kind, int32_t toolItemId);
bool ToolFitsWorkSpot(int32_t spotKind, int32_t toolItemId);
// The work cursor after this frame's pick under the mouse: kind -1 turns 21 (work here)
// back into 20 (work); kinds 1 to 4 turn 20 into 21 when the tool fits; otherwise the
// cursor stays.
int32_t NextWorkSpotCursor(int32_t cursor, int32_t pickedKind, int32_t toolItemId);

// Splits a prompt's text at "-" into `count` decimal numbers of at most 9 digits and at
// most `maximum` each; false (values undefined) when the text is anything else.
bool ParseDashedNumbers(const ByteString& text, int32_t* values, int count, int32_t maximum);

}  // namespace qc
