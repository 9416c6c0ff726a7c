// The falling-ball boards and the puzzle of kind 20: group search and its duplicate
// counting, removal, settling, garbage attacks, scores and bursts; the speeds by the
// minute, the garbage rise, the top-row outcome and the end 31 frames after it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "arcade_fixture.h"
#include "games/arcade/zv_magicball.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "engine/picture/plain_pic.h"

namespace qc::test {
namespace {

using Rules = Tzv_MagicBallRules;

void PutBall(Rules& rules, int32_t player, int32_t r, int32_t c, uint8_t colour) {
    Tzv_Ball& b = rules.players[static_cast<size_t>(player)].board[static_cast<size_t>(r)][static_cast<size_t>(c)];
    b.colour = colour;
    b.occupied = b.shown = 1;
    b.mark = 1;
}
const Tzv_Ball& BallAt(const Rules& rules, int32_t player, int32_t r, int32_t c) {
    return rules.players[static_cast<size_t>(player)].board[static_cast<size_t>(r)][static_cast<size_t>(c)];
}
int32_t Balls(const Rules& rules, int32_t player) {
    int32_t n = 0;
    for (const auto& row : rules.players[static_cast<size_t>(player)].board)
        for (const Tzv_Ball& b : row) n += b.occupied;
    return n;
}

TEST(MagicBallRules, GroupsAreCountedRemovedScoredAndSentAsGarbage) {
    using Cells = std::vector<std::pair<int32_t, int32_t>>;
    const struct {
        const char* name;
        Cells cells;
        uint8_t colour;
        uint8_t size;
        bool removed;
        int32_t score;
        int32_t garbageColumns;  // columns of the other board that got a garbage ball
    } cases[] = {
        {"three flash and stay", {{14, 0}, {14, 1}, {14, 2}}, 1, 3, false, 0, 0},
        {"L of four", {{14, 0}, {14, 1}, {14, 2}, {13, 0}}, 2, 4, true, 300, 0},
        {"column of four", {{11, 5}, {12, 5}, {13, 5}, {14, 5}}, 3, 4, true, 300, 0},
        {"2 x 2 counts five", {{13, 0}, {13, 1}, {14, 0}, {14, 1}}, 4, 5, true, 500, 0},
        {"line of five", {{14, 0}, {14, 1}, {14, 2}, {14, 3}, {14, 4}}, 5, 5, true, 500, 0},
        {"line of six", {{14, 0}, {14, 1}, {14, 2}, {14, 3}, {14, 4}, {14, 5}}, 6, 6, true, 9, 6},
        {"garbage never goes", {{14, 0}, {14, 1}, {14, 2}, {14, 3}, {14, 4}, {14, 5}, {13, 0}}, 10, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        Rules rules(1000);
        for (auto [r, col] : c.cells) PutBall(rules, 0, r, col, c.colour);
        const auto [r0, c0] = c.cells.back();
        EXPECT_EQ(rules.ResolveGroup(r0, c0, 0, 1000), c.removed) << c.name;
        EXPECT_EQ(rules.lastSize, c.size) << c.name;
        EXPECT_EQ(rules.players[0].score, c.score) << c.name;
        EXPECT_EQ(Balls(rules, 0), c.removed ? 0 : static_cast<int32_t>(c.cells.size())) << c.name;
        for (auto [r, col] : c.cells) {
            if (!c.removed && c.size > 1) {
                EXPECT_EQ(BallAt(rules, 0, r, col).mark, 3) << c.name;
            }
        }
        for (int32_t col = 0; col < 8; ++col) {
            const Tzv_Ball& bottom = BallAt(rules, 1, 14, col);
            EXPECT_EQ(bottom.occupied != 0 && bottom.colour == 10, col < c.garbageColumns) << c.name << " column " << col;
        }
        // Between searches every ball is unvisited again.
        for (const auto& row : rules.players[0].board)
            for (const Tzv_Ball& b : row) EXPECT_EQ(b.unvisited, 1) << c.name;
    }
    // A lone ball keeps its mark.
    Rules lone(0);
    PutBall(lone, 0, 14, 3, 2);
    EXPECT_FALSE(lone.ResolveGroup(14, 3, 0, 0));
    EXPECT_EQ(BallAt(lone, 0, 14, 3).mark, 1);
}

TEST(MagicBallRules, OnlyTheColumnsThatLostBallsCloseUp) {
    Rules rules(0);
    for (int32_t c = 0; c < 4; ++c) PutBall(rules, 0, 14, c, 1);  // the group along the bottom
    PutBall(rules, 0, 13, 0, 2);
    PutBall(rules, 0, 12, 0, 3);
    PutBall(rules, 0, 14, 5, 4);
    PutBall(rules, 0, 13, 5, 5);
    PutBall(rules, 0, 0, 6, 6);  // a ball in the top row, untouched
    ASSERT_TRUE(rules.ResolveGroup(14, 3, 0, 0));
    EXPECT_EQ(BallAt(rules, 0, 14, 0).colour, 2);
    EXPECT_EQ(BallAt(rules, 0, 13, 0).colour, 3);
    EXPECT_EQ(BallAt(rules, 0, 12, 0).occupied, 0);
    EXPECT_EQ(BallAt(rules, 0, 12, 0).mark, 2);
    for (int32_t c = 1; c < 4; ++c) EXPECT_EQ(BallAt(rules, 0, 14, c).occupied, 0);
    EXPECT_EQ(BallAt(rules, 0, 14, 5).colour, 4);
    EXPECT_EQ(BallAt(rules, 0, 13, 5).colour, 5);
    EXPECT_EQ(BallAt(rules, 0, 0, 6).occupied, 1);
    // The balls keep the screen places of their cells.
    EXPECT_EQ(BallAt(rules, 0, 14, 0).x, 145);
    EXPECT_EQ(BallAt(rules, 0, 14, 0).y, 38 + 25 * 14);
}

TEST(MagicBallRules, LargeLoopedGroupsFitTheQueueAndTheLastBurstIsReused) {
    // Three full rows: a group with loops far past 120 queue entries.
    Rules rules(0);
    for (int32_t r = 12; r < 15; ++r)
        for (int32_t c = 0; c < 8; ++c) PutBall(rules, 0, r, c, 7);
    EXPECT_TRUE(rules.ResolveGroup(14, 0, 0, 0));
    EXPECT_GT(rules.players[0].tail, 120);
    EXPECT_EQ(Balls(rules, 0), 0);
    EXPECT_EQ(rules.players[0].burstCount, 19);
    EXPECT_EQ(rules.players[0].bursts[19].active, 1);
    // Colour 7 bursts with kind 7 mod 4 + 1; the burst sits above and left of its ball.
    EXPECT_EQ(rules.players[0].bursts[0].kind, 4);
    EXPECT_EQ(rules.pendingSound, "390903b");
    // A whole board of one colour.
    Rules full(0);
    for (int32_t r = 1; r < 15; ++r)
        for (int32_t c = 0; c < 8; ++c) PutBall(full, 1, r, c, 2);
    full.ResolveGroup(14, 7, 1, 0);
    EXPECT_GT(full.players[1].tail, 100000);
}

TEST(MagicBallRules, TheChainScanTakesTheFirstRemovingGroupInColumnOrder) {
    Rules rules(0);
    for (int32_t r = 11; r < 15; ++r) PutBall(rules, 0, r, 6, 1);  // column 6
    for (int32_t r = 11; r < 15; ++r) PutBall(rules, 0, r, 2, 2);  // column 2: found first
    for (int32_t c = 0; c < 6; ++c) PutBall(rules, 0, 10, c, 10);  // garbage starts no search
    rules.CheckChains(0, 777);
    EXPECT_EQ(rules.players[0].phase, 2);
    EXPECT_EQ(rules.players[0].chainTimer, 777u);
    EXPECT_EQ(BallAt(rules, 0, 14, 6).colour, 1);
    EXPECT_EQ(BallAt(rules, 0, 14, 2).colour, 10);  // the garbage above fell into place
    rules.CheckChains(0, 1100);
    EXPECT_EQ(rules.players[0].phase, 2);
    rules.CheckChains(0, 1400);
    EXPECT_EQ(rules.players[0].phase, 3);
}

struct MagicBallTest : ArcadeGameTest {
    MagicBallTest() : ArcadeGameTest(kStart) { game = std::make_unique<Tzv_MagicBall>(0); }
    static constexpr uint32_t kStart = 500000;
    void Tick(uint32_t ms) {
        Advance(ms);
        game->Run(0, 0);
    }

    std::unique_ptr<Tzv_MagicBall> game;
};

TEST_F(MagicBallTest, TheBallsFallFasterByTheMinute) {
    const struct {
        uint32_t elapsed;
        uint8_t step;
        uint16_t period, decision;
    } cases[] = {{60000, 1, 150, 500}, {60001, 5, 100, 300}, {120000, 5, 100, 300},
                 {120001, 10, 70, 200}, {180000, 10, 70, 200}, {180001, 12, 50, 190}};
    for (const auto& c : cases) {
        Tick(kStart + c.elapsed - now);
        EXPECT_EQ(game->falling[0].fallStep, c.step) << c.elapsed;
        EXPECT_EQ(game->falling[1].fallPeriod, c.period) << c.elapsed;
        EXPECT_EQ(game->decisionPeriod, c.decision) << c.elapsed;
    }
}

TEST_F(MagicBallTest, GarbageRisesFrom120SecondsThenEveryMinute) {
    auto garbageRows = [&] {
        int32_t n = 0;
        for (int32_t r = 0; r < 15; ++r) n += BallAt(*game, 1, r, 4).colour == 10 && BallAt(*game, 1, r, 4).occupied;
        return n;
    };
    game->elapsedSeconds = 120;
    Tick(121000);
    EXPECT_EQ(garbageRows(), 0);  // the seconds are those the last drawing counted
    game->elapsedSeconds = 121;
    Tick(20);
    EXPECT_EQ(garbageRows(), 1);
    EXPECT_EQ(BallAt(*game, 0, 14, 0).colour, 10);
    Tick(60000);
    EXPECT_EQ(garbageRows(), 1);
    Tick(1);
    EXPECT_EQ(garbageRows(), 2);
}

TEST_F(MagicBallTest, TheTopRowDecidesAndTheGameEndsInThe32ndFrame) {
    const struct {
        const char* name;
        int32_t column0, column1;  // -1: no top-row ball on that board
        int32_t score0, score1;
        uint8_t outcome;
        int32_t result;
    } cases[] = {
        {"own board full", 3, -1, 0, 0, 0, 1},
        {"lower column decides", 5, 2, 0, 0, 1, 0},
        {"same column, equal scores win", 4, 4, 10, 10, 2, 0},
        {"same column, the computer scored more", 4, 4, 10, 11, 2, 1},
    };
    for (const auto& c : cases) {
        game = std::make_unique<Tzv_MagicBall>(0);
        if (c.column0 >= 0) PutBall(*game, 0, 0, c.column0, 1);
        if (c.column1 >= 0) PutBall(*game, 1, 0, c.column1, 2);
        game->players[0].score = c.score0;
        game->players[1].score = c.score1;
        EXPECT_EQ(game->GetResult(), -1) << c.name;
        Tick(20);
        EXPECT_EQ(game->gamePhase, 5) << c.name;
        EXPECT_EQ(game->outcome, c.outcome) << c.name;
        EXPECT_EQ(game->GetResult(), c.result) << c.name;
        EXPECT_EQ(game->HostResult(), c.result == 0 ? 1 : 0) << c.name;
    }
    // On the host: the frame that decided is the first; the 32nd frees the game.
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteGlobal{Commute(), &capture.comm};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    scene.SceneMode = 1;
    ASSERT_TRUE(scene.StartSmallGame(20, std::make_unique<Tzv_MagicBall>(0)));
    auto* ball = dynamic_cast<Tzv_MagicBall*>(scene.RunningSmallGame());
    ASSERT_NE(ball, nullptr);
    PutBall(*ball, 1, 0, 0, 3);
    int frames = 0;
    while (scene.RunningSmallGame() != nullptr && frames < 100) {
        now += 20;
        SetTickNow(now);
        scene.UpdateSmallGame();
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(scene.SceneMode, 1);
}

TEST_F(MagicBallTest, KeysSteerTheHumanBallAndABlockedColumnRefusesIt) {
    auto press = [&](uint16_t key) { game->KeyDown(key, 0); };
    PutBall(*game, 0, 5, 4, 1);  // column 4 lands at 25 x 4 = 100
    game->falling[0].dropOffset = 100;
    press(39);
    EXPECT_EQ(game->falling[0].column, 4);  // at exactly the landing height the move is allowed
    press(37);
    game->falling[0].dropOffset = 101;
    press(39);
    EXPECT_EQ(game->falling[0].column, 3);  // now the ball lies lower than column 4's landing
    const int32_t score = game->players[0].score;
    press(40);
    EXPECT_EQ(game->falling[0].dropOffset, 111);
    EXPECT_EQ(game->players[0].score, score + 1);
    press(38);
    press(65);
    EXPECT_EQ(game->falling[0].dropOffset, 111);
    game->falling[0].dropOffset = 350;
    press(40);
    EXPECT_EQ(game->falling[0].dropOffset, 350);
    EXPECT_EQ(game->players[0].score, score + 1);
}

TEST_F(MagicBallTest, ALandedBallJoinsTheBoardAndMayStartAChain) {
    PutBall(*game, 0, 14, 0, 5);
    PutBall(*game, 0, 14, 1, 5);
    PutBall(*game, 0, 14, 2, 5);
    game->falling[0].column = 3;
    game->falling[0].ball.colour = 5;
    game->falling[0].dropOffset = 355;  // a step past the landing height lands all the same
    game->falling[1].dropOffset = 0;
    Tick(1);
    EXPECT_EQ(game->falling[0].ball.occupied, 0);
    EXPECT_EQ(game->players[0].score, 300);
    EXPECT_EQ(game->players[0].phase, 2);
    Tick(300);
    EXPECT_EQ(game->players[0].phase, 2);  // the chain scan waits more than 300 ms
    Tick(1);
    EXPECT_EQ(game->players[0].phase, 3);
    Tick(1);
    EXPECT_EQ(game->players[0].phase, 1);
    EXPECT_EQ(game->falling[0].dropOffset, 0);
    EXPECT_EQ(game->falling[0].ball.occupied, 1);
}

// The drawing of the boards: mark 1 shows the upper frame, mark 2 the lower one, mark 3
// alternates them whenever more than 300 ms have passed; a burst steps through its six
// frames every 150 ms, added onto the picture, and ends after the sixth.
TEST(MagicBallDrawing, MarksChooseTheFramesAndBurstsPlaySixFramesOnce) {
    constexpr uint16_t kUpper = 0xF800, kLower = 0x07E0;
    struct DrawBoard : ArcadeGameTest {
        void TestBody() override {}
    } fx;
    // Colour 4 is "MB005": 2 x 4, the upper frame red, the lower green. Burst kind 1 is
    // "MB011": 2 x 6, each frame of its own colour.
    const std::string ball = RlePictureEntry(2, 4, {0, kUpper, kLower}, PackRleRows(2, 4, {1, 1, 1, 1, 2, 2, 2, 2}));
    const std::string boom =
        RlePictureEntry(2, 6, {0, 0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF, 0xF81F}, PackRleRows(2, 6, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
    ASSERT_TRUE(WriteArchive(fx.dir.path() / "pic" / "MavGame3.mrg", {{"MB005", ball}, {"MB011", boom}}));
    Tzv_MagicBall game(0);
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    auto draw = [&](uint32_t ms) {
        fx.Advance(ms);
        std::fill_n(work.SetSize(800, 600), 800 * 600, uint16_t{0});
        game.Draw(work, 0, 0);
    };
    PutBall(game, 0, 14, 0, 4);  // drawn at (145, 388)
    draw(0);
    EXPECT_EQ(work.PixelAt(145, 388), kUpper);
    game.players[0].board[14][0].mark = 2;
    draw(0);
    EXPECT_EQ(work.PixelAt(145, 388), kLower);
    game.players[0].board[14][0].mark = 3;
    game.players[0].board[14][0].frameTimer = fx.now;
    const std::pair<uint32_t, uint16_t> flashes[] = {{0, kUpper}, {300, kUpper}, {1, kLower}, {300, kLower}, {1, kUpper}};
    for (auto [ms, colour] : flashes) {
        draw(ms);
        EXPECT_EQ(work.PixelAt(145, 388), colour) << ms;
    }
    // Four in a row go: the first ball's burst sits at (145 - 58, 388 - 76).
    for (int32_t c = 1; c < 4; ++c) PutBall(game, 0, 14, c, 4);
    ASSERT_TRUE(game.ResolveGroup(14, 0, 0, fx.now));
    Tzv_BallBoom& first = game.players[0].bursts[0];
    ASSERT_EQ(first.kind, 1);
    first.frameTimer = fx.now;
    std::vector<uint16_t> shown;
    for (int i = 0; i < 8; ++i) {
        draw(i == 0 ? 0 : 151);
        shown.push_back(work.PixelAt(87, 312));
    }
    EXPECT_EQ(shown, (std::vector<uint16_t>{0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF, 0xF81F, 0, 0}));
    EXPECT_EQ(first.playing, 0);
    EXPECT_EQ(work.PixelAt(145, 388), 0);  // the removed ball is gone
}

}  // namespace
}  // namespace qc::test
