// Fighter movement: the facing rule at its exact bounds, the sprite step with its
// overshoot taken back in the same tick, the jump arc's heights (halves to even),
// arrival within 10 pixels and the snap, the local move on the grid, the view (keys,
// mouse edges, follow, centring, clamp, shake) and the re-snapping countdown.
#include <gtest/gtest.h>

#include <memory>

#include "battle/jq_main.h"
#include "battle/move/fighter_move.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

TEST(BattleFacing, DirectionsAndExactBounds) {
    struct Case {
        int x2, y2;
        uint8_t want;
    } cases[] = {
        {0, 0, 9},      // the same point: the default
        {0, -5, 0},     {0, 5, 4},      {-10, 0, 2},   {10, 0, 6},
        {10, -10, 7},   {10, 10, 5},    {-10, -10, 1}, {-10, 10, 3},
        {40, 10, 6},    {-40, 10, 2},   {40, -10, 6},  // ratio exactly 0.25: flat
        {39, 10, 5},    {-39, -10, 1},                 // just above 0.25: diagonal
        {41, 10, 6},                                   // just below 0.25: flat
        {10, 20, 4},    {-10, -20, 0},  {10, -20, 0},  // ratio exactly 2: not diagonal
        {10, 19, 5},    {-10, 19, 3},                  // just below 2: diagonal
        {1, 100, 4},    {0, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFacingToward(c.x2, c.y2, 0, 0, 9), c.want) << c.x2 << "," << c.y2;
}

class BattleMoveTest : public ::testing::Test {
protected:
    BattleMoveTest() : f(std::make_unique<TJq_Fight>()) {
        f->MapHeight = 30 * 16 + 8;
        f->MapWidth = 3000;
        LayoutFightGrid(*f);
        for (int32_t y = 0; y <= 30; ++y)
            for (int32_t x = 0; x <= 30; ++x) f->Flags(x, y) = CellFlagWord{1, 0, 0, 1};
    }
    Human& Walker(int32_t pixelX, int32_t pixelY, int32_t stepX, int32_t stepY) {
        Human& h = f->S1(1);
        h.PixelX = pixelX, h.PixelY = pixelY, h.StepX = stepX, h.StepY = stepY;
        return h;
    }
    TestClient client;
    std::unique_ptr<TJq_Fight> f;
};

TEST_F(BattleMoveTest, SpriteStepsAndOvershoot) {
    struct Case {
        int px, py, sx, sy, wantX, wantY;
    } cases[] = {
        {120, 0, 100, 0, 111, 0},   // 20 right: 9 left
        {103, 0, 100, 0, 94, 0},    // 3 right: to 6 left of it
        {94, 0, 100, 0, 94, 0},     // 6 left: 9 right, then 9 back
        {97, 0, 100, 0, 97, 0},     // 3 left: overshoots to 6 right, taken back
        {0, 0, 100, 100, 9, 9},     // diagonal: both 9
        {0, 0, 100, 10, 9, 1},      // ratio 100 div 11 = 9: the short axis 8 div 10 + 1 = 1
        {0, 0, 10, 100, 1, 9},
    };
    for (const Case& c : cases) {
        Human& h = Walker(c.px, c.py, c.sx, c.sy);
        StepFighterSprite(*f, 1, 1);
        EXPECT_EQ(h.PixelX, c.wantX) << c.px << "," << c.py << " -> " << c.sx << "," << c.sy;
        EXPECT_EQ(h.PixelY, c.wantY) << c.px << "," << c.py << " -> " << c.sx << "," << c.sy;
    }
    // The 3-right case stays: each later tick goes 9 right and 9 back.
    Human& h = Walker(103, 0, 100, 0);
    for (int i = 0; i < 5; ++i) StepFighterSprite(*f, 1, 1);
    EXPECT_EQ(h.PixelX, 94);
    StepFighterSprite(*f, 3, 1);  // other side codes do nothing
    EXPECT_EQ(h.PixelX, 94);
}

TEST_F(BattleMoveTest, JumpHeightsRoundHalvesToEven) {
    struct Case {
        int length, left, kind, want;
    } cases[] = {{100, 50, 1, 194}, {100, 50, 2, 153}, {100, 10, 1, 146}, {100, 10, 2, 165},
                 {200, 100, 2, -10}, {0, 0, 1, 130},   {0, 0, 2, 150},    {300, 150, 1, 235}};
    for (const Case& c : cases) {
        Human& h = f->S1(1);
        h.PixelX = 0, h.PixelY = 0;
        h.DestX = c.left, h.DestY = 0;
        h.JumpLength = c.length;
        h.JumpKind = static_cast<uint8_t>(c.kind);
        UpdateFighterJump(*f, 1, 1);
        EXPECT_EQ(h.JumpLeft, c.left);
        EXPECT_EQ(h.JumpHeight, c.want) << c.length << " " << c.left << " kind " << c.kind;
    }
    // The straight distance of (3, 4) is 5.
    Human& h = f->S1(1);
    h.DestX = 3, h.DestY = 4, h.JumpKind = 1, h.JumpLength = 10;
    UpdateFighterJump(*f, 1, 1);
    EXPECT_EQ(h.JumpLeft, 5);
    h.JumpKind = 0;
    h.JumpHeight = 77;
    UpdateFighterJump(*f, 1, 1);
    EXPECT_EQ(h.JumpHeight, 77);
}

TEST_F(BattleMoveTest, ArrivalWithinTenPixelsSnapsOntoTheCell) {
    Human& h = f->S2(2);
    h.Present = 1;
    h.CellX = 5, h.CellY = 6;
    const GridCell& c = f->Cell(5, 6);
    h.DestX = c.ScreenX - 81 - f->ViewX;
    h.DestY = c.ScreenY - 91 - f->ViewY;
    h.PixelX = h.DestX + 11;
    h.PixelY = h.DestY;
    h.ActionState = 1;
    h.JumpKind = 2;
    EXPECT_FALSE(ArriveIfClose(*f, 2, 2));
    EXPECT_EQ(h.Arrived, 0);
    h.PixelX = h.DestX - 10;
    h.PixelY = h.DestY + 10;
    EXPECT_TRUE(ArriveIfClose(*f, 2, 2));
    EXPECT_EQ(h.Arrived, 1);
    EXPECT_EQ(h.JumpKind, 0);
    EXPECT_EQ(h.ActionState, 0);
    EXPECT_EQ(h.PixelX, h.DestX);
    EXPECT_EQ(h.RestY, h.DestY);
    EXPECT_EQ(f->Side2Moved, 1);
}

TEST_F(BattleMoveTest, LocalMoveChangesTheGridAtOnceOnlyWhenArrived) {
    Human& h = f->S1(0);
    h.Present = 1;
    h.Camp = 1;
    h.CellX = 5, h.CellY = 5;
    h.Facing = 0;
    f->MaxCamp = 1;
    AddFighterFootprint(*f, 1, 5, 5, 1, 0);
    h.Arrived = 0;
    MoveLocalFighterToCell(*f, 5, 8);
    EXPECT_EQ(h.CellX, 5);  // still walking: nothing
    h.Arrived = 1;
    MoveLocalFighterToCell(*f, 5, 8);
    EXPECT_EQ(h.CellX, 8);
    EXPECT_EQ(h.PrevCellX, 5);
    EXPECT_EQ(h.Arrived, 0);
    EXPECT_EQ(h.Facing, 5);
    EXPECT_EQ(f->Occupancy(5, 5, 1), 0);
    EXPECT_EQ(f->Occupancy(8, 5, 1), 99);
    EXPECT_EQ(h.DestX, f->Cell(8, 5).ScreenX - 81 - f->ViewX);
    EXPECT_EQ(f->LocalMoved, 1);
}

TEST_F(BattleMoveTest, WalkingFighterReachesItsCellAlongThePath) {
    Human& h = f->S1(1);
    h.Present = 1;
    h.CellX = 13, h.CellY = 10;
    const GridCell& from = f->Cell(10, 10);
    h.PixelX = h.RestX = from.ScreenX - 81;
    h.PixelY = h.RestY = from.ScreenY - 91;
    h.DestX = f->Cell(13, 10).ScreenX - 81;
    h.DestY = f->Cell(13, 10).ScreenY - 91;
    h.Path[0] = FootCell{13, 10, 0};
    h.Path[1] = FootCell{13, 10, 0};
    h.Path[2] = FootCell{10, 10, 0};
    h.PathLength = 3, h.PathPos = 2;
    int ticks = 0;
    while (!h.Arrived && ticks < 100) {
        StepWalkingFighters(*f);
        ++ticks;
    }
    EXPECT_EQ(h.Arrived, 1);
    EXPECT_EQ(h.PixelX, f->Cell(13, 10).ScreenX - 81);
    EXPECT_EQ(h.Facing, 5);
    EXPECT_GT(ticks, 10);  // 144 pixels at 9 a tick
}

TEST_F(BattleMoveTest, AFighterOffTheGridStopsAndTheOthersWalkOn) {
    Human& bad = f->S1(2);
    bad.Present = 1;
    bad.CellX = 250, bad.CellY = 10;  // a column the grid does not have
    Human& h = f->S1(1);
    h.Present = 1;
    h.CellX = 13, h.CellY = 10;
    h.PixelX = h.RestX = f->Cell(10, 10).ScreenX - 81;
    h.PixelY = h.RestY = f->Cell(10, 10).ScreenY - 91;
    h.DestX = f->Cell(13, 10).ScreenX - 81;
    h.DestY = f->Cell(13, 10).ScreenY - 91;
    h.Path[0] = FootCell{13, 10, 0};
    h.Path[1] = FootCell{10, 10, 0};
    h.PathLength = 2, h.PathPos = 1;
    for (int t = 0; t < 100 && !h.Arrived; ++t) ASSERT_NO_THROW(StepWalkingFighters(*f));
    EXPECT_EQ(bad.Arrived, 1);
    EXPECT_EQ(h.Arrived, 1);
    EXPECT_EQ(h.PixelX, f->Cell(13, 10).ScreenX - 81);
}

TEST_F(BattleMoveTest, ViewScrollsFollowsCentresClampsAndShakes) {
    TJq jq;
    f->FightKind = 1;
    f->MapWidth = 2000;
    f->MapHeight = 1500;
    f->MouseX = 400, f->MouseY = 300;
    f->ViewX = -500, f->ViewY = -500;
    f->ScrollKeys = {0, 0, 0, 1};  // left
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, -440);  // the left key: 60 while ViewX is at most the bound
    f->ScrollKeys = {1, 1, 1, 1};
    const int32_t vx = f->ViewX, vy = f->ViewY;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, vx + 60 - 60);
    EXPECT_EQ(f->ViewY, vy + 60 - 60);
    f->ScrollKeys = {0, 0, 0, 0};
    f->MouseX = 0;
    f->ViewX = -500;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, -470);
    f->MouseX = 797, f->MouseY = 597;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, -500);
    EXPECT_EQ(f->ViewY, vy - 30);
    jq.StoryShowing = 1;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, -500);
    jq.StoryShowing = 0;
    f->MouseX = 400, f->MouseY = 300;

    // Follow: the local sprite moved 9 right in the last tick.
    f->PrevLocalX = -9;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, -509);
    EXPECT_EQ(f->PrevLocalX, 0);
    // Centring on a sprite position.
    CenterFightView(*f, 600, 400);
    EXPECT_EQ(f->ViewTargetX, 600 - 319 - 509);
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, -509 - (600 - 319 - 509));
    // Clamp: at most the bound, at least 800 - width.
    f->ViewX = 900, f->ViewY = 900;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, 0);
    EXPECT_EQ(f->ViewY, 0);
    f->ViewX = -5000, f->ViewY = -5000;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, 800 - 2000);
    EXPECT_EQ(f->ViewY, 565 - 1500);
    // A map exactly 800 wide: 0; fight kinds 4 and 9 allow up to 200.
    f->MapWidth = 800;
    f->ViewX = 150;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, 0);
    f->FightKind = 4;
    f->ViewX = 150;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, 150);
    f->ViewX = 300;
    UpdateFightView(jq, *f);
    EXPECT_EQ(f->ViewX, 200);
    // Shake: within -10..+9 of the clamped view on each axis.
    f->FightKind = 1;
    f->MapWidth = 2000;
    f->WoodRunning = 1;
    for (int i = 0; i < 50; ++i) {
        f->ViewX = -600, f->ViewY = -600;
        UpdateFightView(jq, *f);
        EXPECT_GE(f->ViewX, -610);
        EXPECT_LE(f->ViewX, -591);
        EXPECT_GE(f->ViewY, -610);
        EXPECT_LE(f->ViewY, -591);
    }
}

