#include "battle/move/reach.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "base/not_built.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/war_structures.h"

namespace qc {
namespace {

// The square of a pass: rows and columns within the radius, limited to 0..GridSize.
struct ReachSquare {
    int32_t r0, r1, c0, c1, R, C;
    bool Has(int32_t row, int32_t column) const { return row >= r0 && row <= r1 && column >= c0 && column <= c1; }
    int32_t Ring(int32_t row, int32_t column) const { return std::abs(row - R) + std::abs(column - C); }
};

// Calls fn(row, column) for every cell of ring k inside the square, in scan order (rows
// down, then columns across). Only the ring's cells are visited, so a pass over all its
// rings costs the square once, not once per ring. The order within a ring does not change
// a pass: a cell reads only cells of the rings before and after its own.
template <typename Fn>
void ForEachRingCell(const ReachSquare& sq, int32_t k, Fn&& fn) {
    for (int32_t y = std::max(sq.r0, sq.R - k); y <= std::min(sq.r1, sq.R + k); ++y) {
        const int32_t rest = k - std::abs(y - sq.R);
        const int32_t left = sq.C - rest, right = sq.C + rest;
        if (left >= sq.c0 && left <= sq.c1) fn(y, left);
        if (rest > 0 && right >= sq.c0 && right <= sq.c1) fn(y, right);
    }
}

ReachSquare SquareOf(const TJq_Fight& f, int32_t row, int32_t column, int32_t radius) {
    const int32_t g = f.GridSize;
    return {std::max(row - radius, 0), std::min(row + radius, g), std::max(column - radius, 0), std::min(column + radius, g), row, column};
}

// A sum stored in a 16-bit distance is capped at 65,535 (every value from 99 on means
// unreachable, so the cap changes no outcome and a crowded cell never ends the pass).
uint16_t CapDistance(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }

// The walk and jump passes work on a copy of their square framed by cells that cannot be
// entered. Per cell of the copy: its distance (kBlocked: cannot be entered), what a set
// adds to the neighbour taken (its step cost, or 1 in a jump, plus its foreign occupancy),
// its occupancy by all camps and by the others than the mover's, and whether it was set.
constexpr uint32_t kBlocked = 0xFFFFFFFFu;
// The mark of the last neighbour taken when that was 99: every neighbour that can be
// entered lies below it.
constexpr uint32_t kAfter99 = 0xFFFFFFFEu;

struct ReachCopy {
    uint32_t* Distance;
    uint32_t* Extra;
    uint16_t* Total;
    uint16_t* Foreign;
    uint8_t* Set;
};

// A neighbour is taken when it can be entered and lies below the last one taken, or the
// last one taken was 99 (at first, the cell's own 99): `last` holds the last one taken,
// or kAfter99 for 99, so a neighbour is taken when it lies below `last`.
inline void OfferReachNeighbour(uint32_t b, uint32_t& last) {
    const uint32_t mark = b == 99 ? kAfter99 : b;
    last = b < last ? mark : last;
}
// Sets a cell of ring 2 or more from its neighbours, taken in the order up, left, right,
// down. The first neighbour that can be entered is always taken; the cell gets the last
// one taken (in a walk; `walk` is all ones then, 0 in a jump) plus its extra, capped at
// 65,535 (capping after the step cost as well gives the same value). True when the cell
// was set.
inline bool SetReachCell(const ReachCopy& copy, ptrdiff_t at, ptrdiff_t stride, uint32_t walk) {
    uint32_t* const d = copy.Distance;
    const uint32_t up = d[at - stride], left = d[at - 1], right = d[at + 1], down = d[at + stride];
    if (d[at] == kBlocked || (up & left & right & down) == kBlocked) return false;
    uint32_t last = kAfter99;
    OfferReachNeighbour(up, last);
    OfferReachNeighbour(left, last);
    OfferReachNeighbour(right, last);
    OfferReachNeighbour(down, last);
    const uint32_t u = last == kAfter99 ? 99 : last;
    d[at] = std::min<uint32_t>((u & walk) + copy.Extra[at], 65535);
    copy.Set[at] = 1;
    return true;
}

// The rings 2..r of a pass, ring by ring outward. A ring's cells do not read each other,
// so each ring goes quarter by quarter along its four diagonal sides (a fixed step through
// the copy), from the cell on an axis on. `centre` is the centre's place in the copy
// (which may lie beyond the square), `stride` the copy's row length, `walk` as above. True
// when a cell was set.
bool SweepReachRings(const ReachCopy& copy, const ReachSquare& sq, ptrdiff_t stride, ptrdiff_t centre, int32_t r,
                     uint32_t walk) {
    bool anySet = false;
    // The four sides: the offset of a side's first cell in rows and columns per unit of
    // ring, and the step along the side in rows and columns.
    struct Side {
        int32_t firstRow, firstColumn, stepRow, stepColumn;
    };
    static constexpr Side kSides[4] = {{0, -1, -1, 1}, {-1, 0, 1, 1}, {0, 1, 1, -1}, {1, 0, -1, -1}};
    // The steps i (0..k-1) whose cell lies in the square: first + i * step within lo..hi.
    auto clip = [](int32_t first, int32_t step, int32_t lo, int32_t hi, int32_t& from, int32_t& to) {
        if (step > 0) from = std::max(from, lo - first), to = std::min(to, hi - first);
        else from = std::max(from, first - hi), to = std::min(to, first - lo);
    };
    for (int32_t k = 2; k <= r; ++k)
        for (const Side& side : kSides) {
            const int32_t y = sq.R + side.firstRow * k, x = sq.C + side.firstColumn * k;
            int32_t from = 0, to = k - 1;
            clip(y, side.stepRow, sq.r0, sq.r1, from, to);
            clip(x, side.stepColumn, sq.c0, sq.c1, from, to);
            if (from > to) continue;
            const ptrdiff_t step = side.stepRow * stride + side.stepColumn;
            ptrdiff_t at = centre + side.firstRow * k * stride + side.firstColumn * k + from * step;
            for (int32_t i = from; i <= to; ++i, at += step) anySet |= SetReachCell(copy, at, stride, walk);
        }
    return anySet;
}

// The row of counters of a camp that has none.
constexpr std::array<uint16_t, TJq_Fight::kGridMax + 2> kNoOccupancy{};

constexpr int32_t kReachDr[4] = {-1, 0, 0, 1};
constexpr int32_t kReachDc[4] = {0, -1, 1, 0};

bool IsSiegeKind(uint8_t k) { return k == 5 || k == 11 || k == 13 || k == 15; }

bool HasCampStructureAtCell(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp) {
    return HasCampStructureAt(f, row, column, camp);
}

// The cell's occupancy by all camps (capped at 65,535) and its part by camps other than
// `camp`.
struct CellOccupancy {
    uint16_t Total = 0, Foreign = 0;
};
CellOccupancy OccupancyOf(const TJq_Fight& f, int32_t row, int32_t column, uint8_t camp) {
    if (camp >= TJq_Fight::kCamps) throw RangeError();
    int64_t total = 0;
    for (int32_t k = 0; k <= f.MaxCamp && k < TJq_Fight::kCamps; ++k) total += f.Occupancy(column, row, k);
    total = std::min<int64_t>(total, 65535);
    const int64_t foreign = std::max<int64_t>(total - f.Occupancy(column, row, camp), 0);
    return {static_cast<uint16_t>(total), static_cast<uint16_t>(foreign)};
}

uint16_t AddCapped(uint16_t distance, uint16_t foreign) {
    return CapDistance(static_cast<int32_t>(std::min<int64_t>(int64_t{distance} + foreign, 65535)));
}

}  // namespace

void AddForeignOccupancy(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp) {
    const CellOccupancy o = OccupancyOf(f, row, column, camp);
    GridCell& c = f.Cell(column, row);
    c.OccupancyTotal = o.Total;
    c.ForeignOccupancy = o.Foreign;
    c.StepDistance = AddCapped(c.StepDistance, o.Foreign);
}

void ComputeReachableCells(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp, uint8_t mode, uint8_t radius) {
    int32_t r = 13;
    if (mode == 1) r = f.S1(0).JumpRange;
    else if (f.FightKind == 19) r = radius;
    f.Cell(column, row).StepDistance = 1;
    const ReachSquare sq = SquareOf(f, row, column, r);
    if (sq.r1 < sq.r0 || sq.c1 < sq.c0) return;
    // The square's far corner is its one cell that can lie off the grid: the same range
    // error as the look-up of that cell, before any cell is written.
    (void)f.Flags(sq.c1, sq.r1);
    // The pass runs on a copy of the square and writes the square back at the end: the
    // same values as a pass over the grid itself, which every cell of the square starts
    // afresh. A walk pass (radius 13) fits the copy on the stack.
    const int32_t stride = sq.c1 - sq.c0 + 3;
    const size_t count = static_cast<size_t>(stride) * static_cast<size_t>(sq.r1 - sq.r0 + 3);
    constexpr size_t kLocal = 31 * 31;
    std::array<uint32_t, kLocal> localDistance, localExtra;
    std::array<uint16_t, kLocal> localTotal, localForeign;
    std::array<uint8_t, kLocal> localSet;
    std::vector<uint32_t> bigDistance, bigExtra;
    std::vector<uint16_t> bigTotal, bigForeign;
    std::vector<uint8_t> bigSet;
    ReachCopy copy{localDistance.data(), localExtra.data(), localTotal.data(), localForeign.data(), localSet.data()};
    if (count > kLocal) {
        bigDistance.resize(count), bigExtra.resize(count), bigTotal.resize(count), bigForeign.resize(count), bigSet.resize(count);
        copy = {bigDistance.data(), bigExtra.data(), bigTotal.data(), bigForeign.data(), bigSet.data()};
    }
    // The place in the copy of row y's column 0 (which may lie before the copy's row).
    auto rowAt = [&sq, stride](int32_t y) { return static_cast<ptrdiff_t>(y - sq.r0 + 1) * stride - sq.c0 + 1; };
    // Only the cells within the radius can be set, so only they need their extra and
    // occupancy (which does not change during the pass), and only those one ring farther
    // are read as neighbours beside them; every other cell of the copy stays blocked. Only
    // the cells the pass sets get the occupancy written back. A camp off the counters is
    // the same range error as its look-up, raised once a cell is set.
    std::fill(copy.Distance, copy.Distance + count, kBlocked);
    const bool campOnCounters = camp < TJq_Fight::kCamps;
    const uint32_t moveCost = mode == 1 ? 1 : 0;
    // The camps counted in the total (up to the highest camp in use) that have counters.
    std::array<uint8_t, TJq_Fight::kCamps> countedCamps;
    int32_t counted = 0;
    const int32_t lastCamp = std::min<int32_t>(f.MaxCamp, TJq_Fight::kCamps - 1);
    for (int32_t k = 0; k <= lastCamp && campOnCounters; ++k)
        if (f.OccupancyRow(sq.r0, k)) countedCamps[static_cast<size_t>(counted++)] = static_cast<uint8_t>(k);
    std::array<uint32_t, TJq_Fight::kGridMax + 1> sum;
    for (int32_t y = sq.r0; y <= sq.r1; ++y) {
        const int32_t rest = r - std::abs(y - sq.R);
        const CellFlagWord* word = &f.Flags(0, y);
        const ptrdiff_t at = rowAt(y);
        // The cells one beyond the radius on either side (the ones within it follow).
        for (const int32_t x : {sq.C - rest - 1, sq.C + rest + 1})
            if (x >= sq.c0 && x <= sq.c1) copy.Distance[at + x] = word[x].Passable ? 99 : kBlocked;
        const int32_t x0 = std::max(sq.c0, sq.C - rest), x1 = std::min(sq.c1, sq.C + rest);
        if (x0 > x1) continue;
        const int32_t n = x1 - x0 + 1;
        const uint16_t* first = (counted ? f.OccupancyRow(y, countedCamps[0]) : kNoOccupancy.data()) + 1 + x0;
        for (int32_t i = 0; i < n; ++i) sum[static_cast<size_t>(i)] = first[i];
        for (int32_t j = 1; j < counted; ++j) {
            const uint16_t* counts = f.OccupancyRow(y, countedCamps[static_cast<size_t>(j)]) + 1 + x0;
            for (int32_t i = 0; i < n; ++i) sum[static_cast<size_t>(i)] += counts[i];
        }
        // One loop over the row for the five values of a cell: the rows are short, so
        // separate loops cost more in their set-up than in their work.
        const ptrdiff_t c = at + x0;
        uint32_t* const distance = copy.Distance + c;
        uint16_t* const total = copy.Total + c;
        uint16_t* const foreign = copy.Foreign + c;
        uint32_t* const extra = copy.Extra + c;
        uint8_t* const set = copy.Set + c;
        const CellFlagWord* w = word + x0;
        const uint16_t* ownRow = campOnCounters ? f.OccupancyRow(y, camp) : nullptr;
        const uint16_t* own = (ownRow ? ownRow : kNoOccupancy.data()) + 1 + x0;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t t = std::min<uint32_t>(sum[static_cast<size_t>(i)], 65535);
            const uint32_t o = own[i];
            const uint32_t g = t - (o < t ? o : t);  // no branch: foreign counts come and go
            total[i] = static_cast<uint16_t>(t);
            foreign[i] = static_cast<uint16_t>(g);
            extra[i] = (moveCost ? moveCost : uint32_t{w[i].StepCost}) + g;
            set[i] = 0;
            distance[i] = w[i].Passable ? 99 : kBlocked;
        }
    }
    bool anySet = false;
    for (int n = 0; n < 4; ++n) {
        const int32_t y = sq.R + kReachDr[n], x = sq.C + kReachDc[n];
        if (!sq.Has(y, x)) continue;
        const ptrdiff_t at = rowAt(y) + x;
        if (copy.Distance[at] == kBlocked) continue;
        copy.Distance[at] = std::min<uint32_t>(copy.Extra[at], 65535);
        copy.Set[at] = 1;
        anySet = true;
    }
    // Ring by ring outward, a cell takes its distance from its neighbours in the order up,
    // left, right, down: the nearer ones (one ring in) as set, the farther ones (one ring
    // out) as the start left them.
    anySet |= SweepReachRings(copy, sq, stride, rowAt(sq.R) + sq.C, r, mode == 1 ? 0u : 0xFFFFFFFFu);
    if (anySet && !campOnCounters) throw RangeError();
    for (int32_t y = sq.r0; y <= sq.r1; ++y) {
        GridCell* line = &f.Cell(0, y);
        const int32_t rest = r - std::abs(y - sq.R);
        const int32_t x0 = std::max(sq.c0, sq.C - rest), x1 = std::min(sq.c1, sq.C + rest);
        const ptrdiff_t at = rowAt(y);
        // The cells beyond the radius on either side (the centre may lie beyond the square).
        for (int32_t x = sq.c0; x < std::min(x0, sq.c1 + 1); ++x) line[x].StepDistance = 99;
        for (int32_t x = x0; x <= x1; ++x) {
            GridCell& g = line[x];
            const uint32_t d = copy.Distance[at + x];
            g.StepDistance = static_cast<uint16_t>(d == kBlocked ? 99 : d);
            if (copy.Set[at + x]) g.OccupancyTotal = copy.Total[at + x], g.ForeignOccupancy = copy.Foreign[at + x];
        }
        for (int32_t x = std::max(x1 + 1, sq.c0); x <= sq.c1; ++x) line[x].StepDistance = 99;
    }
}

