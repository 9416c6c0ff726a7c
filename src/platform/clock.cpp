/*
 * Reads the host's clocks and routes time requests through one replaceable pointer, g_clock.
 * ScopedClock swaps that pointer, and the game tick's source reads through it too, so an installed
 * clock also drives the tick.
 */
#include "platform/clock.h"

#include "base/game_tick.h"

#include <chrono>
#include <ctime>

namespace qc::platform {
namespace {

SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;

}  // namespace

uint64_t SystemClock::MonotonicMs() {
    // Set on the first call, which therefore gives about 0.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

LocalDateTime SystemClock::LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime r;
    r.year = tm.tm_year + 1900;
    r.month = tm.tm_mon + 1;
    r.day = tm.tm_mday;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    // Taken from the same `now` as the seconds, so both describe one instant.
    r.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    r.dayOfWeek = tm.tm_wday;
    return r;
}

Clock& CurrentClock() { return *g_clock; }

bool OnHostClock() { return dynamic_cast<SystemClock*>(g_clock) != nullptr; }

namespace {
// The game tick (in the base layer) reads the clock in use through this source.
uint64_t CurrentMonotonicMs() { return CurrentClock().MonotonicMs(); }
const bool kTickSourceInstalled = (SetMonotonicMsSource(&CurrentMonotonicMs), true);
}  // namespace

// Only a pointer is kept: the clock must outlive the scope, and nested scopes must end in reverse
// order.
ScopedClock::ScopedClock(Clock& c) : previous_(g_clock) { g_clock = &c; }
ScopedClock::~ScopedClock() { g_clock = previous_; }

int DayOfWeek(int year, int month, int day) {
    // Sakamoto's method.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return 0;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // last. 2024-01-01 uses 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 = 1, Monday.
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + t[month - 1] + day) % 7;
}

}  // namespace qc::platform
