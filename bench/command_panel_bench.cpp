// The command panel's frame: the window, its six tabs, the 32 buttons of the current tab
// with their pictures, the scroll bar, and the hint of the button under the mouse, drawn
// from the demo's pictures with a small font. Goal: under 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "base/diag.h"
#include "core/client_context.h"
#include "demo_data.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/qo_commandform.h"

namespace {

void BM_CommandPanelFrame(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::test::TempDir dir;
    qc::InitGbBig5Tables();
    qc::test::WriteTinyFont(dir.path());
    qc::SetDataRoots(dir.path(), dir.path());
    qc::FontChineseType() = 0;
    qc::LoadFontFiles();
    std::filesystem::create_directories(dir.path() / "pic");
    if (!qc::test::WriteArchive(dir.path() / "pic" / "menu.mrg", qc::demo::GameWindowPictures())) {
        state.SkipWithError("cannot write the pictures");
        return;
    }
    auto pictures = std::make_unique<qc::Tqo_CachePicDB>("pic\\menu.mrg");
    pictures->ApplyVideoMemoryClass(2);
    qc::PictureDB() = pictures.get();
    qc::ChineseRenderer() = std::make_unique<qc::Tqo_Chinese>(0);
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::platform::Surface screen(800, 600);
    qc::UiSurface() = &screen;
    qc::Tqo_MenuHandler handler;
    qc::MenuHandler() = &handler;
    qc::Tqo_CommandForm panel;
    panel.Tag = 4;  // the emotes: every button has a picture
    panel.TabChanged();
    panel.SetVisible(true);
    // The mouse rests on the first button, long enough for its hint.
    handler.SetMousePos(150 + 85 + 10, 30 + 177 + 10);
    for (int i = 0; i < 50; ++i) panel.Draw(handler);
    for (auto _ : state) {
        handler.BeginFrameHover();
        panel.Draw(handler);
        benchmark::DoNotOptimize(screen.PixelAt(250, 220));
    }
    qc::MenuHandler() = nullptr;
    qc::UiSurface() = nullptr;
    qc::ChineseRenderer().reset();
    qc::PictureDB() = nullptr;
    pictures.reset();
    qc::FreeFontFiles();
}
BENCHMARK(BM_CommandPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
