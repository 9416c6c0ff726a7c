// Reachable cells and range distances: the ring sweeps as described (the centre ends at
// 99, a cell reached only from a later ring gets 99 plus its cost, a cell of another
// camp's footprint is unreachable, the jump pass ignores what lies between), and a
// property test against an independent reference that follows the description
// literally (for each ring, each cell scans the whole square for its neighbours) on
// random obstacle and occupancy grids.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "base/errors.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"

namespace qc::test {
namespace {

// GridSize holds the highest index, not a count: with size 30 the cells 0 to 30 are opened on both
// axes, 31 a side. The loops must therefore run up to and including size.
std::unique_ptr<TJq_Fight> ReachGrid(int32_t size, uint8_t cost = 1) {
    auto f = std::make_unique<TJq_Fight>();
    f->GridSize = static_cast<uint8_t>(size);
    for (int32_t y = 0; y <= size; ++y)
        for (int32_t x = 0; x <= size; ++x) f->Flags(x, y) = CellFlagWord{1, 0, 0, cost};
    return f;
}

// ---- the reference -----------------------------------------------------------------------

struct ReachRef {
    // Flags, costs and occupancy are read live from this grid, while distances and counts are
    // copied into the vectors below. The reference therefore writes nothing back, and the tested
    // pass can run on the same grid afterwards.
    const TJq_Fight& f;
    std::vector<int64_t> d;  // row-major 251 x 251
    // The occupancy counts a walk pass leaves on the cells whose distance it set.
    std::vector<int64_t> total, foreign;
    // The copies are taken here, so the object must be built before the tested function runs. They
    // carry over old values that a pass leaves alone, such as cells outside its square. The flag
    // picks which of the two distance fields is copied.
    explicit ReachRef(const TJq_Fight& g, bool range) : f(g), d(251 * 251), total(251 * 251), foreign(251 * 251) {
        auto& m = const_cast<TJq_Fight&>(g);
        for (int y = 0; y <= 250; ++y)
            for (int x = 0; x <= 250; ++x) {
                d[y * 251 + x] = range ? m.Cell(x, y).RangeDistance : m.Cell(x, y).StepDistance;
                total[y * 251 + x] = m.Cell(x, y).OccupancyTotal;
                foreign[y * 251 + x] = m.Cell(x, y).ForeignOccupancy;
            }
    }
    // Takes row before column, while Cell and Flags of the grid take column before row. Swapping
    // the two goes unnoticed on symmetric grids.
    int64_t& D(int y, int x) { return d[y * 251 + x]; }
    bool Pass(int y, int x) { return const_cast<TJq_Fight&>(f).Flags(x, y).Passable != 0; }
    int Cost(int y, int x) { return const_cast<TJq_Fight&>(f).Flags(x, y).StepCost; }
    // Returns the occupancy of other camps and records both counts as a side effect, so a cell for
    // which it isn't called keeps its earlier counts. The sum is capped before the own camp is
    // subtracted: 65000 own plus 65000 foreign gives 65535 - 65000 = 535.
    int64_t Foreign(int y, int x, int camp) {
        int64_t sum = 0;
        for (int k = 0; k <= f.MaxCamp; ++k) sum += f.Occupancy(x, y, k);
        if (sum > 65535) sum = 65535;
        int64_t fo = sum - f.Occupancy(x, y, camp);
        // The own counter can exceed the sum when camp lies above MaxCamp, because the loop above
        // didn't add it: 0 - 99 becomes 0 here.
        fo = fo < 0 ? 0 : fo;
        total[y * 251 + x] = sum;
        foreign[y * 251 + x] = fo;
        return fo;
    }
    static int64_t Cap(int64_t v) { return v > 65535 ? 65535 : v; }

