// The clocks of the client. The monotonic clock drives every timer (the game tick is
// read from it once per main-loop tick); the local date and time is only for shown
// dates, stamps and file names. Tests install a ManualClock with ScopedClock.
#pragma once

#include <cstdint>

namespace qc::platform {

struct LocalDateTime {
    int year = 2000;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 6;  // 0 = Sunday .. 6 = Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed start; never goes backwards.
    virtual uint64_t MonotonicMs() = 0;
    virtual LocalDateTime LocalNow() = 0;
};

// The real clocks of the host.
class SystemClock final : public Clock {
public:
    uint64_t MonotonicMs() override;
    LocalDateTime LocalNow() override;
};

// A clock that tests set and advance by hand.
class ManualClock final : public Clock {
public:
    uint64_t MonotonicMs() override { return ms_; }
    LocalDateTime LocalNow() override { return now_; }
    void SetMs(uint64_t ms) { ms_ = ms; }
    void AdvanceMs(uint64_t d) { ms_ += d; }
    void SetLocal(const LocalDateTime& t) { now_ = t; }

private:
    uint64_t ms_ = 0;
    LocalDateTime now_{};
};

// The clock in use (the system clock unless a test installed another).
Clock& CurrentClock();

// Whether the clock in use is the host's own (no test or stepped clock is installed): only
// then does a wait in real time move the clock that timers read.
bool OnHostClock();

// Milliseconds of the current clock, as the unsigned 32-bit value that game timers compare.
inline uint32_t TickMs32() { return static_cast<uint32_t>(CurrentClock().MonotonicMs()); }

// Installs a clock for the lifetime of the object and restores the previous one after.
class ScopedClock {
public:
    explicit ScopedClock(Clock& c);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// Day of week (0 = Sunday) of a Gregorian date.
int DayOfWeek(int year, int month, int day);

}  // namespace qc::platform
