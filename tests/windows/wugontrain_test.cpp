// The master's teaching window: the first opening's list, additions by a click on the
// left list, a level typed for a right row, Confirm's messages as exact bytes, and the
// revert when the window closes unconfirmed; the server's list and introduction.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "dialog_screen.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/mav_memo.h"
#include "ui/mav_scrollbar.h"
#include "windows/master_commands.h"
#include "windows/qo_commandform.h"
#include "windows/qo_textinputform.h"
#include "ui/qo_editor.h"
#include "windows/zil_learnrestriction.h"
#include "windows/zil_wugontrain.h"
#include "windows/zil_wugontraininfo.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Screen points of a left row and a right row (the window sits at 25, 52).
constexpr int32_t kTeachLeftX = 25 + 100;
constexpr int32_t kTeachRightX = 25 + 450;
// Rows are 21 pixels apart and the first starts 201 below the window's top; the extra 5 puts the
// click inside the row instead of on its edge. Row 1 gives 52 + 201 + 21 + 5 = 279.
int32_t TeachRowY(int32_t r) { return 52 + 201 + 21 * r + 5; }

// Swaps test objects in for the globals the windows read: role, art table, level prompt, teaching
// state. Each owner is declared ahead of the scope that refers to it, so members, destroyed in
// reverse order, drop the scope while its target still exists.
class WuGonTrainTest : public ::testing::Test {
protected:
    WuGonTrainTest() {
        context_.messageLog.Set(&notes_);
        kf_.Names = {{1203, "太极拳"}, {8003, "基本剑法"}};
        // An art's place in Skills is its id minus 8001, so this is art 8001, place 1 is 8002 and
        // place 2 is 8003.
        role_.Skills[0].Level = 41;  // 基本刀法
        role_.Skills[1].Level = 1;   // 基本枪法: not in the first list
        // The second number is the master's own level and the last the art's id: level 61 in art
        // 1203.
        role_.MartialArts[0] = {0, 61, 0, 1203};
        clock_.SetMs(100000);
    }
    // Windows go first, while the globals they may use are still in place, since members are
    // destroyed only after this body. Deleting a null pointer does nothing, so a test that already
    // closed its window needs no special case.
    ~WuGonTrainTest() override {
        delete Zil_WuGonTrain();
        delete Zil_WuGonTrainInfo();
        delete Zil_LearnRestriction();
        screen_.handler_.ProcessQueues();
    }
    // The reference holds until the window is closed and the queues are processed; after that it
    // must not be used.
    Tzil_WuGonTrain& Open() {
        Tzil_WuGonTrain& w = Tzil_WuGonTrain::Instance();
        w.Open();
        return w;
    }
    TeachState& State() { return KFTeach(); }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    SentCapture sent_;
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    // Starts each test from an empty TeachState, so lists, introduction and condition slots filled
    // by one test do not reach the next.
    ScopedGlobal<TeachState> teach_{KFTeach(), TeachState{}};
};

