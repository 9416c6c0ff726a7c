// Attack ranges and attack areas on the battle grid: whether a cell lies within a
// fighter's reach for the command being prepared, and whether it lies within the area of
// an attack made from an origin toward an aimed cell. Pure functions over cell
// coordinates: the caller hands in the few fighter values they read, so the rules stay
// apart from the battle record.
//
// Distances are Manhattan distances. Command kinds above 100 count as their value
// divided by 10, except where the unreduced kind is named (3 and 27 read the fighter's
// attack shape and area radius; 30 or 270 do not).
#pragma once

#include <cstdint>
#include <functional>

namespace qc {

// The fighter values the rules read (the battle record's fighter fields of those names).
struct RangeFighter {
    uint8_t AttackRange = 0;
    uint8_t AreaRadius = 0;
    int32_t AttackShape = 0;  // 0-12; other values select no shape
    int32_t Id = 0;           // NPC kind
    uint8_t TargetCellX = 0;  // the cell a large unit strikes at
    uint8_t TargetCellY = 0;
};

// Side kinds: 1 the first side's fighters, 2 and 4 the second side's (4 reads no area
// radius and no shape in the area rules); any other side reads no fighter.
constexpr int32_t kRangeSlots = 250;

// The fighter of side kind `side` at `slot` through `lookup`: the empty record for a side
// kind other than 1, 2 and 4; a slot outside 0..249 of those sides raises the range error.
RangeFighter FighterForRange(int32_t side, int32_t slot, const std::function<RangeFighter(int32_t side, int32_t slot)>& lookup);

int32_t ReducedCommandKind(int32_t commandKind);
int32_t FighterAttackRange(int32_t side, int32_t commandKind, const RangeFighter& f);
int32_t FighterAreaRadius(int32_t side, int32_t commandKind, const RangeFighter& f);
int64_t CellDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

bool OnMainDiagonal(int32_t n, int32_t x, int32_t y, int32_t cx, int32_t cy);
// Reaches r div 2 + 1 steps, not r.
bool OnAntiDiagonal(int32_t r, int32_t x, int32_t y, int32_t cx, int32_t cy);
bool OnRayThroughTarget(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t tx, int32_t ty);

// P = (x, y) the tested cell, O = (ox, oy) the origin, T = (tx, ty) the aimed cell; `f` is
// the fighter of `side` (FighterForRange).
bool InAttackRange(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t commandKind, int32_t side,
                   const RangeFighter& f);
bool InAttackArea(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t tx, int32_t ty, int32_t commandKind,
                  int32_t side, const RangeFighter& f);

}  // namespace qc
