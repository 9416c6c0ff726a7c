// The map-event puzzles as the scene hosts them: odd-even dice, find the cake, the clay
// dolls, inner force and the assassin run; their clicks, clocks, results and the way each
// one ends.
#include <set>

#include "base/random.h"
#include "games/board/board_text_font.h"
#include "games/board/puzzle_fixture.h"
#include "games/board/uvo_wantcake.h"
#include "games/board/zil_finddirtdoll.h"
#include "games/board/zil_interforce.h"
#include "games/board/zil_killassassin.h"
#include "games/board/zil_oddevengame.h"
#include "scene/small_game_result.h"
#include "windows/contest_fields.h"

namespace qc::test {
namespace {

constexpr int32_t kThrowX = 250, kThrowY = 440, kLeaveX = 500, kLeaveY = 440, kEvenX = 160, kEvenY = 160;

TEST_F(PuzzleGameTest, OddEvenThrowsOnlyWithAChoiceAndLeavesThreeSecondsAfterTheResult) {
    auto& game = Start<Tzil_OddEvenGame>(21);
    Click(kThrowX, kThrowY);
    Frames(30, 200);
    EXPECT_FALSE(game.Rolling);
    EXPECT_EQ(game.Frame, 0);
    Click(kEvenX, kEvenY);  // the request stands: the choice starts the roll
    Frames(1, 1);
    EXPECT_TRUE(game.Rolling);
    for (int i = 0; i < 1000 && !game.Finished; ++i) Frames(1);
    ASSERT_TRUE(game.Finished);
    EXPECT_FALSE(game.Rolling);
    EXPECT_EQ(game.Choice, 1);
    EXPECT_EQ(SmallGameResult(), Tzil_OddEvenGame::IsEvenSum(game.Dice[0], game.Dice[1]));
    // A press hides the result, but the end still comes 3 s after it was first shown.
    Click(10, 10);
    Frames(1, 2990);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(Sent().empty());
    Frames(1, 20);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Sent(), PuzzleLeaveBytes());
}

// A press during the roll sets the step counter back while the frames run on: the dice are
// drawn at each pass of the last frame, but the result waits for a frame in which the
// counter is 13 and no animation frame is due, which this phase never meets.
TEST_F(PuzzleGameTest, OddEvenAPressDuringTheRollKeepsTheResultBack) {
    auto& game = Start<Tzil_OddEvenGame>(21);
    Click(kEvenX, kEvenY);
    Click(kThrowX, kThrowY);
    for (int i = 0; i < 2000 && game.Frame != 5; ++i) Frames(1);
    ASSERT_EQ(game.Frame, 5);
    Click(10, 10);
    EXPECT_EQ(game.Steps, 0);
    int passes = 0;
    for (int i = 0; i < 5000 && passes < 2; ++i) {
        const int32_t before = game.Frame;
        Frames(1);
        if (before == 12 && game.Frame == 0) ++passes;
    }
    ASSERT_EQ(passes, 2);
    EXPECT_TRUE(game.Rolling);
    EXPECT_FALSE(game.Finished);
    EXPECT_GT(game.Steps, 13);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PuzzleGameTest, OddEvenLeavingBeforeTheResultSetsNoResult) {
    Start<Tzil_OddEvenGame>(21);
    SmallGameResult() = 7;
    Click(kEvenX, kEvenY);
    Click(kThrowX, kThrowY);
    Frames(3, 200);
    Click(kLeaveX, kLeaveY);
    Frames(1);
    EXPECT_FALSE(Running());
    EXPECT_EQ(SmallGameResult(), 7);
    EXPECT_EQ(Sent(), PuzzleLeaveBytes());
}

TEST_F(PuzzleGameTest, OnlyTwelveCakeCellsEverHoldTheToken) {
    std::set<int32_t> winners;
    TUVO_WantCake game;
    game.ClicksAccepted = true;
    for (int32_t cell = 1; cell <= 24; ++cell) {
        const int32_t x = 140 + 100 * ((cell - 1) / 4), y = 90 + 100 * ((cell - 1) % 4);
        ASSERT_EQ(TUVO_WantCake::CellAt(x, y), cell);
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            game.TriesLeft = 5;
            game.State = 0;
            game.Found = false;
            Random().Seed(seed);
            game.MouseDown(0, 0, x, y);
            if (game.Found) winners.insert(cell);
        }
    }
    EXPECT_EQ(winners, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 16, 20}));
    EXPECT_EQ(TUVO_WantCake::CellAt(134, 90), 0);
}

