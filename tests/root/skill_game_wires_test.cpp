// The skill games of the scene as the running client reaches them: the drinking contest
// started by the server's contest start and played with the mouse through the menu
// handler, the acupoint lights, the arrows and the light-foot jump started by a map
// event; every frame is the scene's own step and drawing, and each game ends itself.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "games/arcade/dodge_arrows.h"
#include "games/arcade/hit_light.h"
#include "games/arcade/light_jump.h"
#include "games/arcade/rud_drinkwine.h"
#include "platform/surface.h"
#include "scene/rud_event.h"
#include "support/temp_dir.h"
#include "windows/game_routing_hooks.h"
#include "windows/contest_fields.h"

namespace qc::test {
namespace {

// The mouse reaches the scene's layers only while the client is in the game stage.
class SkillGameStageHooks final : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
};

class SkillGameWires : public ListChoiceFixture {
protected:
    // The games run without their pictures: their archives are left out of the folder.
    SkillGameWires() {
        std::filesystem::create_directories(dir_.path() / "pic");
        SetDataRoots(dir_.path(), dir_.path());
    }
    ~SkillGameWires() override {
        // A game a failed check left running goes with the test.
        if (scene_.RunningSmallGame() != nullptr) scene_.EndSmallGame();
        MenuHandler()->ProcessQueues();
    }
    // One tick of the main loop in the mini-game mode: the scene's step, then its drawing.
    void SkillFrame(uint32_t ms = 20) {
        clock_.AdvanceMs(ms);
        SetTickNow(ElapsedMs());
        scene_.RunFrame();
        scene_.DrawScene(surface_);
        MenuHandler()->ProcessQueues();
    }
    // Frames until the running game has ended itself (false when it still runs after
    // `limit` frames).
    bool SkillFramesToEnd(int limit) {
        for (int i = 0; i < limit && scene_.RunningSmallGame() != nullptr; ++i) SkillFrame();
        return scene_.RunningSmallGame() == nullptr;
    }
    // A map event's game effect for game number `number`.
    void SkillEffectGame(int32_t number) {
        TRud_Effect game;
        game.Kind = 26;
        game.Param = number;
        scene_.StartEffectGame(game);
    }
    std::vector<ByteString> SkillSentOf(uint8_t code) {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Normal())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == code) out.push_back(m);
        return out;
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    platform::Surface surface_{800, 600};
    SkillGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    ScopedGlobal<ControlBarContestFields> contestFields_{ControlBarContest(), ControlBarContestFields{}};
};

// The contest start (169/180) runs kind 62 when (b + c) % 4 is 1; the player pours with
// the left button through the menu handler and drinks on its release; the opponent fills
// its gauge in the end, and the game sends its loss back only in contest mode 3.
TEST_F(SkillGameWires, TheDrinkingContestIsPlayedWithTheMouseAndReportsItsResult) {
    for (const uint8_t mode : {uint8_t{3}, uint8_t{2}}) {
        SCOPED_TRACE(int(mode));
        sent_.Clear();
        Server(169, B({117, mode}));
        Server(169, B({180, 0x07, 0x01, 0x01, 0x00, 0x00, 0x00}));
        ASSERT_EQ(scene_.SceneMode, 3);
        auto* drink = dynamic_cast<TRud_DrinkWine*>(scene_.RunningSmallGame());
        ASSERT_NE(drink, nullptr);
        EXPECT_EQ(drink->kind, 62);
        // A press during the challenge pours nothing.
        MenuHandler()->MouseDown(0, 0, 400, 300);
        for (int i = 0; i < 50; ++i) SkillFrame();
        EXPECT_EQ(drink->own.cupTop, 53);
        MenuHandler()->MouseUp(0, 0, 400, 300);
        for (int i = 0; i < 60 && drink->phase == 0; ++i) SkillFrame();
        ASSERT_EQ(drink->phase, 1);
        EXPECT_FALSE(drink->releasePending);
        // Nine pour ticks (48 pixels), then the release drinks them: 12 gauge pixels.
        MenuHandler()->MouseDown(0, 0, 400, 300);
        for (int i = 0; i < 200 && drink->own.pourTicks < 9; ++i) SkillFrame();
        ASSERT_EQ(drink->own.pourTicks, 9);
        EXPECT_EQ(drink->own.cupTop, 53 - 48);
        MenuHandler()->MouseUp(0, 0, 400, 300);
        for (int i = 0; i < 2; ++i) SkillFrame();
        EXPECT_TRUE(drink->own.drinking);
        for (int i = 0; i < 100 && drink->own.drinking; ++i) SkillFrame();
        EXPECT_EQ(drink->own.gaugeTop, 228 - 12);
        // The player stops; the opponent drinks on until its gauge is full.
        ASSERT_TRUE(SkillFramesToEnd(20000));
        EXPECT_EQ(SmallGameResult(), 0);
        EXPECT_NE(scene_.SceneMode, 3);
        const std::vector<ByteString> results = SkillSentOf(0x31);
        if (mode == 3) {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0], B({0x31, 0x7C, 0x07, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01}));
        } else {
            EXPECT_TRUE(results.empty());
        }
    }
}

