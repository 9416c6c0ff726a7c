// The own avatar walking on the diamond grids of house interiors (scene mode 8) and
// headquarters (mode 6): a press is planned on the layout engine's walk bits, smoothed to
// waypoints between which the ground is free, and walked leg by leg as the avatar stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "features/housing/housing_handlers.h"
#include "features/housing/uvo_kdraw.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

using WalkPoint = std::pair<int32_t, int32_t>;

class GridWalkTest : public WorldTest {
protected:
    GridWalkTest() {
        context.layoutGrid.Set(&grid);
        SetUpEngine(house);
        SetUpEngine(hq);
        UvoKDraw = &house;
        RudKDraw = &hq;
        scene.mode = 8;
        men->WalkReport = [this](int32_t x, int32_t y) { reports.push_back({x, y}); };
    }
    ~GridWalkTest() override {
        UvoKDraw = savedHouse;
        RudKDraw = savedHq;
    }

    // A 960 x 640 grid seen from map pixel (0, 0): the planner's window then covers cells
    // x 5..32 and y 5..32; those are the floor, everything else blocked.
    static void SetUpEngine(TLayoutEngine& e) {
        e.Groups.clear();
        e.Create();
        e.GridW = 960;
        e.GridH = 640;
        for (int32_t x = 5; x <= 32; ++x)
            for (int32_t y = 5; y <= 32; ++y) e.SetWalkCell(x, y, false);
    }
    TLayoutEngine& Engine() { return scene.mode == 8 ? static_cast<TLayoutEngine&>(house) : hq; }
    // The middle of a cell's diamond, in map pixels.
    WalkPoint Middle(int32_t x, int32_t y) {
        const layout_grid::Point p = Engine().CellToMapPoint(x, y);
        return {p.x, p.y + 16};
    }
    // A wall across column x from row `top` to row `bottom`.
    void Wall(int32_t x, int32_t top, int32_t bottom) {
        for (int32_t y = top; y <= bottom; ++y) Engine().SetWalkCell(x, y, true);
    }
    // The straight line between two map points is free at 6-pixel steps.
    bool LineFree(WalkPoint a, WalkPoint b) {
        const int64_t dx = b.first - a.first, dy = b.second - a.second;
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        for (int64_t s = 6; s <= n; s += 6)
            if (Engine().IsPointBlocked(static_cast<int32_t>(a.first + dx * s / n),
                                        static_cast<int32_t>(a.second + dy * s / n)))
                return false;
        return true;
    }
    // The point 6 pixels (along the longer axis) past `stop` on the line from `a` to `b` is
    // blocked.
    bool NextStepBlocked(WalkPoint a, WalkPoint b, WalkPoint stop) {
        const int64_t dx = b.first - a.first, dy = b.second - a.second;
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        const int64_t s = (std::llabs(dx) >= std::llabs(dy) ? std::llabs(stop.first - a.first)
                                                             : std::llabs(stop.second - a.second)) + 6;
        return Engine().IsPointBlocked(static_cast<int32_t>(a.first + dx * s / n),
                                       static_cast<int32_t>(a.second + dy * s / n));
    }
    Tqo_Man& Avatar(WalkPoint at) {
        men = std::make_unique<Tqo_ManManager>();
        ManManager = men.get();
        men->WalkReport = [this](int32_t x, int32_t y) { reports.push_back({x, y}); };
        reports.clear();
        return MakeOwn(1, 23001, at.first, at.second);
    }
    void ArriveAndRunFrame() {
        At(now + 60000);
        men->RunFrames();
    }

    HousingLayoutGrid grid;
    TUVO_KDraw house;
    TRud_KDraw hq;
    TUVO_KDraw* savedHouse = UvoKDraw;
    TRud_KDraw* savedHq = RudKDraw;
    std::vector<WalkPoint> reports;
};

