// A tiny bitmap font for pixel tests: full-size font files (the format of
// text/font_format.h) in which only a handful of glyphs carry ink, each a few known
// pixels, so that a test can predict every pixel that a short text draws.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "text/font_format.h"

namespace qc::test {

// One glyph design: the ink pixels as (column, row) pairs.
using GlyphPixels = std::vector<std::pair<int, int>>;

// The glyphs the tiny font draws (all others are blank):
//   small and large half-width 'A' (0x41) and '?' (0x3F);
//   small and large full-width glyph 66 (Big5 0xA4A4, the GB character 中);
//   small full-width glyph 2716 (Big5 0xB56F 發, which the GB character 发 maps to);
//   small full-width glyph 13095 (Big5 0xA141, the GB comma ，).
// The traditional set differs in the glyph of 中: it has one more ink pixel at
// kTraditionalMark.
constexpr int kGlyphZhong = 66;
constexpr int kGlyphFa = 2716;
constexpr int kGlyphComma = 13095;
constexpr std::pair<int, int> kTraditionalMark{15, 0};

GlyphPixels TinyGlyph(font::GlyphKind kind, int glyph, bool traditional);

// The unscrambled images of the tiny font.
font::FontImages MakeTinyFontImages(bool traditional);

// Writes both glyph sets of the tiny font under `root` ("font\tatpc1.jpc" and the others).
void WriteTinyFont(const std::filesystem::path& root);

}  // namespace qc::test
