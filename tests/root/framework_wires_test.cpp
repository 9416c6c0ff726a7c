// The window framework's and the link's operations as the running client reaches them:
// each test builds the client through the real composition root and starts from a server
// record or the player's input, never from the operation itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/globals.h"
#include "net/out_codes_028_049.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "platform/surface.h"
#include "root/services_root.h"
#include "support/bytes.h"
#include "net/net_test_util.h"
#include "support/in_game_stage_hooks.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "features/pets/zv_textinputform.h"
#include "games/lix_selectform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "base/game_tick.h"
#include "platform/clock.h"
#include "features/pets/mercenary_windows.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/rud_compos.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_movingpic.h"
#include "windows/command_panel_fields.h"
#include "world/mav_itemnpc.h"
#include "features/skills/zil_permitworkerform.h"
#include "scene/scene_npcs.h"
#include "support/note_recorder.h"
#include "support/temp_dir.h"
#include "support/converted_messages.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "support/log_lines.h"
#include "support/sent_capture.h"
#include "world/followers.h"
#include "world/npcs.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/role_companions.h"
#include "world/own_status.h"
#include "world/children.h"
#include "windows/list_children.h"
#include "engine/picture/plain_pic.h"
#include "support/item_table_scope.h"
#include "text/qo_tpu_chin.h"
#include "core/game_set.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "battle/menu/jq_menu.h"
#include "windows/qo_controlform.h"
#include "windows/command_fight.h"
#include "scene/rud_draw.h"
#include "world/parties.h"

namespace qc::test {
namespace {

// The built client with a connection whose sends are caught before any socket, and a
// character table whose own avatar is `kOwn`.
class LinkWiresTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwn = 5;
    LinkWiresTest() {
        comm_.RestartFlag = 1;  // game socket B, as the capture of the other wire tests
        men_.OwnAvatarId = kOwn;
        men_.AddMan(kOwn);
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Queues `n` messages that owe the normal delay and runs one tick's pump.
    size_t LeftAfterOnePump(int n) {
        for (int i = 0; i < n; ++i) comm_.QueueMessage(B({30, 1, static_cast<uint8_t>(i)}));
        comm_.PumpSendQueues();
        return comm_.NormalQueue.size();
    }

    TestClient client_;
    ScopedWire wire_;
    Tqo_Commute comm_{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    Tqo_MsgSender sender_{&comm_};
    ScopedGlobal<Tqo_MsgSender*> senderGlobal_{MsgSender(), &sender_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
};

// The deck list marks the own avatar aboard: from then on the whole normal queue leaves
// in one tick, as it does in a battle; off the deck the pacing holds again.
TEST_F(LinkWiresTest, DeckListSwitchesThePumpToAllAtOnce) {
    EXPECT_EQ(LeftAfterOnePump(3), 2u);
    comm_.NormalQueue.clear();
    Dispatch(186, B({82}) + I32(kOwn) + B({1}));
    EXPECT_EQ(LeftAfterOnePump(3), 0u);
    Dispatch(186, B({82}) + I32(kOwn) + B({0}));
    EXPECT_EQ(LeftAfterOnePump(3), 2u);
}

// The builders' game-master gates read the own avatar's id: a trade invitation leaves for
// an ordinary character and not for one in the game-master range.
TEST_F(LinkWiresTest, BuildersSeeTheOwnAvatarsId) {
    SendTradeInvite(sender_, 77);
    EXPECT_EQ(comm_.NormalQueue.size(), 1u);
    comm_.NormalQueue.clear();
    men_.OwnAvatarId = 90;
    men_.AddMan(90);
    SendTradeInvite(sender_, 77);
    EXPECT_TRUE(comm_.NormalQueue.empty());
}

// The built client with its user-interface core made as the main window makes it, the
// routers in the game stage and an own character.
class CursorWiresTest : public ::testing::Test {
protected:
    CursorWiresTest() { CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); }); }
    ~CursorWiresTest() override { FreeUiCore([] { Context().Windows().FreeCoreWindows(); }); }
    void RightPressOnTheGround() {
        MenuHandler()->MouseDown(1, 0, 400, 300);
        MenuHandler()->MouseUp(1, 0, 400, 300);
    }

    TestClient client_;
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

// A right press on empty ground repeats the last tool action: the cursor takes the tool's
// number again, armed, and the own character's work skill follows the tool in its hand.
TEST_F(CursorWiresTest, ARightPressOnTheGroundResumesTheToolActionWithItsSkill) {
    role_.ToolItemId = 45010;
    GameCursor()->LastAction = 20;
    RightPressOnTheGround();
    EXPECT_EQ(GameCursor()->CursorNumber, 20);
    EXPECT_TRUE(GameCursor()->PickArmed);
    EXPECT_EQ(role_.WorkSkillTool, 45010);
    EXPECT_EQ(role_.WorkSkillKind, 1);
}

// A right press while a pick started from a quick slot is armed cancels it, and the quick
// slot shows its bag entry again.
TEST_F(CursorWiresTest, ARightPressCancelsAQuickSlotPickAndTheSlotShowsItsItemAgain) {
    TRoleItem& entry = role_.Bag(3).Places[4];
    entry.ItemId = 31001;
    entry.Variant = 2;
    TQuickSlot& slot = role_.QuickSlots[2];
    slot.Linked = 1;
    slot.EntryIndex = 4;
    slot.ItemId = 0;
    Tqo_Cursor& cursor = *GameCursor();
    cursor.SetCursor(46);
    cursor.BeginPick(nullptr);
    cursor.QuickSlot = 2;
    RightPressOnTheGround();
    EXPECT_FALSE(cursor.PickArmed);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_EQ(slot.ItemId, 31001);
    EXPECT_EQ(slot.Variant, 2);
}

// While the advanced skill works at a resource area (work state 0, the working cursor 63,
// as a fitting tool's click on the area leaves it) a press on empty ground ends the work:
// the end request (160/4 action 3 with the kind, the area and the held tool), "工作结束",
// work state 1 and the normal cursor.
TEST_F(CursorWiresTest, APressOnTheGroundEndsTheAdvancedWork) {
    SentCapture capture;
    NoteRecorder notes;
    MessageLogService* const log = &client_.Context().MessageLog();
    client_.Context().messageLog.Set(&notes);
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.SetWorkState(0);
    skill.WorkKind = 1;
    skill.WorkAreaId = 0x0207;
    role_.ToolItemId = 45251;
    role_.ToolVariant = 3;
    role_.ToolDurability = 9;
    GameCursor()->SetCursor(63);
    MenuHandler()->SetMousePos(400, 300);
    MenuHandler()->MouseDown(0, 0, 400, 300);
    MenuHandler()->MouseUp(0, 0, 400, 300);
    const std::vector<ByteString> sent = capture.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), 14u);
    EXPECT_EQ(sent[0].substr(0, 2), B({160, 4}));
    EXPECT_EQ(sent[0].substr(6, 8), B({3, 1, 0x07, 0x02, 0xC3, 0xB0, 3, 0}));
    EXPECT_EQ(static_cast<uint8_t>(sent[0][14]), 9);
    EXPECT_EQ(skill.WorkState, 1);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"工作结束"});
    // Idle, a press on the ground ends nothing.
    MenuHandler()->MouseDown(0, 0, 400, 300);
    MenuHandler()->MouseUp(0, 0, 400, 300);
    for (const ByteString& m : capture.Drain()) EXPECT_NE(m.substr(0, 2), B({160, 4}));
    client_.Context().messageLog.Set(log);
}

