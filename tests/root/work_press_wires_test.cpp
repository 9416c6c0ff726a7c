// A press while the own character works at a spot of the map, as the running client
// reaches it: the client built through the real composition root with its user-interface
// core and game windows, the world built over a tile map with one tree, the axe taken up,
// the work begun by the player's press on the tree, and every later press given to the
// menu handler's router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "engine/picture/plain_pic.h"
#include "features/housing/housing_module.h"
#include "scene/ground_fixture.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "support/scene_writers.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_form.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc::test {
namespace {

constexpr uint16_t kWpBark = Rgb(200, 40, 40);
constexpr int32_t kWpOwn = 9;
constexpr uint16_t kWpAxe = 45010;  // chopping: work of kind 1, as the tree is
// The tree's picture covers (96, 96) to (144, 192) of the view; (300, 300) is open ground.
constexpr int32_t kWpTreeX = 106, kWpTreeY = 106;
constexpr int32_t kWpGroundX = 300, kWpGroundY = 300;

class WorkPressWires : public GroundTest {
protected:
    WorkPressWires() {
        catalogue_ = {{3546, "Tree", 48, 96, 0, 48}};
        objectPictures_["Tree"] = Picture8(48, 96, std::vector<uint16_t>(size_t(48) * 96, kWpBark));
        TileMap m(20, 15);
        m.lists[0] = {{3546, 2, 3}};
        AddMap("9001", m);
        WriteData();
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().Scene().CreateWorld();
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(kWpOwn);
            ManManager()->OwnAvatarId = kWpOwn;
        }
        EXPECT_TRUE(RudDraw()->LoadGround("9001"));
        frame_.SetSize(800, 600);
        Own().SetMapId(9001);
        Own().PlaceAt(MapX(110), MapY(150), 4);
        OwnRole()->CharacterId = kWpOwn;
        OwnRole()->Jing = 100;
        // The chopping spots of map 9001 (41 to 45) come with the map's data: spot 41 holds
        // the tree.
        client_.Context().Module<HousingModule>().Work().SetSpotRect(1, 41, {0, 0, 2000, 2000});
    }
    ~WorkPressWires() override {
        MenuHandler()->ProcessQueues();
        client_.Context().Scene().FreeWorld();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }

    static Tqo_Man& Own() { return *ManManager()->OwnAvatar(); }
    static int32_t MapX(int32_t x) { return x + MapCtrl()->CameraLeft; }
    static int32_t MapY(int32_t y) { return y + MapCtrl()->CameraTop; }
    // The mouse moves to (x, y) over the map and one frame is drawn: the ground picks what
    // lies under the mouse and the scene's frame sets the work cursor from it.
    void MoveTo(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->Hovered = nullptr;
        MapCtrl()->DrawMapObjects(frame_);
        SceneCtrl()->RunFrame();
    }
    void Press(int32_t button, int32_t x, int32_t y) {
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
    }
    // The axe taken up (as the item-use handler does), the mouse over the tree, and the
    // player's press there starts the work: cursor 22, the spot's work sent.
    void StartChopping() {
        BeginToolUse(kWpAxe, 0, 100);
        MoveTo(kWpTreeX, kWpTreeY);
        ASSERT_EQ(GameCursor()->CursorNumber, 21);
        Press(0, kWpTreeX, kWpTreeY);
        ASSERT_EQ(GameCursor()->CursorNumber, 22);
        ASSERT_EQ(OwnStatus().WorkState, 5);
        ASSERT_EQ(notes_.notes, (std::vector<ByteString>{"砍树...", "自动做技能启动"}));
        notes_.notes.clear();
        sent_.Drain();
    }
    // The work messages (code 90) sent since the last call: their action byte.
    std::vector<int> WorkActionsSent() {
        std::vector<int> out;
        for (const ByteString& m : sent_.Drain())
            if (m.size() > 5 && static_cast<uint8_t>(m[0]) == 90) out.push_back(static_cast<uint8_t>(m[5]));
        return out;
    }

    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    // Each test starts with the own character's work values idle.
    ScopedGlobal<OwnStatusValues> status_{OwnStatus(), OwnStatusValues{}};
    // The scene controller and the world are the ones the world's building makes.
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    Tqo_PlainPic frame_;
};

