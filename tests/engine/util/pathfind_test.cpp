/*
 * Checks two grid path finders against independent breadth-first searches, small cases worked out
 * by hand, and tables of recorded fingerprints. With Tqo_FindPath the usual order is size, step
 * limit, cells (0 free, -1 blocked), FindPath, then the points, and BuildTurnList before the turn
 * indexes are read. That search leaves its own numbers in the grid, so the tests fill it again
 * before they search a new layout. Tqo_FindDiamondPath takes Reset, cells with 1 for blocked, then
 * FindPath, and answers in row and column pairs. The random grids come from fixed seeds, so a
 * failing round can be repeated.
 */
#include "engine/util/pathfind.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

#include "base/errors.h"

namespace qc {
namespace {

// ---- breadth-first finder ---------------------------------------------------------

// Plain breadth-first distance (in moves, eight neighbours) from the goal to the walker
// over free cells; the walker's own cell may be blocked. -1 when unreachable.
int ReferenceDistance(const std::vector<int16_t>& g, int w, int h, int fx, int fy, int tx, int ty) {
    // The goal is the flood's first cell and is never tested inside the loop, so a blocked one has
    // to be refused here. This also covers a walker standing on a blocked goal: the answer is -1,
    // not 0.
    if (g[ty * w + tx] == -1) return -1;
    // -1 doubles as the "not visited" mark, so a cell gets its distance once and enters the queue
    // once.
    std::vector<int> dist(w * h, -1);
    std::deque<std::pair<int, int>> q;
    dist[ty * w + tx] = 0;
    q.push_back({tx, ty});
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop_front();
        // The queue holds cells in order of distance, so the first time the walker's cell comes
        // out its distance is the smallest possible.
        if (x == fx && y == fy) return dist[y * w + x];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                // The bounds are tested before the index is formed. Without that, x = -1 would
                // read the last cell of the row above.
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                if (dist[ny * w + nx] >= 0) continue;
                // Blocked cells stop the flood except for the walker's own, which mirrors the rule
                // that a walker may stand on a blocked cell.
                if (g[ny * w + nx] != 0 && !(nx == fx && ny == fy)) continue;
                dist[ny * w + nx] = dist[y * w + x] + 1;
                q.push_back({nx, ny});
            }
    }
    return -1;
}

// Writes the whole grid row by row, which also wipes whatever an earlier search left in the cells.
// g needs Width() * Height() entries, because the index is not checked here.
void Fill(Tqo_FindPath& f, const std::vector<int16_t>& g) {
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) f.SetCell(x, y, g[y * f.Width() + x]);
}

// The finder must agree with ReferenceDistance on whether a path exists and on its length, but not
// on which of several equally short paths it takes. The points are therefore checked by rule:
// right ends, neighbouring steps, free cells.
TEST(FindPath, ShortestPathsAgreeWithPlainBfsOnRandomGrids) {
    std::mt19937 rng(12345);
    // Width, height and step limit of each grid.
    const int sizes[][3] = {{41, 31, 288}, {51, 39, 360}, {7, 5, 12}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        // One finder serves all 150 rounds of a size, so state carried over from one search to the
        // next would show up as a mismatch.
        Tqo_FindPath f;
        f.SetSize(w, h);
        f.SetMaxSteps(sz[2]);
        for (int round = 0; round < 150; ++round) {
            // From 0 to 44 percent of the cells are blocked, which gives both open grids and grids
            // with unreachable goals.
            const int density = static_cast<int>(rng() % 45);
            std::vector<int16_t> g(w * h);
            for (auto& c : g) c = (static_cast<int>(rng() % 100) < density) ? -1 : 0;
            // The ends are drawn without clearing their cells, so a blocked walker, a blocked goal
            // and a walker already on the goal can all come up.
            const int fx = rng() % w, fy = rng() % h, tx = rng() % w, ty = rng() % h;
            Fill(f, g);
            // Works on g and not on the finder's cells, so it does not depend on what a search
            // writes there.
            const int d = ReferenceDistance(g, w, h, fx, fy, tx, ty);
            const bool found = f.FindPath(fx, fy, tx, ty);
            // The limit counts points and d counts moves, hence d + 1. With a limit of 12, a goal
            // 11 moves away is found and one 12 moves away is not.
            const bool expect = d >= 0 && d + 1 <= sz[2];
            ASSERT_EQ(found, expect) << "round " << round << " d=" << d;
            if (!found) {
                // A failed search must also drop the path of the round before.
                EXPECT_EQ(f.Count(), 0);
                continue;
            }
            ASSERT_EQ(f.Count(), d + 1);
            EXPECT_EQ(f.PathAt(0), (GridPoint{fx, fy}));
            EXPECT_EQ(f.PathAt(f.Count() - 1), (GridPoint{tx, ty}));
            // Starts at 1 because point 0 is the walker's cell, which may be blocked.
            for (int i = 1; i < f.Count(); ++i) {
                const GridPoint a = f.PathAt(i - 1), b = f.PathAt(i);
                EXPECT_LE(std::abs(a.x - b.x), 1);
                EXPECT_LE(std::abs(a.y - b.y), 1);
                EXPECT_FALSE(a == b);
                EXPECT_EQ(g[b.y * w + b.x], 0);  // every cell after the walker's is free
            }
            f.BuildTurnList();
            // A single point has no direction and so no turn; any longer path has at least the
            // turn at its start.
            EXPECT_EQ(f.TurnCount() > 0, f.Count() > 1);
        }
    }
}

