#include "engine/util/pathfind.h"

#include <gtest/gtest.h>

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
    if (g[ty * w + tx] == -1) return -1;
    std::vector<int> dist(w * h, -1);
    std::deque<std::pair<int, int>> q;
    dist[ty * w + tx] = 0;
    q.push_back({tx, ty});
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop_front();
        if (x == fx && y == fy) return dist[y * w + x];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                if (dist[ny * w + nx] >= 0) continue;
                if (g[ny * w + nx] != 0 && !(nx == fx && ny == fy)) continue;
                dist[ny * w + nx] = dist[y * w + x] + 1;
                q.push_back({nx, ny});
            }
    }
    return -1;
}

void Fill(Tqo_FindPath& f, const std::vector<int16_t>& g) {
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) f.SetCell(x, y, g[y * f.Width() + x]);
}

TEST(FindPath, ShortestPathsAgreeWithPlainBfsOnRandomGrids) {
    std::mt19937 rng(12345);
    const int sizes[][3] = {{41, 31, 288}, {51, 39, 360}, {7, 5, 12}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        Tqo_FindPath f;
        f.SetSize(w, h);
        f.SetMaxSteps(sz[2]);
        for (int round = 0; round < 150; ++round) {
            const int density = static_cast<int>(rng() % 45);
            std::vector<int16_t> g(w * h);
            for (auto& c : g) c = (static_cast<int>(rng() % 100) < density) ? -1 : 0;
            const int fx = rng() % w, fy = rng() % h, tx = rng() % w, ty = rng() % h;
            Fill(f, g);
            const int d = ReferenceDistance(g, w, h, fx, fy, tx, ty);
            const bool found = f.FindPath(fx, fy, tx, ty);
            const bool expect = d >= 0 && d + 1 <= sz[2];
            ASSERT_EQ(found, expect) << "round " << round << " d=" << d;
            if (!found) {
                EXPECT_EQ(f.Count(), 0);
                continue;
            }
            ASSERT_EQ(f.Count(), d + 1);
            EXPECT_EQ(f.PathAt(0), (GridPoint{fx, fy}));
            EXPECT_EQ(f.PathAt(f.Count() - 1), (GridPoint{tx, ty}));
            for (int i = 1; i < f.Count(); ++i) {
                const GridPoint a = f.PathAt(i - 1), b = f.PathAt(i);
                EXPECT_LE(std::abs(a.x - b.x), 1);
                EXPECT_LE(std::abs(a.y - b.y), 1);
                EXPECT_FALSE(a == b);
                EXPECT_EQ(g[b.y * w + b.x], 0);  // every cell after the walker's is free
            }
            f.BuildTurnList();
            EXPECT_EQ(f.TurnCount() > 0, f.Count() > 1);
        }
    }
}

TEST(FindPath, EdgeCases) {
    Tqo_FindPath f;
    f.SetSize(41, 31);
    f.SetMaxSteps(288);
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
    EXPECT_EQ(f.Count(), 3);

    Fill(f, std::vector<int16_t>(41 * 31, 0));
    ASSERT_TRUE(f.FindPath(0, 0, 5, 0));
    EXPECT_EQ(f.Count(), 6);
    Fill(f, std::vector<int16_t>(41 * 31, 0));
    ASSERT_TRUE(f.FindPath(0, 0, 5, 5));
    ASSERT_EQ(f.Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.PathAt(i), (GridPoint{i, i}));

    EXPECT_THROW(f.SetCell(41, 0, 0), RangeError);
    EXPECT_THROW(f.GetCell(0, -1), RangeError);
    EXPECT_THROW(f.FindPath(0, 0, 41, 0), RangeError);
}

