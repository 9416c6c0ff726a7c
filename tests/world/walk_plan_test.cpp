// The own avatar's walk planning: a click cut into straight legs around walls, each leg
// reported, the next one walked once the avatar stands, and the race-map refusal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/walk_reports.h"
#include "world/mav_itemnpc.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

using Point = std::pair<int32_t, int32_t>;

struct RacingOwnCharacter final : OwnCharacterService {
    bool racing = false;
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t OwnId() override { return 1; }
    bool InHorseRace() override { return racing; }
};

class WalkPlanTest : public WorldTest {
protected:
    WalkPlanTest() {
        context.ownCharacter.Set(&racer);
    }

    // A wall of blocked cells in column `col` from row `top` to row `bottom`.
    void Wall(int32_t col, int32_t top, int32_t bottom) {
        for (int32_t r = top; r <= bottom; ++r) scene.blocked.insert({col, r});
    }
    // Lets the avatar finish its leg: far enough in time that any leg is walked.
    void ArriveAndRunFrame() {
        At(now + 60000);
        men->RunFrames();
    }
    // Whether a straight run of cells (one of the eight directions) from a to b holds a
    // blocked cell.
    bool RunCrossesWall(GridPoint a, GridPoint b) const {
        const int32_t sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
        for (GridPoint p = a;; p = {p.x + sx, p.y + sy}) {
            if (scene.blocked.count({p.x, p.y})) return true;
            if (p == b) return false;
        }
    }

    RacingOwnCharacter racer;
    std::vector<Point> reports;
    test::WalkReportsTo walkReports_{[this](int32_t x, int32_t y) { reports.push_back({x, y}); }};
};

TEST_F(WalkPlanTest, ClicksThatNeedNoPlanWalkOnceOrNotAtAll) {
    using Cells = std::vector<Point>;
    Cells wall;  // column 15 from row 5 to row 20, in the cells of either grid
    for (int32_t r = 5; r <= 20; ++r) wall.push_back({15, r});
    struct Case {
        const char* what;
        int32_t mode, map;
        bool racing;
        Cells blocked;
        Point click;
        std::vector<Point> reported;  // also where the avatar walks
    };
    // The avatar stands at (200, 200): tile cell (12, 12), scene cell (10, 10).
    const std::vector<Case> cases = {
        {"free cell in plain view (tile)", 0, 9001, false, wall, {230, 150}, {{230, 150}}},
        {"free cell in plain view (scene)", 1, 7001, false, wall, {290, 150}, {{290, 150}}},
        {"the avatar's own cell", 0, 9001, false, wall, {205, 203}, {{205, 203}}},
        {"blocked cell: as far as the line goes (tile)", 0, 9001, false, wall, {250, 200}, {{14 * 16 + 8, 12 * 16 + 8}}},
        {"blocked cell: as far as the line goes (scene)", 1, 7001, false, wall, {310, 205}, {{14 * 20 + 10, 10 * 20 + 10}}},
        {"blocked cell next to the avatar: no walk", 0, 9001, false, {{13, 12}}, {13 * 16 + 4, 12 * 16 + 4}, {}},
        {"race map while not racing: no walk", 0, 6457, false, wall, {230, 150}, {}},
        {"race map while racing", 0, 6457, true, wall, {230, 150}, {{230, 150}}},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        scene.mapId = c.map;
        racer.racing = c.racing;
        scene.blocked = {c.blocked.begin(), c.blocked.end()};
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        reports.clear();
        Tqo_Man& own = MakeOwn(1, 7, 200, 200);
        if (c.mode == 0) men->PlanWalkTileCamera(c.click.first, c.click.second);
        else men->PlanWalkSceneCamera(c.click.first, c.click.second);
        EXPECT_EQ(reports, c.reported) << c.what;
        EXPECT_EQ(men->WalkLeg, -1) << c.what;
        if (c.reported.empty()) {
            EXPECT_EQ(own.Motion, 0) << c.what;
        } else {
            EXPECT_EQ(own.Motion, 1) << c.what;
            EXPECT_EQ(Point(own.TargetX, own.TargetY), c.reported.back()) << c.what;
        }
    }
}

