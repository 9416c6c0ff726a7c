// The scene the window benchmarks draw in: an 800x600 back surface with the tiny test
// font, a menu handler and a client context of its own. `Frame` runs the main loop's
// window pass once; `CountDrawn` clears the surface, draws one frame and reports in
// `drawn_px` how many pixels it left (a check that the frame drew).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/client_context.h"
#include "platform/surface.h"
#include "support/test_client.h"
#include "text/qo_tpu_chin.h"
#include "tiny_font_setup.h"
#include "ui/menu_handler.h"

namespace qc::bench {

class WindowBenchScene {
public:
    WindowBenchScene() : back_(800, 600) {
        LoadTinyFont();
        UiSurface() = &back_;
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(2);
        MenuHandler() = &handler_;
        handler_.SetMousePos(400, 300);
    }
    ~WindowBenchScene() {
        handler_.ProcessQueues();
        MenuHandler() = nullptr;
        ChineseRenderer().reset();
        UiSurface() = nullptr;
    }
    WindowBenchScene(const WindowBenchScene&) = delete;
    WindowBenchScene& operator=(const WindowBenchScene&) = delete;

    // The windows shown and registered since the last frame come in, as at a tick's end.
    void Settle() { handler_.ProcessQueues(); }
    void Frame() {
        handler_.BeginFrameHover();
        handler_.DrawAll();
        benchmark::DoNotOptimize(back_.Data());
    }
    void CountDrawn(benchmark::State& state) {
        back_.Fill(0);
        Frame();
        int64_t drawn = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) drawn += back_.PixelAt(x, y) != 0;
        state.counters["drawn_px"] = static_cast<double>(drawn);
    }
    Tqo_MenuHandler& Handler() { return handler_; }
    ClientContext& Context() { return client_.Context(); }

private:
    platform::Surface back_;
    test::TestClient client_;
    Tqo_MenuHandler handler_;
};

}  // namespace qc::bench
