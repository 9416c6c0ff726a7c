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

// The local time as milliseconds since 30 December 1899 00:00.
int64_t NowMs64();
// Whole days from 30 December 1899 to the given Gregorian date.
int64_t DaysSince1899(int year, int month, int day);

ByteString FormatDuration(int64_t ms, bool withMs);
ByteString FormatDurationFull(int64_t ms, bool withMs);
// Days, hours and minutes ("1天1小时1分"); seconds are not shown.
ByteString FormatSecondsText(int32_t seconds);

}  // namespace qc
