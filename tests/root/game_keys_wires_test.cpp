// The game stage's Alt+J and the game master's Alt+T, F9 (its own-map list and picker), F10,
// F11, F12, End and Home keys as the running client routes them: the client built through
// the real composition root, its user interface core and game windows made as the game
// stage makes them, every key given to the menu handler's key router.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "core/settings_ini.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "platform/clock.h"
#include "base/game_tick.h"
#include "support/in_game_stage_hooks.h"
#include "support/temp_dir.h"
#include "core/client_context.h"
#include "core/debug_account.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/keys.h"
#include "features/growth/vy_gmform.h"
#include "features/growth/vy_gmlists.h"
#include "features/sects/mav_textinputform.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npcs.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/rud_mapform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/npcs.h"
#include "world/qo_role.h"
#include "world/qo_mapctrl.h"
#include "world/own_avatar_link.h"
#include "world/qo_playermanager.h"
#include "core/game_set.h"
#include "features/transport/mav_cartmanager.h"
#include "support/bytes.h"
#include "net/qo_comm.h"
#include "support/item_table_scope.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "windows/qo_shortcutimage.h"

namespace qc::test {
namespace {

class GameKeysWires : public ::testing::Test {
protected:
    static constexpr int32_t kOwn = 500;
    GameKeysWires() {
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        role_.CharacterId = kOwn;
        men_.OwnAvatarId = kOwn;
        men_.GetMan(men_.AddMan(kOwn))->PlaceAt(400, 300, 4);
        men_.OwnAvatar()->Direction = 6;
        scene_.CurrentMapId = 9001;
    }
    ~GameKeysWires() override {
        if (SharedTextPrompt() != nullptr) SharedTextPrompt()->Dismiss();
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Press(uint16_t key, uint32_t shift = 0) {
        MenuHandler()->KeyDown(key, shift);
        MenuHandler()->KeyUp(key, shift);
    }
    // Answers the open shared prompt, which must ask `caption`.
    void Answer(const ByteString& caption, const ByteString& text) {
        TMav_TextInputForm* prompt = SharedTextPrompt();
        ASSERT_NE(prompt, nullptr) << caption;
        EXPECT_EQ(prompt->CaptionText, caption);
        prompt->Editor->SetText(text);
        prompt->Confirm();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(SharedTextPrompt(), nullptr);
    }
    void BeGameMaster(int32_t id) {
        role_.GameMasterByte = 1;
        role_.CharacterId = id;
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
    ScopedGlobal<TMav_TextInputForm*> prompt_{SharedTextPrompt(), nullptr};
};

// Alt+J starts the flight mode with the flight boots (slot 3), the flight charm (slot 9) or
// more than 4 internal energy, and focuses the control bar; without them it notes "内力不足".
// The next press on the map is then the flight target: it ends the mode and sends the leap.
TEST_F(GameKeysWires, AltJStartsTheFlightModeThatTheNextPressOnTheMapEnds) {
    struct Case {
        const char* what;
        int16_t boots, charm;
        int32_t neili;
        bool flies;
    };
    const Case cases[] = {
        {"boots", static_cast<int16_t>(static_cast<uint16_t>(45307)), 0, 0, true},
        {"charm", 0, 26099, 0, true},
        {"energy 5", 0, 0, 5, true},
        {"energy 4", 0, 0, 4, false},
    };
    ASSERT_NE(ControlForm(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        men_.FlightMode = 0;
        notes_.notes.clear();
        MenuHandler()->SetFocus(nullptr);
        role_.EquipSlots[3].ItemId = c.boots;
        role_.EquipSlots[9].ItemId = c.charm;
        role_.Neili = c.neili;
        Press('J', kAltBit);
        EXPECT_EQ(men_.FlightMode, c.flies ? 1 : 0);
        EXPECT_EQ(MenuHandler()->Focused == ControlForm(), c.flies);
        EXPECT_EQ(notes_.notes, c.flies ? std::vector<ByteString>{} : std::vector<ByteString>{"内力不足"});
    }

    // The press: on a tile map of free cells, the charm's range is 10 cells; the leap goes from the avatar's point to
    // the pressed one (the camera at the map's corner), and the mode ends.
    TRud_Draw ground;
    ground.MapWidth = 40;
    ground.MapHeight = 40;
    ScopedGlobal<TRud_Draw*> groundGlobal(RudDraw(), &ground);
    role_.EquipSlots[3].ItemId = 0;
    role_.EquipSlots[9].ItemId = 26099;
    men_.FlightMode = 0;
    Press('J', kAltBit);
    ASSERT_EQ(men_.FlightMode, 1);
    // The own avatar's painter shows the range while the mode is on (and so computes it).
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    men_.DrawFlightRange(0, 0, frame);
    EXPECT_EQ(men_.FlightRange, 10);
    MenuHandler()->SetFocus(nullptr);
    sent_.Drain();
    MenuHandler()->SetMousePos(480, 300);
    MenuHandler()->MouseDown(0, 0, 480, 300);
    MenuHandler()->MouseUp(0, 0, 480, 300);
    EXPECT_EQ(men_.FlightMode, 0);
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), ByteString("\x9f\x07\x90\x01\x2c\x01\xe0\x01\x2c\x01", 10));

    // Aboard, with an escort cart or with a pick armed the key is not the flight key.
    role_.Neili = 100;
    men_.OwnAvatar()->Aboard = 1;
    Press('J', kAltBit);
    EXPECT_EQ(men_.FlightMode, 0);
    men_.OwnAvatar()->Aboard = 0;
    GameCursor()->SetCursor(46);
    GameCursor()->BeginPick(nullptr);
    Press('J', kAltBit);
    EXPECT_EQ(men_.FlightMode, 0);
    GameCursor()->SetCursor(0);
    // Outside scene mode 0 neither.
    scene_.SceneMode = 1;
    Press('J', kAltBit);
    EXPECT_EQ(men_.FlightMode, 0);
}

// Riding a scheduled cart or boat the own character is busy: the server seats it (185/4)
// and Alt+J is no flight key, a press on the map is no leap or walk, and in a cart (ride
// id below 500) the arrow keys leave the camera alone; on a ferry they scroll it. Off the
// vehicle again (185/5) the key flies.
TEST_F(GameKeysWires, RidingACartOrBoatKeepsTheFlightKeyTheWalkAndInACartTheArrowsIdle) {
    Context().Carts().CreateManager();
    Tqo_MapCtrl map;
    ScopedGlobal<Tqo_MapCtrl*> mapGlobal{MapCtrl(), &map};
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setGlobal{GameSet(), &set};
    set.Options[89] = 1;
    role_.Neili = 100;
    auto dispatch = [this](const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), 185, payload);
    };
    auto board = [&](uint16_t cart) {
        dispatch(B({1}) + U16(cart) + B({0, 0}));               // the cart, no passengers
        dispatch(B({4}) + U16(cart) + B({0}) + I32(kOwn) + B({1}));  // the own character, seat 1
    };
    struct Case {
        const char* what;
        uint16_t cart;
        int32_t scroll;  // the camera's direction after the right arrow
    };
    const Case cases[] = {{"cart 203", 203, 0}, {"ferry 512", 512, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board(c.cart);
        ASSERT_EQ(role_.RideId, c.cart);
        men_.FlightMode = 0;
        Press('J', kAltBit);
        EXPECT_EQ(men_.FlightMode, 0);
        EXPECT_TRUE(notes_.notes.empty());
        uint16_t right = platform::VK_RIGHT;
        MenuHandler()->KeyDown(right, 0);
        EXPECT_EQ(map.ScrollDirection, c.scroll);
        right = platform::VK_RIGHT;
        MenuHandler()->KeyUp(right, 0);
        // A flight chosen before boarding does not leap from the vehicle.
        men_.FlightMode = 1;
        sent_.Drain();
        MenuHandler()->SetMousePos(480, 300);
        MenuHandler()->MouseDown(0, 0, 480, 300);
        MenuHandler()->MouseUp(0, 0, 480, 300);
        EXPECT_EQ(men_.FlightMode, 1);
        for (const ByteString& m : sent_.Drain()) EXPECT_NE(static_cast<uint8_t>(m[0]), 159) << "a leap";
        dispatch(B({5}) + U16(c.cart) + I32(kOwn));  // off the vehicle
        ASSERT_EQ(role_.RideId, 0);
        men_.FlightMode = 0;
        Press('J', kAltBit);
        EXPECT_EQ(men_.FlightMode, 1);
    }
    Context().Carts().FreeManager();
}

// A sea battle's start (209 of type 8) while the own character looks at the inside of
// its ferry: the ship casts anchor and the inside/outside switch ends the ride view first
// (the cart buttons' switch), as the "切换内外" button does.
TEST_F(GameKeysWires, ASeaBattleStartEndsTheRideViewOfTheFerry) {
    Context().Carts().CreateManager();
    Tqo_MapCtrl map;
    ScopedGlobal<Tqo_MapCtrl*> mapGlobal{MapCtrl(), &map};
    auto dispatch = [this](uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    };
    dispatch(185, B({1}) + U16(512) + B({0, 0}));
    dispatch(185, B({4}) + U16(512) + B({0}) + I32(kOwn) + B({1}));
    dispatch(185, B({3}) + U16(512) + B({2}));  // it sails
    const TMav_Cart* ferry = CartManager()->GetCart(CartManager()->FindCartById(512));
    ASSERT_NE(ferry, nullptr);
    // The own avatar beside its ferry in the middle of the screen; a press on the ferry
    // shows its inside.
    map.CameraLeft = ferry->X - 400;
    map.CameraTop = ferry->Y - 300;
    men_.OwnAvatar()->PlaceAt(ferry->X, ferry->Y, 4);
    MenuHandler()->SetMousePos(400, 295);
    MenuHandler()->MouseDown(0, 0, 400, 295);
    MenuHandler()->MouseUp(0, 0, 400, 295);
    ASSERT_TRUE(Context().Carts().RideViewActive());
    sent_.Drain();
    ByteString start = U16(7) + I32(1000) + B({0, 11, 12, 8, 13, 14}) + I32(0) + I32(500) + U16(0) + U16(9);
    dispatch(209, start);
    EXPECT_FALSE(Context().Carts().RideViewActive());
    EXPECT_EQ(CartManager()->InteriorView, 0);
    const std::vector<ByteString> sent = sent_.Drain();
    EXPECT_NE(std::find(sent.begin(), sent.end(), B({156, 40, 2})), sent.end());
    Context().Battle().FreeBattle();
    Context().Carts().FreeManager();
}

// Without boots or charm the flight range comes from the light-body art (basic skill 8):
// the running client's catalogue gives its kind, the real at byte 28 of the art's
// attribute record to the nearest integer. Kind 3 (2.6) at level 30 reaches 4 cells (8
// drawn); kind 0 (0.4) at level 30, and an art the table does not hold, reach none: the
// mode ends with "轻功等级不足".
TEST_F(GameKeysWires, WithoutFlightItemsTheLightBodyArtsKindFromTheCatalogueGivesTheRange) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    KFAtrRecord kind3, kind0;
    kind3.ArtId = 1301;
    kind3.A = 2.6f;
    kind0.ArtId = 1302;
    kind0.A = 0.4f;
    catalogue.Attributes = {kind3, kind0};
    for (int i = 0; i < 3; ++i) {
        role_.MartialArts[static_cast<std::size_t>(i)].ArtId = static_cast<uint16_t>(1301 + i);
        role_.MartialArts[static_cast<std::size_t>(i)].Level = 30;
    }
    role_.MartialArtCount = 3;
    role_.Neili = 100;
    const struct {
        uint16_t art;
        int32_t drawn;
    } cases[] = {{1301, 8}, {1302, 0}, {1303, 0}};
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.art);
        role_.EquippedArts[7] = c.art;
        men_.FlightMode = 0;
        men_.FlightRange = 0;
        MenuHandler()->SetFocus(nullptr);
        Press('J', kAltBit);
        ASSERT_EQ(men_.FlightMode, 1);
        notes_.notes.clear();
        men_.DrawFlightRange(0, 0, frame);
        EXPECT_EQ(men_.FlightRange, c.drawn);
        EXPECT_EQ(men_.FlightMode, c.drawn != 0 ? 1 : 0);
        EXPECT_EQ(notes_.notes, c.drawn != 0 ? std::vector<ByteString>{} : std::vector<ByteString>{"轻功等级不足"});
    }
}

