// The grid path finders on the window sizes the game uses: the breadth-first finder on
// 51 x 39 and 41 x 31 windows (open ground, scattered obstacles, a maze-like corridor),
// the straight-line stepper beside it, and the diamond finder on 28 x 28 cells.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <vector>

#include "engine/util/pathfind.h"
#include "side_by_side.h"

namespace {

std::vector<int16_t> Grid(int w, int h, int density, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<int16_t> g(static_cast<size_t>(w) * h);
    for (auto& c : g) c = static_cast<int>(rng() % 100) < density ? -1 : 0;
    g[0] = 0;
    g.back() = 0;
    return g;
}

void Fill(qc::Tqo_FindPath& f, const std::vector<int16_t>& g) {
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x) f.SetCell(x, y, g[static_cast<size_t>(y) * f.Width() + x]);
}

void BreadthFirst(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int density = static_cast<int>(state.range(2));
    qc::Tqo_FindPath f;
    f.SetSize(w, h);
    f.SetMaxSteps(w == 51 ? 360 : 288);
    const auto g = Grid(w, h, density, 3);
    for (auto _ : state) {
        Fill(f, g);
        benchmark::DoNotOptimize(f.FindPath(0, 0, w - 1, h - 1));
        f.BuildTurnList();
    }
}
BENCHMARK(BreadthFirst)->Args({51, 39, 0})->Args({51, 39, 25})->Args({41, 31, 0})->Args({41, 31, 25});

// The reference: a plain breadth-first search with a queue and a distance array on the
// same grid (distance only, no path), allocating per search as simple code does.
void PlainBfsReference(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto g = Grid(w, h, static_cast<int>(state.range(2)), 3);
    for (auto _ : state) {
        std::vector<int> dist(g.size(), -1);
        std::deque<int> q{0};
        dist[0] = 0;
        while (!q.empty()) {
            const int v = q.front();
            q.pop_front();
            const int x = v % w, y = v / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const int n = ny * w + nx;
                    if (g[static_cast<size_t>(n)] != 0 || dist[static_cast<size_t>(n)] >= 0) continue;
                    dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(v)] + 1;
                    q.push_back(n);
                }
        }
        benchmark::DoNotOptimize(dist.back());
    }
}
BENCHMARK(PlainBfsReference)->Args({51, 39, 0})->Args({51, 39, 25})->Args({41, 31, 0})->Args({41, 31, 25});

// The grid refill alone: the part of each search that is not the flood.
void RefillOnly(benchmark::State& state) {
    qc::Tqo_FindPath f;
    f.SetSize(51, 39);
    f.SetMaxSteps(360);
    const auto g = Grid(51, 39, 25, 3);
    for (auto _ : state) {
        Fill(f, g);
        benchmark::DoNotOptimize(f.GetCell(5, 5));
    }
}
BENCHMARK(RefillOnly);

void LineStepper(benchmark::State& state) {
    qc::Tqo_FindPath f;
    f.SetSize(51, 39);
    f.SetMaxSteps(360);
    Fill(f, Grid(51, 39, 0, 3));
    for (auto _ : state) {
        f.LinePath(0, 0, 50, 38);
        benchmark::DoNotOptimize(f.Count());
    }
}
BENCHMARK(LineStepper);

void Diamond(benchmark::State& state) {
    const int density = static_cast<int>(state.range(0));
    qc::Tqo_FindDiamondPath d;
    d.SetSize(28, 28);
    d.SetMaxSteps(224);
    std::mt19937 rng(5);
    std::vector<uint8_t> g(28 * 28);
    for (auto& c : g) c = static_cast<int>(rng() % 100) < density ? 1 : 0;
    g[0] = g.back() = 0;
    for (auto _ : state) {
        d.Reset();
        for (int r = 0; r < 28; ++r)
            for (int c = 0; c < 28; ++c) d.SetCell(r, c, g[static_cast<size_t>(r) * 28 + c]);
        benchmark::DoNotOptimize(d.FindPath(0, 0, 27, 27));
    }
}
BENCHMARK(Diamond)->Arg(0)->Arg(25);

