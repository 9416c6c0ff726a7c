#include <gtest/gtest.h>

#include <string>

#include "support/bytes.h"
#include "base/errors.h"
#include "platform/codepage.h"
#include "text/gb_big5.h"

namespace qc {
namespace {

using test::B;

// Every test starts and ends with the built-in tables.
class GbBig5 : public ::testing::Test {
protected:
    void SetUp() override { InitGbBig5Tables(); }
    void TearDown() override { InitGbBig5Tables(); }
};

TEST_F(GbBig5, SwitchedOffEmptyAndAsciiTextsComeBackUnchanged) {
    const ByteString gb = "中文 abc";
    EXPECT_EQ(ConvertGbToBig5(gb, false), gb);
    EXPECT_EQ(ConvertGbToBig5("", true), "");
    EXPECT_EQ(ConvertBig5ToGb(""), "");
    const ByteString ascii = "Hello, world! 0123 ~";
    EXPECT_EQ(ConvertGbToBig5(ascii, true), ascii);
    EXPECT_EQ(ConvertBig5ToGb(ascii), ascii);
}

TEST_F(GbBig5, GbToBig5Characters) {
    struct Case { ByteString gb, big5; };
    const Case cases[] = {
        {"中", B({0xA4, 0xA4})},
        {"发", B({0xB5, 0x6F})},   // to 發
        {"后", B({0xAB, 0xE1})},   // to 後
        {"台", B({0xBB, 0x4F})},   // to 臺
        {"干", B({0xA4, 0x7A})},   // keeps its own form
        {"里", B({0xA8, 0xBD})},
        {"酶", B({0xA1, 0xBC})},   // no Big5 form: the white square
        {B({0xA1, 0xA1}), "  "},   // ideographic space: the blank code
        {"，。", B({0xA1, 0x41, 0xA1, 0x43})},
        {"亻", B({0x8B, 0xC7})},   // a radical in the Hong Kong supplementary set
        {"薰", "  "},              // its slot beyond the grid holds the blank code
        {B({0xF8, 0xA1}), B({0xC2, 0xC8})},
        {B({0xF9, 0xA1}), "  "},   // an empty grid cell
        {B({0xA4, 0xA1}), B({0xC6, 0xE7})},   // hiragana small a: the Big5 (ETEN) kana
        {B({0xA4, 0xF3}), B({0xC7, 0x7A})},   // hiragana n
        {B({0xA5, 0xA1}), B({0xC7, 0x7B})},   // katakana small a
        {B({0xA5, 0xF6}), B({0xC7, 0xF2})},   // katakana small ke
        {B({0xA6, 0xB0}), "  "},   // Greek capital Pi: the blank code
        {B({0xA6, 0xB2}), "  "},   // Greek capital Sigma
        {B({0xA6, 0xB1}), B({0xA3, 0x54})},   // Rho, between them, maps
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertGbToBig5(c.gb, true), c.big5) << platform::GbkToUtf8(c.gb);
}

// The renderer's pair converter gives what the text converter gives for the same two
// bytes, for every pair and with a patched entry.
TEST_F(GbBig5, PairConversionMatchesTheTextConversionForEveryPair) {
    ASSERT_TRUE(SetGbToBig5Entry(0, 0xA4A5));
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const ByteString text = ConvertGbToBig5(std::string_view(pair, 2), true);
            const uint16_t code = ConvertGbPairToBig5(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            ASSERT_EQ(code, static_cast<uint8_t>(text[0]) << 8 | static_cast<uint8_t>(text[1])) << lead << " " << trail;
        }
    EXPECT_EQ(ConvertGbPairToBig5(0xA1, 0xA1), 0xA4A5);
}

TEST_F(GbBig5, Big5ToGbCharacters) {
    struct Case { ByteString big5, gb; };
    const Case cases[] = {
        {B({0xA4, 0xA4}), "中"},
        {B({0xB5, 0x6F}), "发"},   // 發
        {B({0xBE, 0x76}), "发"},   // 髮
        {B({0xBB, 0x4F}), "台"},   // 臺
        {B({0xC2, 0x69}), "台"},   // 檯
        {B({0xA1, 0x40}), B({0xA1, 0xA1})},
        {B({0xAB, 0xE1}), B({0xE1, 0xE1})},   // 後 stays 後 (in GB2312)
        {B({0xDE, 0xB4}), B({0xAB, 0x60})},   // 瑒 to the GBK code of 玚
        {B({0xC6, 0xA5}), "  "},   // kana: the blank code
        {B({0xA3, 0xC0}), "  "},   // an empty cell
        {B({0xFF, 0xA1}), B({0xFF, 0xA1})},   // index beyond the table: copied
        {B({0xA4}), B({0xA4})},   // a final lead byte with nothing after it
        {B({0xA1, 0x7F}), B({0xA1, 0x7F})},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertBig5ToGb(c.big5), c.gb);
    // 发 goes to 發 only, so 髮 does not come back.
    EXPECT_EQ(ConvertGbToBig5(ConvertBig5ToGb(B({0xBE, 0x76})), true), B({0xB5, 0x6F}));
}

TEST_F(GbBig5, NulCopiesItselfAndTheFiveBytesAfterIt) {
    const ByteString zhong = "中";  // D6 D0
    const ByteString text = ByteString(1, '\0') + zhong + zhong + "x" + zhong;
    // The NUL, 中中 and x are copied; the last 中 converts.
    EXPECT_EQ(ConvertGbToBig5(text, true), ByteString(1, '\0') + zhong + zhong + "x" + B({0xA4, 0xA4}));
    const ByteString big5 = ByteString(1, '\0') + B({0xA4, 0xA4, 0xA4});
    EXPECT_EQ(ConvertBig5ToGb(big5), big5);
    const ByteString tail = "a" + ByteString(1, '\0') + B({0xA4, 0xA4});
    EXPECT_EQ(ConvertBig5ToGb(tail), tail);
}

TEST_F(GbBig5, GbkCharactersOutsideTheGridAreCopiedWhole) {
    // 0x81 0xA1 is a GBK-only character; its trail byte must not pair with the next one.
    const ByteString text = B({0x81, 0xA1, 0xB0, 0xA1});  // then 啊
    EXPECT_EQ(ConvertGbToBig5(text, true), B({0x81, 0xA1}) + ConvertGbToBig5(B({0xB0, 0xA1}), true));
    // A lone lead byte at the end is copied.
    EXPECT_EQ(ConvertGbToBig5(B({'a', 0xD6}), true), B({'a', 0xD6}));
    // Pairs with a trail byte below 0xA1 are not looked up.
    EXPECT_EQ(ConvertGbToBig5(B({0xB0, 0x40}), true), B({0xB0, 0x40}));
}

TEST_F(GbBig5, BigFiveLengthIsKept) {
    const ByteString in = B({0xA4, 0xA4, 0x41, 0xC6, 0xA5, 0xFF, 0x00, 0xA4, 0xA4, 0xA4, 0xA4, 0xA4, 0xA4, 0xA4});
    EXPECT_EQ(ConvertBig5ToGb(in).size(), in.size());
}

TEST_F(GbBig5, Indices) {
    EXPECT_FALSE(IsBig5Char(B({0xA1})));
    EXPECT_TRUE(IsBig5Char(B({0xA1, 0x40})));
    EXPECT_FALSE(IsBig5Char(B({0xA1, 0x7F})));
    EXPECT_FALSE(IsBig5Char(B({0xA0, 0xA1})));
    EXPECT_TRUE(IsBig5Char(B({0xFF, 0xA1})));
    EXPECT_EQ(GbCharIndex(B({0xA1, 0xA1})), 0);
    EXPECT_EQ(GbCharIndex(B({0xF7, 0xFE})), 8177);
    EXPECT_EQ(GbCharIndex(B({0xA0, 0xFF})), 0);
    EXPECT_EQ(GbCharIndex(B({0xDE, 0xB9})), 13000);
    EXPECT_EQ(GbCharIndex(B({0xA1})), -1);
    EXPECT_EQ(Big5CharIndex(B({0xA1, 0x40})), 0);
    EXPECT_EQ(Big5CharIndex(B({0xA1, 0xA1})), 63);
    EXPECT_EQ(Big5CharIndex(B({0xFE, 0xFE})), 14757);
    EXPECT_EQ(Big5CharIndex(B({0xA1, 0x80})), -1);
    EXPECT_EQ(Big5CharIndex(""), -1);
    EXPECT_EQ(CodeToCharPair(0xB56F), B({0xB5, 0x6F}));
}

TEST_F(GbBig5, SettersRefuseBadIndicesAndCodes) {
    EXPECT_TRUE(SetGbToBig5Entry(13000, 0xA4A4));
    EXPECT_EQ(ConvertGbToBig5("薰", true), B({0xA4, 0xA4}));
    EXPECT_FALSE(SetGbToBig5Entry(13001, 0xA4A4));
    EXPECT_FALSE(SetGbToBig5Entry(-1, 0xA4A4));
    EXPECT_FALSE(SetGbToBig5Entry(0, 0x10000));
    EXPECT_EQ(GbToBig5Table()[0], kGbBig5BlankCode);

    EXPECT_TRUE(SetBig5ToGbEntry(14757, 0xD6D0));
    EXPECT_EQ(ConvertBig5ToGb(B({0xFE, 0xFE})), "中");
    EXPECT_FALSE(SetBig5ToGbEntry(14758, 0xD6D0));
    const uint16_t before = Big5ToGbTable()[0];
    EXPECT_FALSE(SetBig5ToGbEntry(0, -1));
    EXPECT_EQ(Big5ToGbTable()[0], before);
    // A code beyond 16 bits blanks the entry and counts as stored.
    ASSERT_NE(Big5ToGbTable()[63], kGbBig5BlankCode);
    EXPECT_TRUE(SetBig5ToGbEntry(63, 0x10000));
    EXPECT_EQ(Big5ToGbTable()[63], kGbBig5BlankCode);
    EXPECT_TRUE(SetBig5ToGbEntry(14757, 0x7FFFFFFF));
    EXPECT_EQ(ConvertBig5ToGb(B({0xFE, 0xFE})), "  ");

    InitGbBig5Tables();
    EXPECT_EQ(ConvertGbToBig5("薰", true), "  ");
}

TEST_F(GbBig5, HexTextToInt) {
    EXPECT_EQ(HexTextToInt("1A2B"), 6699);
    EXPECT_EQ(HexTextToInt("1a2b"), 0);
    EXPECT_EQ(HexTextToInt("12G"), 0);
    EXPECT_EQ(HexTextToInt(""), 0);
    EXPECT_EQ(HexTextToInt("7FFFFFFF"), 2147483647);
    EXPECT_THROW(HexTextToInt("80000000"), IntOverflowError);
}

TEST_F(GbBig5, GlyphOrderLines) {
    struct Case { const char* line; bool ok; int32_t index, code; };
    const Case cases[] = {
        {"13000,A4A4", true, 13000, 0xA4A4},
        {" 5 , c2c8\r", true, 5, 0xC2C8},
        {"0,0", true, 0, 0},
        {"1,FFFF", true, 1, 0xFFFF},
        {"1,10000", true, 1, 0x10000},   // left to the setter
        {"1,80000000", false, 0, 0},
        {"1,", false, 0, 0},
        {"1,12G", false, 0, 0},
        {"A4A4", false, 0, 0},
        {"x,A4A4", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t index = -7, code = -7;
        EXPECT_EQ(ParseGlyphOrderLine(c.line, index, code), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(index, c.index) << c.line;
            EXPECT_EQ(code, c.code) << c.line;
        }
    }
    EXPECT_TRUE(ApplyGlyphOrderLine(GlyphOrderTable::GbToBig5, "13000,c2c8"));
    EXPECT_EQ(ConvertGbToBig5("薰", true), B({0xC2, 0xC8}));
    const uint16_t before = Big5ToGbTable()[3];
    EXPECT_FALSE(ApplyGlyphOrderLine(GlyphOrderTable::Big5ToGb, "3,zz"));
    EXPECT_FALSE(ApplyGlyphOrderLine(GlyphOrderTable::Big5ToGb, "14758,A1A1"));
    EXPECT_EQ(Big5ToGbTable()[3], before);
    // A code beyond 16 bits: refused for the GB-to-Big5 table, the blank code in the other.
    const uint16_t gbBefore = GbToBig5Table()[3];
    EXPECT_FALSE(ApplyGlyphOrderLine(GlyphOrderTable::GbToBig5, "3,12345"));
    EXPECT_EQ(GbToBig5Table()[3], gbBefore);
    EXPECT_TRUE(ApplyGlyphOrderLine(GlyphOrderTable::Big5ToGb, "63,12345"));
    EXPECT_EQ(Big5ToGbTable()[63], kGbBig5BlankCode);
}

// iconv's charts as the reference for a character's identity, over ranges whose codes
// the built-in tables take from the charts.
TEST_F(GbBig5, Big5HanziThatGb2312HoldsComeBackAsThemselves) {
    int checked = 0;
    for (int lead = 0xA4; lead <= 0xC6; ++lead) {
        for (int trail : {0x40, 0x52, 0x66, 0x7E, 0xA1, 0xB3, 0xC8, 0xE0, 0xFE}) {
            const ByteString cell = B({lead, trail});
            const std::string u = platform::Big5ToUtf8(cell);
            if (u == "\xEF\xBF\xBD") continue;
            const ByteString gb = platform::Utf8ToGbk(u);
            if (gb.size() != 2 || static_cast<uint8_t>(gb[0]) < 0xB0 || static_cast<uint8_t>(gb[1]) < 0xA1) continue;
            EXPECT_EQ(ConvertBig5ToGb(cell), gb) << u;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(GbBig5, GbSignsThatBig5HoldsMapToTheSameSign) {
    int checked = 0;
    // Rows 0xA1 and 0xA3 and the Greek letters of row 0xA6: cells that GB2312 fills.
    for (int lead : {0xA1, 0xA3, 0xA6}) {
        for (int trail = 0xA2; trail <= (lead == 0xA6 ? 0xD8 : 0xFE); ++trail) {
            const ByteString cell = B({lead, trail});
            if (cell == B({0xA1, 0xA4})) continue;  // ・ has a chosen nearest form
            // Π, Σ, 〃 and ￣ are blank.
            if (cell == B({0xA6, 0xB0}) || cell == B({0xA6, 0xB2}) || cell == B({0xA1, 0xA8}) || cell == B({0xA3, 0xFE})) {
                continue;
            }
            const std::string u = platform::GbkToUtf8(cell);
            if (u == "\xEF\xBF\xBD") continue;
            const ByteString big5 = platform::Utf8ToBig5(u);
            if (big5.size() != 2) continue;
            EXPECT_EQ(ConvertGbToBig5(cell, true), big5) << u;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(GbBig5, EveryGbHanziGivesABig5CharacterOrTheSquare) {
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const ByteString cell = B({lead, trail});
            if (platform::GbkToUtf8(cell) == "\xEF\xBF\xBD") continue;
            const ByteString r = ConvertGbToBig5(cell, true);
            ASSERT_EQ(r.size(), 2u);
            // Blank, white square and the few Hong Kong supplementary codes aside.
            if (r == "  " || r == B({0xA1, 0xBC}) || static_cast<uint8_t>(r[0]) < 0xA1 || r == B({0xC8, 0x7D}) ||
                r == B({0xFE, 0xC0})) {
                continue;
            }
            EXPECT_NE(platform::Big5ToUtf8(r), "\xEF\xBF\xBD") << "GB " << lead << " " << trail;
        }
    }
}

}  // namespace
}  // namespace qc