TEST_F(WalkPlanTest, AClickBehindAWallWalksEachTurningPointThenThePixel) {
    struct Case {
        const char* what;
        int32_t mode, cell;
        Point start, click;
        int32_t wallCol, wallTop, wallBottom;
    };
    const std::vector<Case> cases = {
        {"tile map", 0, 16, {200, 200}, {330, 206}, 15, 5, 20},
        {"scene map", 1, 20, {200, 200}, {400, 212}, 14, 4, 18},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        scene.mapId = 7001;
        scene.blocked.clear();
        Wall(c.wallCol, c.wallTop, c.wallBottom);
        reports.clear();
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        Tqo_Man& own = MakeOwn(1, 7, c.start.first, c.start.second);
        if (c.mode == 0) men->PlanWalkTileCamera(c.click.first, c.click.second);
        else men->PlanWalkSceneCamera(c.click.first, c.click.second);
        ASSERT_EQ(men->WalkLeg, 1) << c.what;
        const int32_t turns = static_cast<int32_t>(men->WalkTurns.size());
        ASSERT_GE(turns, 2) << c.what;
        const std::vector<GridPoint> turnsAtPlan = men->WalkTurns;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        // The first leg aims at the middle of turning point 1's cell.
        const GridPoint first = men->WalkTurns[1];
        EXPECT_EQ(reports[0], Point((first.x + men->WalkOriginX) * c.cell + c.cell / 2,
                                    (first.y + men->WalkOriginY) * c.cell + c.cell / 2))
            << c.what;
        // While the avatar walks nothing more happens.
        men->FollowWalkPlan();
        EXPECT_EQ(reports.size(), 1u) << c.what;
        // Each stop walks the next turning point, the last one the clicked pixel.
        for (int32_t leg = 2; leg <= turns && men->WalkLeg != -1; ++leg) ArriveAndRunFrame();
        EXPECT_EQ(men->WalkLeg, -1) << c.what;
        ASSERT_EQ(static_cast<int32_t>(reports.size()), turns) << c.what;
        EXPECT_EQ(reports.back(), c.click) << c.what;
        // The runs between the turning points, and from the last one to the clicked cell,
        // are straight lines of free cells.
        std::vector<GridPoint> cells;
        for (const GridPoint& t : turnsAtPlan) cells.push_back({t.x + men->WalkOriginX, t.y + men->WalkOriginY});
        cells.push_back({c.click.first / c.cell, c.click.second / c.cell});
        for (size_t i = 1; i < cells.size(); ++i) {
            const int32_t dx = std::abs(cells[i].x - cells[i - 1].x), dy = std::abs(cells[i].y - cells[i - 1].y);
            EXPECT_TRUE(dx == 0 || dy == 0 || dx == dy) << c.what << ": run " << i;
            EXPECT_FALSE(RunCrossesWall(cells[i - 1], cells[i])) << c.what << ": run " << i;
        }
        ArriveAndRunFrame();
        EXPECT_EQ(Point(own.X, own.Y), c.click) << c.what;
        EXPECT_EQ(static_cast<int32_t>(reports.size()), turns) << c.what;  // the plan is over
    }
}

struct DeckSea final : SeaService {
    std::vector<Point> deckTargets;
    void RunShips() override {}
    void CollectVisibleShips(int32_t, int32_t, std::vector<VisibleShip>&) override {}
    void WalkDeckTarget(int32_t x, int32_t y) override { deckTargets.push_back({x, y}); }
};

TEST_F(WalkPlanTest, OnTheDeckTheDrawnPositionWalksAndTheBoatManagerIsTold) {
    DeckSea sea;
    context.sea.Set(&sea);
    scene.mode = 0;
    scene.mapId = 7001;
    Wall(14, 4, 18);
    // The map position lies far away: the deck plan starts from the drawn position.
    Tqo_Man& own = MakeOwn(1, 7, 5000, 5000);
    own.Aboard = 1;
    own.DrawnX = 200;
    own.DrawnY = 200;
    men->PlanSail(400, 212);
    ASSERT_EQ(men->WalkLeg, 1);
    ASSERT_GE(men->WalkTurns.size(), 2u);
    const GridPoint first = men->WalkTurns[1];
    const Point firstPoint((first.x + men->WalkOriginX) * 20 + 10, (first.y + men->WalkOriginY) * 20 + 10);
    EXPECT_EQ(sea.deckTargets, (std::vector<Point>{firstPoint}));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Point(own.FromX, own.FromY), Point(200, 200));
    EXPECT_EQ(Point(own.TargetX, own.TargetY), firstPoint);
    EXPECT_EQ(own.Motion, 1);
    // A plain click afterwards walks the map position and is reported again.
    own.Motion = 0;
    men->PlanWalkTileCamera(5010, 5000);
    EXPECT_EQ(sea.deckTargets.size(), 1u);
    EXPECT_EQ(reports, (std::vector<Point>{{5010, 5000}}));
}

TEST_F(WalkPlanTest, ANewClickReplacesThePlanAndAStopOrAMapChangeEndsIt) {
    scene.mode = 0;
    Wall(15, 5, 20);
    MakeOwn(1, 7, 200, 200);
    men->PlanWalkTileCamera(330, 206);
    ASSERT_EQ(men->WalkLeg, 1);
    men->PlanWalkTileCamera(230, 150);
    EXPECT_EQ(men->WalkLeg, -1);
    EXPECT_EQ(reports.back(), Point(230, 150));

    men->PlanWalkTileCamera(330, 206);
    ASSERT_EQ(men->WalkLeg, 1);
    men->OwnAvatar()->StopWalking();
    EXPECT_EQ(men->WalkLeg, -1);

    men->PlanWalkTileCamera(330, 206);
    ASSERT_EQ(men->WalkLeg, 1);
    men->ClearForMapChange();
    men->RecreateOwnAvatar(100, 100);
    EXPECT_EQ(men->WalkLeg, -1);
    const size_t before = reports.size();
    ArriveAndRunFrame();
    EXPECT_EQ(reports.size(), before);
}

