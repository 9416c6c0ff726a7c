// The grid path finders on the window sizes the game uses: the breadth-first finder on
// 51 x 39 and 41 x 31 windows (open ground, scattered obstacles, a maze-like corridor),
// the straight-line stepper beside it, and the diamond finder on 28 x 28 cells.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <vector>

#include "engine/util/pathfind.h"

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

}  // namespace
