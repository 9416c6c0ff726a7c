// The maps on which every sparring answer, the duel-ticket one included, is a refusal.
#pragma once

#include <cstdint>

namespace qc {

bool IsSparringRefusedMap(int32_t mapId);

}  // namespace qc
