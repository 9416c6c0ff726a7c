// The region map's places: which maps it takes, where a character stands on the region
// picture (scaled field maps, towns as one point) and how far the view scrolls.
#include "games/lix_mapform.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/client_context.h"

namespace qc::test {
namespace {

TEST(RegionMapTest, TakenMapsAndPlaces) {
    struct Case {
        int32_t mapId, x, y;
        bool taken;
        std::optional<RegionPoint> point;
        uint8_t kind;
    };
    const std::vector<Case> cases{
        {1305, 800, 400, true, RegionPoint{141, 125}, 1},  // 85 and 42.5 to the even 42
        {1305, 801, 0, true, RegionPoint{56 + 85, 83}, 1},   // 85.106... to 85
        {1301, 900, 900, true, RegionPoint{40, 355}, 1},     // a town: the base point itself
        {1331, 0, 0, false, RegionPoint{0, 0}, 1},           // left to the world map
        {1369, 0, 0, false, std::nullopt, 1},                // no record
        {2801, 5, 5, true, RegionPoint{24, 402}, 2},
        {2815, 0, 0, false, RegionPoint{0, 0}, 2},
        {8, 0, 0, true, std::nullopt, 2},                    // group 28's last record
        {7, 0, 0, false, std::nullopt, 0},
        {3302, 0, 0, true, RegionPoint{537, 350}, 3},
        {3340, 0, 0, false, RegionPoint{0, 0}, 3},
        {8119, 0, 0, false, RegionPoint{0, 0}, 4},
        {8204, 0, 0, true, std::nullopt, 4},
        {8203, 0, 0, false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        EXPECT_EQ(IsRegionMap(c.mapId), c.taken);
        EXPECT_EQ(RegionKindOf(c.mapId), c.kind);
        const std::optional<RegionPlace> p = RegionMapPlace(c.mapId, c.x, c.y);
        if (c.point && *c.point != RegionPoint{}) {
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(p->point, *c.point);
        }
        if (!c.point && c.kind == 0) {
            EXPECT_FALSE(p.has_value());
        }
    }
    // Maps 4 and 5 of group 82 share one point; map 8 of group 0 stands on a record.
    EXPECT_EQ(RegionMapPlace(8204, 0, 0)->point, RegionMapPlace(8205, 99, 99)->point);
    EXPECT_TRUE(RegionMapPlace(8, 0, 0).has_value());
}

TEST(RegionMapTest, TheViewCentresOnTheOwnPlaceAndStaysInsideThePicture) {
    ClientContext context;
    ScopedContext scope{context};
    TLix_MapForm map;
    ASSERT_TRUE(map.MapPosition(1, 2803, 0, 0).has_value());  // (518, 424) on "SMap003"
    EXPECT_EQ(map.PictureWidth, 820);
    EXPECT_EQ(map.ViewLeft, 118);
    EXPECT_EQ(map.ViewTop, 124);
    map.Scroll(0);
    EXPECT_EQ(map.ViewLeft, 20);  // 820 - 800
    EXPECT_EQ(map.ViewTop, 0);
    map.Scroll(1);
    EXPECT_EQ(map.ViewLeft, 0);
    map.ViewLeft = 40;
    map.Scroll(1);
    EXPECT_EQ(map.ViewLeft, 0);
    map.Scroll(2);
    EXPECT_EQ(map.ViewLeft, 20);
    map.Scroll(4);
    EXPECT_EQ(map.ViewTop, 0);
    ASSERT_TRUE(map.MapPosition(1, 3302, 0, 0).has_value());  // "SMap004", 650 high
    map.Scroll(4);
    EXPECT_EQ(map.ViewTop, 50);
}

}  // namespace
}  // namespace qc::test
