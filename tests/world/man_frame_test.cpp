// The per-frame update of a character: speed, walk, leap and the animation frame, against
// values computed independently (single-precision distance, truncation, odd-sum rule).
#include <gtest/gtest.h>

#include "base/globals.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

TEST(ManSpeed, StepTimeIsSpeedTimesFourteenLessTwentyAndTwentyBelowThree) {
    const struct {
        uint8_t speed;
        int32_t stepTime;
    } cases[] = {{0, 20}, {2, 20}, {3, 22}, {20, 260}, {100, 1380}, {255, 3550}};
    for (const auto& c : cases) {
        Tqo_Man m;
        m.SetSpeed(c.speed);
        EXPECT_EQ(m.StepTime, c.stepTime) << int(c.speed);
    }
}

class ManFrameTest : public WorldTest {};

TEST_F(ManFrameTest, WalkPositionsAtTimes) {
    const struct {
        int32_t fromX, fromY, toX, toY, stepTime;
        uint32_t elapsed;
        int32_t x, y;
        uint8_t motion;
    } cases[] = {
        {0, 0, 260, 0, 260, 1000, 130, 0, 1},     // 260 px per 2,000 ms
        {0, 0, 260, 0, 260, 2000, 260, 0, 0},     // on the target: standing
        {0, 0, 260, 0, 260, 500, 66, 0, 1},       // 65 + 0 is odd: x + 1
        {0, 0, 131, 0, 260, 1008, 131, 0, 0},     // 131 odd -> 132, then clamped to 131
        {500, 300, 240, 300, 260, 1000, 370, 300, 1},  // westward
        {0, 0, 100, 37, 260, 300, 37, 13, 1},     // float32 distance 106.6..: 36, 13 -> odd -> 37
        {0, 0, 2999, 0, 260, 1000, 130, 0, 1},    // the longest leg still walked
        {0, 0, 3000, 0, 260, 1, 3000, 0, 0},      // too long: put on the target at once
        {0, 0, 0, -3001, 260, 1, 0, -3001, 0},
    };
    for (const auto& c : cases) {
        Tqo_Man& m = MakeMan(7, 1, c.fromX, c.fromY);
        m.StepTime = c.stepTime;
        m.WalkTo(c.toX, c.toY);
        At(now + c.elapsed);
        m.RunFrame();
        EXPECT_EQ(m.X, c.x) << c.toX << "," << c.toY << " at " << c.elapsed;
        EXPECT_EQ(m.Y, c.y) << c.toX << "," << c.toY << " at " << c.elapsed;
        EXPECT_EQ(m.Motion, c.motion) << c.toX << "," << c.toY << " at " << c.elapsed;
        men->RemoveMan(7);
    }
}

TEST_F(ManFrameTest, WalkOnlyMovesForward) {
    Tqo_Man& m = MakeMan(7, 1, 0, 0);
    m.WalkTo(260, 0);
    m.X = 200;  // already further along than the clock says
    At(now + 1000);
    m.RunFrame();
    EXPECT_EQ(m.X, 200);
}

TEST_F(ManFrameTest, StartWalkToStartsFromTheMidpoint) {
    Tqo_Man& m = MakeMan(7, 1, 100, 100);
    m.StartWalkTo(300, 200, 500, 150);
    EXPECT_EQ(m.X, 200);
    EXPECT_EQ(m.Y, 150);
    EXPECT_EQ(m.FromX, 200);
    EXPECT_EQ(m.Motion, 1);
}

TEST_F(ManFrameTest, ABlockedCellStopsAnotherCharacterOnTheTargetOrWhereItWas) {
    for (bool targetBlocked : {false, true}) {
        scene.blocked.clear();
        Tqo_Man& m = MakeMan(7, 1, 0, 0);
        m.WalkTo(64, 0);
        At(now + 200);
        m.RunFrame();  // x = 26: cell (1, 0)
        ASSERT_EQ(m.X, 26);
        scene.blocked.insert({2, 0});
        if (targetBlocked) scene.blocked.insert({4, 0});
        At(now + 100);
        m.RunFrame();  // x = 39 -> 40: cell (2, 0) is blocked
        EXPECT_EQ(m.X, targetBlocked ? 26 : 64);
        EXPECT_EQ(m.Motion, 0);
        men->RemoveMan(7);
    }
}

