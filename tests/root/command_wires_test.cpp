// Commands of the command panel that read state other subsystems keep, in the client
// built through the real composition root: the pet's busy flags that the pet messages
// set, the ring the contest message stores, and the advanced-skill work and gold stove
// of the life skills that the game-table command ends; the practice window's joint
// practice and its special map's arts; and the catalogue's names of another home
// server's self-made arts, which the server's event group sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/game_set.h"
#include "core/stage_session.h"
#include "features/sea/hoj_inquiredepot.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/pets/zv_petform.h"
#include "features/sects/mav_casinomenu.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_highlevelskill.h"
#include "kungfu/vy_kfmanager.h"
#include "base/game_tick.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_cursor_services.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_npcs.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/tiny_font_renderer.h"
#include "base/diag.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/surface.h"
#include "text/font_format.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/command_couples.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/commands_org.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_studywugon.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_passwordforms.h"
#include "windows/qo_textinputform.h"
#include "features/sects/mav_textinputform.h"
#include "windows/qo_messageform.h"
#include "world/npcs.h"
#include "world/own_avatar_link.h"
#include "world/parties.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace command_wires {

constexpr int32_t kOwnId = 5000;

// The built client with its user-interface core, a world with the own avatar at
// (400, 300) on map 10, the own character, the notes and the messages sent caught, and a
// clock that moves a second between commands (the action rate lets five through a second).
class CommandWires : public ::testing::Test {
protected:
    CommandWires() {
        clock_.SetMs(50000);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        const int32_t place = men_.AddMan(kOwnId);
        men_.OwnAvatarId = kOwnId;
        own_ = men_.GetMan(place);
        own_->MapId = 10;
        own_->PlaceAt(400, 300, 4);
        role_.CharacterId = kOwnId;
    }
    ~CommandWires() override {
        client_.Context().messageLog.Set(nullptr);
        // Windows a command opened outlive the menu handler, which does not own them: a
        // stove left hidden would be shown again by the next test's table chooser.
        if (MenuHandler() != nullptr) {
            if (GoldStoveForm() != nullptr) MenuHandler()->CloseAndFreeLater(GoldStoveForm());
            if (CasinoMenu() != nullptr) MenuHandler()->CloseAndFreeLater(CasinoMenu());
            MenuHandler()->ProcessQueues();
        }
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    void Run(int32_t id) {
        clock_.AdvanceMs(1001);
        ExecuteCommand(client_.Context(), id);
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal_{MapCtrl(), &camera_};
    Tqo_Man* own_ = nullptr;
};

// The pet status and trade commands wait while the pet is out on an errand or training:
// the pet messages (183/42 errand shown and back, 183/43 practice started) set and clear
// the follower's two busy flags that the commands read.
TEST_F(CommandWires, ThePetCommandsWaitWhileThePetIsOutOrTraining) {
    own_->AttachPet(20500, "Q");
    role_.ActivePet = 1;
    const ByteString busy = "Q宝外出或修行去,无法使用此指令";
    struct Step {
        const char* what;
        ByteString record;  // 183's payload, from its sub-code
        bool refused;
    };
    const Step steps[] = {
        {"out on an errand", B({42}) + I32(kOwnId) + B({1, 1}), true},
        {"back from it", B({42}) + I32(kOwnId) + B({2}), false},
        {"practising", B({43}), true},
    };
    for (const Step& step : steps) {
        Dispatch(183, step.record);
        for (const int32_t id : {2017, 2018}) {
            notes_.notes.clear();
            Run(id);
            const bool saidBusy = !notes_.notes.empty() && notes_.notes.front() == busy;
            EXPECT_EQ(saidBusy, step.refused) << step.what << ", command " << id;
            if (id == 2017) {
                EXPECT_EQ(Zv_PetForm() != nullptr && Zv_PetForm()->Visible, !step.refused) << step.what;
            }
            // The status window is modal: closed, so that the next command runs.
            if (Zv_PetForm() != nullptr) Zv_PetForm()->Close();
            MenuHandler()->ProcessQueues();
        }
    }
}

// The pet-trade command (2018) arms the pick of cursor 6 once the own pet follows and the
// trade switch is on; the click that follows invites a player without a Q-treasure to
// trade (151/21 with the id) and refuses one that carries a Q-treasure; each ends the
// pick. The other player and the pets come as the server sends them: the player's
// appearance record (code 2, no pet in it) and the pet followers (183/23: a kind gives
// the Q-treasure, kind 0 takes it away). (A pet record of kind 0 or less, which the pick
// invites too, is made by no server record: its case is held by the pick's own test.) An
// NPC under the mouse only asks for a player.
TEST_F(CommandWires, ThePetTradeCommandsPickInvitesAPlayerWithoutAQTreasure) {
    constexpr int32_t kOtherId = 7000;
    Dispatch(183, B({23}) + I32(kOwnId) + U16(20500) + ByteString("Q"));
    ASSERT_NE(own_->Pet, nullptr);
    role_.ActivePet = 1;
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    settings.Options[74] = 1;
    ByteString appearance(90, '\0');
    appearance[0] = static_cast<char>(450 & 0xFF), appearance[1] = static_cast<char>(450 >> 8);
    appearance[2] = static_cast<char>(300 & 0xFF), appearance[3] = static_cast<char>(300 >> 8);
    appearance[4] = 4;
    appearance[45] = appearance[46] = 1;
    appearance[89] = 10;
    Dispatch(2, I32(kOtherId) + U16(10) + appearance);
    ASSERT_GE(men_.IndexOfId(kOtherId), 0);
    Tqo_Man& other = *men_.GetMan(men_.IndexOfId(kOtherId));
    ASSERT_EQ(other.Pet, nullptr);
    Tqo_Cursor& cursor = *GameCursor();
    const auto pickOther = [&] {
        Run(2018);
        ASSERT_TRUE(cursor.PickArmed);
        ASSERT_EQ(cursor.CursorNumber, 6);
        MenuHandler()->SetMousePos(450, 290);
        cursor.PickClick(450, 290);
    };
    struct Case {
        const char* what;
        ByteString follower;  // 183's payload for the other player (empty: none sent)
        bool invited;
    };
    const Case cases[] = {
        {"no Q-treasure", {}, true},
        {"a Q-treasure carried", B({23}) + I32(kOtherId) + U16(20501) + ByteString("Bao"), false},
        {"the Q-treasure gone again", B({23}) + I32(kOtherId) + U16(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.follower.empty()) Dispatch(183, c.follower);
        sent_.Drain();
        notes_.notes.clear();
        pickOther();
        if (c.invited) {
            EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({151, 21}) + I32(kOtherId)});
            EXPECT_TRUE(notes_.notes.empty());
        } else {
            EXPECT_TRUE(sent_.Drain().empty());
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{"无法与身上已有Q宝的玩家进行交易"});
        }
        EXPECT_EQ(cursor.CursorNumber, 0);
    }

    CreateSceneNpcs();
    Tqo_NPC& npc = *NpcManager()->At(NpcManager()->AddNpc(1, 300, "wolf"));
    npc.Shown = 1;
    npc.X = 600, npc.Y = 300;
    Run(2018);
    ASSERT_TRUE(cursor.PickArmed);
    notes_.notes.clear();
    MenuHandler()->SetMousePos(600, 290);
    MenuHandler()->SetHovered(&npc);
    cursor.PickClick(600, 290);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"欲进行Q宝交易请点选玩家"});
    EXPECT_TRUE(sent_.Drain().empty());
    MenuHandler()->SetHovered(nullptr);
    cursor.CancelAction();
    FreeSceneNpcs();
}

