// The stage controller's debug display: a program-wide flag (clear unless a developer
// sets it) and the few developer characters that then see debug information (map ids,
// battle camps, the control bar's debug line).
#pragma once

#include <cstdint>

namespace qc {

uint8_t& DebugDisplayFlag();

// True when the debug-display flag is set and the character (0: the own character) is one
// of the developer characters.
bool IsDebugAccount(int32_t characterId);

}  // namespace qc
