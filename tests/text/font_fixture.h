// Shared fixture of the font tests: the tiny font written under a temporary data root,
// the built-in code tables, the simplified glyph set loaded, everything restored after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "base/globals.h"
#include "platform/surface.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {

// A font written by `writeFont` under a temporary data root and loaded with the
// simplified glyph set; the code tables and the settings it touches are restored after.
class FontFileTest : public ::testing::Test {
protected:
    using FontWriter = void (*)(const std::filesystem::path& root);
    explicit FontFileTest(FontWriter writeFont) : writeFont_(writeFont) {}

    void SetUp() override {
        InitGbBig5Tables();
        writeFont_(dir_.path());
        SetDataRoots(dir_.path(), dir_.path());
        FontChineseType() = 0;
        LoadFontFiles();
    }
    void TearDown() override {
        FreeFontFiles();
        InitGbBig5Tables();
    }

    FontWriter writeFont_;
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<uint16_t> fontSet_{FontChineseType(), FontChineseType()};
    ScopedGlobal<int32_t> setting_{ChineseType(), ChineseType()};
    ScopedGlobal<bool> display15_{Display15Bit(), false};
};

class TinyFontTest : public FontFileTest {
protected:
    TinyFontTest() : FontFileTest(WriteTinyFont) {}
};

// Every pixel of a surface, for comparing whole small surfaces.
inline std::vector<uint16_t> Pixels(const platform::Surface& s) {
    std::vector<uint16_t> v;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) v.push_back(s.PixelAt(x, y));
    return v;
}

// A surface of the given size filled with one colour.
inline std::unique_ptr<platform::Surface> FilledSurface(int32_t w, int32_t h, uint16_t colour) {
    auto s = std::make_unique<platform::Surface>(w, h);
    s->Fill(colour);
    return s;
}

// Paints a glyph design into an expected-pixel surface at (x, y).
inline void PaintGlyph(platform::Surface& s, const GlyphPixels& g, int32_t x, int32_t y, uint16_t colour) {
    for (auto [c, r] : g) s.SetPixel(x + c, y + r, colour);
}

}  // namespace qc::test
