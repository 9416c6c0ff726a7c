// The Chinese chess rules: the number of positions from the opening, a table of single
// moves (generals facing, palace, horse legs and edges, elephant eyes, soldiers and the
// river, cannon screens) and the check search.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "games/board/xq_rules.h"
#include "support/xq_perft.h"

namespace qc::test {
namespace {

// A board holding only the given pieces (id, point), own view of the first player.
Tzil_ChessBoard XqBoardWith(const std::vector<std::pair<int32_t, int32_t>>& pieces) {
    // The counts in the first test start from a default board that already holds the opening
    // position, so the helper has to empty it before placing anything.
    Tzil_ChessBoard b;
    // Points are numbered from 1 to 90, row by row from the top left: point = row * 9 + file + 1,
    // rows and files counted from 0. Point 50 is therefore row 5, file 4. Index 0 is no place on
    // the board.
    for (int32_t p = 1; p <= 90; ++p) b.Points[static_cast<std::size_t>(p)].Side = 0, b.Points[static_cast<std::size_t>(p)].General = 0;
    // PointNo 0 means off the board, the same value a captured piece ends with. Without this,
    // pieces missing from the list would keep their opening points.
    for (int32_t id = 1; id <= 32; ++id) b.Pieces[static_cast<std::size_t>(id)].PointNo = 0;
    for (const auto& [id, p] : pieces) {
        b.PlacePiece(id, p);
        // Ids 1 to 16 belong to side 1 and 17 to 32 to side 2; 1 and 17 are the generals, whose
        // points also need the General flag.
        b.Points[static_cast<std::size_t>(p)].Side = id <= 16 ? 1 : 2;
        if (id == 1 || id == 17) b.Points[static_cast<std::size_t>(p)].General = 1;
    }
    return b;
}

TEST(XqRules, PositionsFromTheOpeningMatchTheKnownCounts) {
    Tzil_ChessBoard b;
    XqPerft perft;
    // The 44 first moves are 4 by chariots, 4 by horses, 4 by elephants, 2 by advisors, 1 by the
    // general, 24 by cannons and 5 by soldiers. The same board serves the deeper counts, so
    // counting must leave it in the opening position.
    EXPECT_EQ(perft.Count(b, 1), 44u);
    EXPECT_EQ(perft.Count(b, 2), 1920u);
    EXPECT_EQ(perft.Count(b, 3), 79666u);  // depth 4 (3,290,240) runs in the benchmark
    // The second player's board is the first one's mirror.
    b.FirstPlayer = 0;
    // FirstPlayer has to be set before the reset, which lays the pieces out by it. Each point p
    // becomes 91 - p, so general 17 moves from 5 to 86 and general 1 from 86 to 5.
    b.ResetBoard();
    EXPECT_EQ(b.PieceRec(17).PointNo, 86);
    EXPECT_EQ(b.PieceRec(1).PointNo, 5);
    EXPECT_EQ(perft.Count(b, 2), 1920u);
}

TEST(XqRules, SingleMoves) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> pieces;
        int32_t id, from, to;
        uint8_t legal;
    };
    // Unless a case is about facing generals, the two stand on different files, as 85 (file 3) and
    // 5 (file 4) do, so that rule can't decide the result. The edge cases catch arithmetic that
    // wraps round a row: 54 - 9 + 2 = 47 looks like a horse's step but goes from file 8 to file 1,
    // and 37 to 36 differs by one yet joins opposite edges. The river runs between points 45 and
    // 46.
    const Case cases[] = {
        {"general onto the open file of the other", {{1, 86}, {17, 4}}, 1, 86, 85, 0},
        {"general onto a screened file", {{1, 86}, {17, 4}, {12, 40}}, 1, 86, 85, 1},
        {"general out of the palace", {{1, 67}, {17, 6}}, 1, 67, 66, 0},
        {"general two points", {{1, 86}, {17, 6}}, 1, 86, 68, 0},
        {"last screen leaves the file", {{1, 86}, {17, 5}, {6, 50}}, 6, 50, 49, 0},
        {"screen moves along the file", {{1, 86}, {17, 5}, {6, 50}}, 6, 50, 41, 1},
        {"last screen takes the general", {{1, 86}, {17, 5}, {6, 50}}, 6, 50, 5, 1},
        {"chariot captures the general", {{1, 85}, {17, 5}, {6, 50}}, 6, 50, 5, 1},
        {"chariot onto its own piece", {{1, 85}, {17, 5}, {6, 50}, {12, 41}}, 6, 50, 41, 0},
        {"chariot jumps", {{1, 85}, {17, 5}, {6, 50}, {12, 41}}, 6, 50, 32, 0},
        {"horse leg free", {{1, 85}, {17, 5}, {8, 50}}, 8, 50, 33, 1},
        {"horse leg blocked", {{1, 85}, {17, 5}, {8, 50}, {12, 41}}, 8, 50, 33, 0},
        {"horse on file 8, two right", {{1, 85}, {17, 5}, {8, 54}}, 8, 54, 47, 0},
        {"horse on file 8, two right down", {{1, 85}, {17, 5}, {8, 54}}, 8, 54, 65, 0},
        {"horse on file 0, two left", {{1, 85}, {17, 5}, {8, 46}}, 8, 46, 53, 0},
        {"horse on file 0, two left up", {{1, 85}, {17, 5}, {8, 46}}, 8, 46, 35, 0},
        {"horse on file 0, up right", {{1, 85}, {17, 5}, {8, 46}}, 8, 46, 29, 1},
        {"elephant eye free", {{1, 85}, {17, 5}, {4, 84}}, 4, 84, 64, 1},
        {"elephant eye blocked", {{1, 85}, {17, 5}, {4, 84}, {12, 74}}, 4, 84, 64, 0},
        {"elephant across the river", {{1, 85}, {17, 5}, {4, 48}}, 4, 48, 28, 0},
        {"advisor corner to centre", {{1, 86}, {17, 6}, {2, 85}}, 2, 85, 77, 1},
        {"advisor centre to corner", {{1, 86}, {17, 6}, {2, 77}}, 2, 77, 69, 1},
        {"advisor out of the palace", {{1, 86}, {17, 6}, {2, 67}}, 2, 67, 57, 0},
        {"advisor straight", {{1, 86}, {17, 6}, {2, 85}}, 2, 85, 76, 0},
        {"soldier forward, own half", {{1, 85}, {17, 5}, {12, 58}}, 12, 58, 49, 1},
        {"soldier sideways, own half", {{1, 85}, {17, 5}, {12, 58}}, 12, 58, 59, 0},
        {"soldier back, own half", {{1, 85}, {17, 5}, {12, 58}}, 12, 58, 67, 0},
        {"soldier sideways across", {{1, 85}, {17, 5}, {12, 40}}, 12, 40, 41, 1},
        {"soldier forward across", {{1, 85}, {17, 5}, {12, 40}}, 12, 40, 31, 1},
        {"soldier back across", {{1, 85}, {17, 5}, {12, 40}}, 12, 40, 49, 0},
        {"soldier back far side", {{1, 85}, {17, 5}, {12, 22}}, 12, 22, 31, 0},
        {"soldier file 0 row 4 to file 8 row 3", {{1, 85}, {17, 5}, {12, 37}}, 12, 37, 36, 0},
        {"cannon no screen, empty", {{1, 85}, {17, 5}, {10, 73}}, 10, 73, 1, 1},
        {"cannon no screen, capture", {{1, 85}, {17, 5}, {10, 73}, {28, 1}}, 10, 73, 1, 0},
        {"cannon one screen, capture", {{1, 85}, {17, 5}, {10, 73}, {28, 1}, {12, 37}}, 10, 73, 1, 1},
        {"cannon one screen, empty", {{1, 85}, {17, 5}, {10, 73}, {12, 37}}, 10, 73, 1, 0},
        {"cannon two screens", {{1, 85}, {17, 5}, {10, 73}, {28, 1}, {12, 37}, {29, 19}}, 10, 73, 1, 0},
        {"outside the board", {{1, 85}, {17, 5}, {6, 81}}, 6, 81, 91, 0},
    };
    for (const Case& c : cases) {
        // An accepted move changes the board, so every case gets a new one.
        Tzil_ChessBoard b = XqBoardWith(c.pieces);
        // This is a copy, not a reference; otherwise the comparison after a refused move would
        // compare the board with itself.
        const auto before = b.Points;
        EXPECT_EQ(b.TryPieceMove(c.id, c.from, c.to), c.legal) << c.what;
        if (c.legal) {
            // Side 1 is expected because every moving piece in the table has an id up to 16. A
            // case with a side 2 mover would need its own expected side.
            EXPECT_EQ(b.Points[static_cast<std::size_t>(c.to)].Side, 1) << c.what;
            EXPECT_EQ(b.Points[static_cast<std::size_t>(c.from)].Side, 0) << c.what;
        } else {
            // A refused move must leave the side of all 90 points as it was, not just those of its
            // two ends.
            for (int32_t p = 1; p <= 90; ++p)
                EXPECT_EQ(b.Points[static_cast<std::size_t>(p)].Side, before[static_cast<std::size_t>(p)].Side) << c.what;
        }
    }
}

