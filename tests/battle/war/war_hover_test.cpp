// The war screen's hover texts: the bar values, the tooltip column of a skill by its
// description's length, an effect without a named skill, the team maps' missing attack
// button, and the learning panel's cancel button.
#include <gtest/gtest.h>

#include <string>

#include "battle/war/war_fixture.h"

namespace qc::test {
namespace {

class WarHover : public WarFixture {
protected:
    WarHover() {
        Players({{kOwnId, 3}});
        Tuvo_Warkind_19_Form& s = ShowWarkindForm();
        s.ShownSlot = s.OwnSlot = 1;
    }
    Tuvo_Warkind_19_Form& Screen() { return *WarkindForm(); }
    // "text@x,y" of each line.
    std::vector<std::string> At(int32_t x, int32_t y) {
        std::vector<std::string> v;
        for (const WarHoverLine& l : Screen().HoverLines(x, y))
            v.push_back(l.Text + "@" + std::to_string(l.X) + "," + std::to_string(l.Y));
        return v;
    }
};

TEST_F(WarHover, BarsSkillColumnAndButtons) {
    WarPlayer& p = WarPlayerAt(1);
    p.Gold = 123;
    p.Life = 40;
    p.LifeMax = 90;
    EXPECT_EQ(At(100, 490), std::vector<std::string>{"金123@100,475"});
    EXPECT_EQ(At(100, 545), std::vector<std::string>{"气 40/90@100,530"});

    // Skill 1 of family A: "范围3 " and its 22-byte text make 28 bytes, one line up.
    p.SkillLevels[1] = 2;
    WarSkillSlot& s = Screen().SkillSlots[1];
    s.SkillId = 4079;
    s.Kind = 2;
    s.Range = 3;
    s.ForceCost = 15;
    const std::vector<std::string> want = {"范围3 范围内友军增加攻击力。@640,449", "内力:15  等级:2@640,431", "( )@640,416",
                                           "S@648,416"};
    EXPECT_EQ(At(650, 540), want);
    p.SkillLevels[1] = 0;
    EXPECT_TRUE(At(650, 540).empty()) << "an unlearned skill has no text";

    EXPECT_EQ(At(700, 490).size(), 3u) << "the move button";
    own_.map = 17050;
    EXPECT_TRUE(At(650, 490).empty()) << "no attack button on the team maps";

    Screen().EffectIcons[1] = 3;  // names no hero's skill: the tables are empty
    EXPECT_TRUE(At(310, 580).empty());

    Screen().LearnMode = 1;
    EXPECT_EQ(At(760, 540), (std::vector<std::string>{"取消(   )@640,416", "ESC@680,416",
                                                       "放弃目前尚未执行的命令，并让你选择不同的命令。@640,434"}));

    WarPlayerAt(2).PlayerId = 9;
    Screen().ShownSlot = 2;
    EXPECT_TRUE(At(760, 540).empty()) << "only the own hero's commands";
}

}  // namespace
}  // namespace qc::test
