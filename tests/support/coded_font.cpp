/*
 * Makes a font whose glyphs are patterns computed from the glyph number, and finds text drawn with
 * it in a frame or on a surface. CodedInk decides each pixel both when the font images are made
 * and when the expected ink of a text is worked out, so the two agree without a stored picture. A
 * search turns the text into lists of ink and blank offsets and tests them at each candidate
 * place.
 */
#include "support/coded_font.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {

namespace {

using font::GlyphKind;

bool IsFullKind(GlyphKind kind) { return kind == GlyphKind::SmallFull || kind == GlyphKind::LargeFull; }

// The cell a glyph is drawn in (the stored glyph may be wider than its cell).
std::pair<int, int> CodedCell(GlyphKind kind) {
    switch (kind) {
        case GlyphKind::SmallHalf: return {8, 15};
        case GlyphKind::SmallFull: return {16, 15};
        case GlyphKind::LargeHalf: return {12, 24};
        case GlyphKind::LargeFull: return {24, 24};
    }
    return {8, 15};
}

// The glyph a pair or byte of a GBK text is drawn with, and the cells it takes.
struct CodedStep {
    GlyphKind kind;
    int glyph;
    std::size_t bytes;
};

// Takes a pair as one full glyph only when its Big5 form has an index from 0 to 13909. An index of
// 65534 shows as a half '?' but still uses up both bytes; anything else, and a last single byte,
// goes one byte at a time.
CodedStep NextCodedStep(const ByteString& text, std::size_t i) {
    constexpr int kNoGlyph = 65534, kLastFull = 13909;
    if (i + 1 < text.size()) {
        const ByteString big5 = ConvertGbToBig5(std::string_view(text).substr(i, 2), true);
        int g = -1;
        if (big5.size() >= 2) g = GlyphIndexOf(static_cast<uint8_t>(big5[0]), static_cast<uint8_t>(big5[1]));
        if (g == kNoGlyph) return {GlyphKind::SmallHalf, '?', 2};
        if (g >= 0 && g <= kLastFull) return {GlyphKind::SmallFull, g, 2};
    }
    return {GlyphKind::SmallHalf, static_cast<uint8_t>(text[i]), 1};
}

// Packs the 8-bit pixel back to RGB565, so (255, 130, 8) becomes 0xFC01. Outside the frame the
// result is 0x0821, so a text must not be looked for in that colour near an edge.
uint16_t CodedFramePixel(const PngImage& frame, int x, int y) {
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= frame.width || static_cast<uint32_t>(y) >= frame.height)
        return 0x0821;
    const std::size_t i = (static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)) * 3;
    return static_cast<uint16_t>((frame.rgb[i] >> 3) << 11 | (frame.rgb[i + 1] >> 2) << 5 | (frame.rgb[i + 2] >> 3));
}

template <typename Pixel>
bool CodedTextMatches(const TextInk& t, int x, int y, uint16_t colour, Pixel pixel) {
    // A text without ink, such as one of spaces alone, never matches; otherwise the ink loop would
    // accept it at any place.
    if (t.ink.empty()) return false;
    for (auto [dx, dy] : t.ink)
        if (pixel(x + dx, y + dy) != colour) return false;
    // One blank pixel in another colour is enough; without this a solid area of the text's colour
    // would pass.
    for (auto [dx, dy] : t.blank)
        if (pixel(x + dx, y + dy) != colour) return true;
    return false;
}

}  // namespace

// Glyph 100 in a 16 by 15 cell has its sure pixel at x = 100 % 16 = 4, y = 100 / 16 = 6. After a
// change to the formula, font files written earlier no longer fit the searches.
bool CodedInk(GlyphKind kind, int glyph, int x, int y) {
    const auto [w, h] = CodedCell(kind);
    if (x < 0 || y < 0 || x >= w || y >= h || glyph < 0) return false;
    if (!IsFullKind(kind) && (glyph < 0x21 || glyph > 0x7E)) return false;  // blanks and control bytes
    // One pixel that depends on the glyph alone, so that no glyph is without ink, and a
    // scatter of about a quarter of the cell.
    if (x == glyph % w && y == (glyph / w) % h) return true;
    uint32_t v = static_cast<uint32_t>(glyph) * 2654435761u ^ static_cast<uint32_t>(x) * 40503u ^
                 static_cast<uint32_t>(y) * 2246822519u ^ static_cast<uint32_t>(kind) * 374761393u;
    // Only the two lowest bits are tested, so the high bits are folded down into them first.
    v ^= v >> 15;
    v *= 2246822519u;
    v ^= v >> 13;
    return (v & 3u) == 0;
}

