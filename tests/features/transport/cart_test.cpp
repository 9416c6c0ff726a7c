#include <gtest/gtest.h>

#include <cmath>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "features/transport/cart_files.h"
#include "features/transport/cart_tables.h"
#include "features/transport/mav_cartmanager.h"
#include "support/bytes.h"
#include "support/cart_file_writer.h"
#include "support/test_client.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "support/note_recorder.h"

namespace qc {
namespace {

using test::B;

class CartTestScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t SceneMode() override { return mode; }
    int32_t CurrentMapId() override { return map; }
    int32_t mode = 0;
    int32_t map = 1000;
};

using CartTestLog = test::NoteRecorder;

// Line 1 with three stations (ids 1, 10, 2), line 3 with two; line 1 enters map 1000 at
// entry 9 (minute 500) and leg 10 on map 1000 follows slot 13 (nodes 21 to 22).
struct CartFixture : ::testing::Test {
    CartFixture() {
        client.Context().scene.Set(&scene);
        client.Context().messageLog.Set(&log);
        SetTickNow(10000);
    }
    ~CartFixture() override {
        ManManager() = savedMen;
        OwnRole() = savedRole;
    }

    static std::string Stations() {
        return test::BuildCartStations({{1, 100, 200, 110, 210, 120, 220, 130, 230},
                                        {10, 1000, 2000, 1010, 2010, 1020, 2020, 1030, 2030},
                                        {2, 3000, 3000, 3010, 3010, 3020, 3020, 3030, 3030}});
    }
    static std::string Routes() {
        test::CartRouteSpec line1;
        line1.stops = {{1, 0, 10}, {10, 100, 110}, {2, 200, 210}};
        for (int j = 1; j <= 10; ++j) line1.entries.push_back({1000, static_cast<uint16_t>(50 * j), 500, 600});
        test::CartRouteSpec line2, line3;
        line3.stops = {{4, 0, 0}, {1, 30, 40}};
        return test::BuildCartRoutes({line1, line2, line3});
    }
    static std::string Paths() {
        return test::BuildCartPaths({{1, 1, {{100, 200}, {400, 200}, {400, 600}}},
                                     {1, 13, {{0, 0}, {300, 0}, {300, 400}, {300, 500}}}});
    }

    TMav_CartManager Make() {
        TMav_CartManager m(Stations(), Routes(), Paths());
        return m;
    }

    void Handle(TMav_CartManager& m, const ByteString& payload) {
        PayloadReader r(payload);
        m.HandleMessage(r);
    }

