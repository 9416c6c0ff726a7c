// The server events that adjust the running battle record's units: status flags set (79)
// and cleared (85), value B (81), pairs (84), display bytes (87) and the battle byte (88).
// Without a battle record they do nothing.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

bool IsBattleRecordEvent(uint8_t sub);
void HandleBattleRecordEvent(uint8_t sub, PayloadReader& r);

}  // namespace qc
