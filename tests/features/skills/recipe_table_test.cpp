/*
 * Feeds recipe data built in memory to the record parser and the table, then goes through a real
 * file for the on-demand load. SkRecipe and SkRecipeFile write the 55-byte records, so a change of
 * layout has to be made both there and in ParseRecipeRecord. Record numbers start at 1, which
 * leaves 0 free as the answer for a product without a recipe. The last test swaps the data root
 * and the ComPos() global, because EnsureRecipeTable takes no arguments and works on those.
 */
#include <gtest/gtest.h>

#include "engine/archive/data_root.h"
#include "features/skills/rud_compos.h"
#include "platform/files.h"
#include "skills_fixture.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

using test::SkRecipe;
using test::SkRecipeFile;

TEST(RecipeTable, RecordIsReadFieldByField) {
    SkRecipe r;
    r.product = 59201;
    // Counts are signed 32-bit values: -2 must keep its sign, and 70000, being above 65535, must
    // not be cut to 16 bits.
    r.materials = {{44008, 3}, {44157, -2}, {1, 70000}};
    r.grade = 7;
    r.skills = {{210061, 40}, {190011, 5}};
    r.listGroup = 24000;
    r.orgRank = 3;
    r.noTalisman = 1;
    std::string bytes = r.Bytes();
    // SkRecipe has no fields for bytes 33, 53 and 54 and leaves them zero, so they are set here,
    // to different values that would show a mixed-up offset.
    bytes[33] = 9;
    bytes[53] = 4;
    bytes[54] = 5;
    const RecipeRecord x = ParseRecipeRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(x.ProductId, 59201);
    EXPECT_EQ(x.Materials[0].ItemId, 44008);
    EXPECT_EQ(x.Materials[0].Count, 3);
    EXPECT_EQ(x.Materials[1].Count, -2);
    EXPECT_EQ(x.Materials[2].Count, 70000);
    EXPECT_EQ(x.Materials[3].ItemId, 0);
    EXPECT_EQ(x.Grade, 7);
    EXPECT_EQ(x.Reserved33, 9);
    EXPECT_EQ(x.SkillNeeds[0].SkillId, 210061);
    EXPECT_EQ(x.SkillNeeds[0].Level, 40);
    EXPECT_EQ(x.SkillNeeds[1].SkillId, 190011);
    EXPECT_EQ(x.ListGroup, 24000);
    EXPECT_EQ(x.OrgRank, 3);
    EXPECT_EQ(x.NoTalisman, 1);
    EXPECT_EQ(x.Reserved53, 4);
    EXPECT_EQ(x.Reserved54, 5);
}

TEST(RecipeTable, CountIndexAndLastRecordPerProduct) {
    TRud_ComPos table;
    // 110 and 112 bytes both give two records (a partial record is never counted).
    for (const size_t extra : {size_t{0}, size_t{2}}) {
        std::string bytes = SkRecipeFile({SkRecipe{34101}, SkRecipe{34102}}) + std::string(extra, '\x7f');
        // The same object is loaded on both passes. A load replaces the earlier records, so the
        // second pass still counts 2, not 4.
        table.LoadFromBytes(bytes);
        EXPECT_EQ(table.Count(), 2) << extra;
    }
    table.LoadFromBytes(SkRecipeFile({SkRecipe{34101}, SkRecipe{0}, SkRecipe{34101}, SkRecipe{34102}}));
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(table.RecordOfProduct(34101), 3);  // the later record wins
    EXPECT_EQ(table.RecordOfProduct(34102), 4);
    EXPECT_EQ(table.RecordOfProduct(0), 0);      // an empty record is never indexed
    ASSERT_NE(table.Record(2), nullptr);         // ... but keeps its number
    EXPECT_EQ(table.Record(2)->ProductId, 0);
    EXPECT_EQ(table.Record(0), nullptr);
    EXPECT_EQ(table.Record(5), nullptr);
    EXPECT_EQ(table.RecordOfProduct(99), 0);
}

TEST(RecipeTable, ReadsAtMost17000Records) {
    std::vector<SkRecipe> recipes(17001);
    // Product k + 1 sits in record k + 1, so product and record number are equal; 17001 still fits
    // in 16 bits.
    for (size_t k = 0; k < recipes.size(); ++k) recipes[k].product = static_cast<uint16_t>(1 + k);
    TRud_ComPos table;
    table.LoadFromBytes(SkRecipeFile(recipes));
    EXPECT_EQ(table.Count(), 17000);
    EXPECT_EQ(table.RecordOfProduct(17000), 17000);
    EXPECT_EQ(table.RecordOfProduct(17001), 0);  // beyond the table: not read
    EXPECT_EQ(table.Record(17001), nullptr);
}

TEST(RecipeTable, SkillNamesByIdClass) {
    const char* suffix = nullptr;
    EXPECT_STREQ(RecipeSkillName(1905, &suffix), "恒山医术");
    EXPECT_STREQ(RecipeSkillName(1907, &suffix), "");
    EXPECT_STREQ(RecipeSkillName(100091, &suffix), "基本医术");
    // Ids step by ten per name: 190001 is entry 0, 190011 entry 1 and 190101 entry 10, the last
    // one.
    EXPECT_STREQ(RecipeSkillName(190001, &suffix), "伐木");
    EXPECT_STREQ(RecipeSkillName(190011, &suffix), "工匠");
    EXPECT_STREQ(RecipeSkillName(190101, &suffix), "厨师");
    EXPECT_STREQ(RecipeSkillName(190111, &suffix), "");  // past the eleven names
    EXPECT_STREQ(RecipeSkillName(210061, &suffix), "进阶炼铁");
    EXPECT_STREQ(suffix, "(日)");
    EXPECT_STREQ(RecipeSkillName(230011, &suffix), "进阶工匠");
    EXPECT_STREQ(suffix, "(星)");
    EXPECT_STREQ(RecipeSkillName(200001, &suffix), "进阶伐木");
    EXPECT_STREQ(suffix, "");
    EXPECT_STREQ(RecipeSkillName(250091, &suffix), "三阶捕鱼");
    EXPECT_STREQ(RecipeSkillName(2100000000, &suffix), "");
    EXPECT_STREQ(HeadquartersResourceName(44156), "木材");
    EXPECT_STREQ(HeadquartersResourceName(44158), "");
}

TEST(RecipeTable, LoadedOnDemandAndReadAgainAfterFreeing) {
    test::TempDir dir;
    ASSERT_TRUE(platform::CreateDirs(dir.path() / "dat"));
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "cmpnent.dat", SkRecipeFile({SkRecipe{34101}})));
    ScopedGlobal<std::string> root{DataRoot(), dir.path().string() + "/"};
    ScopedGlobal<TRud_ComPos*> table{ComPos(), nullptr};
    EXPECT_EQ(EnsureRecipeTable().Count(), 1);
    TRud_ComPos* first = ComPos();
    EXPECT_EQ(&EnsureRecipeTable(), first);  // one table while it lives
    // Rewriting the file does not touch the table in memory; the second recipe shows up once the
    // table is freed and loaded again. From that FreeRecipeTable call on, `first` dangles.
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "cmpnent.dat",
                                             SkRecipeFile({SkRecipe{34101}, SkRecipe{34102}})));
    FreeRecipeTable();
    EXPECT_EQ(ComPos(), nullptr);
    EXPECT_EQ(EnsureRecipeTable().Count(), 2);  // the file is read anew
    FreeRecipeTable();
}

}  // namespace
}  // namespace qc
