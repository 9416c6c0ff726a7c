// The real program, headless on the demo data against the scripted test server: Ann comes
// into view with an escorted passenger and a bodyguard and walks 200 pixels east; her
// company follows and ends at its places behind her target. (Escort carts themselves are
// drawn only on maps numbered 8,999 or less; the demo's tile map is 9001, so the escort
// slot holds a passenger here. Both take their place by the same table.)
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "demo_followers.h"
#include "support/demo_client_fixture.h"
#include "world_figures.h"

namespace qc::test {
namespace {

// The avatar stands at (0, 0) of the demo tile map, so the view stays at the map's corner
// and map points are screen points.
std::string CompanyScript() {
    return EnterVillageScript() +
           "wait 300\n"
           "players 20:Ann:2\n"
           "company 9001 20:300:200:Ann:2:51501:43001:Afu\n"
           "wait 300\n"
           "walk 20 300 200 500 200\n"
           "wait 5000\n";
}

// The places behind an eastbound owner with two followers, from the place table on the
// tile map: the escort slot (-22, -14) and the bodyguard (-27, +15) from her target. On
// open ground a place moves to the top-left cell of its first ring: 16 pixels up and
// left, keeping its offset inside the 16-pixel cell.
constexpr int kTargetX = 500, kTargetY = 200;
constexpr std::pair<int, int> kEscort{kTargetX - 22 - 16, kTargetY - 14 - 16};
constexpr std::pair<int, int> kGuard{kTargetX - 27 - 16, kTargetY + 15 - 16};

class FollowersEndToEnd : public DemoClientTest {};

TEST_F(FollowersEndToEnd, AnnsPassengerAndBodyguardStandAtTheirPlacesBehindHerTarget) {
    // The frame is taken a fixed number of ticks after Ann's walk (code 6) arrives, not at a
    // fixed tick: the peer's waits are wall-clock while the client's ticks are stepped, so a
    // starved peer would otherwise send the walk too late in ticks.
    const PngImage f = RunDemo(CompanyScript(), "", "code6+1300", 2400, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    if (DemoStrollerIn(f, kTargetX - 80, kTargetY - 120, kTargetX + 20, kTargetY))
        GTEST_SKIP() << "a stroller of the demo map stands in front of Ann's company in this frame";
    // Ann stands on her target. The figures show under the entry's night light.
    EXPECT_EQ(Rgb565At(f, kTargetX, kTargetY - 40), EntryNightLit(demo::kDemoFigureA.colour)) << out_;
    const uint16_t passenger = EntryNightLit(demo::kDemoPassengerSprite.colour);
    const uint16_t guard = EntryNightLit(demo::kDemoGuardSprite.colour);
    // Both are drawn at three-quarter size by the NPC sprite routine, which puts a block's
    // bottom row 52 pixels above the foot point (as for the map's NPCs) and centres it on
    // the foot's x: the bodyguard 12 x 45 (it stands lower, so in front), the passenger
    // 30 x 30.
    const auto [gx, gy] = kGuard;
    const int gb = gy - 52;
    for (const auto& [x, y] : {std::pair{gx, gb}, {gx - 5, gb - 20}, {gx + 4, gb - 44}})
        EXPECT_EQ(Rgb565At(f, x, y), guard) << x << "," << y;
    for (const auto& [x, y] : {std::pair{gx, gb + 1}, {gx, gb - 46}, {gx - 8, gb - 40}})
        EXPECT_NE(Rgb565At(f, x, y), guard) << x << "," << y;
    const auto [px, py] = kEscort;
    const int pb = py - 52;
    for (const auto& [x, y] : {std::pair{px - 15, pb}, {px - 15, pb - 29}, {px + 14, pb - 15}})
        EXPECT_EQ(Rgb565At(f, x, y), passenger) << x << "," << y;
    for (const auto& [x, y] : {std::pair{px - 17, pb - 15}, {px - 10, pb + 1}, {px - 10, pb - 31}})
        EXPECT_NE(Rgb565At(f, x, y), passenger) << x << "," << y;
    // Nothing of the company is left where Ann started.
    int left = 0;
    for (int y = 60; y <= 220; y += 2)
        for (int x = 260; x <= 340; x += 2) left += Rgb565At(f, x, y) == passenger || Rgb565At(f, x, y) == guard;
    EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace qc::test
