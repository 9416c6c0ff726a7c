// The battle field of a war battle under the war screen: the right press goes back to the
// own hero or watches, a click in watching mode shows the hero on the selected cell, the
// item waiting for the minimap goes with the click's band, moves wait for the screen's
// first mode, and the own art goes as the war attack or the war art request.
#include <gtest/gtest.h>

#include <string>

#include "battle/move/fight_sender.h"
#include "battle/rules/fight_command.h"
#include "battle/war/war_field_rules.h"
#include "battle/war/war_fixture.h"
#include "core/event_rule_links.h"

namespace qc::test {
namespace {

class WarField : public WarFixture {
protected:
    WarField() {
        Players({{kOwnId, 3}, {77, 5}});
        Tuvo_Warkind_19_Form& s = ShowWarkindForm();
        s.ShownSlot = s.OwnSlot = 1;
        sent_.Drain();
    }
    Tuvo_Warkind_19_Form& Screen() { return *WarkindForm(); }
};

TEST_F(WarField, TheRightPressGoesBackToTheOwnHeroThenWatches) {
    TJq_Fight& f = WarBattle();
    f.GridSize = 20;
    Screen().CursorMode = 2;
    Screen().ShownSlot = 2;
    Screen().MinimapItemSlot = 4;
    f.Cell(3, 4).MoveMark = 1;
    HandleFightClick(f, 0, 0, 1);
    EXPECT_EQ(Screen().ShownSlot, 1);
    EXPECT_EQ(Screen().MinimapItemSlot, 0);
    EXPECT_EQ(f.Cell(3, 4).MoveMark, 1) << "going back to the own hero keeps the marks";
    // Watching the own hero, or in another mode: the marks go and the screen watches.
    for (const uint8_t mode : {2, 0, 3}) {
        Screen().CursorMode = mode;
        f.Cell(3, 4).MoveMark = f.Cell(3, 4).AttackMark = f.Cell(3, 4).AreaMark = 1;
        HandleFightClick(f, 0, 0, 1);
        EXPECT_EQ(Screen().CursorMode, 2) << int(mode);
        EXPECT_EQ(f.Cell(3, 4).MoveMark + f.Cell(3, 4).AttackMark + f.Cell(3, 4).AreaMark, 0) << int(mode);
    }
}

TEST_F(WarField, WatchingShowsTheHeroOnTheSelectedCell) {
    TJq_Fight& f = WarBattle({77, 100000005});
    f.S1(1).Name = "风清扬";
    f.S1(1).CellX = 5, f.S1(1).CellY = 6;
    f.S1(2).CellX = 7, f.S1(2).CellY = 7;  // a unit: no hero
    f.SelectedCellX = 7, f.SelectedCellY = 7;
    Screen().CursorMode = 2;
    WarFieldClick(f, 300, 300);
    EXPECT_EQ(Screen().ShownSlot, 1);
    // The watched hero's effect (skill 4080 of the first maps) shows among its icons, and
    // going back to the own hero takes it off again.
    WarPlayerAt(2).Effects[1].Bytes = {1, 4080 & 0xFF, 4080 >> 8, 1, 0, 0};
    f.SelectedCellX = 5, f.SelectedCellY = 6;
    WarFieldClick(f, 300, 300);
    EXPECT_EQ(Screen().ShownSlot, 2);
    EXPECT_EQ(Screen().EffectIcons[1], 2);
    ASSERT_FALSE(notes_.notes.empty());
    EXPECT_EQ(notes_.notes.back(), "锁定观看风清扬");
    HandleFightClick(f, 0, 0, 1);
    EXPECT_EQ(Screen().ShownSlot, 1);
    EXPECT_EQ(Screen().EffectIcons[1], 0);
    // Outside the watching mode the click shows nobody.
    Screen().ShownSlot = 1;
    Screen().CursorMode = 0;
    WarFieldClick(f, 300, 300);
    EXPECT_EQ(Screen().ShownSlot, 1);
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(WarField, TheMinimapItemGoesWithTheBandOfTheClick) {
    TJq_Fight& f = WarBattle();
    WarPlayerAt(1).Items[6] = WarItemEntry{32229, 1};
    f.S1(0).CellX = 0x21, f.S1(0).CellY = 0x12;
    f.S1(0).ArtId = 412301;
    Screen().MinimapItemSlot = 6;
    WarFieldClick(f, 729 + 40, 19 + 20);  // band 21 (rows 14-25), right half: 22
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], std::string("\xD1\x06\x06\xE5\x7D\xE1\x10\x00\x00", 9));
    EXPECT_EQ(sent[1], std::string("\xD1\x07\xE1\x10\x00\x00\x1B\x10\x12\x00\x21\x00\x12\x00\x21\x00", 16));
    ASSERT_EQ(sent[2].size(), 3u);
    EXPECT_EQ(sent[2].substr(0, 2), std::string("\xD1\x0E", 2));
    const int band = static_cast<uint8_t>(sent[2][2]);
    EXPECT_TRUE(band >= 22 * 4 - 3 && band <= 22 * 4) << band;
    EXPECT_EQ(Screen().MinimapItemSlot, 0);
    // Without a waiting item a click sends nothing.
    WarFieldClick(f, 729 + 40, 19 + 20);
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(WarField, MovesWaitForTheFirstModeAndArtsGoAsWarMessages) {
    for (const uint8_t mode : {0, 1, 2, 3}) {
        Screen().CursorMode = mode;
        EXPECT_EQ(WarScreenAllowsMove(), mode == 0) << int(mode);
    }
    TJq_Fight& f = WarBattle();
    Human& own = f.S1(0);
    own.ArtId = 412301, own.ActionState = 3;
    own.TargetY = 1, own.TargetX = 2, own.AreaY = 3, own.AreaX = 4, own.Facing = 5;
    SendFightCommand(215, 0, 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x07\xE1\x10\x00\x00\x1B\x10\x01\x00\x02\x00\x03\x00\x04\x00", 16)});
    // The plain attack goes only in a war scene with the turn granted.
    own.ArtId = 801201;
    own.WarTurnReady = 1;
    SendFightCommand(215, 0, 0);
    EXPECT_TRUE(sent_.Drain().empty());
    struct WarScene : EventRuleLinks {
        bool IsInWarScene() override { return true; }
    } scene;
    ScopedLinks<EventRuleLinks> scope(EventRuleSlot(), scene);
    own.WarTurnReady = 1;
    SendFightCommand(215, 0, 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x0A\xE1\x10\x00\x00\x03\x00\x04\x00\x05", 11)});
}

}  // namespace
}  // namespace qc::test
