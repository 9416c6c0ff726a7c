// The sect war's bout chooser, its drop-down and the camp window, driven by the event
// sub-codes as the server sends them: what each view sends, keeps and refuses.
#include <gtest/gtest.h>

#include "core/game_set.h"
#include "features/events/event_fixture.h"
#include "features/events/sect_war.h"
#include "ui/qo_button.h"
#include "world/qo_man.h"

namespace qc::test {
namespace {

// One bout as sub-code 31 lists it: number, opener's id, the member counts of the three camps, and
// a status, where 1 marks a bout that has started.
ByteString WarBoutRecord(int bout, int32_t opener, int c1, int c2, int c3, int status) {
    return EvB(bout) + EvI32(opener) + EvB(c1) + EvB(c2) + EvB(c3) + EvB(status);
}

// Only ids 7, 42 and 43 exist as figures here. Names in notes and lists are looked up from such
// ids, so the tests use others, such as 99 and 999, for someone out of view.
class SectWarTest : public EventTest {
protected:
    SectWarTest() {
        MakeOwn(7, 1001, 100, 100).SetName("Own");
        MakeMan(42, 1001, 110, 100).SetName("Ann");
        MakeMan(43, 1001, 120, 100).SetName("Bob");
    }
    // The windows are reached through globals and outlive a test body. One left open would make
    // the next test's 31, 32 or 33 message do nothing, since these leave an existing window alone.
    ~SectWarTest() override {
        if (SectWarChooser() != nullptr) SectWarChooser()->Close();
        if (SectWarCampWindow() != nullptr) SectWarCampWindow()->Close();
    }
    void ClickLine(int i) {
        Tuvo_SelFamousFight_Num& c = *SectWarChooser();
        c.MouseDown(0, c.Left + 20, c.Top + 40 + 18 * i + 2);
    }
    // Counts from 1, like the bout numbers: row 3 is clicked at Top + 4 + 40 + 2 = Top + 46. The
    // drop-down must already be open, as the pointer is not checked.
    void ClickRow(int n) {
        Tuvo_RankPop& p = *SectWarBoutPopup();
        p.MouseDown(0, p.Left + 14, p.Top + 4 + 20 * (n - 1) + 2);
    }
    Tuvo_FamousFight& Camps() { return *SectWarCampWindow(); }
    // A button counts as hidden either by its flag or by a width of 0, so both are tested.
    bool Shown(const Tqo_Button* b) { return b->Visible && b->Width > 0; }

    // Must stay declared before setScope, which holds its address and has to be destroyed first.
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setScope{GameSet(), &set};
};

TEST_F(SectWarTest, TheChooserListsBoutsAndSendsOnlyValidChoices) {
    Send(50, EvB(31) + WarBoutRecord(3, 42, 1, 2, 0, 0) + WarBoutRecord(5, 43, 8, 8, 8, 1) +
                 WarBoutRecord(7, 99, 1, 0, 0, 0));
    Tuvo_SelFamousFight_Num* c = SectWarChooser();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Visible);
    EXPECT_EQ(c->BoutAt(3).OpenerName, "Ann");
    EXPECT_EQ(c->BoutAt(3).MemberCount, 3);
    EXPECT_EQ(c->BoutAt(5).MemberCount, 24);
    EXPECT_TRUE(c->BoutAt(7).OpenerName.empty());  // not in view: no opener
    // A list while the chooser exists changes nothing.
    Send(50, EvB(31) + WarBoutRecord(2, 42, 1, 0, 0, 0));
    EXPECT_TRUE(c->BoutAt(2).OpenerName.empty());

