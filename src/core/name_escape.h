// The two visible ASCII characters that stand for a double-byte character a name may not
// show (blanks, characters the font lacks), so that different names stay distinguishable.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

ByteString MakeEscapePair(uint8_t lead, uint8_t trail);

}  // namespace qc
