// The range and area predicates asked for every cell of a 251 x 251 grid, as the cell
// marking asks them for one command (the goal for the whole marking is under 1 ms), beside
// a plain pass that only sums the distances over the same grid.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "battle/attack_ranges.h"

namespace {

void BM_RangeAndAreaOverGrid(benchmark::State& state) {
    qc::RangeFighter f;
    f.AttackRange = 8;
    f.AreaRadius = 2;
    f.AttackShape = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        int32_t marked = 0;
        for (int32_t x = 0; x <= 250; ++x)
            for (int32_t y = 0; y <= 250; ++y) {
                marked += qc::InAttackRange(x, y, 125, 125, 3, 2, f) ? 1 : 0;
                marked += qc::InAttackArea(x, y, 125, 125, 128, 126, 3, 2, f) ? 1 : 0;
            }
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_RangeAndAreaOverGrid)->Arg(0)->Arg(3)->Arg(9)->Arg(12);

void BM_DistanceSumReference(benchmark::State& state) {
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t x = 0; x <= 250; ++x)
            for (int32_t y = 0; y <= 250; ++y) sum += std::abs(x - 125) + std::abs(y - 125) <= 8 ? 1 : 0;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DistanceSumReference);

}  // namespace