// The ring the server stores as the own character's ring data (contest message 169,
// sub-code 94) is the current couple item: while it is one of the two rings, a ring's
// question to a player only ends the pick; with another item stored the question goes out.
TEST_F(CommandWires, AStoredRingHoldsBackTheRingQuestion) {
    Tqo_Man& other = *men_.GetMan(men_.AddMan(7000));
    other.MapId = 10;
    other.PlaceAt(450, 300, 4);
    Tqo_Cursor& cursor = *GameCursor();
    auto askWithRing = [&] {
        cursor.SetCursor(101);
        cursor.CommandArgA = 23045;
        cursor.BeginPick(PickAskTarget);
        MenuHandler()->SetMousePos(450, 290);
        cursor.PickClick(450, 290);
    };
    struct Case {
        uint16_t stored;
        size_t sent;
    };
    for (const Case c : {Case{23046, 0}, Case{23045, 0}, Case{30001, 1}}) {
        Dispatch(169, B({94}) + U16(c.stored) + U16(0) + B({0}));
        sent_.Drain();
        askWithRing();
        const std::vector<ByteString> out = sent_.Drain();
        ASSERT_EQ(out.size(), c.sent) << c.stored;
        if (c.sent == 1) {
            EXPECT_EQ(out[0], ByteString("\x9B\x33", 2) + I32(7000) + U16(23045));
        }
        EXPECT_EQ(cursor.CursorNumber, 0) << c.stored;
    }
}

// The game-table command ends the cursor's pending work first: planting (cursor 88 while
// the advanced-skill work state is 2, as the life skills keep it) is cancelled, an open
// gold stove is hidden, and the settings menu opens.
TEST_F(CommandWires, TheGameTableCommandEndsPlantingAndHidesTheGoldStove) {
    Tqo_Cursor& cursor = *GameCursor();
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.SetWorkState(1);
    cursor.SetCursor(88);
    Run(2021);
    EXPECT_EQ(cursor.CursorNumber, 88);  // idle work: nothing to end
    ASSERT_NE(CasinoMenu(), nullptr);
    MenuHandler()->CloseAndFreeLater(CasinoMenu());
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(CasinoMenu(), nullptr);

    skill.SetWorkState(2);
    NpcWindows().Open("life skills", "Tzil_GoldStoveForm", {"Open", {}, {}, {}});
    ASSERT_NE(GoldStoveForm(), nullptr);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(GoldStoveForm()->Visible);
    // The stove holds the modal state while it is alone; a dialog over it takes that state
    // (and gives it up on closing), and then the commands run again.
    MenuHandler()->SetModal(true, MessageForm());
    MenuHandler()->SetModal(false, MessageForm());
    Run(2021);
    EXPECT_EQ(cursor.CursorNumber, 0);
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(GoldStoveForm()->Visible);
    EXPECT_NE(CasinoMenu(), nullptr);
    // Closed without a choice, the chooser gives the stove back with its cursor 89.
    EXPECT_EQ(cursor.AutomationKind, 3);
    ASSERT_NE(CasinoMenu(), nullptr);
    CasinoMenu()->CloseButton->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(CasinoMenu(), nullptr);
    EXPECT_TRUE(GoldStoveForm()->Visible);
    EXPECT_EQ(cursor.ScreenCursor(), 89);
    EXPECT_EQ(cursor.AutomationKind, 0);
}

// What the game-table command ends stays on the cursor as the interrupted work, and the
// chooser closed without a choice gives it back: the drilling cursor 45 in action mode
// while the practice window is shown, the work cursor 22 for automatic work.
TEST_F(CommandWires, TheChooserClosedWithoutAChoiceGivesTheInterruptedWorkBack) {
    Tqo_Cursor& cursor = *GameCursor();
    // The chooser's close button (this fixture routes no presses: the stage is not set).
    auto closeChooser = [] {
        ASSERT_NE(CasinoMenu(), nullptr);
        ASSERT_NE(CasinoMenu()->CloseButton, nullptr);
        CasinoMenu()->CloseButton->OnClick();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(CasinoMenu(), nullptr);
    };
    // Drilling: the practice window is open and shown.
    Run(3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(Mav_DrillWugon()->Visible);
    Run(2021);
    EXPECT_EQ(cursor.AutomationKind, 1);
    EXPECT_EQ(cursor.CursorNumber, 0);
    closeChooser();
    EXPECT_EQ(cursor.CursorNumber, 45);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_EQ(cursor.AutomationKind, 0);
    cursor.CancelAction();
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(Mav_DrillWugon(), nullptr);

    // Automatic work under cursor 22.
    cursor.SetCursor(22);
    Run(2021);
    EXPECT_EQ(cursor.AutomationKind, 2);
    EXPECT_EQ(cursor.CursorNumber, 0);
    closeChooser();
    EXPECT_EQ(cursor.ScreenCursor(), 22);
    EXPECT_EQ(cursor.AutomationKind, 0);

    // Nothing pending: nothing is recorded and nothing comes back.
    cursor.SetScreenCursor(0);
    Run(2021);
    EXPECT_EQ(cursor.AutomationKind, 0);
    closeChooser();
    EXPECT_EQ(cursor.ScreenCursor(), 0);
}

// The chat commands in cross-server mode (the server event 50/66 links the room): the
// sect channel is refused and stepping goes 2 -> 0 on the bar's three table channels;
// the contest's exemption (169/195) ends the mode. Ashore again, stepping follows the
// cycle flags on the shown ship control window (186/30 sets sail) before the bar.
TEST_F(CommandWires, TheChatCommandsFollowCrossServerModeAndTheShownShip) {
    Context().Windows().CreateGameWindows(false);
    Tqo_ControlForm& bar = *ControlForm();
    ASSERT_TRUE(bar.Visible);
    ASSERT_EQ(bar.ChannelButton->Channel, 2);
    Dispatch(50, B({66}));
    Run(1003);
    EXPECT_EQ(bar.ChannelButton->Channel, 2) << "refused in cross-server mode";
    Run(1010);
    EXPECT_EQ(bar.ChannelButton->Channel, 0) << "the three table channels";
    Dispatch(169, B({195}));
    Run(1003);
    EXPECT_EQ(bar.ChannelButton->Channel, 3) << "exempted: the sect channel";

    // The cycle flags of channels 1 and 5; the ship's control window shows.
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    settings.Options[29 + 1] = settings.Options[29 + 5] = 1;
    Dispatch(186, B({30}) + I32(99) + B({1, 4}) + "Junk");
    ASSERT_NE(CtrlBoat(), nullptr);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(CtrlBoat()->Visible);
    CtrlBoat()->ShowChannel(2);
    Run(1010);
    EXPECT_EQ(CtrlBoat()->ChannelButton->Channel, 5);
    Run(1010);
    EXPECT_EQ(CtrlBoat()->ChannelButton->Channel, 1);
    CloseCtrlBoat();
    MenuHandler()->ProcessQueues();
    bar.SetChannelButton(3);
    Run(1010);
    EXPECT_EQ(bar.ChannelButton->Channel, 5) << "ashore the bar steps";
    Context().Windows().FreeGameWindows();
}

// Accepting a party invitation ends an open study: the study window stops being modal and
// goes. The invitation fails while the window is open, so here the window opens while the
// question waits.
TEST_F(CommandWires, AnAcceptedPartyInvitationEndsTheStudy) {
    players_.GetPlayer(players_.IndexOrAdd(21))->SetName("Ann");
    Tqo_Man& ann = *men_.GetMan(men_.AddMan(21));
    ann.MapId = 10;
    ann.PlaceAt(416, 300, 4);
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupsGlobal(GroupManager(), &groups);
    Tqo_PartyManager parties;
    ScopedGlobal<Tqo_PartyManager*> partiesGlobal(PartyManager(), &parties);
    Dispatch(42, I32(21) + U16(7) + "wolf");
    Dispatch(46, I32(21));
    ASSERT_NE(OKCancelForm(), nullptr);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(OKCancelForm()->Visible) << "the invitation is asked";
    sent_.Drain();
    TMav_StudyWugon& study = TMav_StudyWugon::Open();
    ASSERT_EQ(Mav_StudyWugon(), &study);
    OKCancelForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({45, 1}) + I32(21)});
    EXPECT_EQ(Mav_StudyWugon(), nullptr);
    EXPECT_FALSE(MenuHandler()->ModalFlag);
    MenuHandler()->ProcessQueues();
}

