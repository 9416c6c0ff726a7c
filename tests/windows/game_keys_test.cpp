// The game windows' keys through the one input router: Escape folds and unfolds the HUD
// (gauge panel, shortcut rows and the second message window), the Ctrl key's state goes
// to the control bar only while a scene exists, Delete clears the message log unless an
// editor has the focus, Alt+Space steps the log's display mode.
#include <gtest/gtest.h>

#include "core/client_context.h"
#include "base/globals.h"
#include "dialog_screen.h"
#include "platform/vk.h"
#include "ui/key_routing.h"
#include "ui/mouse_routing.h"
#include "ui/qo_editor.h"
#include "windows/game_keys.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"
#include "windows/qo_tagbutton.h"
#include "core/game_set.h"
#include "world/qo_mapctrl.h"
#include "support/scripted_input.h"

namespace qc::test {
namespace {

class GameKeysStageHooks : public GameRoutingHooks {
public:
    Stage CurrentStage() const override { return stage; }
    Stage stage = Stage::Game;
};

class GameKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        sceneLayer_.hasScene = [this] { return scene_; };
        InputLayers().Push(InputRank::Map, sceneLayer_);
        InstallGameWindowKeys();
        second_.SetVisible(true);
        bar_.SetVisible(true);
    }
    void Down(uint16_t key, uint32_t shift = 0) { screen_.handler_.KeyDown(key, shift); }
    void Up(uint16_t key, uint32_t shift = 0) { screen_.handler_.KeyUp(key, shift); }

    DialogScreen screen_;
    GameKeysStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    ScriptedLayer sceneLayer_;
    ScopedInput input_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    bool scene_ = true;
    Tqo_NoteForm log_;
    Tqo_NoteForm2 second_;
    Tqo_ControlForm bar_;
    ScopedGlobal<Tqo_NoteForm*> logGlobal_{NoteForm(), &log_};
    ScopedGlobal<Tqo_NoteForm2*> secondGlobal_{NoteForm2(), &second_};
    ScopedGlobal<Tqo_ControlForm*> barGlobal_{ControlForm(), &bar_};
};

TEST_F(GameKeysTest, EscapeSwitchesTheWholeHudBetweenItsTwoLayouts) {
    ASSERT_EQ(bar_.LogMode, 0);
    Down(platform::VK_ESCAPE);
    EXPECT_EQ(bar_.PanelCompact, 1);
    EXPECT_EQ(bar_.RowsHidden, 1);
    EXPECT_EQ(bar_.LogMode, 1);
    EXPECT_FALSE(second_.Visible);
    Down(platform::VK_ESCAPE);
    // State 1 becomes 2 and steps on to 0: shown again.
    EXPECT_EQ(bar_.PanelCompact, 0);
    EXPECT_EQ(bar_.RowsHidden, 0);
    EXPECT_EQ(bar_.LogMode, 0);
    EXPECT_TRUE(second_.Visible);
    // Outside the game stage Escape does nothing to the bar.
    hooks_.stage = RoutingHooks::Stage::Login;
    Down(platform::VK_ESCAPE);
    EXPECT_EQ(bar_.PanelCompact, 0);
}

TEST_F(GameKeysTest, CtrlStateFollowsTheKeyOnlyWithAScene) {
    Down(platform::VK_CONTROL, kCtrlBit);
    EXPECT_EQ(bar_.CtrlHeld, 1);
    Up(platform::VK_CONTROL);
    EXPECT_EQ(bar_.CtrlHeld, 0);
    // With an editor focused the state is kept all the same.
    screen_.handler_.SetFocus(bar_.ChatEditor);
    Down(platform::VK_CONTROL, kCtrlBit);
    EXPECT_EQ(bar_.CtrlHeld, 1);
    Up(platform::VK_CONTROL);
    EXPECT_EQ(bar_.CtrlHeld, 0);
    scene_ = false;
    Down(platform::VK_CONTROL, kCtrlBit);
    EXPECT_EQ(bar_.CtrlHeld, 0);
}

TEST_F(GameKeysTest, DeleteClearsTheLogUnlessAnEditorHasTheFocus) {
    log_.AddChatLine("one", 2);
    screen_.handler_.SetFocus(bar_.ChatEditor);
    Down(platform::VK_DELETE);
    EXPECT_EQ(log_.LineCount, 1);
    screen_.handler_.SetFocus(nullptr);
    Down(platform::VK_DELETE);
    EXPECT_EQ(log_.LineCount, 0);
    ASSERT_FALSE(log_.Notes.empty());
    EXPECT_EQ(log_.Notes.back().text, "荧幕对话清除");
}

TEST_F(GameKeysTest, AltSpaceStepsTheLogsDisplayMode) {
    ASSERT_EQ(log_.DisplayMode, 1);
    Down(platform::VK_SPACE, kAltBit);
    EXPECT_EQ(log_.DisplayMode, 2);
    EXPECT_TRUE(log_.WindowView);
    Down(platform::VK_SPACE, kAltBit);
    EXPECT_EQ(log_.DisplayMode, 3);
}

// F1 to F8 press the bar's command slots: the porter and transport commands (1010, 2024)
// whatever the cursor does, the others only with no pick armed, no action mode, nothing
// modal and the bar shown.
TEST_F(GameKeysTest, FunctionKeysPressTheCommandSlotsUnlessTheCursorIsBusy) {
    struct Case {
        int32_t command;
        bool pick, action, modal, barShown;
        bool pressed;
    };
    const Case cases[] = {
        {2008, false, false, false, true, true},   {2008, true, false, false, true, false},
        {2008, false, true, false, true, false},   {2008, false, false, true, true, false},
        {2008, false, false, false, false, false}, {1010, true, true, true, false, true},
        {2024, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        Tqo_TagButton& slot = *bar_.CommandSlots[2];
        slot.CommandId = c.command;
        slot.SlotEmpty = 0;
        int32_t ran = -1;
        slot.OnClickId = [&ran](int32_t id) { ran = id; };
        screen_.cursor_.PickArmed = c.pick;
        screen_.cursor_.ActionMode = c.action;
        screen_.handler_.ModalFlag = c.modal;
        bar_.Visible = c.barShown;
        Down(platform::VK_F1 + 2);
        EXPECT_EQ(ran, c.pressed ? c.command : -1) << c.command << c.pick << c.action << c.modal << c.barShown;
    }
}

// The arrow keys scroll the map camera only while option 89 of the role's settings is on;
// releasing any arrow key stops it.
TEST_F(GameKeysTest, ArrowKeysScrollTheMapWithTheOptionOn) {
    Tqo_MapCtrl map;
    ScopedGlobal<Tqo_MapCtrl*> mapGlobal{MapCtrl(), &map};
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setGlobal{GameSet(), &set};
    set.Options[89] = 1;
    const std::pair<uint16_t, int32_t> arrows[] = {
        {platform::VK_UP, 3}, {platform::VK_DOWN, 1}, {platform::VK_LEFT, 4}, {platform::VK_RIGHT, 2}};
    for (const auto& [key, direction] : arrows) {
        Down(key);
        EXPECT_EQ(map.ScrollDirection, direction) << key;
        Up(platform::VK_UP);
        EXPECT_EQ(map.ScrollDirection, 0) << key;
    }
    set.Options[89] = 0;
    Down(platform::VK_LEFT);
    EXPECT_EQ(map.ScrollDirection, 0);
}

}  // namespace
}  // namespace qc::test
