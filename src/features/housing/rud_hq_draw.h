// The headquarters' own drawing rules: walls that join their neighbours, buildings whose
// pictures follow their damage, and the headquarters' fine picture offsets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "features/housing/layout_pictures.h"

namespace qc {

// One picture drawn for a piece picture, shifted by (Dx, Dy) pixels.
struct HqDrawPart {
    int32_t Picture = 0;
    int32_t Dx = 0, Dy = 0;
};

// A wall picture (1-3 stone, 4-6 wood) as drawn beside its neighbours; `wallAt(dx, dy)`
// answers the wall picture (0 none) in the neighbouring cell. Other pictures as they are.
std::vector<HqDrawPart> HqWallParts(int32_t picture, const std::function<int32_t(int32_t, int32_t)>& wallAt);
// A building's piece picture by the building's state: 0 intact, 1 and 2 the ruin, 3 and 4
// the damaged pictures of its item; nothing for other states or pictures without one.
std::vector<HqDrawPart> HqBuildingStateParts(uint16_t item, int32_t picture, uint8_t state);
layout_grid::Point HeadquartersFineOffset(int32_t picture);

// The headquarters painter: its fine offsets, walls and building states.
class HeadquartersLayoutPainter final : public LayoutPainter {
public:
    using LayoutPainter::LayoutPainter;
    layout_grid::Point FineOffset(int32_t picture) override { return HeadquartersFineOffset(picture); }
    void PartsOf(const LayoutDrawEntry& entry, int32_t layer, bool editing, std::vector<PiecePart>& out) override;
    // Walls, towers and the buildings' large pictures stay solid.
    bool MaySeeThrough(int32_t p) override { return !((p >= 18 && p <= 32) || (p >= 305 && p <= 373) || (p >= 920 && p <= 956)); }
};

}  // namespace qc