    // Line 2 on a bout without an opener: a note, nothing sent, the chooser stays.
    ClickLine(1);
    EXPECT_EQ(log.notes.back(), "尚未有人开启名门之战！");
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(SectWarChooser(), c);
    // The drop-down: a started bout is refused, any other number is taken.
    c->OpenBoutPopup();
    ASSERT_NE(SectWarBoutPopup(), nullptr);
    ClickRow(5);
    EXPECT_EQ(log.notes.back(), "该场次已开战");
    EXPECT_EQ(c->Selected, 1);
    ClickRow(9);
    EXPECT_EQ(c->Selected, 9);
    ClickRow(3);
    ClickLine(1);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(23) + EvB(3)}));
    EXPECT_EQ(SectWarChooser(), nullptr);
    EXPECT_EQ(SectWarBoutPopup(), nullptr);

    // Line 1 opens a new war.
    capture.Clear();
    // A list without records still opens the chooser.
    Send(50, EvB(31));
    ClickLine(0);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(22)}));
    EXPECT_EQ(SectWarChooser(), nullptr);
}

TEST_F(SectWarTest, ABadBoutListKeepsWhatCameBefore) {
    const uint64_t dropped = Dropped();
    // Bout 11 is refused and counted as one drop, but record 3, read before it, stays.
    Send(50, EvB(31) + WarBoutRecord(3, 42, 1, 0, 0, 0) + WarBoutRecord(11, 43, 1, 0, 0, 0));
    EXPECT_EQ(Dropped(), dropped + 1);
    ASSERT_NE(SectWarChooser(), nullptr);
    EXPECT_EQ(SectWarChooser()->BoutAt(3).OpenerName, "Ann");
}

TEST_F(SectWarTest, TheOpenerPicksTheFieldAndStartsOnlyWithOpponents) {
    set.ShortcutBar[0][0].ItemId = 58001;
    Send(50, EvB(32) + EvB(1) + EvB(4) + EvI16(120));
    ASSERT_NE(SectWarCampWindow(), nullptr);
    Tuvo_FamousFight& w = Camps();
    EXPECT_EQ(log.notes.back(), "名门之战成功开启");
    EXPECT_TRUE(w.IsOpener());
    EXPECT_EQ(w.SecondsLeft, 120);
    // Opening the bout has cleared the item put on the shortcut bar above.
    EXPECT_EQ(set.ShortcutBar[0][0].ItemId, 0);
    w.Paint();
    // The opener belongs to camp 1 from the start, so there is nothing left to join.
    EXPECT_EQ(w.ChosenCamp, 1);
    EXPECT_FALSE(Shown(w.JoinButton));
    EXPECT_FALSE(Shown(w.CampButtons[1]));
    EXPECT_TRUE(Shown(w.StartButton));

    w.FieldArrows[0]->OnClick();  // already battlefield 1
    EXPECT_TRUE(Sent().empty());
    w.FieldArrows[1]->OnClick();
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(26) + EvB(4) + EvI16(1751));
    Send(50, EvB(36) + EvI16(1751));
    EXPECT_EQ(w.Battlefield, 2);
    EXPECT_EQ(log.notes.back(), "开启人将战场变更为冰 原");

    w.StartButton->OnClick();
    EXPECT_EQ(log.notes.back(), "其他阵营人数不足");
    // Camps count from 1 in the message and from 0 in Members, so camp 2 is Members[1]. Ann is the
    // first opponent, which lets the next start succeed.
    Send(50, EvB(34) + EvB(1) + EvI32(42) + EvB(2));
    EXPECT_EQ(w.Members[1][0].Name, "Ann");
    EXPECT_EQ(log.notes.back(), "Ann已加入");
    capture.Clear();
    w.StartButton->OnClick();
    // The last byte 2 starts the bout, while 1 gives it up. The exact match also proves that
    // closing the window after a start does not send the give-up as well.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(27) + EvB(4) + EvB(2)}));
    EXPECT_EQ(SectWarCampWindow(), nullptr);
}

