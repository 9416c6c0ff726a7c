// The camera's placement operations: ring search, formation reservations, the building
// grids' reach window and short path, and the sub-cell snap.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/services/layout_grid_service.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// A building grid whose cells are points of their own (cell = point), with chosen
// blocked cells; it counts the cell tests, so a test can see that no search ran.
struct FakeBuildGrid final : LayoutGridService {
    std::set<std::pair<int32_t, int32_t>> blocked;
    int32_t tests = 0;
    bool IsCellBlocked(bool, int32_t x, int32_t y) override {
        ++tests;
        return x < 0 || y < 0 || x > 299 || y > 299 || blocked.count({x, y}) != 0;
    }
    Cell PointToCell(bool, int32_t x, int32_t y) override { return {x / 16, y / 16}; }
    Cell CellToPoint(bool, int32_t x, int32_t y) override { return {x * 16, y * 16}; }
};

class FreeCellsTest : public WorldTest {
protected:
    FreeCellsTest() { context.layoutGrid.Set(&grid); }
    void BlockSquare(int32_t cx, int32_t cy, int32_t radius) {
        for (int32_t c = cx - radius; c <= cx + radius; ++c)
            for (int32_t r = cy - radius; r <= cy + radius; ++r) scene.blocked.insert({c, r});
    }
    FakeBuildGrid grid;
};

