// Small integer helpers shared by several windows and the world model.
#pragma once

#include <cstdint>

namespace qc {

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const IntPoint&) const = default;
};

struct ColRow {
    int32_t col = 0;
    int32_t row = 0;
    bool operator==(const ColRow&) const = default;
};

// Column and row (0-based) of the 1-based slot `index` in a grid of `columns` columns.
// Index 0 raises IntOverflowError, columns 0 DivByZeroError.
ColRow IndexToColRow(uint32_t columns, uint32_t index);

// The point `step` steps of (dirX, dirY) along the line (x1, y1)-(x2, y2), walking the
// axis of the larger step component and placing the other coordinate on the line.
// Raises IntOverflowError when a product or sum leaves int32, DivByZeroError when the
// line has no extent along the chosen axis.
IntPoint StepAlongLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dirX,
                       int32_t dirY, int32_t step);

// 0 for the same point, 1 right/up, 2 right/down, 3 left/down, 4 left/up.
uint8_t QuadrantOf(IntPoint from, IntPoint to);

// Insertion sort of bytes[0..high], ascending. Arrays of more than 256 elements are
// sorted completely too (the loop counter is as wide as needed).
void SortBytes(uint8_t* bytes, int32_t high);

}  // namespace qc
