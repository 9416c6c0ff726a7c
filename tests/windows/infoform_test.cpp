// The character sheet: page order with and without advanced skills, the advanced
// percentage in 64 bits, the state lines, the sect rows and colours, and the heavy load
// kept in the 16-bit weight field.
#include <gtest/gtest.h>

#include <vector>

#include "core/client_context.h"
#include "base/globals.h"
#include "dialog_screen.h"
#include "ui/qo_button.h"
#include "windows/qo_infoform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Feeds hand-built InfoSheetData to a character sheet through Refresh and reads the result back as
// cells, by page number and key, or as pixels of the screen surface. Within a test the same sheet
// takes one refresh after another, so the checks also cover what the sheet carries over: some
// values must leave the earlier text standing, while others must replace or clear it. Paging works
// on the sheet's own Page, which stays where the last step left it.
class InfoFormTest : public ::testing::Test {
protected:
    // A missing cell gives a marker, so an expected "" proves that the cell exists and is empty,
    // not that the key is wrong.
    ByteString Text(int32_t page, const char* key) {
        const SheetCell* c = sheet_.Cell(page, key);
        return c != nullptr ? c->text : ByteString("<none>");
    }
    // Page is recorded after each step, so the starting page is not in the result.
    std::vector<int32_t> Leaf(bool forward, int steps) {
        std::vector<int32_t> pages;
        for (int i = 0; i < steps; ++i) {
            if (forward) sheet_.NextPage();
            else sheet_.PrevPage();
            pages.push_back(sheet_.Page);
        }
        return pages;
    }

    // The order matters: useContext_ refers to context_, and the sheet comes last so that it is
    // built and destroyed while the context is installed.
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    Tqo_InfoForm sheet_;
};

