// The cross-server campaigns as the main loop meets them, with the tiny test font on an
// 800x600 back surface, in a client of their own:
// - the server's room list of 500 campaigns read into the room table and the campaign
//   list refilled and drawn (goal: under 2 ms);
// - one frame of the campaign lobby with all 16 seats taken (goal: under 1 ms);
// - 10,000 look-ups of a wandering child's progress along its route (goal: under 10 ms).
// Reference, in the same run: copying the 800x600 back surface once (memcpy).
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_io.h"
#include "base/diag.h"
#include "features/events/campaign_windows.h"
#include "platform/surface.h"
#include "support/test_client.h"
#include "text/qo_tpu_chin.h"
#include "window_scene.h"
#include "ui/menu_handler.h"
#include "world/child_routes.h"

namespace {

using namespace qc;

// The window scene with the campaign's server events dispatched into its client.
class CampaignScene : public bench::WindowBenchScene {
public:
    void Event(const ByteString& payload) { Context().Messages().Dispatch(Context(), 50, payload); }
};

void CampaignFixed(ByteWriter& w, const ByteString& text, std::size_t width) {
    w.Byte(static_cast<uint8_t>(text.size()));
    ByteString padded = text;
    padded.resize(width, '\0');
    w.Bytes(padded);
}

ByteString CampaignRoomList(int32_t rooms) {
    ByteWriter w;
    w.Byte(57);
    w.UInt16(static_cast<uint16_t>(rooms));
    for (int32_t i = 0; i < rooms; ++i) {
        w.Int32(5000 + i);
        CampaignFixed(w, "A中A", 15);
        CampaignFixed(w, "中A中A", 16);
        w.Byte(static_cast<uint8_t>(1 + i % 16));
        w.Byte(16);
    }
    return w.Take();
}

void BM_CampaignRoomList500(benchmark::State& state) {
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    CampaignScene scene;
    const ByteString list = CampaignRoomList(500);
    scene.Event(list);
    OpenCampaignList();
    scene.Settle();
    for (auto _ : state) {
        scene.Event(list);
        WCGForm()->Refresh();
        scene.Frame();
    }
    WCGForm()->Close();
}
BENCHMARK(BM_CampaignRoomList500)->Unit(benchmark::kMicrosecond);

void BM_CampaignLobbyFrame16Seats(benchmark::State& state) {
    ScopedLogSink quiet{[](LogLevel, std::string_view) {}};
    CampaignScene scene;
    scene.Event(CampaignRoomList(1));
    ByteWriter w;
    w.Byte(47);
    w.Byte(0);
    w.Byte(0);
    w.Int32(5000);
    CampaignFixed(w, "A中A", 15);
    CampaignFixed(w, "中A中A", 16);
    w.Byte(16);
    w.Byte(16);
    for (int32_t seat = 0; seat < 16; ++seat) {
        w.Int32(6000 + seat);
        w.Byte(static_cast<uint8_t>(1 + seat % 2));
        w.Byte(static_cast<uint8_t>(seat % 3 == 0));
        w.Byte(0);
    }
    scene.Event(w.Take());
    scene.Settle();
    for (auto _ : state) scene.Frame();
    if (WCGSelParty() != nullptr) WCGSelParty()->Close();
}
BENCHMARK(BM_CampaignLobbyFrame16Seats)->Unit(benchmark::kMicrosecond);

void BM_ChildRouteProgress10000(benchmark::State& state) {
    // 300 routes of 20 waypoints, looked up by code with travel times of 0-255 s.
    ByteWriter w;
    constexpr int32_t kRoutes = 300;
    w.UInt16(kRoutes);
    for (int32_t i = 0; i < kRoutes; ++i) {
        w.Byte(static_cast<uint8_t>(1 + i % 5));
        w.UInt16(static_cast<uint16_t>(1000 * (1 + i % 9)));
        w.UInt16(static_cast<uint16_t>(100 + 10 * i + 1));
        for (int32_t k = 0; k < 20; ++k) {
            w.Int16(static_cast<int16_t>(100 + 60 * k));
            w.Int16(static_cast<int16_t>(300 + 40 * (k % 3)));
        }
        w.Byte(0);
    }
    TChild_Route route;
    route.Load(w.Take(), ByteString());
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t n = 0; n < 10000; ++n) {
            uint8_t index = 0;
            const uint16_t code = static_cast<uint16_t>(100 + 10 * (n % kRoutes) + 1 + (n & 1));
            if (route.GetRouteProgress(code, static_cast<uint8_t>(n), index)) sum += index;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ChildRouteProgress10000)->Unit(benchmark::kMicrosecond);

void BM_CampaignReferenceSurfaceCopy(benchmark::State& state) {
    std::vector<uint16_t> from(800 * 600, 0x1234), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_CampaignReferenceSurfaceCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