// The cursor with the map world built around it, as entering the game builds it.
class CursorWorldWiresTest : public CursorWiresTest {
protected:
    CursorWorldWiresTest() { client_.Context().Scene().CreateWorld(); }
    ~CursorWorldWiresTest() override { client_.Context().Scene().FreeWorld(); }
    Tqo_GameSet gameSet_;
    ScopedGlobal<Tqo_GameSet*> gameSetScope_{GameSet(), &gameSet_};
};

// The child-work choice locks the cursor at 64 for its pick. A click on the map, or a
// right press that cancels the pick, ends the pick and the lock with it: the cursor is
// the normal one again and takes other numbers, and the ground's pick mark is off.
TEST_F(CursorWorldWiresTest, TheChildWorkPickEndsItsLockOnAClickAndOnACancel) {
    ASSERT_NE(ChildManager(), nullptr);
    ASSERT_NE(RudDraw(), nullptr);
    TMav_ChildMan child;
    child.State = 7;
    ChildManager()->OwnChild = &child;
    Tqo_Cursor& cursor = *GameCursor();
    for (const int32_t button : {0, 1}) {
        SCOPED_TRACE(button);
        ChooseChildWork(1);  // felling
        ASSERT_EQ(cursor.CursorNumber, 64);
        ASSERT_TRUE(cursor.Locked);
        ASSERT_TRUE(cursor.PickArmed);
        EXPECT_TRUE(RudDraw()->PickChildMode);
        MenuHandler()->MouseDown(button, 0, 400, 300);
        MenuHandler()->MouseUp(button, 0, 400, 300);
        EXPECT_FALSE(cursor.Locked);
        EXPECT_FALSE(cursor.PickArmed);
        EXPECT_EQ(cursor.CursorNumber, 0);
        EXPECT_EQ(cursor.LastAction, 0);
        EXPECT_FALSE(RudDraw()->PickChildMode);
        cursor.SetCursor(5);
        EXPECT_EQ(cursor.CursorNumber, 5);
        cursor.SetCursor(0);
    }
    ChildManager()->OwnChild = nullptr;
}

// A right press on empty ground resumes the last tool action: the quick slot the tool came
// from shows empty again while it lies on the shown page of the bar (on another page it
// keeps its item), and the ground records the work object under the mouse again.
TEST_F(CursorWorldWiresTest, AResumedToolActionEmptiesItsQuickSlotAndMarksTheToolDrawing) {
    ASSERT_NE(RudDraw(), nullptr);
    gameSet_.CurrentBarPage = 3;
    for (const uint8_t page : {uint8_t{3}, uint8_t{4}}) {
        SCOPED_TRACE(page);
        TQuickSlot& slot = role_.QuickSlots[2];
        slot = TQuickSlot{};
        slot.ItemId = static_cast<int16_t>(45010);
        slot.Variant = 7;
        slot.Durability = 50;
        slot.Present = 1;
        slot.Linked = 1;
        slot.BarPage = page;
        RudDraw()->PickWorkMode = false;
        role_.ToolItemId = 45010;
        GameCursor()->LastAction = 20;
        GameCursor()->QuickSlot = 2;
        RightPressOnTheGround();
        EXPECT_EQ(GameCursor()->CursorNumber, 20);
        EXPECT_TRUE(GameCursor()->PickArmed);
        EXPECT_TRUE(RudDraw()->PickWorkMode);
        EXPECT_EQ(slot.ItemId, page == 3 ? 0 : static_cast<int16_t>(45010));
        EXPECT_EQ(slot.Present, page == 3 ? 0 : 1);
        EXPECT_EQ(slot.Linked, 1);
        GameCursor()->CancelAction();
    }
}

// The joint practice: the invitation (181/1) of a known player makes him the command
// panel's pending partner; its start (181/2) puts up the busy cursor 78 and starts the
// scene's timer of the cursor action, which the scene's run ends after 8,000 ms: the
// server is told the partner (148/3) and the partner is forgotten.
TEST_F(CursorWorldWiresTest, TheJointPracticeEndsAfterEightSecondsNamingThePartner) {
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(100000);
    SetTickNow(ElapsedMs());
    SentCapture capture;
    ASSERT_NE(PlayerManager(), nullptr);
    ASSERT_NE(SceneCtrl(), nullptr);
    const int32_t partner = 4711;
    PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(partner))->SetName("Lin");
    auto dispatch = [&](const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 181, payload); };
    dispatch(B({1}) + I32(partner));
    EXPECT_EQ(client_.Context().Windows().TalkTarget(), partner);
    dispatch(B({2}));
    Tqo_Cursor& cursor = *GameCursor();
    EXPECT_EQ(cursor.CursorNumber, 78);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_TRUE(SceneCtrl()->CursorTimerOn);
    EXPECT_TRUE(client_.Context().Scene().IsBusy());
    capture.Drain();
    auto run = [&](uint32_t ms) {
        clock.AdvanceMs(ms);
        SetTickNow(ElapsedMs());
        SceneCtrl()->RunFrame();
    };
    run(8000);
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_TRUE(SceneCtrl()->CursorTimerOn);
    run(20);
    EXPECT_FALSE(SceneCtrl()->CursorTimerOn);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({148, 3}) + I32(partner)});
    EXPECT_EQ(client_.Context().Windows().TalkTarget(), 0);
    ClearTickNow();
}

// The server refuses the cursor's use (184/210, conditions) while the cursor's work goes on
// from one step to the next (work state 2, which the own avatar's action state leaves):
// the work starts again and, without the energy for it, is given up: the notes, the own
// character's work state 3, its map-work flag and the cursor's work state cleared, the
// normal cursor.
TEST_F(CursorWorldWiresTest, ARefusedUseWithoutEnergyGivesUpTheContinuingWork) {
    NoteRecorder notes;
    MessageLogService* const log = &client_.Context().MessageLog();
    client_.Context().messageLog.Set(&notes);
    role_.Jing = 0;
    OwnStatus().WorkState = 5;
    Tqo_Cursor& cursor = *GameCursor();
    cursor.SetCursor(22);
    cursor.WorkState = 2;  // as the own avatar's work actions leave it
    client_.Context().Messages().Dispatch(client_.Context(), 184, B({210, 2}));
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"条件不符，使用失败", "(精力不足)无法工作"}));
    EXPECT_EQ(role_.WorkState, 3);
    EXPECT_EQ(OwnStatus().WorkState, 0);
    EXPECT_EQ(cursor.WorkState, 0);
    EXPECT_EQ(cursor.CursorNumber, 0);
    client_.Context().messageLog.Set(log);
}

// The practice of the advanced skill shows its cursor (88) in action mode; a press
// anywhere then ends the action: the arrow comes back and nothing further is routed (no
// walk, no pick). Without the advanced-skill record the press is not the action's.
TEST_F(CursorWiresTest, APressOnThePracticeCursorEndsItsActionMode) {
    SentCapture capture;
    role_.Jing = 40;
    EnsureHighLevelSkill().PracticePlain();
    Tqo_Cursor& cursor = *GameCursor();
    ASSERT_EQ(cursor.CursorNumber, 88);
    ASSERT_TRUE(cursor.ActionMode);
    capture.Drain();
    MenuHandler()->SetMousePos(400, 300);
    MenuHandler()->MouseDown(0, 0, 400, 300);
    MenuHandler()->MouseUp(0, 0, 400, 300);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_FALSE(cursor.ActionMode);
    EXPECT_TRUE(capture.Drain().empty());
    // Another cursor in action mode keeps it: the click is not the advanced skill's.
    cursor.SetCursor(87);
    cursor.SetActionMode(true);
    MenuHandler()->MouseDown(0, 0, 400, 300);
    MenuHandler()->MouseUp(0, 0, 400, 300);
    EXPECT_EQ(cursor.CursorNumber, 87);
    EXPECT_TRUE(cursor.ActionMode);
    cursor.SetActionMode(false);
    cursor.SetCursor(0);
}