// A map event's acupoint game (kind 46, stages of 3, 5 and 7 points): a click made while the points light is dropped; in
// the playing phase a click on an acupoint other than the first of the sequence fails the
// first stage with result 1, and the game ends 4000 ms later.
TEST_F(SkillGameWires, TheAcupointGameTakesClicksOnlyWhileItPlays) {
    SkillEffectGame(46);
    ASSERT_EQ(scene_.SceneMode, 3);
    auto* lights = dynamic_cast<THitLight*>(scene_.RunningSmallGame());
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->sequence.size(), 3u);
    const int32_t first = lights->sequence[0];
    int32_t wrong = 0;
    while (wrong == first) ++wrong;
    const auto& w = THitLight::kPoints[static_cast<size_t>(wrong)];
    SkillFrame();
    MenuHandler()->MouseDown(0, 0, w.first + 74 + 5, w.second + 4 + 5);
    MenuHandler()->MouseUp(0, 0, w.first + 74 + 5, w.second + 4 + 5);
    EXPECT_EQ(lights->clickX, w.first + 5);
    EXPECT_EQ(lights->clickY, w.second + 5);
    for (int i = 0; i < 400 && !lights->playing; ++i) SkillFrame();
    ASSERT_TRUE(lights->playing);
    EXPECT_FALSE(lights->failed) << "the click made during the lighting was dropped";
    EXPECT_EQ(lights->clickX, 0);
    MenuHandler()->MouseDown(0, 0, w.first + 74 + 5, w.second + 4 + 5);
    MenuHandler()->MouseUp(0, 0, w.first + 74 + 5, w.second + 4 + 5);
    SkillFrame();
    EXPECT_TRUE(lights->failed);
    EXPECT_EQ(SmallGameResult(), 1);
    for (int i = 0; i < 190; ++i) SkillFrame();
    EXPECT_NE(scene_.RunningSmallGame(), nullptr) << "the outcome shows for 4000 ms";
    ASSERT_TRUE(SkillFramesToEnd(30));
    EXPECT_NE(scene_.SceneMode, 3);
}

// A map event's arrow game (kind 3): the figure follows the pointer, clamped into the lower
// right region, before the arrows start; the game ends itself with its outcome.
TEST_F(SkillGameWires, TheArrowGameFigureFollowsTheClampedPointer) {
    SkillEffectGame(2);
    auto* dodge = dynamic_cast<TDodgeArrows*>(scene_.RunningSmallGame());
    ASSERT_NE(dodge, nullptr);
    MenuHandler()->MouseMove(0, 74 + 10, 4 + 10);
    for (int i = 0; i < 90; ++i) SkillFrame();  // 1800 ms: the arrows have not started
    EXPECT_FALSE(dodge->player.hit);
    EXPECT_EQ(dodge->player.x + 54, 135);
    EXPECT_EQ(dodge->player.y + 72, 435);
    ASSERT_TRUE(SkillFramesToEnd(5000));
    EXPECT_TRUE(SmallGameResult() == 0 || SmallGameResult() == 1);
    EXPECT_NE(scene_.SceneMode, 3);
}

// A map event's jump game (kind 4): a right press through the menu handler makes the
// standing figure jump; the life bar is painted over the figure after the night has shaded
// the scene, in its own colours; the game ends itself with its outcome.
TEST_F(SkillGameWires, TheJumpGameJumpsOnTheRightButtonAndDrawsTheLifeBar) {
    // A map with day and night, at the darkest double-hour.
    scene_.CurrentMapId = 1100;
    scene_.DoubleHour = 0;
    scene_.Quarter = 3;
    SkillEffectGame(5);
    auto* jump = dynamic_cast<TLightJump*>(scene_.RunningSmallGame());
    ASSERT_NE(jump, nullptr);
    SkillFrame();
    for (int i = 0; i < 200 && jump->player.airborne; ++i) SkillFrame();
    ASSERT_FALSE(jump->player.airborne);
    // The bar's red part: (x + 95, y - 4) to (x + 95 + life, y - 1) of the screen.
    const int32_t barX = jump->player.x + 74 + 21, barY = jump->player.y + 4 - 8;
    ASSERT_TRUE(barX >= 0 && barY >= 0 && barX + 36 < 800 && barY < 600) << barX << "," << barY;
    EXPECT_EQ(surface_.PixelAt(barX, barY), 0xF800);
    EXPECT_EQ(surface_.PixelAt(barX + 36, barY), 0xF800) << "full life: all 37 pixels red";
    MenuHandler()->MouseDown(1, 0, 400, 300);
    MenuHandler()->MouseUp(1, 0, 400, 300);
    EXPECT_TRUE(jump->player.jumpRight);
    SkillFrame();
    EXPECT_FALSE(jump->player.jumpRight) << "the jump took the flag";
    ASSERT_TRUE(SkillFramesToEnd(20000));
    EXPECT_NE(scene_.SceneMode, 3);
}

}  // namespace
}  // namespace qc::test
