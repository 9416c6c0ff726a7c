#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/files.h"
#include "support/damage.h"
#include "text/font_fixture.h"

namespace qc::test {
namespace {

using font::GlyphKind;

constexpr uint16_t kBg = 0x1234;
constexpr uint16_t kWhite = 0xFFFF;

TEST(GlyphIndex, FollowsTheBig5Layout) {
    struct Case { uint8_t lead, trail; uint16_t glyph; };
    const Case cases[] = {
        {0x41, 0x42, 65500},        // single-byte character
        {0x41, 0x20, 65500},        // single-byte character even before a blank
        {0x80, 0xA1, 65534},        // lead 0x80..0xA0 is not a glyph
        {0xA0, 0x40, 65534},
        {0xA4, 0x3F, 65534},        // trail below 0x40
        {0xA1, 0x40, 13094},        // symbols
        {0xA1, 0x41, 13095},
        {0xA3, 0xFE, 13094 + 2 * 157 + 156},
        {0xA4, 0x40, 0},            // frequent characters
        {0xA4, 0xA4, 63 + 3},
        {0xB5, 0x6F, 2716},
        {0xC6, 0x7E, (0xC6 - 0xA4) * 157 + 62},
        {0xC6, 0xA1, 13502},        // the 0xC6A1.. block
        {0xC8, 0xFE, 13502 + 2 * 94 + 93},
        // The 0xC6A1 block has no trail test: a trail below 0xA1 (even below 0x40) of
        // leads 0xC7 and 0xC8 counts back from 0xA1.
        {0xC7, 0x3F, 13502 + 94 - 98},
        {0xC8, 0x40, 13502 + 2 * 94 - 97},
        {0xC7, 0x00, 13502 + 94 - 161},
        {0xC6, 0x3F, 65534},        // 0xC6 below 0xA1 is a frequent-character row
        {0xC9, 0x40, 5401},         // less frequent characters
        {0xF9, 0xFE, 5401 + 48 * 157 + 156},
        {0xFE, 0xFE, 5401 + 53 * 157 + 156},
        {0xFF, 0xFE, 5401 + 54 * 157 + 156},  // beyond the font
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tqo_Chinese::GlyphIndex(c.lead, c.trail), c.glyph) << std::hex << int(c.lead) << " " << int(c.trail);
    }
}

TEST(FontColors, SetColorsClampsAndDerivesTheOutline) {
    Tqo_Chinese f(0);
    EXPECT_EQ(f.FontColor(), 0xFFFF);
    EXPECT_EQ(f.BackColor(), 0);
    EXPECT_EQ(f.OutlineColor(), 0x8410);
    EXPECT_EQ(f.ShadowColor(), 0x1082);
    struct Case { int32_t font; uint16_t stored, outline; };
    const Case cases[] = {
        {0xFFFF, 0xFFFF, 0x8410}, {0xF800, 0xF800, 0xA800}, {0x07E0, 0x07E0, 0x0540},
        {0x001F, 0x001F, 0x0015}, {0xF81F, 0xF81F, 0xA815}, {0xFD55, 0xFD55, 0xAD55},
        {0xFFE0, 0xFFE0, 0xAD60}, {0xFC00, 0xFC00, 0xAAA0}, {0x07FF, 0x07FF, 0x0575},
        {0xC618, 0xC618, 0x528A}, {0x8410, 0x8410, 0x528A},
        {0xFE04, 0xFE04, 0xFE04},   // gold is its own outline
        {65535, 0xFFFF, 0x8410}, {70000, 0xFFFF, 0x8410}, {-1, 0xFFFF, 0x8410},
    };
    for (const Case& c : cases) {
        f.SetColors(c.font, -5);
        EXPECT_EQ(f.FontColor(), c.stored);
        EXPECT_EQ(f.OutlineColor(), c.outline);
        EXPECT_EQ(f.BackColor(), 0xFFFF);
    }
}

TEST(FontCaches, CapacitiesFollowTheTierAndMediumCachesAreUsable) {
    struct Case { int tier; int32_t sh, lh, sf, lf; };
    const Case cases[] = {{0, 100, 40, 360, 40}, {1, 100, 60, 500, 60}, {2, 100, 100, 800, 240}};
    for (const Case& c : cases) {
        Tqo_Chinese f(c.tier);
        EXPECT_EQ(f.Capacity(Tqo_Chinese::SmallHalf), c.sh);
        EXPECT_EQ(f.Capacity(Tqo_Chinese::LargeHalf), c.lh);
        EXPECT_EQ(f.Capacity(Tqo_Chinese::SmallFull), c.sf);
        EXPECT_EQ(f.Capacity(Tqo_Chinese::LargeFull), c.lf);
        EXPECT_GE(f.Capacity(Tqo_Chinese::MediumHalf), 1);
        EXPECT_GE(f.Capacity(Tqo_Chinese::MediumFull), 1);
    }
    EXPECT_EQ(Tqo_Chinese::TierForFreeVideoKb(6301), 2);
    EXPECT_EQ(Tqo_Chinese::TierForFreeVideoKb(6300), 1);
    EXPECT_EQ(Tqo_Chinese::TierForFreeVideoKb(2401), 1);
    EXPECT_EQ(Tqo_Chinese::TierForFreeVideoKb(2400), 0);
}

TEST(FontFiles, WriterKeepsTheSizesTheLayoutAndTheScramble) {
    TempDir dir;
    font::FontImages img;
    EXPECT_TRUE(img.SetPixel(GlyphKind::SmallFull, 13909, 15, 14));
    EXPECT_TRUE(img.SetPixel(GlyphKind::LargeHalf, 255, 15, 23));
    EXPECT_FALSE(img.SetPixel(GlyphKind::SmallFull, 13910, 0, 0));
    EXPECT_FALSE(img.SetPixel(GlyphKind::LargeFull, 13867, 0, 0));
    EXPECT_FALSE(img.SetPixel(GlyphKind::SmallHalf, 0, 8, 0));
    EXPECT_FALSE(img.SetPixel(GlyphKind::LargeFull, 0, 0, 24));
    ASSERT_TRUE(font::WriteFontFiles(dir.path(), true, img));
    const auto first = platform::ReadWholeFile(dir.path() / "font" / "tatpc1.twn");
    const auto second = platform::ReadWholeFile(dir.path() / "font" / "tatpc2.twn");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), font::kFirstFileSize);
    ASSERT_EQ(second->size(), font::kSecondFileSize);
    const uint8_t key = font::ScrambleKey();
    // The last byte of the last small full-width glyph holds its bottom-right pixel.
    EXPECT_EQ(static_cast<uint8_t>(first->back()) ^ key, 0x01);
    EXPECT_EQ(static_cast<uint8_t>((*first)[0]) ^ key, 0x00);
    EXPECT_EQ(static_cast<uint8_t>((*second)[48 * 255 + 47]) ^ key, 0x01);
}

