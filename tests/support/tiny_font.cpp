/*
 * Defines a few glyphs as lists of ink pixels and writes them out as complete font files.
 * TinyGlyph is the single source of the designs: MakeTinyFontImages paints from it, and a test can
 * ask it which pixels to expect. WriteTinyFont produces the simplified set and then the
 * traditional one.
 */
#include "support/tiny_font.h"

#include <stdexcept>

namespace qc::test {

GlyphPixels TinyGlyph(font::GlyphKind kind, int glyph, bool traditional) {
    using font::GlyphKind;
    switch (kind) {
        case GlyphKind::SmallHalf:
            if (glyph == 'A') return {{0, 0}, {1, 2}, {7, 14}, {3, 7}};
            if (glyph == '?') return {{2, 0}, {3, 0}, {4, 1}, {3, 3}, {3, 5}};
            break;
        case GlyphKind::LargeHalf:
            if (glyph == 'A') return {{0, 0}, {11, 23}, {5, 10}};
            if (glyph == '?') return {{4, 0}, {5, 0}, {6, 2}, {5, 8}};
            break;
        case GlyphKind::SmallFull:
            if (glyph == kGlyphZhong) {
                GlyphPixels p{{0, 0}, {8, 7}, {15, 14}};
                // Only the small size carries the mark; the large glyph is the same in both sets.
                if (traditional) p.push_back(kTraditionalMark);
                return p;
            }
            if (glyph == kGlyphFa) return {{1, 1}, {14, 13}};
            if (glyph == kGlyphComma) return {{2, 12}, {3, 13}};
            break;
        case GlyphKind::LargeFull:
            if (glyph == kGlyphZhong) return {{0, 0}, {12, 11}, {23, 23}};
            break;
    }
    // An empty list means a blank glyph, not an error.
    return {};
}

font::FontImages MakeTinyFontImages(bool traditional) {
    using font::GlyphKind;
    font::FontImages img;
    for (GlyphKind kind : {GlyphKind::SmallHalf, GlyphKind::LargeHalf}) {
        for (int g : {int{'A'}, int{'?'}}) {
            for (auto [x, y] : TinyGlyph(kind, g, traditional)) img.SetPixel(kind, g, x, y);
        }
    }
    // A design added to TinyGlyph must also be listed in these loops, or it is never painted. The
    // large size has no design for two of these glyphs, so their inner loop does nothing.
    for (int g : {kGlyphZhong, kGlyphFa, kGlyphComma}) {
        for (auto [x, y] : TinyGlyph(GlyphKind::SmallFull, g, traditional)) img.SetPixel(GlyphKind::SmallFull, g, x, y);
        for (auto [x, y] : TinyGlyph(GlyphKind::LargeFull, g, traditional)) img.SetPixel(GlyphKind::LargeFull, g, x, y);
    }
    return img;
}

void WriteTinyFont(const std::filesystem::path& root) {
    for (bool traditional : {false, true}) {
        // Stops at the first set that fails, which may leave the other one already written.
        if (!font::WriteFontFiles(root, traditional, MakeTinyFontImages(traditional)))
            throw std::runtime_error("cannot write the tiny font");
    }
}

}  // namespace qc::test
