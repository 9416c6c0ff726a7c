#include "scene/rest_recovery.h"

#include <algorithm>

#include "world/qo_role.h"

namespace qc {

namespace {

// The sums are taken wide and held at the maximum in the same frame, so a 16-bit gauge
// neither shows more than its maximum nor wraps.
template <typename T>
void Refill(T& current, T maximum, uint32_t elapsed, uint32_t duration) {
    if (current >= maximum) {
        current = maximum;
        return;
    }
    const int64_t gain = static_cast<int64_t>(elapsed) * static_cast<int64_t>(maximum) / static_cast<int64_t>(duration);
    current = static_cast<T>(std::min<int64_t>(static_cast<int64_t>(current) + gain, maximum));
}

}  // namespace

void RecoverDuringRest(Tqo_Role& role, uint32_t startTick, uint32_t durationMs, uint32_t now) {
    if (durationMs == 0) return;
    const uint32_t elapsed = now - startTick;
    Refill(role.Jing, role.JingMax, elapsed, durationMs);
    Refill(role.Qi, role.QiMax, elapsed, durationMs);
    Refill(role.Shen, role.ShenMax, elapsed, durationMs);
    Refill(role.Neili, role.NeiliMax, elapsed, durationMs);
}

}  // namespace qc