void ComputeRangeCells(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp, uint8_t rangeKind, uint8_t radius) {
    int32_t r = radius;
    if (rangeKind == 3) {
        r = 2 * r;
        // The doubled radius is a byte.
        CheckRange(r, 0, 255);
    }
    f.Cell(column, row).RangeDistance = 1;
    const ReachSquare sq = SquareOf(f, row, column, r);
    for (int32_t y = sq.r0; y <= sq.r1; ++y)
        for (int32_t x = sq.c0; x <= sq.c1; ++x) {
            const CellFlagWord& w = f.Flags(x, y);
            if (!w.Passable) continue;
            GridCell& c = f.Cell(x, y);
            c.RangeDistance = 99;
            if (sq.Ring(y, x) == 1) {
                c.RangeDistance = w.StepCost;
                if (IsSiegeKind(f.FightKind) && HasCampStructureAtCell(f, y, x, camp)) c.RangeDistance = 100;
            }
        }
    for (int32_t k = 2; k <= r; ++k)
        ForEachRingCell(sq, k, [&](int32_t y, int32_t x) {
            const CellFlagWord& w = f.Flags(x, y);
            if (!w.Passable) return;
            GridCell& z = f.Cell(x, y);
            int32_t wv = z.RangeDistance;
            const bool offDiagonal = (row - y) != (column - x);
            // The neighbours in scan order: up, left, right, down. Of the diagonal
            // cells only (-1, -1) and (+1, +1) count; (-1, -1) comes before up in
            // the scan, (+1, +1) after down.
            auto diagonal = [&](int32_t ny, int32_t nx) {
                if (!sq.Has(ny, nx) || !f.Flags(nx, ny).Passable) return;
                if (sq.Ring(ny, nx) >= k || ny == row || nx == column) return;
                z.RangeDistance = CapDistance(f.Cell(nx, ny).RangeDistance + w.StepCost);
            };
            diagonal(y - 1, x - 1);
            for (int n = 0; n < 4; ++n) {
                const int32_t ny = y + kReachDr[n], nx = x + kReachDc[n];
                if (!sq.Has(ny, nx) || !f.Flags(nx, ny).Passable) continue;
                if (!(wv <= 99 || offDiagonal)) continue;
                const int32_t v = f.Cell(nx, ny).RangeDistance;
                if (v < wv || wv == 99) {
                    z.RangeDistance = CapDistance(v + w.StepCost);
                    wv = v;
                }
            }
            diagonal(y + 1, x + 1);
        });
}

