// The world model's per-frame costs: the update and the draw-list hand-off of 300 visible
// characters, 2,000 draw entries inserted in random order, and the reachability search
// at its limits (the longest distance the window allows, over open ground).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace {

struct OpenScene final : qc::SceneService {
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 0; }
    bool IsCellBlocked(int32_t, int32_t) override { return false; }
};

struct World {
    World() {
        context.scene.Set(&scene);
        qc::PlayerManager() = players.get();
        qc::ManManager() = men.get();
        qc::MapCtrl() = camera.get();
    }
    ~World() {
        qc::PlayerManager() = nullptr;
        qc::ManManager() = nullptr;
        qc::MapCtrl() = nullptr;
    }
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    OpenScene scene;
    std::unique_ptr<qc::Tqo_PlayerManager> players = std::make_unique<qc::Tqo_PlayerManager>();
    std::unique_ptr<qc::Tqo_ManManager> men = std::make_unique<qc::Tqo_ManManager>();
    std::unique_ptr<qc::Tqo_MapCtrl> camera = std::make_unique<qc::Tqo_MapCtrl>();
};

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
