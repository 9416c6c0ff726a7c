/*
 * Holds the fixed geometry of the house interiors as tables in code: size class, floor rectangle,
 * scene map, stairwell and the walk cells to force open or blocked. For the map-based functions
 * the thousands of the map number pick the house group, the last two digits the part of that
 * group, and the parity the floor. The functions keep no state; cell changes go through the setter
 * passed in, one call per cell in the order listed.
 */
#include "features/housing/house_interior.h"

#include <initializer_list>
#include <utility>

namespace qc {

namespace {

using Cells = std::initializer_list<std::pair<int32_t, int32_t>>;

void Apply(const WalkCellSetter& set, Cells cells, bool blocked) {
    for (const auto& [x, y] : cells) set(x, y, blocked);
}

bool IsFirstFloor(int32_t map) { return map % 2 != 0; }

}  // namespace

// Kinds outside 1 to 20 keep the class passed in as current.
uint8_t InteriorSizeClass(int32_t kind, uint8_t current) {
    switch (kind) {
        case 1: case 2: case 7: case 8: return 1;
        case 3: case 4: case 5: case 6: case 9: case 10: case 11: return 4;
        case 12: case 13: case 17: case 18: return 5;
        case 14: case 15: case 16: case 19: case 20: return 7;
        default: return current;
    }
}

// Returns false and leaves out untouched outside 23000 to 24999. Scene map names need not follow
// the map's own group: 24001 with class 5 is odd and ends in 01, so it gets "23005", while 23038
// is even, ends in 38 and gets "24002".
bool HouseInteriorOf(int32_t map, uint8_t sizeClass, HouseInterior& out) {
    const int32_t r = map % 100;
    const bool first = IsFirstFloor(map);
    if (map >= 23000 && map <= 23999) {
        if (r >= 37) {
            if (sizeClass == 4) out = {17, 24, 19, 25, ""};
            else out = {16, 23, 18, 24, ""};
            out.SceneMap = !first ? "24002" : sizeClass == 4 ? "24004" : "24001";
        } else {
            out = {17, 23, 18, 25, !first ? "23002" : sizeClass == 4 ? "23004" : "23001"};
        }
        return true;
    }
    if (map >= 24000 && map <= 24999) {
        if (r >= 25)
            out = first ? HouseInterior{17, 27, 19, 28, sizeClass == 7 ? "24007" : "24005"}
                        : HouseInterior{18, 28, 21, 28, "24006"};
        else
            out = first ? HouseInterior{18, 27, 19, 29, sizeClass == 7 ? "23007" : "23005"}
                        : HouseInterior{19, 26, 19, 29, "23006"};
        return true;
    }
    return false;
}

// Both ends of each range belong to the stairwell. ApplyFixedEditingCells lists these same
// rectangles for first floors, for instance 18 to 20 by 26 to 29 as twelve cells, so a change here
// needs the same change there.
bool InStairwell(int32_t kind, int32_t x, int32_t y) {
    const auto in = [x, y](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    switch (kind) {
        case 1: case 2: return in(17, 18, 24, 25);
        case 7: case 8: return in(22, 23, 18, 19);
        case 12: case 13: return in(18, 20, 26, 29);
        case 17: case 18: return in(24, 27, 19, 21);
        default: return false;
    }
}

void ApplyFixedViewingCells(int32_t map, uint8_t sizeClass, uint8_t variant, const WalkCellSetter& set) {
    const int32_t r = map % 100;
    const bool first = IsFirstFloor(map);
    const bool both = variant == 1 || variant == 2;
    if (map >= 23000 && map <= 23999) {
        if (r >= 37 && !first) return Apply(set, {{23, 25}}, false);
        if (r >= 37 && sizeClass == 4) return Apply(set, {{21, 26}}, false);
        if (r >= 37) {
            Apply(set, {{21, 25}}, false);
            if (variant == 1) Apply(set, {{22, 17}}, false);
            return;
        }
        if (!first) return Apply(set, {{24, 25}}, false);
        Apply(set, {{24, 22}}, false);
        if (variant == 1) Apply(set, {{16, 24}}, false);
        return;
    }
    // In map 24001, class 5 with variant 1 opens two cells, blocks nine, then opens ten and two
    // more; variant 2 stops after the ten, and class 7 after the first two. Upper floors of this
    // group change nothing.
    if (map < 24000 || map > 24999 || !first) return;
    if (r <= 24) {
        Apply(set, {{28, 23}, {28, 24}}, false);
        if (sizeClass == 7) return;
        Apply(set, {{18, 25}, {18, 26}, {19, 26}, {19, 27}, {20, 27}, {18, 28}, {18, 29}, {19, 29}, {20, 29}}, true);
        if (both)
            Apply(set, {{17, 26}, {16, 25}, {15, 25}, {14, 25}, {13, 25}, {13, 24}, {14, 24}, {13, 23}, {12, 22}, {12, 21}},
                  false);
        if (variant == 1) Apply(set, {{11, 20}, {11, 19}}, false);
        return;
    }
    Apply(set, {{21, 29}, {22, 29}}, false);
    if (sizeClass == 7) return;
    Apply(set, {{23, 19}, {24, 19}, {24, 20}, {24, 21}, {25, 21}, {26, 19}, {26, 20}, {27, 19}, {27, 20}, {27, 21}}, true);
    if (both) Apply(set, {{24, 18}, {23, 17}, {23, 16}, {22, 16}, {22, 15}, {22, 14}, {21, 14}, {20, 14}}, false);
    if (variant == 1) Apply(set, {{19, 13}, {18, 12}, {17, 12}}, false);
}

// Editing blocks cells and opens none, and does so only for class 1 on first floors of the 23000
// group and for class 5 on both floors of the 24000 group.
void ApplyFixedEditingCells(int32_t map, uint8_t sizeClass, const WalkCellSetter& set) {
    const int32_t r = map % 100;
    const bool first = IsFirstFloor(map);
    if (map >= 23000 && map <= 23999) {
        if (!first || sizeClass != 1) return;
        if (r <= 36) return Apply(set, {{17, 24}, {17, 25}, {18, 24}, {18, 25}}, true);
        return Apply(set, {{22, 18}, {22, 19}, {23, 18}, {23, 19}}, true);
    }
    if (map < 24000 || map > 24999 || sizeClass != 5) return;
    if (r <= 24 && first)
        return Apply(set, {{18, 26}, {18, 27}, {19, 26}, {19, 27}, {19, 28}, {18, 28}, {18, 29}, {19, 29}, {20, 26},
                           {20, 27}, {20, 28}, {20, 29}},
                     true);
    if (r <= 24) return Apply(set, {{19, 27}, {19, 28}, {19, 29}}, true);
    if (first)
        return Apply(set, {{24, 19}, {24, 20}, {24, 21}, {25, 19}, {25, 20}, {25, 21}, {26, 19}, {26, 20}, {26, 21},
                           {27, 19}, {27, 20}, {27, 21}},
                     true);
    Apply(set, {{26, 21}, {27, 21}, {28, 21}}, true);
}

}  // namespace qc
