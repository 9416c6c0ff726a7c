// Cell obstacles, start cells, steps in a facing, the open cell, the straight-line probe
// (800 passes at most), the path tracer's turn points and the path walker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "base/random.h"
#include "battle/battle_fixture.h"
#include "battle/jq_main.h"
#include "battle/move/paths.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"

namespace qc::test {
namespace {

// A grid of `size` + 1 cells a side laid out on a map of that height.
std::unique_ptr<TJq_Fight> PathGrid(int32_t size) {
    auto f = std::make_unique<TJq_Fight>();
    f->MapHeight = size * 16 + 8;
    f->MapWidth = size * 96 + 200;
    LayoutFightGrid(*f);
    for (int32_t y = 0; y <= size; ++y)
        for (int32_t x = 0; x <= size; ++x) f->Flags(x, y) = CellFlagWord{1, 0, 0, 1};
    return f;
}

TEST(BattlePaths, ObstaclesSetStepCostsAndSpareStartCells) {
    auto f = PathGrid(20);
    struct Case {
        uint8_t kind;
        uint8_t cost;
    } cases[] = {{1, 2}, {2, 99}, {3, 99}, {7, 99}, {9, 99}, {8, 1}, {10, 1}, {255, 1}};
    for (const Case& c : cases) {
        f->Flags(5, 5).StepCost = 1;
        PlaceCellObstacle(*f, c.kind, 3, 5, 5);
        EXPECT_EQ(f->Flags(5, 5).StepCost, c.cost) << int{c.kind};
        EXPECT_EQ(f->Cell(5, 5).ObstacleKind, c.kind);
        EXPECT_EQ(f->Cell(5, 5).ObstacleVariant, 3);
    }
    PlaceCellObstacle(*f, 0, 1, 6, 6);
    EXPECT_EQ(f->Cell(6, 6).ObstacleKind, 0);
    f->Flags(7, 6).StartSide = 2;
    PlaceCellObstacle(*f, 2, 1, 6, 7);
    EXPECT_EQ(f->Cell(7, 6).ObstacleKind, 0);
    EXPECT_EQ(f->Flags(7, 6).StepCost, 1);
}

class BattleArenaPaths : public BattleFixture {};

TEST_F(BattleArenaPaths, ObstaclesComeFromTheBattleTableOnly) {
    TJq_Fight& f = Enter(4, 7);
    for (size_t i = 0; i < jq_.RandomTable.size(); ++i) jq_.RandomTable[i] = static_cast<uint8_t>((i * 7919 + 13) % 251);
    auto run = [&](int32_t axis, int32_t layout, int32_t offset) {
        f.MapHeight = 48 * 16 + 8;
        f.MapWidth = 48 * 96 + 200;
        LayoutFightGrid(f);
        for (int32_t y = 0; y <= 48; ++y)
            for (int32_t x = 0; x <= 48; ++x) {
                f.Flags(x, y) = CellFlagWord{1, 0, 0, 1};
                f.Cell(x, y).ObstacleKind = 0;
            }
        f.ArenaAxis = static_cast<uint8_t>(axis);
        f.ArenaLayout = layout;
        f.RandomOffset = offset;
        ScatterArenaObstacles(jq_, f);
        std::vector<int> kinds;
        for (int32_t y = 0; y <= 48; ++y)
            for (int32_t x = 0; x <= 48; ++x) kinds.push_back(f.Cell(x, y).ObstacleKind);
        return kinds;
    };
    // The same table and offset give the same obstacles whatever the ordinary random
    // source does; they lie only on the obstacle lines of the band.
    const auto a = run(0, 1, 5);
    Random().Seed(12345);
    EXPECT_EQ(run(0, 1, 5), a);
    int placed = 0;
    for (int32_t y = 0; y <= 48; ++y)
        for (int32_t x = 0; x <= 48; ++x) {
            const int k = a[static_cast<size_t>(y * 49 + x)];
            if (k == 0) continue;
            ++placed;
            EXPECT_TRUE(x >= 19 && x <= 29) << x;
            EXPECT_TRUE(y == 19 || y == 20 || y == 21 || y == 28) << y;
            EXPECT_EQ(jq_.TableRandom(static_cast<uint32_t>(y * 3 + x), 6), 0);
        }
    EXPECT_GT(placed, 0);
    EXPECT_NE(run(0, 1, 6), a);
    const auto none = run(0, 3, 5);
    EXPECT_EQ(std::count(none.begin(), none.end(), 0), static_cast<long>(none.size()));
}

TEST(BattlePaths, StartCellsByFightKind) {
    auto f = PathGrid(40);
    f->FightKind = 4;
    f->ArenaLayout = 3;
    EXPECT_TRUE(IsStartCell(*f, 5, 5));
    f->ArenaLayout = 1;
    f->ArenaAxis = 0;
    EXPECT_TRUE(IsStartCell(*f, 5, 17));
    EXPECT_TRUE(IsStartCell(*f, 5, 31));
    EXPECT_FALSE(IsStartCell(*f, 17, 5));
    f->ArenaAxis = 1;
    EXPECT_TRUE(IsStartCell(*f, 31, 5));
    f->FightKind = 13;
    EXPECT_TRUE(IsStartCell(*f, 93, 1));
    EXPECT_FALSE(IsStartCell(*f, 92, 1));
    f->FightKind = 40;
    EXPECT_FALSE(IsStartCell(*f, 20, 20));
}

TEST(BattlePaths, StepInFacingClampsAndTurnsBackAtClosedCells) {
    auto f = PathGrid(20);
    struct Case {
        uint8_t facing, row, column, toRow, toColumn;
    } cases[] = {{0, 5, 5, 6, 6}, {1, 5, 5, 5, 6}, {2, 5, 5, 4, 6}, {3, 5, 5, 4, 5}, {4, 5, 5, 4, 4},
                 {5, 5, 5, 5, 4}, {6, 5, 5, 6, 4}, {7, 5, 5, 6, 5}, {9, 5, 5, 5, 5}, {4, 0, 3, 0, 2}};
    for (const Case& c : cases) {
        uint8_t r = c.row, col = c.column;
        StepInFacing(*f, c.facing, r, col);
        EXPECT_EQ(r, c.toRow) << int{c.facing};
        EXPECT_EQ(col, c.toColumn) << int{c.facing};
    }
    f->Flags(6, 6).Passable = 0;
    uint8_t r = 5, c = 5;
    StepInFacing(*f, 0, r, c);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 4);
}

TEST(BattlePaths, OpenCellNeedsEightReachableNeighbours) {
    auto f = PathGrid(30);
    Human& h = f->S2(3);
    h.CellX = 10, h.CellY = 10, h.MoveRange = 2;
    for (int32_t y = 0; y <= 30; ++y)
        for (int32_t x = 0; x <= 30; ++x) f->Cell(x, y).StepDistance = 99;
    uint8_t row = 7, column = 7;
    FindOpenCell(*f, 3, row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    // A 3 x 3 block of reachable cells around (row 11, column 9): its centre qualifies.
    for (int32_t y = 10; y <= 12; ++y)
        for (int32_t x = 8; x <= 10; ++x) f->Cell(x, y).StepDistance = 5;
    FindOpenCell(*f, 3, row, column);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, 9);
}

TEST(BattlePaths, LineProbeClearBlockedAndStoppedAfter800Passes) {
    auto f = PathGrid(250);
    for (int32_t y = 0; y <= 250; ++y)
        for (int32_t x = 0; x <= 250; ++x) f->Cell(x, y).StepDistance = 1;
    uint8_t lr = 9, lc = 9;
    int32_t passes = 0;
    EXPECT_TRUE(IsScreenLineClear(*f, 10, 20, 10, 10, lr, lc, &passes));
    EXPECT_LT(passes, 800);
    EXPECT_EQ(lr, 10);
    EXPECT_GE(lc, 18);
    // A wall across the row blocks; the outputs hold the last clear cell before it.
    f->Cell(15, 10).StepDistance = 11;
    EXPECT_FALSE(IsScreenLineClear(*f, 10, 20, 10, 10, lr, lc));
    EXPECT_EQ(lr, 10);
    EXPECT_EQ(lc, 14);
    // A moved view moves the cells and the probe points alike: the same answer.
    f->ViewX = 371;
    f->ViewY = -233;
    for (int32_t y = 0; y <= 250; ++y)
        for (int32_t x = 0; x <= 250; ++x) {
            f->Cell(x, y).ScreenX = f->Cell(x, y).BaseX + f->ViewX;
            f->Cell(x, y).ScreenY = f->Cell(x, y).BaseY + f->ViewY;
        }
    lr = lc = 0;
    EXPECT_FALSE(IsScreenLineClear(*f, 10, 20, 10, 10, lr, lc));
    EXPECT_EQ(lr, 10);
    EXPECT_EQ(lc, 14);
    f->Cell(15, 10).StepDistance = 1;
    EXPECT_TRUE(IsScreenLineClear(*f, 10, 20, 10, 10, lr, lc));
    // Across the whole grid (12,000 pixels) at most 9 pixels a pass: stopped at 800.
    EXPECT_TRUE(IsScreenLineClear(*f, 0, 250, 0, 0, lr, lc, &passes));
    EXPECT_EQ(passes, 800);
}

TEST(BattlePaths, TracerStraightAdjacentAndAroundAWall) {
    auto f = PathGrid(30);
    Human& h = f->S1(1);
    h.CellY = 10, h.CellX = 10, h.Camp = 1, h.MoveRange = 6;
    // A clear straight line: [destination, destination, own cell], walker on entry 2.
    ComputeReachableCells(*f, 10, 10, 1, 0, 6);
    MoveFighterOnGrid(*f, 0, 10, 13, 10, 10, 1, 1);
    ASSERT_EQ(h.PathLength, 3);
    EXPECT_EQ(h.PathPos, 2);
    EXPECT_EQ(h.Path[0].Column, 13);
    EXPECT_EQ(h.Path[1].Column, 13);
    EXPECT_EQ(h.Path[2].Column, 10);
    EXPECT_EQ(h.Path[2].Row, 10);

    // A war structure (cost 30) blocks the line at (10, 12): the goal becomes the last
    // clear cell (10, 11) and the trace steps through the structure: one turn point.
    f->Flags(12, 10).StepCost = 30;
    f->Cell(12, 10).StepDistance = 31;
    MoveFighterOnGrid(*f, 0, 10, 13, 10, 10, 1, 1);
    ASSERT_EQ(h.PathLength, 3);
    EXPECT_EQ(h.PathPos, 2);
    EXPECT_EQ(h.Path[1].Column, 13);
    EXPECT_EQ(h.Path[2].Column, 11);
    EXPECT_EQ(h.Path[2].Row, 10);

    // Nothing descends from the destination (every cell around it unreachable): the
    // trace stops at once with the destination alone and keeps PathPos.
    for (int32_t y = 0; y <= 30; ++y)
        for (int32_t x = 0; x <= 30; ++x) f->Cell(x, y).StepDistance = 99;
    h.PathPos = 2;
    h.PathLength = 0;
    MoveFighterOnGrid(*f, 1, 10, 13, 10, 10, 1, 1);
    EXPECT_EQ(h.PathLength, 1);
    EXPECT_EQ(h.Path[0].Column, 13);
    EXPECT_EQ(h.PathPos, 2);

    // Any other side touches no fighter.
    h.PathLength = 77;
    MoveFighterOnGrid(*f, 0, 10, 13, 10, 10, 3, 1);
    EXPECT_EQ(h.PathLength, 77);
}

TEST(BattlePaths, WalkerTurnsAtWaypointsAndResetsABadEntry) {
    auto f = PathGrid(30);
    Human& h = f->S1(1);
    h.CellY = 10, h.CellX = 13;
    h.Path[0] = FootCell{13, 10, 0};
    h.Path[1] = FootCell{13, 10, 0};
    h.Path[2] = FootCell{10, 10, 0};
    h.PathLength = 3;
    h.PathPos = 2;
    const GridCell& start = f->Cell(10, 10);
    h.PixelX = start.ScreenX - 81 - f->ViewX;
    h.PixelY = start.ScreenY - 91 - f->ViewY;
    h.Facing = 0;
    AdvanceOnPath(*f, 1, 1);
    EXPECT_EQ(h.PathPos, 1);
    EXPECT_EQ(h.Facing, 5);  // three columns on: right and down in screen space
    EXPECT_EQ(h.StepX, h.PixelX);
    AdvanceOnPath(*f, 1, 1);  // the sprite is far from entry 1: it waits
    EXPECT_EQ(h.PathPos, 1);
    EXPECT_EQ(h.StepX, f->Cell(13, 10).ScreenX - 81 - f->ViewX);
    // An entry at (0, 0) sends the walker to the fighter's own cell.
    h.PathPos = 2;
    h.Path[2] = FootCell{0, 0, 0};
    AdvanceOnPath(*f, 1, 1);
    EXPECT_EQ(h.PathPos, 0);
    EXPECT_EQ(h.Path[0].Column, 13);
}

}  // namespace
}  // namespace qc::test