TEST(FindPath, EdgeCases) {
    Tqo_FindPath f;
    f.SetSize(41, 31);
    f.SetMaxSteps(288);
    // Walker and goal on the same cell count as found, with that one cell as the path.
    ASSERT_TRUE(f.FindPath(4, 4, 4, 4));
    EXPECT_EQ(f.Count(), 1);
    EXPECT_EQ(f.PathAt(0), (GridPoint{4, 4}));

    Fill(f, std::vector<int16_t>(41 * 31, 0));
    f.SetCell(5, 5, -1);
    EXPECT_FALSE(f.FindPath(4, 4, 5, 5));  // blocked goal, even next door
    EXPECT_EQ(f.Count(), 0);

    Fill(f, std::vector<int16_t>(41 * 31, 0));
    f.SetCell(4, 4, -1);
    ASSERT_TRUE(f.FindPath(4, 4, 6, 4));  // a walker on a blocked cell is still reached
    // Two moves to the right make three points, the blocked starting cell included.
    EXPECT_EQ(f.Count(), 3);
    // A search that never reaches the walker leaves its cell as it was: the goal walled
    // in, then the walker out of reach of the step limit.
    Fill(f, std::vector<int16_t>(41 * 31, 0));
    // The walker's cell is blocked on purpose: if the search opened it for itself and did not put
    // it back, GetCell below would not read -1.
    f.SetCell(4, 4, -1);
    // Blocks the eight cells around (20,20) and leaves the goal free, so the search fails for want
    // of a way in and not because of a blocked goal.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) f.SetCell(20 + dx, 20 + dy, -1);
    EXPECT_FALSE(f.FindPath(4, 4, 20, 20));
    EXPECT_EQ(f.GetCell(4, 4), -1);
    Fill(f, std::vector<int16_t>(41 * 31, 0));
    // Three points allow two moves, while (10,0) is ten moves away.
    f.SetMaxSteps(3);
    EXPECT_FALSE(f.FindPath(0, 0, 10, 0));
    EXPECT_EQ(f.GetCell(0, 0), 0);
    // The searches below need six points and would fail under the limit of 3.
    f.SetMaxSteps(288);

    Fill(f, std::vector<int16_t>(41 * 31, 0));
    ASSERT_TRUE(f.FindPath(0, 0, 5, 0));
    // Only the length is checked, because several five-move paths lead to (5,0), for example one
    // that dips through (1,1).
    EXPECT_EQ(f.Count(), 6);
    Fill(f, std::vector<int16_t>(41 * 31, 0));
    ASSERT_TRUE(f.FindPath(0, 0, 5, 5));
    ASSERT_EQ(f.Count(), 6);
    // Five moves can cover five columns and five rows only if each is diagonal, so here the exact
    // points are certain.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.PathAt(i), (GridPoint{i, i}));

    // Columns run from 0 to 40 and rows from 0 to 30, so 41 is the first column outside.
    EXPECT_THROW(f.SetCell(41, 0, 0), RangeError);
    EXPECT_THROW(f.GetCell(0, -1), RangeError);
    EXPECT_THROW(f.FindPath(0, 0, 41, 0), RangeError);
}

// A serpentine corridor (lanes on the even rows joined at alternate ends); returns the
// corridor's cells ordered by their distance in moves from the first one (diagonal steps
// cut the corners, so that distance is below the walking order).
std::vector<GridPoint> Serpentine(Tqo_FindPath& f, int w, int h) {
    // Starts fully blocked and carves the corridor out. For 10 x 9 the lanes are rows 0, 2, 4, 6
    // and 8, with one open cell in each odd row.
    std::vector<int16_t> g(w * h, -1);
    std::vector<GridPoint> cells;
    for (int lane = 0; lane * 2 < h; ++lane) {
        const int y = lane * 2;
        for (int k = 0; k < w; ++k) {
            // Even lanes run left to right and odd lanes right to left, so cells is in walking
            // order and each lane begins under the end of the one before.
            const int x = lane % 2 == 0 ? k : w - 1 - k;
            g[y * w + x] = 0;
            cells.push_back({x, y});
        }
        if (y + 2 < h) {
            const int x = lane % 2 == 0 ? w - 1 : 0;
            g[(y + 1) * w + x] = 0;
            cells.push_back({x, y + 1});
        }
    }
    Fill(f, g);
    std::vector<GridPoint> byDistance;
    for (const auto& c : cells) {
        const int d = ReferenceDistance(g, w, h, c.x, c.y, cells[0].x, cells[0].y);
        // Keeps the first cell met at each distance, so byDistance[i] is exactly i moves from the
        // start. At the first corner of a 10-wide grid (9,0) and (9,1) are both 9 moves away; only
        // (9,0) is kept, and (9,2) follows with 10.
        if (d >= 0 && static_cast<std::size_t>(d) == byDistance.size()) byDistance.push_back(c);
    }
    return byDistance;
}

