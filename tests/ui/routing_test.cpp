// The mouse and key routers: pop-ups, modality, cursor picks, walking, hot keys, the
// game-master replay and screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/qo_stagectrl.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "platform/socket.h"
#include "platform/vk.h"
#include "support/scripted_input.h"
#include "support/temp_dir.h"
#include "ui/key_routing.h"
#include "ui/mouse_routing.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/routing_hooks.h"
#include "ui_fixture.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_messageform.h"

namespace qc::test {
namespace {

// An element that hovers by its rectangle and records what reaches it.
class Probe : public Tqo_GrBasic {
public:
    // Its events arrive through the handler's routing, so a count of 0 in a test means the router
    // held the event back, not that the probe refused it.
    explicit Probe(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {}
    void MouseDown(uint32_t, int32_t, int32_t) override { ++downs; }
    void RightMouseDown(uint32_t, int32_t, int32_t) override { ++rightDowns; }
    // The key comes by reference and a receiver could change it; the probe records it and leaves
    // it as it was, so whatever handles the key next sees the same code.
    void KeyDown(uint16_t& key, uint32_t) override { keys.push_back(key); }
    int downs = 0, rightDowns = 0;
    std::vector<uint16_t> keys;
};

class Window : public Tqo_Form {
public:
    // With no border and no caption, a child's offset adds straight to the window's: a probe at 5,
    // 5 in a window at 100, 0 is pressed at 105, 5.
    Window(int32_t l, int32_t t, int32_t w, int32_t h) { SetBounds(l, t, w, h), BorderWidth = 0, CaptionHeight = 0; }
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void MouseDown(uint32_t, int32_t, int32_t) override { ++downs; }
    int downs = 0;
};

// Sets up a game stage with one scripted map layer, so that a press which no window, pick or
// action takes ends up as an entry in walks. Tests then change one condition at a time and look at
// who received the press or key.
class RoutingTest : public UiTest {
protected:
    // The base fixture is set up first, as the later steps and the tests use its handler, clock
    // and cursor. The stage controller gets a factory for scripted sockets, so no real connection
    // is needed. The stage is put to kGame because walking is refused elsewhere; tests about other
    // stages overwrite it.
    void SetUp() override {
        UiTest::SetUp();
        stage_ = std::make_unique<Tqo_StageCtrl>([] {
            return std::unique_ptr<platform::ClientSocket>(std::make_unique<platform::ScriptedClientSocket>());
        });
        CurrentSession() = stage_.get();
        stage_->CurrentStage = Tqo_StageCtrl::kGame;
        // Returns true to say that the walk was taken, and keeps the point so that tests can check
        // both the number of walks and their target.
        layer.walk = [this](uint32_t, int32_t x, int32_t y) { return walks.push_back({x, y}), true; };
        InputLayers().Push(InputRank::Map, layer);
    }
    // Windows go first, while the handler they were added to is still in place, then the stage
    // controller, and the base fixture last.
    void TearDown() override {
        windows_.clear();
        stage_.reset();
        UiTest::TearDown();
    }
    // The fixture owns the window through windows_, so the returned pointer is valid until
    // TearDown. The form must be added to the handler before presses can be routed to it.
    Window* AddWindow(int32_t l, int32_t t, int32_t w, int32_t h) {
        windows_.push_back(std::make_unique<Window>(l, t, w, h));
        Window* win = windows_.back().get();
        handler_.AddForm(win);
        win->SetVisible(true);
        return win;
    }
    // The probe is 10 by 10 pixels: placed at 5, 5 it spans 5 to 14 in both directions, which is
    // why the tests press at 5, 5 or hover at 6, 6.
    static Probe* AddProbe(Tqo_GrBasic* parent, int32_t l, int32_t t) {
        auto* p = new Probe(parent);
        p->SetBounds(l, t, 10, 10);
        p->SetVisible(true);
        return p;
    }
    // The move comes before the button so that the hover state already belongs to this point when
    // the press is routed. Button 0 is the left one, 1 the right one.
    void Press(int32_t x, int32_t y, int32_t button = 0) {
        MoveTo(x, y);
        handler_.MouseDown(button, 0, x, y);
    }
    void Release(int32_t x, int32_t y, int32_t button = 0) { handler_.MouseUp(button, 0, x, y); }

