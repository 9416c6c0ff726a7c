// The arc of a leap over the ground plane of the sea view, shared by the characters and
// their child companions. With the projection's standard matrix a map point (x, y) lies at
// ground point (x, 2y), and a ground point (gx, gy) at height z shows at map point
// (gx, gy / 2 + 0.866 z). The arc starts at height 0 with a speed that makes it land exactly
// on the target; velocities are per 5 ms, all values single precision.
#pragma once

#include <cstdint>

namespace qc {

struct LeapArc {
    float X0 = 0, Y0 = 0;         // the start on the ground plane
    float Vx = 0, Vy = 0, Vz = 0;  // per 5 ms; Vz is negative (upward)
    int32_t Time = 0;             // ms the figure shows its walking action
};

LeapArc StartLeapArc(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY);

// The map point `elapsed` ms after the start (x + y kept even); false once the arc has come
// down (the leap lands on its target).
bool LeapArcPoint(const LeapArc& arc, float startHeight, float elapsed, int32_t& x, int32_t& y);

}  // namespace qc
