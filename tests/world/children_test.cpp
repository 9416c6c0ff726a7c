// Children on the map: the routes file, the kid records, the child companions and the own
// child's bags, checked against hand-computed walks and the messages they send.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <set>
#include <utility>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "engine/tables/npc_table.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "support/note_recorder.h"
#include "support/test_paths.h"
#include "ui/menu_handler.h"
#include "world/followers.h"
#include "world/world_fixture.h"
#include "world/child_route_codes.h"
#include "world/children.h"

namespace qc {
namespace {

using test::WorldTest;

// A route file: each route is (number, city, line, 20 waypoints).
struct RouteSpec {
    // RouteFile writes the fields in this order, ahead of the points. `line` is the route's code
    // in its forward direction: a record stored as 121 also answers for 122, the same waypoints
    // walked backward.
    uint8_t number;
    uint16_t city, line;
    std::array<RoutePoint, 20> points;
};

// Lays out a 16-bit count, then 86 bytes for a route: number (1), city (2), line (2), twenty x/y
// pairs (80) and a closing byte. The closing byte belongs to the record, and the short-file test
// cuts off exactly that one.
ByteString RouteFile(const std::vector<RouteSpec>& routes) {
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(routes.size()));
    for (const auto& r : routes) {
        w.Byte(r.number);
        w.UInt16(r.city);
        w.UInt16(r.line);
        for (const auto& p : r.points) {
            w.Int16(p.X);
            w.Int16(p.Y);
        }
        w.Byte(0);
    }
    return w.Take();
}

// Writes a 16-bit row count and then 100 spots of 8 bytes for a row, so a row takes 800 bytes
// however few spots the test names. The rest is filled with empty spots, which the loader drops
// again: a row given one spot comes back from CityPath with size 1. A row is known by its position
// in the file alone.
ByteString CityFile(const std::vector<std::vector<CitySpot>>& cities) {
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(cities.size()));
    for (const auto& c : cities)
        for (size_t i = 0; i < 100; ++i) {
            const CitySpot s = i < c.size() ? c[i] : CitySpot{};
            w.UInt32(s.Map);
            w.Int16(s.X);
            w.Int16(s.Y);
        }
    return w.Take();
}

// Waypoints 130 pixels apart along x: one a second at speed 260.
std::array<RoutePoint, 20> StraightLine(int16_t x0, int16_t y) {
    std::array<RoutePoint, 20> p{};
    // The last waypoint, number 19, lies 2,470 pixels from x0. For x0 = 100 that is x = 2570, well
    // inside the int16_t range of the file's coordinates.
    for (size_t i = 0; i < 20; ++i) p[i] = {static_cast<int16_t>(x0 + 130 * static_cast<int16_t>(i)), y};
    return p;
}

// One child of the map list, 39 bytes: id at 0, figure 4, face 5, name length 12, name 13 to 28,
// state 29, x 33, y 35 and a last 16-bit field at 37, which the NPC test overwrites. A change of
// layout here must be carried over to that test's offsets.
ByteString MapEntryBytes(int32_t id, uint8_t state, uint16_t x, uint16_t y, uint8_t figure = 1, uint8_t face = 2,
                         const char* name = "Kid") {
    ByteWriter w;
    w.Int32(id);
    w.Byte(figure);
    w.Byte(face);
    for (int i = 0; i < 3; ++i) w.Int16(0);
    ByteString n(name);
    w.Byte(static_cast<uint8_t>(n.size()));
    // The name field is 16 bytes wide whatever the length byte says. The name may have at most 16
    // characters, because 16 - n.size() is unsigned and would wrap to a huge padding length.
    ByteString padded = n + ByteString(16 - n.size(), '\0');
    for (char ch : padded) w.Byte(static_cast<uint8_t>(ch));
    w.Byte(state);
    w.UInt16(0);
    w.Byte(0);
    w.UInt16(x);
    w.UInt16(y);
    w.UInt16(0);
    return w.Take();
}

// Follows the map entry's layout up to the state, then holds the route code and the seconds
// already walked. It has no x and y: a wanderer's position is worked out from its route and the
// time passed. The name is fixed as "Kid" padded to 16 bytes.
ByteString KidEntryBytes(int32_t id, uint8_t state, uint16_t route, uint8_t progress) {
    ByteWriter w;
    w.Int32(id);
    w.Byte(1);
    w.Byte(0);
    for (int i = 0; i < 3; ++i) w.Int16(0);
    w.Byte(3);
    w.Byte('K');
    w.Byte('i');
    w.Byte('d');
    for (int i = 0; i < 13; ++i) w.Byte(0);
    w.Byte(state);
    w.UInt16(route);
    w.Byte(progress);
    w.UInt16(0);
    return w.Take();
}

// An entry with nothing but its id set, for tests that need a held child and do not care what it
// looks like.
ChildMapEntry EntryOf(int32_t id) {
    ChildMapEntry e;
    e.Id = id;
    return e;
}

// Builds the child world on map 1000 and swaps the global message sender for one that writes to a
// local link, so a test can read what would have been sent. The clock moves when a test calls At
// or Step, which makes walks and expiry exact to the millisecond.
class ChildrenTest : public WorldTest {
protected:
    ChildrenTest() {
        scene.mapId = 1000;
        CreateChildWorld();
        MsgSender() = &sender;
        context.messageLog.Set(&notes);
    }
    // The sender is global and the local one dies with this object, so the earlier pointer is put
    // back after the child world is gone.
    ~ChildrenTest() override {
        FreeChildWorld();
        MsgSender() = savedSender;
    }
    void LoadRoutes(const ByteString& lines, const ByteString& cities) { ChildRoute()->Load(lines, cities); }
    // A copy of the messages waiting on the link, oldest first; reading it does not empty the
    // queue.
    std::vector<ByteString> Sent() const { return {link.NormalQueue.begin(), link.NormalQueue.end()}; }
    TMav_ChildManager& Table() { return *ChildManager(); }
    TMav_KidManager& Kids() { return *KidManager(); }
    // Sends the record through the same reader as a real list entry and returns its place in the
    // kid table, which PlaceWanderer takes. The record is stamped with the clock at this moment,
    // so a later At call makes the child's walk longer by that time.
    int32_t StoreKid(int32_t id, uint8_t state, uint16_t route, uint8_t progress) {
        ByteString bytes = KidEntryBytes(id, state, route, progress);
        ByteReader r(bytes);
        return Kids().StoreListEntry(KidListEntry::Read(r));
    }
    // Moves the clock and the table forward in frames of 20 ms, because a walk changes legs inside
    // UpdateAll. A length that is no multiple of 20 is rounded up: Step(30) runs two frames.
    void Step(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 20) {
            At(now + 20);
            Table().UpdateAll();
        }
    }

    // Member initialisers run before the constructor's body, so this holds the sender that was set
    // before the test's own replaced it. `link` has to stay declared ahead of `sender`, which
    // takes its address.
    Tqo_MsgSender* savedSender = MsgSender();
    Tqo_Commute link;
    Tqo_MsgSender sender{&link};
    test::NoteRecorder notes;
};

// ---- routes ------------------------------------------------------------------------------------

