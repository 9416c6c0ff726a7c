// Operations that are built in one subsystem and reached from another only through the
// real composition root: each test builds the client as the program does (every module's
// messages and services, no fake in their place) and fails when the wire is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "app/qo_stagectrl.h"
#include "battle/jq_main.h"
#include "battle/jq_landing.h"
#include "core/siege_entry_link.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/ai/fight_ai.h"
#include "battle/input/fight_input.h"
#include "battle/rules/fight_command.h"
#include "battle/move/fight_sender.h"
#include "battle/view/command_bar_draw.h"
#include "battle/view/fight_overlays.h"
#include "engine/picture/plain_pic.h"
#include "battle/view/fight_geometry.h"
#include "base/globals.h"
#include "demo_data.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/stopwatch.h"
#include "engine/util/text_utils.h"
#include "engine/tables/npc_table.h"
#include "engine/tables/timed_effect.h"
#include "support/in_game_stage_hooks.h"
#include "support/effect_table_writer.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/sync_list.h"
#include "games/lix_store.h"
#include "core/server_move.h"
#include "core/stage_session.h"
#include "core/game_set.h"
#include "features/transport/mav_channelhotkey.h"
#include "features/sects/mav_textinputform.h"
#include "features/sects/mav_bonus.h"
#include "features/skills/zil_viforms.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_laba.h"
#include "features/sects/mav_myfactionform.h"
#include "core/server_stored_values.h"
#include "features/events/event_values.h"
#include "features/events/query_popup.h"
#include "features/events/sect_war.h"
#include "features/growth/day_login.h"
#include "features/growth/item_effect_handler.h"
#include "features/growth/item_exchange.h"
#include "features/pets/contest_prize_form.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/qo_horseform.h"
#include "features/pets/zv_airlightlist.h"
#include "windows/control_bar_link.h"
#include "windows/mav_drillwugon.h"
#include "windows/world_map_ride.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_controlform_counters.h"
#include "features/growth/uvo_threeturnrolewugon.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_wedding.h"
#include "features/economy/stall_form.h"
#include "windows/item_feature_windows.h"
#include "windows/item_id_families.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_mainselform.h"
#include "windows/qo_selecttalker.h"
#include "features/transport/mav_npctalk.h"
#include "features/pets/zv_textinputform.h"
#include "features/pets/face_picker.h"
#include "features/pets/gift_windows.h"
#include "games/lix_ballform.h"
#include "games/lix_store.h"
#include "games/lix_mapform.h"
#include "games/lix_selectform.h"
#include "features/skills/lix_normalform.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/skills_module.h"
#include "features/skills/zil_importantmes.h"
#include "kungfu/vy_kfmanager.h"
#include "root/services_root.h"
#include "scene/qo_scenectrl.h"
#include "scene/vy_scene.h"
#include "scene/weather.h"
#include "world/own_points.h"
#include "world/own_status.h"
#include "world/man_extras.h"
#include "scene/scene_npc_services.h"
#include "support/demo_copy.h"
#include "support/item_table_scope.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "core/hero_roles.h"
#include "core/short_name.h"
#include "support/game_tick_scope.h"
#include "scene/rud_event.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/peer_process.h"
#include "features/pets/zil_cutbbinfoform.h"
#include "text/game_setting.h"
#include "ui/b_jpganim.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "ui/widget_world.h"
#include "windows/command_gates.h"
#include "windows/mav_form.h"
#include "windows/qo_controlform.h"
#include "windows/control_bar_gauges.h"
#include "engine/tables/npc_table.h"
#include "world/qo_playermanager.h"
#include "ui/qo_scroll.h"
#include "core/chat_handlers.h"
#include "net/qo_comm.h"
#include "ui/qo_editor.h"
#include "world/qo_manmanager.h"
#include "world/role_race.h"
#include "world/followers.h"
#include "engine/texts/game_texts.h"
#include "windows/rud_mapform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_okcancelform.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "world/own_avatar_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_avatar_link.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"
#include "windows/qo_textinputform.h"
#include "windows/mav_studywugon.h"
#include "world/qo_mapctrl.h"
#include "world/lifelong_sect.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/housing/housing_module.h"
#include "scene/rud_draw.h"
#include "world/children.h"
#include "world/role_work.h"
#include "base/game_tick.h"
#include "battle/rules/battle_grid.h"
#include "battle/fight_setup.h"
#include "scene/rud_objects.h"
#include "windows/qo_controlform.h"
#include "core/chat_handlers.h"
#include "net/qo_comm.h"
#include "ui/qo_editor.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// The built client with its user-interface core made the way the main window makes it
// (the windows service creates the core windows), and the messages it sends caught.
class BuiltClientWithUi : public ::testing::Test {
protected:
    BuiltClientWithUi() { CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); }); }
    ~BuiltClientWithUi() override {
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        // The server's map markers (149) stay with the client for the next world map: the
        // next test's map would draw them over its own.
        MapMarkers() = {};
        LastLocated() = {};
    }

    TestClient client_;
    SentCapture sent_;
    UiCoreScope ui_;
};

// A finished timed cursor action that only tells the server sends its request through
// the outgoing catalogue: code and sub-code, no fields.
TEST_F(BuiltClientWithUi, FinishedCursorActionsSendTheirRequests) {
    struct Row {
        int32_t cursor;
        int code;
        int subCode;
    };
    const Row rows[] = {{40, 148, 11}, {41, 148, 22}, {60, 148, 7}, {66, 148, 5}, {47, 152, 6}};
    ASSERT_NE(GameCursor(), nullptr);
    for (const Row& row : rows) {
        GameCursor()->SetCursor(row.cursor);
        GameCursor()->FinishAction();
        const std::vector<ByteString> got = sent_.Drain();
        ASSERT_EQ(got.size(), 1u) << "cursor " << row.cursor;
        EXPECT_EQ(got[0].substr(0, 2), Bytes({row.code, row.subCode})) << "cursor " << row.cursor;
    }
}

// The end of the timed training (cursor 15) puts the inventory out of the way; a cancelled
// pick of a joint-art partner (cursor 50) asks for a partner again; a cursor number with no
// work of its own runs only the cursor's common steps and logs nothing.
TEST_F(BuiltClientWithUi, TimedTrainingHidesTheInventoryAndACancelledPartnerPickAsksAgain) {
    ASSERT_NE(GameCursor(), nullptr);
    ASSERT_NE(OKCancelForm(), nullptr);
    LogLines log;
    Tqo_ItemForm inventory;
    ScopedGlobal<Tqo_ItemForm*> inventoryGlobal(ItemForm(), &inventory);
    MenuHandler()->AddForm(&inventory);
    inventory.Visible = true;
    GameCursor()->SetCursor(15);
    GameCursor()->FinishAction();
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(inventory.Visible);
    MenuHandler()->RemoveForm(&inventory);

    EXPECT_FALSE(OKCancelForm()->Visible);
    GameCursor()->SetCursor(50);
    GameCursor()->BeginPick([] {});
    GameCursor()->PickCancel();
    EXPECT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("请邀请合体技对象"));
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();

    for (const int32_t number : {53, 77}) {
        GameCursor()->SetCursor(number);
        GameCursor()->BeginPick([] {});
        GameCursor()->PickCancel();
        GameCursor()->SetCursor(number);
        GameCursor()->FinishAction();
    }
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(log.Count("not built"), 0);
}

// A rank list the scene asked for (to choose a member to expel) is built by the list
// builder into the list window, once: the next rank list is the organisation's again.
TEST_F(BuiltClientWithUi, ARankListTheSceneWaitsForFillsTheListWindow) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    LogLines log;
    ASSERT_NE(Mav_Form(), nullptr);
    const ByteString rankList = Bytes({16, 3, 4}) + "Wang" + Bytes({5, 2}) + "Li";
    scene.ExpelListPending = true;
    client_.Context().Messages().Dispatch(client_.Context(), 173, rankList);
    EXPECT_FALSE(scene.ExpelListPending);
    EXPECT_EQ(Mav_Form()->TextList, (std::vector<ByteString>{"Wang", "Li"}));
    EXPECT_EQ(log.Count("Tzv_OrgMemberForm"), 0);
    EXPECT_EQ(log.Count("BuildListPopup"), 0);
    client_.Context().Messages().Dispatch(client_.Context(), 173, rankList);
    ASSERT_NE(OrgMemberForm(), nullptr);  // the organisation's own rank list
    EXPECT_EQ(OrgMemberForm()->Lines.size(), 2u);
    MenuHandler()->CloseAndFreeLater(OrgMemberForm());
    MenuHandler()->ProcessQueues();
}

// The organisation's rank list shows at (90, 60) with 14 rows, ordered by the first digit
// of each rank through exchanges: ranks 3, 12, 1, 2 list as 12, 1, 2, 3 (12 and 1 share
// their digit and keep the order the exchanges left them in).
TEST_F(BuiltClientWithUi, TheRankListIsOrderedByTheFirstDigitOfEachRank) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    const ByteString rankList =
        Bytes({16, 3, 2}) + "Li" + Bytes({12, 4}) + "Wang" + Bytes({1, 3}) + "Zhu" + Bytes({2, 2}) + "Bo";
    client_.Context().Messages().Dispatch(client_.Context(), 173, rankList);
    ASSERT_NE(OrgMemberForm(), nullptr);
    EXPECT_EQ(OrgMemberForm()->Lines,
              (std::vector<ByteString>{"第12位阶  Wang", "第1位阶  Zhu", "第2位阶  Bo", "第3位阶  Li"}));
    EXPECT_EQ(OrgMemberForm()->Left, 90);
    EXPECT_EQ(OrgMemberForm()->Top, 60);
    EXPECT_EQ(OrgMemberForm()->VisibleRows, 14);
    MenuHandler()->CloseAndFreeLater(OrgMemberForm());
    MenuHandler()->ProcessQueues();
}

// The send-invitation command (8009) opens its window only while bag 3 holds a wedding
// invitation (40386); without one it says so and opens nothing.
TEST_F(BuiltClientWithUi, TheInvitationCommandNeedsAWeddingCardInTheThirdBag) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    ExecuteCommand(client_.Context(), 8009);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"身上没有喜帖"});
    EXPECT_EQ(SendInvitationWindow(), nullptr);
    TRoleItem& card = role.Bag(3).Places[static_cast<size_t>(role.Bag(3).Length++)];
    card.ItemId = static_cast<int16_t>(40386);
    card.Durability = 1;
    card.Present = 1;
    notes.notes.clear();
    ExecuteCommand(client_.Context(), 8009);
    EXPECT_TRUE(notes.notes.empty());
    ASSERT_NE(SendInvitationWindow(), nullptr);
    MenuHandler()->CloseAndFreeLater(SendInvitationWindow());
    MenuHandler()->ProcessQueues();
}

// The NPC service that recalls a lodged guardian spirit (202) has the list builder fill the
// list window with the lodged spirits (list kind 35), as services 142 and 201 do with
// kinds 5 and 34.
TEST_F(BuiltClientWithUi, TheRecallServiceListsTheLodgedSpiritsInTheListWindow) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    auto& spirits = client_.Context().WeaponRecords().Foster;
    spirits = {};
    spirits[0].Kind = 3;
    spirits[0].EndTime = 45000.5;
    spirits[1].Kind = 5;  // with the player: not listed
    LogLines log;
    TRud_Effect& service = scene.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
    service.Kind = 19;
    service.Param = 202;
    scene.RunEffect();
    ASSERT_NE(Mav_Form(), nullptr);
    EXPECT_EQ(Mav_Form()->TextList, (std::vector<ByteString>{"哪  咤"}));
    EXPECT_EQ(Mav_Form()->ValueList1, (std::vector<int32_t>{1}));
    EXPECT_EQ(log.Count("BuildListPopup"), 0);
    spirits = {};
}

// The billboard services: 1 asks for the first billboard (86/1), 13 for page 9 (86/9).
// The server's seed record (153/4) is answered by nothing.
TEST_F(BuiltClientWithUi, TheBillboardServicesAskTheirPageAndTheSeedRecordIsAnsweredByNothing) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    for (const auto& [number, page] : {std::pair{1, 1}, std::pair{13, 9}}) {
        TRud_Effect& service = scene.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
        service.Kind = 19;
        service.Param = number;
        scene.RunEffect();
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({86, page})}) << "service " << number;
    }
    client_.Context().Messages().Dispatch(client_.Context(), 153, Bytes({4, 1, 2, 3, 4}));
    EXPECT_TRUE(sent_.Drain().empty());
}

// A smith's hammer aimed at a smithy NPC opens the skills' crafting category window,
// filled for the smithy (the weapon categories).
TEST_F(BuiltClientWithUi, AHammerAimedAtASmithyOpensTheCraftingCategoryWindow) {
    LogLines log;
    ASSERT_EQ(ComChooseForm1(), nullptr);
    TheWorkPlace().OpenCraftCategories(41002);
    ASSERT_NE(ComChooseForm1(), nullptr);
    EXPECT_EQ(ComChooseForm1()->CategoryList->Items.size(), 6u);
    EXPECT_EQ(log.Count("TRud_ComChooseForm1"), 0);
    MenuHandler()->CloseAndFreeLater(ComChooseForm1());
    MenuHandler()->ProcessQueues();
}

// A tool aimed at a crafting station opens the skills' recipe window for its family.
TEST_F(BuiltClientWithUi, AToolAimedAtAStationOpensTheRecipeWindowOfItsFamily) {
    LogLines log;
    ASSERT_EQ(ComChooseForm2(), nullptr);
    TheWorkPlace().OpenCraftRecipes(41001);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    EXPECT_EQ(log.Count("TRud_ComChooseForm2"), 0);
    MenuHandler()->CloseAndFreeLater(ComChooseForm2());
    MenuHandler()->ProcessQueues();
}

// A prospecting tool used from the bag lists the first names of its resource table, as
// many as the own advanced skill's level allows, and the chosen line sends its resource id.
TEST_F(BuiltClientWithUi, AProspectingToolListsTheNamesOfItsResourceTable) {
    ItemTableScope items(900);
    items.Add(45262, 20, "月木探勘器");
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.AdvancedSkills[0] = {1, 2, 30, 0};  // moon woodcutting at level 30: seven woods
    ASSERT_TRUE(role.AppendItem(45262, 0, 1));
    int32_t bag = 0, index = -1;
    for (int b = 1; b <= Tqo_Role::kBagCount && index < 0; ++b)
        for (size_t i = 0; i < role.Bag(b).Places.size(); ++i)
            if (role.Bag(b).Places[i].Id() == 45262) bag = b, index = static_cast<int32_t>(i);
    ASSERT_GE(index, 0);
    client_.Context().ItemUse().UseByIdFamily(bag, index);
    ASSERT_NE(Mav_Form(), nullptr);
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("请选择欲探勘的资源"));
    // The inventory lists' "cwugon2" ground, 295 wide and 326 high.
    EXPECT_EQ((std::vector<int32_t>{Mav_Form()->Left, Mav_Form()->Top, Mav_Form()->Width, Mav_Form()->Height}),
              (std::vector<int32_t>{280, 140, 295, 326}));
    EXPECT_EQ(Mav_Form()->Lines, (std::vector<ByteString>{"月杨木", "垂月木", "埠月木", "噬月硬木", "三出□月木",
                                                           "白月木", "勾边黑月木"}));
    sent_.Clear();
    Mav_Form()->ChooseLine(7);
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Bytes({160, 1, 0xCE, 0xB0, 0, 0, 1, 0xCC, 0xE7}));  // 45262, wood 59333 + 7
}

// A tip chosen from the command panel's list shows its text in the multi-purpose window of
// kind 0; a tip without a text only closes the open window.
TEST_F(BuiltClientWithUi, AChosenTipShowsItsTextInTheMultiPurposeWindow) {
    TempDir dir;
    std::string file = Bytes({0, 0, 2, 0});
    for (const std::string& body : {std::string("把药品拖到快捷列上。"), std::string()}) {
        std::string r(559, '\0');
        r[0] = 1, r[1] = '1';
        r[6] = 2, r.replace(7, 2, "ab");
        r[47] = static_cast<char>(body.size());
        r.replace(48, body.size(), body);
        file += r;
    }
    std::filesystem::create_directories(dir.path() / "dat");
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "dat" / "tip.dat", file));
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    ExecuteCommand(client_.Context(), 8018);
    ASSERT_NE(Mav_Form(), nullptr);
    ASSERT_EQ(Mav_Form()->Lines.size(), 2u);
    Mav_Form()->OnChoose(1);
    ASSERT_NE(NormalForm(), nullptr);
    const TLix_NormalForm& tip = *NormalForm();
    EXPECT_EQ(tip.Kind, 0);
    EXPECT_EQ((std::array<int32_t, 4>{tip.Left, tip.Top, tip.Width, tip.Height}), (std::array<int32_t, 4>{280, 112, 316, 288}));
    const NormalFormLine& text = tip.Lines[TLix_NormalForm::kMain];
    EXPECT_EQ(text.Text, ByteString("把药品拖到快捷列上。"));
    EXPECT_EQ((std::array<int32_t, 5>{text.X, text.Y, text.Width, text.Height, text.Colour}),
              (std::array<int32_t, 5>{10, 10, 282, 25, 0xFFE0}));
    EXPECT_EQ(MenuHandler()->ModalWindow, NormalForm());
    Mav_Form()->OnChoose(2);
    EXPECT_EQ(NormalForm(), nullptr);
    MenuHandler()->ProcessQueues();
}

// Boarding a coach or a boat loads the inside of the vehicle as the scene map, one map
// per line group; another character's boarding loads nothing.
TEST(CartWires, BoardingLoadsTheInteriorSceneMapOfTheLineGroup) {
    TestClient client;
    TempDir dir;
    std::vector<ArchiveEntry> maps;
    for (const char* name : {"0007", "0061", "0109", "0015"}) {
        SceneMapSpec spec;
        spec.ground = std::string("7") + (name + 1);  // ground pictures are numbered
        maps.emplace_back(name, BuildSceneMap(spec));
    }
    std::filesystem::create_directories(dir.path() / "dat");
    ASSERT_TRUE(WriteArchive(dir.path() / "dat" / "WSG.dat", maps));
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    TVy_SceneHandle scene;
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
    Tqo_Role role;
    role.CharacterId = 77;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    ScopedGlobal<TMav_CartManager*> carts(CartManager(), nullptr);
    client.Context().Carts().CreateManager();
    ASSERT_NE(CartManager(), nullptr);
    LogLines log;

    struct Row {
        int cartId;
        const char* ground;
    };
    const Row rows[] = {{101, "7007"}, {201, "7007"}, {305, "7061"}, {402, "7061"},
                        {501, "7109"}, {601, "7109"}};
    for (const Row& row : rows) {
        const int lo = row.cartId & 0xFF, hi = row.cartId >> 8;
        scene.LoadSceneMap("15");  // the map outside
        ASSERT_EQ(scene.GroundName, "7015");
        client.Context().Messages().Dispatch(client.Context(), 185, Bytes({1, lo, hi, 0, 0}));
        client.Context().Messages().Dispatch(client.Context(), 185, Bytes({4, lo, hi, 0, 78, 0, 0, 0, 2}));
        EXPECT_EQ(scene.GroundName, "7015") << "another passenger, cart " << row.cartId;
        client.Context().Messages().Dispatch(client.Context(), 185, Bytes({4, lo, hi, 0, 77, 0, 0, 0, 1}));
        EXPECT_EQ(scene.GroundName, row.ground) << "cart " << row.cartId;
        EXPECT_EQ(role.RideId, row.cartId);
    }
    EXPECT_EQ(log.Count("cart interior scene map"), 0);
    client.Context().Carts().FreeManager();
}

// The sect channel costs 2 water a line and needs 2; while the server's free-drink mark
// (157/3 until 157/4) holds, a line is neither checked nor charged.
TEST(ChatWires, TheFreeDrinkMarkLiftsTheWaterOfTheSectChannel) {
    TestClient client;
    // The chat line goes through the stage controller, made before the capture (it frees
    // the message builder it finds at its end).
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    Tqo_Role role;
    role.CharacterId = 77;
    role.SetFactionId(12);
    role.Attr54 = 10;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    ScopedGlobal<uint8_t> chat(ChatAllowed(), 1);
    ScopedGlobal<uint8_t> publicChat(PublicChatAllowed(), 1);
    ScopedGlobal<OwnStatusValues> status(OwnStatus(), OwnStatusValues{});
    platform::ManualClock clock;
    clock.SetMs(100000);
    platform::ScopedClock useClock(clock);
    SetElapsedStart();
    Tqo_ControlForm bar;
    bar.SelectChannel(3);
    const auto say = [&] {
        clock.AdvanceMs(2001);
        bar.ChatEditor->SetText("hi");
        bar.SendChat();
        return sent.Drain().size();
    };
    const auto mark = [&](uint8_t sub) { client.Context().Messages().Dispatch(client.Context(), 157, B(sub)); };
    EXPECT_EQ(say(), 1u);
    EXPECT_EQ(role.Attr54, 8);
    mark(3);
    EXPECT_EQ(say(), 1u);
    EXPECT_EQ(role.Attr54, 8) << "no cost under the mark";
    role.Attr54 = 1;
    EXPECT_EQ(say(), 1u) << "nor a check";
    mark(4);
    EXPECT_EQ(say(), 0u);
    EXPECT_EQ(role.Attr54, 1);
}

// A whisper to a partner in the player list goes out and is echoed; with the player's own
// private channel closed the echo is followed by "你的密频没有打开喔！". Without a partner,
// or with one who is not online, the refusal is told, nothing is sent, and the line still
// goes into the history and leaves the editor.
TEST(ChatWires, AWhisperWithTheOwnPrivateChannelClosedWarnsAfterItsEcho) {
    TestClient client;
    // The chat line goes through the stage controller, made before the capture (it frees
    // the message builder it finds at its end).
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    role.CharacterId = 77;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(8))->SetName("Bo");
    Tqo_GameSet settings;
    settings.PrivateChannelOpen = 0;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    ScopedGlobal<uint8_t> chat(ChatAllowed(), 1);
    ScopedGlobal<uint8_t> publicChat(PublicChatAllowed(), 1);
    ScopedGlobal<OwnStatusValues> status(OwnStatus(), OwnStatusValues{});
    platform::ManualClock clock;
    clock.SetMs(100000);
    platform::ScopedClock useClock(clock);
    SetElapsedStart();
    Tqo_ControlForm bar;
    bar.SetChannelButton(1);
    struct Case {
        int32_t partner;
        size_t sent;
        std::vector<ByteString> notes;
    } const cases[] = {
        {8, 1, {"你的密频没有打开喔！"}},
        {0, 0, {"未选定交谈对象"}},
        {9, 0, {"此人不在线上"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        notes.notes.clear();
        notes.chatLines.clear();
        bar.TalkTargetId = c.partner;
        clock.AdvanceMs(2001);
        bar.ChatEditor->SetText("psst");
        bar.SendChat();
        const std::vector<ByteString> out = sent.Drain();
        ASSERT_EQ(out.size(), c.sent);
        if (c.sent != 0) {
            EXPECT_EQ(static_cast<uint8_t>(out[0][0]), 3);
        }
        EXPECT_EQ(notes.chatLines.size(), c.sent);
        EXPECT_EQ(notes.notes, c.notes);
        EXPECT_TRUE(bar.ChatEditor->Text.empty());
        bar.HistoryBack();
        EXPECT_EQ(bar.ChatEditor->Text, "psst");
        bar.ChatEditor->Clear();
        bar.HistoryForward();
        bar.ChatEditor->Clear();
    }
}

// The chat line's nearby channel: while the own character rides a cart (boarded through
// the cart message), the fellow passengers in the scene hear the line; after getting off,
// the characters in view do again.
TEST(CartWires, NearbyChatGoesToTheFellowPassengersWhileRidingACart) {
    TestClient client;
    // The chat line goes through the stage controller, made before the capture (it frees
    // the message builder it finds at its end).
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    Tqo_Role role;
    role.CharacterId = 77;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(77);
    men.OwnAvatarId = 77;
    men.AddMan(78);
    ScopedGlobal<TMav_CartManager*> carts(CartManager(), nullptr);
    client.Context().Carts().CreateManager();
    ASSERT_NE(CartManager(), nullptr);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    ScopedGlobal<uint8_t> chat(ChatAllowed(), 1);
    ScopedGlobal<uint8_t> publicChat(PublicChatAllowed(), 1);
    platform::ManualClock clock;
    clock.SetMs(100000);
    platform::ScopedClock useClock(clock);
    SetElapsedStart();
    Tqo_ControlForm bar;
    bar.SelectChannel(2);
    const auto say = [&](const ByteString& line) {
        clock.AdvanceMs(2001);
        bar.ChatEditor->SetText(line);
        bar.SendChat();
        return sent.Drain();
    };

    // Cart 101 appears; passenger 78 takes seat 2, then the own character seat 1.
    client.Context().Messages().Dispatch(client.Context(), 185, Bytes({1, 101, 0, 0, 0}));
    client.Context().Messages().Dispatch(client.Context(), 185, Bytes({4, 101, 0, 0, 78, 0, 0, 0, 2}));
    client.Context().Messages().Dispatch(client.Context(), 185, Bytes({4, 101, 0, 0, 77, 0, 0, 0, 1}));
    ASSERT_EQ(role.RideId, 101);
    std::vector<ByteString> out = say("hi");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Bytes({4, 1, 78, 0, 0, 0}) + "hi") << "one fellow passenger, the own seat left out";
    EXPECT_TRUE(bar.ChatEditor->Text.empty());

    role.RideId = 0;  // off the cart: the characters in view hear it
    out = say("yo");
    ASSERT_EQ(out.size(), 1u);
    ASSERT_GE(out[0].size(), 3u);
    EXPECT_EQ(out[0].substr(out[0].size() - 3), ByteString("\0yo", 3)) << "the view's form carries the link block";
    client.Context().Carts().FreeManager();
}

// A whisper that arrives (chat line, channel 3) puts its sender among the recent partners
// that the partner window's list offers, once per sender; other channels add nobody.
TEST(ChatPartnerWires, ArrivingWhispersFillTheRecentPartnerList) {
    TestClient client;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(7))->SetName("Ann");
    players.GetPlayer(players.IndexOrAdd(8))->SetName("Bo");
    Tqo_TalkerPop pop;
    ScopedGlobal<Tqo_TalkerPop*> popGlobal(TalkerPop(), &pop);
    const auto line = [&](int channel, int sender, const std::string& text) {
        client.Context().Messages().Dispatch(client.Context(), 4, Bytes({channel, sender, 0, 0, 0, 0}) + text);
    };
    line(3, 7, "hi");
    line(1, 8, "all");  // the world channel
    line(3, 7, "again");
    line(3, 8, "psst");
    line(3, 9, "who");  // not in the player list: no line, no partner
    ASSERT_EQ(pop.RecentCount, 2);
    EXPECT_EQ(pop.RecentIds[0], 7);
    EXPECT_EQ(pop.RecentNames[0], "Ann");
    EXPECT_EQ(pop.RecentIds[1], 8);
    EXPECT_EQ(pop.RecentNames[1], "Bo");
}

// The world map's own marker reads the ridden cart's position from the cart manager.
TEST(CartWires, TheWorldMapReadsTheRidePositionOfTheCartManager) {
    TestClient client;
    ScopedGlobal<TMav_CartManager*> carts(CartManager(), nullptr);
    EXPECT_FALSE(WorldMapRideSlot().Get().RidePosition().has_value());
    client.Context().Carts().CreateManager();
    ASSERT_NE(CartManager(), nullptr);
    CartManager()->RidePosX = 3200;
    CartManager()->RidePosY = 6400;
    const auto ride = WorldMapRideSlot().Get().RidePosition();
    ASSERT_TRUE(ride.has_value());
    EXPECT_EQ(ride->x, 3200);
    EXPECT_EQ(ride->y, 6400);
    client.Context().Carts().FreeManager();
}

// The own character's study progress (104) and deleted arts or trained skills (122) are
// taken by the built client, no longer pending: the values land in the own character.
TEST(OwnArtWires, StudyProgressAndDeletedArtsReachTheOwnCharacter) {
    TestClient client;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    LogLines log;
    auto send = [&](uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    const auto u16 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); };
    const auto i32 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); };

    // Art 1203 studied to level 7 (a new place), skill 8003 to level 2, art 1203 again.
    send(104, u16(1203) + u16(7) + i32(900) + u16(40) + u16(55));
    send(104, u16(8003) + u16(2) + i32(-5) + u16(39) + u16(54));
    send(104, u16(1203) + u16(8) + i32(10) + u16(38) + u16(53));
    EXPECT_EQ(role.MartialArts[0].ArtId, 1203);
    EXPECT_EQ(role.MartialArts[0].Level, 8);
    EXPECT_EQ(role.MartialArts[0].Experience, 10);
    EXPECT_EQ(role.MartialArts[1].ArtId, 0);
    EXPECT_EQ(role.MartialArtCount, 1);
    EXPECT_EQ(role.Skills[2].Level, 2);
    EXPECT_EQ(role.Skills[2].Experience, -5);
    EXPECT_EQ(role.StudyPoints, 38);
    EXPECT_EQ(role.Jing, 53);
    ASSERT_EQ(notes.notes.size(), 3u);
    EXPECT_EQ(notes.notes[2], ByteString("研读后，目前的精：53"));

    // Deleting art 1203 (equipped in slot 4) moves the later art up and clears the slot.
    send(104, u16(1500) + u16(1) + i32(0) + u16(38) + u16(53));
    role.EquippedArts[4] = 1203;
    notes.notes.clear();
    send(122, Bytes({2}) + u16(1203));
    EXPECT_EQ(role.MartialArts[0].ArtId, 1500);
    EXPECT_EQ(role.MartialArts[1].ArtId, 0);
    EXPECT_EQ(role.MartialArtCount, 1);
    EXPECT_EQ(role.EquippedArts[4], 0);
    role.TrainedSkills[3] = TTrainedSkill{9, 1234};
    send(122, Bytes({3}) + u16(3) + Bytes({4}));
    EXPECT_EQ(role.TrainedSkills[3].Level, 4);
    EXPECT_EQ(role.TrainedSkills[3].Experience, 0);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"删除成功", "删除成功"}));
    EXPECT_EQ(log.Count("HandleStudyProgress"), 0);
    EXPECT_EQ(log.Count("HandleMartialArtDeleted"), 0);
}

