// The needle game: the groove as data, the grip, winning by the six checkpoints in any
// order (and over the time-out), what a miss costs and how long it shows, the pricked
// creature, the game master's try; and the host around it: the needle follows the mouse at
// its grip distance, cursor 5 over the grip, kind 19 reusing a running object, the result
// from state 88.
#include <gtest/gtest.h>

#include <memory>

#include "arcade_fixture.h"
#include "base/globals.h"
#include "games/arcade/arcade_games.h"
#include "games/arcade/arcade_tables.h"
#include "games/arcade/zv_smallgame.h"
#include "scene/qo_scenectrl.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct NeedleTest : ArcadeGameTest {
    NeedleTest() { game = std::make_unique<Tzv_CarveBee>(); }
    // One tick: the rules, then the frame's consequences (no picture drawn).
    void Tick(uint32_t ms = 20) {
        Advance(ms);
        game->Run(0, 0);
        game->Step(nullptr);
    }
    // The needle's point put straight on (x, y), as a drag there would.
    void PointAt(int32_t x, int32_t y) {
        game->needle.SetPosition(x, y);
        game->Run(0, 0);
    }
    std::unique_ptr<Tzv_CarveBee> game;
};

TEST(NeedleTables, TheGrooveIsOneChainAndEachRestartLiesOnItsCheckpoint) {
    for (int32_t i = 0; i + 1 < kNeedlePathStretches; ++i) {
        const NeedleRect& a = kNeedlePath[i];
        const NeedleRect& b = kNeedlePath[i + 1];
        EXPECT_TRUE(std::max(a.left, b.left) < std::min(a.right, b.right) &&
                    std::max(a.top, b.top) < std::min(a.bottom, b.bottom))
            << "stretch " << i + 1 << " does not overlap the next";
    }
    for (const NeedleCheckpoint& c : kNeedleCheckpointTable)
        EXPECT_TRUE(c.rect.Contains(c.restartX, c.restartY)) << c.restartX << "," << c.restartY;
    EXPECT_TRUE(kNeedlePath[0].Contains(0, 250));
}

TEST_F(NeedleTest, TheGripAtTheStartAndADragThatKeepsItsDistance) {
    EXPECT_EQ(game->needle.x, 0);
    EXPECT_EQ(game->needle.y, 250);
    EXPECT_EQ((TRect{game->needle.gripL, game->needle.gripT, game->needle.gripR, game->needle.gripB}),
              (TRect{51, 287, 59, 295}));
    game->MouseDown(0, 0, 50, 290);  // just left of the grip: nothing
    EXPECT_FALSE(game->dragging);
    game->MouseDown(0, 0, 52, 288);
    ASSERT_TRUE(game->dragging);
    // The mouse moves 10 px right along stretch 1: the point follows at the grip distance.
    game->RequestPoint(62, 288);
    game->Run(0, 0);
    EXPECT_EQ(game->needle.x, 10);
    EXPECT_EQ(game->needle.y, 250);
    EXPECT_EQ(game->state, 0);
    game->MouseUp(0, 0, 62, 288);
    game->RequestPoint(90, 288);
    game->Run(0, 0);
    EXPECT_EQ(game->needle.x, 10);
}

TEST_F(NeedleTest, AllSixCheckpointsInAnyOrderWinAndWinOverTheTimeOut) {
    for (int32_t i = kNeedleCheckpoints - 1; i >= 0; --i) {
        const NeedleCheckpoint& c = kNeedleCheckpointTable[i];
        EXPECT_NE(game->state, 88);
        PointAt(c.rect.left, c.rect.top);
        EXPECT_EQ(game->state, i == 0 ? 88 : 4);
    }
    Advance(300001);
    PointAt(0, 250);
    EXPECT_EQ(game->secondsLeft, 0u);
    EXPECT_EQ(game->state, 88);
    EXPECT_EQ(game->HostResult(), 1);
    game->Step(nullptr);
    EXPECT_TRUE(game->ending);

    // Without them the time-out loses.
    game = std::make_unique<Tzv_CarveBee>();
    Advance(300001);
    PointAt(0, 250);
    EXPECT_EQ(game->state, 99);
    EXPECT_EQ(game->HostResult(), 0);
}

