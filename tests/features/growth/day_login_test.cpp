// The daily-login window's rules: the day it highlights, the days it lists, and the claim
// that checks the stored day, today's claim and the space the reward needs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/server_clock.h"
#include "engine/tables/effect_table.h"
#include "features/growth/day_login.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// A table of days 1..30, each rewarding one piece of item 0 (weight 0).
ByteString ThirtyDays() {
    ByteString b = I32(30);
    for (int32_t d = 1; d <= 30; ++d) b += I32(d) + B({0, 0, 1, 0}) + B({0, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

class DayLoginTest : public ::testing::Test {
protected:
    DayLoginTest() {
        context.messageLog.Set(&log);
        table.LoadFromBytes(ThirtyDays());
    }
    ClientContext context;
    ScopedContext scope{context};
    NoteRecorder log;
    TDayLoginItemTBManager table;
    ScopedGlobal<TDayLoginItemTBManager*> tableGlobal{DayLoginItemTable(), &table};
};

TEST_F(DayLoginTest, TheHighlightedDayAndTheListedDays) {
    struct Case {
        uint16_t word;
        int32_t last, today;
        int32_t day;
        bool claimed;
    };
    for (const Case& c : std::vector<Case>{
             {0x0105, 99, 100, 6, false},  // claimed yesterday: the next day
             {0x011E, 99, 100, 1, false},  // the table's last day wraps to 1
             {0x0005, 99, 100, 1, false},  // not claimed yesterday: day 1 again
             {0x0105, 97, 100, 1, false},  // a gap
             {0x0105, 101, 100, 1, false}, // a claim day ahead
             {0x0105, 100, 100, 5, true},  // today: as stored
         }) {
        const DayLoginDay d = DayLoginDisplayDay(c.word, c.last, c.today, 30);
        EXPECT_EQ(d.day, c.day) << std::hex << c.word;
        EXPECT_EQ(d.claimed, c.claimed) << std::hex << c.word;
    }
    auto range = [](int32_t a, int32_t b) {
        std::vector<int32_t> v;
        for (int32_t i = a; i <= b; ++i) v.push_back(i);
        return v;
    };
    EXPECT_EQ(DayLoginListedDays(3), range(3, 18));
    EXPECT_EQ(DayLoginListedDays(25), range(15, 30));
}

TEST_F(DayLoginTest, TheClaimChecksTodayAndTheSpace) {
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    ScopedGlobal<double> now{ServerDateTime(), 100.5};
    TDay_Login window;

    role.DailyLoginWord = 0x0105;
    role.LastClaimDay = 100;
    EXPECT_FALSE(window.Claim());
    EXPECT_EQ(log.notes.back(), ByteString("今日奖励已经领取!"));
    role.DailyLoginWord = 0x0040;  // day 64 is not in the table
    role.LastClaimDay = 99;
    EXPECT_FALSE(window.Claim());
    EXPECT_EQ(log.notes.back(), ByteString("领取失败，请确认空间负重。"));
    EXPECT_TRUE(sent.Drain().empty());

    // Day 5 brings one piece: 299 places taken make 300 with it, which is refused (the
    // limit is strict); 298 leave room, and the claim goes out.
    role.DailyLoginWord = 0x0005;
    role.WeightBase = 10;
    TRoleBag& bag = role.Bag(1);
    for (const int32_t taken : {299, 298}) {
        bag.Length = taken;
        for (int32_t i = 0; i < TRoleBag::kPlaces; ++i) bag.Places[static_cast<size_t>(i)].ItemId = i < taken ? 11101 : 0;
        ASSERT_EQ(role.CountOccupiedPlaces(false), taken);
        log.notes.clear();
        EXPECT_EQ(window.Claim(), taken == 298) << taken;
        EXPECT_EQ(log.notes, taken == 298 ? std::vector<ByteString>{} : std::vector<ByteString>{"领取失败，请确认空间负重。"});
        EXPECT_EQ(sent.Drain(), taken == 298 ? std::vector<ByteString>{B({0xC1, 4, 2})} : std::vector<ByteString>{});
    }
}

}  // namespace
}  // namespace qc::test
