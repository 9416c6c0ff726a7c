// The war screen through the built client: the server starts the war (252/47, 3 and 4),
// which enters a battle of fight kind 19 and shows the panel over the bottom of the
// screen; then the player's keys and presses reach it through the menu handler as the
// main window hands them over, and what it arms or sends is checked where the battle
// rules and the link find it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/figure_calls.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"
#include "core/debug_account.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/npc_table.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/in_game_stage_hooks.h"
#include "support/kf_table_writer.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/window_wires_test.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "ui/key_routing.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_channelpop.h"
#include "windows/qo_controlform.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_selecttalker.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kOwn = 4321, kMate = 5001;

// The stats block of a war player (48 bytes): level, hero, camp, move range, speed, two
// bytes, damage, armour, the three attributes, five bonuses, experience, next, gold, the
// five skill levels and the free points.
ByteString Stats(uint8_t hero, uint8_t camp, uint8_t freePoints, uint8_t skill1 = 1) {
    return B({1, hero, camp, 4}) + U16(0) + U16(0) + U16(10) + U16(20) + U16(5) + U16(10) + U16(10) + U16(10) +
           U16(0) + U16(0) + U16(0) + U16(0) + U16(0) + I32(0) + I32(100) + I32(0) + B({skill1, 0, 0, 0, 0}) +
           B(freePoints);
}

// The built client with its user-interface core, the routers in the game stage, a clock the
// test moves, the panel's background and button pictures (opaque, so that the mouse finds them),
// the battle controller, a scene and the own avatar on war map 17001.
class WarScreenWires : public WindowWiresTest {
protected:
    WarScreenWires() {
        clickSettleFrames_ = 1;  // a frame after a click
        clock_.SetMs(100000);
        SetElapsedStart();
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                 {{"war19_01", RawPicture12(800, 156, std::vector<uint16_t>(800 * 156, 0x0841))},
                                  // the channel menu button's two frames
                                  {"yu026", RawPicture12(36, 18, std::vector<uint16_t>(36 * 18, 0x07E0))}}));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwn;
        men_.OwnAvatarId = kOwn;
        men_.GetMan(men_.AddMan(kOwn))->PlaceAt(400, 300, 4);
        men_.OwnAvatar()->MapId = 17001;
        scene_.CurrentMapId = 17001;
        WarMode() = WarModeState{};
        client_.Context().Battle().CreateBattle();
    }
    ~WarScreenWires() override {
        client_.Context().messageLog.Set(nullptr);
        WarClearPlayers();
        if (WarkindForm() != nullptr) CloseAndFreeLater(WarkindForm());
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        client_.Context().Battle().FreeBattle();
        WarMode() = WarModeState{};
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // The server clears the war players, names the own hero (3) and a teammate's (4) and
    // starts the war on the first war map: the client enters the war battle by itself.
    void StartWar(uint8_t freePoints = 0) {
        Send(252, B(47));
        Send(252, B({3, 2, 2}) + I32(kOwn) + B(3) + I32(kMate) + B(4) + B(0));
        Send(252, B({4, 1}) + I32(kOwn) + Stats(3, 1, freePoints) + I32(500) + I32(500) + I32(50) + I32(100) + U16(25) +
                      U16(25) + I32(0) + I32(kMate) + Stats(4, 1, 0) + I32(400) + I32(400) + I32(50) + I32(100) +
                      U16(27) + U16(25) + I32(0));
        Frame();
        sent_.Drain();
    }
    TJq_Fight* Fight() { return client_.Context().Battle().FightRecord(); }
    Tuvo_Warkind_19_Form& Screen() { return *WarkindForm(); }
    void Press(uint16_t key, uint32_t shift = 0) {
        uint16_t k = key;
        MenuHandler()->KeyDown(k, shift);
        k = key;
        MenuHandler()->KeyUp(k, shift);
    }
    // The 209 requests sent since the last call.
    std::vector<ByteString> WarRequests() {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 209) out.push_back(m.substr(1));
        return out;
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    TestClient client_;
    NoteRecorder notes_;
    // The chat line goes through the stage controller; it frees the message builder it
    // finds at its end, so it is made before the capture.
    Tqo_StageCtrl stageCtrl_;
    ScopedGlobal<StageSession*> session_{CurrentSession(), &stageCtrl_};
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    TVy_KFManager catalogue_;  // the battle rules' martial arts, made at start-up
    ScopedGlobal<TVy_KFManager*> catalogueGlobal_{KFManager(), &catalogue_};
    ScopedGlobal<TJq*> jq_{Jq(), nullptr};
};

