// The per-frame cost of the world map on a blink frame: the page follows the own map
// (the page table looked up), the background pages, 76 place names, four pins, the own
// marker, a located point and ten server markers through their tables. Pictures come from
// the menu picture cache and texts from the font renderer, which this program leaves out,
// so the figure is the window's own work. Goal: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/diag.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "platform/surface.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/rud_mapform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace {

struct TownScene final : qc::SceneService {
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return 1; }
};

void BM_WorldMapBlinkFrame(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    TownScene scene;
    context.scene.Set(&scene);
    auto men = std::make_unique<qc::Tqo_ManManager>();
    qc::ManManager() = men.get();
    men->OwnAvatarId = 7;
    men->GetMan(men->AddMan(7))->MapId = 4140;  // a scene map listed late in the tables
    qc::platform::Surface screen(800, 600);
    qc::UiSurface() = &screen;
    qc::Tqo_MenuHandler handler;
    qc::TRud_MapForm map;
    map.SetVisible(true);
    qc::MapMarkers().Count = 10;
    for (uint16_t i = 0; i < 10; ++i) qc::MapMarkers().Markers[i] = {static_cast<uint16_t>(i % 2 ? 1000 : 4140), 3200, 3200};
    qc::SetTickNow(600000);
    qc::LastLocated() = {599000, 2000, 100, 100};
    for (auto _ : state) {
        map.Blink = 0;  // every frame a blink frame
        map.Draw(handler);
        benchmark::DoNotOptimize(map.LastFrame().server.size());
    }
    qc::ClearTickNow();
    qc::UiSurface() = nullptr;
    qc::ManManager() = nullptr;
    context.scene.Set(nullptr);
}
BENCHMARK(BM_WorldMapBlinkFrame);

}  // namespace