void ComputeRingDistances(TJq_Fight& f, int32_t row, int32_t column, uint8_t radius) {
    f.Cell(column, row).RangeDistance = 1;
    const ReachSquare sq = SquareOf(f, row, column, radius);
    for (int32_t y = sq.r0; y <= sq.r1; ++y)
        for (int32_t x = sq.c0; x <= sq.c1; ++x) {
            if (!f.Flags(x, y).Passable) continue;
            f.Cell(x, y).RangeDistance = sq.Ring(y, x) == 1 ? 1 : 99;
        }
    for (int32_t k = 2; k <= radius; ++k)
        ForEachRingCell(sq, k, [&](int32_t y, int32_t x) {
            if (!f.Flags(x, y).Passable) return;
            GridCell& c = f.Cell(x, y);
            int32_t r = c.RangeDistance;
            for (int n = 0; n < 4; ++n) {
                const int32_t ny = y + kReachDr[n], nx = x + kReachDc[n];
                if (!sq.Has(ny, nx) || !f.Flags(nx, ny).Passable) continue;
                const int32_t v = f.Cell(nx, ny).RangeDistance;
                if (v < r || r == 99) {
                    c.RangeDistance = CapDistance(v + 1);
                    r = v;
                }
            }
        });
}

}  // namespace qc
