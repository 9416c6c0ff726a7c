// The tile-map ground: drawing a full 800 x 600 view with objects (goal: under 3 ms a
// frame on one core) and loading a 640 x 480 map with full object lists (goal: under
// 150 ms). The reference for drawing is one memcpy of the frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "platform/files.h"
#include "scene/rud_draw.h"
#include "ground_data.h"

namespace {

using namespace qc;

void BM_LoadFullMap(benchmark::State& state) {
    bench::GroundMapData();
    TRud_Draw ground;
    for (auto _ : state) {
        if (!ground.LoadGround("9001")) {
            state.SkipWithError("the map did not load");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(ground.List(TRud_Draw::kTopList).size());
}
BENCHMARK(BM_LoadFullMap)->Unit(benchmark::kMillisecond);

// A frame of ground, pieces and ground objects, then the standing objects and the upper
// and top lists as the painter draws them; the camera pans one pixel a frame (arg 1) or
// stands still (arg 0).
void BM_DrawView(benchmark::State& state) {
    bench::GroundMapData();
    TRud_Draw ground;
    if (!ground.LoadGround("9001")) state.SkipWithError("the map did not load");
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    std::vector<int32_t> standing;
    int32_t x = 4000, y = 4000;
    int k = 0;
    for (auto _ : state) {
        SetTickNow(static_cast<uint32_t>(k) * 20);
        ground.DrawGround(x, y, frame, standing);
        int32_t drawn = 0;
        for (int32_t i : standing) ground.DrawStandingObject(x, y, i, drawn++, frame);
        ground.DrawUpperObjects(frame);
        ground.DrawTopObjects(frame);
        x += static_cast<int32_t>(state.range(0));
        ++k;
        benchmark::DoNotOptimize(frame.Pixels());
    }
    ClearTickNow();
}
BENCHMARK(BM_DrawView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A flowing-ground map renders every visible cell every frame.
void BM_DrawFlowingView(benchmark::State& state) {
    bench::GroundMapData();
    TRud_Draw ground;
    ground.LoadGround("9130");
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    std::vector<int32_t> standing;
    for (auto _ : state) {
        ground.DrawGround(0, 0, frame, standing);
        benchmark::DoNotOptimize(frame.Pixels());
    }
}
BENCHMARK(BM_DrawFlowingView)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint16_t> a(800 * 600, 1), b(800 * 600);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