TEST(ChildRouteTest, CodesDecodeByCityRouteAndDirection) {
    // A code is the city number, then a route digit, then a direction digit: 642 is city 6 (6000),
    // route 4, direction 2, and 10701 is city 107, route 0, direction 1. City 98 is the exception:
    // 9812 and 9852 give 9852, while 9853 with direction 3 keeps the plain 98000.
    struct Case {
        uint16_t code;
        uint32_t city, number, direction;
    };
    for (const Case& c : {Case{121, 1000, 2, 1}, Case{642, 6000, 4, 2}, Case{9812, 9852, 1, 2}, Case{9852, 9852, 5, 2},
                          Case{9853, 98000, 5, 3}, Case{10701, 107000, 0, 1}}) {
        uint32_t city = 0, number = 0, direction = 0;
        TChild_Route::DecodeCode(c.code, city, number, direction);
        EXPECT_EQ(city, c.city) << c.code;
        EXPECT_EQ(number, c.number) << c.code;
        EXPECT_EQ(direction, c.direction) << c.code;
    }
}

TEST(ChildRouteTest, BackwardRouteWalksTheWaypointsReversedAndMeasuresThatWay) {
    TChild_Route route;
    std::array<RoutePoint, 20> pts{};
    // The first leg is long (1,300 px = 10 s), the rest short.
    pts[0] = {0, 0};
    // Waypoint 1 lies at 1313 and the others follow 13 pixels apart. The 18 short legs together
    // measure 234 pixels, less than two seconds, so five seconds give very different answers for
    // the two directions.
    for (size_t i = 1; i < 20; ++i) pts[i] = {static_cast<int16_t>(1300 + 13 * static_cast<int16_t>(i)), 0};
    route.Load(RouteFile({{2, 1000, 121, pts}}), ByteString());
    // One stored record serves both codes. The backward one is a turned copy with direction 2, and
    // the forward waypoints stay as they were loaded.
    const RouteRecord fwd = route.GetRoute(121), back = route.GetRoute(122);
    EXPECT_EQ(fwd.Waypoints[0].X, 0);
    EXPECT_EQ(back.Waypoints[0].X, pts[19].X);
    EXPECT_EQ(back.Waypoints[19].X, 0);
    EXPECT_EQ(back.Direction, 2);
    uint8_t n = 0;
    // Forward: 5 s lies inside the first (long) leg. Backward: past every short leg.
    EXPECT_TRUE(route.GetRouteProgress(121, 5, n));
    // The progress is the waypoint the child is heading for, not the last one it passed: 5 s are
    // 650 pixels, still on the way to waypoint 1.
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(route.GetRouteProgress(122, 5, n));
    EXPECT_EQ(n, 19);
    EXPECT_FALSE(route.GetRouteProgress(131, 5, n));
    EXPECT_EQ(n, 19);
    // An unknown code gives an empty record rather than an error, so a caller has to look at the
    // return value of GetRouteProgress or at the record to tell.
    EXPECT_EQ(route.GetRoute(131).City, 0);
}

TEST(ChildRouteTest, CityPathDropsEmptyPointsAndStepsBetweenMapsCostNothing) {
    TChild_Route route;
    // The spot with map 0 and the one with X 0 both count as empty, although their other fields
    // are set. The stops on maps 1300, 1302 and 1303 remain.
    route.Load(ByteString(), CityFile({{{1300, 10, 10}, {0, 50, 50}, {1301, 0, 9}, {1302, 2000, 10}, {1303, 4000, 10}}}));
    ASSERT_EQ(route.CityPath(0).size(), 3u);
    uint8_t n = 0;
    EXPECT_TRUE(route.GetCityPathProgress(0, 200, n));
    // Progress counts in the shortened path, so 2 is its last index and stands for map 1303, which
    // was the fifth spot in the file.
    EXPECT_EQ(n, 2);
    // The file has one row, so row 1 does not exist and the call reports failure.
    EXPECT_FALSE(route.GetCityPathProgress(1, 0, n));
}

// A file shorter than its count is a read error of the loader; the world's builder goes
// on without routes (the built client's world test shows it).
TEST(ChildRouteTest, AFileShorterThanItsCountIsAReadError) {
    TChild_Route route;
    // The record is whole but for its closing byte, and that is enough for a ReadError. The loader
    // does not accept a record just because its waypoints are complete.
    ByteString lines = RouteFile({{1, 1000, 111, {}}});
    lines.pop_back();
    EXPECT_THROW(route.Load(lines, CityFile({{{1300, 10, 10}}})), ReadError);
    ByteString cities = CityFile({{}});
    // Eight bytes are one spot, so the row now has 99. A short row is an error even when the lost
    // spot is an empty one.
    cities.resize(cities.size() - 8);
    EXPECT_THROW(route.Load(RouteFile({{1, 1000, 111, {}}}), cities), ReadError);
    // The same object that threw twice now loads good data, so a failed load must not leave it in
    // a state that spoils the next one.
    route.Load(RouteFile({{1, 1000, 111, {}}}), CityFile({{{1300, 10, 10}}}));
    EXPECT_EQ(route.GetRoute(111).City, 1000);
    EXPECT_EQ(route.CityPath(0).size(), 1u);
}

// A record of city 0 (codes below 100) is found like any other.
TEST(ChildRouteTest, ARouteOfCityZeroIsFound) {
    TChild_Route route;
    route.Load(RouteFile({{1, 0, 11, StraightLine(0, 0)}}), ByteString());
    uint8_t n = 0;
    EXPECT_TRUE(route.GetRouteProgress(11, 1, n));
    // One second is 130 pixels, exactly the distance to waypoint 1. Arriving counts as having
    // passed it, so the next waypoint is already 2.
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(route.GetRouteProgress(21, 1, n));
    // n held 2 from the call before, which shows that the failed lookup itself writes 19, the last
    // waypoint.
    EXPECT_EQ(n, 19);
}

TEST(ChildRouteTest, CityRouteCodesByCity) {
    struct Case {
        uint16_t city;
        std::array<uint16_t, 3> codes;
    };
    // Cities 9352 and 6000 share one set of codes, and 9852 uses codes that start with 98.
    for (const Case& c : {Case{1000, {121, 642, 691}}, Case{9352, {631, 632, 691}}, Case{6000, {631, 632, 691}},
                          Case{9852, {9811, 9812, 9851}}, Case{3000, {311, 312, 371}}}) {
        std::array<uint16_t, 3> codes{};
        GetCityRouteCodes(c.city, codes);
        EXPECT_EQ(codes, c.codes) << c.city;
    }
    // A city without routes: the first two 0, the third as the caller left it.
    std::array<uint16_t, 3> codes{1, 2, 3};
    // The array starts as 1, 2, 3 so that a slot written with 0 can be told from one that was not
    // touched.
    GetCityRouteCodes(1234, codes);
    EXPECT_EQ(codes, (std::array<uint16_t, 3>{0, 0, 3}));
}

// ---- kid records and wanderers -----------------------------------------------------------------

TEST_F(ChildrenTest, AWandererIsPlacedByTheSecondsItWalkedCappedAt255) {
    // Legs of 3,900 px (30 s each) back and forth: 255 s lies on the leg from waypoint 8
    // to 9, so the child resumes from waypoint 9 (a wrapped count, 98 s, would give 4).
    std::array<RoutePoint, 20> far{};
    for (size_t i = 0; i < 20; ++i) far[i] = {static_cast<int16_t>(i % 2 == 0 ? 100 : 4000), 300};
    LoadRoutes(RouteFile({{2, 1000, 121, far}}), ByteString());
    const int32_t place = StoreKid(30000077, 5, 121, 10);
    // Ten seconds were walked when the record came and 600 pass now, 610 in all, which is capped
    // at 255. At 30 s a leg, eight legs are done after 240 s. Kept in one byte without the cap,
    // 610 would become 98.
    At(now + 600000);
    // The second argument is the city part of the map number, the map divided by 100: 10 for map
    // 1000, 13 for 1300, 50 for 5000.
    Kids().PlaceWanderer(place, 10);
    TMav_ChildMan* c = Table().Find(30000077);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Waypoint, 9);
    EXPECT_EQ(c->X, 4000);
    EXPECT_EQ(c->TargetX, 100);
    // Motion is 1 while a child walks, 0 when it stands and 4 during a jump.
    EXPECT_EQ(c->Motion, 1);
}

