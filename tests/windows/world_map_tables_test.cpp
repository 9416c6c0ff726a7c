// The world map's tables: the page each map opens on, the tile rule, the own, server and
// located markers' points (with their hidden and missing places) and the place names.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "windows/world_map_tables.h"

namespace qc::test {
namespace {

using Point = std::optional<WorldMapPoint>;
// The lookup has no entry for the map. An optional without a value never equals one that holds a
// point, so kNone and kHiddenMapPoint are separate outcomes: map 9510 expects the first from two
// lookups and the second from the third.
constexpr std::nullopt_t kNone = std::nullopt;

// ApplyWorldMapPage changes column and row in place, and a page may leave the row as it was. The
// wanted values therefore hold for a start at (1, 1): map 9351 moves the column to 0 and ends on
// row 1, while map 9000 ends on row -1.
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
        // An ASSERT, because reading through an empty optional below would be undefined; the first
        // map without a page ends the test.
        ASSERT_TRUE(page.has_value()) << c.map;
        // Set afresh for each case, or the row left by one map would carry over into the next.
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
    // At (0, 0) the scaled part is zero and the map's offset less 6 is left: 395 = 401 - 6, and
    // for map 9000 -306 = -300 - 6.
    EXPECT_EQ(TileMapPoint(1000, 0, 0), (WorldMapPoint{395, -6}));
    EXPECT_EQ(TileMapPoint(9000, 0, 0), (WorldMapPoint{395, -306}));
    // 0.0313, not 1/32: 32,000 pixels give 1,001 - 6, where 1/32 would give 1,000 - 6.
    EXPECT_EQ(TileMapPoint(6000, 32000, 3200), (WorldMapPoint{995, 94}));
    // A map without an offset counts from (0, 0); negative sums truncate toward zero.
    EXPECT_EQ(TileMapPoint(1234, 100, 100), (WorldMapPoint{-3, -3}));
    // The -3 of the case before fits a product cut before 6 is taken off: 100 x 0.0313 = 3.13, cut
    // to 3, gives -3, whereas cutting -2.87 toward zero would give -2. Here the offset itself is
    // negative: -401 - 6 = -407.
    EXPECT_EQ(TileMapPoint(9352, 0, 0), (WorldMapPoint{-407, -6}));
}

// The lookups are asked at position (0, 0), so maps under the tile rule show their bare offset and
// the cases compare tables, not scaling. Map 9135 tells the lookups apart by 4 pixels: x is 464
// for the own and located markers and 468 for the server's.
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
        // OwnMarkerPoint is told whether the map is a tile map; this lookup and the next get the
        // number alone and must tell the two sorts apart by it.
        EXPECT_EQ(ServerMarkerPoint(c.map, 0, 0), c.server) << c.map;
        EXPECT_EQ(LocatedMapPoint(c.map, 0, 0), c.located) << c.map;
    }
}

TEST(WorldMapTables, PlaceNamesInDrawingOrder) {
    // The positions 57 and 73 are part of the check: a label added or removed ahead of them shifts
    // these entries and fails the test, even if the names themselves are right.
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
    // A label in the middle of the table, by name.
    const auto manor = std::find_if(labels.begin(), labels.end(), [](const auto& l) { return std::string(l.text) == "梅庄"; });
    // Stops before the iterator is read when no label has that name; reading end() would be
    // undefined.
    ASSERT_NE(manor, labels.end());
    EXPECT_EQ(manor->x, 1372);
    EXPECT_EQ(manor->y, 517);
}