    // These globals are null during a test, so the routers must work without those forms and
    // senders. ScopedGlobal puts the former value back at the end of its scope.
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), nullptr};
    ScopedGlobal<Tqo_MsgSender*> sender_{MsgSender(), nullptr};
    ScopedGlobal<Tqo_LoginForm*> login_{LoginForm(), nullptr};
    ScopedGlobal<Tqo_DarkCodeForm*> dark_{DarkCodeForm(), nullptr};
    ScopedGlobal<Tqo_NewRoleForm*> newRole_{NewRoleForm(), nullptr};
    ScopedGlobal<StageSession*> stageGlobal_{CurrentSession(), nullptr};
    // world is declared before input_, which holds its address; members are destroyed in reverse
    // order, so the input hooks are gone before the world is.
    ScriptedWorld world;
    ScriptedLayer layer;
    ScopedInput input_{&world};
    std::unique_ptr<Tqo_StageCtrl> stage_;
    std::vector<std::unique_ptr<Window>> windows_;
    std::vector<std::pair<int32_t, int32_t>> walks;
};

// A press in the intro moves CurrentStage on to whatever NextStage holds, here kLogin. The same
// press is used up by that: it must not also start a walk.
TEST_F(RoutingTest, AnyPressOrKeyLeavesTheIntro) {
    stage_->CurrentStage = Tqo_StageCtrl::kIntro;
    stage_->NextStage = Tqo_StageCtrl::kLogin;
    Press(5, 5);
    EXPECT_EQ(stage_->CurrentStage, Tqo_StageCtrl::kLogin);
    EXPECT_TRUE(walks.empty());
}

TEST_F(RoutingTest, WithoutAStageControllerOrWhileItClosesNothingIsRouted) {
    Window* w = AddWindow(0, 0, 60, 60);
    Probe* p = AddProbe(w, 5, 5);
    // In kClose the press is dropped before it reaches the probe, although the probe is visible
    // and lies under the mouse.
    stage_->CurrentStage = Tqo_StageCtrl::kClose;
    Press(5, 5);
    Release(5, 5);
    EXPECT_EQ(p->downs, 0);
    stage_->CurrentStage = Tqo_StageCtrl::kGame;
    // Focus is given beforehand, so that without the null hooks below the key would have a
    // receiver; the empty key list then proves that the gate stopped it.
    handler_.SetFocus(p);
    {
        ScopedGlobal<RoutingHooks*> none{InputHooks(), nullptr};
        Press(5, 5);
        Release(5, 5);
        uint16_t key = 'K';
        handler_.KeyDown(key, 0);
        EXPECT_EQ(p->downs, 0);
        EXPECT_TRUE(p->keys.empty());
    }
    // The scope has ended and the hooks are back. The same press now counts, which shows that the
    // zeros above came from the gate and not from a probe out of reach.
    Press(5, 5);
    EXPECT_EQ(p->downs, 1);
}

TEST_F(RoutingTest, AModalWindowBlocksOtherWindowsButNotTheMap) {
    Window* modal = AddWindow(0, 0, 50, 50);
    Probe* inside = AddProbe(modal, 5, 5);
    Window* other = AddWindow(100, 0, 50, 50);
    Probe* outside = AddProbe(other, 5, 5);
    // From here the modal window is the one whose elements take presses: the probe at 105, 5 stays
    // at 0 while the one at 5, 5 goes to 1.
    handler_.SetModal(true, modal);
    Press(105, 5);
    Release(105, 5);
    EXPECT_EQ(outside->downs, 0);
    Press(5, 5);
    Release(5, 5);
    EXPECT_EQ(inside->downs, 1);
    // The map still takes the press (only window elements are blocked), but a modal
    // state keeps the walk from starting.
    Press(80, 120);
    Release(80, 120);
    EXPECT_TRUE(walks.empty());
    handler_.SetModal(false, nullptr);
    // One second is well beyond the 250 ms wait that the next test covers, so the walk below
    // depends on the modal state being gone and not on the clock.
    clock_.AdvanceMs(1000);
    Press(80, 120);
    Release(80, 120);
    EXPECT_EQ(walks.size(), 1u);
    // Once the modal window lets go, the other window takes presses again.
    Press(105, 5);
    EXPECT_EQ(outside->downs, 1);
}

TEST_F(RoutingTest, WalkingWaitsFor250MsAfterABattleAndOnlyInTheGameStage) {
    handler_.BattleEndTime = UiTick();
    // The limit is exclusive: at exactly 250 ms after BattleEndTime the walk is still refused, and
    // the 1 ms added below makes 251, the first time that passes.
    clock_.AdvanceMs(250);
    Press(50, 60);
    Release(50, 60);
    EXPECT_TRUE(walks.empty());
    clock_.AdvanceMs(1);
    Press(50, 60);
    Release(50, 60);
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0], std::make_pair(50, 60));
    // The clock condition is still met and the point is the same, so the count staying at 1 is due
    // to the stage alone.
    stage_->CurrentStage = Tqo_StageCtrl::kLogin;
    Press(50, 60);
    EXPECT_EQ(walks.size(), 1u);
}