// F10 asks a game master of number below 1101 (or 2750001-2750005) for "场景号码-X-Y" and
// asks the server to jump there (155/57 with map, x and y); the request is then pending, so
// a second answer sends nothing until the server enters a map. Text of another form,
// Cancel, or a character that may not jump sends nothing.
TEST_F(GameKeysWires, F10AsksAGameMasterWhereToJumpAndAsksTheServer) {
    auto jumps = [this] {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Drain())
            if (m.size() >= 2 && static_cast<uint8_t>(m[0]) == 155 && static_cast<uint8_t>(m[1]) == 57) out.push_back(m.substr(2));
        return out;
    };
    SetTickNow(5000);
    BeGameMaster(1100);
    Press(platform::VK_F1 + 9);
    Answer("场景号码-X-Y", "9002-120-340");
    EXPECT_EQ(jumps(), std::vector<ByteString>{ByteString("\x2a\x23\x78\x00\x54\x01", 6)});
    EXPECT_TRUE(scene_.ChangeScenePending);
    EXPECT_EQ(scene_.ChangeSceneMapId, 9002);
    EXPECT_EQ(scene_.ChangeSceneDir, 4);
    EXPECT_EQ(scene_.ChangeSceneTick, 5000u);
    // While that request waits, another answer asks nothing.
    Press(platform::VK_F1 + 9);
    Answer("场景号码-X-Y", "1000-20-30");
    EXPECT_TRUE(jumps().empty());
    EXPECT_EQ(scene_.ChangeSceneMapId, 9002);
    scene_.ChangeScenePending = false;  // as the server's map entry leaves it
    for (const char* text : {"9002-120", "9002-120-340-1", "9002--340", "9002-x-340", "9002-120-70000"}) {
        Press(platform::VK_F1 + 9);
        Answer("场景号码-X-Y", text);
        EXPECT_TRUE(jumps().empty()) << text;
        EXPECT_FALSE(scene_.ChangeScenePending) << text;
    }
    BeGameMaster(2750003);
    Press(platform::VK_F1 + 9);
    ASSERT_NE(SharedTextPrompt(), nullptr);
    SharedTextPrompt()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(jumps().empty());
    // Number 1101, or no game master: no prompt.
    for (int32_t id : {1101, 2750006}) {
        BeGameMaster(id);
        Press(platform::VK_F1 + 9);
        EXPECT_EQ(SharedTextPrompt(), nullptr) << id;
    }
    role_.GameMasterByte = 0;
    role_.CharacterId = 5;
    Press(platform::VK_F1 + 9);
    EXPECT_EQ(SharedTextPrompt(), nullptr);
}

