// The texts over fighters and in the battle banner: the status lines (at most five, the
// severity of status 23, a line kept empty), the life text and its exceptions, the sect
// names, and the banner after a result by the time shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "battle/record/jq_fight.h"
#include "battle/view/battle_status.h"
#include "battle/view/fighter_labels.h"
#include "world/qo_role.h"

namespace qc {
namespace {

std::vector<std::string> FlTexts(const Human& h) {
    std::vector<std::string> v;
    for (const StatusLine& s : StatusLabelLines(h)) v.push_back(s.text);
    return v;
}

TEST(FighterLabels, StatusLinesInOrderAtMostFive) {
    Human h;
    h.Status[23] = 51;
    EXPECT_EQ(FlTexts(h), std::vector<std::string>{"重创「重伤」"});
    struct Case {
        int16_t value;
        const char* text;
    };
    for (const Case c : {Case{1, "重创「轻伤」"}, Case{50, "重创「轻伤」"}, Case{150, "重创「重伤」"}, Case{151, "重创「骨折」"},
                         Case{250, "重创「骨折」"}, Case{251, ""}, Case{-3, ""}}) {
        h.Status[23] = c.value;
        EXPECT_EQ(FlTexts(h), std::vector<std::string>{c.text}) << c.value;
    }
    Human six;
    for (size_t n : {2, 3, 5, 9, 10, 27}) six.Status[n] = 1;
    EXPECT_EQ(FlTexts(six), (std::vector<std::string>{"内伤", "麻痹", "中毒", "昏迷", "混乱"}));
}

// The two poison lines start 40 pixels left of the anchor and show the own character's
// values whoever the fighter is: state 13 its item-poison level (its state 14), state 14
// its poison amount (its state 13).
TEST(FighterLabels, PoisonLinesShowTheOwnCharactersValues) {
    Tqo_Role role;
    role.StatusSlots[13] = 35;
    role.StatusSlots[14] = 2;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    Human h;
    h.Status[13] = 1;
    h.Status[14] = 9;
    const std::vector<StatusLine> lines = StatusLabelLines(h);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, ByteString("中物品毒2等"));
    EXPECT_EQ(lines[1].text, ByteString("中毒程度35"));
    EXPECT_FALSE(lines[0].centred);
    EXPECT_FALSE(lines[1].centred);
}

TEST(FighterLabels, LifeTextAndItsExceptions) {
    struct Case {
        int32_t charId, owner, life, maxLife;
        const char* text;
    };
    const Case cases[] = {
        {777, 0, 380, 500, "380/500"},
        {60236, 5, 380, 500, "120/500"},  // a mount shows what it lost
        {60236, 0, 380, 500, "380/500"},
        {38700, 0, 380, 500, ""},
        {44010, 0, 380, 500, "生命值/最大生命值"},
    };
    for (const Case& c : cases) {
        Human h;
        h.CharId = c.charId;
        h.OwnerId = c.owner;
        h.Life = c.life;
        h.MaxLife = c.maxLife;
        EXPECT_EQ(LifeLabelText(h), c.text) << c.charId;
    }
    EXPECT_EQ(SectName(26), "丐帮");
    EXPECT_EQ(SectName(38), "");
}

TEST(BattleBanner, ResultBannerByTimeShown) {
    struct Case {
        uint16_t result;
        uint32_t ms;
        bool hovered;
        const char* text;
    };
    const Case cases[] = {
        {11, 1000, false, ""},  // the first second shows nothing
        {11, 1001, false, "按键盘任何键离开战场 13 秒"},
        {22, 14000, false, "按键盘任何键离开战场 1 秒"},
        {22, 14001, true, "点选滑鼠左键离开战场 0 秒"},
        {111, 30000, false, "按键盘任何键离开战场 0 秒"},
        {1, 5000, false, "   按键盘任何键离开战场 "},
        {6, 5000, false, ""},
        {1011, 5000, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultBannerText(c.result, c.ms, c.hovered), c.text) << c.result << " " << c.ms;
}

}  // namespace
}  // namespace qc
