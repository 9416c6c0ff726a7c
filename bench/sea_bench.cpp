// One frame of the sea with full tables: 2,400 player ships and 50 NPC ships sailing and
// 1,000 projectiles in flight run one frame, then the ships around the camera join the
// map camera's draw list, which is sorted (the goal: under 2 ms on one core). A sea fight's
// frame: 50 NPC ships, 10 of them chasing the own ship and so steered by this client,
// 1,000 shots and 1,000 effects run and drawn (under 2 ms); and the land's throwing games:
// 1,000 throws and 1,000 bursts run and drawn (under 1 ms); and the sea headquarters'
// placement test and objects' frame (below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/client_context.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "engine/picture/plain_pic.h"
#include "features/sea/mav_ammumanager.h"
#include "features/sea/mav_boatmanager.h"
#include "world/qo_mapctrl.h"
#include "features/sea/hoj_seazoneedit.h"
#include "features/sea/sea_zone.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "support/tile_map_writer.h"

namespace {

// The effects' pictures are decoded once and kept for the rest of the process, so the
// benchmark that draws them runs first, before any other has made their empty stand-ins;
// the benchmarks after it then draw them too. Their figures without pictures:
// --benchmark_filter='SeaFrameAndDrawList|SeaFightFrame$|ThrowsAndBursts'.
void BM_SeaFightFrameDrawn(benchmark::State& state);
BENCHMARK(BM_SeaFightFrameDrawn)->Unit(benchmark::kMicrosecond);

struct SeaBenchWorld {
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::Tqo_MapCtrl camera;
    std::unique_ptr<qc::TMav_BoatManager> manager = std::make_unique<qc::TMav_BoatManager>();