    test::TestClient client;
    CartTestScene scene;
    CartTestLog log;
    int32_t minute = 0;
    // The carts run by `minute`.
    struct Clock : CartClockLinks {
        explicit Clock(const int32_t& minute) : minute(minute) {}
        int32_t MinuteOfDay() override { return minute; }
        const int32_t& minute;
    } clock{minute};
    ScopedLinks<CartClockLinks> clockScope{CartClockSlot(), clock};
    Tqo_ManManager* savedMen = ManManager();
    Tqo_Role* savedRole = OwnRole();
};

TEST(CartTables, LineOfIdAndTimetableOffsets) {
    EXPECT_EQ(305 / 100, 3);
    EXPECT_EQ(305 % 100, 5);
    EXPECT_EQ(carts::TimetableOffset(3, 5), 630);
    EXPECT_EQ(carts::TimetableOffset(1, 2), 240);
    EXPECT_EQ(carts::TimetableOffset(6, 1), 120);
    EXPECT_EQ(carts::Line(7), nullptr);
}

TEST(CartTables, EveryNamedSegmentIsASlotOfItsLine) {
    const int stopCounts[] = {10, 10, 12, 12, 3, 3};
    const size_t slotCounts[] = {27, 27, 23, 23, 8, 8};
    for (int line = 1; line <= 6; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(carts::Stops(line).size(), static_cast<size_t>(stopCounts[line - 1]));
        EXPECT_EQ(carts::SlotPairs(line).size(), slotCounts[line - 1]);
        for (const auto& s : carts::Stops(line)) EXPECT_NE(carts::SlotOfPair(line, s.pair.from, s.pair.to), 0);
        for (const auto& s : carts::MapEntries(line)) EXPECT_NE(carts::SlotOfPair(line, s.pair.from, s.pair.to), 0);
    }
    for (const auto& row : carts::LegRows()) {
        SCOPED_TRACE(::testing::Message() << row.map << " line " << int(row.line) << " leg " << int(row.leg));
        ASSERT_GE(row.slot, 1);
        ASSERT_LE(row.slot, carts::SlotPairs(row.line).size());
        EXPECT_EQ(row.leg % 2, 0);
        // A leg timed by a stop's arrival ends at a station node; one timed by a map entry
        // leaves the map at an edge.
        const uint8_t end = carts::SlotPairs(row.line)[row.slot - 1u].to;
        // (The last stop is the home station again, reached at the route's last node.)
        const bool lastStop = row.index == carts::Stops(row.line).size();
        if (row.time == carts::LegTime::StopArrival && !lastStop) {
            EXPECT_TRUE(carts::IsStationNode(row.line, end));
        } else if (row.time == carts::LegTime::MapEntry) {
            EXPECT_FALSE(carts::IsStationNode(row.line, end));
        }
    }
    // The decisions where the timetable left the pairing open.
    ASSERT_NE(carts::FindLeg(5000, 4, 6), nullptr);
    EXPECT_EQ(carts::FindLeg(5000, 4, 6)->slot, 6);
    EXPECT_EQ(carts::FindLeg(7000, 4, 14)->slot, 13);
    EXPECT_EQ(carts::FindLeg(9804, 5, 4)->time, carts::LegTime::StopArrival);
    EXPECT_EQ(carts::FindLeg(9804, 5, 4)->index, 3);
    EXPECT_EQ(carts::FindLeg(1234, 1, 2), nullptr);
}

TEST(CartMotion, FacingBySector) {
    struct Case {
        int dx, dy, facing;
    } cases[] = {{0, 200, 4}, {200, 0, 6}, {0, 0, 4}, {0, -5, 0}, {-5, 0, 2}, {-5, -5, 1},
                 {-5, 5, 3},  {5, 5, 5},   {5, -5, 7}, {100, 41, 6}, {100, 42, 5}};
    for (const auto& c : cases) EXPECT_EQ(FacingOf(c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
}

TEST(CartMotion, StepFollowsTheFormula) {
    struct Case {
        int sx, sy, tx, ty, speed;
        uint32_t t;
        int x, y;
    } cases[] = {
        {0, 0, 700, 0, 700, 1000, 350, 0},      // halfway after half of the 2,000 ms
        {0, 0, 0, 700, 700, 1004, 1, 351},      // 351.4 -> 351; odd x + y: x one more
        {0, 0, 700, 0, 700, 2000, 700, 0},      // there
        {100, 100, 100, 300, 700, 0, 100, 100}, // no time, no way
        {0, 0, -10, 0, 600, 5, 0, 0},           // toward zero: -1.5 -> -1, odd -> 0 (not -2)
    };
    for (const auto& c : cases) {
        int32_t x = 0, y = 0;
        StepToward(c.sx, c.sy, c.tx, c.ty, c.speed, c.t, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(CartFiles, ReadFieldByFieldWithTheirLimits) {
    // Empty and missing files give empty tables.
    EXPECT_TRUE(carts::ReadStations("").empty());
    EXPECT_TRUE(carts::ReadRoutes("\x05").empty());
    // A count larger than the records present reads the complete ones.
    EXPECT_EQ(carts::ReadStations(test::BuildCartStations({{3}, {4}}, 9)).size(), 2u);
    std::string negative = test::BuildCartStations({{3}});
    negative.replace(0, 4, "\xfb\xff\xff\xff", 4);
    EXPECT_TRUE(carts::ReadStations(negative).empty());
    // Counts above 30 count as 30.
    test::CartRouteSpec r;
    r.stops.assign(30, {7, 1, 2});
    r.stopCountField = 45;
    r.entryCountField = 99;
    r.entries.assign(30, {1000, 3, 4, 5});
    const auto routes = carts::ReadRoutes(test::BuildCartRoutes({r}));
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].stops.size(), 30u);
    EXPECT_EQ(routes[0].entries.size(), 30u);
    // Paths: a one-point slot, an empty slot, a later record replacing an earlier one, more
    // than 49 points cut to 49, unknown lines and slots ignored.
    std::vector<std::pair<int16_t, int16_t>> many(49, {1, 2});
    const auto slots = carts::ReadPaths(test::BuildCartPaths({{1, 2, {{5, 6}}},
                                                              {1, 3, {}},
                                                              {2, 4, {{1, 1}, {2, 2}}},
                                                              {2, 4, {{9, 8}}},
                                                              {3, 5, many, 200},
                                                              {7, 1, {{1, 1}}},
                                                              {5, 9, {{1, 1}}}}));
    ASSERT_EQ(slots[0][1].size(), 1u);
    EXPECT_EQ(carts::PointX(slots[0][1][0]), 5);
    EXPECT_EQ(carts::PointY(slots[0][1][0]), 6);
    EXPECT_TRUE(slots[0][2].empty());
    ASSERT_EQ(slots[1][3].size(), 1u);
    EXPECT_EQ(carts::PointX(slots[1][3][0]), 9);
    EXPECT_EQ(slots[2][4].size(), 49u);
    EXPECT_EQ(slots[4].size(), 8u);
}

TEST_F(CartFixture, PositionCodesStationsAndMapEntries) {
    TMav_CartManager m = Make();
    // Code 3 stands at stop 2, code 4 is the leg after it: both name stop 2's station.
    EXPECT_EQ(m.StationOfPosition(3, 1), 10);
    EXPECT_EQ(m.StationOfPosition(4, 1), 10);
    EXPECT_EQ(m.StationOfPosition(99, 1), 1);  // no such stop
    EXPECT_EQ(m.PositionOfStation(10, 1, 0), 3);
    EXPECT_EQ(m.PositionOfStation(77, 1, 0), 0);
    // Line 3 starts and ends at station 4: the first stop only while progress <= 2.
    EXPECT_EQ(m.PositionOfStation(4, 3, 2), 1);
    EXPECT_EQ(m.PositionOfStation(4, 3, 3), 0);
    // Entries whose minute is at most the departure of the stop: stop 2 departs at 110.
    EXPECT_EQ(m.MapEntryIndexAt(1, 3, 0), 2);
    EXPECT_EQ(m.MapEntryIndexAt(1, 0, 1), 0);
    EXPECT_EQ(m.MapEntryIndexAt(1, 0, 0), 0);
}

TEST_F(CartFixture, SlotsFillFromTheBottomAndTopFallsPastEmptySlots) {
    TMav_CartManager m = Make();
    Handle(m, B({1, 101 & 0xFF, 0, 1, 0, 102, 0, 1, 0, 103, 0, 1, 0}));
    ASSERT_EQ(m.SlotTop, 3);
    Handle(m, B({7, 102, 0}));
    EXPECT_EQ(m.SlotTop, 3);
    EXPECT_EQ(m.CartCount, 2);
    Handle(m, B({1, 104, 0, 1, 0}));
    EXPECT_EQ(m.FindCartById(104), 1);  // the freed slot is taken again
    Handle(m, B({7, 104, 0}));
    Handle(m, B({7, 103, 0}));
    EXPECT_EQ(m.SlotTop, 1);
    Handle(m, B({7, 55, 0}));  // unlisted: nothing
    EXPECT_EQ(m.CartCount, 1);
    m.ClearCarts();
    EXPECT_EQ(m.SlotTop, 0);
    EXPECT_EQ(m.GetCart(0), nullptr);
}

TEST_F(CartFixture, StandDepartMoveArriveAndAlight) {
    Tqo_Role role;
    role.CharacterId = 9;
    OwnRole() = &role;
    Tqo_ManManager men;
    ManManager() = &men;
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.AddMan(42);
    men.OwnAvatar()->X = 1000;
    men.OwnAvatar()->Y = 2000;
    TMav_CartManager m = Make();
    // Cart 101 stands at stop 1 (station 1, first variant) with passenger 42 in seat 3.
    Handle(m, B({1, 101, 0, 1, 1, 42, 0, 0, 0, 3}));
    const TMav_Cart* c = m.GetCart(m.FindCartById(101));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->X, 100);
    EXPECT_EQ(c->Y, 200);
    EXPECT_EQ(c->AtStation, 1);
    EXPECT_EQ(c->Direction, 5);
    EXPECT_EQ(c->Seats[3], 42);
    EXPECT_EQ(men.Find(42)->CartRideId, 101);
    // Departure: slot 1 (nodes 1 to 2) leads to (100, 200), then (400, 200).
    Handle(m, B({3, 101, 0, 1}));
    m.RunCarts();  // takes the first point: (100, 200) is where it stands
    m.RunCarts();  // reached at once: on toward (400, 200)
    EXPECT_EQ(c->TargetX, 400);
    EXPECT_EQ(c->Direction, 6);
    // After 500 ms: 100 + 300 x 700 x 500 / (300 x 2000) = 275; 275 + 200 is odd: 276.
    SetTickNow(10000 + 500);
    m.RunCarts();
    EXPECT_EQ(c->X, 276);
    EXPECT_EQ(c->Y, 200);
    // Arrival at station 10 (stop 2): passenger 42 gets off at the first alighting point.
    Handle(m, B({2, 101, 0, 10, 42, 0, 0, 0, 3}));
    EXPECT_EQ(c->X, 1000);
    EXPECT_EQ(c->Y, 2000);
    EXPECT_EQ(c->Seats[3], 0);
    EXPECT_EQ(men.Find(42)->X, 1020);
    EXPECT_EQ(men.Find(42)->CartRideId, 0);
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0], ByteString("京华上行线的扬州已靠站，请把握时间上下车"));
    // Far from the own avatar, or off the map mode, no note.
    men.OwnAvatar()->X = 5000;
    Handle(m, B({2, 101, 0, 10}));
    EXPECT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(m.PackFellowPassengers(), B({0}));
}

TEST_F(CartFixture, MessagesStopAtBadEntriesAndGiveTheirNotes) {
    TMav_CartManager m = Make();
    // Seat 21 ends the message: the first entry is seated, the rest is not processed.
    Handle(m, B({6, 101, 0, 20, 5, 0, 0, 0, 1, 6, 0, 0, 0, 21, 7, 0, 0, 0, 2}));
    const TMav_Cart* c = m.GetCart(m.FindCartById(101));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Seats[1], 5);
    EXPECT_EQ(c->Seats[2], 0);
    // A truncated boarding entry is dropped.
    Handle(m, B({4, 101, 0, 0, 8, 0, 0}));
    EXPECT_EQ(c->Seats[1], 5);
    // A known cart arriving at an unlisted station is not moved.
    const int32_t x = c->X;
    Handle(m, B({2, 101, 0, 99, 5, 0, 0, 0, 1}));
    EXPECT_EQ(c->X, x);
    EXPECT_EQ(c->Seats[1], 5);
    Handle(m, B({8}));
    Handle(m, B({9}));
    Handle(m, B({10}));
    Handle(m, B({11, 1}));
    Handle(m, B({11, 2}));
    Handle(m, B({11, 3}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"马车空位不足", "上车失败", "下车失败", "买票成功", "买票失败"}));
}

