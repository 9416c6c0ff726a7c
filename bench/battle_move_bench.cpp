// Reachable cells of a walk (radius 13) followed by the range distances of an art
// (radius 6) around a fighter on an open grid with obstacles and other fighters.
// Goal: under 0.5 ms for the pair on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"

namespace {

std::unique_ptr<qc::TJq_Fight> BenchGrid() {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->GridSize = 60;
    f->MaxCamp = 3;
    for (int y = 0; y <= 60; ++y)
        for (int x = 0; x <= 60; ++x) {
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

}  // namespace