TEST_F(RoutingTest, ArmedPickTakesTheClickAndARightPressOnGroundResumesIt) {
    // Cursor 20 is the action to be remembered. The left click uses up the armed pick and leaves
    // 20 in LastAction; the right press on empty ground reads it from there, sets cursor 20 again
    // and arms the pick once more.
    cursor_.SetCursor(20);
    cursor_.BeginPick(nullptr);
    Press(50, 60);
    Release(50, 60);
    EXPECT_FALSE(cursor_.PickArmed);
    EXPECT_EQ(cursor_.LastAction, 20);
    EXPECT_TRUE(walks.empty());  // the pick took the click
    Press(50, 60, 1);
    Release(50, 60, 1);
    EXPECT_EQ(cursor_.CursorNumber, 20);
    EXPECT_TRUE(cursor_.PickArmed);
    // The right press left a pick armed, so it is cancelled before the fixture is torn down.
    cursor_.CancelAction();
}

TEST_F(RoutingTest, ReleaseAndCancelPutACarriedObjectDownAtTheMouse) {
    // The cursor holds just the address of this local object, so CarriedObject has to be null
    // again before the test returns; CancelAction sees to that.
    Tqo_Element carried;
    std::vector<std::pair<int32_t, int32_t>> drops;
    // The service merely records the point and leaves Holding as it is, so the cancel further down
    // still finds an object to put down and makes a second drop.
    services_.putDownCarried = [&](int32_t x, int32_t y) { drops.push_back({x, y}); };
    cursor_.Holding = true;
    cursor_.CarriedObject = &carried;
    MoveTo(30, 40);
    Release(30, 40);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], std::make_pair(30, 40));
    // CancelAction takes no position; it uses the last mouse position, so this move decides that
    // the second drop lands at 12, 13.
    MoveTo(12, 13);
    cursor_.CancelAction();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1], std::make_pair(12, 13));
    EXPECT_FALSE(cursor_.Holding);
    EXPECT_EQ(cursor_.CarriedObject, nullptr);
}

TEST_F(RoutingTest, TheCursorFollowsTheHoveredElementEachFrame) {
    Window* w = AddWindow(0, 0, 60, 60);
    Probe* p = AddProbe(w, 5, 5);
    // The cursor number belongs to the element and is picked up by UpdateGameCursor, not by the
    // mouse move. Off the window, at 150, 140, the same call falls back to cursor 0.
    p->SetCursor(8);
    MoveTo(6, 6);
    UpdateGameCursor();
    EXPECT_EQ(cursor_.CursorNumber, 8);
    MoveTo(150, 140);
    UpdateGameCursor();
    EXPECT_EQ(cursor_.CursorNumber, 0);
}

