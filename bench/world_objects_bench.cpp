// The world objects of a busy map: a full table of 2,500 objects (200 stall signs with
// advertisement lines around the camera, the rest campfires, sand castles and a wish tree
// elsewhere on the map) joins the camera's draw list, is sorted, drawn and gets its
// overlays, once per frame (the goal: under 1 ms on one core). And the server's records
// that fill such a table: 100-castle lists and progress updates through code 184's
// registry into a table that already holds 2,400 objects.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "handlers/record_handlers.h"
#include "net/msg_registry.h"
#include "platform/surface.h"
#include "world/mav_itemnpc.h"
#include "world/qo_mapctrl.h"

namespace {

void FillWorldObjectTable(qc::TMav_ItemNpcManager& m) {
    // Stall signs in a grid around the camera at (1000, 1000).
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t slot = m.AddObject(10000 + i, qc::item_npc_kind::kStallSign, 1000 + (i % 20) * 40,
                                         1000 + (i / 20) * 60, static_cast<uint8_t>(1 + i % 10), 0);
        qc::TMav_ItemNpc* sign = m.GetObject(slot);
        sign->BannerLines = {"Cheap swords", "", "Fresh buns"};
        sign->BannerLineCount = 3;
        sign->OwnerName = "Vendor " + std::to_string(i);
    }
    for (int32_t i = 0; i < 2299; ++i) {
        const uint8_t kind = i % 2 == 0 ? qc::item_npc_kind::kCampfire : qc::item_npc_kind::kSandCastle;
        m.AddObject(20000 + i, kind, 5000 + (i % 50) * 90, 5000 + (i / 50) * 90, 1, 1);
    }
    m.AddWishTree(0, 6000, 6000, 40);
}

void BM_WorldObjectFrame2500(benchmark::State& state) {
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::TMav_ItemNpcManager m;
    FillWorldObjectTable(m);
    qc::Tqo_MapCtrl camera;
    camera.CameraLeft = 900, camera.CameraTop = 900;
    qc::Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    qc::platform::Surface overlay(800, 600);
    uint32_t now = 100000;
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        camera.ClearDrawList();
        m.AddToDrawList(camera, 0);
        camera.SortDrawList();
        for (int32_t i = 0; i < camera.DrawCount; ++i)
            m.DrawObject(camera.DrawEntries[i].Value, camera.CameraLeft, camera.CameraTop, screen);
        m.DrawOverlays(camera, 0, overlay);
        benchmark::DoNotOptimize(camera.DrawCount);
    }
    state.counters["drawn"] = static_cast<double>(camera.DrawCount);
    qc::ClearTickNow();
}
BENCHMARK(BM_WorldObjectFrame2500)->Unit(benchmark::kMicrosecond);

void BM_SandCastleRecordsIntoAFullTable(benchmark::State& state) {
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::RegisterRecordHandlers(context.Messages());
    qc::TMav_ItemNpcManager& m = qc::EnsureItemNpcManager();
    for (int32_t i = 0; i < 2400; ++i) m.AddObject(50000 + i, qc::item_npc_kind::kCampfire, i, i, 1, 1);
    qc::ByteString list(1, static_cast<char>(90));
    for (int32_t i = 0; i < 100; ++i) {
        char record[10];
        qc::StoreLE32(record, static_cast<uint32_t>(1000 + i));
        qc::StoreLE16(record + 4, static_cast<uint16_t>(100 * i));
        qc::StoreLE16(record + 6, 300);
        record[8] = 1, record[9] = static_cast<char>(i);
        list.append(record, sizeof record);
    }
    std::vector<qc::ByteString> progress;
    for (int32_t i = 0; i < 100; ++i) {
        char record[6] = {91};
        qc::StoreLE32(record + 1, static_cast<uint32_t>(1000 + i));
        record[5] = 50;
        progress.emplace_back(record, sizeof record);
    }
    for (auto _ : state) {
        context.Messages().Dispatch(context, 184, list);
        for (const qc::ByteString& p : progress) context.Messages().Dispatch(context, 184, p);
        state.PauseTiming();
        for (int32_t i = 0; i < 100; ++i) m.RemoveObject(1000 + i, qc::item_npc_kind::kSandCastle);
        state.ResumeTiming();
    }
    qc::FreeItemNpcManager();
}
BENCHMARK(BM_SandCastleRecordsIntoAFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace
