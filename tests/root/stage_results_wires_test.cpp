// The stage controller's answers to the player's mail, jobs, organisation, status, pill,
// partner and game-master requests, through the real composition root: each record goes
// through the client's registry with the core and game windows made as the main window
// makes them, and what the player sees is checked in the window that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player_inspection.h"
#include "app/qo_newroleform.h"
#include "app/qo_stagectrl.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/util/locale_flag.h"
#include "features/economy/economy_module.h"
#include "features/economy/job_handles.h"
#include "features/economy/rud_mail.h"
#include "features/economy/rud_mail_forms.h"
#include "features/economy/vy_bodyguard_forms.h"
#include "features/economy/vy_bodyguard_list.h"
#include "features/economy/vy_postoffice.h"
#include "features/growth/vy_gmlists.h"
#include "features/growth/vy_transmigration.h"
#include "features/sects/mav_myfactionform.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "base/byte_io.h"
#include "engine/archive/data_root.h"
#include "support/bytes.h"
#include "support/effect_table_writer.h"
#include "support/temp_dir.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/b_widgets.h"
#include "ui/menu_handler.h"
#include "ui/rud_memo.h"
#include "ui/ui_core.h"
#include "windows/helper_form.h"
#include "windows/helper_pages.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_orgforms.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

constexpr int32_t kResultsOwn = 5200;
constexpr int32_t kResultsAnn = 5300;

// The built client with its core and game windows, an own character (kResultsOwn) and one other
// player, Ann (kResultsAnn), in view and in the player directory.
class StageResultsWires : public ::testing::Test {
protected:
    StageResultsWires() {
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        role_.CharacterId = kResultsOwn;
        men_.OwnAvatarId = kResultsOwn;
        men_.AddMan(kResultsOwn);
        men_.GetMan(men_.AddMan(kResultsAnn))->SetName("Ann");
        players_.GetPlayer(players_.IndexOrAdd(kResultsAnn))->SetName("Ann");
        scene_.CurrentMapId = 1000;
    }
    ~StageResultsWires() override {
        for (MailPurpose p : {MailPurpose::Ordinary, MailPurpose::Organisation, MailPurpose::Sect, MailPurpose::Confession})
            CloseAndFreeLater(MailComposeForm(p));
        CloseAndFreeLater(ListMailForm());
        CloseAndFreeLater(ReadMailForm());
        if (MyFactionForm() != nullptr) MyFactionForm()->Close();
        client_.Context().Module<EconomyModule>().EscortJob.reset();
        client_.Context().Module<EconomyModule>().PostOfficeJob.reset();
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
    }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }
    MailBox& Mail() { return client_.Context().Module<EconomyModule>().Mail(); }
    EconomyModule& Jobs() { return client_.Context().Module<EconomyModule>(); }
    bool Shown(const Tqo_Form* w) const {
        return w != nullptr && w->Visible && MenuHandler()->IsRegistered(const_cast<Tqo_Form*>(w));
    }
    // The map's NPC service `number` (an effect of kind 19), as a touched NPC runs it.
    void NpcService(int32_t number) {
        TRud_Effect service;
        service.Kind = 19;
        service.Param = number;
        RunNpcService(scene_, service, TTouchRecord{});
        MenuHandler()->ProcessQueues();
    }

    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    // The mail windows start unmade, whatever an earlier test left in their variables.
    ScopedGlobal<TRud_ListMailForm*> listMail_{ListMailForm(), nullptr};
    ScopedGlobal<TRud_ReadMailForm*> readMail_{ReadMailForm(), nullptr};
    ScopedGlobal<TRud_EditMailForm*> sectMail_{MailComposeForm(MailPurpose::Sect), nullptr};
    ScopedGlobal<Tqo_AskJoinOrgForm*> invitation_{AskJoinOrgForm(), nullptr};
    ScopedGlobal<Tqo_OrgManOnLine*> online_{OrgManOnLine(), nullptr};
    ScopedGlobal<Tqo_ViewOrgRankForm*> ranks_{ViewOrgRankForm(), nullptr};
    ScopedGlobal<Tqo_OrgRuleForm*> rules_{OrgRuleForm(), nullptr};
};

ByteString I64(int64_t v) { return I32(static_cast<int32_t>(v & 0xFFFFFFFF)) + I32(static_cast<int32_t>(v >> 32)); }
ByteString Subject(const ByteString& s) { return s + ByteString(30 - s.size(), ' '); }
ByteString ContentEntry(const ByteString& sender, const ByteString& subject, const ByteString& body) {
    return B(static_cast<uint8_t>(sender.size())) + sender + B(static_cast<uint8_t>(30 + body.size())) + Subject(subject) + body;
}
ByteString ListEntry(const ByteString& sender, uint8_t read, const ByteString& subject) {
    return B(static_cast<uint8_t>(sender.size())) + sender + B(read) + Subject(subject);
}