using FontDraw = TinyFontTest;

// "A中" in each size, transparent on a coloured surface: only the ink is drawn, with the
// full-width glyph one half-width advance to the right.
TEST_F(FontDraw, ShortLineInTheThreeSizesHasExactPixels) {
    struct Size {
        int size;
        int32_t advance;
        GlyphPixels a, zhong;
    };
    const Size sizes[] = {
        {0, 8, TinyGlyph(GlyphKind::SmallHalf, 'A', false), TinyGlyph(GlyphKind::SmallFull, kGlyphZhong, false)},
        // The medium glyphs are scaled from the small ones.
        {1, 10, {{0, 0}, {1, 2}, {2, 2}, {1, 3}, {2, 3}, {9, 18}, {4, 9}}, {{0, 0}, {10, 9}, {19, 18}}},
        {2, 12, TinyGlyph(GlyphKind::LargeHalf, 'A', false), TinyGlyph(GlyphKind::LargeFull, kGlyphZhong, false)},
    };
    for (const Size& s : sizes) {
        Tqo_Chinese f(2);
        auto target = FilledSurface(64, 32, kBg);
        auto expected = FilledSurface(64, 32, kBg);
        int32_t bottom = 0;
        const ByteString text = "A中";
        if (s.size == 0) bottom = f.DrawText(3, 2, 0, kWhite, 0, 200, 20, text, *target, true);
        if (s.size == 1) bottom = f.DrawMediumText(3, 2, 0, kWhite, 0, 200, 20, text, *target, true);
        if (s.size == 2) bottom = f.DrawLargeText(3, 2, 0, kWhite, 0, 200, 20, text, *target, true);
        EXPECT_EQ(bottom, 22);
        PaintGlyph(*expected, s.a, 3, 2, kWhite);
        PaintGlyph(*expected, s.zhong, 3 + s.advance, 2, kWhite);
        EXPECT_EQ(Pixels(*target), Pixels(*expected)) << "size " << s.size;
    }
}