// A challenge (50/0 and 50/2) from a player in the directory is asked in the real question
// dialog while the own avatar can start a fight; OK sends the acceptance (49/1) and Cancel
// the refusal (49/2) with the challenger. Sub-code 1, or an avatar in motion state 2, asks
// nothing. The loot permission (41) and a refused join (47/2) only add their notes.
TEST_F(CommandWires, AChallengeIsAskedAndAnsweredAndThePartyNotesComeInTheLog) {
    players_.GetPlayer(players_.IndexOrAdd(21))->SetName("Ann");
    struct Case {
        uint8_t sub;
        uint8_t motion;
        bool asked;
        bool ok;
    };
    for (const Case& c : {Case{0, 0, true, true}, Case{2, 0, true, false}, Case{1, 0, false, false},
                          Case{0, 2, false, false}}) {
        SCOPED_TRACE(c.sub * 10 + c.motion);
        own_->Motion = c.motion;
        sent_.Drain();
        Dispatch(50, B({c.sub}) + I32(21));
        MenuHandler()->ProcessQueues();
        ASSERT_NE(OKCancelForm(), nullptr);
        // The question holds the input until it is answered.
        ASSERT_EQ(MenuHandler()->ModalWindow == OKCancelForm(), c.asked);
        if (!c.asked) continue;
        EXPECT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, "Ann想向你挑战，接战否？");
        if (c.ok) OKCancelForm()->Ok();
        else OKCancelForm()->Cancel();
        const std::vector<ByteString> sent = sent_.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].substr(0, 6), B({49, static_cast<uint8_t>(c.ok ? 1 : 2)}) + I32(21));
        MenuHandler()->ProcessQueues();
    }
    own_->Motion = 0;
    EXPECT_TRUE(sent_.Drain().empty());

    notes_.notes.clear();
    Dispatch(41, I32(21) + B({1}));
    Dispatch(41, I32(21) + B({2}));
    Dispatch(41, I32(21) + B({3}));
    Dispatch(41, I32(99) + B({1}));  // not in the directory
    Dispatch(47, B({2}) + I32(21) + I32(kOwnId));
    Dispatch(47, B({2}) + I32(21) + I32(77));  // refused another leader
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"Ann授权你捡取他遗物上的物品", "Ann取消授权你捡取他遗物上的物品",
                                                    "Ann 拒绝加入你的队伍"}));
}

// The teams on the map follow the party messages: the party list (69) rebuilds the teams
// and reuses the team its leader already has, so the leader's link, its members' links and
// the lookup by the leader's id name one team (a second team for the leader would leave the
// formed team's members walking apart from the leader); the leader leaving (45) takes the
// whole team with it, members' links included, as it takes the party.
TEST_F(CommandWires, TheTeamsFollowThePartyListAndTheLeaderLeavingEndsTheTeam) {
    players_.GetPlayer(players_.IndexOrAdd(30))->SetName("Lead");
    players_.GetPlayer(players_.IndexOrAdd(31))->SetName("Ann");
    for (int32_t id : {30, 31}) {
        Tqo_Man& man = *men_.GetMan(men_.AddMan(id));
        man.MapId = 10;
        man.PlaceAt(380 + id, 300, 4);
    }
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupsGlobal(GroupManager(), &groups);
    Tqo_PartyManager parties;
    ScopedGlobal<Tqo_PartyManager*> partiesGlobal(PartyManager(), &parties);
    Dispatch(42, I32(30) + U16(9) + "Cranes");
    Dispatch(47, B({1}) + I32(31) + I32(30));
    ASSERT_NE(groups.FindGroup(30), nullptr);
    const std::shared_ptr<Tqo_Group> formed = groups.FindGroup(30);
    EXPECT_EQ(men_.Find(31)->Group, formed);

    // The list names another party: the rebuild goes over party 9 as it stands.
    Dispatch(69, U16(8) + I32(40) + B({4}) + "Elms");
    EXPECT_EQ(groups.Count, 1);
    EXPECT_EQ(groups.FindGroup(30), formed);
    EXPECT_EQ(men_.Find(30)->Group, formed);
    EXPECT_EQ(men_.Find(30)->IsGroupLeader, 1);
    EXPECT_EQ(men_.Find(31)->Group, formed);

    Dispatch(45, I32(30));
    EXPECT_EQ(groups.FindGroup(30), nullptr);
    EXPECT_EQ(groups.Count, 0);
    EXPECT_EQ(men_.Find(30)->Group, nullptr);
    EXPECT_EQ(men_.Find(30)->IsGroupLeader, 0);
    EXPECT_EQ(men_.Find(30)->GroupId, 0);
    EXPECT_EQ(men_.Find(31)->Group, nullptr);
}

// Art 2501 is practised with a partner in the vegetable gardens (maps 9501-9522), with
// the combat experience of five times its level squared: the press arms cursor 6, and the
// pick asks the player under the mouse, when the player list holds them, and keeps them
// as the partner. Each press starts the 5 s pause of the window.
TEST_F(CommandWires, TheJointPracticeOfArt2501AsksThePickedPartner) {
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    ScopedGlobal<CommandPanelFields> panel{CommandPanel(), CommandPanelFields{}};
    role_.MartialArts[0].ArtId = 2501;
    role_.MartialArts[0].Level = 10;
    role_.StudyPoints = 3;
    role_.Jing = 50;
    Tqo_Man& stranger = *men_.GetMan(men_.AddMan(7001));
    stranger.MapId = 9522;
    stranger.PlaceAt(450, 300, 4);
    Tqo_Man& partner = *men_.GetMan(men_.AddMan(7000));
    partner.MapId = 9522;
    partner.PlaceAt(600, 300, 4);
    players_.RemovePlayer(7001);  // its player record gone
    Run(3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& w = *Mav_DrillWugon();
    ASSERT_EQ(w.Ids, std::vector<int32_t>{2501});
    Tqo_Cursor& cursor = *GameCursor();
    struct Step {
        const char* what;
        int32_t map;
        uint32_t combat;
        std::vector<ByteString> notes;
        bool armed;
    };
    const Step steps[] = {
        {"outside the gardens", 10, 1000, {"在菜园场景内才可以练习"}, false},
        {"too little experience", 9505, 499, {"实战经验不足"}, false},
        {"in a garden", 9522, 500, {"请点选一起修练玉女心经的对象"}, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        own_->MapId = st.map;
        role_.Attr43 = st.combat;
        clock_.AdvanceMs(5001);
        w.PressAt(20, 85);
        EXPECT_EQ(notes_.notes, st.notes);
        notes_.notes.clear();
        EXPECT_EQ(cursor.PickArmed, st.armed);
        EXPECT_TRUE(sent_.Drain().empty());
    }
    EXPECT_EQ(cursor.CursorNumber, 6);
    // Neither a character the player list does not hold nor the own avatar is asked.
    for (const int32_t x : {450, 400}) {
        clock_.AdvanceMs(5001);
        w.PressAt(20, 85);
        notes_.notes.clear();
        MenuHandler()->SetMousePos(x, 290);
        cursor.PickClick(x, 290);
        EXPECT_TRUE(sent_.Drain().empty()) << x;
        EXPECT_TRUE(notes_.notes.empty()) << x;
    }
    EXPECT_EQ(CommandPanel().JointPracticePartner, 0);
    clock_.AdvanceMs(5001);
    w.PressAt(20, 85);
    notes_.notes.clear();
    MenuHandler()->SetMousePos(600, 290);
    cursor.PickClick(600, 290);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({148, 1}) + I32(7000)});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"讯息已送出等待回应"});
    EXPECT_EQ(CommandPanel().JointPracticePartner, 7000);
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
    role_.SetAvatarLink(nullptr);
}

