// The organisation windows: how the officer view, the rules window and its editor, the
// rank dialog, the invitation and the member list read what the server sends (also cut
// short), lay it out, answer their openers, send their requests and free themselves
// after the click that closes them.
#include "windows/qo_orgforms.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/menu_handler.h"
#include "ui/mav_memo.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

constexpr int32_t kOrgFormsOwn = 4321;
constexpr uint16_t kOrgFormsOrg = 12;

// Builds one record as a length byte, the name, the rank byte, then a length byte and the hint.
// Entry("Dee", 9, "") gives 3, "Dee", 9, 0. Each length has to fit one byte, so a text over 255
// bytes would carry a wrapped length.
ByteString Entry(const ByteString& name, uint8_t rank, const ByteString& hint) {
    return B(static_cast<uint8_t>(name.size())) + name + B(rank) + B(static_cast<uint8_t>(hint.size())) + hint;
}

// An empty text still takes two bytes, the rule's number and a zero length.
ByteString RuleRecord(uint8_t n, const ByteString& text) { return B(n) + B(static_cast<uint8_t>(text.size())) + text; }

// A member's record has the layout of an officer's, with the title where the hint stands.
ByteString Member(const ByteString& name, uint8_t rank, const ByteString& title) { return Entry(name, rank, title); }

// Fixture with its own handler, role and organisation table behind the globals the windows use.
// Each scope is declared after the object it installs, so it is undone before that object is
// destroyed.
class OrgFormsTest : public WorldTest {
protected:
    OrgFormsTest() {
        context.messageLog.Set(&log);
        role.SetCharacterId(kOrgFormsOwn);
        role.SetOrgId(kOrgFormsOrg);
        gangs.AddGang(kOrgFormsOrg);
        org = gangs.Find(kOrgFormsOrg);
        org->Name = "Gang";
    }
    // The destructor's body runs before any member goes, so windows a test left open are freed
    // while the handler and the role still exist.
    ~OrgFormsTest() override { FreeOrgWindows(); }
    // Writes officer slot 0 each time, so a later call replaces the own grade and adds no second
    // officer.
    void OwnRank(int32_t grade) { org->Officers[0] = {kOrgFormsOwn, grade}; }
    // The answers a window gave, as "1:text" or "0:text".
    OrgAnswer Recorder() {
        // The callback holds the fixture's pointer and only appends. A refusal without text is
        // therefore recorded as "0:", while no call at all leaves the list empty.
        return [this](bool ok, const ByteString& text) { answers.push_back((ok ? "1:" : "0:") + text); };
    }
    // The end of the tick: queued windows are hidden and freed.
    void EndTick() { handler.ProcessQueues(); }
    // Adds the id to the directory if it is new, so that a click on this name in the member list
    // can find a player.
    Tqo_Player& Name(int32_t id, const char* name) {
        Tqo_Player& p = *players->GetPlayer(players->IndexOrAdd(id));
        p.SetName(name);
        return p;
    }

    NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    SentCapture capture;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangScope{OrgManager(), &gangs};
    Tqo_Organization* org = nullptr;
    std::vector<ByteString> answers;
};

TEST(OrgFormTextTest, CentringAndCuttingNeverSplitACharacter) {
    // The offset is half the space left at 8 pixels a byte: (140 - 4 * 8) / 2 = 54. Eighteen bytes
    // fill 144 pixels exactly, and seventeen leave 8, hence 4.
    EXPECT_EQ(CentreOffset(4, 140), 54);
    EXPECT_EQ(CentreOffset(18, 144), 0);
    EXPECT_EQ(CentreOffset(17, 144), 4);
    const ByteString lead = "\xB0\xA1";  // one two-byte character
    struct Case {
        ByteString text;
        ByteString line1, line2;
    };
    const ByteString a47(47, 'a'), a48(48, 'a'), a60(60, 'a');
    const std::vector<Case> cases{
        {"3." + a47, "3." + a47, ""},                                       // 49 bytes: one line
        {"3." + a48, "3." + a47, "a"},                                      // 50 bytes: cut after byte 49
        {"3." + ByteString(46, 'a') + lead + "bc", "3." + ByteString(46, 'a') + lead, "bc"},  // byte 49 leads
        {ByteString(120, 'x'), ByteString(49, 'x'), ByteString(50, 'x')},   // the rest past 99 bytes is dropped
    };
    for (const Case& c : cases) {
        const auto [line1, line2] = SplitRuleLines(c.text);
        EXPECT_EQ(line1, c.line1) << c.text;
        EXPECT_EQ(line2, c.line2) << c.text;
    }
    // The cut normally falls one byte before the limit, at 29. Here byte 29 leads a pair, so the
    // cut moves to 30 to keep its second byte, and a text shorter than the limit is taken whole.
    EXPECT_EQ(CutBeforeLimit(ByteString(28, 'a') + lead + "b", 30), 30u);
    EXPECT_EQ(CutBeforeLimit(a60, 30), 29u);
    EXPECT_EQ(CutBeforeLimit("ab", 30), 2u);
}

