// The five-in-a-row test of the lobby's five-in-a-row table: the four lines of nine points
// through a stone, scanned in the order vertical, rising, horizontal, falling, each from
// its first window of five on.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

inline constexpr int32_t kGoBoardSize = 19;

// Stone colours of the 19 x 19 points, indexed column x 19 + row (0 empty, 1 black,
// 2 white).
using GoBangColours = std::array<uint8_t, kGoBoardSize * kGoBoardSize>;

struct GoBangFiveRow {
    int32_t Direction = -1;  // 0 vertical, 1 rising, 2 horizontal, 3 falling; -1 none
    std::array<std::array<int32_t, 2>, 5> Stones{};  // (column, row)
};

// The first full window of five stones of `colour` on a line through (column, row);
// rows of six or more are found too.
GoBangFiveRow FindFive(const GoBangColours& cells, int32_t column, int32_t row, uint8_t colour);

}  // namespace qc