// A press on the map stops the avatar where it stands. On work of the axe's kind (the tree
// under the mouse) the work goes on; on open ground it stops: the work state and the cursor
// back to 0, the ground no longer picks, the spot's work ends with the server (action 3),
// automatic work ends ("取消自动") and the list pop-up forgets its pending item.
TEST_F(WorkPressWires, APressOnTheMapKeepsTheWorkOnlyOnWorkOfTheToolsKind) {
    struct Case {
        const char* what;
        int32_t x, y;
        bool goesOn;
    };
    for (const Case& c : {Case{"on the tree", kWpTreeX, kWpTreeY, true}, Case{"on open ground", kWpGroundX, kWpGroundY, false}}) {
        SCOPED_TRACE(c.what);
        StartChopping();
        Own().WalkTo(MapX(400), MapY(400));
        ASSERT_NE(Own().TargetX, Own().X);
        Mav_Form()->PendingItem = 31128;  // an item the list pop-up waits to exchange
        MoveTo(c.x, c.y);
        Press(0, c.x, c.y);
        EXPECT_EQ(Own().TargetX, Own().X);
        EXPECT_EQ(Own().TargetY, Own().Y);
        if (c.goesOn) {
            EXPECT_EQ(GameCursor()->CursorNumber, 22);
            EXPECT_EQ(OwnStatus().WorkState, 5);
            EXPECT_TRUE(RudDraw()->PickWorkMode);
            EXPECT_EQ(OwnStatus().AutoWorkKind, 4);
            EXPECT_EQ(Mav_Form()->PendingItem, 31128);
            EXPECT_EQ(WorkActionsSent(), std::vector<int>{});
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
        } else {
            EXPECT_EQ(GameCursor()->CursorNumber, 0);
            EXPECT_EQ(OwnStatus().WorkState, 0);
            EXPECT_FALSE(RudDraw()->PickWorkMode);
            EXPECT_EQ(OwnStatus().AutoWorkKind, 0);
            EXPECT_EQ(Mav_Form()->PendingItem, 0);
            EXPECT_EQ(WorkActionsSent(), std::vector<int>{3});
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{"取消自动"});
        }
        // Whatever became of the work, the press walked nowhere.
        EXPECT_EQ(Own().TargetX, Own().X);
        // The next case starts from idle.
        GameCursor()->SetCursor(0);
        OwnStatus().WorkState = 0;
        ContinueAutoWork(false);
        notes_.notes.clear();
        sent_.Drain();
    }
}

// During the work a left press on a control-bar button presses it, a right press on the
// message log opens its name pop-up and a left one is its double click: none of them
// touches the work. In the avatar's state 1 (from the server's action record) a press on
// open ground changes nothing either.
TEST_F(WorkPressWires, TheBarsButtonsTheMessageLogAndAnAvatarInState1KeepTheWork) {
    StartChopping();
    Tqo_Button* page = ControlForm()->PageButtons[1];
    ASSERT_NE(page, nullptr);
    page->State = 0;
    MenuHandler()->Hovered = page;
    MenuHandler()->MouseDown(0, 0, page->ScreenPos().X + 2, page->ScreenPos().Y + 2);
    EXPECT_EQ(page->State, 1);
    MenuHandler()->Hovered = NoteForm();
    NoteForm()->PopupOpened = false;
    MenuHandler()->MouseDown(0, 0, NoteForm()->Left + 5, NoteForm()->Top + 5);
    EXPECT_FALSE(NoteForm()->PopupOpened);
    MenuHandler()->MouseDown(1, 0, NoteForm()->Left + 5, NoteForm()->Top + 5);
    EXPECT_TRUE(NoteForm()->PopupOpened);
    MenuHandler()->Hovered = nullptr;
    EXPECT_EQ(GameCursor()->CursorNumber, 22);
    EXPECT_EQ(OwnStatus().WorkState, 5);

    client_.Context().Messages().Dispatch(client_.Context(), 130, I32(kWpOwn) + B({1, 0}));
    ASSERT_EQ(Own().ActionState, 1);
    Own().WalkTo(MapX(400), MapY(400));
    MoveTo(kWpGroundX, kWpGroundY);
    Press(0, kWpGroundX, kWpGroundY);
    EXPECT_NE(Own().TargetX, Own().X);  // still walking
    EXPECT_EQ(GameCursor()->CursorNumber, 22);
    EXPECT_EQ(WorkActionsSent(), std::vector<int>{});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
}

// The server's record of the own avatar's action (130) during automatic chopping: a work
// action changes nothing; its end (action 0) starts the next step at the remembered spot
// with the axe carried (the work sent anew, cursor 22); without an axe the automatic work
// ends ("取消自动", cursor 0). The end of action 6 leaves the work alone.
TEST_F(WorkPressWires, TheEndOfTheOwnActionTakesTheAutomaticWorkToItsNextStepOrEndsIt) {
    struct Case {
        const char* what;
        bool axeCarried;
        uint8_t before;  // the action that the end follows
        std::vector<int> sent;
        int32_t cursor;
        uint8_t autoKind;
        std::vector<ByteString> notes;
    };
    for (const Case& c : {Case{"axe carried", true, 3, {1}, 22, 4, {"砍树..."}},
                          Case{"no axe left", false, 3, {}, 0, 0, {"取消自动"}},
                          Case{"after action 6", true, 6, {}, 22, 4, {}}}) {
        SCOPED_TRACE(c.what);
        TRoleBag& bag = OwnRole()->Bag(3);
        bag = TRoleBag{};
        if (c.axeCarried) {
            bag.Places[0].ItemId = static_cast<int16_t>(kWpAxe);
            bag.Places[0].Durability = 100;
            bag.Length = bag.Count = 1;
        }
        StartChopping();
        client_.Context().Messages().Dispatch(client_.Context(), 130, I32(kWpOwn) + B({c.before, 0}));
        EXPECT_EQ(WorkActionsSent(), std::vector<int>{}) << "a work action sends nothing";
        EXPECT_EQ(GameCursor()->CursorNumber, 22);
        client_.Context().Messages().Dispatch(client_.Context(), 130, I32(kWpOwn) + B({0, 0}));
        EXPECT_EQ(WorkActionsSent(), c.sent);
        EXPECT_EQ(GameCursor()->CursorNumber, c.cursor);
        EXPECT_EQ(OwnStatus().AutoWorkKind, c.autoKind);
        EXPECT_EQ(notes_.notes, c.notes);
        // The next case starts from idle.
        GameCursor()->SetCursor(0);
        OwnStatus().WorkState = 0;
        ContinueAutoWork(false);
        notes_.notes.clear();
        sent_.Drain();
    }
}

