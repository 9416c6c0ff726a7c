// One whole battle frame of 500 fighters (250 a side) with their overlays (names, gauges,
// life bars, rising numbers) and a full depth list (2,250 scene elements in view), side
// by side with memcpy of a full 800 x 600 frame. Goal: under 3 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/client_context.h"
#include "core/services/scene_service.h"
#include "base/diag.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_frame.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "battle/battle_module.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace {

using namespace qc;

// Supplies a scene that draws nothing but hands over a long element list, so the frame time covers
// the battle's own composing and depth handling rather than scene pictures. FrameBench joins it to
// a battle full of fighters and to a small font written to a temporary folder. The fonts must be
// loaded before the text renderer is made, and the fighters and side counts set before the display
// list is built.
class FrameBenchScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t SceneMode() override { return 2; }
    int32_t CurrentMapId() override { return 100; }
    void DrawGroundLayer(int32_t, int32_t, Tqo_PlainPic&, std::vector<std::pair<int32_t, int32_t>>& sorted) override {
        // The caller's vector is filled anew; without the clear, a reused one would grow by 2,250
        // entries a frame.
        sorted.clear();
        // 37 and 900 share no factor, so every depth from 0 to 899 occurs two or three times, in
        // mixed order: i = 24 gives 888, i = 25 gives 25.
        for (int32_t i = 0; i < 2250; ++i) sorted.emplace_back(i, (i * 37) % 900);
    }
    void DrawSortedElement(int32_t, int32_t, int32_t, Tqo_PlainPic&) override {}
    void DrawTopLayer(int32_t, int32_t, Tqo_PlainPic&) override {}
};

struct FrameBench {
    FrameBench() {
        InitGbBig5Tables();
        test::WriteTinyFont(dir.path());
        SetDataRoots(dir.path(), dir.path());
        FontChineseType() = 0;
        LoadFontFiles();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
        context.battle.Own(std::make_unique<JqBattleService>());
        context.scene.Set(&scene);
        jq.BattleType = 1;
        jq.EnterFightMode();
        f = jq.Fight();
        f->FightKind = 1;
        // Equal to the map id that the scene reports.
        f->WarMapId = 100;
        f->ViewX = -200;
        f->ViewY = 0;
        for (int side = 1; side <= 2; ++side)
            for (int i = 0; i < 250; ++i) {
                Human& h = f->Side(side, i);
                h.Present = 1;
                h.FighterId = side == 1 ? 5000 + i : 100000000 + i * 100000 + 2;
                h.CharId = side == 1 ? h.FighterId : 1000 + i;
                h.Name = "AA中中";
                h.Camp = static_cast<uint8_t>(side);
                h.Life = 300 + i;
                h.MaxLife = 1000;
                h.Gauge = static_cast<uint8_t>(i % 44);
                // x runs from -50 to 849 and y from 0 to 499; fighter 30 of side 2 gets x = 1132 %
                // 900 - 50 = 182.
                h.PixelX = (i * 37 + side * 11) % 900 - 50;
                h.PixelY = (i * 53 + side * 7) % 500;
                h.Overlay.NumberSlots[0] = {static_cast<uint8_t>(i % 27), 1234};
                h.Overlay.NumberShown = 1;
                h.Overlay.Numbers[i % 29] = -56;
            }
        f->Side1Count = 250;
        f->Side2Count = 250;
        BuildFighterDisplayList(*f);
        frame.SetSize(800, 600);
    }
    ~FrameBench() {
        // The renderer goes before the fonts it was created on, and both before the scoped global
        // puts the former renderer back.
        ChineseRenderer().reset();
        FreeFontFiles();
    }
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    test::TempDir dir;
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), nullptr};
    ClientContext context;
    ScopedContext scope{context};
    FrameBenchScene scene;
    TJq jq;
    ScopedGlobal<TJq*> useJq{Jq(), &jq};
    TJq_Fight* f = nullptr;
    Tqo_PlainPic frame;
};

void BM_FightFrame500WithOverlays(benchmark::State& state) {
    FrameBench b;
    // One frame is composed untimed, so that first-use costs stay out of the measurement.
    ComposeFightFrame(b.jq, *b.f, b.frame);
    for (auto _ : state) {
        ComposeFightFrame(b.jq, *b.f, b.frame);
        benchmark::DoNotOptimize(b.frame.Pixels());
    }
    state.counters["depth_entries"] = b.f->Frame.DepthCount;
}
BENCHMARK(BM_FightFrame500WithOverlays)->Unit(benchmark::kMillisecond);

// The reference: copying a whole 800 x 600 frame with memcpy.
void BM_FightFrameMemcpyReference(benchmark::State& state) {
    // Filling both buffers touches their memory before timing starts; each copy then moves 960,000
    // bytes.
    std::vector<uint16_t> src(800 * 600, 0x1234), dst(800 * 600);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_FightFrameMemcpyReference)->Unit(benchmark::kMillisecond);

}  // namespace