// What the use by item kind asks of the world, answered by the owners the built client
// has: the running battle's kind, the inventory window's hiding, the own character's
// satiety and thirst; none of them is a not-built stand-in.
TEST(KindUseWires, TheItemUsesWorldAnswersFromItsOwners) {
    TestClient client;
    LogLines log;
    KindUseWorld& world = client.Context().Module<SkillsModule>().KindUse();
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal(MenuHandler(), &handler);
    Tqo_ItemForm inventory;
    ScopedGlobal<Tqo_ItemForm*> inventoryGlobal(ItemForm(), &inventory);

    EXPECT_EQ(world.FightKind(), client.Context().Battle().RunningFightKind());
    world.SetSatietyAndThirst(100, 90);
    EXPECT_EQ(role.Attr52, 100);
    EXPECT_EQ(role.Attr54, 90);
    handler.AddForm(&inventory);
    inventory.Visible = true;
    world.HideInventory();
    EXPECT_TRUE(inventory.Visible);  // hidden at the end of the frame
    handler.ProcessQueues();
    EXPECT_FALSE(inventory.Visible);
    EXPECT_EQ(log.Count("not built"), 0);
}

// What the use by item kind reads of a running battle comes from the battle record: the
// war map, the local fighter's row (the thrown-weapon safe zone), whether the fighter may
// act, and the headquarters maps' safe zones by the own avatar's map.
TEST(KindUseWires, TheBattleAnswersComeFromTheRunningBattle) {
    TestClient client;
    LogLines log;
    KindUseWorld& world = client.Context().Module<SkillsModule>().KindUse();
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(9);
    men.OwnAvatarId = 9;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);

    EXPECT_EQ(world.WarMap(), 0);
    EXPECT_FALSE(world.IsLocalFighterReady());
    EXPECT_FALSE(world.IsInWarSafeZone());
    client.Context().Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->BattleType = 5;
    Jq()->EnterFightMode();
    TJq_Fight* f = client.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    f->WarMapId = 9602;
    f->S1(0).CellY = 95;
    f->S1(0).Gauge = 42;
    EXPECT_EQ(world.WarMap(), 9602);
    EXPECT_EQ(world.ZonePosition(), 95);
    EXPECT_FALSE(world.IsLocalFighterReady());
    f->S1(0).Gauge = 43;
    EXPECT_TRUE(world.IsLocalFighterReady());

    struct Row {
        uint16_t map;
        uint8_t row;
        bool safe;
    };
    const Row rows[] = {{9606, 148, false}, {9606, 149, true},  {9607, 152, false}, {9607, 153, true},
                        {9608, 151, true},  {9612, 150, false}, {9609, 152, true},  {9613, 151, false},
                        {9610, 147, true},  {9611, 146, false}, {9605, 250, false}, {9614, 250, false}};
    for (const Row& row : rows) {
        men.OwnAvatar()->MapId = row.map;
        f->S1(0).CellY = row.row;
        EXPECT_EQ(world.IsInWarSafeZone(), row.safe) << "map " << row.map << " row " << int{row.row};
    }
    client.Context().Battle().FreeBattle();
    EXPECT_EQ(world.ZonePosition(), 0);
    for (const char* op : {"WarMapNumber", "LocalFighterRow", "IsLocalFighterReady", "IsInWarSafeZone"})
        EXPECT_EQ(log.Count(op), 0) << op;
}

// The pill timers the use by item kind starts are the own character's, started at the
// present local date-time.
TEST(KindUseWires, PillTimersAreTheOwnCharactersAndStartNow) {
    TestClient client;
    KindUseWorld& world = client.Context().Module<SkillsModule>().KindUse();
    EXPECT_EQ(world.PillTimer(0), nullptr);  // no own character: no timers
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(world.PillTimer(t), &role.PillTimers[t]);
    role.TrainingPill28203 = role.TrainingPill28204 = 1;
    world.ClearTrainingPillFlag(28204);
    EXPECT_EQ(role.TrainingPill28203, 1);
    EXPECT_EQ(role.TrainingPill28204, 0);
    platform::ManualClock clock;
    clock.SetLocal({2026, 12, 15, 18, 0, 0, 0, 2});
    platform::ScopedClock useClock(clock);
    EXPECT_DOUBLE_EQ(world.PresentDateTime(), static_cast<double>(DaysSince1899(2026, 12, 15)) + 0.75);
}

// The timed effects' online-time conditions read the counter of the game clock's message
// (48 steps an hour).
TEST(StageWires, TimedEffectsReadTheGameClocksOnlineCounter) {
    TestClient client;
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal(CurrentSession(), &session);
    client.Context().Messages().Dispatch(client.Context(), 51, Bytes({1, 0, 0, 0, 96, 0, 0, 0}));
    EXPECT_EQ(OnlineTime(), 96);
    EXPECT_TRUE(OnlineTimeAtLeast(2));
    EXPECT_FALSE(OnlineTimeAtLeast(3));
}

// Manual training is refused while the control bar shows a status (its text names it),
// while the own avatar shows a status mark, and while the own character rides a coach.
TEST(ManualTrainingWires, StatusesMarksAndTheCoachRefuseTraining) {
    TestClient client;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = 9;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(9);
    men.OwnAvatarId = 9;
    Tqo_ItemForm inventory;
    auto ready = [&] {
        role.StudyPoints = 1000;
        role.JingMax = role.Jing = 100;
        role.ShenMax = role.Shen = 100;
        role.SpecialSkillLevel = 20;
        role.Attr43 = 300000;
        notes.notes.clear();
    };
    ready();
    role.StatusSlots[9] = 1;
    EXPECT_FALSE(inventory.CheckManualTraining(0));
    const ByteString statusText = Tqo_ControlForm::BuildStatusText(client.Context().OwnCharacter().Hud());
    ASSERT_NE(statusText, ByteString("无"));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{statusText + "不能修练"});
    role.StatusSlots[9] = 0;

    ready();
    men.OwnAvatar()->StatusFlags = 0x08;
    EXPECT_FALSE(inventory.CheckManualTraining(0));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"目前状态无法修练"});
    men.OwnAvatar()->StatusFlags = 0;

    ready();
    role.RideId = 101;
    EXPECT_FALSE(inventory.CheckManualTraining(0));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"目前状态无法修练"});
    role.RideId = 0;

    ready();
    EXPECT_TRUE(inventory.CheckManualTraining(0));
    EXPECT_TRUE(notes.notes.empty());
    EXPECT_EQ(role.Jing, 0);
}

// Every battle the demo starts reads its limits from the one limits archive: the arena's
// (map 107) and the road fight's (group 14015) entries are both there.
TEST(DemoDataWires, TheLimitsArchiveHoldsEveryBattlesLimits) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> client(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path() / "share", dir.path() / "maina");

    std::array<uint8_t, 26> first{}, second{};
    ASSERT_TRUE(LoadFightGroupLimits("rol\\14015.dat", first, second));
    EXPECT_EQ(first[16], 1);

    Tqo_MrgFile archive("rol\\Lim.mrg");
    const int32_t arena = archive.FindEntry("107");
    ASSERT_GE(arena, 0);
    const ByteString limits = archive.ReadWhole(arena);
    ASSERT_EQ(limits.size(), 52u);
    EXPECT_EQ(limits[17], 1);
}

// A battle entered through the battle service, as the battle start does it.
TJq_Fight* EnterBattle(TestClient& client) {
    client.Context().Battle().CreateBattle();
    if (Jq() == nullptr) return nullptr;
    Jq()->EnterFightMode();
    return client.Context().Battle().FightRecord();
}

// The NPC fighters' behaviour records as the battle receiver writes them: each side-2
// entry of the roster (220) fills its row of the AI table by its kind, the fight place and
// the map, and the fighter takes a copy. On fight place 29 every record ends with a sight
// and chase radius of 40; on place 14 kind 58120 ends with the mode-8 record.
TEST(FightAiWires, TheRosterGivesEachNpcFighterItsBehaviourRecord) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    const auto send = [&](uint8_t code, const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), code, p); };
    const auto entry = [](int32_t id, uint8_t row, uint8_t column) {
        return I32(id) + B({2, row, column, 0}) + I32(50) + U16(0) + U16(0) + B(0) + I32(0) + B(0) + I32(0);
    };
    // Sight, may wander, reach, passive, may attack, only when hurt, chase.
    using Record = std::array<int, 7>;
    const auto record = [](const Human& h) {
        return Record{AiByte(h.AiRecord, kAiSightRadius), AiByte(h.AiRecord, kAiMayWander), AiByte(h.AiRecord, kAiReach),
                      AiByte(h.AiRecord, kAiPassive), AiByte(h.AiRecord, kAiMayAttack),
                      AiByte(h.AiRecord, kAiActsOnlyWhenHurt), AiByte(h.AiRecord, kAiChaseRadius)};
    };
    struct Case {
        uint8_t place;
        int32_t kind;
        Record want;
        int behaviourMode;
    };
    const Case cases[] = {
        {4, 60991, {20, 1, 1, 0, 1, 0, 20}, 0},
        {29, 60991, {40, 1, 1, 0, 1, 0, 40}, 0},
        {29, 60444, {40, 1, 1, 1, 1, 0, 40}, 0},
        {4, 39035, {20, 1, 1, 0, 0, 1, 20}, 0},
        {4, 44001, {60, 1, 3, 0, 1, 0, 10}, 0},
        {14, 58120, {20, 0, 0, 1, 0, 0, 1}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << int{c.place} << " kind " << c.kind);
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = c.place;
        f->MapHeight = 480;
        LayoutFightGrid(*f);
        send(220, U16(1) + entry(100000000 + c.kind, 7, 8));
        int32_t slot = -1;
        for (int32_t i = 0; i < TJq_Fight::kSideSlots && slot < 0; ++i)
            if (f->S2(i).Present && f->S2(i).CharId == c.kind) slot = i;
        ASSERT_GE(slot, 0);
        const Human& h = f->S2(slot);
        EXPECT_EQ(record(h), c.want);
        EXPECT_EQ(h.AiRecord, f->AiRecords[static_cast<size_t>(slot)]);
        EXPECT_EQ(h.BehaviourMode, c.behaviourMode);
        if (c.kind == 39035) {
            EXPECT_EQ(h.MoveRange, 2);
        }
        Jq()->LeaveFightMode();
    }
    client.Context().Battle().FreeBattle();
}

// The battle's own ticks run the NPC fighters' decision: with its speed given (213) and
// the NPC host switched on by the server (235), a fighter of kind 60991 on fight place 29
// acts on every turn its gauge allows and takes the player of another camp for its target;
// standing next to it, it acts on it (the fight command 215 sent for the fighter itself)
// instead of walking.
TEST(FightAiWires, TheBattleTicksMakeTheNpcFightersDecide) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);
    sent.comm.ConnectedFlag = 1;
    Tqo_Role role;
    role.CharacterId = 4321;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    const auto send = [&](uint8_t code, const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), code, p); };
    const auto entry = [](int32_t id, uint8_t camp, uint8_t row, uint8_t column) {
        return I32(id) + B({camp, row, column, 0}) + I32(50) + U16(0) + U16(0) + B(0) + I32(0) + B(0) + I32(0);
    };
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 29;
    f->MapHeight = 480;
    LayoutFightGrid(*f);
    send(220, U16(2) + entry(4321, 1, 7, 8) + entry(100060991, 2, 7, 9));
    send(213, U16(1) + I32(100060991) + B({1, 3}));  // its speed and move range
    send(235, B(1));
    ASSERT_TRUE(f->NpcHost);
    Human& npc = f->S2(0);
    ASSERT_EQ(npc.CharId, 60991);
    Jq()->BattleStarted = true;
    Jq()->FightersArrived = 1;
    uint32_t tick = 100000;
    ByteString art;
    for (int i = 0; i < 100 && art.empty(); ++i) {
        SetTickNow(tick += 25);
        Jq()->RunFightTick();
        for (const ByteString& m : sent.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 215) art = m;
    }
    ClearTickNow();
    ASSERT_FALSE(art.empty()) << "gauge " << int{npc.Gauge};
    EXPECT_EQ(art.substr(1, 4), I32(100060991)) << "sent for the fighter itself";
    EXPECT_EQ(npc.TargetIndex, 0);
    EXPECT_EQ(npc.TargetKind, 1);
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// The kill-score board of battle kind 25 that messages 93 8/1-8/3 fill is what the control
// bar draws in such a battle: the own score, the players' places with a score and the
// sects' places with a score and a known sect.
TEST(ControlBarBattleWires, TheKillScoreBoardOfKind25IsWhatItsMessagesFilled) {
    TestClient client;
    const auto send = [&](const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 93, payload); };
    const auto str = [](const ByteString& t) { return U16(static_cast<uint16_t>(t.size())) + t; };
    send(B({8, 1}) + U16(42));
    send(B({8, 2, 2, 1}) + I32(300) + str("Ann") + B(3) + I32(7) + str("Bo"));
    send(B({8, 3, 2, 1}) + I32(70) + B(25) + B(2) + I32(9) + B(99));  // sect 99 has no name
    EventCounters counters;
    std::vector<ByteString> texts;
    for (const CounterText& t : BattleCounterTexts(counters, 25, 0, 0, *BarCounterSources(), 0)) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<ByteString>{"人斩值:42", "1. Ann: 300", "3. Bo: 7", "1. 古墓派: 70"}));
}

// The mock duel's countdown (93/11/1) starts the running battle's floating timed text;
// without a battle it does nothing.
TEST(ControlBarBattleWires, TheMockDuelCountdownStartsTheBattlesTimedText) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    const auto send = [&](const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 93, payload); };
    send(B({11, 1, 1}) + I32(90));  // no battle: nothing to start
    TJq_Fight* fight = EnterBattle(client);
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->JumpText.Running, 0);
    send(B({11, 1, 1}) + I32(90));
    EXPECT_EQ(fight->JumpText.Running, 1);
    EXPECT_EQ(fight->JumpText.Kind, 1);
    EXPECT_EQ(fight->JumpText.Seconds, 90);
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// In the escort battle 1713400 the control bar counts the villagers that the battle's bar
// bytes (169/130) hold: first those brought out, then those killed; a new battle starts at 0.
TEST(ControlBarBattleWires, TheEscortBattleShowsTheVillagersItsBarBytesHold) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    ASSERT_NE(EnterBattle(client), nullptr);
    const auto texts = [] {
        EventCounters counters;
        std::vector<ByteString> out;
        for (const CounterText& t : BattleCounterTexts(counters, 14, 1713400, 0, *BarCounterSources(), 0)) out.push_back(t.text);
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<ByteString>{"成功护送:0位村民逃离", "「被杀死村民数量」:0"}));
    client.Context().Messages().Dispatch(client.Context(), 169, B({130, 7, 2}));
    EXPECT_EQ(texts(), (std::vector<ByteString>{"成功护送:7位村民逃离", "「被杀死村民数量」:2"}));
    Jq()->LeaveFightMode();
    ASSERT_NE(EnterBattle(client), nullptr);
    EXPECT_EQ(texts(), (std::vector<ByteString>{"成功护送:0位村民逃离", "「被杀死村民数量」:0"}));
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// In fight kinds 11, 13 and 15 the control bar's gauges read the local fighter that the
// battle set up from its role: 精 and 神 full, 气 its life, 内力 its inner force against
// 1,000 (kind 11) or its role's maximum (kind 13); kind 15 measures life against 1,000 and
// keeps 内力 full. Other battles, and no battle, leave the character's own values.
TEST(ControlBarBattleWires, TheGaugesOfRoleBattlesReadTheLocalFighter) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    SentCapture sent;
    using Pair = std::pair<int64_t, int64_t>;
    const auto shown = [&] { return GaugesShown(client.Context().OwnCharacter().Hud(), ControlBarUnitSlot().Get().OwnUnit()); };
    EXPECT_FALSE(ControlBarUnitSlot().Get().OwnUnit().has_value()) << "no battle record";
    EXPECT_EQ(shown().textWidth, 160);

    struct Case {
        uint8_t kind, costume;
        std::optional<std::array<Pair, 4>> bars, numbers;
    };
    const MasterRow& row22 = Kind13MasterRow(22);
    const MasterRow& row5 = Kind13MasterRow(5);
    const std::vector<Case> cases{
        {13, 22, std::array<Pair, 4>{{{1000, 1000}, {row22.life, row22.life}, {1000, 1000}, {row22.innerForce, 1500}}},
         std::array<Pair, 4>{{{1000, 1000}, {row22.life, row22.life}, {1000, 1000}, {row22.innerForce, 1500}}}},
        {13, 5, std::array<Pair, 4>{{{1000, 1000}, {row5.life, row5.life}, {1000, 1000}, {row5.innerForce, 2000}}},
         std::array<Pair, 4>{{{1000, 1000}, {row5.life, row5.life}, {1000, 1000}, {row5.innerForce, 2000}}}},
        {11, 1, std::array<Pair, 4>{{{1000, 1000}, {40000, 40000}, {1000, 1000}, {1000, 1000}}},
         std::array<Pair, 4>{{{1000, 1000}, {40000, 40000}, {1000, 1000}, {1000, 1000}}}},
        {15, 0, std::array<Pair, 4>{{{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}}},
         std::array<Pair, 4>{{{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}}}},
        {3, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " role " << int{c.costume});
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = c.kind;
        f->S1(0).CostumeIndex = c.costume;
        SetUpLocalFighter(*Jq(), *f);  // what the battle start does for the local fighter
        const ShownGauges g = shown();
        if (!c.bars) {
            EXPECT_FALSE(ControlBarUnitSlot().Get().OwnUnit().has_value());
            EXPECT_EQ(g.textWidth, 160);
        } else {
            EXPECT_EQ(g.bars, *c.bars);
            EXPECT_EQ(g.numbers, *c.numbers);
            EXPECT_EQ(g.textWidth, 120);
        }
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
    }

    // The edges: kind 15 with no maximum shows an empty 气 bar; a kind-13 fighter without
    // a role has no maximum, so its 内力 bar is empty rather than dividing by zero.
    ControlBarUnitLinks::OwnUnitValues unit;
    unit.kind = 15;
    unit.value = 700;
    unit.force = 300;
    EXPECT_EQ(GaugesShown({}, unit).bars[1], (Pair{0, 0}));
    EXPECT_EQ(GaugesShown({}, unit).bars[3], (Pair{1000, 1000}));
    EXPECT_EQ(GaugesShown({}, unit).numbers[3], (Pair{300, 1000}));
    unit.kind = 13;
    unit.maximum = 900;
    EXPECT_EQ(GaugesShown({}, unit).bars[3], (Pair{300, 0}));
    EXPECT_EQ(GaugeLength(300, 0, 136), 0);
}

// The name lines of the role battles come from the roles the server gave: a kind-11
// fighter shows the hero of its team slot (169/24) over its head, a kind-13 player the
// duel character of its role entry (169/37); on the siege maps 9601..9613 a kind-13
// player adds its kills-left line (the role entry's value) and its camp's icon.
// A kind-11 fighter without a role shows no name line.
std::vector<OverlayCall>* RoleTitleCalls = nullptr;
void RecordRoleTitle(const OverlayCall& call) {
    if (RoleTitleCalls) RoleTitleCalls->push_back(call);
}

TEST(RoleBattleWires, TheTitlesOfTheRoleBattlesAreTheRolesTheServerGave) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_Role role;
    role.CharacterId = 4321;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    SentCapture sent;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(777);
    std::vector<OverlayCall> calls;
    RoleTitleCalls = &calls;
    ScopedGlobal<OverlayCallObserver> observer(OverlayObserver(), RecordRoleTitle);
    const auto send = [&](uint8_t code, const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), code, p); };
    // The roster entry of a fighter on cell (7, 8): id, camp, cell, facing, life.
    const auto roster = [](int32_t id, uint8_t camp) {
        return U16(1) + I32(id) + B({camp, 7, 8, 0}) + I32(50) + U16(0) + U16(0) + B(0) + I32(0) + B(0) + I32(0);
    };
    struct Case {
        uint8_t kind;
        int32_t map, id;
        uint8_t camp;
        ByteString roles;  // the 169 record that gives the role
        std::vector<std::string> want;  // labels over display entry 1, and icons
    };
    const std::vector<Case> cases{
        {11, 7, 777, 1, B({24, 0}) + I32(777) + B(28), {"小龙女 at -146"}},
        {11, 7, 777, 2, B({24, 0}) + I32(777) + B(1), {"乔峰 at -146"}},
        {11, 7, 777, 1, B({24, 0}) + I32(778) + B(1), {}},
        // The duel's player is in view: one out of view joins at no life.
        {13, 7, 777, 1, B(37) + I32(777) + B({22, 0, 0}), {"郭靖 at -146"}},
        {13, 7, 777, 1, B(37) + I32(777) + B({42, 0, 0}), {"完颜康 at -146"}},
        {13, 9605, 777, 1, B(37) + I32(777) + B({10, 0, 0}),
         {"黄药师 at -146", "剩余人斩量:0 at -164 ground 2016 colour 31", "Beast1 0"}},
        {13, 9613, 777, 2, B(37) + I32(777) + B({10, 0, 0}),
         {"黄药师 at -146", "剩余人斩量:0 at -164 ground 2016 colour 63488", "Beast1 1"}},
        {13, 9601, 777, 1, B(37) + I32(777) + B({10, 7, 0}),
         {"黄药师 at -146", "剩余人斩量:7 at -164 ground 2016 colour 31", "Beast1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " map " << c.map << " camp " << int{c.camp});
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = c.kind;  // what the battle start stores
        f->WarMapId = c.map;
        f->MapHeight = 480;
        LayoutFightGrid(*f);
        if (!c.roles.empty()) send(169, c.roles);
        send(220, roster(c.id, c.camp));
        BuildFighterDisplayList(*f);
        int32_t entry = -1;
        for (int32_t i = 0; i < int32_t{f->Side1Count} + f->Side2Count; ++i)
            if (f->Display(i).FighterId == c.id) entry = i;
        ASSERT_GE(entry, 0);
        const Human& h = f->Display(entry);
        // The label line of a fighter standing on flat ground.
        const int32_t ly = h.PixelY + f->ViewY + 100 + (h.FighterId > 100000000 && h.CharId / 1000 == 40 ? 50 : 0);
        const int32_t x = h.PixelX + f->ViewX + 130;
        calls.clear();
        Tqo_PlainPic target;
        target.SetSize(800, 600);
        DrawFighterOverlays(*Jq(), *f, target);
        std::vector<std::string> got;
        for (const OverlayCall& o : calls) {
            if (o.entry != entry) continue;
            if (o.kind == OverlayCall::Kind::Sheet && o.text == "Beast1") {
                EXPECT_EQ(o.x, x - 18);
                EXPECT_EQ(o.y, ly - 75);
                got.push_back("Beast1 " + std::to_string(o.b));
            } else if (o.kind == OverlayCall::Kind::Label && (o.y == ly - 146 || o.y == ly - 131 || o.y == ly - 164)) {
                std::string line = o.text + " at " + std::to_string(o.y - ly);
                if (o.y == ly - 164) {
                    EXPECT_EQ(o.x, x - 4 - 40);
                    line += " ground " + std::to_string(o.b) + " colour " + std::to_string(o.colour);
                } else {
                    EXPECT_EQ(o.x, x - 4 * static_cast<int32_t>(o.text.size()));
                }
                got.push_back(line);
            }
        }
        EXPECT_EQ(got, c.want);
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
    }
    RoleTitleCalls = nullptr;
}

// The name lines that come from other people: a mount (60236, 60237) that joined a battle
// with its rider (233) carries the rider's name, higher than a name line and instead of
// its own; one without a rider shows its own name. A masked player of kind 26 shows the
// bracketed tag of its server group when the player list knows the player and holds a
// tag for it (every character in view is on it; one out of view joins fallen and shows no
// lines; one without a tag shows no brackets), and "蒙面人".
TEST(RoleBattleWires, AMountCarriesItsRidersNameAndAMaskedPlayerItsGroupTag) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_Role role;
    role.CharacterId = 4321;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    SentCapture sent;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    men.AddMan(777);
    men.GetMan(men.IndexOfId(777))->SetName("Ann");
    men.AddMan(779);  // a character in view is on the player list
    std::vector<OverlayCall> calls;
    RoleTitleCalls = &calls;
    ScopedGlobal<OverlayCallObserver> observer(OverlayObserver(), RecordRoleTitle);
    const auto send = [&](uint8_t code, const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), code, p); };
    // The player list learns of player 777 (64); no message of the client gives a player's
    // server-group tag, so the test gives it.
    send(64, I32(777) + B(3) + ByteString("Ann") + B({0, 1, 1}) + U16(0) + U16(0) + U16(0));
    ASSERT_NE(players.Find(777), nullptr);
    players.Find(777)->ServerTag = "East";
    const auto roster = [](int32_t id, uint8_t camp) {
        return U16(1) + I32(id) + B({camp, 7, 8, 0}) + I32(50) + U16(0) + U16(0) + B(0) + I32(0) + B(0) + I32(0);
    };
    // A unit joining on cell (10, 9) with an owner and its life.
    const auto joined = [](int32_t id, int32_t owner) {
        return I32(id) + B({1, 9, 10, 0, 5, 3}) + I32(owner) + I32(80);
    };
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t player;      // joins by the roster
        int32_t unit, rider;  // joins by 233 when not 0
        int32_t shown;       // the fighter whose lines are read
        std::vector<std::string> want;
    };
    const std::vector<Case> cases{
        {"a mount with its rider", 1, 777, 100160236, 777, 100160236, {"Ann at -148"}},
        {"the other mount with its rider", 1, 777, 100160237, 777, 100160237, {"Ann at -148"}},
        {"the rider's own line", 1, 777, 100160236, 777, 777, {"Ann at -131"}},
        {"a mount without a rider", 1, 777, 100160236, 0, 100160236, {"own at -131"}},
        {"a listed masked player", 26, 777, 0, 0, 777, {"[East] at -151", "蒙面人 at -131"}},
        {"a listed masked player without a tag", 26, 779, 0, 0, 779, {"蒙面人 at -131"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = c.kind;  // what the battle start stores
        f->WarMapId = 7;
        f->MapHeight = 480;
        LayoutFightGrid(*f);
        send(220, roster(c.player, 1));
        if (c.unit != 0) send(233, joined(c.unit, c.rider));
        BuildFighterDisplayList(*f);
        int32_t entry = -1;
        for (int32_t i = 0; i < int32_t{f->Side1Count} + f->Side2Count; ++i)
            if (f->Display(i).FighterId == c.shown) entry = i;
        ASSERT_GE(entry, 0);
        const Human& h = f->Display(entry);
        const ByteString ownName = h.Name;
        const int32_t ly = h.PixelY + f->ViewY + 100;
        const int32_t x = h.PixelX + f->ViewX + 130;
        calls.clear();
        Tqo_PlainPic target;
        target.SetSize(800, 600);
        DrawFighterOverlays(*Jq(), *f, target);
        std::vector<std::string> got;
        for (const OverlayCall& o : calls) {
            if (o.entry != entry || o.kind != OverlayCall::Kind::Label) continue;
            if (o.y != ly - 131 && o.y != ly - 148 && o.y != ly - 151) continue;
            const bool masked = o.text == ByteString("蒙面人");
            EXPECT_EQ(o.x, masked ? x - 24 : x - 4 * static_cast<int32_t>(o.text.size())) << o.text;
            EXPECT_EQ(o.colour, CampColor(*f, 1)) << o.text;
            got.push_back((o.text == ownName && c.shown > 100000000 ? std::string("own") : o.text) + " at " +
                          std::to_string(o.y - ly));
        }
        EXPECT_EQ(got, c.want);
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
    }
    RoleTitleCalls = nullptr;
}

// The marks the server's records put over fighters: a leader of a kind-28 battle (169/207
// op 1) carries the tiger mark; a mount knocked down to life 1 (233) the stunned stars; the
// holder of the tally (245) on maps 19002 and 19003 the banner of the map. A timed effect of
// kind 28 (169/207 op 4) ends with its note once 30 seconds have passed.
TEST(RoleBattleWires, TheServersRecordsPutTheirMarksOverTheFighters) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_Role role;
    role.CharacterId = 4321;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    SentCapture sent;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(4321);  // the own avatar
    men.AddMan(777);
    // The player list holds every character in view (the leaders are the players it knows).
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.IndexOrAdd(4321);
    players.IndexOrAdd(777);
    std::vector<OverlayCall> calls;
    RoleTitleCalls = &calls;
    ScopedGlobal<OverlayCallObserver> observer(OverlayObserver(), RecordRoleTitle);
    const auto send = [&](uint8_t code, const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), code, p); };
    const auto rosterOf = [](int32_t id) {
        return U16(1) + I32(id) + B({1, 7, 8, 0}) + I32(50) + U16(0) + U16(0) + B(0) + I32(0) + B(0) + I32(0);
    };
    const ByteString roster = rosterOf(777);
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t map;
        ByteString record;  // (code, payload) after the roster
        uint8_t code;
        int32_t shown;
        std::vector<std::string> want;  // sheets over the fighter, with their place
    };
    const std::vector<Case> cases{
        {"a kind-28 leader", 28, 7, B({207, 1}) + I32(777) + U16(5), 169, 777, {"Tiger at -16,-166"}},
        {"a leader in another kind", 1, 7, B({207, 1}) + I32(777) + U16(5), 169, 777, {}},
        {"the own fighter named a kind-28 leader before it joined", 28, 7, rosterOf(4321), 220, 4321,
         {"Tiger at -16,-166"}},
        {"a knocked-down mount", 1, 7, I32(100160236) + B({1, 9, 10, 0, 5, 3}) + I32(0) + I32(1), 233, 100160236,
         {"Status9 at -32,-120"}},
        {"a standing mount", 1, 7, I32(100160236) + B({1, 9, 10, 0, 5, 3}) + I32(0) + I32(2), 233, 100160236, {}},
        {"the tally holder of 19002", 3, 19002, I32(777), 245, 777, {"Twelve2 at -32,-180"}},
        {"the tally holder of 19003", 3, 19003, I32(777), 245, 777, {"Twelve1 at -32,-180"}},
        {"the tally holder elsewhere", 3, 19004, I32(777), 245, 777, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = c.kind;  // what the battle start stores
        f->WarMapId = c.map;
        f->MapHeight = 480;
        LayoutFightGrid(*f);
        if (c.code == 220) send(169, B({207, 1}) + I32(c.shown) + U16(5));  // the leaders first
        send(220, roster);
        send(c.code, c.record);
        BuildFighterDisplayList(*f);
        int32_t entry = -1;
        for (int32_t i = 0; i < int32_t{f->Side1Count} + f->Side2Count; ++i)
            if (f->Display(i).FighterId == c.shown) entry = i;
        ASSERT_GE(entry, 0);
        const Human& h = f->Display(entry);
        const int32_t ly = h.PixelY + f->ViewY + 100;
        const int32_t x = h.PixelX + f->ViewX + 130;
        calls.clear();
        Tqo_PlainPic target;
        target.SetSize(800, 600);
        DrawFighterOverlays(*Jq(), *f, target);
        std::vector<std::string> got;
        for (const OverlayCall& o : calls)
            if (o.entry == entry && o.kind == OverlayCall::Kind::Sheet)
                got.push_back(o.text + " at " + std::to_string(o.x - x) + "," + std::to_string(o.y - ly));
        EXPECT_EQ(got, c.want);
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
    }

    // 无敌 (effect 5) starts at the tick of its record and ends on the first frame after
    // 30 seconds, once.
    SetTickNow(500000);
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 28;
    f->WarMapId = 7;
    f->MapHeight = 480;
    LayoutFightGrid(*f);
    send(220, roster);
    send(169, B({207, 4, 5}));
    BuildFighterDisplayList(*f);
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    notes.notes.clear();
    for (const uint32_t now : {530000u, 530001u, 540000u}) {
        SetTickNow(now);
        DrawFighterOverlays(*Jq(), *f, target);
    }
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"无敌效果结束"}));
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
    RoleTitleCalls = nullptr;
}

