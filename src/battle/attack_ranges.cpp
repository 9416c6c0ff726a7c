/*
 * Decides, cell by cell, whether a command reaches a cell and whether an attack aimed at a target
 * covers it. InAttackRange and InAttackArea both start from RangeCommonValues, which gathers the
 * reduced kind, range and shape, and then accept a cell if plain distance, the neighbour rule of
 * RangeAdjacent or the shape switch accepts it. Shapes 3, 6, 7 and 9 go through RangeShapeHit in
 * both, so a change there alters reach and area together. No state is kept between calls.
 */
#include "battle/attack_ranges.h"

#include <cstdlib>

#include "base/errors.h"

namespace qc {

namespace {

bool RangeSideReadsFighter(int32_t side) { return side == 1 || side == 2 || side == 4; }

// The command kinds whose range is the fighter's own and that cover cells by distance.
bool RangeKindUsesFighterRange(int32_t k) {
    return k == 3 || k == 4 || k == 5 || k == 6 || k == 17 || k == 19 || k == 20 || k == 27;
}
// Kind 2 is listed here although its range is fixed rather than the fighter's; 3 and 27 are absent
// because their shape decides instead.
bool RangeKindCoversByDistance(int32_t k) {
    return k == 2 || k == 4 || k == 5 || k == 6 || k == 17 || k == 19 || k == 20;
}

struct RangeCommon {
    int64_t r = 0, half = 0, reven = 0, area = 0;
    int32_t shape = 0;
    int32_t k = 0;
};

RangeCommon RangeCommonValues(int32_t commandKind, int32_t side, const RangeFighter& f, bool areaRules) {
    RangeCommon c;
    c.k = ReducedCommandKind(commandKind);
    c.r = FighterAttackRange(side, commandKind, f);
    c.half = c.r / 2;
    // For r above 1 this equals 2 * half, the Manhattan distance to the corner of a square
    // reaching half cells each way: r = 5 gives half 2 and reven 4. With r = 1, half is 0 but
    // reven stays 1.
    c.reven = (c.r > 1 && c.r % 2 == 1) ? c.r - 1 : c.r;
    const bool readsShape = areaRules ? (side == 1 || side == 2) : RangeSideReadsFighter(side);
    // Tests the unreduced kind: 270 reduces to 27 and enters the shape switches, but keeps shape 0
    // and area 0 here, so it is judged by distance alone.
    if ((commandKind == 3 || commandKind == 27) && readsShape) {
        c.area = f.AreaRadius;
        c.shape = f.AttackShape;
    }
    return c;
}

// The distance limit and the offset of exactly 1 together leave the eight neighbours of the
// origin: (1, 1) passes, while (2, 0) and the origin itself fail.
bool RangeAdjacent(const RangeCommon& c, int32_t side, const RangeFighter& f, int64_t dx, int64_t dy) {
    return side == 2 && f.Id != 38179 && c.area >= 1 && c.shape != 4 && c.shape != 5 && std::llabs(dx) + std::llabs(dy) <= 2 &&
           (dx == -1 || dy == -1 || dx == 1 || dy == 1);
}

// The shapes that the area rules take over from the range rules.
bool RangeShapeHit(int32_t shape, const RangeCommon& c, int32_t x, int32_t y, int32_t ox, int32_t oy, int64_t d,
                   bool& hit) {
    const int64_t dx = int64_t{x} - ox, dy = int64_t{y} - oy;
    const bool straight = dx == 0 || dy == 0;
    const int32_t r32 = static_cast<int32_t>(c.r);
    switch (shape) {
        // Diagonals count steps, not Manhattan distance: with r = 3 the cell at offset (3, 3) is
        // hit although d is 6.
        case 3: hit = (straight && d <= c.r) || OnMainDiagonal(r32, x, y, ox, oy); return true;
        // The outline of a square plus the eight neighbours: r = 5 marks the border of the 5 by 5
        // square, and the neighbours are hit whatever r is.
        case 6:
            hit = (d <= c.reven && (dx == -c.half || dy == -c.half || dx == c.half || dy == c.half)) ||
                  (d <= 2 && (dx == -1 || dy == -1 || dx == 1 || dy == 1));
            return true;
        case 7:
            // A filled square, 5 by 5 for r = 4 or 5; r = 1 skips the square test and gives the
            // origin and its four straight neighbours.
            hit = d <= c.reven && (c.r == 1 || (std::llabs(dx) <= c.half && std::llabs(dy) <= c.half));
            return true;
        case 9:
            hit = (straight && d <= c.r) || OnMainDiagonal(r32, x, y, ox, oy) || OnAntiDiagonal(r32, x, y, ox, oy);
            return true;
        default: return false;
    }
}

}  // namespace

RangeFighter FighterForRange(int32_t side, int32_t slot,
                             const std::function<RangeFighter(int32_t side, int32_t slot)>& lookup) {
    if (!RangeSideReadsFighter(side)) return {};
    CheckRange(slot, 0, kRangeSlots - 1);
    return lookup ? lookup(side, slot) : RangeFighter{};
}

int32_t ReducedCommandKind(int32_t commandKind) { return commandKind > 100 ? commandKind / 10 : commandKind; }

int32_t FighterAttackRange(int32_t side, int32_t commandKind, const RangeFighter& f) {
    const int32_t v = RangeSideReadsFighter(side) ? f.AttackRange : 0;
    const int32_t k = ReducedCommandKind(commandKind);
    if (k == 2) return 2;
    return RangeKindUsesFighterRange(k) ? v : 0;
}

int32_t FighterAreaRadius(int32_t side, int32_t commandKind, const RangeFighter& f) {
    // Side 4 gets radius 0, so its distance-covering commands have an area of just the origin
    // cell.
    const int32_t v = (side == 1 || side == 2) ? f.AreaRadius : 0;
    return RangeKindUsesFighterRange(ReducedCommandKind(commandKind)) ? v : 0;
}

int64_t CellDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) { return std::llabs(x1 - x2) + std::llabs(y1 - y2); }

