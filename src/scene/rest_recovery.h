// The refill of the own character's gauges while a timed rest runs: every frame each of
// Jing, Qi, Shen and Neili below its maximum gains the share of the maximum that the time
// since the start of the rest stands for.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

// `now - startTick` of `durationMs` (0 does nothing); a value never passes its maximum,
// and a value above it (after a server update) is set back to it.
void RecoverDuringRest(Tqo_Role& role, uint32_t startTick, uint32_t durationMs, uint32_t now);

}  // namespace qc
