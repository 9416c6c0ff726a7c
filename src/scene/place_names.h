// The rows of the place-name table, for the checks that hold it against the data it was
// made from; the look-up itself is Tqo_SceneCtrl::GetPlaceName.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

size_t PlaceNameRowCount();
// Row `row` (clamped to the last): its first and last map id and its text.
ByteString PlaceNameRow(size_t row, uint16_t& first, uint16_t& last);

}  // namespace qc
