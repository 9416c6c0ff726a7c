// The stage controller's map, placement and chat records whose work belongs to the war
// mode, the ships and the life skills, through the real composition root: each record
// goes through the client's registry and what follows is checked where its owner keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "features/sea/mav_ammumanager.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "battle/war/war_tables.h"
#include "app/prlfile.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "features/sea/mav_boat.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_importantmes.h"
#include "net/out_codes_153_155.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/command_panel_fields.h"
#include "base/game_tick.h"
#include "scene/scene_npcs.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform2.h"
#include "world/child_news_handlers.h"
#include "world/npcs.h"
#include "world/qo_mapctrl.h"
#include "world/own_avatar_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"

namespace qc::test {
namespace {

ByteString Chat(uint8_t channel, int32_t sender, const ByteString& text) {
    return B(channel) + I32(sender) + B(uint8_t{0}) + text;
}

// The message log, with the kind each chat line was added as; it takes a line's item
// links off its front as the real log does.
struct KindRecorder final : NoteRecorder {
    bool SetAllowedLinks(ByteString& text) override {
        if (text.empty() || text.size() < 1 + 5 * size_t{static_cast<uint8_t>(text[0])}) return false;
        text.erase(0, 1 + 5 * size_t{static_cast<uint8_t>(text[0])});
        return true;
    }
    void AddChatLineFrom(const ByteString& text, uint8_t kind, bool, int32_t) override {
        chatLines.push_back(text);
        kinds.push_back(kind);
    }
    std::vector<int> kinds;
};

// The built client with its user-interface core, an own character (id 9) whose avatar
// stands on a map the test chooses, and another player (5000, "Ann") in the directory.
class MapChatWires : public ::testing::Test {
protected:
    MapChatWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = 9;
        role_.SetAvatarLink(&avatarLink_);
        men_.AddMan(9);
        men_.OwnAvatarId = 9;
        players_.GetPlayer(players_.IndexOrAdd(5000))->SetName("Ann");
    }
    ~MapChatWires() override {
        WarClearPlayers();
        if (WarkindForm() != nullptr) CloseAndFreeLater(WarkindForm());
        if (CtrlBoat() != nullptr) CloseAndFreeLater(CtrlBoat());
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        delete BoatManager();
        BoatManager() = nullptr;
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    void StandOn(int32_t map) { men_.OwnAvatar()->MapId = static_cast<uint16_t>(map); }

    TestClient client_;
    SentCapture sent_;
    KindRecorder notes_;
    UiCoreScope ui_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    OwnAvatarLink avatarLink_;
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// On the war maps the war names its speakers: the first maps' teammates by their
// fighters, the sect war maps the fighters of the own side by their sect, the temple maps
// the roster's players by their heroes; everyone else keeps the channel's line.
TEST_F(MapChatWires, WarMapsNameTheirSpeakersAsTheWarKnowsThem) {
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    client_.Context().Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    TJq_Fight* fight = client_.Context().Battle().FightRecord();
    ASSERT_NE(fight, nullptr);
    ShowWarkindForm();
    ASSERT_NE(WarkindForm(), nullptr);
    WarkindForm()->MapMarkers[4].PlayerId = 5000;
    fight->S1(0).CharId = 9;
    fight->S1(3).CharId = 5000;
    fight->S1(3).Name = "Hero";
    // Hero 2's name in the war's hero table (a short string in its record).
    ScopedGlobal<WarHeroTables> tables(WarTables(), WarHeroTables{});
    const ByteString hero = "Monk";
    const size_t at = kWarHeroRecordSize + 1442;
    WarTables().Heroes[at] = static_cast<uint8_t>(hero.size());
    std::copy(hero.begin(), hero.end(), WarTables().Heroes.begin() + static_cast<long>(at) + 1);

    struct Case {
        int32_t map;
        uint8_t channel;
        uint8_t ownSide, speakerSide;
        bool member, inRoster;
        ByteString line;
        int kind;
    };
    const Case cases[] = {
        {17002, 1, 1, 1, true, false, "<雁门关> Hero: hi", 6},
        {17002, 5, 1, 1, false, false, "<组>Ann: hi", 5},   // not one of the screen's members
        {17128, 1, 1, 1, false, false, "<日月神教> Hero: hi", 6},
        {17320, 1, 2, 2, false, false, "<千峰问道> Hero: hi", 6},
        {17170, 1, 1, 2, false, false, "<全>Ann: hi", 1},   // the other side keeps its channel
        {17050, 1, 1, 1, false, true, "<少林寺> Monk: hi", 6},
        {17050, 1, 1, 1, false, false, "<全>Ann: hi", 1},   // not in the roster
        {2801, 1, 1, 1, true, true, "<全>Ann: hi", 1},      // no war map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        StandOn(c.map);
        fight->S1(0).Side = c.ownSide;
        fight->S1(3).Side = c.speakerSide;
        WarkindForm()->MapMarkers[4].PlayerId = c.member ? 5000 : 0;
        WarClearPlayers();
        if (c.inRoster) {
            WarPlayerAt(6).PlayerId = 5000;
            WarPlayerAt(6).HeroIndex = 2;
        }
        notes_.chatLines.clear();
        notes_.kinds.clear();
        Send(4, Chat(c.channel, 5000, "hi"));
        EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{c.line});
        EXPECT_EQ(notes_.kinds, std::vector<int>{c.kind});
    }
    // A roster entry without a hero yet keeps the line rather than losing it.
    StandOn(17050);
    WarClearPlayers();
    WarPlayerAt(1).PlayerId = 5000;
    notes_.chatLines.clear();
    Send(4, Chat(1, 5000, "hi"));
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"<全>Ann: hi"});
    // Without the war screen the first maps' teammates keep their channel too.
    CloseAndFreeLater(WarkindForm());
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(WarkindForm(), nullptr);
    StandOn(17002);
    notes_.chatLines.clear();
    Send(4, Chat(5, 5000, "hi"));
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"<组>Ann: hi"});
    client_.Context().Battle().FreeBattle();
}

