// A full test font: every printable half-width glyph and every full-width glyph of both
// sizes carries ink in a pattern made from its own number, so that any text draws, and a
// test can tell where, in which colour and which text was drawn without rasterising a
// real font (the tiny font of tiny_font.h inks only a handful of glyphs). Both glyph sets
// are the same.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "platform/surface.h"
#include "support/png_reader.h"
#include "text/font_format.h"

namespace qc::test {

// Whether pixel (x, y) of a glyph carries ink in the coded font.
bool CodedInk(font::GlyphKind kind, int glyph, int x, int y);

// The unscrambled images of the coded font.
font::FontImages MakeCodedFontImages();

// Writes both glyph sets of the coded font under `root` ("font\tatpc1.jpc" and the others).
void WriteCodedFont(const std::filesystem::path& root);

// Makes the coded font the loaded glyph set of the renderer (no files written).
void LoadCodedFont();

// A GBK text in the small font, laid out on one line as the renderer walks it (a
// half-width cell 8 pixels wide, 9 with style 1 (outlined), a full-width cell twice that;
// a pair that is no glyph shows as a half-width "?"): its ink and its cells' pixels as
// offsets from the text's top-left.
struct TextInk {
    std::vector<std::pair<int, int>> ink;
    std::vector<std::pair<int, int>> blank;  // cell pixels without ink
    int width = 0;
};
TextInk SmallTextInk(const ByteString& text, int style = 0);


// Whether `text` (small font, `style`) shows with its top-left at (x, y) in `colour`: every
// ink pixel has the colour and some other pixel of its cells has not.
bool TextShownAt(const PngImage& frame, int x, int y, const ByteString& text, uint16_t colour, int style = 0);
bool TextShownAt(const platform::Surface& surface, int x, int y, const ByteString& text, uint16_t colour,
                 int style = 0);

// The first top-left (row by row) within [x0, x1] x [y0, y1] at which the text shows, or
// nullopt.
std::optional<std::pair<int, int>> FindShownText(const PngImage& frame, const ByteString& text, uint16_t colour,
                                                 int x0, int y0, int x1, int y1, int style = 0);

// The same for a text in the large font (a half-width cell 12 pixels wide, 13 with style
// 1, a full-width cell twice that).
TextInk LargeTextInk(const ByteString& text, int style = 0);
std::optional<std::pair<int, int>> FindShownLargeText(const PngImage& frame, const ByteString& text, uint16_t colour,
                                                      int x0, int y0, int x1, int y1, int style = 0);

}  // namespace qc::test
