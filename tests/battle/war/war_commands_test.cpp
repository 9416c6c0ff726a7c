// The war screen's input: item slots (use, the minimap item, the count limit), the drop
// question and where the item goes, the safe zones of the keys and buttons, the team
// maps' missing attack button, and the force check of a skill.
#include <gtest/gtest.h>

#include <string>

#include "battle/war/war_fixture.h"
#include "core/event_rule_links.h"
#include "support/question_recorder.h"

namespace qc::test {
namespace {

class WarCommands : public WarFixture {
protected:
    WarCommands() {
        context_.questions.Set(&questions_);
        Players({{kOwnId, 3}});
        Tuvo_Warkind_19_Form& s = ShowWarkindForm();
        s.ShownSlot = s.OwnSlot = 1;
        sent_.Drain();
    }
    ~WarCommands() override { context_.questions.Set(nullptr); }
    Tuvo_Warkind_19_Form& Screen() { return *WarkindForm(); }
    WarPlayer& Own() { return WarPlayerAt(1); }
    QuestionRecorder questions_;
};

TEST_F(WarCommands, ItemSlotsUseSendAndMinimapItem) {
    WarBattle();
    Own().Items[1] = WarItemEntry{32201, 3};
    Own().Items[5] = WarItemEntry{32202, 199};
    Own().Items[6] = WarItemEntry{32229, 1};
    Screen().MouseDown(0, 520, 490);  // slot 1
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x06\x01\xC9\x7D\xE1\x10\x00\x00", 9)});
    Screen().MouseDown(0, 556, 540);  // slot 5: count 199
    EXPECT_TRUE(sent_.Drain().empty());
    Screen().MouseDown(0, 600, 540);  // slot 6: used on the minimap
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(Screen().MinimapItemSlot, 6);
    EXPECT_EQ(Screen().CursorMode, 2);
    EXPECT_EQ(notes_.notes.back(), "请点选「小地图」");

    WarPlayerAt(2).PlayerId = 77;  // another hero shown: clicks are ignored
    Screen().ShownSlot = 2;
    WarPlayerAt(2).Items[1] = WarItemEntry{32201, 3};
    Screen().MouseDown(0, 520, 490);
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(WarCommands, DropGoesToTheOwnCellOrTheFirstFreeDiagonal) {
    TJq_Fight& f = WarBattle();
    Own().Items[2] = WarItemEntry{32203, 4};
    f.S1(0).CellX = 10;
    f.S1(0).CellY = 12;
    Screen().RightMouseDown(0, 556, 490);
    ASSERT_EQ(questions_.texts.size(), 1u);
    EXPECT_EQ(questions_.tags[0], 32203);
    questions_.answers[0](true, 32203);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x05\x02\xCB\x7D\x0A\x00\x0C\x00", 9)});

    WarMode().GroundItem(10, 12).ItemId = 1;
    WarMode().GroundItem(9, 11).ItemId = 1;
    f.Flags(9, 11).Passable = 1;
    f.Flags(8, 10).Passable = 1;
    Screen().DropItemAnswer(true, 32203);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x05\x02\xCB\x7D\x08\x00\x0A\x00", 9)});

    f.S1(0).CellX = f.S1(0).CellY = 0;
    WarMode().GroundItem(0, 0).ItemId = 1;
    Screen().DropItemAnswer(true, 32203);
    EXPECT_TRUE(sent_.Drain().empty()) << "no free cell within the grid";
    Screen().DropItemAnswer(false, 32203);
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(WarCommands, SafeZoneKeysAndTheHeroAbility) {
    own_.map = 17128;
    TJq_Fight& f = WarBattle();
    f.S1(0).CellX = 27;
    f.S1(0).CellY = 61;
    Own().FreePoints = 1;
    Own().SkillLevels[1] = 1;
    Screen().SkillSlots[1].Kind = 2;
    Screen().SkillSlots[1].NeedLevel = 9;
    Screen().HotKey('S');
    EXPECT_EQ(Screen().PendingSkill, 0);
    Screen().MouseDown(0, 760, 490);  // the hero-ability button
    EXPECT_EQ(Screen().LearnMode, 1);
    EXPECT_EQ(Screen().SkillSlots[1].NeedLevel, 9) << "the slots are not refreshed in the safe zone";
    Screen().CancelLearnMode();
    EXPECT_EQ(Screen().LearnMode, 0);
}

// In the safe zone of map 17339 the buttons are refused with an empty note, a skill button
// only after its own checks passed; the attack button says why.
TEST_F(WarCommands, TheSafeZoneOf17339RefusesTheButtonsWithItsNotes) {
    struct WarScene : EventRuleLinks {
        bool IsInWarScene() override { return true; }
    } scene;
    ScopedLinks<EventRuleLinks> sceneScope(EventRuleSlot(), scene);
    own_.map = 17339;
    TJq_Fight& f = WarBattle();
    jq_.BattleStarted = true;
    f.S1(0).CellX = 100;
    f.S1(0).CellY = 60;
    Screen().CursorMode = 2;
    Screen().MouseDown(0, 690, 540);  // skill 2: not learned
    EXPECT_TRUE(notes_.notes.empty()) << "an unlearned skill is refused before the zone";
    Own().SkillLevels[2] = 1;
    Screen().SkillSlots[2].Kind = 2;
    Screen().MouseDown(0, 690, 540);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{""});
    EXPECT_EQ(Screen().PendingSkill, 0);
    Screen().MouseDown(0, 650, 490);  // the attack button
    EXPECT_EQ(notes_.notes.back(), "安全区域范围攻击无效");
    EXPECT_EQ(Screen().CursorMode, 2);
    Screen().LearnMode = 1;
    Screen().MouseDown(0, 760, 540);  // the learning panel's cancel button
    EXPECT_EQ(notes_.notes.back(), "");
    EXPECT_EQ(Screen().LearnMode, 1);
}

TEST_F(WarCommands, TeamMapsHaveNoAttackButtonButMoveByKey) {
    own_.map = 17050;
    WarBattle();
    Screen().CursorMode = 2;
    Screen().MouseDown(0, 650, 490);
    EXPECT_EQ(Screen().CursorMode, 2);
    Screen().HotKey('W');
    EXPECT_EQ(Screen().CursorMode, 0);
}

TEST_F(WarCommands, SkillNeedsForce) {
    WarBattle();
    Own().Force = 9;
    Screen().SkillSlots[2].ForceCost = 10;
    EXPECT_FALSE(Screen().HasForceForSkill(2));
    EXPECT_EQ(notes_.notes.back(), "内力不足,无法使用");
    Own().Force = 10;
    EXPECT_TRUE(Screen().HasForceForSkill(2));
    Screen().SkillSlots[2].Cooldown = 10;
    Screen().SkillSlots[2].LastUse = 1000;
    SetTickNow(11000);
    EXPECT_FALSE(Screen().IsSkillReady(2)) << "10,000 ms after its use";
    ClearTickNow();
}

}  // namespace
}  // namespace qc::test
