// The acupoint game: one point lit a second, clicks in order, the wrong click that fails
// with the reached stage's result, the presses that count as none, the stages and the
// single stage of kind 18 chosen by the carried items.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "arcade_fixture.h"
#include "games/arcade/hit_light.h"
#include "scene/qo_scenectrl.h"
#include "support/item_table_scope.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct HitLightTest : ArcadeGameTest {
    HitLightTest() : ArcadeGameTest(300000) {}
    void Frame(uint32_t ms) {
        Advance(ms);
        game->Run(0, 0);
        game->Step(nullptr);
    }
    // Lights the whole stage and enters the playing phase.
    void LightStage() {
        const uint16_t length = game->stageLength;
        for (uint16_t i = 0; i <= length; ++i) {
            Frame(1001);
            EXPECT_EQ(game->shown, i + 1);
        }
        ASSERT_TRUE(game->playing);
    }
    void Click(int32_t point, int32_t dx = 5, int32_t dy = 5) {
        game->MouseDown(0, 0, THitLight::kPoints[static_cast<size_t>(point)].first + dx,
                        THitLight::kPoints[static_cast<size_t>(point)].second + dy);
    }
    // Clicks the whole sequence of the stage in order.
    void ClickAll() {
        for (int32_t p : std::vector<int32_t>(game->sequence)) {
            Click(p);
            Frame(20);
        }
    }
    // The next-stage text for 2500 ms, the stage's end, then 1000 ms of empty screen.
    void NextStage() {
        Frame(2501);
        Frame(20);
        EXPECT_TRUE(game->stageOver);
        Frame(1001);
        EXPECT_FALSE(game->playing);
        EXPECT_EQ(game->shown, 0);
    }
    int32_t NotInSequence() const {
        for (int32_t i = 0; i < 20; ++i)
            if (std::find(game->sequence.begin(), game->sequence.end(), i) == game->sequence.end()) return i;
        return -1;
    }

    std::unique_ptr<THitLight> game;
};

TEST_F(HitLightTest, StagesOfEachKind) {
    const struct {
        uint8_t level, variant;
        uint16_t first;
        uint8_t last;
    } cases[] = {{0, 0, 3, 11}, {0, 1, 3, 7}, {9, 0, 9, 9}, {5, 0, 5, 5}};
    for (const auto& c : cases) {
        THitLight g(c.level, c.variant);
        EXPECT_EQ(g.stageLength, c.first);
        EXPECT_EQ(g.finalLength, c.last);
        ASSERT_EQ(g.sequence.size(), c.first);
        EXPECT_EQ(std::set<int32_t>(g.sequence.begin(), g.sequence.end()).size(), c.first);
    }
    EXPECT_EQ(THitLight::NumberRect(2, 3), (TRect{36, 18, 54, 36}));
}

TEST_F(HitLightTest, APointASecondThenClicksInOrder) {
    game = std::make_unique<THitLight>(0, 0);
    Frame(500);
    EXPECT_EQ(game->shown, 0);
    Click(game->sequence[0]);  // during the lighting: dropped when the playing phase begins
    LightStage();
    EXPECT_EQ(game->clickX, 0);
    // A press at x 0 or y 0 is none; a press outside every box stays pending.
    game->MouseDown(0, 0, 0, THitLight::kPoints[static_cast<size_t>(game->sequence[0])].second + 5);
    Frame(20);
    EXPECT_TRUE(game->marked.empty());
    EXPECT_FALSE(game->failed);
    game->MouseDown(0, 0, 600, 470);
    Frame(20);
    EXPECT_EQ(game->clickX, 600);
    EXPECT_FALSE(game->failed);
    Click(game->sequence[0], -3, 20);  // the box's corners: (x - 3, y - 3) to (x + 21, y + 21)
    Frame(20);
    EXPECT_EQ(game->marked.size(), 1u);
    Click(game->sequence[0]);  // a marked point is ignored
    Frame(20);
    EXPECT_EQ(game->marked.size(), 1u);
    EXPECT_FALSE(game->failed);
    Click(game->sequence[1], 21, 0);  // just right of its box
    Frame(20);
    EXPECT_EQ(game->marked.size(), 1u);
}

TEST_F(HitLightTest, AWrongClickFailsWithTheReachedStage) {
    const struct {
        uint8_t level, variant;
        int32_t stagesDone;
        int32_t result;
    } cases[] = {{0, 0, 0, 1}, {0, 0, 2, 5}, {0, 1, 1, 3}, {7, 0, 0, 0}};
    for (const auto& c : cases) {
        game = std::make_unique<THitLight>(c.level, c.variant);
        SmallGameResult() = -1;
        for (int32_t s = 0; s < c.stagesDone; ++s) {
            LightStage();
            ClickAll();
            NextStage();
        }
        LightStage();
        Click(NotInSequence());
        Frame(20);
        EXPECT_TRUE(game->failed);
        EXPECT_EQ(SmallGameResult(), c.result) << int(c.level) << " after " << c.stagesDone;
    }
}

TEST_F(HitLightTest, TheFinalStageWins) {
    const struct {
        uint8_t level, variant;
        int32_t stages;
        int32_t result;
    } cases[] = {{9, 0, 1, 1}, {0, 1, 3, 7}};
    for (const auto& c : cases) {
        game = std::make_unique<THitLight>(c.level, c.variant);
        for (int32_t s = 0; s < c.stages; ++s) {
            LightStage();
            ClickAll();
            if (s + 1 < c.stages) NextStage();
        }
        EXPECT_TRUE(game->complete);
        EXPECT_EQ(SmallGameResult(), c.result);
    }
}

TEST_F(HitLightTest, Kind18TakesItsLengthFromTheCarriedItems) {
    ItemTableScope items{29100};
    for (uint16_t id : {50657, 50658, 50659}) items.Add(id, 20);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    EXPECT_EQ(THitLight::LevelOfCarriedItems(), 3);
    ASSERT_TRUE(role.AddItem(50657, 0, 1, 0));
    EXPECT_EQ(THitLight::LevelOfCarriedItems(), 5);
    ASSERT_TRUE(role.AddItem(50659, 0, 1, 0));
    EXPECT_EQ(THitLight::LevelOfCarriedItems(), 9);
    ASSERT_TRUE(role.AddItem(50659, 0, 1, 0));  // exactly one is asked for
    EXPECT_EQ(THitLight::LevelOfCarriedItems(), 5);
}

}  // namespace
}  // namespace qc::test