// The mail bird on the control bar follows the notices: a customer-service mail is named,
// a sender id with its top bit set is an ordinary sender (no name, the mail waits), sender
// 0 carries the state itself. The content opens the reading window with the first body;
// a list that arrives while it is the current mail window (even after it closed) is kept,
// not shown.
TEST_F(StageResultsWires, MailNoticesDriveTheBirdAndTheContentOpensTheReadingWindow) {
    ASSERT_NE(ControlForm(), nullptr);
    Tqo_BirdButton& bird = *ControlForm()->Bird;
    Server(63, I32(100000005) + B(1));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"客服中心 GM5寄信给你"});
    EXPECT_EQ(bird.NewMail, 1);
    Server(63, I32(0) + B(0));
    EXPECT_EQ(bird.NewMail, 0);
    Mail().AllRead = true;
    Server(63, I32(-5) + B(1));
    EXPECT_EQ(bird.NewMail, 1);
    EXPECT_FALSE(Mail().AllRead);
    EXPECT_TRUE(Notes().empty());

    Server(70, ContentEntry("Ann", "Hello", "first body") + ContentEntry("Bo", "Again", "second"));
    ASSERT_TRUE(Shown(ReadMailForm()));
    EXPECT_EQ(ReadMailForm()->BodyMemo->Lines, std::vector<ByteString>{"first body"});
    EXPECT_EQ(MailWindowState(client_.Context()), 2);
    Server(62, ListEntry("Ann", 1, "a") + ListEntry("Bo", 0, "b"));
    EXPECT_EQ(Mail().ListState.Count(), 2);
    EXPECT_EQ(ListMailForm(), nullptr);
    EXPECT_EQ(MailWindowState(client_.Context()), 2);
    // Closing the reading window leaves the state as it is: the list stays kept only.
    ReadMailForm()->CloseClick();
    MenuHandler()->ProcessQueues();
    Server(62, ListEntry("Ann", 1, "a"));
    EXPECT_EQ(ListMailForm(), nullptr);
    EXPECT_EQ(Mail().ListState.Count(), 1);
    EXPECT_EQ(MailWindowState(client_.Context()), 2);
}

// The sect head's mail to every member: the sect window asks first; Cancel writes
// nothing, OK opens the sect's compose window addressed to all members and locked.
TEST_F(StageResultsWires, TheSectHeadsMailToAllMembersIsAskedBeforeItsWindowOpens) {
    role_.SetFactionId(300);
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal(FactionManager(), &sects);
    ByteString table = B({1, 0}) + I32(kResultsOwn) + B({0x2C, 0x01, 4}) + ByteString("Lotus\0\0\0", 8);
    for (int place = 0; place < 8; ++place) table += I32(0);
    Server(67, table);
    ASSERT_TRUE(sects.IsFactionHead(300, kResultsOwn));
    const ByteString question = "寄信给全门派人员，每人每封信需花费门派的钱一百两，确定要寄给全门派人员吗？";
    for (bool ok : {false, true}) {
        OpenSectCommandWindow();
        ASSERT_NE(MyFactionForm(), nullptr);
        TMav_MyFactionForm& w = *MyFactionForm();
        w.MouseDown(0, w.Left + 140, w.Top + 70);   // the second tab's label
        w.MouseDown(0, w.Left + 180, w.Top + 105);  // its second button: 202
        MenuHandler()->ProcessQueues();
        ASSERT_TRUE(OKCancelForm()->Visible) << ok;
        EXPECT_EQ(OKCancelForm()->QuestionText, question);
        if (ok) OKCancelForm()->Ok();
        else OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(MailComposeForm(MailPurpose::Sect) != nullptr, ok);
    }
    TRud_EditMailForm& mail = *MailComposeForm(MailPurpose::Sect);
    EXPECT_TRUE(Shown(&mail));
    EXPECT_EQ(mail.RecipientEditor->Text, "全门派人员");
    EXPECT_FALSE(mail.RecipientEditor->Enabled);
    EXPECT_TRUE(mail.TitleEditor->Text.empty());
    EXPECT_EQ(MenuHandler()->Focused, mail.TitleEditor);
    EXPECT_EQ(MailWindowState(client_.Context()), 3);
    EXPECT_TRUE(sent_.Drain().empty());
}

