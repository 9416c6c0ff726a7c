// The feature-widget gallery (a 2,000-entry picture list, full memos, a 20-cell grid and
// one of every other widget) drawn as one frame onto an 800x600 back surface with the
// tiny test font (goal: under 1 ms on one core), and a 225-byte prompt-memo reflow (goal:
// under 20 us). Pictures are absent here, so the numbers are the widgets' own work and
// their text, not picture blits (the blitter has its own benchmark).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/surface.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/widget_gallery.h"
#include "tiny_font_setup.h"

namespace {

using namespace qc;

void SetupFont() {
    static const bool done = [] {
        bench::LoadTinyFont();
        return true;
    }();
    (void)done;
}

void BM_GalleryFrame(benchmark::State& state) {
    SetupFont();
    platform::Surface back(800, 600);
    UiSurface() = &back;
    ChineseRenderer() = std::make_unique<Tqo_Chinese>(2);
    Tqo_MenuHandler handler;
    MenuHandler() = &handler;
    {
        auto gallery = std::make_unique<TWidgetGallery>(2000);
        handler.AddForm(gallery.get());
        handler.SetFormVisible(gallery.get(), true);
        handler.SetMousePos(400, 300);
        for (auto _ : state) {
            handler.BeginFrameHover();
            handler.DrawAll();
            benchmark::DoNotOptimize(back.Data());
        }
        handler.RemoveForm(gallery.get());
    }
    handler.ProcessQueues();
    MenuHandler() = nullptr;
    ChineseRenderer().reset();
    UiSurface() = nullptr;
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMicrosecond);

void BM_PromptMemoReflow225(benchmark::State& state) {
    TMav_Memo memo(nullptr);
    memo.SetBounds(0, 0, 400, 200);
    std::vector<ByteString> lines;
    for (int i = 0; i < 9; ++i) lines.push_back(std::string(i % 2 == 0 ? 20 : 10, 'a') + "\xD6\xD0" + std::string(3, 'b'));
    for (auto _ : state) {
        memo.Lines = lines;
        memo.Reflow(-1);
        benchmark::DoNotOptimize(memo.Lines.data());
    }
}
BENCHMARK(BM_PromptMemoReflow225)->Unit(benchmark::kMicrosecond);

}  // namespace
