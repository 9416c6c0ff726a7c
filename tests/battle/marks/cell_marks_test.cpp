// Move, range and area marks as whole cell sets: each pass runs over a small battle
// ground with holes, obstacles and blocked cells, and the marks of every cell of the grid
// are compared with a brute-force enumeration over the whole grid written from the
// marking rules (the square around the fighter clamped to the grid, the per-cell tests,
// the visiting order of a combined pass). The drawing is checked pixel by pixel on a
// small surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_grid_links.h"
#include "base/errors.h"
#include "base/globals.h"
#include "battle/battle_fixture.h"
#include "battle/marks/cell_marks.h"
#include "battle/marks/grid_links.h"
#include "battle/jq_main.h"
#include "battle/record/fight_effects.h"
#include "battle/war/war_state.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_pictures.h"
#include "engine/picture/mem8bit.h"
#include "support/coded_font.h"
#include "support/item_table_scope.h"
#include "support/picture_writer.h"
#include "text/qo_tpu_chin.h"
#include "windows/qo_controlform.h"

namespace qc::test {
namespace {

// This is the highest index, not a count: the ground has 21 by 21 cells, and loops over it run up
// to and including 20.
constexpr int32_t kCmN = 20;        // grid 0..20
// Marks a screen point that no pass has written. Ground's geometry gives 48 * (x - y) + 30 and 16
// * (x + y) - 40, both even, so a projected point can't equal this odd value.
constexpr int32_t kCmSentinel = -12345;

// City-block distance: a diagonal neighbour is 2 away, so (10, 10) to (11, 11) is 2 and not 1. The
// range rules below depend on that.
int32_t CmDist(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

// Each test lays a ground, runs a pass through MarkRangeCells and compares every cell of the
// record with a rule written independently of the pass. The link callbacks only count or answer
// fixed questions. Their counters live as long as the fixture, so a test that runs several cases
// and compares counts sets them back before each pass.
class CellMarks : public BattleFixture {
protected:
    CellMarks() {
        gridLinks_.applyZoneMoveRule = [this](int32_t, int32_t) { ++zoneCalls_; };
        // The safe zone depends on the row alone. This lets a case put the fighter in column 13,
        // row 10 and show that the column number is not taken for the row.
        gridLinks_.isInSafeZone = [](int32_t row) { return row >= 12; };
        gridLinks_.markCellObjInRange = [this](int32_t, int32_t) { ++objRangeCalls_; };
        gridLinks_.markCellObjInArea = [this](int32_t, int32_t) { ++objAreaCalls_; };
        gridLinks_.clearCellObjAreaMarks = [this] { ++objClears_; };
        gridLinks_.refreshStructureMarks = [this] { ++structureRefreshes_; };
        // One single cell counts as lying on an object. It touches (10, 10), so a radius 1 area
        // around that cell reaches it.
        gridLinks_.isAreaCellOnObject40941 = [](int32_t x, int32_t y) { return x == 11 && y == 10; };
    }
    // An open ground with a hole at (3, 3) and (18, 2); every cell's step and attack
    // distances are the city-block distance from the own fighter; every mark set to 1.
    TJq_Fight& Ground(int32_t ox, int32_t oy) {
        // Enter takes the fight kind and the war map. The record survives from one battle to the
        // next, so all cells are rewritten here rather than trusted to be blank.
        TJq_Fight& f = Enter(4, 7);
        f.GridSize = kCmN;
        // Both offsets are non-zero and of different sign, so a pass that left out the view or
        // swapped its axes would give wrong screen points.
        f.ViewX = 30, f.ViewY = -40;
        // The loops cover the whole record up to 250, far beyond the ground's 20, so that a write
        // outside the grid is noticed too.
        for (int x = 0; x <= 250; ++x)
            for (int y = 0; y <= 250; ++y) {
                GridCell& c = f.Cell(x, y);
                // Starting at 1 separates the two outcomes of a refused mark: a visited cell that
                // fails the rule must drop to 0, while a cell the pass never reaches must stay 1.
                c.MoveMark = c.AttackMark = c.AreaMark = 1;
                c.ScreenX = c.ScreenY = kCmSentinel;
                // Cells lie in a diamond layout: a step in x goes right and down, a step in y left
                // and down. Cell (4, 1) gets the base point (144, 80), which the view turns into
                // (174, 40).
                c.BaseX = 48 * (x - y), c.BaseY = 16 * (x + y);
                c.StepDistance = c.RangeDistance = static_cast<uint16_t>(CmDist(x, y, ox, oy));
                if (x <= kCmN && y <= kCmN) f.Flags(x, y).Passable = 1, f.Flags(x, y).StepCost = 1;
            }
        // A pass skips holes entirely, so they keep their old marks and screen points. The hole at
        // (3, 3) lies inside the radius 3 squares around (1, 1) and (5, 5) that the move cases
        // use.
        f.Flags(3, 3).Passable = 0;
        f.Flags(18, 2).Passable = 0;
        Human& own = f.S1(0);
        own.Present = own.Arrived = 1;
        own.FighterId = kOwnId;
        // The camp selects which occupancy layer the move rule reads, so the cases put blocking
        // values into layer 1 and a decoy into layer 2.
        own.Camp = 1;
        own.CellX = static_cast<uint8_t>(ox), own.CellY = static_cast<uint8_t>(oy);
        return f;
    }
    // Whether (x, y) lies in the clamped square of radius r around (cx, cy).
    static bool InSquare(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t r) {
        // Filtering by the grid bounds gives the same cells as clamping the square. Around (20,
        // 19) with radius 4 that leaves columns 16 to 20 and rows 15 to 20, 30 cells.
        return x >= 0 && y >= 0 && x <= kCmN && y <= kCmN && std::abs(x - cx) <= r && std::abs(y - cy) <= r;
    }
    // Compares one mark over the whole grid: inside the visited square (passable cells)
    // the rule's value, everywhere else the value from before (1).
    void ExpectMarks(TJq_Fight& f, const char* what, uint8_t GridCell::*mark, int32_t cx, int32_t cy, int32_t r,
                     const std::function<bool(int32_t, int32_t)>& rule) {
        // The rule is evaluated only for visited cells, so it need not handle holes or cells
        // outside the square. A failed ASSERT leaves only this helper, at the first wrong cell;
        // the calling test goes on.
        for (int x = 0; x <= 250; ++x)
            for (int y = 0; y <= 250; ++y) {
                const bool visited = InSquare(x, y, cx, cy, r) && f.Flags(x, y).Passable;
                const int want = visited ? (rule(x, y) ? 1 : 0) : 1;
                ASSERT_EQ(f.Cell(x, y).*mark, want) << what << " at " << x << "," << y;
            }
    }

    FakeGridLinks gridLinks_;
    // Declared after gridLinks_ on purpose: members are built in declaration order and destroyed
    // in reverse, so the scope that refers to the fake never outlives it.
    ScopedGridLinks links_{gridLinks_};
    int zoneCalls_ = 0, objRangeCalls_ = 0, objAreaCalls_ = 0, objClears_ = 0, structureRefreshes_ = 0;
};

// A move pass of kind 1 does two things: it decides the mark of each visited cell, and it writes
// that cell's screen point whether or not the mark is granted. The refusal cases (busy, not
// arrived, fallen, wrong command) therefore expect cleared marks but still the full set of screen
// points.
TEST_F(CellMarks, MoveMarksTable) {
    struct Case {
        const char* name;
        int32_t ox, oy;
        uint8_t moveRange, command;
        std::function<void(TJq_Fight&)> change;
        std::function<bool(TJq_Fight&, int32_t, int32_t)> extra;  // further conditions of the rule
    };
    // With the fighter at (1, 1) and range 3, all these cells are within reach, so only the
    // obstacle or the occupancy decides. An occupancy of 99 exceeds the range and blocks, 3 equals
    // it and passes, and 99 in layer 2 has no effect.
    auto obstacles = [](TJq_Fight& f) {
        f.Cell(2, 1).ObstacleKind = 2;   // never walkable
        f.Cell(1, 2).ObstacleKind = 5;   // walkable
        f.Cell(0, 1).ObstacleKind = 1;   // walkable
        f.Cell(2, 2).ObstacleKind = 9;
        f.SetOccupancy(0, 0, 1, 99);     // own camp stands there
        f.SetOccupancy(1, 0, 2, 99);     // another camp: not read
        f.SetOccupancy(0, 2, 1, 3);      // exactly the move range
    };
    // This reads the record after the pass has run, which works because the expected marks depend
    // only on the obstacles and occupancy that the case laid down. Obstacle kinds 0, 1 and 5 can
    // be walked on; 2 and 9 cannot.
    auto terrainOk = [](TJq_Fight& f, int32_t x, int32_t y) {
        const uint8_t t = f.Cell(x, y).ObstacleKind;
        return (t == 0 || t == 1 || t == 5) && f.Occupancy(x, y, 1) <= f.S1(0).MoveRange;
    };
    const std::vector<Case> cases = {
        {"corner (1, 1), range 3", 1, 1, 3, 1, obstacles, terrainOk},
        {"far edge (20, 19), range 4", 20, 19, 4, 1, nullptr, terrainOk},
        {"middle, range 0", 10, 10, 0, 1, nullptr, terrainOk},
        {"command busy", 5, 5, 3, 1, [](TJq_Fight& f) { f.CommandBusy = 1; }, [](TJq_Fight&, int32_t, int32_t) { return false; }},
        {"not arrived", 5, 5, 3, 1, [](TJq_Fight& f) { f.S1(0).Arrived = 0; }, [](TJq_Fight&, int32_t, int32_t) { return false; }},
        {"fallen", 5, 5, 3, 1, [](TJq_Fight& f) { f.S1(0).Fallen = 1; }, [](TJq_Fight&, int32_t, int32_t) { return false; }},
        {"an attack command", 5, 5, 3, 5, nullptr, [](TJq_Fight&, int32_t, int32_t) { return false; }},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ground(c.ox, c.oy);
        f.S1(0).MoveRange = c.moveRange;
        f.Command.PendingCommand = c.command;
        // The change comes after Ground, which would overwrite the cells, and after the range and
        // command are set, so a case may override any of them.
        if (c.change) c.change(f);
        zoneCalls_ = 0;
        MarkRangeCells(f, 1, 0);
        ExpectMarks(f, c.name, &GridCell::MoveMark, c.ox, c.oy, c.moveRange, [&](int32_t x, int32_t y) {
            return CmDist(x, y, c.ox, c.oy) <= c.moveRange && c.extra(f, x, y);
        });
        // The zone rule must be asked exactly once for each visited cell. For the corner case the
        // square is 0..4 by 0..4, 25 cells less the hole at (3, 3), so 24 calls; for range 0 it is
        // the fighter's own cell, one call.
        int visited = 0;
        for (int x = 0; x <= 250; ++x)
            for (int y = 0; y <= 250; ++y) {
                const bool in = InSquare(x, y, c.ox, c.oy, c.moveRange) && f.Flags(x, y).Passable;
                visited += in;
                ASSERT_EQ(f.Cell(x, y).ScreenX, in ? 48 * (x - y) + 30 : kCmSentinel) << c.name << " " << x << "," << y;
                ASSERT_EQ(f.Cell(x, y).ScreenY, in ? 16 * (x + y) - 40 : kCmSentinel);
            }
        EXPECT_EQ(zoneCalls_, visited) << c.name;
        // Each case leaves its battle before Ground enters the next one.
        jq_.LeaveFightMode();
    }
}

TEST_F(CellMarks, TheWorkedMoveExamples) {
    TJq_Fight& f = Ground(1, 1);
    f.S1(0).MoveRange = 3;
    f.Command.PendingCommand = 1;
    // Both cells are 3 steps away by their coordinates. Only (1, 4) is refused, which shows that
    // the pass compares the stored step distance and not the geometry, and that a distance equal
    // to the range is still allowed.
    f.Cell(4, 1).StepDistance = 3;  // exactly the range
    f.Cell(1, 4).StepDistance = 4;  // one step further
    f.Cell(2, 1).ObstacleKind = 2;
    // Distance 0 would pass any range test, so the obstacle alone must refuse this cell.
    f.Cell(2, 1).StepDistance = 0;
    MarkRangeCells(f, 1, 0);
    EXPECT_EQ(f.Cell(4, 1).MoveMark, 1);
    EXPECT_EQ(f.Cell(1, 4).MoveMark, 0);
    EXPECT_EQ(f.Cell(2, 1).MoveMark, 0);
    // Cells on the diagonal have x - y = 0 and so share the screen column 0 + 30. The cells one
    // further out, (5, 4) and (4, 5), must still hold the sentinel.
    EXPECT_EQ(f.Cell(0, 0).ScreenX, 30);   // the square 0..4 x 0..4
    EXPECT_EQ(f.Cell(4, 4).ScreenX, 30);
    EXPECT_EQ(f.Cell(5, 4).ScreenX, kCmSentinel);
    EXPECT_EQ(f.Cell(4, 5).ScreenX, kCmSentinel);
    EXPECT_EQ(f.MoveCellShown, 1);
    // Long move: the jump range bounds the distance, the step cost and the camp block the
    // move range.
    jq_.LeaveFightMode();
    // In a long move the two ranges have separate jobs: the jump range 4 sets the square and the
    // largest distance, while the move range 2 is the limit for step cost and occupancy. A value
    // of 3 in either therefore blocks a cell that lies well within the jump.
    TJq_Fight& g = Ground(10, 10);
    g.S1(0).MoveRange = 2;
    g.S1(0).JumpRange = 4;
    g.Command.PendingCommand = 18;
    g.Flags(12, 10).StepCost = 3;
    g.SetOccupancy(10, 13, 1, 3);
    MarkRangeCells(g, 8, 0);
    ExpectMarks(g, "long move", &GridCell::MoveMark, 10, 10, 4, [&](int32_t x, int32_t y) {
        return CmDist(x, y, 10, 10) <= 4 && !(x == 12 && y == 10) && !(x == 10 && y == 13);
    });
    EXPECT_EQ(g.Cell(10, 10).ScreenX, kCmSentinel);  // the long-move pass keeps the screen points
}

// On places 6 and 10 the move passes of kinds 1 and 8 must not visit cells at all: neither marks
// nor screen points change and the zone rule is not asked.
TEST_F(CellMarks, PlacesWithoutMoveMarks) {
    for (uint8_t place : {6, 10})
        for (int kind : {1, 8}) {
            TJq_Fight& f = Ground(5, 5);
            f.FightKind = place;
            f.Command.PendingCommand = kind == 1 ? 1 : 18;
            f.S1(0).MoveRange = f.S1(0).JumpRange = 3;
            // Ground left every mark at 1, which would hide a mark set by mistake. The block 0..10
            // covers the square 2..8 that range 3 around (5, 5) would reach.
            for (int x = 0; x <= 10; ++x)
                for (int y = 0; y <= 10; ++y) f.Cell(x, y).MoveMark = 0;
            MarkRangeCells(f, kind, 0);
            for (int x = 0; x <= 10; ++x)
                for (int y = 0; y <= 10; ++y) {
                    EXPECT_EQ(f.Cell(x, y).MoveMark, 0);
                    EXPECT_EQ(f.Cell(x, y).ScreenX, kCmSentinel);
                }
            EXPECT_EQ(zoneCalls_, 0);
            jq_.LeaveFightMode();
        }
}

// Besides the marks, these cases fix the flags derived from them. A refusal such as a busy command
// or the wrong command clears the visited marks, whereas a running action leaves them as they
// were.
TEST_F(CellMarks, RangeMarksTable) {
    struct Case {
        const char* name;
        int32_t ox, oy;
        uint8_t command, attackRange, place;
        std::function<void(TJq_Fight&)> change;
        std::function<bool(TJq_Fight&, int32_t, int32_t)> rule;
        bool keepsMarks;  // an action is running: the marks keep their values
    };
    // The range is measured by coordinates, and the stored attack distance only blocks a cell when
    // it exceeds 99. That is why (9, 9) with a stored 99 stays marked while its neighbour (11, 10)
    // with 100 does not.
    auto byDistance = [](TJq_Fight& f, int32_t x, int32_t y) {
        return CmDist(x, y, f.S1(0).CellX, f.S1(0).CellY) <= f.S1(0).AttackRange && f.Cell(x, y).RangeDistance <= 99;
    };
    const std::vector<Case> cases = {
        {"command 5, range 3", 10, 10, 5, 3, 4, nullptr, byDistance, false},
        {"command 5 at the corner", 0, 0, 5, 4, 4, nullptr, byDistance, false},
        {"command 5 at the far corner", 20, 20, 5, 6, 4, nullptr, byDistance, false},
        {"blocked attack distances", 10, 10, 5, 3, 4,
         [](TJq_Fight& f) { f.Cell(11, 10).RangeDistance = 100, f.Cell(9, 9).RangeDistance = 99; }, byDistance, false},
        {"command 2 reaches the eight neighbours", 10, 10, 2, 4, 4, nullptr,
         [](TJq_Fight& f, int32_t x, int32_t y) {
             // The pass still visits the whole radius 4 square, 81 cells, but marks only the nine
             // around and under the fighter. Diagonal neighbours count here although their
             // city-block distance is 2.
             const int dx = std::abs(x - f.S1(0).CellX), dy = std::abs(y - f.S1(0).CellY);
             return dx <= 1 && dy <= 1;
         }, false},
        {"move command", 10, 10, 1, 3, 4, nullptr, [](TJq_Fight&, int32_t, int32_t) { return false; }, false},
        {"formation command", 10, 10, 16, 3, 4, nullptr, [](TJq_Fight&, int32_t, int32_t) { return false; }, false},
        {"busy", 10, 10, 5, 3, 4, [](TJq_Fight& f) { f.CommandBusy = 1; }, [](TJq_Fight&, int32_t, int32_t) { return false; }, false},
        {"not arrived", 10, 10, 5, 3, 4, [](TJq_Fight& f) { f.S1(0).Arrived = 0; }, [](TJq_Fight&, int32_t, int32_t) { return false; }, false},
        {"action running", 10, 10, 5, 3, 4, [](TJq_Fight& f) { f.S1(0).ActionState = 2; }, nullptr, true},
        {"safe zone on place 11", 10, 10, 5, 3, 11, nullptr,
         [&](TJq_Fight& f, int32_t x, int32_t y) { return byDistance(f, x, y) && y < 12; }, false},
        {"own fighter in the safe zone", 10, 13, 5, 3, 11, nullptr, byDistance, false},
        {"own fighter in a column numbered as a safe row", 13, 10, 5, 3, 11, nullptr,
         [&](TJq_Fight& f, int32_t x, int32_t y) { return byDistance(f, x, y) && y < 12; }, false},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ground(c.ox, c.oy);
        f.FightKind = c.place;
        f.Command.PendingCommand = c.command;
        f.S1(0).AttackRange = c.attackRange;
        if (c.change) c.change(f);
        MarkRangeCells(f, 2, 0);
        // The order inside the condition matters: the running-action case has no rule, and calling
        // an empty std::function throws, so keepsMarks must be tested first.
        ExpectMarks(f, c.name, &GridCell::AttackMark, c.ox, c.oy, c.attackRange,
                    [&](int32_t x, int32_t y) { return c.keepsMarks || c.rule(f, x, y); });
        // The shown flags report marks set by this pass, not marks present in the grid. With an
        // action running the old marks stay at 1, yet both flags are expected to be 0.
        bool any = false;
        for (int x = 0; x <= kCmN; ++x)
            for (int y = 0; y <= kCmN; ++y)
                any |= InSquare(x, y, c.ox, c.oy, c.attackRange) && f.Flags(x, y).Passable && !c.keepsMarks && c.rule(f, x, y);
        EXPECT_EQ(f.RangeCellShown, any ? 1 : 0) << c.name;
        EXPECT_EQ(f.RangeCellShown2, any ? 1 : 0) << c.name;
        // The notice is raised on place 11 when the own fighter stands outside the safe rows, the
        // same condition under which cells in rows from 12 on lose their mark. At row 13 there is
        // neither notice nor restriction; at column 13, row 10 there are both.
        EXPECT_EQ(f.SafeAttackNotice, c.place == 11 && c.oy < 12 ? 1 : 0) << c.name;
        jq_.LeaveFightMode();
    }
}

// An area mark needs three things: the aimed cell carries a range mark, the cell lies within the
// area of the aimed cell, and it lies within the fighter's own range. For the aim (10, 13) with
// area 2, cell (11, 13) is next to the aim but 4 from the fighter, so it stays unmarked.
TEST_F(CellMarks, AreaMarksTable) {
    struct Case {
        const char* name;
        uint8_t command, attackRange, area;
        int32_t cx, cy;
        int32_t style;
        uint8_t action;
        std::function<bool(int32_t, int32_t)> rule;
    };
    // Own fighter at (10, 10); the range marks come from a range pass first.
    const std::vector<Case> cases = {
        {"area 1 around the cursor", 5, 3, 1, 12, 10, 0, 0, [](int32_t x, int32_t y) { return CmDist(x, y, 12, 10) <= 1 && CmDist(x, y, 10, 10) <= 3; }},
        {"area 2 cut by the range", 5, 3, 2, 10, 13, 0, 0, [](int32_t x, int32_t y) { return CmDist(x, y, 10, 13) <= 2 && CmDist(x, y, 10, 10) <= 3; }},
        {"cursor out of range", 5, 3, 2, 13, 11, 0, 0, [](int32_t, int32_t) { return false; }},
        {"action running clears", 5, 3, 2, 11, 10, 0, 2, [](int32_t, int32_t) { return false; }},
        // Art command 3, shape 4: the area around the aimed cell reached from the own cell.
        {"art shape 4", 3, 3, 1, 12, 10, 4, 0, [](int32_t x, int32_t y) { return CmDist(x, y, 10, 10) <= 3 && CmDist(x, y, 12, 10) <= 1; }},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ground(10, 10);
        f.Command.PendingCommand = c.command;
        Human& own = f.S1(0);
        own.AttackRange = c.attackRange;
        own.ActionArea = c.area;
        own.ArtStyle = c.style;
        f.SelectedCellX = static_cast<uint8_t>(c.cx), f.SelectedCellY = static_cast<uint8_t>(c.cy);
        // The range pass must come first, because the area pass reads the attack mark of the aimed
        // cell. The aim (13, 11) is inside the visited square but at distance 4, so its mark is 0
        // and no area appears.
        MarkRangeCells(f, 2, 0);
        // Set only between the two passes: a running action would make the range pass keep the
        // marks of 1 laid by Ground instead of computing them.
        own.ActionState = c.action;
        MarkRangeCells(f, 5, 0);
        ExpectMarks(f, c.name, &GridCell::AreaMark, 10, 10, c.attackRange, c.rule);
        jq_.LeaveFightMode();
    }
}

// Kind 3 handles move, range and area marks cell by cell in one sweep whose radius is the larger
// of the move and attack ranges. The area test reads the aimed cell's attack mark, which the same
// sweep may not have updated yet, so the result depends on the visiting order.
TEST_F(CellMarks, ACombinedPassSeesTheCursorCellAsVisitedSoFar) {
    for (int cursorX : {9, 11})
        for (uint8_t oldCursorMark : {0, 1}) {
            TJq_Fight& f = Ground(10, 10);
            f.Command.PendingCommand = 5;
            Human& own = f.S1(0);
            own.MoveRange = 2, own.AttackRange = 3, own.ActionArea = 2;
            f.SelectedCellX = static_cast<uint8_t>(cursorX), f.SelectedCellY = 10;
            f.Cell(cursorX, 10).AttackMark = oldCursorMark;
            MarkRangeCells(f, 3, 0);
            const std::string name = "cursor " + std::to_string(cursorX) + " old mark " + std::to_string(oldCursorMark);
            // x is the outer loop: cells before the cursor cell see its old mark.
            ExpectMarks(f, name.c_str(), &GridCell::AreaMark, 10, 10, 3, [&](int32_t x, int32_t y) {
                // Take the cursor at (11, 10) with an old mark of 0. Cell (10, 10) is visited
                // earlier and gets no area mark, although it is one step away; (12, 10) comes
                // later and gets one. The cursor cell itself counts as marked, since its attack
                // mark is decided before its area mark.
                const bool before = x < cursorX || (x == cursorX && y < 10);
                const bool cursorMarked = before ? oldCursorMark != 0 : true;
                return CmDist(x, y, 10, 10) <= 3 && cursorMarked && CmDist(x, y, cursorX, 10) <= 2;
            });
            ExpectMarks(f, name.c_str(), &GridCell::MoveMark, 10, 10, 3, [&](int32_t, int32_t) { return false; });
            ExpectMarks(f, name.c_str(), &GridCell::AttackMark, 10, 10, 3,
                        [&](int32_t x, int32_t y) { return CmDist(x, y, 10, 10) <= 3; });
            jq_.LeaveFightMode();
        }
    // A move command in the same pass marks the move cells and no attack cells.
    TJq_Fight& f = Ground(10, 10);
    // Here the move range 4 is the larger one and sets the radius, so the attack marks must be
    // cleared over the whole radius 4 square and not just within the attack range 2.
    f.Command.PendingCommand = 1;
    f.S1(0).MoveRange = 4, f.S1(0).AttackRange = 2;
    MarkRangeCells(f, 3, 0);
    ExpectMarks(f, "move command", &GridCell::MoveMark, 10, 10, 4, [](int32_t x, int32_t y) { return CmDist(x, y, 10, 10) <= 4; });
    ExpectMarks(f, "move command", &GridCell::AttackMark, 10, 10, 4, [](int32_t, int32_t) { return false; });
}

TEST_F(CellMarks, RulesOfOtherGroundsAreAskedAtTheirPlaces) {
    struct Case {
        uint8_t place;
        int kind;
        uint8_t command;
        // Expected numbers of link calls: one clearing per pass, one range or area question for
        // each of the nine visited cells, and at most one structure refresh at the end of the
        // counts.
        int clears, objRange, objArea, refreshes;
        uint8_t areaHit;
    };
    // Radius 1 around (10, 10): nine cells.
    const Case cases[] = {
        {5, 2, 5, 1, 9, 0, 0, 0},  {15, 5, 5, 1, 0, 9, 0, 1}, {11, 3, 5, 0, 9, 0, 0, 1},
        {5, 1, 1, 0, 0, 0, 1, 0},  {12, 8, 18, 0, 0, 0, 1, 0}, {4, 3, 5, 0, 0, 0, 0, 0},
        {13, 2, 1, 0, 9, 0, 1, 0}, {8, 2, 5, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ground(10, 10);
        f.FightKind = c.place;
        f.Command.PendingCommand = c.command;
        f.S1(0).MoveRange = f.S1(0).AttackRange = f.S1(0).JumpRange = 1;
        f.S1(0).ActionArea = 1;
        f.SelectedCellX = 10, f.SelectedCellY = 10;
        // The counters belong to the fixture and would otherwise add up over the cases.
        objClears_ = objRangeCalls_ = objAreaCalls_ = structureRefreshes_ = 0;
        MarkRangeCells(f, c.kind, 0);
        EXPECT_EQ(objClears_, c.clears) << int(c.place) << " kind " << c.kind;
        EXPECT_EQ(objRangeCalls_, c.objRange) << int(c.place) << " kind " << c.kind;
        EXPECT_EQ(objAreaCalls_, c.objArea) << int(c.place) << " kind " << c.kind;
        EXPECT_EQ(structureRefreshes_, c.refreshes) << int(c.place) << " kind " << c.kind;
        // The flag follows from the fake's object cell (11, 10), which is inside the area of
        // radius 1. It is expected on places 15 and 11, where the pass includes area marks, and
        // stays 0 for pure range or move passes.
        EXPECT_EQ(f.AreaHitObjectFlag, c.areaHit) << int(c.place) << " kind " << c.kind;
        jq_.LeaveFightMode();
    }
    // Place 12 raises the object flag only on maps 9601 to 9603.
    for (int32_t map : {9600, 9601, 9603, 9604}) {
        TJq_Fight& f = Ground(10, 10);
        f.FightKind = 12;
        f.WarMapId = map;
        // Calling the cell function directly on the object cell isolates the map condition. The
        // maps 9600 and 9604 lie just outside the accepted span, 9601 and 9603 on its ends.
        MarkAreaCell(f, 11, 10);
        EXPECT_EQ(f.AreaHitObjectFlag, map >= 9601 && map <= 9603 ? 1 : 0) << map;
        jq_.LeaveFightMode();
    }
}

TEST_F(CellMarks, CursorCellFromTheMousePoint) {
    TJq_Fight& f = Ground(10, 10);
    f.MapWidth = 1000, f.MapHeight = 700;
    f.SelectedCellX = 3, f.SelectedCellY = 4;
    // The centre of cell (7, 5) on the screen, from the grid's geometry.
    f.MouseX = f.ViewX + 1000 / 2 - 96 + 48 * (7 - 5) + 48;
    // With the view at (30, -40) the point comes to (578, -182): 30 + 500 - 96 + 96 + 48 across
    // and -40 - 350 + 192 + 16 down. The last terms, 48 and 16, step from the corner of the cell
    // to its centre.
    f.MouseY = f.ViewY - 700 / 2 + 16 * (7 + 5) + 16;
    MarkRangeCells(f, 0, 999);  // kind 0 ignores the fighter
    EXPECT_EQ(f.SelectedCellX, 7);
    EXPECT_EQ(f.SelectedCellY, 5);
    // The pass moves the former selection into the marked cell before storing the new one, so the
    // marked cell is (3, 4), the value from before the call.
    EXPECT_EQ(f.MarkedCellX, 3);
    EXPECT_EQ(f.MarkedCellY, 4);
    f.MouseY = 100000;  // far below the last cell a byte can name
    EXPECT_THROW(MarkRangeCells(f, 0, 0), RangeError);
}

// Kinds without a rule of their own still sweep a radius of 10 and write screen points but change
// no marks. Values that would index outside the record raise RangeError, while a grid size that is
// too large is cut back.
TEST_F(CellMarks, OtherKindsVisitRadiusTenAndHostileValuesRaise) {
    TJq_Fight& f = Ground(10, 10);
    f.Command.PendingCommand = 5;
    for (int kind : {6, 7, 9, 200}) {
        EXPECT_EQ(MarkRadius(f, kind), 10);
        MarkRangeCells(f, kind, 0);
    }
    EXPECT_EQ(f.Cell(0, 0).ScreenX, 30);
    // The sum 3 is the three marks of 1 from Ground, so it shows they were neither cleared nor
    // newly decided.
    EXPECT_EQ(f.Cell(0, 0).MoveMark + f.Cell(0, 0).AttackMark + f.Cell(0, 0).AreaMark, 3);  // nothing marked
    EXPECT_THROW(MarkRangeCells(f, 1, 250), RangeError);
    EXPECT_THROW(MarkRangeCells(f, 1, -1), RangeError);
    // The camp serves as the occupancy index, so 255 must raise. A move command and a range above
    // 0 are set as well, to let the pass get as far as judging cells.
    f.S1(0).Camp = 255;
    f.Command.PendingCommand = 1;
    f.S1(0).MoveRange = 2;
    EXPECT_THROW(MarkRangeCells(f, 1, 0), RangeError);
    EXPECT_THROW(MarkMoveCell(f, 251, 0), RangeError);
    EXPECT_THROW(MarkAreaCell(f, 0, -2), RangeError);
    // A grid size above the record's last cell stops at 250.
    f.S1(0).Camp = 1;
    f.GridSize = 255;
    // From (250, 250) a radius of 10 would reach 260, and the grid size 255 alone would still
    // admit cells up to 255. The corner is made passable so that the sweep really works on the
    // last cell of the record.
    f.S1(0).CellX = 250, f.S1(0).CellY = 250;
    f.Flags(250, 250).Passable = 1;
    EXPECT_NO_THROW(MarkRangeCells(f, 6, 0));
}

// ---- drawing ----

// A sheet of `columns` frames of 96 x 33, frame c in palette colour c + 1 with a keyed
// (black) pixel at its top-left corner.
std::unique_ptr<Tqo_Mem8bit> CmSheet(int columns, uint16_t tint) {
    const int w = 96 * columns, h = 33;
    std::vector<uint8_t> idx(static_cast<size_t>(w * h));
    // One byte per pixel, holding a palette index. Index 0 is kept for the keyed pixel, so the
    // frame columns start at index 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) idx[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(x % 96 == 0 && y == 0 ? 0 : x / 96 + 1);
    std::vector<uint16_t> palette{0};
    // The colour depends on both tint and column, so one pixel tells which sheet and which frame
    // was drawn. Column 4 of a sheet with tint 0x1000 has the palette value 0x1000 + 5 * 0x0841 =
    // 0x3945.
    for (int c = 0; c < columns; ++c) palette.push_back(static_cast<uint16_t>(tint + 0x0841 * (c + 1)));
    const std::string entry = RlePictureEntry(w, h, palette, PackRleRows(w, h, idx));
    auto sheet = std::make_unique<Tqo_Mem8bit>();
    sheet->LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
    return sheet;
}

TEST_F(CellMarks, DrawnMarksLandOnTheirCells) {
    PictureSearchList none{};
    BattlePictures pics;
    pics.Chip2 = std::make_unique<TMyImage>("Chip2", none);
    pics.Chip2->Picture = CmSheet(8, 0x1000);
    pics.Chip2g = std::make_unique<TMyImage>("Chip2g", none);
    pics.Chip2g->Picture = CmSheet(1, 0x8000);
    pics.Chip2->FrameCounter = 5;  // formation frame column 5 mod 3 + 1 = 3
    // The expected colour is read back from the loaded picture, so the test does not depend on how
    // loading treats palette values. Point (40, 20) is well away from the keyed corner.
    auto colourOf = [&](TMyImage& img, int column) { return img.Picture->PixelAt(96 * column + 40, 20); };

    TJq_Fight& f = Ground(0, 0);
    f.GridSize = 5;
    for (int x = 0; x <= 5; ++x)
        for (int y = 0; y <= 5; ++y) {
            GridCell& c = f.Cell(x, y);
            c.MoveMark = c.AttackMark = c.AreaMark = c.PulseMark = 0;
            // The cells are spread 100 by 40 pixels apart, more than a frame's 96 by 33, so the
            // frames of different cells can't overlap and each probe belongs to one cell.
            c.BaseX = 10 + 100 * x, c.BaseY = 5 + 40 * y;
        }
    f.ViewX = 0, f.ViewY = 0;
    f.Command.PendingCommand = 5;
    f.Cell(0, 0).AreaMark = 1;                                // area mark at (sx - 1, sy)
    f.Cell(1, 0).AttackMark = 1;                              // range mark
    f.Cell(2, 0).MoveMark = 1;                                // move mark at (sx, sy + 1)
    f.Cell(3, 0).PulseMark = 1;                               // formation mark
    f.Cell(4, 0).MoveMark = f.Cell(4, 0).AreaMark = 1;        // area wins over move
    f.Cell(0, 1).AttackMark = 1, f.Flags(0, 1).Passable = 0;  // not on the ground
    f.Cell(1, 1).BaseX = 950, f.Cell(1, 1).AttackMark = 1;    // off the screen
    Tqo_PlainPic target;
    target.SetSize(560, 80);
    // The background value differs from black and from the sheet colours, so an untouched pixel is
    // recognisable, including one left free by a keyed corner.
    for (int i = 0; i < 560 * 80; ++i) target.Pixels()[i] = 0x0001;
    DrawCellMarks(f, pics, target);

    struct Probe {
        int x, y;
        uint16_t want;
    };
    const uint16_t area = colourOf(*pics.Chip2, 7), range = colourOf(*pics.Chip2, 4), pulse = colourOf(*pics.Chip2, 3);
    const uint16_t move = colourOf(*pics.Chip2g, 0);
    // The probes sit on the edges of the frames. The area frame starts at x 9, where its keyed
    // corner leaves the background, and ends at 104. The move frame covers rows 6 to 38. A hit at
    // x 409 can only come from the area frame, as a move frame on that cell would start at 410.
    const Probe probes[] = {
        {9, 5, 0x0001},    {10, 5, area},   {9 + 95, 5, area},  {9 + 96, 5, 0x0001},  // area frame: x 9..104
        {110, 5, 0x0001},  {111, 5, range}, {110 + 95, 37, range},                        // range frame from (110, 5), keyed corner
        {210, 5, 0x0001},  {210, 6, 0x0001}, {211, 6, move}, {250, 38, move}, {250, 39, 0x0001},
        {350, 20, pulse},  {410, 20, area}, {409, 20, area},
        {50, 60, 0x0001},
    };
    for (const Probe& p : probes) EXPECT_EQ(target.Pixels()[p.y * 560 + p.x], p.want) << p.x << "," << p.y;
    EXPECT_EQ(f.Cell(1, 1).OnScreen, 0);
    // The screen point is updated even for a cell that turns out to be off the screen; only the
    // OnScreen flag tells the two apart.
    EXPECT_EQ(f.Cell(1, 1).ScreenX, 950);

    // While the own fighter acts, only the move and formation marks are drawn.
    for (int i = 0; i < 560 * 80; ++i) target.Pixels()[i] = 0x0001;
    f.S1(0).ActionState = 3;
    DrawCellMarks(f, pics, target);
    EXPECT_EQ(target.Pixels()[20 * 560 + 50], 0x0001);
    EXPECT_EQ(target.Pixels()[20 * 560 + 150], 0x0001);
    EXPECT_EQ(target.Pixels()[20 * 560 + 250], move);
    // Cell (4, 0) carries both a move and an area mark. With the area mark suppressed, the move
    // mark that it covered in the first drawing shows.
    EXPECT_EQ(target.Pixels()[20 * 560 + 450], move);
    // Without sheets nothing is drawn and nothing fails.
    BattlePictures empty;
    EXPECT_NO_THROW(DrawCellMarks(f, empty, target));
}

// The own avatar's map, which chooses the kind-26 flag field.
struct CmAvatar : RoleAvatarLink {
    int32_t map = 0;
    int32_t MapId() override { return map; }
};

// Marks of the six flag sheets ("nBArt1" .. "nBArt6"), each case on one cell laid at
// (10, 5): the colour found there names the sheet and the frame column drawn last.
TEST_F(CellMarks, FlagSheetMarks) {
    PictureSearchList none{};
    BattlePictures pics;
    pics.Chip2 = std::make_unique<TMyImage>("Chip2", none);
    pics.Chip2->Picture = CmSheet(8, 0x1000);
    pics.Chip2->FrameCounter = 4;  // map-mark column 4 mod 3 + 1 = 2
    for (int s = 1; s <= 6; ++s) {
        auto& sheet = pics.StatusPictures[static_cast<size_t>(s)];
        sheet = std::make_unique<TMyImage>("nBArt" + std::to_string(s), none);
        // The tint grows with the sheet number, so every pair of sheet and column has its own
        // palette value.
        sheet->Picture = CmSheet(6, static_cast<uint16_t>(0x0400 * s));
    }
    pics.StatusPictures[1]->FrameCounter = 3;  // the array-art column
    auto colour = [&](int sheet, int column) {
        return pics.StatusPictures[static_cast<size_t>(sheet)]->Picture->PixelAt(96 * column + 40, 20);
    };
    CmAvatar avatar;
    role_.SetAvatarLink(&avatar);
    Tqo_ControlForm bar;
    // Declared after the bar so that the scope ends first and the global pointer never refers to a
    // destroyed form.
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t warMap, ownMap, x, y;
        std::function<void(TJq_Fight&)> lay;
        int sheet, column;  // sheet 0: nothing drawn
    };
    // The counts are captured by value, because the returned function is called long after this
    // one has ended. Entry i holds the number of arrays of kind i + 1, so {0, 1, 0, 0} is one
    // array of kind 2.
    auto counts = [](std::array<int32_t, 4> n) { return [n](TJq_Fight& f) { f.Cell(2, 2).FormationCount = n; }; };
    auto noLay = [](TJq_Fight&) {};
    // The array cases fit a walk from kind 4 down to kind 1 in which the last drawing wins and a
    // count of two draws the fifth sheet and ends the walk. Note the two coordinate orders: team
    // flag cells are stored row first, so {70, 20} is x 20, y 70, while the control bar's entries
    // are column first, so {9, 4, 1} is x 9, y 4.
    const std::vector<Case> cases = {
        {"one array of kind 2", 4, 7, 0, 2, 2, counts({0, 1, 0, 0}), 2, 3},
        {"kinds 1 and 3: kind 1 drawn last", 4, 7, 0, 2, 2, counts({1, 0, 1, 0}), 1, 3},
        {"two of kind 4 end the step before kind 1", 4, 7, 0, 2, 2, counts({1, 0, 0, 2}), 5, 3},
        {"two of kind 2 over kind 3", 4, 7, 0, 2, 2, counts({0, 2, 1, 0}), 5, 3},
        {"no array", 4, 7, 0, 2, 2, counts({0, 0, 0, 0}), 0, 0},
        {"kind-26 flag field", 26, 7, 17334, 50, 40, noLay, 6, 3},
        {"kind-26 flag bar over the field", 26, 7, 17336, 58, 37, noLay, 5, 4},
        {"first team's flag cell", 26, 7, 17335, 20, 70, [](TJq_Fight&) { FlagMarks().TeamMarkCells1[3] = {70, 20}; }, 4, 4},
        {"second team's flag cell", 26, 7, 17335, 20, 70, [](TJq_Fight&) { FlagMarks().TeamMarkCells2[7] = {70, 20}; }, 3, 4},
        {"an empty team entry is no cell 0, 0", 26, 7, 17335, 0, 0, noLay, 0, 0},
        {"the field on another own map", 26, 7, 17337, 50, 40, noLay, 0, 0},
        {"the field in another kind", 19, 7, 17334, 50, 40, noLay, 0, 0},
        {"kind-14 mark of list 1 on 1736603", 14, 1736603, 0, 9, 4,
         [](TJq_Fight& f) { UpdateFightMapMark(f, 9, 4, 1, 41131, 0); }, 5, 2},
        {"kind-14 mark of list 2 on 1739700 names its sheet", 14, 1739700, 0, 9, 4,
         [](TJq_Fight& f) { UpdateFightMapMark(f, 9, 4, 2, 6, 0); }, 6, 2},
        {"list 1 on 1739700 draws nothing", 14, 1739700, 0, 9, 4,
         [](TJq_Fight& f) { UpdateFightMapMark(f, 9, 4, 1, 6, 0); }, 0, 0},
        {"a sheet number beyond 6 draws nothing", 14, 1739700, 0, 9, 4,
         [](TJq_Fight& f) { UpdateFightMapMark(f, 9, 4, 2, 7, 0); }, 0, 0},
        {"a cell the control bar marks on 211200", 14, 211200, 0, 9, 4,
         [&](TJq_Fight&) { bar.Counters.SlotBlocks[0][6] = {9, 4, 1}; }, 1, 3},
        {"the bar's mark mode 2 takes the fifth sheet", 14, 211200, 0, 9, 4,
         [&](TJq_Fight&) { bar.Counters.SlotBlocks[0][6] = {9, 4, 1}, bar.Counters.VerseShown = 2; }, 5, 3},
        {"the bar's marks in another kind", 4, 211200, 0, 9, 4,
         [&](TJq_Fight&) { bar.Counters.SlotBlocks[0][6] = {9, 4, 1}; }, 0, 0},
    };
    Tqo_PlainPic target;
    target.SetSize(200, 60);
    for (const Case& c : cases) {
        TJq_Fight& f = Enter(c.kind, c.warMap);
        // This has to follow Enter, which resets the flag marks; set earlier, the step would be 0
        // again when drawing.
        FlagMarks().FlagStep = 4;  // the flag column
        avatar.map = c.ownMap;
        f.GridSize = 100;
        f.ViewX = f.ViewY = 0;
        f.Flags(c.x, c.y).Passable = 1;
        f.Cell(c.x, c.y).BaseX = 10, f.Cell(c.x, c.y).BaseY = 5;
        c.lay(f);
        for (int i = 0; i < 200 * 60; ++i) target.Pixels()[i] = 0x0001;
        DrawCellMarks(f, pics, target);
        const uint16_t want = c.sheet ? colour(c.sheet, c.column) : uint16_t{0x0001};
        // With the cell at (10, 5), pixel (50, 25) is point (40, 20) of the frame, the same point
        // that the colour lookup samples.
        EXPECT_EQ(target.Pixels()[25 * 200 + 50], want) << c.what;
        // The record lives on into the next case: take the cell and the marks away.
        f.Flags(c.x, c.y).Passable = 0;
        f.Cell(c.x, c.y) = GridCell{};
        for (int32_t list = 1; list <= 2; ++list)
            while (f.MarkCount(list) > 0) {
                // The last argument 1 removes a mark where 0 adds one. Taking entry 0 each time
                // empties the list, as every removal shortens it; the loop ends only because
                // column and row name an existing mark.
                const MapMark& mark = f.Mark(list, 0);
                UpdateFightMapMark(f, static_cast<uint8_t>(mark.Column), static_cast<uint8_t>(mark.Row),
                                   static_cast<uint8_t>(list), 0, 1);
            }
        FlagMarks() = TeamFlagMarks{};
        bar.Counters = EventCounters{};
    }
    // The role holds a pointer to a local object, so it must be cleared before the avatar goes out
    // of scope.
    role_.SetAvatarLink(nullptr);
    // A battle's entry forgets the flags of the battle before.
    FlagMarks().TeamMarkCells1[0] = {70, 20};
    Enter(26, 7);
    EXPECT_EQ(FlagMarks().FlagStep, 0);
    EXPECT_EQ(FlagMarks().TeamMarkCells1[0][0], 0);
}

// The control bar's four mark lists by map: 211200 the first, 1713300 the second, 211400
// the third in the bar's mode 0 and, in mode 1, the fourth too while the mark game runs or
// at most 11 whole seconds after its stamp. An entry marks its cell only with its flag.
TEST_F(CellMarks, TheControlBarMarksCellsByMapListAndMode) {
    TJq_Fight& f = Enter(14, 211200);
    // Asked before any form is installed: without a control bar no cell is marked, and the
    // question must not fail.
    EXPECT_FALSE(IsControlMarkedCell(f, 4, 9, 0)) << "no control bar";
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    struct Case {
        int32_t map;
        size_t list;
        uint8_t flag, mode, running;
        uint32_t age;
        bool marked;
    } cases[] = {
        {211200, 0, 1, 0, 0, 0, true},       {211200, 0, 0, 0, 0, 0, false},     {211200, 1, 1, 0, 0, 0, false},
        {1713300, 1, 1, 0, 0, 0, true},      {1713300, 0, 1, 0, 0, 0, false},    {211400, 2, 1, 0, 0, 0, true},
        {211400, 2, 1, 1, 0, 0, true},       {211400, 2, 1, 2, 0, 0, false},     {211400, 3, 1, 0, 0, 0, false},
        {211400, 3, 1, 1, 0, 11999, true},   {211400, 3, 1, 1, 0, 12000, false}, {211400, 3, 1, 1, 1, 60000, true},
        {1713400, 0, 1, 0, 0, 0, false},
    };
    // Larger than the greatest age in the table, 60000, so the unsigned subtraction below cannot
    // wrap around.
    const uint32_t now = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map << " list " << c.list << " mode " << int{c.mode} << " age " << c.age);
        bar.Counters = EventCounters{};
        bar.Counters.SlotBlocks[c.list][14] = {9, 4, c.flag};
        bar.Counters.VerseShown = c.mode;
        bar.Counters.VerseDone = c.running;
        // The age is in milliseconds and is cut to whole seconds: 11999 counts as 11 and still
        // marks the cell, 12000 counts as 12 and does not. While the game runs the age has no
        // influence, as the case with 60000 shows.
        bar.Counters.VerseTick = now - c.age;
        f.WarMapId = c.map;
        // The function takes the row before the column, the reverse of the stored entry {9, 4}.
        // The second check swaps the two and must find nothing.
        EXPECT_EQ(IsControlMarkedCell(f, 4, 9, now), c.marked);
        EXPECT_FALSE(IsControlMarkedCell(f, 9, 4, now)) << "column and row are not swapped";
    }
}

// Kind 19: map 17340's upper teleport row shows only while both of its gate fighters are
// gone, and a war skill's large creature covers the cells within its radius with the frame
// of its sheet ("twelve_" 6 holds frames 12-21), drawn 50 left of and 380 above the cell.
TEST_F(CellMarks, TheGateRowAndTheLargeCreaturesOfAWarField) {
    PictureSearchList none{};
    BattlePictures pics;
    pics.Chip2 = std::make_unique<TMyImage>("Chip2", none);
    pics.Chip2->Picture = CmSheet(8, 0x1000);
    const uint16_t special = pics.Chip2->Picture->PixelAt(96 * 4 + 40, 20);
    CmAvatar avatar;
    role_.SetAvatarLink(&avatar);
    avatar.map = 17340;
    Tqo_PlainPic target;
    target.SetSize(200, 420);
    // Makes exactly one cell passable for the drawing and takes that away afterwards, so a cell
    // from an earlier call can't paint into a later picture.
    auto drawOne = [&](TJq_Fight& f, int32_t x, int32_t y, int32_t baseY) {
        f.GridSize = 100;
        f.ViewX = f.ViewY = 0;
        for (int i = 0; i < 200 * 420; ++i) target.Pixels()[i] = 0x0001;
        f.Flags(x, y).Passable = 1;
        f.Cell(x, y).BaseX = 60, f.Cell(x, y).BaseY = baseY;
        DrawCellMarks(f, pics, target);
        f.Flags(x, y).Passable = 0;
    };
    struct Gate {
        int32_t first, second;
        bool shown;
    };
    // A value of -1 stands for a gate fighter that is gone. One remaining fighter in either slot
    // is enough to hide the row.
    for (const Gate g : {Gate{-1, -1, true}, Gate{4, -1, false}, Gate{-1, 9, false}}) {
        TJq_Fight& f = Enter(19, 7);
        jq_.GateFighters[6] = g.first, jq_.GateFighters[7] = g.second;
        drawOne(f, 58, 33, 5);
        EXPECT_EQ(target.Pixels()[25 * 200 + 99], g.shown ? special : uint16_t{0x0001}) << g.first << "," << g.second;
    }

    // Three frames of 194 x 410, frame c in colour 0x2000 + c.
    const int w = 194 * 3, h = 410;
    std::vector<uint8_t> idx(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) idx[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(x / 194 + 1);
    const std::string entry = RlePictureEntry(w, h, {0, 0x2000, 0x2001, 0x2002}, PackRleRows(w, h, idx));
    auto sheet = std::make_unique<Tqo_Mem8bit>();
    sheet->LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
    // The raw pointer is kept because ownership moves to the effect table. It lets each case
    // confirm that entering a battle has left the picture in place, without which the empty
    // results would prove nothing.
    const Tqo_Mem8bit* frames = sheet.get();
    FightEffects().Pictures[44] = std::move(sheet);
    // The war receiver's record, laid after the battle's entry (which empties them).
    auto lay = [](int32_t kind, int32_t frame) {
        WarEffectSlot& creature = WarMode().WarEffectSlots[1];
        creature.NpcKind = kind, creature.X = 12, creature.Y = 10, creature.Value = 1;
        WarMode().WarEffectRandom[0] = frame;
    };
    struct Cell {
        int32_t x, y, kind, frame;
        uint16_t want;
    };
    // Frame 14 is the third of the sheet's frames 12 to 21, so it shows column 2 in colour 0x2002;
    // frame 42 is outside the sheet and draws nothing. Cells one step away, diagonals included,
    // are covered, while (14, 10) and (12, 8) at two steps are not.
    const Cell cells[] = {{13, 11, 60267, 14, 0x2002}, {11, 9, 60267, 14, 0x2002}, {14, 10, 60267, 14, 0x0001},
                          {12, 8, 60267, 14, 0x0001},  {13, 11, 60267, 42, 0x0001}, {13, 11, 60269, 14, 0x0001}};
    for (const Cell& c : cells) {
        TJq_Fight& f = Enter(19, 7);
        ASSERT_EQ(EffectPicture(44), frames);
        lay(c.kind, c.frame);
        drawOne(f, c.x, c.y, 400);
        // (60 - 50 + 10, 400 - 380 + 20) inside the frame; left of it nothing.
        EXPECT_EQ(target.Pixels()[40 * 200 + 20], c.want) << c.x << "," << c.y << " kind " << c.kind << " frame " << c.frame;
        // The frame's left edge is at 60 - 50 = 10, so x 9 is the last column that has to stay
        // background.
        EXPECT_EQ(target.Pixels()[40 * 200 + 9], 0x0001) << c.x << "," << c.y;
    }
    role_.SetAvatarLink(nullptr);
}

// The cursor names the item lying on its cell, and on map 1736603 of kind 14 the item a
// mark of the second map-mark list stands for, in yellow above the cell.
TEST_F(CellMarks, TheCursorNamesTheItemOfItsCellAndOfAMapMark) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    ItemTableScope items(29000);
    items.Add(30001, 1, "令牌");
    items.Add(30002, 1, "金创药");
    BattlePictures pics;
    Tqo_PlainPic target;
    target.SetSize(300, 100);
    // The yellow pixels of the band above the cell at (100, 60).
    auto yellowAbove = [&] {
        int n = 0;
        for (int y = 45; y < 60; ++y)
            for (int x = 0; x < 300; ++x) n += target.Pixels()[y * 300 + x] == 0xFFE0;
        return n;
    };
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t map;
        uint16_t object;
        bool mark;
        const char* name;  // the name shown, null: none
    };
    const std::vector<Case> cases = {
        {"item on the cell", 4, 7, 30002, false, "金创药"},
        {"map mark of 1736603", 14, 1736603, 0, true, "令牌"},
        {"the mark on another map", 14, 1736604, 0, true, nullptr},
        {"the mark in another kind", 4, 1736603, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Enter(c.kind, c.map);
        f.ViewX = f.ViewY = 0;
        f.Flags(3, 2).Passable = 1;
        GridCell& cell = f.Cell(3, 2);
        // The screen point and the visible flag are normally filled while the marks are drawn.
        // That step is not run here, so they are set by hand.
        cell.ScreenX = 100, cell.ScreenY = 60, cell.OnScreen = 1;
        cell.ObjectId = c.object;
        // For this list the value passed with the mark is the number of the item to name, here
        // 30001.
        if (c.mark) UpdateFightMapMark(f, 3, 2, 2, 30001, 0);
        f.SelectedCellX = 3, f.SelectedCellY = 2;
        for (int i = 0; i < 300 * 100; ++i) target.Pixels()[i] = 0x0001;
        DrawCellCursor(f, pics, target);
        if (!c.name) {
            EXPECT_EQ(yellowAbove(), 0) << c.what;
            continue;
        }
        const ByteString name(c.name);
        // The name is centred on the cell's middle, 48 pixels right of its left edge, at 8 pixels
        // per byte: a name of 4 bytes would start at 148 - 16 = 132.
        const int32_t left = 100 + 48 - 4 * static_cast<int32_t>(name.size());
        const TextInk ink = SmallTextInk(name);
        // A name without ink would let the pixel loop pass without checking anything.
        ASSERT_FALSE(ink.ink.empty());
        for (const auto& [dx, dy] : ink.ink) EXPECT_EQ(target.Pixels()[(45 + dy) * 300 + left + dx], 0xFFE0) << c.what;
        // Together with the loop this makes the match exact: every ink pixel is yellow, and no
        // other pixel of the band is.
        EXPECT_EQ(yellowAbove(), static_cast<int>(ink.ink.size())) << c.what;
    }
}

}  // namespace
}  // namespace qc::test