TEST_F(PuzzleGameTest, CakeTakesClicksAfterTheIntroAndEndsAfterTheFifthTry) {
    auto& game = Start<TUVO_WantCake>(22);
    const int32_t neverX = 240, neverY = 290;  // cell 7
    Frames(1);
    Click(neverX, neverY);
    Frames(1, 4900);
    EXPECT_TRUE(game.Intro);
    Click(neverX, neverY);
    EXPECT_EQ(game.TriesLeft, 5);
    Frames(1, 200);
    ASSERT_TRUE(game.ClicksAccepted);
    Click(20, 20);  // outside every cell: no try used
    EXPECT_EQ(game.TriesLeft, 5);
    for (int i = 0; i < 4; ++i) Click(neverX, neverY);
    EXPECT_EQ(game.TriesLeft, 1);
    // A find on the fifth try counts as found: the first draw is made to hit cell 1.
    uint32_t seed = 1;
    while (RandomSource(seed).Next(5) != 0) ++seed;
    Random().Seed(seed);
    Click(140, 90);
    EXPECT_EQ(game.TriesLeft, 0);
    EXPECT_TRUE(game.Found);
    EXPECT_EQ(game.State, 2);
    EXPECT_EQ(SmallGameResult(), 1);
    Frames(1);
    Frames(1, 2990);
    EXPECT_TRUE(Running());
    Frames(1, 20);
    EXPECT_FALSE(Running());
    // The cake game leaves no lobby table.
    EXPECT_TRUE(Sent().empty());
}

// The clock ends the game 105 s after its creation (100 s after the intro); clicks in the
// 3-second end delay use no try, and the game ends 3 s after the clock ran out.
TEST_F(PuzzleGameTest, CakeClockRunsOutAfterAHundredAndFiveSeconds) {
    auto& game = Start<TUVO_WantCake>(22);
    Frames(1, 20);
    Frames(1, 5000);
    ASSERT_TRUE(game.ClicksAccepted);
    Frames(1, 99960);  // 104,980 ms after the creation
    EXPECT_EQ(game.State, 0);
    Frames(1, 20);
    EXPECT_EQ(game.State, 2);
    Click(240, 290);
    EXPECT_EQ(game.TriesLeft, 5);
    EXPECT_FALSE(game.Found);
    Frames(1, 2990);
    EXPECT_TRUE(Running());
    Frames(1, 20);
    EXPECT_FALSE(Running());
}

TEST_F(PuzzleGameTest, DollCountdownsRunFromTheIntroToTheLimit) {
    struct Row {
        int32_t level;
        uint32_t elapsed;
        int32_t shown;
    };
    for (const Row& r : {Row{1, 10001, 29}, Row{1, 39999, 0}, Row{6, 10001, 59}, Row{6, 69999, 0}})
        EXPECT_EQ(Tzil_FindDirtDollGame::SecondsShown(r.level, r.elapsed), r.shown) << r.level << " " << r.elapsed;
}

TEST_F(PuzzleGameTest, SixLevelsOfDollsWinAndOverlappingDollsNeedTwoClicks) {
    auto& game = Start<Tzil_FindDirtDollGame>(23);
    auto catchAll = [&] {
        const int32_t count = Tzil_FindDirtDollGame::DollsOf(game.Level);
        for (int32_t i = 0; i < count; ++i) {
            const auto& d = game.Dolls[static_cast<size_t>(i)];
            if (!d.Caught) Click(d.X + 1, d.Y + 1);
        }
    };
    const auto& first = game.Dolls[0];
    Click(first.X + 1, first.Y + 1);  // during the introduction
    EXPECT_EQ(game.Caught, 0);
    Frames(1, 10001);
    ASSERT_TRUE(game.Playing);
    // Doll 2 on doll 1: one click catches only doll 1.
    game.Dolls[1].X = first.X;
    game.Dolls[1].Y = first.Y;
    game.Dolls[1].Hit = first.Hit;
    Click(first.X + 1, first.Y + 1);
    EXPECT_TRUE(game.Dolls[0].Caught);
    EXPECT_FALSE(game.Dolls[1].Caught);
    EXPECT_EQ(game.Caught, 1);
    for (int32_t level = 1; level <= 6; ++level) {
        ASSERT_EQ(game.Level, level);
        if (level > 1) {
            EXPECT_TRUE(game.Introduction);
            EXPECT_FALSE(game.Playing);
            Frames(1, 10001);
        }
        catchAll();
    }
    ASSERT_TRUE(game.Success);
    Frames(1, 1);
    EXPECT_EQ(SmallGameResult(), 1);
    // A later press stamps the success anew: the end comes 5 s after it.
    Frames(1, 3000);
    Click(300, 300);
    Frames(1, 4990);
    EXPECT_TRUE(Running());
    Frames(1, 20);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Sent(), PuzzleLeaveBytes());
}

