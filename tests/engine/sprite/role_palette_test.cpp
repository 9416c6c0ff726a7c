/*
 * Checks the colour tables that recolour 16-bit pixels and the palette records read from the role
 * files. The colour tables have to be built before a lookup, which the first fixture does. The
 * palette tests write small files below a temporary data root and then load them into one table of
 * fixed size, where records are found by index or by exact name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/archive/data_root.h"
#include "engine/sprite/role_palette.h"
#include "base/errors.h"
#include "base/globals.h"
#include "platform/files.h"
#include "support/sprite_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

class RoleColorTableTest : public ::testing::Test {
protected:
    void SetUp() override { BuildRoleColorTables(); }
};

// With code 7 pure red, green and blue all turn into the same grey 0x52AA: 10 of 31 in red and
// blue and 21 of 63 in green, a third of full scale. Code 1 keeps only the red part, 0x5000. The
// last row expects code 6 to agree with code 28.
TEST_F(RoleColorTableTest, KnownEntries) {
    struct Case {
        int code;
        uint16_t in, out;
    };
    const Case cases[] = {
        {1, 0xFFFF, 0xF800}, {7, 0xFFFF, 0xFFFF}, {21, 0xFFFF, 0xFB7A}, {7, 0xF800, 0x52AA}, {1, 0xF800, 0x5000},
        {7, 0x07E0, 0x52AA}, {7, 0x001F, 0x52AA}, {1, 0x07E0, 0x5000}, {6, 0x1234, RoleColorTransform(28, 0x1234)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NE(RoleColorTable(c.code), nullptr);
        EXPECT_EQ(RoleColorTable(c.code)[c.in], c.out);
        EXPECT_EQ(RoleColorTransform(c.code, c.in), c.out);
    }
}

TEST_F(RoleColorTableTest, BlackStaysTransparentAndEmptyTablesAreZero) {
    for (int code = 1; code <= kRoleColorTableCount; ++code) {
        SCOPED_TRACE(code);
        const uint16_t* t = RoleColorTable(code);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0], 0);
        const bool empty = (code >= 10 && code <= 20) || code >= 29;
        bool allZero = true;
        // Steps of 97 sample 676 of the 65536 colours. A table that should be filled needs just
        // one non-zero sample to pass.
        for (int c = 0; c < 65536; c += 97) allZero = allZero && t[c] == 0;
        EXPECT_EQ(allZero, empty);
    }
    EXPECT_EQ(RoleColorTable(0), nullptr);
    EXPECT_EQ(RoleColorTable(41), nullptr);
}

class RolePaletteTest : public ::testing::Test {
protected:
    RolePaletteTest() { platform::CreateDirs(dir.path() / "role"); }
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "role" / name, bytes));
    }
    test::TempDir dir;
    // The root is built from the path of dir, so dir has to be declared first.
    ScopedGlobal<std::string> data{DataRoot(), dir.path().string() + "/"};
};

TEST_F(RolePaletteTest, LoadsRequiredFilesInOrderAndUpperCasesNames) {
    Write("girl.pal", test::SimplePaletteRecord("g1ma01", 0x100) + test::SimplePaletteRecord("G1MB02", 0x200));
    Write("boy01.pal", test::SimplePaletteRecord("m1ma01", 0x300));
    // A trailing partial record is not counted and the next file overwrites it.
    Write("boy02.pal", test::SimplePaletteRecord("M2MA01", 0x400) + std::string(100, 'x'));
    Write("boy03.pal", test::SimplePaletteRecord("M3MA01", 0x500));
    RolePalettes p;
    p.Load();
    EXPECT_EQ(p.Count(), 5);
    EXPECT_EQ(p.Record(0).NameStr(), "G1MA01");
    EXPECT_EQ(p.Record(2).NameStr(), "M1MA01");
    EXPECT_EQ(p.Record(4).NameStr(), "M3MA01");
    // Index 5 is past the loaded records but inside the table, so it gives a blank record. Only an
    // index beyond the table, such as 561, throws.
    EXPECT_EQ(p.Record(5).NameStr(), "");
    EXPECT_EQ(p.IndexOfName("G1MB02"), 1);
    EXPECT_EQ(p.IndexOfName("M3MA01"), 4);
    EXPECT_EQ(p.IndexOfName("g1mb02"), 0);  // exact, case-sensitive: no match gives 0
    EXPECT_EQ(p.IndexOfName("NONE"), 0);
    EXPECT_EQ(p.Record(1).Variants[2][5], 0x200 + 0x200 + 5);
    EXPECT_EQ(p.Record(1).Variants[2][0], 0);
    EXPECT_THROW(p.Record(561), RangeError);
}

TEST_F(RolePaletteTest, MissingRequiredFileFails) {
    Write("girl.pal", test::SimplePaletteRecord("G1MA01", 1));
    Write("boy01.pal", test::SimplePaletteRecord("M1MA01", 1));
    RolePalettes p;
    EXPECT_THROW(p.Load(), ReadError);
}

TEST_F(RolePaletteTest, TableHoldsAtMost561Records) {
    RolePalettes p;
    std::string many;
    for (int i = 0; i < 10; ++i) many += test::SimplePaletteRecord("N" + std::to_string(i), 0);
    // Starting at 555, only 561 - 555 = 6 of the ten records fit, so N0 to N5 land at 555 to 560
    // and the rest are dropped without an error.
    EXPECT_EQ(p.LoadBytes(555, many), 6);
    EXPECT_EQ(p.Record(560).NameStr(), "N5");
}

}  // namespace
}  // namespace qc