TEST_F(FontDraw, OpaqueTextFillsTheCellWithTheBackColour) {
    Tqo_Chinese f(0);
    auto target = FilledSurface(40, 20, kBg);
    auto expected = FilledSurface(40, 20, kBg);
    f.DrawText(1, 1, 0, 0xF800, 0x0841, 100, 15, "A中", *target, false);
    expected->FillRect({1, 1, 1 + 24, 16}, 0x0841);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::SmallHalf, 'A', false), 1, 1, 0xF800);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::SmallFull, kGlyphZhong, false), 9, 1, 0xF800);
    EXPECT_EQ(Pixels(*target), Pixels(*expected));
}

TEST_F(FontDraw, OutlinedAndShadowedStyles) {
    Tqo_Chinese f(0);
    // Outlined: white ink, grey outline right and below, shadow two pixels out; the cell
    // is 9 pixels wide and the advance 9.
    auto target = FilledSurface(40, 20, kBg);
    f.DrawText(0, 0, 1, kWhite, 0, 100, 15, "AA", *target, true);
    EXPECT_EQ(target->PixelAt(0, 0), kWhite);
    EXPECT_EQ(target->PixelAt(1, 0), 0x8410);
    EXPECT_EQ(target->PixelAt(1, 1), 0x8410);
    EXPECT_EQ(target->PixelAt(0, 1), 0x8410);
    EXPECT_EQ(target->PixelAt(2, 0), 0x1082);
    EXPECT_EQ(target->PixelAt(2, 1), 0x1082);
    EXPECT_EQ(target->PixelAt(2, 2), 0x8410);     // the outline of the ink at (1, 2) stays
    EXPECT_EQ(target->PixelAt(0, 2), 0x1082);
    EXPECT_EQ(target->PixelAt(1, 2), kWhite);      // ink of 'A' at (1, 2) wins over the shadow
    EXPECT_EQ(target->PixelAt(7, 14), kWhite);
    EXPECT_EQ(target->PixelAt(8, 14), 0x8410);     // inside the 9-pixel cell
    EXPECT_EQ(target->PixelAt(9, 0), kWhite);      // second 'A' starts at 9
    EXPECT_EQ(f.TextWidth("AA", 1), 18);
    EXPECT_EQ(f.TextWidth("中", 1), 18);

    // Gold is outlined in its own colour.
    auto gold = FilledSurface(40, 20, kBg);
    f.DrawText(0, 0, 1, 0xFE04, 0, 100, 15, "A", *gold, true);
    EXPECT_EQ(gold->PixelAt(1, 0), 0xFE04);

    // Shadowed: one shadow pixel down-right of each ink pixel, no back colour.
    auto shadow = FilledSurface(40, 20, kBg);
    f.DrawText(0, 0, 2, kWhite, 0x0841, 100, 15, "A", *shadow, true);
    EXPECT_EQ(shadow->PixelAt(0, 0), kWhite);
    EXPECT_EQ(shadow->PixelAt(1, 1), 0x1082);
    EXPECT_EQ(shadow->PixelAt(1, 0), kBg);
    EXPECT_EQ(shadow->PixelAt(2, 3), 0x1082);
}

TEST_F(FontDraw, RendererStateIsRestoredAfterEveryDraw) {
    Tqo_Chinese f(0);
    f.SetColors(0xF800, 0x0015);
    f.SetStyle(2);
    auto target = FilledSurface(40, 20, 0);
    f.DrawText(0, 0, 1, 0xFE04, 0x0841, 100, 15, "A中", *target, false);
    EXPECT_EQ(f.FontColor(), 0xF800);
    EXPECT_EQ(f.BackColor(), 0x0015);
    EXPECT_EQ(f.OutlineColor(), 0xA800);
    EXPECT_EQ(f.Style(), 2);
}

TEST_F(FontDraw, GlyphLookupGoesThroughBig5) {
    Tqo_Chinese f(0);
    auto target = FilledSurface(40, 20, kBg);
    auto expected = FilledSurface(40, 20, kBg);
    // 发 converts to 發 (Big5 0xB56F, glyph 2716); the comma to Big5 0xA141 (glyph 13095).
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, "发，", *target, true);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::SmallFull, kGlyphFa, false), 0, 0, kWhite);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::SmallFull, kGlyphComma, false), 16, 0, kWhite);
    EXPECT_EQ(Pixels(*target), Pixels(*expected));
    // Measuring uses the raw pair: both are full-width either way.
    EXPECT_EQ(f.TextWidth("发，", 0), 32);
}