    SeaBenchWorld() {
        camera.SetMapSize(12800, 9600);
        camera.CameraLeft = 4000;
        camera.CameraTop = 3000;
        qc::TMav_BoatManager& m = *manager;
        for (int32_t i = 0; i < 2400; ++i) {
            // Spread over a 3,200 x 2,400 area around the view, so that a few hundred
            // stand in the band of the draw list.
            const int32_t x = 3000 + (i * 37) % 3200, y = 2000 + (i * 53) % 2400;
            m.PlaceShip(1 + i, 1 + i % 8, "s", x, y, 100, 100);
            qc::TMav_BoatManager::MoveRecord r;
            r.id = 1 + i;
            r.vx = (i % 7) - 3;
            r.vy = (i % 5) - 2;
            r.x = x;
            r.y = y;
            r.destX = 12000;
            r.destY = 9000;
            r.heading = static_cast<uint8_t>(i % 8);
            m.MoveShip(r, 0);
        }
        for (int32_t i = 0; i < 50; ++i) m.AddNpcShip(100000001 + 10 * i + i % 6, 400, 4000 + 10 * i, 3000 + 7 * i, 0);
        for (int32_t i = 0; i < 1000; ++i) m.AddProjectile(i, 1, 1, 4000, 3000, 4400, 3300, 45, false, false);
    }
};

void BM_SeaFrameAndDrawList(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static SeaBenchWorld world;
    qc::TMav_BoatManager& m = *world.manager;
    std::vector<qc::TMav_BoatManager::Visible> visible;
    uint32_t now = 0;
    for (auto _ : state) {
        now += 20;
        m.RunFrame(now);
        visible.clear();
        m.CollectVisible(world.camera.CameraLeft, world.camera.CameraTop, visible);
        world.camera.ClearDrawList();
        for (const auto& v : visible) world.camera.AddToDrawList(qc::DrawObjectKind::Ship, 0, v.slot, v.x, v.y);
        world.camera.SortDrawList();
        benchmark::DoNotOptimize(world.camera.DrawCount);
    }
    state.counters["visible"] = static_cast<double>(visible.size());
}
BENCHMARK(BM_SeaFrameAndDrawList)->Unit(benchmark::kMicrosecond);

constexpr int32_t kSeaBenchOwnId = 7;

// Tops the fight's pools up to 1,000 shots and 1,000 effects (outside the timing).
void RefillSeaFight(qc::TMav_BoatManager& m) {
    for (int32_t i = m.Projectiles().Count(); i < 1000; ++i)
        m.AddProjectile(i, 1 + i % 10, 1 + i % 3, 4000 + i % 300, 3000 + i % 200, 4600, 3400, 15 + i % 30, i % 2 == 0,
                        false);
    for (int32_t i = m.Effects().Count(); i < 1000; ++i) m.AddEffect(0, 1 + i % 21, 0, 4000 + i % 700, 3000 + i % 500);
}

// The fight's frames: the own ship, ten NPC ships chasing it (this client steers them) and
// forty roaming, the pools topped up before each frame; the frame runs and draws.
void RunSeaFightFrames(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::TMav_BoatManager m;
    m.OwnShipId = kSeaBenchOwnId;
    m.PlaceShip(kSeaBenchOwnId, 3, "own", 4400, 3300, 100, 100);
    for (int32_t i = 0; i < 50; ++i)
        m.AddNpcShip(100000001 + 10 * i + i % 6, 400, 4000 + 37 * i, 3000 + 23 * i, i < 10 ? kSeaBenchOwnId : 0);
    qc::Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    uint32_t now = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        // New shots start their flight at the game tick.
        qc::SetTickNow(now);
        RefillSeaFight(m);
        state.ResumeTiming();
        now += 20;
        qc::SetTickNow(now);
        m.RunFrame(now);
        m.DrawShots(4000, 3000, &screen);
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.counters["shots"] = static_cast<double>(m.Projectiles().Count());
    state.counters["effects"] = static_cast<double>(m.Effects().Count());
    qc::ClearTickNow();
}

void BM_SeaFightFrame(benchmark::State& state) { RunSeaFightFrames(state); }
BENCHMARK(BM_SeaFightFrame)->Unit(benchmark::kMicrosecond);

// An effect strip as the game's are: in each frame a bright core fading to black, a disc
// that grows over the frames to the frame's smaller side, black around it (about a third
// of the pixels lit, as in the demo's strips). `lit` counts the lit pixels, `all` every
// pixel.
std::string SeaBenchStrip(int32_t w, int32_t h, int32_t frames, int64_t& lit, int64_t& all) {
    std::vector<uint8_t> indexes(static_cast<size_t>(w) * h * frames, 0);
    for (int32_t f = 0; f < frames; ++f) {
        const double radius = std::min(w, h) / 2.0 * (f + 1) / frames;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / radius;
                // Seven shades from the core's near-white to a dim red at the rim.
                if (d < 1) indexes[(static_cast<size_t>(f) * h + y) * w + x] = static_cast<uint8_t>(1 + static_cast<int>(d * 7));
            }
    }
    for (const uint8_t i : indexes) lit += i != 0;
    all += static_cast<int64_t>(indexes.size());
    return qc::test::RlePictureEntry(w, h * frames, {0, 0xFFF7, 0xFFCC, 0xFE60, 0xFC40, 0xE200, 0xA100, 0x6000},
                                     qc::test::PackRleRows(w, h * frames, indexes));
}

// The same frame with the effects' pictures in place, so that the 1,000 effects draw.
void BM_SeaFightFrameDrawn(benchmark::State& state) {
    qc::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "pic");
    int64_t lit = 0, all = 0;
    auto strip = [&](int32_t w, int32_t h, int32_t frames) { return SeaBenchStrip(w, h, frames, lit, all); };
    qc::test::WriteArchive(dir.path() / "pic" / "MavShip.mrg",
                           {{"Ammu01", strip(70, 50, 8)}, {"Ammu02", strip(230, 210, 14)},
                            {"Ammu03", strip(250, 210, 17)}, {"BigW", strip(78, 105, 5)},
                            {"MinW", strip(58, 85, 5)}, {"SmlW", strip(23, 48, 5)},
                            {"torpedo1", strip(48, 48, 9)}, {"torpedo2", strip(96, 96, 9)},
                            {"torpedo3", strip(144, 144, 9)}});
    qc::test::WriteArchive(dir.path() / "pic" / "MavShip01.mrg",
                           {{"mwood", strip(248, 247, 5)}, {"bwood", strip(320, 320, 7)},
                            {"bfire3", strip(120, 180, 10)}, {"bfire5", strip(110, 110, 10)}});
    qc::test::WriteArchive(dir.path() / "pic" / "ItemNpc1.mrg",
                           {{"sdrop", strip(100, 100, 6)}, {"sdman", strip(60, 60, 3)},
                            {"year9203", strip(80, 80, 14)}});
    qc::ScopedGlobal<std::string> root{qc::DataRoot(), qc::DataRoot()};
    qc::ScopedGlobal<std::string> client{qc::ClientRoot(), qc::ClientRoot()};
    qc::SetDataRoots(dir.path(), dir.path());
    RunSeaFightFrames(state);
    state.counters["lit"] = static_cast<double>(lit) / static_cast<double>(all);
}

