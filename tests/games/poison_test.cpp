// The poison board: the wanted-kind draw (never twice in a row, the table's chances),
// scoring only the wanted creature dropped into the jar, what a wrong drop leaves, the
// press at (0, 0), the places' pause zones and the 60-second end with its guarded result.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "arcade_fixture.h"
#include "base/random.h"
#include "games/arcade/arcade_tables.h"
#include "games/arcade/poison.h"
#include "scene/qo_scenectrl.h"

namespace qc::test {
namespace {

struct PoisonTest : ArcadeGameTest {
    PoisonTest() : ArcadeGameTest(700000) { game = std::make_unique<TPoison>(7); }
    // Only creature i is in play, standing still at (x, y) with its target far off.
    TPoisonCreature& Only(int32_t i, int32_t x = 300, int32_t y = 200) {
        for (TPoisonCreature& c : game->creatures) c.outOfPlay = true, c.caught = c.grabbed = false;
        game->waveList = std::string(1, static_cast<char>('0' + i));
        game->waveSize = 1;
        game->waveDone = 0;
        TPoisonCreature& c = game->creatures[static_cast<size_t>(i)];
        c.outOfPlay = c.paused = false;
        c.x = c.startX = x;
        c.y = c.drawY = c.startY = y;
        c.currentPlace = 1;
        c.nextPlace = 2;
        c.targetX = 2000;
        c.targetY = y + 30;
        c.runStamp = now;
        return c;
    }
    // Presses on creature i's body, then releases at (rx, ry).
    void Carry(int32_t i, int32_t rx, int32_t ry) {
        const TPoisonCreature& c = game->creatures[static_cast<size_t>(i)];
        game->MouseDown(0, 0, c.x + TPoison::kBodyX[i], (i == 0 ? c.drawY : c.y) + TPoison::kBodyY[i]);
        game->Run(0, 0);
        ASSERT_TRUE(c.grabbed) << i;
        game->MouseUp(0, 0, rx, ry);
        game->Run(0, 0);
    }
    std::unique_ptr<TPoison> game;
};

TEST_F(PoisonTest, TheWantedKindFollowsTheTableAndNeverRepeats) {
    std::array<int32_t, 5> inTable{};
    for (uint8_t k : kPoisonWantedKinds) ++inTable[k];
    EXPECT_EQ(inTable, (std::array<int32_t, 5>{10, 7, 4, 3, 2}));
    ScopedRandom seeded(94);
    std::array<int32_t, 5> drawn{};
    for (int i = 0; i < 10000; ++i) {
        const uint8_t before = game->wantedKind;
        game->PickWantedKind();
        ASSERT_LE(game->wantedKind, 4);
        ASSERT_NE(game->wantedKind, before);
        ++drawn[game->wantedKind];
    }
    // The chances with the repeat rule: about 32, 27, 18, 14 and 10 in 100.
    const std::array<std::pair<int32_t, int32_t>, 5> bounds = {{{2700, 3700}, {2250, 3100}, {1500, 2050}, {1150, 1600}, {800, 1150}}};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_GE(drawn[k], bounds[k].first) << k;
        EXPECT_LE(drawn[k], bounds[k].second) << k;
    }
}

TEST_F(PoisonTest, OnlyTheWantedCreatureInTheJarScoresItsNumber) {
    for (int32_t i = 0; i < 5; ++i) {
        game = std::make_unique<TPoison>(7);
        Only(i);
        game->wantedKind = static_cast<uint8_t>(i);
        Carry(i, 300, 400);
        const TPoisonCreature& c = game->creatures[static_cast<size_t>(i)];
        EXPECT_TRUE(c.caught) << i;
        EXPECT_TRUE(c.outOfPlay) << i;
        EXPECT_EQ(game->points, i + 1) << i;
        EXPECT_EQ(game->waveDone, 1) << i;
        EXPECT_NE(game->wantedKind, i) << i;  // a catch always changes the wanted kind
        EXPECT_TRUE(game->HoldsResult(i + 1));
        EXPECT_FALSE(game->HoldsResult(i + 2));
        EXPECT_EQ(game->heldIndex, 7);
    }
}

TEST_F(PoisonTest, AWrongDropScoresNothingAndTheCreatureRunsHomeOutOfPlay) {
    const struct {
        uint8_t wanted;
        int32_t rx, ry;
    } drops[] = {{3, 300, 400}, {2, 200, 300}, {2, 340, 400}};  // other kind in the jar; wanted kind beside it
    for (const auto& d : drops) {
        game = std::make_unique<TPoison>(7);
        Only(2);
        game->wantedKind = d.wanted;
        Carry(2, d.rx, d.ry);
        const TPoisonCreature& c = game->creatures[2];
        EXPECT_FALSE(c.caught);
        EXPECT_FALSE(c.grabbed);
        EXPECT_EQ(game->points, 0);
        EXPECT_EQ(c.x, d.rx - 34 / 2);
        EXPECT_EQ(c.y, d.ry - 29 / 2);
        for (int f = 0; f < 100 && !c.outOfPlay; ++f) {
            Advance(40);
            game->Run(0, 0);
        }
        EXPECT_TRUE(c.outOfPlay);
        EXPECT_EQ(game->waveDone, 1);
        EXPECT_EQ(c.currentPlace, 2);  // it stands at its next place again
    }
}

TEST_F(PoisonTest, APressAtTheCornerIsNoPressAndOnlyTheFirstCreatureIsGrabbed) {
    Only(1, -17, -16);  // creature 1's body box starts at (0, 0)
    game->MouseDown(0, 0, 0, 0);
    game->Run(0, 0);
    EXPECT_FALSE(game->creatures[1].grabbed);
    // Two creatures under one press: the lower index is taken.
    Only(1);
    game->waveList = "12";
    TPoisonCreature& other = game->creatures[2];
    other = game->creatures[1];
    other.x = other.startX = 300 + 17 - 24;
    other.y = other.drawY = other.startY = 200 + 16 - 19;
    game->MouseDown(0, 0, 300 + 17, 200 + 16);
    game->Run(0, 0);
    EXPECT_TRUE(game->creatures[1].grabbed);
    EXPECT_FALSE(game->creatures[2].grabbed);
}

TEST_F(PoisonTest, PauseZonesByTheWayTaken) {
    const struct {
        int32_t from, to, cx, cy;
        bool in;
    } rows[] = {{1, 2, 301, 0, true}, {1, 2, 300, 0, false}, {3, 2, 0, 160, true}, {2, 3, 400, 161, false},
                {2, 3, 400, 162, true}, {4, 5, 351, 0, true}, {1, 4, 999, 999, false}};
    for (const auto& r : rows) EXPECT_EQ(PoisonInPauseZone(r.from, r.to, r.cx, r.cy), r.in) << r.from << r.to;
}

TEST_F(PoisonTest, AfterSixtySecondsThePointsAreTheResultAndTheGameEnds) {
    game->points = 12;
    game->secondsLeft = 1;
    Advance(1001);
    game->Step(nullptr, 0, 0);
    EXPECT_EQ(game->secondsLeft, 0);
    EXPECT_EQ(SmallGameResult(), 12);
    // The creatures stop: a run changes nothing any more.
    const TPoisonCreature before = game->creatures[0];
    Advance(500);
    game->Run(0, 0);
    EXPECT_EQ(game->creatures[0].x, before.x);
    // Kind 49's result is not held against the guarded copy (a game master gets 20).
    EXPECT_TRUE(TPoison(49).HoldsResult(20));
    EXPECT_FALSE(TPoison(7).HoldsResult(20));
}

}  // namespace
}  // namespace qc::test
