// The server's event group (code 50 from sub-code 12 on) as the running client takes it:
// each record goes through the client's registry to the event handler and its families,
// over the links the composition root installs (the casino windows, the offline study,
// the item-use rules), and what the player sees, holds or sends afterwards is checked
// where its owner keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/prize_tables.h"
#include "core/stage_session.h"
#include "features/events/campaign_tables.h"
#include "features/events/campaign_windows.h"
#include "features/events/event_values.h"
#include "features/events/query_popup.h"
#include "features/events/sect_war.h"
#include "features/pets/contest_query_forms.h"
#include "games/casino/casino_messages.h"
#include "games/casino/gup_laba.h"
#include "games/casino/uvo_laba.h"
#include "games/casino/xq_online_laba.h"
#include "games/lix_logoutstudy.h"
#include "games/uvo_happypoke.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/item_id_families.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "windows/qo_iteminfoform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kEventWiresOwn = 77, kEventWiresAnn = 5100;

// The built client with its user-interface core, an own character (77) on map 1000 and a
// second character in view (5100, "Ann" of server "东山"), the notes and the messages it
// sends caught.
class ServerEventWires : public ::testing::Test {
protected:
    ServerEventWires() {
        ResetProgramState();
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        role_.CharacterId = kEventWiresOwn;
        men_.AddMan(kEventWiresOwn);
        men_.OwnAvatarId = kEventWiresOwn;
        men_.AddMan(kEventWiresAnn);
        men_.Find(kEventWiresAnn)->SetName("Ann");
        men_.Find(kEventWiresAnn)->ServerName = "东山";
        players_.GetPlayer(players_.IndexOrAdd(kEventWiresAnn))->SetName("Ann");
        scene_.CurrentMapId = 1000;
        inventory_.Tag = 3;
    }
    ~ServerEventWires() override {
        // The windows the records opened go with the test.
        FreeCasinoWindows();
        CloseAndFreeLater(QueryPopup());
        CloseAndFreeLater(SectWarCampWindow());
        CloseAndFreeLater(WCGSelParty());
        CloseAndFreeLater(LogoutStudyWindow());
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        ResetProgramState();
    }
    // The program-wide values these records write, as a new own character has them.
    static void ResetProgramState() {
        ResetEventRoleValues();
        ItemIdFamilyState() = IdFamilyState{};
        PrizeTables() = OwnPrizeTables{};
        Campaigns() = CampaignTables{};
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    void Event(const ByteString& payload) { Send(50, payload); }
    // The player uses the item on place `index` of the inventory's third bag.
    void Use(int index) { inventory_.Slots[static_cast<size_t>(index)]->UseItem(0, 0, 0); }
    bool Noted(const char* text) const {
        return std::find(notes_.notes.begin(), notes_.notes.end(), ByteString(text)) != notes_.notes.end();
    }

    ItemTableScope items_{29600};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    StageSession session_;
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &session_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    Tqo_ItemForm inventory_;
    ScopedGlobal<Tqo_ItemForm*> inventoryGlobal_{ItemForm(), &inventory_};
};

// The timed merchant item is refused a second use while the item-in-use byte is set; the
// server's state message clears it, and sets it again only once the game clock's online
// counter has passed 1,199.
TEST_F(ServerEventWires, TheServersItemInUseStateGatesTheTimedItem) {
    items_.Add(58641, 26, "timer");
    ASSERT_TRUE(role_.AppendItem(58641, 0, 1));
    const auto use = [&] {
        notes_.notes.clear();
        sent_.Clear();
        Use(0);
        return !Noted("已经在使用中...");
    };
    EXPECT_TRUE(use());
    EXPECT_FALSE(sent_.Peek().empty());
    EXPECT_FALSE(use());
    EXPECT_TRUE(sent_.Peek().empty());

    Event(B({82, 0}));
    EXPECT_TRUE(use());
    struct Case {
        int32_t online;
        bool refused;
    };
    for (const Case c : {Case{1199, false}, Case{1200, true}}) {
        Event(B({82, 0}));
        Send(51, I32(1) + I32(c.online));
        Event(B({82, 1}));
        EXPECT_EQ(!use(), c.refused) << c.online;
    }
}

// The art table of sub-code 23 reaches the open offline study; a cut record leaves the
// entries read before it stored.
TEST_F(ServerEventWires, TheArtTableFillsTheOpenOfflineStudy) {
    Event(B({23}) + U16(1001) + U16(3) + I32(40));
    EXPECT_EQ(LogoutStudyWindow(), nullptr);  // without a window the table is dropped
    NpcWindows().Open("games", "TLix_LogoutStudy", {"", {}, {}, {}});
    ASSERT_NE(LogoutStudyWindow(), nullptr);
    Event(B({23}) + U16(1001) + U16(3) + I32(40) + U16(1002) + U16(4) + I32(50) + U16(1003));
    const auto& table = LogoutStudyWindow()->ArtTable;
    EXPECT_EQ(table[0].art, 1001);
    EXPECT_EQ(table[0].value, 40);
    EXPECT_EQ(table[1].art, 1002);
    EXPECT_EQ(table[1].level, 4);
    EXPECT_EQ(table[2].art, 0);
}

// The lobby's room table: a room created by a character in view, the list, another
// room's close; lobby chat from a game master and from a player in view.
TEST_F(ServerEventWires, LobbyRoomsAndLobbyChat) {
    Event(B({54}) + I32(kEventWiresAnn) + B({1}) + ByteString("龙门"));
    CampaignTables& t = Campaigns();
    const int32_t ann = t.RoomOfId(kEventWiresAnn);
    ASSERT_NE(ann, 0);
    EXPECT_EQ(t.Room(ann)->GameName, ByteString("龙门"));
    EXPECT_EQ(t.Room(ann)->CreatorServer, ByteString("东山"));
    EXPECT_EQ(t.Room(ann)->Seats[0].PlayerId, kEventWiresAnn);

    Event(B({54}) + I32(kEventWiresAnn + 1) + B({1}) + ByteString("x"));  // creator not in view
    EXPECT_EQ(t.RoomOfId(kEventWiresAnn + 1), 0);
    Event(B({54}) + I32(kEventWiresAnn) + B({2}));
    EXPECT_TRUE(Noted("创立游戏失败..."));

    Event(B({55}) + I32(kEventWiresAnn));
    EXPECT_EQ(t.RoomOfId(kEventWiresAnn), 0);

    notes_.chatLines.clear();
    Event(B({62}) + I32(400) + B({2}) + ByteString("hi"));
    Event(B({62}) + I32(kEventWiresAnn) + B({1}) + ByteString("yo"));
    Event(B({62}) + I32(kEventWiresOwn) + B({1}) + ByteString("me"));  // shown when typed
    Event(B({62}) + I32(6000) + B({1}) + ByteString("who"));           // no player record
    EXPECT_EQ(notes_.chatLines, (std::vector<ByteString>{"<桌>GM:: hi", "<全>东山 : yo"}));
}

// A home server's organisation names go to ids 101, 102 ... in order (a shorter list later
// leaves the names after it); its self-made arts are kept by id from 10001 on.
TEST_F(ServerEventWires, AHomeServersOrganisationNamesAndSelfMadeArts) {
    const auto name = [](const char* text) {
        ByteString n(text);
        return B(static_cast<uint8_t>(n.size())) + n + ByteString(8 - n.size(), '\0');
    };
    Event(B({63}) + U16(3) + U16(0) + name("Wolves") + name("Bears"));
    Event(B({63}) + U16(3) + U16(0) + name("Owls"));
    const std::vector<ByteString>& names = Campaigns().OrgNames[3];
    ASSERT_EQ(names.size(), 140u);
    EXPECT_EQ(names[0], ByteString("Owls"));
    EXPECT_EQ(names[1], ByteString("Bears"));
    Event(B({63}) + U16(201) + U16(0) + name("Far"));  // no such home server
    EXPECT_EQ(Campaigns().OrgNames.count(201), 0u);

    const auto art = [](uint16_t id) { return U16(id) + ByteString(22, '\x01'); };
    Event(B({64}) + U16(3) + U16(0) + art(10000) + art(10001));
    const std::vector<ByteString>& arts = Campaigns().Arts[3];
    EXPECT_EQ(arts[0], art(10001));
    EXPECT_EQ(std::count_if(arts.begin(), arts.end(), [](const ByteString& a) { return !a.empty(); }), 1);
}

// The sect-battle camp window: opened for joining, the own join locks it to its camp,
// the bout's close takes it away.
TEST_F(ServerEventWires, TheSectBattleCampWindowFollowsTheBout) {
    Event(B({33, 4}) + U16(60) + I32(kEventWiresAnn) + B({2}));
    ASSERT_NE(SectWarCampWindow(), nullptr);
    EXPECT_TRUE(Noted("请选择欲加入的阵营"));
    Tuvo_FamousFight& w = *SectWarCampWindow();
    EXPECT_EQ(w.Bout, 4);
    EXPECT_EQ(w.Members[1][0].Id, kEventWiresAnn);
    EXPECT_EQ(w.Members[1][0].Name, ByteString("Ann"));

    Event(B({34, 1}) + I32(kEventWiresOwn) + B({1}));
    EXPECT_EQ(w.Members[0][0].Id, kEventWiresOwn);
    EXPECT_TRUE(w.CampButtons[0]->Visible);
    EXPECT_FALSE(w.CampButtons[1]->Visible);
    EXPECT_FALSE(w.CampButtons[2]->Visible);
    EXPECT_FALSE(w.JoinButton->Visible);

    Event(B({37}));
    EXPECT_TRUE(Noted("场次关闭"));
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(SectWarCampWindow(), nullptr);
}

// The tournament query pop-up: past results give the two heading lines and one numbered
// line per string.
TEST_F(ServerEventWires, TheTournamentQueryPopUpShowsPastResults) {
    Event(B({86, 3}) + U16(7) + U16(5) + B({2}) + ByteString("AB"));
    ASSERT_NE(QueryPopup(), nullptr);
    EXPECT_EQ(QueryPopup()->Kind, 254);
    EXPECT_EQ(QueryPopup()->Lines,
              (std::vector<ByteString>{"比赛已举办 7 届", " 第 5 届 比赛成绩", "   1 AB"}));
}

// The past-champions menu of the tournament query pop-up (an NPC's service) asks for a
// hero board; the board goes with every edition the answer's window asks for later.
TEST_F(ServerEventWires, TheHeroBoardAskedAboutGoesWithTheLaterEditionQueries) {
    NpcWindows().Open("events", "Tuvo_Pop_5", NpcWindowCall{"", {3, 0}, {}, {}});
    ASSERT_NE(QueryPopup(), nullptr);
    ASSERT_EQ(QueryPopup()->Kind, 0);
    sent_.Drain();
    Tuvo_Pop_5& pop = *QueryPopup();
    pop.MouseDown(0, pop.Left + 20, pop.Top + 42 + 25 + 2);  // the second board
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 4, 0, 0, 2})});
    Send(169, B({6, 5, 0, 4, 0, 2}) + "Al");  // the answer: five editions held, edition 4
    ASSERT_NE(WugonHistoryForm(), nullptr);
    Tqo_WugonHistoryForm& history = *WugonHistoryForm();
    history.MouseDown(0, history.Left + 64, history.Top + 84);  // "查询历届成绩"
    ASSERT_NE(TextInputForm(), nullptr);
    TextInputForm()->TextEditor->SetText("3");
    TextInputForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 4, 3, 0, 2})});
    CloseAndFreeLater(WugonHistoryForm());
}