// The map around the own avatar as the scene builds it on entering a map: the character
// table with the avatar standing at (400, 300), the camera at the map's corner, and the NPC
// table made by the scene with its link.
class MapClickWiresTest : public CursorWiresTest {
protected:
    static constexpr int32_t kOwn = 9;
    MapClickWiresTest() {
        men_.OwnAvatarId = kOwn;
        men_.GetMan(men_.AddMan(kOwn))->PlaceAt(400, 300, 4);
        players_.IndexOrAdd(kOwn);
        CreateSceneNpcs();
        SetTickNow(tick_);
        client_.Context().messageLog.Set(&notes_);
    }
    ~MapClickWiresTest() override {
        if (ComChooseForm2() != nullptr) {
            MenuHandler()->CloseAndFreeLater(ComChooseForm2());
            MenuHandler()->ProcessQueues();
        }
        FreeSceneNpcs();
        ClearTickNow();
        client_.Context().messageLog.Set(log_);
    }
    Tqo_NPC& AddNpc(uint16_t id) {
        Tqo_NPC& npc = *NpcManager()->At(NpcManager()->AddNpc(1, id, "npc"));
        npc.Shown = 1;
        npc.Name = "npc";
        npc.X = 420, npc.Y = 300;
        return npc;
    }
    // The player presses on the object the frame found under the mouse at (x, y); each
    // press comes after the NPCs' click gap.
    void PressOn(Tqo_Element& hovered, int32_t x, int32_t y) {
        SetTickNow(tick_ += Tqo_NPCManager::kClickGap);
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->SetHovered(&hovered);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
    }

    uint32_t tick_ = 100000;
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraScope_{MapCtrl(), &camera_};
    NoteRecorder notes_;
    MessageLogService* log_ = &client_.Context().MessageLog();
};

// A crafting station clicked within 160 pixels of the avatar opens the recipe window for the
// station and resets the cursor; clicked from farther it only says it is too far. The
// material store (41268) opens its list pop-up instead, and under the crafting cursor any
// crafting NPC opens its recipes by the same reach rule.
TEST_F(MapClickWiresTest, CraftingStationsOpenTheirRecipesWithinReachOfTheClick) {
    Tqo_NPC& station = AddNpc(41263);
    PressOn(station, 700, 300);  // 300 pixels from the avatar
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"距离太远，无法合成物品"});
    EXPECT_EQ(ComChooseForm2(), nullptr);
    GameCursor()->SetCursor(3);
    PressOn(station, 560, 300);  // 160 pixels: the edge of the reach
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    EXPECT_EQ(ComChooseForm2()->ListKey, 41263);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    EXPECT_EQ(notes_.notes.size(), 1u);
    // The recipe window is modal: while it is open the NPCs do not answer. Its close
    // button ends it.
    ASSERT_TRUE(MenuHandler()->ModalFlag);
    ComChooseForm2()->Close();
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(ComChooseForm2(), nullptr);

    Tqo_NPC& store = AddNpc(41268);
    PressOn(store, 450, 320);
    ASSERT_NE(Mav_Form(), nullptr);
    EXPECT_EQ(Mav_Form()->Lines, (std::vector<ByteString>{"1.存入", "2.领取"}));
    // The list pop-up is modal as well.
    ASSERT_TRUE(MenuHandler()->ModalFlag);
    Mav_Form()->ClosePopup();
    MenuHandler()->ProcessQueues();
    ASSERT_FALSE(MenuHandler()->ModalFlag);

    Tqo_NPC& bench = AddNpc(41027);
    GameCursor()->SetCursor(25);
    PressOn(bench, 700, 300);
    EXPECT_EQ(notes_.notes.back(), ByteString("距离太远，无法合成物品"));
    EXPECT_EQ(ComChooseForm2(), nullptr);
    PressOn(bench, 400, 300);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->ListKey, 41027);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
}

// A press on an NPC goes to its click: while the own character rides a cart, or sooner
// than 800 ms after the last accepted click on it, the click is refused with its log line
// and does nothing. The attack cursor asks the server for the fight (48) with an NPC of
// a sect from 10 up whose id is 10,000 or more; below that id it is refused with its log
// line, and an NPC of sect 9 or below is not attacked. A team member who does not lead
// gets nothing from the plain pointer but the general log's line.
TEST_F(MapClickWiresTest, AnNpcsClickWaitsItsGapAndTheAttackAsksForTheFight) {
    SentCapture sent;
    LogLines log;
    Tqo_NPC& npc = AddNpc(20001);
    npc.Sect = 12;
    auto pressAfter = [&](uint32_t ms) {
        SetTickNow(tick_ += ms);
        GameCursor()->SetCursor(1);
        MenuHandler()->SetMousePos(420, 300);
        MenuHandler()->SetHovered(&npc);
        MenuHandler()->MouseDown(0, 0, 420, 300);
        MenuHandler()->MouseUp(0, 0, 420, 300);
        const std::vector<ByteString> out = sent.Drain();
        for (const ByteString& m : out) EXPECT_EQ(static_cast<uint8_t>(m[0]), 48);
        return out.size();
    };
    role_.RideId = 3;
    EXPECT_EQ(pressAfter(800), 0u);
    EXPECT_EQ(log.Count("Tqo_NPC.DoSelect(qo_Role1.FGetOnCartID=3)! account="), 1);
    role_.RideId = 0;

    const uint32_t accepted = tick_ + 800;
    ASSERT_EQ(pressAfter(800), 1u);
    EXPECT_EQ(pressAfter(799), 0u);
    EXPECT_EQ(log.Count("Tqo_NPC.DoSelect(qo_NowTime=" + std::to_string(accepted + 799) +
                        ", FSelectTime=" + std::to_string(accepted) + ", qo_NPCGap=800)! account="),
              1);
    EXPECT_EQ(pressAfter(1), 1u);  // 800 ms after the accepted click

    npc.Sect = 9;
    EXPECT_EQ(pressAfter(800), 0u);
    npc.Sect = 12;
    npc.NpcId = 9000;
    EXPECT_EQ(pressAfter(800), 0u);
    EXPECT_EQ(log.Count("Tqo_NPC.DoSelect(aid = 9000)! account="), 1);

    Tqo_Man& own = *men_.OwnAvatar();
    own.Group = std::make_shared<Tqo_Group>();
    own.IsGroupLeader = 0;
    SetTickNow(tick_ += 800);
    GameCursor()->SetCursor(0);
    MenuHandler()->SetMousePos(420, 300);
    MenuHandler()->SetHovered(&npc);
    MenuHandler()->MouseDown(0, 0, 420, 300);
    MenuHandler()->MouseUp(0, 0, 420, 300);
    EXPECT_EQ(log.Count("Tqo_NPC.DoSelect(qo_Cursor.Kind = 0)! account="), 1);
    EXPECT_TRUE(sent.Drain().empty());
    own.Group.reset();
}

