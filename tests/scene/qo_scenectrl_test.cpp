/*
 * Checks the scene controller's game clock, its lookups by map number and its questions about the
 * own character. The calendar tests hand over a server value with a tick, move the clock on with
 * UpdateGameClock, and read back the date fields, the update counters or the calls passed on to
 * the world service. The map lookups run as tables of numbers and expected results. The query
 * tests reach the character and the items through globals, so their fixture puts its own role and
 * item records in place and restores the old ones afterwards.
 */
#include <gtest/gtest.h>

#include "base/errors.h"
#include "scene/qo_scenectrl.h"

#include <vector>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// The calendar counts quarters: 8 to a double-hour, 96 to a day, 2,880 to a month of 30 days and
// 34,560 to a year of 12 months.
constexpr int32_t kValue = 34560 * 2 + 2880 * 3 + 96 * 4 + 8 * 5 + 6;  // year 2, month 3, day 4, 5, 6

TEST(SceneCalendarTest, RunsAtMostThreeQuartersAheadOfTheServer) {
    Tqo_SceneCtrl s;
    const uint32_t now = 1'000'000;
    // A quarter lasts 75,000 ticks, so 200,000 ticks hold two whole ones: 5 x 8 + 6 + 2 = 48,
    // which reads as double-hour 6, quarter 0.
    s.SetGameCalendar(kValue, now - 200'000);
    s.UpdateGameClock(now);
    EXPECT_EQ(s.Year, 2);
    EXPECT_EQ(s.Month, 3);
    EXPECT_EQ(s.Day, 4);
    EXPECT_EQ(s.DoubleHour, 6);
    EXPECT_EQ(s.Quarter, 0);
    EXPECT_EQ(s.HourEdgeTick, now - 200'000 + 2 * 75'000);
    // 800,000 ticks hold ten quarters, but the clock stops three past the server's value: 46 + 3 =
    // 49, double-hour 6, quarter 1.
    s.UpdateGameClock(now + 600'000);
    EXPECT_EQ(s.DoubleHour, 6);
    EXPECT_EQ(s.Quarter, 1);
}

TEST(SceneCalendarTest, AlignedValueMovesTheTimerBack) {
    Tqo_SceneCtrl s;
    // 43 is stored as the multiple of four below it, 40, and the remaining 3 quarters become
    // elapsed time: the timer starts 3 x 75,000 = 225,000 ticks earlier.
    s.SetGameClock(4 * 10 + 3, 500'000);
    EXPECT_EQ(s.Calendar, 40);
    EXPECT_EQ(s.QuarterTimerStart, 500'000u - 225'000u);
    EXPECT_EQ(s.Quarter, 3);  // shows 4n + 3 at once
    EXPECT_THROW(s.SetGameClock(-1, 0), RangeError);
    EXPECT_THROW(s.SetGameCalendar(-5, 0), RangeError);
    EXPECT_EQ(s.Calendar, 40);
}

TEST(SceneCalendarTest, DayChangeUpdatesHourThenQuarterOnce) {
    Tqo_SceneCtrl s;
    s.SetGameCalendar(96 + 11 * 8 + 7, 0);  // day 1, double-hour 11, quarter 7
    s.UpdateGameClock(0);
    // Counted from after the first update, so that whatever this one added does not enter the
    // comparison at the day change.
    const int hours = s.HourUpdates, quarters = s.QuarterUpdates;
    EXPECT_EQ(s.HourEdgeTick, 75'000u);
    s.UpdateGameClock(75'000);
    EXPECT_EQ(s.Day, 2);
    EXPECT_EQ(s.DoubleHour, 0);
    EXPECT_EQ(s.HourUpdates, hours + 1);
    EXPECT_EQ(s.QuarterUpdates, quarters + 1);
    s.UpdateGameClock(75'001);
    EXPECT_EQ(s.HourUpdates, hours + 1);
    EXPECT_EQ(s.QuarterUpdates, quarters + 1);
}

TEST(SceneCalendarTest, MinuteOfDay) {
    Tqo_SceneCtrl s;
    s.SetGameCalendar(96 * 3 + 10, 1000);
    // Ten quarters of 15 minutes make 150. A game minute is 5,000 ticks, so 500,000 more ticks add
    // 100; the three-quarter limit of the clock would have stopped at 195.
    EXPECT_EQ(s.GetMinuteOfDay(1000), 150);
    EXPECT_EQ(s.GetMinuteOfDay(1000 + 5000 * 100), 250);  // not capped
}

TEST(SceneMapKindsTest, MusicModesOriginsAndHeadquarters) {
    struct Music {
        int32_t map;
        uint32_t tick;
        int32_t kind;
    };
    const Music music[] = {{1301, 1, 2}, {3399, 2, 2}, {2801, 1, 2}, {8100, 1, 2}, {20, 1, 2}, {24, 2, 2},
                           {56, 1, 2},   {60, 1, 2},   {9801, 1, 3}, {9899, 2, 3}, {9900, 1, 1}, {25, 2, 4}};
    for (const Music& m : music) EXPECT_EQ(Tqo_SceneCtrl::MusicKindOfMap(m.map, m.tick), m.kind) << m.map;
    const int32_t modes[][2] = {{9601, 6}, {9799, 6}, {9902, 0}, {23001, 8}, {24999, 8}, {1000, 0}, {4000, 0},
                                {9001, 0}, {9360, 1}, {9363, 1}, {9364, 0}, {6457, 0}, {15046, 0}, {7, 0},
                                {109, 0},  {1203, 1}, {8201, 0}, {5001, 1}};
    for (const auto& m : modes) EXPECT_EQ(Tqo_SceneCtrl::SceneModeOf(m[0], false), m[1]) << m[0];
    Tqo_SceneCtrl s;
    const int32_t origins[][3] = {{1000, 0, 0}, {4661, 5760, 0}, {4657, 5760, 720}, {3000, 0, 9600},
                                  {4000, 12800, 9600}, {1001, 0, 0}};
    for (const auto& o : origins) {
        s.CurrentMapId = o[0];
        // 77 is no expected origin, so a lookup that left the fields alone for a map at (0, 0)
        // would fail.
        s.MapOriginX = s.MapOriginY = 77;
        s.LookupMapOrigin();
        EXPECT_EQ(s.MapOriginX, o[1]) << o[0];
        EXPECT_EQ(s.MapOriginY, o[2]) << o[0];
    }
    // Numbering restarts inside the range: 9601 to 9605 end at 5, then 9606 is 1 again and 9613 is
    // 8. Numbers outside the known runs give 0.
    const int32_t hq[][2] = {{9601, 1}, {9605, 5}, {9606, 1}, {9613, 8}, {9701, 1}, {9705, 5},
                             {9711, 0}, {9713, 0}, {9600, 0}, {9614, 0}, {9706, 0}};
    for (const auto& h : hq) EXPECT_EQ(Tqo_SceneCtrl::HqNumberOfMap(h[0]), h[1]) << h[0];
    EXPECT_STREQ(Tqo_SceneCtrl::GetSideText(3), "1加");
    EXPECT_STREQ(Tqo_SceneCtrl::GetSideText(4), "2加");
}


// The own character's queries and the sign-up checks of the scene controller.
class SceneQueryTest : public ::testing::Test {
protected:
    SceneQueryTest() {
        // The old index entries are kept in the order of the ids, because the destructor hands
        // them back by position.
        for (uint16_t id : {kA, kB, kC}) {
            savedIndex_.push_back(ItemIdIndex()[id]);
        }
        for (size_t i = 0; i < 3; ++i) savedRecords_.push_back(ItemTable()[29500 + i]);
        uint16_t index = 29500;
        for (uint16_t id : {kA, kB, kC}) {
            ItemTable()[index] = ItemRd{};
            ItemTable()[index].Id = id;
            ItemTable()[index].Kind = 20;  // a bag-3 kind
            ItemIdIndex()[id] = index++;
        }
    }
    ~SceneQueryTest() override {
        size_t i = 0;
        for (uint16_t id : {kA, kB, kC}) ItemIdIndex()[id] = savedIndex_[i++];
        for (size_t k = 0; k < 3; ++k) ItemTable()[29500 + k] = savedRecords_[k];
    }
    static constexpr uint16_t kA = 31001, kB = 31002, kC = 31003;
    test::TestClient client_;
    Tqo_Role role_;
    // Declared after role_, so the global gets its former value back before the role it points to
    // is destroyed.
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    std::vector<uint16_t> savedIndex_;
    std::vector<ItemRd> savedRecords_;
};

TEST_F(SceneQueryTest, MartialArtLevelSearchesOnlyTheLearnedPlaces) {
    role_.MartialArts[0] = TMartialArt{0, 57, 0, 1007};
    role_.MartialArts[1] = TMartialArt{0, 12, 0, 1010};
    role_.MartialArts[2] = TMartialArt{0, 99, 0, 1020};  // past the learned count
    role_.MartialArtCount = 2;
    EXPECT_EQ(Tqo_SceneCtrl::FindMartialArtLevel(1007), 57);
    EXPECT_EQ(Tqo_SceneCtrl::FindMartialArtLevel(1010), 12);
    EXPECT_EQ(Tqo_SceneCtrl::FindMartialArtLevel(1020), -1);
    EXPECT_EQ(Tqo_SceneCtrl::FindMartialArtLevel(1), -1);
    role_.MartialArtCount = 255;  // a count past the places stops at the last place
    EXPECT_EQ(Tqo_SceneCtrl::FindMartialArtLevel(1020), 99);
}

TEST_F(SceneQueryTest, ItemListModesAllAnyAndOther) {
    ASSERT_TRUE(role_.AppendItem(kA, 0, 1));
    ASSERT_TRUE(role_.AppendItem(kB, 0, 1));
    // The role carries kA and kB but not kC, so one list is held whole, one in part and one not at
    // all.
    const std::vector<int16_t> ab = {int16_t(kA), int16_t(kB)}, ac = {int16_t(kA), int16_t(kC)}, c = {int16_t(kC)};
    const struct {
        const std::vector<int16_t>* list;
        uint8_t mode;
        bool result;
    } cases[] = {{&ab, 1, true}, {&ac, 1, false}, {&ac, 2, true}, {&c, 2, false},
                 {&ab, 0, false}, {&ab, 3, false}};
    for (const auto& k : cases) EXPECT_EQ(Tqo_SceneCtrl::HasItemsInList(*k.list, k.mode), k.result) << int(k.mode);
}

TEST_F(SceneQueryTest, SignUpIsClosedOnlyForTheOwnSectsIdAndTheTwoNpcs) {
    Tqo_SceneCtrl s;
    role_.SetFactionId(21);  // shares 11415 with sects 11 and 22
    EXPECT_TRUE(s.IsSectSignUpClosedFor(11415));
    EXPECT_FALSE(s.IsSectSignUpClosedFor(24029));
    role_.SetFactionId(36);
    EXPECT_TRUE(s.IsSectSignUpClosedFor(36009));
    role_.SetFactionId(13);  // a sect without a sign-up id
    // An id of 0 must not match a sect that simply has none.
    EXPECT_FALSE(s.IsSectSignUpClosedFor(0));
    // Number and name must fit together: swapping the names between 21 and 22 closes neither.
    EXPECT_TRUE(s.IsSignUpNpcClosed(21, ByteString("门派比武")));
    EXPECT_TRUE(s.IsSignUpNpcClosed(22, ByteString("明教门派比武报名")));
    EXPECT_FALSE(s.IsSignUpNpcClosed(22, ByteString("门派比武")));
    EXPECT_FALSE(s.IsSignUpNpcClosed(21, ByteString("明教门派比武报名")));
}

// Reports the sign-up as open and records the clock's calls, so a test can check both their number
// and the hour passed.
class SceneQueryOpenWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    bool SectSignUpOpen() override { return true; }
    void UpdateNpcsByHour(int32_t hour) override { hours.push_back(hour); }
    void UpdateNpcsByQuarter() override { ++quarters; }
    std::vector<int32_t> hours;
    int quarters = 0;
};

TEST_F(SceneQueryTest, OpenSignUpClosesNothingAndTheClockDrivesTheNpcTable) {
    SceneQueryOpenWorld world;
    client_.Context().world.Set(&world);
    Tqo_SceneCtrl s;
    role_.SetFactionId(10);
    EXPECT_FALSE(s.IsSectSignUpClosedFor(24029));
    EXPECT_FALSE(s.IsSignUpNpcClosed(21, ByteString("门派比武")));
    s.CurrentMapId = 3313;
    s.SetGameCalendar(96 + 11 * 8 + 7, 0);
    s.UpdateGameClock(0);
    // The first update may already have called the service; clearing here leaves only the calls of
    // the day change.
    world.hours.clear();
    world.quarters = 0;
    s.UpdateGameClock(75'000);  // into the next day
    EXPECT_EQ(world.hours, std::vector<int32_t>{0});
    EXPECT_EQ(world.quarters, 1);
    s.CurrentMapId = 1000;  // not one of the four maps: no quarter update
    // The calendar moves from 192 to 193, a new quarter, so the unchanged count comes from the map
    // and not from a clock standing still.
    s.UpdateGameClock(150'000);
    EXPECT_EQ(world.quarters, 1);
    // The service is a local of this test while the client belongs to the fixture, so the pointer
    // is taken out before it dangles.
    client_.Context().world.Set(nullptr);
}

}  // namespace
}  // namespace qc
