#include "base/game_tick.h"

#include <chrono>

namespace qc {
namespace {
// 0.005 days.
constexpr int64_t kStartOffsetMs = 432000;
int64_t StartReference = 0;

uint64_t StandardSteadyMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

MonotonicMsSource Source = &StandardSteadyMs;

int64_t Now() { return static_cast<int64_t>(Source()); }
}  // namespace

void SetMonotonicMsSource(MonotonicMsSource source) { Source = source ? source : &StandardSteadyMs; }

void SetElapsedStart() { StartReference = Now() - kStartOffsetMs; }

uint32_t ElapsedMs() {
    // A clock not after the reference gives 1,000, and so does the first second after it:
    // the count then never goes back from 1,000 to the few milliseconds after the
    // reference. That second is only ever read before the main window's start (which puts
    // the reference 432,000 ms back), while the reference is still the clock's zero; the
    // client makes its start within the clock's first second, so the tick goes from 1,000
    // to 432,000 and on.
    const int64_t since = Now() - StartReference;
    if (since < 1000) return 1000;
    return static_cast<uint32_t>(static_cast<uint64_t>(since));
}

namespace {
bool g_tickSet = false;
uint32_t g_tick = 0;
}  // namespace

void SetTickNow(uint32_t tick) {
    g_tick = tick;
    g_tickSet = true;
}

uint32_t TickNow() { return g_tickSet ? g_tick : ElapsedMs(); }

void ClearTickNow() { g_tickSet = false; }

GameTickState SaveGameTickState() { return GameTickState{StartReference, g_tickSet, g_tick}; }

void RestoreGameTickState(const GameTickState& state) {
    StartReference = state.StartReference;
    g_tickSet = state.TickSet;
    g_tick = state.Tick;
}

}  // namespace qc