TEST_F(FontDraw, WrappingAndLineHeights) {
    Tqo_Chinese f(0);
    auto target = FilledSurface(40, 40, kBg);
    // The third 'A' would end at 24 > 20: it starts the next line.
    EXPECT_EQ(f.DrawText(2, 1, 0, kWhite, 0, 20, 16, "AAA", *target, true), 1 + 16 * 2);
    EXPECT_EQ(target->PixelAt(2, 1), kWhite);
    EXPECT_EQ(target->PixelAt(10, 1), kWhite);
    EXPECT_EQ(target->PixelAt(18, 1), kBg);
    EXPECT_EQ(target->PixelAt(2, 17), kWhite);
    // Width 0: every character on a line of its own, the first already one line down.
    auto narrow = FilledSurface(40, 60, kBg);
    EXPECT_EQ(f.DrawText(0, 0, 0, kWhite, 0, 0, 15, "AA", *narrow, true), 45);
    EXPECT_EQ(narrow->PixelAt(0, 0), kBg);
    EXPECT_EQ(narrow->PixelAt(0, 15), kWhite);
    EXPECT_EQ(narrow->PixelAt(0, 30), kWhite);
    // An empty text draws nothing; line breaks are not special.
    EXPECT_EQ(f.DrawText(0, 7, 0, kWhite, 0, 100, 15, "", *narrow, true), 22);
    EXPECT_EQ(f.TextWidth("A\r\nA", 0), 32);
}

TEST_F(FontDraw, NotAGlyphAndLoneLeadBytes) {
    Tqo_Chinese f(0);
    auto target = FilledSurface(40, 20, kBg);
    auto expected = FilledSurface(40, 20, kBg);
    // 0x81 0x40 stays a non-Big5 pair: one "?" for both bytes; a final lead byte is drawn
    // as a half-width glyph of its own (blank in the tiny font).
    const ByteString text = ByteString("\x81\x40", 2) + "A" + "\xD6";
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, text, *target, true);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::SmallHalf, '?', false), 0, 0, kWhite);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::SmallHalf, 'A', false), 8, 0, kWhite);
    EXPECT_EQ(Pixels(*target), Pixels(*expected));
    EXPECT_EQ(f.TextWidth(text, 0), 24);
    // A pair of the 0xC6A1 block is a full-width glyph whatever its trail byte.
    EXPECT_EQ(f.TextWidth(ByteString("\xC7\x30", 2), 0), 16);
}

TEST_F(FontDraw, LargeGlyphsBeyondTheSecondFileDrawAQuestionMark) {
    // Patch the ideographic space to Big5 0xFEFE: glyph 13,878, which the small file has
    // and the large one lacks.
    ASSERT_TRUE(SetGbToBig5Entry(0, 0xFEFE));
    Tqo_Chinese f(0);
    auto target = FilledSurface(60, 30, kBg);
    auto expected = FilledSurface(60, 30, kBg);
    const ByteString text = "\xA1\xA1" "A";
    f.DrawLargeText(0, 0, 0, kWhite, 0, 100, 24, text, *target, true);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::LargeHalf, '?', false), 0, 0, kWhite);
    PaintGlyph(*expected, TinyGlyph(GlyphKind::LargeHalf, 'A', false), 24, 0, kWhite);
    EXPECT_EQ(Pixels(*target), Pixels(*expected));
    // The small size has the glyph (blank here) and draws no "?".
    auto small = FilledSurface(60, 30, kBg);
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, text, *small, true);
    EXPECT_EQ(small->PixelAt(2, 0), kBg);
    EXPECT_EQ(small->PixelAt(16, 0), kWhite);
}

// Lines below the target are measured, not drawn: a text far longer than its box renders
// only the glyphs of the lines that show, and the height it returns is the whole text's.
TEST_F(FontDraw, LinesBelowTheTargetAreMeasuredButNotDrawn) {
    Tqo_Chinese f(0);
    auto target = FilledSurface(40, 15, kBg);
    // Two half-width glyphs a line: "AB" shows, "CD" and "EF" lie below the surface.
    EXPECT_EQ(f.DrawText(0, 0, 0, kWhite, 0, 16, 15, "ABCDEF", *target, true), 45);
    EXPECT_EQ(f.GlyphRenders(), 2u);
    auto expected = FilledSurface(40, 15, kBg);
    Tqo_Chinese g(0);
    g.DrawText(0, 0, 0, kWhite, 0, 16, 15, "AB", *expected, true);
    EXPECT_EQ(Pixels(*target), Pixels(*expected));
}

