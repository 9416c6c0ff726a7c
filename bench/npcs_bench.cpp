// The NPC table's per-frame costs: 3,200 NPCs (800 of them walking, the rest standing)
// updated and handed to the draw list; and the free-cell search when the place is walled
// in up to ring 50 (the whole 101 x 101 grid built and every ring searched).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "app/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "world/npcs.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/world_module.h"

namespace {

struct GroundScene final : qc::SceneService {
    bool walled = false;
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 0; }
    bool IsCellBlocked(int32_t, int32_t) override { return walled; }
};

struct NpcWorld {
    NpcWorld() {
        context.scene.Set(&scene);
        qc::ManManager() = men.get();
        qc::MapCtrl() = camera.get();
        table = &context.AddModule<qc::WorldModule>().CreateNpcManager();
    }
    ~NpcWorld() {
        qc::ManManager() = nullptr;
        qc::MapCtrl() = nullptr;
    }
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    GroundScene scene;
    std::unique_ptr<qc::Tqo_ManManager> men = std::make_unique<qc::Tqo_ManManager>();
    std::unique_ptr<qc::Tqo_MapCtrl> camera = std::make_unique<qc::Tqo_MapCtrl>();
    qc::Tqo_NPCManager* table = nullptr;
};

void BM_UpdateAndListThreeThousandTwoHundredNpcs(benchmark::State& state) {
    NpcWorld w;
    std::mt19937 rng(5);
    uint32_t now = 500000;
    qc::SetTickNow(now);
    for (int32_t i = 0; i < qc::Tqo_NPCManager::kPlaces; ++i) {
        qc::Tqo_NPC& n = *w.table->At(w.table->AddNpc(i, 1000 + i % 50, "npc"));
        n.Shown = 1;
        n.X = n.StartX = static_cast<int32_t>(rng() % 2000);
        n.Y = n.StartY = static_cast<int32_t>(rng() % 2000);
        n.TargetX = n.X;
        n.TargetY = n.Y;
        if (i % 4 == 0) {  // walking far, so it never arrives during the run
            n.Walking = 1;
            n.TargetX = n.X + 2900;
            n.TargetY = n.Y + 1;
            n.FrameClock = now;
        }
    }
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        w.table->UpdateAll();
        w.camera->ClearDrawList();
        w.table->AddToDrawList(*w.camera, 0);
        benchmark::DoNotOptimize(w.camera->DrawCount);
    }
    qc::ClearTickNow();
}
BENCHMARK(BM_UpdateAndListThreeThousandTwoHundredNpcs);

void BM_SnapToFreeCellThroughFiftyBlockedRings(benchmark::State& state) {
    NpcWorld w;
    w.scene.walled = true;
    for (auto _ : state) {
        uint16_t x = 1600, y = 1600;
        benchmark::DoNotOptimize(w.camera->SnapToFreeCell(x, y, 50));
    }
}
BENCHMARK(BM_SnapToFreeCellThroughFiftyBlockedRings);

}  // namespace