// F11 asks a game master for "EvtNO:" and runs that event of the map without testing its
// conditions or status: its effect goes to the scene. A number past the map's events, or
// text that is no number, runs nothing.
TEST_F(GameKeysWires, F11RunsTheMapEventOfTheNumberTheGameMasterGives) {
    TRud_EventPack pack(false);
    ScopedGlobal<TRud_EventPack*> packGlobal(RudEventPack(), &pack);
    pack.EventCount = 1;
    pack.ConditionCount = 1;
    pack.EffectCount = 1;
    pack.Events[0].ConditionIndices = {0};
    pack.Events[0].EffectIndices = {0};
    pack.Events[0].Status = false;
    pack.Conditions[0].CondFlag = 1;
    BeGameMaster(90);
    for (const char* text : {"1", "-1", "x"}) {
        Press(platform::VK_F1 + 10);
        Answer("EvtNO:", text);
        EXPECT_EQ(scene_.EffectCount, 0) << text;
    }
    Press(platform::VK_F1 + 10);
    Answer("EvtNO:", "0");
    EXPECT_EQ(scene_.EffectCount, 1);
    EXPECT_TRUE(sent_.Drain().empty());
}

// Z asks a developer's character for "EvtNO:" while the debug switch is on; without the
// switch, for another character or with Ctrl or Alt it asks nothing. The answer goes to
// the debug run, which in a build without the developer option runs no event.
TEST_F(GameKeysWires, ZAsksADevelopersCharacterForTheDebugEventWhileTheDebugSwitchIsOn) {
    TRud_EventPack pack(false);
    ScopedGlobal<TRud_EventPack*> packGlobal(RudEventPack(), &pack);
    pack.EventCount = 1;
    pack.EffectCount = 1;
    pack.Events[0].EffectIndices = {0};
    const KeySettings before = Keys();
    KeySettings keys = before;
    keys.Set("developer_character_ids", "17,4321");
    SetKeys(keys);
    ScopedGlobal<uint8_t> debugSwitch(DebugDisplayFlag(), 1);
    struct Case {
        uint8_t debugSwitch;
        int32_t id;
        uint32_t shift;
        bool asks;
    } cases[] = {{1, 4321, 0, true}, {0, 4321, 0, false}, {1, 4322, 0, false}, {1, 17, kCtrlBit, false},
                 {1, 17, kAltBit, false}, {1, 17, 0, true}};
    for (const Case& c : cases) {
        DebugDisplayFlag() = c.debugSwitch;
        role_.CharacterId = c.id;
        Press('Z', c.shift);
        if (c.asks) Answer("EvtNO:", "0");
        else EXPECT_EQ(SharedTextPrompt(), nullptr) << c.id << " " << int(c.debugSwitch) << " " << c.shift;
        EXPECT_EQ(scene_.EffectCount, TRud_EventPack::kDeveloperBuild && c.asks ? 1 : 0) << c.id;
        scene_.ClearEffects();
    }
    SetKeys(before);
}

// Alt+Space steps the message log to its window view (mode 2); a mini-game's start puts
// it back to mode 1 with the window view off, and its end leaves it there.
TEST_F(GameKeysWires, AMiniGamesStartTakesTheLogOutOfItsWindowView) {
    Press(platform::VK_SPACE, kAltBit);
    ASSERT_EQ(NoteForm()->DisplayMode, 2);
    ASSERT_TRUE(NoteForm()->WindowView);
    ASSERT_TRUE(scene_.StartSmallGame(17));  // the quiz: no game object of its own
    EXPECT_EQ(NoteForm()->DisplayMode, 1);
    EXPECT_FALSE(NoteForm()->WindowView);
    scene_.EndSmallGame();
    EXPECT_EQ(NoteForm()->DisplayMode, 1);
    EXPECT_FALSE(NoteForm()->WindowView);
}

// End asks a developer's game-master character for "总坛场景-秒数" and keeps the answer as
// the menu handler's scene number and seconds (text of another form is ignored); Home
// sends the marker request (code 149) with them and stops the scene's headquarters owner
// check. Other characters get neither.
TEST_F(GameKeysWires, EndKeepsTheSceneAndSecondsAndHomeSendsTheMarkerRequest) {
    const KeySettings before = Keys();
    KeySettings keys = before;
    keys.Set("developer_character_ids", "17,4321");
    SetKeys(keys);
    BeGameMaster(4321);
    Press(platform::VK_END);
    Answer("总坛场景-秒数", "9607-45");
    EXPECT_EQ(MenuHandler()->GmSceneNumber, 9607);
    EXPECT_EQ(MenuHandler()->GmSeconds, 45);
    for (const char* text : {"9602", "9602-", "9602-30-1", "a-30"}) {
        Press(platform::VK_END);
        Answer("总坛场景-秒数", text);
        EXPECT_EQ(MenuHandler()->GmSceneNumber, 9607) << text;
        EXPECT_EQ(MenuHandler()->GmSeconds, 45) << text;
    }
    // Home: the kind is the scene's last digit, the value its seconds; the marker keeps the
    // player on a headquarters map of its own choosing, so the scene's owner check stops.
    sent_.Drain();
    EXPECT_FALSE(scene_.SkipHqOwnerCheck);
    Press(platform::VK_HOME);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{ByteString("\x95\x07\x2d\x00", 4)});
    EXPECT_TRUE(scene_.SkipHqOwnerCheck);

    BeGameMaster(4322);
    Press(platform::VK_END);
    EXPECT_EQ(SharedTextPrompt(), nullptr);
    Press(platform::VK_HOME);
    EXPECT_TRUE(sent_.Drain().empty());
    SetKeys(before);
}

// Alt+T sends the game-master window's last jump (command 3) again; before any jump, and
// for a character that is no game master, it sends nothing.
TEST_F(GameKeysWires, AltTRepeatsTheGameMasterWindowsLastJump) {
    BeGameMaster(90);
    Press(platform::VK_F1 + 8);  // F9 opens the window
    TVy_GMForm* window = GmForm();
    ASSERT_NE(window, nullptr);
    sent_.Drain();
    Press('T', kAltBit);
    EXPECT_TRUE(sent_.Drain().empty());
    // The window's jump to player 77.
    window->Command = 3;
    window->PlayerIdEntered(true, 77);
    const std::vector<ByteString> jump = sent_.Drain();
    ASSERT_EQ(jump.size(), 1u);
    EXPECT_EQ(jump[0].substr(0, 6), ByteString("\x73\x4d\x00\x00\x00\x03", 6));
    Press('T', kAltBit);
    EXPECT_EQ(sent_.Drain(), jump);
    role_.GameMasterByte = 0;
    Press('T', kAltBit);
    EXPECT_TRUE(sent_.Drain().empty());
}