// The bytes of a text's first lines, in each size and style: drawn alone, they give the
// lines the whole text draws there and nothing below them, for texts of half-width,
// full-width, not-a-glyph pairs and a lone lead byte, lines that end exactly at the
// width, a width narrower than a glyph and a text longer than the walk's 65,535 bytes.
TEST_F(FontDraw, TheBytesOfTheFirstLinesDrawThoseLinesAndNothingBelow) {
    struct Case {
        const char* name;
        int size;
        int32_t style;
        int32_t width;
        int32_t lineHeight;
        ByteString text;
    };
    ByteString mixed;
    for (int i = 0; i < 12; ++i) mixed += "中A" + ByteString("\x81\x40", 2) + "发";
    ByteString longest;
    while (longest.size() < 70000) longest += "中A发";
    const Case cases[] = {
        {"half-width, exact lines", 0, 0, 16, 15, "ABCDEFGH"},
        {"mixed, small", 0, 0, 40, 18, mixed + "\xD6"},
        {"mixed, outlined small", 0, 1, 41, 18, mixed},
        {"mixed, medium", 1, 0, 50, 20, mixed},
        {"mixed, large", 2, 0, 60, 24, mixed},
        {"narrower than a glyph", 0, 0, 4, 15, "A中A"},
        {"past the walk", 0, 0, 160, 18, longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](const ByteString& text, platform::Surface& target) {
            Tqo_Chinese f(0);
            switch (c.size) {
                case 0: f.DrawText(0, 0, c.style, kWhite, 0, c.width, c.lineHeight, text, target, true); break;
                case 1: f.DrawMediumText(0, 0, c.style, kWhite, 0, c.width, c.lineHeight, text, target, true); break;
                default: f.DrawLargeText(0, 0, c.style, kWhite, 0, c.width, c.lineHeight, text, target, true); break;
            }
        };
        const int32_t w = c.width + 40, h = c.lineHeight * 8;
        auto whole = FilledSurface(w, h, kBg);
        draw(c.text, *whole);
        const Tqo_Chinese measure(0);
        for (int32_t lines : {0, 1, 3, 7}) {
            SCOPED_TRACE(lines);
            const std::size_t n = measure.BytesInLines(c.size, c.text, c.style, c.width, lines);
            ASSERT_LE(n, c.text.size());
            auto part = FilledSurface(w, h, kBg);
            draw(c.text.substr(0, n), *part);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    ASSERT_EQ(part->PixelAt(x, y), y < lines * c.lineHeight ? whole->PixelAt(x, y) : kBg)
                        << x << "," << y;
        }
        // As many lines as the text has, or more: all of it (up to the walk's length).
        EXPECT_EQ(measure.BytesInLines(c.size, c.text, c.style, c.width, 100000),
                  std::min<std::size_t>(c.text.size(), 65535));
    }
}

TEST_F(FontDraw, GlyphsAreRenderedOncePerColourStyleAndGlyphSet) {
    Tqo_Chinese f(0);
    auto target = FilledSurface(40, 20, 0);
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, "中", *target, true);
    EXPECT_EQ(f.GlyphRenders(), 1u);
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, "中", *target, true);
    EXPECT_EQ(f.GlyphRenders(), 1u);
    auto white = FilledSurface(40, 20, kBg);
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, "中", *white, true);
    f.DrawText(0, 0, 0, 0xF800, 0, 100, 15, "中", *target, true);
    EXPECT_EQ(f.GlyphRenders(), 2u);
    // Back to the first colour: its entry is found again, not the red one last used.
    auto again = FilledSurface(40, 20, kBg);
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, "中", *again, true);
    EXPECT_EQ(f.GlyphRenders(), 2u);
    EXPECT_EQ(Pixels(*again), Pixels(*white));
    f.DrawText(0, 0, 1, kWhite, 0, 100, 15, "中", *target, true);
    EXPECT_EQ(f.GlyphRenders(), 3u);

    // After a glyph-set change the same character is rendered again, from the other set.
    FontChineseType() = 1;
    LoadFontFiles();
    auto trad = FilledSurface(40, 20, kBg);
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, "中", *trad, true);
    EXPECT_EQ(f.GlyphRenders(), 4u);
    EXPECT_EQ(trad->PixelAt(kTraditionalMark.first, kTraditionalMark.second), kWhite);
}

