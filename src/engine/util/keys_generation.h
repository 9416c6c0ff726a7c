// How many times the settings of this run were replaced (SetKeys). A value derived from
// the settings on a hot path (a probe a handler checks every record against) is kept with
// the count it was made at and made again only when the count moves.
#pragma once

#include <cstdint>

namespace qc {

uint64_t KeysGeneration();

}  // namespace qc