TEST_F(RoutingTest, WhileThePracticeWindowIsOpenOnlyItTakesPresses) {
    Window* w = AddWindow(0, 0, 60, 60);
    Probe* p = AddProbe(w, 5, 5);
    // A visible practice window reached through its global is enough to hold presses back from
    // other windows. A visible message box lifts that block, so the second press, at the same
    // point, reaches the probe.
    TMav_DrillWugon practice;
    practice.Visible = true;
    ScopedGlobal<TMav_DrillWugon*> scope{Mav_DrillWugon(), &practice};
    Press(5, 5);
    Release(5, 5);
    EXPECT_EQ(p->downs, 0);
    Tqo_MessageForm box;
    ScopedGlobal<Tqo_MessageForm*> boxScope{MessageForm(), &box};
    box.SetVisible(true);  // the box is up (shown and not yet closed)
    Press(5, 5);
    Release(5, 5);
    EXPECT_EQ(p->downs, 1);
    // A practice action's click that the action does not take marks the practice done.
    cursor_.SetCursor(45);
    // No actionClick is scripted in this test, so the action does not take the press and the
    // router sets Done on the practice window.
    cursor_.SetActionMode(true);
    Press(5, 5);
    EXPECT_TRUE(practice.Done);
    cursor_.SetActionMode(false);
}

TEST_F(RoutingTest, ActionModeSendsPressesToTheActionClickOnly) {
    Window* w = AddWindow(0, 0, 60, 60);
    Probe* p = AddProbe(w, 5, 5);
    int actions = 0;
    // Returning true marks the click as taken. The probe lies under the mouse and still gets
    // nothing, as action mode comes before the window elements.
    world.actionClick = [&](int32_t, uint32_t, int32_t, int32_t) { return ++actions, true; };
    cursor_.SetActionMode(true);
    Press(5, 5);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(p->downs, 0);
    int questions = 0;
    world.pressQuestionButton = [&] { ++questions; };
    // With the cursor locked, a press goes to the question button instead of the action: questions
    // rises to 1 while actions stays at 1.
    cursor_.Locked = true;
    Press(5, 5);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(actions, 1);
    cursor_.Locked = false;
    cursor_.SetActionMode(false);
}

TEST_F(RoutingTest, KeysReachTheFocusedEditorAndOtherKeysFocusTheChatLine) {
    Window* w = AddWindow(0, 0, 100, 60);
    auto* chat = new Tqo_Editor(w);
    chat->SetBounds(0, 0, 90, 20);
    chat->SetMaxLength(20);
    chat->SetVisible(true);
    // The router asks the world for the chat line when a key arrives and nothing has the focus.
    // The key that moves the focus adds no text: characters come through KeyPress, so the line
    // reads \"ab\" and not \"Aab\". Backspace, in contrast, works through KeyDown.
    world.chatEditor = [chat]() -> Tqo_GrBasic* { return chat; };
    uint16_t key = 'A';
    handler_.KeyDown(key, 0);  // nothing focused: the chat line takes the focus
    EXPECT_EQ(handler_.Focused, chat);
    handler_.KeyPress('a');
    handler_.KeyPress('b');
    EXPECT_EQ(chat->Text, "ab");
    key = platform::VK_BACK;
    handler_.KeyDown(key, 0);
    EXPECT_EQ(chat->Text, "a");
}

// The arrows scroll the map and Delete clears the log: neither moves the focus to the chat
// line, as any other key does.
TEST_F(RoutingTest, ArrowsAndDeleteLeaveTheChatLineUnfocused) {
    Window* w = AddWindow(0, 0, 100, 60);
    auto* chat = new Tqo_Editor(w);
    chat->SetBounds(0, 0, 90, 20);
    chat->SetVisible(true);
    world.chatEditor = [chat]() -> Tqo_GrBasic* { return chat; };
    for (uint16_t key : {platform::VK_LEFT, platform::VK_UP, platform::VK_RIGHT, platform::VK_DOWN, platform::VK_DELETE}) {
        // KeyDown takes its key by a reference that it may write to; the copy keeps the loop's own
        // value for the failure message.
        uint16_t k = key;
        handler_.KeyDown(k, 0);
        EXPECT_EQ(handler_.Focused, nullptr) << key;
    }
    // An ordinary key as a counter-check: the chat line can take the focus, so the null focus
    // above is due to the keys themselves.
    uint16_t key = 'Q';
    handler_.KeyDown(key, 0);
    EXPECT_EQ(handler_.Focused, chat);
}

