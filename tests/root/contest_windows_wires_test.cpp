// The contest windows as the running client reaches them: the campaign list's new game and
// the lobby's seat boxes after the server's room records, the rankings' personal-record
// query over the server list file, the champion contest's sign-up captions and prize box
// after the contest messages. Prompts are answered in the client's own prompt windows.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/battle_window_closers.h"
#include "core/king_contest.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "features/events/campaign_history.h"
#include "features/events/campaign_tables.h"
#include "features/events/campaign_windows.h"
#include "features/events/king_contest_windows.h"
#include "features/pets/contest_prize_form.h"
#include "features/pets/npc_role_select.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/menu_handler.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_messageform.h"
#include "windows/qo_textinputform.h"
#include "world/followers.h"

namespace qc::test {
namespace {

// The menu pictures of the buttons a test presses (a button takes a press on its picture's
// pixels only, and those are known once it has been drawn), in a data folder of the test's
// own, and the surface the windows draw on: installed while it lives.
class ButtonPictures {
public:
    explicit ButtonPictures(std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> buttons) {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> entries;
        for (const auto& [key, size] : buttons) entries.push_back({key, OpaqueButtonFrames(size.first, size.second)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", entries));
        db_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db_->ApplyVideoMemoryClass(2);
        PictureDB() = db_.get();
    }

private:
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> db_;
    ScopedGlobal<Tqo_CachePicDB*> dbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> surfaceGlobal_{UiSurface(), &surface_};
};

ByteString ContestLe(uint32_t v, int bytes) {
    ByteString out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}
ByteString ContestFixed(const ByteString& text, size_t width) {
    ByteString out = ByteString(1, static_cast<char>(text.size())) + text;
    out.resize(width + 1, '\0');
    return out;
}

struct ContestSeat {
    int32_t id;
    int camp, confirmed, closed;
};
// A room record of the own campaign (50/47): state, mode, creator id, creator label, game
// name, count, maximum and the 16 seats.
ByteString ContestRoom(int32_t creator, int mode, std::vector<ContestSeat> seats) {
    ByteString out = B({0, mode}) + ContestLe(static_cast<uint32_t>(creator), 4) + ContestFixed("Srv", 15) +
                     ContestFixed("game", 16) + B({static_cast<int>(seats.size()), 16});
    seats.resize(16, ContestSeat{0, 1, 0, 0});
    for (const ContestSeat& s : seats)
        out += ContestLe(static_cast<uint32_t>(s.id), 4) + B({s.camp, s.confirmed, s.closed});
    return out;
}

// The room list (50/57) with one campaign of `creator`.
ByteString ContestRoomList(int32_t creator) {
    return B({57}) + ContestLe(1, 2) + ContestLe(static_cast<uint32_t>(creator), 4) + ContestFixed("Srv", 15) +
           ContestFixed("game", 16) + B({1, 16});
}

// A 59-byte history record.
ByteString ContestHistory(const ByteString& server, int32_t rank, const ByteString& name, int32_t wins, int32_t losses) {
    ByteString out = ContestLe(1, 4) + ContestLe(0, 2) + ContestFixed(server, 15) + ContestLe(static_cast<uint32_t>(rank), 4) +
                     ContestFixed(name, 16) + ContestLe(static_cast<uint32_t>(wins), 4) +
                     ContestLe(static_cast<uint32_t>(losses), 4);
    out.resize(59, '\0');
    return out;
}

// A team record (169/170, 171): password, then ten member names.
ByteString ContestTeam(const ByteString& password, std::vector<ByteString> names) {
    ByteString out = ContestFixed(password, 8);
    names.resize(10);
    for (const ByteString& n : names) out += ContestFixed(n, 16);
    return out;
}

class ContestWindowWires : public ListChoiceFixture {
protected:
    ContestWindowWires() {
        men_.Find(kListOwnId)->SetName("Own");
        Campaigns() = CampaignTables{};
        KingContest() = KingContestTables{};
    }
    ~ContestWindowWires() override {
        if (SelectNpcRoleForm() != nullptr) SelectNpcRoleForm()->Close();
        if (WCGSelParty() != nullptr) WCGSelParty()->Close();
        if (WCGForm() != nullptr) WCGForm()->Close();
        if (WCGHistoryForm() != nullptr) WCGHistoryForm()->Close();
        if (KingBox() != nullptr) KingBox()->Close();
        if (KingForm() != nullptr) KingForm()->Close();
        if (TextInputForm() != nullptr && TextInputForm()->Visible) TextInputForm()->Cancel();
        if (OKCancelForm() != nullptr && OKCancelForm()->Visible) OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
        Campaigns() = CampaignTables{};
        KingContest() = KingContestTables{};
    }
    // Types `text` into the prompt and presses its OK.
    static void Type(Tqo_TextInputForm& prompt, const ByteString& text) {
        prompt.TextEditor->SetText(text);
        prompt.Ok();
        MenuHandler()->ProcessQueues();
    }
    std::vector<ByteString> Drained() { return sent_.Drain(); }
    // A left-button drag from `from` to `to` through the menu handler, the mouse resting at
    // both ends.
    void DragFromTo(TPoint from, TPoint to) {
        MenuHandler()->MouseMove(0, from.X, from.Y);
        Frame();
        Frame();
        MenuHandler()->MouseDown(0, 0, from.X, from.Y);
        MenuHandler()->MouseMove(0, to.X, to.Y);
        Frame();
        Frame();
        MenuHandler()->MouseUp(0, 0, to.X, to.Y);
        Frame();
    }
    static TPoint CentreOf(const Tqo_GrBasic& e) {
        const TPoint p = e.ScreenPos();
        return TPoint{p.X + e.Width / 2, p.Y + e.Height / 2};
    }
    // The own avatar leads a party of `members`.
    void LeadParty(size_t members) {
        auto group = std::make_shared<Tqo_Group>();
        group->LeaderId = kListOwnId;
        for (size_t i = 0; i < members; ++i) group->MemberIds.push_back(static_cast<int32_t>(i == 0 ? kListOwnId : 200 + i));
        men_.Find(kListOwnId)->Group = group;
        men_.Find(kListOwnId)->IsGroupLeader = 1;
    }
};

// The list's new game: asked, cleaned and confirmed with the list hidden, then sent; a name
// over 16 bytes asks nothing.
TEST_F(ContestWindowWires, TheCampaignListsNewGameIsConfirmedThenSent) {
    sent_.comm.CrossServerLink = 1;
    OpenCampaignList();
    ASSERT_NE(WCGForm(), nullptr);
    TUvo_WCGForm& list = *WCGForm();
    list.CreateButton->OnClick();
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入游戏名称"));
    Type(*TextInputForm(), "12345678901234567");
    EXPECT_TRUE(list.Visible);
    EXPECT_FALSE(OKCancelForm()->Visible);
    list.CreateButton->OnClick();
    Type(*TextInputForm(), "war one");
    EXPECT_FALSE(list.Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定将游戏名称设定为: 「war one」？"));
    EXPECT_TRUE(Drained().empty());
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(list.Visible);
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({49, 39}) + "war one"});
}

// While the lobby that the server's room record opens is shown, a press that is not on it
// goes nowhere: a right press on empty ground repeats no tool action. A dialog that asks
// something, or the text prompt, lets the press through again.
TEST_F(ContestWindowWires, TheLobbyHoldsThePressesUnlessADialogAsks) {
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks(hooks);
    sent_.comm.CrossServerLink = 1;
    Server(50, ContestRoomList(kListOwnId));
    Server(50, B({47}) + ContestRoom(kListOwnId, 0, {{kListOwnId, 1, 0, 0}}));
    ASSERT_NE(WCGSelParty(), nullptr);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(WCGSelParty()->Visible);
    role_.ToolItemId = 45010;
    Tqo_Cursor& cursor = *GameCursor();
    const auto rightPressOnTheGround = [&] {
        cursor.SetCursor(0);
        cursor.LastAction = 20;
        MenuHandler()->MouseDown(1, 0, 400, 590);
        MenuHandler()->MouseUp(1, 0, 400, 590);
        return cursor.CursorNumber;
    };
    EXPECT_EQ(rightPressOnTheGround(), 0);
    MessageForm()->ShowMessageBox("m");
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(MessageForm()->Visible);
    EXPECT_EQ(rightPressOnTheGround(), 20);
    MessageForm()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(rightPressOnTheGround(), 0);
    // Closed, the lobby holds nothing.
    WCGSelParty()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(rightPressOnTheGround(), 20);
    cursor.SetCursor(0);
}

// The lobby opened by the server's room record: the host's clicks on the camp boxes remove
// a player, close an open seat or open a closed one, and on the own box change camp; the
// own confirm box confirms. A guest's leave names the own seat.
TEST_F(ContestWindowWires, TheLobbysSeatBoxesAndLeave) {
    sent_.comm.CrossServerLink = 1;
    Server(50, ContestRoomList(kListOwnId));
    Server(50, B({47}) + ContestRoom(kListOwnId, 0, {{kListOwnId, 1, 0, 0}, {21, 2, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 1}}));
    ASSERT_NE(WCGSelParty(), nullptr);
    TUvo_WCGSelParty& lobby = *WCGSelParty();
    EXPECT_TRUE(lobby.IsHost);
    EXPECT_EQ(lobby.StartButton->Left, 240);
    EXPECT_EQ(lobby.LeaveButton->Left, 365);
    Drained();
    const auto campBox = [&](int seat) {
        const int k = (seat - 1) % 8;
        lobby.MouseDown(0, lobby.Left + (seat <= 8 ? 220 : 457), lobby.Top + 65 + 40 * k);
    };
    campBox(2);
    campBox(3);
    campBox(4);
    campBox(1);
    lobby.MouseDown(0, lobby.Left + 30, lobby.Top + 62);  // the own confirm box, seat 1
    EXPECT_EQ(Drained(), (std::vector<ByteString>{B({49, 37}) + ContestLe(21, 4) + B(2), B({49, 36, 2, 3}),
                                                   B({49, 36, 1, 4}), B({49, 35, 2, 1}), B({49, 44, 1})}));
    lobby.LeaveButton->OnClick();
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({49, 40})});
    Server(50, B({55}) + ContestLe(kListOwnId, 4));  // the campaign closes
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(WCGSelParty(), nullptr);
    Server(50, ContestRoomList(30));

