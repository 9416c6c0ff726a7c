// The headquarters layout's toggle flag: set after a click on a locked cabinet (kinds 72
// and 80) sent its byte 0, cleared after an unlocked one (73 and 74) sent its byte 1. The
// headquarters requests 11 and 12 and the headquarters box menu read it.
#pragma once

#include <cstdint>

namespace qc {

uint8_t& HqToggleFlag();

}  // namespace qc
