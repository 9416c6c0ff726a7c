// The per-frame cost of characters with company: 300 visible characters, each with an
// escort cart, a bodyguard, a led horse and a pet, walking and re-targeted in turn (six a
// frame, so follower places are searched too), updated and put into the draw list.
// Goal: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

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

void BM_ThreeHundredCharactersWithCartGuardHorseAndPet(benchmark::State& state) {
    World w;
    std::mt19937 rng(11);
    uint32_t now = 500000;
    qc::SetTickNow(now);
    std::vector<qc::Tqo_Man*> all;
    for (int32_t id = 1; id <= 300; ++id) {
        qc::Tqo_Man& m = *w.men->GetMan(w.men->AddMan(id));
        m.MapId = 1;
        m.PlaceAt(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600), 0);
        m.AttachEscortCart(47037);
        m.AttachBodyguard(43001, "guard");
        m.MountHorse(1);
        m.AttachPet(52003, "pet");
        m.WalkTo(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600));
        all.push_back(&m);
    }
    w.men->OwnAvatarId = 1;
    size_t next = 0;
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        for (int k = 0; k < 6; ++k, next = (next + 1) % all.size())
            all[next]->WalkTo(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600));
        w.men->RunFrames();
        w.camera->ClearDrawList();
        w.men->AddVisibleToDrawList(0, 0);
        w.camera->SortDrawList();
        benchmark::DoNotOptimize(w.camera->DrawCount);
    }
    qc::ClearTickNow();
}
BENCHMARK(BM_ThreeHundredCharactersWithCartGuardHorseAndPet)->Unit(benchmark::kMicrosecond);

}  // namespace
