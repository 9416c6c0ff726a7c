/*
 * Provides grid, line, direction and sorting helpers on integers that keep no state; the grid and
 * line helpers raise errors on input they cannot compute.
 */
#include "engine/util/numeric.h"

#include <utility>

#include "base/errors.h"

namespace qc {

ColRow IndexToColRow(uint32_t columns, uint32_t index) {
    if (index == 0) throw IntOverflowError();
    if (columns == 0) throw DivByZeroError();
    // With 5 columns, index 7 gives i = 6 and so column 1, row 1.
    const uint32_t i = index - 1;
    return {Narrow<int32_t>(i % columns), Narrow<int32_t>(i / columns)};
}

IntPoint StepAlongLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dirX,
                       int32_t dirY, int32_t step) {
    // Widened first, because the magnitude of the lowest int32 does not fit in int32.
    auto abs64 = [](int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v); };
    IntPoint p;
    if (abs64(dirX) < abs64(dirY)) {
        p.y = CheckedAdd(y1, CheckedMul(step, dirY));
        const int32_t prod = CheckedMul(CheckedSub(p.y, y1), CheckedSub(x2, x1));
        p.x = CheckedAdd(x1, CheckedDiv(prod, CheckedSub(y2, y1)));
    } else {
        p.x = CheckedAdd(x1, CheckedMul(step, dirX));
        // Multiplying before dividing keeps the slope's fraction: on (0, 0)-(10, 5), 4 steps of
        // (1, 0) give 4 * 5 / 10 = 2, the point (4, 2).
        const int32_t prod = CheckedMul(CheckedSub(p.x, x1), CheckedSub(y2, y1));
        p.y = CheckedAdd(y1, CheckedDiv(prod, CheckedSub(x2, x1)));
    }
    return p;
}

uint8_t QuadrantOf(IntPoint from, IntPoint to) {
    // Differences in 64 bits: distant points are never taken for the same point.
    const int64_t dx = static_cast<int64_t>(to.x) - from.x;
    const int64_t dy = static_cast<int64_t>(to.y) - from.y;
    if (dx == 0 && dy == 0) return 0;
    // The order of the tests settles the axes: straight up and right give 1, straight down 2,
    // straight left 3.
    if (dx >= 0 && dy <= 0) return 1;
    if (dx >= 0 && dy >= 0) return 2;
    if (dx <= 0 && dy >= 0) return 3;
    return 4;
}

void SortBytes(uint8_t* bytes, int32_t high) {
    // high is the last index, not the count, so the array must hold high + 1 bytes.
    if (bytes == nullptr || high < 1) return;
    for (int32_t i = 1; i <= high; ++i) {
        if (bytes[i] < bytes[i - 1]) {
            for (int32_t j = i; j >= 1 && bytes[j - 1] > bytes[j]; --j) {
                std::swap(bytes[j - 1], bytes[j]);
            }
        }
    }
}

}  // namespace qc
