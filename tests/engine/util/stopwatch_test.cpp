#include <gtest/gtest.h>

#include "base/errors.h"
#include "engine/util/stopwatch.h"
#include "engine/util/uvo_time.h"
#include "platform/clock.h"

namespace qc {
namespace {

class StopwatchTest : public ::testing::Test {
protected:
    StopwatchTest() : scoped_(clock_) {
        clock_.SetMs(5000);
        clock_.SetLocal({2020, 5, 1, 12, 0, 0, 0, 5});
    }
    platform::ManualClock clock_;
    platform::ScopedClock scoped_;
};

struct DurationCase {
    int64_t ms;
    bool withMs;
    const char* shortText;
    const char* fullText;
};

TEST_F(StopwatchTest, DurationTexts) {
    const DurationCase cases[] = {
        {0, false, "", ""},
        {999, false, "", ""},
        {999, true, "999毫秒", "999毫秒"},
        {125000, false, "2分5秒", "2分5秒"},
        {3723000, false, "1时", "1时2分3秒"},
        {90061000, false, "1天1时", "1天1时1分1秒"},
        {86400000, false, "1天", "1天"},
        {60000, false, "1分", "1分"},
        {3600000, false, "1时", "1时"},
        {61000, false, "1分1秒", "1分1秒"},
        {3600500, true, "1时", "1时500毫秒"},
        {-5000, true, "", ""},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(FormatDuration(c.ms, c.withMs), ByteString(c.shortText));
        EXPECT_EQ(FormatDurationFull(c.ms, c.withMs), ByteString(c.fullText));
    }
    EXPECT_EQ(TvyTime_New::FormatDuration(125000, false), ByteString("2分5秒"));
    // 24,856 days no longer fit days x 86,400 in 32 bits.
    EXPECT_NO_THROW(FormatDuration(24855LL * 86400000, false));
    EXPECT_THROW(FormatDuration(24856LL * 86400000, false), IntOverflowError);
    EXPECT_THROW(FormatDurationFull(-24856LL * 86400000, false), IntOverflowError);
}

TEST_F(StopwatchTest, SecondsText) {
    EXPECT_EQ(FormatSecondsText(90061), ByteString("1天1小时1分"));
    EXPECT_EQ(FormatSecondsText(59), ByteString(""));
    EXPECT_EQ(FormatSecondsText(3600), ByteString("1小时"));
    EXPECT_EQ(FormatSecondsText(86460), ByteString("1天1分"));
    EXPECT_EQ(FormatSecondsText(-100000), ByteString(""));
}

TEST_F(StopwatchTest, NowMs64CountsFrom1899) {
    clock_.SetLocal({1899, 12, 31, 0, 0, 0, 0, 0});
    EXPECT_EQ(NowMs64(), 86400000);
    clock_.SetLocal({2000, 1, 1, 12, 0, 0, 250, 6});
    EXPECT_EQ(NowMs64(), 36526LL * 86400000 + 43200250);
    EXPECT_EQ(DaysSince1899(1899, 12, 30), 0);
    EXPECT_EQ(DaysSince1899(1900, 3, 1), 61);  // 1900 is no leap year
}

TEST_F(StopwatchTest, IntervalTimer) {
    TvyTime t;
    t.BeginInterval();
    EXPECT_FALSE(t.IsElapsed(500));
    clock_.AdvanceMs(499);
    t.BeginInterval();  // not armed: the interval still starts at creation
    EXPECT_FALSE(t.IsElapsed(500));
    clock_.AdvanceMs(1);
    EXPECT_TRUE(t.IsElapsed(500));
    clock_.AdvanceMs(100);
    EXPECT_TRUE(t.IsElapsed(500));  // stays true until a new interval begins
    t.BeginInterval();
    EXPECT_FALSE(t.IsElapsed(500));
    EXPECT_TRUE(t.IsElapsed(0));
}

TEST_F(StopwatchTest, WallClockChangesAndLongRunsNeverRaise) {
    TvyTime t;
    TvyTime_New n;
    n.Start();
    // The wall clock jumps back a year: intervals run on the monotonic clock.
    clock_.SetLocal({2019, 5, 1, 12, 0, 0, 0, 3});
    clock_.AdvanceMs(1000);
    t.BeginInterval();
    EXPECT_EQ(t.ElapsedMs(), 1000u);
    EXPECT_EQ(n.Elapsed(), 1000);
    // Sixty days later the elapsed time saturates instead of raising.
    clock_.AdvanceMs(60ULL * 86400000);
    EXPECT_EQ(t.ElapsedMs(), 4294967295u);
    EXPECT_TRUE(t.IsElapsed(1000));
    EXPECT_TRUE(n.IsElapsed(4000000000u));
}

TEST_F(StopwatchTest, StampTimer) {
    TvyTime_New n;
    EXPECT_TRUE(n.IsElapsed(4294967295u));  // never started: long ago
    n.Start();
    EXPECT_FALSE(n.IsElapsed(1));
    EXPECT_TRUE(n.IsElapsed(0));
    clock_.AdvanceMs(250);
    EXPECT_EQ(n.Elapsed(), 250);
    n.Reset();
    EXPECT_TRUE(n.IsElapsed(100000));
}

// A caller that never calls Start counts from the creation (the mark stays 0).
TEST_F(StopwatchTest, ReArmingStopwatchWithoutStartCountsFromCreation) {
    UVOTime w;
    clock_.AdvanceMs(2999);
    EXPECT_FALSE(w.Passed(3000));
    clock_.AdvanceMs(1);
    EXPECT_TRUE(w.Passed(3000));
    clock_.AdvanceMs(10);
    EXPECT_TRUE(w.Passed(3000));  // the mark stays at 0: true on every call from now on
    // A wall clock set back does not stall it.
    clock_.SetLocal({2019, 5, 1, 12, 0, 0, 0, 3});
    EXPECT_TRUE(w.Passed(3000));
}

}  // namespace
}  // namespace qc
