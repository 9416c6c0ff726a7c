// A clock that moves on 1 ms with every read and counts its reads, so that code reading it
// once per note of a long record would see the record's notes spread over time.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace qc::test {

class SteppingClock final : public platform::Clock {
public:
    uint64_t MonotonicMs() override {
        ++reads;
        return ms++;
    }
    platform::LocalDateTime LocalNow() override { return {}; }
    uint64_t ms = 100000;
    uint64_t reads = 0;
};

}  // namespace qc::test
