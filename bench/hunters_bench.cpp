// The wandering actors' per-frame cost: 200 actors updated in one frame, 20 of them chasing
// the own avatar with a path search each (every chaser's quarry moves more than 173 pixels
// between frames, so each plans its leg again), the others resting or wandering; goal
// under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "world/hunters.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace {

// A wall of sub-cells every 40 columns, open in its lower half, so the chasers' paths turn.
struct WalledScene final : qc::SceneService {
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 0; }
    bool IsCellBlocked(int32_t col, int32_t row) override { return col % 40 == 20 && row % 60 < 30; }
};

struct OpenLink final : qc::HunterSceneLink {
    bool CanTrigger(int32_t) override { return false; }
    void RunHunterEvents(const qc::Tqo_Hunter&) override {}
    bool IsSeaCell(int32_t, int32_t) override { return false; }
};

constexpr int32_t kOwnId = 4321;

void BM_TwoHundredActorsTwentyChasing(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    WalledScene scene;
    context.scene.Set(&scene);
    auto men = std::make_unique<qc::Tqo_ManManager>();
    auto players = std::make_unique<qc::Tqo_PlayerManager>();
    auto camera = std::make_unique<qc::Tqo_MapCtrl>();
    qc::Tqo_Role role;
    role.SetCharacterId(kOwnId);
    qc::OwnRole() = &role;
    qc::ManManager() = men.get();
    qc::PlayerManager() = players.get();
    qc::MapCtrl() = camera.get();
    qc::Tqo_Man& own = *men->GetMan(men->AddMan(kOwnId));
    men->OwnAvatarId = kOwnId;
    own.PlaceAt(1000, 1000, 4);
    OpenLink link;
    qc::Tqo_HunterManager& table = qc::HunterManager();
    table.Clear();
    table.SetSceneLink(&link);
    uint32_t now = 500000;
    qc::SetTickNow(now);
    for (uint16_t i = 0; i < 200; ++i) {
        auto h = std::make_unique<qc::Tqo_Hunter>();
        h->Number = i;
        h->X = h->HomeX = 700 + (i % 20) * 30;
        h->Y = h->HomeY = 700 + (i / 20) * 60;
        h->ReleaseClock = now;  // no approach during the run
        table.AddHunter(std::move(h));
    }
    for (uint16_t i = 0; i < 200; i += 10) table.SetHunterState(i, 1, kOwnId, now);
    int step = 0;
    for (auto _ : state) {
        // The quarry jumps back and forth by 200 pixels: every chaser plans again.
        own.PlaceAt(step % 2 == 0 ? 1200 : 1000, 1000, 4);
        ++step;
        now += 20;
        qc::SetTickNow(now);
        table.UpdateAll(now);
        // Chasers that reach their quarry or give up are set on it again.
        for (uint16_t i = 0; i < 200; i += 10) {
            qc::Tqo_Hunter* h = table.GetHunter(table.IndexOfNumber(i));
            if (h->State != qc::Tqo_Hunter::kChasing) {
                h->X = h->HomeX;
                h->Y = h->HomeY;
                table.SetHunterState(i, 1, kOwnId, now);
            }
        }
    }
    table.Clear();
    table.SetSceneLink(nullptr);
    qc::OwnRole() = nullptr;
    qc::ManManager() = nullptr;
    qc::PlayerManager() = nullptr;
    qc::MapCtrl() = nullptr;
    qc::ClearTickNow();
}
BENCHMARK(BM_TwoHundredActorsTwentyChasing)->Unit(benchmark::kMicrosecond);

}  // namespace
