// The left press on the map that nothing else took: the own avatar walks there, planned by
// the scene mode's planner of the visible-characters table.
#pragma once

#include <cstdint>

namespace qc {

// The walk of a press at screen point (x, y): the scene's and the own character's
// refusals, the camera added, then the planner of the scene mode.
void WalkOnMap(uint32_t shift, int32_t x, int32_t y);

// Installs WalkOnMap as the routing world's map walk (once per program); the parts that
// take some map presses first chain themselves in front of it afterwards.
void InstallMapWalk();

}  // namespace qc
