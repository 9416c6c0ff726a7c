// Stopwatches and duration texts. TvyTime is the periodic interval timer of the windows
// and mini-games; TvyTime_New keeps a time stamp and answers whether a time has passed.
// Both measure intervals on the platform's monotonic clock, so a wall clock that is set
// back, or a run of many weeks, never makes them fail; the local wall clock (NowMs64)
// stays for shown dates and stamps.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class TvyTime {
public:
    TvyTime();
    // Milliseconds since the creation; saturates at 4,294,967,295 (about 49.7 days).
    uint32_t ElapsedMs() const;
    // When armed: the current interval begins now and the timer is no longer armed.
    void BeginInterval();
    // True when at least `ms` milliseconds lie between the interval start and now; a true
    // answer arms the timer for the next BeginInterval.
    bool IsElapsed(uint32_t ms);

private:
    uint64_t SinceStart() const;

    uint64_t startMs_;           // monotonic clock at creation
    uint64_t intervalStart_ = 0; // milliseconds from the creation
    bool armed_ = true;
};

class TvyTime_New {
public:
    TvyTime_New() = default;
    void Reset() { started_ = false; stamp_ = 0; }
    void Start();
    // Milliseconds since Start. Not started, the stamp counts as lying at the beginning of
    // the NowMs64 scale, so the answer is NowMs64 itself and every IsElapsed holds.
    int64_t Elapsed() const;
    bool IsElapsed(uint32_t ms) const { return Elapsed() >= static_cast<int64_t>(ms); }
    bool Started() const { return started_; }

    // Duration texts ("1天3时", "2分5秒"); raise an overflow error for 24,856 days or more.
    static ByteString FormatDuration(int64_t ms, bool withMs);
    static ByteString FormatDurationFull(int64_t ms, bool withMs);

private:
    bool started_ = false;
    int64_t stamp_ = 0;  // monotonic clock at Start
};

// The re-arming stopwatch of the table games and the main window: polled every frame with
// Start then Passed(n), it answers true at most once per n ms. It runs on the monotonic
// clock in 64 bits, so a wall clock that is set, or a run of many weeks, neither moves it
// nor puts it out of range.
class UVOTime {
public:
    UVOTime();
    // Milliseconds since the creation.
    int64_t Elapsed() const;
    // When armed: the mark is now and the stopwatch is no longer armed.
    void Start();
    // False while less than `interval` ms lie between the mark and now; otherwise re-armed
    // and true. The mark stays where it is, so further calls before a Start answer true too.
    bool Passed(int64_t interval);

private:
    uint64_t base_;
    int64_t mark_ = 0;
    bool armed_ = true;
};

// The local time as milliseconds since 30 December 1899 00:00.
int64_t NowMs64();
// Whole days from 30 December 1899 to the given Gregorian date.
int64_t DaysSince1899(int year, int month, int day);

ByteString FormatDuration(int64_t ms, bool withMs);
ByteString FormatDurationFull(int64_t ms, bool withMs);
// Days, hours and minutes ("1天1小时1分"); seconds are not shown.
ByteString FormatSecondsText(int32_t seconds);

}  // namespace qc