bool OnMainDiagonal(int32_t n, int32_t x, int32_t y, int32_t cx, int32_t cy) {
    // Widened before subtracting so that distant coordinates cannot overflow 32 bits.
    const int64_t dx = int64_t{x} - cx, dy = int64_t{y} - cy;
    return dx == dy && dx != 0 && std::llabs(dx) <= n;
}

bool OnAntiDiagonal(int32_t r, int32_t x, int32_t y, int32_t cx, int32_t cy) {
    const int64_t dx = int64_t{x} - cx, dy = int64_t{y} - cy;
    return dx == -dy && dx != 0 && std::llabs(dx) <= int64_t{r} / 2 + 1;
}

bool OnRayThroughTarget(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t tx, int32_t ty) {
    // Cells beyond the target count too: from (5, 5) toward (5, 8), both (5, 6) and (5, 12) lie on
    // the ray and (5, 4) does not. A target on the origin or off both axes gives no ray.
    if (x == ox && ox == tx) return (oy < ty && oy < y) || (oy > ty && oy > y);
    if (y == oy && oy == ty) return (ox < tx && ox < x) || (ox > tx && ox > x);
    return false;
}

bool InAttackRange(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t commandKind, int32_t side,
                   const RangeFighter& f) {
    const RangeCommon c = RangeCommonValues(commandKind, side, f, false);
    const int64_t dx = int64_t{x} - ox, dy = int64_t{y} - oy;
    const int64_t d = std::llabs(dx) + std::llabs(dy);
    bool result = RangeKindCoversByDistance(c.k) && d <= c.r;
    // With range 2 and half 1 this trims the diamond to the 3 by 3 block around the origin.
    if (c.k == 2 && (std::llabs(dx) > c.half || std::llabs(dy) > c.half)) result = false;
    if (c.k != 3 && c.k != 27) return result;
    if (RangeAdjacent(c, side, f, dx, dy)) result = true;
    bool hit = false;
    switch (c.shape) {
        case 0:
        case 4:
        case 5:
        case 8:
        case 10:
        case 11:
        case 12: hit = d <= c.r; break;
        case 1:
        case 2: hit = d <= c.r && (dx == 0 || dy == 0); break;
        default: RangeShapeHit(c.shape, c, x, y, ox, oy, d, hit); break;
    }
    return result || hit;
}

bool InAttackArea(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t tx, int32_t ty, int32_t commandKind,
                  int32_t side, const RangeFighter& f) {
    const RangeCommon c = RangeCommonValues(commandKind, side, f, true);
    const int64_t dx = int64_t{x} - ox, dy = int64_t{y} - oy;
    const int64_t d = std::llabs(dx) + std::llabs(dy);
    bool result = RangeKindCoversByDistance(c.k) && d <= FighterAreaRadius(side, commandKind, f);
    // Comes before the kind test below, so these units cover the cells around their struck cell
    // with every command kind.
    if (side == 2 && f.Id >= 50001 && f.Id <= 50005 && CellDistance(x, y, f.TargetCellX, f.TargetCellY) <= 2)
        result = true;
    if (c.k != 3 && c.k != 27) return result;
    if (RangeAdjacent(c, side, f, dx, dy)) result = true;
    const int64_t tdx = int64_t{x} - tx, tdy = int64_t{y} - ty;
    const int64_t dt = std::llabs(tdx) + std::llabs(tdy);
    const bool sameParity = (tdx + tdy) % 2 == 0;
    bool hit = false;
    switch (c.shape) {
        case 0: hit = d <= c.r; break;
        case 1: hit = d <= c.r && OnRayThroughTarget(x, y, ox, oy, tx, ty); break;
        case 2: hit = d <= c.r && (dx == 0 || dy == 0); break;
        case 4:
        case 5: hit = d <= c.r && dt <= c.area; break;
        case 8: {
            // Radius 0 covers just the aimed cell, and any larger radius the 3 by 3 block around
            // it; the attack range is not checked here.
            const int64_t e = c.area <= 1 ? c.area : 1;
            hit = dt <= 2 && std::llabs(tdx) <= e && std::llabs(tdy) <= e;
            break;
        }
        case 10: hit = d <= c.r && dt <= 2; break;
        // Even parity leaves the aimed cell and its four diagonal neighbours.
        case 11: hit = dt <= 2 && std::llabs(tdx) <= 1 && std::llabs(tdy) <= 1 && sameParity; break;
        // Adds to that pattern the four cells two straight steps from the target, but drops
        // whatever lies beyond the range from the origin.
        case 12: hit = d <= c.r && dt <= 2 && sameParity; break;
        default: RangeShapeHit(c.shape, c, x, y, ox, oy, d, hit); break;
    }
    return result || hit;
}

}  // namespace qc
