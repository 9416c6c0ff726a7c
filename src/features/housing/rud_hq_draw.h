// The headquarters' own drawing rules: walls that join their neighbours, buildings whose
// pictures follow their damage, and the headquarters' fine picture offsets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "features/housing/layout_pictures.h"

namespace qc::platform {
class Surface;
}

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
// The guardian beast of a beast picture (1001-1008): its structure kind and the number
// of its record (1-8); {0, 0} for other pictures.
struct HqBeast {
    int32_t Kind = 0;
    int32_t Record = 0;
};
HqBeast HqBeastOfPicture(int32_t picture);
// A beast's name and the offset of its label from the beast's point by level (0 and
// levels past 5 the last column); an empty name for other kinds.
struct HqBeastLabel {
    const char* Name = "";
    int32_t Dx = 0, Dy = 0;
};
HqBeastLabel HqBeastLabelOf(int32_t kind, int32_t level);
// A picture as the battle screen shows it: 304 and 705-708 as 303 and 701-704, and 912
// lowered by 10 x counter - 180 pixels (the acting structure's frame counter).
HqDrawPart HqBattlePicture(int32_t picture, int32_t counter);

// The headquarters painter: its fine offsets, walls and building states.
class HeadquartersLayoutPainter final : public LayoutPainter {
public:
    using LayoutPainter::LayoutPainter;
    layout_grid::Point FineOffset(int32_t picture) override { return HeadquartersFineOffset(picture); }
    // A guardian beast's module is hovered over its sprite.
    Tqo_Element* OwnerElement(int32_t owner) override;
    void PartsOf(const LayoutDrawEntry& entry, int32_t layer, bool editing, std::vector<PiecePart>& out) override;
    // Walls, towers and the buildings' large pictures stay solid.
    bool MaySeeThrough(int32_t p) override { return !((p >= 18 && p <= 32) || (p >= 305 && p <= 373) || (p >= 920 && p <= 956)); }

    // The guardian beasts' pictures are their records' sprites, drawn where the cell lies;
    // the last one drawn is remembered (its point, kind and cell).
    bool DrawOwnPart(Tqo_PlainPic& target, const LayoutDrawEntry& entry, const PiecePart& part,
                     Tqo_Element* hit) override;
    layout_grid::Point LastBeastPoint;
    int32_t LastBeastKind = 0;
    // The name of a hovered beast of kind `kind` over the last beast's point, coloured by
    // its record's state.
    void DrawBeastLabel(platform::Surface& target, int32_t kind);

    // ---- the battle screen ----
    // The frame counter of the acting structure, handed over by the battle.
    uint8_t SiegeCounter = 0;
    // Layer-1 entry `index` in a siege, by its building's state in the fought map's slot:
    // intact with tint code row x 10 + column, destroyed (1, 2) the ruin 916, else nothing.
    void DrawSiegePiece(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t tintRow, int32_t tintColumn,
                        int32_t index);
    // Every trap (layer-2 entry) whose building stands intact.
    void DrawTraps(Tqo_PlainPic& target, int32_t camX, int32_t camY);
    // The picture of building `building`'s last layer-2 entry at cell (cellX, cellY).
    void DrawTrapOfBuilding(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t building, int32_t cellX,
                            int32_t cellY, int32_t tintCode);
    // The set the battle draws: the fought map's slot, else the current one.
    const PieceSet& SiegeSet();

private:
    void SiegeParts(const LayoutDrawEntry& entry, int32_t layer, std::vector<PiecePart>& out);
    void DrawSiegeEntry(Tqo_PlainPic& target, int32_t camX, int32_t camY, const LayoutDrawEntry& entry,
                        int32_t layer, int32_t tintCode);
    std::vector<PiecePart> siegeParts_;
};

}  // namespace qc