    void Reach(int R, int C, int camp, int mode, int radius) {
        int r = 13;
        // The jump mode comes first: under fight kind 19 it still uses JumpRange and ignores the
        // radius argument.
        if (mode == 1) r = const_cast<TJq_Fight&>(f).S1(0).JumpRange;
        else if (f.FightKind == 19) r = radius;
        const int g = f.GridSize;
        const int r0 = std::max(R - r, 0), r1 = std::min(R + r, g), c0 = std::max(C - r, 0), c1 = std::min(C + r, g);
        D(R, C) = 1;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                // Each cell of the square is reset, closed ones and the centre included. That
                // overwrites the 1 just set at the centre, since the centre is at distance 0 and
                // fails the ring-1 test below.
                D(y, x) = 99;
                if (Pass(y, x) && std::abs(y - R) + std::abs(x - C) == 1) {
                    D(y, x) = mode == 1 ? 1 : Cost(y, x);
                    D(y, x) = Cap(D(y, x) + Foreign(y, x, camp));
                }
            }
        if (r < 2) return;
        // Cells that touch by a side differ by exactly one ring, so a cell never reads another
        // cell of its own ring. The order within a ring doesn't matter, but the rings must go
        // outward, because ring k builds on the finished ring k - 1.
        for (int k = 2; k <= r; ++k)
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x) {
                    if (!Pass(y, x) || std::abs(y - R) + std::abs(x - C) != k) continue;
                    int64_t u = D(y, x);
                    for (int ny = r0; ny <= r1; ++ny)
                        for (int nx = c0; nx <= c1; ++nx) {
                            if (!Pass(ny, nx) || std::abs(ny - y) + std::abs(nx - x) != 1) continue;
                            const int64_t b = D(ny, nx);
                            // u holds the value of the neighbour taken last, not the cell's own
                            // new value. While u is 99 any open neighbour is taken, even one at 99
                            // or above, so the result can depend on the scan order: up, left,
                            // right, down.
                            if (b < u || u == 99) {
                                // In jump mode the neighbour's value is dropped: one open
                                // neighbour inside the square is enough to give 1, even if that
                                // neighbour still stands at 99. Foreign occupancy is added in both
                                // modes.
                                D(y, x) = mode == 1 ? 1 : Cap(b + Cost(y, x));
                                D(y, x) = Cap(D(y, x) + Foreign(y, x, camp));
                                u = b;
                            }
                        }
                }
    }

    void Range(int R, int C, int kind, int radius) {
        const int r = kind == 3 ? radius * 2 : radius;
        const int g = f.GridSize;
        const int r0 = std::max(R - r, 0), r1 = std::min(R + r, g), c0 = std::max(C - r, 0), c1 = std::min(C + r, g);
        D(R, C) = 1;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                if (Pass(y, x)) D(y, x) = std::abs(y - R) + std::abs(x - C) == 1 ? Cost(y, x) : 99;
        for (int k = 2; k <= r; ++k)
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x) {
                    if (!Pass(y, x) || std::abs(y - R) + std::abs(x - C) != k) continue;
                    int64_t w = D(y, x);
                    for (int ny = r0; ny <= r1; ++ny)
                        for (int nx = c0; nx <= c1; ++nx) {
                            if (!Pass(ny, nx)) continue;
                            // The second half concerns cells on the falling diagonal through the
                            // centre, where row and column offsets are equal. Once such a cell has
                            // taken a neighbour worth more than 99, it accepts no further side
                            // neighbour; cells off that diagonal go on comparing.
                            if (std::abs(ny - y) + std::abs(nx - x) == 1 && (w <= 99 || (R - y) != (C - x))) {
                                if (D(ny, nx) < w || w == 99) {
                                    D(y, x) = Cap(D(ny, nx) + Cost(y, x));
                                    w = D(ny, nx);
                                }
                            }
                            // The inner diagonal cell overwrites the value without a comparison
                            // and leaves w alone, so the scan order decides whether it lasts. With
                            // centre (20, 20), radius 5 and all costs 1, row 18, column 18 meets
                            // (19, 19) last and ends at 2 + 1 = 3. Row 22, column 22 meets (21,
                            // 21) first, gets 3, and then (21, 22), worth 3, replaces that with 4.
                            const bool diag = (ny - y == 1 && nx - x == 1) || (ny - y == -1 && nx - x == -1);
                            if (diag && std::abs(ny - R) + std::abs(nx - C) < k && ny != R && nx != C) D(y, x) = Cap(D(ny, nx) + Cost(y, x));
                        }
                }
    }

    // Counts rings without step costs or occupancy, each step adding 1. Closed cells keep their
    // old value, as in Range.
    void Rings(int R, int C, int radius) {
        const int g = f.GridSize;
        const int r0 = std::max(R - radius, 0), r1 = std::min(R + radius, g), c0 = std::max(C - radius, 0), c1 = std::min(C + radius, g);
        D(R, C) = 1;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                if (Pass(y, x)) D(y, x) = std::abs(y - R) + std::abs(x - C) == 1 ? 1 : 99;
        for (int k = 2; k <= radius; ++k)
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x) {
                    if (!Pass(y, x) || std::abs(y - R) + std::abs(x - C) != k) continue;
                    int64_t v0 = D(y, x);
                    for (int ny = r0; ny <= r1; ++ny)
                        for (int nx = c0; nx <= c1; ++nx) {
                            if (!Pass(ny, nx) || std::abs(ny - y) + std::abs(nx - x) != 1) continue;
                            // Same rule as in Reach: v0 is the value of the neighbour taken last,
                            // and 99 accepts whatever comes next.
                            if (D(ny, nx) < v0 || v0 == 99) {
                                D(y, x) = D(ny, nx) + 1;
                                v0 = D(ny, nx);
                            }
                        }
                }
    }
};

