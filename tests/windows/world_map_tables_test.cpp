// The world map's tables: the page each map opens on, the tile rule, the own, server and
// located markers' points (with their hidden and missing places) and the place names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "windows/world_map_tables.h"

namespace qc::test {
namespace {

using Point = std::optional<WorldMapPoint>;
constexpr std::nullopt_t kNone = std::nullopt;

TEST(WorldMapTables, PagesOfTileAndSceneMapsKeepTheRowWhereTheyLeaveIt) {
    struct Case {
        bool tile;
        int32_t map;
        int32_t column, row;  // from page (1, 1)
    } cases[] = {
        {true, 1000, 1, 1},   {true, 9000, 0, -1},  {true, 9352, -1, 1},  {true, 9351, 0, 1},
        {true, 9804, 3, 1},   {true, 9851, 3, 1},   {true, 9151, 2, -2},  {true, 7000, 2, 0},
        {false, 1100, 0, 1},  {false, 1252, 0, 1},  {false, 1253, 2, 1},  {false, 164, -1, 0},
        {false, 16081, -1, 1}, {false, 2886, 3, 1}, {false, 2887, 3, 0},  {false, 22000, 0, 1},
    };
    for (const Case& c : cases) {
        const std::optional<WorldMapPage> page = WorldMapPageOf(c.tile, c.map);
        ASSERT_TRUE(page.has_value()) << c.map;
        int32_t column = 1, row = 1;
        ApplyWorldMapPage(*page, column, row);
        EXPECT_EQ(column, c.column) << c.map;
        EXPECT_EQ(row, c.row) << c.map;
    }
    // A map no row names leaves the page; the tile table does not hold the scene maps.
    EXPECT_FALSE(WorldMapPageOf(true, 1100).has_value());
    EXPECT_FALSE(WorldMapPageOf(false, 9999).has_value());
}

TEST(WorldMapTables, TheTileRuleScalesByTheDecimalFactor) {
    EXPECT_EQ(TileMapPoint(1000, 0, 0), (WorldMapPoint{395, -6}));
    EXPECT_EQ(TileMapPoint(9000, 0, 0), (WorldMapPoint{395, -306}));
    // 0.0313, not 1/32: 32,000 pixels give 1,001 - 6, where 1/32 would give 1,000 - 6.
    EXPECT_EQ(TileMapPoint(6000, 32000, 3200), (WorldMapPoint{995, 94}));
    // A map without an offset counts from (0, 0); negative sums truncate toward zero.
    EXPECT_EQ(TileMapPoint(1234, 100, 100), (WorldMapPoint{-3, -3}));
    EXPECT_EQ(TileMapPoint(9352, 0, 0), (WorldMapPoint{-407, -6}));
}

TEST(WorldMapTables, OwnServerAndLocatedPointsDifferWhereTheirTablesDo) {
    struct Case {
        bool tile;
        int32_t map;
        Point own, server, located;
    } cases[] = {
        // Tile maps: the large maps by the tile rule; the small tile maps by fixed points.
        {true, 1000, WorldMapPoint{395, -6}, WorldMapPoint{395, -6}, WorldMapPoint{395, -6}},
        {true, 9001, WorldMapPoint{345, 444}, WorldMapPoint{345, 444}, WorldMapPoint{345, 444}},
        {true, 9112, WorldMapPoint{8, 254}, WorldMapPoint{8, 254}, WorldMapPoint{8, 254}},
        {true, 9122, kHiddenMapPoint, WorldMapPoint{271, 209}, kHiddenMapPoint},
        {true, 9135, WorldMapPoint{464, -286}, WorldMapPoint{468, -286}, WorldMapPoint{464, -286}},
        {true, 9353, WorldMapPoint{1426, -521}, WorldMapPoint{1426, -521}, WorldMapPoint{1426, -521}},
        {true, 9803, WorldMapPoint{1598, 294}, WorldMapPoint{1598, 294}, kHiddenMapPoint},
        // Scene maps: both ends of a range, the hidden list of the own marker alone, and
        // the places only the server's and the located tables change or drop.
        {false, 1100, WorldMapPoint{35, 48}, WorldMapPoint{35, 48}, WorldMapPoint{35, 48}},
        {false, 1199, WorldMapPoint{35, 48}, WorldMapPoint{35, 48}, WorldMapPoint{35, 48}},
        {false, 1640, WorldMapPoint{671, 209}, WorldMapPoint{671, 209}, WorldMapPoint{671, 209}},
        {false, 1750, WorldMapPoint{7, 110}, WorldMapPoint{16, 129}, WorldMapPoint{16, 129}},
        {false, 2450, kHiddenMapPoint, WorldMapPoint{1491, 201}, WorldMapPoint{1491, 201}},
        {false, 78, WorldMapPoint{1375, 338}, kNone, kNone},
        {false, 118, kNone, WorldMapPoint{1375, 338}, WorldMapPoint{1375, 338}},
        {false, 5301, WorldMapPoint{1556, 167}, WorldMapPoint{1561, 167}, WorldMapPoint{1556, 167}},
        {false, 16001, WorldMapPoint{-210, 106}, WorldMapPoint{-210, 106}, kNone},
        {false, 23001, WorldMapPoint{618, 92}, kNone, WorldMapPoint{618, 92}},
        {false, 9510, kNone, kNone, kHiddenMapPoint},
        {false, 30001, kNone, kNone, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OwnMarkerPoint(c.tile, c.map, 0, 0), c.own) << c.map;
        EXPECT_EQ(ServerMarkerPoint(c.map, 0, 0), c.server) << c.map;
        EXPECT_EQ(LocatedMapPoint(c.map, 0, 0), c.located) << c.map;
    }
}

TEST(WorldMapTables, PlaceNamesInDrawingOrder) {
    const auto& labels = WorldMapLabels();
    EXPECT_EQ(std::string(labels.front().text), "高昌");
    EXPECT_EQ(labels.front().x, 34);
    EXPECT_EQ(labels.front().y, 27);
    EXPECT_EQ(std::string(labels[57].text), "莞香镇");
    EXPECT_EQ(labels[57].colour, 0x001F);
    EXPECT_EQ(std::string(labels[73].text), "西伯利亚洞");
    EXPECT_EQ(labels[73].colour, 0xFC00);
    EXPECT_EQ(std::string(labels.back().text), "娱乐市集");
    EXPECT_EQ(labels.back().x, 1423);
    EXPECT_EQ(labels.back().y, 802);
}

}  // namespace
}  // namespace qc::test