// F12 of a game master reads "setting\Setting.ini" again (here: its long practice times
// switch); anyone else's F12 only toggles the helper's window.
TEST_F(GameKeysWires, AGameMastersF12ReadsTheSettingsFileAgain) {
    TempDir dir;
    const std::string oldData = DataRoot(), oldClient = ClientRoot();
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "setting");
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "setting" / "Setting.ini", "[SpWugon]\r\nSp_Wugon_Open=1\r\n"));
    ScopedGlobal<BattleSettings> settings{ProgramBattleSettings(), BattleSettings{}};
    Press(platform::VK_F12);
    EXPECT_EQ(ProgramBattleSettings().SpWugonOpen, 0);
    BeGameMaster(90);
    Press(platform::VK_F12);
    EXPECT_EQ(ProgramBattleSettings().SpWugonOpen, 1);
    SetDataRoots(oldData, oldClient);
}

// Alt+Z replays the two game-master functions that send no command text as the command
// window did them, with the note: watching a player's battle (17) sends the same watch
// request again, the display switches (19) toggle back.
TEST_F(GameKeysWires, AltZReplaysTheWatchAndTheDisplaySwitches) {
    CreateSceneNpcs();
    BeGameMaster(300);
    Press(platform::VK_F1 + 8);
    TVy_GMForm* window = GmForm();
    ASSERT_NE(window, nullptr);
    sent_.Drain();
    window->WatchIdEntered(true, 77);
    const std::vector<ByteString> watch = sent_.Drain();
    ASSERT_FALSE(watch.empty());
    Press('Z', kAltBit);
    // The same request (with a new seed for the fight place).
    const std::vector<ByteString> again = sent_.Drain();
    ASSERT_EQ(again.size(), watch.size());
    EXPECT_EQ(again.back().substr(0, 15), watch.back().substr(0, 15));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"使用了GM 特异功能 观战"});

    notes_.notes.clear();
    window->RunCommand(19);  // the list's row 20: function 19
    ASSERT_EQ(MenuHandler()->LastGmFunction.Code, 19);
    ASSERT_TRUE(NpcManager()->GmDisplay);
    const bool hidden = NpcManager()->HideGmNpcs;
    Press('Z', kAltBit);
    EXPECT_FALSE(NpcManager()->GmDisplay);
    EXPECT_NE(NpcManager()->HideGmNpcs, hidden);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"使用了GM 特异功能 地表透明"});
    FreeSceneNpcs();
}

// The game master's command window as F9 opens it, its rows pressed with the mouse: a
// refused row notes "无此权限" and sends nothing; the rename (row 9, list B's) asks for the
// id, then for the name in the window's second prompt, and from then on every layout-A
// command of the window carries the name after its command byte; the jail-list query
// (row 17, on the second page) goes at once and frees the window, so the next F9 builds
// one without a name.
TEST_F(GameKeysWires, TheGameMastersRowsAskSendAndKeepTheTypedName) {
    // A clock the test moves: a button takes its next press once its pressed look (250 ms)
    // has ended, and a prompt hides 250 ms after its answer.
    platform::ManualClock gmClock;
    platform::ScopedClock useGmClock{gmClock};
    gmClock.SetMs(100000);
    SetElapsedStart();
    const auto gmFrames = [&] {
        for (int frame = 0; frame < 15; ++frame) {  // 300 ms of main-loop ticks
            gmClock.AdvanceMs(20);
            SetTickNow(ElapsedMs());
            MenuHandler()->ProcessQueues();
            MenuHandler()->BeginFrameHover();
            MenuHandler()->DrawAll();
        }
    };
    const auto gmPressAt = [&](int32_t x, int32_t y) {
        gmFrames();
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        gmFrames();
    };
    // Drawn row i of the window (0 for the top row shown), pressed at its right end, clear
    // of the prompts (which hide a moment after their answer).
    const auto gmPressRow = [&](int32_t i) { gmPressAt(GmForm()->Left + 215, GmForm()->Top + 80 + 21 * i + 8); };
    // Types into the open prompt, which must ask `caption`, and answers OK.
    const auto gmAnswer = [&](Tqo_TextInputForm* prompt, const ByteString& caption, const ByteString& text) {
        ASSERT_NE(prompt, nullptr) << caption;
        ASSERT_TRUE(prompt->Visible) << caption;
        EXPECT_EQ(prompt->Caption, caption);
        prompt->TextEditor->SetText(text);
        prompt->Ok();
        gmFrames();
    };
    const auto gmA = [](int32_t id, int command) { return ByteString("s") + ByteString(I32(id)) + ByteString(1, static_cast<char>(command)); };

    BeGameMaster(81);
    Press(platform::VK_F1 + 8);
    ASSERT_NE(GmForm(), nullptr);
    EXPECT_EQ(GmForm()->VisibleRows, 12);
    sent_.Drain();
    gmPressRow(0);  // row 1, mute: refused to list B
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"无此权限"});
    EXPECT_TRUE(sent_.Drain().empty());

    gmPressRow(8);  // row 9, rename
    gmAnswer(TextInputForm(), "请输入玩家ID", "500");
    // The second prompt of the window is the core's first game-master prompt.
    gmAnswer(GmPrompt(0), "请输入新名字", "abc");
    gmPressRow(3);  // row 4, disconnect
    gmAnswer(TextInputForm(), "请输入玩家ID", "12345");
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{gmA(500, 8) + "abc", gmA(12345, 4) + "abc"}));

    // The down button's action to the last page, rows 11 to 22 (the button's hit test needs
    // its picture, which this client has no data for).
    for (int i = 0; i < 12; ++i) GmForm()->ScrollDown();
    ASSERT_EQ(GmForm()->TopRow, 10);
    gmPressRow(6);  // row 17, the jail list: player id 16, command 16
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{gmA(16, 16) + "abc"});
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(GmForm(), nullptr);

    Press(platform::VK_F1 + 8);
    ASSERT_NE(GmForm(), nullptr);
    gmPressRow(3);
    gmAnswer(TextInputForm(), "请输入玩家ID", "7");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{gmA(7, 4)});

    // The close button (pressed through its own press: its hit test needs its picture)
    // hides the window once its pressed look has ended; the window is kept.
    TVy_GMForm* kept = GmForm();
    kept->CloseButton->MouseDown(0, 0, 0);
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(kept->Visible) << "not before the pressed look ends";
    gmFrames();
    EXPECT_FALSE(kept->Visible);
    EXPECT_EQ(GmForm(), kept);
    EXPECT_FALSE(MenuHandler()->ModalFlag);
}