// A serpentine corridor (lanes on the even rows joined at alternate ends); returns the
// corridor's cells ordered by their distance in moves from the first one (diagonal steps
// cut the corners, so that distance is below the walking order).
std::vector<GridPoint> Serpentine(Tqo_FindPath& f, int w, int h) {
    std::vector<int16_t> g(w * h, -1);
    std::vector<GridPoint> cells;
    for (int lane = 0; lane * 2 < h; ++lane) {
        const int y = lane * 2;
        for (int k = 0; k < w; ++k) {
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
        if (d >= 0 && static_cast<std::size_t>(d) == byDistance.size()) byDistance.push_back(c);
    }
    return byDistance;
}

TEST(FindPath, MaxStepsBoundsTheSearch) {
    const int n = 40;
    Tqo_FindPath f;
    f.SetSize(10, 9);
    f.SetMaxSteps(n);
    auto cells = Serpentine(f, 10, 9);
    ASSERT_GT(cells.size(), static_cast<std::size_t>(n));
    // n - 1 moves away: found with n points.
    ASSERT_TRUE(f.FindPath(cells[n - 1].x, cells[n - 1].y, cells[0].x, cells[0].y));
    EXPECT_EQ(f.Count(), n);
    // n moves away: not found.
    Serpentine(f, 10, 9);
    EXPECT_FALSE(f.FindPath(cells[n].x, cells[n].y, cells[0].x, cells[0].y));
    EXPECT_EQ(f.Count(), 0);
}

TEST(FindPath, LongestPathKeepsTurnIndexesAbove255) {
    Tqo_FindPath f;
    f.SetSize(51, 39);
    f.SetMaxSteps(360);
    auto cells = Serpentine(f, 51, 39);
    ASSERT_TRUE(f.FindPath(cells[359].x, cells[359].y, cells[0].x, cells[0].y));
    ASSERT_EQ(f.Count(), 360);
    ASSERT_NO_THROW(f.BuildTurnList());
    ASSERT_GE(f.TurnCount(), 2);
    EXPECT_EQ(f.TurnAt(0), 0);
    const int32_t last = f.TurnAt(f.TurnCount() - 1);
    EXPECT_GT(last, 255);
    // Every turn index starts a new direction.
    for (int t = 1; t < f.TurnCount(); ++t) {
        const int i = f.TurnAt(t);
        const GridPoint a = f.PathAt(i - 1), b = f.PathAt(i), c = f.PathAt(i + 1);
        EXPECT_NE(DirectionCode(b.x - a.x, b.y - a.y), DirectionCode(c.x - b.x, c.y - b.y));
    }
}

TEST(FindPath, LinePathAndTurns) {
    Tqo_FindPath f;
    f.SetSize(41, 31);
    f.SetMaxSteps(288);
    auto points = [&] {
        std::vector<GridPoint> v;
        for (int i = 0; i < f.Count(); ++i) v.push_back(f.PathAt(i));
        return v;
    };
    f.LinePath(3, 3, 3, 3);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{3, 3}}));
    f.LinePath(0, 0, 4, 2);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    f.LinePath(3, 5, 3, 2);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{3, 5}, {3, 4}, {3, 3}, {3, 2}}));
    f.LinePath(5, 1, 2, 1);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{5, 1}, {4, 1}, {3, 1}, {2, 1}}));
    f.LinePath(0, 0, 2, 5);  // steep: y moves every step
    EXPECT_EQ(points(), (std::vector<GridPoint>{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}));
    f.SetCell(2, 1, -1);
    f.LinePath(0, 0, 4, 2);
    EXPECT_EQ(points(), (std::vector<GridPoint>{{0, 0}, {1, 0}}));
    f.SetCell(0, 0, -1);
    f.LinePath(0, 0, 4, 2);
    EXPECT_EQ(f.Count(), 0);

    f.SetCell(2, 1, 0);
    f.SetCell(0, 0, 0);
    f.LinePath(0, 0, 4, 2);
    f.BuildTurnList();
    ASSERT_EQ(f.TurnCount(), 4);  // (0,0)->(1,0) right, then diagonal, right, diagonal
    f.LinePath(0, 0, 5, 0);
    f.BuildTurnList();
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
    std::vector<int16_t> g(64, -1);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}}) g[y * 8 + x] = 0;
    Fill(f, g);
    ASSERT_TRUE(f.FindPath(0, 0, 4, 2));
    ASSERT_EQ(f.Count(), 5);
    f.BuildTurnList();
    ASSERT_EQ(f.TurnCount(), 2);
    EXPECT_EQ(f.TurnAt(0), 0);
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
    EXPECT_EQ(d.NextCell(), (Tqo_FindDiamondPath::RowCol{5, 6}));
    ASSERT_EQ(d.TurnCount(), 1);
    EXPECT_EQ(d.TurnAt(0), (Tqo_FindDiamondPath::RowCol{5, 6}));
    d.Reset();
    ASSERT_TRUE(d.FindPath(3, 3, 3, 3));
    EXPECT_EQ(d.StepCount(), 0);
}

TEST(FindDiamondPath, BlockedTargetFailsAndLeavesResults) {
    Tqo_FindDiamondPath d;
    d.SetSize(10, 10);
    d.SetMaxSteps(80);
    d.Reset();
    ASSERT_TRUE(d.FindPath(0, 0, 0, 1));
    d.Reset();
    d.SetCell(5, 5, 1);
    EXPECT_FALSE(d.FindPath(0, 0, 5, 5));
    EXPECT_EQ(d.StepCount(), 1);  // left as it was
    EXPECT_THROW(d.SetSize(129, 10), RangeError);
    EXPECT_THROW(d.FindPath(0, 0, 10, 0), RangeError);
}

TEST(FindDiamondPath, PathsAreValidOnRandomGrids) {
    std::mt19937 rng(777);
    const int n = 28;
    Tqo_FindDiamondPath d;
    d.SetSize(n, n);
    d.SetMaxSteps(224);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> g(n * n);
        const int density = round % 4 == 0 ? 0 : static_cast<int>(rng() % 35);
        for (auto& c : g) c = static_cast<int>(rng() % 100) < density ? 1 : 0;
        const int sr = rng() % n, sc = rng() % n, tr = rng() % n, tc = rng() % n;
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
            EXPECT_EQ(d.StepCount(), std::max(std::abs(tr - sr), std::abs(tc - sc)));
        }
        // Walk the straight runs from the start through turns[count-1] .. turns[0].
        int r = sr, c = sc, moves = 0;
        for (int t = d.TurnCount() - 1; t >= 0; --t) {
            const auto p = d.TurnAt(t);
            const int dr = (p.row > r) - (p.row < r), dc = (p.col > c) - (p.col < c);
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
        EXPECT_EQ(moves, d.StepCount());
        const auto first = d.NextCell();
        EXPECT_LE(std::abs(first.row - sr), 1);
        EXPECT_LE(std::abs(first.col - sc), 1);
    }
}

}  // namespace
}  // namespace qc