// The station clicked within reach lists the recipes of its key as the rules give them,
// read from the recipe file of the data root: for the crafting station 41263 the products
// of the event stage that the server's contest record (169/174) set, in file order. The
// scans end at record 16,999, so the table's last record is not offered. Without the file
// the window opens empty after the message that names it.
TEST_F(MapClickWiresTest, TheStationListsTheRecipesOfTheEventStageFromTheRecipeFile) {
    test::TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    Tqo_NPC& station = AddNpc(41263);
    // The station loads the recipe table as it opens: one an earlier window of this process
    // kept (a running client keeps it once loaded) would be taken as it stands.
    FreeRecipeTable();
    {
        // Without the file the window opens empty after the message naming the file.
        test::ConvertedMessages messages;
        PressOn(station, 450, 300);
        ASSERT_NE(ComChooseForm2(), nullptr);
        EXPECT_TRUE(ComChooseForm2()->List.products.empty());
        EXPECT_EQ(messages.texts, std::vector<ByteString>{DataRoot() + "dat\\cmpnent.dat not found!"});
        ComChooseForm2()->Close();
        MenuHandler()->ProcessQueues();
    }
    // 17,000 records: 63858 at record 2, 63757 (stage 1) at 3, 63908 at 5, and 63908 again
    // as the last record (which the product index keeps).
    ByteString file(size_t{55} * 17000, '\0');
    const auto put = [&file](size_t record, uint16_t product) {
        file[55 * (record - 1)] = static_cast<char>(product & 0xFF);
        file[55 * (record - 1) + 1] = static_cast<char>(product >> 8);
    };
    put(2, 63858);
    put(3, 63757);
    put(5, 63908);
    put(17000, 63908);
    std::filesystem::create_directories(dir.path() / "dat");
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "cmpnent.dat", file));
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    client_.Context().Messages().Dispatch(client_.Context(), 169, B({174, 2}));
    PressOn(station, 450, 300);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->List.products, (std::vector<uint16_t>{63858, 63908}));
    EXPECT_EQ(ComChooseForm2()->RecipeList3->Items.size(), 2u);
    ComChooseForm2()->Close();
    MenuHandler()->ProcessQueues();
    // Closing freed the table: the next opening reads the file anew (now with a second
    // recipe of 63757) for stage 1.
    put(4, 63757);
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "cmpnent.dat", file));
    client_.Context().Messages().Dispatch(client_.Context(), 169, B({174, 1}));
    PressOn(station, 450, 300);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->List.products, (std::vector<uint16_t>{63757, 63757}));
}

// The area's worker list (189/9) opens the workers window; its authorise button arms the
// pick with cursor 6, and the next press on the map, on Bob's figure, authorises him for
// the command panel's area (160/3: area, character). A press on nobody sends nothing.
TEST_F(MapClickWiresTest, TheWorkersWindowsPickAuthorisesThePressedPlayer) {
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &sent.comm};
    constexpr int32_t kBob = 42;
    players_.GetPlayer(players_.AddPlayer(kBob))->SetName("Bob");
    Tqo_Man& bob = *men_.GetMan(men_.AddMan(kBob));
    bob.PlaceAt(600, 400, 4);
    EnsureItemNpcManager().AddObject(11, item_npc_kind::kResourceArea, 1000, 1000, 1, 1);
    CommandPanel().CurrentAreaId = 11;
    const auto armPick = [&] {
        client_.Context().Messages().Dispatch(client_.Context(), 189, B({9, 11, 0}) + ByteString("\x2b\0\0\0", 4));
        ASSERT_NE(PermitWorkerForm(), nullptr);
        PermitWorkerForm()->Authorise();
        MenuHandler()->ProcessQueues();
        ASSERT_EQ(PermitWorkerForm(), nullptr);
        ASSERT_TRUE(GameCursor()->PickArmed);
        EXPECT_EQ(GameCursor()->CursorNumber, 6);
    };
    armPick();
    SetTickNow(tick_ += 1000);
    MenuHandler()->SetMousePos(600, 350);
    MenuHandler()->MouseDown(0, 0, 600, 350);
    MenuHandler()->MouseUp(0, 0, 600, 350);
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{B({160, 3, 11, 0}) + ByteString("\x2a\0\0\0", 4)}));
    EXPECT_FALSE(GameCursor()->PickArmed);
    armPick();
    SetTickNow(tick_ += 1000);
    MenuHandler()->SetMousePos(100, 100);
    MenuHandler()->MouseDown(0, 0, 100, 100);
    MenuHandler()->MouseUp(0, 0, 100, 100);
    EXPECT_TRUE(sent.Drain().empty());
    FreeItemNpcManager();
}

// The map event's trap mechanism (service 47 of effect kind 27) touched at a trap NPC
// (41234 to 41243) hides the NPC and plays the trap of the event's type minus 2 in its
// place; the scene's frames step it every 560 ms through frames 0 to 3, and the step after
// the fourth frame ends it: the trap goes and the NPC shows again.
TEST_F(MapClickWiresTest, TheTrapMechanismPlaysInPlaceOfItsNpcAndShowsItAgain) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    platform::Surface surface(800, 600);
    Tqo_NPC& npc = AddNpc(41236);
    TRud_Effect& trap = scene.QueueEffect(TTouchRecord::OfNpc(npc));
    trap.Kind = 27;
    trap.Param = 47;
    trap.Param2 = 5;
    scene.RunEffect();
    ASSERT_NE(MovingTrap(), nullptr);
    EXPECT_EQ(MovingTrap()->Kind, 3);
    EXPECT_EQ(npc.Shown, 0);
    uint32_t t = tick_;
    for (int32_t frame = 1; frame <= 3; ++frame) {
        SetTickNow(t += 561);
        scene.DrawScene(surface);
        ASSERT_NE(MovingTrap(), nullptr);
        EXPECT_EQ(MovingTrap()->Frame, frame);
        EXPECT_EQ(npc.Shown, 0);
    }
    SetTickNow(t += 300);  // within the step: nothing changes
    scene.DrawScene(surface);
    ASSERT_NE(MovingTrap(), nullptr);
    SetTickNow(t += 261);
    scene.DrawScene(surface);
    EXPECT_EQ(MovingTrap(), nullptr);
    EXPECT_EQ(npc.Shown, 1);
}

// The map event's arrow volley (service 46 of effect kind 27) flies over the map with the
// scene's frames, one step each 10 ms, and ends on the frame its first arrow leaves the
// area: arrow 7, from (800, 400) up by 46 a step, after the eleventh step, while the
// others still fly. While a volley flies the event makes no second one.
TEST_F(MapClickWiresTest, TheArrowVolleyFliesWithTheFramesAndEndsWithItsFirstArrowOut) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    platform::Surface surface(800, 600);
    Tqo_NPC& npc = AddNpc(1234);
    const auto volley = [&] {
        TRud_Effect& e = scene.QueueEffect(TTouchRecord::OfNpc(npc));
        e.Kind = 27;
        e.Param = 46;
        scene.RunEffect();
    };
    volley();
    ASSERT_NE(MovingArrow(), nullptr);
    const Tzil_MovingArrow* first = MovingArrow();
    volley();
    EXPECT_EQ(MovingArrow(), first);
    uint32_t t = tick_;
    for (int32_t step = 1; step <= 10; ++step) {
        SetTickNow(t += 10);
        scene.DrawScene(surface);
        ASSERT_NE(MovingArrow(), nullptr) << step;
        EXPECT_EQ(MovingArrow()->Arrows[7].Y, 400 - 46 * step);
    }
    SetTickNow(t += 10);
    scene.DrawScene(surface);
    EXPECT_EQ(MovingArrow(), nullptr);
}