// F9 and Alt+Z are a game master's only for ids 70 to 400 and 90 to 400: for another id
// they go on like any other key, which focuses the chat line.
TEST_F(GameKeysWires, F9AndAltZGoOnForGameMastersOutsideTheirIds) {
    ASSERT_NE(ControlForm(), nullptr);
    Tqo_GrBasic* chat = ControlForm()->ChatEditor;
    ASSERT_NE(chat, nullptr);
    struct Case {
        int32_t id;
        uint16_t key;
        uint32_t shift;
        bool takenByTheGameMasterKey;
    };
    const Case cases[] = {
        {70, platform::VK_F1 + 8, 0, true}, {401, platform::VK_F1 + 8, 0, false},
        {90, 'Z', kAltBit, true},           {89, 'Z', kAltBit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BeGameMaster(c.id);
        MenuHandler()->SetFocus(nullptr);
        uint16_t key = c.key;
        MenuHandler()->KeyDown(key, c.shift);
        EXPECT_EQ(MenuHandler()->Focused == chat, !c.takenByTheGameMasterKey);
        if (GmForm() != nullptr) MenuHandler()->HideLater(GmForm());
        MenuHandler()->ProcessQueues();
    }
}

// F9 of a game master whose id is an inspection id flips the main window's battle
// inspection switch and goes on like any other key; a game master of ids 70 to 400 gets the
// command window instead, and an id outside the list changes nothing.
TEST_F(GameKeysWires, F9FlipsTheBattleInspectionSwitchForTheInspectionIds) {
    const KeySettings saved = Keys();
    KeySettings k = saved;
    k.Set("battle_inspection_ids", "1200,1300");
    SetKeys(k);
    ScopedGlobal<uint8_t> inspection{BattleInspectionFlag(), 0};
    ASSERT_NE(ControlForm(), nullptr);
    Tqo_GrBasic* chat = ControlForm()->ChatEditor;
    struct Case {
        int32_t id;
        bool gameMaster;
        uint8_t after;
    };
    for (const Case& c : {Case{1200, true, 1}, Case{1300, true, 0}, Case{1250, true, 0}, Case{1200, false, 0}}) {
        SCOPED_TRACE(c.id);
        BeGameMaster(c.id);
        role_.GameMasterByte = c.gameMaster ? 1 : 0;
        const uint8_t before = BattleInspectionFlag();
        MenuHandler()->SetFocus(nullptr);
        Press(platform::VK_F1 + 8);
        const bool flipped = BattleInspectionFlag() != before;
        EXPECT_EQ(flipped, c.id != 1250 && c.gameMaster);
        EXPECT_EQ(BattleInspectionFlag(), c.after);
        EXPECT_EQ(MenuHandler()->Focused, chat) << "routing goes on";
        MenuHandler()->ProcessQueues();
    }
    SetKeys(saved);
}

// Alt+P of a game master whose id is a referee id, during a tournament battle (kind 6),
// files the screenshot in the battle's folder: month-day-label-battle number, the label
// being the server's in "server.ini" (a "/" in it becomes "_"), the file that name + "_" +
// n. Out of such a battle, or for another id, the picture is "bmp" + n in the game folder;
// without "server.ini" the referee's screenshot is not taken.
TEST_F(GameKeysWires, AltPFilesARefereesTournamentShotsInTheBattlesFolder) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), dir.path().string() + "/"};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), dir.path().string() + "/"};
    ScopedGlobal<std::filesystem::path> folder{ScreenshotFolder(), dir.path()};
    platform::Surface front(800, 600);
    ScopedGlobal<const platform::Surface*> source{ScreenshotSource, &front};
    ScopedGlobal<Tqo_Commute*> link{Commute(), &sent_.comm};
    platform::ManualClock clock;
    clock.SetMs(7000);
    clock.SetLocal({2026, 3, 7, 10, 20, 30});
    platform::ScopedClock useClock{clock};
    const KeySettings saved = Keys();
    KeySettings k = saved;
    k.Set("referee_ids", "700,701");
    SetKeys(k);
    const ByteString address = sent_.comm.PeerAddress();
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "server.ini", "其他*10.9.9.9*1\r\n擂台/甲*" + address + "*2\r\n"));
    client_.Context().Battle().CreateBattle();
    auto startBattle = [&](uint8_t kind) {
        client_.Context().Messages().Dispatch(client_.Context(), 209,
                                              U16(7) + I32(1000) + B({0, 0, 0, kind, 0, 0}) + I32(4321) + I32(0) + U16(0) + U16(0));
        ASSERT_NE(Jq()->Fight(), nullptr);
    };
    const std::string referee = "3-7-擂台_甲-4321";
    startBattle(6);
    BeGameMaster(700);
    Press('P', kAltBit);
    Press('P', kAltBit);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / referee / (referee + "_10001.bmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / referee / (referee + "_10002.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bmp10001.bmp"));
    BeGameMaster(702);
    Press('P', kAltBit);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "bmp10001.bmp")) << "not a referee id";
    role_.CharacterId = 700;
    role_.GameMasterByte = 0;
    Press('P', kAltBit);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "bmp10002.bmp")) << "not a game master";
    Jq()->LeaveFightMode();
    startBattle(18);
    BeGameMaster(700);
    Press('P', kAltBit);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "bmp10003.bmp")) << "another battle kind";
    Jq()->LeaveFightMode();
    startBattle(6);
    std::filesystem::remove(dir.path() / "server.ini");
    Press('P', kAltBit);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / referee / (referee + "_10003.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bmp10004.bmp"));
    Jq()->LeaveFightMode();
    client_.Context().Battle().FreeBattle();
    SetKeys(saved);
}

// The referee folder's label keeps double-byte characters whole and cannot name a place
// outside the game folder.
TEST(RefereeFolder, TheServerLabelCannotLeadOutOfTheGameFolder) {
    const struct {
        const char* label;
        const char* folder;
    } rows[] = {
        {"擂台", "12-31-擂台-9"}, {"../up", "12-31-.._up-9"}, {"a\\b:c", "12-31-a_b_c-9"}, {"..", "12-31-__-9"},
        {"", "12-31--9"},
    };
    for (const auto& row : rows) EXPECT_EQ(RefereeFolderName(12, 31, row.label, 9), row.folder) << row.label;
}

// One tick of the game stage's windows with the mouse at (x, y): the queued windows shown
// and hidden, every window drawn (which finds the element under the mouse), then a press.
void GmListClickAt(int32_t x, int32_t y) {
    Tqo_MenuHandler& h = *MenuHandler();
    h.MouseMove(0, x, y);
    h.ProcessQueues();
    h.BeginFrameHover();
    h.DrawAll();
    h.MouseDown(0, 0, x, y);
    h.MouseUp(0, 0, x, y);
    h.ProcessQueues();
}
// The press on line `line` (0-based) of a game-master list window.
void GmListClickLine(const Tqo_Form& w, int32_t line) { GmListClickAt(w.Left + 20, w.Top + 85 + 21 * line); }