    // A guest in seat 5: its camp box changes only its own camp; leave names seat 5.
    Server(50, B({47}) + ContestRoom(30, 0, {{30, 1, 1, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {kListOwnId, 2, 0, 0}}));
    ASSERT_NE(WCGSelParty(), nullptr);
    TUvo_WCGSelParty& guest = *WCGSelParty();
    EXPECT_FALSE(guest.IsHost);
    EXPECT_EQ(guest.LeaveButton->Left, 310);
    Drained();
    guest.MouseDown(0, guest.Left + 220, guest.Top + 65 + 40 * 1);  // another's empty seat: nothing
    guest.MouseDown(0, guest.Left + 220, guest.Top + 65 + 40 * 4);
    guest.LeaveButton->OnClick();
    EXPECT_EQ(Drained(), (std::vector<ByteString>{B({49, 35, 1, 5}), B({49, 34, 5})}));
}

// A battle start runs the events' window closer: in cross-server play it closes the lobby
// and then the list; on the home server both stay.
TEST_F(ContestWindowWires, ABattleStartClosesTheLobbyAndTheListOnlyInCrossServerPlay) {
    for (const uint8_t cross : {0, 1}) {
        sent_.comm.CrossServerLink = 1;
        OpenCampaignList();
        Server(50, ContestRoomList(kListOwnId));
        Server(50, B({47}) + ContestRoom(kListOwnId, 0, {{kListOwnId, 1, 0, 0}}));
        ASSERT_NE(WCGSelParty(), nullptr);
        ASSERT_NE(WCGForm(), nullptr);
        sent_.comm.CrossServerLink = cross;
        int ran = 0;
        const std::vector<NamedBattleWindowCloser> closers = BattleWindowClosers();
        for (const NamedBattleWindowCloser& c : closers)
            if (c.first == "events") c.second(), ++ran;
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(WCGSelParty() == nullptr, cross == 1) << int{cross};
        EXPECT_EQ(WCGForm() == nullptr, cross == 1) << int{cross};
        if (WCGSelParty() != nullptr) WCGSelParty()->Close();
        if (WCGForm() != nullptr) WCGForm()->Close();
        MenuHandler()->ProcessQueues();
        Campaigns() = CampaignTables{};
    }
}

// The personal-record query: a history of 200 records opens it over the servers of
// "server.ini"; a click picks a server, the search button finds the typed player under it.
// Without the file the query page is not shown.
TEST_F(ContestWindowWires, TheRankingsQuerySearchesUnderTheChosenServer) {
    TempDir dir;
    ScopedGlobal<std::string> data(DataRoot(), DataRoot()), clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    ByteString history = B({59}) + ContestLe(200, 2);
    for (int i = 0; i < 200; ++i)
        history += ContestHistory(i % 2 == 0 ? "East" : "West", i == 7 ? 0 : i, "p" + std::to_string(i), i, 1);
    Server(50, history);
    ASSERT_NE(WCGHistoryForm(), nullptr);
    EXPECT_FALSE(WCGHistoryForm()->Visible);
    WCGHistoryForm()->Close();
    MenuHandler()->ProcessQueues();
    {
        std::ofstream out(dir.path() / "server.ini");
        out << "East*10.0.0.1*x\r\nWest*10.0.0.2*y\r\nNoStar\r\n";
    }
    Server(50, history);
    ASSERT_NE(WCGHistoryForm(), nullptr);
    TUvo_WCGHistoryForm& w = *WCGHistoryForm();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Mode, 1);
    ASSERT_EQ(w.Servers, (std::vector<ByteString>{"East", "West", ""}));  // a line without "*": empty
    EXPECT_EQ(w.EntryCount, 3);
    EXPECT_EQ(w.DownButton->Top, 230);
    EXPECT_EQ(w.SearchButton->Width, 70);
    EXPECT_EQ(w.NameEditor->FontColor, 0xFFE0);
    w.MouseDown(0, w.Left + 250, w.Top + 80 + 21 + 4);  // server row 1: West
    EXPECT_EQ(w.Selected, 1);
    w.NameEditor->SetText("p7");
    w.SearchButton->OnClick();
    ASSERT_EQ(w.SearchResult, 7);
    EXPECT_EQ(w.Rows[7].Rank, 0);  // shown as not ranked
    EXPECT_EQ(w.Rows[7].Wins, 7);
    EXPECT_EQ(w.Selected, -1);
    EXPECT_TRUE(w.NameEditor->Text.empty());
    // The same name under the other server is not found.
    w.MouseDown(0, w.Left + 250, w.Top + 80 + 4);
    w.NameEditor->SetText("p7");
    w.SearchButton->OnClick();
    EXPECT_EQ(w.SearchResult, -1);
    w.MouseDown(0, w.Left + 100, w.Top + 300);  // a click beside the list drops the server
    w.SearchButton->OnClick();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"请选择伺服器"}));
}