// ---- fixed cases --------------------------------------------------------------------------

TEST(BattleReach, WalkPassRingsCentreAndLaterRingValues) {
    auto f = ReachGrid(30);
    ComputeReachableCells(*f, 10, 10, 1, 0, 0);
    EXPECT_EQ(f->Cell(10, 10).StepDistance, 99);  // the centre
    EXPECT_EQ(f->Cell(11, 10).StepDistance, 1);
    EXPECT_EQ(f->Cell(13, 10).StepDistance, 3);
    EXPECT_EQ(f->Cell(13, 12).StepDistance, 5);
    // 13 columns from the centre, the last ring of the default walk radius.
    EXPECT_EQ(f->Cell(23, 10).StepDistance, 13);
    EXPECT_EQ(f->Cell(23, 13).StepDistance, 99);  // ring 16 is not swept
    EXPECT_EQ(f->Cell(23, 23).StepDistance, 99);

    // (row 10, column 12) whose only inner neighbour is closed: a shortest-path search
    // would give 4; the sweep meets only ring-3 cells, still at 99, and writes 99 + 1.
    f->Flags(11, 10).Passable = 0;
    ComputeReachableCells(*f, 10, 10, 1, 0, 0);
    EXPECT_EQ(f->Cell(12, 10).StepDistance, 100);
    // Traced in scan order: the cell above (99) gives 100, the left one (100) gives 101, the right
    // one (99) is lower and gives 100 again, and the one below (99) leaves it at 100.
    EXPECT_EQ(f->Cell(13, 10).StepDistance, 100);  // ring 3 sees only 100 and ring-4 cells

    // Step costs add up: a slowing obstacle costs 2.
    auto g = ReachGrid(30);
    g->Flags(12, 10).StepCost = 2;
    // A fresh grid, because the first one has a closed cell on this row. The inner cell is worth
    // 1, so the slow cell gets 1 + 2 = 3 and the next one 3 + 1 = 4.
    ComputeReachableCells(*g, 10, 10, 1, 0, 0);
    EXPECT_EQ(g->Cell(12, 10).StepDistance, 3);
    EXPECT_EQ(g->Cell(13, 10).StepDistance, 4);
}

TEST(BattleReach, ForeignFootprintsAreUnreachableOwnCampAddsNothing) {
    auto f = ReachGrid(30);
    // The occupancy sum runs over camps 0 to MaxCamp, so camp 2's counter has to fall within that
    // range to count.
    f->MaxCamp = 2;
    f->SetOccupancy(12, 10, 2, 99);  // another camp's fighter
    f->SetOccupancy(10, 12, 1, 99);  // the mover's own camp
    ComputeReachableCells(*f, 10, 10, 1, 0, 0);
    EXPECT_EQ(f->Cell(12, 10).StepDistance, 2 + 99);
    EXPECT_EQ(f->Cell(12, 10).ForeignOccupancy, 99);
    EXPECT_EQ(f->Cell(12, 10).OccupancyTotal, 99);
    // The own 99 is in the total but is subtracted again, leaving the plain two steps.
    EXPECT_EQ(f->Cell(10, 12).StepDistance, 2);
    EXPECT_EQ(f->Cell(10, 12).ForeignOccupancy, 0);
    // Counters summing past 65,535 are capped, never an overflow.
    f->SetOccupancy(14, 10, 0, 65000);
    // Camps 0 and 2 are both foreign to the mover's camp 1, so the sum is 130000 before the cap.
    f->SetOccupancy(14, 10, 2, 65000);
    ComputeReachableCells(*f, 10, 10, 1, 0, 0);
    EXPECT_EQ(f->Cell(14, 10).OccupancyTotal, 65535);
    EXPECT_EQ(f->Cell(14, 10).StepDistance, 65535);
    // The capped left neighbour is taken while the tracked value is 99, but the right neighbour at
    // 99 is lower than 65535 and replaces it: 99 + 1.
    EXPECT_EQ(f->Cell(15, 10).StepDistance, 100);  // the last neighbour in order wins
}