TEST_F(WuGonTrainTest, AnAddedArtWithATypedLevelIsConfirmedAsExactBytes) {
    Tzil_WuGonTrain& w = Open();
    ASSERT_EQ(State().TeachCount, 1);
    EXPECT_EQ(State().TeachList[0].Level, 20);  // 41 / 2
    EXPECT_EQ(w.RightBar->RowCount, 1);

    // The added row carries level 0, as the bytes sent below show: half of 1, rounded down.
    w.MouseDown(0, kTeachLeftX, TeachRowY(1));  // 基本枪法 at level 1
    ASSERT_EQ(State().TeachCount, 2);
    EXPECT_EQ(State().TeachList[1].ArtId, 8002);
    // Art 8001 is already on the right from the first fill, so the click only produces a note and
    // the count stays at 2.
    w.MouseDown(0, kTeachLeftX, TeachRowY(0));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"此武功已经列入传授栏"});
    notes_.notes.clear();

    // Without a sect: 35 is refused, 20 accepted for the level-41 art.
    w.MouseDown(0, kTeachRightX, TeachRowY(0));
    EXPECT_EQ(State().TeachList[0].Selected, 1);
    // The typed level is taken only when the first argument is true and the value is within the
    // limit: 36 leaves the level at 20, 35 replaces it, and the 21 passed with false is ignored.
    w.OnTeachLevelEntered(true, 36);
    EXPECT_EQ(State().TeachList[0].Level, 20);
    w.OnTeachLevelEntered(true, 35);
    w.OnTeachLevelEntered(false, 21);
    EXPECT_EQ(State().TeachList[0].Level, 35);

    w.Memo->Lines = {"line one", "line two"};
    sent_.Clear();
    notes_.notes.clear();
    w.Confirm();
    // The first message holds id and level pairs in list order, with no count in front. The second
    // is the memo's lines joined by CR LF, with none after the last line.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({153, 12}) + U16(8001) + U16(35) + U16(8002) + U16(0),
                                                       B({153, 13}) + "line one\r\nline two"}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你要传授的武功等级已经设定成功"});
    // The first Confirm made this state the saved one, so with nothing changed since, a second
    // sends no message.
    w.Confirm();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(State().SelfIntroduction, "line one\r\nline two");

    // Closing reverts to the last confirmed state, which now includes the typed 35 and the added
    // row, so both stay.
    w.Close();
    EXPECT_EQ(Zil_WuGonTrain(), nullptr);
    EXPECT_EQ(State().TeachList[0].Level, 35);
    EXPECT_EQ(State().TeachCount, 2);
    screen_.handler_.ProcessQueues();  // frees the window
}

TEST_F(WuGonTrainTest, ClosingUnconfirmedRevertsToTheLastConfirmedList) {
    Tzil_WuGonTrain& w = Open();
    w.SelectTab(2);
    kf_.Attributes.push_back(KFAtrRecord{});
    w.MouseDown(0, kTeachLeftX, TeachRowY(0));  // 太极拳 without a sect: refused
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你尚无门派 只能传授基本武功和自创武功"});
    // The basic arts are on tab 1 and may be taught without a sect, so this click adds a row where
    // the one on tab 2 was refused.
    w.SelectTab(1);
    w.MouseDown(0, kTeachLeftX, TeachRowY(1));
    ASSERT_EQ(State().TeachCount, 2);
    w.Close();
    EXPECT_EQ(State().TeachCount, 1);
    // The revert must also empty the slot behind the shortened list, not just lower the count.
    EXPECT_FALSE(State().TeachList[1].Occupied());
    screen_.handler_.ProcessQueues();  // frees the window
}

TEST_F(WuGonTrainTest, TheServersListAndIntroductionReplaceTheFirstFill) {
    TakeServerTeachList({{1203, 40}, {8015, 9}}, true);
    TakeServerIntroduction("hello\r\nworld");
    // Server data goes into the shared state alone; it neither needs nor creates the window, which
    // picks it up on opening.
    EXPECT_EQ(Zil_WuGonTrain(), nullptr);
    Tzil_WuGonTrain& w = Open();
    EXPECT_EQ(State().TeachCount, 2);
    EXPECT_EQ(State().TeachList[0].Name, "太极拳");
    EXPECT_EQ(State().TeachList[0].SavedLevel, 40);
    EXPECT_EQ(w.Memo->Lines, (std::vector<ByteString>{"hello", "world"}));
    EXPECT_EQ(Tzil_WuGonTrain::RowText("太极拳", 40), "太极拳" + ByteString(22, ' ') + " 40");
    // What the server sent counts as already saved, in both list and introduction, so confirming
    // it untouched sends nothing.
    w.Confirm();
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(WuGonTrainTest, AnInvitedPlayerAnswersOnceWhicheverWayTheViewCloses) {
    struct Case {
        const char* how;
        void (Tzil_WuGonTrainInfo::*press)();
        uint8_t answer;
    };
    // Closing without a choice must answer the master just as a refusal does, with 2; only Accept
    // sends 1.
    const Case cases[] = {{"close button", &Tzil_WuGonTrainInfo::Close, 2},
                          {"accept", &Tzil_WuGonTrainInfo::Accept, 1},
                          {"refuse", &Tzil_WuGonTrainInfo::Refuse, 2}};
    // The inviting master is the stage controller's teaching partner; the invited mode and
    // the sect traits end with the view.
    StageSession session;
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), &session};
    Tqo_CommandForm panel;
    ScopedGlobal<Tqo_CommandForm*> panelScope{CommandForm(), &panel};
    session.TeachingPartnerId = 4242;
    for (const Case& c : cases) {
        // Set again on each pass, because the previous close cleared both; the zeros checked below
        // then prove this pass did it.
        panel.InvitationMode = 1;
        session.SectTraitsSet = 1;
        Tzil_WuGonTrainInfo& w = Tzil_WuGonTrainInfo::Instance(true);
        w.Open("intro");
        sent_.Clear();
        (w.*c.press)();
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 17}) + I32(4242) + B(c.answer)}) << c.how;
        EXPECT_EQ(panel.InvitationMode, 0) << c.how;
        EXPECT_EQ(session.SectTraitsSet, 0) << c.how;
        EXPECT_EQ(Zil_WuGonTrainInfo(), nullptr);
        // Frees the closed view before the next pass asks for a new one.
        screen_.handler_.ProcessQueues();
    }
}

