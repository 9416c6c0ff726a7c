#include "battle/move/reach.h"

#include <algorithm>
#include <cstdlib>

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

}  // namespace

void AddForeignOccupancy(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp) {
    CheckRange<int32_t>(camp, 0, TJq_Fight::kCamps - 1);
    GridCell& c = f.Cell(column, row);
    int64_t total = 0;
    for (int32_t k = 0; k <= f.MaxCamp && k < TJq_Fight::kCamps; ++k) total += f.Occupancy(column, row, k);
    total = std::min<int64_t>(total, 65535);
    c.OccupancyTotal = static_cast<uint16_t>(total);
    const int64_t foreign = std::max<int64_t>(total - f.Occupancy(column, row, camp), 0);
    c.ForeignOccupancy = static_cast<uint16_t>(foreign);
    c.StepDistance = CapDistance(static_cast<int32_t>(std::min<int64_t>(int64_t{c.StepDistance} + foreign, 65535)));
}

void ComputeReachableCells(TJq_Fight& f, int32_t row, int32_t column, uint8_t camp, uint8_t mode, uint8_t radius) {
    int32_t r = 13;
    if (mode == 1) r = f.S1(0).JumpRange;
    else if (f.FightKind == 19) r = radius;
    f.Cell(column, row).StepDistance = 1;
    const ReachSquare sq = SquareOf(f, row, column, r);
    for (int32_t y = sq.r0; y <= sq.r1; ++y)
        for (int32_t x = sq.c0; x <= sq.c1; ++x) {
            GridCell& c = f.Cell(x, y);
            c.StepDistance = 99;
            const CellFlagWord& w = f.Flags(x, y);
            if (w.Passable && sq.Ring(y, x) == 1) {
                c.StepDistance = mode == 1 ? 1 : w.StepCost;
                AddForeignOccupancy(f, y, x, camp);
            }
        }
    if (r < 2) return;
    for (int32_t k = 2; k <= r; ++k)
        ForEachRingCell(sq, k, [&](int32_t y, int32_t x) {
            const CellFlagWord& w = f.Flags(x, y);
            if (!w.Passable) return;
            GridCell& c = f.Cell(x, y);
            int32_t u = c.StepDistance;
            bool counted = false;
            for (int n = 0; n < 4; ++n) {
                const int32_t ny = y + kReachDr[n], nx = x + kReachDc[n];
                if (!sq.Has(ny, nx) || !f.Flags(nx, ny).Passable) continue;
                const int32_t b = f.Cell(nx, ny).StepDistance;
                if (b < u || u == 99) {
                    c.StepDistance = mode == 1 ? 1 : CapDistance(b + w.StepCost);
                    // The cell's occupancy does not change during the pass: counted once,
                    // its foreign part is added again as stored.
                    if (counted)
                        c.StepDistance = CapDistance(int32_t{c.StepDistance} + c.ForeignOccupancy);
                    else
                        AddForeignOccupancy(f, y, x, camp);
                    counted = true;
                    u = b;
                }
            }
        });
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