TEST_F(FreeCellsTest, FollowerPlaceMovesToTheFirstFreeCellOfTheNearestRing) {
    MakeOwn(1, 7, 4000, 4000);
    const struct {
        const char* what;
        int32_t mode;
        int32_t blockRadius;  // rings blocked around the place (0: none)
        bool ok;
        int32_t x, y;  // expected place
    } cases[] = {
        // (200, 200) lies 8 px into cell (12, 12) of 16 px: ring 1's first cell is (11, 11).
        {"free cell still moves to ring 1's top-left", 0, 0, true, 11 * 16 + 8, 11 * 16 + 8},
        {"rings 1 and 2 blocked: ring 3's top-left", 0, 2, true, 9 * 16 + 8, 9 * 16 + 8},
        {"scene map: 20 px cells", 1, 0, true, 9 * 20 + 0, 9 * 20 + 0},
        {"interior: unchanged and true", 8, 0, true, 200, 200},
    };
    for (const auto& c : cases) {
        scene.mode = c.mode;
        scene.blocked.clear();
        const int32_t cell = c.mode == 1 ? 20 : 16;
        if (c.blockRadius) BlockSquare(200 / cell, 200 / cell, c.blockRadius);
        uint16_t x = 200, y = 200;
        EXPECT_EQ(camera->SnapToFreeCell(x, y, 50), c.ok) << c.what;
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

TEST_F(FreeCellsTest, BlockedUpToRingFiftyLeavesThePlace) {
    MakeOwn(1, 7, 4000, 4000);
    BlockSquare(100, 100, 50);
    uint16_t x = 1605, y = 1610;
    EXPECT_FALSE(camera->SnapToFreeCell(x, y, 50));
    EXPECT_EQ(x, 1605);
    EXPECT_EQ(y, 1610);
}

TEST_F(FreeCellsTest, AnotherCharactersWalkTargetCountsAsTaken) {
    MakeOwn(1, 7, 4000, 4000);
    Tqo_Man& other = MakeMan(2, 7, 11 * 16, 11 * 16);
    other.TargetX = 11 * 16 + 3;
    other.TargetY = 11 * 16 + 3;
    uint16_t x = 200, y = 200;
    ASSERT_TRUE(camera->SnapToFreeCell(x, y, 50));
    EXPECT_EQ(x / 16, 12);  // (12, 11): the ring's second cell
    EXPECT_EQ(y / 16, 11);
}

TEST_F(FreeCellsTest, FormationReservesCellsSoMembersNeverShareOne) {
    MakeOwn(1, 7, 800, 800);  // cell (50, 50): grid origin (0, 0)
    camera->BuildGridAroundOwnAvatar();
    EXPECT_EQ(camera->OriginColumn, 0);
    EXPECT_EQ(camera->Grid[50][50], Tqo_MapCtrl::kCellFree) << "the own avatar stays unmarked";
    uint16_t x1 = 900, y1 = 900, x2 = 901, y2 = 902;
    EXPECT_TRUE(camera->PlaceInFormation(x1, y1, 50));
    EXPECT_EQ(x1, 900);
    EXPECT_EQ(camera->Grid[900 / 16][900 / 16], Tqo_MapCtrl::kCellReserved);
    // The same cell again: the first free cell of ring 1, keeping the offset in the cell.
    EXPECT_TRUE(camera->PlaceInFormation(x2, y2, 50));
    EXPECT_EQ(x2, (56 - 1) * 16 + 901 % 16);
    EXPECT_EQ(y2, (56 - 1) * 16 + 902 % 16);
    EXPECT_EQ(camera->Grid[55][55], Tqo_MapCtrl::kCellReserved);
    // A place off the grid stays and touches nothing.
    uint16_t far_x = 4000, far_y = 4000;
    EXPECT_TRUE(camera->PlaceInFormation(far_x, far_y, 50));
    EXPECT_EQ(far_x, 4000);
    EXPECT_EQ(far_y, 4000);
}

TEST_F(FreeCellsTest, SubCellSnap) {
    // Free sub-cell: unchanged.
    int32_t x = 100, y = 100;
    camera->SnapToFreeSubCell(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    // Every neighbour up to distance 3 blocked except (0, 3).
    BlockSquare(6, 6, 3);
    scene.blocked.erase({6, 9});
    camera->SnapToFreeSubCell(x, y);
    EXPECT_EQ(x, 6 * 16 + 8);
    EXPECT_EQ(y, 9 * 16 + 8);
    // Nothing free: the point stays.
    scene.blocked.insert({6, 9});
    x = 100, y = 100;
    camera->SnapToFreeSubCell(x, y);
    EXPECT_EQ(x, 100);
}

TEST_F(FreeCellsTest, BuildingGridShortPath) {
    scene.mode = 6;
    // 28 apart in one coordinate: false without a single cell test.
    EXPECT_FALSE(camera->CanWalkBetween(10, 10, 10, 38));
    EXPECT_EQ(grid.tests, 0);
    EXPECT_TRUE(camera->CanWalkBetween(10, 10, 10, 10));
    EXPECT_TRUE(camera->CanWalkBetween(10, 10, 15, 30));
    // A wall across the whole window with one gap, then closed.
    for (int32_t v = 0; v < 60; ++v) grid.blocked.insert({20, v});
    grid.blocked.erase({20, 3});
    EXPECT_TRUE(camera->CanWalkBetween(10, 10, 10, 30)) << "around through the gap";
    grid.blocked.insert({20, 3});
    EXPECT_FALSE(camera->CanWalkBetween(10, 10, 10, 30));
    EXPECT_FALSE(camera->CanWalkBetween(10, 20, 10, 30)) << "a blocked end";
}

TEST_F(FreeCellsTest, ReachableCellOnTheBuildingGrid) {
    scene.mode = 8;
    // Six cells away in one coordinate: unchanged, false.
    uint16_t x = 16 * 16, y = 10 * 16;
    EXPECT_FALSE(camera->SnapToReachableCell(x, y, 10 * 16, 10 * 16));
    EXPECT_EQ(x, 16 * 16);
    // Reachable in the window: unchanged, true.
    x = 13 * 16, y = 10 * 16;
    EXPECT_TRUE(camera->SnapToReachableCell(x, y, 10 * 16, 10 * 16));
    EXPECT_EQ(x, 13 * 16);
    // Walled off: moves to the nearest labelled cell, (13, 10): du = -2.
    for (int32_t v = 0; v < 20; ++v) grid.blocked.insert({13, v});
    grid.blocked.erase({13, 10});
    for (int32_t v = 0; v < 20; ++v) grid.blocked.insert({14, v});
    x = 15 * 16, y = 10 * 16;
    EXPECT_TRUE(camera->SnapToReachableCell(x, y, 10 * 16, 10 * 16));
    EXPECT_EQ(x, 15 * 16 - 2 * 16);
    EXPECT_EQ(y, 10 * 16 - 2 * 16);
}

}  // namespace
}  // namespace qc::test