// Entering the stall map (66) ends the own character's automatic work (its kind goes);
// entering another map keeps it.
TEST_F(WorkPressWires, EnteringTheStallMapEndsTheAutomaticWork) {
    StartChopping();
    ASSERT_EQ(OwnStatus().AutoWorkKind, 4);
    client_.Context().Messages().Dispatch(client_.Context(), 8, U16(9001) + U16(100) + U16(120) + B({4}));
    EXPECT_EQ(OwnStatus().AutoWorkKind, 4);
    client_.Context().Messages().Dispatch(client_.Context(), 8, U16(66) + U16(100) + U16(120) + B({4}));
    EXPECT_EQ(OwnStatus().AutoWorkKind, 0);
}

// Without work in progress a press on the map walks and logs nothing.
TEST_F(WorkPressWires, APressWithoutWorkWalksAndLogsNothing) {
    MoveTo(kWpGroundX, kWpGroundY);
    ResetNotBuiltLog();
    LogLines log;
    Press(0, kWpGroundX, kWpGroundY);
    EXPECT_EQ(log.Count("press during work"), 0);
    EXPECT_EQ(log.Count("not built"), 0);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
}

// Work that needs no tool check (the cursor's work kind 4) in a busy scene: any press
// marks the own character's work state 3. Only the reconnection's resume gives the cursor
// that work kind, from its saved target.
TEST_F(WorkPressWires, APressDuringWorkWithoutAToolCheckMarksWorkState3) {
    GameCursor()->WorkKind = 4;
    for (bool busy : {false, true}) {
        SceneCtrl()->CursorTimerOn = busy;
        OwnRole()->WorkState = 1;
        Press(1, kWpGroundX, kWpGroundY);
        EXPECT_EQ(OwnRole()->WorkState, busy ? 3 : 1) << busy;
    }
    GameCursor()->WorkKind = 0;
}

// Chopping at the spot when the link is lost comes back once the map is ready after the
// re-login: the stage controller's capture takes the work from what runs (the own
// character's work state 5 and the avatar's action 5, which give kind 2) with the
// automatic work's values that starting it saved, and the map-ready record (49) gives them
// back: the work state 2 and the automatic work's next step with the carried axe under
// the work cursor 22.
TEST_F(WorkPressWires, ChoppingWhenTheLinkIsLostGoesOnWhenTheMapIsReadyAgain) {
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal(CurrentSession(), &session);
    TRoleBag& bag = OwnRole()->Bag(3);
    bag = TRoleBag{};
    bag.Places[0].ItemId = static_cast<int16_t>(kWpAxe);
    bag.Places[0].Durability = 100;
    bag.Length = bag.Count = 1;
    StartChopping();
    client_.Context().Messages().Dispatch(client_.Context(), 130, I32(kWpOwn) + B({5, 0}));
    ASSERT_TRUE(client_.Context().GameStage().CaptureResumeState(session));
    EXPECT_EQ(session.Resume.Kind, 2);
    EXPECT_EQ(session.Resume.Target, 0);
    EXPECT_EQ(session.Resume.Automation.WorkKind, 4);
    // The re-login: the own character idle again, the automatic work's values gone, and
    // the server's map entry (8) that sets the map loading again.
    GameCursor()->SetCursor(0);
    OwnStatus() = OwnStatusValues{};
    OwnRole()->WorkState = 0;
    const uint16_t x = static_cast<uint16_t>(Own().X), y = static_cast<uint16_t>(Own().Y);
    client_.Context().Messages().Dispatch(client_.Context(), 8, U16(9001) + U16(x) + U16(y) + B({4}));
    ASSERT_TRUE(SceneCtrl()->SceneLoading);
    sent_.Drain();
    notes_.notes.clear();
    client_.Context().Messages().Dispatch(client_.Context(), 49, {});
    EXPECT_EQ(session.Resume.Kind, 0) << "consumed once";
    EXPECT_EQ(OwnStatus().AutoWorkKind, 4);
    EXPECT_EQ(OwnRole()->WorkState, 2);
    EXPECT_EQ(GameCursor()->CursorNumber, 22);
    EXPECT_EQ(WorkActionsSent(), std::vector<int>{1});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"砍树..."});
}

}  // namespace
}  // namespace qc::test