// A search goes no farther than four times the window's width and height in moves: 360 on
// the tile map's 51 x 39 cells, 288 on the scene map's 41 x 31. Walls in every even column
// with their gaps at the bottom and the top in turn make a winding corridor from the
// avatar's cell (1, 0); a click at its far end, too many moves away, walks nowhere (the
// straight line ends at once), one still within reach gets its plan.
TEST_F(WalkPlanTest, AClickTooManyMovesAwayAlongTheCorridorIsNotWalked) {
    struct Case {
        const char* what;
        int32_t mode, cell, cols, rows;
        GridPoint click;  // the clicked cell
        int32_t expectLeg;
    };
    const std::vector<Case> cases = {
        {"tile map, 343 moves", 0, 16, 51, 39, {19, 38}, 1},
        {"tile map, 380 moves", 0, 16, 51, 39, {19, 0}, -1},
        {"scene map, 271 moves", 1, 20, 41, 31, {19, 30}, 1},
        {"scene map, 300 moves", 1, 20, 41, 31, {19, 0}, -1},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        scene.mapId = 7001;
        scene.blocked.clear();
        for (int32_t col = 2; col < c.cols - 1; col += 2) {
            if ((col / 2) % 2 == 1) Wall(col, 0, c.rows - 2);
            else Wall(col, 1, c.rows - 1);
        }
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        reports.clear();
        MakeOwn(1, 7, c.cell + c.cell / 2, c.cell / 2);
        const Point click{c.click.x * c.cell + c.cell / 2, c.click.y * c.cell + c.cell / 2};
        if (c.mode == 0) men->PlanWalkTileCamera(click.first, click.second);
        else men->PlanWalkSceneCamera(click.first, click.second);
        EXPECT_EQ(men->WalkLeg, c.expectLeg) << c.what;
        EXPECT_EQ(reports.size(), c.expectLeg == 1 ? 1u : 0u) << c.what;
    }
}

TEST_F(WalkPlanTest, AFollowerStepBeyondTheCentredWindowIsWalkedStraight) {
    struct Case {
        const char* what;
        int32_t mode;
        Point target;
        int32_t expectLeg;  // 1: a plan around the wall; -1: straight
    };
    // The avatar at (200, 200); a wall in column 15 (tile) or 14 (scene) across rows 0-60.
    const std::vector<Case> cases = {
        {"scene step 41 cells away", 1, {200 + 41 * 20, 200}, -1},
        {"scene step 31 rows away", 1, {200, 200 + 31 * 20}, -1},
        {"tile step 51 cells away", 0, {200 + 51 * 16, 200}, -1},
        {"scene step behind the wall", 1, {400, 212}, 1},
        {"tile step behind the wall", 0, {330, 206}, 1},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        scene.blocked.clear();
        Wall(c.mode == 0 ? 15 : 14, 0, 60);
        // The wall ends at row 60: the plans go round its lower end only inside a window
        // that reaches it, so the wall is opened in one cell near the avatar instead.
        scene.blocked.erase({c.mode == 0 ? 15 : 14, c.mode == 0 ? 20 : 16});
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        reports.clear();
        MakeOwn(1, 7, 200, 200);
        if (c.mode == 0) men->PlanWalkTileCentred(c.target.first, c.target.second);
        else men->PlanWalkSceneCentred(c.target.first, c.target.second);
        EXPECT_EQ(men->WalkLeg, c.expectLeg) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        if (c.expectLeg == -1) {
            EXPECT_EQ(reports[0], c.target) << c.what;
        }
        else EXPECT_NE(reports[0], c.target) << c.what;
    }
}

// A resource area of the world-object table blocks the tiles of its footprint for the own
// avatar's walk in the tile camera window: a click beyond it walks only as far as the line
// of free tiles goes; once the area is gone the click walks straight there.
TEST_F(WalkPlanTest, AResourceAreaBlocksTheTileWalkAcrossItsFootprint) {
    scene.mode = 0;
    scene.mapId = 9001;
    scene.blocked.clear();
    TMav_ItemNpcManager& objects = EnsureItemNpcManager();
    // A mining area (code 59000) at (250, 200): its first footprint covers tiles 15-19 of
    // rows 12 and 13.
    objects.AddResourceArea(59000, 77, 5, 250, 200);
    auto walkFrom200 = [&](int32_t x, int32_t y) {
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        Tqo_Man& own = MakeOwn(1, 7, 200, 200);  // tile (12, 12)
        men->PlanWalkTileCamera(x, y);
        return Point(own.TargetX, own.TargetY);
    };
    EXPECT_EQ(walkFrom200(330, 200), Point(14 * 16 + 8, 12 * 16 + 8));
    objects.RemoveObject(5, item_npc_kind::kResourceArea);
    EXPECT_EQ(walkFrom200(330, 200), Point(330, 200));
    FreeItemNpcManager();
}

}  // namespace
}  // namespace qc::test