TEST_F(ChildrenTest, AWandererPastWaypoint18StandsIdleAtTheLast) {
    LoadRoutes(RouteFile({{2, 1000, 121, StraightLine(100, 300)}}), ByteString());
    // The whole line takes 19 seconds, so 250 lie far past its end. There is no waypoint after 19
    // to walk toward, which is why the child stands there at x = 2570.
    const int32_t place = StoreKid(30000077, 5, 121, 250);
    Kids().PlaceWanderer(place, 10);
    TMav_ChildMan* c = Table().Find(30000077);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Waypoint, 19);
    EXPECT_EQ(c->Motion, 0);
    EXPECT_EQ(c->X, 100 + 130 * 19);
}

TEST_F(ChildrenTest, SpotListWanderersNeedAStopOnThisMapAndEndInvisible) {
    // Row 1 belongs to city 13 (maps 13xx).
    LoadRoutes(ByteString(), CityFile({{}, {{1300, 100, 100}, {1300, 230, 100}, {1301, 500, 100}}}));
    scene.mapId = 1399;  // city 13, but no stop of row 1 lies here
    // Route code 1300 leads to the city's list of stops instead of a route of 20 waypoints. No
    // route file is loaded in this test, so a lookup there would find nothing.
    int32_t place = StoreKid(30000001, 5, 1300, 0);
    Kids().PlaceWanderer(place, 13);
    EXPECT_EQ(Table().Find(30000001), nullptr);

    scene.mapId = 1300;
    // Just set out: stop 1 (130 px, one second away) not passed yet, so the child walks
    // on from there toward stop 2 on the next map.
    place = StoreKid(30000002, 5, 1300, 0);
    Kids().PlaceWanderer(place, 13);
    TMav_ChildMan* walking = Table().Find(30000002);
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(walking->SpotRow, 1);
    EXPECT_EQ(walking->Waypoint, 1);
    EXPECT_EQ(walking->X, 230);
    // Stop 2 is on map 1301, yet its x is used as the target as it stands. The child walks off
    // toward it from map 1300 and is still visible at this point.
    EXPECT_EQ(walking->TargetX, 500);
    EXPECT_TRUE(walking->Visible);

    // After 200 seconds the walk is over. The child is still entered in the table, at the last
    // stop and with that stop's map, but hidden, because that place is not on the map being shown.
    place = StoreKid(30000003, 5, 1300, 200);
    Kids().PlaceWanderer(place, 13);
    TMav_ChildMan* done = Table().Find(30000003);
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->Visible);
    EXPECT_EQ(done->X, 500);
    EXPECT_EQ(done->MapId, 1301);
}

// A wanderer whose walk cannot be worked out (no city paths loaded, a record stamped in
// the future) is left out on entering the map; the others are still placed.
TEST_F(ChildrenTest, AWandererThatCannotBePlacedLeavesTheOthersToTheMapEntry) {
    scene.mapId = 1300;
    LoadRoutes(ByteString(), ByteString());
    // The stops' list is empty, so working out this child's row fails. The error has to end inside
    // PlaceWanderersOnEntry, or entering a map would fail because of one child.
    StoreKid(30000011, 5, 1300, 0);
    EXPECT_NO_THROW(Kids().PlaceWanderersOnEntry()) << "no city paths: a range error per child";
    EXPECT_EQ(Table().Find(30000011), nullptr);

    LoadRoutes(ByteString(), CityFile({{}, {{1300, 100, 100}, {1300, 230, 100}, {1301, 500, 100}}}));
    // The stamp lies 100 seconds ahead of the clock, so there is no sensible time walked to take
    // from it. The next child is stored later in the table, which shows that the loop goes on
    // after the bad one.
    Kids().Records[static_cast<size_t>(Kids().IndexOfId(30000011))].Stamp = now + 100000;
    StoreKid(30000012, 5, 1300, 0);
    EXPECT_NO_THROW(Kids().PlaceWanderersOnEntry());
    EXPECT_EQ(Table().Find(30000011), nullptr);
    EXPECT_NE(Table().Find(30000012), nullptr);
}

TEST_F(ChildrenTest, ACityWithoutASpotListRowShowsNoWanderer) {
    // Both files hold something that looks usable: a route under the very code the child carries,
    // and a row 0 with stops on map 5000. A child appearing here would mean that the lookup fell
    // back on one of them instead of giving up for city 50.
    LoadRoutes(RouteFile({{0, 50000, 5001, StraightLine(100, 300)}}), CityFile({{{5000, 1, 1}, {5000, 9, 9}}}));
    scene.mapId = 5000;  // city code 50: above the route cities, no spot-list row
    const int32_t place = StoreKid(30000005, 5, 5001, 0);
    EXPECT_NO_THROW(Kids().PlaceWanderer(place, 50));
    // A route change goes through the same placing and must also leave the table empty for such a
    // city, without throwing.
    EXPECT_NO_THROW(Kids().ChangeRoute(30000005, 5001));
    EXPECT_EQ(Table().Count(), 0);
}

TEST_F(ChildrenTest, WanderersExpireAfter155SecondsWithoutRefreshAndTopFallsBack) {
    // State 0 is not a wanderer's state. This record is as old as the one after it but stays, so
    // Top can fall to 1 and no further.
    StoreKid(30000001, 0, 0, 0);
    StoreKid(30000002, 5, 121, 0);
    At(now + 1);
    StoreKid(30000003, 6, 121, 0);
    At(now + 155000);
    Kids().ExpireWanderers();
    EXPECT_LT(Kids().IndexOfId(30000002), 0);  // 155,001 ms
    EXPECT_GE(Kids().IndexOfId(30000003), 0);  // 155,000 ms
    // Top is one past the highest place in use, not a count: places 0 and 2 are taken and 1 is
    // free. When place 2 empties as well, Top drops over the hole straight to 1.
    EXPECT_EQ(Kids().Top, 3);
    At(now + 1);
    Kids().ExpireWanderers();
    EXPECT_EQ(Kids().Top, 1);
}

// ---- child companions ---------------------------------------------------------------------------

TEST_F(ChildrenTest, AWalkKeepsXPlusYEvenExceptAtTheClampedTarget) {
    Table().ApplyMapEntry(EntryOf(30000009));
    TMav_ChildMan& c = *Table().Find(30000009);
    c.PlaceAt(0, 0, 4);
    // The target's own sum, 101, is odd, so the rule has to give way at the last point for the
    // child to arrive at all.
    c.WalkTo(100, 1);
    const uint32_t start = now;
    for (uint32_t t = 0; t < 1000; t += 10) {
        At(start + t);
        c.Update();
        // The arrival check comes ahead of the parity check because the exact target is the one
        // point allowed to have an odd sum.
        if (c.X == 100 && c.Y == 1) break;
        EXPECT_EQ((c.X + c.Y) % 2, 0) << t;
    }
    EXPECT_EQ(c.X, 100);
    EXPECT_EQ(c.Y, 1);
    EXPECT_EQ(c.Motion, 0);
}