// On the sea headquarters' map a character placed by the server takes his ship along:
// the ship stands at the place and heads nowhere else. Elsewhere the ship stays.
TEST_F(MapChatWires, APlacementOnTheSeaHeadquartersMapMovesTheShipWithIt) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    men_.AddMan(5000);
    // The server lists the ship of player 5000 at (300, 400).
    const ByteString ship = I32(5000) + B(1) + B(4) + "Junk" + U16(100) + U16(100) + U16(300) + U16(400);
    Send(186, B(60) + ship);
    ASSERT_NE(BoatManager(), nullptr);
    TMav_Boat* boat = BoatManager()->GetBoat(BoatManager()->FindBoatById(5000));
    ASSERT_NE(boat, nullptr);
    boat->DestX = 900;
    boat->DestY = 950;

    scene.CurrentMapId = 9856;
    Send(7, I32(5000) + U16(640) + U16(480) + B(2));
    EXPECT_EQ(boat->X, 300);
    EXPECT_EQ(boat->DestX, 900);
    EXPECT_EQ(men_.Find(5000)->GetX(), 640);

    scene.CurrentMapId = 9857;
    Send(7, I32(5000) + U16(1000) + U16(1200) + B(2));
    EXPECT_EQ(men_.Find(5000)->GetX(), 1000);
    EXPECT_EQ(boat->X, 1000);
    EXPECT_EQ(boat->Y, 1200);
    EXPECT_EQ(boat->PreciseX, 1000);
    EXPECT_EQ(boat->DestX, 1000);
    EXPECT_EQ(boat->DestY, 1200);
    // A character without a ship is placed all the same.
    men_.AddMan(5001);
    Send(7, I32(5001) + U16(10) + U16(20) + B(2));
    EXPECT_EQ(men_.Find(5001)->GetX(), 10);
}

// Entering a map ends the advanced work whose progress the message log follows; entering
// the stall map closes the own stall with the server; the own avatar, rebuilt on the new
// map, takes the glow of a pregnancy again.
TEST_F(MapChatWires, EnteringAMapEndsTheAdvancedWorkAndTheStallMapClosesTheStall) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    ScopedGlobal<PregnancyDates> pregnancy(OwnPregnancy(), PregnancyDates{});
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.WorkProgress = 35;
    skill.WorkProgressKind = 2;
    skill.WorkSlot = 4;
    sent_.Clear();
    // A throw's impact (184/161) makes the scene's projectile manager; the map entry frees
    // it with its bursts.
    Send(184, B(161) + U16(4) + U16(30500) + U16(30600) + I32(0));
    ASSERT_NE(AmmuManager(), nullptr);
    EXPECT_EQ(AmmuManager()->Bursts().Count(), 1);
    Send(8, U16(2801) + U16(100) + U16(120) + B(4));
    EXPECT_EQ(AmmuManager(), nullptr);
    EXPECT_EQ(skill.WorkProgress, 0);
    EXPECT_EQ(skill.WorkProgressKind, 0);
    const std::vector<ByteString> out = sent_.Drain();
    EXPECT_EQ(std::count(out.begin(), out.end(), B({160, 25})), 0);

    Send(8, U16(66) + U16(100) + U16(120) + B(4));
    const std::vector<ByteString> stall = sent_.Drain();
    EXPECT_EQ(std::count(stall.begin(), stall.end(), B({160, 25})), 1);
    // Without a pregnancy the rebuilt avatar carries no glow; with one it takes it again.
    ASSERT_NE(men_.OwnAvatar(), nullptr);
    EXPECT_EQ(men_.OwnAvatar()->EffectBits & 4, 0);
    OwnPregnancy().Current = 45000.25;
    Send(8, U16(2801) + U16(100) + U16(120) + B(4));
    ASSERT_NE(men_.OwnAvatar(), nullptr);
    EXPECT_EQ(men_.OwnAvatar()->EffectBits & 4, 4);
    delete HighLevelSkill();
    HighLevelSkill() = nullptr;
}

