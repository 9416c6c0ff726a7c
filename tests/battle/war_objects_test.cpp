// War objects on a war ground and the large units: building from scene elements, blocked
// footprints, hover and range marks, target choice with its random draw, start cells,
// goals and hit cells.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/not_built.h"
#include "battle/war_objects.h"
#include "support/log_lines.h"

namespace qc::test {
namespace {

// The screen point becomes cell (px / 10, py / 10); blocked cells are collected.
struct WarGridFixture {
    struct Link : WarGridLink {
        std::set<std::pair<int32_t, int32_t>> blocked;
        WarCell ScreenPointToCell(int32_t px, int32_t py) override { return WarCell{px / 10, py / 10}; }
        int32_t NpcIndexOf(uint16_t npc) override { return npc == 0 ? 0 : npc - 50000; }
        void BlockCell(int32_t x, int32_t y) override { blocked.insert({x, y}); }
    } link;
    std::set<std::pair<int32_t, int32_t>>& blocked = link.blocked;
};

// An element at cell (cx, cy) with width 12 and height 15: kinds without their own offsets
// get offsets (0, 0), so their computed cell is (cx, cy).
WarElement WarAt(const char* name, int32_t cx, int32_t cy) { return WarElement{name, cx * 10, cy * 10, 12, 15}; }

TEST(WarObjectsTest, BuildsObjectsBlocksFootprintsAndSkipsElementsThatAreNotNumbers) {
    WarGridFixture g;
    WarObjectTable t;
    t.Build(8, 990000, 0, 0,
            {WarAt("5101", 1, 1), WarAt("abc", 2, 2), WarAt("3202", 40, 41), WarAt("", 3, 3), WarAt("1300", 4, 4),
             WarAt("9107", 26, 5), WarAt("9107", 28, 5), WarAt("7205", 60, 61)},
            g.link);
    EXPECT_EQ(t.WarObjCount, 8);
    const WarObjRd& a = t.Slot(0);
    EXPECT_EQ(a.InUse, 1);
    EXPECT_EQ(a.ElementKind, 101);
    EXPECT_EQ(a.NpcId, 50024);
    EXPECT_EQ(a.ObjectId, 200000000 + 50024);
    EXPECT_EQ(a.NpcIndex, 24);
    EXPECT_EQ(a.CellX, 33);  // the map's fixed anchor replaces the computed cell
    EXPECT_EQ(a.CellY, 31);
    EXPECT_EQ(a.ExtentX, 2);
    EXPECT_EQ(a.ExtentY, 3);
    EXPECT_EQ(t.Slot(1).InUse, 0);  // "abc": skipped, the build goes on
    const WarObjRd& b = t.Slot(2);
    EXPECT_EQ(b.ElementKind, 202);
    EXPECT_EQ(b.NpcId, 0);
    EXPECT_EQ(b.ObjectId, 200000000 + 2 * 100000);
    EXPECT_EQ(b.CellX, 40);
    EXPECT_EQ(b.ExtentX, 1);
    EXPECT_EQ(t.Slot(3).InUse, 0);  // unnamed
    EXPECT_EQ(t.Slot(4).InUse, 0);  // kind 300
    EXPECT_EQ(t.Slot(5).CellX, 20);  // kind 107 left of column 27
    EXPECT_EQ(t.Slot(6).CellX, 40);
    EXPECT_EQ(t.Slot(6).CellY, 32);
    EXPECT_EQ(t.Slot(7).OffsetY, 15 - 35);
    // Blocked: 2 x 3 at (32..33, 29..31), the single cell (40, 41), the two 3 x 2 footprints.
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x = 32; x <= 33; ++x)
        for (int32_t y = 29; y <= 31; ++y) expected.insert({x, y});
    expected.insert({40, 41});
    for (int32_t ax : {20, 40})
        for (int32_t x = ax - 2; x <= ax; ++x)
            for (int32_t y = 31; y <= 32; ++y) expected.insert({x, y});
    expected.insert({t.Slot(7).CellX, t.Slot(7).CellY});
    EXPECT_EQ(g.blocked, expected);
}

TEST(WarObjectsTest, OffsetsPerKind) {
    WarGridFixture g;
    WarObjectTable t;
    std::vector<WarElement> e{{"201", 0, 0, 40, 50}, {"107", 0, 0, 40, 50}, {"205", 0, 0, 41, 50}, {"150", 0, 0, 41, 50}};
    t.Build(8, 990300, 0, 0, e, g.link);
    EXPECT_EQ(t.Slot(0).OffsetX, 20);
    EXPECT_EQ(t.Slot(0).OffsetY, 27);
    EXPECT_EQ(t.Slot(1).OffsetX, 10);
    EXPECT_EQ(t.Slot(1).OffsetY, 7);
    EXPECT_EQ(t.Slot(2).OffsetX, 14);
    EXPECT_EQ(t.Slot(2).OffsetY, 15);
    EXPECT_EQ(t.Slot(3).OffsetY, 35);
    EXPECT_EQ(t.Slot(3).ExtentX, 0);  // no row for kind 150: nothing blocked
    EXPECT_EQ(g.blocked.size(), 2u);  // the two 2xx objects
}

TEST(WarObjectsTest, NotAWarGroundLeavesEverythingEmpty) {
    WarGridFixture g;
    WarObjectTable t;
    t.Build(5, 990000, 0, 0, {WarAt("101", 1, 1)}, g.link);
    EXPECT_EQ(t.WarObjCount, 0);
    EXPECT_EQ(t.FindAt(33, 31), -1);
    WarTargetFighter f;
    f.SightRadius = 50;
    f.MayAttack = 1;
    f.ChaseRadius = 50;
    int32_t d = 0;
    EXPECT_EQ(t.ChooseTarget(f, d, [](int32_t) { return 5; }), -1);
    EXPECT_TRUE(g.blocked.empty());
}

TEST(WarObjectsTest, OverlapsHoverRangeAndAreaMarks) {
    WarGridFixture g;
    WarObjectTable t;
    t.Build(8, 990300, 0, 0, {WarAt("202", 10, 10), WarAt("204", 10, 10), WarAt("203", 12, 10)}, g.link);
    t.Slot(1).Team = 1;
    t.Slot(2).Team = 2;
    EXPECT_EQ(t.FindAt(10, 10), 1);  // the higher slot
    EXPECT_EQ(t.FindAt(11, 10), -1);
    t.UpdateHover(12, 10);
    EXPECT_EQ(t.Slot(2).Hovered, 1);
    EXPECT_EQ(t.Slot(0).Hovered, 0);
    t.MarkInRange(12, 10, 3, 0, true, 1);
    t.MarkInRange(10, 10, 27, 0, true, 1);  // own team: not marked
    EXPECT_EQ(t.Slot(2).InRange, 1);
    EXPECT_EQ(t.Slot(1).InRange, 0);
    t.MarkInRange(12, 10, 4, 0, true, 1);  // another command clears every mark
    EXPECT_EQ(t.Slot(2).InRange, 0);
    t.MarkInRange(12, 10, 2, 1, true, 1);  // the own fighter busy: cleared too
    EXPECT_EQ(t.Slot(2).InRange, 0);
    t.MarkInArea(12, 10, true, 1);
    EXPECT_EQ(t.Slot(2).InArea, 1);
    t.ClearAreaMarks();
    EXPECT_EQ(t.Slot(2).InArea, 0);
}

TEST(WarObjectsTest, TargetChoiceEdgeCases) {
    WarGridFixture g;
    WarObjectTable t;
    t.Build(8, 990300, 0, 0, {WarAt("202", 20, 10), WarAt("204", 10, 20), WarAt("203", 30, 30)}, g.link);
    for (int32_t i = 0; i < 3; ++i) t.Slot(i).Team = 2;
    WarTargetFighter base;
    base.CellX = 10;
    base.CellY = 10;
    base.Team = 1;
    base.SightRadius = 10;
    base.MayAttack = 1;
    base.ChaseRadius = 10;
    std::vector<int32_t> draws;
    auto draw = [&](int32_t n) {
        draws.push_back(n);
        return 1;
    };
    int32_t d = -1;
    WarTargetFighter f = base;
    EXPECT_EQ(t.ChooseTarget(f, d, draw), 1);  // both at exactly 10: the later slot
    EXPECT_EQ(d, 10);
    EXPECT_EQ(f.TargetKind, 4);
    f = base;
    f.ChaseRadius = 9;
    EXPECT_EQ(t.ChooseTarget(f, d, draw), -1);
    EXPECT_TRUE(draws.empty());

    // Nothing in sight, a remembered intact object: chosen unless the draw of 9 is 0.
    f = base;
    f.SightRadius = 5;
    f.TargetIndex = 2;
    f.TargetKind = 4;
    EXPECT_EQ(t.ChooseTarget(f, d, draw), 2);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(draws, std::vector<int32_t>{9});
    f.TargetIndex = 2;
    EXPECT_EQ(t.ChooseTarget(f, d, [](int32_t) { return 0; }), -1);
    // A remembered destroyed object is forgotten.
    t.Slot(2).ObjState = 2;
    EXPECT_EQ(t.ChooseTarget(f, d, draw), -1);
    EXPECT_EQ(f.TargetIndex, -1);
    f = base;
    f.MayAttack = 0;
    EXPECT_EQ(t.ChooseTarget(f, d, draw), -1);
}

TEST(WarObjectsTest, FootprintCellsOutsideTheGridRaise) {
    WarObjectTable t;
    WarGridFixture g;
    EXPECT_THROW(t.MarkFootprint(0, 1, 1, 3, 1, g.link), RangeError);
    EXPECT_THROW(t.MarkFootprint(0, 251, 5, 1, 1, g.link), RangeError);
    EXPECT_THROW(t.MarkFootprint(256, 5, 5, 1, 1, g.link), RangeError);
    g.blocked.clear();
    t.Slot(3).ObjState = 2;
    t.MarkFootprint(3, 5, 5, 2, 2, g.link);  // destroyed: nothing blocked
    EXPECT_TRUE(g.blocked.empty());
    EXPECT_EQ(t.Slot(3).ExtentX, 2);
    EXPECT_THROW(WarObjectId(256, 1), RangeError);
}

// The links' null form (a test double) places every object at cell 0, silently.
TEST(WarObjectsTest, WithoutItsLinksTheBuildPlacesAtCellZero) {
    ResetNotBuiltLog();
    test::LogLines log;
    WarGridLink none;
    WarObjectTable t;
    t.Build(8, 990300, 0, 0, {WarAt("202", 10, 10), WarAt("204", 12, 10)}, none);
    EXPECT_EQ(t.Slot(0).CellX, 0);
    EXPECT_EQ(t.Slot(1).NpcIndex, 0);
    EXPECT_EQ(log.Count("not built"), 0);
}

TEST(LargeUnitsTest, StartCellsGoalsAndForeBoxes) {
    struct Row {
        int32_t id, slot, map;
        std::optional<WarCell> cell;
    };
    const std::vector<Row> rows{
        {50001, 5, 990200, WarCell{68, 54}}, {50003, 5, 990300, WarCell{53, 55}}, {50002, 0, 990200, WarCell{35, 37}},
        {50002, 0, 990300, WarCell{27, 34}}, {50002, 1, 990200, WarCell{68, 52}}, {50002, 1, 990300, WarCell{53, 48}},
        {50002, 6, 990200, WarCell{68, 55}}, {50002, 7, 990300, WarCell{53, 53}}, {50002, 8, 990200, WarCell{35, 48}},
        {50002, 3, 990300, WarCell{27, 37}}, {50002, 9, 990200, std::nullopt},   {50004, 0, 990200, std::nullopt},
        {50001, 0, 990000, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id * 100 + r.slot);
        EXPECT_EQ(LargeUnitStartCell(r.id, r.slot, r.map), r.cell);
    }
    EXPECT_THROW(LargeUnitStartCell(50001, 250, 990200), RangeError);
    EXPECT_THROW(LargeUnitStartCell(50001, 249, 990200), RangeError);  // y 298 leaves the grid

    struct Aim {
        LargeUnitAim in;
        int32_t goalY;
    };
    const std::vector<Aim> aims{
        {{50001, 40, 3, 1, 20, 20}, 28}, {{50003, 40, 3, 4, 20, 20}, 23}, {{50002, 40, 3, 2, 20, 20}, 28},
        {{50002, 30, 3, 1, 20, 20}, 12}, {{50002, 30, 3, 4, 20, 20}, 28}, {{50002, 30, 3, 1, 20, 7}, 99},
        {{50002, 37, 3, 1, 20, 20}, 99}, {{50001, 40, -1, 1, 20, 20}, 99}, {{50001, 40, 3, 3, 20, 20}, 99},
    };
    for (const Aim& a : aims) {
        int32_t gx = -5, gy = 99;
        AimLargeUnit(a.in, gx, gy);
        EXPECT_EQ(gx, a.in.CellX);
        EXPECT_EQ(gy, a.goalY);
    }
    int32_t gx = -5, gy = 99;
    AimLargeUnit({50004, 40, 3, 1, 20, 20}, gx, gy);
    EXPECT_EQ(gx, -5);
    EXPECT_THROW(AimLargeUnit({50001, 40, 3, 1, 250, 20}, gx, gy), RangeError);

    EXPECT_TRUE(IsInLargeUnitForeBox(50002, 3, 10, 10, 2, 3, 12, 13));
    EXPECT_FALSE(IsInLargeUnitForeBox(50002, 3, 10, 10, 2, 3, 13, 13));
    EXPECT_FALSE(IsInLargeUnitForeBox(50002, 1, 10, 10, 2, 3, 10, 10));
    EXPECT_FALSE(IsInLargeUnitForeBox(50001, 0, 10, 10, 2, 3, 10, 10));
}

TEST(LargeUnitsTest, HitCellsAsWholeSets) {
    auto cells = [](int32_t id, int32_t slot, int32_t facing) {
        std::set<std::pair<int32_t, int32_t>> s;
        for (int32_t dx = -30; dx <= 30; ++dx)
            for (int32_t dy = -30; dy <= 30; ++dy)
                if (IsLargeUnitHitCell(id, slot, facing, dx, dy)) s.insert({dx, dy});
        return s;
    };
    // 50002 in slot 0, facing 5: the five cells (8, 5..9).
    std::set<std::pair<int32_t, int32_t>> fore;
    for (int32_t dy = 5; dy <= 9; ++dy) fore.insert({8, dy});
    EXPECT_EQ(cells(50002, 0, 5), fore);
    // 50002 in slot 1 below facing 2: nothing; from 2 on: (-14, -12..-10).
    EXPECT_TRUE(cells(50002, 1, 1).empty());
    EXPECT_EQ(cells(50002, 1, 6).size(), 3u);
    // 50003 facing 2: only the row for any facing (4 x 4 cells).
    EXPECT_EQ(cells(50003, 0, 2).size(), 16u);
    // 50001 facing 2: the union of its first three rows.
    std::set<std::pair<int32_t, int32_t>> u;
    for (int32_t dx = -20; dx <= -14; ++dx)
        for (int32_t dy = -11; dy <= -8; ++dy) u.insert({dx, dy});
    for (int32_t dx = -21; dx <= -17; ++dx)
        for (int32_t dy = -12; dy <= -10; ++dy) u.insert({dx, dy});
    u.insert({-18, -7});
    u.insert({-17, -7});
    EXPECT_EQ(cells(50001, 0, 2), u);
    EXPECT_TRUE(cells(50001, 0, 0).empty());
    // 50002 in slot 5 facing 3: the four stair rows.
    EXPECT_EQ(cells(50002, 5, 3).size(), 2u + 7u + 4u);  // the middle rows share (10, 4)
    EXPECT_TRUE(cells(50002, 5, 2).empty());
    // Ordinary fighters and the two other large kinds: every cell.
    for (int32_t id : {1, 50004, 50005, 60000}) EXPECT_TRUE(IsLargeUnitHitCell(id, 0, 0, 99, -99));
}

}  // namespace
}  // namespace qc::test