// The agency's and the post office's jobs as the NPC services begin them: the offered
// jobs open their window, a wrong agency releases the escort job with its window, and
// the reward of a finished job releases the post-office job and tells the gains.
TEST_F(StageResultsWires, JobsBegunByTheNpcServicesAreShownAndReleasedByTheServer) {
    NpcService(6);  // the agency's work
    ASSERT_NE(Jobs().EscortJob, nullptr);
    Server(77, B(2) + I32(500) + I32(2000) + B(7));
    TVy_BodyGaurdListCanSendForm* jobs = Jobs().EscortJob->JobsForm;
    ASSERT_TRUE(Shown(jobs));
    EXPECT_EQ(MenuHandler()->ModalWindow, jobs);
    EXPECT_EQ(jobs->List->Lines, (std::vector<ByteString>{"报酬 500 元的工作", "报酬2000 元的工作"}));
    Server(26, B(21));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您送错镖局了"});
    EXPECT_EQ(Jobs().EscortJob, nullptr);
    MenuHandler()->ProcessQueues();
    EXPECT_NE(MenuHandler()->ModalWindow, static_cast<Tqo_Form*>(jobs));

    sent_.Drain();
    NpcService(3);  // the post office's work
    ASSERT_NE(Jobs().PostOfficeJob, nullptr);
    EXPECT_FALSE(sent_.Drain().empty());
    Server(77, B(1) + I32(900));
    MenuHandler()->ProcessQueues();
    TVy_PostOfficeWorkForm* office = Jobs().PostOfficeJob->Window;
    ASSERT_TRUE(Shown(office));
    EXPECT_EQ(office->List->Lines, std::vector<ByteString>{"报酬 900 元的工作"});
    role_.Money = 1000;
    role_.Attr68 = 50;
    role_.Attr61 = 300;
    Server(72, I32(1900) + I32(60) + I32(100));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"获得金钱900", "获得江湖历练10", "获得名声-200"}));
    EXPECT_EQ(Jobs().PostOfficeJob, nullptr);
    EXPECT_EQ(role_.Money, 1900u);
}

// The helper's composing counters follow the server: a result 104 counts a success, a
// failed work attempt of no zone kind a failure, both shown as display texts.
TEST_F(StageResultsWires, TheHelpersComposingCountersFollowTheServersResults) {
    ScopedGlobal<bool> locale(SimplifiedLocale(), false);
    role_.GameValue890 = 1;  // the server's value that lets the helper open
    client_.Context().Helper().ToggleAssistant(true);
    ASSERT_NE(Form3(), nullptr);
    THelperPages& pages = Form3()->Pages;
    pages.ComposeItem = 49009;  // what the helper's tick sets once composing is ticked
    pages.chk1.Checked = true;
    Server(26, B(104) + "合成成功");
    Server(100, U16(12001) + B(0) + B(3) + B(7) + I32(5));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"合成成功", "工作失败"}));
    EXPECT_EQ(pages.lbl10, ToDisplayText("成功：1"));
    EXPECT_EQ(pages.lbl11, ToDisplayText("失败：1"));
    Server(26, B(105) + "停止");
    EXPECT_FALSE(pages.chk1.Checked);
    client_.Context().Helper().ToggleAssistant(false);
    FreeHelperWindows();
}