// The palm skills on a player: the talisman removals (3008, 3010) need their palm art at
// level 60 and 40 inner force, then arm cursor 6; a pick on a player keeps the player's
// name and asks the server (148/12, 148/23) with the picked id; a pick on no figure does
// nothing.
TEST_F(CommandWires, ThePalmSkillsPickAPlayerAndAskTheServerWithItsId) {
    ScopedGlobal<CommandPanelFields> panel{CommandPanel(), CommandPanelFields{}};
    Tqo_Man& ann = *men_.GetMan(men_.AddMan(7000));
    ann.MapId = 10;
    ann.PlaceAt(600, 300, 4);
    players_.GetPlayer(players_.IndexOrAdd(7000))->SetName("Ann");
    Tqo_Cursor& cursor = *GameCursor();
    struct Case {
        int32_t command, art;
        uint8_t sub;
    };
    for (const Case c : {Case{3008, 3607, 12}, Case{3010, 1337, 23}}) {
        SCOPED_TRACE(c.command);
        role_.MartialArts = {};
        role_.MartialArts[0].ArtId = static_cast<uint16_t>(c.art);
        role_.MartialArtCount = 1;
        role_.MartialArts[0].Level = 59;
        role_.Neili = 40;
        Run(c.command);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.art == 3607 ? "天山六阳掌等级不足" : "北冥逍遥掌等级不足"});
        notes_.notes.clear();
        role_.MartialArts[0].Level = 60;
        role_.Neili = 39;
        Run(c.command);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{"内力不足"});
        notes_.notes.clear();
        role_.Neili = 40;
        Run(c.command);
        ASSERT_TRUE(cursor.PickArmed);
        EXPECT_EQ(cursor.CursorNumber, 6);
        MenuHandler()->SetMousePos(700, 100);  // no figure there
        cursor.PickClick(700, 100);
        EXPECT_TRUE(sent_.Drain().empty());
        Run(c.command);
        MenuHandler()->SetMousePos(600, 290);
        cursor.PickClick(600, 290);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({148, c.sub}) + I32(7000)});
        EXPECT_EQ(CommandPanel().PendingText, ByteString("Ann"));
        CommandPanel().PendingText.clear();
        cursor.CancelAction();
    }
}

// The strength assessment: the evaluation command arms the pick, the picked player's name
// is kept, and the server's assessment (117) notes the line of its grade around that name.
TEST_F(CommandWires, TheStrengthAssessmentNamesThePickedPlayerInTheLineOfItsGrade) {
    Tqo_Man& other = *men_.GetMan(men_.AddMan(7000));
    other.MapId = 10;
    other.PlaceAt(600, 300, 4);
    players_.GetPlayer(players_.IndexOfId(7000))->SetName("Ann");
    Run(2001);
    Tqo_Cursor& cursor = *GameCursor();
    ASSERT_TRUE(cursor.PickArmed);
    MenuHandler()->SetMousePos(600, 290);
    cursor.PickClick(600, 290);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({102}) + I32(7000)});
    const std::vector<ByteString> lines{
        "Ann 简直就是不堪一击!",          "你赤手空拳就可以打败 Ann 这种对手",
        "嘿嘿! 这下看 Ann 要往哪里跑?",   "Ann 看起来好像很好欺负的样子",
        "Ann 看起来比你弱小一些",         "Ann 看起来跟你旗鼓相当",
        "你需要些运气才能打败这样的敌人...", "看来你可能需要很多的运气跟一些超级装备!",
        "你为什么不干脆先帮自己挖好坟墓呢?"};
    for (uint8_t grade = 1; grade <= 9; ++grade) Dispatch(117, B({grade}));
    EXPECT_EQ(notes_.notes, lines);
    // A grade outside 1-9 is a bad record: it is dropped and notes nothing.
    notes_.notes.clear();
    const auto dropped = client_.Context().Messages().DroppedRecords();
    Dispatch(117, B({10}));
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
}

// The party commands and the picks they arm send through the message builder: the
// party's name typed after 2008 (38), leaving as leader (39) or member (41), dismissing
// (39), the recruit pick (44), the second party pick (40), the emote pick (17: target,
// emote, the ids in view), the threat pick on an NPC (104) and the evaluation of an NPC
// (102 with its number plus 100,000,000); the remaining points are a chat line and send
// nothing.
TEST_F(CommandWires, ThePartyEmoteAndTargetCommandsSendTheirBuildersMessages) {
    Tqo_Man& ann = *men_.GetMan(men_.AddMan(21));
    ann.MapId = 10;
    ann.PlaceAt(405, 300, 4);  // the own avatar's cell: within reach
    const auto pick = [&](int32_t x, int32_t y) {
        Tqo_Cursor& cursor = *GameCursor();
        ASSERT_TRUE(cursor.PickArmed);
        MenuHandler()->SetMousePos(x, y);
        cursor.PickClick(x, y);
    };
    sent_.Drain();

    Run(2008);
    ASSERT_NE(TextInputForm(), nullptr);
    ASSERT_TRUE(TextInputForm()->Visible);
    TextInputForm()->TextEditor->SetText("Band");
    TextInputForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({38}) + "Band"});

    own_->GroupId = 7;
    own_->IsGroupLeader = 1;
    struct Case {
        int32_t command;
        uint8_t leader;
        ByteString message;
    } leaves[] = {{2011, 1, B({39})}, {2011, 0, B({41})}, {2012, 1, B({39})}};
    for (const Case& c : leaves) {
        own_->IsGroupLeader = c.leader;
        Run(c.command);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{c.message}) << c.command << "/" << int{c.leader};
    }

    own_->IsGroupLeader = 1;
    Run(2009);
    pick(405, 290);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({44}) + I32(21)});
    ann.GroupId = 7;
    Run(2010);
    pick(405, 290);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({40}) + I32(21)});

    Run(4005);
    pick(405, 290);
    const std::vector<ByteString> emote = sent_.Drain();
    ASSERT_EQ(emote.size(), 1u);
    EXPECT_EQ(emote[0].substr(0, 6), B({17}) + I32(21) + B({5}));
    EXPECT_EQ((emote[0].size() - 6) % 4, 0u) << "the ids in view follow without a count";

    own_->GroupId = 0;
    CreateSceneNpcs();
    Tqo_NPC& wolf = *NpcManager()->At(NpcManager()->AddNpc(1, 300, "wolf"));
    wolf.Shown = 1;
    wolf.X = 600, wolf.Y = 300;
    const auto pickNpc = [&] {
        Tqo_Cursor& cursor = *GameCursor();
        ASSERT_TRUE(cursor.PickArmed);
        MenuHandler()->SetMousePos(600, 290);
        MenuHandler()->SetHovered(&wolf);
        cursor.PickClick(600, 290);
    };
    Run(2001);
    pickNpc();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({102}) + I32(100000300)});
    role_.SetFactionId(32);
    role_.Jing = role_.JingMax = role_.Shen = role_.ShenMax = 100;
    Run(2013);
    pickNpc();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({104}) + I32(300)});
    MenuHandler()->SetHovered(nullptr);
    FreeSceneNpcs();

    role_.GamePoints = 4321;
    notes_.chatLines.clear();
    Run(8008);
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"系统讯息: 剩下点数:4321    可玩期限：永久免费"});
    EXPECT_TRUE(sent_.Drain().empty());
}