TEST_F(CartFixture, AllSlotsTakenDropsTheNewCart) {
    TMav_CartManager m = Make();
    for (int id = 1; id <= 100; ++id) Handle(m, B({1, id, 1, 1, 0}));
    EXPECT_EQ(m.CartCount, 100);
    Handle(m, B({1, 200, 1, 1, 0}));
    EXPECT_EQ(m.FindCartById(456), -1);
    EXPECT_EQ(m.CartCount, 100);
}

// Timetable placement: cart 101 (line 1, run 1: offset 120) on leg 10 of map 1000, which
// ends at map entry 9 (minute 450) and follows slot 13: points (0,0), (300,0), (300,400),
// (300,500); walking back from the end: 100, 500, 800.
TEST_F(CartFixture, TimetablePlacementAgainstTheClock) {
    struct Case {
        int minute;
        int point;  // the point index the cart is put at
    } cases[] = {
        {570, 3},   // distance 0: the last point
        {600, 3},   // behind the clock (negative): the last point
        {569, 1},   // 1 minute: 5 x 700 / 2.3 = 1521.7, more than the whole segment: the middle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minute);
        minute = c.minute;
        TMav_CartManager m = Make();
        const int32_t slot = m.SetUpCart(101);
        m.PlaceBySchedule(1, slot, 10);
        const TMav_Cart* cart = m.GetCart(slot);
        const int pts[4][2] = {{0, 0}, {300, 0}, {300, 400}, {300, 500}};
        const int expectedIndex = c.point;
        EXPECT_EQ(cart->X, pts[expectedIndex][0]);
        EXPECT_EQ(cart->Y, pts[expectedIndex][1]);
        EXPECT_EQ(cart->PointIndex, expectedIndex + 1);
        EXPECT_EQ(cart->Moving, 1);
        EXPECT_EQ(cart->FromNode, 21);
        EXPECT_EQ(cart->ToNode, 22);
    }
}