// The server's mercenary list, the active place and the own bodyguard come as records; a
// double-click on the bodyguard opens the mercenary window on the active mercenary with its
// values, though no mercenary item is in the bags.
TEST_F(MapClickWiresTest, TheOwnBodyguardsDoubleClickShowsTheActiveMercenaryTheServerListed) {
    const RoleCompanions saved = OwnCompanions();
    auto dispatch = [&](const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 183, payload); };
    auto i32 = [](int32_t v) { return ByteString(reinterpret_cast<const char*>(&v), 4); };
    const MercenaryKindRow& kind = MercenaryKindTable()[1];
    dispatch(B({7, 1, 2, 6}) + "Guard6" + B({12}) + i32(3400) + i32(150) + i32(200) + B({2}));
    dispatch(B({4, 1}));
    dispatch(B({9}) + i32(kOwn) + B({static_cast<uint8_t>(kind.Id & 0xFF), static_cast<uint8_t>(kind.Id >> 8)}) +
             ByteString("Guard6\0\0\0\0", 10));
    Tqo_Car* guard = men_.OwnAvatar()->Bodyguard.get();
    ASSERT_NE(guard, nullptr);
    SetTickNow(tick_ += 1000);
    MenuHandler()->SetHovered(guard);
    MenuHandler()->DblClick();
    OwnCompanions() = saved;
    EXPECT_TRUE(notes_.notes.empty());
    ASSERT_NE(Zv_MercenaryForm(), nullptr);
    ASSERT_EQ(Zv_MercenaryForm()->Records.size(), 1u);
    const PetService::MercenaryRecord& shown = Zv_MercenaryForm()->Records[0];
    EXPECT_EQ(shown.Name, ByteString("Guard6"));
    EXPECT_EQ((std::array<int32_t, 6>{shown.Id, shown.Level, shown.Experience, shown.Qi, shown.MaxQi, shown.ActionMode}),
              (std::array<int32_t, 6>{kind.Id, 12, 3400, 150, 200, 2}));
}

// The followers that the server's appearance record (2) gives another character: a press
// on its passenger (kind 51501, beside someone else) makes it say only the lines of its
// kind, "我来自扬州" among them. When the character walks north (6) the two walk to their
// places behind its target: the passenger (the escort place) 17 to the left and 27 below,
// the bodyguard 17 to the right. A double click on the own bodyguard while the own
// character has no mercenary notes "目前无佣兵跟随,无法使用此指令" and opens nothing.
TEST_F(MapClickWiresTest, FollowersTheServerGivesTalkWhenPressedAndWalkToTheirPlaces) {
    constexpr int32_t kCy = 77;
    auto text = [](const ByteString& t, size_t capacity) {
        ByteString field = B(static_cast<uint8_t>(t.size())) + t;
        field.resize(1 + capacity, '\0');
        return field;
    };
    auto i32 = [](int32_t v) { return ByteString(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    ByteString record = u16(400) + u16(300) + B({4}) + text("Cy", 16) + text("", 16) + u16(0) + u16(0) + u16(0);
    record += B({3, 3}) + u16(0) + u16(0) + u16(0) + u16(2000) + B({0, 0, 0, 0, 0});
    record += u16(51501) + B({0}) + u16(43001) + text("Guard", 10) + u16(0) + text("", 10) + B({20});
    ASSERT_EQ(record.size(), 90u);
    auto dispatch = [&](uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    };
    dispatch(2, i32(kCy) + u16(static_cast<uint16_t>(men_.OwnAvatar()->MapId)) + record);
    Tqo_Man* cy = men_.Find(kCy);
    ASSERT_NE(cy, nullptr);
    ASSERT_NE(cy->EscortCart, nullptr);
    ASSERT_NE(cy->Bodyguard, nullptr);
    Tqo_Car& passenger = *cy->EscortCart;
    EXPECT_EQ(passenger.Class, 5);

    const std::vector<ByteString> allowed = {"我正要去华山山脚", "我来自扬州", "今天天气真好！",
                                             "你看起来很强的样子，值得人信赖", "走得好累啊，真想休息一下",
                                             "真想早点到达目的地"};
    std::vector<ByteString> said;
    for (int i = 0; i < 40; ++i) {
        passenger.Speaking = 0;
        passenger.SpeechText.clear();
        PressOn(passenger, 420, 330);
        if (passenger.Speaking) said.push_back(passenger.SpeechText);
    }
    ASSERT_FALSE(said.empty());
    for (const ByteString& line : said)
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), line), allowed.end()) << line;
    EXPECT_NE(std::find(said.begin(), said.end(), ByteString("我来自扬州")), said.end());

    dispatch(6, i32(kCy) + u16(400) + u16(300) + u16(400) + u16(100));
    EXPECT_EQ(cy->Direction, 0);
    EXPECT_EQ((std::array<int32_t, 4>{passenger.TargetX, passenger.TargetY, cy->Bodyguard->TargetX, cy->Bodyguard->TargetY}),
              (std::array<int32_t, 4>{383, 127, 417, 127}));
    EXPECT_EQ(passenger.Moving, 1);

    const RoleCompanions saved = OwnCompanions();
    OwnCompanions() = RoleCompanions{};
    men_.OwnAvatar()->AttachBodyguard(43001, "Guard");
    SetTickNow(tick_ += 1000);
    MenuHandler()->SetHovered(men_.OwnAvatar()->Bodyguard.get());
    MenuHandler()->DblClick();
    OwnCompanions() = saved;
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"目前无佣兵跟随,无法使用此指令"});
    EXPECT_FALSE(Zv_MercenaryForm() != nullptr && Zv_MercenaryForm()->Visible);
}

// An escort cart under the mouse shows its name in the overlay pass of the frame, in the
// colour of the escorted goods' condition: the share of durability left, taken in single
// precision, above 0.66 is green, above 0.33 yellow, else red.
TEST_F(MapClickWiresTest, TheHoveredEscortCartIsNamedInTheColourOfItsGoods) {
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    Tqo_Man& own = *men_.OwnAvatar();
    own.AttachEscortCart(47037);
    TRoleItem& goods = role_.Bag(3).Places[0];
    goods.ItemId = 47037;
    role_.Bag(3).Length = 1;
    ItemTableScope items(29000);
    items.Add(47037, 20).MaxUses = 100;
    ASSERT_EQ(own.EscortCart->NameColour, -1);
    const std::pair<uint8_t, int16_t> cases[] = {
        {100, 0x07E0}, {66, 0x07E0}, {34, static_cast<int16_t>(0xFFE0)}, {33, static_cast<int16_t>(0xFFE0)},
        {32, static_cast<int16_t>(0xF800)}, {0, static_cast<int16_t>(0xF800)},
    };
    for (const auto& [durability, colour] : cases) {
        SCOPED_TRACE(durability);
        goods.Durability = durability;
        Tqo_PlainPic frame;
        frame.SetSize(800, 600);
        camera_.DrawMapObjects(frame);
        MenuHandler()->SetHovered(own.EscortCart.get());
        platform::Surface screen{800, 600};
        camera_.DrawOverlays(screen);
        EXPECT_EQ(own.EscortCart->NameColour, colour);
    }
}

// While a question is modal a press on an NPC is taken and the NPC does not answer (no
// recipe window, no walk toward it); answered, the same press opens the station's recipes.
TEST_F(MapClickWiresTest, AModalQuestionKeepsTheNpcsFromAnswering) {
    Tqo_NPC& station = AddNpc(41263);
    OKCancelForm()->AskOkCancel(1, "q", nullptr);
    ASSERT_TRUE(MenuHandler()->ModalFlag);
    PressOn(station, 560, 300);
    EXPECT_EQ(ComChooseForm2(), nullptr);
    EXPECT_EQ(men_.OwnAvatar()->TargetX, men_.OwnAvatar()->X);
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    ASSERT_FALSE(MenuHandler()->ModalFlag);
    PressOn(station, 560, 300);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->ListKey, 41263);
}

