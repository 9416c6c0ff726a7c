#include "base/random.h"

namespace qc {
namespace {
RandomSource g_default;
RandomSource* g_current = &g_default;
}  // namespace

// A linear congruential step with the multiplier of the game's original runtime, and the
// draw taken from the high bits of the product (so small ranges stay uniform).
int32_t RandomSource::Next(int32_t n) {
    state_ = state_ * 134775813u + 1u;
    if (n <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(state_) * static_cast<uint32_t>(n)) >> 32);
}

RandomSource& Random() { return *g_current; }

ScopedRandom::ScopedRandom(uint32_t seed) : source_(seed), previous_(g_current) { g_current = &source_; }
ScopedRandom::~ScopedRandom() { g_current = previous_; }

}  // namespace qc