TEST_F(ChildrenTest, AResumedRouteWalksForwardFromItsWaypoint) {
    LoadRoutes(RouteFile({{2, 1000, 121, StraightLine(100, 300)}}), ByteString());
    Table().ApplyMapEntry(EntryOf(30000009));
    TMav_ChildMan& c = *Table().Find(30000009);
    c.State = 5;
    c.Route = ChildRoute()->GetRoute(121);
    c.ResumeRouteAt(5);
    std::vector<int32_t> seen{c.Waypoint};
    // The limit of 150 frames, three seconds, ends the loop if the child gets stuck. The list of
    // waypoints then comes out short and the comparison fails.
    for (int i = 0; i < 150 && seen.size() < 4; ++i) {
        Step(20);
        if (c.Waypoint != seen.back()) seen.push_back(c.Waypoint);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{5, 6, 7, 8}));
}

TEST_F(ChildrenTest, FadeOutAndLeaveRemovesTheChildAfter24Steps) {
    Table().ApplyMapEntry(EntryOf(30000009));
    // Fade 3 fades the child out and then removes it from the table. It takes the place in the
    // table, not the id.
    Table().StartFade(Table().IndexOfId(30000009), 3);
    for (int step = 1; step <= 23; ++step) {
        // At 101 ms apart, an update moves the fade on by one step. The child has to be held
        // through step 23 and gone after step 24, with Top back at 0.
        At(now + 101);
        Table().UpdateAll();
        ASSERT_NE(Table().Find(30000009), nullptr) << step;
    }
    At(now + 101);
    Table().UpdateAll();
    EXPECT_EQ(Table().Find(30000009), nullptr);
    EXPECT_EQ(Table().Top, 0);
}

TEST_F(ChildrenTest, MapListUpdatesHeldChildrenInPlaceAndSkipsWanderers) {
    // A child's id is its parent's id plus 30,000,000. That is how the entry for 30000077 finds
    // man 77 and sets his companion flag.
    MakeMan(77, 1000, 400, 400);
    // States 5 and 6 mark wanderers. The map list passes over both, and neither may take a place
    // among the children here.
    ByteString payload = MapEntryBytes(30000077, 0, 400, 380, 1, 2, "Ann") + MapEntryBytes(30000078, 5, 10, 10) +
                         MapEntryBytes(30000079, 6, 10, 10);
    ByteReader r(payload);
    Table().ApplyMapList(r);
    ASSERT_EQ(Table().Count(), 1);
    EXPECT_EQ(Kids().IndexOfId(30000078), -1);
    EXPECT_EQ(men->Find(77)->HasChildCompanion, 1);
    TMav_ChildMan& c = *Table().Find(30000077);
    EXPECT_EQ(c.Name, ByteString("Ann"));
    // The position is taken from the child rather than from the payload, because a new child is
    // put beside its parent and need not stand exactly at 400, 380.
    const int32_t x = c.X, y = c.Y;
    ByteString again = MapEntryBytes(30000077, 3, 900, 900, 7, 8, "Bob");
    ByteReader r2(again);
    Table().ApplyMapList(r2);
    // A second entry for a held child brings state, figure and face up to date. Position and name
    // keep their values, so a child in the middle of a walk does not jump when the list comes
    // again.
    EXPECT_EQ(c.State, 3);
    EXPECT_EQ(c.Figure, 7);
    EXPECT_EQ(c.Face, 8);
    EXPECT_EQ(c.X, x);
    EXPECT_EQ(c.Y, y);
    EXPECT_EQ(c.Name, ByteString("Ann"));
}

TEST_F(ChildrenTest, RouteHomeMapByCity) {
    // The home map does not follow from rounding the map number: 1320 gives 1000 and 2801 gives
    // 2000, but 5000 gives 4000 and 8105 gives 7000.
    for (auto [map, home] : std::vector<std::pair<int32_t, uint16_t>>{
             {9810, 7000}, {1320, 1000}, {5000, 4000}, {2801, 2000}, {10702, 9852}, {8105, 7000}}) {
        EXPECT_EQ(TMav_ChildManager::RouteHomeMapOf(map), home) << map;
    }
}

TEST_F(ChildrenTest, ARemovalInTheMiddleLeavesAHoleTheNextChildFills) {
    for (int32_t id : {30000001, 30000002, 30000003}) Table().EnsureChild(id);
    Table().RemoveChild(30000002);
    EXPECT_EQ(Table().Top, 3);
    // EnsureChild returns the place: the three children hold 0, 1 and 2, and the new one goes into
    // the free place 1 instead of to the end. Places therefore say nothing about the order of
    // arrival.
    EXPECT_EQ(Table().EnsureChild(30000004), 1);
    Table().RemoveChild(30000003);
    Table().RemoveChild(30000004);
    EXPECT_EQ(Table().Top, 1);
}

// The child of a leaping parent jumps with it along the same arc: in the air it is above
// the straight line, and it lands on the parent's target when the parent does.
TEST_F(ChildrenTest, TheChildOfALeapingParentJumpsAlongTheArcAndLandsOnTheTarget) {
    Tqo_Man& parent = MakeMan(77, 1000, 0, 0);
    TMav_ChildMan& child = *Table().GetChild(Table().EnsureChild(30000077));
    child.PlaceAt(0, 0, 4);
    // The map list normally sets this flag. The child came from EnsureChild here, so it is set by
    // hand, and before LeapTo, which passes the jump on to the child.
    parent.HasChildCompanion = 1;
    const uint32_t start = now;
    parent.LeapTo(0, 0, 200, 0);
    ASSERT_EQ(child.Motion, 4);
    EXPECT_EQ(child.TargetX, 200);
    // 735 ms is the middle of the jump: half of the 200 pixels along x and the arc's highest
    // point, 75 pixels up. Y grows downward, so above the line is negative.
    At(start + 735);
    Table().UpdateAll();
    EXPECT_EQ(child.Motion, 4);
    EXPECT_NEAR(child.X, 100, 1);
    EXPECT_NEAR(child.Y, -75, 1);
    // Two milliseconds past twice the half-way time, the jump is over for both. The parent has to
    // run a frame of its own before its position can be compared, as UpdateAll moves the children.
    At(start + 1472);
    Table().UpdateAll();
    parent.RunFrame();
    EXPECT_EQ(child.Motion, 0);
    EXPECT_EQ(child.X, 200);
    EXPECT_EQ(child.Y, 0);
    EXPECT_EQ(parent.X, child.X);
    EXPECT_EQ(parent.Y, child.Y);
}