TEST(BattleReach, JumpPassRadiusAndSmallRadii) {
    auto f = ReachGrid(30);
    // The jump radius is read from entry 0 of S1, so it must be set before the pass; the radius
    // argument of 0 plays no part.
    f->S1(0).JumpRange = 4;
    for (int32_t y = 0; y <= 30; ++y) f->Flags(11, y).Passable = 0;  // a closed column
    ComputeReachableCells(*f, 10, 10, 1, 1, 0);
    EXPECT_EQ(f->Cell(12, 10).StepDistance, 1);  // behind the closed column
    EXPECT_EQ(f->Cell(14, 10).StepDistance, 1);
    EXPECT_EQ(f->Cell(14, 11).StepDistance, 99);  // ring 5
    EXPECT_EQ(f->Cell(10, 10).StepDistance, 99);

    // Fight kind 19 takes the radius argument; radius 1: ring 1 only; radius 0: the centre.
    f->FightKind = 19;
    ComputeReachableCells(*f, 10, 10, 1, 0, 1);
    EXPECT_EQ(f->Cell(10, 11).StepDistance, 1);
    EXPECT_EQ(f->Cell(10, 12).StepDistance, 1);  // left from the last pass: outside the square
    // The 7 is a marker: a pass of radius 0 may write the centre and nothing else, so it must
    // still be there afterwards.
    f->Cell(10, 11).StepDistance = 7;
    ComputeReachableCells(*f, 10, 10, 1, 0, 0);
    EXPECT_EQ(f->Cell(10, 10).StepDistance, 99);
    EXPECT_EQ(f->Cell(10, 11).StepDistance, 7);
}

TEST(BattleReach, RangeKindThreeDoublesAndRingCounts) {
    auto f = ReachGrid(40);
    ComputeRangeCells(*f, 20, 20, 1, 0, 3);
    EXPECT_EQ(f->Cell(20, 20).RangeDistance, 99);
    EXPECT_EQ(f->Cell(23, 20).RangeDistance, 3);
    EXPECT_EQ(f->Cell(23, 21).RangeDistance, 99);  // ring 4
    ComputeRangeCells(*f, 20, 20, 1, 3, 3);
    EXPECT_EQ(f->Cell(26, 20).RangeDistance, 6);
    EXPECT_EQ(f->Cell(26, 21).RangeDistance, 99);  // ring 7
    // 128 doubled is 256, and the call must refuse it with an exception.
    EXPECT_THROW(ComputeRangeCells(*f, 20, 20, 1, 3, 128), RangeError);

    // A closed cell keeps its old range value; the ring count goes around it.
    f->Flags(21, 20).Passable = 0;
    // 777 is a value the ring count wouldn't produce here, so finding it afterwards shows that the
    // cell wasn't written.
    f->Cell(21, 20).RangeDistance = 777;
    ComputeRingDistances(*f, 20, 20, 4);
    EXPECT_EQ(f->Cell(21, 20).RangeDistance, 777);
    EXPECT_EQ(f->Cell(22, 20).RangeDistance, 100);  // its only inner neighbour is closed
    EXPECT_EQ(f->Cell(24, 20).RangeDistance, 99 + 1);
    EXPECT_EQ(f->Cell(20, 24).RangeDistance, 4);
}

TEST(BattleReach, DiagonalRangeRuleTakesTheInnerDiagonal) {
    // With a costly cell at ring 1 the diagonal rule copies from the inner diagonal cell
    // without comparing: (row 22, column 22) takes (21, 21)'s value plus its own cost.
    auto f = ReachGrid(40);
    f->Flags(21, 20).StepCost = 30;
    ComputeRangeCells(*f, 20, 20, 1, 0, 5);
    auto g = ReachGrid(40);
    g->Flags(21, 20).StepCost = 30;
    // The reference starts from a second grid with the same costly cell, since the first already
    // holds the results. The comparison covers the full square of radius 5 around the centre.
    ReachRef r2(*g, true);
    r2.Range(20, 20, 0, 5);
    for (int y = 15; y <= 25; ++y)
        for (int x = 15; x <= 25; ++x) EXPECT_EQ(f->Cell(x, y).RangeDistance, r2.D(y, x)) << y << "," << x;
}

// ---- property test against the reference --------------------------------------------------

