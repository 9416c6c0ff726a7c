// The shared list pop-up's server lists: a sect store list of 1,000 entries parsed,
// sorted (zero-padded keys, duplicates once) and shown (goal: under 2 ms), and one frame
// of a 500-line scrolled list drawn with the mouse over a line (goal: under 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/diag.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "platform/surface.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"

namespace {

// 1,000 entries of 7 bytes (item id, value word, byte, count), one in ten repeated.
qc::ByteString SectStoreData() {
    qc::ByteString d;
    // Appends a word low byte first, so 1000 goes in as E8 03. Every value passed below stays
    // under 65536, so the two bytes hold it whole.
    const auto word = [&d](unsigned v) {
        d.push_back(static_cast<char>(v & 0xFF));
        d.push_back(static_cast<char>(v >> 8));
    };
    // The leading count has to match the number of entries the loop appends.
    word(1000);
    for (unsigned i = 0; i < 1000; ++i) {
        // Every tenth entry reuses the index before it, so i = 9 writes the same seven bytes as i
        // = 8. That leaves 900 distinct entries among the 1,000.
        const unsigned k = i % 10 == 9 ? i - 1 : i;
        // k * 37 stays below 50000 (at most 998 * 37 = 36926), so the remainder changes nothing
        // and distinct k give distinct ids. They run downwards from 60000, which means the entries
        // do not arrive in ascending order.
        word(60000 - k * 37 % 50000);
        word(k % 7);
        d.push_back(static_cast<char>(k % 3));
        word(1 + k % 200);
    }
    return d;
}

// The member order matters: the scope is built on a context that already exists, and destruction
// runs in reverse, so the form goes before the handler and the screen.
struct ListBench {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::test::TempDir dir;
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::platform::Surface screen{800, 600};
    qc::Tqo_MenuHandler handler;
    std::unique_ptr<qc::TMav_Form> form;

    ListBench() {
        qc::InitGbBig5Tables();
        // The font must be in the directory, and the data roots must point there, before the font
        // files are loaded.
        qc::test::WriteTinyFont(dir.path());
        qc::SetDataRoots(dir.path(), dir.path());
        qc::FontChineseType() = 0;
        qc::LoadFontFiles();
        qc::ChineseRenderer() = std::make_unique<qc::Tqo_Chinese>(0);
        qc::UiSurface() = &screen;
        qc::MenuHandler() = &handler;
        form = std::make_unique<qc::TMav_Form>();
        qc::Mav_Form() = form.get();
        handler.AddForm(form.get());
    }
    ~ListBench() {
        // This body runs while all members are still alive, so the handler drops its raw pointer
        // before the form is destroyed, and the globals stop pointing at members about to go.
        handler.RemoveForm(form.get());
        qc::Mav_Form() = nullptr;
        qc::MenuHandler() = nullptr;
        qc::UiSurface() = nullptr;
    }
};

void BM_SectStoreListOf1000(benchmark::State& state) {
    ListBench b;
    const qc::ByteString data = SectStoreData();
    for (auto _ : state) {
        // The pop-up left by the previous pass is closed first, so that each pass builds the list
        // anew. The closing is part of the measured time.
        b.form->ClosePopup();
        qc::BuildClassListPopup(191, 17, data);
        benchmark::DoNotOptimize(b.form->Lines.size());
    }
}
BENCHMARK(BM_SectStoreListOf1000)->Unit(benchmark::kMillisecond);

void BM_ScrolledListFrameOf500(benchmark::State& state) {
    ListBench b;
    b.form->SetBounds(290, 85, 260, 350);
    for (int i = 0; i < 500; ++i) b.form->AddListLine("Name" + std::to_string(i) + "            12345");
    b.form->ShowListPopup(2);
    // The point lies 10 pixels inside the form's left edge and 93 below its top, at y = 178.
    b.handler.SetMousePos(300, 85 + 90 + 3);
    for (auto _ : state) {
        b.handler.BeginFrameHover();
        b.form->Draw(b.handler);
        benchmark::DoNotOptimize(b.screen.PixelAt(300, 180));
    }
}
BENCHMARK(BM_ScrolledListFrameOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