void BM_ThrowsAndBursts(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::TMav_AmmuManager a;
    qc::Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    uint32_t now = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        qc::SetTickNow(now);
        for (int32_t i = a.Throws().Count(); i < 1000; ++i)
            a.SpawnThrow(i, 1 + i % 10, 15 + i % 30, 300 + i % 200, 300, 500 + i % 300, 350, false, false, 4,
                         static_cast<uint8_t>(1 + i % 3));
        for (int32_t i = a.Bursts().Count(); i < 1000; ++i) a.SpawnBurst(i, 11 + i % 3, i % 700, i % 500, 0, 0);
        state.ResumeTiming();
        now += 20;
        qc::SetTickNow(now);
        a.UpdateThrows(now);
        a.DrawThrows(0, 0, &screen);
        a.DrawBurstsIfActive(0, 0, &screen);
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.counters["throws"] = static_cast<double>(a.Throws().Count());
    qc::ClearTickNow();
}
BENCHMARK(BM_ThrowsAndBursts)->Unit(benchmark::kMicrosecond);

// The sea headquarters. A placement test of a big mine on the editor's 801 x 594 matrix
// that holds 1,000 facilities (goal: under 50 us); and a frame of 1,000 sea-zone objects
// on map 9857, each updated and drawn (goal: under 1 ms).
std::string SeaBenchZoneRecords(int32_t count) {
    std::string out;
    auto le = [&out](int64_t v, int width) {
        for (int i = 0; i < width; ++i) out += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    };
    le(count, 2);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kinds[] = {20, 30, 40, 50, 60};
        out += static_cast<char>(kinds[i % 5]);
        le(400 + (i % 40) * 300, 2);
        le(400 + (i / 40) * 360, 2);
        le(5000, 4);
    }
    return out;
}

void BM_SeaZonePlacementTest(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::TRud_Draw ground;
    qc::ScopedGlobal<qc::TRud_Draw*> groundScope{qc::RudDraw(), &ground};
    // Map 9857's cells; the sub-cells left of x 4800 are water.
    qc::test::TileMap map(267, 198);
    for (int u = 0; u < 300; ++u)
        for (int v = 0; v < 594; ++v) map.Block(u, v);
    ground.ApplyGroundEntry(qc::test::TileMapEntry(map), "9857", qc::test::SeaGrid({}));
    qc::Tqo_MapCtrl camera;
    qc::ScopedGlobal<qc::Tqo_MapCtrl*> cameraScope{qc::MapCtrl(), &camera};
    qc::THoj_SeaZoneEdit edit;
    edit.LoadLayout(SeaBenchZoneRecords(1000));
    edit.PlaceMode = 2;  // the big mine, on water: its whole footprint is tested
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(edit.CanPlace(100 + (i * 37) % 600, 100 + (i * 53) % 400));
        ++i;
    }
    state.counters["facilities"] = static_cast<double>(edit.Elements().size());
}
BENCHMARK(BM_SeaZonePlacementTest)->Unit(benchmark::kMicrosecond);

void BM_SeaZoneObjectsFrame(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::Tqo_SceneCtrl scene;
    qc::ScopedGlobal<qc::Tqo_SceneCtrl*> sceneScope{qc::SceneCtrl(), &scene};
    scene.CurrentMapId = 9857;
    qc::TMav_BoatManager* manager = new qc::TMav_BoatManager();
    qc::ScopedGlobal<qc::TMav_BoatManager*> managerScope{qc::BoatManager(), manager};
    qc::LoadSeaZoneObjects(SeaBenchZoneRecords(1000));
    qc::Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    uint32_t now = 100000;
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        qc::SeaPool<qc::SeaObject, 1000>& pool = manager->SeaZoneObjects();
        for (int32_t k = 0; k < pool.Mark(); ++k)
            if (qc::SeaObject* o = pool.At(k)) o->Update(now);
        qc::DrawSeaZoneObjects(400, 400, screen);
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.counters["objects"] = static_cast<double>(manager->SeaZoneObjects().Count());
    delete manager;
    qc::ClearTickNow();
}
BENCHMARK(BM_SeaZoneObjectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