TEST(BattleReach, MatchesTheRingByRingReferenceOnRandomGrids) {
    // The fixed seed lets a failing round be repeated. All draws share one sequence, so adding or
    // removing one changes the grids of every later round.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 150; ++round) {
        const int size = 12 + static_cast<int>(rng() % 30);
        auto f = ReachGrid(size);
        // MaxCamp and the mover's camp are drawn separately, so some rounds have a mover whose
        // camp lies above MaxCamp.
        f->MaxCamp = static_cast<uint8_t>(rng() % 4);
        static constexpr uint8_t kCosts[] = {1, 1, 1, 2, 30, 99};
        for (int y = 0; y <= size; ++y)
            for (int x = 0; x <= size; ++x) {
                CellFlagWord& w = f->Flags(x, y);
                w.Passable = rng() % 6 != 0;
                w.StepCost = kCosts[rng() % 6];
                if (rng() % 8 == 0) f->SetOccupancy(x, y, static_cast<int32_t>(rng() % 4), static_cast<uint16_t>(rng() % 3 == 0 ? 1 : 99));
                // Old distances from 0 to 199 stand in the cells beforehand, so a pass that writes
                // too many cells, or forgets to reset some, differs from the reference.
                f->Cell(x, y).StepDistance = static_cast<uint16_t>(rng() % 200);
                f->Cell(x, y).RangeDistance = static_cast<uint16_t>(rng() % 200);
            }
        // The centre may be closed or lie at an edge or corner, which exercises the clipping of
        // the square.
        const int R = static_cast<int>(rng() % (size + 1)), C = static_cast<int>(rng() % (size + 1));
        const uint8_t camp = static_cast<uint8_t>(rng() % 4);
        const uint8_t mode = rng() % 3 == 0 ? 1 : 0;
        f->S1(0).JumpRange = static_cast<uint8_t>(rng() % 16);
        f->FightKind = rng() % 4 == 0 ? 19 : 4;
        const uint8_t radius = static_cast<uint8_t>(rng() % 16);

        // Counts left by an earlier pass: a cell this pass does not reach keeps them.
        std::mt19937 left(static_cast<uint32_t>(round));
        for (int y = 0; y <= size; ++y)
            for (int x = 0; x <= size; ++x) {
                f->Cell(x, y).OccupancyTotal = static_cast<uint16_t>(left() % 300);
                f->Cell(x, y).ForeignOccupancy = static_cast<uint16_t>(left() % 300);
            }
        // Built after the old counts are filled in and before the tested pass, so that both start
        // from the same state.
        ReachRef walk(*f, false);
        walk.Reach(R, C, camp, mode, radius);
        ComputeReachableCells(*f, R, C, camp, mode, radius);
        const uint8_t kind = rng() % 3 == 0 ? 3 : 0;
        // At most 7, so the doubled radius of kind 3 stays at 14 or less, far below the value that
        // throws.
        const uint8_t rr = static_cast<uint8_t>(rng() % 8);
        ReachRef rings(*f, true);
        rings.Rings(R, C, rr);
        ComputeRingDistances(*f, R, C, rr);
        // Compares up to index 250, well past the largest grid of 41, so a write outside the grid
        // would show up as well.
        for (int y = 0; y <= 250; ++y)
            for (int x = 0; x <= 250; ++x) {
                ASSERT_EQ(f->Cell(x, y).StepDistance, walk.D(y, x)) << "round " << round << " cell " << y << "," << x;
                ASSERT_EQ(f->Cell(x, y).OccupancyTotal, walk.total[y * 251 + x]) << "round " << round << " cell " << y << "," << x;
                ASSERT_EQ(f->Cell(x, y).ForeignOccupancy, walk.foreign[y * 251 + x]) << "round " << round << " cell " << y << "," << x;
            }
        for (int y = 0; y <= 250; ++y)
            for (int x = 0; x <= 250; ++x) ASSERT_EQ(f->Cell(x, y).RangeDistance, rings.D(y, x)) << "round " << round;
        // Taken anew after the ring count, because that pass changed RangeDistance and closed
        // cells carry those values on.
        ReachRef range2(*f, true);
        range2.Range(R, C, kind, rr);
        // The camp goes to the tested call alone; the reference has no such input, so a match also
        // means that the camp doesn't affect range distances.
        ComputeRangeCells(*f, R, C, camp, kind, rr);
        for (int y = 0; y <= 250; ++y)
            for (int x = 0; x <= 250; ++x) ASSERT_EQ(f->Cell(x, y).RangeDistance, range2.D(y, x)) << "round " << round << " cell " << y << "," << x;
    }
}

}  // namespace
}  // namespace qc::test
