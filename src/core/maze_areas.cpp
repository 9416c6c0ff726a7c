/*
 * Keeps the area flags in one shared instance; all start at zero, unopened.
 */
#include "core/maze_areas.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct CoreMazeAreaInstances {
    std::array<uint8_t, 18> Flags{};
};

}  // namespace

std::array<uint8_t, 18>& MazeAreaFlags() { return Instance<CoreMazeAreaInstances>().Flags; }

}  // namespace qc
