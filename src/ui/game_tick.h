// The game tick: milliseconds since a start reference that the main window sets at
// start-up to the start time less 432,000 ms (0.005 days), so the tick starts at about
// 432,000. It is read from the platform's monotonic clock and wraps as unsigned 32 bits;
// timers compare it with unsigned arithmetic.
#pragma once

#include <cstdint>

namespace qc {

// Sets the start reference to now less 432,000 ms.
void SetElapsedStart();

// Milliseconds since the start reference as unsigned 32 bits (wrapping after about 49.7
// days); 1,000 when the clock is not after the reference.
uint32_t ElapsedMs();

}  // namespace qc
