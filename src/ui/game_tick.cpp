/*
 * Measures elapsed time from a movable reference on the monotonic clock.
 */
#include "ui/game_tick.h"

#include "platform/clock.h"

namespace qc {
namespace {
// 0.005 days.
constexpr int64_t kStartOffsetMs = 432000;
// Signed because the offset may exceed the clock: at 1000 ms the reference becomes -431000.
int64_t StartReference = 0;
}  // namespace

void SetElapsedStart() {
    StartReference = static_cast<int64_t>(platform::CurrentClock().MonotonicMs()) - kStartOffsetMs;
}

uint32_t ElapsedMs() {
    const int64_t now = static_cast<int64_t>(platform::CurrentClock().MonotonicMs());
    if (now <= StartReference) return 1000;
    return static_cast<uint32_t>(static_cast<uint64_t>(now - StartReference));
}

}  // namespace qc
