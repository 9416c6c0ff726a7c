// Ride the eagle: the jump's rise, the clicks that are ignored, landing and clearing a
// stage, the stage text, the lives and the result as the stages cleared.
#include <gtest/gtest.h>

#include <memory>

#include "arcade_fixture.h"
#include "games/arcade/big_eagle.h"
#include "scene/qo_scenectrl.h"

namespace qc::test {
namespace {

struct EagleTest : ArcadeGameTest {
    EagleTest() : ArcadeGameTest(800000) { game = std::make_unique<TBigEagle>(); }
    void Frame(uint32_t ms) {
        Advance(ms);
        game->Run(0, 0);
        game->Step(nullptr);
    }
    std::unique_ptr<TBigEagle> game;
};

TEST_F(EagleTest, TheRiderRisesForTheFirst1260MsOfAJump) {
    for (uint32_t t : {1u, 600u, 1259u}) EXPECT_GT(TBigEagle::JumpRise(t), 0.0) << t;
    for (uint32_t t : {1261u, 2000u}) EXPECT_LT(TBigEagle::JumpRise(t), 0.0) << t;
}

TEST_F(EagleTest, ClicksInTheAirFallenGettingUpOrDuringAStageChangeDoNothing) {
    const struct {
        bool jumping, falling, stageChange;
        uint8_t riderState;
        bool starts;
    } rows[] = {{false, false, false, 1, true},  {true, false, false, 2, false}, {false, true, false, 3, false},
                {false, false, false, 0, false}, {false, false, false, 4, false}, {false, false, true, 1, false}};
    for (const auto& r : rows) {
        game->jumping = r.jumping, game->falling = r.falling, game->stageChange = r.stageChange;
        game->riderState = r.riderState;
        game->jumpStamp = 1;
        game->MouseDown(0, 0, 300, 300);
        EXPECT_EQ(game->jumping && game->jumpStamp == now, r.starts);
    }
}

TEST_F(EagleTest, LandingOnTheTopEagleClearsTheStageAndTheEaglesRotate) {
    EXPECT_EQ(game->StageText(), "0/9");
    // Type-1 eagles do not move: the rider on the middle one jumps from just under the
    // top one's saddle box and rises into it.
    for (TEagleSlot& s : game->slots) s.type = 1;
    game->slots[0].hasRider = false;
    game->slots[1].hasRider = true;
    game->jumping = true;
    game->jumpStamp = now;
    game->riderX = game->slots[2].x + 70 - 30;
    game->riderY = game->slots[2].y + 90 - 42;
    const uint8_t before = game->stage;
    for (int f = 0; f < 20 && game->stage == before; ++f) Frame(31);
    EXPECT_EQ(game->stage, 3);
    EXPECT_TRUE(game->slots[2].hasRider);
    EXPECT_FALSE(game->slots[1].hasRider);
    EXPECT_TRUE(game->stageChange);
    EXPECT_EQ(game->StageText(), "1/9");
    // A click during the change does nothing; the change ends with the rider on slot 0.
    game->MouseDown(0, 0, 0, 0);
    EXPECT_FALSE(game->jumping);
    for (int f = 0; f < 600 && game->stageChange; ++f) Frame(31);
    EXPECT_FALSE(game->stageChange);
    EXPECT_TRUE(game->slots[0].hasRider);
    EXPECT_FALSE(game->slots[2].hasRider);
    EXPECT_EQ(game->riderY, game->slots[0].y + 10);
    game->stage = 19;
    EXPECT_EQ(game->StageText(), "9/9");
}

TEST_F(EagleTest, TenFallsLoseWithTheStagesClearedAsResult) {
    game->stage = 5;  // two stages cleared
    for (int fall = 0; fall < 10; ++fall) {
        game->riderState = 1;
        game->jumping = false;
        game->falling = true;
        game->riderY = 470;
        Frame(31);
        EXPECT_EQ(game->riderState, 0);
    }
    EXPECT_EQ(game->lives, 0);
    EXPECT_TRUE(game->lost);
    Frame(3001);
    EXPECT_EQ(SmallGameResult(), 2);
}

TEST_F(EagleTest, RunningOutOfTheSecondsLoses) {
    EXPECT_EQ(game->secondsLeft, 121);
    game->secondsLeft = 1;
    Frame(1001);
    EXPECT_TRUE(game->lost);
    Frame(3001);
    EXPECT_EQ(SmallGameResult(), 0);
}

}  // namespace
}  // namespace qc::test