// The prize games through the installed casino link: the mall's purchase note, the slot
// machine's opening, the poke board's result, and the special box, whose count names the
// prize group and lands the light on one of its items.
TEST_F(ServerEventWires, PrizeGamesReachTheirWindows) {
    Event(B({95, 3}));
    EXPECT_TRUE(Noted("该物品已超过单日购买上限"));
    Event(B({96, 1}));
    ASSERT_NE(Laba(), nullptr);

    ByteString squares(100, '\0');
    Event(B({101}) + U16(5) + I32(900) + squares);
    ASSERT_NE(HappyPoke(), nullptr);
    notes_.notes.clear();
    Event(B({103, 0, 0}) + I32(900) + B({3, 2, 4}) + U16(0) + B({0}));
    EXPECT_EQ(HappyPoke()->Squares[(3 - 1) * 10 + 2 - 1], 1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"头奖.."});
    Event(B({103, 0, 0}) + I32(901) + B({1, 1, 2}) + U16(0) + B({0}));  // another board
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(HappyPoke(), nullptr);

    // The special box is opened with its item.
    items_.Add(37509, 26, "box");
    ASSERT_TRUE(role_.AppendItem(37509, 0, 1));
    Use(0);
    ASSERT_EQ(PrizeTables().BoxKeyItem, 37509);
    Event(B({115}) + B({2}) + U16(37272) + B({1}) + B({2}) + U16(37273) + B({1}) + B({2}) + U16(37276) + B({1}));
    ASSERT_NE(GupLaba(), nullptr);
    Event(B({116, 2}) + U16(555) + B({2}));
    const TGup_Laba& box = *GupLaba();
    ASSERT_GE(box.Target, 1);
    const uint16_t landed = PrizeTables().BoxPrizes[box.Target - 1u].ItemId;
    EXPECT_TRUE(landed == 37272 || landed == 37273) << landed;
    EXPECT_EQ(box.ResultAmount, 2);
    EXPECT_EQ(box.ResultText.substr(0, 8), ByteString("恭喜获得"));
}

