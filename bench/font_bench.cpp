// Drawing a full 800x600 screen of small text (40 lines of 75 characters, 3,000
// characters of mixed GBK and ASCII) with warm glyph caches, beside a plain copy of
// the whole screen as the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace {

using namespace qc;

std::vector<ByteString> ScreenLines() {
    std::vector<ByteString> lines;
    int k = 0;
    for (int line = 0; line < 40; ++line) {
        ByteString s;
        // 25 GB2312 hanzi (rows 0xB0 to 0xB3: a few hundred distinct glyphs on the screen)
        // and 50 ASCII characters per line: 75 characters, 800 pixels.
        for (int i = 0; i < 25; ++i, ++k) {
            s.push_back(static_cast<char>(0xB0 + (k / 94) % 4));
            s.push_back(static_cast<char>(0xA1 + k % 94));
            s.push_back(static_cast<char>('A' + k % 26));
            s.push_back(static_cast<char>('a' + k % 26));
        }
        lines.push_back(s);
    }
    return lines;
}

void Setup() {
    static const bool done = [] {
        InitGbBig5Tables();
        font::FontImages img = test::MakeTinyFontImages(false);
        // Give every glyph some ink so the blits do real work.
        for (int g = 0; g < 13910; ++g) img.SetPixel(font::GlyphKind::SmallFull, g, g % 16, g % 15);
        const uint8_t key = font::ScrambleKey();
        font::ScrambleFontBytes(img.first, key);
        font::ScrambleFontBytes(img.second, key);
        LoadFontImages(img.first, img.second);
        return true;
    }();
    (void)done;
}

void BM_FullScreenSmallText(benchmark::State& state) {
    Setup();
    Tqo_Chinese font(2);
    platform::Surface back(800, 600);
    const std::vector<ByteString> lines = ScreenLines();
    int64_t chars = 0;
    for (const ByteString& l : lines) chars += static_cast<int64_t>(l.size() / 4 * 3);
    for (auto _ : state) {
        int32_t y = 0;
        for (const ByteString& l : lines) y = font.DrawText(0, y, 0, 0xFFFF, 0, 800, 15, l, back, true);
        benchmark::DoNotOptimize(back.Data());
    }
    state.counters["chars_per_frame"] = static_cast<double>(chars);
    state.counters["glyph_renders"] = static_cast<double>(font.GlyphRenders());
    state.counters["cache_capacity"] = font.Capacity(Tqo_Chinese::SmallFull) + font.Capacity(Tqo_Chinese::SmallHalf);
}
BENCHMARK(BM_FullScreenSmallText)->Unit(benchmark::kMicrosecond);

// Reference: one copy of the whole 800x600 screen.
void BM_ScreenCopyReference(benchmark::State& state) {
    std::vector<uint16_t> a(800 * 600, 0x1234), b(800 * 600);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_ScreenCopyReference)->Unit(benchmark::kMicrosecond);

}  // namespace
