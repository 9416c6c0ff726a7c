#include <gtest/gtest.h>

#include "platform/clock.h"
#include "base/game_tick.h"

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

}  // namespace
}  // namespace qc
