// The receiver of the item-effect and notice messages (server code 93).
#pragma once

#include "base/bytestring.h"

namespace qc {

// Takes one item-effect message (payload without its code byte). Until the growth and
// notice windows are built, the record is logged once and dropped.
void HandleItemEffectMessage(const ByteString& payload);

}  // namespace qc