// The treasure box's prize ring: resting the mouse on a place shows its item's tooltip
// with the record's own item byte, no value and no price.
TEST_F(ServerEventWires, TheTreasureBoxTooltipCarriesTheItemRecordsByte) {
    // The tooltip window as the game windows' creation makes it: registered with the handler.
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), new Tqo_ItemInfoForm()};
    MenuHandler()->AddForm(ItemInfoForm());
    items_.Add(37400, 26, "gem").MaxUses = 7;
    ByteString entries;
    for (int i = 0; i < 18; ++i) entries += B({2}) + U16(37400) + B({3});
    Event(B({115}) + entries);
    ASSERT_NE(GupLaba(), nullptr);
    MenuHandler()->MouseMove(0, 60, 60);  // place 1's cell
    MenuHandler()->DrawAll();
    MenuHandler()->ProcessQueues();  // the tooltip opens as the pop-up at the end of the tick
    EXPECT_TRUE(ItemInfoForm()->Visible);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 37400);
    EXPECT_EQ(ItemInfoForm()->ShownValueWord, 0);
    EXPECT_EQ(ItemInfoForm()->ShownItemByte, 7);
    EXPECT_EQ(GupLaba()->LastTooltipPlace, 1);
    FreeCasinoWindows();
    MenuHandler()->CloseAndFreeLater(ItemInfoForm());
    MenuHandler()->ProcessQueues();
}