// A prepared battle (fight kind 3) takes its ground and its rules from the files of its
// map: the demo's map 301 its cell NPCs, story and AI record, both maps the arena's
// ground from the scene entry, and map 107 its limits, whose record-1 camp sweep makes
// the last enemy's fall a result.
TEST(PreparedBattleWires, AKindThreeBattleLoadsTheFilesOfItsMap) {
    TestClient client;
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path() / "share", dir.path() / "maina");
    TVy_SceneHandle scene;
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    SentCapture sent;  // the battle reports the local fighter to the server
    LogLines log;
    auto start = [&](int32_t map) {
        TJq_Fight* f = EnterBattle(client);
        if (f == nullptr) return f;
        f->FightKind = 3;
        f->WarMapId = map;
        Jq()->LoadBattleGround();  // waits for the start and the fighters
        Jq()->BattleStarted = true;
        Jq()->FightersArrived = 1;
        Jq()->LoadBattleGround();
        return client.Context().Battle().FightRecord();
    };

    // The NPC table as the client loads it at start-up; the test's own copy goes again.
    struct KeptNpcTable {
        std::vector<NpcRd> table = NpcTable();
        std::vector<uint16_t> index = NpcIdIndex();
        uint16_t count = NpcCount();
        ~KeptNpcTable() {
            std::copy(table.begin(), table.end(), NpcTable().begin());
            NpcIdIndex() = index;
            NpcCount() = count;
        }
    } keptNpcs;
    LoadNpcTable(0);
    TJq_Fight* f = start(301);
    ASSERT_NE(f, nullptr) << "the ground loads";
    EXPECT_EQ(f->SceneMapNumber, 107);
    EXPECT_EQ(f->MapWidth, 900);
    EXPECT_EQ(f->Cell(20, 10).PlacedNpcId, 5);
    EXPECT_EQ(f->Cell(20, 10).PlacedNpcCamp, 2);
    EXPECT_EQ(f->Cell(22, 12).PlacedNpcId, 5);
    EXPECT_EQ(f->Story[0][0], 5);
    EXPECT_EQ(f->Story[0][2], 1);
    EXPECT_EQ(f->Story[1][0], 0) << "the story ends at its empty record";
    EXPECT_EQ(f->AiRecords[0][0], 1);
    // The placed NPC stands as a side-2 fighter with its NPC row's name, life and footprint.
    const uint16_t row = FindNpcRecord(5);
    ASSERT_NE(row, 0) << "the demo's NPC table holds NPC 5";
    const NpcRd& npc = NpcTable()[row];
    const Human& placed = f->S2(0);
    EXPECT_EQ(placed.CharId, 5);
    EXPECT_EQ(placed.NpcIndex, row);
    EXPECT_EQ(placed.Name, CutText(npc.NpcName(), 20));
    EXPECT_FALSE(placed.Name.empty());
    EXPECT_EQ(placed.MaxLife, npc.Int(37));
    EXPECT_EQ(placed.FootShape, npc.Byte(54) / 10);
    EXPECT_EQ(f->Limits[1][0], 0) << "map 301 has no limits";
    EXPECT_EQ(f->LimitFlag, 0);
    EXPECT_EQ(log.Count("ground files"), 0);
    Jq()->LeaveFightMode();

    f = start(107);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->SceneMapNumber, 107);
    EXPECT_EQ(f->Cell(20, 10).PlacedNpcId, 0) << "map 107 places no NPC";
    EXPECT_EQ(f->Limits[1][0], 1);
    EXPECT_EQ(f->LimitFlag, 1);
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// Side 2 as the set-up fills it from the enemy groups: a group with a map-object index takes
// that map object's name, one without takes the NPC row's, and a group's own name replaces
// either; an index past the map's objects falls back to the NPC row.
TEST(PreparedBattleWires, EnemyGroupsNameTheirMembersByTheirMapObject) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TRud_objArray objects(false);
    objects.Item(7).Name = "Gate";
    ScopedGlobal<TRud_objArray*> objectsGlobal(RudObjArray(), &objects);
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 4;
    f->BattleStartByte9 = 0;
    f->GridSize = 20;
    for (int x = 1; x <= 5; ++x) {
        f->Flags(x, 2).Passable = 1;
        f->Flags(x, 2).StartSide = 2;
    }
    const ByteString npcName = CutText(At(NpcTable(), FindNpcRecord(5)).NpcName(), 20);
    f->EnemyGroups = {OpponentEntry(0, 5, 7, "", 0, 1), OpponentEntry(0, 5, 0, "", 0, 1),
                      OpponentEntry(0, 5, 7, "Band", 0, 1), OpponentEntry(0, 5, 4000, "", 0, 1)};
    f->EnemyGroupCount = 4;
    f->EnemyCount = 4;
    RunBattleSetUp(*Jq(), *f);
    EXPECT_EQ(f->S2(0).Name, ByteString("Gate"));
    EXPECT_EQ(f->S2(0).MapObjectIndex, 7);
    EXPECT_EQ(f->S2(1).Name, npcName);
    EXPECT_EQ(f->S2(2).Name, ByteString("Band"));
    EXPECT_EQ(f->S2(3).Name, npcName);
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// The local fighter as the set-up makes it: the own character's two figure bytes, and in
// cross-server play the own avatar's shortened realm before its name.
TEST(PreparedBattleWires, TheLocalFighterTakesTheOwnFiguresAndTheRealmInCrossServerPlay) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_Role role;
    role.CharacterId = 4321;
    role.Attr230 = 12;
    role.Attr231 = 34;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(4321);
    men.OwnAvatarId = 4321;
    men.GetMan(0)->ServerName = "Eastern";
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    for (const uint8_t cross : {0, 1}) {
        sent.comm.CrossServerLink = cross;
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = 1;
        f->GridSize = 20;
        RunBattleSetUp(*Jq(), *f);
        EXPECT_EQ(f->S1(0).FigureCode, 34);
        EXPECT_EQ(f->S1(0).NpcPictureAlt, 12);
        EXPECT_EQ(f->S1(0).Name, cross ? ShortenName("Eastern") + " " : ByteString()) << int{cross};
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
    }
}

// The battle ground's cells come from the scene's fight area, then the rules of particular
// fight kinds and maps change them: kind 20 keeps only its fixed exits, kind 7 and the
// siege grounds swap the start sides (the siege's rows 20 and 93 keep marks only at their
// gates, which become exits), the war map 990300 of kind 8 opens and closes fixed rows, and
// a ground of kind 1 with at most four exits among its start cells makes every start mark
// of the two sides an exit. The loaded ground also cancels the cursor's pending action.
TEST(BattleGroundWires, TheCellsOfParticularKindsAndMapsAreFixedUpAsTheGroundLoads) {
    struct Expect {
        int x, y;
        CellFlagWord want;
    };
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t map;
        std::vector<FightAreaCell> cells;
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        {"kind 20", 20, 990200, {{5, 5, {1, 0, 1, 1}}, {74, 90, {1, 0, 0, 1}}},
         {{5, 5, {1, 0, 0, 1}}, {74, 90, {1, 0, 1, 1}}, {81, 90, {0, 0, 1, 0}}, {73, 90, {0, 0, 0, 0}}, {74, 89, {0, 0, 0, 0}}}},
        {"kind 7", 7, 990200, {{3, 3, {1, 1, 0, 1}}, {4, 4, {1, 2, 0, 1}}, {6, 6, {1, 4, 0, 1}}},
         {{3, 3, {1, 2, 0, 1}}, {4, 4, {1, 1, 0, 1}}, {6, 6, {1, 4, 0, 1}}}},
        {"kind 8 on 990300", 8, 990300,
         {{10, 26, {1, 0, 0, 1}}, {35, 27, {0, 0, 0, 1}}, {34, 27, {1, 1, 0, 1}}, {10, 50, {1, 0, 0, 1}}, {45, 50, {1, 0, 0, 1}}},
         // (34, 27) is marked for side 2, whose start mark the set-up then takes away again.
         {{10, 26, {0, 0, 0, 1}}, {35, 27, {1, 0, 0, 1}}, {34, 27, {1, 0, 0, 1}}, {10, 50, {0, 0, 0, 1}}, {45, 50, {1, 0, 0, 1}}}},
        {"kind 8 elsewhere", 8, 990200, {{10, 26, {1, 0, 0, 1}}}, {{10, 26, {1, 0, 0, 1}}}},
        {"siege of kind 12", 12, 9601,
         {{60, 20, {1, 1, 0, 1}}, {50, 20, {1, 1, 0, 1}}, {60, 93, {1, 2, 0, 1}}, {80, 93, {1, 2, 0, 1}}, {60, 40, {1, 1, 0, 1}},
          {54, 20, {1, 1, 0, 1}}, {55, 20, {1, 1, 0, 1}}, {56, 20, {1, 1, 0, 1}}},  // five gates: no fallback
         {{56, 20, {1, 2, 1, 1}}, {60, 20, {1, 0, 1, 1}}, {50, 20, {1, 0, 0, 1}}, {60, 93, {1, 1, 1, 1}}, {80, 93, {1, 0, 0, 1}},
          {60, 40, {1, 2, 0, 1}}}},
        {"kind 1 with few exits", 1, 990200, {{2, 2, {1, 1, 0, 1}}, {3, 3, {1, 2, 0, 1}}, {4, 4, {1, 3, 0, 1}}},
         {{2, 2, {1, 1, 1, 1}}, {3, 3, {1, 2, 1, 1}}, {4, 4, {1, 3, 0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient client;
        UiCoreScope uiScope;
        struct Ui {
            Ui() { CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); }); }
            ~Ui() { FreeUiCore([] { Context().Windows().FreeCoreWindows(); }); }
        } ui;
        TempDir dir;
        SceneMapSpec spec;
        spec.ground = std::to_string(c.map < 100000 ? c.map : c.map / 100);
        // A 1500 x 1500 ground: rows and columns 0 to 93.
        spec.areas.push_back({0, 0, 1400, 1400, 100, 0, c.cells});
        std::filesystem::create_directories(dir.path() / "dat");
        ASSERT_TRUE(WriteArchive(dir.path() / "dat" / "WSG.dat", {{spec.ground, BuildSceneMap(spec)}}));
        ScopedGlobal<std::string> data(DataRoot(), DataRoot());
        ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
        SetDataRoots(dir.path(), dir.path());
        TVy_SceneHandle scene;
        ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
        ScopedGlobal<TJq*> jq(Jq(), nullptr);
        SentCapture sent;
        LogLines log;
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = c.kind;
        f->WarMapId = c.map;
        f->S1(0).Present = 1;
        f->S1(0).Camp = 1;
        ASSERT_NE(GameCursor(), nullptr);
        GameCursor()->SetCursor(20);  // an action held on the map
        Jq()->BattleStarted = true;
        Jq()->FightersArrived = 1;
        Jq()->RunFightTick();
        ASSERT_NE(client.Context().Battle().FightRecord(), nullptr) << "the ground loads";
        ASSERT_EQ(f->GridSize, 93);
        EXPECT_EQ(GameCursor()->CursorNumber, 0) << "the loaded ground cancels the cursor's action";
        // The step costs are the set-up's (closed cells become 99); the fix-ups leave them.
        for (const Expect& e : c.expect) {
            const CellFlagWord& w = f->Flags(e.x, e.y);
            EXPECT_EQ((std::array<int, 3>{w.Passable, w.StartSide, w.ExitCell}),
                      (std::array<int, 3>{e.want.Passable, e.want.StartSide, e.want.ExitCell}))
                << e.x << "," << e.y;
        }
        EXPECT_EQ(log.Count("cell fix-ups"), 0);
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
    }
}

// A sect duel (fight kind 6) opens, as its ground loads, with the sect lines of the
// opponent and of the own character from their player records (the texts of a duel within
// one sect, or between two), then the closing line; a side out of view says nothing.
TEST(BattleGroundWires, TheSectDuelOpensWithTheLinesOfBothSects) {
    using Entry = std::array<int32_t, 2>;  // speaker, text
    struct Case {
        const char* name;
        uint16_t ownSect, opponentSect;
        bool opponentInView;
        std::vector<Entry> story;
        bool npcOpponent = false;  // an NPC of side 2 whose record holds the sect
    };
    const Case cases[] = {
        {"one sect", 10, 10, true, {{10002, 42223}, {10002, 42223}, {65535, 42234}, {0, 0}}},
        {"two sects", 10, 26, true, {{26001, 42218}, {10002, 42211}, {65535, 42222}, {0, 0}}},
        {"opponent out of view", 10, 26, false, {{10002, 42211}, {65535, 42222}, {0, 0}}},
        {"sects the table lacks", 99, 98, true, {{65535, 42222}, {0, 0}}},
        {"an NPC opponent", 10, 26, false, {{26001, 42218}, {10002, 42211}, {65535, 42222}, {0, 0}}, true},
    };
    const std::vector<NpcRd> savedNpcs = NpcTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient client;
        TempDir dir;
        SceneMapSpec spec;
        spec.ground = "9902";
        spec.areas.push_back({0, 0, 900, 900, 60, 1});
        std::filesystem::create_directories(dir.path() / "dat");
        ASSERT_TRUE(WriteArchive(dir.path() / "dat" / "WSG.dat", {{spec.ground, BuildSceneMap(spec)}}));
        ScopedGlobal<std::string> data(DataRoot(), DataRoot());
        ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
        SetDataRoots(dir.path(), dir.path());
        TVy_SceneHandle scene;
        ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
        ScopedGlobal<TJq*> jq(Jq(), nullptr);
        Tqo_Role role;
        role.CharacterId = 4321;
        ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
        Tqo_ManManager men;
        ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
        Tqo_PlayerManager players;
        ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
        men.AddMan(4321);
        players.GetPlayer(players.IndexOrAdd(4321))->FactionId = c.ownSect;
        if (c.opponentInView) men.AddMan(777);
        players.GetPlayer(players.IndexOrAdd(777))->FactionId = c.opponentSect;
        SentCapture sent;
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = 6;
        f->WarMapId = 990200;
        for (int i = 0; i < (c.npcOpponent ? 1 : 2); ++i) {
            Human& h = f->S1(i);
            h.Present = 1;
            h.FighterId = h.CharId = i == 0 ? 4321 : 777;
            h.Camp = static_cast<uint8_t>(i + 1);
        }
        f->Side1Count = c.npcOpponent ? 1 : 2;
        if (c.npcOpponent) {
            NpcTable().assign(10, NpcRd{});
            NpcTable()[4].Bytes[82] = static_cast<uint8_t>(c.opponentSect);
            Human& npc = f->S2(0);
            npc.Present = 1;
            npc.FighterId = 100000000 + 1234;
            npc.CharId = 1234;
            npc.NpcIndex = 4;
            npc.Camp = 2;
            f->Side2Count = 1;
        }
        Jq()->BattleStarted = true;
        Jq()->FightersArrived = 1;
        Jq()->RunFightTick();
        ASSERT_NE(client.Context().Battle().FightRecord(), nullptr) << "the ground loads";
        std::vector<Entry> story;
        for (size_t e = 0; e < c.story.size(); ++e) {
            const auto& r = f->Story[e];
            story.push_back({r[0] | r[1] << 8, static_cast<int32_t>(r[2] | r[3] << 8 | r[4] << 16 | uint32_t{r[5]} << 24)});
        }
        EXPECT_EQ(story, c.story);
        EXPECT_EQ(f->DuelOpponent, 1);
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
        NpcTable() = savedNpcs;
    }
}

// A battle on a war ground: once its ground has loaded, the ground's numbered elements
// near the view are war objects with their footprints blocked, a large unit stands on its
// map's start cell, the fight AI's real host aims it at the nearest hostile object, and
// the cursor marks the object under it.
TEST(WarGroundWires, TheGroundsElementsBecomeWarObjectsThatTheAiAndTheCursorReach) {
    TestClient client;
    TempDir dir;
    SceneMapSpec spec;
    spec.ground = "9902";  // a war ground: its elements keep their display heights
    // A 1000 x 1000 ground: cell (x, y) has its box at (404 + 48 (x - y), -500 + 16 (x + y)).
    spec.areas.push_back({0, 0, 900, 900, 60, 2});
    spec.groups[1].push_back({0, "990101", 40, 60, 100, 100});
    spec.groups[1].push_back({0, "990203", 12, 15, 452, 156});  // offsets (0, 0): cell (20, 20)
    spec.groups[1].push_back({0, "tree", 12, 15, 300, 300});     // no number: no object
    spec.groups[1].push_back({0, "990204", 12, 15, 2000, 100});  // beyond the view: not listed
    std::filesystem::create_directories(dir.path() / "dat");
    ASSERT_TRUE(WriteArchive(dir.path() / "dat" / "WSG.dat", {{"9902", BuildSceneMap(spec)}}));
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    TVy_SceneHandle scene;
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    SentCapture sent;  // the battle reports the local fighter to the server
    LogLines log;

    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 8;
    f->WarMapId = 990200;
    f->S1(0).Present = 1;
    f->S1(0).Camp = 2;  // the large unit's camp: no formation offset
    Human& unit = f->S2(0);
    unit.Present = 1;
    unit.CharId = 50002;
    unit.Camp = 2;
    Jq()->BattleStarted = true;
    Jq()->FightersArrived = 1;
    Jq()->RunFightTick();
    ASSERT_NE(client.Context().Battle().FightRecord(), nullptr) << "the ground loads";

    const WarObjectTable& w = f->WarObjects;
    EXPECT_TRUE(w.WarGround);
    EXPECT_EQ(w.WarObjCount, 3);
    const WarObjRd& fixed = w.WarObjs[0];
    EXPECT_EQ(fixed.InUse, 1);
    EXPECT_EQ(fixed.NpcId, 50024);
    EXPECT_EQ(fixed.ObjectId, 200050024);
    EXPECT_EQ((std::array<int32_t, 4>{fixed.CellX, fixed.CellY, fixed.ExtentX, fixed.ExtentY}),
              (std::array<int32_t, 4>{44, 44, 2, 3}));
    const WarObjRd& single = w.WarObjs[1];
    EXPECT_EQ(single.NpcId, 50022);
    EXPECT_EQ(single.ObjectId, 200150022);
    EXPECT_EQ((std::array<int32_t, 4>{single.CellX, single.CellY, single.ExtentX, single.ExtentY}),
              (std::array<int32_t, 4>{20, 20, 1, 1}));
    EXPECT_EQ(w.WarObjs[2].InUse, 0);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{43, 42}, {44, 44}, {43, 44}, {20, 20}})
        EXPECT_EQ(f->Flags(x, y).StepCost, 99) << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{42, 44}, {44, 45}, {21, 20}})
        EXPECT_EQ(f->Flags(x, y).StepCost, 2) << x << "," << y;

    EXPECT_EQ((std::array<int, 2>{unit.CellX, unit.CellY}), (std::array<int, 2>{35, 37}));

    f->WarObjects.Slot(0).Team = 1;
    f->WarObjects.Slot(1).Team = 1;
    SetAiByte(unit.AiRecord, kAiSightRadius, 20);
    SetAiByte(unit.AiRecord, kAiMayAttack, 1);
    SetAiByte(unit.AiRecord, kAiChaseRadius, 20);
    unit.TargetIndex = -1;
    int32_t distance = 0;
    EXPECT_EQ(DefaultFightAiHost().ChooseWarObjectTarget(*f, 0, distance), 0);
    EXPECT_EQ(distance, 16);
    EXPECT_EQ(unit.TargetKind, 4);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(DefaultFightAiHost().WarObjectCell(*f, 1, x, y));
    EXPECT_EQ((std::array<int32_t, 2>{x, y}), (std::array<int32_t, 2>{20, 20}));

    int32_t px = 0, py = 0;
    CellCenterToScreen(px, py, 43, 44, f->ViewX, f->ViewY, f->MapWidth, f->MapHeight);
    HandleFightMouseMove(*f, px, py);
    EXPECT_EQ((std::array<int, 2>{f->SelectedCellX, f->SelectedCellY}), (std::array<int, 2>{44, 43}));
    EXPECT_EQ(f->WarObjects.WarObjs[0].Hovered, 1);
    EXPECT_EQ(f->WarObjects.WarObjs[1].Hovered, 0);

    // Only the cells of the large unit's body are under the cursor: one in front of its
    // cell, none of the empty cells of its footprint.
    unit.Facing = 5;
    unit.FootWidth = unit.FootDepth = 21;
    struct CursorRow {
        int x, y;
        uint8_t under;
    };
    for (const CursorRow& row : {CursorRow{43, 43, 1}, CursorRow{32, 34, 0}, CursorRow{43, 47, 0}}) {
        CellCenterToScreen(px, py, row.y, row.x, f->ViewX, f->ViewY, f->MapWidth, f->MapHeight);
        HandleFightMouseMove(*f, px, py);
        EXPECT_EQ(unit.UnderCursor, row.under) << row.x << "," << row.y;
    }

    EXPECT_EQ(log.Count("war-object placement"), 0);
    EXPECT_EQ(log.Count("war-object table"), 0);

    // The battle's own ticks: a war machine of kind 50001 that walks toward its target
    // object heads for the goal cell that the war-object rule gives it (its own column,
    // the object's row + 8), away from the object, once it remembers its target.
    unit.CharId = 50001;
    unit.CellX = 20;
    unit.CellY = 24;
    unit.MoveRange = 12;  // each cell costs 2 steps here
    unit.TargetIndex = -1;
    unit.UnderCursor = 0;
    SetAiByte(unit.AiRecord, kAiReach, 1);
    f->NpcHost = 1;
    f->WarObjects.Slot(0).Team = 2;  // only the single object at (20, 20) is hostile
    bool reached = false;
    for (int tick = 0; tick < 400 && !reached; ++tick) {
        unit.Gauge = 43;
        unit.Arrived = 1;
        Jq()->RunFightTick();
        reached = unit.CellX == 20 && unit.CellY == 28;
        ASSERT_LE(unit.CellY, 28);
    }
    EXPECT_TRUE(reached) << "the unit stands at (" << int{unit.CellX} << ", " << int{unit.CellY} << ")";
    EXPECT_EQ(unit.TargetIndex, 1);
    EXPECT_EQ(unit.TargetKind, 4);
    client.Context().Battle().FreeBattle();
}

// A war-ground battle (kind 8) draws each numbered element of its scene by its code and by
// the state of the war object the battle made of it: an object of codes 101-106 shows the
// part of its state, the key object (107) its whole or its wreck half, codes 200-299 go
// with their object, the gate pieces 8 and 9 go with the key object, the ship pieces need
// the own ship's level (its kind, while at sea), and codes from 300 are never drawn. The object under the cursor is
// tinted.
uint16_t SiegeTinted(uint16_t c, uint16_t tint) {
    const int r = std::min(31, (c >> 11) + (tint >> 11)), g = std::min(63, ((c >> 5) & 63) + ((tint >> 5) & 63));
    const int b = std::min(31, (c & 31) + (tint & 31));
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

TEST(WarGroundWires, AWarGroundDrawsItsElementsByTheStateOfTheirObjects) {
    TestClient client;
    TempDir dir;
    SceneMapSpec spec;
    spec.ground = "9902";
    spec.areas.push_back({0, 0, 900, 900, 60, 2});
    const std::vector<std::string> names{"990102", "990107", "990203", "990008", "990006", "990030", "990350"};
    for (size_t i = 0; i < names.size(); ++i)
        spec.groups[1].push_back({0, names[i], 8, 8, static_cast<uint16_t>(300 + 40 * i), 500});
    // Each element's picture: four bands of two rows, one colour each.
    const std::vector<uint16_t> bands{0x0821, 0x1042, 0x1863, 0x2084};
    std::vector<uint8_t> indexes;
    for (uint8_t band = 1; band <= 4; ++band) indexes.insert(indexes.end(), 16, band);
    const std::string picture = test::RlePictureEntry(8, 8, {0, bands[0], bands[1], bands[2], bands[3]},
                                                      test::PackRleRows(8, 8, indexes));
    std::vector<test::ArchiveEntry> pictures;
    for (const std::string& name : names) pictures.push_back({name, picture});
    std::filesystem::create_directories(dir.path() / "dat");
    std::filesystem::create_directories(dir.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir.path() / "dat" / "WSG.dat", {{"9902", BuildSceneMap(spec)}}));
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "ScenePic.mrg", pictures));
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    TVy_SceneHandle scene;
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    SentCapture sent;
    const auto send = [&](uint8_t code, const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), code, p); };

    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 8;
    f->WarMapId = 990200;
    f->S1(0).Present = 1;
    f->S1(0).Camp = 1;
    Jq()->BattleStarted = true;
    Jq()->FightersArrived = 1;
    Jq()->RunFightTick();
    ASSERT_NE(client.Context().Battle().FightRecord(), nullptr) << "the ground loads";
    ASSERT_EQ(f->WarObjects.WarObjCount, 7);

    platform::Surface screen(800, 600);
    // The top-left pixel of each element after a frame.
    const auto draw = [&] {
        screen.Fill(0);  // the test's ground has no picture to cover the last frame
        client.Context().Battle().DrawFightScreen(screen);
        std::vector<uint16_t> got;
        for (size_t i = 0; i < names.size(); ++i) {
            const TElmHandle& e = scene.Element(3, static_cast<int32_t>(i));
            got.push_back(screen.PixelAt(e.X + f->ViewX + f->SceneOffsetX, e.Y + f->ViewY + f->SceneOffsetY));
        }
        return got;
    };
    const std::vector<uint16_t> first = draw();
    const uint16_t none = first[4];  // the ship piece at no ship level: the ground shows
    EXPECT_EQ(std::count(bands.begin(), bands.end(), none), 0);
    EXPECT_EQ(first, (std::vector<uint16_t>{bands[0], bands[0], bands[0], bands[0], none, bands[0], none}));

    // The cursor over the object of element 0 (its cell (44, 49) on this map) tints it.
    int32_t px = 0, py = 0;
    CellCenterToScreen(px, py, 49, 44, f->ViewX, f->ViewY, f->MapWidth, f->MapHeight);
    HandleFightMouseMove(*f, px, py);
    ASSERT_EQ(f->WarObjects.WarObjs[0].Hovered, 1);
    EXPECT_EQ(draw()[0], SiegeTinted(bands[0], 0x194A));

    // The server destroys object 0 and the 200-code object (250) and the key object (251).
    send(250, I32(WarObjectId(0, 50024)) + B({2, 0}) + I32(WarObjectId(2, 50022)) + B({2, 0}));
    send(251, I32(WarObjectId(1, 50021)) + B(0));
    ASSERT_EQ(f->KeyObjectDestroyed, 1);
    const std::vector<uint16_t> after = draw();
    EXPECT_EQ(after[0], SiegeTinted(bands[2], 0x194A));  // part 3: destroyed
    EXPECT_EQ(after[1], bands[2]);                       // the lower half: the wreck
    EXPECT_EQ((std::vector<uint16_t>{after[2], after[3], after[4], after[5], after[6]}),
              (std::vector<uint16_t>{none, none, none, bands[0], none}));

    // The ship piece 6 stands while the own character sails (a sea map) a ship of level 3
    // (186/30: ship, kind), and not for another level.
    Tqo_SceneCtrl sceneCtrl;
    ScopedGlobal<Tqo_SceneCtrl*> sceneCtrlGlobal(SceneCtrl(), &sceneCtrl);
    Tqo_Role role;
    role.CharacterId = 4321;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    int32_t ship = 5000;  // a new ship each time
    for (const auto& [map, kind, shown] : {std::tuple{9801, 3, true}, std::tuple{9801, 4, false}, std::tuple{9900, 3, false}}) {
        sceneCtrl.CurrentMapId = map;
        send(186, B(30) + I32(++ship) + B(static_cast<uint8_t>(kind)) + B(3) + ByteString("Sea"));
        EXPECT_EQ(client.Context().Sea().OwnShipKind(), kind);
        EXPECT_EQ(draw()[4], shown ? bands[0] : none) << "map " << map << " ship " << kind;
    }
    client.Context().Battle().FreeBattle();
}