ByteString OwnChildRecord(int32_t childId, uint16_t x, uint16_t y, uint16_t map, const std::vector<WornItem>& items,
                          int32_t threshold, const char* name = "Kid") {
    // The record has a fixed size of 1,777 bytes, and what is not set below stays zero. The
    // offsets count from the start of the record, and numbers are stored low byte first.
    ByteString rec(1777, '\0');
    auto put16 = [&](size_t at, uint16_t v) {
        rec[at] = static_cast<char>(v & 0xFF);
        rec[at + 1] = static_cast<char>(v >> 8);
    };
    auto put32 = [&](size_t at, int32_t v) {
        // The value becomes unsigned before it is shifted, so a negative number gives its plain
        // four bytes.
        for (int i = 0; i < 4; ++i) rec[at + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    put32(11, childId);
    rec[28] = 3;
    put16(38, x);
    put16(40, y);
    put16(42, map);
    const ByteString n(name);
    rec[44] = static_cast<char>(n.size());
    // Replaces as many bytes as it inserts. The record keeps its length, and the fields behind the
    // name stay at their offsets.
    rec.replace(45, n.size(), n);
    // An item takes five bytes: id, value and one single byte. The first is at 144 to 148 and the
    // second at 149 to 153.
    for (size_t i = 0; i < items.size(); ++i) {
        put16(144 + 5 * i, static_cast<uint16_t>(items[i].Id));
        put16(146 + 5 * i, static_cast<uint16_t>(items[i].Value));
        rec[148 + 5 * i] = static_cast<char>(items[i].Byte);
    }
    put32(1754, threshold);
    return rec;
}

TEST_F(ChildrenTest, ARepeatedOwnChildRecordUpdatesTheHeldChildInPlace) {
    MakeOwn(55, 1000, 400, 400);
    ByteString first = OwnChildRecord(30000055, 400, 420, 1000, {}, 10, "One");
    ByteReader r1(first);
    Table().ApplyOwnChild(r1);
    ASSERT_NE(Table().OwnChild, nullptr);
    ByteString second = OwnChildRecord(30000055, 600, 620, 1000, {}, 20, "Two");
    ByteReader r2(second);
    Table().ApplyOwnChild(r2);
    EXPECT_EQ(Table().Count(), 1);
    // The second record must not make a second child or leave OwnChild pointing at another one
    // than the table finds under the id.
    EXPECT_EQ(Table().OwnChild, Table().Find(30000055));
    // Unlike a foreign child in the map list, the own child does take a new name from a repeated
    // record.
    EXPECT_EQ(Table().OwnChild->Name, ByteString("Two"));
    EXPECT_EQ(Table().RefillThreshold, 20);
    EXPECT_EQ(men->Find(55)->HasChildCompanion, 1);
}

TEST_F(ChildrenTest, AMapChangeKeepsOnlyTheOwnChild) {
    MakeOwn(55, 1000, 400, 400);
    Table().EnsureChild(30000001);
    Table().EnsureChild(30000055);
    Table().EnsureChild(30000002);
    Table().ClearForeign();
    // The own child keeps place 1 and is not moved down to 0, so Top is 2 while the count is 1.
    EXPECT_EQ(Table().Top, 2);
    EXPECT_EQ(Table().Count(), 1);
    EXPECT_NE(Table().OwnChild, nullptr);
}

// ---- the shared walk model against its Python reference ---------------------------------------

std::vector<std::pair<int32_t, int32_t>> PythonWalkPoints(const std::string& args) {
    const std::string command =
        std::string("python3 '") + test::SourceDir().string() + "/tests/peer/walk_reference.py' " + args;
    // The stream is closed by pclose when the pointer goes out of scope, on every way out. A null
    // stream is returned as an empty list, which the caller's size check reports.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::pair<int32_t, int32_t>> points;
    if (!pipe) return points;
    int x = 0, y = 0;
    while (fscanf(pipe.get(), "%d %d", &x, &y) == 2) points.push_back({x, y});
    return points;
}

TEST_F(ChildrenTest, ChildAndFollowerWalksMatchThePythonReference) {
    struct Leg {
        int32_t fx, fy, tx, ty, speed;
        uint32_t e;
    };
    // Every direction, odd lengths, speeds of children (260), followers and horses.
    const std::vector<Leg> legs = {
        {0, 0, 100, 1, 260, 340},     {100, 100, 0, 0, 280, 100},   {500, 300, 480, 333, 280, 60},
        {0, 0, 101, 37, 200, 700},    {300, 40, 17, 251, 260, 1234}, {-40, 12, 77, -300, 180, 999},
        {1000, 1000, 1000, 2999, 260, 4000}, {7, 9, 2, 3, 130, 20},  {640, 480, 641, 201, 260, 1500},
    };
    std::string args;
    for (const Leg& l : legs)
        for (int mode : {0, 1})
            args += std::to_string(l.fx) + " " + std::to_string(l.fy) + " " + std::to_string(l.tx) + " " +
                    std::to_string(l.ty) + " " + std::to_string(l.speed) + " " + std::to_string(l.e) + " " +
                    std::to_string(mode) + " ";
    const auto expected = PythonWalkPoints(args);
    // This has to stop the test, because the loop below indexes `expected` without checking its
    // size.
    ASSERT_EQ(expected.size(), legs.size() * 2) << "python3 reference did not run";
    const int32_t place = Table().EnsureChild(30000077);
    TMav_ChildMan& child = *Table().GetChild(place);
    for (size_t i = 0; i < legs.size(); ++i) {
        const Leg& l = legs[i];
        const std::string what = std::to_string(l.tx) + "," + std::to_string(l.ty) + " @" + std::to_string(l.e);
        int32_t x = 0, y = 0;
        FollowerLegPoint(l.fx, l.fy, l.tx, l.ty, l.speed, l.e, false, x, y);
        EXPECT_EQ(std::make_pair(x, y), expected[2 * i]) << "truncated " << what;
        FollowerLegPoint(l.fx, l.fy, l.tx, l.ty, l.speed, l.e, true, x, y);
        EXPECT_EQ(std::make_pair(x, y), expected[2 * i + 1]) << "nearest " << what;
        // The order matters: the child is put at the leg's start and given its speed before WalkTo
        // begins the walk at the current time. The clock then moves on by the leg's own time, so
        // earlier legs do not add to it. The child uses the truncated form.
        child.PlaceAt(l.fx, l.fy, 4);
        child.Speed = l.speed;
        child.WalkTo(l.tx, l.ty);
        At(now + l.e);
        child.Update();
        EXPECT_EQ(std::make_pair(child.X, child.Y), expected[2 * i]) << "child " << what;
    }
}

// ---- the own child's walk orders ---------------------------------------------------------------

using Point = std::pair<int32_t, int32_t>;

// Lets a test switch the ship view on and keeps the deck targets it is told, in order.
struct ChildDeckSea final : SeaService {
    bool shipView = false;
    std::vector<Point> deckTargets;
    void RunShips() override {}
    void CollectVisibleShips(int32_t, int32_t, std::vector<VisibleShip>&) override {}
    bool ShipSceneActive() override { return shipView; }
    void WalkDeckTarget(int32_t x, int32_t y) override { deckTargets.push_back({x, y}); }
};

// A building grid of 16-pixel square cells (cell = point / 16) with chosen blocked cells.
struct ChildBuildGrid final : LayoutGridService {
    std::set<std::pair<int32_t, int32_t>> blocked;
    bool IsCellBlocked(bool, int32_t x, int32_t y) override {
        // Cells outside 0 to 299 count as blocked, so a path search cannot run off the grid.
        return x < 0 || y < 0 || x > 299 || y > 299 || blocked.count({x, y}) != 0;
    }
    bool IsPointBlocked(bool house, int32_t x, int32_t y) override {
        const Cell c = PointToCell(house, x, y);
        return IsCellBlocked(house, c.x, c.y);
    }
    Cell PointToCell(bool, int32_t x, int32_t y) override { return {x / 16, y / 16}; }
    // Gives the middle of the cell, so going back through PointToCell returns the same cell: cell
    // 15 gives 248, and 248 / 16 is 15.
    Cell CellToPoint(bool, int32_t x, int32_t y) override { return {x * 16 + 8, y * 16 + 8}; }
};

class ChildPathTest : public ChildrenTest {
protected:
    ChildPathTest() {
        context.sea.Set(&sea);
        context.layoutGrid.Set(&grid);
        MakeOwn(55, 1000, 400, 400);
        // The avatar has to exist first. With id 55 as own, child 30000055 becomes OwnChild, which
        // Child() dereferences without a check.
        Table().EnsureChild(30000055);
        Child().PlaceAt(200, 200, 4);
        // The deck position is held apart from the map position. Both start at 200, 200 so that a
        // test can choose either kind of walk.
        Child().DeckX = 200;
        Child().DeckY = 200;
    }
    TMav_ChildMan& Child() { return *Table().OwnChild; }
    void Wall(int32_t col, int32_t top, int32_t bottom) {
        for (int32_t r = top; r <= bottom; ++r) scene.blocked.insert({col, r});
    }
    // Runs frames until the child stands with no path left; returns every walk target it
    // was given on the way (the first included).
    std::vector<Point> FollowToTheEnd() {
        std::vector<Point> legs{{Child().TargetX, Child().TargetY}};
        // Both conditions are needed: between two legs the child stands for a moment while
        // PathStep still points into the path. The limit of 2,000 frames, 40 seconds, keeps a
        // child that gets stuck from hanging the test.
        for (int i = 0; i < 2000 && (Child().Motion != 0 || Table().PathStep >= 1); ++i) {
            At(now + 20);
            Table().UpdateAll();
            if (Point(Child().TargetX, Child().TargetY) != legs.back()) legs.push_back({Child().TargetX, Child().TargetY});
        }
        return legs;
    }
    // Whether a straight run of cells (one of the eight directions) from a to b meets a wall.
    bool RunCrossesWall(Point a, Point b, int32_t cell) const {
        GridPoint p{a.first / cell, a.second / cell};
        const GridPoint e{b.first / cell, b.second / cell};
        // The step is -1, 0 or 1 on either axis and stays the same for the whole run. From cell
        // (12, 12) to (14, 14) it visits (13, 13) and then the end. The two cells must lie on one
        // straight or diagonal line, otherwise the walk misses the end and the loop does not
        // finish.
        const int32_t sx = (e.x > p.x) - (e.x < p.x), sy = (e.y > p.y) - (e.y < p.y);
        for (;; p = {p.x + sx, p.y + sy}) {
            if (scene.blocked.count({p.x, p.y})) return true;
            if (p == e) return false;
        }
    }
    ChildDeckSea sea;
    ChildBuildGrid grid;
};

TEST_F(ChildPathTest, TileOrdersThatNeedNoPathWalkOnceOrNotAtAll) {
    struct Case {
        const char* what;
        std::vector<Point> blocked;
        Point target;
        bool walks;
        Point walkTo;
    };
    std::vector<Point> wall;
    for (int32_t r = 5; r <= 20; ++r) wall.push_back({15, r});
    // The child stands at (200, 200), tile cell (12, 12).
    const std::vector<Case> cases = {
        {"its own cell", wall, {205, 203}, true, {205, 203}},
        {"a free straight line", wall, {230, 150}, true, {230, 150}},
        {"a blocked target: as far as the line goes", wall, {250, 200}, true, {14 * 16 + 8, 12 * 16 + 8}},
        {"a blocked target next to it: no walk", {{13, 12}}, {13 * 16 + 4, 12 * 16 + 4}, false, {}},
    };
    for (const Case& c : cases) {
        scene.blocked = {c.blocked.begin(), c.blocked.end()};
        // The cases share one child. Without a fresh start, the last case, which expects no walk,
        // would still see the motion of the one before it.
        Child().PlaceAt(200, 200, 4);
        Table().PathStep = -1;
        // For the blocked target (250, 200) the line runs along row 12 from cell 12 toward the
        // wall at 15. The last free cell is 14, whose middle is (232, 200).
        Table().WalkOwnOnTileMap(c.target.first, c.target.second);
        EXPECT_EQ(Table().PathStep, -1) << c.what;
        EXPECT_EQ(Child().Motion, c.walks ? 1 : 0) << c.what;
        if (c.walks) {
            EXPECT_EQ(Point(Child().TargetX, Child().TargetY), c.walkTo) << c.what;
        }
    }
}

TEST_F(ChildPathTest, OnTheTileMapTheOwnChildWalksRoundAWallLegByLeg) {
    scene.mode = 0;
    Wall(15, 5, 20);
    Table().WalkOwnOnTileMap(330, 206);
    ASSERT_EQ(Table().PathStep, 1);
    ASSERT_GE(Table().PathCells.size(), 2u);
    // The path's first cell is where the child already stands, so the first leg goes to
    // PathCells[1].
    const GridPoint first = Table().PathCells[1];
    EXPECT_EQ(Point(Child().TargetX, Child().TargetY), Point(first.x * 16 + 8, first.y * 16 + 8));
    const std::vector<Point> legs = FollowToTheEnd();
    // The starting cell gives no leg, but the exact target does: (330, 206) is not the middle of
    // its cell (20, 12), which is (328, 200). That makes the two counts equal.
    EXPECT_EQ(legs.size(), Table().PathCells.size());
    EXPECT_EQ(legs.back(), Point(330, 206));
    EXPECT_EQ(Point(Child().X, Child().Y), Point(330, 206));
    Point from{200, 200};
    for (const Point& leg : legs) {
        EXPECT_FALSE(RunCrossesWall(from, leg, 16)) << leg.first << "," << leg.second;
        from = leg;
    }
}

TEST_F(ChildPathTest, AnOrderGoesByTheSceneModeAndOnlyToAChildWithItsParent) {
    Wall(15, 5, 20);
    struct Case {
        const char* what;
        int32_t mode;
        uint8_t state;
        int32_t pathStep;  // -1 straight, 1 a path round the wall
        bool walks;
    };
    const std::vector<Case> cases = {
        {"tile map: round the wall", 0, 0, 1, true},
        {"scene map: straight", 1, 0, -1, true},
        {"house with no free spot found: stays", 8, 0, -1, false},
        {"at work: stays", 0, 4, -1, false},
        {"a mode without children", 3, 0, -1, false},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        Child().State = c.state;
        Child().PlaceAt(200, 200, 4);
        Table().PathStep = -1;
        // The cases share the target behind the wall and differ in scene mode and state. A path is
        // searched in mode 0, mode 1 walks straight in spite of the wall, and a child at work does
        // not move at all.
        Table().FollowOwn(330, 206, 6);
        EXPECT_EQ(Table().PathStep, c.pathStep) << c.what;
        EXPECT_EQ(Child().Motion, c.walks ? 1 : 0) << c.what;
        if (c.walks && c.pathStep == -1) {
            // A free spot within 60 pixels of the avatar's target.
            EXPECT_LE(std::abs(Child().TargetX - 330), 60) << c.what;
            EXPECT_LE(std::abs(Child().TargetY - 206), 60) << c.what;
        }
    }
}

TEST_F(ChildPathTest, OnADeckTheChildWalksItsDeckPositionAndTheBoatManagerHearsTheLaterLegs) {
    // Scene mode 0 with the ship view: the deck path's cells are 20 pixels wide, and each
    // later leg goes to the boat manager as well.
    scene.mode = 0;
    sea.shipView = true;
    Wall(14, 4, 18);
    // The map position is put far away from the deck position. If the path started from the wrong
    // one, StartX and StartY would show it.
    Child().X = 5000;
    Child().Y = 5000;
    Table().FollowOnScene(400, 212, 6);
    ASSERT_EQ(Table().PathStep, 1);
    ASSERT_GE(Table().PathCells.size(), 2u);
    const GridPoint first = Table().PathCells[1];
    EXPECT_EQ(Point(Child().StartX, Child().StartY), Point(200, 200));
    EXPECT_EQ(Point(Child().TargetX, Child().TargetY), Point(first.x * 20 + 10, first.y * 20 + 10));
    // The boat manager is not told of the first leg, so the list is still empty here. At the end
    // it has to hold the later legs in order, which is why the comparison starts at legs.begin() +
    // 1.
    EXPECT_TRUE(sea.deckTargets.empty());
    const std::vector<Point> legs = FollowToTheEnd();
    EXPECT_EQ(Point(Child().X, Child().Y), Point(5000, 5000));  // the map position stays
    EXPECT_EQ(Point(Child().DeckX, Child().DeckY), legs.back());
    EXPECT_EQ(sea.deckTargets, std::vector<Point>(legs.begin() + 1, legs.end()));
    Point from{200, 200};
    for (const Point& leg : legs) {
        EXPECT_FALSE(RunCrossesWall(from, leg, 20)) << leg.first << "," << leg.second;
        from = leg;
    }
}

TEST_F(ChildPathTest, OnADeckInSceneMode1TheChildFollowsTwoCellsThenStops) {
    scene.mode = 1;
    Wall(14, 4, 18);
    Table().WalkOwnOnDeck(400, 212);
    ASSERT_EQ(Table().PathStep, 1);
    ASSERT_GE(Table().PathCells.size(), 3u);
    Child().Motion = 0;  // the first leg is over
    Table().UpdateAll();
    const GridPoint second = Table().PathCells[2];
    // Starting the second leg already ends the path. The child still walks to the target set here,
    // but no third leg follows even though the path has more cells.
    EXPECT_EQ(Table().PathStep, -1);
    EXPECT_EQ(Point(Child().TargetX, Child().TargetY), Point(second.x * 20 + 10, second.y * 20 + 10));
}

TEST_F(ChildPathTest, OnTheGridsTheChildWalksTheWaypointsOrStaysWhenTheFirstStepIsBlocked) {
    scene.mode = 6;
    // The grid window's rows run from 9 cells above the camera's cell: cells 7 to 34.
    camera->CameraLeft = 16 * 16;
    // A wall across column 20, open below row 26.
    for (int32_t r = 5; r <= 26; ++r) grid.blocked.insert({20, r});
    Child().PlaceAt(15 * 16 + 8, 18 * 16 + 8, 4);
    const Point to{25 * 16 + 8, 18 * 16 + 8};
    Table().WalkOwnOnGrid(to.first, to.second);
    ASSERT_EQ(Table().PathStep, 1);
    // Copied before the walk, so the legs are compared with the path as it was found. Here the
    // list does not include the starting point: its first entry is the first leg's target.
    const std::vector<GridPoint> points = Table().PathPoints;
    ASSERT_GE(points.size(), 2u);
    const std::vector<Point> legs = FollowToTheEnd();
    ASSERT_EQ(legs.size(), points.size());
    for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(legs[i], Point(points[i].x, points[i].y)) << i;
    EXPECT_EQ(Point(Child().X, Child().Y), to);

    // Shut in, at the right edge of its cell: no path, and the first 6-pixel step is blocked.
    Child().PlaceAt(15 * 16 + 15, 18 * 16 + 8, 4);
    for (int32_t c = 14; c <= 16; ++c)
        for (int32_t r = 17; r <= 19; ++r)
            if (c != 15 || r != 18) grid.blocked.insert({c, r});
    Table().PathStep = -1;
    Table().WalkOwnOnGrid(to.first, to.second);
    EXPECT_EQ(Child().Motion, 0);
    EXPECT_EQ(Table().PathStep, -1);
    EXPECT_EQ(Point(Child().X, Child().Y), Point(15 * 16 + 15, 18 * 16 + 8));
}

// ---- the child's figure, press and hover ---------------------------------------------------------

TEST(ChildFigureTest, AChildWearingAnNpcFigureWalksOrPosesWithItsOwnFigure) {
    struct Case {
        int32_t action;
        uint16_t sprite;
        bool own, npcSprite;
        int32_t drawnAction;
    };
    const Case cases[] = {
        {1, 41005, true, false, 1},   // walking with the 41xxx and 43xxx sprites: own figure
        {1, 43010, true, false, 1},
        {7, 41005, false, true, 2},   // standing: the NPC sprite's standing action
        {1, 42005, false, true, 1},
        {8, 5000, true, false, 8},    // actions 8 and 9: own figure whatever the sprite
        {9, 20001, true, false, 9},
        {7, 5000, false, false, 7},   // up to 10,000: the number is a player figure code
        {7, 10000, false, false, 7},
        {7, 10001, false, true, 2},
    };
    // The action is looked at before the sprite number: 5000 alone would be a player figure, but
    // with action 8 the child keeps its own. An NPC sprite stands with action 2 in place of 7,
    // while walking keeps action 1.
    for (const Case& c : cases) {
        const TMav_ChildMan::NpcFigureChoice got = TMav_ChildMan::ChooseNpcFigure(c.action, c.sprite);
        EXPECT_EQ(got.OwnFigure, c.own) << c.action << " " << c.sprite;
        EXPECT_EQ(got.NpcSprite, c.npcSprite) << c.action << " " << c.sprite;
        // With the child's own figure the test leaves the returned action open, so `drawnAction`
        // counts for the other rows alone.
        if (!c.own) {
            EXPECT_EQ(got.Action, c.drawnAction) << c.action << " " << c.sprite;
        }
    }
}

TEST_F(ChildrenTest, APressOnTheOwnChildAtRestFromWorkWarnsAndOtherChildrenTakeThePressQuietly) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    MakeOwn(55, 1000, 400, 400);
    TMav_ChildMan& own = *Table().GetChild(Table().EnsureChild(30000055));
    TMav_ChildMan& other = *Table().GetChild(Table().EnsureChild(30000056));
    own.State = 7;
    other.State = 7;
    // The result says whether the press was taken, not whether something happened. Another
    // player's child takes it without a note, even in state 7.
    EXPECT_TRUE(PressChild(&other));
    EXPECT_TRUE(notes.notes.empty());
    // While a modal window is open, the own child still takes the press but gives no warning.
    handler.ModalFlag = true;
    EXPECT_TRUE(PressChild(&own));
    EXPECT_TRUE(notes.notes.empty());
    handler.ModalFlag = false;
    EXPECT_TRUE(PressChild(&own));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"请先停止小孩做技能状态"});
    // Something that is not a child of the table is left to the next handler.
    TMav_ChildMan stray;
    EXPECT_FALSE(PressChild(&stray));
    EXPECT_FALSE(PressChild(nullptr));
    // A child that goes lets go of the mouse's references.
    handler.Hovered = &other;
    handler.HoverCandidate = &other;
    // The freed place can go to another child later, so the menu handler must not keep pointing at
    // this one.
    Table().RemoveChild(30000056);
    EXPECT_EQ(handler.Hovered, nullptr);
    EXPECT_EQ(handler.HoverCandidate, nullptr);
}

