/*
 * Checks small integer helpers: grid positions from an index, points along a line, quadrants
 * around an origin and an in-place byte sort. Besides plain results, the cases pin down
 * truncation, division by zero and values that leave the 32-bit range.
 */
#include "engine/util/numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "base/errors.h"

namespace qc {
namespace {

// Indexes start at 1: with 5 columns, index 6 gives 5 after subtracting 1, hence column 0 of row
// 1.
TEST(NumericHelpers, IndexToColRow) {
    EXPECT_EQ(IndexToColRow(5, 1), (ColRow{0, 0}));
    EXPECT_EQ(IndexToColRow(5, 5), (ColRow{4, 0}));
    EXPECT_EQ(IndexToColRow(5, 6), (ColRow{0, 1}));
    EXPECT_THROW(IndexToColRow(5, 0), IntOverflowError);
    EXPECT_THROW(IndexToColRow(0, 3), DivByZeroError);
}

TEST(NumericHelpers, StepAlongLine) {
    struct Case { int x1, y1, x2, y2, dx, dy, step; IntPoint want; };
    // The axis with the non-zero step leads and the other follows in proportion: 3 steps of 6 give
    // x = 18 and y = 18 * 30 / 60 = 9.
    const Case cases[] = {
        {0, 0, 60, 30, 6, 0, 1, {6, 3}},
        {0, 0, 60, 30, 6, 0, 3, {18, 9}},
        {0, 0, 10, 100, 0, 6, 2, {1, 12}},       // 120 div 100 truncates
        {100, 100, 40, 70, -6, 0, 1, {94, 97}},  // negative step vector
        {0, 0, -10, -100, 0, -6, 2, {-1, -12}},  // truncation towards zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepAlongLine(c.x1, c.y1, c.x2, c.y2, c.dx, c.dy, c.step), c.want);
    }
    EXPECT_THROW(StepAlongLine(0, 5, 10, 5, 0, 6, 1), DivByZeroError);  // no extent in y
    EXPECT_THROW(StepAlongLine(5, 0, 5, 10, 6, 0, 1), DivByZeroError);
    EXPECT_THROW(StepAlongLine(0, 0, 100, 100, 6, 0, 1 << 30), IntOverflowError);
    // The distance of 600,000 still fits in 32 bits, but its product with 2,000,000,000 does not.
    EXPECT_THROW(StepAlongLine(0, 0, 2000000000, 2000000000, 6, 0, 100000), IntOverflowError);
}

TEST(NumericHelpers, QuadrantOf) {
    // y grows downwards, so (10, 5) lies above the origin.
    const IntPoint o{10, 10};
    EXPECT_EQ(QuadrantOf(o, o), 0);
    EXPECT_EQ(QuadrantOf(o, {15, 10}), 1);  // straight right
    EXPECT_EQ(QuadrantOf(o, {10, 5}), 1);   // straight up
    EXPECT_EQ(QuadrantOf(o, {10, 15}), 2);  // straight down
    EXPECT_EQ(QuadrantOf(o, {5, 10}), 3);   // straight left
    EXPECT_EQ(QuadrantOf(o, {5, 5}), 4);
    EXPECT_EQ(QuadrantOf(o, {15, 15}), 2);
    EXPECT_EQ(QuadrantOf(o, {5, 15}), 3);
    // Far apart points are never taken for the same point.
    EXPECT_EQ(QuadrantOf({-2000000000, 0}, {2000000000, 0}), 1);
}

TEST(NumericHelpers, SortBytes) {
    std::vector<uint8_t> a = {5, 3, 9, 3, 1};
    // The second argument is the last index, not the count: 0 means one element and -1 an empty
    // array, for which even a null pointer is accepted.
    SortBytes(a.data(), 4);
    EXPECT_EQ(a, (std::vector<uint8_t>{1, 3, 3, 5, 9}));
    uint8_t one = 7;
    SortBytes(&one, 0);
    EXPECT_EQ(one, 7);
    SortBytes(nullptr, -1);
    // Arrays longer than 256 bytes are sorted completely too.
    std::mt19937 rng(1);
    std::vector<uint8_t> big(600);
    for (auto& b : big) b = static_cast<uint8_t>(rng());
    auto want = big;
    std::sort(want.begin(), want.end());
    SortBytes(big.data(), static_cast<int32_t>(big.size()) - 1);
    EXPECT_EQ(big, want);
}

}  // namespace
}  // namespace qc