// The quiz challenge's mark (set by the quiz's active flag) stays while the own character
// enters one of the quiz's four maps and goes on any other; the race's sprint goes on
// every map.
TEST_F(MapChatWires, EnteringAMapOutsideTheQuizMapsEndsTheQuizMarkAndEveryMapTheSprint) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    const struct {
        uint16_t map;
        uint8_t mark;
    } cases[] = {{1300, 1}, {2800, 1}, {3300, 1}, {8100, 1}, {2801, 0}, {6457, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        role_.QuizEventMark = 1;
        OwnRace().Sprinting = 1;
        Send(8, U16(c.map) + U16(100) + U16(120) + B(4));
        EXPECT_EQ(role_.QuizEventMark, c.mark);
        EXPECT_EQ(OwnRace().Sprinting, 0);
    }
}

// A map entered while the own character rides both a carriage (its cart) and a boat (its
// avatar aboard a ship) does not start loading; either ride alone does.
TEST_F(MapChatWires, AMapEnteredRidingACarriageAndABoatDoesNotLoad) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    const struct {
        uint16_t cart;
        int32_t ship;
        bool loads;
    } cases[] = {{101, 5, false}, {101, 0, true}, {0, 5, true}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cart) + " " + std::to_string(c.ship));
        role_.RideId = c.cart;
        men_.OwnAvatar()->ShipId = c.ship;
        scene.SceneLoading = false;
        scene.EnterMap(2801);
        EXPECT_EQ(scene.SceneLoading, c.loads);
    }
    role_.RideId = 0;
}

// Entering map 2496 starts the control bar's map timer, which the map's keeper (NPC 60457)
// reads as the map is drawn: it keeps away for a minute, with one note as it goes, shows
// from the minute on, and past 63 seconds the timer starts again. Another map stops it.
TEST_F(MapChatWires, TheMapTimerOfMap2496KeepsItsKeeperAwayForAMinute) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    const uint32_t start = 500000;
    SetTickNow(start);
    Send(8, U16(2496) + U16(100) + U16(120) + B(4));
    EXPECT_EQ(client_.Context().ControlBar().MapTimerStart(), start);
    CreateSceneNpcs();
    ASSERT_NE(NpcManager(), nullptr);
    Tqo_NPC& keeper = *NpcManager()->At(NpcManager()->AddNpc(1, 60457, "keeper"));
    Tqo_NPC& other = *NpcManager()->At(NpcManager()->AddNpc(2, 60458, "other"));
    keeper.Shown = other.Shown = 1;
    keeper.X = other.X = 200;
    keeper.Y = other.Y = 200;
    notes_.notes.clear();
    Tqo_MapCtrl camera;
    // The NPCs the frame draws at a tick: the keeper and the other one, as ids.
    const auto drawn = [&](uint32_t at) {
        SetTickNow(at);
        camera.ClearDrawList();
        NpcManager()->AddToDrawList(camera, 0);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < camera.DrawCount; ++i) ids.push_back(camera.DrawEntries[size_t(i)].Id);
        return ids;
    };
    EXPECT_EQ(drawn(start + 1000), std::vector<int32_t>{60458});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"隐匿..."});
    EXPECT_EQ(drawn(start + 59999), std::vector<int32_t>{60458});
    EXPECT_EQ(notes_.notes.size(), 1u);  // hidden already: no second note
    EXPECT_EQ(drawn(start + 60000), (std::vector<int32_t>{60457, 60458}));
    EXPECT_EQ(drawn(start + 63000), (std::vector<int32_t>{60457, 60458}));
    // Past 63 seconds the frame still shows it and the timer starts again from this tick.
    EXPECT_EQ(drawn(start + 63001), (std::vector<int32_t>{60457, 60458}));
    EXPECT_EQ(client_.Context().ControlBar().MapTimerStart(), start + 63001);
    EXPECT_EQ(drawn(start + 63002), std::vector<int32_t>{60458});
    EXPECT_EQ(notes_.notes.size(), 2u);
    FreeSceneNpcs();
    Send(8, U16(2801) + U16(100) + U16(120) + B(4));
    EXPECT_EQ(client_.Context().ControlBar().MapTimerStart(), 0u);
}