// The war start shows the own hero on the panel; its keys, handed over by the battle's
// key layer, and the presses on its command buttons arm what the next click on the field
// does: A the plain attack, W a move, B a stop.
TEST_F(WarScreenWires, TheWarStartShowsTheOwnHeroWhoseKeysAndButtonsArmTheField) {
    StartWar();
    ASSERT_NE(Fight(), nullptr);
    ASSERT_EQ(Fight()->FightKind, 19);
    ASSERT_NE(WarkindForm(), nullptr);
    ASSERT_TRUE(Screen().Visible);
    ASSERT_NE(Screen().ShownSlot, 0);
    EXPECT_EQ(Screen().ShownSlot, Screen().OwnSlot);
    EXPECT_TRUE(Screen().ShowsOwnHero());

    Press('A');
    EXPECT_EQ(Screen().CursorMode, 1);
    EXPECT_EQ(Screen().FieldCommand.Code, 801201);
    EXPECT_EQ(Screen().FieldCommand.TargetMode, 8);
    Press('W');
    EXPECT_EQ(Screen().CursorMode, 0);
    Press('B');
    EXPECT_EQ(Screen().CursorMode, 2);

    // The attack button (643, 482)-(681, 520) and the move button beside it.
    Click(650, 490);
    EXPECT_EQ(Screen().CursorMode, 1);
    Click(690, 490);
    EXPECT_EQ(Screen().CursorMode, 0);
    EXPECT_TRUE(WarRequests().empty()) << "arming sends nothing";
}

// Where the mouse rests the panel writes its explanations in the frame: the move button's
// name, its key and its description in the tooltip column (a 46-byte description starts
// two lines up), the gold behind the gold mark beside the mouse.
TEST_F(WarScreenWires, TheHoverTextsAreWrittenWhereTheMouseRests) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    StartWar();
    ASSERT_NE(WarkindForm(), nullptr);
    MoveTo(700, 490);
    EXPECT_TRUE(TextShownAt(surface_, 640, 416, "移动( )", 31));
    EXPECT_TRUE(TextShownAt(surface_, 680, 416, "W", 0xFFE0));
    EXPECT_TRUE(TextShownAt(surface_, 640, 434, "号令你的部队前往指定", 0xFFFF));
    MoveTo(100, 490);
    EXPECT_TRUE(TextShownAt(surface_, 100, 475, "金0", 0xFFFF));
}

// With a free point the hero-ability button opens the learning panel; Escape, the cancel
// button's key, leaves it; O opens it again and I spends the point on all attributes.
TEST_F(WarScreenWires, TheLearningPanelOpensByButtonAndKeyAndEscapeLeavesIt) {
    StartWar(1);
    ASSERT_NE(WarkindForm(), nullptr);
    Click(760, 490);
    EXPECT_EQ(Screen().LearnMode, 1);
    Press(platform::VK_ESCAPE);
    EXPECT_EQ(Screen().LearnMode, 0);
    Press(platform::VK_ESCAPE);  // the interface comes back
    Frame();
    ASSERT_TRUE(Screen().Visible);
    Press('O');
    EXPECT_EQ(Screen().LearnMode, 1);
    Press('I');
    EXPECT_EQ(Screen().LearnMode, 0);
    EXPECT_EQ(WarRequests(), std::vector<ByteString>{B({11, 5})});
}

// The item of the own hero's first slot (252/11): resting the mouse on it shows the item
// tooltip, leaving the item places hides it; a right press asks whether to drop it, and
// the answer drops it on the own cell.
TEST_F(WarScreenWires, TheItemSlotsShowTheirTooltipAndDropOnTheOwnCell) {
    QuestionRecorder questions;
    client_.Context().questions.Set(&questions);
    StartWar();
    ASSERT_NE(WarkindForm(), nullptr);
    Send(252, B(11) + I32(kOwn) + U16(700) + B(1) + std::string(15, '\0'));
    ASSERT_EQ(Screen().Shown()->Items[1].ItemId, 700);
    ASSERT_NE(ItemInfoForm(), nullptr);
    MoveTo(535, 504);
    EXPECT_TRUE(ItemInfoForm()->Visible);
    EXPECT_EQ(Screen().HintItemSlot, 1);
    MoveTo(400, 200);
    EXPECT_FALSE(ItemInfoForm()->Visible);
    EXPECT_EQ(Screen().HintItemSlot, -1);

    Click(535, 504, 1);
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.tags[0], 700);
    questions.answers[0](true, 700);
    EXPECT_EQ(WarRequests(), std::vector<ByteString>{B({5, 1}) + U16(700) + U16(25) + U16(25)});
    client_.Context().questions.Set(nullptr);
}

