// The NPC table's per-frame costs: 3,200 NPCs (800 of them walking, the rest standing)
// updated and handed to the draw list; the free-cell search when the place is walled in
// up to ring 50 (the whole 101 x 101 grid built and every ring searched); and the title
// lines of 300 characters (sect, gang, nickname and name each) drawn in one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "platform/surface.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"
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

// 300 characters spread over the screen, each with a founded sect and its rank title, a
// gang, a nickname and a name: every line of the title stack is drawn.
void BM_DrawTitlesOfThreeHundredCharacters(benchmark::State& state) {
    static const bool fontLoaded = [] {
        qc::InitGbBig5Tables();
        qc::font::FontImages img = qc::test::MakeTinyFontImages(false);
        const uint8_t key = qc::font::ScrambleKey();
        qc::font::ScrambleFontBytes(img.first, key);
        qc::font::ScrambleFontBytes(img.second, key);
        qc::LoadFontImages(img.first, img.second);
        return true;
    }();
    (void)fontLoaded;
    NpcWorld w;
    qc::Tqo_PlayerManager players;
    qc::Tqo_FactionManager sects;
    qc::Tqo_OrgManager gangs;
    qc::PlayerManager() = &players;
    qc::FactionManager() = &sects;
    qc::OrgManager() = &gangs;
    qc::ChineseRenderer() = std::make_unique<qc::Tqo_Chinese>(2);
    gangs.FindOrAdd(12)->Name = "Gang";
    sects.FindOrAdd(120)->Name = "Sect";
    std::vector<qc::Tqo_Man*> men;
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t id = 1000 + i;
        qc::Tqo_Player& p = *players.GetPlayer(players.IndexOrAdd(id));
        p.SetName("Name" + std::to_string(i));
        p.Nickname = "Nick";
        p.FactionId = 120;
        p.FactionName = "Sect";
        p.FactionTitle = "Elder";
        p.OrgId = 12;
        qc::Tqo_Man& m = *w.men->GetMan(w.men->AddMan(id));
        m.PlaceAt(40 + (i % 20) * 38, 130 + (i / 20) * 30, 4);
        men.push_back(&m);
    }
    qc::platform::Surface screen(800, 600);
    for (auto _ : state) {
        for (qc::Tqo_Man* m : men) m->DrawTitles(0, 0, screen);
        benchmark::ClobberMemory();
    }
    qc::ChineseRenderer().reset();
    qc::PlayerManager() = nullptr;
    qc::FactionManager() = nullptr;
    qc::OrgManager() = nullptr;
}
BENCHMARK(BM_DrawTitlesOfThreeHundredCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