// The online slot machine's ring: a plain prize's tooltip takes its record's item byte, an
// item of special kind 2 the value 1000 and the byte 10; neither has a price.
TEST_F(ServerEventWires, TheOnlineSlotTooltipsMarkTheSpecialKindTwoItems) {
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), new Tqo_ItemInfoForm()};
    MenuHandler()->AddForm(ItemInfoForm());
    items_.Add(37400, 26, "gem").MaxUses = 7;
    items_.Add(11186, 1, "blade").MaxUses = 3;
    struct Case {
        uint16_t id;
        uint16_t value;
        uint8_t byte;
    };
    for (const Case& c : {Case{37400, 0, 7}, Case{11186, 1000, 10}}) {
        SCOPED_TRACE(c.id);
        ByteString entries;
        for (int i = 0; i < 22; ++i) entries += B({1}) + U16(c.id) + B({1});
        Event(B({112}) + entries);
        ASSERT_NE(OnlineLaba(), nullptr);
        ItemInfoForm()->SetVisible(false);
        MenuHandler()->MouseMove(0, 340, 175);  // place 1's cell
        MenuHandler()->DrawAll();
        MenuHandler()->ProcessQueues();
        EXPECT_TRUE(ItemInfoForm()->Visible);
        EXPECT_EQ(ItemInfoForm()->ShownItemId, c.id);
        EXPECT_EQ(ItemInfoForm()->ShownValueWord, c.value);
        EXPECT_EQ(ItemInfoForm()->ShownItemByte, c.byte);
        FreeCasinoWindows();
    }
    MenuHandler()->CloseAndFreeLater(ItemInfoForm());
    MenuHandler()->ProcessQueues();
}

