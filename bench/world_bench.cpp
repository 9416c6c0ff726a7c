// The world model's per-frame costs: the update and the draw-list hand-off of 300 visible
// characters, 2,000 draw entries inserted in random order, and the reachability search
// at its limits (the longest distance the window allows, over open ground).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "base/game_tick.h"
#include "open_world.h"

namespace {

using World = qc::bench::OpenWorld;

void BM_UpdateAndListThreeHundredWalkers(benchmark::State& state) {
    World w;
    std::mt19937 rng(3);
    uint32_t now = 500000;
    qc::SetTickNow(now);
    for (int32_t id = 1; id <= 300; ++id) {
        qc::Tqo_Man& m = *w.men->GetMan(w.men->AddMan(id));
        m.MapId = 1;
        m.PlaceAt(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600), 0);
        m.WalkTo(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600));
    }
    w.men->OwnAvatarId = 1;
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        w.men->RunFrames();
        w.camera->ClearDrawList();
        w.men->AddVisibleToDrawList(0, 0);
        w.camera->SortDrawList();
        benchmark::DoNotOptimize(w.camera->DrawCount);
    }
    qc::ClearTickNow();
}
BENCHMARK(BM_UpdateAndListThreeHundredWalkers);

void BM_TwoThousandDrawEntriesInRandomOrder(benchmark::State& state) {
    auto camera = std::make_unique<qc::Tqo_MapCtrl>();
    std::mt19937 rng(5);
    std::vector<std::pair<int32_t, int32_t>> points(qc::Tqo_MapCtrl::kDrawCapacity);
    for (auto& p : points) p = {static_cast<int32_t>(rng() % 4000), static_cast<int32_t>(rng() % 3000)};
    for (auto _ : state) {
        camera->ClearDrawList();
        for (const auto& [x, y] : points) camera->AddToDrawList(qc::DrawObjectKind::Man, 1, 0, x, y);
        camera->SortDrawList();
        benchmark::DoNotOptimize(camera->DrawEntries[0]);
    }
}
BENCHMARK(BM_TwoThousandDrawEntriesInRandomOrder);

void BM_CanReachAtItsLimits(benchmark::State& state) {
    World w;
    qc::Tqo_Man& own = *w.men->GetMan(w.men->AddMan(1));
    w.men->OwnAvatarId = 1;
    own.MapId = 1;
    own.PlaceAt(50 * 16, 50 * 16, 0);
    qc::Tqo_Man& far = *w.men->GetMan(w.men->AddMan(2));
    far.MapId = 1;
    far.PlaceAt(91 * 16, 80 * 16, 0);  // 41 columns, 30 rows: the farthest both ends stay inside
    for (auto _ : state) benchmark::DoNotOptimize(w.men->CanReach(2));
}
BENCHMARK(BM_CanReachAtItsLimits);

}  // namespace
