// The world map window: the page it opens on and where it puts the own marker for tile
// and scene maps; the server's markers and a located person's point with their frames;
// the blinking; scrolling that stops the page from following the own map; nothing in a
// battle; Ctrl+M (refused on a farm, else the map on top, the old markers forgotten and
// 122 sent); a key or a press on the map closes it, a press on an arrow scrolls.
#include "windows/rud_mapform.h"
#include "windows/world_map_ride.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "dialog_screen.h"
#include "platform/vk.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/key_routing.h"
#include "ui/qo_button.h"
#include "windows/game_keys.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

constexpr uint16_t kOwnMark = 0xF81F;     // the own marker's frame of "inf005"
constexpr uint16_t kServerMark = 0x07FF;  // the server marker's frame of "inf006"
constexpr uint16_t kLocatedMark = 0xFFE0; // the located point's frame of "fpoint"
constexpr uint16_t kPage = 0x3186;        // every background page

// A 24 x 12 marker picture: its first 12 columns blue, the marker frame (12-23) `colour`.
std::string MarkerPicture(uint16_t colour) {
    std::vector<uint16_t> px(24 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) px[static_cast<size_t>(y) * 24 + x] = x < 12 ? kBlue : colour;
    return RawPicture12(24, 12, px);
}

std::vector<ArchiveEntry> MapPictures() {
    std::vector<ArchiveEntry> e{{"inf005", MarkerPicture(kOwnMark)},
                                {"inf006", MarkerPicture(kServerMark)},
                                {"fpoint", SolidPicture(12, 12, kLocatedMark)}};
    for (const char* page : {"Map024", "Map025", "Map026", "Map027", "Map028", "Map029", "Map030", "Map031", "Map032"})
        e.emplace_back(page, SolidPicture(800, 600, kPage));
    for (const char* arrow : {"map011", "map012", "map013", "map014"}) e.emplace_back(arrow, SolidPicture(50, 25, kGrey));
    return e;
}

class WorldMapTest : public WorldTest {
protected:
    WorldMapTest() {
        context.messageLog.Set(&log);
        InstallWorldMapRouting();
        MapForm() = &map;
        screen.handler_.AddForm(&map);
    }
    ~WorldMapTest() override {
        screen.handler_.RemoveForm(&map);
        MapForm() = nullptr;
        MapMarkers() = {};
        LastLocated() = {};
    }
    void Show() {
        map.SetVisible(true);
        screen.handler_.BringToTop(&map);
    }
    // Draws frames until one shows the markers (the blink turns 1 every second frame).
    const TRud_MapForm::Frame& MarkerFrame() {
        for (int i = 0; i < 2; ++i) {
            screen.surface_.Fill(kSurfaceBg);
            screen.Frame();
            if (map.LastFrame().markers) break;
        }
        return map.LastFrame();
    }
    // Whether a 12 x 12 square of `colour` stands with its top-left corner at `p`.
    bool MarkAt(WorldMapPoint p, uint16_t colour) const {
        return screen.CountColour(platform::Rect{p.x, p.y, p.x + 12, p.y + 12}, colour) == 144 &&
               screen.surface_.PixelAt(p.x - 1, p.y) != colour && screen.surface_.PixelAt(p.x, p.y - 1) != colour;
    }

    DialogScreen screen{MapPictures()};
    NoteRecorder log;
    SentCapture capture;
    TRud_MapForm map;
};

