/*
 * Marks, for each direction, which of nine points hold the colour, then slides a window of five
 * along the marks and returns the first full one in board coordinates.
 */
#include "games/board/gobang_rules.h"

namespace qc {

GoBangFiveRow FindFive(const GoBangColours& cells, int32_t column, int32_t row, uint8_t colour) {
    // Steps of the nine points j = 0..8 from (column + c0, row + r0), per direction.
    struct Line {
        int32_t c0, r0, dc, dr;
    };
    static constexpr Line kLines[4] = {{0, -4, 0, 1}, {4, -4, -1, 1}, {-4, 0, 1, 0}, {-4, -4, 1, 1}};
    GoBangFiveRow found;
    for (int32_t d = 0; d < 4; ++d) {
        const Line& line = kLines[d];
        // Points off the board stay false, so a window across the edge cannot be full. For a stone
        // at column 2, the level line's first possible window is start 2, columns 0 to 4.
        std::array<bool, 9> holds{};
        for (int32_t j = 0; j < 9; ++j) {
            const int32_t c = column + line.c0 + line.dc * j, r = row + line.r0 + line.dr * j;
            holds[static_cast<std::size_t>(j)] = c >= 0 && c < kGoBoardSize && r >= 0 && r < kGoBoardSize &&
                                                 cells[static_cast<std::size_t>(c * kGoBoardSize + r)] == colour;
        }
        // All five windows include j = 4, the given point itself.
        for (int32_t start = 0; start <= 4; ++start) {
            bool full = true;
            for (int32_t k = 0; k < 5 && full; ++k) full = holds[static_cast<std::size_t>(start + k)];
            if (!full) continue;
            found.Direction = d;
            for (int32_t k = 0; k < 5; ++k) {
                const int32_t j = start + k;
                found.Stones[static_cast<std::size_t>(k)] = {column + line.c0 + line.dc * j, row + line.r0 + line.dr * j};
            }
            return found;
        }
    }
    return found;
}

}  // namespace qc
