// Through the installed modules: the own avatar's item 27173 halves the own side's move
// range once and gives it back on taking off; other players' gear and a battle-less change
// leave the range alone; service result 101 marks the running battle's escort robber; a
// battle start closes the windows it may not keep, past a failing closer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle_fixture.h"
#include "base/errors.h"
#include "battle/equipment_changes.h"
#include "core/battle_window_closers.h"
#include "features/pets/zv_purelistform.h"
#include "ui/menu_handler.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

class StageBattleServicesTest : public BattleFixture {
protected:
    StageBattleServicesTest() {
        men_.OwnAvatarId = kOwnId;
        men_.AddMan(kOwnId);
        men_.AddMan(77);
    }
    Tqo_Man& Own() { return *men_.Find(kOwnId); }
    Tqo_Man& Other() { return *men_.Find(77); }

    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
};

TEST_F(StageBattleServicesTest, TheSlowItemHalvesOnceAndGivesTheRangeBack) {
    struct Case {
        uint8_t range, halved;
    };
    for (const Case c : {Case{5, 2}, Case{1, 1}, Case{4, 2}}) {
        TJq_Fight& f = Enter();
        f.S1(0).MoveRange = c.range;
        Other().SetWornItem(6, 27173, 0, 0);
        EXPECT_EQ(f.S1(0).MoveRange, c.range) << "another player's item";
        Own().SetWornItem(6, 27173, 0, 0);
        Own().SetWornItem(6, 27173, 0, 0);  // a second put-on halves nothing more
        EXPECT_EQ(f.S1(0).MoveRange, c.halved);
        EXPECT_EQ(SlowItem().Worn, 1);
        Own().ClearWornItem(6);
        EXPECT_EQ(f.S1(0).MoveRange, c.range);
        EXPECT_EQ(SlowItem().Worn, 0);
        EXPECT_EQ(SlowItem().RememberedRange, 0);
        jq_.LeaveFightMode();
    }
}

TEST_F(StageBattleServicesTest, WithoutABattleOnlyTheFlagChanges) {
    Own().SetWornItem(6, 27173, 0, 0);
    EXPECT_EQ(SlowItem().Worn, 1);
    EXPECT_EQ(SlowItem().RememberedRange, 0);
    // Worn before the battle: taking it off in the battle keeps the range.
    TJq_Fight& f = Enter();
    f.S1(0).MoveRange = 3;
    Own().ClearWornItem(6);
    EXPECT_EQ(f.S1(0).MoveRange, 3);
    EXPECT_EQ(SlowItem().Worn, 0);
}

TEST_F(StageBattleServicesTest, ServiceResult101MarksTheRunningBattleOnly) {
    Send(26, ByteString(1, '\x65'));  // no battle: nothing to mark
    TJq_Fight& f = Enter();
    EXPECT_EQ(f.EscortRobbery, 0);
    Send(26, ByteString(1, '\x65'));
    EXPECT_EQ(f.EscortRobbery, 1);
}

TEST_F(StageBattleServicesTest, TheBattleStartClosesWhatItMayNotKeep) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    int answers = 0;
    ASSERT_TRUE(client_.Context().TextPrompt().Prompt(0, "name", [&](bool, const ByteString&) { ++answers; }));
    Send(175, ByteString("\x01\x00\x00\x01\x02\x03\x04\x05\x06\x07", 10));  // an empty jail list
    ASSERT_NE(PureListForm(), nullptr);
    PureListForm()->SetVisible(true);
    // The test's closers leave with it: the list outlives the test's client.
    struct RestoreClosers {
        std::vector<NamedBattleWindowCloser> saved = BattleWindowClosers();
        ~RestoreClosers() { BattleWindowClosers() = saved; }
    } restore;
    int after = 0;
    std::vector<NamedBattleWindowCloser>& closers = BattleWindowClosers();
    closers.insert(closers.begin(), {"broken", [] { throw PlainError("a broken closer"); }});
    SetBattleWindowCloser("counting", [&after] { ++after; });

    jq_.CloseWindowsForBattle();
    EXPECT_FALSE(client_.Context().TextPrompt().IsOpen());
    EXPECT_EQ(answers, 0) << "the question goes unanswered";
    EXPECT_EQ(after, 1) << "a failing closer stops no other";
    EXPECT_NE(std::find(handler.HideQueue.begin(), handler.HideQueue.end(), PureListForm()), handler.HideQueue.end());
}

}  // namespace
}  // namespace qc::test
