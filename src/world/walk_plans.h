// Walks around obstacles across a window of cells: the square cells of the tile map, the
// scene map and the ship deck, and the diamond cells of the house and headquarters grids.
// The own avatar and the own child plan their walks with these; each turns the answer into
// its own legs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/util/pathfind.h"

namespace qc {

class LayoutGridService;

// The answer on square cells, from the walker's cell s to the target cell t (both
// relative to the window's top-left cell).
struct CellWalk {
    enum Kind {
        Straight,   // walk straight to the target pixel
        ToLineEnd,  // walk to the middle of LineEnd, as far as the straight line is free
        Turns,      // walk the turning cells (TurnCells[0] is the walker's own cell), then the pixel
        Stay,       // no walk
    };
    Kind kind = Stay;
    GridPoint LineEnd;
    std::vector<GridPoint> TurnCells;
};

// The steps a square-cell finder is sized for: four times the window's width and height
// (360 for the tile maps' 51 x 39 cells, 288 for the scene maps' 41 x 31). A walker
// farther from the target than that many moves finds no path.
constexpr int32_t CellWalkSteps(int32_t cols, int32_t rows) { return 4 * (cols + rows); }

// Fills the finder's window of cols x rows cells with `blocked` (column, row relative to the
// window) and plans the walk: the same cell or an end off the window walks straight; a free
// straight line to the target walks straight; a blocked or unreachable target walks along
// the straight line (a line of one cell goes nowhere); a found path of one run walks
// straight, a longer one gives its turning cells.
CellWalk PlanCellWalk(Tqo_FindPath& finder, GridPoint s, GridPoint t, int32_t cols, int32_t rows,
                      const std::function<bool(int32_t, int32_t)>& blocked);

// The pixel a leg aims at inside a window cell: the cell's middle.
int32_t WalkPointOfCell(int32_t cell, int32_t origin, int32_t size);

// The answer on a diamond grid: SameCell walks straight to the target; otherwise Points
// are the waypoints in order (empty: no walk).
struct GridWalk {
    bool SameCell = false;
    std::vector<GridPoint> Points;
};

// Plans a walk from map point `from` to `to` on the house grid (house) or the headquarters
// grid, on the 28 x 28 window whose origin is the cell under `camera` moved 9 rows up. A
// found path is smoothed to the points between which the line stays free; without a path
// the walker goes as far as the straight line is free at 6-pixel steps.
GridWalk PlanGridWalk(LayoutGridService& grid, Tqo_FindDiamondPath& finder, bool house, GridPoint from, GridPoint to,
                      GridPoint camera);

}  // namespace qc
