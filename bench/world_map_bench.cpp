// The per-frame cost of the world map on a blink frame: the page follows the own map
// (the page table looked up), the background pages, 76 place names, four pins, the own
// marker, a located point and ten server markers through their tables. Pictures come from
// the menu picture cache and texts from the font renderer, which this program leaves out,
// so the figure is the window's own work. Goal: under 1 ms a frame.
// Also the region map that takes the world map's place on a field map (map 1305), with its
// pictures: the 800x600 view of the 1,374-pixel region picture, the overlay band, the four
// arrows and, on every other frame, the own, nine member and the destination markers.
// Goal: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "games/lix_mapform.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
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

std::string RegionBenchPicture(int w, int h, uint16_t colour, int frames = 1) {
    return qc::test::RawPicture12(w * frames, h, std::vector<uint16_t>(static_cast<std::size_t>(w) * frames * h, colour));
}

void BM_RegionMapFrame(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::test::TempDir dir;
    qc::SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "pic");
    qc::test::WriteArchive(dir.path() / "pic" / "menu.mrg",
                           {{"SMap001", RegionBenchPicture(800, 20, 0x39E7)},
                            {"SMap002", RegionBenchPicture(1374, 600, 0x3A8A)},
                            {"inf005", RegionBenchPicture(12, 12, 0xF800, 2)},
                            {"inf006", RegionBenchPicture(12, 12, 0x07E0, 2)},
                            {"fpoint", RegionBenchPicture(16, 16, 0xFFE0)},
                            {"map011", RegionBenchPicture(25, 25, 0x8410, 2)},
                            {"map012", RegionBenchPicture(25, 25, 0x8410, 2)},
                            {"map013", RegionBenchPicture(25, 25, 0x8410, 2)},
                            {"map014", RegionBenchPicture(25, 25, 0x8410, 2)}});
    auto db = std::make_unique<qc::Tqo_CachePicDB>("pic\\menu.mrg");
    db->ApplyVideoMemoryClass(2);
    qc::PictureDB() = db.get();
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    auto men = std::make_unique<qc::Tqo_ManManager>();
    qc::ManManager() = men.get();
    men->OwnAvatarId = 7;
    qc::Tqo_Man& own = *men->GetMan(men->AddMan(7));
    own.MapId = 1305;
    own.SetX(800);
    own.SetY(400);
    qc::MapMarkers().Count = 10;
    for (uint16_t i = 0; i < 10; ++i)
        qc::MapMarkers().Markers[i] = {1305, static_cast<uint16_t>(200 + 100 * i), static_cast<uint16_t>(300 + 20 * i)};
    qc::SetTickNow(600000);
    qc::LastLocated() = {599000, 1305, 1500, 900};
    qc::platform::Surface screen(800, 600);
    qc::UiSurface() = &screen;
    qc::Tqo_MenuHandler handler;
    {
        qc::TLix_MapForm map;
        map.Open();
        for (auto _ : state) {
            map.Draw(handler);
            benchmark::DoNotOptimize(screen.Data());
        }
    }
    qc::ClearTickNow();
    qc::UiSurface() = nullptr;
    qc::ManManager() = nullptr;
    qc::PictureDB() = nullptr;
    qc::MapMarkers() = {};
    qc::LastLocated() = {};
}
BENCHMARK(BM_RegionMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
