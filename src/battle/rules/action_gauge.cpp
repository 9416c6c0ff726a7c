/*
 * Turns elapsed timer time into gauge points for the side-2 fighters. FillSide2ActionGauges walks
 * the slots and asks Side2GaugeDelay for the milliseconds a fighter's states add to its Speed; the
 * sum is the price of one point. A timer is reset once its time has been dealt with, so a later
 * tick starts from zero.
 */
#include "battle/rules/action_gauge.h"

#include <algorithm>
#include <cstdlib>

#include "battle/record/jq_fight.h"

namespace qc {
namespace {

constexpr int32_t kGaugeBoundUnit = 38179;

bool GaugeIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool AnyLesserState(const Human& h) {
    const auto& s = h.Status;
    return s[11] || s[12] || s[13] || s[16] || s[17] || s[18] || s[20];
}

// A tenth of the state's size plus the base, at most 200: a state of 250 with base 90 gives 115
// ms.
int32_t TimedStateDelay(int16_t w, int32_t base) { return std::min(std::abs(w / 10) + base, 200); }

}  // namespace

int32_t Side2GaugeDelay(TJq_Fight& f, int32_t index) {
    const Human& h = f.S2(index);
    const bool bound = h.CharId == kGaugeBoundUnit && h.Hidden == 0;
    const Human& src = bound && GaugeIn(h.LinkedIndex, 0, TJq_Fight::kSideSlots - 1) ? f.S1(h.LinkedIndex) : h;
    const auto& s = src.Status;
    if (!bound) {
        if (s[6]) return 1000;
        if (s[9]) return 400;
        if (s[3]) return 600;
        if (s[5]) return TimedStateDelay(s[5], 90);
        if (h.Condition == 9) return 40;
        return GaugeIn(h.ActionState, 2, 6) ? 20 : 0;
    }
    if (s[6]) return 1400;
    if (s[9]) return 800;
    if (s[3]) return 200;
    if (s[5]) return TimedStateDelay(s[5], 100);
    if (AnyLesserState(h)) return 90;
    if (src.Condition == 9) return 40;
    return GaugeIn(h.ActionState, 2, 6) ? 20 : 0;
}

void FillSide2ActionGauges(TJq_Fight& f, bool online, bool storyShowing) {
    if (!online || storyShowing) return;
    const int32_t count = std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots);
    for (int32_t i = 0; i < count; ++i) {
        Human& h = f.S2(i);
        if (!h.Present || !h.Timer) continue;
        const int64_t d = Side2GaugeDelay(f, i);
        const int64_t t = h.Timer->ElapsedMs();
        // The timer keeps running here, so short ticks add up until they exceed the price of one
        // point.
        if (d + h.Speed >= t) continue;
        if (!h.Fallen && h.Speed > 0) {
            // With delay 20, Speed 30 and 120 ms this adds 2 points, and the reset below drops the
            // other 20 ms. The Speed test above keeps the divisor above zero.
            const int64_t add = t / (d + h.Speed);
            h.Gauge = h.Gauge + add > 254 ? 255 : static_cast<uint8_t>(h.Gauge + add);
            // An action state other than 0 holds the gauge at 42, one short of full.
            if (h.ActionState != 0) h.Gauge = std::min<uint8_t>(h.Gauge, 42);
        }
        h.Timer->Reset();
    }
}

}  // namespace qc