// The elements in view change as the battle view scrolls; each element keeps the state
// of the war object made of it. Both elements are in view when the battle starts; the
// server destroys element 1's object, and after the view scrolls element 0 out of the
// elements in view, element 1 still shows its wreck.
TEST(WarGroundWires, AnElementKeepsItsObjectsStateWhenTheViewScrolls) {
    TestClient client;
    TempDir dir;
    SceneMapSpec spec;
    spec.ground = "9902";
    spec.areas.push_back({0, 0, 900, 900, 60, 2});
    spec.groups[1].push_back({0, "990102", 8, 8, 805, 500});
    spec.groups[1].push_back({0, "990102", 8, 8, 300, 500});
    const std::vector<uint16_t> bands{0x0821, 0x1042, 0x1863, 0x2084};
    std::vector<uint8_t> indexes;
    for (uint8_t band = 1; band <= 4; ++band) indexes.insert(indexes.end(), 16, band);
    const std::string picture = test::RlePictureEntry(8, 8, {0, bands[0], bands[1], bands[2], bands[3]},
                                                      test::PackRleRows(8, 8, indexes));
    std::filesystem::create_directories(dir.path() / "dat");
    std::filesystem::create_directories(dir.path() / "pic");
    ASSERT_TRUE(WriteArchive(dir.path() / "dat" / "WSG.dat", {{"9902", BuildSceneMap(spec)}}));
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "ScenePic.mrg", {{"990102", picture}}));
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> clientRoot(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    TVy_SceneHandle scene;
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    SentCapture sent;

    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 8;
    f->WarMapId = 990200;
    f->S1(0).Present = 1;
    f->S1(0).Camp = 1;
    Jq()->BattleStarted = true;
    Jq()->FightersArrived = 1;
    Jq()->RunFightTick();
    ASSERT_NE(client.Context().Battle().FightRecord(), nullptr) << "the ground loads";
    ASSERT_EQ(f->WarObjects.WarObjCount, 2);
    client.Context().Messages().Dispatch(client.Context(), 250, I32(WarObjectId(1, 50024)) + B({2, 0}));

    platform::Surface screen(800, 600);
    const auto elementOnePixel = [&] {
        screen.Fill(0);
        client.Context().Battle().DrawFightScreen(screen);
        const TElmHandle& e = scene.Element(3, 1);
        return screen.PixelAt(e.X + f->ViewX + f->SceneOffsetX, e.Y + f->ViewY + f->SceneOffsetY);
    };
    EXPECT_EQ(elementOnePixel(), bands[2]) << "destroyed: part 3";
    // The view scrolls to x -10: element 0 (at x 805) leaves the elements in view, which
    // reach 810 pixels to the right of the view's left edge.
    f->ViewX = 10 - f->SceneOffsetX;
    EXPECT_EQ(elementOnePixel(), bands[2]) << "still its own object's state";
    client.Context().Battle().FreeBattle();
}

// A right press on the battle field ends the automatic play of a fighter bound to its
// partner unit (kind 38179) with the note, and leaves it on for another unit or while the
// fighter is confused.
TEST(BattleInputWires, ARightPressEndsTheAutoModeOfAFighterBoundToItsPartner) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    Human& own = f->S1(0);
    own.Present = 1;
    own.BoundIndex = 2;
    struct Case {
        int32_t unit;
        int16_t confusion;
        uint8_t autoAfter;
    };
    for (const Case& c : {Case{38179, 0, 0}, Case{38286, 0, 1}, Case{38179, 5, 1}}) {
        f->S2(2).CharId = c.unit;
        own.Status[10] = c.confusion;
        f->AutoMode = 1;
        notes.notes.clear();
        FightMouseDown(*Jq(), 400, 300, 1);
        EXPECT_EQ(f->AutoMode, c.autoAfter) << c.unit << " " << c.confusion;
        EXPECT_EQ(notes.notes, c.autoAfter == 0 ? std::vector<ByteString>{"自动功能取消"} : std::vector<ByteString>{});
    }
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

std::string Le32(int32_t v);
std::string Le16(int v);

// The command bar's mercenary list (button 21) orders the own mercenary that the server
// listed and whose fighter joined the battle (234): rows 1..8 set the mercenary's action
// mode and its fighter's AI kind, row 9 hands the fighter to the NPC controller; an order
// ends the turn, the last row only closes the list, and without a mercenary the button
// refuses. The bar's set-up disables button 21 in every battle and no key gives it, so the
// test enables it and places it; everything else is the press, the frame and the messages.
TEST(BattleInputWires, TheMercenaryListOrdersTheOwnMercenaryOfTheBattle) {
    constexpr int32_t kOwn = 500;
    constexpr int32_t kGuardFighter = 100343001;  // side-2 slot 3
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = kOwn;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(kOwn);
    men.OwnAvatarId = kOwn;
    const RoleCompanions saved = OwnCompanions();
    OwnCompanions() = RoleCompanions{};
    const auto dispatch = [&](uint8_t code, const std::string& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);

    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    RunBattleSetUp(*Jq(), *f);
    EXPECT_EQ(f->Button(21).Present, 0);
    EXPECT_EQ(f->Button(21).EntryCount, 10);
    f->GridSize = 20;
    for (int x = 0; x <= 20; ++x)
        for (int y = 0; y <= 20; ++y) f->Flags(x, y).Passable = 1;
    Human& own = f->S1(0);
    own.Present = own.Arrived = 1;
    own.CharId = own.FighterId = kOwn;
    own.Camp = 1;
    own.CellX = own.CellY = 10;
    f->Side1Count = 1;
    dispatch(234, Le32(kGuardFighter) + Bytes({2, 5}) + Le32(kOwn) + Bytes({4, 0}) + Le32(250) + Bytes({6}));
    Human& guard = f->S2(3);
    ASSERT_EQ(guard.Present, 1);
    ASSERT_EQ(guard.OwnerId, kOwn);
    f->Button(21).Present = 1;
    // Where the player's layout file would put it, clear of the others (no file here).
    f->Button(21).X = 300;
    f->Button(21).Y = 100;

    const TableStructure& button = f->Button(21);
    // The turn comes (the gauge full) and the bar opens on the next frame; the press on
    // button 21, then on a row of its list.
    const auto choose = [&](int32_t row) {
        own.Gauge = 43;
        RunBattleFrame(*Jq(), *f);
        FightMouseMove(*Jq(), button.X + 24, button.Y + 24);
        FightMouseDown(*Jq(), button.X + 24, button.Y + 24, 0);
        FightMouseUp(*Jq(), button.X + 24, button.Y + 24, 0);
        if (row == 0) return;
        const int32_t lx = button.X + f->Command.ListShiftX, ly = button.Y + f->Command.ListShiftY;
        FightMouseMove(*Jq(), lx + 80, ly + 20 * (row - 1) + 25);
        FightMouseDown(*Jq(), lx + 80, ly + 20 * (row - 1) + 25, 0);
        FightMouseUp(*Jq(), lx + 80, ly + 20 * (row - 1) + 25, 0);
    };

    // No mercenary carried: the button refuses and no list opens.
    choose(0);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"你没有携带佣兵"});
    EXPECT_NE(f->Command.MenuLevel, 2);

    dispatch(183, Bytes({7, 1, 2, 5}) + "Guard" + Bytes({12}) + Le32(3400) + Le32(150) + Le32(200) + Bytes({0}));
    dispatch(183, Bytes({4, 1}));
    ASSERT_NE(ActiveMercenary(OwnCompanions()).Id, 0);

    struct Order {
        int32_t row;
        uint8_t mode;    // the mercenary's action mode after it
        uint8_t aiKind;  // its fighter's
        uint8_t held;    // the fighter's AI held, the NPC controller on
        bool turnEnds;
    };
    for (const Order& o : {Order{3, 2, 2, 0, true}, Order{8, 7, 7, 0, true}, Order{10, 7, 7, 0, false},
                           Order{9, 7, 7, 1, true}}) {
        notes.notes.clear();
        choose(o.row);
        EXPECT_TRUE(notes.notes.empty()) << o.row;
        EXPECT_EQ(ActiveMercenary(OwnCompanions()).ActionMode, o.mode) << o.row;
        EXPECT_EQ(guard.AiKind, o.aiKind) << o.row;
        EXPECT_EQ(guard.AiRecord, f->AiRecords[3]) << o.row;
        EXPECT_EQ(guard.AiHeld, o.held) << o.row;
        EXPECT_EQ(f->NpcCtrl.Active, o.held) << o.row;
        if (o.held) {
            EXPECT_EQ(f->NpcCtrl.FighterSlot, 3);
        }
        EXPECT_EQ(own.Gauge == 0, o.turnEnds) << o.row;
        EXPECT_EQ(f->Command.PendingCommand, 0) << o.row;
        // An order hides the bar as any list entry does; the last row drops the command.
        EXPECT_EQ(o.turnEnds ? f->Command.CommandEntryState : f->Command.MenuLevel, 0) << o.row;
    }

    OwnCompanions() = saved;
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// A move that the server reports for a fighter (215, art phase 2) plays on the main loop's
// tick: once played out its phase moves on to 3 exactly once and the battle remembers the
// art; only the local fighter reports its finished move to the server.
TEST(BattleAnimationWires, AReportedMovePlaysOutOnTheMainLoopsTick) {
    constexpr int32_t kOwn = 500, kMate = 777;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;  // without archives a move plays out at its first step
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = kOwn;
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);
    const auto dispatch = [&](uint8_t code, const std::string& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    Human& own = f->S1(0);
    own.Present = 1;
    own.CharId = own.FighterId = kOwn;
    Human& mate = f->S1(1);
    mate.Present = 1;
    mate.CharId = mate.FighterId = kMate;
    f->Side1Count = 2;
    // id, action 3, phase 2, art, style, target cell, area cell, facing
    const auto act = [&](int32_t id, int32_t art) {
        dispatch(215, Le32(id) + Bytes({3, 2}) + Le32(art) + Bytes({0, 5, 6, 5, 6, 2}));
    };
    // The hit reports (216) sent since the last look.
    const auto reports = [&] {
        int n = 0;
        for (const ByteString& m : sent.Drain()) n += !m.empty() && static_cast<uint8_t>(m[0]) == 216;
        return n;
    };
    act(kMate, 120101);
    ASSERT_EQ(mate.ArtPhase, 2);
    sent.Drain();
    client.Context().Battle().AdvanceWithoutDrawing();
    EXPECT_EQ(mate.ArtPhase, 3);
    EXPECT_EQ(f->LastArtId, 120101);
    EXPECT_EQ(reports(), 0) << "another player's move is not reported";
    client.Context().Battle().AdvanceWithoutDrawing();
    EXPECT_EQ(mate.ArtPhase, 3) << "a played move does not play again";
    act(kOwn, 120102);
    client.Context().Battle().AdvanceWithoutDrawing();
    EXPECT_EQ(own.ArtPhase, 3);
    EXPECT_EQ(f->LastArtId, 120102);
    EXPECT_EQ(reports(), 1) << "the local fighter's hit report";
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// A formation through the running battle: Ctrl+D lays the formation art prepared for the
// formation skill and reports it; the server's answer (236) lays its cells out; the next
// frame counts the members, whose categories are their weapons' classes and whose arts
// are the whip skill's prepared art, and reports the formation established (232 mode 1);
// an art command of the formation's school then uses the formation's own art.
TEST(FormationWires, TheFormationKeyLaysOutWhatThePreparedArtsAndWeaponsEstablish) {
    constexpr int32_t kOwn = 500, kMateA = 501, kMateB = 502;
    constexpr uint16_t kWhip = 15001;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    ItemTableScope items(900);
    items.Add(kWhip, 5);  // weapon class 5: category 15
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = kOwn;
    role.EquipSlots[6].ItemId = kWhip;
    role.EquippedArts[3] = 1001;   // the whip skill's art, of school 10
    role.EquippedArts[10] = 1019;  // the formation skill's art: formation 101901
    role.Neili = role.NeiliMax = 100;  // an art command needs inner force
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    for (int32_t id : {kOwn, kMateA, kMateB}) men.GetMan(men.AddMan(id))->WornItems[2].ItemId = kWhip;
    men.OwnAvatarId = kOwn;

    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->GridSize = 20;
    for (int x = 0; x <= 20; ++x)
        for (int y = 0; y <= 20; ++y) f->Flags(x, y).Passable = 1;
    const auto member = [&](int32_t slot, int32_t id, int x, int y) -> Human& {
        Human& h = f->S1(slot);
        h.Present = h.Arrived = 1;
        h.CharId = h.FighterId = id;
        h.Camp = 1;
        h.MoveRange = 4;
        h.CellX = static_cast<uint8_t>(x);
        h.CellY = static_cast<uint8_t>(y);
        return h;
    };
    Human& own = member(0, kOwn, 10, 10);
    own.Gauge = 43;
    own.Facing = 0;
    // The others' formation values are the server's (code 238).
    for (Human* mate : {&member(1, kMateA, 9, 9), &member(2, kMateB, 11, 9)}) {
        mate->FormationGroup = 101901;
        mate->FormationWords[3] = 1001;
    }
    f->Side1Count = 3;
    f->Button(16).EntryCount = 1;
    f->Button(16).Arts[1].ArtId = 1019;
    f->Command.CommandEntryState = 1;
    sent.Clear();

    FightKeyDown(*Jq(), platform::VK_CONTROL, false);
    FightKeyDown(*Jq(), 'D', false);
    EXPECT_EQ(own.FormationValue, 101901);
    std::vector<int> codes;
    for (const ByteString& m : sent.Drain()) codes.push_back(static_cast<uint8_t>(m[0]));
    EXPECT_EQ(codes, (std::vector<int>{231, 236}));

    client.Context().Messages().Dispatch(client.Context(), 236, Le32(kOwn) + Le32(101901));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"布阵成功"});
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{9, 9}, {11, 9}, {10, 10}})
        EXPECT_EQ(f->Cell(x, y).PulseMark, 1) << x << "," << y;

    RunBattleFrame(*Jq(), *f);
    EXPECT_EQ(own.FormationGroup, 101901) << "from the formation skill's prepared art";
    EXPECT_EQ(own.FormationWords[3], 1001) << "from the whip skill's prepared art";
    EXPECT_EQ(own.FormationMembers, 3);
    EXPECT_EQ(own.ShowArrivalMark, 1);
    codes.clear();
    for (const ByteString& m : sent.Drain()) codes.push_back(static_cast<uint8_t>(m[0]));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 232), 1);

    // The whip art of school 10 becomes the formation's art 1019.
    f->Button(3).EntryCount = 1;
    f->Button(3).Arts[1].ArtId = 1001;
    own.Gauge = 43;
    f->Command.PendingCommand = 0;
    f->Command.MenuLevel = 0;
    f->Command.CommandEntryState = 1;
    notes.notes.clear();
    FightKeyDown(*Jq(), platform::VK_CONTROL, false);
    FightKeyDown(*Jq(), 'S', false);
    EXPECT_EQ(own.ArtId, 101901);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{});

    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// The special attack (Ctrl + S) without a chosen art is refused with the first text of the
// table of those refusals, and nothing is sent.
TEST(BattleRefusalWires, TheSpecialAttackWithoutAnArtIsRefusedWithTheFirstTextOfItsTable) {
    constexpr int32_t kOwn = 500;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = kOwn;
    role.Neili = role.NeiliMax = 100;
    role.Jing = role.JingMax = role.Shen = role.ShenMax = 100;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(kOwn);
    men.OwnAvatarId = kOwn;

    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->GridSize = 20;
    Human& own = f->S1(0);
    own.Present = own.Arrived = 1;
    own.CharId = own.FighterId = kOwn;
    own.CellX = own.CellY = 10;
    own.Gauge = 43;
    f->Command.CommandEntryState = 1;
    sent.Clear();
    FightKeyDown(*Jq(), platform::VK_CONTROL, false);
    FightKeyDown(*Jq(), 'S', false);
    FightKeyUp(*Jq(), platform::VK_CONTROL);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{ByteString(AutoBattleNotesB[0])});
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"尚未勾选武功或手上武器不符"});
    EXPECT_TRUE(sent.Drain().empty());

    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// The server's pill message (169, sub-codes 28 and 40) starts the battle's pill timer of its
// slot under the user's name; in fight kinds 11 and 13 the fighters' tick ends it at its
// duration with a note naming the user, and the jogging shoes' end in kind 13 gives the own
// fighter its role's move range again (the shoes' start through sub-code 40 added 4).
TEST(BattlePillWires, ThePillMessagesTimersEndWithANoteNamingTheirUser) {
    constexpr int32_t kOwn = 500, kAnn = 600;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    qc::test::GameTickScope tickScope;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(kOwn);
    men.OwnAvatarId = kOwn;
    men.AddMan(kAnn);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(kAnn))->SetName("Ann");
    const TournamentState savedRoles = Tournament();
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t map;
        uint8_t sub, slot;
        uint32_t duration;
        const char* note;
        uint8_t rangeAfter;  // the own move range once the timer ended
    } cases[] = {
        {"berserk pill, kind 11", 11, 1000, 28, 1, 30000, "Ann使用狂暴丹结束", 2},
        {"iron pill, kind 13", 13, 1000, 28, 2, 60000, "Ann使用铁甲丸结束", 4},
        {"shoes, kind 13", 13, 1000, 40, 3, 120000, "Ann使用不平衡慢跑鞋结束", 4},
        {"shoes, kind 13 on a war map", 13, 9602, 40, 3, 30000, "Ann使用不平衡慢跑鞋结束", 4},
        {"shoes, kind 11", 11, 1000, 40, 3, 30000, "Ann使用不平衡慢跑鞋结束", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        // The own role in the role-play duel's table (the contest messages fill it).
        Tournament().Roles[0] = HeroRoleEntry{kOwn, 5, 0, 0};
        f->FightKind = c.kind;
        f->WarMapId = c.map;
        f->GridSize = 20;
        Human& own = f->S1(0);
        own.Present = own.Arrived = 1;
        own.CharId = own.FighterId = kOwn;
        own.MoveRange = c.kind == 13 ? 4 : 2;
        // The own role in the role-play duel's table (the contest messages fill it).
        Tournament().Roles[0] = HeroRoleEntry{kOwn, 5, 0, 0};
        f->Side1Count = 1;
        const uint32_t now = 2000000;
        SetTickNow(now);
        notes.notes.clear();
        client.Context().Messages().Dispatch(client.Context(), 169, B({c.sub}) + I32(kAnn) + B({c.slot}));
        EXPECT_EQ(own.MoveRange, c.kind == 13 && c.slot == 3 ? 8 : own.MoveRange);
        SetTickNow(now + c.duration - 1);
        RunBattleFrame(*Jq(), *f);
        EXPECT_EQ(notes.notes, std::vector<ByteString>{}) << "still running";
        SetTickNow(now + c.duration);
        RunBattleFrame(*Jq(), *f);
        EXPECT_EQ(notes.notes, std::vector<ByteString>{c.note});
        EXPECT_EQ(own.MoveRange, c.rangeAfter);
        RunBattleFrame(*Jq(), *f);
        EXPECT_EQ(notes.notes.size(), 1u) << "the timer is gone";
        Jq()->LeaveFightMode();
    }
    // Outside kinds 11 and 13 a timer never ends.
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 4;
    SetTickNow(3000000);
    notes.notes.clear();
    client.Context().Messages().Dispatch(client.Context(), 169, B({28}) + I32(kAnn) + B({1}));
    SetTickNow(3000000 + 200000);
    RunBattleFrame(*Jq(), *f);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{});
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
    Tournament() = savedRoles;
}

// A battle that ends with class 0 of its 229 report (the own camp gone, result 11, with
// the own fighter alone) ends the map events' pending effects and their two waits before
// the report goes out; byte 16 of the first limit record at 1 keeps them.
TEST(BattleReportWires, AClassZeroReportEndsTheMapEventsWaitsUnlessTheLimitRecordKeepsThem) {
    constexpr int32_t kOwn = 500;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    qc::test::GameTickScope tickScope;
    SentCapture sent;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(kOwn);
    men.OwnAvatarId = kOwn;
    Tqo_Role role;
    role.CharacterId = kOwn;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    TRud_EventPack pack;
    ScopedGlobal<TRud_EventPack*> packGlobal(RudEventPack(), &pack);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept by the limit record" : "ended");
        const uint32_t now = 5000000;
        SetTickNow(now);
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->FightKind = 4;
        f->GridSize = 20;
        // The roster: the own fighter in camp 1, one NPC in camp 2.
        const auto entry = [](int32_t id, uint8_t camp, uint8_t cell) {
            return I32(id) + B({camp, cell, cell, 4}) + I32(100) + U16(0) + B({0, 0}) + I32(0);
        };
        client.Context().Messages().Dispatch(client.Context(), 220,
                                             U16(2) + entry(kOwn, 1, 5) + entry(100000000, 2, 9));
        ASSERT_TRUE(f->S1(0).Present);
        ASSERT_TRUE(f->S2(0).Present);
        f->Limits[0][15] = keep ? 1 : 0;
        pack.FWaitResult = pack.WaitServer = true;
        pack.EffectList = {7};
        client.Context().Messages().Dispatch(client.Context(), 216, B(0) + I32(kOwn) + I32(0));
        RunBattleFrame(*Jq(), *f);
        ASSERT_EQ(f->Result, 11);
        EXPECT_TRUE(pack.FWaitResult) << "nothing before the report";
        sent.Drain();
        SetTickNow(now + 15001);
        RunBattleFrame(*Jq(), *f);
        EXPECT_EQ(f->Result, 1011) << "reported";
        const std::vector<ByteString> out = sent.Drain();
        EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const ByteString& m) { return static_cast<uint8_t>(m[0]) == 229; }), 1);
        EXPECT_EQ(pack.FWaitResult, keep);
        EXPECT_EQ(pack.WaitServer, keep);
        EXPECT_EQ(pack.EffectList.empty(), !keep);
        Jq()->LeaveFightMode();
    }
    client.Context().Battle().FreeBattle();
}

// The local fighter that falls by the server's life list (216) while its command's entry
// list is open closes the command with the bar and the list.
TEST(BattleLifeWires, TheLocalFighterThatFallsClosesItsOpenEntryList) {
    constexpr int32_t kOwn = 501;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = kOwn;
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->FightKind = 1;
    Human& own = f->S1(0);
    own.Present = 1;
    own.FighterId = own.CharId = kOwn;
    own.Life = own.MaxLife = 100;
    f->Side1Count = f->ActiveSlots = 1;
    f->Command.PendingCommand = 17;
    f->Command.MenuLevel = 2;
    f->Command.CommandEntryState = 1;
    client.Context().Messages().Dispatch(client.Context(), 216, B(0) + I32(kOwn) + I32(0));
    EXPECT_EQ(own.Fallen, 1);
    EXPECT_EQ(f->Command.PendingCommand, 0);
    EXPECT_EQ(f->Command.MenuLevel, 0) << "the entry list closes too";
    EXPECT_EQ(f->Command.CommandEntryState, 0);
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// A gun of the own avatar: the speed list that places the fighter (213) starts its reload
// clock. The art key (Ctrl+S) notes that the gun gets ready until the clock's five seconds
// have passed, and that it is empty when its variant holds no shots; then it arms the gun,
// and a press on the cell beside the fighter fires: the art goes out and the reload
// starts again. A gun whose item byte is low (at most 1, or at most 2 for the 24-shot gun
// 14905 with two shots or more) also drops the command and shows its ranges again.
TEST(FirearmWires, TheReloadClockAndTheGunsShotsGateTheArtKeyAndTheShotRestartsTheReload) {
    constexpr int32_t kOwn = 500;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = kOwn;
    role.Neili = role.NeiliMax = 100;  // an art command needs inner force
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(kOwn);
    men.OwnAvatarId = kOwn;

    struct Case {
        const char* what;
        uint16_t gun;
        uint16_t shots;
        uint8_t itemByte;
        bool reloadMarks;
    } cases[] = {
        {"three shots", 14901, 3, 5, false},
        {"low item byte", 14902, 3, 1, true},
        {"the 24-shot gun, byte 2", 14905, 2, 2, true},
        {"the 24-shot gun, one shot", 14905, 1, 2, false},
    };
    uint32_t now = 1000000;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetTickNow(now);
        ArtTimes() = ArtAttackTimes{};
        role.EquipSlots[6] = TEquipSlot{static_cast<int16_t>(k.gun), static_cast<int16_t>(k.shots << 2 | 10 << 10),
                                        k.itemByte, 0};
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->GridSize = 20;
        for (int x = 0; x <= 20; ++x)
            for (int y = 0; y <= 20; ++y) f->Flags(x, y).Passable = 1;
        Human& own = f->S1(0);
        own.Present = own.Arrived = 1;
        own.CharId = own.FighterId = kOwn;
        own.Camp = 1;
        own.CellX = own.CellY = 10;
        own.FaceCode = k.gun;
        own.Gauge = 43;
        f->Side1Count = 1;
        f->ActiveSlots = 1;
        f->Button(3).EntryCount = 1;
        f->Button(3).Arts[1].ArtId = 3980;
        client.Context().Messages().Dispatch(client.Context(), 213, Le16(1) + Le32(kOwn) + Bytes({20, 4}));
        ASSERT_NE(own.StatusClock, nullptr);
        KTime& clock = *own.StatusClock;
        EXPECT_EQ(clock.Running, 0);

        const auto artKey = [&] {
            f->Command.CommandEntryState = 1;  // the command bar is shown
            FightKeyDown(*Jq(), platform::VK_CONTROL, false);
            FightKeyDown(*Jq(), 'S', false);
            FightKeyUp(*Jq(), platform::VK_CONTROL);
        };
        notes.notes.clear();
        SetTickNow(now + 5000);
        artKey();
        EXPECT_EQ(notes.notes, std::vector<ByteString>{"火枪准备中"});
        EXPECT_EQ(clock.Running, 0);
        EXPECT_EQ(own.ArtId, 0) << "no art is taken while the gun gets ready";

        notes.notes.clear();
        own.ComboMode = 1;
        SetTickNow(now + 5001);
        artKey();
        EXPECT_EQ(notes.notes, std::vector<ByteString>{});
        EXPECT_EQ(clock.Running, 1);
        EXPECT_EQ(own.ComboMode, 0);
        EXPECT_EQ(own.ArtId, 398001);
        EXPECT_EQ(f->Command.PendingCommand, 3);

        // The press on the cell up-left of the fighter fires.
        sent.Drain();
        SetTickNow(now + 6000);
        int32_t px = 0, py = 0;
        CellCenterToScreen(px, py, 9, 9, f->ViewX, f->ViewY, f->MapWidth, f->MapHeight);
        HandleFightMouseMove(*f, px, py);
        ASSERT_EQ((std::array<int, 2>{f->SelectedCellX, f->SelectedCellY}), (std::array<int, 2>{9, 9}));
        FightMouseDown(*Jq(), px, py, 0);
        std::vector<int> codes;
        for (const ByteString& m : sent.Drain()) codes.push_back(static_cast<uint8_t>(m[0]));
        EXPECT_EQ(codes, (std::vector<int>{215, 223})) << "the art and its hit report";
        EXPECT_EQ(clock.Running, 0);
        EXPECT_EQ(clock.TimerStart, now + 6000);
        EXPECT_EQ(own.ArtStyle, 4);
        EXPECT_EQ(own.ArtPower, 1);
        // The reload marking counts 1 and the hit report after the art counts on.
        EXPECT_EQ(ArtTimes().ReloadCount, k.reloadMarks ? 2 : 0);
        EXPECT_EQ(f->Command.PendingCommand, k.reloadMarks ? 0 : 3);
        EXPECT_EQ(notes.notes, std::vector<ByteString>{});

        // The reload counts from the shot: ready again only five seconds after it.
        notes.notes.clear();
        f->Command.PendingCommand = 0;
        SetTickNow(now + 11000);
        artKey();
        EXPECT_EQ(notes.notes, std::vector<ByteString>{"火枪准备中"});
        notes.notes.clear();
        SetTickNow(now + 11001);
        artKey();
        EXPECT_EQ(notes.notes, std::vector<ByteString>{});
        EXPECT_EQ(clock.Running, 1);

        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
        now += 100000;
    }

    // An empty gun: ready, it is armed but the command stops with the note.
    SetTickNow(now);
    role.EquipSlots[6] = TEquipSlot{14903, 10 << 10 | 3, 5, 0};  // bits 2..7 clear
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    Human& own = f->S1(0);
    own.Present = own.Arrived = 1;
    own.CharId = own.FighterId = kOwn;
    own.FaceCode = 14903;
    own.Gauge = 43;
    f->Side1Count = f->ActiveSlots = 1;
    f->Button(3).EntryCount = 1;
    f->Button(3).Arts[1].ArtId = 3980;
    client.Context().Messages().Dispatch(client.Context(), 213, Le16(1) + Le32(kOwn) + Bytes({20, 4}));
    ASSERT_NE(own.StatusClock, nullptr);
    notes.notes.clear();
    SetTickNow(now + 6000);
    f->Command.CommandEntryState = 1;
    FightKeyDown(*Jq(), platform::VK_CONTROL, false);
    FightKeyDown(*Jq(), 'S', false);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"已无弹药,请装填.."});
    EXPECT_EQ(own.StatusClock->Running, 1);
    EXPECT_EQ(own.ArtId, 0);
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

// The Ctrl key and the reload bar over the own gunner read the gun it shows (its face
// code) and the reload clock that its placement (213) started: while the clock has not
// run out, Ctrl takes the move and attack marks off the grid and the bar grows from the
// last shot; once the art key armed the gun, Ctrl leaves the marks. Without a gun neither
// happens.
std::vector<OverlayCall>* GunBarCalls = nullptr;
void RecordGunBar(const OverlayCall& call) {
    if (GunBarCalls && call.text == "TalkWin2") GunBarCalls->push_back(call);
}

