// The river crossing as the scene hosts it: the three rules on the banks, the raft that
// only the hero, the master and the mistress can row, and a solution found by a search over
// the game's own rules and played as clicks from a map event's start to its end.
#include "games/board/puzzle_fixture.h"
#include "games/board/river_solution.h"
#include "games/board/zil_passriver.h"
#include "scene/small_game_result.h"

namespace qc::test {
namespace {

using River = Tzil_PassRiver;

class RiverTest : public PuzzleGameTest {
protected:
    // A point inside person i that lies on nobody else and off the go button.
    void ClickPerson(const River& game, int32_t i) {
        const TRect r = game.People[static_cast<size_t>(i)].Hit;
        for (int32_t y = r.Top + 50; y < r.Bottom; y += 5)
            for (int32_t x = r.Left + 25; x < r.Right; x += 5) {
                bool alone = !PuzzlePointInTest(River::kGoButton, x, y);
                for (int32_t j = 0; j < River::kPeople && alone; ++j)
                    alone = j == i || !PuzzlePointInTest(game.People[static_cast<size_t>(j)].Hit, x, y);
                if (alone) return Click(x, y);
            }
        ADD_FAILURE() << "no free point on person " << i;
    }
    static bool PuzzlePointInTest(const TRect& r, int32_t x, int32_t y) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    }
    void Go() { Click(450, 450); }
    River& Begin() {
        auto& game = Start<River>(31);
        Frames(1);
        Click(450, 450);  // the first click only starts the game
        EXPECT_TRUE(game.Started);
        EXPECT_FALSE(game.Moving);
        EXPECT_FALSE(game.NobodyCanRow);
        return game;
    }
};

TEST_F(RiverTest, TheRulesJudgeTheBanks) {
    auto& game = Begin();
    struct Case {
        uint32_t right;
        int32_t rule;
    };
    const Case cases[] = {
        {0x00, 0},
        {1u << 1, 0},                  // the bandit alone, the hero on the other bank
        {(1u << 1) | (1u << 3), 1},    // somebody with the bandit, the hero away
        {1u << 0, 1},                  // the hero leaves the bandit with the others
        {(1u << 0) | (1u << 1), 0},
        {1u << 5, 2},                  // the master alone with the male disciples
        {1u << 2, 3},                  // the mistress alone with the female disciples
        {(1u << 2) | (1u << 6), 2},    // the master takes a male disciple: rule 2 is tested first
        {(1u << 2) | (1u << 5) | (1u << 6) | (1u << 3), 0},
    };
    for (const Case& c : cases) {
        SetRiverBanks(game, c.right);
        game.BrokenRule = 0;
        EXPECT_EQ(game.CheckRules(), c.rule == 0 ? 0 : 1) << std::hex << c.right;
        EXPECT_EQ(game.BrokenRule, c.rule) << std::hex << c.right;
    }
}

TEST_F(RiverTest, NonRowersCannotLeaveAndAFullRaftTakesNobodyMore) {
    auto& game = Begin();
    ClickPerson(game, 1);
    ClickPerson(game, 3);
    ASSERT_TRUE(game.RaftFull());
    Go();
    EXPECT_TRUE(game.NobodyCanRow);
    Frames(5);
    EXPECT_FALSE(game.Moving);
    EXPECT_TRUE(game.NobodyCanRow);  // the warning stays
    ClickPerson(game, 4);
    EXPECT_FALSE(game.People[4].OnRaft);
    ClickPerson(game, 3);  // steps off to his home
    EXPECT_FALSE(game.People[3].OnRaft);
    EXPECT_EQ(game.People[3].X, River::kLeftHomes[3].X);
    ClickPerson(game, 0);
    Go();
    EXPECT_FALSE(game.NobodyCanRow);
    EXPECT_TRUE(game.Moving);
    EXPECT_EQ(game.Side, 1);
}

TEST_F(RiverTest, EachRuleBrokenByACrossingFailsAndLeavesThreeSecondsLater) {
    for (auto [rower, rule] : {std::pair{River::kHero, 1}, std::pair{River::kMistress, 2}, std::pair{River::kMaster, 3}}) {
        auto& game = Begin();
        SmallGameResult() = 1;
        ClickPerson(game, rower);
        Go();
        Frames(3);  // judged at the raft's first step, its passenger already on the far bank
        EXPECT_TRUE(game.Moving);
        ASSERT_TRUE(game.Failed) << rule;
        EXPECT_EQ(game.BrokenRule, rule);
        EXPECT_EQ(SmallGameResult(), 0);
        const uint32_t before = game.People[0].OnRight;
        Go();  // nothing more after a failure
        EXPECT_EQ(game.People[0].OnRight, before);
        Frames(1, 2900);
        EXPECT_TRUE(Running());
        Frames(1, 200);
        EXPECT_FALSE(Running()) << rule;
        EXPECT_EQ(Sent(), PuzzleLeaveBytes());
    }
}

TEST_F(RiverTest, ASearchedSolutionPlayedAsClicksSucceedsAndLeavesSixSecondsLater) {
    River probe;
    const auto solution = SolveRiver(probe);
    ASSERT_FALSE(solution.empty());
    const std::vector<RiverClick> clicks = RiverClicks(solution);
    auto& game = StartByEvent<River>(31);
    Frames(1);
    // The script the real client plays, one 20 ms frame a tick.
    size_t next = 0;
    for (int32_t tick = 0; next < clicks.size(); ++tick) {
        for (; next < clicks.size() && clicks[next].tick == tick; ++next) Click(clicks[next].x, clicks[next].y);
        Frames(1);
        ASSERT_FALSE(game.Failed) << "tick " << tick;
    }
    Frames(150);
    EXPECT_EQ(game.AllAcross(), 1);
    EXPECT_EQ(SmallGameResult(), 1);
    EXPECT_TRUE(Sent().empty());
    Frames(300);  // the rest of the 6 s of the success text
    EXPECT_FALSE(Running());
    EXPECT_EQ(SmallGameResult(), 1);
    std::vector<ByteString> expected = PuzzleLeaveBytes();
    expected.push_back(B({138, 19}));
    EXPECT_EQ(Sent(), expected);
    EXPECT_TRUE(scene.Effects.empty());
}

// Everyone across 3 s before the 120 s limit: the limit still shows the failure text, and
// the game leaves 3 s after it, before the success text's 6 s are over, with the success
// kept as the result.
TEST_F(RiverTest, EveryoneAcrossJustBeforeTheLimitLeavesAtTheFailureTimeWithTheSuccess) {
    River probe;
    const std::vector<RiverClick> clicks = RiverClicks(SolveRiver(probe));
    ASSERT_FALSE(clicks.empty());
    // Played once to learn how long the crossing takes from the starting click.
    uint32_t crossingMs = 0;
    {
        auto& game = Start<River>(31);
        Frames(1);
        size_t next = 0;
        for (int32_t tick = 0; next < clicks.size(); ++tick) {
            for (; next < clicks.size() && clicks[next].tick == tick; ++next) Click(clicks[next].x, clicks[next].y);
            Frames(1);
        }
        for (int i = 0; i < 300 && game.AllAcross() == 0; ++i) Frames(1);
        ASSERT_EQ(game.AllAcross(), 1);
        crossingMs = TickNow() - game.StartTick;
        scene.CancelSmallGame();
        Sent();
    }
    auto& game = StartByEvent<River>(31);
    Frames(1);
    size_t next = 0;
    for (int32_t tick = 0; next < clicks.size(); ++tick) {
        for (; next < clicks.size() && clicks[next].tick == tick; ++next) Click(clicks[next].x, clicks[next].y);
        Frames(1);
        if (tick == 0) Frames(1, River::kLimitMs - 3000 - crossingMs);  // a long wait after the start
        ASSERT_FALSE(game.Failed) << "tick " << tick;
    }
    for (int i = 0; i < 300 && game.AllAcross() == 0; ++i) Frames(1);
    ASSERT_EQ(game.AllAcross(), 1);
    ASSERT_FALSE(game.Failed);
    for (int i = 0; i < 300 && !game.Failed; ++i) Frames(1);
    ASSERT_TRUE(game.Failed);
    const uint32_t failedAt = game.FailTick;
    EXPECT_GT(failedAt - game.StartTick, River::kLimitMs);
    while (Running() && TickNow() - failedAt <= River::kFailShownMs) Frames(1);
    Frames(1);
    EXPECT_FALSE(Running());
    EXPECT_EQ(SmallGameResult(), 1);
    std::vector<ByteString> expected = PuzzleLeaveBytes();
    expected.push_back(B({138, 19}));
    EXPECT_EQ(Sent(), expected);
}

}  // namespace
}  // namespace qc::test
