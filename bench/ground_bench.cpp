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
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/tile_map_writer.h"

namespace {

using namespace qc;

// A data root with a full-size map "9001" (mixed ground, coast and mountain pieces, 3,600
// objects in every list), a flowing-ground map "9130" and the pictures they use.
struct GroundData {
    GroundData() {
        SetDataRoots(dir.path(), dir.path());
        platform::CreateDirs(dir.path() / "pic");
        platform::CreateDirs(dir.path() / "dat");
        test::TileMap m(640, 480);
        for (int c = 0; c < 640; ++c) {
            for (int r = 0; r < 480; ++r) {
                auto& cell = m.Cell(c, r);
                cell[0] = (c / 7 + r / 5) % 3 == 0 ? 4 : (c / 11) % 4 == 0 ? 80 : 44;
                cell[1] = static_cast<uint8_t>(c % 2);
                if ((c + r) % 13 == 0) cell[4] = 4;
                if ((c * 3 + r) % 17 == 0) cell[3] = 4;
            }
        }
        for (auto& list : m.lists)
            for (int i = 0; i < 3600; ++i) list.push_back({uint32_t(10 + i % 3), (i * 7) % 640, (i * 13) % 480});
        test::TileMap flow(40, 30, 1);
        const std::string entry = test::TileMapEntry(m);
        test::WriteArchive(dir.path() / "pic" / "MapMrg5.mrg",
                           {{"9001", test::LzssLiterals(entry)}, {"9130", test::LzssLiterals(test::TileMapEntry(flow))}});
        const std::string tex = test::FlatTexture(40, 160, 40);
        test::WriteArchive(dir.path() / "pic" / "Rud_J5.mrg", {{"Dirt2", tex}, {"Grass1", tex}, {"Water1", tex},
                                                               {"Water2", tex}, {"Water3", tex}, {"Poison", tex}});
        test::WriteArchive(dir.path() / "pic" / "Rud_J.mrg", {{"Dirt1", tex}});
        std::vector<uint16_t> mask(size_t(96) * 384, 0);
        for (size_t i = 0; i < mask.size(); i += 3) mask[i] = 0xFFFF;
        test::WriteArchive(dir.path() / "pic" / "Rud_Com5.mrg", {{"Mask3", test::Picture8(96, 384, mask)}});
        std::vector<uint16_t> piece(size_t(144) * 240, 0x1234);
        std::vector<uint16_t> obj(size_t(96) * 144, 0x4321);
        test::WriteArchive(dir.path() / "pic" / "Rud_Com.mrg", {{"Coast", test::Picture8(144, 240, piece)},
                                                                {"Mt1", test::Picture8(144, 240, piece)},
                                                                {"A", test::Picture8(96, 144, obj)},
                                                                {"B", test::Picture8(96, 144, obj)},
                                                                {"C", test::Picture8(96, 144, obj)}});
        test::WriteObjectCatalogue(dir.path(), {{10, "A", 96, 144, 48, 96}, {11, "B", 96, 144, 48, 96, 4, 1},
                                                {12, "C", 96, 144, 48, 96}});
    }
    test::TempDir dir;
};

GroundData& Data() {
    static GroundData data;
    return data;
}

void BM_LoadFullMap(benchmark::State& state) {
    Data();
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
    Data();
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
    Data();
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