TEST_F(ChildrenTest, AMapEntryWithAnNpcIdWearsThatNpcsFigure) {
    // A one-record NPC table: NPC 10000 with sprite 41017 (0xA039).
    const uint16_t savedCount = NpcCount();
    const NpcRd savedRecord = NpcTable()[1];
    NpcTable()[1] = NpcRd{};
    NpcTable()[1].SetNpcId(10000);
    // The sprite is stored low byte first at 25 and 26: 0xA0 * 256 + 0x39 = 40960 + 57 = 41017.
    NpcTable()[1].Bytes[25] = 0x39;
    NpcTable()[1].Bytes[26] = 0xA0;
    NpcCount() = 1;
    for (uint16_t npc : {uint16_t(10000), uint16_t(10001)}) {
        ByteString bytes = MapEntryBytes(30000009, 0, 300, 300);
        // Bytes 37 and 38 are the entry's last 16-bit field, which MapEntryBytes leaves at 0.
        bytes[37] = static_cast<char>(npc & 0xFF);
        bytes[38] = static_cast<char>(npc >> 8);
        ByteReader r(bytes);
        Table().ApplyMapEntry(ChildMapEntry::Read(r));
        const TMav_ChildMan* c = Table().Find(30000009);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->NpcFigure, 1) << npc;
        // An NPC missing from the table gives figure number 0.
        EXPECT_EQ(c->NpcSprite, npc == 10000 ? 41017 : 0) << npc;
        // Removed so that the second NPC id arrives with a new child instead of updating a held
        // one.
        Table().RemoveChild(30000009);
    }
    NpcTable()[1] = savedRecord;
    NpcCount() = savedCount;
}

