// The picture name of a slot-machine prize for the fixed ids and id ranges that have
// one; empty for every other id. The slot machines and war mode's symbols share it.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

ByteString LabaPictureName(uint16_t itemId);

}  // namespace qc