// A war map's screen takes the place of the control bar and of the second message window;
// the next ordinary map brings both back, the second window only while the bar's
// second-log button has it shown.
TEST_F(MapChatWires, WarMapsHideTheControlBarAndTheSecondMessageWindow) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(ControlForm(), nullptr);
    ASSERT_NE(NoteForm2(), nullptr);
    const auto enter = [&](uint16_t map) { Send(8, U16(map) + U16(100) + U16(120) + B(4)); };
    enter(17001);
    ASSERT_NE(WarkindForm(), nullptr);
    EXPECT_TRUE(WarkindForm()->Visible);
    EXPECT_FALSE(ControlForm()->Visible);
    EXPECT_FALSE(NoteForm2()->Visible);
    enter(2801);
    EXPECT_TRUE(ControlForm()->Visible);
    EXPECT_TRUE(NoteForm2()->Visible);
    // Hidden by the button, the second window stays hidden after the war.
    ControlForm()->CycleSecondLog();
    ASSERT_EQ(ControlForm()->LogMode, 1);
    ASSERT_FALSE(NoteForm2()->Visible);
    enter(17001);
    enter(2801);
    EXPECT_TRUE(ControlForm()->Visible);
    EXPECT_FALSE(NoteForm2()->Visible);
    MenuHandler()->ProcessQueues();
    Context().Windows().FreeGameWindows();
}

// The important-notice window goes with the war map and comes back after it.
TEST_F(MapChatWires, AWarMapPutsTheImportantNoticeAway) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    // The notice window lives as long as the session: one an earlier game stage left goes
    // first, so that this game stage makes and registers its own.
    Context().Windows().FreeSessionWindows();
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(ImportantMes(), nullptr);
    ASSERT_TRUE(ImportantMes()->Visible);
    const auto enter = [&](uint16_t map) {
        Send(8, U16(map) + U16(100) + U16(120) + B(4));
        MenuHandler()->ProcessQueues();
    };
    enter(17001);
    EXPECT_FALSE(ImportantMes()->Visible);
    enter(2801);
    EXPECT_TRUE(ImportantMes()->Visible);
    Context().Windows().FreeGameWindows();
    Context().Windows().FreeSessionWindows();
}

// The teleport memory's request 30 carries the byte of the item that the command panel
// stored when it was used, as the client's installed world answers it.
TEST_F(MapChatWires, TheTeleportRequestCarriesTheCommandPanelsStoredItemByte) {
    ScopedGlobal<CommandPanelFields> panel(CommandPanel(), CommandPanelFields{});
    CommandPanel().RememberedItemByte = 7;
    sent_.Clear();
    SendTeleportMemory(sent_.sender, 30, 5);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 30, 5, 7})});
    // A pending slot sends nothing for request 30.
    role_.PendingTeleportSlot = 3;
    SendTeleportMemory(sent_.sender, 30, 5);
    EXPECT_TRUE(sent_.Drain().empty());
}

// A role's saved control-bar layout ("Menu<id>.set") comes back on the real bar when the
// role's files are loaded: the gauge panel and the shortcut rows as saved, the second
// message window shown for a saved 0 and hidden (state 1) for a saved 1 or 2; a state
// byte of any other value is only stepped on from where the bar stands.
TEST_F(MapChatWires, TheSavedControlBarLayoutComesBackOnTheBar) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    Context().Windows().CreateGameWindows(false);
    Tqo_ControlForm* bar = ControlForm();
    ASSERT_NE(bar, nullptr);
    TempDir dir;
    ScopedGlobal<std::string> dataScope(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientScope(ClientRoot(), ClientRoot());
    std::filesystem::create_directories(dir.path() / "share" / "prlfile");
    SetDataRoots(dir.path() / "share", dir.path() / "maina");
    struct Case {
        std::array<uint8_t, 4> saved;
        uint8_t logBefore;
        uint8_t panel, rows, logAfter;
    };
    const Case cases[] = {
        {{1, 1, 0, 0}, 1, 1, 1, 0},
        {{0, 0, 0, 1}, 0, 0, 0, 1},
        {{0, 1, 0, 2}, 2, 0, 1, 1},
        {{1, 0, 0, 3}, 0, 1, 0, 1},
        {{1, 0, 0, 7}, 1, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.saved[3]} << " from " << int{c.logBefore});
        ASSERT_TRUE(platform::WriteFileReplacing(*PrlPath(ControlBarLayoutName(9)),
                                                 ByteString(c.saved.begin(), c.saved.end())));
        bar->LogMode = c.logBefore;
        Tqo_GameSet settings;
        settings.RoleId = 9;
        settings.LoadFromFile(*PrlPath(RoleFileName(9)));  // no role file: the defaults
        EXPECT_EQ(bar->PanelCompact, c.panel);
        EXPECT_EQ(bar->RowsHidden, c.rows);
        EXPECT_EQ(bar->LogMode, c.logAfter);
    }
    MenuHandler()->ProcessQueues();
    Context().Windows().FreeGameWindows();
}

}  // namespace
}  // namespace qc::test
