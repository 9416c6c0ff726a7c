// The light-foot jump: the figure's life, the rocks and the spikes that cost it every
// 1,500 ms, the crumbling log that gives way after 1,500 ms, the jump that waits for
// footing and the pointer kept to 40-620.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "arcade_fixture.h"
#include "games/arcade/light_jump.h"
#include "scene/qo_scenectrl.h"

namespace qc::test {
namespace {

struct LightJumpTest : ArcadeGameTest {
    LightJumpTest() : ArcadeGameTest(900000) {
        game = std::make_unique<TLightJump>();
        game->stones.seconds = 50;  // past the ride on the first stone
    }
    // One frame with the pointer at game-area x `px`.
    void Frame(uint32_t ms, int32_t px) {
        Advance(ms);
        game->player.Run(px, game->stones);
        game->stones.Draw(nullptr, game->player);
        game->player.Draw(nullptr, game->stones);
    }
    // A single still stone of `kind` at (200, 300) with the figure standing on it.
    void StandOn(int32_t kind) {
        TFlyStone& f = game->stones;
        f.active = 1;
        TStone& s = f.stones[0];
        s.kind = kind;
        s.x = s.startX = 200;
        s.y = s.startY = 300;
        s.left = 100;
        s.right = 400;
        s.target = 0;  // neither bound: no push at the ends
        TPlayerJump& p = game->player;
        p.x = p.startX = 240;
        p.y = p.startY = 300 + TFlyStone::Kind(kind).stand - 75;
        p.airborne = false;
        p.moveTime = now;
    }
    int32_t Still() const { return game->player.x + 42; }

    std::unique_ptr<TLightJump> game;
};

TEST_F(LightJumpTest, RocksCostFiveAndThrowTheFigureEvery1500Ms) {
    const struct {
        int32_t kind;
        int32_t lifeAfter;
        bool thrown;
    } cases[] = {{1, 37, false}, {2, 32, true}, {3, 32, false}};
    for (const auto& c : cases) {
        game = std::make_unique<TLightJump>();
        game->stones.seconds = 50;
        StandOn(c.kind);
        game->player.lifeTimer = now;
        Frame(1501, Still());
        EXPECT_EQ(game->player.life, c.lifeAfter) << c.kind;
        EXPECT_EQ(game->player.x, c.thrown ? 200 + 188 : 240) << c.kind;
        EXPECT_FALSE(game->player.airborne) << c.kind;
    }
    // A rock again only 1,500 ms later.
    StandOn(3);
    Frame(20, Still());
    EXPECT_EQ(game->player.life, 32);
}

TEST_F(LightJumpTest, TheSpikesCostOneLifeAndBelowZeroLoses) {
    TPlayerJump& p = game->player;
    game->stones.active = 0;
    p.airborne = true;
    p.x = p.startX = 100;  // spike 123, 74 lies in (x, y + 5)-(x + 44, y + 85)
    p.y = p.startY = 20;
    p.moveTime = now;
    p.lifeTimer = now - 1501;
    p.life = 0;
    Frame(1, Still());
    EXPECT_EQ(p.life, -1);
    EXPECT_TRUE(p.over);
}

TEST_F(LightJumpTest, ACrumblingLogGivesWayAfter1500Ms) {
    StandOn(4);
    Frame(20, Still());
    EXPECT_TRUE(game->stones.collapse);
    const int32_t standing = game->player.y;
    Frame(1480, Still());
    EXPECT_FALSE(game->player.airborne);
    Frame(21, Still());  // 1,501 ms into the collapse: the figure falls through
    EXPECT_TRUE(game->player.airborne);
    EXPECT_GT(game->player.y, standing);
}

TEST_F(LightJumpTest, AJumpWaitsForFootingAndThePointerIsClamped) {
    TPlayerJump& p = game->player;
    game->stones.active = 0;
    p.airborne = true;
    p.x = p.startX = 300;
    p.y = p.startY = 100;
    p.moveTime = now;
    game->MouseDown(1, 0, 0, 0);  // right: a jump to the right
    Frame(20, 342);
    EXPECT_TRUE(p.jumpRight);  // in the air: it waits
    StandOn(1);
    const int32_t x = p.x, y = p.y;
    Frame(1, Still());
    EXPECT_FALSE(p.jumpRight);
    EXPECT_EQ(p.x, x + 65);
    EXPECT_EQ(p.y, y - 50);  // from its footing on the log
    // The pointer's x is kept to 40-620 before the figure walks towards it.
    for (auto [px, dx] : {std::pair{700, 620}, std::pair{10, 40}, std::pair{300, 300}}) {
        StandOn(1);
        Frame(1, px);
        EXPECT_EQ(p.dx, dx - 240 - 42) << px;
    }
}

}  // namespace
}  // namespace qc::test
