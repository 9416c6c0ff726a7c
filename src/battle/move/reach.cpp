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
    // The sweep runs on a copy of the square (each cell's passability, step cost, distance
    // and, once counted, occupancy) framed by impassable cells, and writes the cells back at
    // the end: the same values as a sweep over the grid itself, which every cell of the
    // square starts afresh, without a look-up of the grid for every neighbour.
    struct ReachCell {
        uint8_t Passable = 0, StepCost = 0, Counted = 0;
        uint16_t Distance = 0;
        CellOccupancy Occupancy;
    };
    const int32_t stride = sq.c1 - sq.c0 + 3;
    std::vector<ReachCell> square(static_cast<size_t>(stride) * static_cast<size_t>(sq.r1 - sq.r0 + 3));
    ReachCell* const cells = square.data();
    auto index = [&sq, stride](int32_t y, int32_t x) {
        return static_cast<ptrdiff_t>(y - sq.r0 + 1) * stride + (x - sq.c0 + 1);
    };
    // Adds the cell's foreign occupancy (counted on its first change) to its distance.
    auto addForeign = [&f, camp](ReachCell& c, int32_t y, int32_t x) {
        if (!c.Counted) c.Occupancy = OccupancyOf(f, y, x, camp), c.Counted = 1;
        c.Distance = AddCapped(c.Distance, c.Occupancy.Foreign);
    };
    for (int32_t y = sq.r0; y <= sq.r1; ++y) {
        ReachCell* line = cells + index(y, sq.c0);
        for (int32_t x = sq.c0; x <= sq.c1; ++x, ++line) {
            const CellFlagWord& word = f.Flags(x, y);
            line->Passable = word.Passable, line->StepCost = word.StepCost, line->Distance = 99;
        }
    }
    for (int n = 0; n < 4; ++n) {
        const int32_t y = sq.R + kReachDr[n], x = sq.C + kReachDc[n];
        if (!sq.Has(y, x)) continue;
        ReachCell& c = cells[index(y, x)];
        if (!c.Passable) continue;
        c.Distance = mode == 1 ? 1 : c.StepCost;
        addForeign(c, y, x);
    }
    // A cell takes its distance from its neighbours in the order up, left, right, down:
    // the nearer ones (one ring in) as the sweep left them, the farther ones (one ring out)
    // as the start set them. Rows from the centre outward, and in each row the columns
    // from the centre outward, reach every cell after its nearer neighbours and before its
    // farther ones, as the sweep ring by ring does.
    const std::array<ptrdiff_t, 4> step = {-stride, -1, 1, stride};
    for (int32_t half = 0; half < 2; ++half) {
        const int32_t dy = half == 0 ? -1 : 1;
        const int32_t y0 = half == 0 ? std::min(sq.R, sq.r1) : std::max(sq.R + 1, sq.r0);
        for (int32_t y = y0; y >= sq.r0 && y <= sq.r1; y += dy)
            for (int32_t side = 0; side < 2; ++side) {
                const int32_t dx = side == 0 ? -1 : 1;
                const int32_t x0 = side == 0 ? std::min(sq.C, sq.c1) : std::max(sq.C + 1, sq.c0);
                for (int32_t x = x0; x >= sq.c0 && x <= sq.c1; x += dx) {
                    const int32_t k = sq.Ring(y, x);
                    if (k > r) break;
                    const ptrdiff_t at = index(y, x);
                    ReachCell& c = cells[at];
                    if (k < 2 || !c.Passable) continue;
                    int32_t u = c.Distance;
                    for (const ptrdiff_t d : step) {
                        const ReachCell& b = cells[at + d];
                        if (!b.Passable || !(b.Distance < u || u == 99)) continue;
                        c.Distance = mode == 1 ? 1 : CapDistance(b.Distance + c.StepCost);
                        // The occupancy does not change during the pass: counted once, its
                        // foreign part is added again on every later change.
                        addForeign(c, y, x);
                        u = b.Distance;
                    }
                }
            }
    }
    for (int32_t y = sq.r0; y <= sq.r1; ++y) {
        const ReachCell* line = cells + index(y, sq.c0);
        for (int32_t x = sq.c0; x <= sq.c1; ++x, ++line) {
            GridCell& c = f.Cell(x, y);
            c.StepDistance = line->Distance;
            if (line->Counted) c.OccupancyTotal = line->Occupancy.Total, c.ForeignOccupancy = line->Occupancy.Foreign;
        }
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
