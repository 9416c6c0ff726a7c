// The re-arming stopwatch of the table games and the main window: polled every frame with
// Start then Passed(n), it answers true at most once per n ms. It runs on the monotonic
// clock in 64 bits, so a wall clock that is set, or a run of many weeks, neither moves it
// nor puts it out of range.
#pragma once

#include <cstdint>

namespace qc {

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

}  // namespace qc
