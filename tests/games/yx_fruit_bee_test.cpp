// Falling fruit and bee swatting: the catch window, the bomb, the full slots, the
// catcher's clamps and steps, the first steps on the shared clocks; the net's reach, the
// hive's reach and the cursor states; and what the end makes of their scores.
#include <gtest/gtest.h>

#include <memory>

#include "arcade_fixture.h"
#include "base/random.h"
#include "games/arcade/yx_bee.h"
#include "games/arcade/yx_fruit.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "scene/small_game_kinds.h"

namespace qc::test {
namespace {

struct FruitBeeTest : ArcadeGameTest {
    // The shared step clocks start at 0 with the program.
    FruitBeeTest() {
        clock.SetMs(5000000);
        CFruit::fallStamp = CFruit::releaseStamp = CFruit::walkStamp = CFruit::effectStamp = 0;
        CBee::hiveStamp = CBee::moveStamp = CBee::secondStamp = 0;
    }
    platform::ManualClock clock;
    platform::ScopedClock scoped_{clock};
};

TEST_F(FruitBeeTest, AFruitIsCaughtOnlyWithin19PixelsOf405) {
    const struct {
        int32_t y;
        bool caught;
    } rows[] = {{380, false}, {386, true}, {390, true}, {420, true}, {424, true}, {425, false}};
    for (const auto& r : rows) {
        CFruit game;
        game.slots[3] = TFruitSlot{1, 2, 400, r.y};
        game.CatchTest();
        EXPECT_EQ(game.score, r.caught ? 1 : 0) << r.y;
        EXPECT_EQ(game.slots[3].state, r.caught ? -1 : 1) << r.y;
    }
    // A bomb at score 3 leaves 0; two fruit in one test both count.
    CFruit game;
    game.score = 3;
    game.slots[0] = TFruitSlot{1, 5, 400, 405};
    game.CatchTest();
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.catcher.effect, 1);
    game.slots[1] = TFruitSlot{1, 0, 410, 400};
    game.slots[2] = TFruitSlot{1, 4, 390, 410};
    game.CatchTest();
    EXPECT_EQ(game.score, 2);
    EXPECT_EQ(game.catcher.effect, 2);
}

TEST_F(FruitBeeTest, ReleasesFillFreeSlotsAndTheSixtiethFruitEndsTheGame) {
    ScopedRandom seeded(12);
    CFruit game;
    for (TFruitSlot& s : game.slots) s = TFruitSlot{1, 0, 300, 100};
    game.Release();
    EXPECT_EQ(game.fruitCount, 0);  // all 20 slots full: nothing is released
    game.slots[7].state = -1;
    while (game.fruitCount == 0) {
        game.slots[7].state = -1;
        game.Release();
    }
    EXPECT_EQ(game.ScoreText(), "分数=0/1");
    EXPECT_EQ(game.slots[7].y, 0);
    EXPECT_GE(game.slots[7].x, 130);
    EXPECT_LE(game.slots[7].x, 669);
    // Only a missed fruit leaves a splash; a missed bomb does not.
    CFruit miss;
    miss.slots[0] = TFruitSlot{1, 5, 200, 455};
    miss.Fall();
    EXPECT_EQ(miss.splashX, 0);
    miss.slots[1] = TFruitSlot{1, 1, 250, 455};
    miss.Fall();
    EXPECT_EQ(miss.splashX, 250);
    EXPECT_EQ(miss.slots[1].state, -1);
    game.score = 21;
    game.fruitCount = 59;
    SmallGameResult() = 0;
    while (game.fruitCount < 60) {
        for (TFruitSlot& s : game.slots) s.state = -1;
        game.Release();
    }
    EXPECT_EQ(SmallGameResult(), 21);
    EXPECT_EQ(game.FruitScore(), 21);
}

TEST_F(FruitBeeTest, TheCatcherClampsItsTargetAndStopsWithinNinePixels) {
    CFruit game;
    const struct {
        int32_t click, target;
    } clicks[] = {{50, 140}, {790, 660}, {400, 400}};
    for (const auto& c : clicks) {
        game.MouseDown(0, 0, c.click, 300);
        EXPECT_EQ(game.catcher.targetX, c.target);
    }
    game.MouseDown(0, 0, 405, 300);
    game.Walk();
    EXPECT_EQ(game.catcher.x, 400);  // within 9 pixels: it stays
    game.MouseDown(0, 0, 50, 300);
    for (int i = 0; i < 40; ++i) game.Walk();
    EXPECT_EQ(game.catcher.x, 145);
    EXPECT_EQ(game.catcher.state, 1);
    // Every step runs on a new game's first Run: the shared clocks start far behind.
    CFruit fresh;
    fresh.catcher.targetX = 300;
    fresh.Run(0, 0);
    EXPECT_EQ(fresh.catcher.x, 385);
}

TEST_F(FruitBeeTest, KindFiftyFourJudgesTheKeptScore) {
    for (const auto& [score, outcome] : {std::pair{20, 1}, std::pair{19, 0}}) {
        SmallGameEndInput in;
        in.kind = 54;
        in.effectKind = 26;
        in.fruitScore = score;
        EXPECT_EQ(SmallGameEndTable(in).outcome, outcome);
    }
}

TEST_F(FruitBeeTest, TheNetReachesTwelvePixelsAndTheHiveTwentyNine) {
    ScopedRandom seeded(13);
    const struct {
        int32_t dx, dy;
        int32_t net;
    } presses[] = {{12, 12, CBee::kNetFull}, {13, 0, CBee::kNetEmpty}, {0, -13, CBee::kNetEmpty}, {-12, 0, CBee::kNetFull}};
    for (const auto& p : presses) {
        CBee game;
        game.bees[2] = TBeeSlot{1, 300, 300, 1, 0, 500, 300};
        game.MouseDown(0, 0, 300 + p.dx, 300 + p.dy);
        EXPECT_EQ(game.net, p.net) << p.dx << "," << p.dy;
        EXPECT_EQ(game.bees[2].state, p.net == CBee::kNetFull ? -1 : 1);
        // A second press while netted or after an empty swing does nothing.
        game.bees[3] = TBeeSlot{1, 300, 300, 1, 0, 500, 300};
        game.MouseDown(0, 0, 300, 300);
        EXPECT_EQ(game.net, p.net);
        EXPECT_EQ(game.bees[3].state, 1);
    }
    const struct {
        int32_t dx;
        int32_t score;
    } releases[] = {{29, 1}, {30, 0}, {-29, 1}};
    for (const auto& r : releases) {
        CBee game;
        game.openHive = 1;
        game.SetNet(CBee::kNetFull);
        game.MouseUp(0, 0, CBee::kHiveX[1] + r.dx, CBee::kHiveY);
        EXPECT_EQ(game.score, r.score) << r.dx;
        EXPECT_EQ(game.net, CBee::kNetReady);
    }
    // Over a closed hive the bee is lost; the net is ready again.
    {
        CBee game;
        game.openHive = 1;
        game.SetNet(CBee::kNetFull);
        game.MouseUp(0, 0, CBee::kHiveX[0], CBee::kHiveY);
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(game.net, CBee::kNetReady);
    }
    SmallGameEndInput in;
    in.kind = 13;
    in.practice = true;
    in.effectKind = 18;
    in.result = 7;
    const SmallGameEndUse use = SmallGameEndTable(in);
    ASSERT_FALSE(use.notes.empty());
    EXPECT_EQ(use.notes[0], ByteString("天罗地网势熟练度加70"));
}

TEST_F(FruitBeeTest, BeesLeaveBelowTheMeadowAndFiveFlyingStopReleases) {
    ScopedRandom seeded(3);
    CBee game;
    for (TBeeSlot& b : game.bees) b = TBeeSlot{1, 300, 300, 1, 0, 500, 300};
    game.ReleaseBee();
    for (const TBeeSlot& b : game.bees) EXPECT_EQ(b.x, 300);
    game.bees[0] = TBeeSlot{1, 300, 436, 1, 0, 300, 460};
    game.MoveBees();
    EXPECT_EQ(game.bees[0].state, -1);
    // The seconds count on the shared clock: the first run already counts one.
    EXPECT_EQ(CBee::remainingSeconds, 60);
    game.Run(0, 0);
    EXPECT_EQ(CBee::remainingSeconds, 59);
}

}  // namespace
}  // namespace qc::test