// Tests both sides of the limit in a corridor where the distance to each listed cell is known from
// its index.
TEST(FindPath, MaxStepsBoundsTheSearch) {
    const int n = 40;
    Tqo_FindPath f;
    f.SetSize(10, 9);
    f.SetMaxSteps(n);
    auto cells = Serpentine(f, 10, 9);
    // Both n - 1 and n are used as indexes below, so more than n cells are needed. The 10 x 9
    // corridor yields 46.
    ASSERT_GT(cells.size(), static_cast<std::size_t>(n));
    // n - 1 moves away: found with n points.
    ASSERT_TRUE(f.FindPath(cells[n - 1].x, cells[n - 1].y, cells[0].x, cells[0].y));
    EXPECT_EQ(f.Count(), n);
    // n moves away: not found.
    Serpentine(f, 10, 9);
    // The corridor was laid out afresh just above because the first search had written into the
    // cells. One move more than before would need 41 points against a limit of 40.
    EXPECT_FALSE(f.FindPath(cells[n].x, cells[n].y, cells[0].x, cells[0].y));
    EXPECT_EQ(f.Count(), 0);
}

// Uses a path of exactly the limit's 360 points, long enough that its later turn indexes no longer
// fit in one byte.
TEST(FindPath, LongestPathKeepsTurnIndexesAbove255) {
    Tqo_FindPath f;
    f.SetSize(51, 39);
    f.SetMaxSteps(360);
    auto cells = Serpentine(f, 51, 39);
    // Index 359 means 359 moves and so 360 points. The 51 x 39 corridor is far longer than that,
    // so the index exists.
    ASSERT_TRUE(f.FindPath(cells[359].x, cells[359].y, cells[0].x, cells[0].y));
    ASSERT_EQ(f.Count(), 360);
    ASSERT_NO_THROW(f.BuildTurnList());
    ASSERT_GE(f.TurnCount(), 2);
    EXPECT_EQ(f.TurnAt(0), 0);
    const int32_t last = f.TurnAt(f.TurnCount() - 1);
    // The path ends along the first lane from (49,0) to (0,0). That run is 49 moves long, so its
    // turn has index 359 - 49 = 310.
    EXPECT_GT(last, 255);
    // Every turn index starts a new direction.
    for (int t = 1; t < f.TurnCount(); ++t) {
        // Turn 0 is the start of the path and has no incoming step, so the loop begins at 1. Each
        // later turn has a point on both sides, which makes i - 1 and i + 1 valid.
        const int i = f.TurnAt(t);
        const GridPoint a = f.PathAt(i - 1), b = f.PathAt(i), c = f.PathAt(i + 1);
        EXPECT_NE(DirectionCode(b.x - a.x, b.y - a.y), DirectionCode(c.x - b.x, c.y - b.y));
    }
}

TEST(FindPath, LinePathAndTurns) {
    Tqo_FindPath f;
    f.SetSize(41, 31);
    f.SetMaxSteps(288);
    // Holds f by reference and copies its current points, so each call shows the most recent line.
    auto points = [&] {
        std::vector<GridPoint> v;
        for (int i = 0; i < f.Count(); ++i) v.push_back(f.PathAt(i));
        return v;
    };
    f.LinePath(3, 3, 3, 3);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{3, 3}}));
    f.LinePath(0, 0, 4, 2);
    // x moves on every step and y follows at half its pace, cut down to a whole cell: 0, 0.5, 1,
    // 1.5, 2 become 0, 0, 1, 1, 2.
    EXPECT_EQ(points(), (std::vector<GridPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    f.LinePath(3, 5, 3, 2);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{3, 5}, {3, 4}, {3, 3}, {3, 2}}));
    f.LinePath(5, 1, 2, 1);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{5, 1}, {4, 1}, {3, 1}, {2, 1}}));
    f.LinePath(0, 0, 2, 5);  // steep: y moves every step
    // The same cutting down on the other axis: x would be 0, 0.4, 0.8, 1.2, 1.6, 2 and becomes 0,
    // 0, 0, 1, 1, 2. Rounding to the nearest cell would give 1 at the third point.
    EXPECT_EQ(points(), (std::vector<GridPoint>{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}));
    f.SetCell(2, 1, -1);
    f.LinePath(0, 0, 4, 2);
    // The line ends before the first blocked cell and keeps the points up to it; it does not go
    // around.
    EXPECT_EQ(points(), (std::vector<GridPoint>{{0, 0}, {1, 0}}));
    f.SetCell(0, 0, -1);
    f.LinePath(0, 0, 4, 2);
    // With the start itself blocked there is no point to keep, so the path is empty and does not
    // even hold the start.
    EXPECT_EQ(f.Count(), 0);

    f.SetCell(2, 1, 0);
    f.SetCell(0, 0, 0);
    f.LinePath(0, 0, 4, 2);
    f.BuildTurnList();
    ASSERT_EQ(f.TurnCount(), 4);  // (0,0)->(1,0) right, then diagonal, right, diagonal
    f.LinePath(0, 0, 5, 0);
    f.BuildTurnList();
    // A straight line has one direction, and its only turn is the start.
    ASSERT_EQ(f.TurnCount(), 1);
    EXPECT_EQ(f.TurnAt(0), 0);
    f.LinePath(1, 1, 1, 1);
    f.BuildTurnList();
    EXPECT_EQ(f.TurnCount(), 0);
}

