/*
 * Checks text with inline [[[...]]] commands, both stripped to plain text and drawn with changing
 * colours. Drawing goes through the shared ChineseRenderer(), so the fixture installs one for each
 * of its tests. Results are read as pixels, either at chosen points or against a second surface
 * painted directly. Most drawings use font code 0, whose half-width cells are 8 by 15, so the
 * expected points are multiples of those sizes.
 */
#include <gtest/gtest.h>

#include "text/font_fixture.h"
#include "text/markup_text.h"

namespace qc::test {
namespace {

// Differs from the text and back colours used below, so a pixel that still holds it was not drawn
// on.
constexpr uint16_t kMarkupBg = 0x1234;

// The renderer is created after the base SetUp and released before the base TearDown, so it lives
// entirely within the font fixture's set-up. The outer unique_ptr lets the ScopedGlobal begin and
// end in those two methods rather than with the object.
class Markup : public TinyFontTest {
protected:
    void SetUp() override {
        TinyFontTest::SetUp();
        renderer_ = std::make_unique<ScopedGlobal<std::unique_ptr<Tqo_Chinese>>>(ChineseRenderer(),
                                                                                  std::make_unique<Tqo_Chinese>(0));
    }
    void TearDown() override {
        renderer_.reset();
        TinyFontTest::TearDown();
    }
    std::unique_ptr<ScopedGlobal<std::unique_ptr<Tqo_Chinese>>> renderer_;
};

TEST(MarkupCells, FontCellSizes) {
    struct Case { int32_t code, w, h; };
    const Case cases[] = {{0, 8, 15}, {1, 10, 19}, {2, 12, 24}, {3, -1, -2}, {-1, -1, -2}};
    for (const Case& c : cases) {
        // Unlike values that are no real size show that an unknown code (3 or -1) leaves both
        // outputs untouched.
        int32_t w = -1, h = -2;
        GetFontCellSize(c.code, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

// Stripping does not check the command, so [[[x]]] goes too. An opening mark without a close stays
// as text, as does a closing mark that comes before any opening one.
TEST(MarkupStrip, RemovesEveryCommand) {
    struct Case { ByteString in, out; };
    const Case cases[] = {
        {"[[[fontcolor=Gold]]]金色", "金色"},
        {"a[[[FontColor=Red BackColor=Blue]]]b[[[x]]]c", "abc"},
        {"no commands", "no commands"},
        {"open [[[ without close", "open [[[ without close"},
        {"]]] before [[[x]]]!", "]]] before !"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripMarkupText(c.in), c.out) << c.in;
}

TEST_F(Markup, LeadingCommandSetsTheFontColour) {
    auto target = FilledSurface(40, 20, kMarkupBg);
    DrawMarkupText(0, 0, 100, 0xFFFF, 0, 0, "[[[fontcolor=Gold]]]A", *target);
    auto expected = FilledSurface(40, 20, kMarkupBg);
    PaintGlyph(*expected, TinyGlyph(font::GlyphKind::SmallHalf, 'A', false), 0, 0, 0xFE04);
    EXPECT_EQ(Pixels(*target), Pixels(*expected));
}

TEST_F(Markup, PlainTextIsDrawnLikeDrawTextWithTheCellHeight) {
    auto viaMarkup = FilledSurface(40, 60, kMarkupBg);
    auto direct = FilledSurface(40, 60, kMarkupBg);
    // Font code 1 has a cell height of 19, the line height given to DrawText below. The text is
    // wider than 20, so wrapping is compared as well.
    DrawMarkupText(1, 2, 20, 0xF800, 0, 1, "AAA中", *viaMarkup);
    Tqo_Chinese f(0);
    f.DrawText(1, 2, 0, 0xF800, 0, 20, 19, "AAA中", *direct, true);
    EXPECT_EQ(Pixels(*viaMarkup), Pixels(*direct));
}

TEST_F(Markup, OneCommandCanSetBothColours) {
    auto target = FilledSurface(40, 20, kMarkupBg);
    DrawMarkupText(0, 0, 100, 0xFFFF, 0, 0, "[[[FONTCOLOR=Red backcolor=Blue]]]A", *target);
    // Both keywords match in spite of their mixed case. The cell covers x 0 to 7, so x 8 must keep
    // the background.
    EXPECT_EQ(target->PixelAt(0, 0), 0xF800);
    EXPECT_EQ(target->PixelAt(1, 0), 0x001F);  // the back colour fills the cell
    EXPECT_EQ(target->PixelAt(8, 0), kMarkupBg);
}

TEST_F(Markup, UnknownColourStopsUnknownCommandIsIgnored) {
    auto target = FilledSurface(40, 20, kMarkupBg);
    DrawMarkupText(0, 0, 100, 0xFFFF, 0, 0, "[[[fontcolor=Mauve]]]A", *target);
    // The unknown colour comes before any text, so nothing is drawn and the surface can be used
    // again for the next call.
    EXPECT_EQ(Pixels(*target), Pixels(*FilledSurface(40, 20, kMarkupBg)));
    DrawMarkupText(0, 0, 100, 0xFFFF, 0, 0, "A[[[size=9]]]A[[[fontcolor=Nope]]]A", *target);
    EXPECT_EQ(target->PixelAt(0, 0), 0xFFFF);
    EXPECT_EQ(target->PixelAt(8, 0), 0xFFFF);   // after the ignored command
    EXPECT_EQ(target->PixelAt(16, 0), kMarkupBg);     // the unknown colour ended the line
}

TEST_F(Markup, PieceBeforeACommandMovesThePointOn) {
    auto target = FilledSurface(40, 40, kMarkupBg);
    // The width of 16 holds two cells. The first A leaves 8 pixels, so the green AA gets one cell
    // per line and its second letter falls at (8, 15), not at x 0.
    DrawMarkupText(0, 0, 16, 0xFFFF, 0, 0, "A[[[fontcolor=Green]]]AA", *target);
    EXPECT_EQ(target->PixelAt(0, 0), 0xFFFF);
    EXPECT_EQ(target->PixelAt(8, 0), 0x07E0);
    EXPECT_EQ(target->PixelAt(8, 15), 0x07E0);  // wrapped within the rest of the line
    // The point after a piece is its slot in the line grid: a piece that fills its line
    // moves it to the start of the next, a longer one into the row where it ends.
    struct Case {
        const char* text;
        int32_t greenX, greenY;
    };
    // With two cells to a line, the piece length divided by 2 gives the row and the remainder the
    // column. AA gives row 1, column 0, so (0, 15); AAAAA gives row 2, column 1, so (8, 30); AAA
    // gives row 1, column 1, so (8, 15).
    for (const Case& c : {Case{"AA[[[fontcolor=Green]]]A", 0, 15}, Case{"AAAAA[[[fontcolor=Green]]]A", 8, 30},
                          Case{"AAA[[[fontcolor=Green]]]A", 8, 15}}) {
        auto grid = FilledSurface(40, 60, kMarkupBg);
        DrawMarkupText(0, 0, 16, 0xFFFF, 0, 0, c.text, *grid);
        EXPECT_EQ(grid->PixelAt(0, 0), 0xFFFF) << c.text;
        EXPECT_EQ(grid->PixelAt(c.greenX, c.greenY), 0x07E0) << c.text;
    }
    // Without a renderer nothing is drawn.
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> none(ChineseRenderer(), nullptr);
    auto empty = FilledSurface(10, 10, kMarkupBg);
    DrawMarkupText(0, 0, 16, 0xFFFF, 0, 0, "A", *empty);
    EXPECT_EQ(empty->PixelAt(0, 0), kMarkupBg);
}

}  // namespace
}  // namespace qc::test