// F9's command row 6 of a game master of id 300 lists the visible characters on the own
// map; choosing a line opens the picker for that character (a line beyond them keeps the
// target chosen before), and the picker's first option sends the jump (command 3) and
// closes the picker, the list and the command window.
TEST_F(GameKeysWires, TheOwnMapListOfF9OpensThePickerThatJumpsToTheChosenCharacter) {
    OwnAvatarLink gmAvatarLink;
    role_.SetAvatarLink(&gmAvatarLink);
    Tqo_PlayerManager gmPlayers;
    ScopedGlobal<Tqo_PlayerManager*> gmPlayersGlobal{PlayerManager(), &gmPlayers};
    gmPlayers.GetPlayer(gmPlayers.AddPlayer(kOwn))->SetName("GM");
    men_.OwnAvatar()->SetMapId(9001);
    struct Visible {
        int32_t id;
        uint16_t map;
        const char* name;
    };
    for (const Visible& v : {Visible{601, 9001, "甲"}, Visible{602, 9002, "乙"}, Visible{603, 9001, "丙"}}) {
        men_.GetMan(men_.AddMan(v.id))->SetMapId(v.map);
        Tqo_Player* player = gmPlayers.Find(v.id);  // the character table may have added it
        if (player == nullptr) player = gmPlayers.GetPlayer(gmPlayers.AddPlayer(v.id));
        player->SetName(v.name);
    }
    BeGameMaster(300);
    const auto openList = [this] {
        Press(platform::VK_F1 + 8);
        ASSERT_NE(GmForm(), nullptr);
        MenuHandler()->ProcessQueues();
        GmListClickLine(*GmForm(), 5);  // row 6
        ASSERT_NE(GmAttributeForm(), nullptr);
    };
    openList();
    EXPECT_EQ(GmAttributeForm()->Rows,
              (std::vector<ByteString>{"玩家ID:500  昵称:GM", "玩家ID:601  昵称:甲", "玩家ID:603  昵称:丙"}));
    EXPECT_EQ(MenuHandler()->ModalWindow, GmAttributeForm());

    // The server's battle tally refills the same list with more lines than characters.
    client_.Context().Messages().Dispatch(client_.Context(), 140, B(5) + ByteString(18, '\0'));
    ASSERT_EQ(GmAttributeForm()->Rows.size(), 8u);
    GmForm()->PickerTarget = 777;
    GmListClickLine(*GmAttributeForm(), 6);
    ASSERT_NE(GmPickerForm(), nullptr);
    EXPECT_EQ(GmForm()->PickerTarget, 777) << "no 7th character: the target stays";
    EXPECT_EQ(MenuHandler()->ModalWindow, GmPickerForm());
    GmListClickLine(*GmAttributeForm(), 2);  // the modal picker keeps the list from this press
    EXPECT_EQ(GmForm()->PickerTarget, 777);

    // Outside both options: nothing is sent, everything closes.
    sent_.Drain();
    GmListClickAt(GmPickerForm()->Left + 5, GmPickerForm()->Top + 5);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(GmPickerForm(), nullptr);
    EXPECT_EQ(GmAttributeForm(), nullptr);
    EXPECT_EQ(GmForm(), nullptr);

    // The next F9 builds a new command window; line 2 is the third character on the map.
    openList();
    GmListClickLine(*GmAttributeForm(), 2);
    ASSERT_NE(GmPickerForm(), nullptr);
    EXPECT_EQ(GmForm()->PickerTarget, 603);
    sent_.Drain();
    GmListClickAt(GmPickerForm()->Left + 40, GmPickerForm()->Top + 50);  // "1.跳到玩家身边"
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B(115) + I32(603) + B(3)});
    EXPECT_EQ(GmPickerForm(), nullptr);
    EXPECT_EQ(GmAttributeForm(), nullptr);
    EXPECT_EQ(GmForm(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
    role_.SetAvatarLink(nullptr);
}

// A press while the cursor is locked in an action answers the visible question with
// Cancel, else the visible countdown question; with neither shown it does nothing.
TEST_F(GameKeysWires, LockedCursorPressCancelsTheVisibleQuestion) {
    Tqo_Cursor* cursor = GameCursor();
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(OKCancelForm(), nullptr);
    ASSERT_NE(Mav_OKCancelForm(), nullptr);
    std::vector<std::string> answers;
    auto answer = [&answers](const char* who) {
        return [&answers, who](bool ok, int32_t tag) { answers.push_back(who + std::string(ok ? " ok " : " cancel ") + std::to_string(tag)); };
    };
    auto press = [] {
        MenuHandler()->SetMousePos(480, 300);
        MenuHandler()->MouseDown(0, 0, 480, 300);
        MenuHandler()->MouseUp(0, 0, 480, 300);
        MenuHandler()->ProcessQueues();
    };
    cursor->SetCursor(46);
    cursor->SetActionMode(true);
    cursor->Locked = true;

    OKCancelForm()->AskOkCancel(7, "question", answer("question"));
    press();
    EXPECT_EQ(answers, std::vector<std::string>{"question cancel 7"});
    OKCancelForm()->SetVisible(false);

    answers.clear();
    Mav_OKCancelForm()->AskWithCountdown(8, "countdown", 0, answer("countdown"));
    press();
    EXPECT_EQ(answers, std::vector<std::string>{"countdown cancel 8"});

    // Neither shown: the press reaches nothing and the cursor stays locked in its action.
    answers.clear();
    OKCancelForm()->SetVisible(false);
    Mav_OKCancelForm()->SetVisible(false);
    press();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(cursor->Locked);
    EXPECT_TRUE(cursor->ActionMode);

    cursor->Locked = false;
    cursor->SetActionMode(false);
    cursor->SetCursor(0);
}


// Ctrl+M opens the world map and asks the server for its markers (code 122 alone); the
// next key closes it again; on a farm map (map number / 100 = 95) it only notes why not.
TEST_F(GameKeysWires, CtrlMOpensTheWorldMapAndAsksForItOutsideTheFarms) {
    ASSERT_NE(MapForm(), nullptr);
    men_.OwnAvatar()->MapId = 9001;
    sent_.Drain();
    Press('M', kCtrlBit);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{ByteString(1, static_cast<char>(122))});
    EXPECT_TRUE(MapForm()->Visible);
    EXPECT_TRUE(notes_.notes.empty());
    Press('A');
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(MapForm()->Visible);

    men_.OwnAvatar()->MapId = 9501;
    Press('M', kCtrlBit);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_FALSE(MapForm()->Visible);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"农场内无法使用地图"});
}
// A medicine chosen from the shortcut bar in a battle leaves its bag entry (a free one is
// not chosen again); a right press on the battle field drops the aimed use and gives the
// medicine back to the bag. On a kill-count map (1750) the item leaves the shortcut pages
// instead and goes back into their first free place.
TEST_F(GameKeysWires, ARightPressGivesBackTheMedicineTheShortcutBarTookForTheBattle) {
    ItemTableScope items(29300);
    items.Add(20001, 18, "药");
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    Tqo_GameSet pages;
    ScopedGlobal<Tqo_GameSet*> pagesGlobal{GameSet(), &pages};
    Tqo_ShortCutImage slot{nullptr};
    slot.Tag = 3;
    client_.Context().Battle().CreateBattle();
    for (const int32_t map : {2000, 1750}) {
        SCOPED_TRACE(map);
        const bool killCountMap = map == 1750;
        scene_.CurrentMapId = map;
        role_.ClearBags();
        if (!killCountMap) {
            ASSERT_TRUE(role_.AppendItem(20001, 7, 2));
            role_.Bag(3).Places[0].State = entry_state::kLinked;  // the quick slot's entry
        }
        pages.CurrentBarPage = 1;
        pages.ShortcutBar = {};
        pages.ShortcutBar[0][3] = Tqo_GameSet::ShortcutPlace{20001, 7, 2, 1, 0, 0, 1};
        role_.LoadShortcutPage();
        client_.Context().Messages().Dispatch(client_.Context(), 209,
                                              U16(7) + I32(1000) + B({0, 0, 0, 4, 0, 0}) + I32(0) + I32(0) + U16(0) + U16(0));
        TJq_Fight* f = client_.Context().Battle().FightRecord();
        ASSERT_NE(f, nullptr);
        Human& own = f->S1(0);
        own.Present = own.Arrived = 1;
        own.CellX = own.CellY = 5;
        f->GridSize = 20;
        own.Gauge = 50;  // ready to act
        slot.UseShortcut(0, 0, 0);
        ASSERT_EQ(own.UseItemId, 20001) << "the battle took the medicine";
        EXPECT_EQ(f->Command.PendingCommand, 6);
        EXPECT_EQ(role_.CountItem(20001), 0);
        EXPECT_EQ(pages.ShortcutBar[0][3].ItemId, killCountMap ? 0 : 20001);

        MenuHandler()->SetMousePos(400, 300);
        MenuHandler()->MouseDown(1, 0, 400, 300);
        MenuHandler()->MouseUp(1, 0, 400, 300);
        EXPECT_EQ(own.UseItemId, 0);
        EXPECT_EQ(own.UseItemCount, 0);
        EXPECT_EQ(f->Command.PendingCommand, 0) << "the aimed use is dropped";
        EXPECT_EQ(role_.CountItem(20001), killCountMap ? 0 : 1);
        EXPECT_EQ(pages.ShortcutBar[0][0].ItemId, killCountMap ? 20001 : 0) << "the first free place";
        EXPECT_EQ(role_.QuickSlots[0].ItemId, killCountMap ? 20001 : 0) << "the bar shows its page again";
        // A second press gives nothing more back.
        MenuHandler()->MouseDown(1, 0, 400, 300);
        MenuHandler()->MouseUp(1, 0, 400, 300);
        EXPECT_EQ(role_.CountItem(20001), killCountMap ? 0 : 1);
        Jq()->LeaveFightMode();
    }
    client_.Context().Battle().FreeBattle();
}