// ---- the own child's bags and work --------------------------------------------------------------

class ChildBagsTest : public ChildrenTest {
protected:
    ChildBagsTest() {
        for (uint16_t id : {uint16_t(45010), uint16_t(45014), uint16_t(45001), uint16_t(45002), uint16_t(44201),
                            kPill, kHerb}) {
            // Item index and item table are global, so the old index and the old record are both
            // saved before they are overwritten. The seven test items take the indexes from 29600
            // to 29606, counted by the number of records saved so far.
            savedIndex.emplace_back(id, ItemIdIndex()[id]);
            const uint16_t index = static_cast<uint16_t>(29600 + savedRecords.size());
            savedRecords.emplace_back(index, ItemTable()[index]);
            ItemTable()[index] = ItemRd{};
            ItemTable()[index].Id = id;
            ItemTable()[index].Kind = 20;  // bag 3
            if (id == kPill || id == kHerb) {
                // Both raise the value with code 27, the pill by 100 and the herb by 40. The
                // refill tests work with these amounts.
                ItemTable()[index].Bonus1Code = 27;
                ItemTable()[index].Bonus1Value = id == kPill ? 100 : 40;
            }
            ItemIdIndex()[id] = index;
        }
        MakeOwn(55, 1000, 400, 400);
        Table().EnsureChild(30000055);
        Table().OwnChild->PlaceAt(400, 400, 4);
    }
    ~ChildBagsTest() override {
        for (auto [id, index] : savedIndex) ItemIdIndex()[id] = index;
        for (auto& [index, rec] : savedRecords) ItemTable()[index] = rec;
    }
    static constexpr uint16_t kPill = 31101, kHerb = 31102;
    std::vector<std::pair<uint16_t, uint16_t>> savedIndex;
    std::vector<std::pair<uint16_t, ItemRd>> savedRecords;
};

