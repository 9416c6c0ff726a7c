// The escort agency's goods list drawn as one frame: 14 shown lines of 40, one of them
// hovered (the multi-choice hint and the count line), three chosen, onto an 800x600 back
// surface with the tiny test font (goal: under 0.3 ms a frame). The tooltip shows once per
// newly hovered line, so the hovered line moves every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "features/economy/vy_bodyguard_list.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "tiny_font_setup.h"
#include "ui/menu_handler.h"

namespace {

using namespace qc;

void BM_EscortGoodsListFrame(benchmark::State& state) {
    bench::LoadTinyFontOnce();
    platform::Surface back(800, 600);
    UiSurface() = &back;
    ChineseRenderer() = std::make_unique<Tqo_Chinese>(2);
    Tqo_MenuHandler handler;
    MenuHandler() = &handler;
    {
        TVy_BodyGaurdListBox list(nullptr);
        list.SetBounds(290, 170, 318, 232);
        for (int i = 0; i < 40; ++i) list.AddLine("金创药" + std::string(19, ' ') + "Sender" + std::to_string(i) + "..");
        list.Flags[1] = list.Flags[4] = list.Flags[9] = true;
        list.OnHintAt = [](int32_t& x, int32_t& y) {
            x = 290;
            y = 125;
            return true;
        };
        int64_t tooltips = 0;
        list.OnTooltip = [&tooltips](int32_t) { ++tooltips; };
        int32_t line = 0;
        for (auto _ : state) {
            handler.MouseX = 312;
            handler.MouseY = 182 + line * list.CellHeight;
            line = (line + 1) % TVy_BodyGaurdListBox::kShownLines;
            list.Draw(handler);
        }
        benchmark::DoNotOptimize(tooltips);
    }
    MenuHandler() = nullptr;
    ChineseRenderer().reset();
    UiSurface() = nullptr;
}
BENCHMARK(BM_EscortGoodsListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