// The lettered firework (37012) right-pressed on the control bar's slot 3: while the bags
// do not hold it nothing happens and the slot keeps it; carried, it asks for its text and
// leaves the slot empty meanwhile, and cancelling the prompt puts the firework back into
// slot 3 (value word 0, item byte 200) and sends nothing.
TEST_F(GameKeysWires, TheLetteredFireworksSlotComesBackWhenItsTextIsCancelled) {
    constexpr uint16_t kLettered = 37012;
    ItemTableScope items(29300);
    items.Add(kLettered, 26, "文字烟火");
    Tqo_GameSet pages;
    ScopedGlobal<Tqo_GameSet*> pagesGlobal{GameSet(), &pages};
    role_.ClearBags();
    pages.CurrentBarPage = 1;
    pages.ShortcutBar = {};
    pages.ShortcutBar[0][3] = Tqo_GameSet::ShortcutPlace{kLettered, 0, 200, 1, 0, 0, 1};
    role_.LoadShortcutPage();
    ASSERT_EQ(static_cast<uint16_t>(role_.QuickSlots[3].ItemId), kLettered);
    ASSERT_NE(ControlForm(), nullptr);
    ASSERT_NE(TextInputForm(), nullptr);
    Tqo_ShortCutImage& slot = *ControlForm()->ItemSlots[3];
    const TPoint p = slot.ScreenPos();
    const auto rightPress = [&] {
        MenuHandler()->SetMousePos(p.X + 5, p.Y + 5);
        MenuHandler()->SetHovered(&slot);
        MenuHandler()->MouseDown(1, 0, p.X + 5, p.Y + 5);
        MenuHandler()->MouseUp(1, 0, p.X + 5, p.Y + 5);
        MenuHandler()->ProcessQueues();
    };
    sent_.Drain();
    rightPress();
    EXPECT_FALSE(TextInputForm()->Visible) << "not carried: no prompt";
    EXPECT_EQ(static_cast<uint16_t>(role_.QuickSlots[3].ItemId), kLettered);
    EXPECT_EQ(role_.QuickSlots[3].Present, 1);

    ASSERT_TRUE(role_.AppendItem(kLettered, 0, 200));
    role_.Bag(3).Places[0].State = entry_state::kLinked;  // the quick slot's entry
    rightPress();
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入烟火要产生的字(最多8个字)"));
    EXPECT_EQ(role_.QuickSlots[3].Present, 0) << "the slot gave its firework to the prompt";

    TextInputForm()->Cancel();  // the Cancel button's procedure
    MenuHandler()->ProcessQueues();
    const TQuickSlot& q = role_.QuickSlots[3];
    EXPECT_EQ(static_cast<uint16_t>(q.ItemId), kLettered);
    EXPECT_EQ(q.Variant, 0);
    EXPECT_EQ(q.Durability, 200);
    EXPECT_EQ(q.Present, 1);
    EXPECT_TRUE(sent_.Drain().empty());
}

