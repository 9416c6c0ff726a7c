// The drinking contest: the pour ticks, a drink adding a quarter of the poured height,
// the spill past the brim, the opponent's pour level, the tie that loses and the contest
// version's result message.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "arcade_fixture.h"
#include "games/arcade/rud_drinkwine.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "support/sent_capture.h"
#include "windows/contest_fields.h"

namespace qc::test {
namespace {

struct DrinkWineTest : ArcadeGameTest {
    DrinkWineTest() : ArcadeGameTest(700000) {
        game = std::make_unique<TRud_DrinkWine>(1);
    }
    // One frame `ms` after the last: the run, then the drawing step of the drinks.
    void Frame(uint32_t ms = 20) {
        Advance(ms);
        // A quiet opponent never finds its pour due.
        if (quietOpponent) game->opp.pourTimer = now;
        game->Run(0, 0);
        if (game && game->phase != 0) game->DrawActors(nullptr);
    }
    void ToContest() {
        Frame(2001);
        ASSERT_EQ(game->phase, 1);
        quietOpponent = true;
    }
    bool quietOpponent = false;

    std::unique_ptr<TRud_DrinkWine> game;
};

TEST_F(DrinkWineTest, PourTicksAddFourEveryThirdTick) {
    // From an empty cup: ticks 1-2 pour nothing, 3-5 four each, 6-8 eight, 9-11 twelve.
    const int32_t poured[] = {0, 0, 4, 8, 12, 20, 28, 36, 48, 60, 72};
    TRud_DrinkWine::Side s;
    s.cupTop = TRud_DrinkWine::kCupBottom;
    for (int32_t i = 0; i < 11; ++i) {
        s.PourTick(1);
        EXPECT_EQ(TRud_DrinkWine::kCupBottom - s.cupTop, poured[i]) << "tick " << i + 1;
    }
    std::set<int32_t> targets;
    for (int i = 0; i < 400; ++i) targets.insert(TRud_DrinkWine::NewTarget());
    EXPECT_GE(*targets.begin(), 241);
    EXPECT_LE(*targets.rbegin(), 263);
}

TEST_F(DrinkWineTest, ADrinkAddsAQuarterOfThePouredHeight) {
    game->MouseDown(0, 0, 0, 0);  // during the challenge: no pour
    Frame(1000);
    EXPECT_EQ(game->own.cupTop, 53);
    ToContest();
    EXPECT_FALSE(game->releasePending);
    game->MouseDown(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) Frame(151);  // eight ticks: 36 pixels
    EXPECT_EQ(game->own.cupTop, 53 - 36);
    game->MouseUp(0, 0, 0, 0);
    Frame(1);
    EXPECT_TRUE(game->own.drinking);
    for (int i = 0; i < 4; ++i) Frame(101);
    EXPECT_FALSE(game->own.drinking);
    EXPECT_EQ(game->own.gaugeTop, 228 - 9);
    EXPECT_EQ(game->own.cupTop, 53);
    // At most 5 pixels poured: the refusing picture for 500 ms and one gauge pixel.
    game->MouseDown(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) Frame(151);  // 4 pixels
    game->MouseUp(0, 0, 0, 0);
    Frame(1);
    Frame(400);
    EXPECT_TRUE(game->own.drinking);
    Frame(101);
    EXPECT_FALSE(game->own.drinking);
    EXPECT_EQ(game->own.gaugeTop, 228 - 9 - 1);
}

TEST_F(DrinkWineTest, PouringPastTheBrimSpillsAndLeaves24Pixels) {
    ToContest();
    game->MouseDown(0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) Frame(151);  // 60 pixels: past the 53-pixel cup
    EXPECT_EQ(game->own.cupTop, 53 - 60);
    EXPECT_EQ(game->spillFrame, 1);
    Frame(50);
    EXPECT_EQ(game->own.cupTop, 53 - 60);  // no pouring past the brim
    Frame(51);
    EXPECT_EQ(game->spillFrame, 2);
    Frame(101);
    EXPECT_EQ(game->spillFrame, 0);
    EXPECT_EQ(game->own.cupTop, 53 - 24);
    EXPECT_EQ(game->own.pourTicks, 0);
}

TEST_F(DrinkWineTest, TheFirstFullGaugeDecidesAndATieLoses) {
    const struct {
        int32_t ownTop, oppTop;
        int32_t result;
    } cases[] = {{7, 100, 1}, {100, 7, 0}, {7, 7, 0}, {3, 100, 1}};
    for (const auto& c : cases) {
        game = std::make_unique<TRud_DrinkWine>(1);
        quietOpponent = false;
        ToContest();
        game->own.gaugeTop = c.ownTop;
        game->opp.gaugeTop = c.oppTop;
        SmallGameResult() = -1;
        Frame(1);
        EXPECT_EQ(game->phase, 2);
        Frame(1);
        EXPECT_EQ(SmallGameResult(), c.result) << c.ownTop << "," << c.oppTop;
    }
}

TEST_F(DrinkWineTest, TheContestVersionSendsItsResultOnlyInContestMode3) {
    const struct {
        int32_t kind;
        uint8_t mode;
        bool won;
        const char* sent;  // "" nothing
    } cases[] = {
        {62, 3, true, "\x31\x7c\x01\x00\x02\x01\x03\x00\x00"},
        {62, 3, false, "\x31\x7c\x01\x00\x02\x01\x03\x00\x01"},
        {62, 2, true, ""},
        {1, 3, true, ""},
    };
    for (const auto& c : cases) {
        SentCapture capture;
        ScopedGlobal<Tqo_Commute*> commuteGlobal{Commute(), &capture.comm};
        ScopedGlobal<ControlBarContestFields> contest{ControlBarContest(), ControlBarContestFields{c.mode, {1, 258, 3}}};
        Tqo_SceneCtrl scene;
        ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
        scene.SceneMode = 1;
        ASSERT_TRUE(scene.StartSmallGame(c.kind, std::make_unique<TRud_DrinkWine>(c.kind)));
        auto* drink = dynamic_cast<TRud_DrinkWine*>(scene.RunningSmallGame());
        ASSERT_NE(drink, nullptr);
        drink->phase = 2;
        drink->phaseTime = now;
        (c.won ? drink->own : drink->opp).gaugeTop = 7;
        capture.Clear();
        now += 3000;
        SetTickNow(now);
        scene.UpdateSmallGame();
        ASSERT_NE(scene.RunningSmallGame(), nullptr);
        now += 1;
        SetTickNow(now);
        scene.UpdateSmallGame();
        EXPECT_EQ(scene.RunningSmallGame(), nullptr);
        bool found = false;
        for (const ByteString& m : capture.Normal())
            if (static_cast<uint8_t>(m[0]) == 0x31) {
                found = true;
                EXPECT_EQ(m, ByteString(c.sent, 9)) << c.kind;
            }
        EXPECT_EQ(found, c.sent[0] != '\0') << c.kind << " mode " << int(c.mode);
    }
}

}  // namespace
}  // namespace qc::test