TEST_F(WuGonTrainTest, TheViewListsWhatTheApprenticeMayLearnNow) {
    TakeReceivedTeachList({{1203, 40}, {8003, 30}});
    role_.Skills[2].Level = 12;
    Tzil_WuGonTrainInfo& w = Tzil_WuGonTrainInfo::Instance(false);
    w.Open("intro");
    ASSERT_EQ(w.Learnable.size(), 2u);
    EXPECT_EQ(w.Learnable[0].Name, "太极拳");
    // Level is the player's own level, 61, and not the 40 in the received list; likewise 12 for
    // art 8003, not 30.
    EXPECT_EQ(w.Learnable[0].Level, 61);
    EXPECT_EQ(w.Learnable[1].Level, 12);
    EXPECT_EQ(w.LeftBar->RowCount, 2);
    EXPECT_EQ(w.RightBar->RowCount, 2);
    // The accept button exists only in a view made for an invitation, and Instance(false) makes
    // one without it.
    EXPECT_EQ(w.AcceptButton, nullptr);
}

TEST_F(WuGonTrainTest, LearningConditionsAreCheckedBeforeTheyAreStoredAndSent) {
    KFAtrRecord strong;
    strong.ArtId = 1203;
    strong.A = 31;
    strong.B = 1;
    strong.SkillKinds = {3, 0, 0};  // 基本剑法: editor 2
    kf_.Attributes.push_back(strong);
    role_.Skills[2].Level = 90;
    role_.Attr43 = 9000000;
    // With slot 0 held by another art, the window has to take the next free one, slot 1.
    KFTeach().LearnConditions[0].ArtId = 999;
    Tzil_LearnRestriction& w = Tzil_LearnRestriction::Instance();
    w.Open(1203, "太极拳");
    EXPECT_EQ(w.Slot, 1);
    EXPECT_EQ(w.Editors[25]->Text, "8000000");
    EXPECT_EQ(w.Editors[2]->Text, "80");

    // One below the minimum the editor was filled with; 8000000 itself passes further down.
    w.Editors[25]->SetText("7999999");
    sent_.Clear();
    w.Confirm();
    EXPECT_EQ(notes_.notes.back(),
              "依据此武功的强度系数 实战经验条件设定需大于8000000,相对应的基本武功条件设定需大于80级");
    w.Editors[25]->SetText("8000000");
    w.Editors[2]->SetText("91");  // above the master's own 90
    w.Confirm();
    EXPECT_EQ(notes_.notes.back(), "你设定基本剑法的级数不能大于自己的级数");
    // A refused Confirm must leave no trace, neither in the slot nor in a message.
    EXPECT_EQ(KFTeach().LearnConditions[1].Values[0], 0);
    EXPECT_TRUE(sent_.Drain().empty());

    // Emptied editors are left out of the message, so only the three filled next appear in it.
    for (Tqo_Editor* e : w.Editors) e->SetText("");
    w.Editors[2]->SetText("85");
    w.Editors[23]->SetText("-5");
    w.Editors[25]->SetText("8000000");
    w.Confirm();
    // After the art's id comes one entry per filled editor, in rising order: its index as a byte,
    // then its value as a signed 32-bit number, which lets -5 through.
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 14}) + I32(1203) + B(2) + I32(85) + B(23) + I32(-5) +
                                                      B(25) + I32(8000000)});
    EXPECT_EQ(notes_.notes.back(), "你要传授的武功学习条件已经设定成功");
    EXPECT_EQ(KFTeach().LearnConditions[1].Values[2], 85);

    // Moving on from editor 25 wraps round to editor 0.
    w.Current = 25;
    w.NextEditor();
    EXPECT_EQ(w.Current, 0);
    w.TrackEditorUnderMouse(290 + 5, 86 + 33 * 2 + 5);  // editor 9
    EXPECT_EQ(w.Current, 9);
}