TEST(FirearmWires, TheCtrlKeyAndTheReloadBarReadTheGunAndItsReloadClock) {
    constexpr int32_t kOwn = 500;
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = kOwn;
    role.Neili = role.NeiliMax = 100;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(kOwn);
    men.OwnAvatarId = kOwn;
    std::vector<OverlayCall> bars;
    GunBarCalls = &bars;
    ScopedGlobal<OverlayCallObserver> observer(OverlayObserver(), RecordGunBar);

    for (const uint16_t face : {uint16_t{14901}, uint16_t{14911}, uint16_t{0}}) {
        SCOPED_TRACE(face);
        const bool gun = face != 0;
        const uint32_t now = 2000000;
        SetTickNow(now);
        role.EquipSlots[6] = TEquipSlot{static_cast<int16_t>(gun ? face : 0), static_cast<int16_t>(3 << 2 | 10 << 10), 5, 0};
        TJq_Fight* f = EnterBattle(client);
        ASSERT_NE(f, nullptr);
        f->GridSize = 20;
        f->OwnFighterId = kOwn;  // what the battle start stores
        Human& own = f->S1(0);
        own.Present = own.Arrived = 1;
        own.CharId = own.FighterId = kOwn;
        own.Camp = 1;
        own.CellX = own.CellY = 10;
        own.FaceCode = static_cast<int16_t>(face);
        own.Gauge = 43;
        f->Side1Count = f->ActiveSlots = 1;
        f->Button(3).EntryCount = 1;
        f->Button(3).Arts[1].ArtId = 3980;
        client.Context().Messages().Dispatch(client.Context(), 213, Le16(1) + Le32(kOwn) + Bytes({20, 4}));
        ASSERT_NE(own.StatusClock, nullptr);
        const auto markCells = [&] {
            f->Cell(3, 4).MoveMark = 1;
            f->Cell(12, 9).AttackMark = 1;
        };
        const auto ctrl = [&] {
            FightKeyDown(*Jq(), platform::VK_CONTROL, false);
            FightKeyUp(*Jq(), platform::VK_CONTROL);
        };

        // Three seconds into the reload: Ctrl clears the marks, the bar is 7 x 3 + 5 wide.
        SetTickNow(now + 3000);
        markCells();
        ctrl();
        EXPECT_EQ(f->Cell(3, 4).MoveMark, gun ? 0 : 1);
        EXPECT_EQ(f->Cell(12, 9).AttackMark, gun ? 0 : 1);
        bars.clear();
        BuildFighterDisplayList(*f);
        Tqo_PlainPic target;
        target.SetSize(800, 600);
        DrawFighterOverlays(*Jq(), *f, target);
        ASSERT_EQ(bars.size(), gun ? 1u : 0u);
        if (gun) {
            EXPECT_EQ(bars[0].b, 26);
        }

        if (gun) {
            // Ready: the art key arms the gun; Ctrl now leaves the marks.
            SetTickNow(now + 5001);
            f->Command.CommandEntryState = 1;
            FightKeyDown(*Jq(), platform::VK_CONTROL, false);
            FightKeyDown(*Jq(), 'S', false);
            FightKeyUp(*Jq(), platform::VK_CONTROL);
            ASSERT_EQ(own.StatusClock->Running, 1);
            markCells();
            ctrl();
            EXPECT_EQ(f->Cell(3, 4).MoveMark, 1);
            EXPECT_EQ(f->Cell(12, 9).AttackMark, 1);
        }
        Jq()->LeaveFightMode();
        client.Context().Battle().FreeBattle();
    }
    GunBarCalls = nullptr;
}

// The speed list that message 182/19 fills is the one the move animations read: the acting
// character's attribute 3004 sets the speed factor; a 256th entry is beyond the list's byte
// count and ends the message; the end of the battle empties the list.
TEST(MoveAnimationWires, TheSpeedListMessageSetsTheActingCharactersSpeedFactor) {
    TestClient client;
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    const auto entry = [](int32_t id, int attribute, int value) {
        ByteString e;
        for (int i = 0; i < 4; ++i) e.push_back(static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF));
        return e + ByteString{static_cast<char>(attribute & 0xFF), static_cast<char>(attribute >> 8),
                              static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    };
    const auto send = [&](const ByteString& p) { client.Context().Messages().Dispatch(client.Context(), 182, p); };
    send(ByteString(1, '\x13') + entry(7, 3001, 0) + entry(8, 3004, 50) + entry(7, 3004, 70));
    struct Case {
        int32_t attacker, asked, factor;
    };
    for (const Case& c : {Case{7, 7, 6}, Case{8, 8, 8}, Case{8, 7, 10}, Case{9, 9, 10}}) {
        catalogue.SpeedFactor = 3;
        catalogue.CurrentAttackerId = c.attacker;
        catalogue.SetMoveSpeedFactor(c.asked);
        EXPECT_EQ(catalogue.SpeedFactor, c.factor) << c.attacker << " asked for " << c.asked;
    }

    ByteString many(1, '\x13');
    for (int i = 0; i < 260; ++i) many += entry(100 + i, 3004, 0);
    const uint64_t dropped = client.Context().Messages().DroppedRecords();
    send(many);
    EXPECT_EQ(client.Context().Messages().DroppedRecords(), dropped + 1);
    EXPECT_EQ(catalogue.SpeedList.size(), 255u);

    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    Jq()->LeaveFightMode();
    EXPECT_TRUE(catalogue.SpeedList.empty());
    client.Context().Battle().FreeBattle();
}

std::string Le32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return s;
}

std::string Le16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// The battle messages reach the battle's rules: a life of 0 makes the fighter fall on
// either side, a side-1 fighter that moves takes its bound unit along, and a bound unit
// that leaves the war hands its place back to the own fighter.
TEST(BattleMessageWires, FallsAndBoundUnitsFollowTheMessages) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    LogLines log;
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->Side1Count = 3;
    f->ActiveSlots = 3;
    Human& own = f->S1(0);
    own.Present = 1;
    own.FighterId = own.CharId = 500;
    own.Life = 40;
    own.Hidden = 1;  // riding its bound unit
    Human& falling = f->S1(1);
    falling.Present = 1;
    falling.FighterId = falling.CharId = 777;
    falling.Life = 30;
    Human& mover = f->S1(2);
    mover.Present = 1;
    mover.FighterId = mover.CharId = 888;
    mover.Life = 30;
    mover.BoundIndex = 3;
    Human& npc = f->S2(2);
    npc.Present = 1;
    npc.CharId = 40001;
    npc.FighterId = 100240001;
    npc.Life = 50;
    Human& carried = f->S2(3);
    carried.Present = 1;
    carried.CharId = 38179;
    carried.FighterId = 100338179;
    Human& mount = f->S2(4);
    mount.Present = 1;
    mount.CharId = 38179;
    mount.FighterId = 100438179;
    mount.OwnerId = 500;
    mount.LinkedIndex = 0;
    mount.CellX = 14;
    mount.CellY = 15;
    own.BoundIndex = 4;

    client.Context().Messages().Dispatch(client.Context(), 169,
                                         Bytes({42}) + Le32(777) + Le32(0) + Le32(100240001) + Le32(0));
    EXPECT_EQ(falling.Fallen, 1);
    EXPECT_EQ(npc.Fallen, 1);
    EXPECT_EQ(npc.TargetIndex, -1);

    client.Context().Messages().Dispatch(client.Context(), 211, Le32(888) + Bytes({12, 9}));
    EXPECT_EQ((std::array<int, 2>{mover.CellX, mover.CellY}), (std::array<int, 2>{9, 12}));
    EXPECT_EQ((std::array<int, 2>{carried.CellX, carried.CellY}), (std::array<int, 2>{9, 12}));

    client.Context().Messages().Dispatch(client.Context(), 252, Bytes({30}) + Le32(100438179));
    EXPECT_EQ(mount.Present, 0);
    EXPECT_EQ(own.Hidden, 0);
    EXPECT_EQ(own.BoundIndex, -1);
    EXPECT_EQ((std::array<int, 2>{own.CellX, own.CellY}), (std::array<int, 2>{14, 15}));

    // The pick-up rule of war map 1739700 asks the own character's bags.
    ItemTableScope items(900);
    items.Add(58994, 20);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    f->FightKind = 14;
    f->WarMapId = 1739700;
    EXPECT_TRUE(CanPickUpBattleItem());
    ASSERT_TRUE(role.AppendItem(58994, 0, 1));
    EXPECT_FALSE(CanPickUpBattleItem());
    f->WarMapId = 1739701;
    EXPECT_TRUE(CanPickUpBattleItem());

    // Leaving the battle restarts the weather of the own map with the switch it had
    // before: on, on a map without weather, the weather stops.
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    scene.WeatherRestore = 1;
    SceneWeather() = std::make_unique<TB_WeatherManager>();
    // It also shows again the map screen's windows (the important notice among them).
    Tzil_ImportantMes notice;
    notice.Visible = false;
    ScopedGlobal<Tzil_ImportantMes*> noticeGlobal(ImportantMes(), &notice);
    Jq()->LeaveFightMode();
    EXPECT_TRUE(scene.WeatherOn);
    EXPECT_EQ(SceneWeather(), nullptr);
    EXPECT_TRUE(notice.Visible);
    EXPECT_EQ(log.Count("map-screen windows"), 0);
    for (const char* op : {"MarkFighterFallen", "SyncBoundUnitToOwner", "ReleaseBoundUnit", "UpdateSceneWeather"})
        EXPECT_EQ(log.Count(op), 0) << op;
    client.Context().Battle().FreeBattle();
}

// The server events' unit messages reach the running battle's side-2 fighters: the first
// unit in use of the owner takes the status with its values, the unit of the id its value B.
TEST(BattleMessageWires, EventUnitMessagesReachTheSideTwoUnits) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->Side2Count = 3;
    f->S2(1).OwnerId = 777;  // not in use
    Human& unit = f->S2(2);
    unit.Present = 1;
    unit.FighterId = 100250001;
    unit.OwnerId = 777;
    const std::string status = Le32(777) + Bytes({3, 11, 0}) + Le32(700) + Bytes({13, 0});
    client.Context().Messages().Dispatch(client.Context(), 50, Bytes({79}) + status);
    client.Context().Messages().Dispatch(client.Context(), 50, Bytes({81}) + Le32(100250001) + Le32(650));
    const EventBattleUnit& values = FightServer(*f).Unit(2);
    EXPECT_EQ(values.Status[2], 1);
    EXPECT_EQ((std::array<uint32_t, 4>{values.A, values.B, values.C, values.LastDecrease}),
              (std::array<uint32_t, 4>{11, 650, 13, 50}));
    EXPECT_EQ(FightServer(*f).Unit(1).Status[2], 0);
    client.Context().Battle().FreeBattle();
}

// The kill panel of the kill-count maps shows what the server's event group reported: the
// roster's places as entries 1-8 (a player out of view keeps an empty name, which the
// panel skips) and the sect-battle money as the loot money.
TEST(BattleMessageWires, TheKillPanelShowsTheEventGroupsRosterAndMoney) {
    TestClient client;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(777))->SetName("张三");
    // The roster names the characters in view.
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(777);
    men.Find(777)->SetName("张三");
    ResetEventRoleValues();
    client.Context().Messages().Dispatch(client.Context(), 50, Bytes({38}) + Le32(777) + Le16(7) + Le32(888) + Le16(2));
    client.Context().Messages().Dispatch(client.Context(), 50, Bytes({39}) + Le16(1500));
    const OwnKillList kills = OwnKills();
    EXPECT_EQ(kills.Entries[1].Name, ByteString("张三"));
    EXPECT_EQ(kills.Entries[1].Kills, 7);
    EXPECT_TRUE(kills.Entries[2].Name.empty());
    EXPECT_EQ(kills.Entries[2].Kills, 2);
    EXPECT_TRUE(kills.Entries[3].Name.empty());
    EXPECT_EQ(kills.LootMoney, 1500u);
    // A newer report of a listed player changes only its count.
    client.Context().Messages().Dispatch(client.Context(), 50, Bytes({38}) + Le32(777) + Le16(9));
    EXPECT_EQ(OwnKills().Entries[1].Kills, 9);
    ResetEventRoleValues();
}

// An attacker carrying only the siege ram is asked the way in; the ram's line lands the
// character on the siege map and asks for the action with the way (1) in its last value.
TEST(SiegeEntryWires, TheWarEntryQuestionEntersTheSiegeMap) {
    TestClient client;
    // The jump goes through the stage controller, made before the capture (it frees the
    // message builder it finds at its end).
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    SentCapture sent;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.EquipSlots[1].ItemId = static_cast<int16_t>(48038);
    EnterHqWar(9607, HqWarEntry::Attacker);
    ASSERT_NE(QueryPopup(), nullptr);
    EXPECT_EQ(QueryPopup()->Kind, 12);
    EXPECT_TRUE(sent.Drain().empty());
    Tuvo_Pop_5& pop = *QueryPopup();
    pop.MouseDown(0, pop.Left + 20, pop.Top + 42 + 25 + 2);
    const std::vector<ByteString> got = sent.Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].substr(0, 1) + got[0].substr(5, 2), Bytes({8}) + Le32(9607).substr(0, 2)) << "the jump";
    EXPECT_EQ(got[1].substr(0, 15), Bytes({48}) + Le32(0) + Bytes({1, 2, 1, 5, 0, 5}) + Le32(9607));
    EXPECT_EQ(got[1].substr(19, 4), Bytes({0, 0, 1, 0}));
    EXPECT_NE(QueryPopup(), nullptr) << "the question stays";
    QueryPopup()->Close();
}

// The guard's lines reach the landing through the link the client installs: each way into
// the headquarters war and the two campaign options jump to their map and ask for the
// action with their option bytes and map value.
TEST(SiegeEntryWires, TheGuardsWaysInJumpAndAskForTheirAction) {
    TestClient client;
    // The jump goes through the stage controller, made before the capture (it frees the
    // message builder it finds at its end).
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    SentCapture sent;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    struct Case {
        const char* what;
        std::function<void(SiegeEntryLinks&)> enter;
        int32_t map, mapValue;
        std::vector<int> options;
    };
    using Side = SiegeEntryLinks::Side;
    const std::vector<Case> cases = {
        {"attacker without a war token", [](SiegeEntryLinks& l) { l.JoinSiege(9607, Side::Attack); }, 9607, 9607, {1, 2, 1, 5, 0, 5}},
        {"defender", [](SiegeEntryLinks& l) { l.JoinSiege(9607, Side::Defence); }, 9607, 9607, {1, 1, 1, 5, 0, 5}},
        {"watcher", [](SiegeEntryLinks& l) { l.JoinSiege(9607, Side::Watch); }, 9607, 9607, {1, 1, 1, 5, 0, 6}},
        {"campaign", [](SiegeEntryLinks& l) { l.EnterCampaign(false); }, 6111, 611100, {1, 1, 1, 7, 0, 8}},
        {"campaign, second option", [](SiegeEntryLinks& l) { l.EnterCampaign(true); }, 6111, 611100, {1, 1, 1, 7, 0, 6}},
    };
    for (const Case& c : cases) {
        sent.Clear();
        c.enter(SiegeEntrySlot().Get());
        const std::vector<ByteString> got = sent.Drain();
        ASSERT_EQ(got.size(), 2u) << c.what;
        EXPECT_EQ(got[0].substr(0, 1) + got[0].substr(5, 2), Bytes({8}) + Le32(c.map).substr(0, 2)) << c.what;
        std::string action = Bytes({48}) + Le32(0);
        for (int o : c.options) action += Bytes({o});
        EXPECT_EQ(got[1].substr(0, 15), action + Le32(c.mapValue)) << c.what;
    }
}

// The full record of the own character gives the own avatar the bodyguard of a carried
// mercenary item: the active mercenary's id and name.
TEST(OwnCharacterWires, AMercenaryItemGivesTheAvatarTheActiveMercenaryAsBodyguard) {
    TestClient client;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(9);
    men.OwnAvatarId = 9;
    Tqo_Man& own = *men.GetMan(0);
    Tqo_Role role;
    OwnAvatarLink link;
    role.SetAvatarLink(&link);
    RoleCompanions& companions = OwnCompanions();
    const RoleCompanions savedCompanions = companions;
    companions.ActiveMercenary = 3;
    companions.Mercenaries[3].Id = 41777;
    companions.Mercenaries[3].Name = "Guard";
    // No items, nine empty equipment slots, an attribute block of zeros.
    const std::string record(2 + 9 * 5 + 901, '\0');
    role.ReadFullRecord(record);
    EXPECT_EQ(own.Bodyguard, nullptr) << "no mercenary item";
    TRoleItem& item = role.Bag(3).Places[static_cast<size_t>(role.Bag(3).Length++)];
    item.ItemId = static_cast<int16_t>(43002);
    item.Durability = 1;
    item.Present = 1;
    role.ReadFullRecord(record);
    ASSERT_NE(own.Bodyguard, nullptr);
    EXPECT_EQ(own.Bodyguard->Kind, 41777);
    EXPECT_EQ(own.Bodyguard->Name, "Guard");
    role.SetAvatarLink(nullptr);
    // The program's companions are shared by every test: the harbour's boarding check
    // reads the active mercenary.
    companions = savedCompanions;
}


// A map change (code 8) frees every character and makes the own avatar anew: it comes
// back with the equipment the own character wears, its figures and its reputation, the
// active mercenary as its bodyguard (with the mercenary's name) and its move animation.
TEST(OwnCharacterWires, TheAvatarOfAMapChangeWearsTheOwnEquipmentAndKeepsItsFollowers) {
    TestClient client;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    OwnAvatarLink link;
    role.SetAvatarLink(&link);
    role.CharacterId = 9;
    men.AddMan(9);
    men.OwnAvatarId = 9;
    RoleCompanions& companions = OwnCompanions();
    const RoleCompanions savedCompanions = companions;
    companions.ActiveMercenary = 3;
    companions.Mercenaries[3].Id = 41777;
    companions.Mercenaries[3].Name = "Guard";
    // The whole record: no bag items, a weapon in slot 6 and a hat in slot 1, the
    // mercenary item in bag 3, the attribute block with figures 2 and 130.
    std::string record(2, '\0');
    const auto put16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    for (int slot = 1; slot <= 9; ++slot) {
        const uint16_t id = slot == 6 ? 3002 : slot == 1 ? 3101 : 0;
        put16(record, id);
        put16(record, 7);
        record.push_back(static_cast<char>(id ? 50 : 0));
    }
    std::string block(901, '\0');
    block[516] = 2;
    block[517] = static_cast<char>(130);
    record += block;
    role.ReadFullRecord(record);
    TRoleItem& item = role.Bag(3).Places[static_cast<size_t>(role.Bag(3).Length++)];
    item.ItemId = static_cast<int16_t>(43002);
    item.Durability = 1;
    item.Present = 1;
    role.ReadFullRecord(record);
    Tqo_Man* before = men.OwnAvatar();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before->Bodyguard, nullptr);
    before->SetMoveAnimation(4, -6, 1203, 2, 500, 3000);

    ByteString enter;
    for (uint16_t v : {uint16_t{9001}, uint16_t{300}, uint16_t{200}}) put16(enter, v);
    enter.push_back(static_cast<char>(6));
    client.Context().Messages().Dispatch(client.Context(), 8, enter);

    const Tqo_Man* own = men.OwnAvatar();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->X, 300);
    EXPECT_EQ(own->Y, 200);
    EXPECT_EQ(own->WornItems[0].ItemId, 3101);  // slot 1
    EXPECT_EQ(own->WornItems[2].ItemId, 3002);  // slot 6
    EXPECT_EQ(own->WornItems[2].WordValue, 7);
    EXPECT_EQ(own->GetBaseFigure(), 2);
    EXPECT_EQ(own->GetFigure(), 130);
    EXPECT_EQ(own->DisplayValue, 100);
    ASSERT_NE(own->Bodyguard, nullptr);
    EXPECT_EQ(own->Bodyguard->Kind, 41777);
    EXPECT_EQ(own->Bodyguard->Name, "Guard");
    EXPECT_EQ(own->MoveAnimId, 1203);
    EXPECT_EQ(own->MoveAnimLength, 3000);
    companions = savedCompanions;
    role.SetAvatarLink(nullptr);
}

// Entering the stable map 8119 (code 8) on horseback takes the ridden horse along: the new
// avatar sits on a horse of the same kind, name and stamina; without riding it stays.
TEST(OwnCharacterWires, ARiddenHorseComesAlongIntoTheStableMap) {
    TestClient client;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = 9;
    const auto enter = [&](uint16_t map) {
        ByteString p;
        for (uint16_t v : {map, uint16_t{400}, uint16_t{300}}) {
            p.push_back(static_cast<char>(v & 0xFF));
            p.push_back(static_cast<char>(v >> 8));
        }
        p.push_back(static_cast<char>(4));
        client.Context().Messages().Dispatch(client.Context(), 8, p);
    };
    for (const bool riding : {true, false}) {
        men.AddMan(9);
        men.OwnAvatarId = 9;
        Tqo_Man& own = *men.OwnAvatar();
        own.MountHorse(3);
        own.Horse->Name = "Red";
        own.Horse->Stamina = 70;
        own.Horse->MaxStamina = 90;
        own.Riding = riding ? 1 : 0;
        enter(8119);
        const Tqo_Man* after = men.OwnAvatar();
        ASSERT_NE(after, nullptr);
        if (!riding) {
            EXPECT_EQ(after->Horse, nullptr);
            continue;
        }
        ASSERT_NE(after->Horse, nullptr);
        EXPECT_EQ(after->Horse->Kind, 3);
        EXPECT_EQ(after->Horse->Name, "Red");
        EXPECT_EQ(after->Horse->Stamina, 70);
        EXPECT_EQ(after->Horse->MaxStamina, 90);
        EXPECT_EQ(after->Riding, 1);
        EXPECT_EQ(men.HorseCarry.Carry, 0);
        men.ClearForMapChange();
    }
}

// Using up an item of kind 27 (code 11) starts its aura on the own avatar, with the
// item's kind and length; another kind starts none.
TEST(OwnCharacterWires, AnAuraItemUsedUpStartsItsAuraOnTheAvatar) {
    TestClient client;
    ItemTableScope items(29000);
    items.Add(37002, 27, "aura pill");
    items.Add(40001, 12, "other pill");
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    men.AddMan(9);
    men.OwnAvatarId = 9;
    SetTickNow(50000);
    const auto used = [&](uint16_t id) {
        client.Context().Messages().Dispatch(
            client.Context(), 11, Bytes({id & 0xFF, id >> 8, 0, 0, 0, 0}));
    };
    used(40001);
    EXPECT_EQ(men.OwnAvatar()->AuraKind, 0);
    used(37002);
    EXPECT_EQ(men.OwnAvatar()->AuraKind, 1);
    EXPECT_EQ(men.OwnAvatar()->AuraLength, 900000);
    EXPECT_EQ(men.OwnAvatar()->AuraStart, 50000u);
    ClearTickNow();
}

// The nearby say goes to the characters of the frame's draw list: two characters the
// server reports (code 2), one in view and one far off, and the world service answers
// the one in view, never the own avatar.
TEST(WorldWires, TheNearbyIdsAreTheCharactersTheFrameDraws) {
    TestClient client;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal(MapCtrl(), &camera);
    Tqo_Man& own = *men.GetMan(men.AddMan(9));
    men.OwnAvatarId = 9;
    own.MapId = 9001;
    own.PlaceAt(300, 300, 4);
    EXPECT_TRUE(client.Context().World().NearbyIds().empty());
    // "<code> <hex>" of the peer's record builder.
    const std::string line = RunPeerTool("world_records.py", "appears 9001 20:320:300:Ann:2 21:3000:3000:Far:2");
    ASSERT_EQ(line.substr(0, 2), "2 ");
    ByteString payload;
    for (size_t i = 2; i + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])); i += 2)
        payload.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
    client.Context().Messages().Dispatch(client.Context(), 2, payload);
    ASSERT_NE(men.Find(20), nullptr);
    ASSERT_NE(men.Find(21), nullptr);
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    camera.DrawMapObjects(frame);
    EXPECT_EQ(client.Context().World().NearbyIds(), std::vector<int32_t>{20});
}

// The control bar's info line and chat line read the own avatar: its name from the entry
// block, its coordinates from where it stands now (walking moves them).
TEST(OwnCharacterWires, TheControlBarShowsTheAvatarsNameAndWhereItStands) {
    TestClient client;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.IndexOrAdd(9);
    men.AddMan(9);
    men.OwnAvatarId = 9;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    OwnAvatarLink link;
    role.SetAvatarLink(&link);
    std::string block(50, '\0');
    block[4] = 4;
    block.replace(5, 4, "demo");
    const auto put16 = [&](size_t at, uint16_t v) {
        block[at] = static_cast<char>(v & 0xFF);
        block[at + 1] = static_cast<char>(v >> 8);
    };
    put16(38, 9001);
    put16(42, 1234);
    put16(46, 567);
    client.Context().OwnCharacter().ApplyEnterInfo(block);
    OwnCharacterService::HudValues v = client.Context().OwnCharacter().Hud();
    EXPECT_EQ(v.name, ByteString("demo"));
    EXPECT_EQ(v.mapX, 1234);
    EXPECT_EQ(v.mapY, 567);
    men.GetMan(0)->SetX(1240);
    men.GetMan(0)->SetY(575);
    v = client.Context().OwnCharacter().Hud();
    EXPECT_EQ(v.mapX, 1240);
    EXPECT_EQ(v.mapY, 575);
    role.SetAvatarLink(nullptr);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// An item used in a battle becomes the local fighter's command through the battle
// service: a hidden weapon is aimed as command 4, a refused use (the fighter not ready)
// changes nothing; the bodyguard item is marked once and noted the second time; a moving
// local fighter gives its formation up.
TEST(BattleItemWires, ItemsBecomeTheLocalFightersCommandAndTheBodyguardIsCalledOnce) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    // The martial-arts catalogue exists from the start (empty here).
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    LogLines log;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    ItemTableScope items(900);
    items.Add(16030, 6).BattleParam = 1;
    KindUseWorld& world = client.Context().Module<SkillsModule>().KindUse();
    EXPECT_FALSE(world.BattleUseItem(KindUseEntry{3, 0, 16030, 7, 2}));  // no battle
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->GridSize = 20;
    Human& own = f->S1(0);
    own.Present = 1;
    own.CellX = own.CellY = 10;
    own.Gauge = 42;
    EXPECT_FALSE(world.BattleUseItem(KindUseEntry{3, 0, 16030, 7, 2}));
    EXPECT_EQ(own.UseItemId, 0);
    own.Gauge = 43;
    EXPECT_TRUE(world.BattleUseItem(KindUseEntry{3, 0, 16030, 7, 2}));
    EXPECT_EQ((std::array<int, 5>{own.UseItemId, own.UseItemArg, own.UseItemByte, own.UseItemClass, own.UseItemCount}),
              (std::array<int, 5>{16030, 7, 2, 6, 1}));
    EXPECT_EQ(f->Command.PendingCommand, 4);
    EXPECT_EQ(own.ArtId, 801401);
    EXPECT_GE(own.AttackRange, 3);
    EXPECT_EQ(own.ActionArea, 1);

    world.MarkSummon(48005);
    EXPECT_EQ(f->BodyguardCalled, 1);
    EXPECT_TRUE(notes.notes.empty());
    world.MarkSummon(48005);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"贴身护卫己经被召唤"});
    world.MarkSummon(48007);
    EXPECT_EQ(f->StartMarkFrame, 1);

    // Moving gives the laid-out formation up and reports it (236).
    SentCapture sent;
    own.FormationValue = 7;
    OrderLocalMove(*f, 11, 10);
    EXPECT_EQ(own.FormationValue, 0);
    for (const char* op : {"TJq_Fight.UseItem", "MarkSummon", "DropLocalFormation"}) EXPECT_EQ(log.Count(op), 0) << op;
    client.Context().Battle().FreeBattle();
}

// The per-role settings' music switch plays the music kind of the own map, which the
// scene controller gives from the map: the quiz and town maps 1300, 2800 and 3300 kind 2,
// the sea zone 9801-9899 kind 3, no scene none.
TEST(SceneWires, TheMusicKindOfTheOwnMapIsTheScenesAnswer) {
    TestClient client;
    ScopedGlobal<Tqo_SceneCtrl*> noScene(SceneCtrl(), nullptr);
    EXPECT_EQ(client.Context().Scene().MusicKindOfOwnMap(), 0);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    for (const auto& [map, kind] : {std::pair{1300, 2}, std::pair{2800, 2}, std::pair{3300, 2}, std::pair{9850, 3}}) {
        scene.CurrentMapId = map;
        EXPECT_EQ(client.Context().Scene().MusicKindOfOwnMap(), kind) << map;
    }
    // Switching the music on keeps the kind it plays in the scene controller, which a map
    // of the same kind then does not start again.
    Tqo_GameSet settings;
    scene.MusicKind = 0;
    settings.SetMusic(true);
    EXPECT_EQ(scene.MusicKind, 3);
}

// An aimed item's art goes out at the own basic skill of its kind: a hidden weapon (item
// class 6) at the hidden-weapon skill (8015), a poison (class 32) at the poison skill
// (8009), a medicine (class 18) at the medicine skill (8010).
TEST(BattleItemWires, AnAimedItemsArtGoesOutAtTheOwnSkillOfItsKind) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    Tqo_Role role;
    role.Skills[14].Level = 37;
    role.Skills[8].Level = 52;
    role.Skills[9].Level = 61;
    ScopedGlobal<Tqo_Role*> roleHere(OwnRole(), &role);
    ItemTableScope items(900);
    items.Add(16030, 6);
    items.Add(16040, 32);
    items.Add(16050, 18);
    KindUseWorld& world = client.Context().Module<SkillsModule>().KindUse();
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    f->GridSize = 20;
    Human& own = f->S1(0);
    own.Present = 1;
    own.CellX = own.CellY = 10;
    const struct {
        uint16_t item;
        uint8_t command;
        int32_t art, power;
    } cases[] = {{16030, 4, 801401, 37}, {16040, 5, 800901, 52}, {16050, 6, 801001, 61}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        f->Command.PendingCommand = 0;
        own.Gauge = 43;
        ASSERT_TRUE(world.BattleUseItem(KindUseEntry{3, 0, c.item, 7, 2}));
        EXPECT_EQ(f->Command.PendingCommand, c.command);
        EXPECT_EQ(own.ArtId, c.art);
        EXPECT_EQ(own.ArtPower, c.power);
    }
    client.Context().Battle().FreeBattle();
}

