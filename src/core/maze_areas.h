// The opened areas of a maze event: 18 flags (area n at n - 1, non-zero = opened) that the
// contest messages set and the maze map and the map-event conditions read.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

std::array<uint8_t, 18>& MazeAreaFlags();

}  // namespace qc
