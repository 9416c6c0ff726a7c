// One frame of the sea with full tables: 2,400 player ships and 50 NPC ships sailing and
// 1,000 projectiles in flight run one frame, then the ships around the camera join the
// map camera's draw list, which is sorted (the goal: under 2 ms on one core).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "features/sea/mav_boatmanager.h"
#include "world/qo_mapctrl.h"

namespace {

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

}  // namespace