// The quick point spending the item use begins is the command panel's, which the study
// window reads and the server's 184/170 and 184/171 end and count down; the doubling is
// the advanced-skill record's; a fireworks item starts the map's display.
TEST(KindUseWires, QuickPointsDoublingAndFireworksReachTheirOwners) {
    TestClient client;
    LogLines log;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    ItemTableScope items(900);
    items.Add(63555, 18);
    items.Add(28176, 21);
    items.Add(58258, 21);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.StudyPoints = 1000;
    ASSERT_TRUE(role.AppendItem(63555, 0, 1));
    ASSERT_TRUE(role.AppendItem(28176, 0, 1));
    ASSERT_TRUE(role.AppendItem(58258, 0, 1));
    Tqo_MapCtrl map;
    ScopedGlobal<Tqo_MapCtrl*> mapGlobal(MapCtrl(), &map);
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal(GameCursor(), &cursor);
    StudyPanel() = StudyPanelState{};
    SentCapture sent;

    client.Context().ItemUse().UseItemByKind(3, 0);
    EXPECT_TRUE(StudyPanel().QuickSpending);
    EXPECT_EQ(StudyPanel().SpendingRate, 2500);
    EXPECT_EQ(StudyPanel().QuickSpendItem, 63555);
    EXPECT_NE(StudyPanel().QuickSpendStart, 0u);
    notes.notes.clear();
    client.Context().ItemUse().UseItemByKind(3, 0);  // still running
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"药效尚未消除 无法使用此物品"});

    client.Context().Messages().Dispatch(client.Context(), 184, Bytes({171}));
    EXPECT_NE(StudyPanel().CountdownStart, 0u);
    EXPECT_EQ(cursor.CursorNumber, 11);
    EXPECT_TRUE(cursor.ActionMode);
    client.Context().Messages().Dispatch(client.Context(), 184, Bytes({170}));
    EXPECT_FALSE(StudyPanel().QuickSpending);

    client.Context().ItemUse().UseItemByKind(3, 1);
    ASSERT_NE(HighLevelSkill(), nullptr);
    EXPECT_EQ(HighLevelSkill()->DoublingKind, 1);
    notes.notes.clear();
    client.Context().Messages().Dispatch(client.Context(), 190, Bytes({26}));  // the doubling ended
    EXPECT_EQ(HighLevelSkill()->DoublingKind, 0);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"你的熟练度加倍加成状态 已经结束了"});
    client.Context().ItemUse().UseItemByKind(3, 2);
    EXPECT_EQ(map.FireworksActive, 1);
    EXPECT_EQ(map.ShowCounter, 70);
    for (const char* op : {"EndQuickPointState", "quick point-spend state"}) EXPECT_EQ(log.Count(op), 0) << op;
}

// The server's answers about the lifelong NPC sect keep the membership that the
// lifetime-member manuals ask for.
TEST(OwnCharacterWires, TheLifelongSectMembershipFollowsTheServer) {
    TestClient client;
    LogLines log;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    auto dispatch = [&](std::initializer_list<int> payload) {
        client.Context().Messages().Dispatch(client.Context(), 190, Bytes(payload));
    };
    LifelongSect() = LifelongSectState{};
    dispatch({20, 2});
    EXPECT_EQ(LifelongSect().Member, 0);
    dispatch({20, 1});
    EXPECT_EQ(LifelongSect().Member, 1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"设定终身NPC门派失败", "设定终身NPC门派成功"}));
    dispatch({52});
    EXPECT_EQ(LifelongSect().Member, 0);
    dispatch({21});
    EXPECT_EQ(LifelongSect().Member, 1);
}

// A pill taken with an art in a battle starts the own character's pill timer once.
TEST(BattleItemWires, APillSentWithAnArtStartsItsTimerOnce) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    TJq_Fight* f = EnterBattle(client);
    ASSERT_NE(f, nullptr);
    Human& own = f->S1(0);
    own.Present = 1;
    own.ArtId = 801001;
    SentCapture sent;
    ArtTimes() = ArtAttackTimes{};
    own.UseItemId = 28202;
    SendFightCommand(215, 0, 0);
    EXPECT_TRUE(role.PillTimers[0].Active);
    EXPECT_EQ(role.PillTimers[0].Duration, 1200);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"「煞气不减丹」药效开始"});
    ArtTimes() = ArtAttackTimes{};
    own.UseItemId = 28202;
    SendFightCommand(215, 0, 0);  // the timer runs: not started again
    EXPECT_EQ(notes.notes.size(), 1u);
    client.Context().Battle().FreeBattle();
}

// The own character's tool click and a child's plot work reach the map work through the
// world's work place, which the scene installs over the housing module's work zone.
TEST(MapWorkWires, AToolClickAndAChildsPlotReachTheWorkZone) {
    TestClient client;
    SentCapture sent;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    role.Jing = 100;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(7);
    men.OwnAvatarId = 7;
    men.Find(7)->SetMapId(1001);
    TRud_Draw ground;
    ScopedGlobal<TRud_Draw*> groundGlobal(RudDraw(), &ground);
    ground.PickedKind = 1;  // a tree under the mouse
    ASSERT_TRUE(TheWorkPlace().StartWorkAt(7600, 2800, 9, 3, 45010));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"砍树..."});
    std::vector<ByteString> got = sent.Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][0], 90);
    EXPECT_EQ(got[0].substr(5, 3), Bytes({1, 1, 1}));  // start, chopping, spot 1
    EXPECT_EQ(TheWorkPlace().FindWorkSpotAt(600, 600, 1), -1);

    // Another player's child sows plot 4, which starts growing and shows its stages.
    const TRud_Work& work = client.Context().Module<HousingModule>().Work();
    TMav_ChildMan child;
    child.Id = 30000077;
    child.Plot = 4;
    child.SeedItem = 44201;
    SetTickNow(100000);
    child.StartFarmWork();
    EXPECT_EQ(work.Plots[4].Owner, 30000077);
    EXPECT_EQ(work.Plots[4].Seed, 44201);
    EXPECT_EQ(work.Plots[4].Stage, 1);
    SetTickNow(103201);
    child.FarmWorkTick();
    EXPECT_EQ(work.Plots[4].GrowthTime, 1u);
    SetTickNow(106402);
    child.FarmWorkTick();
    EXPECT_EQ(work.Plots[4].Stage, 2);
    ClearTickNow();
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The daily-login window opens from the session values unless the server turned the
// reward off or gave it no value, and from the command panel's 8016.
TEST(DailyLoginWires, TheSessionValuesAndTheCommandOpenTheWindow) {
    TestClient client;
    ClientContext& c = client.Context();
    auto sessionValues = [&] { c.Messages().Dispatch(c, 20, Bytes({4, 0, 0, 0, 0, 0, 0, 0, 0})); };
    auto closeWindow = [&] {
        if (Day_Login() != nullptr) Day_Login()->Close();
        ASSERT_EQ(Day_Login(), nullptr);
    };
    sessionValues();
    EXPECT_EQ(Day_Login(), nullptr);  // no reward value yet
    ASSERT_TRUE(c.StageFlags().SetEntry(2, 5, 1));
    sessionValues();
    ASSERT_NE(Day_Login(), nullptr);
    EXPECT_TRUE(Day_Login()->Visible);
    // The rewards at the window's foot are the pets' order cells.
    std::vector<int32_t> rewards;
    for (Tqo_GrBasic* child : Day_Login()->Children)
        if (const auto* cell = dynamic_cast<const Tqo_OrderImage*>(child)) rewards.push_back(cell->ItemId);
    EXPECT_EQ(rewards, (std::vector<int32_t>{37435, 37473, 37474}));
    closeWindow();
    c.StageFlags().SetServerFlag(10, true);
    sessionValues();
    EXPECT_EQ(Day_Login(), nullptr);
    ExecuteCommand(c, 8016);
    EXPECT_NE(Day_Login(), nullptr);
    closeWindow();
}

// The command panel's exchange menu opens the item exchange, modal.
TEST(ItemExchangeWires, TheExchangeMenuCommandOpensTheWindow) {
    TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    ExecuteCommand(client.Context(), 8017);
    ASSERT_NE(ItemExchangeWindow(), nullptr);
    EXPECT_TRUE(ItemExchangeWindow()->Visible);
    EXPECT_EQ(handler.ModalWindow, ItemExchangeWindow());
    ItemExchangeWindow()->Close();
    handler.ProcessQueues();
    EXPECT_EQ(ItemExchangeWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The world map opened on a field map of a region gives way to the region map, which
// places the own character, takes the server's reported characters as they come and goes
// when the world map is put away.
TEST_F(BuiltClientWithUi, TheWorldMapGivesWayToTheRegionMapOnItsFieldMaps) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    scene.SceneMode = 1;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(7);
    men.OwnAvatarId = 7;
    men.Find(7)->SetMapId(1305);
    men.Find(7)->SetX(800);
    men.Find(7)->SetY(400);
    TRud_MapForm map;
    ScopedGlobal<TRud_MapForm*> mapGlobal{MapForm(), &map};
    MenuHandler()->AddForm(&map);
    map.SetVisible(true);
    map.Draw(*MenuHandler());
    EXPECT_EQ(map.DetailState, 2);
    EXPECT_FALSE(map.LastFrame().drawn);
    ASSERT_NE(LixMapForm(), nullptr);
    TLix_MapForm& region = *LixMapForm();
    EXPECT_TRUE(region.Visible);
    EXPECT_EQ(region.Own, (RegionPoint{141, 125}));  // 42.5 goes to the even 42
    EXPECT_EQ(region.PictureWidth, 1374);
    EXPECT_EQ(region.ViewLeft, 0);  // centred, then held inside the picture
    // Reported characters: one on this region, one on another region, one on a town map
    // the region map leaves to the world map.
    client_.Context().Messages().Dispatch(client_.Context(), 149,
                                          Bytes({0x16, 5, 0, 0, 0, 0, 0xF1, 0xA, 0, 0, 0, 0, 0x33, 5, 0, 0, 0, 0}));
    EXPECT_EQ(region.Members[0], (RegionPoint{28, 259}));
    EXPECT_EQ(region.Members[1], RegionPoint{});
    EXPECT_EQ(region.Members[2], RegionPoint{});
    map.SetVisible(false);
    map.Draw(*MenuHandler());
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(region.Visible);
    EXPECT_EQ(map.DetailState, 0);
    // On a tile map the world map draws itself.
    scene.SceneMode = 0;
    map.SetVisible(true);
    map.Draw(*MenuHandler());
    EXPECT_EQ(map.DetailState, 1);
    EXPECT_FALSE(region.Visible);
    MenuHandler()->RemoveForm(&map);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The zodiac event: the server's draw announcement spins the band, reveals the sign with
// the prize the server marked, and the band goes three seconds later; the choice window
// that the map service opens sends the guess and closes itself a moment later.
TEST_F(BuiltClientWithUi, TheZodiacDrawAndTheGuess) {
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(5000);
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(7);
    men.OwnAvatarId = 7;
    auto contest = [&](std::initializer_list<int> payload) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, Bytes(payload));
    };
    contest({212, 2, 13});
    EXPECT_EQ(Lix_BallForm(), nullptr);
    contest({212, 3});
    EXPECT_EQ(men.OwnAvatar()->Extras->ZodiacPrizeMark, 1);
    contest({212, 2, 5});
    ASSERT_NE(Lix_BallForm(), nullptr);
    TLix_BallForm& band = *Lix_BallForm();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(band.Visible);
    EXPECT_TRUE(band.Spinning);
    ASSERT_TRUE(BurstWeather());
    EXPECT_EQ(BurstWeather()->WeatherKind, 10);
    EXPECT_EQ(notes.secondLines, std::vector<ByteString>{"元宵生肖猜猜乐开奖了！"});
    clock.AdvanceMs(3000);
    band.Draw(*MenuHandler());
    EXPECT_TRUE(band.Spinning);  // not more than 3,000 ms yet
    clock.AdvanceMs(1);
    band.Draw(*MenuHandler());
    EXPECT_FALSE(band.Spinning);
    EXPECT_EQ(band.ResultPicture, band.Pictures[5]);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"恭喜获得"});  // no item table here
    EXPECT_EQ(men.OwnAvatar()->Extras->ZodiacPrizeMark, 0);
    clock.AdvanceMs(3001);
    band.Draw(*MenuHandler());
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(band.Visible);
    EXPECT_FALSE(BurstWeather());

    // The guess: the map service opens the choice; OK with no sign chosen sends 0.
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute{Commute(), &sent.comm};
    NpcWindows().Open("games", "TLix_SelBallForm", NpcWindowCall{"ShowBalls", {}, {}, {}});
    ASSERT_NE(Lix_SelBallForm(), nullptr);
    TLix_SelBallForm* choice = Lix_SelBallForm();
    EXPECT_TRUE(choice->Visible);
    EXPECT_EQ(choice->Scroll->LastVisible, 7);
    choice->Submit();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Bytes({0x31, 0xC0, 0x01, 0})});
    clock.AdvanceMs(250);
    choice->Draw(*MenuHandler());
    EXPECT_EQ(Lix_SelBallForm(), choice);  // not more than 250 ms yet
    clock.AdvanceMs(1);
    choice->Draw(*MenuHandler());
    EXPECT_EQ(Lix_SelBallForm(), nullptr);
    MenuHandler()->ProcessQueues();
    // A row under the mouse becomes the chosen sign on a press.
    OpenZodiacChoice();
    choice = Lix_SelBallForm();
    MenuHandler()->SetMousePos(choice->Left + 100, choice->Top + 85 + 30 * 2 + 5);
    choice->Draw(*MenuHandler());
    EXPECT_EQ(choice->Hovered, 2);
    choice->MouseDown(0, 100, 100);
    choice->Submit();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Bytes({0x31, 0xC0, 0x01, 3})});
}

// The zodiac service of the map (kind 27, number 51): the choice opens only with 20,000
// money; its second form asks the server at once. With the show-draws option off a draw
// runs its timers all the same, tells the sign by a note only and goes after six seconds.
TEST_F(BuiltClientWithUi, TheZodiacServiceAndADrawWithTheShowOptionOff) {
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(5000);
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    const auto service = [&scene](int32_t form) {
        TRud_Effect& e = scene.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
        e.Kind = 27;
        e.Param = 51;
        e.Param2 = form;
        scene.RunEffect();
    };
    role.Money = 19999;
    service(1);
    EXPECT_EQ(Lix_SelBallForm(), nullptr);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"金钱不足"});
    role.Money = 20000;
    service(1);
    ASSERT_NE(Lix_SelBallForm(), nullptr);
    EXPECT_TRUE(Lix_SelBallForm()->Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, Lix_SelBallForm());
    Lix_SelBallForm()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Lix_SelBallForm(), nullptr);
    sent_.Clear();
    service(2);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({0x31, 0xC0, 0x02})});

    Tqo_GameSet settings;
    settings.ShowDrawsOption = 0;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    notes.notes.clear();
    client_.Context().Messages().Dispatch(client_.Context(), 169, Bytes({212, 2, 12}));
    ASSERT_NE(Lix_BallForm(), nullptr);
    TLix_BallForm& band = *Lix_BallForm();
    for (int i = 0; i < 400 && !band.Ending; ++i) {
        clock.AdvanceMs(20);
        MenuHandler()->ProcessQueues();
        MenuHandler()->DrawAll();
    }
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"元宵生肖猜猜乐:【『猪』事大吉】！"});
    EXPECT_FALSE(BurstWeather()) << "freed while the option is off";
    for (int i = 0; i < 400 && band.Visible; ++i) {
        clock.AdvanceMs(20);
        MenuHandler()->ProcessQueues();
        MenuHandler()->DrawAll();
    }
    EXPECT_FALSE(band.Visible);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// An own character of the test's, a stepped clock, the messages sent and the notes shown.
struct OwnCharacterAtHand {
    explicit OwnCharacterAtHand(TestClient& client) {
        clock.SetMs(7000);
        client.Context().messageLog.Set(&notes);
    }
    platform::ManualClock clock;
    platform::ScopedClock useClock{clock};
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute{Commute(), &sent.comm};
    NoteRecorder notes;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

// The system tab's auction look-up asks in the shared prompt's item look-up mode (with
// enough money) and its answer goes to the look-up: "0" ends the watch.
TEST_F(BuiltClientWithUi, TheAuctionLookUpCommandAsksInTheSharedPromptAndZeroEndsTheWatch) {
    OwnCharacterAtHand at(client_);
    at.role.Money = 9999;
    ExecuteCommand(client_.Context(), 8011);
    EXPECT_EQ(at.notes.notes, std::vector<ByteString>{"钱不够"});
    EXPECT_EQ(SharedTextPrompt(), nullptr);
    at.role.Money = 10000;
    ExecuteCommand(client_.Context(), 8011);
    ASSERT_NE(SharedTextPrompt(), nullptr);
    TMav_TextInputForm& prompt = *SharedTextPrompt();
    EXPECT_EQ(prompt.Mode, 4);
    EXPECT_EQ(prompt.CaptionText.substr(0, 14), "请输入要查询的");
    prompt.Editor->SetText(" 0 ");
    at.sent.Clear();
    prompt.Confirm();
    EXPECT_EQ(at.sent.Drain(), std::vector<ByteString>{B({148, 17, 0, 0})});
    MenuHandler()->ProcessQueues();
}

// The look-up prompt's answer names an item as typed: a name no item has and an item that
// may not be traded are refused with their notes and nothing goes out; a tradable item is
// watched (148/17 with its id) and its name goes to the top of the history file, once.
TEST_F(BuiltClientWithUi, TheAuctionLookUpWatchesATradableItemNamedInThePromptAndKeepsItsName) {
    OwnCharacterAtHand at(client_);
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    ItemTableScope items{29520};
    items.Add(11010, 1, "Sword");
    items.Add(23045, 10, "Token").TradeClass = 9;
    ScopedGlobal<uint16_t> count{ItemCount(), 29530};
    const struct {
        const char* typed;
        std::vector<ByteString> notes, sent;
    } cases[] = {
        {" Sword", {"无此物品"}, {}},
        {"Token", {"所查询的物品是不可拍卖的"}, {}},
        {"Sword", {}, {B({148, 17}) + Bytes({0x02, 0x2B})}},
        {"Sword", {}, {B({148, 17}) + Bytes({0x02, 0x2B})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        at.role.Money = 10000;
        ExecuteCommand(client_.Context(), 8011);
        ASSERT_NE(SharedTextPrompt(), nullptr);
        SharedTextPrompt()->Editor->SetText(c.typed);
        at.sent.Clear();
        at.notes.notes.clear();
        SharedTextPrompt()->Confirm();
        EXPECT_EQ(at.notes.notes, c.notes);
        EXPECT_EQ(at.sent.Drain(), c.sent);
        MenuHandler()->ProcessQueues();
    }
    EXPECT_EQ(platform::ReadWholeFile(dir.path() / "prlfile" / "LookUpItem.txt").value_or(""), "Sword\r\n");
}

// The name prompt that the logistics user list opens (after the portable logistics menu's
// line, pressed with the mouse through the menu handler, asked for it: 158/47) offers what
// the line chose: granting offers the friend list, revoking the names granted so far,
// without their free places.
TEST_F(BuiltClientWithUi, TheLogisticsNamePromptOffersFriendsToGrantAndUsersToRevoke) {
    OwnCharacterAtHand at(client_);
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks{hooks};
    Tqo_GameSet settings;
    settings.FriendNames = {"Fay", "Gus"};
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    const ByteString users = B(3) + "Ann" + B(2) + "Bo";
    const struct {
        int32_t line;
        const char* caption;
        std::vector<ByteString> offered;
    } cases[] = {
        {1, "请输入对方姓名(授权)", {"Fay", "Gus"}},
        {2, "请输入对方姓名(取消授权)", {"Ann", "Bo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetTickNow(TickNow() + 1001);
        ASSERT_TRUE(UseFeatureWindowItem(IdFamilyUse{3, 0, 58519, 0, 0, 0}));
        MenuHandler()->ProcessQueues();
        ASSERT_NE(VIExpress(), nullptr);
        ASSERT_TRUE(VIExpress()->Visible);
        at.sent.Clear();
        const int32_t x = VIExpress()->Left + 81, y = VIExpress()->Top + 100 + 28 * c.line + 6;
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(at.sent.Drain(), std::vector<ByteString>{Bytes({158, 47})});
        EXPECT_EQ(VIExpress(), nullptr);
        client_.Context().Messages().Dispatch(client_.Context(), 188, B(53) + users);
        ASSERT_NE(SharedTextPrompt(), nullptr);
        TMav_TextInputForm& prompt = *SharedTextPrompt();
        EXPECT_EQ(prompt.Mode, 6);
        EXPECT_EQ(prompt.CaptionText, ByteString(c.caption));
        EXPECT_EQ(prompt.LookUpList, c.offered);
        EXPECT_EQ(prompt.Pop->LineCount, static_cast<int32_t>(c.offered.size()));
        // A picked line is the answer that goes out.
        prompt.PickLine(1);
        prompt.Confirm();
        EXPECT_EQ(at.sent.Drain(), std::vector<ByteString>{Bytes({158, 43, c.line}) + c.offered[1]});
        MenuHandler()->ProcessQueues();
    }
}

// The portable logistics menu (item 58519) worked with the mouse through the menu
// handler: each line pressed sends its express request (158/42, 47, 47, 44, 40, 47) and
// closes the menu; a press beside the lines sends nothing and leaves it open.
TEST_F(BuiltClientWithUi, ThePortableLogisticsMenusLinesPressedWithTheMouseSendTheirRequests) {
    OwnCharacterAtHand at(client_);
    InGameStageHooks hooks;
    ScopedRoutingHooks useHooks{hooks};
    const auto press = [](int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
    };
    const std::pair<int32_t, int> lines[] = {{0, 42}, {1, 47}, {2, 47}, {3, 44}, {4, 40}, {5, 47}};
    for (const auto& [line, sub] : lines) {
        SCOPED_TRACE(line);
        SetTickNow(TickNow() + 1001);
        ASSERT_TRUE(UseFeatureWindowItem(IdFamilyUse{3, 0, 58519, 0, 0, 0}));
        MenuHandler()->ProcessQueues();
        ASSERT_NE(VIExpress(), nullptr);
        ASSERT_TRUE(VIExpress()->Visible);
        at.sent.Clear();
        const int32_t left = VIExpress()->Left, top = VIExpress()->Top;
        press(left + 40, top + 100 + 28 * line + 6);  // left of the line's text
        EXPECT_TRUE(at.sent.Drain().empty());
        ASSERT_NE(VIExpress(), nullptr);
        press(left + 81, top + 100 + 28 * line + 6);
        EXPECT_EQ(at.sent.Drain(), std::vector<ByteString>{Bytes({158, sub})});
        EXPECT_EQ(VIExpress(), nullptr);
    }
}

// Using one of the three reward-exchange items opens its list of rewards, each line a
// whole item name.
TEST_F(BuiltClientWithUi, TheRewardExchangeItemsOpenTheirListsOfRewards) {
    OwnCharacterAtHand at(client_);
    const struct {
        uint16_t item;
        uint8_t mode;
        std::vector<ByteString> lines;
    } cases[] = {
        {58006, 5, {"无敌落跑鞋1 + 克晕丸1", "铁甲丸10 + 狂暴丹10 + 蛇胆1", "霹雳弹1 + 迷宫记录仪1", "霹雳腰包1"}},
        {58116, 6, {"避晕药一瓶", "勇闯侠客岛-求救信号弹一枚+飞影马一匹", "葵花宝典-霹雳腰包"}},
        {58136, 7, {"腊八粥", "雪参玉蟾丸", "头极明符"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(UseFeatureWindowItem(IdFamilyUse{3, 0, c.item, 0, 0, 0}));
        ASSERT_NE(BonusWindow(), nullptr);
        EXPECT_EQ(BonusWindow()->Mode, c.mode);
        EXPECT_EQ(BonusWindow()->Lines, c.lines);
        BonusWindow()->Close();
        MenuHandler()->ProcessQueues();
    }
}

// A clicked reward line asks first; OK sends the exchange of the item's mode (152/100 to
// 102) with the line, which mode 6 counts from 3, and closes the window; Cancel sends
// nothing and keeps the window open for another choice.
TEST_F(BuiltClientWithUi, ARewardLineConfirmedSendsItsModesExchangeAndCancelKeepsTheWindow) {
    OwnCharacterAtHand at(client_);
    const struct {
        uint16_t item;
        int32_t line;
        ByteString question;
        ByteString sent;
    } cases[] = {
        {58006, 4, "确定要换『霹雳腰包1_(一经按下「确认」后,恕无法退换宝物)", Bytes({152, 100, 4})},
        {58116, 2, "确定要换『勇闯侠客岛-求救信号弹一枚+飞影马一匹_(一经按下「确认」后,恕无法退换宝物)",
         Bytes({152, 101, 4})},
        {58136, 1, "确定要换『腊八粥_(一经按下「确认」后,恕无法退换宝物)", Bytes({152, 102, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(UseFeatureWindowItem(IdFamilyUse{3, 0, c.item, 0, 0, 0}));
        ASSERT_NE(BonusWindow(), nullptr);
        TMav_Bonus& w = *BonusWindow();
        const auto clickLine = [&] { w.MouseDown(0, w.Left + 40, w.Top + 80 + 40 * (c.line - 1) + 5); };
        at.sent.Clear();
        clickLine();
        ASSERT_NE(OKCancelForm(), nullptr);
        EXPECT_EQ(OKCancelForm()->QuestionText, c.question);
        OKCancelForm()->Cancel();
        EXPECT_TRUE(at.sent.Drain().empty());
        ASSERT_EQ(BonusWindow(), &w);
        clickLine();
        OKCancelForm()->Ok();
        EXPECT_EQ(at.sent.Drain(), std::vector<ByteString>{c.sent});
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(BonusWindow(), nullptr);
    }
}

// A walk the stage reports on the race map goes out as the race position (155/45: from
// and to) and no move request; the same walk on another map sends the move request (6).
TEST_F(BuiltClientWithUi, OnTheRaceMapAWalkReportsTheRacePositionInPlaceOfTheMoveRequest) {
    // The stage controller goes first: it frees the connection and the sender in place when
    // it goes, which the capture below stands in for while the test runs.
    ScopedGlobal<Tqo_MsgSender*> noSender{MsgSender(), nullptr};
    auto stage = std::make_unique<Tqo_StageCtrl>();
    ScopedGlobal<StageSession*> session{CurrentSession(), stage.get()};
    OwnCharacterAtHand at(client_);
    constexpr int32_t kOwn = 6100;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_Man& own = *men.GetMan(men.AddMan(kOwn));
    own.X = 7000;
    own.Y = 2000;
    men.OwnAvatarId = kOwn;
    at.role.CharacterId = kOwn;
    OwnAvatarLink link;
    at.role.SetAvatarLink(&link);
    const struct {
        int32_t map;
        uint16_t toX;
        bool race;
    } cases[] = {{6457, 7100, true}, {1300, 7140, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        own.MapId = c.map;
        // Past the walk interval, so that the walk leaves at once.
        at.clock.AdvanceMs(1000);
        at.sent.Clear();
        stage->RequestMove(c.toX, 2050);
        const std::vector<ByteString> got = at.sent.Drain();
        ASSERT_EQ(got.size(), 1u);
        if (c.race) {
            ASSERT_EQ(got[0].size(), 10u);
            EXPECT_EQ(got[0].substr(0, 2), Bytes({155, 45}));
            EXPECT_EQ(got[0].substr(6), U16(c.toX) + U16(2050));
        } else {
            EXPECT_EQ(static_cast<uint8_t>(got[0][0]), 6);
        }
    }
    at.role.SetAvatarLink(nullptr);
}

// The race start (169/83) names the own course: on course 1 a walk from the course's first
// checkpoint (7392, 2352) reports the walk's and the avatar's positions and the checkpoint
// reached (155/44 with point 1), notes it and makes point 2 the next. A start byte that
// names no course (0, 5) leaves the race without checkpoints: the walk's report alone.
TEST_F(BuiltClientWithUi, TheRaceStartNamesTheCourseWhoseCheckpointsTheWalksReport) {
    // The race this test runs ends with it.
    OwnRaceState& race = OwnRace();
    ScopedGlobal<uint8_t> onMap{race.OnRaceMap, 0}, started{race.RaceStarted, 0}, track{race.RaceTrack, 0},
        next{race.RaceCheckpoint, 0};
    ScopedGlobal<Tqo_MsgSender*> noSender{MsgSender(), nullptr};
    auto stage = std::make_unique<Tqo_StageCtrl>();
    ScopedGlobal<StageSession*> session{CurrentSession(), stage.get()};
    OwnCharacterAtHand at(client_);
    constexpr int32_t kOwn = 6100;
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.GetMan(men.AddMan(kOwn));
    men.OwnAvatarId = kOwn;
    at.role.CharacterId = kOwn;
    OwnAvatarLink link;
    at.role.SetAvatarLink(&link);
    const struct {
        uint8_t startByte;
        bool checkpoint;
    } cases[] = {{1, true}, {0, false}, {5, false}};
    uint16_t toX = 7400;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.startByte));
        // Entering the race map makes the first checkpoint the next one.
        client_.Context().Messages().Dispatch(client_.Context(), 8, U16(6457) + U16(7392) + U16(2352) + Bytes({4}));
        Tqo_Man* own = men.OwnAvatar();
        ASSERT_NE(own, nullptr);
        own->MapId = 6457;
        own->X = 7392;
        own->Y = 2352;
        client_.Context().Messages().Dispatch(client_.Context(), 169, Bytes({83, c.startByte}));
        ASSERT_EQ(OwnRace().RaceStarted, 1);
        at.clock.AdvanceMs(1000);
        at.sent.Clear();
        at.notes.notes.clear();
        toX = static_cast<uint16_t>(toX + 10);
        stage->RequestMove(toX, 2360);
        const std::vector<ByteString> got = at.sent.Drain();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0].substr(0, 2), Bytes({155, 45}));
        if (c.checkpoint) {
            ASSERT_EQ(got.size(), 3u);
            EXPECT_EQ(got[1], Bytes({155, 45}) + U16(7392) + U16(2352) + U16(toX) + U16(2360));
            EXPECT_EQ(got[2], Bytes({155, 44}) + U16(1));
            EXPECT_EQ(at.notes.notes, std::vector<ByteString>{"请前往下一点"});
            EXPECT_EQ(OwnRace().RaceCheckpoint, 2);
        } else {
            EXPECT_EQ(got.size(), 1u);
            EXPECT_TRUE(at.notes.notes.empty());
            EXPECT_EQ(OwnRace().RaceCheckpoint, 1);
        }
    }
    at.role.SetAvatarLink(nullptr);
}

// The vehicle gate reads the cart or ferry that the own character rides: on a ferry (line
// 5) practice is refused, on a cart founding an organisation is, and the election is not.
TEST_F(BuiltClientWithUi, CommandsOnACartOrAFerryMeetTheVehicleGate) {
    OwnCharacterAtHand at(client_);
    const auto refusals = [&](uint16_t ride, int32_t command) {
        at.role.RideId = ride;
        at.notes.notes.clear();
        ExecuteCommand(client_.Context(), command);
        return at.notes.notes;
    };
    EXPECT_EQ(refusals(512, 3001), std::vector<ByteString>{"在渡轮上，不得执行本指令"});
    EXPECT_EQ(refusals(203, 5001), std::vector<ByteString>{"在马车上，不得执行本指令"});
    // The gates see the ride (the election passes the vehicle gate; on foot there is none);
    // the commands are not run here, so that no window they open outlives the test.
    struct AlwaysAllowed final : CommandRate {
        bool Allow() override { return true; }
    } rate;
    EXPECT_TRUE(CheckCommandGates(5000, GatherCommandGateState(client_.Context()), rate).run);
    at.role.RideId = 0;
    EXPECT_EQ(GatherCommandGateState(client_.Context()).vehicle, 0);
}

// The safe-trade command: refused in a contest, while the safe-trade switch is off and
// during a move to another server; otherwise cursor 6 waits for a character, and a click
// on nothing sends nothing.
TEST_F(BuiltClientWithUi, TheSafeTradeCommandArmsTheCharacterPickOnlyWithTheSwitchOn) {
    OwnCharacterAtHand at(client_);
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal{CurrentSession(), &session};
    Tqo_Cursor& cursor = *GameCursor();
    session.InMatch = 1;
    ExecuteCommand(client_.Context(), 8004);
    session.InMatch = 0;
    ExecuteCommand(client_.Context(), 8004);
    EXPECT_EQ(at.notes.notes, (std::vector<ByteString>{"比赛中无法使用本指令", "请先打开安全交易开关"}));
    EXPECT_FALSE(cursor.PickArmed);
    settings.Options[Tqo_GameSet::kSafeTradeOption] = 1;
    // While the server moves the character to another server (50/67 until 50/69) the
    // command does nothing.
    ScopedGlobal<ServerMoveState> move{ServerMove(), ServerMoveState{}};
    const auto event = [&](const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 50, payload); };
    event(B(67) + I32(5) + "127.0.0.2");
    ASSERT_TRUE(ServerMove().InputBlock);
    ExecuteCommand(client_.Context(), 8004);
    EXPECT_FALSE(cursor.PickArmed);
    event(B(69));
    ExecuteCommand(client_.Context(), 8004);
    EXPECT_EQ(cursor.CursorNumber, 6);
    ASSERT_TRUE(cursor.PickArmed);
    at.sent.Clear();
    cursor.PickArmed = false;
    cursor.PickClick(400, 300);
    EXPECT_TRUE(at.sent.Drain().empty());
    EXPECT_EQ(cursor.CursorNumber, 0) << "back to the arrow";
}

// After the third rebirth the practice command opens the choice of the arts trained by
// themselves: qualifying arts by group, the stored choice preselected, capped arts
// refused, the choice sent and stored, and the practice window opened on closing.
TEST_F(BuiltClientWithUi, AfterTheThirdRebirthThePracticeCommandOpensTheArtChoice) {
    OwnCharacterAtHand at(client_);
    SentCapture& sent = at.sent;
    NoteRecorder& notes = at.notes;
    Tqo_Role& role = at.role;
    const std::vector<std::pair<uint16_t, uint16_t>> arts{{5500, 341}, {5501, 342}, {5504, 500}, {4023, 138},
                                                          {3827, 270}, {4010, 400}};
    for (size_t i = 0; i < arts.size(); ++i) {
        role.MartialArts[i].ArtId = arts[i].first;
        role.MartialArts[i].Level = arts[i].second;
    }
    role.ThirdRebirthFlag = 1;
    ScopedGlobal<CommandPanelFields> panel{CommandPanel(), CommandPanelFields{}};
    CommandPanel().AutoPracticeArts = {0, 4023, 0};
    ExecuteCommand(client_.Context(), 3001);
    ASSERT_NE(ThreeTurnRoleWugon(), nullptr);
    TUvo_ThreeTurnRoleWugon& w = *ThreeTurnRoleWugon();
    auto artsOf = [&w](size_t g) {
        std::vector<uint16_t> ids;
        for (const auto& row : w.Groups[g]) ids.push_back(row.art);
        return ids;
    };
    EXPECT_EQ(artsOf(0), (std::vector<uint16_t>{5501, 5504}));  // 5500 below 342
    EXPECT_EQ(artsOf(1), std::vector<uint16_t>{4023});
    EXPECT_EQ(artsOf(2), (std::vector<uint16_t>{3827, 4010}));
    EXPECT_EQ(w.Chosen[1], 0);  // the stored choice
    auto press = [&w](int32_t group, int32_t row) {
        const int32_t lefts[3] = {20, 208, 396};
        MenuHandler()->SetMousePos(w.Left + lefts[group] + 5, w.Top + 70 + 20 * row + 5);
        w.MouseDown(0, 0, 0);
    };
    press(0, 1);  // level 500: at the cap
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"该武功等级已达上限.."});
    EXPECT_EQ(w.Chosen[0], TUvo_ThreeTurnRoleWugon::kNone);
    press(0, 0);
    EXPECT_EQ(w.Chosen[0], 0);
    press(1, 0);  // the chosen row again: none
    EXPECT_EQ(w.Chosen[1], TUvo_ThreeTurnRoleWugon::kNone);
    press(1, 0);
    w.Confirm();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Bytes({0x31, 0x5B, 0x7D, 0x15, 0xB7, 0x0F, 0, 0})});
    EXPECT_EQ(CommandPanel().AutoPracticeArts, (std::array<uint16_t, 3>{5501, 4023, 0}));
    EXPECT_EQ(CommandPanel().AutoPracticeStart, TickNow());
    EXPECT_NE(CommandPanel().AutoPracticeStart, 0u);
    EXPECT_EQ(ThreeTurnRoleWugon(), nullptr);
    ASSERT_NE(Mav_DrillWugon(), nullptr);  // the practice window opens on closing
    // Freed here: a practice window left behind would hold later commands of this process.
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Mav_DrillWugon(), nullptr);

