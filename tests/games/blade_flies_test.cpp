// Quick blade and swat the flies: keys while the arrows spin, a wrong key, one key a
// frame, five wins or five failures, the bars; the held stab, its re-arming, an empty
// stab, two flies at one stab, the wall turn and the closing texts.
#include <gtest/gtest.h>

#include <memory>

#include "arcade_fixture.h"
#include "base/globals.h"
#include "base/random.h"
#include "engine/picture/plain_pic.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "games/arcade/ulm_fastblade.h"
#include "games/arcade/wy_flapfly.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "support/sent_capture.h"

namespace qc::test {
namespace {

constexpr uint16_t kArrowKeyOfCode[4] = {38, 40, 37, 39};

struct BladeFliesTest : ArcadeGameTest {
    BladeFliesTest() : ArcadeGameTest(200000) {}
    void BladeFrame(uint32_t ms) {
        Advance(ms);
        blade->Run(0, 0);
        blade->Step(nullptr);
    }
    // Past the 4 s of spinning: the input phase, keys taken.
    void ToInput() {
        for (int i = 0; i < 50 && !blade->inputPhase; ++i) BladeFrame(100);
        BladeFrame(20);
        ASSERT_TRUE(blade->inputPhase);
        ASSERT_TRUE(blade->keyReady);
    }
    void Press(int32_t code) {
        uint16_t key = kArrowKeyOfCode[code];
        blade->KeyDown(key, 0);
    }
    // Lets the exchange play out to the next sequence or the outcome.
    void Exchange() {
        for (int i = 0; i < 200 && !blade->spinning && !blade->over; ++i) BladeFrame(50);
    }
    std::unique_ptr<TUlm_FastBlade> blade;
    std::unique_ptr<Twy_FlapFly> flies;
};

TEST_F(BladeFliesTest, KeysCountOnlyInTheInputPhaseOneAFrame) {
    ScopedRandom seeded(28);
    blade = std::make_unique<TUlm_FastBlade>();
    BladeFrame(20);
    Press(blade->targets[0]);
    uint16_t space = 32;
    blade->KeyDown(space, 0);
    EXPECT_EQ(blade->typed, 0);  // spinning: nothing
    EXPECT_EQ(blade->lives, 5);
    ToInput();
    blade->KeyDown(space, 0);  // not an arrow: nothing
    EXPECT_EQ(blade->lives, 5);
    Press(blade->targets[0]);
    Press(blade->targets[1]);  // the same frame: not taken
    EXPECT_EQ(blade->typed, 1);
    for (int32_t i = 1; i < 6; ++i) {
        BladeFrame(20);
        Press(blade->targets[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(blade->typed, 6);
    BladeFrame(20);
    Press((blade->targets[6] + 1) % 4);
    EXPECT_EQ(blade->lives, 4);
    EXPECT_TRUE(blade->leftStrikes);
    EXPECT_FALSE(blade->showEntered);
    EXPECT_FALSE(blade->inputPhase);
}

TEST_F(BladeFliesTest, FiveSequencesWinAtOneLifeAndFiveFailuresLose) {
    ScopedRandom seeded(29);
    blade = std::make_unique<TUlm_FastBlade>();
    blade->lives = 1;
    for (int round = 0; round < 5; ++round) {
        ToInput();
        for (size_t i = 0; i < 8; ++i) {
            Press(blade->targets[i]);
            BladeFrame(20);
        }
        Exchange();
    }
    EXPECT_EQ(blade->wins, 5);
    EXPECT_EQ(blade->outcome, 1);
    EXPECT_EQ(SmallGameResult(), 1);

    blade = std::make_unique<TUlm_FastBlade>();
    blade->wins = 4;
    for (int round = 0; round < 5; ++round) {
        ToInput();
        for (int i = 0; i < 60 && blade->inputPhase; ++i) BladeFrame(100);  // the time runs out
        Exchange();
    }
    EXPECT_EQ(blade->lives, 0);
    EXPECT_EQ(blade->outcome, 2);
    EXPECT_EQ(SmallGameResult(), 0);
}

// The left bar is 269 pixels long at the start and loses 54 from its left end for each
// completed sequence; the right bar is 270 long and loses 54 from its right end for each
// failure. Both bar pictures are wider than what is drawn of them.
TEST_F(BladeFliesTest, EachWinShortensTheLeftBarFromTheLeftAndEachFailureTheRightBarFromTheRight) {
    constexpr uint16_t kLeftBar = 0x07E0, kRightBar = 0x001F;
    auto bar = [](uint16_t colour) {
        return RlePictureEntry(320, 18, {0, colour}, PackRleRows(320, 18, std::vector<uint8_t>(320 * 18, 1)));
    };
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "MavGame4.mrg", {{"QKLeft", bar(kLeftBar)}, {"QKRight", bar(kRightBar)}}));
    ScopedRandom seeded(31);
    blade = std::make_unique<TUlm_FastBlade>();
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    // The first and last pixels of each bar's colour on the bars' row, as a frame draws them
    // over the background.
    auto bars = [&] {
        blade->Draw(work, 0, 0);
        std::pair<int32_t, int32_t> left{-1, -1}, right{-1, -1};
        for (int32_t x = 0; x < 800; ++x) {
            const uint16_t p = work.PixelAt(x, 35);
            if (p == kLeftBar) left = {left.first < 0 ? x : left.first, x};
            if (p == kRightBar) right = {right.first < 0 ? x : right.first, x};
        }
        return std::pair{left, right};
    };
    BladeFrame(20);
    using Span = std::pair<int32_t, int32_t>;
    EXPECT_EQ(bars(), (std::pair{Span{85, 353}, Span{430, 699}}));
    ToInput();
    for (size_t i = 0; i < 8; ++i) {
        Press(blade->targets[i]);
        BladeFrame(20);
    }
    Exchange();
    ASSERT_EQ(blade->wins, 1);
    EXPECT_EQ(bars(), (std::pair{Span{139, 353}, Span{430, 699}}));
    ToInput();
    Press((blade->targets[0] + 1) % 4);
    Exchange();
    ASSERT_EQ(blade->lives, 4);
    EXPECT_EQ(bars(), (std::pair{Span{139, 353}, Span{430, 645}}));
}

TEST_F(BladeFliesTest, AHeldKeyStabsOnceAndTheManReArmsOnItsReleaseAfter500Ms) {
    ScopedRandom seeded(27);
    flies = std::make_unique<Twy_FlapFly>();
    for (Twy_Fly& f : flies->flies) f.x = 300, f.y = 120;  // none in a zone
    uint16_t left = 37, up = 38, right = 39;
    Advance(501);
    flies->KeyDown(left, 0);
    EXPECT_EQ(flies->pose, 1);
    EXPECT_EQ(flies->fliesLeft, 15);  // an empty stab costs nothing
    EXPECT_EQ(flies->hitEffect, 0);
    const uint32_t stab = flies->stabTime;
    Advance(600);
    flies->KeyDown(left, 0);  // still held
    flies->KeyUp(up, 0);      // another key's release does not re-arm
    flies->KeyDown(right, 0);
    EXPECT_EQ(flies->stabTime, stab);
    flies->KeyUp(left, 0);
    flies->flies[0].x = 80, flies->flies[0].y = 50;
    flies->flies[1].x = 112, flies->flies[1].y = 40;
    flies->KeyDown(left, 0);
    EXPECT_EQ(flies->fliesLeft, 13);
    EXPECT_EQ(flies->hitEffect, 1);
    // Released at once: the next stab waits for 500 ms after the last.
    flies->KeyUp(left, 0);
    Advance(400);
    flies->KeyDown(left, 0);
    EXPECT_EQ(flies->stabTime, now - 400);
}

TEST_F(BladeFliesTest, AFlyAtTheWallTurnsBackAndTheClockTextsFollowTheOutcome) {
    const struct {
        int32_t x, direction, turned, xAfter;
    } walls[] = {{10, 7, 2, 18}, {9, 1, 4, 17}, {600, 3, 6, 592}};
    for (const auto& w : walls) {
        Twy_Fly f;
        f.x = w.x, f.y = 80, f.direction = w.direction;
        f.MoveAndDraw(false, now);
        EXPECT_EQ(f.direction, w.turned) << w.x;
        EXPECT_EQ(f.x, w.xAfter) << w.x;
    }
    flies = std::make_unique<Twy_FlapFly>();
    int32_t colour = 0;
    EXPECT_EQ(flies->ClockText(colour), "剩余时间 : 50");
    Advance(50000);
    EXPECT_EQ(flies->ClockText(colour), "时间到，苍蝇功修练失败!");
    EXPECT_EQ(colour, 0xF800);
    flies->fliesLeft = 0;
    EXPECT_EQ(flies->ClockText(colour), "苍蝇功修练成功!!");
    flies->doneTime = now;
    SmallGameResult() = 0;
    flies->Step(nullptr);
    EXPECT_EQ(SmallGameResult(), 1);
}

// The flies as the scene controller hosts them: made by the kinds table, keys through the
// host, a frame a tick. One stab that kills all fifteen ends the game 6 s after it with
// result 1 (a second stab meanwhile changes nothing); a game left alone shows its failure
// from 50 s on with result 0, takes no stab then, and ends at 55 s.
TEST_F(BladeFliesTest, HostedFliesEndSixSecondsAfterTheLastKillOrAtFiftyFiveSeconds) {
    ScopedRandom seeded(31);
    SentCapture flyCapture;
    ScopedGlobal<Tqo_Commute*> flyCommute{Commute(), &flyCapture.comm};
    Tqo_SceneCtrl flyScene;
    ScopedGlobal<Tqo_SceneCtrl*> flySceneGlobal{SceneCtrl(), &flyScene};
    flyScene.SceneMode = 1;
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    auto frame = [&](uint32_t ms) {
        Advance(ms);
        flyScene.UpdateSmallGame();
        flyScene.DrawSmallGame(work);
    };
    uint16_t left = 37, up = 38;

    ASSERT_TRUE(flyScene.StartSmallGame(27));
    auto* game = dynamic_cast<Twy_FlapFly*>(flyScene.RunningSmallGame());
    ASSERT_NE(game, nullptr);
    frame(20);
    Advance(500);
    for (Twy_Fly& f : game->flies) f.x = 80, f.y = 50;  // every corner in the left zone
    EXPECT_TRUE(flyScene.SmallGameKeyDown(left, 0));
    EXPECT_EQ(game->fliesLeft, 0);
    EXPECT_EQ(game->hitEffect, 1);
    const uint32_t lastKill = now;
    EXPECT_TRUE(flyScene.SmallGameKeyUp(left, 0));
    Advance(600);
    flyScene.SmallGameKeyDown(up, 0);  // no fly left: not taken
    EXPECT_EQ(game->pose, 1);
    while (now - lastKill < 5980) frame(20);
    ASSERT_EQ(flyScene.RunningSmallGame(), game);
    EXPECT_EQ(SmallGameResult(), 1);
    frame(20);
    EXPECT_EQ(flyScene.RunningSmallGame(), nullptr);
    EXPECT_EQ(flyScene.SceneMode, 1);
    EXPECT_EQ(SmallGameResult(), 1);

    ASSERT_TRUE(flyScene.StartSmallGame(27));
    game = dynamic_cast<Twy_FlapFly*>(flyScene.RunningSmallGame());
    ASSERT_NE(game, nullptr);
    const uint32_t start = now;
    SmallGameResult() = 7;
    while (now - start < 49980) frame(20);
    EXPECT_EQ(SmallGameResult(), 7);  // still playing
    frame(20);
    EXPECT_EQ(SmallGameResult(), 0);  // the time is up
    for (Twy_Fly& f : game->flies) f.x = 80, f.y = 50;
    flyScene.SmallGameKeyDown(left, 0);
    EXPECT_EQ(game->fliesLeft, 15);
    EXPECT_EQ(game->pose, 0);
    while (now - start < 54980) frame(20);
    ASSERT_EQ(flyScene.RunningSmallGame(), game);
    frame(20);
    EXPECT_EQ(flyScene.RunningSmallGame(), nullptr);
    EXPECT_EQ(SmallGameResult(), 0);
}

}  // namespace
}  // namespace qc::test
