#include "scene/rest_recovery.h"

#include <algorithm>
#include <cstdint>

#include "world/qo_role.h"

namespace qc {

namespace {

// Jing and Shen are 16-bit gauges: their sums are taken wide and held at the maximum in
// the same frame, so they neither show more than it nor wrap.
void RefillGauge(uint16_t& current, uint16_t maximum, uint32_t elapsed, uint32_t duration) {
    if (current >= maximum) {
        current = maximum;
        return;
    }
    const int64_t gain = static_cast<int64_t>(elapsed) * maximum / duration;
    current = static_cast<uint16_t>(std::min<int64_t>(int64_t{current} + gain, maximum));
}

// Qi and Neili take the share of the frame whole; a value that passed its maximum is set
// back to it on the next frame.
void RefillPool(int32_t& current, int32_t maximum, uint32_t elapsed, uint32_t duration) {
    if (current < maximum) {
        const int64_t gain = static_cast<int64_t>(elapsed) * maximum / duration;
        current = static_cast<int32_t>(std::min<int64_t>(int64_t{current} + gain, INT32_MAX));
    } else if (current != maximum) {
        current = maximum;
    }
}

}  // namespace

void RecoverDuringRest(Tqo_Role& role, uint32_t startTick, uint32_t durationMs, uint32_t now) {
    if (durationMs == 0) return;
    const uint32_t elapsed = now - startTick;
    RefillGauge(role.Jing, role.JingMax, elapsed, durationMs);
    RefillPool(role.Qi, role.QiMax, elapsed, durationMs);
    RefillGauge(role.Shen, role.ShenMax, elapsed, durationMs);
    RefillPool(role.Neili, role.NeiliMax, elapsed, durationMs);
}

}  // namespace qc
