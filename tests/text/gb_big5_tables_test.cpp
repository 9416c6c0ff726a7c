// The committed built-in GB2312/Big5 tables: the cells whose value is fixed by name,
// and the file itself against a fresh run of its generator.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "text/gb_big5.h"

namespace qc {
namespace {

class GbBig5Tables : public ::testing::Test {
protected:
    void SetUp() override { InitGbBig5Tables(); }
    void TearDown() override { InitGbBig5Tables(); }

    static uint16_t Gb(uint16_t code) {
        return GbToBig5Table().at(static_cast<size_t>(((code >> 8) - 0xA1) * 94 + ((code & 0xFF) - 0xA1)));
    }
    static uint16_t Big5(uint16_t code) {
        const int trail = code & 0xFF;
        const int cell = trail <= 0x7E ? trail - 0x40 : 63 + trail - 0xA1;
        return Big5ToGbTable().at(static_cast<size_t>(((code >> 8) - 0xA1) * 157 + cell));
    }
};

constexpr uint16_t kBlank = kGbBig5BlankCode;
constexpr uint16_t kSquare = 0xA1BC;  // the Big5 white square

TEST_F(GbBig5Tables, NamedGbCells) {
    struct Case {
        uint16_t gb;
        uint16_t big5;  // 0: any code but the blank and the square
        const char* what;
    };
    const Case cases[] = {
        {0xA1A1, kBlank, "ideographic space"},
        {0xA1A8, kBlank, "ditto mark"},
        {0xA1A9, kBlank, "iteration mark"},
        {0xA1BC, kBlank, "white lenticular bracket left"},
        {0xA1BD, kBlank, "white lenticular bracket right"},
        {0xA1CA, kBlank, "element of"},
        {0xA1D6, kBlank, "almost equal"},
        {0xA1A4, 0xA145, "middle dot to its nearest Big5 form"},
        {0xA2B1, kBlank, "number with full stop"},
        {0xA2C5, kBlank, "bracketed number"},
        {0xA2D9, kBlank, "circled number"},
        {0xA2E5, kBlank, "bracketed hanzi number"},
        {0xA2FB, kBlank, "roman eleven"},
        {0xA2FC, kBlank, "roman twelve"},
        {0xA2F1, 0, "roman one"},
        {0xA2FA, 0, "roman ten"},
        {0xA3A2, kBlank, "full-width quotation mark"},
        {0xA3DB, kBlank, "full-width left square bracket"},
        {0xA3DD, kBlank, "full-width right square bracket"},
        {0xA3DE, kBlank, "full-width circumflex"},
        {0xA3FE, kBlank, "full-width macron"},
        {0xA3A7, 0, "full-width apostrophe"},
        {0xA3E0, 0, "full-width grave accent"},
        {0xA3AC, 0xA141, "full-width comma"},
        {0xA6B0, kBlank, "Greek capital Pi"},
        {0xA6B2, kBlank, "Greek capital Sigma"},
        {0xA6B1, 0, "Greek capital Rho"},
        {0xA8C5, 0, "first bopomofo"},
        {0xA8E9, 0, "last bopomofo"},
        {0xF7FE, kBlank, "hanzi 齄"},
        {0xC3B8, kSquare, "hanzi 酶"},
        {0xCCAA, kSquare, "hanzi 酞"},
        {0xD8BB, kSquare, "hanzi 鼗"},
    };
    for (const Case& c : cases) {
        if (c.big5 != 0) {
            EXPECT_EQ(Gb(c.gb), c.big5) << c.what;
        } else {
            EXPECT_NE(Gb(c.gb), kBlank) << c.what;
            EXPECT_NE(Gb(c.gb), kSquare) << c.what;
        }
    }
}

TEST_F(GbBig5Tables, WholeSignRowsHoldTheirBlanks) {
    auto blanks = [](uint16_t from, uint16_t to) {
        int n = 0;
        for (uint16_t c = from; c <= to; ++c) n += Gb(c) == kBlank;
        return n;
    };
    // Row 0xA2: 62 of its 72 signs (Ⅰ to Ⅹ are mapped); its empty cells are blank too.
    EXPECT_EQ(blanks(0xA2A1, 0xA2FE), 62 + (94 - 72));
    // Rows 0xA1 and 0xA9 keep blank the signs without a Big5 form of their own (no
    // look-alike codes; tools/gbbig5gen says why): 28 of row 0xA1's 94 signs, and 65 of
    // row 0xA9's 76 box-drawing pieces plus its 18 empty cells; ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼ are mapped.
    EXPECT_EQ(blanks(0xA1A1, 0xA1FE), 28);
    EXPECT_EQ(blanks(0xA9A1, 0xA9FE), 65 + 18);
    for (uint16_t piece : {0xA9A4, 0xA9A6, 0xA9B0, 0xA9B4, 0xA9B8, 0xA9BC, 0xA9C0, 0xA9C8, 0xA9D0, 0xA9D8, 0xA9E0}) {
        EXPECT_NE(Gb(piece), kBlank) << std::hex << piece;
    }
    // Row 0xA3: exactly ＂ ［ ］ ＾ ￣.
    EXPECT_EQ(blanks(0xA3A1, 0xA3FE), 5);
    // Row 0xA7: all 66 Cyrillic letters (and the 28 empty cells).
    EXPECT_EQ(blanks(0xA7A1, 0xA7FE), 94);
    // Row 0xA8: the 26 pinyin letters, not the 37 bopomofo.
    EXPECT_EQ(blanks(0xA8A1, 0xA8BA), 26);
    EXPECT_EQ(blanks(0xA8C5, 0xA8E9), 0);
}

TEST_F(GbBig5Tables, NamedBig5Cells) {
    // The kana, Cyrillic and other signs of 0xC6A1 to 0xC7FC hold the blank code.
    for (int code = 0xC6A1; code <= 0xC7FC; ++code) {
        const int trail = code & 0xFF;
        if ((trail > 0x7E && trail < 0xA1) || trail < 0x40 || trail == 0xFF) continue;
        EXPECT_EQ(Big5(static_cast<uint16_t>(code)), kBlank) << std::hex << code;
    }
    EXPECT_EQ(Big5(0xA1C5), kBlank);
    EXPECT_EQ(Big5(0xA3E1), kBlank);
    EXPECT_EQ(Big5(0xA140), 0xA1A1);
    EXPECT_EQ(Big5(0xA3C0), kBlank);  // an empty cell
}

#if defined(QCLIENT_GB_BIG5_GEN) && defined(QCLIENT_SOURCE_DIR)
TEST_F(GbBig5Tables, CommittedFileMatchesTheGenerator) {
    const std::filesystem::path tool = QCLIENT_GB_BIG5_GEN;
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the table generator has not been built";
    test::TempDir dir;
    const std::filesystem::path out = dir.path() / "gb_big5_tables.cpp";
    const std::string command = "'" + tool.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto fresh = platform::ReadWholeFile(out);
    const auto committed =
        platform::ReadWholeFile(std::filesystem::path(QCLIENT_SOURCE_DIR) / "src" / "text" / "gb_big5_tables.cpp");
    ASSERT_TRUE(fresh.has_value());
    ASSERT_TRUE(committed.has_value());
    // A difference means this machine's iconv or OpenCC gives other codes, or the
    // generator changed without the file being regenerated (tools/README.md).
    EXPECT_TRUE(*fresh == *committed) << "src/text/gb_big5_tables.cpp differs from the generator's output";
}
#endif

}  // namespace
}  // namespace qc
