// The receiver of the war-mode messages (server code 252).
#pragma once

#include "base/bytestring.h"

namespace qc {

// Takes one war-mode message (payload without its code byte). Until the war mode is
// built, the record is logged once and dropped.
void HandleWarModePacket(const ByteString& payload);

}  // namespace qc
