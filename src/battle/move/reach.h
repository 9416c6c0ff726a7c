// The distance fields of the battle grid: the step distance of a mover (walk and jump
// passes) and the range distance of attacks and arts. Each pass fills the square of
// cells within its radius around a centre, ring by ring outward (a ring being the
// city-block distance to the centre), each cell taking its value from its already-set
// neighbours in the fixed order up, left, right, down. This is not a shortest-path
// search: a cell reached only through later rings keeps what the sweep gave it, the
// centre ends at 99, 99 and above mean unreachable, and values above 99 occur.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// Mode 1: the jump pass (radius: the local fighter's jump range); otherwise the walk
// pass (radius 13, or the given radius in fight kind 19).
void ComputeReachableCells(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp, uint8_t mode, uint8_t radius);
// Adds the cell's occupancy by camps other than `camp` to its step distance.
void AddForeignOccupancy(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp);
// Range distances by step cost; range kind 3 doubles the radius.
void ComputeRangeCells(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp, uint8_t rangeKind, uint8_t radius);
// Range distances as plain ring counts over passable cells.
void ComputeRingDistances(TJq_Fight& f, int32_t row, int32_t column, uint8_t radius);

}  // namespace qc