TEST_F(GridWalkTest, PressesThatNeedNoPlanWalkOnceOrNotAtAll) {
    struct Case {
        const char* what;
        int32_t mode;
        bool houseEngine;  // false: no house engine
        bool wall;         // column 20 blocked across rows 5..32
        WalkPoint from, to;
        bool walks;        // one walk to `to` (else a stop where the straight line ends)
    };
    const std::vector<Case> cases = {
        {"the avatar's own cell", 8, true, false, {18, 18}, {18, 18}, true},
        {"a free straight line (house)", 8, true, false, {15, 18}, {25, 12}, true},
        {"a free straight line (headquarters)", 6, true, false, {15, 18}, {25, 12}, true},
        {"the headquarters grid without a house engine", 6, false, false, {15, 18}, {25, 12}, true},
        {"a target shut off by a wall: as far as the line is free", 8, true, true, {15, 18}, {25, 18}, false},
        {"a target off the window: as far as the line is free", 8, true, false, {15, 18}, {60, 18}, false},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        SetUpEngine(house);
        SetUpEngine(hq);
        UvoKDraw = c.houseEngine ? &house : nullptr;
        if (c.wall) Wall(20, 0, 299);
        const WalkPoint from = Middle(c.from.first, c.from.second);
        const WalkPoint to = Middle(c.to.first, c.to.second);
        Avatar(from);
        men->PlanWalkGrid(to.first, to.second);
        EXPECT_EQ(men->WalkLeg, -1) << c.what;
        if (c.walks) {
            EXPECT_EQ(reports, std::vector<WalkPoint>{to}) << c.what;
        } else {
            // The farthest free point toward the target: free itself, the next step not.
            ASSERT_EQ(reports.size(), 1u) << c.what;
            const WalkPoint stop = reports[0];
            EXPECT_NE(stop, to) << c.what;
            EXPECT_FALSE(Engine().IsPointBlocked(stop.first, stop.second)) << c.what;
            EXPECT_TRUE(LineFree(from, stop)) << c.what;
            EXPECT_TRUE(NextStepBlocked(from, to, stop)) << c.what;
        }
    }
}

TEST_F(GridWalkTest, APressBehindAWallWalksEachWaypointAsTheAvatarStops) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t wallTop, wallBottom;
    };
    // A wall across column 20; the way round goes past its open end.
    const std::vector<Case> cases = {
        {"house, round the lower end", 8, 5, 26},
        {"house, round the upper end", 8, 11, 32},
        {"headquarters", 6, 5, 26},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        SetUpEngine(house);
        SetUpEngine(hq);
        Wall(20, c.wallTop, c.wallBottom);
        const WalkPoint from = Middle(15, 18), to = Middle(25, 18);
        Avatar(from);
        men->PlanWalkGrid(to.first, to.second);
        ASSERT_EQ(men->WalkLeg, 1) << c.what;
        const std::vector<GridPoint> waypoints = men->WalkWaypoints;
        ASSERT_GE(waypoints.size(), 2u) << c.what;
        EXPECT_EQ(WalkPoint(waypoints.back().x, waypoints.back().y), to) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        // While the avatar walks nothing more happens.
        men->FollowWalkPlan();
        EXPECT_EQ(reports.size(), 1u) << c.what;
        for (size_t leg = 1; leg <= waypoints.size() && men->WalkLeg != -1; ++leg) ArriveAndRunFrame();
        EXPECT_EQ(men->WalkLeg, -1) << c.what;
        ASSERT_EQ(reports.size(), waypoints.size()) << c.what;
        // Every leg, from the avatar's place on, runs over free ground and no waypoint is
        // walked twice.
        WalkPoint at = from;
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i], WalkPoint(waypoints[i].x, waypoints[i].y)) << c.what << ": leg " << i;
            EXPECT_TRUE(LineFree(at, reports[i])) << c.what << ": leg " << i;
            EXPECT_NE(at, reports[i]) << c.what << ": leg " << i;
            at = reports[i];
        }
        ArriveAndRunFrame();
        EXPECT_EQ(reports.size(), waypoints.size()) << c.what;  // the plan is over
    }
}

}  // namespace
}  // namespace qc::test