// While the map events hold the input (an event request waits for the server) a press on
// an NPC is taken and the NPC does not answer, not even with the stun note; once the
// hold ends the same press opens the station's recipes.
TEST_F(MapClickWiresTest, MapEventsHoldingTheInputKeepTheNpcsFromAnswering) {
    TRud_EventPack events(false);
    ScopedGlobal<TRud_EventPack*> eventsScope(RudEventPack(), &events);
    Tqo_NPC& station = AddNpc(41263);
    role_.StatusSlots[9] = 71;  // stunned: a press on an NPC says so, unless it is held
    events.InputHold = true;
    notes_.notes.clear();
    PressOn(station, 560, 300);
    EXPECT_EQ(ComChooseForm2(), nullptr);
    EXPECT_EQ(men_.OwnAvatar()->TargetX, men_.OwnAvatar()->X);
    EXPECT_TRUE(notes_.notes.empty());
    events.InputHold = false;
    PressOn(station, 560, 300);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{ByteString("昏迷中......")});
    EXPECT_EQ(ComChooseForm2(), nullptr);
    role_.StatusSlots[9] = 0;
    PressOn(station, 560, 300);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->ListKey, 41263);
}

// On the puzzle maps a click on a puzzle NPC deals the puzzle's places out again among the
// NPCs of the puzzle: the places stay the same, who stands on which changes.
TEST_F(MapClickWiresTest, AClickOnAPuzzleNpcChangesThePlacesRound) {
    men_.OwnAvatar()->MapId = 15462;
    std::vector<Tqo_NPC*> pieces;
    for (int32_t k = 0; k < 3; ++k) {
        Tqo_NPC& piece = AddNpc(41231);
        piece.X = 100 + 40 * k;
        pieces.push_back(&piece);
    }
    auto places = [&] {
        std::vector<int32_t> xs;
        for (const Tqo_NPC* p : pieces) xs.push_back(p->X);
        return xs;
    };
    const std::vector<int32_t> first = places();
    bool moved = false;
    for (int click = 0; click < 10 && !moved; ++click) {
        PressOn(*pieces[0], 120, 300);
        std::vector<int32_t> now = places();
        moved = now != first;
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, first);
    }
    EXPECT_TRUE(moved);
}

// The hero-choice NPCs of the war maps send the choice a click on them stands for: 60265
// and 60251-60257 on map 17004, 60265 and the heroes 60797-60820 on the war maps and on map
// 17347. Elsewhere they send nothing.
TEST_F(MapClickWiresTest, TheHeroChoiceNpcsSendTheChoiceOfTheirMap) {
    SentCapture sent;
    struct Row {
        int32_t map;
        uint16_t npc;
        std::vector<ByteString> expected;
    };
    const Row rows[] = {
        {17004, 60265, {B({209, 2, 1, 0})}},
        {17004, 60254, {B({209, 2, 1, 3})}},
        {17347, 60265, {B({209, 2, 4, 0})}},
        {17316, 60265, {B({209, 2, 3, 0})}},
        {17175, 60797, {B({209, 2, 3, 16})}},
        {17347, 60820, {B({209, 2, 4, 0x32})}},
        {9001, 60265, {}},
    };
    for (const Row& row : rows) {
        men_.OwnAvatar()->MapId = row.map;
        Tqo_NPC& hero = AddNpc(row.npc);
        PressOn(hero, 420, 300);
        EXPECT_EQ(sent.Drain(), row.expected) << row.map << " " << row.npc;
    }
}

// A confirmed hero choice (the war mode's record naming the own character) holds back a
// second choice at the hero-choice NPCs, until the own character enters map 17347, which
// clears it.
TEST_F(MapClickWiresTest, AConfirmedHeroChoiceSendsNoSecondUntilMap17347IsEntered) {
    SentCapture sent;
    role_.CharacterId = kOwn;
    ClientContext& c = client_.Context();
    c.Messages().Dispatch(c, 252, B({2}) + I32(kOwn) + B({0, 1}));
    men_.OwnAvatar()->MapId = 17004;
    Tqo_NPC& hero = AddNpc(60265);
    PressOn(hero, 420, 300);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{});
    c.Messages().Dispatch(c, 8, B({0xC3, 0x43, 100, 0, 100, 0, 4}));  // map 17347
    sent.Drain();
    men_.OwnAvatar()->MapId = 17004;
    PressOn(hero, 420, 300);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({209, 2, 1, 0})});
}

// A press on free ground walks the own character there, but not while it is paralysed,
// has its acupoints sealed or is stunned (each says so), in work state 5, or while the spar
// invitation it sent waits for the other player's answer.
TEST_F(MapClickWiresTest, TheOwnStateAndAnAwaitedAnswerHoldTheWalk) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    TRud_Draw ground;  // a tile map of free cells
    ground.MapWidth = 40;
    ground.MapHeight = 40;
    ScopedGlobal<TRud_Draw*> groundGlobal(RudDraw(), &ground);
    Tqo_Man& own = *men_.OwnAvatar();
    auto pressGround = [&] {
        own.PlaceAt(400, 300, 4);
        own.Motion = 0;
        notes_.notes.clear();
        SetTickNow(tick_ += 1000);
        MenuHandler()->SetMousePos(460, 250);
        MenuHandler()->SetHovered(nullptr);
        MenuHandler()->MouseDown(0, 0, 460, 250);
        MenuHandler()->MouseUp(0, 0, 460, 250);
        return own.Motion == 1;
    };
    ASSERT_TRUE(pressGround());
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
    struct Case {
        int slot;
        const char* note;
    };
    for (const Case& k : {Case{3, "麻痹中......"}, Case{6, "封穴中......"}, Case{9, "昏迷中......"}}) {
        SCOPED_TRACE(k.slot);
        role_.StatusSlots[static_cast<size_t>(k.slot)] = 1;
        EXPECT_FALSE(pressGround());
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{k.note});
        role_.StatusSlots[static_cast<size_t>(k.slot)] = 0;
    }
    role_.WorkState = 5;
    EXPECT_FALSE(pressGround());
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
    role_.WorkState = 0;
    // The spar invitation typed at the command's prompt waits for the answer (169/36):
    // its countdown box holds the input meanwhile, and the answer ends the wait.
    players_.GetPlayer(players_.IndexOrAdd(77))->SetName("Ann");
    RequestSparring(true, "Ann");
    ClientContext& c = client_.Context();
    EXPECT_TRUE(c.StageFlags().CountdownQuestionPending);
    EXPECT_FALSE(pressGround());
    c.Messages().Dispatch(c, 169, B({36}) + I32(77) + B({1}));
    EXPECT_FALSE(c.StageFlags().CountdownQuestionPending);
    EXPECT_TRUE(pressGround());
    // An invitation whose box ran out awaits no answer any more.
    RequestSparring(true, "Ann");
    DuelInviteAnswered(false, 0);
    EXPECT_FALSE(c.StageFlags().CountdownQuestionPending);
}

