// The child table's per-frame cost: 2,800 children (half of them walking, a quarter
// wandering a city route, the rest standing beside their parents) updated, their records
// checked for expiry, and the ones in view handed to the draw list. Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "world/children.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace {

struct CityScene final : qc::SceneService {
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 0; }
    bool IsCellBlocked(int32_t, int32_t) override { return false; }
    int32_t CurrentMapId() override { return 1000; }
};

void BM_UpdateAndListTwoThousandEightHundredChildren(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    CityScene scene;
    context.scene.Set(&scene);
    auto men = std::make_unique<qc::Tqo_ManManager>();
    auto camera = std::make_unique<qc::Tqo_MapCtrl>();
    qc::ManManager() = men.get();
    qc::MapCtrl() = camera.get();
    uint32_t now = 500000;
    qc::SetTickNow(now);
    qc::CreateChildWorld();
    qc::TMav_ChildManager& table = *qc::ChildManager();
    std::mt19937 rng(7);
    for (int32_t i = 0; i < qc::kChildPlaces; ++i) {
        qc::TMav_ChildMan& c = *table.GetChild(table.EnsureChild(100 + i + qc::kChildIdOffset));
        c.MapId = 1000;
        c.PlaceAt(static_cast<int32_t>(rng() % 1600), static_cast<int32_t>(rng() % 1200), 4);
        if (i % 2 == 0) c.WalkTo(60000, 60000);  // far away: still walking at the end of the run
        if (i % 4 == 1) {
            c.State = 5;
            for (size_t k = 0; k < 20; ++k) c.Route.Waypoints[k] = {static_cast<int16_t>(100 + 1300 * (k % 2)), 300};
            c.ResumeRouteAt(0);
        }
        qc::KidManager()->Records[static_cast<size_t>(i)].Id = c.Id;
        qc::KidManager()->Records[static_cast<size_t>(i)].Stamp = now;
    }
    qc::KidManager()->Top = qc::kChildPlaces;
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        table.UpdateAll();
        camera->ClearDrawList();
        table.AddVisibleToDrawList(0, 0);
        benchmark::DoNotOptimize(camera->DrawCount);
    }
    qc::FreeChildWorld();
    qc::ManManager() = nullptr;
    qc::MapCtrl() = nullptr;
    qc::ClearTickNow();
}
BENCHMARK(BM_UpdateAndListTwoThousandEightHundredChildren)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