TEST(FindPath, TurnListOfAGivenPath) {
    // (0,0), (1,0), (2,0), (3,1), (4,2): a flood on an open grid with this line.
    Tqo_FindPath f;
    f.SetSize(8, 8);
    f.SetMaxSteps(20);
    // Only the five cells of the line are opened, so the shortest path is forced and its turns can
    // be given exactly.
    std::vector<int16_t> g(64, -1);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}}) g[y * 8 + x] = 0;
    Fill(f, g);
    ASSERT_TRUE(f.FindPath(0, 0, 4, 2));
    ASSERT_EQ(f.Count(), 5);
    f.BuildTurnList();
    ASSERT_EQ(f.TurnCount(), 2);
    EXPECT_EQ(f.TurnAt(0), 0);
    // The moves are right, right, diagonal, diagonal. The direction changes at point 2, which is
    // (2,0), so the index names the point where the new run starts and not the one where it ends.
    EXPECT_EQ(f.TurnAt(1), 2);
}

// ---- diamond finder ---------------------------------------------------------------

TEST(FindDiamondPath, NeighboursAndSameCell) {
    Tqo_FindDiamondPath d;
    d.SetSize(28, 28);
    d.SetMaxSteps(224);
    d.Reset();
    ASSERT_TRUE(d.FindPath(5, 5, 5, 6));
    EXPECT_EQ(d.StepCount(), 1);
    // NextCell is the first cell to step to, which for a neighbour is the target itself.
    EXPECT_EQ(d.NextCell(), (Tqo_FindDiamondPath::RowCol{5, 6}));
    ASSERT_EQ(d.TurnCount(), 1);
    EXPECT_EQ(d.TurnAt(0), (Tqo_FindDiamondPath::RowCol{5, 6}));
    d.Reset();
    ASSERT_TRUE(d.FindPath(3, 3, 3, 3));
    EXPECT_EQ(d.StepCount(), 0);
}

// Unlike the other finder, which drops its path on failure, this one keeps the results of the last
// successful search. Callers have to look at the return value before they read anything else.
TEST(FindDiamondPath, BlockedTargetFailsAndLeavesResults) {
    Tqo_FindDiamondPath d;
    d.SetSize(10, 10);
    d.SetMaxSteps(80);
    d.Reset();
    ASSERT_TRUE(d.FindPath(0, 0, 0, 1));
    // Reset does not clear the results either: the step count of 1 checked below comes from the
    // search before it.
    d.Reset();
    d.SetCell(5, 5, 1);
    EXPECT_FALSE(d.FindPath(0, 0, 5, 5));
    EXPECT_EQ(d.StepCount(), 1);  // left as it was
    EXPECT_THROW(d.SetSize(129, 10), RangeError);
    EXPECT_THROW(d.FindPath(0, 0, 10, 0), RangeError);
}

