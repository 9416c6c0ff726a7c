// The per-frame cost of the party's portrait panel in a battle: a leader and six members,
// each slot with its life gauge, the mouse resting on the last portrait so the hover
// test runs through all seven squares and sets the hint. Portraits come from the menu
// picture cache, which this program leaves out. Goal: under 50 µs a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/client_context.h"
#include "base/diag.h"
#include "platform/surface.h"
#include "support/fake_battle.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/rud_grouppicform.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace {

struct PanelBattleScene final : qc::SceneService {
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 2; }
};

struct PanelBattle final : qc::test::FakeBattle {
    int32_t PartyLifeGauge(int32_t id) override { return id * 5; }
};

void BM_PartyPanelSevenSlotsInABattle(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    PanelBattleScene scene;
    PanelBattle battle;
    context.scene.Set(&scene);
    context.battle.Set(&battle);
    auto men = std::make_unique<qc::Tqo_ManManager>();
    qc::ManManager() = men.get();
    qc::Tqo_GroupManager groups;
    qc::GroupManager() = &groups;
    auto group = std::make_shared<qc::Tqo_Group>();
    group->LeaderId = 1;
    for (int32_t id = 1; id <= 7; ++id) {
        men->GetMan(men->AddMan(id))->SetName("member");
        if (id > 1) group->MemberIds.push_back(id);
    }
    groups.OwnGroup = group;
    qc::platform::Surface screen(800, 600);
    qc::UiSurface() = &screen;
    qc::Tqo_MenuHandler handler;
    handler.SetMousePos(6 * 38 + 10, 20);
    qc::TRud_GroupPicForm panel;
    for (auto _ : state) {
        panel.Draw(handler);
        benchmark::DoNotOptimize(screen.PixelAt(2, 40));
    }
    qc::UiSurface() = nullptr;
    qc::GroupManager() = nullptr;
    qc::ManManager() = nullptr;
    context.scene.Set(nullptr);
    context.battle.Set(nullptr);
}
BENCHMARK(BM_PartyPanelSevenSlotsInABattle);

}  // namespace
