// Dodge the arrows: the archers keep to their groups of places, the arrows start after
// 2 s and are relaunched once they leave the field, the figure's target is clamped to the
// lower right, a hit in the last second loses and the countdown running out wins.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "arcade_fixture.h"
#include "games/arcade/dodge_arrows.h"
#include "scene/qo_scenectrl.h"

namespace qc::test {
namespace {

struct DodgeTest : ArcadeGameTest {
    DodgeTest() : ArcadeGameTest(800000) {
        game = std::make_unique<TDodgeArrows>();
    }
    // One frame: the run with the pointer (game area), then the rules of the drawing.
    void Frame(uint32_t ms, int32_t x = 400, int32_t y = 400) {
        Advance(ms);
        game->Run(x, y);
        game->enemy.Draw(nullptr, game->player);
        game->player.Draw(nullptr, game->enemy.archers, game->enemy.seconds, game->enemy.background);
    }
    // Keeps every arrow far from the figure.
    void ArrowsAway() {
        for (TArcher& a : game->enemy.archers) a.arrowStartX = a.arrowStartY = -2000;
    }

    std::unique_ptr<TDodgeArrows> game;
};

bool InGroup(int32_t group, int32_t x, int32_t y) {
    const int32_t first[] = {0, 20, 41}, last[] = {19, 40, 54};
    for (int32_t i = first[group]; i <= last[group]; ++i)
        if (TEnemyFight::kPlaces[size_t(i)] == std::pair{x, y}) return true;
    return false;
}

TEST_F(DodgeTest, ArchersStartAndAimInTheirGroupsAndTheFigureBelowTheDiagonal) {
    for (int round = 0; round < 20; ++round) {
        game = std::make_unique<TDodgeArrows>();
        for (size_t i = 0; i < 7; ++i) {
            const TArcher& a = game->enemy.archers[i];
            const int32_t group = i < 3 ? 0 : i < 6 ? 1 : 2;
            EXPECT_TRUE(InGroup(group, a.startX, a.startY)) << i;
            EXPECT_TRUE(InGroup(group, a.targetX, a.targetY)) << i;
            EXPECT_NE(a.targetX, a.startX);
            EXPECT_NE(a.targetY, a.startY);
            EXPECT_EQ(a.dx, a.targetX - a.startX - 54);
        }
        const TPlayer& p = game->player;
        EXPECT_GT(p.x, 0);
        EXPECT_GE(p.y, 1);
        EXPECT_LE(p.y, 399);
        EXPECT_GT(p.y, 560 - 3 * p.x / 4);
    }
}

TEST_F(DodgeTest, ThePointerIsClampedToTheLowerRight) {
    const struct {
        int32_t x, y;   // pointer
        int32_t tx, ty; // where the anchor settles
    } cases[] = {{50, 450, 135, 435}, {700, 100, 600, 120}, {300, 200, 300, 345}, {400, 300, 400, 300}};
    for (const auto& c : cases) {
        game = std::make_unique<TDodgeArrows>();
        ArrowsAway();
        for (int i = 0; i < 200; ++i) {
            Frame(20, c.x, c.y);
            ArrowsAway();
        }
        EXPECT_EQ(game->player.x + 54, c.tx) << c.x << "," << c.y;
        EXPECT_EQ(game->player.y + 72, c.ty) << c.x << "," << c.y;
    }
}

TEST_F(DodgeTest, ArrowsFlyFromTwoSecondsAndComeBackAfterLeaving) {
    Frame(1999);
    EXPECT_FALSE(game->enemy.arrowsStarted);
    Frame(2);
    ASSERT_TRUE(game->enemy.arrowsStarted);
    TArcher& a = game->enemy.archers[0];
    EXPECT_EQ(a.arrowX, a.x + 20);
    EXPECT_TRUE(a.shooting);
    a.arrowStartX = 700;
    a.arrowStart = now;
    Frame(100);  // 28 pixels: past 710
    EXPECT_TRUE(a.arrowDone);
    Frame(20);
    EXPECT_FALSE(a.arrowDone);
    EXPECT_EQ(a.arrowStartX, a.x + 20);
}

TEST_F(DodgeTest, AHitInTheLastSecondLosesAndSurvivingWins) {
    for (bool hitAtTheEnd : {true, false}) {
        game = std::make_unique<TDodgeArrows>();
        SmallGameResult() = -1;
        game->enemy.seconds = 1;
        game->enemy.arrowsStarted = true;
        Frame(1);
        ArrowsAway();
        if (hitAtTheEnd) {
            TArcher& a = game->enemy.archers[3];
            a.arrowDone = false;
            a.arrowStartX = game->player.x + 40 - 86;
            a.arrowStartY = game->player.y + 40 - 44;
            a.arrowStart = now + 1;
        }
        Frame(1);
        EXPECT_EQ(game->player.hit, hitAtTheEnd);
        ArrowsAway();
        Frame(1001);
        EXPECT_EQ(game->enemy.seconds, hitAtTheEnd ? 1 : 0);  // a hit stops the countdown
        EXPECT_EQ(SmallGameResult(), hitAtTheEnd ? 0 : 1);
    }
}

}  // namespace
}  // namespace qc::test