// Leaving the sect (8000) asks the passwords in the confirmation window; its OK sends the
// role-list request (103: sequence value, then both codes as short strings, upper-cased).
TEST_F(CommandWires, LeavingTheSectSendsTheRoleListRequestWithTheTypedCodes) {
    role_.SetFactionId(32);
    sent_.Drain();
    Run(8000);
    ASSERT_NE(DeleteRoleForm(), nullptr);
    ASSERT_TRUE(DeleteRoleForm()->Visible);
    EXPECT_EQ(DeleteRoleForm()->Message, "你确定要背叛师门？");
    DeleteRoleForm()->PasswordEditor->SetText("pw");
    DeleteRoleForm()->CodeEditor->SetText("cd");
    DeleteRoleForm()->Submit();
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 1u + 4u + 3u + 3u);
    EXPECT_EQ(sent[0].substr(0, 1), B({103}));
    EXPECT_EQ(sent[0].substr(5), B({2}) + "PW" + B({2}) + "CD");
    MenuHandler()->ProcessQueues();
}

// The refill label of the practice window: switched on, a message box tells where the
// restoratives come from and its closing says how to stop; switched off again, nothing
// is said.
TEST_F(CommandWires, TheAutoRefillSwitchExplainsItselfInABox) {
    Run(3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& w = *Mav_DrillWugon();
    w.PressAt(20, 30);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(MessageForm(), nullptr);
    EXPECT_TRUE(w.AutoRefill);
    EXPECT_EQ(w.RefillLabel, ByteString("取消补精"));
    ASSERT_TRUE(MessageForm()->Visible);
    EXPECT_EQ(MessageForm()->Text, ByteString("请把要补精的物品放置快捷列，系统会自动由快捷列扣除物品补精"));
    EXPECT_TRUE(notes_.notes.empty());
    MessageForm()->Close();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"自动补精启动，若要停止请按「取消补精」"});
    notes_.notes.clear();
    MessageForm()->ShownCount = 0;
    w.PressAt(20, 30);
    EXPECT_FALSE(w.AutoRefill);
    EXPECT_EQ(w.RefillLabel, ByteString("自动补精"));
    EXPECT_EQ(MessageForm()->ShownCount, 0);
    EXPECT_TRUE(notes_.notes.empty());
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
}

// Art 3972 asks for 1,500 hours online, which the game clock message (51) reports in
// 75-second steps: one step short is refused, the full count practises.
TEST_F(CommandWires, TheOnlineHoursOfArt3972ComeFromTheGameClock) {
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal(CurrentSession(), &session);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    KFAtrRecord art;
    art.ArtId = 3972;
    art.Category = 2;
    catalogue.Attributes.push_back(art);
    role_.MartialArts[0].ArtId = 3972;
    role_.MartialArts[0].Level = 10;
    role_.StudyPoints = 3;
    role_.Jing = 50;
    role_.Attr34 = 20;
    role_.Attr35 = 25;
    role_.Skills[5].Level = 100;
    role_.Attr43 = 4000000;
    role_.Attr68 = 27000;
    Run(3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    Dispatch(51, I32(0) + I32(71999));
    clock_.AdvanceMs(5001);
    Mav_DrillWugon()->PressAt(20, 85);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你在线时间还不够喔！"});
    EXPECT_TRUE(sent_.Drain().empty());
    notes_.notes.clear();
    Dispatch(51, I32(0) + I32(72000));
    clock_.AdvanceMs(5001);
    Mav_DrillWugon()->PressAt(20, 85);
    EXPECT_TRUE(notes_.notes.empty());
    const std::vector<ByteString> out = sent_.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(out[0][0]), 99);
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
}

// The drilling cursor: the server's answer to a practice (112) puts the practice cursor
// (45) on with the scene's action timer; when its five seconds have passed the scene's
// run ends it, which presses the practice window again for the next round (99 once more).
TEST_F(CommandWires, TheDrillingCursorsEndPressesThePracticeWindowForTheNextRound) {
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal(CurrentSession(), &session);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    CursorServices* savedServices = GameCursor()->Services;
    GameCursor()->Services = &GameCursorServices();
    KFAtrRecord art;
    art.ArtId = 3972;
    art.Category = 2;
    catalogue.Attributes.push_back(art);
    role_.MartialArts[0].ArtId = 3972;
    role_.MartialArts[0].Level = 10;
    role_.StudyPoints = 3;
    role_.Jing = 50;
    role_.Attr34 = 20;
    role_.Attr35 = 25;
    role_.Skills[5].Level = 100;
    role_.Attr43 = 4000000;
    role_.Attr68 = 27000;
    Dispatch(51, I32(0) + I32(72000));
    Run(3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    clock_.AdvanceMs(5001);
    Mav_DrillWugon()->PressAt(20, 85);
    const auto codes = [&] {
        std::vector<int> out;
        for (const ByteString& m : sent_.Drain()) out.push_back(static_cast<uint8_t>(m[0]));
        return out;
    };
    ASSERT_EQ(codes(), std::vector<int>{99});
    // The main loop's tick: the game tick read from the clock, then the scene's run.
    const auto frame = [&] {
        clock_.AdvanceMs(20);
        SetTickNow(ElapsedMs());
        scene.RunFrame();
    };
    frame();
    Dispatch(112, U16(2) + U16(40) + U16(3972) + U16(11) + I32(500));
    Tqo_Cursor& cursor = *GameCursor();
    EXPECT_EQ(cursor.CursorNumber, 45);
    EXPECT_TRUE(cursor.ActionMode);
    const uint32_t start = TickNow();
    while (TickNow() - start < 5000) frame();
    EXPECT_EQ(codes(), std::vector<int>{}) << "still drilling at five seconds";
    frame();
    EXPECT_EQ(codes(), std::vector<int>{99});
    EXPECT_FALSE(scene.CursorTimerOn);
    GameCursor()->Services = savedServices;
    cursor.CancelAction();
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
}

// A practice with its refilling on survives a lost connection: the window writes its
// refill flag, list top and press into the stage controller's record; the capture of the
// lost connection keeps the practice (kind 1); after the re-login the art list (182/3)
// builds the window again, which refills and presses the saved line again (99). Closed
// by its button, the window is gone: the resume kind is cleared and the commands that
// wait while it exists run again.
TEST_F(CommandWires, ARefillingPracticeResumesWithTheArtListAndItsCloseEndsTheWindow) {
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal(CurrentSession(), &session);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    KFAtrRecord art;
    art.ArtId = 3972;
    art.Category = 2;
    catalogue.Attributes.push_back(art);
    role_.MartialArts[0].ArtId = 3972;
    role_.MartialArts[0].Level = 10;
    role_.StudyPoints = 3;
    role_.Jing = 50;
    role_.Attr34 = 20;
    role_.Attr35 = 25;
    role_.Skills[5].Level = 100;
    role_.Attr43 = 4000000;
    role_.Attr68 = 27000;
    Dispatch(51, I32(0) + I32(72000));
    const auto codes = [&] {
        std::vector<int> out;
        for (const ByteString& m : sent_.Drain()) out.push_back(static_cast<uint8_t>(m[0]));
        return out;
    };
    Run(3001);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    Mav_DrillWugon()->PressAt(20, 30);  // refilling on
    ASSERT_NE(MessageForm(), nullptr);
    MessageForm()->Close();
    Mav_DrillWugon()->PressAt(20, 85);  // the first line
    ASSERT_EQ(codes(), std::vector<int>{99});
    EXPECT_EQ(session.Practice.AutoRefill, 1);
    EXPECT_EQ(session.Practice.AutoRefill2, 1);
    EXPECT_EQ(session.Practice.PressX, 20);
    EXPECT_EQ(session.Practice.PressY, 85);

    // The connection is lost while the practice runs, and the game stage's windows go.
    ASSERT_TRUE(client_.Context().GameStage().CaptureResumeState(session));
    EXPECT_EQ(session.Resume.Kind, 1);
    TMav_DrillWugon* old = Mav_DrillWugon();
    Mav_DrillWugon() = nullptr;
    delete old;
    role_.AutoUseMode = 0;

    Dispatch(182, B({3}));
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& w = *Mav_DrillWugon();
    EXPECT_TRUE(w.AutoRefill);
    EXPECT_EQ(w.RefillLabel, ByteString("取消补精"));
    EXPECT_EQ(w.Selected, 0);
    EXPECT_EQ(codes(), std::vector<int>{99});
    EXPECT_EQ(session.Resume.Kind, 0);
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(w.Visible);

    // While the window exists the other commands wait (3006 sends 144/3 otherwise).
    Run(3006);
    EXPECT_TRUE(sent_.Drain().empty());
    session.Resume.Kind = 1;
    ASSERT_NE(w.Buttons[0], nullptr);
    w.Buttons[0]->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
    EXPECT_EQ(session.Resume.Kind, 0);
    EXPECT_EQ(role_.AutoUseMode, 0);
    Run(3006);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({144, 3})});
}

