// The control bar's contest fields: the mode byte and the three 16-bit values that the
// contest messages store; the contest games send the three values back with their result
// while the mode is 3. They are kept beside the bar so that the contest handler and the
// games reach them without the bar's window.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

struct ControlBarContestFields {
    uint8_t Mode = 0;
    std::array<uint16_t, 3> Values{};
};

// The fields for the whole game stage (tests replace them with ScopedGlobal).
ControlBarContestFields& ControlBarContest();

}  // namespace qc