// This finder's paths need not be the shortest, so the breadth-first result serves as a lower
// bound and as the test of reachability. The path itself is replayed cell by cell from its
// corners.
TEST(FindDiamondPath, PathsAreValidOnRandomGrids) {
    std::mt19937 rng(777);
    const int n = 28;
    Tqo_FindDiamondPath d;
    d.SetSize(n, n);
    d.SetMaxSteps(224);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> g(n * n);
        // Every fourth round has no obstacles, which makes sure that the exact length check
        // further down is exercised.
        const int density = round % 4 == 0 ? 0 : static_cast<int>(rng() % 35);
        for (auto& c : g) c = static_cast<int>(rng() % 100) < density ? 1 : 0;
        const int sr = rng() % n, sc = rng() % n, tr = rng() % n, tc = rng() % n;
        // Only the start is cleared. A blocked target stays blocked, its distance remains -1 and
        // the search is expected to fail.
        g[sr * n + sc] = 0;
        d.Reset();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) d.SetCell(r, c, g[r * n + c]);
        // Reference: fewest moves with eight neighbours.
        std::vector<int> dist(n * n, -1);
        std::deque<int> q{sr * n + sc};
        dist[sr * n + sc] = 0;
        while (!q.empty()) {
            const int v = q.front();
            q.pop_front();
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = v / n + dr, c = v % n + dc;
                    // The range test has to stand first, since the index is valid only after it.
                    if (r < 0 || c < 0 || r >= n || c >= n || g[r * n + c] || dist[r * n + c] >= 0) continue;
                    dist[r * n + c] = dist[v] + 1;
                    q.push_back(r * n + c);
                }
        }
        const int want = (sr == tr && sc == tc) ? 0 : dist[tr * n + tc];
        const bool found = d.FindPath(sr, sc, tr, tc);
        ASSERT_EQ(found, want >= 0) << round;
        if (!found || want == 0) continue;
        EXPECT_GE(d.StepCount(), want);
        if (density == 0) {
            // On open ground the fewest moves equal the larger of the two offsets, and there the
            // finder must reach that number: 10 rows and 4 columns take 10 moves.
            EXPECT_EQ(d.StepCount(), std::max(std::abs(tr - sr), std::abs(tc - sc)));
        }
        // Walk the straight runs from the start through turns[count-1] .. turns[0].
        int r = sr, c = sc, moves = 0;
        for (int t = d.TurnCount() - 1; t >= 0; --t) {
            const auto p = d.TurnAt(t);
            // The sign of each offset, so one addition of (dr, dc) is one move towards the corner
            // p.
            const int dr = (p.row > r) - (p.row < r), dc = (p.col > c) - (p.col < c);
            // A run must be straight or exactly diagonal, or the loop below would miss its corner
            // and never end. From (0,0) to (2,1) it would step to (1,1), then (2,2), and walk on.
            ASSERT_TRUE(std::abs(p.row - r) == std::abs(p.col - c) || p.row == r || p.col == c);
            while (r != p.row || c != p.col) {
                r += dr;
                c += dc;
                ++moves;
                ASSERT_EQ(g[r * n + c], 0);
            }
        }
        EXPECT_EQ(r, tr);
        EXPECT_EQ(c, tc);
        // The lengths of all runs together must give the reported number of steps.
        EXPECT_EQ(moves, d.StepCount());
        const auto first = d.NextCell();
        EXPECT_LE(std::abs(first.row - sr), 1);
        EXPECT_LE(std::abs(first.col - sc), 1);
    }
}


// ---- the same paths on a table of grids -----------------------------------------------
// Both finders break ties by the order in which they meet cells, so a faster search must
// still meet them in that order. These are the exact answers (found or not, the length,
// and a fingerprint of every cell of the path and its turn list) on open ground, random
// obstacles, a serpentine maze, a walled-in target and a wall across the grid.

enum class GridKind { Open, Random, Maze, WalledTarget, WallAcross };

// Blocked (true) cells of a w x h grid, row-major by y; `seed` picks the random cells.
std::vector<bool> MakeGrid(GridKind kind, int w, int h, int density, unsigned seed, int tx, int ty) {
    std::vector<bool> g(static_cast<size_t>(w) * h, false);
    // The result of g[...] for a vector of bool is a small proxy object, so returning it by value
    // still lets the caller assign to the cell in g.
    auto at = [&](int x, int y) { return g[static_cast<size_t>(y) * w + x]; };
    switch (kind) {
        case GridKind::Open:
            break;
        case GridKind::Random: {
            std::mt19937 rng(seed);
            // One draw per cell with a plain remainder. The C++ standard fixes the output of
            // mt19937 but not that of its distributions, so this keeps the grids, and with them
            // the fingerprints, the same everywhere.
            for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<int>(rng() % 100) < density;
            break;
        }
        // The wall at x = 2 is open only in the last row, the one at x = 5 only in row 0, and so
        // on, which forces a walk over nearly the full height between two walls.
        case GridKind::Maze:
            // Walls on every third column, open alternately at the bottom and the top.
            for (int x = 2; x < w - 1; x += 3)
                for (int y = 0; y < h; ++y) at(x, y) = (x / 3) % 2 == 0 ? y != h - 1 : y != 0;
            break;
        // Blocks the neighbours of the target but not the target. At the border the ring is
        // clipped: for (50,38) on a 51 x 39 grid just three cells remain.
        case GridKind::WalledTarget:
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && tx + dx >= 0 && ty + dy >= 0 && tx + dx < w && ty + dy < h)
                        at(tx + dx, ty + dy) = true;
            break;
        // The wall fills column w / 2, that is 25 of 51 or 14 of 28. The tests clear both end
        // cells afterwards, so a case that starts on this column would open a gap in the wall.
        case GridKind::WallAcross:
            for (int y = 0; y < h; ++y) at(w / 2, y) = true;
            break;
    }
    return g;
}

// One row of either table. density and seed matter only for GridKind::Random. A row that expects
// no path has length 0 for the breadth-first finder, and -1 with fingerprint 0 for the diamond
// finder.
struct PathCase {
    const char* name;
    GridKind kind;
    int density;
    unsigned seed;
    int fromX, fromY, toX, toY;
    bool found;
    int length;            // path points (breadth-first) or steps (diamond)
    uint64_t fingerprint;  // of the path and its turns
};

// Folds one value into the hash. Multiplying after each xor makes the order count, so (3,5) and
// (5,3) differ. Both the overflow and the conversion of a negative value such as -1 wrap in a
// defined way.
uint64_t Mix(uint64_t h, int64_t v) { return (h ^ static_cast<uint64_t>(v)) * 0x100000001B3ull; }

