#include <gtest/gtest.h>

#include "platform/clock.h"
#include "base/game_tick.h"

#include <utility>
#include <vector>

namespace qc {
namespace {

TEST(GameTick, StartsAt432000AndWrapsUnsigned) {
    platform::ManualClock clock;
    platform::ScopedClock use(clock);
    clock.SetMs(5000);
    SetElapsedStart();
    EXPECT_EQ(ElapsedMs(), 432000u);
    clock.AdvanceMs(20);
    EXPECT_EQ(ElapsedMs(), 432020u);
    // After 2^32 ms the tick wraps as an unsigned 32-bit count.
    clock.SetMs(5000 + (uint64_t{1} << 32) - 432000 + 7);
    EXPECT_EQ(ElapsedMs(), 7u);
    // A clock not after the reference gives 1,000.
    clock.SetMs(0);
    SetElapsedStart();
    clock.SetMs(0);
    EXPECT_EQ(ElapsedMs(), 432000u);
}

TEST(GameTick, ClockBeforeTheReferenceGivesOneThousand) {
    platform::ManualClock clock;
    platform::ScopedClock use(clock);
    clock.SetMs(1000000);
    SetElapsedStart();
    clock.SetMs(1000);
    EXPECT_EQ(ElapsedMs(), 1000u);
}

// The readings of a clock that goes forward never go back, from the clock's first
// millisecond on: before the main window's start (the reference still at the clock's
// zero, as in a program that never sets it) and across the start, which the client makes
// within the clock's first second.
TEST(GameTick, TheFirstReadingsNeverGoBackBeforeOrAcrossTheStart) {
    struct Reading {
        uint64_t clockMs;
        bool start;  // the main window's start is made at this reading
        uint32_t tick;
    };
    const std::vector<Reading> notStarted = {
        {0, false, 1000}, {1, false, 1000}, {16, false, 1000}, {999, false, 1000},
        {1000, false, 1000}, {1001, false, 1001}, {60000, false, 60000},
    };
    const std::vector<Reading> startedAt500 = {
        {0, false, 1000}, {16, false, 1000}, {500, true, 432000}, {516, false, 432016}, {2000, false, 433500},
    };
    platform::ManualClock clock;
    platform::ScopedClock use(clock);
    for (const auto& [name, readings] : {std::pair{"not started", notStarted}, std::pair{"started at 500 ms", startedAt500}}) {
        // A start at 432,000 puts the reference at the clock's zero, where it lies before
        // any start.
        clock.SetMs(432000);
        SetElapsedStart();
        uint32_t last = 0;
        for (const Reading& r : readings) {
            clock.SetMs(r.clockMs);
            if (r.start) SetElapsedStart();
            const uint32_t tick = ElapsedMs();
            EXPECT_EQ(tick, r.tick) << name << ", clock at " << r.clockMs;
            EXPECT_GE(tick, last) << name << ", clock at " << r.clockMs;
            last = tick;
        }
    }
}

}  // namespace
}  // namespace qc