TEST_F(PuzzleGameTest, ALostDollLevelCatchesNothingMoreAndLeavesFiveSecondsAfterItsLimit) {
    auto& game = Start<Tzil_FindDirtDollGame>(23);
    SmallGameResult() = 1;
    Frames(1, 40001);
    EXPECT_FALSE(game.Playing);
    EXPECT_EQ(SmallGameResult(), 0);
    Click(game.Dolls[0].X + 1, game.Dolls[0].Y + 1);
    EXPECT_EQ(game.Caught, 0);
    Frames(1, 4990);
    EXPECT_TRUE(Running());
    Frames(1, 20);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Sent(), PuzzleLeaveBytes());
}

TEST_F(PuzzleGameTest, InnerForceDrainsUntilAFighterFallsAndLongFramesDrainSeveral) {
    auto& game = Start<Tzil_InterForce>(29);
    Frames(1);
    Click(10, 10);  // starts the game, hits nobody
    ASSERT_TRUE(game.Started);
    // 180 ms since the last step: four fighters drained at once.
    Frames(1, 180);
    int32_t total = 0;
    for (const auto& f : game.Fighters) total += f.Level;
    EXPECT_EQ(total, 4);
    // A click refills a drained fighter by one step and leaves a full one as it is.
    for (auto& f : game.Fighters) {
        const int32_t before = f.Level;
        Click(f.Hit.Left + 1, f.Hit.Top + 1);
        EXPECT_EQ(f.Level, before > 0 ? before - 1 : 0);
    }
    for (int i = 0; i < 2000 && !game.Failed; ++i) Frames(1);
    ASSERT_TRUE(game.Failed);
    EXPECT_EQ(SmallGameResult(), 0);
    bool down = false;
    for (const auto& f : game.Fighters) down = down || f.Level > Tzil_InterForce::kDownLevel;
    EXPECT_TRUE(down);
    Frames(1, 6001);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Sent(), PuzzleLeaveBytes());
}

// Under the failure text the fighters fly off and the time left is still shown.
TEST_F(PuzzleGameTest, InnerForceShowsTheTimeLeftUnderTheFailureText) {
    BoardTextFont font;
    auto& game = Start<Tzil_InterForce>(29);
    Frames(1);
    Click(10, 10);
    for (int i = 0; i < 2000 && !game.Failed; ++i) Frames(1);
    ASSERT_TRUE(game.Failed);
    work.SetSize(800, 600);
    Frames(1);
    ASSERT_TRUE(Running());
    EXPECT_GT(BoardColourPixels(work, 380, 10, 480, 45, 0xFFE0), 0);    // the time left
    EXPECT_GT(BoardColourPixels(work, 325, 250, 480, 285, 0xFFE0), 0);  // "闯关失败"
}

TEST_F(PuzzleGameTest, InnerForceAfterTheSuccessIgnoresClicksAndStopsDraining) {
    auto& game = Start<Tzil_InterForce>(29);
    Frames(1);
    Click(10, 10);
    Frames(1);
    game.StartTick -= 60001;
    Frames(1);
    ASSERT_TRUE(game.Succeeded);
    EXPECT_EQ(SmallGameResult(), 1);
    std::vector<int32_t> levels;
    for (const auto& f : game.Fighters) levels.push_back(f.Level);
    for (const auto& f : game.Fighters) Click(f.Hit.Left + 1, f.Hit.Top + 1);
    Frames(20, 100);
    std::vector<int32_t> after;
    for (const auto& f : game.Fighters) after.push_back(f.Level);
    EXPECT_EQ(after, levels);
    Frames(400, 20);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Sent(), PuzzleLeaveBytes());
}

class AssassinTest : public PuzzleGameTest {
protected:
    // The game started by its first click, with an assassin of kind 0 on the way.
    Tzil_KillAssassin& Begin(int32_t kind) {
        auto& game = Start<Tzil_KillAssassin>(kind);
        Frames(1);
        Click(10, 10);
        game.Kind = 0;
        game.Clicks = 0;
        return game;
    }
    void ToStepFive(Tzil_KillAssassin& game) {
        for (int i = 0; i < 100 && game.Step < 5; ++i) Frames(1, 20);
        ASSERT_EQ(game.Step, 5);
    }
    ScopedGlobal<ControlBarContestFields> contest{ControlBarContest(), ControlBarContestFields{}};
};