// The game stage's input routing, for the tests that click.
class PokeWiresStageHooks final : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
};

// The poke board as the player uses it: a click on a free square hides the board behind the
// client's question; cancel shows it again and sends nothing, OK sends the poke with the
// board's word and id, and the server's close sends the leave.
TEST_F(ServerEventWires, ThePokeBoardAsksThroughTheQuestionDialogBeforeItPokes) {
    ScopedGlobal<Tqo_Commute*> commute{Commute(), &sent_.comm};
    PokeWiresStageHooks hooks;
    ScopedRoutingHooks useHooks{hooks};
    Event(B({101}) + U16(0x0102) + I32(900) + ByteString(100, '\0'));
    ASSERT_NE(HappyPoke(), nullptr);
    MenuHandler()->ProcessQueues();
    const int32_t x = 140 + 65 * 2 + 10, y = 96 + 40 * 3 + 10;  // column 3, row 4
    sent_.Clear();
    MenuHandler()->MouseMove(0, x, y);
    MenuHandler()->DrawAll();  // the frame finds the board under the mouse
    MenuHandler()->MouseDown(0, 0, x, y);
    MenuHandler()->MouseUp(0, 0, x, y);
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_TRUE(OKCancelForm()->Visible);
    EXPECT_FALSE(HappyPoke()->Visible);
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(HappyPoke()->Visible);
    EXPECT_TRUE(sent_.Drain().empty());
    MenuHandler()->MouseMove(0, x, y);
    MenuHandler()->DrawAll();
    MenuHandler()->MouseDown(0, 0, x, y);
    MenuHandler()->MouseUp(0, 0, x, y);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x31, 0x46}) + U16(0x0102) + I32(900) + B({3, 4})});
    EXPECT_EQ(HappyPoke()->PokingAllowed, 0);
    Event(B({104}));
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(HappyPoke(), nullptr);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x31, 0x47})});
}

// The battle value the server sets goes into each new battle record; the battle byte of the
// running record is the server's.
TEST_F(ServerEventWires, TheBattleValueGoesIntoEachNewBattleRecord) {
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Event(B({25}) + U16(321));
    Event(B({88, 5}));  // no battle: dropped
    client_.Context().Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FightServer(*f).OwnBattleValue, 321);
    EXPECT_EQ(FightServer(*f).BattleByte, 0);
    Event(B({88, 6}));
    EXPECT_EQ(FightServer(*f).BattleByte, 6);
    // A unit of the battle's second side as the battle placed it: its value B, and the
    // last decrease only when the value falls.
    f->Side2Count = 1;
    f->S2(0).Present = 1;
    f->S2(0).FighterId = 4400;
    Event(B({81}) + I32(4400) + I32(90));
    Event(B({81}) + I32(4400) + I32(60));
    Event(B({81}) + I32(4400) + I32(80));
    EXPECT_EQ(FightServer(*f).Unit(0).B, 80u);
    EXPECT_EQ(FightServer(*f).Unit(0).LastDecrease, 30u);
    Jq()->LeaveFightMode();
    client_.Context().Battle().FreeBattle();
}