// A line typed into the war screen's chat line and sent with Enter goes out on the world
// channel and costs water; the day of the water (its item held) keeps the water, as it
// does on the control bar.
TEST_F(WarScreenWires, TheChatLineSendsWithEnterAndTheDayOfTheWaterKeepsTheWater) {
    StartWar();
    ASSERT_NE(WarkindForm(), nullptr);
    role_.Attr43 = 1000;  // combat experience above 100
    role_.Attr54 = 50;
    auto say = [&](const char* text) {
        clock_.AdvanceMs(2100);
        Click(650, 590);  // the chat line
        ASSERT_EQ(MenuHandler()->Focused, Screen().ChatEditor);
        for (const char* c = text; *c; ++c) MenuHandler()->KeyPress(static_cast<uint8_t>(*c));
        ASSERT_EQ(Screen().ChatEditor->Text, text);
        Press(platform::VK_RETURN);
        EXPECT_TRUE(Screen().ChatEditor->Text.empty()) << text;
    };
    say("hi");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({2, 1, 0}) + "hi"}) << "the stage's world channel";
    EXPECT_EQ(role_.Attr54, 45);
    ASSERT_FALSE(notes_.chatLines.empty());
    EXPECT_EQ(notes_.chatLines.back().substr(0, 4), "<全>");
    role_.HoldDrink = 1;
    say("ho");
    EXPECT_EQ(role_.Attr54, 45) << "the day of the water keeps it";
}

// The chat line's choices while the war battle hides the control bar: its channel menu
// button opens the chat-channel pop-up, whose row becomes the chat line's channel; the
// whisper row asks the partner window, whose confirmed name becomes the screen's partner.
TEST_F(WarScreenWires, TheChannelPopUpAndThePartnerWindowChooseTheChatLinesChannelAndPartner) {
    StartWar();
    ASSERT_NE(WarkindForm(), nullptr);
    ASSERT_NE(ControlForm(), nullptr);
    EXPECT_FALSE(ControlForm()->Visible) << "the war screen stands where the bar stood";
    players_.GetPlayer(players_.IndexOrAdd(kMate))->SetName("Bo");
    ASSERT_NE(ChannelPop(), nullptr);
    auto pickRow = [&](int32_t row) {
        // The channel menu button, once its last pressed look has ended.
        clock_.AdvanceMs(1000);
        Frame();
        Click(518, 588);
        ASSERT_EQ(MenuHandler()->Popup, ChannelPop());
        Click(ChannelPop()->Left + 20, ChannelPop()->Top + 14 + 18 * row + 3);
    };
    pickRow(5);
    EXPECT_EQ(Screen().ChannelButton->Channel, 5);
    ASSERT_NE(SelectTalkerForm(), nullptr);
    SelectTalkerForm()->NameEditor->SetText("old");
    pickRow(1);
    EXPECT_EQ(Screen().ChannelButton->Channel, 1);
    EXPECT_TRUE(SelectTalkerForm()->NameEditor->Text.empty()) << "the whisper channel asks for a partner";
    SelectTalkerForm()->NameEditor->SetText("Bo");
    SelectTalkerForm()->Confirm();
    EXPECT_EQ(Screen().TalkTarget, kMate);
    ASSERT_FALSE(notes_.notes.empty());
    EXPECT_EQ(notes_.notes.back(), "交谈对象设为 Bo");
}