TEST_F(FontDraw, CacheEntriesAreReplacedInStrictRotation) {
    Tqo_Chinese f(0);  // small half-width capacity 100
    auto target = FilledSurface(20, 20, 0);
    for (int32_t c = 1; c <= 100; ++c) f.DrawText(0, 0, 0, c, 0, 100, 15, "A", *target, true);
    EXPECT_EQ(f.GlyphRenders(), 100u);
    f.DrawText(0, 0, 0, 1, 0, 100, 15, "A", *target, true);  // a hit on the oldest entry
    EXPECT_EQ(f.GlyphRenders(), 100u);
    f.DrawText(0, 0, 0, 101, 0, 100, 15, "A", *target, true);  // replaces the oldest
    EXPECT_EQ(f.GlyphRenders(), 101u);
    f.DrawText(0, 0, 0, 1, 0, 100, 15, "A", *target, true);  // gone although just used
    EXPECT_EQ(f.GlyphRenders(), 102u);
    f.DrawText(0, 0, 0, 3, 0, 100, 15, "A", *target, true);  // still cached
    EXPECT_EQ(f.GlyphRenders(), 102u);
}

TEST_F(FontDraw, FifteenBitDisplayStoresRgb555InTheAtlas) {
    ScopedGlobal<bool> rgb555(Display15Bit(), true);
    Tqo_Chinese f(0);
    auto target = FilledSurface(20, 20, kBg);
    f.DrawText(0, 0, 0, 0xF81F, 0, 100, 15, "A", *target, true);
    EXPECT_EQ(target->PixelAt(0, 0), ((0xF81F & 0xFFC0) >> 1) + (0xF81F & 0x1F));
}

TEST_F(FontDraw, DrawingOnPicturesKeysTheBackColourWhenTransparent) {
    Tqo_Chinese f(0);
    Tqo_PlainPic pic;
    pic.SetSize(30, 20);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x) pic.Pixels()[y * 30 + x] = kBg;
    f.DrawTextOnPic(0, 0, 0, kWhite, 0x0841, 100, 15, "A", pic, true);
    EXPECT_EQ(pic.PixelAt(0, 0), kWhite);
    EXPECT_EQ(pic.PixelAt(1, 0), kBg);
    f.DrawTextOnPic(10, 0, 0, kWhite, 0x0841, 100, 15, "A", pic, false);
    EXPECT_EQ(pic.PixelAt(10, 0), kWhite);
    EXPECT_EQ(pic.PixelAt(11, 0), 0x0841);
    EXPECT_EQ(pic.PixelAt(17, 14), kWhite);
    EXPECT_EQ(pic.PixelAt(18, 0), kBg);
    f.DrawLargeTextOnPic(0, 0, 0, 0xF800, 0, 100, 24, "A", pic, true);
    EXPECT_EQ(pic.PixelAt(5, 10), 0xF800);
}

TEST_F(FontDraw, CopyGlyphBitsStaysInsideTheFileAndTheDestination) {
    Tqo_Chinese f(0);
    const font::FontImages img = MakeTinyFontImages(false);
    uint8_t buf[80] = {};
    // Kind 1: the 30 bytes of a full-width glyph, ending at its last byte.
    const int32_t small = 3840 + 30 * kGlyphZhong;
    const int32_t large = 12288 + 72 * kGlyphZhong;
    EXPECT_EQ(f.CopyGlyphBits(buf, sizeof buf, small + 29, 1), 30);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 30), img.first.substr(small, 30));
    EXPECT_NE(img.first.substr(small, 30), std::string(30, '\0'));
    EXPECT_EQ(f.CopyGlyphBits(buf, sizeof buf, 15 * 'A' + 14, 2), 15);
    EXPECT_EQ(f.CopyGlyphBits(buf, sizeof buf, large + 71, 3), 72);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 72), img.second.substr(large, 72));
    EXPECT_EQ(f.CopyGlyphBits(buf, sizeof buf, 48 * 'A' + 47, 4), 48);
    // Outside the file, before its start, too small a destination or another kind: nothing.
    EXPECT_EQ(f.CopyGlyphBits(buf, sizeof buf, static_cast<int32_t>(font::kFirstFileSize), 1), 0);
    EXPECT_EQ(f.CopyGlyphBits(buf, sizeof buf, 10, 1), 0);
    EXPECT_EQ(f.CopyGlyphBits(buf, 29, small + 29, 1), 0);
    EXPECT_EQ(f.CopyGlyphBits(buf, sizeof buf, small + 29, 5), 0);
    EXPECT_EQ(f.CopyGlyphBits(nullptr, 100, small + 29, 1), 0);
}