// Covers the cells as well as the path, so a search that returns the same path but numbers the
// grid differently is caught, and failed searches still have a telling value. It takes f by
// non-const reference because it builds the turn list.
uint64_t BfsFingerprint(Tqo_FindPath& f) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int i = 0; i < f.Count(); ++i) h = Mix(Mix(h, f.PathAt(i).x), f.PathAt(i).y);
    // Has to run before the turns are read, since FindPath is not relied on to make the list.
    f.BuildTurnList();
    for (int i = 0; i < f.TurnCount(); ++i) h = Mix(h, f.TurnAt(i));
    for (int y = 0; y < f.Height(); ++y)  // the layer numbers the flood leaves behind
        for (int x = 0; x < f.Width(); ++x) h = Mix(h, f.GetCell(x, y));
    return h;
}

// Sees only the first step and the corners, not the grid. It is meaningful only after a successful
// search.
uint64_t DiamondFingerprint(const Tqo_FindDiamondPath& d) {
    uint64_t h = 0xCBF29CE484222325ull;
    h = Mix(Mix(h, d.NextCell().row), d.NextCell().col);
    for (int i = 0; i < d.TurnCount(); ++i) h = Mix(Mix(h, d.TurnAt(i).row), d.TurnAt(i).col);
    return h;
}

// QCLIENT_PRINT_PATHS=1 prints each case's actual line, to review a deliberate change.
bool PrintPaths() { return std::getenv("QCLIENT_PRINT_PATHS") != nullptr; }

TEST(FindPath, SamePathsOnTableOfGrids) {
    // Lengths are in points: open_0 spans 50 columns and 38 rows, so 50 moves and 51 points.
    // maze_0 does have a way through, but it is longer than the limit of 360 points and so counts
    // as not found.
    static const PathCase kCases[] = {
        {"open_0", GridKind::Open, 0, 0u, 0, 0, 50, 38, true, 51, 0x666355E7B1AE3C2Dull},
        {"open_1", GridKind::Open, 0, 0u, 50, 0, 0, 38, true, 51, 0xBFA1BA0FC33ADA95ull},
        {"open_2", GridKind::Open, 0, 0u, 25, 19, 3, 35, true, 23, 0x740CA384CC63AE2Bull},
        {"open_3", GridKind::Open, 0, 0u, 5, 38, 48, 2, true, 44, 0x141E96AD06CFD755ull},
        {"random25_3_0", GridKind::Random, 25, 3u, 0, 0, 50, 38, true, 51, 0x34F0917F6CA2F571ull},
        {"random25_3_1", GridKind::Random, 25, 3u, 50, 0, 0, 38, true, 52, 0xBCC26D920409B853ull},
        {"random25_3_2", GridKind::Random, 25, 3u, 25, 19, 3, 35, true, 23, 0xCA1CA43CD617D5A0ull},
        {"random25_3_3", GridKind::Random, 25, 3u, 5, 38, 48, 2, true, 47, 0xB1F56AA67743E331ull},
        {"random25_4_0", GridKind::Random, 25, 4u, 0, 0, 50, 38, true, 53, 0x920C0F59B6B0A034ull},
        {"random25_4_1", GridKind::Random, 25, 4u, 50, 0, 0, 38, false, 0, 0x5F7E1704ECEF751Dull},
        {"random25_4_2", GridKind::Random, 25, 4u, 25, 19, 3, 35, true, 23, 0x165A401E855DE2DEull},
        {"random25_4_3", GridKind::Random, 25, 4u, 5, 38, 48, 2, true, 47, 0x569E6D6EE1FFA70Dull},
        {"random25_5_0", GridKind::Random, 25, 5u, 0, 0, 50, 38, true, 52, 0x4CD43D043E4E9B08ull},
        {"random25_5_1", GridKind::Random, 25, 5u, 50, 0, 0, 38, true, 51, 0x191A4082F84A1F56ull},
        {"random25_5_2", GridKind::Random, 25, 5u, 25, 19, 3, 35, true, 23, 0x4520636F2EAB774Aull},
        {"random25_5_3", GridKind::Random, 25, 5u, 5, 38, 48, 2, true, 44, 0x847BA1882E2D62F5ull},
        {"random10_6_0", GridKind::Random, 10, 6u, 0, 0, 50, 38, true, 51, 0x29BAC37A05DF8F2Dull},
        {"random10_6_1", GridKind::Random, 10, 6u, 50, 0, 0, 38, true, 51, 0x42FF596330756CD5ull},
        {"random10_6_2", GridKind::Random, 10, 6u, 25, 19, 3, 35, true, 23, 0x5B3497E31A7DD164ull},
        {"random10_6_3", GridKind::Random, 10, 6u, 5, 38, 48, 2, true, 44, 0x8DC8FC69B2370918ull},
        {"random35_7_0", GridKind::Random, 35, 7u, 0, 0, 50, 38, true, 55, 0x2C81AEE65FBAFE37ull},
        {"random35_7_1", GridKind::Random, 35, 7u, 50, 0, 0, 38, true, 54, 0x66BA0FF852D2872Full},
        {"random35_7_2", GridKind::Random, 35, 7u, 25, 19, 3, 35, true, 25, 0xBFA08466706161B8ull},
        {"random35_7_3", GridKind::Random, 35, 7u, 5, 38, 48, 2, true, 48, 0xC991D46ECD866234ull},
        {"maze_0", GridKind::Maze, 0, 0u, 0, 0, 50, 38, false, 0, 0xF90719A244367D6Eull},
        {"maze_1", GridKind::Maze, 0, 0u, 50, 0, 0, 38, false, 0, 0xB76256A7BB945DCCull},
        {"maze_2", GridKind::Maze, 0, 0u, 25, 19, 3, 35, true, 283, 0x956A42421C850843ull},
        {"maze_3", GridKind::Maze, 0, 0u, 5, 38, 48, 2, false, 0, 0x02028FCD1C7F0361ull},
        {"walledtarget_0", GridKind::WalledTarget, 0, 0u, 0, 0, 50, 38, false, 0, 0xC0067F2C8D6468E9ull},
        {"walledtarget_1", GridKind::WalledTarget, 0, 0u, 50, 0, 0, 38, false, 0, 0xF51C5CE8EA8F55DDull},
        {"walledtarget_2", GridKind::WalledTarget, 0, 0u, 25, 19, 3, 35, false, 0, 0x15783A687BCBA3ACull},
        {"walledtarget_3", GridKind::WalledTarget, 0, 0u, 5, 38, 48, 2, false, 0, 0xBE5A9C4C2A8FA584ull},
        {"wallacross_0", GridKind::WallAcross, 0, 0u, 0, 0, 50, 38, false, 0, 0x6D13B4C015D9402Aull},
        {"wallacross_1", GridKind::WallAcross, 0, 0u, 50, 0, 0, 38, false, 0, 0x35D3DCBE54D5142Aull},
        {"wallacross_3", GridKind::WallAcross, 0, 0u, 5, 38, 48, 2, false, 0, 0xF49CD1689E058A0Eull},
    };
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const int w = 51, h = 39;
        const auto blocked = MakeGrid(c.kind, w, h, c.density, c.seed, c.toX, c.toY);
        Tqo_FindPath f;
        f.SetSize(w, h);
        f.SetMaxSteps(360);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f.SetCell(x, y, blocked[static_cast<size_t>(y) * w + x] ? -1 : 0);
        // Obstacles may have fallen on the start, so it is opened after the grid has been copied
        // in.
        f.SetCell(c.fromX, c.fromY, 0);
        if (c.kind != GridKind::WalledTarget) f.SetCell(c.toX, c.toY, 0);
        const bool found = f.FindPath(c.fromX, c.fromY, c.toX, c.toY);
        const uint64_t print = BfsFingerprint(f);
        // Prints the fingerprint in the notation of the table so it can be pasted there. The cast
        // is needed because uint64_t is not unsigned long long on every platform, while %llX
        // requires that type.
        if (PrintPaths()) std::printf("%s %d %d 0x%016llXull\n", c.name, found, f.Count(), static_cast<unsigned long long>(print));
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(f.Count(), c.length);
        EXPECT_EQ(print, c.fingerprint);
    }
}

