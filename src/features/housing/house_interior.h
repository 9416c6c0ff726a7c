// The fixed facts of house interiors: the interior size class of a house kind, the floor
// rectangle and scene map of each interior map, the stairwell of the first floors, and the
// walk-grid cells that every interior of a kind frees or blocks.
#pragma once

#include <cstdint>
#include <functional>

namespace qc {

// 1, 4, 5 or 7 by house kind; kind 0 and kinds above 20 give `current` back.
uint8_t InteriorSizeClass(int32_t kind, uint8_t current);

struct HouseInterior {
    int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;  // columns Left-Right, rows Top-Bottom
    const char* SceneMap = "";
};
// The interior of house map `map` (23xxx or 24xxx); false for any other map.
bool HouseInteriorOf(int32_t map, uint8_t sizeClass, HouseInterior& out);

// Whether (x, y) lies in the stairwell of a first floor of house kind `kind`.
bool InStairwell(int32_t kind, int32_t x, int32_t y);

// Applies the fixed cells of the walk grid of `map`: set(x, y, blocked).
using WalkCellSetter = std::function<void(int32_t x, int32_t y, bool blocked)>;
void ApplyFixedViewingCells(int32_t map, uint8_t sizeClass, uint8_t variant, const WalkCellSetter& set);
void ApplyFixedEditingCells(int32_t map, uint8_t sizeClass, const WalkCellSetter& set);

}  // namespace qc