TEST_F(SectWarTest, JoiningViewFillsCampsAndClosesByWhatWasChosen) {
    ByteString records;
    for (int i = 0; i < 9; ++i) records += EvI32(100 + i) + EvB(2);
    Send(50, EvB(33) + EvB(6) + EvI16(90) + records);
    ASSERT_NE(SectWarCampWindow(), nullptr);
    Tuvo_FamousFight& w = Camps();
    EXPECT_EQ(w.Members[1][7].Id, 107);  // eight kept, the ninth dropped
    EXPECT_FALSE(w.IsOpener());
    // 32 and 33 leave an existing window alone.
    Send(50, EvB(32) + EvB(1) + EvB(9) + EvI16(10));
    EXPECT_EQ(w.Bout, 6);

    w.JoinButton->OnClick();
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(24) + EvB(6) + EvB(0));
    w.CampButtons[0]->OnClick();
    // Id 7 is the own role, so this answer settles the chosen camp: its button stays, the other
    // camps' and the join button go.
    Send(50, EvB(34) + EvB(1) + EvI32(7) + EvB(1));
    EXPECT_TRUE(Shown(w.CampButtons[0]));
    EXPECT_FALSE(Shown(w.CampButtons[1]));
    EXPECT_FALSE(Shown(w.CampButtons[2]));
    EXPECT_FALSE(Shown(w.JoinButton));
    Send(50, EvB(34) + EvB(2));
    EXPECT_EQ(log.notes.back(), "此阵营人数已满");

    Send(50, EvB(35) + EvI32(7));
    EXPECT_EQ(log.notes.back(), "Own已离开");
    EXPECT_EQ(w.Members[0][0].Id, 0);

    capture.Clear();
    w.LeaveButton->OnClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(25) + EvB(6)}));
    EXPECT_EQ(SectWarCampWindow(), nullptr);

    // Without a chosen camp the joiner's close sends nothing; the opener's gives the bout up.
    Send(50, EvB(33) + EvB(2) + EvI16(90));
    capture.Clear();
    Camps().Close();
    EXPECT_TRUE(Sent().empty());
    Send(50, EvB(32) + EvB(1) + EvB(3) + EvI16(90));
    // The server's closing takes the same way out as the opener's own, so the give-up request is
    // still sent.
    Send(50, EvB(37));
    EXPECT_EQ(log.notes.back(), "场次关闭");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(27) + EvB(3) + EvB(1)}));
    EXPECT_EQ(SectWarCampWindow(), nullptr);
}

TEST_F(SectWarTest, CountDownAndBlinkFollowTheTick) {
    EXPECT_EQ(Tuvo_FamousFight::FormatTimeLeft(125), "离开战时间剩余:2分5秒");
    EXPECT_EQ(Tuvo_FamousFight::FormatTimeLeft(0), "离开战时间剩余:0分0秒");
    At(1000);
    Send(50, EvB(33) + EvB(1) + EvI16(2));
    Tuvo_FamousFight& w = Camps();
    // The steps build on one another in one window. A second is taken off once over 1000 ms have
    // passed: 900 ms at tick 1900 change nothing, 1001 ms at 2001 do, and the count stops at 0.
    // The blink restarts from the current tick after 3000 ms: 3002 is only 2002 ms in, 4001 is
    // 3001 ms in.
    const struct {
        uint32_t tick;
        int32_t seconds;
        uint32_t blinkStart;
    } steps[] = {{1900, 2, 1000}, {2001, 1, 1000}, {2500, 1, 1000}, {3002, 0, 1000}, {4001, 0, 4001}, {9000, 0, 9000}};
    for (const auto& s : steps) {
        At(s.tick);
        w.Paint();
        EXPECT_EQ(w.SecondsLeft, s.seconds) << s.tick;
        EXPECT_EQ(w.BlinkStart, s.blinkStart) << s.tick;
    }
}

TEST_F(SectWarTest, OtherSectBattleNotes) {
    Send(50, EvB(40) + EvI32(43));
    Send(50, EvB(40) + EvI32(999));  // not in view: nothing
    Send(50, EvB(41));
    Send(50, EvB(46) + EvB(1));
    Send(50, EvB(46) + EvB(2));
    // Five messages give four notes, because the unknown id 999 adds none. None of them needs an
    // open window.
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Bob离开战斗", "人数不足，或不合理", "此战役上限人数已满", "此场次已开战"}));
}

}  // namespace
}  // namespace qc::test