// ---- side by side with a plain breadth-first search ---------------------------------
// Grids: 0 open, 1 about 25 % random obstacles, 2 a serpentine maze (walls on every third
// column, open alternately at the bottom and the top), 3 no path (a wall across the grid).
// `x_ref` is the finder's time over the plain search's on the same grid and ends.

std::vector<uint8_t> KindGrid(int w, int h, int kind) {
    std::vector<uint8_t> g(static_cast<size_t>(w) * h, 0);
    if (kind == 1) {
        std::mt19937 rng(9);
        for (auto& c : g) c = rng() % 4 == 0 ? 1 : 0;
    } else if (kind == 2) {
        for (int x = 2; x < w - 1; x += 3)
            for (int y = 0; y < h; ++y) g[static_cast<size_t>(y) * w + x] = (x / 3) % 2 == 0 ? y != h - 1 : y != 0;
    } else if (kind == 3) {
        for (int y = 0; y < h; ++y) g[static_cast<size_t>(y) * w + w / 2] = 1;
    }
    g[0] = 0;
    g.back() = 0;
    return g;
}

// Fewest eight-neighbour moves from cell `from` to cell `to`; stops when `to` is reached.
int PlainBfs(const std::vector<uint8_t>& g, int w, int h, int from, int to) {
    std::vector<int> dist(g.size(), -1);
    std::deque<int> q{from};
    dist[static_cast<size_t>(from)] = 0;
    while (!q.empty()) {
        const int v = q.front();
        q.pop_front();
        if (v == to) return dist[static_cast<size_t>(v)];
        const int x = v % w, y = v / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int n = ny * w + nx;
                if (g[static_cast<size_t>(n)] != 0 || dist[static_cast<size_t>(n)] >= 0) continue;
                dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(v)] + 1;
                q.push_back(n);
            }
    }
    return -1;
}

void BreadthFirstVsPlain(benchmark::State& state) {
    const int w = 51, h = 39, kind = static_cast<int>(state.range(0));
    const auto g = KindGrid(w, h, kind);
    qc::Tqo_FindPath f;
    f.SetSize(w, h);
    f.SetMaxSteps(360);
    qc::bench::SideBySide(
        state, 20,
        [&] {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) f.SetCell(x, y, g[static_cast<size_t>(y) * w + x] != 0 ? -1 : 0);
            benchmark::DoNotOptimize(f.FindPath(0, 0, w - 1, h - 1));
        },
        [&] { benchmark::DoNotOptimize(PlainBfs(g, w, h, w * h - 1, 0)); }, qc::bench::ThreadCpuClock{});
}
BENCHMARK(BreadthFirstVsPlain)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The diamond finder on n x n cells, corner to corner; range(1) is the side, to see how
// the time grows with the number of cells.
void DiamondVsPlain(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const auto g = KindGrid(n, n, kind);
    qc::Tqo_FindDiamondPath d;
    d.SetSize(n, n);
    d.SetMaxSteps(n * n);
    qc::bench::SideBySide(
        state, n > 28 ? 2 : 20,
        [&] {
            d.Reset();
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) d.SetCell(r, c, g[static_cast<size_t>(r) * n + c]);
            try {
                benchmark::DoNotOptimize(d.FindPath(0, 0, n - 1, n - 1));
            } catch (const std::exception&) {  // more turns than the lists hold: same work done
            }
        },
        [&] { benchmark::DoNotOptimize(PlainBfs(g, n, n, 0, n * n - 1)); }, qc::bench::ThreadCpuClock{});
}
BENCHMARK(DiamondVsPlain)
    ->ArgsProduct({{0, 1, 2, 3}, {28}})
    ->ArgsProduct({{1, 3}, {56, 112}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