// A party the own character leads (42, then 47/1 for each joiner in view) walks with it: a
// press on the tile map walks the own avatar toward the pressed point and sends each
// member's place behind it (46: id, x, y) from the formation of two facing up, 22 pixels
// to either side and 38 below the target. Behind a wall the walk is cut into legs, and
// each later leg, taken when the avatar stands again, sends the places anew around that
// leg's end; the last leg ends on the pressed point. A stop scatters them around it.
TEST_F(MapClickWiresTest, ALeadersPressWalksTheTeamLegByLegBehindAWall) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    TRud_Draw ground;  // a tile map of free cells
    ground.MapWidth = 40;
    ground.MapHeight = 40;
    ScopedGlobal<TRud_Draw*> groundGlobal(RudDraw(), &ground);
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupsGlobal(GroupManager(), &groups);
    Tqo_PartyManager parties;
    ScopedGlobal<Tqo_PartyManager*> partiesGlobal(PartyManager(), &parties);
    ClientContext& c = client_.Context();
    for (const int32_t id : {501, 502}) {
        players_.IndexOrAdd(id);
        men_.GetMan(men_.AddMan(id))->PlaceAt(900 + id, 900, 4);
    }
    c.Messages().Dispatch(c, 42, I32(kOwn) + U16(7) + "wolf");
    for (const int32_t id : {501, 502}) c.Messages().Dispatch(c, 47, B(1) + I32(id) + I32(kOwn));
    Tqo_Man& own = *men_.OwnAvatar();
    ASSERT_TRUE(own.IsGroupLeader);
    ASSERT_NE(own.Group, nullptr);
    ASSERT_EQ(own.Group->MemberIds, (std::vector<int32_t>{501, 502}));
    auto places = [](int32_t x, int32_t y) {
        return B(46) + I32(501) + U16(static_cast<uint16_t>(x - 22)) + U16(static_cast<uint16_t>(y + 38)) + I32(502) +
               U16(static_cast<uint16_t>(x + 22)) + U16(static_cast<uint16_t>(y + 38));
    };
    auto teamPlaces = [](const std::vector<ByteString>& sent) {
        std::vector<ByteString> out;
        for (const ByteString& m : sent)
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 46) out.push_back(m);
        return out;
    };
    SentCapture capture;
    auto press = [&](int32_t x, int32_t y) {
        SetTickNow(tick_ += 1000);
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->SetHovered(nullptr);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
    };
    // In plain view: one straight walk, one report of the places.
    press(400, 200);
    ASSERT_EQ(own.Motion, 1);
    EXPECT_EQ(own.TargetX, 400);
    EXPECT_EQ(own.TargetY, 200);
    EXPECT_EQ(men_.WalkLeg, -1);
    EXPECT_EQ(teamPlaces(capture.Drain()), std::vector<ByteString>{places(400, 200)});

    // A stop scatters the members around where the leader stands (7/2: its place and
    // facing, then each member 8 pixels to either side).
    own.StopWalking();
    const int32_t sx = own.X, sy = own.Y;
    std::vector<ByteString> stops;
    for (const ByteString& m : capture.Drain())
        if (m.substr(0, 2) == B({7, 2})) stops.push_back(m);
    EXPECT_EQ(stops, std::vector<ByteString>{B({7, 2}) + U16(static_cast<uint16_t>(sx)) + U16(static_cast<uint16_t>(sy)) +
                                            B(own.Direction) + I32(501) + U16(static_cast<uint16_t>(sx + 8)) +
                                            U16(static_cast<uint16_t>(sy)) + I32(502) +
                                            U16(static_cast<uint16_t>(sx - 8)) + U16(static_cast<uint16_t>(sy))});

    // A wall of tile cells (column 28, rows 5 to 30) between the avatar and the point.
    own.PlaceAt(400, 300, 4);
    capture.Drain();
    for (int32_t row = 5; row <= 30; ++row) ground.SetCellBlocked(28 * 16, row * 16, true);
    press(520, 300);
    ASSERT_EQ(men_.WalkLeg, 1);
    std::vector<std::pair<int32_t, int32_t>> legs{{own.TargetX, own.TargetY}};
    EXPECT_NE(legs[0], (std::pair<int32_t, int32_t>{520, 300})) << "the first leg ends at a turning point";
    for (int32_t frame = 0; frame < 20 && men_.WalkLeg != -1; ++frame) {
        SetTickNow(tick_ += 60000);
        men_.RunFrames();
        if (own.Motion == 1) legs.push_back({own.TargetX, own.TargetY});
    }
    EXPECT_EQ(men_.WalkLeg, -1);
    ASSERT_GE(legs.size(), 2u);
    EXPECT_EQ(legs.back(), (std::pair<int32_t, int32_t>{520, 300}));
    // The places went out once per leg, around that leg's end (the formation faces the
    // way each leg walks, so only their count and the last leg's members are checked).
    const std::vector<ByteString> sent = teamPlaces(capture.Drain());
    EXPECT_EQ(sent.size(), legs.size());
    for (const ByteString& m : sent) EXPECT_EQ(m.size(), 1u + 2 * 8u);
}

// A team member follows its leader's steps (28: x, y, the sum made even): the own avatar
// plans its own walk there on a window centred between it and the step, alone (no places
// of a team go out): straight in plain view, round a wall leg by leg, and straight again
// to a step more than 50 tile cells away. A character in no team ignores the steps.
TEST_F(MapClickWiresTest, AFollowerWalksItsLeadersStepsRoundAWallOrStraightWhenFar) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    TRud_Draw ground;
    ground.MapWidth = 40;
    ground.MapHeight = 40;
    ScopedGlobal<TRud_Draw*> groundGlobal(RudDraw(), &ground);
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupsGlobal(GroupManager(), &groups);
    Tqo_PartyManager parties;
    ScopedGlobal<Tqo_PartyManager*> partiesGlobal(PartyManager(), &parties);
    ClientContext& c = client_.Context();
    Tqo_Man& own = *men_.OwnAvatar();
    auto step = [&](int32_t x, int32_t y) {
        SetTickNow(tick_ += 1000);
        c.Messages().Dispatch(c, 28, U16(static_cast<uint16_t>(x)) + U16(static_cast<uint16_t>(y)));
    };
    SentCapture capture;
    step(402, 250);
    EXPECT_EQ(own.Motion, 0) << "not in a team";
    players_.IndexOrAdd(700);
    men_.GetMan(men_.AddMan(700))->PlaceAt(440, 300, 4);
    c.Messages().Dispatch(c, 42, I32(700) + U16(7) + "wolf");
    c.Messages().Dispatch(c, 47, B(1) + I32(kOwn) + I32(700));
    ASSERT_NE(own.Group, nullptr);
    ASSERT_FALSE(own.IsGroupLeader);
    capture.Drain();

    step(401, 250);  // 401 + 250 is odd: the step is (402, 250)
    ASSERT_EQ(own.Motion, 1);
    EXPECT_EQ(own.TargetX, 402);
    EXPECT_EQ(own.TargetY, 250);
    EXPECT_EQ(men_.WalkLeg, -1);

    own.StopWalking();
    own.PlaceAt(400, 300, 4);
    for (int32_t row = 5; row <= 30; ++row) ground.SetCellBlocked(28 * 16, row * 16, true);
    step(520, 300);
    ASSERT_EQ(men_.WalkLeg, 1);
    EXPECT_NE((std::pair<int32_t, int32_t>{own.TargetX, own.TargetY}), (std::pair<int32_t, int32_t>{520, 300}));
    for (int32_t frame = 0; frame < 20 && men_.WalkLeg != -1; ++frame) {
        SetTickNow(tick_ += 60000);
        men_.RunFrames();
    }
    EXPECT_EQ(men_.WalkLeg, -1);
    EXPECT_EQ(own.TargetX, 520);
    EXPECT_EQ(own.TargetY, 300);

    own.StopWalking();
    own.PlaceAt(400, 300, 4);
    step(400 + 16 * 60, 300);  // 60 tile cells to the right, beyond the wall
    EXPECT_EQ(own.Motion, 1);
    EXPECT_EQ(own.TargetX, 1360);
    EXPECT_EQ(own.TargetY, 300);
    EXPECT_EQ(men_.WalkLeg, -1);
    for (const ByteString& m : capture.Drain()) EXPECT_NE(static_cast<uint8_t>(m[0]), 46) << "a follower walks alone";
}