TEST_F(OrgFormsTest, OfficerViewPadsNamesPlacesFiguresAndFillsRankGroups) {
    OwnRank(1);
    const ByteString entries = Entry("Anna", 2, "hintA") + Entry(ByteString(15, 'b'), 2, "") +
                               Entry(ByteString(16, 'c'), 3, "hc") + Entry("Dee", 9, "");
    // The last record promises a three-byte name but brings two bytes, so it must be dropped
    // without losing the four before it.
    ASSERT_TRUE(OpenOrgRankView(7, 1234567, 42, entries + B(3) + "Ed", Recorder()));
    Tqo_ViewOrgRankForm& view = *ViewOrgRankForm();
    ASSERT_EQ(view.Entries.size(), 4u);  // the cut fifth entry ends the list
    // Names are padded on the left towards 16 bytes, by half the missing bytes rounded up: six
    // blanks for 4 bytes, one for 15, none for 16.
    EXPECT_EQ(view.Entries[0].Name, "      Anna");
    EXPECT_EQ(view.Entries[1].Name, " " + ByteString(15, 'b'));
    EXPECT_EQ(view.Entries[2].Name, ByteString(16, 'c'));
    // The figures are aligned right on x = 615 at 8 pixels a digit: 615 - 8 for "7", 615 - 56 for
    // "1234567" and 615 - 16 for "42".
    EXPECT_EQ(view.FigureLabels[0]->Left, 607);
    EXPECT_EQ(view.FigureLabels[1]->Left, 559);
    EXPECT_EQ(view.FigureLabels[2]->Left, 599);
    // "Gang" is centred in 144 pixels from x = 266, which gives (144 - 32) / 2 = 56.
    EXPECT_EQ(view.NameLabel->Left, 266 + 56);
    EXPECT_EQ(handler.ModalWindow, &view);
    view.Paint();
    // Painting fills the labels by rank group. Without a rank 1 officer label 0 stays empty, the
    // two of rank 2 take labels 1 and 2, and rank 3 starts at label 3. Dee's rank 9 has no group,
    // so her entry is kept in the list but shown nowhere.
    EXPECT_TRUE(view.OfficerLabels[0]->Caption.empty());
    EXPECT_EQ(view.OfficerLabels[1]->Caption, "      Anna");
    EXPECT_EQ(view.OfficerLabels[1]->Hint, "hintA");
    EXPECT_EQ(view.OfficerLabels[2]->Caption, " " + ByteString(15, 'b'));
    EXPECT_EQ(view.OfficerLabels[3]->Caption, ByteString(16, 'c'));
    for (size_t i = 4; i < 15; ++i) EXPECT_TRUE(view.OfficerLabels[i]->Caption.empty()) << i;
    // One view at a time.
    EXPECT_FALSE(OpenOrgRankView(1, 1, 1, entries, Recorder()));
}

TEST_F(OrgFormsTest, OfficerViewAsksForTheHolyBeastOfAHeldHeadquartersOnce) {
    // Two places are held on purpose: the view must still send a single 155/33 request.
    gangs.OrgRanking[3] = kOrgFormsOrg;
    gangs.OrgRanking[5] = kOrgFormsOrg;
    ASSERT_TRUE(OpenOrgRankView(0, 0, 0, "", Recorder()));
    EXPECT_TRUE(ViewOrgRankForm()->HolyBeast);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({155, 33})}));
    ViewOrgRankForm()->CloseClick();
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({36, 5, 1})}));
    EndTick();
    gangs.OrgRanking = {};
    // With no place held, opening the view sends nothing, so the request depends on the ranking
    // table and not on the opening itself.
    ASSERT_TRUE(OpenOrgRankView(0, 0, 0, "", Recorder()));
    EXPECT_FALSE(ViewOrgRankForm()->HolyBeast);
    EXPECT_TRUE(capture.Drain().empty());
}