TEST(FindDiamondPath, SamePathsOnTableOfGrids) {
    // Lengths are in steps here, so open_0 has 27 and not 28. The limit set below does not cap
    // them as it caps the other finder's points: maze_0 is found with 244 steps under a limit of
    // 224. open_2 and random10_6_2 share a fingerprint because the random obstacles leave that
    // path's first step and corners unchanged.
    static const PathCase kCases[] = {
        {"open_0", GridKind::Open, 0, 0u, 0, 0, 27, 27, true, 27, 0xB5AEFE774C60C12Dull},
        {"open_1", GridKind::Open, 0, 0u, 27, 0, 0, 27, true, 27, 0x83F17F585A5B4EB5ull},
        {"open_2", GridKind::Open, 0, 0u, 14, 14, 3, 24, true, 11, 0x6F2947357B7E0A2Eull},
        {"open_3", GridKind::Open, 0, 0u, 5, 27, 25, 2, true, 25, 0x40FB255872FB8879ull},
        {"random25_3_0", GridKind::Random, 25, 3u, 0, 0, 27, 27, true, 30, 0xAA1BEB548FBE5BB1ull},
        {"random25_3_1", GridKind::Random, 25, 3u, 27, 0, 0, 27, true, 29, 0xFFB7A6BC65F3D618ull},
        {"random25_3_2", GridKind::Random, 25, 3u, 14, 14, 3, 24, true, 13, 0x6833729609372179ull},
        {"random25_3_3", GridKind::Random, 25, 3u, 5, 27, 25, 2, true, 25, 0x81421779B25F7A43ull},
        {"random25_4_0", GridKind::Random, 25, 4u, 0, 0, 27, 27, true, 33, 0xBFE36427880F3F25ull},
        {"random25_4_1", GridKind::Random, 25, 4u, 27, 0, 0, 27, true, 31, 0x83335E6026BFAD02ull},
        {"random25_4_2", GridKind::Random, 25, 4u, 14, 14, 3, 24, true, 13, 0x2010CD95AC1CFB3Bull},
        {"random25_4_3", GridKind::Random, 25, 4u, 5, 27, 25, 2, true, 27, 0x7115EC20EBCE48E2ull},
        {"random25_5_0", GridKind::Random, 25, 5u, 0, 0, 27, 27, true, 31, 0xC445FC4DCFF2F38Bull},
        {"random25_5_1", GridKind::Random, 25, 5u, 27, 0, 0, 27, true, 31, 0xB02060F4EF8E0933ull},
        {"random25_5_2", GridKind::Random, 25, 5u, 14, 14, 3, 24, true, 13, 0xFF1711A70E515300ull},
        {"random25_5_3", GridKind::Random, 25, 5u, 5, 27, 25, 2, true, 26, 0xC04AAE3A0B9F545Cull},
        {"random10_6_0", GridKind::Random, 10, 6u, 0, 0, 27, 27, true, 28, 0x95243D0C2065116Dull},
        {"random10_6_1", GridKind::Random, 10, 6u, 27, 0, 0, 27, true, 28, 0x8D2925D4BC55089Full},
        {"random10_6_2", GridKind::Random, 10, 6u, 14, 14, 3, 24, true, 11, 0x6F2947357B7E0A2Eull},
        {"random10_6_3", GridKind::Random, 10, 6u, 5, 27, 25, 2, true, 25, 0xBA673D1BF126B619ull},
        {"random35_7_0", GridKind::Random, 35, 7u, 0, 0, 27, 27, true, 30, 0xEAF9C566665CE8E3ull},
        {"random35_7_1", GridKind::Random, 35, 7u, 27, 0, 0, 27, true, 33, 0xEF6DDFB051A1BF3Bull},
        {"random35_7_2", GridKind::Random, 35, 7u, 14, 14, 3, 24, true, 12, 0x12C9E08FD9C195CFull},
        {"random35_7_3", GridKind::Random, 35, 7u, 5, 27, 25, 2, true, 30, 0x05094718AFB0409Aull},
        {"maze_0", GridKind::Maze, 0, 0u, 0, 0, 27, 27, true, 244, 0x71F8DBB31CA28273ull},
        {"maze_1", GridKind::Maze, 0, 0u, 27, 0, 0, 27, true, 245, 0xCC4E5463703A80B1ull},
        {"maze_2", GridKind::Maze, 0, 0u, 14, 14, 3, 24, true, 92, 0xC6219866ECB8B7D5ull},
        {"maze_3", GridKind::Maze, 0, 0u, 5, 27, 25, 2, true, 140, 0x89585B1F1DCE7BC1ull},
        {"walledtarget_0", GridKind::WalledTarget, 0, 0u, 0, 0, 27, 27, false, -1, 0x0000000000000000ull},
        {"walledtarget_1", GridKind::WalledTarget, 0, 0u, 27, 0, 0, 27, false, -1, 0x0000000000000000ull},
        {"walledtarget_2", GridKind::WalledTarget, 0, 0u, 14, 14, 3, 24, false, -1, 0x0000000000000000ull},
        {"walledtarget_3", GridKind::WalledTarget, 0, 0u, 5, 27, 25, 2, false, -1, 0x0000000000000000ull},
        {"wallacross_0", GridKind::WallAcross, 0, 0u, 0, 0, 27, 27, false, -1, 0x0000000000000000ull},
        {"wallacross_1", GridKind::WallAcross, 0, 0u, 27, 0, 0, 27, false, -1, 0x0000000000000000ull},
        {"wallacross_3", GridKind::WallAcross, 0, 0u, 5, 27, 25, 2, false, -1, 0x0000000000000000ull},
    };
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const int n = 28;
        // Rows stand for x and columns for y.
        const auto blocked = MakeGrid(c.kind, n, n, c.density, c.seed, c.toX, c.toY);
        Tqo_FindDiamondPath d;
        d.SetSize(n, n);
        d.SetMaxSteps(224);
        d.Reset();
        // MakeGrid stores its cells row by row in y. As r stands for x and col for y, the index is
        // col * n + r; swapping them would mirror the grid over its diagonal and change the paths.
        for (int r = 0; r < n; ++r)
            for (int col = 0; col < n; ++col) d.SetCell(r, col, blocked[static_cast<size_t>(col) * n + r] ? 1 : 0);
        d.SetCell(c.fromX, c.fromY, 0);
        if (c.kind != GridKind::WalledTarget) d.SetCell(c.toX, c.toY, 0);
        const bool found = d.FindPath(c.fromX, c.fromY, c.toX, c.toY);
        // After a failure the finder's results say nothing about this search, so fixed values
        // stand in for them.
        const int steps = found ? d.StepCount() : -1;
        const uint64_t print = found ? DiamondFingerprint(d) : 0;
        if (PrintPaths()) std::printf("%s %d %d 0x%016llXull\n", c.name, found, steps, static_cast<unsigned long long>(print));
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(steps, c.length);
        EXPECT_EQ(print, c.fingerprint);
    }
}

}  // namespace
}  // namespace qc