// The battle's keys and figures that ask other parts of the client, on a battle entered
// through the battle service: the art hot keys take the art of their slot in the
// martial-arts window's lists, Ctrl + F1..F12 from the list of the weapon in hand, Alt +
// F1..F12 (the special arts) from the unique kind's, judged against the weapon; and a
// headquarters building shows its hall's beast once the server gave the beast a level.
class BattleArtsAndFiguresWires : public ::testing::Test {
protected:
    BattleArtsAndFiguresWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwn;
        men_.OwnAvatarId = kOwn;
        men_.GetMan(men_.AddMan(kOwn))->PlaceAt(400, 300, 4);
        // Two learned special arts, both of the unique kind: the first fits an empty hand,
        // the second needs a weapon of class 12.
        role_.MartialArts[0].ArtId = 5500;
        role_.MartialArts[0].Level = 10;
        role_.MartialArts[1].ArtId = 5501;
        role_.MartialArts[1].Level = 10;
        // And a fist art (kind code 12: the empty hand's list of the Ctrl keys).
        role_.MartialArts[2].ArtId = 1001;
        role_.MartialArts[2].Level = 10;
        role_.MartialArtCount = 3;
        catalogue_.Attributes = ParseKFAtr(BuildKfAtrFile({KfAtrSpec{.artId = 5500, .listMark = 1},
                                                            KfAtrSpec{.artId = 5501, .listMark = 1},
                                                            KfAtrSpec{.artId = 1001, .skillKinds = {12, 0, 0}}}));
        catalogue_.Names = ParseKFNames(BuildKfNameFile({{5500, "火枪"}, {5501, "连枪"}, {1001, "拳"}}));
        client_.Context().Battle().CreateBattle();
        Jq()->EnterFightMode();
        sent_.Drain();
    }
    ~BattleArtsAndFiguresWires() override {
        Send(169, B({51, 1, 0, 0}));  // the beast records outlive the client
        client_.Context().messageLog.Set(nullptr);
        client_.Context().Battle().FreeBattle();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    void Press(uint16_t key, uint32_t shift = 0) {
        uint16_t k = key;
        MenuHandler()->KeyDown(k, shift);
        k = key;
        MenuHandler()->KeyUp(k, shift);
    }

    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    TVy_KFManager catalogue_;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal_{KFManager(), &catalogue_};
    ScopedGlobal<TJq*> jq_{Jq(), nullptr};
};

TEST_F(BattleArtsAndFiguresWires, FunctionKeysChooseTheArtOfTheirSlot) {
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    Press(platform::VK_F1, kAltBit);
    // The gun art goes out for the kind its gun takes (11 for art 5500).
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x61, 0x0B}) + U16(5500)});
    ASSERT_FALSE(notes_.notes.empty());
    EXPECT_EQ(notes_.notes.back(), "选用火枪");
    EXPECT_EQ(f->Command.ArtChosen2, 1);
    notes_.notes.clear();
    Press(platform::VK_F1 + 1, kAltBit);
    Press(platform::VK_F1 + 2, kAltBit);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"手上武器不符", "无此武功热键"}));
    EXPECT_TRUE(sent_.Drain().empty());

    // Ctrl + F1 takes the art of the empty hand's list (weapon class 11).
    notes_.notes.clear();
    Press(platform::VK_F1, kCtrlBit);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0x61, 0x0B}) + U16(1001)});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"选用拳"});
    EXPECT_EQ(f->Command.ArtChosen1, 1);
    Press(platform::VK_F1 + 1, kCtrlBit);
    EXPECT_EQ(notes_.notes.back(), "无此武功热键");
}

std::vector<FigureCall>* RecordedFigures = nullptr;
void RecordFigure(const FigureCall& c) {
    if (RecordedFigures != nullptr) RecordedFigures->push_back(c);
}

// A building of a headquarters battle on the map of hall 1: drawn as itself while the
// hall's beast has no level; once the server's beast record (169/51) gives it level 2 at
// stage 3, the beast's figure (44008) stands in its place, moved by (60, 20).
TEST_F(BattleArtsAndFiguresWires, AHeadquartersBuildingShowsItsHallsBeastOnceTheBeastHasALevel) {
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    scene_.CurrentMapId = 9601;
    Send(169, B({51, 1, 0, 0}));
    f->FightKind = 4;
    const std::vector<NpcRd> saved = NpcTable();
    NpcTable().assign(kNpcTableSize, NpcRd{});
    NpcTable()[5].Bytes[25] = 777 & 0xFF;
    NpcTable()[5].Bytes[26] = 777 >> 8;
    Human& h = f->S2(0);
    h.Present = 1;
    h.FighterId = 100000000 + 44003;
    h.CharId = 44003;
    h.NpcIndex = 5;
    h.Life = 100;
    f->Side1Count = 0;
    f->Side2Count = 1;
    std::vector<FigureCall> calls;
    RecordedFigures = &calls;
    ScopedGlobal<FigureCallObserver> observer{FigureObserver(), RecordFigure};
    platform::Surface screen(800, 600);
    auto draw = [&] {
        calls.clear();
        BuildFighterDisplayList(*f);
        client_.Context().Battle().DrawFightScreen(screen);
    };
    draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sprite, 777);
    const int32_t x = calls[0].x, y = calls[0].y;
    Send(169, B({51, 1, 2, 3}));
    draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sprite, 44008);
    EXPECT_EQ(calls[0].x, x + 60);
    EXPECT_EQ(calls[0].y, y + 20);
    RecordedFigures = nullptr;
    NpcTable() = saved;
}

