/*
 * Computes a leap as a parabola: StartLeapArc fixes the speeds once from start and target, and
 * LeapArcPoint evaluates them for any elapsed time without keeping state.
 */
#include "world/leap_arc.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qc {

LeapArc StartLeapArc(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY) {
    LeapArc a;
    const float g = static_cast<float>(startX), h = 2.0f * static_cast<float>(startY);
    const float l = static_cast<float>(targetX), m = 2.0f * static_cast<float>(targetY);
    const float o = std::sqrt((g - l) * (g - l) + (h - m) * (h - m));
    const float r = std::sqrt(o * 0.008f / 0.866f);
    a.Vz = -r * 1.732f / 2.0f;
    a.Vx = o > 0 ? r * (l - g) / (2.0f * o) : 0.0f;
    a.Vy = o > 0 ? r * (m - h) / (2.0f * o) : 0.0f;
    a.X0 = g;
    a.Y0 = h;
    // This is a third of the airborne time: for a ground distance of 300, Vz is about -1.442, the
    // arc lands after about 1802 ms and Time is 600.
    a.Time = static_cast<int32_t>(std::trunc(a.Vz * -2.0f * 5.0f / 0.024f));
    return a;
}

bool LeapArcPoint(const LeapArc& a, float startHeight, float e, int32_t& x, int32_t& y) {
    const float gx = e * a.Vx / 5.0f + a.X0;
    const float gy = e * a.Vy / 5.0f + a.Y0;
    const float z = e * e * 0.004f / 25.0f + e * a.Vz / 5.0f + startHeight;
    if (z > 0.0f) return false;
    const float sy = 0.5f * gy + 0.866f * z;
    int64_t lx = static_cast<int64_t>(std::trunc(gx));
    const int64_t ly = static_cast<int64_t>(std::trunc(sy));
    // An odd sum moves x right by one; 64 bits keep that step from overflowing before the clamp.
    if ((lx + ly) % 2 != 0) ++lx;
    x = static_cast<int32_t>(std::clamp<int64_t>(lx, INT32_MIN, INT32_MAX));
    y = static_cast<int32_t>(std::clamp<int64_t>(ly, INT32_MIN, INT32_MAX));
    return true;
}

}  // namespace qc