// Under the shaking view the attack commands being prepared re-mark their area cells,
// which refreshes those cells' screen positions to the shaken view; a move does not.
TEST_F(BattleMoveTest, ShakeRemarksThePreparedAttackArea) {
    TJq jq;
    f->FightKind = 1;
    f->MapWidth = 2000, f->MapHeight = 1500;
    f->MouseX = 400, f->MouseY = 300;
    f->GridSize = 30;
    Human& own = f->S1(0);
    own.Present = 1, own.Arrived = 1;
    own.CellX = 5, own.CellY = 5;
    own.AttackRange = 2;
    f->WoodRunning = 1;
    struct Case {
        uint8_t pending;
        bool remarks;
    } cases[] = {{1, false}, {2, true}, {6, true}, {7, false}, {17, true}, {18, false}, {19, true},
                 {20, true}, {21, false}, {22, true}, {25, true}, {26, false}, {27, true}};
    for (const Case& c : cases) {
        f->Command.PendingCommand = c.pending;
        f->ViewX = -600, f->ViewY = -600;
        GridCell& cell = f->Cell(6, 5);
        cell.ScreenX = cell.ScreenY = 12345;
        UpdateFightView(jq, *f);
        if (c.remarks) {
            EXPECT_EQ(cell.ScreenX, cell.BaseX + f->ViewX) << int{c.pending};
            EXPECT_EQ(cell.ScreenY, cell.BaseY + f->ViewY) << int{c.pending};
        } else {
            EXPECT_EQ(cell.ScreenX, 12345) << int{c.pending};
        }
    }
}

TEST_F(BattleMoveTest, ResnapCountdownSnapsFourTimes) {
    Human& h = f->S2(0);
    h.Present = 1;
    h.CellX = 4, h.CellY = 4;
    const int32_t sx = f->Cell(4, 4).ScreenX - 81, sy = f->Cell(4, 4).ScreenY - 91;
    f->FightersHidden = 1;
    int snaps = 0;
    for (int tick = 0; tick < 10; ++tick) {
        h.PixelX = 0, h.PixelY = 0;
        ResnapFighters(*f);
        if (h.PixelX == sx && h.PixelY == sy) ++snaps;
        if (tick == 0) {
            EXPECT_EQ(snaps, 0);
        }
    }
    EXPECT_EQ(snaps, 4);
    EXPECT_EQ(f->FightersHidden, 0);
    EXPECT_EQ(h.DestX, sx);
}

}  // namespace
}  // namespace qc::test
