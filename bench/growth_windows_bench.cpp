// The growth windows' costs as the main loop meets them, in a client context of their own:
// - the screenshot's side record with 250 characters in view (goal: under 2 ms);
// - a frame of the game master's lock list with 30 rows (goal: under 0.5 ms);
// - a frame of the repair box with 23 items, a page of ten drawn (goal: under 0.5 ms).
// Frames go onto an 800x600 back surface with the tiny test font; `drawn_px` counts what
// a frame left on the cleared surface (a check that it drew).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "features/growth/uvo_phcamera.h"
#include "features/growth/uvo_repairbox.h"
#include "features/growth/vy_gmlists.h"
#include "support/test_client.h"
#include "window_scene.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace {

using namespace qc;

using GrowthScene = bench::WindowBenchScene;

void BM_SideRecord250InView(benchmark::State& state) {
    test::TestClient client;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.OwnAvatarId = 100;
    Tqo_Man& own = *men.GetMan(men.AddMan(100));
    own.MapId = 3001;
    own.PlaceAt(1000, 800, 4);
    for (int32_t i = 0; i < 300; ++i) {
        Tqo_Man& m = *men.GetMan(men.AddMan(1000 + i));
        m.MapId = 3001;
        m.PlaceAt(700 + 2 * i, 700 + i % 200, 4);
    }
    UVO_PhCamera camera(SideRecordMasks{0x6c2e9b17, 0x1f4a7d23, 0x52e8c611, 0x3b90d4a5, "\x5a\xc3\x91"}, 0x1234567);
    for (auto _ : state) {
        const ByteString record = camera.BuildRecord(1, "2026-12-18 01:00:00");
        if (camera.NextEntry != 255) state.SkipWithError("not 250 entries");
        benchmark::DoNotOptimize(record.data());
    }
}
BENCHMARK(BM_SideRecord250InView)->Unit(benchmark::kMicrosecond);

void BM_GmLockListFrame30Rows(benchmark::State& state) {
    GrowthScene scene;
    scene.Handler().SetMousePos(10, 10);
    std::vector<ByteString> lines;
    for (int i = 0; i < 30; ++i) lines.push_back("玩家ID:" + std::to_string(10000 + i) + "  A中");
    ShowGmLockList(lines);
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
}
BENCHMARK(BM_GmLockListFrame30Rows)->Unit(benchmark::kMicrosecond);

void BM_RepairBoxFrame23Items(benchmark::State& state) {
    GrowthScene scene;
    scene.Handler().SetMousePos(10, 10);
    auto* box = new Tuvo_RepairBox();
    RepairBoxWindow() = box;
    box->BindGlobal(RepairBoxWindow());
    MenuHandler()->AddForm(box);
    box->Visible = true;
    box->SetBox(48030, 2);
    for (int i = 0; i < 23; ++i) {
        RepairEntry e;
        e.ItemId = static_cast<uint16_t>(11001 + i);
        e.Name = "中药A" + std::to_string(i);
        e.Durability = static_cast<uint8_t>(i);
        e.Rate = RepairRate(i, 30);
        e.RateText = std::to_string(e.Rate) + "％";
        box->Entries.push_back(e);
    }
    box->PageCount = 3;
    box->FillRows();
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
    box->Close();
}
BENCHMARK(BM_RepairBoxFrame23Items)->Unit(benchmark::kMicrosecond);

}  // namespace
