// The bird game: the waves, the lead-in, grabbing the first bird under the press, caging
// in the open cage only, the bird count by the art's level and the contest version's
// result message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "arcade_fixture.h"
#include "games/arcade/bird.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "support/sent_capture.h"
#include "windows/contest_fields.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct BirdTest : ArcadeGameTest {
    BirdTest() : ArcadeGameTest(600000) {}
    void Frame(uint32_t ms) {
        Advance(ms);
        game->Run(0, 0);
        game->Step(nullptr);
    }
    // Parks bird i at (x, y) with a target far away, so that it stays put for the frame.
    void Park(size_t i, int32_t x, int32_t y) {
        TBirdRecord& b = game->birds[i];
        b.x = b.startX = x;
        b.y = b.startY = y;
        b.targetX = b.targetY = 5000;
        b.dx = b.dy = 1;
        b.moveTime = now;
    }

    std::unique_ptr<TBird> game;
};

TEST_F(BirdTest, ThreeSecondsOfLeadInThenWavesOfAThird) {
    game = std::make_unique<TBird>(5, 1, 9);
    EXPECT_EQ(game->inPlay, 3);
    EXPECT_EQ(SmallGameResult(), 9);
    game->pressX = game->pressY = 5;
    for (int i = 0; i < 3; ++i) {
        Frame(1001);
        EXPECT_EQ(game->pressX, 5);  // no pass during the lead-in: the press stays
    }
    EXPECT_EQ(game->seconds, 60);
    const struct {
        int32_t caught, inPlay;
    } waves[] = {{1, 3}, {2, 6}, {4, 6}, {5, 9}};
    for (const auto& w : waves) {
        game->remaining = 9 - w.caught;
        Frame(1);
        EXPECT_EQ(game->inPlay, w.inPlay) << w.caught;
    }
    EXPECT_EQ(game->pressX, 0);
}

TEST_F(BirdTest, ThePressGrabsTheFirstBirdAndOnlyTheOpenCageTakesIt) {
    game = std::make_unique<TBird>(25, 5, 15);
    game->seconds = 60;
    game->wingFrame = 1;
    Park(0, 300, 200);
    Park(1, 300, 200);
    game->MouseDown(0, 0, 300 + 14, 200 + 2);  // the body box's corner for wing frames 1-2
    game->Run(300, 200);
    EXPECT_TRUE(game->birds[0].held);
    EXPECT_FALSE(game->birds[1].held);
    // Released beside the open cage: it flies on from there.
    game->openCage = 1;
    game->MouseUp(0, 0, 200, 200);
    game->Run(200, 200);
    EXPECT_FALSE(game->birds[0].held);
    EXPECT_FALSE(game->birds[0].caged);
    EXPECT_EQ(game->remaining, 15);
    // Grabbed again and released in a closed cage, then in the open one.
    Park(0, 300, 200);
    game->MouseDown(0, 0, 320, 220);
    game->Run(300, 200);
    ASSERT_TRUE(game->birds[0].held);
    game->MouseUp(0, 0, 500, 40);  // cage 2, closed
    game->Run(500, 40);
    EXPECT_FALSE(game->birds[0].caged);
    Park(0, 300, 200);
    game->MouseDown(0, 0, 320, 220);
    game->Run(300, 200);
    game->MouseUp(0, 0, 35, 35);  // cage 1's corner
    game->Run(35, 35);
    EXPECT_TRUE(game->birds[0].caged);
    EXPECT_EQ(game->remaining, 14);
    EXPECT_NE(game->openCage, 1);
}

TEST_F(BirdTest, TheContestVersionSendsZeroOnlyWhenAllFifteenWereCaught) {
    const struct {
        uint8_t mode;
        bool all;
        const char* sent;
    } cases[] = {
        {3, true, "\x31\x7c\x02\x00\x03\x00\x04\x00\x00"},
        {3, false, "\x31\x7c\x02\x00\x03\x00\x04\x00\x01"},
        {0, true, ""},
    };
    for (const auto& c : cases) {
        SentCapture capture;
        ScopedGlobal<Tqo_Commute*> commuteGlobal{Commute(), &capture.comm};
        ScopedGlobal<ControlBarContestFields> contest{ControlBarContest(), ControlBarContestFields{c.mode, {2, 3, 4}}};
        Tqo_SceneCtrl scene;
        ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
        scene.SceneMode = 1;
        ASSERT_TRUE(scene.StartSmallGame(64, std::make_unique<TBird>(64, 5, 15)));
        auto* bird = dynamic_cast<TBird*>(scene.RunningSmallGame());
        ASSERT_NE(bird, nullptr);
        bird->seconds = c.all ? 20 : 0;
        bird->remaining = c.all ? 0 : 4;
        Tqo_PlainPic work;
        work.SetSize(800, 600);
        scene.DrawSmallGame(work);  // decides the outcome
        EXPECT_EQ(SmallGameResult(), c.all ? 15 : 0);
        capture.Clear();
        now += 3001;
        SetTickNow(now);
        scene.UpdateSmallGame();
        EXPECT_EQ(scene.RunningSmallGame(), nullptr);
        std::vector<ByteString> results;
        for (const ByteString& m : capture.Normal())
            if (static_cast<uint8_t>(m[0]) == 0x31) results.push_back(m);
        if (c.sent[0] == '\0') {
            EXPECT_TRUE(results.empty());
        } else {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0], ByteString(c.sent, 9));
        }
    }
}

// Kind 5 made as the host makes it (the composition root's game maker) sizes its birds
// by the level of the own martial art 2503: 1-20 nine, 21-45 eighteen, 46-70 twenty-seven,
// 71-300 thirty-six, any other level (or the art not learned) eighteen; kinds 25 and 64
// always fifteen.
TEST_F(BirdTest, KindFiveSizesItsBirdsByTheLevelOfArt2503) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.MartialArtCount = 1;
    const std::pair<int32_t, int32_t> levels[] = {{-1, 18}, {0, 18},  {1, 9},   {20, 9},   {21, 18},  {45, 18},
                                                  {46, 27}, {70, 27}, {71, 36}, {300, 36}, {301, 18}};
    for (auto [level, count] : levels) {
        role.MartialArts[0] = {0, static_cast<uint16_t>(level < 0 ? 0 : level), 0, static_cast<uint16_t>(level < 0 ? 2502 : 2503)};
        std::unique_ptr<SmallGame> made = client.Context().SmallGames().CreateSmallGame(5);
        auto* bird = dynamic_cast<TBird*>(made.get());
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->birdCount, count) << level;
        EXPECT_EQ(bird->birds.size(), static_cast<size_t>(count)) << level;
    }
    for (int32_t kind : {25, 64}) {
        std::unique_ptr<SmallGame> made = client.Context().SmallGames().CreateSmallGame(kind);
        auto* bird = dynamic_cast<TBird*>(made.get());
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->birdCount, 15) << kind;
    }
}

}  // namespace
}  // namespace qc::test
