/*
 * Pins down which products a key offers, and with which cursor, lines, craft kind and mode. List
 * turns the given recipes into file bytes, loads them into the table, runs BuildRecipeList and
 * keeps the whole result in `last`, so checks on `last` concern the most recent List call. The
 * builder asks the nested World about skills and restrictions, and World answers from the
 * fixture's fields, so a test sets those fields and the world's tool, map or stage before it calls
 * List. The rejected recipes mostly sit just outside a bound, so a shifted limit shows up as a
 * wrong product list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/not_built.h"
#include "features/skills/recipe_rules.h"
#include "support/log_lines.h"
#include "skills_fixture.h"

namespace qc {
namespace {

using test::SkRecipe;

// Skill ids and skill pairs in these tests fit together as id / 10000 for the series and the last
// digits / 10 + 1 for the category: 210061 goes with 21 and 61 / 10 + 1 = 7, the default pair
// below.
struct RulesFixture : ::testing::Test {
    // Lists `key` over `recipes` with the world of the test.
    std::vector<uint16_t> List(uint16_t key, const std::vector<SkRecipe>& recipes) {
        table.LoadFromBytes(test::SkRecipeFile(recipes));
        last = BuildRecipeList(table, key, world);
        return last.products;
    }
    // The own skill is skillSeries / skillCategory at skillLevel; `restricted` products
    // are skipped.
    struct World : RecipeListWorld {
        // Holds a reference, not a copy, so a change to the fixture's skill fields counts from the
        // next List call on.
        explicit World(const RulesFixture& f) : f(f) {}
        bool HasSkillAtLevel(int32_t series, int32_t category, int32_t level) const override {
            // The level bound is inclusive: at level 50 a need of 50 is met and one of 51 is not.
            return series == f.skillSeries && category == f.skillCategory && level <= f.skillLevel;
        }
        int32_t AdvancedSkillLevel(int32_t series, int32_t category) const override {
            // A pair other than the fixture's own has level 0, which means not learned.
            return series == f.skillSeries && category == f.skillCategory ? f.skillLevel : 0;
        }
        bool IsRestricted(uint16_t id) const override { return restricted.count(id) != 0; }
        const RulesFixture& f;
        std::set<uint16_t> restricted;
    };
    // The single material matters: several rules skip a recipe without materials, so this is the
    // form that passes them. Skill 0 leaves the recipe without a skill need.
    static SkRecipe Plain(uint16_t product, int32_t skill = 0, uint16_t level = 0) {
        SkRecipe r{product, {{44008, 1}}};
        if (skill != 0) r.skills = {{skill, level}};
        return r;
    }

    TRud_ComPos table;
    // Declared before the skill fields it reads; that works because the constructor only binds the
    // reference and reads nothing yet.
    World world{*this};
    RecipeList last;
    int32_t skillSeries = 21, skillCategory = 7, skillLevel = 50;
};

TEST_F(RulesFixture, ToolWindowsAreExclusiveAndNeedMaterialsPlainAndSkill) {
    // 45224: category 59, window 200..232 (exclusive), smithing sun.
    SkRecipe noMaterials{59210, {}, 1, {{210061, 10}}};
    // Same window and skill as the accepted recipes, so the list group alone keeps 59211 out.
    SkRecipe grouped = Plain(59211, 210061, 10);
    grouped.listGroup = 24000;
    const auto products = List(45224, {Plain(59200, 210061, 10), Plain(59201, 210061, 10), Plain(59231, 210061, 50),
                                       Plain(59232, 210061, 10), Plain(59205, 210061, 51), noMaterials, grouped,
                                       Plain(58205, 210061, 10)});
    // 59200 and 59232 lie on the excluded bounds, 59205 needs level 51 against 50, 59210 has no
    // materials, 59211 is grouped and 58205 belongs to category 58. 59231 passes with a need of
    // exactly 50.
    EXPECT_EQ(products, (std::vector<uint16_t>{59201, 59231}));
    EXPECT_EQ(last.cursorFile, std::optional<std::string>("cursor\\cur10_02.ani"));
    // The windows of table A.
    const struct {
        uint16_t key;
        int32_t low, high;
    } windows[] = {{45205, 100, 131}, {45355, 133, 164}, {45322, 166, 200}, {45244, 200, 362}, {45272, 230, 261},
                   {45357, 433, 464}, {45350, 500, 537}, {45349, 600, 634}, {45325, 900, 932}, {45220, 966, 998}};
    for (const auto& w : windows) {
        int32_t low = 0, high = 0;
        ASSERT_TRUE(ToolKeyWindow(w.key, low, high)) << w.key;
        EXPECT_EQ(low, w.low) << w.key;
        EXPECT_EQ(high, w.high) << w.key;
    }
    int32_t low = 0, high = 0;
    // A key without a window is reported by the return value, so callers must test it before using
    // low and high.
    EXPECT_FALSE(ToolKeyWindow(45201, low, high));
    // Cooking: category 31 inside the window or above 31,900; hunting: category 61.
    skillSeries = 20;
    // Together with series 20 this is the pair of skill 200101, so the products below are sorted
    // out by number alone.
    skillCategory = 11;
    // 31537 is past the window and below 31,900, so it drops out, while 31901 comes back in. 32601
    // is also above 31,900 but is not listed: the upper rule stays within category 31.
    EXPECT_EQ(List(45243, {Plain(31501, 200101), Plain(31537, 200101), Plain(31901, 200101), Plain(32601, 200101)}),
              (std::vector<uint16_t>{31501, 31901}));
    EXPECT_EQ(List(45242, {Plain(31601, 200101), Plain(31634, 200101)}), (std::vector<uint16_t>{31601}));
}

TEST_F(RulesFixture, CursorFilesByKey) {
    // The keys come in pairs that share a cursor, such as 45205 and 45422.
    const std::pair<uint16_t, const char*> rows[] = {
        {45205, "cursor\\cur09_02.ani"}, {45422, "cursor\\cur09_02.ani"}, {45209, "cursor\\cur03_02.ani"},
        {45424, "cursor\\cur03_02.ani"}, {45216, "cursor\\cur02_02.ani"}, {45430, "cursor\\cur02_02.ani"},
        {45219, "cursor\\cur04_02.ani"}, {45433, "cursor\\cur04_02.ani"}, {45244, "cursor\\cur10_02.ani"},
        {45439, "cursor\\cur10_02.ani"}, {45242, "cursor\\cur15_02.ani"}, {45438, "cursor\\cur15_02.ani"},
    };
    for (const auto& [key, file] : rows) {
        ASSERT_NE(CursorFileOfKey(key), nullptr) << key;
        EXPECT_STREQ(CursorFileOfKey(key), file) << key;
    }
    for (const uint16_t key : {45201, 45411, 45431, 41001, 101}) EXPECT_EQ(CursorFileOfKey(key), nullptr) << key;
    // Keys whose rule sets its own cursor and craft kind.
    List(45411, {Plain(16271)});
    // CursorFileOfKey gives null for 45411, as checked above, so this cursor has to come from the
    // key's rule.
    EXPECT_EQ(last.cursorFile, std::optional<std::string>("cursor\\cur03_02.ani"));
    EXPECT_EQ(last.craftKind, std::optional<uint8_t>(5));
    List(42002, {});
    EXPECT_EQ(last.cursorFile, std::optional<std::string>("cursor\\cur03_02.ani"));
    EXPECT_EQ(last.craftKind, std::optional<uint8_t>(5));
    // The recipe table was empty, so these 13 entries are a fixed list of the rule. Lines and
    // products run in parallel: index 12 is the last entry in both.
    EXPECT_EQ(last.lines.size(), 13u);
    EXPECT_EQ(last.lines[12], ByteString("千年蛇皮皮革"));
    EXPECT_EQ(last.products[12], 44333);
    for (const auto& [tool, file] : std::vector<std::pair<uint16_t, const char*>>{
             {45003, "cursor\\cur15_02.ani"}, {45004, "cursor\\cur16_02.ani"}, {45022, "cursor\\cur04_02.ani"},
             {45012, "cursor\\cur02_02.ani"}}) {
        // The key stays 41010 throughout, so the differing cursor can only come from the current
        // tool.
        world.currentTool = tool;
        List(41010, {});
        EXPECT_EQ(last.cursorFile, std::optional<std::string>(file)) << tool;
    }
    world.currentTool = 45001;
    List(41055, {});
    // No cursor is an empty optional, not an empty file name.
    EXPECT_FALSE(last.cursorFile.has_value());
}

TEST_F(RulesFixture, CategoryCodes101To113) {
    const struct {
        uint16_t key;
        // Both bounds belong to the range, unlike those of the tool windows.
        uint16_t lo, hi;
        std::array<uint16_t, 3> singles;
        const char* cursor;
    } rows[] = {
        {101, 34101, 34110, {34361, 34362, 34363}, "cursor\\cur11_02.ani"},
        {102, 34121, 34130, {34381, 34382, 34383}, "cursor\\cur11_02.ani"},
        {103, 34141, 34150, {34401, 34402, 34403}, "cursor\\cur11_02.ani"},
        {104, 34161, 34170, {34421, 34422, 34423}, "cursor\\cur11_02.ani"},
        {105, 34181, 34190, {34441, 34442, 34443}, "cursor\\cur11_02.ani"},
        {106, 34201, 34210, {34461, 34462, 34463}, "cursor\\cur11_02.ani"},
        {107, 34301, 34310, {34721, 34741, 34761}, "cursor\\cur04_02.ani"},
        {108, 34341, 34350, {34841, 34861, 34881}, "cursor\\cur04_02.ani"},
        {109, 34221, 34230, {34481, 34501, 34521}, "cursor\\cur04_02.ani"},
        {110, 34241, 34250, {34541, 34561, 34581}, "cursor\\cur04_02.ani"},
        {111, 34321, 34330, {34781, 34801, 34821}, "cursor\\cur04_02.ani"},
        {112, 34261, 34270, {34601, 34621, 34641}, "cursor\\cur04_02.ani"},
        {113, 34281, 34290, {34661, 34681, 34701}, "cursor\\cur04_02.ani"},
    };
    // For key 101 the recipes are 34100, 34101, 34110, 34111, the singles 34361 to 34363, and
    // 34364; the first, the fourth and the last must be missing. None has materials or a skill
    // need, so these codes require neither.
    for (const auto& row : rows) {
        std::vector<SkRecipe> recipes = {SkRecipe{static_cast<uint16_t>(row.lo - 1)}, SkRecipe{row.lo},
                                         SkRecipe{row.hi}, SkRecipe{static_cast<uint16_t>(row.hi + 1)}};
        for (const uint16_t s : row.singles) recipes.push_back(SkRecipe{s});
        recipes.push_back(SkRecipe{static_cast<uint16_t>(row.singles[2] + 1)});
        EXPECT_EQ(List(row.key, recipes),
                  (std::vector<uint16_t>{row.lo, row.hi, row.singles[0], row.singles[1], row.singles[2]}))
            << row.key;
        EXPECT_EQ(last.cursorFile, std::optional<std::string>(row.cursor)) << row.key;
    }
}

TEST_F(RulesFixture, WeaponAndGarmentCategoriesFollowTheCurrentTool) {
    // Group 24000 is accepted here, though the tool windows reject it; group 5 is not.
    SkRecipe g0 = Plain(12350, 220071, 1);
    g0.listGroup = 24000;
    SkRecipe g1 = Plain(12351, 220071, 1);
    g1.listGroup = 5;
    skillSeries = 22;
    skillCategory = 8;
    world.currentTool = 45292;  // second-set weapon tool, read as 45237
    // Of the 126xx and 127xx products, 12601 and 12700 pass while 12600 and 12701 do not. 12351
    // fails by its group, 12302 for lack of materials, and 12602 because it needs series 23 while
    // the character has 22. The result keeps the order of the table and is not sorted by product.
    EXPECT_EQ(List(12, {Plain(12600, 220071, 1), Plain(12601, 220071, 1), Plain(12700, 220071, 1),
                        Plain(12701, 220071, 1), Plain(12801, 220071, 1), Plain(12301, 220071, 1), g0, g1,
                        SkRecipe{12302, {}, 1, {{220071, 1}}}, Plain(12400, 220071, 1), Plain(12602, 230071, 1)}),
              (std::vector<uint16_t>{12601, 12700, 12801, 12301, 12350, 12400}));
    EXPECT_EQ(last.cursorFile, std::optional<std::string>("cursor\\cur11_02.ani"));
    world.currentTool = 45231;  // garment tool, moon
    skillCategory = 4;
    // The upper bound differs from the weapon case: 25699 is the last one in and 25700 is out,
    // whereas 12700 was listed.
    EXPECT_EQ(List(25, {Plain(25600, 220031, 1), Plain(25601, 220031, 1), Plain(25699, 220031, 1),
                        Plain(25700, 220031, 1), Plain(25801, 220031, 1)}),
              (std::vector<uint16_t>{25601, 25699, 25801}));
    EXPECT_EQ(last.cursorFile, std::optional<std::string>("cursor\\cur04_02.ani"));
    // Another tool: the listed recipes of the category, but not skill 190011.
    world.currentTool = 0;
    // 25001 is listed although the world knows no skill of series 19, so this path does not depend
    // on the character's own skill. 26003 is of another category, and 25004 needs an advanced
    // skill.
    EXPECT_EQ(List(25, {Plain(25001, 190021, 1), Plain(25002, 190011, 1), Plain(26003, 190021, 1),
                        Plain(25004, 210011, 1)}),
              (std::vector<uint16_t>{25001}));
    // Jewels: only with an artisan tool.
    EXPECT_TRUE(List(23, {Plain(23501, 210011, 1)}).empty());
    world.currentTool = 45351;  // read as 45245
    skillSeries = 21;
    skillCategory = 2;
    EXPECT_EQ(List(23, {Plain(23501, 210011, 1), Plain(23600, 210011, 1), Plain(23048, 210011, 1)}),
              (std::vector<uint16_t>{23501, 23048}));
}

// The list group, not the product number, decides here, so each product stands for one group.
TEST_F(RulesFixture, HolyBeastCodesMapAndReadTheRecordOfTheMap) {
    auto group = [](uint16_t product, int32_t g) {
        SkRecipe r = Plain(product, 100, 1);
        r.listGroup = g;
        return r;
    };
    const std::vector<SkRecipe> recipes = {group(49101, 25004), group(49102, 25005), group(49103, 25003),
                                           group(49104, 25000 + 100 + 30 + 5), group(49105, 25000 + 200 + 30 + 5),
                                           group(49106, 25000 + 300 + 30 + 5)};
    // The numbers cross over: 96 goes with 25005 and 97 with 25004, so they must not be put in
    // sequence.
    EXPECT_EQ(List(96, recipes), (std::vector<uint16_t>{49102}));  // 96 lists 25005
    EXPECT_EQ(List(97, recipes), (std::vector<uint16_t>{49101}));  // 97 lists 25004
    EXPECT_EQ(List(160, recipes), (std::vector<uint16_t>{49102}));
    EXPECT_EQ(List(161, recipes), (std::vector<uint16_t>{49103}));
    EXPECT_EQ(List(162, recipes), (std::vector<uint16_t>{49101}));
    // A key outside the mapped ones comes back unchanged.
    EXPECT_EQ(MapHolyBeastKey(93), 93);
    // Map 9603 selects record 3: A = 3, B = 2 lists n = 1 and 2.
    world.mapId = 9603;
    // The added groups are 25000 + n * 100 + A * 10 + 5: with A = 3 they are 25135 for n = 1 and
    // 25235 for n = 2. 49106 has 25335, which is n = 3 and above B, so it stays out.
    world.holyBeasts[3] = {3, 2};
    EXPECT_EQ(List(96, recipes), (std::vector<uint16_t>{49102, 49104, 49105}));
    world.holyBeasts[3] = {0, 2};  // A = 0: nothing more
    EXPECT_EQ(List(96, recipes), (std::vector<uint16_t>{49102}));
    // The record index: map mod 9,600, less 5 above 5; only 1..8 have a record.
    const std::pair<int32_t, int32_t> maps[] = {{9601, 1}, {9605, 5}, {9606, 1}, {9613, 8}, {9600, 0},
                                                {9614, 0}, {9699, 0}, {19203, 3}, {-9597, 0}, {0, 0}};
    // 9613 gives 13, less 5 is record 8; 9614 gives 9, which has no record and becomes 0. 9601 and
    // 9606 share record 1. The remainder of -9597 stays negative in C++, so it yields 0 and not 3.
    for (const auto& [map, index] : maps) EXPECT_EQ(HolyBeastRecordIndex(map), index) << map;
    world.mapId = 9614;  // no record: only the first step
    // Every record is filled, so reading one by mistake would add 49104 and 49105 to the list.
    world.holyBeasts.fill({3, 2});
    EXPECT_EQ(List(96, recipes), (std::vector<uint16_t>{49102}));
}

TEST_F(RulesFixture, EventStageKeysListTheirStageProducts) {
    // 63859 and 41090 each follow directly on a listed product and are expected in none of the
    // stages.
    const std::vector<SkRecipe> recipes = {SkRecipe{63757}, SkRecipe{63908}, SkRecipe{63858}, SkRecipe{63859},
                                           SkRecipe{41070}, SkRecipe{41089}, SkRecipe{41090}, SkRecipe{63846}};
    world.eventStage = 1;
    EXPECT_EQ(List(41263, recipes), (std::vector<uint16_t>{63757}));
    world.eventStage = 2;
    EXPECT_EQ(List(41263, recipes), (std::vector<uint16_t>{63908, 63858}));
    world.eventStage = 3;
    EXPECT_EQ(List(41267, recipes), (std::vector<uint16_t>{41070, 41089}));
    world.eventStage = 5;
    EXPECT_EQ(List(41264, recipes), (std::vector<uint16_t>{63846}));
    world.eventStage = 6;
    EXPECT_TRUE(List(41263, recipes).empty());  // no products for that stage
    world.eventStage = 0;
    EXPECT_TRUE(List(41267, recipes).empty());
}

TEST_F(RulesFixture, PracticeKeysListByTheSkillLevel) {
    // Each key heads a block of 30 products: 61262 covers 61262 to 61291, and 61292 starts the
    // next. The block from 61502 ends at 61531, and the next begins only at 61544.
    const std::tuple<uint16_t, int32_t, int32_t> keys[] = {
        {61262, 1, 8}, {61292, 2, 8}, {61322, 3, 8}, {61352, 1, 4}, {61382, 2, 4}, {61412, 3, 4}, {61442, 1, 2},
        {61472, 2, 2}, {61502, 3, 2}, {61544, 1, 7}, {61574, 2, 7}, {61604, 3, 7}, {61634, 1, 3}, {61664, 2, 3},
        {61694, 3, 3}};
    for (const auto& [key, series, category] : keys) {
        int32_t s = 0, c = 0;
        ASSERT_TRUE(PracticeKeyCodes(key, s, c)) << key;
        EXPECT_EQ(s, series);
        EXPECT_EQ(c, category);
        ASSERT_TRUE(PracticeProductCodes(static_cast<uint16_t>(key + 29), s, c)) << key;
        EXPECT_EQ(s, series);
        EXPECT_EQ(c, category);
    }
    int32_t s = 0, c = 0;
    // 61532 and 61543 are the two ends of the gap between the blocks.
    EXPECT_FALSE(PracticeProductCodes(61532, s, c));
    EXPECT_FALSE(PracticeProductCodes(61543, s, c));
    // The pair is the key's own, 2 and 4, not the 22 that the skill id 220031 starts with; a query
    // for series 22 would find nothing in this world.
    skillSeries = 2;
    skillCategory = 4;
    skillLevel = 30;
    const std::vector<SkRecipe> recipes = {SkRecipe{61382, {}, 1, {{220031, 10}}},
                                           SkRecipe{61383, {}, 1, {{220031, 30}}},
                                           SkRecipe{61384, {}, 1, {{220031, 31}}},
                                           SkRecipe{61411, {}, 1, {{220031, 1}}},
                                           SkRecipe{61412, {}, 1, {{220031, 1}}}};
    // At level 30 a need of 30 passes and one of 31 does not. 61411 is 61382 + 29, the last of the
    // block; 61412 already belongs to the next key.
    EXPECT_EQ(List(61382, recipes), (std::vector<uint16_t>{61382, 61383, 61411}));
    skillLevel = 0;
    EXPECT_TRUE(List(61382, recipes).empty());  // below every recipe's level
}

TEST_F(RulesFixture, FreeModeOnlyFor99And41037) {
    std::vector<SkRecipe> recipes = {Plain(49000), Plain(49001), Plain(49007), Plain(49053), Plain(49063),
                                     Plain(49499), Plain(49500), SkRecipe{49010}};
    // 49053 and 49063 are left to key 99, 49001 is not offered by either key, 49500 is past the
    // end, and 49010 has no materials.
    EXPECT_EQ(List(41037, recipes), (std::vector<uint16_t>{49000, 49007, 49499}));
    EXPECT_TRUE(last.freeMode);
    EXPECT_EQ(last.cursorFile, std::optional<std::string>("cursor\\cur10_02.ani"));
    EXPECT_EQ(List(99, recipes), (std::vector<uint16_t>{49053, 49063}));
    EXPECT_TRUE(last.freeMode);
    // The mode belongs to one result: a key listed after 99 must not inherit it.
    for (const uint16_t key : {45224, 101, 41001, 61262, 42001, 1234}) {
        List(key, recipes);
        EXPECT_FALSE(last.freeMode) << key;
    }
}

TEST_F(RulesFixture, ListsStopAt256AndScansEndAtRecord16999) {
    std::vector<SkRecipe> recipes(17000);
    // 300 matching recipes share five products, 16171 to 16175. Reaching 256 entries therefore
    // also shows that repeated products are kept and counted separately.
    for (size_t k = 0; k < 300; ++k) recipes[k].product = static_cast<uint16_t>(16171 + (k % 5));
    // Index 16998 is record 16,999 counted from 1, the last one scanned; the next index holds
    // record 17,000.
    recipes[16998].product = 16272;
    recipes[16999].product = 16271;
    EXPECT_EQ(List(45402, recipes).size(), 256u);
    EXPECT_EQ(last.lines.size(), 256u);
    // The scans end at record 16,999: record 17,000 is never offered.
    EXPECT_EQ(List(45411, recipes), (std::vector<uint16_t>{16272}));
}

TEST_F(RulesFixture, ListedRecipesAndSpecialProducts) {
    // The special product is recognised through its item record, so the item has to exist before
    // the first lookup.
    test::SkItems items;
    items.Add(23401, "special ring", 1);
    items.Record(23401).UseAction = 2;
    items.Record(23401).UseParam = 1;
    world.restricted = {40001};
    SkRecipe special{23401, {}, 1, {{190011, 1}}};  // no materials, yet a special product
    const std::string specialBytes = special.Bytes();
    const RecipeRecord specialRecord = ParseRecipeRecord(reinterpret_cast<const uint8_t*>(specialBytes.data()));
    // Whether a recipe counts as special depends on the key too: the same record gives an item for
    // 45011 and -1 for 41001.
    EXPECT_GT(SpecialRecipeItem(45011, specialRecord), 0);
    EXPECT_EQ(SpecialRecipeItem(41001, specialRecord), -1);
    // 23401 gets in without materials because it is special. 40001 is restricted, and 40002 needs
    // a skill of tier 2, not tier 1.
    EXPECT_EQ(List(45011, {special, Plain(40001, 190011, 1), Plain(48024, 190011, 1), Plain(40002, 200011, 1)}),
              (std::vector<uint16_t>{23401}));
    // Key 41001 allows the advanced tier for the smithing entry only.
    EXPECT_EQ(List(41001, {Plain(40003, 200061, 1), Plain(40004, 200051, 1), Plain(40001, 190061, 1),
                           Plain(40005, 210061, 1)}),
              (std::vector<uint16_t>{40003}));
    // The tier changes at each step of 10,000 from 190,000 on. 200000 and 240000 share tier 2,
    // while 210000 to 239999 get the two-digit tiers 21 to 23.
    const std::pair<int32_t, int32_t> tiers[] = {{0, 0},       {189999, 0}, {190000, 1}, {199999, 1}, {200000, 2},
                                                 {210000, 21}, {229999, 22}, {230000, 23}, {240000, 2}, {250000, 3}};
    for (const auto& [id, tier] : tiers) {
        RecipeRecord r;
        r.SkillNeeds[0].SkillId = id;
        EXPECT_EQ(RecipeSkillTier(r), tier) << id;
    }
    // The product equals the key on purpose: the match alone must not list it.
    EXPECT_TRUE(List(1234, {Plain(1234)}).empty());  // a key with no rule
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

// The world's null form (a test double) answers none, silently.
TEST(RecipeListWorldTest, WithoutItsRulesTheWorldAnswersNone) {
    // Clears what earlier tests may have left, so that the count at the end concerns these calls.
    ResetNotBuiltLog();
    test::LogLines log;
    const RecipeListWorld none;
    // The second round checks that a repeated question gets the same answers and stays just as
    // silent.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(none.HasSkillAtLevel(21, 7, 1));
        EXPECT_EQ(none.AdvancedSkillLevel(21, 7), 0);
        EXPECT_FALSE(none.IsRestricted(40001));
    }
    EXPECT_EQ(log.Count("not built"), 0);
}

}  // namespace
}  // namespace qc