// The sign-up window made by the full team table: the captions at their screen places found
// a team (a password confirmed first with the window hidden) and join the captain's team
// by name; a row of a team with a password asks for it. The prize box claims a number.
TEST_F(ContestWindowWires, TheSignUpCaptionsAndThePrizeBox) {
    ByteString teams;
    for (int t = 1; t <= 20; ++t)
        teams += t == 2 ? ContestTeam("key", {"Cap", "M2"}) : t == 3 ? ContestTeam("", {"Cap"}) : ContestTeam("", {});
    Server(169, B({170}) + teams);
    ASSERT_NE(KingForm(), nullptr);
    TQV_KingForm& w = *KingForm();
    EXPECT_TRUE(w.Visible);
    const auto caption = [&](int j) { w.MouseDown(0, 340 + 114 * j, 450); };
    LeadParty(4);
    caption(0);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入密码,(空白将不设定密码)"));
    EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 8);
    Type(*TextInputForm(), "pw");
    EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 16);
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定将密码设定为: 「pw」？"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({49, 102}) + "pw"});
    // In a party nobody joins; out of it the captain's name joins the later of two teams.
    caption(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"组队状况下,不能使用此指令"});
    men_.Find(kListOwnId)->Group = nullptr;
    caption(1);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入队长名称"));
    Type(*TextInputForm(), "Cap");
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({49, 103, 3})});
    // Row 2 (team 2) has a password.
    w.MouseDown(0, w.Left + 100, w.Top + 80 + 21 + 4);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入密码"));
    Type(*TextInputForm(), "key");
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({49, 103, 2}) + "key"});
    EXPECT_TRUE(Notes().empty());

    Server(169, B({175}) + ContestLe(0, 2) + ContestLe(1, 2) + ContestLe(41004, 2) + ContestLe(5, 2));
    ASSERT_NE(KingBox(), nullptr);
    TQV_KingBox& box = *KingBox();
    box.MouseDown(0, box.Left + 60, box.Top + 80 + 21 + 4);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("  请输入数量 1..5"));
    Type(*TextInputForm(), "6");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"请输入正确数字"});
    box.MouseDown(0, box.Left + 60, box.Top + 80 + 21 + 4);
    Type(*TextInputForm(), "5");
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({49, 106, 1}) + ContestLe(41004, 2) + ContestLe(5, 2)});
    Server(169, B({176}));
    EXPECT_EQ(KingBox(), nullptr);
}