    // Self-castrated: the barred arts are left out.
    role.Attr37 = 1;
    TUvo_ThreeTurnRoleWugon again;
    EXPECT_EQ(again.Groups[1].size(), 0u);
    EXPECT_EQ(again.Groups[2].size(), 1u);
    EXPECT_TRUE(TUvo_ThreeTurnRoleWugon::IsBarredAfterCastration(4027));
    EXPECT_FALSE(TUvo_ThreeTurnRoleWugon::IsBarredAfterCastration(4029));
}

// The child menu asks the scene's window table for the child's appearance picker by name
// (its appearance item); the pets module is what answers that name in the built client,
// with the child's own picker in the child's mode.
TEST_F(BuiltClientWithUi, TheChildsAppearancePickerAnswersTheChildMenusName) {
    ASSERT_EQ(Uvo_FaceOffForm(), nullptr);
    LogLines log;
    NpcWindows().Open("sects", "TUvo_FaceOffForm", {"ShowPicker", {130, 4, 2}, {}, {}});
    ASSERT_NE(Uvo_FaceOffForm(), nullptr);
    EXPECT_EQ(Uvo_FaceOffForm()->Mode, 2);
    EXPECT_EQ(Uvo_FaceOffForm()->Face.Value, 130);
    EXPECT_EQ(Uvo_FaceOffForm()->Figure.Value, 4);
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
    EXPECT_EQ(Zv_FaceOffForm(), nullptr) << "the own character's picker stays closed";
    MenuHandler()->CloseAndFreeLater(Uvo_FaceOffForm());
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Uvo_FaceOffForm(), nullptr);
}

// A right press on the own avatar's horse opens the horse menu through the pets service.
// Its entries are the game's horse menu texts, each hit within 16 pixels a byte; OK on
// the first prompts for the new name and sends it (159/1), OK on the second asks first
// and sends the discard (159/5) only on yes. Another character's horse opens nothing.
TEST_F(BuiltClientWithUi, TheOwnHorsesMenuRenamesOrDiscardsTheHorse) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.AddMan(77);
    men.OwnAvatarId = 77;
    men.AddMan(78);
    men.Find(78)->Horse = std::make_unique<Tqo_Horse>(men.Find(78));
    EXPECT_TRUE(RightPressFollower(men.Find(78)->Horse.get()));
    EXPECT_EQ(Qo_HorseNameForm(), nullptr);
    men.OwnAvatar()->Horse = std::make_unique<Tqo_Horse>(men.OwnAvatar());
    ASSERT_TRUE(RightPressFollower(men.OwnAvatar()->Horse.get()));
    Tqo_HorseNameForm* menu = Qo_HorseNameForm();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Visible);
    EXPECT_EQ(MenuHandler()->Focused, menu->OkButton);
    ASSERT_EQ(HorseMenu[0], ByteString("更改马匹姓名"));  // 12 bytes
    ASSERT_EQ(HorseMenu[1], ByteString("丢弃马匹"));      // 8 bytes
    struct Hit {
        int32_t x, y, entry;
    };
    for (const Hit& h : {Hit{40, 45, 0}, Hit{231, 60, 0}, Hit{232, 50, -1}, Hit{40, 61, -1}, Hit{40, 65, 1},
                         Hit{167, 80, 1}, Hit{168, 70, -1}, Hit{39, 70, -1}, Hit{40, 81, -1}})
        EXPECT_EQ(Tqo_HorseNameForm::EntryAt(h.x, h.y), h.entry) << h.x << "," << h.y;

    EXPECT_EQ(menu->Chosen, 0);
    menu->OkButton->OnClick();
    ASSERT_NE(TextInputForm(), nullptr);
    TextInputForm()->TextEditor->Text = "Red Hare";
    TextInputForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({159, 1}) + "Red Hare"});

    menu->MouseDown(0, menu->Left + 100, menu->Top + 100);  // outside both entries
    EXPECT_EQ(menu->Chosen, 0);
    menu->MouseDown(0, menu->Left + 50, menu->Top + 70);
    EXPECT_EQ(menu->Chosen, 1);
    menu->OkButton->OnClick();
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_TRUE(OKCancelForm()->Visible);
    OKCancelForm()->Cancel();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    menu->OkButton->OnClick();
    OKCancelForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({159, 5})});
    MenuHandler()->ProcessQueues();
}

// The stable list (172/8) reaches the stable window through the pets service: without
// records it only notes that no horse waits; with one it opens on it, and the claim sends
// the shown horse's id (159/6) when the money covers the kind's fee.
TEST_F(BuiltClientWithUi, TheStableListOpensTheStableWindowAndItsClaimSendsTheHorse) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.Money = 1000;
    client_.Context().Messages().Dispatch(client_.Context(), 172, Bytes({8}));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"没有马匹可领"});
    EXPECT_EQ(Qo_HorseForm(), nullptr);
    ByteString record = Bytes({9, 2, 3}) + "Red";
    record.resize(17, '\0');
    record += Bytes({44, 1, 88, 2, 60});
    client_.Context().Messages().Dispatch(client_.Context(), 172, Bytes({8}) + record);
    Tqo_HorseForm* stable = Qo_HorseForm();
    ASSERT_NE(stable, nullptr);
    EXPECT_TRUE(stable->Visible);
    EXPECT_EQ(stable->Count, 1);
    EXPECT_EQ(stable->Records[0].Name, "Red");
    EXPECT_EQ(stable->Records[0].Stamina, 300);
    EXPECT_EQ(stable->Records[0].MaxStamina, 600);
    EXPECT_EQ(stable->Fees[0], 1000);
    stable->ShowNext();  // one horse: the arrows do nothing
    EXPECT_EQ(stable->Shown, 0);
    stable->Claim();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({159, 6, 9})});
    MenuHandler()->ProcessQueues();
}

// A modal change asks whether the open question is the pending command's: the windows
// module answers from the question's tag and the command panel's pending value.
TEST_F(BuiltClientWithUi, TheQuestionOfThePendingValueIsKnownByItsTag) {
    ASSERT_NE(OKCancelForm(), nullptr);
    ScopedGlobal<int32_t> pending{CommandPanel().TalkTarget, 0};
    LogLines log;
    struct Row {
        int32_t tag, pending;
        bool matches;
    };
    const Row rows[] = {{58204, 58204, true}, {58204, 0, false}, {0, 0, false}, {7, 8, false}};
    for (const Row& row : rows) {
        OKCancelForm()->IntTag = row.tag;
        CommandPanel().TalkTarget = row.pending;
        EXPECT_EQ(PendingQuestionSlot().Get().QuestionMatchesPendingCommand(), row.matches)
            << row.tag << " / " << row.pending;
    }
    EXPECT_EQ(log.Count("not built"), 0);
}

// The widgets (grids, lists, the river game) show and hide the item tooltip through the
// widget world; in the built client that is the tooltip window.
TEST_F(BuiltClientWithUi, TheWidgetsItemTooltipIsTheTooltipWindow) {
    ItemTableScope items(900);
    items.Add(30001, 2, "Sword");
    // The tooltip window as the game windows' creation makes it: registered with the handler.
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), new Tqo_ItemInfoForm()};
    MenuHandler()->AddForm(ItemInfoForm());
    LogLines log;
    ShowItemInfo(30001, 1, 0, 100, 120, -1);
    MenuHandler()->ProcessQueues();  // it opens as the pop-up, at the end of the tick
    EXPECT_TRUE(ItemInfoForm()->Visible);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 30001);
    HideItemInfo();
    EXPECT_FALSE(ItemInfoForm()->Visible);
    HideItemInfo();  // hiding a hidden tooltip changes nothing
    EXPECT_FALSE(ItemInfoForm()->Visible);
    EXPECT_EQ(log.Count("item tooltip"), 0);
    MenuHandler()->CloseAndFreeLater(ItemInfoForm());
    MenuHandler()->ProcessQueues();
}

// The stall item's tooltip shows the k stall's term as the stall messages left it with the
// control bar: 189/54 stores the first timer, 189/55 the second, 189/57 freezes or runs the
// first. The tooltip takes the second while the pointer lies over (553, 107)-(634, 353),
// and shows days, hours and minutes of what is left, never below 0.
TEST_F(BuiltClientWithUi, TheStallItemsTooltipShowsTheTermTheStallMessagesLeft) {
    // The control bar keeps the terms the stall messages give: they go with the case (a
    // later case's k stall found a term it never got).
    struct TermsReset {
        ~TermsReset() { StallTimersOfControlBar() = ControlBarStallTimers{}; }
    } termsReset;
    ItemTableScope items(900);
    items.Add(37148, 2, "Stall");
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), new Tqo_ItemInfoForm()};
    MenuHandler()->AddForm(ItemInfoForm());
    const auto days = [](double d) {
        const uint64_t bits = std::bit_cast<uint64_t>(d);
        return Le32(static_cast<int32_t>(bits & 0xFFFFFFFFu)) + Le32(static_cast<int32_t>(bits >> 32));
    };
    const auto stall = [&](const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), 189, payload);
    };
    const auto shown = [&](int32_t mouseX, int32_t mouseY) {
        MenuHandler()->MouseMove(0, mouseX, mouseY);
        ShowItemInfo(37148, 0, 0, 100, 120, -1);
        return std::pair{ItemInfoForm()->Lines[Tqo_ItemInfoForm::kAttr1].Text,
                         ItemInfoForm()->Lines[Tqo_ItemInfoForm::kAttr2].Text};
    };
    LogLines log;
    SetTickNow(10000);
    stall(Bytes({54}) + days(1.0 + 1.0 / 24 + 2.0 / 1440));  // 1 day 1 hour 2 minutes
    stall(Bytes({55}) + days(3.0 / 24));                      // 3 hours
    using Shown = std::pair<ByteString, ByteString>;
    EXPECT_EQ(shown(10, 10), (Shown{"剩余时间:", "1天1小时2分"}));
    EXPECT_EQ(ItemInfoForm()->Lines[Tqo_ItemInfoForm::kAttr2].Colour, 0xFFE0);
    // Both corners of the rectangle belong to it; one pixel outside is the first timer again.
    EXPECT_EQ(shown(553, 107).second, "3小时");
    EXPECT_EQ(shown(634, 353).second, "3小时");
    EXPECT_EQ(shown(635, 353).second, "1天1小时2分");
    // Running, the first timer loses the whole seconds since its message.
    SetTickNow(10000 + 60 * 1000 + 999);
    EXPECT_EQ(shown(10, 10).second, "1天1小时1分");
    // Frozen, it shows its stored seconds however long the freeze lasts.
    stall(Bytes({57, 1}));
    SetTickNow(10000 + 7200 * 1000);
    EXPECT_EQ(shown(10, 10), (Shown{"剩余时间:(冻结)", "1天1小时2分"}));
    // Running again from the moment of that message; a term run out shows nothing left.
    stall(Bytes({57, 2}));
    SetTickNow(10000 + 7200 * 1000 + 100000 * 1000);
    EXPECT_EQ(shown(10, 10), (Shown{"剩余时间:", ""}));
    ClearTickNow();
    EXPECT_EQ(log.Count("control bar"), 0);
    HideItemInfo();
    MenuHandler()->CloseAndFreeLater(ItemInfoForm());
    MenuHandler()->ProcessQueues();
}

// The stance items' tooltip shows the event values and the status byte that the event bar
// message (169/110) left with the control bar: 受创值 a/b, 属性值 c and the status name
// of the event byte, which a value beyond the seven names leaves blank.
TEST_F(BuiltClientWithUi, TheStanceItemsTooltipShowsTheEventBarValues) {
    ItemTableScope items(900);
    items.Add(63026, 2, "Stance");
    items.Add(63027, 2, "Stance");
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), new Tqo_ItemInfoForm()};
    MenuHandler()->AddForm(ItemInfoForm());
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    const auto lines = [](uint16_t id) {
        ShowItemInfo(id, 0, 0, 100, 120, -1);
        const auto& l = ItemInfoForm()->Lines;
        return std::vector<ByteString>{l[Tqo_ItemInfoForm::kList4].Text, l[Tqo_ItemInfoForm::kList5].Text,
                                       l[Tqo_ItemInfoForm::kList6].Text};
    };
    const struct {
        uint8_t status;
        const char* shown;
    } cases[] = {{0, "附加状态:  无"}, {3, "附加状态:  内伤"}, {6, "附加状态:  混乱"}, {7, "附加状态:  "}};
    for (const auto& c : cases) {
        client_.Context().Messages().Dispatch(client_.Context(), 169,
                                              Bytes({110}) + Le32(120) + Le32(500) + Le32(37) + Bytes({c.status, 1, 0}));
        for (uint16_t id : {63026, 63027})
            EXPECT_EQ(lines(id), (std::vector<ByteString>{"受创值:    120/500", "属性值:    37", c.shown})) << id;
    }
    EXPECT_EQ(ItemInfoForm()->Lines[Tqo_ItemInfoForm::kList5].X, 30);
    EXPECT_EQ(ItemInfoForm()->Lines[Tqo_ItemInfoForm::kList5].Y, 200);
    EXPECT_EQ(ItemInfoForm()->Lines[Tqo_ItemInfoForm::kList6].Y, 220);
    HideItemInfo();
    MenuHandler()->CloseAndFreeLater(ItemInfoForm());
    MenuHandler()->ProcessQueues();
}

// A consigned ship's equipment list (186/107) names its parts from the consignment list's
// part table. Its OK asks for the new name only while the list still offers the ship, and
// the answer sends 156/67; a ship sold meanwhile is noted and leads back to the list.
TEST_F(BuiltClientWithUi, AConsignedShipIsBoughtThroughItsEquipmentList) {
    ClientContext& c = Context();
    NoteRecorder notes;
    c.messageLog.Set(&notes);
    const auto send = [&](const ByteString& payload) { c.Messages().Dispatch(c, 186, payload); };
    // Ship 7, a tiger-class warship "Swan" at 12,000,000.
    send(Bytes({104, 7, 3, 0x00, 0x1B, 0xB7, 0x00, 4}) + "Swan");
    ASSERT_NE(MainSelForm(), nullptr);
    ShipItemRecord mast;
    mast.PartId = 11;
    mast.Name = "Mast";
    MainSelForm()->ShipItems = {mast};
    MainSelForm()->Choose(0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({156, 68, 7})});
    const ByteString equipment = Bytes({107, 3, 4}) + "Swan" + Bytes({0, 11, 80, 0, 12, 60});

    send(equipment);
    ASSERT_NE(Mav_Form(), nullptr);
    ASSERT_EQ(Mav_Form()->Lines.size(), 2u);
    EXPECT_EQ(Mav_Form()->Lines[0].substr(0, 4), "Mast");
    EXPECT_EQ(Mav_Form()->Lines[1].substr(0, 25), ByteString(25, ' ')) << "no part 12 in the table";
    Mav_Form()->OkButton->OnClick();
    ASSERT_NE(TextInputForm(), nullptr);
    TextInputForm()->TextEditor->Text = " Kite ";
    TextInputForm()->Ok();
    ByteString bought = Bytes({156, 67, 7, 4}) + "Swan" + "Kite";
    bought.resize(bought.size() + 12, '\0');
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{bought});
    EXPECT_FALSE(Mav_Form()->ListShown());
    EXPECT_EQ(MenuHandler()->ModalWindow, MainSelForm());

    // Sold to someone else before OK: the line leaves the list (186/106).
    send(equipment);
    send(Bytes({106, 7}));
    Mav_Form()->OkButton->OnClick();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"船已售出"});
    EXPECT_FALSE(Mav_Form()->ListShown());
    EXPECT_EQ(MenuHandler()->ModalWindow, MainSelForm());
    MainSelForm()->Close();
    MenuHandler()->ProcessQueues();
    c.messageLog.Set(nullptr);
}

// A typed chat partner goes to the ship building panel while it exists (its chat line
// shows the whisper channel); without it the control bar takes the name.
TEST_F(BuiltClientWithUi, TheShipBuildingPanelTakesTheTypedChatPartnerFirst) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(77))->SetName("Ann");
    players.GetPlayer(players.IndexOrAdd(88))->SetName("Bo");
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal(ControlForm(), &bar);
    bar.SetVisible(true);
    Tqo_SelectTalkerForm talker;
    TMav_BuildStock& panel = OpenBuildStock();
    panel.SelectChannel(4);
    talker.NameEditor->Text = "Ann";
    talker.Confirm();
    EXPECT_EQ(ControlForm()->TalkTargetId, 77);
    EXPECT_EQ(panel.ChannelButton->Channel, 1) << "the panel's chat line whispers";
    CloseBuildStock();
    MenuHandler()->ProcessQueues();
    // The shown ship control window takes a partner by name and one chosen by id.
    TMav_CtrlBoat& boat = EnsureCtrlBoat();
    boat.SetVisible(true);
    boat.SelectChannel(4);
    talker.NameEditor->Text = "Bo";
    talker.Confirm();
    EXPECT_EQ(ControlForm()->TalkTargetId, 88);
    EXPECT_EQ(boat.ChannelButton->Channel, 1);
    boat.SelectChannel(4);
    ControlForm()->SetTalkTarget(77);
    EXPECT_EQ(ControlForm()->TalkTargetId, 77);
    EXPECT_EQ(boat.ChannelButton->Channel, 1);
    CloseCtrlBoat();
    MenuHandler()->ProcessQueues();
    talker.NameEditor->Text = "Bo";
    talker.Confirm();
    EXPECT_EQ(ControlForm()->TalkTargetId, 88);
}


// The server's effect-flag word (93, sub-codes 2 and 4) reaches the own character, and
// while its bit 7 (a self-study effect) is set the practice window refuses every press.
TEST_F(BuiltClientWithUi, ARunningSelfStudyEffectStopsThePracticeWindow) {
    OwnCharacterAtHand at(client_);
    SentCapture& sent = at.sent;
    NoteRecorder& notes = at.notes;
    Tqo_Role& role = at.role;
    ClientContext& c = client_.Context();
    auto flags = [&](uint32_t word) {
        c.Messages().Dispatch(c, 93, Bytes({2, 4}) + Le32(static_cast<int32_t>(word)));
    };
    flags(0x80);
    EXPECT_EQ(role.EffectFlags, 0x80u);
    TMav_DrillWugon* w = OpenPracticeWindow();
    ASSERT_NE(w, nullptr);
    w->PressAt(20, 85);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"[自修效果]使用期间内，无法自修"});
    EXPECT_TRUE(w->Idle);
    EXPECT_TRUE(sent.Drain().empty());
    // Bit 7 cleared (another bit set): the press goes on to the list, which is empty here.
    notes.notes.clear();
    flags(0x40);
    EXPECT_EQ(role.EffectFlags, 0x40u);
    w->PressAt(20, 85);
    EXPECT_TRUE(notes.notes.empty());
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The game stage's address report of the composition root names this machine's address.
TEST(GameStageWires, TheAddressReportNamesTheMachinesAddress) {
    TestClient client;
    SentCapture sent;
    struct Host : HostAddressLinks {
        std::vector<std::string> Addresses() override { return {"10.1.2.3", "192.168.7.9"}; }
    } host;
    ScopedLinks<HostAddressLinks> links(HostAddressSlot(), host);
    client.Context().GameStage().SendAddressReport();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Bytes({2, 255}) + "192.168.7.9"});
}

// Entering a battle hides the gift, face and sky-lantern windows with the pets' other
// windows.
TEST(BattleStartWires, TheGiftFaceAndLanternWindowsHideWhenTheFightStarts) {
    TestClient client;
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Tzv_GiveFlowerForm flower;
    Tzv_FaceOffForm face;
    Tzv_AirLightForm lantern;
    ScopedGlobal<Tzv_GiveFlowerForm*> flowerGlobal(Zv_GiveFlowerForm(), &flower);
    ScopedGlobal<Tzv_FaceOffForm*> faceGlobal(Zv_FaceOffForm(), &face);
    ScopedGlobal<Tzv_AirLightForm*> lanternGlobal(Zv_AirLightForm(), &lantern);
    for (Tqo_Form* w : std::initializer_list<Tqo_Form*>{&flower, &face, &lantern}) w->Visible = true;
    ASSERT_NE(EnterBattle(client), nullptr);
    for (Tqo_Form* w : std::initializer_list<Tqo_Form*>{&flower, &face, &lantern})
        EXPECT_NE(std::find(handler.HideQueue.begin(), handler.HideQueue.end(), w), handler.HideQueue.end());
    client.Context().Battle().FreeBattle();
    handler.HideQueue.clear();
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The castration command: with the simplified display type the warning's checks run at
// once; with the traditional one the JPEG animation plays first (modal) and its end opens
// the castration warning.
TEST_F(BuiltClientWithUi, TheCastrationCommandPlaysTheAnimationBeforeItsWindow) {
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(5000);
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    ScopedGlobal<Tzil_CastrateInfo*> warning(Zil_CastrateInfo(), nullptr);
    ScopedGlobal<TB_JPGAnim*> anim(JpgAnim(), nullptr);
    {
        ScopedGlobal<int32_t> simplified(ChineseType(), 0);
        role.Gender = 2;
        ExecuteCommand(client_.Context(), 3011);
        EXPECT_EQ(JpgAnim(), nullptr);
        EXPECT_EQ(notes.notes, std::vector<ByteString>{"女生无法使用此功能"});
    }
    ScopedGlobal<int32_t> traditional(ChineseType(), 1);
    role.Gender = 1;
    ExecuteCommand(client_.Context(), 3011);
    ASSERT_NE(JpgAnim(), nullptr);
    TB_JPGAnim* playing = JpgAnim();
    EXPECT_EQ(MenuHandler()->ModalWindow, playing);
    EXPECT_EQ(Zil_CastrateInfo(), nullptr);
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(playing->Visible);
    // The window paints its frame onto the back surface with the other windows (here
    // black: the frames' archive is missing), at (Left + 7, Top + 7); the rest stays.
    platform::Surface back(800, 600);
    back.Fill(0x1234);
    {
        ScopedGlobal<platform::Surface*> surface(UiSurface(), &back);
        MenuHandler()->DrawAll();
    }
    EXPECT_EQ(back.PixelAt(playing->Left + 7, playing->Top + 7), 0);
    EXPECT_EQ(back.PixelAt(playing->Left + 7 + 239, playing->Top + 7 + 179), 0);
    EXPECT_EQ(back.PixelAt(playing->Left + 7 + 240, playing->Top + 7), 0x1234);
    EXPECT_EQ(back.PixelAt(10, 10), 0x1234);
    // One frame every 20 ms as the main loop draws, until the animation has gone.
    for (int frame = 0; frame < 5000 && JpgAnim() != nullptr; ++frame) {
        clock.AdvanceMs(20);
        MenuHandler()->DrawAll();
        if (JpgAnim() != nullptr) {
            EXPECT_EQ(Zil_CastrateInfo(), nullptr);
        }
    }
    EXPECT_EQ(JpgAnim(), nullptr);
    ASSERT_NE(Zil_CastrateInfo(), nullptr);
    MenuHandler()->ProcessQueues();
    EXPECT_NE(MenuHandler()->ModalWindow, static_cast<Tqo_GrBasic*>(playing));
    CloseAndFreeLater(Zil_CastrateInfo());
    MenuHandler()->ProcessQueues();
}


// The server's notes that name a martial art take the name from the catalogue the client
// made at start-up: a learned art and its experience (50/117, 50/118), and proficiency
// gained (93/6), which says nothing of an art without a name or of a count not above 0.
TEST(ArtNameWires, TheServersArtNotesNameTheArtFromTheCatalogue) {
    TestClient client;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    TVy_KFManager catalogue;
    catalogue.Names = {{1203, "太极拳"}};
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    LogLines log;
    auto send = [&](uint8_t code, const std::string& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    };
    const auto u16 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); };
    const auto i32 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); };

    send(50, Bytes({117}) + u16(1203));
    send(50, Bytes({118}) + u16(1203) + i32(350));
    send(93, Bytes({6}) + i32(1203) + i32(25));
    send(93, Bytes({6}) + i32(1335) + i32(25));  // no name: no note
    send(93, Bytes({6}) + i32(1203) + i32(0));   // nothing gained: no note
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"获得武功:太极拳", "得到:太极拳  经验值:350",
                                                    "武功<太极拳>获得熟练度25"}));
    EXPECT_EQ(log.Count("GetArtName"), 0);
}