TEST_F(FontDraw, MissingOrShortFontFilesRaiseAndKeepTheLoadedSet) {
    Tqo_Chinese f(0);
    const auto second = platform::ResolveName(dir_.path(), font::SecondFileName(true));
    ASSERT_TRUE(second);
    ASSERT_TRUE(platform::WriteFileReplacing(*second, std::string(1000, 'x')));
    FontChineseType() = 1;
    EXPECT_THROW(LoadFontFiles(), ReadError);
    ASSERT_TRUE(platform::RemoveFile(*second));
    EXPECT_THROW(LoadFontFiles(), ReadError);
    // The simplified set is still loaded and draws.
    FontChineseType() = 0;
    auto target = FilledSurface(20, 20, kBg);
    f.DrawText(0, 0, 0, kWhite, 0, 100, 15, "中", *target, true);
    EXPECT_EQ(target->PixelAt(8, 7), kWhite);
    // Without any glyph data glyphs are blank, never read out of bounds.
    FreeFontFiles();
    auto blank = FilledSurface(20, 20, kBg);
    Tqo_Chinese g(0);
    g.DrawText(0, 0, 0, kWhite, 0, 100, 15, "中A", *blank, true);
    EXPECT_EQ(Pixels(*blank), Pixels(*FilledSurface(20, 20, kBg)));
}

TEST_F(FontDraw, GarbageGlyphDataDrawsOnlyInsideTheCells) {
    // A font file of the right size filled with random bytes: its glyphs are noise,
    // but every glyph stays inside its own cell (plain style: 8 x 15, 10 x 19, 12 x 24
    // half-width, twice as wide full-width).
    LoadFontImages(RandomBytes(font::kFirstFileSize, 7), RandomBytes(font::kSecondFileSize, 8));
    struct Size {
        int size;
        int32_t advance, height;
    };
    for (const Size& s : {Size{0, 8, 15}, Size{1, 10, 19}, Size{2, 12, 24}}) {
        for (bool transparent : {true, false}) {
            SCOPED_TRACE(std::to_string(s.size) + (transparent ? " transparent" : " opaque"));
            Tqo_Chinese f(2);
            auto target = FilledSurface(120, 60, kBg);
            const ByteString text = "A中\xFF";  // a half, a full and a lone lead byte
            if (s.size == 0) f.DrawText(10, 10, 0, kWhite, 0x0841, 200, 20, text, *target, transparent);
            if (s.size == 1) f.DrawMediumText(10, 10, 0, kWhite, 0x0841, 200, 20, text, *target, transparent);
            if (s.size == 2) f.DrawLargeText(10, 10, 0, kWhite, 0x0841, 200, 20, text, *target, transparent);
            const int32_t right = 10 + 4 * s.advance, bottom = 10 + s.height;
            int inside = 0;
            for (int32_t y = 0; y < 60; ++y) {
                for (int32_t x = 0; x < 120; ++x) {
                    const bool cell = x >= 10 && x < right && y >= 10 && y < bottom;
                    if (cell) inside += target->PixelAt(x, y) != kBg;
                    else ASSERT_EQ(target->PixelAt(x, y), kBg) << x << "," << y;
                }
            }
            EXPECT_GT(inside, 0);
        }
    }
}

TEST_F(FontDraw, FarAwayAndClippedTextIsSafe) {
    Tqo_Chinese f(0);
    auto target = FilledSurface(10, 10, kBg);
    EXPECT_EQ(f.DrawText(INT32_MAX - 5, INT32_MAX - 5, 1, kWhite, 0, 0, INT32_MAX, "AAA", *target, false),
              INT32_MAX);
    f.DrawText(-4, -3, 0, kWhite, 0x0841, 100, 15, "A中", *target, false);
    EXPECT_EQ(target->PixelAt(0, 0), 0x0841);
}

}  // namespace
}  // namespace qc::test
