// The scene map's costs: loading the largest scene map (350 x 343 cells, 800 elements,
// ten fight areas of 251 x 251 cells) and one scene-mode-1 frame of the map layers with
// 300 figures in the draw list and the map-object scan (goals: a load under 50 ms, a
// frame under 2 ms on one core). Reference: copying the frame picture once (memcpy).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/vy_scene.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "world/qo_mapctrl.h"

namespace {

using namespace qc;

// Builds the map as bytes in memory, which both map benchmarks load without touching a file. Cells
// are 20 pixels square, so the map measures 6,860 x 7,000.
std::string LargestMap() {
    test::SceneMapSpec m;
    m.width = 343 * 20;
    m.height = 350 * 20;
    m.rows = 350;
    m.columns = 343;
    // Every third row gets one blocked cell, 117 in all. The modulus matters only near the end:
    // row 345 would otherwise ask for column 345, past the 343 columns, and gets column 2 instead.
    for (int r = 0; r < 350; r += 3) m.blocked.push_back({r, r % 343});
    // Four groups of 200 make the 800 elements. Names and positions depend on i alone, so the
    // groups coincide: element 50 is at (250, 250) in each.
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 200; ++i)
            m.groups[static_cast<std::size_t>(g)].push_back(
                {0, std::to_string(30000 + i), 40, 40, static_cast<uint16_t>((i * 37) % 1600), static_cast<uint16_t>((i * 53) % 1200),
                 static_cast<int16_t>(i % 60), 0, 1, 4, 4});
    for (int a = 0; a < 10; ++a) m.areas.push_back({static_cast<int16_t>(a * 100), 0, 0, 0, 251});
    return test::BuildSceneMap(m);
}

// The bytes are built once, ahead of the loop, so that work is not timed. One holder takes them on
// each pass, so from the second pass on a load also replaces the map already there.
void BM_LoadLargestSceneMap(benchmark::State& state) {
    TVy_SceneHandle holder(false);
    const std::string bytes = LargestMap();
    for (auto _ : state) {
        holder.LoadFromBytes("x", bytes);
        benchmark::DoNotOptimize(holder.WalkGrid.data());
    }
}
BENCHMARK(BM_LoadLargestSceneMap)->Unit(benchmark::kMillisecond);

void BM_SceneFrameLayers(benchmark::State& state) {
    TVy_SceneHandle holder(false);
    holder.LoadFromBytes("x", LargestMap());
    // Index 1 everywhere leaves no pixel of index 0, so an element's whole 40 x 40 area is filled.
    std::vector<uint8_t> idx(40 * 40, 1);
    const std::string pic = test::RlePictureEntry(40, 40, {0, 0xF800}, test::PackRleRows(40, 40, idx));
    for (auto& group : holder.ElementGroups)
        for (TElmHandle& e : group) e.Picture->LoadFromBytes(reinterpret_cast<const uint8_t*>(pic.data()), pic.size());
    TRud_objArray objects(false);
    TRud_EventPack pack(false);
    pack.IsSceneMap = true;
    // One object per cell in rows of 343: object 343 starts row 1 at column 0.
    for (int i = 0; i < TRud_objArray::kSlots; ++i) {
        TRud_Object& o = objects.Items[static_cast<std::size_t>(i)];
        o.Id = i;
        o.X = i % 343;
        o.Y = i / 343;
        o.Width = o.Height = 40;
    }
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    Tqo_MapCtrl camera;
    TVy_SceneHandle::SortList sorted;
    std::vector<int32_t> touched;
    for (auto _ : state) {
        camera.ClearDrawList();
        holder.DrawGroundLayer(400, 300, target, sorted);
        for (const auto& [index, key] : sorted)
            camera.AddToDrawList(DrawObjectKind::Element, 0, index, Tqo_MapCtrl::kElementX, key);
        // Figures are only queued: the next loop draws just the entries of kind Element. Figure
        // 100 is queued at (700, 700).
        for (int32_t m = 0; m < 300; ++m) camera.AddToDrawList(DrawObjectKind::Man, m, 0, (m * 71) % 1600, (m * 43) % 1200);
        for (int32_t i = 0; i < camera.DrawCount; ++i)
            if (camera.DrawEntries[static_cast<std::size_t>(i)].Kind == DrawObjectKind::Element)
                holder.DrawElement(400, 300, camera.DrawEntries[static_cast<std::size_t>(i)].Value, 0, 0, target);
        holder.DrawTopLayer(400, 300, target);
        pack.ObjectsAt(objects, 700, 500, touched, 500, 700);
        benchmark::DoNotOptimize(target.Pixels());
    }
}
BENCHMARK(BM_SceneFrameLayers)->Unit(benchmark::kMicrosecond);

// Each pass copies 800 x 600 pixels of two bytes, 960,000 bytes.
void BM_FramePictureCopy(benchmark::State& state) {
    std::vector<uint16_t> a(800 * 600, 1), b(800 * 600);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_FramePictureCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