TEST_F(AssassinTest, ACutBeforeStepFiveUsesTheAssassinsOneClick) {
    auto& game = Begin(30);
    const TRect kill = Tzil_KillAssassin::KillRect(0);
    Click(kill.Left + 5, kill.Top + 5);
    EXPECT_EQ(game.Clicks, 1);
    ToStepFive(game);
    Click(kill.Left + 5, kill.Top + 5);
    EXPECT_EQ(game.Kills, 0);
    EXPECT_FALSE(game.Done);
}

TEST_F(AssassinTest, ACutInTheKillRectangleAtStepFiveKillsAndAMissedOneStrikesAndLoses) {
    auto& game = Begin(30);
    ToStepFive(game);
    const TRect kill = Tzil_KillAssassin::KillRect(0);
    Click(kill.Left + 5, kill.Top + 5);
    EXPECT_EQ(game.Kills, 1);
    EXPECT_TRUE(game.Done);
    EXPECT_TRUE(Tzil_KillAssassin::KillRect(2).IsEmpty());  // kind 2 cannot be cut
    Frames(60);  // the next assassin comes 1 s later
    EXPECT_FALSE(game.Done);
    game.Kind = 0;
    ToStepFive(game);
    Frames(30);  // no cut: the strike lands
    EXPECT_TRUE(game.PlayerHit);
    Frames(100);
    ASSERT_TRUE(game.Over);
    EXPECT_TRUE(game.Lost);
    EXPECT_EQ(SmallGameResult(), 0);
}

TEST_F(AssassinTest, AJumpThroughTheHiddenWeaponsStrikesSurvivesIt) {
    auto& game = Begin(30);
    game.Kind = 2;
    ToStepFive(game);
    Frames(20);  // the wind-up
    Click(200, 300);  // on the swordsman: he jumps
    ASSERT_TRUE(game.Jumping);
    bool thrown = false, hitInTheAir = false;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        thrown = thrown || game.Thrown;
        hitInTheAir = hitInTheAir || (game.Jumping && game.PlayerHit);
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(hitInTheAir);  // cleared when he lands
    EXPECT_FALSE(game.Jumping);
    EXPECT_EQ(game.Y, Tzil_KillAssassin::kGroundY);
    EXPECT_FALSE(game.PlayerHit);
    EXPECT_FALSE(game.Over);
}

// A jump that lands while the hidden weapon's strikes still run: the hit taken in the air
// is cleared on landing, and the next strike hits him on the ground and loses the game.
TEST_F(AssassinTest, AJumpThatLandsBeforeTheStrikesStopIsHitAgain) {
    auto& game = Begin(30);
    game.Kind = 2;
    for (int i = 0; i < 100 && game.Step < 4; ++i) Frames(1);
    ASSERT_EQ(game.Step, 4);
    Click(200, 300);
    ASSERT_TRUE(game.Jumping);
    bool hitInTheAir = false;
    for (int i = 0; i < 200 && game.Jumping; ++i) {
        Frames(1);
        hitInTheAir = hitInTheAir || (game.Jumping && game.PlayerHit);
    }
    ASSERT_FALSE(game.Jumping);
    EXPECT_TRUE(hitInTheAir);
    ASSERT_FALSE(game.Done) << "the strikes still run after the landing";
    EXPECT_FALSE(game.Over);
    for (int i = 0; i < 100 && !game.Over; ++i) Frames(1);
    ASSERT_TRUE(game.Over);
    EXPECT_TRUE(game.Lost);
    EXPECT_EQ(SmallGameResult(), 0);
}

TEST_F(AssassinTest, TheEndSendsThePracticeResultOnlyForKind61InPracticeMode) {
    struct Case {
        int32_t kind;
        uint8_t mode;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {61, 3, {B({49, 124, 1, 0, 2, 0, 3, 0, 0})}},
        {61, 0, PuzzleLeaveBytes()},
        {30, 3, PuzzleLeaveBytes()},
    };
    for (const Case& c : cases) {
        ControlBarContest().Mode = c.mode;
        ControlBarContest().Values = {1, 2, 3};
        auto& game = Begin(c.kind);
        game.Kills = 10;
        Frames(1);
        ASSERT_TRUE(game.Over) << c.kind;
        EXPECT_FALSE(game.Lost);
        EXPECT_EQ(SmallGameResult(), 1);
        Frames(1, 3001);
        EXPECT_FALSE(Running()) << c.kind;
        EXPECT_EQ(Sent(), c.sent) << c.kind << " mode " << int{c.mode};
    }
}

}  // namespace
}  // namespace qc::test