// The helper's move page: its tree is built from the data's move-map table when the
// window is first made; a double click on a place (not on a heading) sends the helper
// request with the place's position in the table and its three values.
TEST_F(StageResultsWires, ADoubleClickOnAPlaceOfTheHelpersMoveTreeSendsTheHelperRequest) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "dat");
    ASSERT_TRUE(platform::WriteFileReplacing(
        dir.path() / "dat" / "PlugIn_MoveMap.dat",
        BuildMoveMapTable({{1, "城镇", 0, 0, 0}, {0, "城门", 9001, 400, 300}, {0, "客栈", 9002, 300, 250}})));
    // The connection that every message leaves through.
    ScopedGlobal<Tqo_Commute*> connection(Commute(), &sent_.comm);
    role_.GameValue890 = 1;
    client_.Context().Helper().ToggleAssistant(true);
    ASSERT_NE(Form3(), nullptr);
    Tqo_MenuHandler& h = *MenuHandler();
    // The frames of the main loop, 20 ms apart: a button's click comes once its pressed
    // look has ended.
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    auto frame = [&] {
        clock.AdvanceMs(20);
        h.ProcessQueues();
        h.BeginFrameHover();
        h.DrawAll();
    };
    // A press on what the mouse rests on, as the routing hands it over (the game stage's
    // routing is not running here); `twice` adds the double click.
    auto press = [&](int32_t x, int32_t y, bool twice) {
        h.MouseMove(0, x, y);
        frame();
        frame();
        Tqo_GrBasic* under = h.HoveredElement();
        ASSERT_NE(under, nullptr);
        under->MouseDown(0, x, y);
        under->MouseUp(0, x, y);
        if (twice) under->DblClick();
        for (int i = 0; i < 20; ++i) frame();
    };
    frame();
    ASSERT_TRUE(Shown(Form3()));
    ASSERT_EQ(Form3()->Pages.Tree.size(), 3u);
    const TPoint tab = Form3()->Tabs[1]->ScreenPos();
    press(tab.X + Form3()->Tabs[1]->Width / 2, tab.Y + Form3()->Tabs[1]->Height / 2, false);
    ASSERT_EQ(Form3()->Page(), 1);
    sent_.Drain();
    // The tree lies under the first tab, 28 pixels lower, one row of 18 pixels per node.
    const TPoint w = Form3()->Tabs[0]->ScreenPos();
    press(w.X + 40, w.Y + 28 + 9, true);  // the heading: nothing
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(Form3()->Pages.SelectedNode, 0);
    press(w.X + 40, w.Y + 28 + 2 * 18 + 9, true);  // the third node, the inn
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), 21u);
    EXPECT_EQ(sent[0].substr(0, 3), std::string("\xc1\x03\x02", 3));
    EXPECT_EQ(LoadLEInt32(sent[0].data() + 7), 2);
    EXPECT_EQ(LoadLE16(sent[0].data() + 11), 9002);
    EXPECT_EQ(LoadLEInt32(sent[0].data() + 13), 300);
    EXPECT_EQ(LoadLEInt32(sent[0].data() + 17), 250);
    EXPECT_FALSE(Form3()->Pages.TreeEnabled);
    client_.Context().Helper().ToggleAssistant(false);
    FreeHelperWindows();
}

// A second invitation while the first is being answered is dropped; the rank viewer,
// rules window and online list each open once.
TEST_F(StageResultsWires, OrganisationWindowsOpenOnceWhileTheyAreShown) {
    const ByteString record(Tqo_AskJoinOrgForm::kRecordSize, '\0');
    Server(84, I32(kResultsAnn) + record);
    Tqo_AskJoinOrgForm* asked = AskJoinOrgForm();
    ASSERT_TRUE(Shown(asked));
    Server(84, I32(kResultsAnn) + record);
    EXPECT_EQ(AskJoinOrgForm(), asked);
    Server(92, ByteString());
    Tqo_OrgManOnLine* online = OrgManOnLine();
    ASSERT_NE(online, nullptr);
    Server(92, ByteString());
    EXPECT_EQ(OrgManOnLine(), online);
    Server(88, U16(3) + I64(40000) + U16(7));
    Tqo_ViewOrgRankForm* ranks = ViewOrgRankForm();
    ASSERT_TRUE(Shown(ranks));
    EXPECT_EQ(ranks->FigureB, 40000);
    Server(88, U16(4) + I64(1) + U16(1));
    EXPECT_EQ(ViewOrgRankForm(), ranks);
    EXPECT_EQ(ranks->FigureA, 3);
    Server(89, ByteString());
    Tqo_OrgRuleForm* rules = OrgRuleForm();
    ASSERT_NE(rules, nullptr);
    Server(89, ByteString());
    EXPECT_EQ(OrgRuleForm(), rules);
    CloseAndFreeLater(AskJoinOrgForm());
    CloseAndFreeLater(OrgManOnLine());
    CloseAndFreeLater(ViewOrgRankForm());
    CloseAndFreeLater(OrgRuleForm());
    MenuHandler()->ProcessQueues();
}