TEST_F(OrgFormsTest, OfficerViewButtonsAnswerCloseAndFreeTheView) {
    // One button press: the own grade, the handler to call, the answer expected, whether the
    // window notice 36/5/1 goes out, and the notes logged. Going on to the rules is the case that
    // sends no notice.
    struct Case {
        int32_t grade;
        void (Tqo_ViewOrgRankForm::*click)();
        ByteString answer;
        bool notice;
        std::vector<ByteString> notes;
    };
    const std::vector<Case> cases{
        {1, &Tqo_ViewOrgRankForm::ViewRulesClick, "1:ViewRule", false, {}},
        {1, &Tqo_ViewOrgRankForm::ChangeRankClick, "1:ChangeRank", true, {}},
        {2, &Tqo_ViewOrgRankForm::ChangeRankClick, "0:", true, {"第一位阶才能修改"}},
        {1, &Tqo_ViewOrgRankForm::CloseClick, "0:", true, {}},
    };
    for (const Case& c : cases) {
        OwnRank(c.grade);
        answers.clear();
        log.notes.clear();
        ASSERT_TRUE(OpenOrgRankView(0, 0, 0, "", Recorder()));
        // The pointer is kept because the global is cleared by the click itself, while the window
        // stays registered until the queues run.
        Tqo_ViewOrgRankForm* view = ViewOrgRankForm();
        (view->*c.click)();
        EXPECT_EQ(ViewOrgRankForm(), nullptr);  // the next message opens a new view
        EXPECT_EQ(answers, std::vector<ByteString>{c.answer});
        EXPECT_EQ(log.notes, c.notes);
        EXPECT_EQ(capture.Drain(), c.notice ? std::vector<ByteString>{B({36, 5, 1})} : std::vector<ByteString>{});
        EXPECT_FALSE(handler.ModalFlag);
        EndTick();
        // The window is freed by now, so only its address is looked up and nothing is read through
        // it.
        EXPECT_FALSE(handler.IsRegistered(view));
    }
}

TEST_F(OrgFormsTest, RulesFillEveryNumberAndIgnoreBadRecords) {
    OwnRank(1);
    // Numbers 0 and 16 lie outside the fifteen rules and are skipped without stopping the reading.
    // The final record, rule 5, claims nine bytes but has three, so rule 5 stays empty.
    const ByteString rules = RuleRecord(3, "keep") + RuleRecord(0, "zero") + RuleRecord(16, "big") +
                             RuleRecord(12, ByteString(60, 'r')) + B({5, 9}) + "cut";
    ASSERT_TRUE(OpenOrgRules(rules, Recorder()));
    Tqo_OrgRuleForm& w = *OrgRuleForm();
    EXPECT_TRUE(w.FirstRank);
    EXPECT_EQ(w.Rules[2].first, "3.keep");
    // The number and its dot count towards the first line: "12." and 46 of the 60 bytes make 49,
    // and the other 14 go to the second line.
    EXPECT_EQ(w.Rules[11].first, "12." + ByteString(46, 'r'));
    EXPECT_EQ(w.Rules[11].second, ByteString(14, 'r'));
    for (size_t i : {0u, 4u, 14u}) {
        EXPECT_EQ(w.Rules[i].first, std::to_string(i + 1) + ".");
        EXPECT_TRUE(w.Rules[i].second.empty());
    }
    EXPECT_FALSE(OpenOrgRules("", Recorder()));
    // Empty rules show the "org015" row picture, filled ones "org014".
    w.Draw(handler);
    EXPECT_EQ(w.RowButtons[2]->Picture, MenuPictureIndex("org014"));
    EXPECT_EQ(w.RowButtons[0]->Picture, MenuPictureIndex("org015"));
    EXPECT_FALSE(w.PrevButton->Visible);
    EXPECT_TRUE(w.NextButton->Visible);
    w.PageDown();
    w.PageDown();
    // A page holds five rules and both bounds are inclusive. Two steps down from 1-5 reach 11-15,
    // and one step up gives 6-10.
    EXPECT_EQ(std::make_pair(w.First, w.Last), std::make_pair(uint8_t{11}, uint8_t{15}));
    w.PageUp();
    EXPECT_EQ(std::make_pair(w.First, w.Last), std::make_pair(uint8_t{6}, uint8_t{10}));
}