TEST_F(InfoFormTest, PagesSkipTheAdvancedPagesThatAreNotFilled) {
    struct Case {
        int advanced;  // entries with a life skill
        bool third;
        // The length of each list is also the number of steps taken. A repeated last number is a
        // step past the end, which must not move: with no advanced skills, 9 is followed by 9, and
        // 5 by 8.
        std::vector<int32_t> forward, back;
    } cases[] = {
        {0, false, {1, 2, 3, 4, 5, 8, 9, 9}, {8, 5, 4, 3, 2, 1, 0, 0}},
        {5, false, {1, 2, 3, 4, 5, 6, 8, 9}, {8, 6, 5, 4, 3, 2, 1, 0}},
        {12, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {16, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advanced);
        InfoSheetData d;
        for (int i = 0; i < c.advanced; ++i) d.advanced[static_cast<std::size_t>(i)].Slot = 1;
        if (c.third) d.thirdLevel[3].Level = 2;
        sheet_.Page = 0;
        sheet_.SetVisible(true);
        sheet_.Refresh(d);
        EXPECT_FALSE(sheet_.PrevButton->Visible);
        // Only a third-level entry adds page 10; the number of advanced skills leaves the last
        // page at 9.
        EXPECT_EQ(sheet_.LastPage, c.third ? 10 : 9);
        EXPECT_EQ(Leaf(true, static_cast<int>(c.forward.size())), c.forward);
        EXPECT_FALSE(sheet_.NextButton->Visible);  // hidden on the last page
        EXPECT_TRUE(sheet_.PrevButton->Visible);
        // Starts on the page where the forward run stopped, so the list begins one page below the
        // last.
        EXPECT_EQ(Leaf(false, static_cast<int>(c.back.size())), c.back);
        EXPECT_FALSE(sheet_.PrevButton->Visible);
        EXPECT_TRUE(sheet_.NextButton->Visible);
    }
}

TEST_F(InfoFormTest, AdvancedRowsShowGradeNameLevelAndPercentage) {
    EXPECT_EQ(Tqo_InfoForm::AdvancedPercent(6, 250), 25);  // 25,000 div 1,000
    // Past 21,474,836 the product needs more than 32 bits.
    EXPECT_EQ(Tqo_InfoForm::AdvancedPercent(0, 2'000'000'000), 1'250'000'000);
    // The divisor needs 64 bits as well: 214,748,364,700 divided down to 4 means a divisor above
    // 42 billion.
    EXPECT_EQ(Tqo_InfoForm::AdvancedPercent(65535, 2'147'483'647), 4);
    InfoSheetData d;
    // The values are grade, life skill, level and experience. Grade 2 gives the prefix (月), grade
    // 0 none.
    d.advanced[0] = TAdvancedSkill{2, 3, 6, 250};
    d.advanced[1] = TAdvancedSkill{0, 11, 0, 0};
    d.advanced[2] = TAdvancedSkill{1, 0, 5, 5};
    sheet_.Refresh(d);
    EXPECT_EQ(sheet_.AdvancedMode, 1);
    EXPECT_EQ(Text(6, "name1"), "(月)织布");
    EXPECT_EQ(Text(6, "level1"), "6");
    EXPECT_EQ(Text(6, "percent1"), "25 %");
    EXPECT_EQ(Text(6, "name2"), "厨师");
    EXPECT_EQ(Text(6, "level2"), "");  // level and experience 0: empty cells
    EXPECT_EQ(Text(6, "percent2"), "");
    EXPECT_EQ(Text(6, "name3"), "");  // no life skill: no name
    // Level and experience are set, so a percentage appears even without a name: 500 over the
    // divisor rounds down to 0.
    EXPECT_EQ(Text(6, "percent3"), "0 %");
}

TEST_F(InfoFormTest, StateLinesListStatesPoisonAndPregnancyInOrder) {
    InfoSheetData d;
    sheet_.Refresh(d);
    EXPECT_EQ(Text(9, "state0"), "无");
    d.states[13] = 40;
    d.states[14] = 3;
    d.states[2] = 1;
    sheet_.OrdinaryPoisonText = "抗一般毒";
    sheet_.Refresh(d);
    // The order is not numeric: 14 comes before 13. The 101 stands for the poison text and is no
    // index into states.
    EXPECT_EQ(sheet_.StateList, (std::vector<int32_t>{2, 14, 13, 101}));
    EXPECT_EQ(Text(9, "state0"), "内伤");
    EXPECT_EQ(Text(9, "state1"), "中了物品毒 3 等");
    EXPECT_EQ(Text(9, "state2"), "中毒程度 40");
    EXPECT_EQ(Text(9, "state3"), "抗一般毒");
    d = InfoSheetData{};
    // This text belongs to the sheet, not to the data, so fresh data alone would not remove its
    // line.
    sheet_.OrdinaryPoisonText.clear();
    d.pregnancyStart = SheetTime{true, 2026, 3, 7, 9, 5};
    sheet_.Refresh(d);
    EXPECT_EQ(Text(9, "state0"), "怀孕中");
    EXPECT_EQ(Text(9, "state1"), "(2026/3/7,09:05,开始怀孕)");
    // Pregnancy takes two rows; the third, filled by the longer list before, must be cleared.
    EXPECT_EQ(Text(9, "state2"), "");
}

TEST_F(InfoFormTest, SectRowsSkillNamesAndRedValues) {
    InfoSheetData d;
    sheet_.Refresh(d);
    for (const char* key : {"sect", "sectRank", "sectSkill", "org", "orgRank", "orgTitle"}) EXPECT_EQ(Text(2, key), "无");
    EXPECT_EQ(Text(2, "spouse"), "无");
    EXPECT_EQ(Text(2, "master"), "无");

    d.sectId = 36;
    d.sect = InfoSheetData::Sect{"少林", 2, ""};
    d.lifelongDisciple = 1;
    sheet_.Refresh(d);
    EXPECT_EQ(Text(2, "sect"), "少林(终身弟子)");
    EXPECT_EQ(Text(2, "sectRank"), "二阶");
    EXPECT_EQ(Text(2, "sectSkill"), "定性");
    EXPECT_EQ(Tqo_InfoForm::SectSkillName(16), "");
    // A sect the list does not hold leaves the three rows as they were.
    d.sectId = 25;
    // An id without an entry differs from having no sect: the default data above wrote 无, this
    // writes nothing.
    d.sect.reset();
    sheet_.Refresh(d);
    EXPECT_EQ(Text(2, "sect"), "少林(终身弟子)");

    struct Case {
        int32_t sect, kind;
        int64_t value;
        // Pairs sit on both sides of a limit: sect 25 turns red at 2001, sect 23 at 11 and sect 19
        // below 0. Sect 10 is already red at 2000, and sect 11 is red for kind 4 but not for kind
        // 1.
        bool red;
    } cases[] = {{10, 1, 2000, true}, {25, 1, 2000, false}, {25, 1, 2001, true}, {19, 4, -1, true},
                 {19, 4, 0, false},   {23, 3, 11, true},    {23, 3, 10, false},  {0, 1, 99999, false},
                 {11, 1, 99999, false}, {11, 4, -100, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Tqo_InfoForm::SectRuleRed(c.sect, c.kind, c.value), c.red) << c.sect << "/" << c.kind << "/" << c.value;
    // The sect entry is still absent, so the colour must follow from the id alone.
    d.sectId = 10;
    d.killAura = 2000;
    sheet_.Refresh(d);
    EXPECT_EQ(sheet_.Cell(1, "killAura")->color, 0xF800);
    EXPECT_EQ(sheet_.Cell(2, "goodEvil")->color, 0xFFFF);
}

TEST_F(InfoFormTest, PersonalDataSexBirthdayAndPetBonus) {
    InfoSheetData d;
    d.sex = 2;
    // Indexes 4 and 5 hold the month and the day.
    d.birthday[4] = 11;
    d.birthday[5] = 30;
    d.qi = 2'000'000'000;
    d.qiMax = 2'100'000'000;
    d.basic[7].Level = 9;
    d.petKind52008 = true;
    // A name of blanks only counts as no partner.
    d.partnerName = "   ";
    sheet_.Refresh(d);
    EXPECT_EQ(Text(0, "sex"), "女");
    EXPECT_EQ(Text(0, "birthday"), "11月30日");
    EXPECT_EQ(Text(0, "qi"), "2000000000/2100000000");
    EXPECT_EQ(Text(8, "basicLevel7"), "9+3");
    EXPECT_EQ(sheet_.Cell(8, "basicLevel7")->color, 0xFFE0);
    EXPECT_EQ(Text(3, "partner"), "无");
    // Any other sex byte leaves the text as it was.
    d.sex = 7;
    d.petKind52008 = false;
    sheet_.Refresh(d);
    EXPECT_EQ(Text(0, "sex"), "女");
    EXPECT_EQ(Text(8, "basicLevel7"), "9");
}

TEST_F(InfoFormTest, AHeavyLoadIsShownWholeAndKeptAs65535) {
    Tqo_Role role;
    // Refresh also writes the load to the global own role, so a local one stands in for the test.
    ScopedGlobal<Tqo_Role*> own{OwnRole(), &role};
    InfoSheetData d;
    d.carriedWeight = 70000;
    d.weightLimit = 500;
    sheet_.Refresh(d);
    EXPECT_EQ(Text(0, "weight"), "70000/500");
    // The field stops at its maximum; wrapping would leave 70000 - 65536 = 4464.
    EXPECT_EQ(role.Attr50, 65535);
    d.carriedWeight = 1234;
    sheet_.Refresh(d);
    EXPECT_EQ(role.Attr50, 1234);
}

TEST_F(InfoFormTest, PaintsTheCurrentPageOnly) {
    InfoSheetData d;
    d.name = "Hero";
    d.partnerName = "中";  // a glyph the tiny font inks
    sheet_.SetVisible(true);
    sheet_.Refresh(d);
    for (int i = 0; i < 3; ++i) sheet_.NextPage();  // page 3: the partner
    // Clearing first means that any other colour found afterwards was put there by Paint.
    screen_.surface_.Fill(kSurfaceBg);
    sheet_.Paint();
    // The sheet's corner (150, 30) plus the cell's place: 16 x 15 pixels, an area of 240.
    const platform::Rect partner{150 + 309, 30 + 170, 150 + 309 + 16, 30 + 185};
    const int32_t area = (partner.Right - partner.Left) * (partner.Bottom - partner.Top);
    // One inked pixel is enough, so the check does not depend on the glyph's shape.
    EXPECT_LT(screen_.CountColour(partner, kSurfaceBg), area);
    sheet_.Page = 0;
    sheet_.ShowPage();
    screen_.surface_.Fill(kSurfaceBg);
    sheet_.Paint();
    // On page 0 all 240 pixels must still be background.
    EXPECT_EQ(screen_.CountColour(partner, kSurfaceBg), area);
}

}  // namespace
}  // namespace qc::test