// The own fighter wearing glowing gear (item 12020) gets the aura of its appearance; in
// plain clothes it has none.
TEST_F(BattleArtsAndFiguresWires, GlowingGearGivesTheFighterItsAura) {
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    f->FightKind = 4;
    scene_.CurrentMapId = 17050;  // no aura sheets are drawn there
    Human& own = f->S1(0);
    own.Present = 1;
    own.FighterId = own.CharId = kOwn;
    own.FigureCode = 1;
    own.Life = 100;
    f->Side1Count = 1;
    f->Side2Count = 0;
    platform::Surface screen(800, 600);
    for (const uint16_t worn : {uint16_t{12020}, uint16_t{0}, uint16_t{12019}}) {
        men_.OwnAvatar()->WornItems[1].ItemId = worn;
        BuildFighterDisplayList(*f);
        client_.Context().Battle().DrawFightScreen(screen);
        EXPECT_EQ(f->Display(0).AuraKind, worn == 12020 ? 1 : 0) << worn;
    }
}

// A fighter's flash effect (the pill effect the server switches on for a character in view,
// 189/69) is drawn over its fighter while it stands; once the server's life record (216)
// fells it, the drawn frame shows the effect no more.
TEST_F(BattleArtsAndFiguresWires, AFighterShowsItsFlashEffectUntilItFalls) {
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "pic");
    std::vector<ArchiveEntry> flashes;
    for (int n = 1; n <= 7; ++n)
        flashes.emplace_back("Flash0" + std::to_string(n),
                             RlePictureEntry(320, 320, {0x0000, 0x0842},
                                             PackRleRows(320, 320, std::vector<uint8_t>(320 * 320, 1)), 0, 0));
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "LixFlash01.mrg", flashes));
    men_.AddMan(kMate);
    f->FightKind = 4;
    Human& own = f->S1(0);
    own.Present = 1;
    own.FighterId = own.CharId = kOwn;
    own.Life = 100;
    own.PixelX = 400;
    own.PixelY = 400;
    Human& mate = f->S1(1);
    mate.Present = 1;
    mate.FighterId = mate.CharId = kMate;
    mate.Life = 100;
    mate.MaxLife = 100;
    f->Side1Count = 2;
    f->Side2Count = 0;
    auto u32 = [](uint32_t v) { return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16)); };
    platform::Surface screen(800, 600);
    // The mate stands at (130, 100); its 320 x 320 effect is centred 54 pixels above that.
    auto shown = [&] {
        screen.Fill(0);  // no battle ground is loaded: nothing else clears the frame
        BuildFighterDisplayList(*f);
        client_.Context().Battle().DrawFightScreen(screen);
        return screen.PixelAt(250, 150);
    };
    const uint16_t plain = shown();
    Send(189, B({69, 7}) + u32(kMate));
    const uint16_t lit = shown();
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(lit, 0x0842);
    Send(216, B({0}) + u32(kMate) + u32(0));
    ASSERT_EQ(f->S1(1).Fallen, 1);
    EXPECT_EQ(shown(), plain);
}

// Insert and Pause, the developer keys, work for a developer character while the debug
// display is on, and for nobody else.
TEST_F(BattleArtsAndFiguresWires, TheDeveloperKeysWorkForADeveloperCharacterWithTheDebugDisplayOn) {
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    scene_.SceneMode = Tqo_SceneCtrl::kBattleSceneMode;
    role_.CharacterId = 2;
    Press(platform::VK_INSERT);
    Press(platform::VK_PAUSE);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(f->Command.DebugFightSwitch, 0);
    ScopedGlobal<uint8_t> debug{DebugDisplayFlag(), 1};
    Press(platform::VK_INSERT);
    Press(platform::VK_PAUSE);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0xF5, 0x01})});
    EXPECT_EQ(f->Command.DebugFightSwitch, 1);
    role_.CharacterId = kOwn;
    Press(platform::VK_PAUSE);
    EXPECT_EQ(f->Command.DebugFightSwitch, 1) << "not a developer character";
}

}  // namespace
}  // namespace qc::test
