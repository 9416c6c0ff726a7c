// The catch-fish game on the demo's pictures with a hand-stepped clock: charging and
// throwing, the click zones, the catch rules, spawning, the one-step-per-frame timers,
// the clock text, the end request 63 s after the start and the report it leads to.
#include <gtest/gtest.h>

#include <memory>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "demo_arcade.h"
#include "engine/archive/data_root.h"
#include "games/arcade/vy_catchfish.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"

namespace qc::test {
namespace {

struct CatchFishTest : ::testing::Test {
    CatchFishTest() {
        SetDataRoots(dir.path(), dir.path());
        std::string error;
        EXPECT_TRUE(demo::WriteDemoArcade(dir.path(), error)) << error;
        clock.SetMs(1000000);
        game = std::make_unique<TVy_CatchFishHandle>();
    }
    // One drawn frame 20 ms after the last.
    void Frame(uint32_t ms = 20) {
        clock.AdvanceMs(ms);
        game->Step();
    }
    TVy_FishSprite Fish(int32_t x, int32_t y, int32_t direction) {
        TVy_FishSprite f;
        f.x = x, f.y = y, f.direction = direction, f.alive = 1, f.interval = 1000000;
        return f;
    }

    TestClient client;
    TempDir dir;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    platform::ManualClock clock;
    platform::ScopedClock scoped_{clock};
    std::unique_ptr<TVy_CatchFishHandle> game;
};

TEST_F(CatchFishTest, AThrowNeedsNineteenLitSegmentsOverTheWater) {
    game->MouseDown(0, 0, 0, 0);
    for (int i = 0; i < 18; ++i) Frame();
    EXPECT_EQ(game->gauge, 18);
    game->MouseUp(0, 0, 300, 400);
    EXPECT_EQ(game->gauge, 0);
    EXPECT_EQ(game->hand.alive, 0);
    EXPECT_FALSE(game->held);
    game->MouseDown(0, 0, 0, 0);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(game->gauge, 22);  // one segment a frame, up to 22
    game->MouseUp(0, 0, 300, 400);
    EXPECT_EQ(game->gauge, 0);
    EXPECT_EQ(game->hand.alive, 1);
    EXPECT_EQ(game->netCast.alive, 1);
    EXPECT_EQ(game->netCast.y, 380);
}

TEST_F(CatchFishTest, TheScreenCursorIsHiddenWhileTheGameRunsAndTheArrowComesBack) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
    cursor.SetScreenCursor(25);
    auto another = std::make_unique<TVy_CatchFishHandle>();
    EXPECT_EQ(cursor.ScreenCursor(), Tqo_Cursor::kNoScreenCursor);
    another.reset();
    EXPECT_EQ(cursor.ScreenCursor(), 0);
}

TEST_F(CatchFishTest, TheNearBankAndThePond) {
    const struct {
        int32_t x, y;
        bool in;
    } cases[] = {{300, 276, false}, {782, 400, false}, {234, 277, true}, {40, 320, true},
                 {575, 319, true},  {576, 300, false}, {39, 400, false}, {781, 499, true}, {400, 500, false}};
    for (const auto& c : cases) EXPECT_EQ(TVy_CatchFishHandle::InWater(c.x, c.y), c.in) << c.x << "," << c.y;
    // Outside both zones a full gauge only empties.
    game->gauge = 22;
    game->MouseUp(0, 0, 300, 276);
    EXPECT_EQ(game->gauge, 0);
    EXPECT_EQ(game->hand.alive, 0);
}

TEST_F(CatchFishTest, CommonFishCannotBeCaughtBeforeARareOneAppeared) {
    game->commonFish.push_back(Fish(300, 360, 0));
    game->commonLive = 1;
    game->gauge = 22;
    game->MouseUp(0, 0, 340, 390);  // squarely in the fish's box
    EXPECT_EQ(game->commonCaught, 0);
    EXPECT_FALSE(game->caught);
    EXPECT_EQ(game->throwX, 340);
    // Once a rare fish has appeared (even one caught since), the common fish can be caught.
    TVy_FishSprite gone = Fish(600, 400, 0);
    gone.alive = 0;
    game->rareFish.push_back(gone);
    game->gauge = 22;
    game->MouseUp(0, 0, 340, 390);
    EXPECT_EQ(game->commonCaught, 1);
    EXPECT_EQ(game->commonLive, 0);
    EXPECT_TRUE(game->caught);
}

TEST_F(CatchFishTest, OneCatchPerThrowCommonBeforeRare) {
    game->commonFish = {Fish(300, 360, 0), Fish(310, 362, 2)};
    game->rareFish = {Fish(305, 361, 0)};
    game->commonLive = 2;
    game->rareLive = 1;
    game->gauge = 19;
    game->MouseUp(0, 0, 345, 390);
    EXPECT_EQ(game->commonCaught, 1);
    EXPECT_EQ(game->rareCaught, 0);
    EXPECT_EQ(game->commonFish[0].alive, 0);
    EXPECT_EQ(game->commonFish[1].alive, 1);
    // Down and up fish have the narrower box; the rare right/left box ends at x + 90.
    game->commonFish = {Fish(100, 360, 1)};
    game->commonLive = 1;
    game->gauge = 19;
    game->MouseUp(0, 0, 135, 390);  // x + 35: outside (x + 40 ..)
    EXPECT_EQ(game->commonCaught, 1);
    game->rareFish = {Fish(500, 360, 2)};
    game->gauge = 19;
    game->MouseUp(0, 0, 590, 390);  // x + 90: outside
    EXPECT_EQ(game->rareCaught, 0);
    game->gauge = 19;
    game->MouseUp(0, 0, 589, 390);
    EXPECT_EQ(game->rareCaught, 1);
    // A throw that catches nothing shows the empty net where it fell.
    game->gauge = 19;
    game->MouseUp(0, 0, 700, 450);
    EXPECT_FALSE(game->caught);
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_EQ(game->emptyNet.alive, 1);
    EXPECT_EQ(game->emptyNet.x, 610);
    EXPECT_EQ(game->emptyNet.y, 190);
}

// A throw while the last one's net is still flying starts nothing anew: the running hand
// and net go on from their frames, the net at the new point, and the empty net follows
// seven frames after the first throw, where the second one fell.
TEST_F(CatchFishTest, ASecondThrowDuringTheCastMovesTheRunningAnimations) {
    game->commonLive = 10;  // no spawning meanwhile
    game->gauge = 22;
    game->MouseUp(0, 0, 300, 400);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(game->netCast.frame, 3);
    game->gauge = 22;
    game->MouseUp(0, 0, 500, 450);
    EXPECT_EQ(game->netCast.frame, 3);
    EXPECT_EQ(game->hand.frame, 3);
    EXPECT_EQ(game->netCast.x, 500);
    EXPECT_EQ(game->netCast.y, 430);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(game->hand.alive, 0);
    EXPECT_EQ(game->netCast.alive, 1);
    EXPECT_EQ(game->emptyNet.alive, 0);
    Frame();
    EXPECT_EQ(game->netCast.alive, 0);
    EXPECT_EQ(game->emptyNet.alive, 1);
    EXPECT_EQ(game->fullNet.alive, 0);
    EXPECT_EQ(game->emptyNet.x, 410);
    EXPECT_EQ(game->emptyNet.y, 190);
}

TEST_F(CatchFishTest, AFarFishEveryTwoAndAHalfSecondsWhileFewerThanTenLive) {
    // The first 2,500 ms after the first drawn frame.
    Frame();
    for (int i = 0; i < 124; ++i) Frame();
    EXPECT_TRUE(game->farFish.empty());
    Frame();
    ASSERT_EQ(game->farFish.size(), 1u);
    const TVy_FishSprite& f = game->farFish[0];
    EXPECT_EQ(f.y, 280);
    EXPECT_EQ(f.x, f.lane * 100 + 234);
    EXPECT_GE(f.interval, 5);
    EXPECT_LE(f.interval, 104);
    // Ten live common and far fish block spawning; rare fish do not count.
    game->farFish.clear();
    game->farLive = 0;
    game->commonFish.assign(10, Fish(300, 400, 0));
    game->commonLive = 10;
    game->rareFish.assign(5, Fish(300, 400, 0));
    game->rareLive = 5;
    for (int i = 0; i < 250; ++i) Frame();
    EXPECT_TRUE(game->farFish.empty());
    game->commonLive = 9;
    game->commonFish[9].alive = 0;
    for (int i = 0; i < 130 && game->farFish.empty(); ++i) Frame();
    EXPECT_EQ(game->farFish.size(), 1u);
}

TEST_F(CatchFishTest, AtMostOneStepPerDrawnFrameAndOneInFiveLandingsRare) {
    TVy_FishSprite far = Fish(234, 280, 0);
    far.interval = 5;
    game->farFish = {far};
    game->farLive = 1;
    game->commonLive = 10;  // no spawning meanwhile
    // Frames a second apart: the fish still advances at most one step a frame.
    int32_t last = 0;
    for (int i = 0; i < 40 && game->farFish[0].alive != 0; ++i) {
        Frame(1000);
        EXPECT_LE(game->farFish[0].frame - last, 1);
        EXPECT_EQ(game->farFish[0].step, game->farFish[0].frame);
        last = game->farFish[0].frame;
    }
    EXPECT_EQ(game->farFish[0].alive, 0);
    EXPECT_EQ(last, 10);
    EXPECT_EQ(game->farLive, 0);
    EXPECT_EQ(game->commonFish.size() + game->rareFish.size(), 1u);
    EXPECT_EQ(game->farFish.size(), 1u);

    // Many landings at once: each draws 0-4 (0 rare) and then its direction.
    game = std::make_unique<TVy_CatchFishHandle>();
    TVy_FishSprite ready = Fish(234, 280, 0);
    ready.interval = 0;
    ready.frame = 9;
    game->farFish.assign(500, ready);
    game->farLive = 500;
    RandomSource replica(Random().SeedValue());
    int rare = 0;
    for (int i = 0; i < 500; ++i) {
        if (replica.Next(5) == 0) ++rare;
        replica.Next(4);
    }
    game->Step();
    EXPECT_EQ(static_cast<int>(game->rareFish.size()), rare);
    EXPECT_EQ(game->rareLive + game->commonLive, 500);
    EXPECT_GT(rare, 60);
    EXPECT_LT(rare, 140);
}

TEST_F(CatchFishTest, SixtySecondsThenTheEndRequestThreeSecondsLater) {
    EXPECT_EQ(game->SecondsLeft(), 60);
    clock.AdvanceMs(999);
    EXPECT_EQ(game->SecondsLeft(), 60);
    clock.AdvanceMs(58500);
    EXPECT_EQ(game->SecondsLeft(), 1);
    clock.AdvanceMs(501);
    EXPECT_FALSE(game->Step());
    EXPECT_TRUE(game->over);
    EXPECT_EQ(game->SecondsLeft(), 0);
    // Over: no spawns, releases ignored.
    game->gauge = 22;
    game->MouseUp(0, 0, 300, 400);
    EXPECT_EQ(game->gauge, 22);
    EXPECT_FALSE(game->Step());
    clock.AdvanceMs(2990);
    EXPECT_FALSE(game->Step());
    clock.AdvanceMs(20);
    // No scene controller here: the request is made and nothing else happens.
    EXPECT_TRUE(game->Step());
    EXPECT_TRUE(game->farFish.empty());
}

// The whole practice game on the scene controller: 63 s after the start the host frees
// the game and reports (10, c + 3r).
TEST_F(CatchFishTest, APracticeGameEndsWithItsReport) {
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteGlobal{Commute(), &capture.comm};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SetTickNow(500000);
    scene.SceneMode = 1;
    TRud_Effect& e = scene.QueueEffect(TTouchRecord{TTouchRecord::MapObject, 0, 1, "pond"});
    e.Kind = 18;
    e.Param = 11;
    scene.EffectWaiting = true;
    scene.StartEffectGame(scene.Effects.front());
    auto* fish = dynamic_cast<TVy_CatchFishHandle*>(scene.RunningSmallGame());
    ASSERT_NE(fish, nullptr);
    fish->commonCaught = 4;
    fish->rareCaught = 3;
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    int frames = 0;
    while (scene.RunningSmallGame() != nullptr && frames < 5000) {
        clock.AdvanceMs(20);
        scene.UpdateSmallGame();
        scene.DrawSmallGame(work);
        ++frames;
    }
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
    EXPECT_NEAR(frames, 3150, 2);
    EXPECT_EQ(scene.SceneMode, 1);
    bool report = false;
    for (const ByteString& m : capture.Normal())
        if (static_cast<uint8_t>(m[0]) == 110) {
            report = true;
            EXPECT_EQ(static_cast<uint8_t>(m[5]), 10);
            EXPECT_EQ(static_cast<uint8_t>(m[6]), 13);
        }
    EXPECT_TRUE(report);
    ClearTickNow();
}

}  // namespace
}  // namespace qc::test