// A sideways step can change the row too: Right from (1, 1) lands on (2, 0), and Left from (3, -2)
// lands on (2, 0). From (2, 1) to (3, 1) the row is kept.
TEST(WorldMapView, ScrollingKeepsToThePagesThatExist) {
    enum Step { Left, Right, Up, Down };
    struct Case {
        int32_t column, row;
        Step step;
        int32_t wantColumn, wantRow;
        // Not the same as an unmoved page: Right on (3, 0) stays there yet expects true, while
        // Right on (0, 1) stays and expects false.
        bool chosen;  // false: the press changed nothing
    } cases[] = {
        {0, 1, Right, 0, 1, false},  {2, 1, Left, 2, 1, false},  {2, -2, Right, 2, -2, false},
        {2, -1, Left, 2, -1, false}, {-1, 1, Right, 0, 1, true}, {1, 1, Right, 2, 0, true},
        {3, 1, Left, 2, 1, true},    {2, 1, Right, 3, 1, true},  {3, 0, Right, 3, 0, true},
        {-1, 0, Left, -1, 0, true},  {3, -2, Left, 2, 0, true},  {3, 0, Up, 3, 0, true},
        {0, -1, Up, 0, -1, true},    {2, -1, Up, 2, -2, true},   {0, 1, Down, 0, 1, true},
        {2, -2, Down, 2, -1, true},  {1, 0, Down, 1, 1, true},
    };
    for (const Case& c : cases) {
        // A new view for each case, so that chosen cannot keep the value an earlier press gave it.
        WorldMapView view;
        view.column = c.column, view.row = c.row;
        switch (c.step) {
        case Left: view.ScrollLeft(); break;
        case Right: view.ScrollRight(); break;
        case Up: view.ScrollUp(); break;
        case Down: view.ScrollDown(); break;
        }
        EXPECT_EQ(view.column, c.wantColumn) << c.column << "," << c.row << " step " << c.step;
        EXPECT_EQ(view.row, c.wantRow) << c.column << "," << c.row << " step " << c.step;
        EXPECT_EQ(view.chosen, c.chosen) << c.column << "," << c.row << " step " << c.step;
    }
}

// The origin is column x 400 and row x 300, except that columns -1 and 1 show row 0: (2, -2) gives
// (800, -600), but (1, -1) gives (400, 0). Page (3, -1) has an origin but no pictures.
TEST(WorldMapView, OriginAndBackgroundOfEachPage) {
    struct Case {
        int32_t column, row;
        WorldMapPoint origin;
        std::vector<std::string> pictures;
    } cases[] = {
        {-1, 1, {-400, 0}, {"Map027", "Map031"}},
        {0, -1, {0, -300}, {"Map025", "Map031"}},
        {0, 0, {0, 0}, {"Map031"}},
        {0, 1, {0, 300}, {"Map031", "Map028"}},
        {1, -1, {400, 0}, {"Map031", "Map030"}},
        {2, -2, {800, -600}, {"Map029", "Map026"}},
        {3, 1, {1200, 300}, {"Map030", "Map032", "Map024"}},
        {3, -1, {1200, -300}, {}},
    };
    for (const Case& c : cases) {
        WorldMapView view;
        view.column = c.column, view.row = c.row;
        EXPECT_EQ(view.Origin(), c.origin) << c.column << "," << c.row;
        std::vector<std::string> names;
        for (const WorldMapPicture& p : WorldMapPictures(c.column, c.row)) names.emplace_back(p.name);
        // Vector equality compares order as well, so the pictures must come in the listed
        // sequence.
        EXPECT_EQ(names, c.pictures) << c.column << "," << c.row;
    }
    // The central picture lies at its world point on every page the scrolling reaches
    // (columns -1 and 1 keep any row, but show row 0).
    for (int32_t column = -1; column <= 3; ++column)
        for (int32_t row = -2; row <= 1; ++row) {
            // Of the 20 pairs this leaves out (0, -2), (3, -1) and (3, -2); the other 17 are
            // checked.
            const bool reached = row == 0 || column == -1 || column == 1 || (column == 0 && row == -1) ||
                                 (column == 0 && row == 1) || (column == 2) || (column == 3 && row == 1);
            if (!reached) continue;
            WorldMapView view;
            view.column = column, view.row = row;
            for (const WorldMapPicture& p : WorldMapPictures(column, row)) {
                // Pages without this picture pass unchecked, as (2, -2) does. Its position is
                // relative to the page: on page (0, 1), whose origin is (0, 300), it has to lie at
                // (0, -300).
                if (std::string(p.name) != "Map031") continue;
                EXPECT_EQ(view.Origin().x + p.x, 0) << column << "," << row;
                EXPECT_EQ(view.Origin().y + p.y, 0) << column << "," << row;
            }
        }
}

}  // namespace
}  // namespace qc::test