// The ship control window sees every key while shown, before a focused editor; focused
// itself, it keeps the key.
TEST_F(RoutingTest, TheShownShipBarSeesEveryKeyBeforeTheFocusedEditor) {
    Window* w = AddWindow(0, 0, 100, 60);
    auto* editor = new Tqo_Editor(w);
    editor->SetBounds(0, 0, 90, 20);
    editor->SetMaxLength(20);
    editor->SetVisible(true);
    Window* barWindow = AddWindow(0, 100, 100, 40);
    Probe* bar = AddProbe(barWindow, 0, 0);
    layer.keyWindow = [bar]() -> Tqo_GrBasic* { return bar; };
    struct Case {
        bool shown;
        bool barFocused;
        size_t barKeys;
    };
    // Shown without focus, the bar sees the key ahead of the editor; shown with focus it still
    // counts 1, so the key is not delivered twice; hidden it gets none. The focus must not move in
    // these cases.
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, false, 0}}) {
        bar->keys.clear();
        bar->SetVisible(c.shown);
        handler_.SetFocus(c.barFocused ? static_cast<Tqo_GrBasic*>(bar) : editor);
        uint16_t key = platform::VK_F1 + 2;
        handler_.KeyDown(key, 0);
        EXPECT_EQ(bar->keys.size(), c.barKeys) << c.shown << c.barFocused;
        EXPECT_EQ(handler_.Focused, c.barFocused ? static_cast<Tqo_GrBasic*>(bar) : editor);
    }
    // The focused editor still gets its keys after the bar.
    bar->SetVisible(true);
    // The last case left the bar's key list empty. The typed character comes through KeyPress and
    // does not show up there, so the list holds Backspace alone, and that same Backspace then
    // removes the 'a' from the editor.
    handler_.SetFocus(editor);
    handler_.KeyPress('a');
    uint16_t back = platform::VK_BACK;
    handler_.KeyDown(back, 0);
    EXPECT_EQ(bar->keys, std::vector<uint16_t>{platform::VK_BACK});
    EXPECT_EQ(editor->Text, "");
}

// During a battle the battle screen gets each key before a focused editor, which still
// gets it after; outside a battle the focused editor keeps the key to itself.
TEST_F(RoutingTest, InABattleTheBattleScreenGetsTheKeyBeforeTheFocusedEditor) {
    Window* w = AddWindow(0, 0, 100, 60);
    auto* editor = new Tqo_Editor(w);
    editor->SetBounds(0, 0, 90, 20);
    editor->SetMaxLength(20);
    editor->SetVisible(true);
    std::vector<uint16_t> gameKeys;
    // Returns true, and yet the editor must get the key afterwards: in a battle this result does
    // not end the routing.
    layer.gameKeyDown = [&gameKeys](uint16_t& key, uint32_t) { return gameKeys.push_back(key), true; };
    struct Case {
        bool battle;
        std::vector<uint16_t> gameKeys;
    };
    for (const Case& c : {Case{true, {'G'}}, Case{false, {}}}) {
        gameKeys.clear();
        layer.inBattle = [&c] { return c.battle; };
        handler_.SetFocus(editor);
        // The text is reset for both cases, so that \"a\" is the work of exactly one Backspace.
        editor->SetText("ab");
        uint16_t key = 'G';
        handler_.KeyDown(key, kCtrlBit);
        // Checked before the Backspace is sent, since in a battle that key would be added to
        // gameKeys as well.
        EXPECT_EQ(gameKeys, c.gameKeys) << c.battle;
        uint16_t back = platform::VK_BACK;
        handler_.KeyDown(back, 0);
        EXPECT_EQ(editor->Text, "a") << c.battle;  // the editor still got its key
        EXPECT_EQ(handler_.Focused, editor);
    }
}