// A practice carried on by a hired book boy, its refilling off, also survives a lost
// connection: the capture keeps it (kind 1) and turns the saved refilling on, so that after
// the re-login the art list (182/3) builds the window again, which refills, presses the saved
// line again (99) and hires the book boy again (158/55/1).
TEST_F(CommandWires, ABookBoysPracticeResumesWithTheArtListAndPressesItsLineAgain) {
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal(CurrentSession(), &session);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    KFAtrRecord art;
    art.ArtId = 3862;  // of category 2, which passes its requirements
    art.Category = 2;
    catalogue.Attributes.push_back(art);
    role_.MartialArts[0].ArtId = 3862;
    role_.MartialArts[0].Level = 10;
    role_.StudyPoints = 3;
    role_.Jing = 50;
    role_.Money = 5000;
    Run(2026);  // the book boy is hired
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({158, 55, 1})});
    Run(3001);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    Mav_DrillWugon()->PressAt(20, 85);  // the first line, refilling off
    ASSERT_EQ(sent_.Drain().size(), 1u);
    EXPECT_EQ(session.Practice.AutoRefill, 0);

    ASSERT_TRUE(client_.Context().GameStage().CaptureResumeState(session));
    EXPECT_EQ(session.Resume.Kind, 1);
    EXPECT_EQ(session.Practice.AutoRefill, 1);
    TMav_DrillWugon* old = Mav_DrillWugon();
    Mav_DrillWugon() = nullptr;
    delete old;

    Dispatch(182, B({3}));
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& w = *Mav_DrillWugon();
    EXPECT_TRUE(w.AutoRefill);
    EXPECT_EQ(w.Selected, 0);
    const std::vector<ByteString> out = sent_.Drain();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(out[0][0]), 99);
    EXPECT_EQ(out[1], B({158, 55, 1}));
    w.Buttons[0]->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
}

// The practice list's scroll track: with 12 arts the down button scrolls to the last top
// line (3) and the thumb follows down to its lowest place (250); moved half-way, the thumb
// sets the top line, and released it settles where that line puts it.
TEST_F(CommandWires, ThePracticeListsThumbFollowsItsTopLineAndSetsIt) {
    for (int i = 0; i < 12; ++i) role_.MartialArts[static_cast<size_t>(i)].ArtId = static_cast<uint16_t>(1001 + i);
    Run(3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& w = *Mav_DrillWugon();
    ASSERT_NE(w.Thumb, nullptr);
    EXPECT_EQ(w.Thumb->Top, 78);
    for (int i = 0; i < 4; ++i) w.Buttons[2]->OnClick();
    EXPECT_EQ(w.TopLine, 3);
    EXPECT_EQ(w.Thumb->Top, 250);
    w.Buttons[1]->OnClick();
    EXPECT_EQ(w.TopLine, 2);
    EXPECT_EQ(w.Thumb->Top, 78 + 172 * 2 / 3);
    w.Thumb->SetBounds(w.Thumb->Left, 78 + 86, w.Thumb->Width, w.Thumb->Height);
    w.Thumb->OnMove();
    EXPECT_EQ(w.TopLine, 1);
    w.Thumb->OnRelease();
    EXPECT_EQ(w.Thumb->Top, 78 + 172 / 3);
    w.Buttons[0]->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
}

// The practice window opened by command 3001 writes its title "练习武功" in the large font,
// in cyan at window (95, 15), with the column heading in the small font beside it.
TEST_F(CommandWires, ThePracticeWindowsTitleIsInTheLargeFont) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> uiSurface(UiSurface(), &surface);
    Run(3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    MenuHandler()->ProcessQueues();
    TMav_DrillWugon& w = *Mav_DrillWugon();
    ASSERT_TRUE(w.Visible);
    MenuHandler()->DrawAll();
    const int x = w.Left + 95, y = w.Top + 15;
    const TextInk title = LargeTextInk("练习武功");
    ASSERT_FALSE(title.ink.empty());
    int inked = 0;
    for (const auto& [dx, dy] : title.ink) inked += surface.PixelAt(x + dx, y + dy) == 0x07FF ? 1 : 0;
    EXPECT_EQ(inked, static_cast<int>(title.ink.size())) << "every pixel of the large glyphs is cyan";
    int blank = 0;
    for (const auto& [dx, dy] : title.blank) blank += surface.PixelAt(x + dx, y + dy) == 0x07FF ? 0 : 1;
    EXPECT_GT(blank, 0);
    EXPECT_TRUE(TextShownAt(surface, w.Left + 170, w.Top + 50, "等级/熟练度", 0xFFE0));
    w.Buttons[0]->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
}

// On the special practice map (10718) the practice window lists only the arts of level
// 200 or more that the server events' rules allow there; with none it says so and closes.
TEST_F(CommandWires, TheSpecialPracticeMapListsOnlyItsAllowedArts) {
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    own_->MapId = 10718;
    const std::pair<uint16_t, uint16_t> arts[] = {{1006, 200}, {1005, 300}, {1007, 199}};
    for (size_t i = 0; i < std::size(arts); ++i) {
        role_.MartialArts[i].ArtId = arts[i].first;
        role_.MartialArts[i].Level = arts[i].second;
    }
    ASSERT_NE(OpenPracticeWindow(), nullptr);
    EXPECT_EQ(Mav_DrillWugon()->Ids, std::vector<int32_t>{1006});
    EXPECT_TRUE(notes_.notes.empty());
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
    role_.MartialArts[0].Level = 150;
    EXPECT_EQ(OpenPracticeWindow(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"『修练等级不符』！"});
    // The window closed itself: the global is clear and the window goes with the queues.
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
    MenuHandler()->ProcessQueues();
    role_.SetAvatarLink(nullptr);
}

// The server's event group sends the self-made arts of a home server (50/64); the
// catalogue then names and draws an art and its moves for a character of that server
// (owner slot = home server), while the own list (slot 0, or one outside 1-200) and the
// other servers know none of it.
TEST_F(CommandWires, TheCatalogueNamesTheSelfMadeArtsOfAnotherHomeServer) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    ByteString record = U16(10005) + B({2, 0, 1, 2, 30, 4, 7, 4}) + "Wind" + ByteString(10, '\0');
    ASSERT_EQ(record.size(), 24u);
    Dispatch(50, B({64}) + U16(3) + U16(0) + record);
    struct Case {
        int32_t id, owner;
        const char* name;
    };
    for (const Case c : {Case{10005, 3, "Wind"}, Case{1000512, 3, "Wind"}, Case{10005, 0, ""}, Case{10005, 201, ""},
                         Case{10005, 4, ""}, Case{10006, 3, ""}}) {
        EXPECT_EQ(catalogue.GetArtName(c.id, c.owner), ByteString(c.name)) << c.id << " of " << c.owner;
    }
    EXPECT_EQ(catalogue.GetOwnArtPictureKeys(10005, 3), (std::array<ByteString, 4>{"1001", "1002", "1030", "1004"}));
    EXPECT_EQ(catalogue.AnimationSources().SoundNumber(10005, 3), 7);
}

}  // namespace command_wires
}  // namespace qc::test

