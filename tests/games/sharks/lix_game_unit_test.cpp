// The shark games' sprite: steps toward the mouse target, the resting zone, frame strips
// that play once, the racers' pace and the cut at the left edge of the race.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "games/sharks/lix_game_unit.h"

namespace qc::test {
namespace {

struct UnitOwnerStub : TLix_GameUnitOwner {
    Game game = Game::Training;
    platform::Rect area{0, 0, 800, 600};
    uint32_t tick = 1000;
    int32_t mouseX = 0, mouseY = 0;
    Game OwnerGame() const override { return game; }
    platform::Rect PlayArea() const override { return area; }
    uint32_t GameTick() const override { return tick; }
    int32_t MouseX() const override { return mouseX; }
    int32_t MouseY() const override { return mouseY; }
};

TEST(SharkGameUnit, AFollowerStepsTowardItsTargetAndRestsNearTheMouse) {
    struct Case {
        int32_t dx, dy, speed;
        int32_t stepX, stepY;
    };
    // Speed 600 covers 4.5 pixels a tick along the line, truncated per axis.
    const Case cases[] = {{100, 0, 600, 4, 0}, {-100, 0, 600, -4, 0}, {0, 100, 600, 0, 4},
                          {60, 80, 600, 2, 3}, {3, 0, 600, 4, 0},    {100, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        UnitOwnerStub owner;
        TLix_GameUnit unit("", 1, &owner);
        unit.Place(380, 280, 40, 40, c.speed, TLix_GameUnit::kFollowMouse);
        owner.mouseX = 0;  // far from the unit
        unit.TargetX = unit.CenterX + c.dx;
        unit.TargetY = unit.CenterY + c.dy;
        unit.Tick();
        EXPECT_EQ(unit.CenterX, 400 + c.stepX) << c.dx << "," << c.dy;
        EXPECT_EQ(unit.CenterY, 300 + c.stepY) << c.dx << "," << c.dy;
        EXPECT_EQ(unit.X, unit.CenterX - 20);
    }
    // Within 5 pixels of the centre and inside the unit's rows: no move, target dropped.
    for (const int32_t mx : {395, 404}) {
        UnitOwnerStub owner;
        TLix_GameUnit unit("", 1, &owner);
        unit.Place(380, 280, 40, 40, 600, TLix_GameUnit::kFollowMouse);
        owner.mouseX = mx;
        owner.mouseY = 290;
        unit.TargetX = 500;
        unit.Tick();
        EXPECT_EQ(unit.CenterX, 400) << mx;
        EXPECT_EQ(unit.TargetX, 400) << mx;
    }
    // The race owns no followers.
    UnitOwnerStub race;
    race.game = TLix_GameUnitOwner::Game::Race;
    TLix_GameUnit unit("", 1, &race);
    unit.Place(380, 280, 40, 40, 600, TLix_GameUnit::kFollowMouse);
    unit.TargetX = 500;
    unit.Tick();
    EXPECT_EQ(unit.CenterX, 400);
}

TEST(SharkGameUnit, TheCatcherKeepsItsRowAtTheBottom) {
    UnitOwnerStub owner;
    owner.game = TLix_GameUnitOwner::Game::Catching;
    owner.area = {100, 100, 700, 500};
    TLix_GameUnit unit("", 1, &owner);
    unit.Place(380, 460, 40, 40, 600, TLix_GameUnit::kFollowMouseX);
    ASSERT_EQ(unit.CenterY, 480);
    for (int i = 0; i < 100; ++i) {
        owner.mouseX = 690;
        unit.TargetX = 690;
        unit.Tick();
        EXPECT_EQ(unit.CenterY, 480);
    }
    EXPECT_EQ(unit.CenterX, 680);  // clamped half a frame inside the right edge
}

TEST(SharkGameUnit, APlayOnceStripHoldsItsLastFrame) {
    UnitOwnerStub owner;
    TLix_GameUnit gate("", 8, &owner);
    gate.Place(100, 100, 10, 10, 0, TLix_GameUnit::kPlayOnce);
    for (int i = 0; i < 20; ++i) {
        owner.tick += 301;
        gate.Tick();
    }
    EXPECT_EQ(gate.Frame, 7);
    const uint32_t held = gate.LastFrameTime;
    owner.tick += 1000;
    gate.Tick();
    EXPECT_EQ(gate.Frame, 7);
    EXPECT_EQ(gate.LastFrameTime, held);
    // A repeating strip wraps; the interval must be exceeded, not just reached.
    TLix_GameUnit strip("", 3, &owner);
    strip.Place(0, 0, 10, 10, 0, TLix_GameUnit::kStill);
    owner.tick += 300;
    strip.Tick();
    EXPECT_EQ(strip.Frame, 0);
    for (int i = 0; i < 3; ++i) {
        owner.tick += 301;
        strip.Tick();
    }
    EXPECT_EQ(strip.Frame, 0);
}

TEST(SharkGameUnit, AFastRacerCreepsToItsTargetAndNeverPassesIt) {
    UnitOwnerStub owner;
    owner.game = TLix_GameUnitOwner::Game::Race;
    owner.area = {0, 100, 800, 500};
    TLix_GameUnit racer("", 1, &owner);
    racer.Place(100, 200, 40, 20, 0, TLix_GameUnit::kRacer);
    racer.SpeedFactor = 10000;
    racer.RaceSpeed = 0.0001;  // a step share far below one pixel
    racer.TargetX = racer.CenterX + 3;
    racer.TargetY = racer.CenterY;
    std::vector<int32_t> seen;
    for (int i = 0; i < 5; ++i) {
        owner.tick += 30;
        racer.Tick();
        seen.push_back(racer.CenterX);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{121, 122, 123, 123, 123}));
    // Less than 30 ms after the last step it waits.
    racer.TargetX += 10;
    owner.tick += 29;
    racer.Tick();
    EXPECT_EQ(racer.CenterX, 123);
    // A large share is cut to the remaining distance.
    racer.RaceSpeed = 1e6;
    owner.tick += 30;
    racer.Tick();
    EXPECT_EQ(racer.CenterX, 133);
}

TEST(SharkGameUnit, AnUnownedUnitIsNeverDrawnAndALeftCutReadsOnlyItsOwnFrame) {
    // Two 4 x 2 frames: frame 0 all 1s, frame 1 all 2s; 0 is the colour key.
    std::vector<uint16_t> strip(8 * 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) strip[y * 8 + x] = x < 4 ? 1 : 2;
    auto picture = std::make_unique<Tqo_Mem8bit>();
    picture->AttachPixels(strip.data(), 8, 2, 16);
    picture->SetKeyMask(1);
    picture->SetColorKey(0);

    std::vector<uint16_t> screen(20 * 4, 0);
    Tqo_PlainPic work;
    work.AttachPixels(screen.data(), 20, 4, 40);

    TLix_GameUnit unit("", 2, nullptr);
    unit.Place(5, 1, 4, 2, 0, TLix_GameUnit::kStill);
    unit.Picture = std::move(picture);
    unit.Frame = 1;
    unit.Draw(work);
    EXPECT_EQ(screen, std::vector<uint16_t>(20 * 4, 0));

    UnitOwnerStub owner;
    owner.game = TLix_GameUnitOwner::Game::Race;
    unit.Owner = &owner;
    unit.Source = {-2, 0, 4, 2};  // a racer entering at the left edge
    unit.Draw(work);
    for (int x = 0; x < 20; ++x) {
        const uint16_t expected = x >= 7 && x < 11 ? 2 : 0;
        EXPECT_EQ(screen[1 * 20 + x], expected) << x;
        EXPECT_EQ(screen[0 * 20 + x], 0) << x;
    }
}

TEST(SharkGameUnit, ARacerNearTheLeftEdgeIsCutAndAnotherBeyondTheAreaHides) {
    UnitOwnerStub owner;
    owner.game = TLix_GameUnitOwner::Game::Race;
    owner.area = {0, 100, 800, 500};
    TLix_GameUnit racer("", 1, &owner);
    racer.Place(0, 200, 40, 20, 0, TLix_GameUnit::kRacer);
    racer.SpeedFactor = 1;
    racer.RaceSpeed = 1;
    racer.CenterX = 30;  // within 12 pixels right of half a frame
    racer.TargetX = 31;
    owner.tick += 30;
    racer.Tick();
    EXPECT_EQ(racer.X, 0);
    EXPECT_EQ(racer.Source, (platform::Rect{-10, 0, 40, 20}));
    EXPECT_EQ(racer.Visible, 1);
    racer.CenterY = 90;  // above the area
    racer.TargetY = 91;
    owner.tick += 30;
    racer.Tick();
    EXPECT_EQ(racer.Visible, 0);
}

TEST(SharkGameUnit, ASlidingBombHidesOnceItLeavesTheRightEdge) {
    UnitOwnerStub owner;
    owner.area = {100, 100, 700, 500};
    TLix_GameUnit bomb("", 1, &owner);
    bomb.Place(100, 200, 40, 30, 20, TLix_GameUnit::kSlideRight);
    bomb.CenterX = 140;  // leading edge
    bomb.TargetX = 100;  // trailing edge
    int ticks = 0;
    while (bomb.Visible && ticks < 100) {
        bomb.Tick();
        ++ticks;
        // While shown, nothing is drawn right of the play area.
        if (bomb.Visible) {
            EXPECT_LE(bomb.X + std::min(bomb.Source.Right, 40), 700) << ticks;
        }
    }
    EXPECT_EQ(bomb.Visible, 0);
    EXPECT_GT(bomb.CenterX, 740);
}

}  // namespace
}  // namespace qc::test