TEST_F(WorldMapTest, PageAndOwnMarkerForTileAndSceneMaps) {
    ASSERT_TRUE(screen.Ready());
    struct Case {
        int32_t mode;
        uint16_t mapId;
        int32_t x, y;
        int32_t startRow;
        int32_t column, row;
        std::optional<WorldMapPoint> own;  // on the screen
    };
    const std::vector<Case> cases{
        // Tile map 1000 at (0, 0): world (395, -6) on column 1, whose row stays as it was.
        {0, 1000, 0, 0, 1, 1, 1, WorldMapPoint{395 - 400, -6}},
        // Tile map 9000 at (0, 0): world (395, -306) on page (0, -1), origin (0, -300).
        {0, 9000, 0, 0, 0, 0, -1, WorldMapPoint{395, -6}},
        // Tile map 6000 keeps the row too: row 1 of column 0 shows the page below.
        {0, 6000, 3200, 6400, 1, 0, 1, WorldMapPoint{94, 194 - 300}},
        {0, 6000, 3200, 6400, 0, 0, 0, WorldMapPoint{94, 194}},
        // A town with a page-dependent place: (215, 86) less the origin (0, 0).
        {1, 1368, 50, 50, 0, 0, 0, WorldMapPoint{215, 86}},
        // On page (-1, 0), origin (-400, 0), the place (-250, 110) stands at (150, 110),
        // beside the names "远古遗址" and "新疆洞" (the origin is taken off once).
        {1, 16085, 0, 0, 0, -1, 0, WorldMapPoint{-250 + 400, 110}},
        // A scene map no table covers: the page stays and no own marker is drawn.
        {1, 19999, 0, 0, 1, 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        men->RemoveMan(7);
        MakeOwn(7, c.mapId, c.x, c.y);
        scene.mode = c.mode;
        map.View = WorldMapView{};
        map.View.row = c.startRow;
        Show();
        const TRud_MapForm::Frame& f = MarkerFrame();
        ASSERT_TRUE(f.drawn);
        EXPECT_EQ(map.View.column, c.column);
        EXPECT_EQ(map.View.row, c.row);
        EXPECT_EQ(f.own, c.own);
        const bool onScreen = c.own && c.own->x >= 1 && c.own->y >= 1 && c.own->x < 780 && c.own->y < 580;
        if (onScreen) {
            EXPECT_TRUE(MarkAt(*c.own, kOwnMark));
        }
        if (!c.own) {
            EXPECT_EQ(screen.CountColour(platform::Rect{0, 0, 800, 600}, kOwnMark), 0);
        }
    }
}

// While the own character rides a scheduled cart the cart's ride position places the own
// marker; off the cart the avatar's position does.
TEST_F(WorldMapTest, TheRiddenCartsPositionPlacesTheOwnMarker) {
    struct Ride final : WorldMapRideLinks {
        std::optional<Position> RidePosition() override { return Position{3200, 6400}; }
    } ride;
    struct Restore {
        WorldMapRideLinks* previous;
        ~Restore() { WorldMapRideSlot().Set(previous); }
    } restore{WorldMapRideSlot().Set(&ride)};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    MakeOwn(7, 6000, 0, 0);
    scene.mode = 0;
    for (const uint16_t rideId : {uint16_t{5}, uint16_t{0}}) {
        SCOPED_TRACE(rideId);
        role.RideId = rideId;
        map.View = WorldMapView{};
        Show();
        const TRud_MapForm::Frame& f = MarkerFrame();
        ASSERT_TRUE(f.own.has_value());
        // Tile map 6000 at (3200, 6400) is world (94, 194) on page (0, 0).
        EXPECT_EQ(*f.own == (WorldMapPoint{94, 194}), rideId != 0);
    }
}

TEST_F(WorldMapTest, MarkersShowOnBlinkFramesOnlyWhileLabelsAndButtonsStay) {
    MakeOwn(7, 6000, 3200, 6400);
    Show();
    screen.surface_.Fill(kSurfaceBg);
    screen.Frame();
    ASSERT_TRUE(map.LastFrame().markers);
    EXPECT_EQ(screen.CountColour(platform::Rect{0, 0, 800, 600}, kOwnMark), 144);
    screen.surface_.Fill(kSurfaceBg);
    screen.Frame();
    EXPECT_TRUE(map.LastFrame().drawn);
    EXPECT_FALSE(map.LastFrame().markers);
    EXPECT_EQ(screen.CountColour(platform::Rect{0, 0, 800, 600}, kOwnMark), 0);
    // The page and the arrows are drawn all the same.
    EXPECT_EQ(screen.surface_.PixelAt(400, 100), kPage);
    EXPECT_EQ(screen.surface_.PixelAt(30, 275), kGrey);
}

TEST_F(WorldMapTest, ServerMarkersWhereTheirMapsPlaceThem) {
    MakeOwn(7, 6000, 0, 0);  // page (0, 0): the origin is (0, 0)
    MapMarkers().Count = 4;
    MapMarkers().Markers[0] = {1000, 0, 0};
    MapMarkers().Markers[1] = {1368, 9, 9};
    MapMarkers().Markers[2] = {19999, 0, 0};  // no table covers it: no marker
    MapMarkers().Markers[3] = {2000, 65535, 100};  // x read unsigned: far off the page
    Show();
    const TRud_MapForm::Frame& f = MarkerFrame();
    const std::vector<WorldMapPoint> expected{{395, -6}, {215, 86}, TileMapPoint(2000, 65535, 100)};
    EXPECT_EQ(f.server, expected);
    EXPECT_TRUE(MarkAt({215, 86}, kServerMark));
    EXPECT_EQ(screen.CountColour(platform::Rect{395, 0, 407, 6}, kServerMark), 72);
}

TEST_F(WorldMapTest, LocatedPointForAMinuteOnEvenTicks) {
    MakeOwn(7, 6000, 0, 0);
    Show();
    struct Case {
        uint32_t since;  // ms since the locate result
        uint32_t tick;
        bool shown;
        bool kept;
    };
    const std::vector<Case> cases{
        {1000, 600000, true, true},
        {1000, 600001, false, true},  // odd tick: kept but not drawn
        {59999, 600000, true, true},
        {60000, 600000, false, false},  // a minute on: forgotten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        At(c.tick);
        LastLocated() = {c.tick - c.since, 1000, 0, 0};
        const TRud_MapForm::Frame& f = MarkerFrame();
        // Map 1000 at (0, 0) by the tile rule is (395, -6); the point stands 5 pixels in.
        EXPECT_EQ(f.located, c.shown ? std::optional<WorldMapPoint>(WorldMapPoint{400, -1}) : std::nullopt);
        EXPECT_EQ(screen.CountColour(platform::Rect{400, 0, 412, 11}, kLocatedMark), c.shown ? 132 : 0);
        EXPECT_EQ(LastLocated().Tick != 0, c.kept);
    }
}

TEST_F(WorldMapTest, ScrollingStopsFollowingTheOwnMapUntilTheMapIsHidden) {
    MakeOwn(7, 1000, 0, 0);
    Show();
    screen.Frame();
    ASSERT_EQ(map.View.column, 1);
    // The arrows follow the page of the frame before: up and down still work on the
    // first frame, which leaves column 0 for the own map's column 1.
    EXPECT_TRUE(map.UpButton->Enabled);
    screen.Frame();
    EXPECT_FALSE(map.UpButton->Enabled);
    screen.ClickAt(760, 280);  // right arrow
    EXPECT_TRUE(map.Visible);
    screen.Frame();
    EXPECT_EQ(map.View.column, 2);
    EXPECT_TRUE(map.View.chosen);
    EXPECT_TRUE(map.UpButton->Enabled);
    screen.ClickAt(760, 250);  // up: column 2 reaches row -1
    screen.Frame();
    EXPECT_EQ(map.View.row, -1);
    // In a battle nothing is drawn and the page follows the own map again afterwards.
    scene.mode = 2;
    screen.surface_.Fill(kSurfaceBg);
    screen.Frame();
    EXPECT_FALSE(map.LastFrame().drawn);
    EXPECT_EQ(screen.CountColour(platform::Rect{0, 0, 800, 600}, kSurfaceBg), 800 * 600);
    scene.mode = 0;
    screen.Frame();
    EXPECT_EQ(map.View.column, 1);
    // Hidden, the window forgets the chosen page and the detail test.
    map.View.ScrollRight();
    map.SetVisible(false);
    screen.Frame();
    EXPECT_FALSE(map.View.chosen);
    EXPECT_EQ(map.DetailState, 0);
    EXPECT_FALSE(map.LastFrame().drawn);
}

TEST_F(WorldMapTest, CtrlMOpensAndAKeyOrAPressOnTheMapClosesIt) {
    MakeOwn(7, 9501, 0, 0);
    EXPECT_TRUE(GameWindowHotKey('M', kCtrlBit));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"农场内无法使用地图"});
    EXPECT_FALSE(map.Visible);
    EXPECT_TRUE(capture.Drain().empty());

    men->RemoveMan(7);
    MakeOwn(7, 1000, 0, 0);
    MapMarkers().Count = 3;
    EXPECT_TRUE(GameWindowHotKey('M', kCtrlBit));
    EXPECT_TRUE(map.Visible);
    EXPECT_EQ(screen.handler_.Windows.Items(screen.handler_.Windows.Count() - 1), &map);
    EXPECT_EQ(MapMarkers().Count, 0);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({122})});
    // Any key closes it and does nothing else.
    uint16_t key = platform::VK_DELETE;
    screen.handler_.KeyDown(key, 0);
    screen.handler_.ProcessQueues();
    EXPECT_FALSE(map.Visible);
    EXPECT_FALSE(screen.handler_.MapByKey);

    // Opened again (its focus kept from before): an arrow scrolls, a press elsewhere closes.
    EXPECT_TRUE(GameWindowHotKey('M', kCtrlBit));
    ASSERT_TRUE(map.Visible);
    capture.Clear();
    screen.ClickAt(30, 280);  // left arrow
    screen.handler_.ProcessQueues();
    EXPECT_TRUE(map.Visible);
    EXPECT_EQ(map.View.column, 0);
    screen.ClickAt(400, 400);
    screen.handler_.ProcessQueues();
    EXPECT_FALSE(map.Visible);
    EXPECT_TRUE(capture.Drain().empty());
}

TEST(WorldMapExtraPlaces, PageDependentPlaces) {
    struct Case {
        int32_t mapId;
        WorldMapPoint origin;
        std::optional<WorldMapPoint> point;
    };
    const std::vector<Case> cases{
        {1368, {0, 0}, WorldMapPoint{215, 86}},       {1640, {400, 300}, WorldMapPoint{-185, -214}},
        {15935, {0, 0}, WorldMapPoint{215, 86}},      {15950, {0, 0}, WorldMapPoint{215, 86}},
        {15951, {0, 0}, std::nullopt},                {16081, {-400, 0}, WorldMapPoint{150, 110}},
        {16100, {0, 0}, WorldMapPoint{-250, 110}},    {16101, {0, 0}, std::nullopt},
        {1367, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtraPlacePoint(c.mapId, c.origin), c.point) << c.mapId;
}

}  // namespace
}  // namespace qc::test