// Holding Ctrl on the map shows every NPC's name, whatever the names option says: with the
// key down the mouse on an NPC's name line finds the NPC in the frame's overlay pass; the
// key's release hides the names again.
TEST_F(MapClickWiresTest, HoldingCtrlShowsTheNameOfEveryNpc) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    if (GameSet() != nullptr) {
        ASSERT_EQ(GameSet()->Options[64], 0);  // names shown: off by default
    }
    // The game windows as the game stage makes them (the control bar among them).
    struct GameWindows {
        ClientContext& c;
        explicit GameWindows(ClientContext& context) : c(context) { c.Windows().CreateGameWindows(false); }
        ~GameWindows() { c.Windows().FreeGameWindows(); }
    } windows{client_.Context()};
    Tqo_NPC& npc = AddNpc(20001);  // its name line: x 380-403, y 218-232
    MenuHandler()->SetMousePos(390, 225);
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    platform::Surface screen{800, 600};
    auto nameFound = [&] {
        camera_.DrawMapObjects(frame);
        MenuHandler()->HoverCandidate = nullptr;
        camera_.DrawOverlays(screen);
        return MenuHandler()->HoverCandidate == &npc;
    };
    EXPECT_FALSE(nameFound());
    uint16_t key = platform::VK_CONTROL;
    MenuHandler()->KeyDown(key, 0);
    ASSERT_NE(ControlForm(), nullptr);
    EXPECT_EQ(ControlForm()->CtrlHeld, 1);
    EXPECT_TRUE(nameFound());
    key = platform::VK_CONTROL;
    MenuHandler()->KeyUp(key, 0);
    EXPECT_FALSE(nameFound());
}

// On the event maps (the timed event of kind 4, 169/100) a click on one of their own NPCs
// prepares the control bar's request (49/186 with the NPC and its home) and sends nothing;
// the NPC's map event (service 223) then sends it unchanged. Off the event maps, or for
// another NPC, nothing is prepared and the service sends nothing.
TEST_F(MapClickWiresTest, TheEventMapNpcsPrepareTheRequestTheirMapEventSends) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    struct GameWindows {
        ClientContext& c;
        explicit GameWindows(ClientContext& context) : c(context) { c.Windows().CreateGameWindows(false); }
        ~GameWindows() { c.Windows().FreeGameWindows(); }
    } windows{client_.Context()};
    ASSERT_NE(ControlForm(), nullptr);
    SentCapture sent;
    auto runService223 = [&] {
        scene.ClearEffects();
        TRud_Effect& e = scene.QueueEffect({TTouchRecord::Npc, 1, 1, "npc"});
        e.Kind = 19;
        e.Param = 223;
        scene.RunEffect();
        return sent.Drain();
    };
    auto clickOn = [&](uint16_t id, int32_t map) {
        men_.OwnAvatar()->MapId = static_cast<uint16_t>(map);
        Tqo_NPC& npc = AddNpc(id);
        npc.HomeX = 700;
        npc.HomeY = 520;
        PressOn(npc, 420, 300);
    };
    clickOn(55001, 3301);  // no event runs yet
    EXPECT_TRUE(ControlForm()->PreparedMessage.empty());
    EXPECT_EQ(runService223(), std::vector<ByteString>{});
    men_.OwnAvatar()->MapId = 3301;
    client_.Context().Messages().Dispatch(client_.Context(), 169, B({100, 1, 0, 4}));
    clickOn(20001, 3301);  // not one of the event maps' own NPCs
    clickOn(55002, 1300);  // not an event map
    EXPECT_TRUE(ControlForm()->PreparedMessage.empty());
    clickOn(55003, 3307);
    const ByteString prepared = B({49, 186}) + U16(55003) + U16(700) + U16(520);
    EXPECT_EQ(ControlForm()->PreparedMessage, prepared);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{});  // the click itself sends nothing
    EXPECT_EQ(runService223(), std::vector<ByteString>{prepared});
}

// The server's two id lists (47/11 and 47/12) mark the players they name, and a later list
// takes the marks of the players it no longer names.
TEST(PlayerDirectoryWires, TheServersIdListsMarkThePlayersTheyName) {
    TestClient client;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    for (int32_t id : {20, 21, 22}) players.AddPlayer(id);
    auto ids = [](std::initializer_list<int32_t> list) {
        ByteString out;
        for (int32_t v : list) out += ByteString(reinterpret_cast<const char*>(&v), 4);
        return out;
    };
    auto marks = [&](int32_t id) {
        const Tqo_Player* p = players.Find(id);
        return std::array<int, 2>{p->ListMarkA, p->ListMarkB};
    };
    client.Context().Messages().Dispatch(client.Context(), 47, B({11}) + ids({20, 21}));
    client.Context().Messages().Dispatch(client.Context(), 47, B({12}) + ids({21, 22}));
    EXPECT_EQ(marks(20), (std::array<int, 2>{1, 0}));
    EXPECT_EQ(marks(21), (std::array<int, 2>{1, 1}));
    EXPECT_EQ(marks(22), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(players.IdListCommon, std::vector<int32_t>{21});
    client.Context().Messages().Dispatch(client.Context(), 47, B({11}) + ids({22}));
    EXPECT_EQ(marks(20), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(marks(22), (std::array<int, 2>{1, 1}));
}

// The battle menu as the running client has it: made with the display's parts, fed by the
// menu handler. Pressing NPC 46004 on map 2000 opens its choice window (another NPC there,
// or the same NPC on another map, does not); while it is open every press stays with it and
// no window or map object gets it; a press on a line (the right button too) closes it at
// the first drawing more than 150 ms later.
TEST_F(MapClickWiresTest, TheBattleMenusChoiceWindowOpensForItsNpcAndTakesEveryPress) {
    platform::ManualClock clock;
    clock.SetMs(50000);
    platform::ScopedClock useClock(clock);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    client_.Context().Battle().LoadDisplayParts(DataRoot());
    ASSERT_NE(JqMenu(), nullptr);
    TTalk& talk = JqMenu()->Talk;
    Tqo_NPC& npc = AddNpc(TTalk::kNpcId);
    Tqo_NPC& other = AddNpc(TTalk::kNpcId + 1);
    struct Case {
        const char* what;
        int32_t map;
        Tqo_NPC* pressed;
        bool opens;
    };
    const Case cases[] = {
        {"its NPC on another map", TTalk::kMap + 1, &npc, false},
        {"another NPC on its map", TTalk::kMap, &other, false},
        {"its NPC on its map", TTalk::kMap, &npc, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.CurrentMapId = c.map;
        PressOn(*c.pressed, 420, 290);
        EXPECT_EQ(talk.Visible, c.opens ? 1 : 0);
    }
    ASSERT_EQ(JqMenu()->Open, 1);
    EXPECT_TRUE(MenuHandler()->ModalFlag);

    // A press on another NPC stays with the menu: that NPC's selection does not run.
    const uint32_t selected = other.FSelectTime;
    PressOn(other, 420, 290);
    EXPECT_EQ(other.FSelectTime, selected);
    EXPECT_EQ(talk.Closing, 0);
    // The right button on line 1 (its band lies 5 pixels above the drawn line) chooses.
    const int32_t x = talk.List.Left + 10, y = talk.List.Top + talk.List.LineHeight + 2;
    MenuHandler()->MouseMove(0, x, y);
    MenuHandler()->MouseDown(1, 0, x, y);
    MenuHandler()->MouseUp(1, 0, x, y);
    EXPECT_EQ(talk.List.ChosenLine, 1);
    EXPECT_EQ(talk.Closing, 1);
    clock.AdvanceMs(150);
    client_.Context().Battle().DrawMenu();
    EXPECT_EQ(talk.Visible, 1);
    clock.AdvanceMs(1);
    client_.Context().Battle().DrawMenu();
    EXPECT_EQ(talk.Visible, 0);
    EXPECT_EQ(JqMenu()->Open, 0);
    EXPECT_FALSE(MenuHandler()->ModalFlag);
    client_.Context().Battle().FreeDisplayParts();
}

}  // namespace
}  // namespace qc::test
