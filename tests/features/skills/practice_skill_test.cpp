// The practice-skill window: which series lines it shows, and what a chosen line does at
// levels 99 and 100.
#include "features/skills/practice_skill_form.h"

#include <gtest/gtest.h>

#include "features/skills/skills_fixture.h"

namespace qc::test {
namespace {

struct PracticeFixture : SkFixture {
    PracticeFixture() { Table({}); }
    ~PracticeFixture() override {
        ClosePracticeSkillForm();
        handler.ProcessQueues();
    }
    // The own character's advanced skill of a series (1 sun, 2 moon, 3 star) in a category.
    void Learn(size_t place, uint8_t series, uint8_t category, uint16_t level) {
        role.AdvancedSkills[place] = TAdvancedSkill{series, category, level, 0};
    }
};

TEST_F(PracticeFixture, OnlyTheSeriesTheCharacterHasGetLines) {
    Learn(0, 2, 3, 40);  // moon weaving only
    RunPracticeCommand(2031);
    TB_PracticeSKillForm* form = PracticeSkillForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Lines[0].Text.empty());
    EXPECT_EQ(form->Lines[1].Text, "练习月系进阶织布");
    EXPECT_EQ(form->Lines[1].Bounds.Top, form->Top + 80);
    EXPECT_EQ(form->Lines[1].Bounds.Right - form->Lines[1].Bounds.Left, 16 * 16 + 8);
    EXPECT_TRUE(form->Lines[2].Text.empty());
    // The empty first place does not react; another category keeps the open window.
    form->MouseDown(0, form->Left + 60, form->Top + 55);
    EXPECT_EQ(PracticeSkillForm(), form);
    Learn(1, 1, 8, 10);
    RunPracticeCommand(2028);
    EXPECT_EQ(PracticeSkillForm(), form);
    EXPECT_TRUE(form->Lines[0].Text.empty());
    // Without any series of the category the command refuses.
    ClosePracticeSkillForm();
    RunPracticeCommand(2032);
    EXPECT_EQ(PracticeSkillForm(), nullptr);
    EXPECT_EQ(log.notes.back(), "职业不符");
}

TEST_F(PracticeFixture, LevelNinetyNineStillPractisesAHundredIsTheTop) {
    Learn(0, 1, 2, 100);
    Learn(1, 3, 2, 99);
    OpenPracticeSkillForm(2);
    ChoosePracticeLine("练习日系进阶工匠");
    EXPECT_EQ(log.notes.back(), "技能等级已是最高级，无需再练习");
    EXPECT_NE(PracticeSkillForm(), nullptr);
    EXPECT_EQ(ComChooseForm2(), nullptr);
    ChoosePracticeLine("练习星系进阶工匠");
    EXPECT_EQ(PracticeSkillForm(), nullptr);
    EXPECT_NE(ComChooseForm2(), nullptr);
}

}  // namespace
}  // namespace qc::test