namespace qc::test {
namespace command_wires {

// The depot command (5025) on the sea depot map opens the depot window, which counts the
// facilities of the stored sea-zone layout (194/1) as placed, and asks for the kits
// (166/6); each answer (194/2) rebuilds the lines from the names: total and remaining.
TEST_F(CommandWires, TheDepotCommandOnTheSeaDepotMapCountsPlacedAndRemainingDefences) {
    auto record = [](uint8_t kind) { return B({kind}) + U16(100) + U16(200) + I32(5000); };
    Dispatch(194, B({1}) + U16(3) + record(30) + record(50) + record(10));
    own_->MapId = 2885;
    sent_.Drain();
    Run(5025);
    ASSERT_NE(InquireDepotForm(), nullptr);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({166, 6})});
    auto kit = [](uint16_t id, uint16_t count) { return U16(id) + B({0, 0, 200}) + U16(count); };
    auto pad = [](ByteString s, size_t width) { return s + ByteString(width - s.size(), ' '); };
    for (const uint16_t forts : {3, 7}) {
        SCOPED_TRACE(forts);
        Dispatch(194, B({2}) + kit(49053, forts) + kit(49056, 0) + kit(40000, 9));
        const THoj_InquireDepotForm& d = *InquireDepotForm();
        EXPECT_TRUE(d.Visible);
        EXPECT_EQ(d.Lines[0], pad("炮塔碉堡", 20) + pad(std::to_string(forts + 1), 14) + pad(std::to_string(forts), 14));
        EXPECT_EQ(d.Lines[1], ByteString("炮台"));
        EXPECT_EQ(d.Lines[3], pad("大水雷", 20) + pad("1", 14) + pad("0", 14));
    }
    InquireDepotForm()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(InquireDepotForm(), nullptr);
}

// The organisation commands that send at once, reading the own organisation and rank from
// the organisation table: 5020 (the expel confirmation, ranks 1 to 4 only), 5022 (code
// 140, at most once a second), 5011 (the mail to every member, after its question) and
// 5027 (the disband, with the typed password).
TEST_F(CommandWires, TheOrganisationCommandsSendByRankAndAtMostOncePerSecond) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal(OrgManager(), &orgs);
    Tqo_Organization* org = orgs.FindOrAdd(12);
    org->Name = "青龙帮";
    role_.SetOrgId(12);
    sent_.Drain();

    Run(5020);  // a member without an officer's place
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你在组织里的位阶不够,无法使用此指令"});
    EXPECT_TRUE(sent_.Drain().empty());
    org->Officers[3] = {kOwnId, 4};
    Run(5020);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({79, 7})});

    Run(5022);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({140})});
    clock_.AdvanceMs(999);
    ExecuteCommand(client_.Context(), 5022);
    EXPECT_TRUE(sent_.Drain().empty());
    clock_.AdvanceMs(1);
    ExecuteCommand(client_.Context(), 5022);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({140})});

    notes_.notes.clear();
    Run(5011);  // rank 4 is no leader
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"非帮主"});
    org->Officers[3] = {};
    org->Officers[0] = {kOwnId, 1};
    Run(5011);
    ASSERT_NE(OKCancelForm(), nullptr);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText,
              "寄信给全组织人员，每人每封信需花费组织的钱一百两，确定要寄给全组织人员吗？");
    EXPECT_TRUE(sent_.Drain().empty());
    OKCancelForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({84})});

    // The leader's disband (5027) asks for the password and sends it to the end (79/2).
    MenuHandler()->ProcessQueues();
    Run(5027);
    ASSERT_NE(TextInputForm(), nullptr);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, "欲解散组织请输入密码");
    TextInputForm()->TextEditor->SetText("pw123");
    TextInputForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({79, 2}) + "pw123"});
    role_.SetOrgId(0);
}


// The organisation leader's war, help, peace and alliance commands (5004 to 5008) ask for
// the other organisation's name; the name goes out with code 136 and the command's kind;
// the own organisation's name is refused.
TEST_F(CommandWires, TheLeadersWarAndAllianceCommandsSendTheTypedOrganisation) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal(OrgManager(), &orgs);
    ScopedGlobal<TMav_TextInputForm*> sharedPrompt(SharedTextPrompt(), nullptr);
    Tqo_Organization* org = orgs.FindOrAdd(12);
    org->Name = "青龙帮";
    org->Officers[0] = {kOwnId, 1};
    role_.SetOrgId(12);
    struct Case {
        int32_t command;
        const char* caption;
        uint8_t kind;
        bool shared;  // the alliance prompts are the shared text prompt
    };
    const Case cases[] = {
        {5004, "请输入欲宣战的组织名字(对方若接战，会扣掉组织金钱20万元，不接战则扣一万元)", 1, false},
        {5005, "请输入欲求援的组织名字(对方)", 2, false},
        {5006, "请输入欲谈和的组织名字", 3, false},
        {5007, "请输入欲结盟的组织名字", 4, true},
        {5008, "请输入欲解除结盟的组织名字", 5, true},
    };
    const auto answer = [](const Case& c, const ByteString& name) {
        if (c.shared) {
            ASSERT_NE(SharedTextPrompt(), nullptr);
            EXPECT_EQ(SharedTextPrompt()->CaptionText, c.caption);
            SharedTextPrompt()->Editor->SetText(name);
            SharedTextPrompt()->Confirm();
        } else {
            ASSERT_NE(TextInputForm(), nullptr);
            ASSERT_TRUE(TextInputForm()->Visible);
            EXPECT_EQ(TextInputForm()->Caption, c.caption);
            TextInputForm()->TextEditor->SetText(name);
            TextInputForm()->Ok();
        }
        MenuHandler()->ProcessQueues();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        sent_.Drain();
        notes_.notes.clear();
        Run(c.command);
        answer(c, "白虎帮");
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({136, c.kind}) + "白虎帮"});
        Run(c.command);
        answer(c, "青龙帮");
        EXPECT_TRUE(sent_.Drain().empty());
    }
    role_.SetOrgId(0);
}