// The team tournament's role selection as the server opens it (169/21: the own character and
// a teammate, both visible) and the player clicks it through the menu handler: a click
// before any choice reports role 0, a role's row reports that role; once the teammate holds
// the same role (169/22) the report goes again with the note; the next-page arrow turns to
// page 2 and reports the choice kept; the OK button ends the selection with 155/19 and
// frees the window.
TEST_F(ContestWindowWires, TheRoleSelectionReportsEveryClickAndItsButtonEndsIt) {
    ButtonPictures pictures({{"saf001", {56, 30}}, {"saf002", {56, 30}}});
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks(hooks);
    men_.Find(kListOtherId)->SetName("Ann");
    const auto slot = [](int32_t id, int role) { return ContestLe(static_cast<uint32_t>(id), 4) + B({role}); };
    Server(169, B({21}) + slot(kListOwnId, 0) + slot(kListOtherId, 0));
    ASSERT_NE(SelectNpcRoleForm(), nullptr);
    Tuvo_SelectNpcRole& w = *SelectNpcRoleForm();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    EXPECT_EQ(w.Individual, 0);
    ClickAt(w.Left + 10, w.Top + 10);
    ClickAt(w.Left + 84, w.Top + 80 + 25 * 3 + 4);  // row 3 of page 1
    EXPECT_EQ(Drained(), (std::vector<ByteString>{B({155, 15, 0}), B({155, 15, 3})}));
    EXPECT_TRUE(Notes().empty());
    Server(169, B({22}) + slot(kListOtherId, 3));
    ClickAt(w.Left + 84, w.Top + 80 + 25 * 3 + 4);
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({155, 15, 3})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此角色已有人使用"});
    ClickAt(w.Left + 550, w.Top + 330);  // the next-page arrow
    EXPECT_EQ(w.Page, 2);
    EXPECT_EQ(w.Chosen, 3);
    Drained();
    Notes();
    ASSERT_NE(w.OkButton, nullptr);
    Click(*w.OkButton);
    Frame();
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({155, 19})});
    EXPECT_EQ(SelectNpcRoleForm(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
}

// The prize choice as the server offers it (169/7, place 2, nothing chosen yet) and the
// player works it with the mouse: a resting mouse shows a cell's tooltip once after 400 ms
// and leaving the cell takes it away; a grid item dragged onto a choice cell changes places
// with the item there; OK sends the three choices in order and hides the window.
TEST_F(ContestWindowWires, ThePrizeChoiceIsDraggedIntoOrderAndConfirmed) {
    ButtonPictures pictures({{"gif002", {97, 30}}, {"gif003", {97, 30}}});
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks(hooks);
    Server(169, B({7, 2, 0}));
    ASSERT_NE(PrizeForm(), nullptr);
    Tqo_PrizeForm& w = *PrizeForm();
    EXPECT_TRUE(w.Visible);
    const auto ids = [&] {
        std::vector<int32_t> out;
        for (const Tqo_PrizeImage* c : w.Cells) out.push_back(c->ItemId);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int32_t>{14090, 15114, 12174, 11175, 12176, 27172, 18111, 13100, 11195, 11196, 18134,
                                           18135, 0, 0, 0, 0, 0, 0, 12170, 11173, 12172}));

    const TPoint grid0 = CentreOf(*w.Cells[0]);
    MenuHandler()->MouseMove(0, grid0.X, grid0.Y);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(ItemInfoForm()->Visible) << "not before 400 ms";
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(TipShows(14090, 0));
    MenuHandler()->MouseMove(0, w.Left + 5, w.Top + 5);
    Frame();
    Frame();
    EXPECT_FALSE(ItemInfoForm()->Visible);

    DragFromTo(grid0, CentreOf(*w.Cells[19]));
    EXPECT_EQ(w.Cells[19]->ItemId, 14090);
    EXPECT_EQ(w.Cells[0]->ItemId, 11173);
    // The OK button (gif002 at (102, 337) in the window).
    const Tqo_GrBasic* ok = nullptr;
    for (const Tqo_GrBasic* child : w.Children)
        if (child->Left == 102 && child->Top == 337) ok = child;
    ASSERT_NE(ok, nullptr);
    Drained();
    Click(*ok);
    Frame();
    EXPECT_EQ(Drained(), std::vector<ByteString>{B({155, 6}) + ContestLe(12170, 2) + ContestLe(14090, 2) + ContestLe(12172, 2)});
    EXPECT_FALSE(w.Visible);
}

}  // namespace
}  // namespace qc::test