TEST_F(RoutingTest, AKeyOnlyClosesAMapThatAKeyOpened) {
    Window* map = AddWindow(0, 0, 60, 60);
    world.worldMap = [map]() -> Tqo_GrBasic* { return map; };
    int hot = 0;
    layer.hotKey = [&](uint16_t&, uint32_t) { return ++hot, true; };
    // With this flag set, the first key is spent on closing the map: the flag drops at once and
    // the hot key is not called. The second 'Q' finds the flag clear and goes through as a hot
    // key.
    handler_.MapByKey = true;
    uint16_t key = 'Q';
    handler_.KeyDown(key, 0);
    EXPECT_FALSE(handler_.MapByKey);
    EXPECT_EQ(hot, 0);
    // The map is hidden by way of the handler's queue, so Visible can be checked only after the
    // queue has run.
    handler_.ProcessQueues();
    EXPECT_FALSE(map->Visible);
    handler_.KeyDown(key, 0);
    EXPECT_EQ(hot, 1);
}

TEST_F(RoutingTest, AltF4SetsTheCloseRequestAndTheKeyRoutesOn) {
    std::vector<uint16_t> hot;
    // Returns false, so the key counts as not taken; recording it shows that Alt+F4 is passed on
    // after AltF4Flag has been set.
    layer.hotKey = [&](uint16_t& key, uint32_t) { return hot.push_back(key), false; };
    uint16_t key = platform::VK_F1 + 3;
    handler_.KeyDown(key, kAltBit);
    EXPECT_EQ(stage_->AltF4Flag, 1);
    EXPECT_EQ(hot, std::vector<uint16_t>{key});  // the F4 shortcut still gets its chance
}

TEST_F(RoutingTest, HoldingCtrlTurnsCursor10Into2AndBack) {
    cursor_.SetCursor(10);
    uint16_t key = platform::VK_CONTROL;
    // The swap depends on the cursor number, 10 becoming 2, and lasts until Ctrl is released, when
    // KeyUp restores 10.
    handler_.KeyDown(key, kCtrlBit);
    EXPECT_EQ(cursor_.CursorNumber, 2);
    handler_.KeyUp(key, 0);
    EXPECT_EQ(cursor_.CursorNumber, 10);
}

TEST_F(RoutingTest, ModalKeysGoOnlyToTheFocusedElementOfTheModalWindow) {
    Window* modal = AddWindow(0, 0, 50, 50);
    Probe* inside = AddProbe(modal, 5, 5);
    Window* other = AddWindow(100, 0, 50, 50);
    Probe* outside = AddProbe(other, 5, 5);
    handler_.SetModal(true, modal);
    uint16_t key = 'K';
    // Focus outside the modal window does not help: the key is dropped, not redirected to the
    // modal window. With the focus on the inner probe the same key arrives once.
    handler_.SetFocus(outside);
    handler_.KeyDown(key, 0);
    handler_.SetFocus(inside);
    handler_.KeyDown(key, 0);
    EXPECT_TRUE(outside->keys.empty());
    EXPECT_EQ(inside->keys.size(), 1u);
}

TEST_F(RoutingTest, AltZReplaysTheLastGameMasterFunction) {
    std::vector<ByteString> sent, notes;
    world.isGameMaster = [] { return true; };
    world.ownCharacterId = [] { return 95; };
    world.queueMessage = [&](const ByteString& m) { sent.push_back(m); };
    world.note = [&](const ByteString& t, uint8_t) { notes.push_back(t); };
    handler_.LastGmFunction.Code = 5;
    // The number values have distinct bytes to show their order. After the lead byte, 0x01020304
    // goes out low byte first as 04 03 02 01, then the code 05, then 0x0506 as 06 05, then 01:
    // nine bytes.
    handler_.LastGmFunction.Number1 = 0x01020304;
    handler_.LastGmFunction.Number2 = 0x0506;
    uint16_t key = 'Z';
    handler_.KeyDown(key, kAltBit);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string("\x73\x04\x03\x02\x01\x05\x06\x05\x01", 9));
    EXPECT_EQ(notes[0], "使用了GM 特异功能 锁帐号");
}