TEST_F(OrgFormsTest, AnUnchangedEditSendsNothingAndAChangedOneSendsAllFifteen) {
    OwnRank(1);
    ASSERT_TRUE(OpenOrgRules(RuleRecord(2, "two"), Recorder()));
    Tqo_OrgRuleForm* w = OrgRuleForm();
    // The edited text comes back with its number in front, so "2.two" equals the stored rule and
    // is no change. The cancelled edit after it is ignored although its text differs.
    w->RuleEdited(true, "2.two");
    EXPECT_FALSE(w->Changed);
    w->RuleEdited(false, "2.other");
    EXPECT_FALSE(w->Changed);
    w->CloseClick();
    EXPECT_TRUE(capture.Drain() == std::vector<ByteString>{B({36, 5, 1})});
    EXPECT_EQ(answers, std::vector<ByteString>{"0:"});
    EndTick();

    // The message is 70 followed by all fifteen rules in order, the untouched ones with length
    // zero. The "2." in front of the edited text is not sent.
    ByteString expected = B(70);
    for (int n = 1; n <= 15; ++n) expected += n == 2 ? RuleRecord(2, "new") : RuleRecord(static_cast<uint8_t>(n), "");
    // Closing and the ranks button both send the changed rules (the ranks button also
    // when the rate check would refuse a request now).
    for (auto click : {&Tqo_OrgRuleForm::CloseClick, &Tqo_OrgRuleForm::ViewRanksClick}) {
        ASSERT_TRUE(OpenOrgRules(RuleRecord(2, "two"), Recorder()));
        w = OrgRuleForm();
        w->RuleEdited(true, "2.new");
        EXPECT_TRUE(w->Changed);
        (w->*click)();
        // The order matters: the rules go out before the notice that the window closed.
        EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{expected, B({36, 5, 1})}));
        EndTick();
    }
}

TEST_F(OrgFormsTest, EditButtonOfAMemberBelowTheFirstRankClosesWithoutAnswer) {
    OwnRank(2);
    ASSERT_TRUE(OpenOrgRules("", Recorder()));
    // Unlike the officer view's rank button, which answers "0:" in this case, this button closes
    // the window without calling the recorder.
    OrgRuleForm()->EditClick();
    EXPECT_EQ(OrgRuleForm(), nullptr);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"第一位阶才能修改"});
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({36, 5, 1})});
    EndTick();
    OwnRank(1);
    ASSERT_TRUE(OpenOrgRules("", Recorder()));
    OrgRuleForm()->EditClick();
    EXPECT_TRUE(OrgRuleForm()->EditFlag);
}

TEST_F(OrgFormsTest, RuleEditorCutsTheBodyIntoMemoLinesAndJoinsThemTrimmed) {
    OwnRank(1);
    struct Case {
        size_t bodyBytes;
        size_t lines;
    };
    // Thirty bytes still fit one memo line and one byte more starts a second. The number before
    // the dot is kept apart from the body, and editing begins on the last line.
    for (const Case& c : std::vector<Case>{{30, 1}, {31, 2}, {61, 3}}) {
        Tqo_EditOrgRule editor(0);
        editor.EditRule("7." + ByteString(c.bodyBytes, 'm'), Recorder(), nullptr);
        EXPECT_EQ(editor.RuleNumber, "7");
        EXPECT_EQ(editor.Memo->Lines.size(), c.lines) << c.bodyBytes;
        EXPECT_EQ(editor.Memo->LineIndex, static_cast<int32_t>(c.lines) - 1);
    }
    Tqo_EditOrgRule editor(0);
    editor.EditRule("7.", Recorder(), nullptr);
    editor.Memo->Lines = {" a b ", ByteString(120, 'z')};
    editor.Memo->LineIndex = 0;
    editor.Memo->CurrentLine = "  x  ";
    editor.OkClick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "1:7.x" + ByteString(97, 'z'));
    // Dragged off the screen it comes back to the edge.
    editor.MouseDown(0, 300, 300);
    // The drag asks for 606 pixels to the right and none down, so only Left is limited.
    editor.MouseDrag(0, 906, 300);
    editor.MouseUp(0, 906, 300);
    EXPECT_EQ(editor.Left, 780);
    EXPECT_EQ(editor.Top, 209);
}