// The battle value the server event group sets is the one the end of a battle tests: from
// 10,000 on, with item 58494 carried, leaving the battle tells the server (49, 15).
TEST_F(ServerEventWires, ABattleValueOfTenThousandWithItem58494SendsTheNoticeOnLeaving) {
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    items_.Add(58494, 26, "token");
    struct Case {
        uint16_t value;
        bool carried, notice;
    };
    for (const Case& c : {Case{9999, true, false}, Case{10000, false, false}, Case{10000, true, true}}) {
        role_.ClearBags();
        if (c.carried) {
            ASSERT_TRUE(role_.AppendItem(58494, 0, 1));
        }
        Event(B({25}) + U16(c.value));
        client_.Context().Battle().CreateBattle();
        ASSERT_NE(Jq(), nullptr);
        Jq()->EnterFightMode();
        ASSERT_NE(client_.Context().Battle().FightRecord(), nullptr);
        sent_.Drain();
        Jq()->LeaveFightMode();
        const std::vector<ByteString> out = sent_.Drain();
        EXPECT_EQ(std::count(out.begin(), out.end(), B({49, 15})), c.notice ? 1 : 0) << c.value << " " << c.carried;
        client_.Context().Battle().FreeBattle();
    }
}

// The kill roster names the characters in view; one out of view keeps an empty name.
TEST_F(ServerEventWires, TheKillRosterNamesTheCharactersInView) {
    players_.GetPlayer(players_.IndexOrAdd(6000))->SetName("Far");  // listed, not in view
    Event(B({38}) + I32(kEventWiresAnn) + U16(3) + I32(6000) + U16(1));
    const auto& roster = EventRole().KillRoster;
    EXPECT_EQ(roster[0].PlayerId, kEventWiresAnn);
    EXPECT_EQ(roster[0].Kills, 3);
    EXPECT_EQ(roster[0].Name, ByteString("Ann"));
    EXPECT_EQ(roster[1].PlayerId, 6000);
    EXPECT_EQ(roster[1].Name, ByteString());
}

// The battle value and the kill roster the event group wrote, and the slot machines' prize
// tables, belong to the own character record: the next game's record (the world built
// again) starts without them.
TEST(EventValueWires, ANewOwnCharacterStartsWithoutTheLastOnesBattleValueKillsAndPrizes) {
    TestClient client;
    ClientContext& c = client.Context();
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), nullptr};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    scene.CreateWorld();
    ASSERT_NE(OwnRole(), nullptr);
    c.Messages().Dispatch(c, 50, B({25}) + U16(321));
    c.Messages().Dispatch(c, 50, B({38}) + I32(777) + U16(9));
    EXPECT_EQ(EventRuleSlot().Get().OwnBattleValue(), 321);
    EXPECT_EQ(EventRuleSlot().Get().KillList().Entries[1].Kills, 9);
    ByteString prizes;
    for (int i = 0; i < 22; ++i) prizes += B({1}) + U16(37400) + B({1});
    c.Messages().Dispatch(c, 50, B({112}) + prizes);  // the online slot machine's prizes
    EXPECT_EQ(PrizeTables().OnlineLabaPrizes[0].ItemId, 37400);
    FreeCasinoWindows();
    scene.FreeWorld();
    scene.CreateWorld();
    EXPECT_EQ(EventRuleSlot().Get().OwnBattleValue(), 0);
    EXPECT_EQ(EventRuleSlot().Get().KillList().Entries[1].Kills, 0);
    EXPECT_EQ(PrizeTables().OnlineLabaPrizes[0].ItemId, 0);
    scene.FreeWorld();
}

}  // namespace
}  // namespace qc::test