TEST(GmReplayTest, MessagesOfTheTable) {
    Tqo_MenuHandler::LastGmFunctionRec f;
    f.Number1 = 7;
    f.Number2 = 3;
    f.Text = "ab";
    f.Extra = 9;
    struct Case {
        uint8_t code;
        int32_t own;
        std::string message;
    };
    // Lengths are given because the messages contain zero bytes, at which a plain literal would
    // end. \"ab\" stands as a literal of its own, as its letters would otherwise be read as part
    // of the hex escape. The code byte can differ from the table's code: 18 sends 0x11 and 21
    // sends 0x14.
    const Case cases[] = {
        {1, 95, std::string("\x73\x07\0\0\0\x01", 6)},
        {8, 95, std::string("\x73\x07\0\0\0\x08" "ab", 8)},
        {9, 95, std::string("\x73\x08\0\0\0\x09", 6)},
        {12, 95, std::string("\x73\x07\0\0\0\x0c\x03\0\x09", 9)},
        {12, 300, ""},  // only for ids 90-100
        {14, 95, std::string("\x73\0\0\0\0\x0e" "ab", 8)},
        {16, 95, std::string("\x73\x0f\0\0\0\x10", 6)},
        {18, 95, std::string("\x73\x07\0\0\0\x11", 6)},
        {21, 95, std::string("\x73\x07\0\0\0\x14", 6)},
        {10, 95, std::string("\x73\x07\0\0\0\x0a\x03\0\x01", 9)},  // as the jail command's own message
        {17, 95, ""},
    };
    for (const auto& c : cases) {
        f.Code = c.code;
        const GmReplay r = BuildGmReplay(f, c.own);
        // Known and Message are separate answers: code 17, and code 12 with id 300, are known but
        // give an empty message. Codes 0 and 22 are not known at all.
        EXPECT_TRUE(r.Known) << int(c.code);
        EXPECT_EQ(r.Message, c.message) << int(c.code);
    }
    f.Code = 22;
    EXPECT_FALSE(BuildGmReplay(f, 95).Known);
    f.Code = 0;
    EXPECT_FALSE(BuildGmReplay(f, 95).Known);
}

TEST(ScreenshotTest, FirstFreeNumberMarkedPictureAndTheLimit) {
    TempDir dir;
    platform::Surface front(40, 30);
    front.Fill(0xF800);
    // Takes the first number, so the screenshot has to move on to 10002 and leave the existing
    // file alone.
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "bmp10001.bmp", "taken"));
    const auto file = TakeScreenshot(front, dir.path(), "2026", "127.0.0.1");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->filename(), "bmp10002.bmp");
    const auto bytes = platform::ReadWholeFile(*file);
    ASSERT_TRUE(bytes.has_value());
    // A 54-byte header and 30 rows of 40 x 3 = 120 bytes, which is a multiple of 4 and needs no
    // padding: 3,654 bytes. Rows are stored from the bottom up with blue, green, red per pixel, so
    // 54 + 39 * 3 + 2 is the red byte of the bottom right pixel.
    EXPECT_EQ(bytes->size(), 54u + 120u * 30u);
    EXPECT_TRUE(BmpCarriesMark(*bytes));
    // The pixel at the bottom right keeps its red (marked in its lowest bit only).
    EXPECT_EQ(static_cast<uint8_t>((*bytes)[54 + 39 * 3 + 2]) & 0xFE, 0xF8);
    std::string tampered = *bytes;
    // Byte 60 lies behind the header, in the pixel data. Flipping its lowest bit is enough for the
    // mark to be refused.
    tampered[60] = static_cast<char>(tampered[60] ^ 1);
    EXPECT_FALSE(BmpCarriesMark(tampered));
}

}  // namespace
}  // namespace qc::test
