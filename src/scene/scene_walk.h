// The left press on the map that nothing else took: the own avatar walks there, planned by
// the scene mode's planner of the visible-characters table.
#pragma once

#include <cstdint>
#include <optional>

namespace qc {

// A map point in map pixels.
struct WalkPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// The map point a press at screen point (x, y) goes to, after the refusals every walk
// passes: the scene waiting or changing maps, the own character busy and, in the walking
// scene modes, paralysed, with sealed acupoints, stunned or waiting for an answer (each
// noted), the server saving, or work state 5. The camera is added and the point moved to
// an even coordinate sum. Nothing when the walk is refused.
std::optional<WalkPoint> WalkTarget(int32_t x, int32_t y);

// The walk of a press at screen point (x, y): WalkTarget, then the planner of the scene
// mode.
void WalkOnMap(uint32_t shift, int32_t x, int32_t y);

// Pushes the map's input layer, whose walk is WalkOnMap; the layers that take some map
// presses first (housing, the ship) rank above it.
void InstallMapWalk();

}  // namespace qc