TEST(XqRules, CaptureMarksThePieceAndKeepsTheGeneralFlagOfGeneralMoves) {
    Tzil_ChessBoard b = XqBoardWith({{1, 85}, {17, 5}, {6, 50}});
    // The chariot on 50 runs up file 4 over empty points to the general on 5. The checks below
    // read the captured piece's record, so the test stops here if the move is refused.
    ASSERT_EQ(b.TryChariotMove(50, 5, 0), 1);
    EXPECT_EQ(b.LastCapturedId, 17);
    const auto& g = b.PieceRec(17);
    EXPECT_EQ(g.Captured, 1);
    EXPECT_EQ(g.PointNo, 0);
    EXPECT_EQ(g.X, -100);
    EXPECT_EQ(g.HitRight, 0);
    // A general's move carries its flag along.
    Tzil_ChessBoard c = XqBoardWith({{1, 86}, {17, 6}, {28, 77}});
    // The general steps from row 9 to row 8 on file 4 and takes soldier 28. The other general
    // stands on 6, file 5, so the two don't face each other.
    ASSERT_EQ(c.TryGeneralMove(86, 77), 1);
    EXPECT_EQ(c.LastCapturedId, 28);
    EXPECT_EQ(c.Points[77].General, 1);
    EXPECT_EQ(c.Points[86].General, 0);
    c.PlacePiece(1, 77);
    EXPECT_EQ(c.FirstGeneralPoint(), 77);
}

TEST(XqRules, CheckSearchFindsACannonOverOneScreenButNoGeneral) {
    // Cannon 68, soldier 41 and general 5 share file 4, on rows 7, 4 and 0, which gives exactly
    // one screen. Adding piece 13 on 32, row 3, makes a second one.
    Tzil_ChessBoard b = XqBoardWith({{1, 85}, {17, 5}, {10, 68}, {12, 41}});
    // Piece ids start at 1, so a PieceId of 0 in the result can stand for no check found.
    const auto found = b.FindCheck(10);
    EXPECT_EQ(found.PieceId, 10);
    EXPECT_EQ(found.From, 68);
    EXPECT_EQ(found.GeneralPoint, 5);
    // Two screens: no check. Generals on one open file: the search asks no general.
    EXPECT_EQ(XqBoardWith({{1, 85}, {17, 5}, {10, 68}, {12, 41}, {13, 32}}).FindCheck(10).PieceId, 0);
    EXPECT_EQ(XqBoardWith({{1, 86}, {17, 5}, {2, 77}}).FindCheck(2).PieceId, 0);
}

}  // namespace
}  // namespace qc::test