// The new attributes of the character being made (90/3) reach the creation window that
// the stage controller's new-character stage shows; before it they change nothing.
TEST(StageResultsStage, NewAttributesReachTheCharacterCreationWindow) {
    TestClient client;
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    auto server = [&client](const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 90, payload); };
    server(B(3) + B({9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(stage.StartAttributes[0], 0);
    stage.NextStage = StageSession::kNewRole;
    stage.EnterStage();
    ASSERT_NE(NewRoleForm(), nullptr);
    server(B(3) + B({11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(stage.StartAttributes, (std::array<uint8_t, 7>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(NewRoleForm()->BaseValues, (std::array<int32_t, 7>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(NewRoleForm()->Attributes[6], 17);
}

// The battle tally (140/5) fills the attribute view with its six lines, an empty one and
// the sum; the locked accounts (156) fill the lock view, one row per record.
TEST_F(StageResultsWires, TheTallyAndTheLockedAccountsFillTheirViews) {
    ByteString tally = B(5);
    for (int count : {1, 2, 3, 0, 0, 4}) tally += U16(static_cast<uint16_t>(count)) + B(static_cast<uint8_t>(count));
    Server(140, tally);
    ASSERT_TRUE(Shown(GmAttributeForm()));
    EXPECT_EQ(GmAttributeForm()->RowCount, 8);
    EXPECT_EQ(GmAttributeForm()->Rows[0], "获得实战:1 场次1");
    EXPECT_EQ(GmAttributeForm()->Rows[6], "");
    EXPECT_EQ(GmAttributeForm()->Rows[7], "获得总实战:10");
    Server(156, I32(77) + B(4) + U16(30) + I32(78) + B(12) + U16(5) + I32(79) + B(10) + U16(1));
    ASSERT_TRUE(Shown(GmLockForm()));
    EXPECT_EQ(GmLockForm()->Rows,
              (std::vector<ByteString>{"77    发送一样的封包   30", "78    吃公家饭   5", "79    Local 锁   1"}));
    EXPECT_EQ(GmLockForm()->RowCount, 3);
    Server(156, ByteString());
    EXPECT_EQ(GmLockForm()->RowCount, 0);
}

// A player record shows in the attribute view down to its last held item, two lines for
// each special art; another sub-code is the horse handler's and shows nothing here.
TEST_F(StageResultsWires, ThePlayerRecordShowsEveryHeldItemWithTheSpecialArtsCounted) {
    items_.Add(31011, 35, "Pill");
    ByteString record(kInspectionRecordSize, '\0');
    auto put16 = [&record](size_t at, uint16_t v) {
        record[at] = static_cast<char>(v & 0xFF);
        record[at + 1] = static_cast<char>(v >> 8);
    };
    put16(368 + 6, 501);          // block 1, entry 0: art 501
    put16(368, 9);
    put16(4647 + 9 * 3 + 6, 777);  // block 2, entry 3: art 777
    put16(4647 + 9 * 3, 3);
    for (size_t i = 0; i < 3; ++i) {
        put16(645 + 5 * i, 31011);
        record[645 + 5 * i + 4] = static_cast<char>(10 + i);
    }
    const TVy_ShowAtrForm* before = GmAttributeForm();
    const int32_t rowsBefore = before != nullptr ? before->RowCount : -1;
    Server(172, B(3) + record);
    EXPECT_EQ(GmAttributeForm(), before);
    if (before != nullptr) {
        EXPECT_EQ(before->RowCount, rowsBefore);
    }
    Server(172, B(1) + record);
    ASSERT_TRUE(Shown(GmAttributeForm()));
    const TVy_ShowAtrForm& view = *GmAttributeForm();
    ASSERT_EQ(view.RowCount, 64 + 2 * 2 + 3);
    EXPECT_EQ(view.RowCount, PlayerInspectionView().LineCount);
    EXPECT_EQ(view.Rows[static_cast<size_t>(view.RowCount) - 2], "Pill:31011   保存度:12") << "the third held item";
    EXPECT_EQ(view.Rows.size(), 63u + 2 * 2 + 400);
}

// The pills' distribution window opens on its window sub-code and a result closes it; the
// partner invitation asks only with the role option on, and OK answers the inviter.
TEST_F(StageResultsWires, PillWindowsAndThePartnerInvitationQuestion) {
    Server(176, B(7) + B({10, 11, 12, 13, 14, 15, 16}));
    ASSERT_TRUE(Shown(TransmigrationWindow()));
    EXPECT_EQ(TransmigrationWindow()->RebirthMode, 3);
    EXPECT_EQ(TransmigrationWindow()->StartValues[6], 16);
    Server(176, B(8) + B(1));
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"一生最多吃10颗"});
    EXPECT_FALSE(Shown(TransmigrationWindow()));

    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    Server(179, B(1) + I32(kResultsAnn));
    EXPECT_FALSE(OKCancelForm()->Visible);
    settings.Options[70] = 1;
    Server(179, B(1) + I32(kResultsAnn));
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, "Ann想要邀你成为合体对象");
    OKCancelForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({144, 2}) + I32(kResultsAnn) + B(1)});
}

}  // namespace
}  // namespace qc::test