TEST_F(ChildBagsTest, ToolsGoLowestUseByteFirstWhateverTheMode) {
    // 45010 does not fit into int16_t and is passed as -20526, the same 16 bits. Ids above 32767
    // have to be read back as unsigned before they are looked up.
    Table().AddCarriedItem(static_cast<int16_t>(45010), 0, 5);
    Table().AddCarriedItem(static_cast<int16_t>(45010), 0, 2);
    // The call names use byte 5, but for a tool the entry with the lowest one, 2, is taken. The
    // entry with 5 is still there afterwards.
    Table().RemoveCarriedItem(1, static_cast<int16_t>(45010), 5, 0);
    EXPECT_EQ(Table().CountCarriedItem(static_cast<int16_t>(45010), 5), 1);
    EXPECT_EQ(Table().CountCarriedItem(static_cast<int16_t>(45010), 2), 0);
}

TEST_F(ChildBagsTest, CarriedCountLeavesOutEquipmentPlace9) {
    Table().AddCarriedItem(static_cast<int16_t>(44201), 0, 0);
    Table().Equipment[8].Id = 1;
    Table().Equipment[9].Id = 1;
    // The bag item and equipment place 8 make 2; place 9 is filled as well and is not counted.
    EXPECT_EQ(Table().GetCarriedCount(), 2);
}

TEST_F(ChildBagsTest, FarmingNeedsASeedAndATool) {
    Table().WorkSkill = 4;
    EXPECT_FALSE(Table().StartWork(0, 0));
    // A refused start puts WorkSkill back to 0, so it is set again for the second try.
    Table().WorkSkill = 4;
    Table().AddCarriedItem(static_cast<int16_t>(44201), 0, 0);
    // 44201 counts as the seed, so this time the missing tool is what stops the work. The two
    // notes show that the seed is checked first.
    EXPECT_FALSE(Table().StartWork(0, 0));
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"没有种子", "小孩身上没有此技能的工具"}));
    EXPECT_EQ(Table().WorkSkill, 0);
}

TEST_F(ChildBagsTest, WorkReachDependsOnTheItem) {
    // With the camera at 0, 0, screen and map positions are the same numbers.
    camera->CameraLeft = 0;
    camera->CameraTop = 0;
    // The limits themselves are still within reach: 230 pixels to the side for 45002 and 200 down
    // for 45001. An item without a reach, such as 12345, fails even at the child's own feet.
    EXPECT_TRUE(Table().InWorkReach(400 + 230, 400, 45002));
    EXPECT_FALSE(Table().InWorkReach(400 + 231, 400, 45002));
    EXPECT_TRUE(Table().InWorkReach(400, 400 + 200, 45001));
    EXPECT_FALSE(Table().InWorkReach(400, 400 + 201, 45001));
    EXPECT_FALSE(Table().InWorkReach(400, 400, 12345));
}

TEST_F(ChildBagsTest, RefillCrossingAtItsFirstItemSendsOneMove) {
    Table().AddCarriedItem(static_cast<int16_t>(kPill), 7, 1);
    Table().AddCarriedItem(static_cast<int16_t>(kHerb), 0, 1);
    // Starting from 50, the pill's 100 pass the limit of 100 at once. As the first item it is used
    // all the same, and the herb behind it is not needed.
    EXPECT_TRUE(Table().RefillInternalForce(27, 50, 100));
    ByteString expected("\xA4\x1B", 2);
    // The length is given because the bytes contain a zero, which would end a plain string. 31101
    // is 0x797D, sent low byte first.
    expected += ByteString("\x7D\x79\x07\x00\x01", 5);  // 31101, 7, use 1
    EXPECT_EQ(Sent(), std::vector<ByteString>{expected});
    EXPECT_EQ(Table().CountCarriedItem(static_cast<int16_t>(kHerb), 1), 1);
}

TEST_F(ChildBagsTest, RefillKeepsTheCrossingItemWhenOthersWereTaken) {
    Table().AddCarriedItem(static_cast<int16_t>(kHerb), 0, 1);
    Table().AddCarriedItem(static_cast<int16_t>(kHerb), 0, 1);
    Table().AddCarriedItem(static_cast<int16_t>(kPill), 0, 1);
    // The sum goes from 0 to 40 to 80. The pill would make it 180, and since something has already
    // been taken, it is left in the bag, unlike the pill that came first in the test above.
    EXPECT_TRUE(Table().RefillInternalForce(27, 0, 100));
    // Two herbs (80) are taken and sent; the pill would cross 100 and stays.
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Table().CountCarriedItem(static_cast<int16_t>(kHerb), 1), 0);
    EXPECT_EQ(Table().CountCarriedItem(static_cast<int16_t>(kPill), 1), 1);
}

}  // namespace
}  // namespace qc