TEST_F(CartFixture, PlaceOnLegWalksBackFromTheEnd) {
    struct Case {
        double distance;
        int index;
    } cases[] = {{0, 3}, {100, 3}, {101, 2}, {500, 2}, {501, 1}, {800, 1}, {801, 1}, {-50, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        TMav_CartManager m = Make();
        const int32_t slot = m.SetUpCart(101);
        m.PlaceOnLeg(slot, 10, c.distance);
        EXPECT_EQ(m.GetCart(slot)->PointIndex, c.index + 1);
    }
    // Another map: no leg there, the cart stays.
    scene.map = 4321;
    TMav_CartManager m = Make();
    const int32_t slot = m.SetUpCart(101);
    m.PlaceOnLeg(slot, 10, 0);
    EXPECT_EQ(m.GetCart(slot)->Moving, 0);
}

TEST_F(CartFixture, VisibleCartsOnlyInMapModeAndAroundTheCamera) {
    TMav_CartManager m = Make();
    Handle(m, B({1, 101, 0, 1, 0}));  // at (100, 200)
    std::vector<CartService::VisibleCart> out;
    m.CollectVisibleCarts(0, 0, out);
    ASSERT_EQ(out.size(), 1u);
    out.clear();
    m.CollectVisibleCarts(251, 0, out);  // 100 < 251 - 150
    EXPECT_TRUE(out.empty());
    scene.mode = 1;
    m.CollectVisibleCarts(0, 0, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace qc