TEST_F(OrgFormsTest, RankDialogAnswersTheTrimmedNameWithItsLength) {
    for (uint8_t mode : {uint8_t{1}, uint8_t{2}}) {
        answers.clear();
        ASSERT_TRUE(AskOrgRank(mode, Recorder()));
        Tqo_OrgRankForm* dialog = OrgRankForm();
        EXPECT_EQ(handler.ModalWindow, dialog);
        EXPECT_EQ(handler.Focused, dialog->NameEditor);
        // Mode 1 takes up to ten characters in the second field, mode 2 a single one, with a list
        // button to choose it.
        EXPECT_EQ(dialog->SecondEditor->MaxLength, mode == 1 ? 10 : 1);
        EXPECT_EQ(dialog->RankListButton != nullptr, mode == 2);
        dialog->NameEditor->SetText(" abc ");
        dialog->SecondEditor->SetText("3");
        dialog->OkClick();
        // The answer is the trimmed name's length, the separator "@#@", the name and then the
        // second field. The first 3 counts "abc" and the last 3 is the typed text.
        EXPECT_EQ(answers, std::vector<ByteString>{"1:3@#@abc3"});
        // Both modes free the dialog after the click.
        EXPECT_EQ(OrgRankForm(), nullptr);
        EndTick();
        EXPECT_FALSE(handler.IsRegistered(dialog));
    }
    ASSERT_TRUE(AskOrgRank(2, Recorder()));
    Tqo_OrgRankForm* dialog = OrgRankForm();
    // Empty fields still give a well-formed answer, with length 0 and nothing after the separator.
    EXPECT_EQ(dialog->AnswerText(), "0@#@");
    // The third row of the list writes rank 4; between the rows nothing is chosen.
    dialog->RankList->MouseDown(0, 440 + 20, 280 + 8 + 36 + 5);
    EXPECT_EQ(dialog->SecondEditor->Text, "4");
    // Rows are 18 pixels apart but react on less than that: 14 pixels into the second row hits
    // nothing, so the earlier choice stays.
    dialog->RankList->MouseDown(0, 440 + 20, 280 + 8 + 18 + 14);
    EXPECT_EQ(dialog->RankList->Tag, 4);
    dialog->CancelClick();
    EXPECT_EQ(answers.back(), "0:");
    EXPECT_FALSE(AskOrgRank(3, Recorder()));
}

