// Directions, sea map names, safe areas, boxes and the time bar.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "features/sea/mav_seautil.h"
#include "platform/surface.h"

namespace qc {
namespace {

// Directions run counter-clockwise from 0 (up) through 2 (left), 4 (down) and 6 (right), with y
// growing downward. Octants meet at 22.5 degrees off an axis, where the ratio is about 0.4142, so
// for dx 100 the step from 6 to 5 falls between dy 41 and 42.
TEST(SeaDirection, SignRulesGiveTheOctantsAndTheirBoundaries) {
    EXPECT_EQ(DirectionTo(0, 0, 100, 41), 6);
    EXPECT_EQ(DirectionTo(0, 0, 100, 42), 5);
    // A zero offset has no angle, yet it must still yield a direction: 4.
    EXPECT_EQ(DirectionTo(0, 0, 0, 0), 4);
    EXPECT_EQ(DirectionTo(500, 500, 500, 100), 0);
    EXPECT_EQ(DirectionTo(500, 500, 100, 100), 1);
    EXPECT_EQ(DirectionTo(500, 500, 100, 500), 2);
    EXPECT_EQ(DirectionTo(500, 500, 100, 900), 3);
    EXPECT_EQ(DirectionTo(500, 500, 500, 900), 4);
    EXPECT_EQ(DirectionTo(500, 500, 900, 900), 5);
    EXPECT_EQ(DirectionTo(500, 500, 900, 500), 6);
    EXPECT_EQ(DirectionTo(500, 500, 900, 100), 7);
}

// An independent reference: the angle counter-clockwise from up, in 45-degree sectors.
int SeaOctantByAngle(int dx, int dy, double& degrees) {
    // Negating both offsets and passing x first puts 0 degrees at up and 90 at left.
    degrees = std::atan2(-double(dx), -double(dy)) * 180.0 / std::numbers::pi;
    if (degrees < 0) degrees += 360;
    // The half sector added centres each octant on its direction; the modulo folds the last half
    // back to up: 350 degrees gives 372.5 / 45, floored to 8, then 0.
    return static_cast<int>(std::floor((degrees + 22.5) / 45.0)) % 8;
}

TEST(SeaDirection, AgreesWithAnAngleReferenceAwayFromTheBoundaries) {
    int compared = 0;
    for (int dx = -300; dx <= 300; dx += 7) {
        for (int dy = -300; dy <= 300; dy += 11) {
            if (dx == 0 && dy == 0) continue;
            double deg = 0;
            const int expected = SeaOctantByAngle(dx, dy, deg);
            // Both ends of the range lie next to a boundary: 22.6 degrees gives 0.1 and 22.4 gives
            // 44.9. Adding 360 keeps the remainder positive below 22.5 degrees.
            const double toBoundary = std::fabs(std::fmod(deg - 22.5 + 360.0, 45.0));
            if (toBoundary < 0.2 || toBoundary > 44.8) continue;
            ASSERT_EQ(DirectionTo(1000, 1000, 1000 + dx, 1000 + dy), expected) << dx << "," << dy;
            ++compared;
        }
    }
    // The grid has 86 x 55 = 4730 points, so this fails if the skip ever swallows much of it.
    EXPECT_GT(compared, 3000);
}

TEST(SeaMaps, ZoneNamesJoinTheNumerals) {
    EXPECT_EQ(SeaZoneName(9801), "第一海域");
    EXPECT_EQ(SeaZoneName(9810), "第十海域");
    EXPECT_EQ(SeaZoneName(9811), "第一一海域");
    // Eleven is written as two digit numerals, while round tens end in the numeral for ten.
    EXPECT_EQ(SeaZoneName(9820), "第二十海域");
    EXPECT_EQ(SeaZoneName(9830), "第三十海域");
    EXPECT_EQ(SeaZoneName(9831), "");
    EXPECT_EQ(SeaZoneName(9800), "");
    EXPECT_EQ(SeaZoneName(9853), "艋舯港");
    EXPECT_EQ(SeaZoneName(9854), "赤嵌港");
    EXPECT_EQ(IndexOfNumeral("一"), 1);
    EXPECT_EQ(IndexOfNumeral("十"), 10);
    // Numerals count from 1, which leaves 0 free for "not found".
    EXPECT_EQ(IndexOfNumeral("百"), 0);
}

TEST(SeaMaps, SafeAreasIncludeLeftAndTopAndExcludeRightAndBottom) {
    EXPECT_TRUE(IsInSafeArea(9801, 10320, 1776));
    EXPECT_TRUE(IsInSafeArea(9801, 10511, 2015));
    EXPECT_FALSE(IsInSafeArea(9801, 10512, 1800));
    EXPECT_FALSE(IsInSafeArea(9801, 10400, 2016));
    EXPECT_TRUE(IsInSafeArea(9823, 11700, 4800));
    EXPECT_FALSE(IsInSafeArea(9802, 10400, 1800));
}

TEST(SeaMaps, BoxesAreClampedToTheSeaMap) {
    const SeaBox b = ClampSeaBox({-5, -1, 12800, 9600});
    EXPECT_EQ(b.Left, 0);
    EXPECT_EQ(b.Top, 0);
    // A side at 12800 goes back to 12750, not to 12799, which would itself be left alone.
    EXPECT_EQ(b.Right, 12750);
    EXPECT_EQ(b.Bottom, 9550);
    const SeaBox inside = ClampSeaBox({10, 20, 12799, 9599});
    EXPECT_EQ(inside.Right, 12799);
    EXPECT_EQ(inside.Bottom, 9599);
    EXPECT_TRUE(inside.Contains(10, 20));
    EXPECT_FALSE(inside.Contains(12799, 30));
}

TEST(SeaTimeBar, GrowsOverItsDurationAndFinishes) {
    TMav_TimeBar bar;
    bar.Start(1, {100, 10, 300, 20}, 10, 0x07E0, 0x0841, {90, 5, 310, 25}, 5000);
    // 200 pixels in 10 seconds from tick 5000: one second on, the right edge is at 100 + 20.
    bar.Advance(6000);
    EXPECT_EQ(bar.Bar.Right, 120);  // 20 pixels a second
    EXPECT_EQ(bar.Finished, 0);
    bar.Advance(15000);
    EXPECT_EQ(bar.Bar.Right, 300);
    EXPECT_EQ(bar.Finished, 1);

    TMav_TimeBar full;
    full.Start(2, {0, 0, 50, 8}, 3, 0xF800, 0, {0, 0, 50, 8}, 0);
    EXPECT_EQ(full.Finished, 0);
    // Started with 0 as its last argument, this bar finishes on its first Advance, even at tick 0,
    // but not in Start.
    full.Advance(0);
    EXPECT_EQ(full.Finished, 1);

    platform::Surface s(60, 10);
    full.Draw(s, 0);
    EXPECT_EQ(s.PixelAt(10, 4), 0xF800);
}

}  // namespace
}  // namespace qc
