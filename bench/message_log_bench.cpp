// The message log and the control bar as every frame and every chat line use them:
// adding a wrapped chat line with item links to a full history, and drawing a full
// 200-line history (four links on every line) together with the control bar. The
// reference is the font's own cost of drawing the same visible rows as plain lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "platform/surface.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"

namespace {

using namespace qc;

void Setup() {
    static const bool done = [] {
        InitGbBig5Tables();
        font::FontImages img = test::MakeTinyFontImages(false);
        for (int g = 0; g < 13910; ++g) img.SetPixel(font::GlyphKind::SmallFull, g, g % 16, g % 15);
        const uint8_t key = font::ScrambleKey();
        font::ScrambleFontBytes(img.first, key);
        font::ScrambleFontBytes(img.second, key);
        LoadFontImages(img.first, img.second);
        ItemTable()[3].Name.Set("青钢剑");
        ItemIdIndex()[700] = 3;
        return true;
    }();
    (void)done;
}

ByteString LinkMarker() { return ItemLinkMarker({700, 1, 0}); }

// A chat line of about two display lines: text, two links, more text.
ByteString ChatText() {
    return "\xC4\xE3\xBA\xC3 buy " + LinkMarker() + " and " + LinkMarker() + " cheap, \xC0\xB4\xD5\xD2\xCE\xD2 at the gate now";
}

void BM_AddChatLine(benchmark::State& state) {
    Setup();
    Tqo_NoteForm log;
    const ByteString text = ChatText();
    for (int i = 0; i < 200; ++i) log.AddChatLine(text, 1, false, 5);
    for (auto _ : state) {
        log.AddChatLine(text, 1, false, 5);
        benchmark::DoNotOptimize(log.LineCount);
    }
    state.counters["lines_per_text"] = 2;
}
BENCHMARK(BM_AddChatLine)->Unit(benchmark::kMicrosecond);

struct Screen {
    Screen() : surface(800, 600) {
        Setup();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(2);
        UiSurface() = &surface;
    }
    ~Screen() {
        UiSurface() = nullptr;
        ChineseRenderer().reset();
    }
    platform::Surface surface;
};

void BM_DrawLogAndControlBar(benchmark::State& state) {
    Screen screen;
    Tqo_NoteForm log;
    log.SetVisible(true);
    const ByteString line = "ab" + LinkMarker() + LinkMarker() + LinkMarker() + LinkMarker();
    for (int i = 0; i < 200; ++i) log.AddChatLine(line, 1, false, 5);
    Tqo_ControlForm bar;
    bar.SetVisible(true);
    for (auto _ : state) {
        log.Paint();
        bar.Paint();
        benchmark::DoNotOptimize(screen.surface.Data());
    }
    state.counters["rows"] = log.VisibleRows;
}
BENCHMARK(BM_DrawLogAndControlBar)->Unit(benchmark::kMicrosecond);

// Reference: the font drawing the same 20 rows of shown text with nothing around them.
void BM_DrawRowsReference(benchmark::State& state) {
    Screen screen;
    const ByteString shown = "ab\xA1\xBE\xC7\xE0\xB8\xD6\xBD\xA3\xA1\xBF\xA1\xBE\xC7\xE0\xB8\xD6\xBD\xA3\xA1\xBF";
    for (auto _ : state) {
        for (int r = 0; r < 20; ++r)
            ChineseRenderer()->DrawText(20, 96 + 16 * r, 0, 0xFFFF, 0, 280, 16, shown, screen.surface, true);
        benchmark::DoNotOptimize(screen.surface.Data());
    }
}
BENCHMARK(BM_DrawRowsReference)->Unit(benchmark::kMicrosecond);

}  // namespace