TEST_F(OrgFormsTest, InvitationReadsItsRecordBoundedAndAnswersWithTheInviter) {
    // The name's field is a length byte and 20 bytes, padded with zeros. Each of the fifteen
    // officers after it takes a length byte and 16 bytes.
    ByteString record = B(4) + "Clan" + ByteString(16, '\0');
    record += B(40) + "Boss" + ByteString(12, 'q');  // a length past its 16-byte field
    record += ByteString(14 * 17, '\0');
    // The figures do not lie in the order of their names: one, then three, then the 64-bit figure
    // two, low byte first.
    record += I32(-5) + I32(77) + ByteString("\x01\x00\x00\x00\x01\x00\x00\x00", 8);
    record += RuleRecord(1, "r1").substr(1) + ByteString(100 - 2, '\0');
    // Checks the test's own record: 21 + 15 * 17 + 4 + 4 + 8 = 292 bytes up to the rules, then one
    // rule of a length byte and 100 bytes.
    ASSERT_EQ(record.size(), 292u + 101u);
    ASSERT_TRUE(OpenOrgInvitation("Ann@#@" + record, Recorder()));
    Tqo_AskJoinOrgForm& w = *AskJoinOrgForm();
    EXPECT_EQ(w.Inviter, "Ann");
    EXPECT_EQ(w.OrgName(), "Clan");
    // The claimed length of 40 is limited to the 16-byte field, so the name does not run into the
    // next officer.
    EXPECT_EQ(w.OfficerName(1), "Boss" + ByteString(12, 'q'));
    EXPECT_EQ(w.FigureOne(), -5);
    EXPECT_EQ(w.FigureThree(), 77);
    EXPECT_EQ(w.FigureTwo(), 0x100000001LL);
    EXPECT_EQ(w.Rule(1), "r1");
    EXPECT_EQ(w.Rule(4), "");  // past the bytes that came
    // Paging stops at rule 15 and at rule 1 and does not wrap round.
    for (int i = 0; i < 20; ++i) w.NextRule();
    EXPECT_EQ(w.CurrentRule, 15);
    for (int i = 0; i < 20; ++i) w.PrevRule();
    EXPECT_EQ(w.CurrentRule, 1);
    EXPECT_FALSE(OpenOrgInvitation("Bob@#@", Recorder()));
    w.RefuseClick();
    EXPECT_EQ(answers, std::vector<ByteString>{"0:Ann"});
    EXPECT_EQ(AskJoinOrgForm(), nullptr);
    EndTick();
    // An invitation with no record after the separator still opens and can be answered, because
    // the inviter's name comes from the text before it.
    ASSERT_TRUE(OpenOrgInvitation("Bob@#@", Recorder()));
    AskJoinOrgForm()->AcceptClick();
    EXPECT_EQ(answers.back(), "1:Bob");
}

TEST_F(OrgFormsTest, MemberListPagesByNineAndClosesOnAnotherMembersName) {
    struct Case {
        int count;
        int pages;
        bool next;
    };
    for (const Case& c : std::vector<Case>{{0, 0, false}, {9, 1, false}, {10, 2, true}}) {
        ByteString payload;
        for (int i = 0; i < c.count; ++i) payload += Member("m" + std::to_string(i), 3, "t");
        ASSERT_TRUE(OpenOrgMembersOnline(payload + B(2) + "x"));  // the cut record ends the list
        Tqo_OrgManOnLine& w = *OrgManOnLine();
        EXPECT_EQ(static_cast<int>(w.Names.size()), c.count);
        EXPECT_EQ(w.PageCount, c.pages);
        // LastRow is inclusive, so an empty list gives -1 and a full page 8.
        EXPECT_EQ(w.LastRow, std::min(c.count, 9) - 1);
        EXPECT_FALSE(w.PrevButton->Visible);
        EXPECT_EQ(w.NextButton->Visible, c.next);
        if (c.next) {
            w.NextPage();
            // Ten members leave one row, index 9, for the second page.
            EXPECT_EQ(std::make_pair(w.FirstRow, w.LastRow), std::make_pair(9, 9));
            EXPECT_TRUE(w.PrevButton->Visible);
            EXPECT_FALSE(w.NextButton->Visible);
            w.PrevPage();
            EXPECT_EQ(std::make_pair(w.FirstRow, w.LastRow), std::make_pair(0, 8));
        }
        w.CloseClick();
        EndTick();
    }
    // The own name is put in the directory too, so the click on it is ignored for being the own
    // one and not for being unknown.
    Name(kOrgFormsOwn, "Me");
    Name(7, "Ann");
    ASSERT_TRUE(OpenOrgMembersOnline(Member("Me", 1, "") + Member("Ghost", 2, "") + Member("Ann", 3, "")));
    Tqo_OrgManOnLine* w = OrgManOnLine();
    const int32_t x = w->Left + 100;
    w->MouseDown(0, x, w->Top + 105 + 4);  // own name
    w->MouseDown(0, x, w->Top + 125 + 4);  // not in the directory
    EXPECT_EQ(OrgManOnLine(), w);
    // Rows are 20 pixels apart, and 17 pixels into the third one is already outside its hit area.
    EXPECT_EQ(w->RowAt(x, w->Top + 145 + 17), -1);
    w->MouseDown(0, x, w->Top + 145);
    EXPECT_EQ(OrgManOnLine(), nullptr);
}

}  // namespace
}  // namespace qc::test
