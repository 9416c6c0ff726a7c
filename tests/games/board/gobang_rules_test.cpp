// The five-in-a-row test: a table of boards, each with the stone just placed and the line
// the test must report first.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "games/board/gobang_rules.h"

namespace qc::test {
namespace {

// Each row lays its stones on an empty board, asks for black's five through (column, row), and
// compares the direction and the first stone of the line. Directions are 0 vertical, 1 rising, 2
// horizontal, 3 falling and -1 for no five; where two lines cross, the lower number is expected.
TEST(GoBangFindFive, BoardsTable) {
    using Stones = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* what;
        Stones black, white;
        int32_t column, row, direction;
        std::pair<int32_t, int32_t> firstStone;
    };
    // The five must contain the placed stone: with columns 0 to 5 filled and the stone placed at
    // 5, only columns 1 to 5 qualify, so "six in a row" expects (1, 0) first.
    const Case cases[] = {
        {"vertical", {{5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}}, {}, 5, 5, 0, {5, 3}},
        {"rising", {{9, 1}, {8, 2}, {7, 3}, {6, 4}, {5, 5}}, {}, 5, 5, 1, {9, 1}},
        {"horizontal", {{3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}}, {}, 7, 10, 2, {3, 10}},
        {"falling", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {}, 3, 3, 3, {1, 1}},
        {"vertical and horizontal: vertical first",
         {{9, 7}, {9, 8}, {9, 9}, {9, 10}, {9, 11}, {7, 9}, {8, 9}, {10, 9}, {11, 9}}, {}, 9, 9, 0, {9, 7}},
        {"horizontal and falling: horizontal first",
         {{7, 9}, {8, 9}, {9, 9}, {10, 9}, {11, 9}, {7, 7}, {8, 8}, {10, 10}, {11, 11}}, {}, 9, 9, 2, {7, 9}},
        {"six in a row", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {}, 5, 0, 2, {1, 0}},
        {"open four", {{3, 9}, {4, 9}, {5, 9}, {6, 9}}, {}, 6, 9, -1, {0, 0}},
        {"five ending at column 18", {{14, 4}, {15, 4}, {16, 4}, {17, 4}, {18, 4}}, {}, 18, 4, 2, {14, 4}},
        {"a white stone breaks the row", {{3, 10}, {4, 10}, {6, 10}, {7, 10}, {8, 10}}, {{5, 10}}, 8, 10, -1, {0, 0}},
        {"corner, rising off the board", {{18, 0}, {17, 1}, {16, 2}, {15, 3}}, {}, 18, 0, -1, {0, 0}},
    };
    for (const Case& c : cases) {
        GoBangColours cells{};
        // A cell's index is column * 19 + row, so (5, 3) is 98; 1 marks black, 2 white.
        for (const auto& [col, row] : c.black) cells[static_cast<std::size_t>(col * 19 + row)] = 1;
        for (const auto& [col, row] : c.white) cells[static_cast<std::size_t>(col * 19 + row)] = 2;
        const GoBangFiveRow found = FindFive(cells, c.column, c.row, 1);
        EXPECT_EQ(found.Direction, c.direction) << c.what;
        // Rows expecting -1 carry {0, 0} as filler, so no stones are compared.
        if (c.direction >= 0) {
            EXPECT_EQ(found.Stones[0][0], c.firstStone.first) << c.what;
            EXPECT_EQ(found.Stones[0][1], c.firstStone.second) << c.what;
            for (const auto& s : found.Stones) EXPECT_EQ(cells[static_cast<std::size_t>(s[0] * 19 + s[1])], 1) << c.what;
        }
        // No row has five white stones, so white must find nothing at the same point.
        EXPECT_EQ(FindFive(cells, c.column, c.row, 2).Direction, -1) << c.what;
    }
}

}  // namespace
}  // namespace qc::test