// An aimed firework (37008, and 37014 that bursts at the own place) right-pressed on the
// control bar's slot 3: carried, the cursor takes it for aiming (cursor 44 holding the
// slot's item) and the slot gives it up, its bag entry leaving the bar; not carried, no
// aiming starts and the stale slot is emptied all the same. Either way the slot is
// emptied in place (its page place stays) and the cursor remembers slot 3; nothing is
// sent before the aimed click.
TEST_F(GameKeysWires, AnAimedFireworksSlotIsEmptiedWhetherOrNotTheBagsHoldIt) {
    ItemTableScope items(29300);
    items.Add(37008, 26, "烟火");
    items.Add(37014, 26, "烟火");
    Tqo_GameSet pages;
    ScopedGlobal<Tqo_GameSet*> pagesGlobal{GameSet(), &pages};
    ASSERT_NE(ControlForm(), nullptr);
    ASSERT_NE(GameCursor(), nullptr);
    Tqo_ShortCutImage& slot = *ControlForm()->ItemSlots[3];
    const TPoint p = slot.ScreenPos();
    for (const uint16_t firework : {uint16_t{37008}, uint16_t{37014}}) {
        for (const bool carried : {true, false}) {
            SCOPED_TRACE(testing::Message() << firework << (carried ? " carried" : " not carried"));
            role_.ClearBags();
            GameCursor()->CancelAction();
            GameCursor()->SetActionMode(false);
            GameCursor()->SetCursor(0);
            GameCursor()->SetCommandArgs(0, 0, 0);
            GameCursor()->QuickSlot = 255;
            pages.CurrentBarPage = 1;
            pages.ShortcutBar = {};
            pages.ShortcutBar[0][3] = Tqo_GameSet::ShortcutPlace{firework, 0, 200, 1, 0, 0, 1};
            pages.ShortcutBar[0][5] = Tqo_GameSet::ShortcutPlace{20001, 0, 1, 1, 0, 0, 1};  // the bar is not emptied
            role_.LoadShortcutPage();
            if (carried) {
                ASSERT_TRUE(role_.AppendItem(firework, 0, 200));
                role_.Bag(3).Places[0].State = entry_state::kLinked;  // the quick slot's entry
            }
            sent_.Drain();
            MenuHandler()->SetMousePos(p.X + 5, p.Y + 5);
            MenuHandler()->SetHovered(&slot);
            MenuHandler()->MouseDown(1, 0, p.X + 5, p.Y + 5);
            MenuHandler()->MouseUp(1, 0, p.X + 5, p.Y + 5);
            MenuHandler()->ProcessQueues();
            const TQuickSlot& q = role_.QuickSlots[3];
            EXPECT_EQ(q.ItemId, 0);
            EXPECT_EQ(q.Variant, 0);
            EXPECT_EQ(q.Durability, 0);
            EXPECT_EQ(q.Present, 0);
            EXPECT_EQ(static_cast<uint16_t>(role_.QuickSlots[5].ItemId), 20001);
            EXPECT_EQ(GameCursor()->QuickSlot, 3);
            EXPECT_EQ(GameCursor()->CursorNumber == 44, carried) << "aiming starts only with the firework carried";
            if (carried) {
                EXPECT_EQ(static_cast<uint16_t>(GameCursor()->CommandArgA), firework);
                EXPECT_EQ(GameCursor()->CommandArgC, 200);
                EXPECT_EQ(role_.Bag(3).Places[0].State, 0) << "the entry left the bar";
                EXPECT_EQ(role_.CountItem(firework), 1) << "launched only by the aimed click";
            }
            EXPECT_TRUE(sent_.Drain().empty());
        }
    }
    GameCursor()->CancelAction();
    GameCursor()->SetActionMode(false);
    GameCursor()->SetCursor(0);
}

// A summon item (kind 38) on the control bar, right-pressed in a battle whose fighter may
// act: it is used as from the bags (the item use request, code 11, for its bag entry) and
// the battle marks its summon (48005 calls the bodyguard); it becomes no aimed battle
// item, so no range waits for a target and nothing is reserved to give back. In fight
// kinds 6, 9, 18 and 32 it does nothing and stays on the bar.
TEST_F(GameKeysWires, ASummonItemOnTheBarIsUsedAsFromTheBagsInABattle) {
    constexpr uint16_t kGuardCall = 48005;
    ItemTableScope items(29300);
    items.Add(kGuardCall, 38, "护卫令");
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    Tqo_GameSet pages;
    ScopedGlobal<Tqo_GameSet*> pagesGlobal{GameSet(), &pages};
    client_.Context().Battle().CreateBattle();
    for (const auto& [fightKind, used] : {std::pair<uint8_t, bool>{4, true}, {9, false}}) {
        SCOPED_TRACE(int{fightKind});
        role_.ClearBags();
        ASSERT_TRUE(role_.AppendItem(kGuardCall, 0, 1));
        role_.Bag(3).Places[0].State = entry_state::kLinked;  // the quick slot's entry
        pages.CurrentBarPage = 1;
        pages.ShortcutBar = {};
        pages.ShortcutBar[0][3] = Tqo_GameSet::ShortcutPlace{kGuardCall, 0, 1, 1, 0, 0, 1};
        role_.LoadShortcutPage();
        client_.Context().Messages().Dispatch(
            client_.Context(), 209, U16(7) + I32(1000) + B({0, 0, 0, fightKind, 0, 0}) + I32(0) + I32(0) + U16(0) + U16(0));
        TJq_Fight* f = client_.Context().Battle().FightRecord();
        ASSERT_NE(f, nullptr);
        Human& own = f->S1(0);
        own.Present = own.Arrived = 1;
        own.CellX = own.CellY = 5;
        f->GridSize = 20;
        own.Gauge = 50;  // ready to act
        ASSERT_NE(ControlForm(), nullptr);
        Tqo_ShortCutImage& slot = *ControlForm()->ItemSlots[3];
        const TPoint p = slot.ScreenPos();
        sent_.Drain();
        MenuHandler()->SetMousePos(p.X + 5, p.Y + 5);
        MenuHandler()->SetHovered(&slot);
        MenuHandler()->MouseDown(1, 0, p.X + 5, p.Y + 5);
        MenuHandler()->MouseUp(1, 0, p.X + 5, p.Y + 5);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(own.UseItemId, 0) << "no aimed battle item";
        EXPECT_EQ(f->Command.PendingCommand, 0);
        EXPECT_EQ(f->BodyguardCalled, used ? 1 : 0) << "the summon is marked";
        const std::vector<ByteString> out = sent_.Drain();
        if (used) {
            ASSERT_EQ(out.size(), 1u) << "the item use request";
            EXPECT_EQ(out[0].substr(0, 3), B({11}) + U16(kGuardCall));
        } else {
            EXPECT_TRUE(out.empty());
        }
        EXPECT_EQ(static_cast<uint16_t>(role_.QuickSlots[3].ItemId), used ? 0 : kGuardCall) << "the bar's slot";
        Jq()->LeaveFightMode();
    }
    client_.Context().Battle().FreeBattle();
}

// In a contest battle (kind 15) the hidden-weapon key (Ctrl+T) asks the server (155/37)
// and then gives back the reserved action items, which drops the command: the bar opens
// again once the fighter is ready, instead of staying closed over a command in work.
TEST_F(GameKeysWires, TheContestBattlesHiddenWeaponKeyAsksTheServerAndDropsTheCommand) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    client_.Context().Battle().CreateBattle();
    client_.Context().Messages().Dispatch(client_.Context(), 209,
                                          U16(7) + I32(1000) + B({0, 0, 0, 15, 0, 0}) + I32(0) + I32(0) + U16(0) + U16(0));
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    Human& own = f->S1(0);
    own.Present = own.Arrived = 1;
    own.CellX = own.CellY = 5;
    f->GridSize = 20;
    own.Gauge = 50;  // ready to act
    own.WarTurnReady = 1;  // the war scene's turn
    f->Command.CommandEntryState = 1;  // the bar is up
    f->Command.MenuLevel = 1;
    f->Button(4).Present = 1;
    sent_.Drain();
    MenuHandler()->SetFocus(nullptr);
    uint16_t ctrl = platform::VK_CONTROL;
    MenuHandler()->KeyDown(ctrl, kCtrlBit);
    Press('T', kCtrlBit);
    ctrl = platform::VK_CONTROL;
    MenuHandler()->KeyUp(ctrl, 0);
    const std::vector<ByteString> out = sent_.Drain();
    EXPECT_NE(std::find(out.begin(), out.end(), B({155, 37})), out.end());
    EXPECT_EQ(f->Command.PendingCommand, 0);
    EXPECT_EQ(f->ReopenBarWhenReady, 1);
    EXPECT_EQ(own.UseItemId, 0);
    Jq()->LeaveFightMode();
    client_.Context().Battle().FreeBattle();
}

}  // namespace
}  // namespace qc::test
