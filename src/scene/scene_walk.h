// The left press on the map that nothing else took: the own avatar walks there, planned by
// the scene mode's planner of the visible-characters table.
#pragma once

#include <cstdint>

namespace qc {

// The walk of a press at screen point (x, y): the scene's and the own character's
// refusals, the camera added, then the planner of the scene mode.
void WalkOnMap(uint32_t shift, int32_t x, int32_t y);

// Pushes the map's input layer, whose walk is WalkOnMap; the layers that take some map
// presses first (housing, the ship) rank above it.
void InstallMapWalk();

}  // namespace qc