// The own avatar's walked distance (which the encounter areas draw by): a walked leg adds
// the way it went, a leg too long to walk adds 1,000 however far it reaches; another
// character's walk adds nothing.
TEST_F(ManFrameTest, TheOwnWalkedDistanceGrowsByTheWayAndByAThousandForAFarLeg) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> useRole(OwnRole(), &role);
    Tqo_Man& own = MakeOwn(7, 1, 0, 0);
    Tqo_Man& other = MakeMan(8, 1, 0, 0);
    const uint32_t start = now;
    own.WalkTo(260, 0);
    other.WalkTo(260, 0);
    At(start + 1000);
    own.RunFrame();
    other.RunFrame();
    EXPECT_FLOAT_EQ(role.WalkDistance, 130.0f);
    own.WalkTo(130 + 5000, 0);
    own.RunFrame();
    EXPECT_EQ(own.X, 5130);
    EXPECT_FLOAT_EQ(role.WalkDistance, 1130.0f);
}

TEST_F(ManFrameTest, ALeapOf200PixelsLandsOnItsTargetAfterAbout1470Ms) {
    Tqo_Man& m = MakeMan(7, 1, 0, 0);
    const uint32_t start = now;
    m.LeapTo(0, 0, 200, 0);
    ASSERT_EQ(m.Motion, 4);
    At(start + 735);
    m.RunFrame();
    EXPECT_EQ(m.Motion, 4);
    EXPECT_NEAR(m.X, 100, 1);
    EXPECT_NEAR(m.Y, -75, 1);  // at the top of the arc: 0.866 x the height of about -86.6
    At(start + 1471);
    m.RunFrame();
    EXPECT_EQ(m.Motion, 4);
    At(start + 1472);
    m.RunFrame();
    EXPECT_EQ(m.Motion, 0);
    EXPECT_EQ(m.X, 200);
    EXPECT_EQ(m.Y, 0);
}

TEST_F(ManFrameTest, AnimationFrameAdvancesAfterItsIntervalAndZeroFreezesIt) {
    Tqo_Man& m = MakeMan(7, 1, 0, 0);
    m.FrameTime = now;
    m.FrameCount = 2;
    At(now + 150);  // standing: interval 100 + 50, not yet passed
    m.RunFrame();
    EXPECT_EQ(m.Frame, 0);
    At(now + 1);
    m.RunFrame();
    EXPECT_EQ(m.Frame, 1);
    At(now + 151);
    m.RunFrame();
    EXPECT_EQ(m.Frame, 0);  // wrapped at FrameCount
    m.IdleFrameTime = 0;
    At(now + 10000);
    m.RunFrame();
    EXPECT_EQ(m.Frame, 0);
}

TEST_F(ManFrameTest, SpeechEndsAfterTwoSeconds) {
    Tqo_Man& m = MakeMan(7, 1, 0, 0);
    m.Speaking = 1;
    m.SpeechText = "hi";
    m.SpeechStart = now;
    At(now + 2000);
    m.RunFrame();
    EXPECT_EQ(m.Speaking, 1);
    At(now + 1);
    m.RunFrame();
    EXPECT_EQ(m.Speaking, 0);
    EXPECT_TRUE(m.SpeechText.empty());
}

TEST_F(ManFrameTest, StatusMarksTakeTurnsEveryTwoSeconds) {
    Tqo_Man& m = MakeMan(7, 1, 0, 0);
    m.StatusFlags = 0x03;
    EXPECT_EQ(m.CurrentStatusMark(true), 2);
    At(now + 2000);
    EXPECT_EQ(m.CurrentStatusMark(true), 2);
    At(now + 1);
    EXPECT_EQ(m.CurrentStatusMark(true), 7);
    At(now + 2001);
    EXPECT_EQ(m.CurrentStatusMark(true), 2);
    m.MarkB = 1;
    EXPECT_EQ(m.CurrentStatusMark(true), 22);
    m.StatusFlags = 0x10;  // bit 4 is no mark
    m.MarkB = 0;
    EXPECT_EQ(m.CurrentStatusMark(true), 0);
    m.ExtraMarks[0] = 1;
    EXPECT_EQ(m.CurrentStatusMark(true), 28);
    EXPECT_EQ(m.CurrentStatusMark(false), 0);
}

TEST_F(ManFrameTest, FigureActionFollowsMotionRidingAndPose) {
    Tqo_Man& m = MakeMan(7, 1, 0, 0);
    EXPECT_EQ(m.FigureAction(), 7);
    m.WalkTo(100, 0);
    EXPECT_EQ(m.FigureAction(), 1);
    m.Riding = 1;
    EXPECT_EQ(m.FigureAction(), 8);
    m.StopWalking();
    EXPECT_EQ(m.FigureAction(), 9);
    m.Riding = 0;
    m.PoseFlag = 1;
    m.Frame = 7;
    EXPECT_EQ(m.FigureAction(), 4);
    EXPECT_EQ(m.PoseFlag, 0);
}

}  // namespace
}  // namespace qc::test
