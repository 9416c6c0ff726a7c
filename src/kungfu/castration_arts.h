// The martial arts a self-castrated character may no longer practise by itself (the
// third-rebirth art choice and the offline study leave them out).
#pragma once

#include <cstdint>

namespace qc {

bool IsClosedAfterCastration(int32_t art);

}  // namespace qc