TEST_F(NeedleTest, AMissShowsFiftyTwoFramesThenFiftyOneAndTheLastTryLosesAtOnce) {
    // Checkpoint 1 touched, then the point leaves the groove.
    const NeedleCheckpoint& c1 = kNeedleCheckpointTable[1];
    PointAt(c1.rect.left, c1.rect.top);
    // Dragged off the groove: the needle is there, and the mouse asks for the same point.
    game->dragging = true;
    game->RequestPoint(700, 500);
    const struct {
        uint8_t triesBefore;
        int framesShown;
    } misses[] = {{5, 52}, {4, 51}, {3, 51}};
    for (const auto& m : misses) {
        game->needle.SetPosition(700, 500);
        int frames = 0;
        while (game->tries == m.triesBefore && frames < 200) {
            Tick();
            ++frames;
            EXPECT_TRUE(frames == m.framesShown || game->state == 1) << frames;
        }
        EXPECT_EQ(frames, m.framesShown) << int(m.triesBefore);
        // Back on the highest checkpoint touched, and the needle must be gripped again.
        EXPECT_EQ(game->needle.x, c1.restartX);
        EXPECT_EQ(game->needle.y, c1.restartY);
        EXPECT_FALSE(game->dragging);
    }
    ASSERT_EQ(game->tries, 2);
    game->needle.SetPosition(700, 500);
    for (int i = 0; i < 52; ++i) Tick();
    ASSERT_EQ(game->tries, 1);
    game->needle.SetPosition(700, 500);
    Tick();
    EXPECT_EQ(game->state, 77);
    EXPECT_EQ(game->tries, 0);
    EXPECT_TRUE(game->ending);
    EXPECT_EQ(game->HostResult(), 0);
}

TEST_F(NeedleTest, APrickedCreatureHoldsTheMissEvenOnTheGroove) {
    game->ReuseForKind(19);
    // The spider's body over the point (the body is tested 87 px right of the point).
    game->insects[2].body = TRect{80, 240, 100, 260};
    PointAt(0, 250);
    EXPECT_EQ(game->state, 2);
    EXPECT_TRUE(game->hit);
    EXPECT_EQ(game->hitText, ByteString("刺到蜘蛛"));
    game->insects[2].body = TRect{};
    PointAt(0, 250);
    EXPECT_EQ(game->state, 1);  // on the groove, but pricked
}

TEST_F(NeedleTest, ShiftCtrlAltInsertAddsATryUpToFifteen) {
    Tqo_Role role;  // an ordinary character: the key is not a game master's alone
    ScopedGlobal<Tqo_Role*> own{OwnRole(), &role};
    uint16_t insert = 45, other = 46;
    const uint32_t all = kShiftBit | kCtrlBit | kAltBit;
    game->KeyDown(insert, kShiftBit | kCtrlBit);
    game->KeyDown(other, all);
    EXPECT_EQ(game->tries, 5);
    game->KeyDown(insert, all);
    EXPECT_EQ(game->tries, 6);
    for (int i = 0; i < 12; ++i) game->KeyDown(insert, all);
    EXPECT_EQ(game->tries, 15);
}

TEST_F(NeedleTest, TheHostMovesTheNeedleShowsTheGripCursorAndReusesItForKind19) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Tqo_Cursor cursor(dir.path());
    ScopedGlobal<Tqo_Cursor*> current{GameCursor(), &cursor};
    scene.SceneMode = 1;
    ASSERT_TRUE(scene.StartSmallGame(9, CreateArcadeGame(9)));
    auto* needle = dynamic_cast<Tzv_CarveBee*>(scene.RunningSmallGame());
    ASSERT_NE(needle, nullptr);
    handler.MouseX = 55, handler.MouseY = 291;
    scene.SmallGameMouseDown(0, 0, 55, 291);
    scene.UpdateSmallGame();
    EXPECT_EQ(cursor.CursorNumber, 5);
    handler.MouseX = 65;
    scene.UpdateSmallGame();
    EXPECT_EQ(needle->needle.x, 10);
    // The host hands keys on: Shift+Ctrl+Alt+Insert gives one more try to any player.
    uint16_t insertKey = 45;
    scene.SmallGameKeyDown(insertKey, kShiftBit | kCtrlBit | kAltBit);
    EXPECT_EQ(needle->tries, 6);
    // A second start of kind 19 switches the running object to the creatures.
    ASSERT_TRUE(scene.StartSmallGame(19, nullptr));
    EXPECT_EQ(scene.RunningSmallGame(), needle);
    EXPECT_EQ(needle->mode, 1);
    EXPECT_EQ(scene.SmallGameKind, 19);
    EXPECT_FALSE(scene.StartSmallGame(9, nullptr));
    // Made fresh, kind 19 plays the creatures at once.
    auto fresh = CreateArcadeGame(19);
    EXPECT_EQ(dynamic_cast<Tzv_CarveBee&>(*fresh).mode, 1);
}

}  // namespace
}  // namespace qc::test