font::FontImages MakeCodedFontImages() {
    // The images hang on nothing but the glyph numbers: they are made once a process (some
    // ten million pixel tests, a good part of a test that draws text in the checking build)
    // and every caller gets its own copy.
    static const font::FontImages made = [] {
        font::FontImages img;
        for (GlyphKind kind : {GlyphKind::SmallHalf, GlyphKind::SmallFull, GlyphKind::LargeHalf, GlyphKind::LargeFull}) {
            const auto [w, h] = CodedCell(kind);
            const int count = font::LayoutOf(kind).count;
            for (int g = 0; g < count; ++g)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (CodedInk(kind, g, x, y)) img.SetPixel(kind, g, x, y);
        }
        return img;
    }();
    return made;
}

void WriteCodedFont(const std::filesystem::path& root) {
    const font::FontImages img = MakeCodedFontImages();
    for (bool traditional : {false, true}) {
        if (!font::WriteFontFiles(root, traditional, img)) throw std::runtime_error("cannot write the coded font");
    }
}

void LoadCodedFont() {
    const font::FontImages img = MakeCodedFontImages();
    // The two parts are copied, scrambled separately with the same key and loaded from memory,
    // with no file in between.
    std::string first = img.first, second = img.second;
    font::ScrambleFontBytes(first, font::ScrambleKey());
    font::ScrambleFontBytes(second, font::ScrambleKey());
    LoadFontImages(first, second);
}

TextInk SmallTextInk(const ByteString& text, int style) {
    // NextCodedStep converts GBK to Big5, so the tables are set up before the first step.
    InitGbBig5Tables();
    TextInk t;
    // Style 1 adds a pixel to each half width: a full glyph and a half one take 18 + 9 = 27. The
    // added columns are in neither list, so what is drawn there is not checked.
    const int half = style == 1 ? 9 : 8;
    std::size_t i = 0;
    while (i < text.size()) {
        const CodedStep s = NextCodedStep(text, i);
        const auto [w, h] = CodedCell(s.kind);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                (CodedInk(s.kind, s.glyph, x, y) ? t.ink : t.blank).emplace_back(t.width + x, y);
        t.width += s.kind == GlyphKind::SmallFull ? 2 * half : half;
        i += s.bytes;
    }
    return t;
}

TextInk LargeTextInk(const ByteString& text, int style) {
    InitGbBig5Tables();
    TextInk t;
    const int half = style == 1 ? 13 : 12;
    std::size_t i = 0;
    while (i < text.size()) {
        CodedStep s = NextCodedStep(text, i);
        // The step chooses among the small kinds; the large font uses the same glyph numbers, so
        // only the kind is changed.
        s.kind = s.kind == GlyphKind::SmallFull ? GlyphKind::LargeFull : GlyphKind::LargeHalf;
        const auto [w, h] = CodedCell(s.kind);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                (CodedInk(s.kind, s.glyph, x, y) ? t.ink : t.blank).emplace_back(t.width + x, y);
        t.width += s.kind == GlyphKind::LargeFull ? 2 * half : half;
        i += s.bytes;
    }
    return t;
}

std::optional<std::pair<int, int>> FindShownLargeText(const PngImage& frame, const ByteString& text, uint16_t colour,
                                                      int x0, int y0, int x1, int y1, int style) {
    const TextInk t = LargeTextInk(text, style);
    // Both ends of the ranges count, and they bound the text's top left corner, not its whole
    // extent. Rows go from the top, so the highest match wins, then the leftmost.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (CodedTextMatches(t, x, y, colour, [&](int px, int py) { return CodedFramePixel(frame, px, py); }))
                return std::pair{x, y};
    return std::nullopt;
}

bool TextShownAt(const PngImage& frame, int x, int y, const ByteString& text, uint16_t colour, int style) {
    return CodedTextMatches(SmallTextInk(text, style), x, y, colour,
                            [&](int px, int py) { return CodedFramePixel(frame, px, py); });
}

bool TextShownAt(const platform::Surface& surface, int x, int y, const ByteString& text, uint16_t colour,
                 int style) {
    return CodedTextMatches(SmallTextInk(text, style), x, y, colour, [&](int px, int py) -> uint16_t {
        // The same value as CodedFramePixel gives outside the frame, so surfaces and frames are
        // judged alike.
        if (px < 0 || py < 0 || px >= surface.Width() || py >= surface.Height()) return 0x0821;
        return surface.PixelAt(px, py);
    });
}

std::optional<std::pair<int, int>> FindShownText(const PngImage& frame, const ByteString& text, uint16_t colour,
                                                 int x0, int y0, int x1, int y1, int style) {
    const TextInk t = SmallTextInk(text, style);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (CodedTextMatches(t, x, y, colour, [&](int px, int py) { return CodedFramePixel(frame, px, py); }))
                return std::pair{x, y};
    return std::nullopt;
}

}  // namespace qc::test