// The answer to the own leader's war declaration (5004, code 136/1) is told from the own
// side once: the other organisation accepted "our" declaration; a later answer of the same
// kind, with no own proposal waiting any more, is told as the own side's answer.
TEST_F(CommandWires, TheAnswerToTheOwnWarDeclarationIsToldFromTheOwnSideOnce) {
    // The panel's organisation state as a new game stage has it (the one before this
    // test may have left a request waiting).
    ScopedGlobal<OrgCommandState> orgState(OrgCommands(), OrgCommandState{});
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal(OrgManager(), &orgs);
    Tqo_Organization* org = orgs.FindOrAdd(12);
    org->Name = "青龙帮";
    org->Officers[0] = {kOwnId, 1};
    role_.SetOrgId(12);
    // Without an own proposal the answer is the own side's.
    notes_.notes.clear();
    Dispatch(173, B({4, 1}) + "白虎帮");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"我方接受白虎帮宣战"});
    sent_.Drain();
    Run(5004);
    ASSERT_NE(TextInputForm(), nullptr);
    ASSERT_TRUE(TextInputForm()->Visible);
    TextInputForm()->TextEditor->SetText("白虎帮");
    TextInputForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({136, 1}) + "白虎帮"});
    notes_.notes.clear();
    Dispatch(173, B({4, 1}) + "白虎帮");
    Dispatch(173, B({4, 0}) + "白虎帮");
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"白虎帮接受我方宣战", "我方不接受白虎帮宣战"}));
    role_.SetOrgId(0);
}

// The script switch (8020) changes the setting, the glyph set and the saved value
// together, and back again; what the end of the program writes keeps the switch. A set
// whose font files are missing keeps everything as it was and tells no switch.
TEST_F(CommandWires, TheScriptSwitchChangesTheSettingTheGlyphSetAndTheSavedValue) {
    TinyFontRenderer font;
    const auto ini = GameSettingIniPath();
    ASSERT_TRUE(ini);
    ASSERT_TRUE(platform::WriteFileReplacing(*ini, ""));
    auto saved = [&] { return platform::IniFile(*ini).ReadInteger("ChineseTranslate", "ChineseType", -1); };
    ChineseType() = 0;
    Run(8020);
    EXPECT_EQ(ChineseType(), 1);
    EXPECT_EQ(FontChineseType(), 1);
    EXPECT_FALSE(IsSimplifiedChinese(false));
    EXPECT_EQ(saved(), 1);
    WriteGameSettingIni();
    EXPECT_EQ(saved(), 1);
    Run(8020);
    EXPECT_EQ(ChineseType(), 0);
    EXPECT_EQ(FontChineseType(), 0);
    EXPECT_TRUE(IsSimplifiedChinese(false));
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(notes_.chatLines, (std::vector<ByteString>{"系统讯息: 已转化为繁体汉字,部分功能需要重启后游戏后才能生效！",
                                                         "系统讯息: 已转化为简体汉字,部分功能需要重启后游戏后才能生效！"}));
    const auto twn = platform::ResolveName(ClientRoot(), font::FirstFileName(true));
    ASSERT_TRUE(twn && platform::RemoveFile(*twn));
    std::vector<std::string> log;
    {
        ScopedLogSink sink([&](LogLevel, std::string_view line) { log.emplace_back(line); });
        Run(8020);
    }
    EXPECT_EQ(ChineseType(), 0);
    EXPECT_EQ(FontChineseType(), 0);
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(notes_.chatLines.size(), 2u);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("font file missing") != std::string::npos;
    }));
}

// The own character's action rate gates every command: five in one second go through,
// the sixth in that second is dropped silently, and the first after the second has ended
// opens a new one (its last millisecond still belongs to it).
TEST_F(CommandWires, FiveCommandsASecondGoThroughAndTheSixthIsDropped) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal(OrgManager(), &orgs);
    Tqo_Organization* org = orgs.FindOrAdd(12);
    role_.SetOrgId(12);
    org->Officers[3] = {kOwnId, 4};
    const auto expels = [this](int times) {
        for (int i = 0; i < times; ++i) ExecuteCommand(client_.Context(), 5020);
        return sent_.Drain().size();
    };
    clock_.AdvanceMs(1001);
    sent_.Drain();
    notes_.notes.clear();
    EXPECT_EQ(expels(1), 1u);
    clock_.AdvanceMs(1000);
    EXPECT_EQ(expels(5), 4u);  // the window's last millisecond: four more, then no more
    clock_.AdvanceMs(1);
    EXPECT_EQ(expels(1), 1u);
    EXPECT_TRUE(notes_.notes.empty());
}


// The attack command (2000) with the PK cursor (2) picks a character and asks before the
// attack only when the character is a target by the attack rule: not an id of 100 to 300,
// not one whose action state (130) is not 0, not one in motion 2 or 3.
TEST_F(CommandWires, TheAttackPickAsksOnlyAboutCharactersTheTargetRuleAllows) {
    struct Case {
        const char* what;
        int32_t id;
        uint8_t action;
        uint8_t motion;
        bool asks;
    };
    const Case cases[] = {
        {"a player", 6000, 0, 0, true},
        {"id 150", 150, 0, 0, false},
        {"a busy player", 6001, 1, 0, false},
        {"a player in motion 2", 6002, 0, 2, false},
        {"a player in motion 3", 6003, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tqo_Man& target = *men_.GetMan(men_.AddMan(c.id));
        target.MapId = 10;
        target.PlaceAt(600, 300, 4);
        Dispatch(130, I32(c.id) + B({c.action, 0}));
        target.Motion = c.motion;
        Run(2000);
        ASSERT_NE(GameCursor(), nullptr);
        ASSERT_TRUE(GameCursor()->PickArmed);
        GameCursor()->SetCursor(2);  // Ctrl held: the PK cursor takes players
        MenuHandler()->MouseX = 600;
        MenuHandler()->MouseY = 260;
        GameCursor()->PickArmed = false;
        GameCursor()->PickClick(600, 260);
        MenuHandler()->ProcessQueues();
        const bool asked = OKCancelForm() != nullptr && MenuHandler()->ModalWindow == OKCancelForm();
        EXPECT_EQ(asked, c.asks);
        if (asked) {
            EXPECT_EQ(OKCancelForm()->QuestionText, "PK其它玩家会有严重后果，确定要攻击吗？");
            EXPECT_EQ(OKCancelForm()->IntTag, c.id);
            OKCancelForm()->Cancel();
            MenuHandler()->ProcessQueues();
        }
        GameCursor()->CancelAction();
        men_.RemoveMan(c.id);
    }
    EXPECT_TRUE(sent_.Drain().empty());
}

}  // namespace command_wires
}  // namespace qc::test