TEST_F(WuGonTrainTest, TheTaughtArtListOpensConditionsForAnArtButNotForABasicArt) {
    TakeServerTeachList({{8001, 20}, {1203, 40}}, true);
    // Choices count from 1: choice 1 is the basic art 8001, which gets a note and no window, and
    // choice 2 is 1203.
    ChooseTeachConditionArt(1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"基本武功学习条件比照系统设定"});
    EXPECT_EQ(Zil_LearnRestriction(), nullptr);
    ChooseTeachConditionArt(2);
    ASSERT_NE(Zil_LearnRestriction(), nullptr);
    EXPECT_EQ(Zil_LearnRestriction()->ArtId, 1203);
    EXPECT_EQ(Zil_LearnRestriction()->ArtName, "太极拳");
}

TEST(MasterLearningMaps, HomesAndTownInteriorsOnly) {
    struct Case {
        int32_t map;
        bool allowed;
    };
    // The pairs 3319 and 3320, and 24999 and 25000, pin both ends of a range: 3320 and 24999 are
    // allowed, their outer neighbours are not.
    for (const Case c : {Case{3320, true}, Case{24999, true}, Case{23000, true}, Case{1309, true}, Case{3319, false},
                         Case{25000, false}, Case{8119, false}, Case{8125, false}})
        EXPECT_EQ(IsMasterLearningMap(c.map), c.allowed) << c.map;
}

// With all 16 slots holding other arts the art gets no slot: its conditions are still
// checked and sent, but no other art's slot takes them, and release frees nothing.
TEST_F(WuGonTrainTest, AllSixteenConditionSlotsTakenSendsTheConditionsAndKeepsThemNowhere) {
    for (auto& slot : KFTeach().LearnConditions) slot.ArtId = 999;
    role_.Skills[0].Level = 41;
    Tzil_LearnRestriction& w = Tzil_LearnRestriction::Instance();
    w.Open(1203, "太极拳");
    EXPECT_EQ(Zil_LearnRestriction(), &w);
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Slot, -1);
    EXPECT_TRUE(notes_.notes.empty());
    for (Tqo_Editor* e : w.Editors) e->SetText("");
    w.Editors[0]->SetText("30");
    sent_.Clear();
    w.Confirm();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 14}) + I32(1203) + B(0) + I32(30)});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你要传授的武功学习条件已经设定成功"});
    // Slot is -1 here, so releasing must not use it as an index into the slots.
    w.ReleaseSlot();
    for (const auto& slot : KFTeach().LearnConditions) {
        EXPECT_EQ(slot.ArtId, 999);
        // A 30 here would mean editor 0's value had been written into another art's slot.
        EXPECT_EQ(slot.Values[0], 0);
    }
}

}  // namespace
}  // namespace qc::test
