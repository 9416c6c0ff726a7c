// Reachable cells of a walk (radius 13) followed by the range distances of an art
// (radius 6) around a fighter on an open grid with obstacles and other fighters.
// Goal: under 0.5 ms for the pair on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "side_by_side.h"

namespace {

std::unique_ptr<qc::TJq_Fight> BenchGrid(int size = 60) {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->GridSize = static_cast<uint8_t>(size);
    f->MaxCamp = 3;
    for (int y = 0; y <= size; ++y)
        for (int x = 0; x <= size; ++x) {
            f->Flags(x, y) = qc::CellFlagWord{static_cast<uint8_t>((x * 7 + y * 3) % 11 != 0), 0, 0,
                                              static_cast<uint8_t>((x + y) % 9 == 0 ? 2 : 1)};
            if ((x * 5 + y) % 17 == 0) f->SetOccupancy(x, y, (x + y) % 4, 99);
        }
    return f;
}

void BM_ReachAndRange(benchmark::State& state) {
    auto f = BenchGrid();
    for (auto _ : state) {
        qc::ComputeReachableCells(*f, 30, 30, 1, 0, 13);
        qc::ComputeRangeCells(*f, 30, 30, 1, 0, 6);
        benchmark::DoNotOptimize(f->Cell(35, 35).StepDistance);
    }
}
BENCHMARK(BM_ReachAndRange)->Unit(benchmark::kMicrosecond);

void BM_RangeKind3(benchmark::State& state) {
    auto f = BenchGrid();
    for (auto _ : state) {
        qc::ComputeRangeCells(*f, 30, 30, 1, 3, 6);
        benchmark::DoNotOptimize(f->Cell(35, 35).RangeDistance);
    }
}
BENCHMARK(BM_RangeKind3)->Unit(benchmark::kMicrosecond);

// The battle ground of fight kind 19 (251 x 251) with the same obstacles and crowd.
std::unique_ptr<qc::TJq_Fight> LargeGrid() {
    auto f = BenchGrid(250);
    f->FightKind = 19;
    return f;
}

// A plain Dijkstra over the same square of cells (four neighbours, the cells' step costs),
// with its distance array and heap kept between calls as a pass keeps its grid.
struct PlainDijkstra {
    int32_t side = 0;
    std::vector<uint8_t> cost;  // 0: blocked
    std::vector<int32_t> dist;
    std::vector<std::pair<int32_t, int32_t>> heap;

    void Load(qc::TJq_Fight& f, int32_t centre, int32_t radius) {
        side = 2 * radius + 1;
        cost.assign(static_cast<size_t>(side) * side, 0);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const auto& w = f.Flags(centre - radius + x, centre - radius + y);
                cost[static_cast<size_t>(y) * side + x] = w.Passable ? w.StepCost : 0;
            }
        dist.assign(cost.size(), 0);
    }
    int32_t Run() {
        std::fill(dist.begin(), dist.end(), INT32_MAX);
        heap.clear();
        const int32_t start = side / 2 * side + side / 2;
        dist[static_cast<size_t>(start)] = 0;
        heap.push_back({0, start});
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<>());
            const auto [d, i] = heap.back();
            heap.pop_back();
            if (d != dist[static_cast<size_t>(i)]) continue;
            const int32_t y = i / side, x = i % side;
            const int32_t next[4] = {y > 0 ? i - side : -1, x > 0 ? i - 1 : -1, x + 1 < side ? i + 1 : -1,
                                     y + 1 < side ? i + side : -1};
            for (int32_t n : next) {
                if (n < 0 || cost[static_cast<size_t>(n)] == 0) continue;
                const int32_t nd = d + cost[static_cast<size_t>(n)];
                if (nd < dist[static_cast<size_t>(n)]) {
                    dist[static_cast<size_t>(n)] = nd;
                    heap.push_back({nd, n});
                    std::push_heap(heap.begin(), heap.end(), std::greater<>());
                }
            }
        }
        return dist[0];
    }
};

// The walk pass of fight kind 19 at a radius beside a plain Dijkstra over its square.
// Goal: at most 2x the Dijkstra at every radius.
void BM_WalkPassVsDijkstra(benchmark::State& state) {
    auto f = LargeGrid();
    const auto radius = static_cast<uint8_t>(state.range(0));
    PlainDijkstra plain;
    plain.Load(*f, 125, radius);
    qc::bench::SideBySide(
        state, 2, [&] { qc::ComputeReachableCells(*f, 125, 125, 1, 0, radius); },
        [&] { benchmark::DoNotOptimize(plain.Run()); }, qc::bench::ThreadCpuClock{});
}
BENCHMARK(BM_WalkPassVsDijkstra)->Arg(13)->Arg(60)->Arg(104)->Arg(125)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
