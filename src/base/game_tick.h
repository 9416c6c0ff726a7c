// The game tick: milliseconds since a start reference that the main window sets at
// start-up to the start time less 432,000 ms (0.005 days), so the tick starts at about
// 432,000. It is read from a monotonic millisecond source and wraps as unsigned 32 bits;
// timers compare it with unsigned arithmetic.
//
// The source is the platform clock; the platform installs it (base sits below the
// platform and cannot call it). Until then a steady clock of the standard library is used.
#pragma once

#include <cstdint>

namespace qc {

using MonotonicMsSource = uint64_t (*)();

// Installs the monotonic millisecond source (null restores the standard steady clock).
void SetMonotonicMsSource(MonotonicMsSource source);

// Sets the start reference to now less 432,000 ms.
void SetElapsedStart();

// Milliseconds since the start reference as unsigned 32 bits (wrapping after about 49.7
// days); 1,000 when the clock is not 1,000 ms past the reference (never going backwards).
uint32_t ElapsedMs();

// The game tick of the current main-loop tick: the main loop reads ElapsedMs once at the
// start of each tick and stores it here, so every timer of one tick compares against the
// same value. Before the first tick (and in tests that never set it) it reads ElapsedMs.
void SetTickNow(uint32_t tick);
uint32_t TickNow();
// Forgets the stored tick (TickNow reads ElapsedMs again).
void ClearTickNow();

// The start reference and the stored tick, as one value, so that a scope that moves them
// (a test client) can put back what it found.
struct GameTickState {
    int64_t StartReference = 0;
    bool TickSet = false;
    uint32_t Tick = 0;
};
GameTickState SaveGameTickState();
void RestoreGameTickState(const GameTickState& state);

}  // namespace qc
