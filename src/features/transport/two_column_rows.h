#pragma once

// The transport feature's list windows draw their rows alike: two text columns, the row
// under the mouse in yellow on red, the chosen row written again in yellow.

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct TwoColumnLayout {
    int32_t FirstX = 0, FirstWidth = 0;
    int32_t SecondX = 0, SecondWidth = 0;
    int32_t Y = 0, Pitch = 20;
};

// Rows TopRow .. TopRow + shownRows - 1 of the two columns (stops at the end of the
// shorter column); `hover` is the hovered screen row or -1.
void DrawTwoColumnRows(const TwoColumnLayout& at, const std::vector<ByteString>& first,
                       const std::vector<ByteString>& second, int32_t topRow, int32_t shownRows,
                       int32_t selectedRow, int32_t hover);

}  // namespace qc
