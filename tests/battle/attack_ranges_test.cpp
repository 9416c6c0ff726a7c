// Attack ranges and areas as whole cell sets: for every shape, reach, area radius, side
// kind and command kind, the cells the predicates accept over a grid equal the cells that
// an enumeration written from the rule tables lists (walking lines, diagonals and
// diamonds outward from the origin or the aimed cell).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "battle/attack_ranges.h"

namespace qc::test {
namespace {

using RangeCell = std::pair<int32_t, int32_t>;
using RangeCells = std::set<RangeCell>;

// The actual sets are collected over this grid alone, so a listed cell outside it would make a
// comparison fail. With origin (20, 20) and reach up to 7 the shapes stay within 13..27, and the
// farthest cells come from the radius-2 diamond round (30, 9), which reaches x 32 and y 7. Widen
// the grid before testing larger reaches.
constexpr int32_t kRgLo = 4, kRgHi = 36;  // the grid the predicates are asked over
constexpr int32_t kRgOx = 20, kRgOy = 20;

// Cells at Manhattan distance at most r: column dx leaves r - |dx| steps for dy, so r 2 gives 1 +
// 3 + 5 + 3 + 1 = 13 cells. An r of 0 gives the centre alone.
void RgDiamond(RangeCells& s, int32_t cx, int32_t cy, int32_t r) {
    for (int32_t dx = -r; dx <= r; ++dx)
        for (int32_t dy = -(r - std::abs(dx)); dy <= r - std::abs(dx); ++dy) s.insert({cx + dx, cy + dy});
}
// The centre is inserted before the loop, so r 0 still yields one cell; r 3 yields 1 + 4 * 3 = 13.
void RgCross(RangeCells& s, int32_t cx, int32_t cy, int32_t r) {
    s.insert({cx, cy});
    for (int32_t i = 1; i <= r; ++i)
        for (RangeCell c : {RangeCell{cx + i, cy}, {cx - i, cy}, {cx, cy + i}, {cx, cy - i}}) s.insert(c);
}
// The centre is left out; the callers get it from RgCross. The n counts diagonal steps, so the end
// cell lies at Manhattan distance 2n.
void RgMainDiagonal(RangeCells& s, int32_t cx, int32_t cy, int32_t n) {
    for (int32_t i = 1; i <= n; ++i) {
        s.insert({cx - i, cy - i});
        s.insert({cx + i, cy + i});
    }
}
// This diagonal runs r / 2 + 1 steps in whole-number division, not r: r 4 gives 3 steps, r 7 gives
// 4. Even r 0 gives one step, so (19, 21) and (21, 19) belong to the set then.
void RgAntiDiagonal(RangeCells& s, int32_t cx, int32_t cy, int32_t r) {
    for (int32_t i = 1; i <= r / 2 + 1; ++i) {
        s.insert({cx - i, cy + i});
        s.insert({cx + i, cy - i});
    }
}
int32_t RgDist(RangeCell a, RangeCell b) { return std::abs(a.first - b.first) + std::abs(a.second - b.second); }

// One combination of inputs. The origin is not part of it, being fixed at (kRgOx, kRgOy), and the
// target matters to the area rule alone.
struct RgCase {
    int32_t side, command;
    RangeFighter f;
    RangeCell target;
};

// The reduced kind and the values of both rules, read again from the tables.
int32_t RgK(int32_t command) { return command > 100 ? command / 10 : command; }
bool RgInList(int32_t k, std::initializer_list<int32_t> list) {
    for (int32_t v : list)
        if (v == k) return true;
    return false;
}
// Kind 2 has reach 2 whatever the side and fighter. The other listed kinds take the fighter's
// AttackRange for sides 1, 2 and 4 and 0 for another side. The reduced kind decides, so command
// 270 reads the reach as 27 does, while 30 is not above 100, stays 30 and gets 0.
int32_t RgRange(const RgCase& c) {
    const int32_t k = RgK(c.command);
    const int32_t v = RgInList(c.side, {1, 2, 4}) ? c.f.AttackRange : 0;
    return k == 2 ? 2 : RgInList(k, {3, 4, 5, 6, 17, 19, 20, 27}) ? v : 0;
}

// Cells at distance at most 2 from O on one of the four lines x = ox +- 1, y = oy +- 1.
void RgAdjacency(RangeCells& s, const RgCase& c, int32_t area, int32_t shape) {
    // The area and shape passed in are already zeroed for commands that read neither, so 270 stops
    // here on area < 1.
    if (c.side != 2 || c.f.Id == 38179 || area < 1 || shape == 4 || shape == 5) return;
    RangeCells near;
    // Of the 13 cells of this diamond the origin and the four cells two steps straight away lie on
    // none of the lines, so what is added is the eight neighbours of O.
    RgDiamond(near, kRgOx, kRgOy, 2);
    for (RangeCell p : near)
        if (p.first == kRgOx - 1 || p.first == kRgOx + 1 || p.second == kRgOy - 1 || p.second == kRgOy + 1) s.insert(p);
}

RangeCells RgShape369(int32_t shape, int32_t r) {
    RangeCells s;
    // Whole-number halves: r 7 gives half 3 and reven 6, r 4 gives half 2 and reven 4, and r 1
    // gives half 0 and keeps reven 1.
    const int32_t half = r / 2, reven = (r > 1 && r % 2 == 1) ? r - 1 : r;
    if (shape == 3 || shape == 9) {
        RgCross(s, kRgOx, kRgOy, r);
        RgMainDiagonal(s, kRgOx, kRgOy, r);
        if (shape == 9) RgAntiDiagonal(s, kRgOx, kRgOy, r);
    } else if (shape == 6) {
        // The four lines at +-half within Reven, and the ring lines at +-1 within 2.
        RangeCells d;
        // For r 7 these are the lines three cells from O, cut at distance 6. For r 1 half is 0, so
        // the lines run through O and give it and its four neighbours.
        RgDiamond(d, kRgOx, kRgOy, reven);
        for (RangeCell p : d)
            if (std::abs(p.first - kRgOx) == half || std::abs(p.second - kRgOy) == half) s.insert(p);
        RangeCells near;
        // The ring does not depend on r: with r 0 the shape still has nine cells, the origin and
        // its eight neighbours.
        RgDiamond(near, kRgOx, kRgOy, 2);
        for (RangeCell p : near)
            if (std::abs(p.first - kRgOx) == 1 || std::abs(p.second - kRgOy) == 1) s.insert(p);
    } else if (shape == 7) {
        // With r 1 half is 0 and the square below would shrink to the origin, so this reach is
        // listed as a diamond of five cells instead.
        if (r == 1) {
            RgDiamond(s, kRgOx, kRgOy, reven);
        } else {
            // For r 5 half is 2 and reven 4, so the corners at distance 4 still count and the 5 x
            // 5 square is whole; r 4 gives the same 25 cells.
            for (int32_t x = kRgOx - half; x <= kRgOx + half; ++x)
                for (int32_t y = kRgOy - half; y <= kRgOy + half; ++y)
                    if (RgDist({x, y}, {kRgOx, kRgOy}) <= reven) s.insert({x, y});
        }
    }
    return s;
}

RangeCells RgExpectedRange(const RgCase& c) {
    RangeCells s;
    const int32_t k = RgK(c.command), r = RgRange(c);
    // These kinds depend on the reach and not on the fighter's shape. Kinds 3 and 27 are absent
    // because the shape decides for them further down.
    if (RgInList(k, {2, 4, 5, 6, 17, 19, 20})) {
        if (k == 2) {
            // Here r is 2, so the square runs one cell each way and its corners, at distance 2,
            // are kept: nine cells rather than the 13 of a diamond.
            for (int32_t x = kRgOx - r / 2; x <= kRgOx + r / 2; ++x)
                for (int32_t y = kRgOy - r / 2; y <= kRgOy + r / 2; ++y)
                    if (RgDist({x, y}, {kRgOx, kRgOy}) <= r) s.insert({x, y});
        } else {
            RgDiamond(s, kRgOx, kRgOy, r);
        }
    }
    // Kinds in neither group, such as 0, 21 and 30, leave with an empty set: not even the origin
    // is in range.
    if (k != 3 && k != 27) return s;
    // The test is on the unreduced command. 270 therefore has the reach of kind 27 but shape 0 and
    // area 0, which makes its range a plain diamond.
    const bool reads = (c.command == 3 || c.command == 27) && RgInList(c.side, {1, 2, 4});
    const int32_t area = reads ? c.f.AreaRadius : 0, shape = reads ? c.f.AttackShape : 0;
    RgAdjacency(s, c, area, shape);
    // Shapes -1 and 13 stand in none of the lists, so they keep just the neighbours added above
    // for side 2, or nothing.
    if (RgInList(shape, {0, 4, 5, 8, 10, 11, 12})) RgDiamond(s, kRgOx, kRgOy, r);
    if (shape == 1 || shape == 2) RgCross(s, kRgOx, kRgOy, r);
    if (RgInList(shape, {3, 6, 7, 9}))
        for (RangeCell p : RgShape369(shape, r)) s.insert(p);
    return s;
}

RangeCells RgExpectedArea(const RgCase& c) {
    RangeCells s;
    const int32_t k = RgK(c.command), r = RgRange(c);
    const RangeCell t = c.target;
    if (RgInList(k, {2, 4, 5, 6, 17, 19, 20})) {
        // Kind 2 passes the outer list but not this inner one, so its area is the origin alone.
        // Side 4 also gets radius 0, though its reach is read.
        const int32_t radius = RgInList(c.side, {1, 2}) && RgInList(k, {3, 4, 5, 6, 17, 19, 20, 27}) ? c.f.AreaRadius : 0;
        RgDiamond(s, kRgOx, kRgOy, radius);
    }
    // This comes before the return for other kinds, so these ids get the diamond round their own
    // target cell even with command 0 or 21.
    if (c.side == 2 && c.f.Id >= 50001 && c.f.Id <= 50005) RgDiamond(s, c.f.TargetCellX, c.f.TargetCellY, 2);
    if (k != 3 && k != 27) return s;
    // Side 4 is missing here, unlike in the range rule: with command 3 it falls to shape 0 and its
    // area is the full reach diamond, whatever shape the fighter has.
    const bool reads = (c.command == 3 || c.command == 27) && RgInList(c.side, {1, 2});
    const int32_t area = reads ? c.f.AreaRadius : 0, shape = reads ? c.f.AttackShape : 0;
    RgAdjacency(s, c, area, shape);
    RangeCells reach;
    RgDiamond(reach, kRgOx, kRgOy, r);
    RangeCells aroundT;
    RgDiamond(aroundT, t.first, t.second, 2);
    switch (shape) {
        case 0: s.insert(reach.begin(), reach.end()); break;
        case 1:
            // Beyond O on T's side, along T's column or row.
            for (int32_t i = 1; i <= r; ++i) {
                // T gives the direction and r the length: T (20, 26) with r 2 lists (20, 21) and
                // (20, 22), not O and not T. An aimed cell on neither line, such as (23, 21), adds
                // nothing.
                if (t.first == kRgOx && t.second != kRgOy) s.insert({kRgOx, kRgOy + (t.second > kRgOy ? i : -i)});
                if (t.second == kRgOy && t.first != kRgOx) s.insert({kRgOx + (t.first > kRgOx ? i : -i), kRgOy});
            }
            break;
        case 2: RgCross(s, kRgOx, kRgOy, r); break;
        case 4:
        case 5: {
            // The overlap of two diamonds, empty when T is farther from O than r + area: T (20,
            // 26) with r 2 and area 3 is 6 away against 5.
            RangeCells aroundArea;
            RgDiamond(aroundArea, t.first, t.second, area);
            for (RangeCell p : aroundArea)
                if (reach.count(p)) s.insert(p);
            break;
        }
        case 8: {
            // The radius is capped at 1, so area 3 lists the same 3 x 3 square as area 1, and area
            // 0 lists T alone. The reach does not cut it.
            const int32_t e = area <= 1 ? area : 1;
            for (int32_t x = t.first - e; x <= t.first + e; ++x)
                for (int32_t y = t.second - e; y <= t.second + e; ++y) s.insert({x, y});
            break;
        }
        case 10:
            // The radius is 2 whatever AreaRadius holds. T (23, 21) is 4 away from O, so with r 2
            // just (22, 20) and (21, 21) are near enough to both.
            for (RangeCell p : aroundT)
                if (reach.count(p)) s.insert(p);
            break;
        case 11:
            // Listed without a look at the reach, so T counts even when it is out of range; shape
            // 12 below does cut its cells by the reach.
            for (RangeCell p : {t, RangeCell{t.first - 1, t.second - 1}, {t.first + 1, t.second + 1},
                                {t.first - 1, t.second + 1}, {t.first + 1, t.second - 1}})
                s.insert(p);
            break;
        case 12:
            // T, its four diagonal neighbours and the four cells two steps straight away.
            for (RangeCell p : {t, RangeCell{t.first - 1, t.second - 1}, {t.first + 1, t.second + 1},
                                {t.first - 1, t.second + 1}, {t.first + 1, t.second - 1}, {t.first + 2, t.second},
                                {t.first - 2, t.second}, {t.first, t.second + 2}, {t.first, t.second - 2}})
                if (reach.count(p)) s.insert(p);
            break;
        case 3:
        case 6:
        case 7:
        case 9:
            // Same set as the range rule gives for these shapes; the aimed cell plays no part.
            for (RangeCell p : RgShape369(shape, r)) s.insert(p);
            break;
        default: break;
    }
    return s;
}

RangeCells RgActualRange(const RgCase& c) {
    RangeCells s;
    for (int32_t x = kRgLo; x <= kRgHi; ++x)
        for (int32_t y = kRgLo; y <= kRgHi; ++y)
            if (InAttackRange(x, y, kRgOx, kRgOy, c.command, c.side, c.f)) s.insert({x, y});
    return s;
}

RangeCells RgActualArea(const RgCase& c) {
    RangeCells s;
    for (int32_t x = kRgLo; x <= kRgHi; ++x)
        for (int32_t y = kRgLo; y <= kRgHi; ++y)
            if (InAttackArea(x, y, kRgOx, kRgOy, c.target.first, c.target.second, c.command, c.side, c.f))
                s.insert({x, y});
    return s;
}

// Side, shape, reach, area, id, command and aimed cell are crossed in full, except where a value
// cannot matter. Reading stops at the first mismatch, so one failure names one case.
TEST(AttackRangesTest, EveryShapeReachAreaSideAndCommandKindAsWholeCellSets) {
    // Kinds of each list and outside them, reduced and unreduced; aimed cells on O's column
    // and row (both sides) and off them.
    const std::vector<int32_t> commands{0, 2, 3, 5, 17, 21, 27, 30, 170, 270};
    // The first entry lies off both lines of O and has a second role: it stands in for the rest
    // wherever the aimed cell is irrelevant.
    const std::vector<RangeCell> targets{{23, 21}, {20, 26}, {20, 15}, {13, 20}, {21, 21}};
    int64_t compared = 0;
    for (int32_t side : {1, 2, 4, 3}) {
        for (int32_t shape = -1; shape <= 13; ++shape) {
            const bool aims = shape == 1 || shape == 4 || shape == 5 || shape == 8 || shape >= 10;
            for (int32_t r : {0, 1, 2, 3, 4, 7}) {
                for (int32_t area : {0, 1, 3}) {
                    for (int32_t id : {1, 38179, 50003}) {
                        // The special ids change the rules for side 2 alone: 38179 drops the
                        // neighbours and 50003 adds the diamond round the target cell.
                        if (id != 1 && side != 2) continue;
                        for (int32_t command : commands) {
                            for (RangeCell t : targets) {
                                if (!aims && t != targets[0]) continue;
                                RgCase c{side, command, {}, t};
                                c.f.AttackRange = static_cast<uint8_t>(r);
                                c.f.AreaRadius = static_cast<uint8_t>(area);
                                c.f.AttackShape = shape;
                                c.f.Id = id;
                                // The diamond round (30, 9) covers x 28 to 32, beyond x 27 where
                                // the other listed cells end, so its cells cannot be hidden by
                                // another rule's.
                                c.f.TargetCellX = 30;
                                c.f.TargetCellY = 9;
                                const bool areaMatches = RgActualArea(c) == RgExpectedArea(c);
                                EXPECT_TRUE(areaMatches) << "area side " << side << " shape " << shape << " r " << r
                                                         << " area " << area << " id " << id << " command " << command
                                                         << " target " << t.first << "," << t.second;
                                // InAttackRange takes no aimed cell, so one comparison per case is
                                // enough.
                                if (t == targets[0]) {
                                    const bool rangeMatches = RgActualRange(c) == RgExpectedRange(c);
                                    EXPECT_TRUE(rangeMatches) << "range side " << side << " shape " << shape << " r "
                                                              << r << " area " << area << " id " << id << " command "
                                                              << command;
                                    if (!rangeMatches) return;
                                }
                                if (!areaMatches) return;
                                ++compared;
                            }
                        }
                    }
                }
            }
        }
    }
    // Guards against loops that skip everything and pass without a comparison.
    EXPECT_GT(compared, 0);
}

TEST(AttackRangesTest, TheRuleBooksOwnExamples) {
    RangeFighter f;
    f.AttackRange = 3;
    f.AttackShape = 3;
    // Command kind 2: the origin and its eight neighbours; its area is the origin only.
    for (int32_t x = 8; x <= 12; ++x)
        for (int32_t y = 8; y <= 12; ++y) {
            const bool inner = std::abs(x - 10) <= 1 && std::abs(y - 10) <= 1;
            EXPECT_EQ(InAttackRange(x, y, 10, 10, 2, 1, f), inner) << x << "," << y;
            EXPECT_EQ(InAttackArea(x, y, 10, 10, 10, 10, 2, 1, f), x == 10 && y == 10);
        }
    // Shape 3, R 3.
    EXPECT_TRUE(InAttackRange(13, 10, 10, 10, 3, 1, f));
    EXPECT_TRUE(InAttackRange(10, 7, 10, 10, 3, 1, f));
    // Three diagonal steps count although the Manhattan distance is 6; the opposite diagonal in
    // the last check belongs to shape 9, not 3.
    EXPECT_TRUE(InAttackRange(13, 13, 10, 10, 3, 1, f));
    EXPECT_FALSE(InAttackRange(7, 13, 10, 10, 3, 1, f));
    // Shape 9, R 4: the anti-diagonal reaches 3 steps.
    f.AttackRange = 4;
    f.AttackShape = 9;
    EXPECT_TRUE(InAttackRange(7, 13, 10, 10, 3, 1, f));
    EXPECT_FALSE(InAttackRange(6, 14, 10, 10, 3, 1, f));
    // Shape 7: R 5 the 5 x 5 square, R 1 the origin and its four neighbours.
    f.AttackShape = 7;
    f.AttackRange = 5;
    int n = 0;
    for (int32_t x = 0; x <= 20; ++x)
        for (int32_t y = 0; y <= 20; ++y) n += InAttackRange(x, y, 10, 10, 3, 1, f) ? 1 : 0;
    EXPECT_EQ(n, 25);
    // Command 170 acts as 17; 270 reduces to 27 but reads no shape (shape 0 = diamond).
    f.AttackShape = 1;
    // (11, 11) is two steps from the origin but off its column and row, so with R 2 a diamond
    // holds it and the cross of shape 1 does not.
    f.AttackRange = 2;
    EXPECT_EQ(InAttackRange(11, 11, 10, 10, 170, 1, f), InAttackRange(11, 11, 10, 10, 17, 1, f));
    EXPECT_TRUE(InAttackRange(11, 11, 10, 10, 270, 1, f));
    EXPECT_FALSE(InAttackRange(11, 11, 10, 10, 27, 1, f));
    // Shape 11 around (20, 20).
    f.AttackShape = 11;
    // The aimed cell is 4 away from (18, 18) while the reach is 2, so these also show that shape
    // 11 is not cut by the reach.
    for (RangeCell p : {RangeCell{19, 19}, {21, 21}, {19, 21}, {21, 19}, {20, 20}})
        EXPECT_TRUE(InAttackArea(p.first, p.second, 18, 18, 20, 20, 3, 1, f));
    EXPECT_FALSE(InAttackArea(20, 21, 18, 18, 20, 20, 3, 1, f));
    // Another side kind: range 0, only the origin.
    EXPECT_TRUE(InAttackRange(10, 10, 10, 10, 4, 7, f));
    EXPECT_FALSE(InAttackRange(11, 10, 10, 10, 4, 7, f));
}

// Slots 0 to 249 are valid for sides 1, 2 and 4. The lookup returns the slot as AttackRange, which
// shows the slot it was asked for, and counts its calls, so the final count of 1 proves that
// refused slots and other sides do not reach it.
TEST(AttackRangesTest, FighterLookupChecksTheSlotOfTheThreeSides) {
    int calls = 0;
    auto lookup = [&](int32_t, int32_t slot) {
        ++calls;
        RangeFighter f;
        f.AttackRange = static_cast<uint8_t>(slot);
        return f;
    };
    EXPECT_EQ(FighterForRange(2, 249, lookup).AttackRange, 249);
    EXPECT_THROW(FighterForRange(1, 250, lookup), RangeError);
    EXPECT_THROW(FighterForRange(4, -1, lookup), RangeError);
    EXPECT_EQ(FighterForRange(3, 9999, lookup).AttackRange, 0);  // no fighter read
    EXPECT_EQ(calls, 1);
    // Extreme coordinates compute without wrapping.
    RangeFighter f;
    f.AttackRange = 255;
    // The true differences are 2^32 - 1. In 32 bits they would wrap to a distance of 1 per axis,
    // well inside reach 255, and the cell would be accepted.
    EXPECT_FALSE(InAttackRange(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 4, 1, f));
    EXPECT_FALSE(InAttackArea(INT32_MIN, 0, INT32_MAX, 0, 0, 0, 3, 1, f));
    EXPECT_FALSE(OnMainDiagonal(255, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
}

}  // namespace
}  // namespace qc::test
