// The picture name of a slot-machine prize for the fixed ids and id ranges that have
// one; empty for every other id (the slot machine then names the picture by the id).
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

ByteString SymbolPictureName(uint16_t itemId);

}  // namespace qc