// The stall items open the own stall windows that the economy registers by name: the b
// stall (58257) only for a character with a trade level, the k stall (37148) always; both
// go on to the kind path.
TEST(StallWires, TheStallItemsOpenTheOwnStallWindows) {
    TestClient client;
    NoteRecorder notes;
    client.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    LogLines log;
    const auto use = [](uint16_t id) { return UseFeatureWindowItem(IdFamilyUse{3, 0, id, 0, 0, 0}); };

    // Without trade-path level (an earlier test may have left one).
    const uint16_t level = OwnPoints().CommerceLevel;
    OwnPoints().CommerceLevel = 0;
    EXPECT_TRUE(use(58257));
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"商道等级不足"});
    EXPECT_EQ(OwnStallFormB(), nullptr);
    // The b stall goes by the trade-path level (the stall's own message 33).
    OwnPoints().CommerceLevel = 1;
    EXPECT_FALSE(use(58257));
    OwnPoints().CommerceLevel = level;
    ASSERT_NE(OwnStallFormB(), nullptr);
    EXPECT_EQ(OwnStallFormB()->Variant, StallVariant::B);
    EXPECT_FALSE(use(37148));
    ASSERT_NE(OwnStallFormK(), nullptr);
    EXPECT_EQ(OwnStallFormK()->Variant, StallVariant::K);
    EXPECT_EQ(log.Count("StallInOutItemForm"), 0);
    delete OwnStallFormB();
    OwnStallFormB() = nullptr;
    delete OwnStallFormK();
    OwnStallFormK() = nullptr;
}


// The daily-login state of the server's item-effect message asks the free-PK question in
// the large dialog, which the client makes on first use and frees with the core windows.
TEST_F(BuiltClientWithUi, TheDailyLoginStateAsksTheFreePkQuestionInTheLargeDialog) {
    LogLines log;
    ASSERT_EQ(OKCancelForm_Big(), nullptr);
    client_.Context().Messages().Dispatch(client_.Context(), 93, Bytes({4, 1, 3, 0, 120, 0}));
    ASSERT_NE(OKCancelForm_Big(), nullptr);
    EXPECT_EQ(OKCancelForm_Big()->QuestionText,
              ByteString("本游戏为自由PK游戏，在游戏各区域均有被PK危险，若继续游戏，则表示您接受机制；如您不同意，请关闭游戏。"));
    EXPECT_EQ(log.Count("OKCancelForm_Big"), 0);
    // The daily-login state also opened the daily-login window: closed for the tests after.
    if (Day_Login() != nullptr) Day_Login()->Close();
}


// The notice group's numbered notices come from the table the client fills at start-up:
// into the message log (sub-code 5; an empty or unknown entry shows nothing, entry 21 its
// own text) and by kind into the server's notice display (sub-code 7; entry 22 names the
// sect of the first parameter; kind 4 shows nothing). A (sub-code, selector) pair that the
// group does not list does nothing, also where its two numbers would make another pair.
TEST_F(BuiltClientWithUi, TheNoticeGroupShowsNumberedNoticesAndIgnoresUnlistedSelectors) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    const auto send = [&](const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 93, payload); };
    const ByteString noParams = Bytes({0});
    send(Bytes({5}) + Le16(2) + noParams);
    send(Bytes({5}) + Le16(21) + noParams);
    for (int index : {0, 15, 101, 312, 313, 65535}) send(Bytes({5}) + Le16(index) + noParams);
    send(Bytes({5}) + Le16(296) + Bytes({2}) + Le32(1) + Le16(1) + "a" + Le32(2) + Le16(0));
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"门派生死战开打，请欲参与的玩家到京城天安门参加",
                                                    "药效还在,效用持续中", "储值卡已经交易出去"}));
    EXPECT_TRUE(notes.chatLines.empty());

    send(Bytes({7, 1}) + Le16(22) + Bytes({1}) + Le32(10) + Le16(0));
    send(Bytes({7, 4}) + Le16(2) + noParams);
    send(Bytes({7, 1}) + Le16(312) + noParams);
    send(Bytes({7, 13}) + Le16(303) + noParams);
    EXPECT_EQ(notes.chatLines, (std::vector<ByteString>{"每日公告: <少林派>取得门派生死场胜利", "此区域禁止PK"}));

    notes.notes.clear();
    send(Bytes({3, 2, 2}));                  // the move refusal
    send(Bytes({2, 18, 2}));                 // 2/18: no message (not the move refusal 3/2)
    send(Bytes({4, 16}) + Le16(2) + noParams);  // 4/16: no message (not the notice 5)
    send(Bytes({3, 1, 2}));                  // 3/1: no message
    send(Bytes({13}) + Le16(2) + noParams);  // no sub-code above 12
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"移动失败"});
    EXPECT_EQ(notes.chatLines.size(), 2u);
}

// The timed effects of the notice group (93/2/2) go into the effect manager that the main
// window makes at start-up, noted with the effect table's start text and the time left
// (a flag above 1 adds silently, an effect the table lacks is still added); those whose
// time has come (mode 3) leave it. The other results of the group are noted as well, and
// a top-up result is shown in the message box.
TEST_F(BuiltClientWithUi, TheNoticeGroupsTimedEffectsReachTheEffectManager) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    TEffectTBManager effectTable;
    effectTable.LoadFromBytes(BuildEffectTable({{501, 0, "n501", "Heal", "Start501", {}}}));
    TEffectManager effects;
    ScopedGlobal<TEffectTBManager*> tableGlobal(EffectTable(), &effectTable);
    ScopedGlobal<TEffectManager*> managerGlobal(EffectManager(), &effects);
    const auto send = [&](const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 93, payload); };
    const auto timed = [](int32_t id, int flag, int32_t ms) {
        return Le32(id) + Bytes({flag}) + Le32(ms) + Le32(0) + Le32(1) + Le32(2) + Le32(3);
    };
    send(Bytes({2, 2, 1, 3}) + timed(501, 0, 3723000) + timed(502, 2, 5000) + timed(999, 1, 1000));
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"Start501,剩余时间为1时2分3秒", "效果添加成功", "效果添加成功"}));
    ASSERT_NE(effects.FindById(501), nullptr);
    EXPECT_EQ(effects.FindById(501)->GetEffectRecord(), effectTable.FindEffect(501));
    EXPECT_NE(effects.FindById(999), nullptr);
    notes.notes.clear();
    send(Bytes({2, 2, 3, 2}) + Le32(501) + Le32(0));
    EXPECT_EQ(effects.FindById(501), nullptr);
    send(Bytes({2, 1, 2}) + Le32(0));
    send(Bytes({2, 1, 4}) + Le32(501));
    send(Bytes({2, 3, 0xFF, 0x01}) + Le32(501) + Le32(0));  // the code word's low byte: -1
    send(Bytes({4, 2, 0}));
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"Heal效果到达使用时间", "条件不足,无法添加效果", "Heal效果内无法使用",
                                                    "[Heal]已使用", "领取每日奖励成功"}));
    send(Bytes({12, 3}) + Le32(0) + Le16(0));
    ASSERT_NE(MessageForm(), nullptr);
    EXPECT_EQ(MessageForm()->Text, ByteString("卡已使用过"));
    MessageForm()->Close();
}

// A duel-ticket invitation (93/10/1) from a player in the player list asks in the
// countdown question, tagged with the inviter, its cancel button at 100, and clears the
// command panel's spar mark; the acceptance answers the inviter (193/7/2, 1). From a
// player not in the list it asks nothing.
TEST_F(BuiltClientWithUi, ADuelTicketInvitationAsksTheCountdownQuestionAndClearsTheSparMark) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(77))->SetName("Ann");
    ScopedGlobal<uint8_t> sparMark(CommandPanel().SparMark, 2);
    TMav_OKCancelForm* question = Mav_OKCancelForm();
    ASSERT_NE(question, nullptr);
    const auto send = [&](const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 93, payload); };

    send(Bytes({10, 1}) + Le32(78) + Bytes({0}));  // not in the list
    EXPECT_FALSE(question->Visible);
    EXPECT_EQ(CommandPanel().SparMark, 2);

    send(Bytes({10, 1}) + Le32(77) + Bytes({0}));
    EXPECT_EQ(CommandPanel().SparMark, 0);
    EXPECT_TRUE(question->Visible);
    EXPECT_EQ(question->QuestionText, ByteString("Ann邀请你单人切磋，需扣除一张比武帖"));
    EXPECT_EQ(question->IntTag, 77);
    EXPECT_EQ(question->InitialSeconds, 60);
    EXPECT_EQ(question->CancelButton->Left, 100);
    EXPECT_TRUE(client_.Context().StageFlags().CountdownQuestionPending);
    sent_.Drain();
    question->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({193, 7, 2}) + Le32(77) + Le16(1)});
    EXPECT_FALSE(client_.Context().StageFlags().CountdownQuestionPending);
}

// The daily-login window is offered by the first daily-login state (93/4/1) that each own
// character entering the game receives: not again for the same character, again for the
// character made on the next entry.
TEST_F(BuiltClientWithUi, EachOwnCharacterEnteringTheGameIsOfferedTheDailyLoginOnce) {
    ScopedGlobal<Tqo_Role*> noRole(OwnRole(), nullptr);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    ScopedGlobal<bool> pkAsked(PkAgreementAsked(), true);  // the free-PK question is another test's
    const ByteString unclaimed = Bytes({4, 1}) + Le16(0x0003) + Le16(120);
    const auto send = [&] { client_.Context().Messages().Dispatch(client_.Context(), 93, unclaimed); };
    scene.CreateWorld();
    ASSERT_NE(OwnRole(), nullptr);
    send();
    ASSERT_NE(Day_Login(), nullptr);
    Day_Login()->Close();
    send();
    EXPECT_EQ(Day_Login(), nullptr) << "offered once per character";
    scene.FreeWorld();
    scene.CreateWorld();
    send();
    ASSERT_NE(Day_Login(), nullptr) << "the next character entering the game";
    Day_Login()->Close();
    scene.FreeWorld();
}


// The item mall opens from the NPC service that offers it (149) and from the mall command
// (8014) once its catalogue has arrived; before that the command asks for the catalogue.
TEST_F(BuiltClientWithUi, TheMallServiceAndTheMallCommandOpenTheItemMall) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    LogLines log;
    ScopedGlobal<uint8_t> ready(OwnSyncInfo().CatalogueReady, 0);
    ExecuteCommand(client_.Context(), 8014);
    EXPECT_EQ(Lix_Store(), nullptr);
    EXPECT_EQ(sent_.Normal(), std::vector<ByteString>{Bytes({193, 6, 2})});
    TRud_Effect& service = scene.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
    service.Kind = 19;
    service.Param = 149;
    scene.RunEffect();
    ASSERT_NE(Lix_Store(), nullptr);
    EXPECT_TRUE(Lix_Store()->Visible);
    Lix_Store()->Close();
    ASSERT_FALSE(Lix_Store()->Visible);
    OwnSyncInfo().CatalogueReady = 1;
    ExecuteCommand(client_.Context(), 8014);
    EXPECT_TRUE(Lix_Store()->Visible);
    EXPECT_EQ(log.Count("TLix_store"), 0);
    EXPECT_EQ(log.Count("item mall"), 0);
}


// The chat bar's channel-switch command steps only through the channels the switch
// settings keep: the settings command opens them, OK stores a skipped channel, cancel
// leaves the stored ones, and the last channel wraps round to channel 1.
TEST_F(BuiltClientWithUi, TheChannelSwitchStepsThroughTheChannelsTheSettingsKeep) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    for (size_t i = 29; i < 37; ++i) settings.Options[i] = 1;
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    bar.SetVisible(true);
    bar.SetChannelButton(0);
    const auto toggle = [](int32_t item) {
        TMav_ChannelHotKey* w = ChannelHotKeyWindow();
        w->MouseDown(0, w->Left + 20 + 110 * (item % 2) + 10, w->Top + 50 + 20 * (item / 2) + 2);
    };
    ExecuteCommand(client_.Context(), 1011);
    ASSERT_NE(ChannelHotKeyWindow(), nullptr);
    toggle(1);  // channel 2 skipped
    ChannelHotKeyWindow()->OkButton->OnClick();
    EXPECT_EQ(settings.Options[30], 0);
    ExecuteCommand(client_.Context(), 1010);
    EXPECT_EQ(bar.ChannelButton->Channel, 2) << "channel 2 is skipped";
    // Toggled and cancelled: channel 4 stays in the cycle.
    ExecuteCommand(client_.Context(), 1011);
    EXPECT_EQ(ChannelHotKeyWindow()->ChannelFlags[1], 0) << "the stored state is shown again";
    toggle(3);
    ExecuteCommand(client_.Context(), 1010);
    EXPECT_EQ(bar.ChannelButton->Channel, 3);
    // From channel 7 the step reaches channel 8, which the bar shows as channel 1.
    bar.SetChannelButton(6);
    ExecuteCommand(client_.Context(), 1010);
    EXPECT_EQ(bar.ChannelButton->Channel, 0);
    MenuHandler()->RemoveForm(ChannelHotKeyWindow());
    delete ChannelHotKeyWindow();
    ChannelHotKeyWindow() = nullptr;
}

// The server's slot-machine event flag (exchange message 62) closes the event machine of
// service 207 at its lever; the service clears the flag, tells the server and opens the
// machine in its fifth variant.
TEST_F(BuiltClientWithUi, TheSlotMachineServiceClearsTheServersEventFlag) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    LogLines log;
    client_.Context().Messages().Dispatch(client_.Context(), 189, Bytes({62, 1}));
    EXPECT_EQ(StoredValues().SlotMachineFlag, 1);
    TRud_Effect& service = scene.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
    service.Kind = 19;
    service.Param = 207;
    scene.RunEffect();
    EXPECT_EQ(StoredValues().SlotMachineFlag, 0);
    EXPECT_EQ(sent_.Normal(), std::vector<ByteString>{Bytes({49, 169})});
    ASSERT_NE(Mav_Laba(), nullptr);
    EXPECT_EQ(Mav_Laba()->Variant, 5);
    EXPECT_EQ(log.Count("not built"), 0);
    Mav_Laba()->Close();
    MenuHandler()->ProcessQueues();
}

// The event machine shows the tooltip of the prize cell under the mouse, once per cell,
// and hides it when the mouse leaves the cells.
TEST_F(BuiltClientWithUi, TheSlotMachinesPrizeCellsShowTheirTooltips) {
    ItemTableScope items(900);
    items.Add(37274, 2, "Lamp");
    items.Add(37270, 2, "Bell");
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), new Tqo_ItemInfoForm()};
    MenuHandler()->AddForm(ItemInfoForm());
    LogLines log;
    TRud_Effect& service = scene.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
    service.Kind = 19;
    service.Param = 207;
    scene.RunEffect();
    ASSERT_NE(Mav_Laba(), nullptr);
    const TMav_Laba& machine = *Mav_Laba();
    auto hoverFrame = [](int32_t x, int32_t y) {
        Tqo_MenuHandler& h = *MenuHandler();
        h.MouseMove(0, x, y);
        h.ProcessQueues();
        h.BeginFrameHover();
        h.DrawAll();
        h.ProcessQueues();
    };
    // Column 1, row 2: prize index 5 (37274); column 0, row 1: index 1 (37270).
    hoverFrame(machine.Left + 245, machine.Top + 400);
    EXPECT_EQ(machine.HoveredPrize, 5);
    EXPECT_TRUE(ItemInfoForm()->Visible);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 37274);
    hoverFrame(machine.Left + 45, machine.Top + 340);
    EXPECT_EQ(machine.HoveredPrize, 1);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 37270);
    // Off the cells (between two of them): hidden.
    hoverFrame(machine.Left + 100, machine.Top + 340);
    EXPECT_EQ(machine.HoveredPrize, -1);
    EXPECT_FALSE(ItemInfoForm()->Visible);
    EXPECT_EQ(log.Count("not built"), 0);
    Mav_Laba()->Close();
    MenuHandler()->CloseAndFreeLater(ItemInfoForm());
    MenuHandler()->ProcessQueues();
}

// A ticket item of a slot machine (use mode 1, parameter 3) opens the machine of its own
// prizes while none is open; after the machine was closed the next use opens it again.
TEST_F(BuiltClientWithUi, ATicketOpensItsSlotMachineEachTimeNoneIsOpen) {
    ItemTableScope items(900);
    ItemRd& ticket = items.Add(58300, 30, "Ticket");
    ticket.UseAction = 1;
    ticket.UseParam = 3;
    ticket.UseData[0] = 0x10;  // the first prize, item 10000
    ticket.UseData[1] = 0x27;
    items.Add(10000, 2, "Prize");
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    ASSERT_TRUE(role.AppendItem(58300, 0, 1));
    const int bag = Tqo_Role::BagOfItem(58300);
    LogLines log;
    for (int use = 0; use < 2; ++use) {
        client_.Context().ItemUse().UseItemByKind(bag, 0);
        ASSERT_NE(Mav_Laba(), nullptr) << use;
        EXPECT_EQ(Mav_Laba()->Variant, 10);
        EXPECT_EQ(Mav_Laba()->TicketId, 58300);
        EXPECT_EQ(Mav_Laba()->PrizeTable[0].Id, 10000);
        EXPECT_TRUE(Mav_Laba()->Visible);
        // A use while it is open leaves that machine as it is.
        TMav_Laba* open = Mav_Laba();
        client_.Context().ItemUse().UseItemByKind(bag, 0);
        EXPECT_EQ(Mav_Laba(), open);
        Mav_Laba()->Close();
        MenuHandler()->ProcessQueues();
        ASSERT_EQ(Mav_Laba(), nullptr);
    }
    EXPECT_EQ(log.Count("not built"), 0);
}

// The sect command window's member commands follow the sect flags the server sends
// (191/36): as a trainee the depose command is refused, once a full member it goes out
// and the window closes. A tab label only switches the tab, and the next window opens on
// the tab shown last.
TEST_F(BuiltClientWithUi, TheSectCommandsFollowTheServersTraineeFlag) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.SetFactionId(300);
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal(FactionManager(), &sects);
    auto& c = client_.Context();
    // The depose command (305) is the fifth button of the member tab: column 0, row 170.
    auto pressDepose = [] {
        TMav_MyFactionForm& w = *MyFactionForm();
        w.MouseDown(0, w.Left + 200, w.Top + 70);  // the member tab's label
        EXPECT_EQ(w.Tab, 3);
        w.MouseDown(0, w.Left + 60, w.Top + 175);
    };
    c.Messages().Dispatch(c, 191, Bytes({36, 1, 0}));
    OpenSectCommandWindow();
    ASSERT_NE(MyFactionForm(), nullptr);
    EXPECT_EQ(MyFactionForm()->Tab, 1);
    pressDepose();
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"见习生无法使用此指令"});
    EXPECT_TRUE(sent_.Drain().empty());
    ASSERT_NE(MyFactionForm(), nullptr);
    MyFactionForm()->Close();
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(MyFactionForm(), nullptr);

    c.Messages().Dispatch(c, 191, Bytes({36, 0, 0}));
    OpenSectCommandWindow();
    ASSERT_NE(MyFactionForm(), nullptr);
    EXPECT_EQ(MyFactionForm()->Tab, 3);  // the tab shown when it last closed
    pressDepose();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({161, 21})});
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(MyFactionForm(), nullptr);
    EXPECT_EQ(notes.notes.size(), 1u);
    client_.Context().messageLog.Set(nullptr);
}

// The lobby's player list (184/41 names the players present) shows six rows; dragging its
// thumb to the bottom of its travel shows the last six, and a click on a row selects the
// name in that row.
TEST_F(BuiltClientWithUi, TheLobbyPlayerListScrollsWithItsThumb) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    ByteString present = Bytes({41, 2});
    for (int32_t id = 801; id <= 808; ++id) {
        players.GetPlayer(players.IndexOrAdd(id))->SetName("n" + std::to_string(id));
        present += I32(id);
    }
    auto& c = client_.Context();
    c.Windows().SetPendingGameKind(2);
    c.Messages().Dispatch(c, 184, Bytes({32}));
    ASSERT_NE(Casino(), nullptr);
    c.Messages().Dispatch(c, 184, present);
    TMav_Casino& lobby = *Casino();
    ASSERT_EQ(lobby.PlayerNames.size(), 8u);
    EXPECT_EQ(lobby.PlayerRowsShown, 6);
    Tqo_ScrollButton& thumb = *lobby.PlayerThumb;
    EXPECT_EQ(thumb.Top, 335);
    const TPoint at = thumb.ScreenPos();
    thumb.MouseDown(0, at.X + 5, at.Y + 5);
    thumb.MouseDrag(0, at.X + 5, at.Y + 5 + 200);  // beyond the end of its travel
    EXPECT_EQ(thumb.Top, 418);
    EXPECT_EQ(lobby.PlayerTopRow, 2);
    thumb.MouseUp(0, at.X + 5, at.Y + 5 + 200);
    lobby.MouseDown(0, lobby.Left + 300, lobby.Top + 335 + 5);
    EXPECT_EQ(lobby.SelectedRow, 2);
    EXPECT_EQ(lobby.PlayerNames[2], ByteString("n803"));
    // Halfway back: the top row follows the thumb.
    thumb.MouseDown(0, at.X + 5, lobby.Top + 418 + 5);
    thumb.MouseDrag(0, at.X + 5, lobby.Top + 380 + 5);
    EXPECT_EQ(lobby.PlayerTopRow, 1);
    thumb.MouseUp(0, at.X + 5, lobby.Top + 380 + 5);
    lobby.Dispose();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Casino(), nullptr);
}

// The head's merge confirmation (113) asks for the sect status and stays open; the status
// (191/7) that comes back is judged by the window: half the members' votes or more send
// the merge request (158/61) and close it, fewer only say so and close it, and no open
// merge is told. The sect table (67) makes the own character the head.
TEST_F(BuiltClientWithUi, TheMergeConfirmationJudgesTheSectStatusThatAnswersIt) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.CharacterId = 5200;
    role.SetFactionId(300);
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal(FactionManager(), &sects);
    auto& c = client_.Context();
    ByteString table = Bytes({1, 0}) + I32(5200) + Bytes({0x2C, 0x01, 4}) + ByteString("Lotus\0\0\0", 8);
    for (int place = 0; place < 8; ++place) table += I32(0);
    c.Messages().Dispatch(c, 67, table);
    ASSERT_TRUE(sects.IsFactionHead(300, 5200));
    auto status = [](uint16_t members, uint16_t votes, uint8_t open) {
        ByteString block(104, '\0');
        block[65] = static_cast<char>(members & 0xFF);
        block[96] = static_cast<char>(votes & 0xFF);
        block[100] = static_cast<char>(open);
        return Bytes({7}) + block;
    };
    struct Case {
        uint16_t members, votes;
        uint8_t open;
        std::vector<ByteString> sent;
        ByteString note;
        bool closed;
    };
    const Case cases[] = {
        {4, 2, 1, {Bytes({158, 61})}, "并派审核中...", true},
        {4, 1, 1, {}, "同意票未达半数 无法并派", true},
        {4, 4, 0, {}, "无并派状态", false},
    };
    for (const Case& k : cases) {
        if (MyFactionForm() == nullptr) OpenSectCommandWindow();
        ASSERT_NE(MyFactionForm(), nullptr);
        TMav_MyFactionForm& w = *MyFactionForm();
        w.MouseDown(0, w.Left + 50, w.Top + 70);  // the head's tab
        w.MouseDown(0, w.Left + 60, w.Top + 315);  // its thirteenth button: 113
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{Bytes({161, 9})});
        ASSERT_EQ(MyFactionForm(), &w);
        EXPECT_TRUE(w.MergeMode);
        notes.notes.clear();
        c.Messages().Dispatch(c, 191, status(k.members, k.votes, k.open));
        EXPECT_EQ(sent_.Drain(), k.sent) << k.votes;
        EXPECT_EQ(notes.notes, std::vector<ByteString>{k.note});
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(MyFactionForm() == nullptr, k.closed) << k.votes;
    }
    if (MyFactionForm() != nullptr) MyFactionForm()->Close();
    MenuHandler()->ProcessQueues();
    client_.Context().messageLog.Set(nullptr);
}

// Item 58204 opens the transport's talk window of kind 5 when none is open, and the command
// panel remembers the item's byte; a second use leaves the open talk as it is.
TEST(TalkItemWires, TheTalkItemOpensTheTalkOfKindFive) {
    TestClient client;
    LogLines log;
    const auto use = [](uint8_t itemByte) { return UseFeatureWindowItem(IdFamilyUse{3, 0, 58204, 0, itemByte, 0}); };
    CommandPanel().ServiceByte = 0;
    EXPECT_TRUE(use(7));
    ASSERT_NE(NpcTalk(), nullptr);
    EXPECT_EQ(NpcTalk()->Kind, 5);
    EXPECT_EQ(CommandPanel().ServiceByte, 7);
    const TMav_NpcTalk* first = NpcTalk();
    EXPECT_TRUE(use(9));
    EXPECT_EQ(NpcTalk(), first);
    EXPECT_EQ(CommandPanel().ServiceByte, 7);
    EXPECT_EQ(log.Count("TMav_NpcTalk"), 0);
    delete NpcTalk();
    NpcTalk() = nullptr;
}


// The recipe windows' rank check asks the crafting world for the own officer grade, which
// is the gang table's as the server's gang records fill it.
TEST(CraftingWires, TheOwnOfficerGradeComesFromTheGangTable) {
    TestClient client;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal(OrgManager(), &orgs);
    LogLines log;
    const auto i32 = [](int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); };
    // Gang 12: leader 600 (grade 1), second 501 (grade 2), no further officers.
    std::string record = Bytes({12, 0}) + i32(600) + i32(501);
    for (int i = 2; i < 15; ++i) record += i32(0);
    record += Bytes({3}) + "New";
    client.Context().Messages().Dispatch(client.Context(), 68, record);
    role.SetOrgId(12);
    role.CharacterId = 501;
    EXPECT_EQ(client.Context().CraftingWorld().OwnOrgRank(), 2);
    role.CharacterId = 502;
    EXPECT_EQ(client.Context().CraftingWorld().OwnOrgRank(), -1);
    role.SetOrgId(0);
    role.CharacterId = 600;
    EXPECT_EQ(client.Context().CraftingWorld().OwnOrgRank(), -1);
    EXPECT_EQ(log.Count("GetOwnRank"), 0);
}


// While the famous-family fight window exists no command runs: the gates ask the events'
// window, which the events install.
TEST_F(BuiltClientWithUi, TheFamousFightWindowHoldsTheCommands) {
    LogLines log;
    EXPECT_FALSE(GatherCommandGateState(client_.Context()).famousFight);
    Tuvo_FamousFight window;
    ScopedGlobal<Tuvo_FamousFight*> windowGlobal(SectWarCampWindow(), &window);
    EXPECT_TRUE(GatherCommandGateState(client_.Context()).famousFight);
    EXPECT_EQ(log.Count("Tuvo_FamousFight"), 0);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The casino-coin exchange (8015) and the item mall (8014) ask the server for their lists
// while the own character has not received them (193/6/1, 193/6/2); the replies (93/9/1,
// 93/9/2) open the lists, and from then on the commands open them without asking. A new
// own character asks again, while the lists keep what arrived last.
TEST_F(BuiltClientWithUi, TheExchangeAndMallCommandsAskForTheirListsUntilTheyArrive) {
    OwnCharacterAtHand at(client_);
    ClientContext& c = client_.Context();
    ScopedGlobal<TLix_store*> store{Lix_Store(), nullptr};
    auto syncRequests = [&] {
        std::vector<ByteString> requests;
        for (const ByteString& m : at.sent.Drain())
            if (m.size() >= 2 && m[0] == '\xC1' && m[1] == '\x06') requests.push_back(m);
        return requests;
    };
    ExecuteCommand(c, 8015);
    EXPECT_EQ(syncRequests(), std::vector<ByteString>{Bytes({193, 6, 1})});
    ASSERT_NE(Mav_Form(), nullptr);
    EXPECT_FALSE(Mav_Form()->ListShown());
    c.Messages().Dispatch(c, 93, Bytes({9, 1}) + Le16(2) + Le16(30001) + Le16(40) + Le16(30002) + Le16(90));
    EXPECT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("娱乐币兑换"));
    EXPECT_EQ(Mav_Form()->Lines.size(), 2u);
    Mav_Form()->ClosePopup();
    ExecuteCommand(c, 8015);
    EXPECT_TRUE(syncRequests().empty());
    EXPECT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Lines.size(), 2u);
    Mav_Form()->ClosePopup();

    ExecuteCommand(c, 8014);
    EXPECT_EQ(syncRequests(), std::vector<ByteString>{Bytes({193, 6, 2})});
    EXPECT_EQ(Lix_Store(), nullptr);
    c.Messages().Dispatch(c, 93, Bytes({9, 2, 1}) + Le16(3) + "tab" + Le16(1) + Le16(2) + "se" + Le16(1) + Le16(30001) + Le16(25));
    ASSERT_NE(Lix_Store(), nullptr);
    EXPECT_TRUE(Lix_Store()->Visible);
    Lix_Store()->Close();
    EXPECT_FALSE(Lix_Store()->Visible);
    ExecuteCommand(c, 8014);
    EXPECT_TRUE(syncRequests().empty());
    EXPECT_TRUE(Lix_Store()->Visible);
    Lix_Store()->Close();
    MenuHandler()->CloseAndFreeLater(Lix_Store());
    MenuHandler()->ProcessQueues();

    // The next own character has received nothing yet.
    Tqo_Role next;
    ScopedGlobal<Tqo_Role*> nextGlobal{OwnRole(), &next};
    ExecuteCommand(c, 8015);
    EXPECT_EQ(syncRequests(), std::vector<ByteString>{Bytes({193, 6, 1})});
    EXPECT_EQ(PrizeListCount(), 2);
}

}  // namespace
}  // namespace qc::test
