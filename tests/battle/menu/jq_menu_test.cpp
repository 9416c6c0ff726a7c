// The battle menu: its input hook, the choice window's opening, line hits, closing delay,
// and its place in the menu handler's routing.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/globals.h"
#include "battle/input/fight_input.h"
#include "battle/menu/jq_menu.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/tables/npc_table.h"
#include "support/coded_font.h"
#include "support/scripted_input.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"
#include "ui/menu_handler.h"
#include "ui/routing_hooks.h"
#include "world/npcs.h"
#include "world/qo_role.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

// Gives constant answers: the stage is Game, no practice window is open and no dialog asks. In the
// routing test, then, the choice window is what changes between one press and the next.
class JqmHooks final : public RoutingHooks {
public:
    Stage CurrentStage() const override { return Stage::Game; }
    void LeaveIntro() override {}
    void RequestClose() override {}
    bool PracticeOpen() const override { return false; }
    bool IsPracticeElement(const Tqo_GrBasic*) const override { return false; }
    void EndPracticeAction() override {}
    void ClosePractice() override {}
    bool DialogAsks() const override { return false; }
};

// Members are built from top to bottom and destroyed in reverse, so each scope that publishes a
// member stands after that member and ends before it dies. Keep that order when adding one.
class JqMenuTest : public ::testing::Test {
protected:
    // The window opens on this map alone, so every test starts on it; a test that needs a refusal
    // changes CurrentMapId itself.
    JqMenuTest() { scene_.CurrentMapId = TTalk::kMap; }

    TTalk& Talk() { return menu_.Talk; }
    // Opens the choice window for its NPC on its map.
    void OpenTalk() {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // hidden window.
        Talk().OpenForNpc(TTalk::kNpcId);
        ASSERT_EQ(Talk().Visible, 1);
    }
    // A press inside the list, `below` pixels under its top edge.
    void PressList(int32_t below, uint8_t button = 0) {
        // The press goes through the hook, not straight to the list, so the path from hook to menu
        // is tested too. Ten pixels in keeps clear of the left edge, which does not count as a
        // hit.
        hook_.MouseDown(Talk().List.Left + 10, Talk().List.Top + below, button);
    }

    // First: the context's single instances are the ones the test sets.
    ClientContext context_;
    ScopedContext contextScope_{context_};
    platform::ManualClock clock_;
    platform::ScopedClock clockScope_{clock_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope_{SceneCtrl(), &scene_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    TJq_Handle hook_;
    TJq_Menu menu_;
    ScopedGlobal<TJq_Handle*> hookScope_{JqHandle(), &hook_};
    ScopedGlobal<TJq_Menu*> menuScope_{JqMenu(), &menu_};
};

TEST_F(JqMenuTest, TheChoiceWindowOpensOnlyForItsNpcOnItsMap) {
    struct Case {
        int32_t map;
        uint16_t npc;
        bool opens;
    };
    const std::vector<Case> cases = {{2000, 46004, true}, {2001, 46004, false}, {0, 46004, false}, {2000, 46003, false}};
    for (const Case& c : cases) {
        TJq_Menu menu;
        // A fresh menu for each case, published in place of the fixture's, so nothing an earlier
        // case opened can carry over.
        ScopedGlobal<TJq_Menu*> scope(JqMenu(), &menu);
        // The handler is shared by the cases and the first one leaves the flag set; without this
        // reset the refused cases after it would read true.
        handler_.ModalFlag = false;
        scene_.CurrentMapId = c.map;
        menu.Talk.OpenForNpc(c.npc);
        EXPECT_EQ(menu.Talk.Visible, c.opens ? 1 : 0) << c.map << " " << c.npc;
        EXPECT_EQ(menu.Open, c.opens ? 1 : 0);
        EXPECT_EQ(handler_.ModalFlag, c.opens);
        EXPECT_EQ(menu.Talk.List.Visible, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(menu.Talk.NpcId, c.npc);
            EXPECT_EQ(menu.Talk.List.HoverLine, -1);
            EXPECT_EQ(menu.Talk.List.ChosenLine, -1);
        }
    }
    // Without a scene controller nothing opens.
    ScopedGlobal<Tqo_SceneCtrl*> none(SceneCtrl(), nullptr);
    // The NPC id is the right one, so only the absent scene controller can be the reason for the
    // refusal.
    TTalk talk;
    talk.OpenForNpc(TTalk::kNpcId);
    EXPECT_EQ(talk.Visible, 0);
}

// Line n is hit when 18n - 5 < below < 18n + 13, and below must also be greater than 0.
TEST_F(JqMenuTest, ListLinesAreHitFiveLinesAboveTheirText) {
    // Line height 18: line 0's band is top - 5 .. top + 13, line 1's top + 13 .. top + 31,
    // both open; the box itself begins strictly below its top edge.
    struct Case {
        int32_t below;
        int32_t line;
    };
    const std::vector<Case> cases = {{12, 0}, {13, -1}, {14, 1}, {1, 0}, {0, -1}, {-2, -1}, {30, 1}, {31, -1},
                                     {32, 2}, {66, 3}, {67, -1}, {68, -1}, {107, -1}};
    for (const Case& c : cases) {
        OpenTalk();
        PressList(c.below);
        EXPECT_EQ(Talk().List.ChosenLine, c.line) << c.below;
        EXPECT_EQ(Talk().Closing, c.line != -1 ? 1 : 0) << c.below;
        // A hit leaves Closing and ChosenLine set. Closing and reopening must clear both between
        // them, or the miss at 13 would still show the choice made at 12.
        Talk().Close();
    }
    // The list's left and right edges do not count.
    OpenTalk();
    hook_.MouseDown(Talk().List.Left, Talk().List.Top + 5, 0);
    hook_.MouseDown(Talk().List.Left + Talk().List.Width, Talk().List.Top + 5, 0);
    EXPECT_EQ(Talk().Closing, 0);
    EXPECT_EQ(Talk().List.ChosenLine, -1);
}

TEST_F(JqMenuTest, AChoiceClosesTheWindowAfterMoreThan150MillisecondsAtTheNextDrawing) {
    for (const uint8_t button : {uint8_t{0}, uint8_t{1}}) {
        // Both passes start from the same time, so the delay is measured alike for either button.
        clock_.SetMs(10'000);
        OpenTalk();
        PressList(5, button);
        EXPECT_EQ(Talk().Closing, 1) << int{button};
        EXPECT_EQ(Talk().List.ChosenLine, 0);
        // Exactly 150 ms is not yet enough, since the delay must be exceeded: pressed at 10000,
        // the window survives a drawing at 10150 and goes at 10151.
        clock_.AdvanceMs(150);
        menu_.Draw();
        EXPECT_EQ(Talk().Visible, 1);
        EXPECT_EQ(menu_.Open, 1);
        clock_.AdvanceMs(1);
        menu_.Draw();
        EXPECT_EQ(Talk().Visible, 0);
        EXPECT_EQ(Talk().Closing, 0);
        EXPECT_EQ(Talk().List.Visible, 0);
        EXPECT_EQ(menu_.Open, 0);
        // The modal flag set on opening has to be released with the window, or the handler would
        // stay modal with nothing on show.
        EXPECT_FALSE(handler_.ModalFlag);
    }
}

TEST_F(JqMenuTest, APressOutsideALineOrWhileHiddenChoosesNothing) {
    PressList(5);
    EXPECT_EQ(Talk().Closing, 0);
    EXPECT_EQ(Talk().List.ChosenLine, -1);
    OpenTalk();
    // This point is inside the window but outside its list, so the window neither chooses nor
    // closes.
    hook_.MouseDown(Talk().Left + 5, Talk().Top + 5, 0);
    EXPECT_EQ(Talk().Closing, 0);
    menu_.Draw();
    EXPECT_EQ(Talk().Visible, 1);
}

TEST_F(JqMenuTest, ListLinesAreFittedToTheBoxWidthInBytes) {
    const TJq_ListBox& list = Talk().List;
    ASSERT_EQ(list.LineCount, 4);
    for (int32_t i = 0; i < list.LineCount; ++i) EXPECT_EQ(list.Lines[static_cast<size_t>(i)].size(), 41u) << i;
    EXPECT_EQ(list.Lines[3], ByteString("4.取消") + ByteString(35, ' '));

    struct Case {
        int32_t width;
        ByteString line;
        ByteString fitted;
    };
    // The results fit width / 8 - 1 bytes, never below zero: 343 gives 41, 40 gives 4 and 48 gives
    // 5, while 8, 5 and -16 leave nothing. Chinese characters count two bytes each, so the first
    // text is 12 bytes and keeps 29 of its 40 x's. Shorter text is padded with spaces.
    const std::vector<Case> cases = {
        {343, ByteString("2.我选择回避") + ByteString(40, 'x'), ByteString("2.我选择回避") + ByteString(29, 'x')},
        {40, "abc", "abc "},
        {48, "abcde", "abcde"},
        {8, "abc", ""},
        {5, "abc", ""},
        {-16, "abc", ""},
    };
    for (const Case& c : cases) {
        TJq_ListBox box;
        box.Width = c.width;
        box.Lines[0] = c.line;
        box.FitLines();
        EXPECT_EQ(box.Lines[0], c.fitted) << c.width;
        EXPECT_EQ(box.Lines[8].size(), c.fitted.size());
    }
}

TEST_F(JqMenuTest, TheHookStoresWhatItPassesOn) {
    OpenTalk();
    const int32_t x = Talk().List.Left + 10, top = Talk().List.Top;
    // The menu sees a move with the previous point: the hover follows one move behind.
    hook_.MouseDown(x, top + 20, 1);
    EXPECT_EQ(hook_.Button, 1);
    hook_.MouseMove(x, top + 40);
    EXPECT_EQ(Talk().List.HoverLine, 1);
    EXPECT_EQ(hook_.MouseY, top + 40);
    hook_.MouseMove(x, top + 40);  // the same point: nothing
    EXPECT_EQ(Talk().List.HoverLine, 1);
    hook_.MouseMove(x, 0);
    EXPECT_EQ(Talk().List.HoverLine, 2);
    // The menu now gets the previous point, y = 0, which is outside the list, so the hover is
    // cleared.
    hook_.MouseMove(x, 1);
    EXPECT_EQ(Talk().List.HoverLine, -1);
    hook_.MouseUp(3, 4, 0);
    EXPECT_EQ(hook_.MouseX, 3);
    EXPECT_EQ(hook_.MouseY, 4);
    EXPECT_EQ(hook_.Button, 0);

    // 96 and 105 are stored 48 lower, as 48 and 57. Their neighbours 95 and 106 stay as they are,
    // which fixes both ends of the shifted range.
    const std::vector<std::pair<uint16_t, uint16_t>> keys = {{96, 48}, {105, 57}, {95, 95}, {106, 106}, {65, 65}, {8, 8}};
    for (const auto& [in, stored] : keys) {
        hook_.KeyDown(in);
        EXPECT_EQ(hook_.Key, stored) << in;
    }
}

TEST_F(JqMenuTest, WhileTheChoiceWindowIsOpenEveryPressStaysInTheBattleMenu) {
    JqmHooks hooks;
    ScopedGlobal<RoutingHooks*> hooksScope(InputHooks(), &hooks);
    ScopedInput input;
    InstallFightInput();
    ScriptedLayer map;
    std::vector<std::string> reached;
    // The two callbacks record whatever gets past the battle menu to the map layer.
    map.walk = [&](uint32_t, int32_t, int32_t) {
        reached.push_back("walk");
        return true;
    };
    map.groundPress = [&](int32_t, uint32_t, int32_t, int32_t) {
        reached.push_back("ground");
        return true;
    };
    InputLayers().Push(InputRank::Map, map);

    const int32_t x = Talk().List.Left + 10, y = Talk().List.Top + 40;
    // With the window closed the same kind of press must reach the map; otherwise the empty lists
    // below would prove nothing.
    handler_.MouseDown(0, 0, 700, 50);
    EXPECT_FALSE(reached.empty());
    EXPECT_EQ(hook_.MouseX, 700);

    OpenTalk();
    reached.clear();
    // Both buttons are tried away from the list, then a line is pressed. The handler takes the
    // button first, while the hook takes it last.
    for (const auto& [button, px, py] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 700, 50}, {1, 700, 50}, {0, x, y}}) {
        handler_.MouseDown(button, 0, px, py);
        EXPECT_TRUE(reached.empty()) << button << " " << px;
    }
    EXPECT_EQ(Talk().List.ChosenLine, 2);
    // The release, the move and the keys go through to the hook.
    handler_.MouseUp(1, 0, 11, 12);
    // The last press stored button 0, so a 1 here can only come from the release.
    EXPECT_EQ(hook_.Button, 1);
    EXPECT_EQ(hook_.MouseX, 11);
    handler_.MouseMove(0, 13, 14);
    EXPECT_EQ(hook_.MouseY, 14);
}

TEST_F(JqMenuTest, PressingTheNpcOpensTheWindowUnlessItsSelectionRefuses) {
    Tqo_NPCManager& table = context_.AddModule<WorldModule>().CreateNpcManager();
    ASSERT_EQ(NpcManager(), &table);
    table.AddNpc(1, TTalk::kNpcId, "n");
    table.AddNpc(2, TTalk::kNpcId + 1, "m");
    Tqo_NPC& npc = *table.At(0);
    Tqo_NPC& other = *table.At(1);
    npc.Shown = other.Shown = 1;
    // The tick is fixed so that the click gap can be tested to the unit: 799 since the last
    // selection refuses, 800 accepts.
    SetTickNow(10'000);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool opens;
    };
    // Each case changes one thing from the accepted state. For the status slot the limit lies
    // between 70, which still opens, and 71, which refuses.
    const std::vector<Case> cases = {
        {"plain press", [] {}, true},
        {"another NPC", [&] { npc.NpcId = TTalk::kNpcId + 1; }, false},
        {"hidden NPC", [&] { npc.Shown = 0; }, false},
        {"another map", [&] { scene_.CurrentMapId = 2001; }, false},
        {"within the click gap", [&] { npc.FSelectTime = 10'000 - 799; }, false},
        {"just after the click gap", [&] { npc.FSelectTime = 10'000 - 800; }, true},
        {"on a cart", [&] { role.RideId = 5; }, false},
        {"unconscious", [&] { role.StatusSlots[9] = 71; }, false},
        {"nearly unconscious", [&] { role.StatusSlots[9] = 70; }, true},
    };
    for (const Case& c : cases) {
        // Puts back every field a case may have changed and closes the window, so that a refusal
        // comes from the current case alone.
        npc.NpcId = TTalk::kNpcId;
        npc.Shown = 1;
        npc.FSelectTime = 0;
        role.RideId = 0;
        role.StatusSlots[9] = 0;
        scene_.CurrentMapId = TTalk::kMap;
        Talk().Close();
        c.arrange();
        EXPECT_EQ(JqMenuNpcPressed(&npc), c.opens) << c.name;
        EXPECT_EQ(Talk().Visible, c.opens ? 1 : 0) << c.name;
    }
    Talk().Close();
    EXPECT_FALSE(JqMenuNpcPressed(&other));
    EXPECT_FALSE(JqMenuNpcPressed(nullptr));
    // The fixed tick is not held by a scope, so it has to be cleared by hand before the test ends.
    ClearTickNow();
}

TEST_F(JqMenuTest, TheListDrawsItsHoveredLineInRedAndTheOthersInWhite) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> target(UiSurface(), &surface);
    constexpr uint16_t kBg = 0x1234;
    surface.Fill(kBg);
    menu_.Draw();  // hidden: nothing
    for (int32_t y = 0; y < 600; y += 7)
        for (int32_t x = 0; x < 800; x += 7) ASSERT_EQ(surface.PixelAt(x, y), kBg) << x << "," << y;

    OpenTalk();
    const TJq_ListBox& list = Talk().List;
    hook_.MouseMove(list.Left + 10, list.Top + 20);
    // A second move is needed to deliver the first point, and it must differ by at least a pixel
    // because a repeated point is ignored.
    hook_.MouseMove(list.Left + 10, list.Top + 21);  // the hover follows the previous point: line 1
    ASSERT_EQ(list.HoverLine, 1);
    menu_.Draw();
    struct Case {
        int32_t line;
        const char* text;
        uint16_t colour;
    };
    // The surface holds 16-bit 5-6-5 colours: 0xF800 is full red, 0xFFFF white.
    const std::vector<Case> cases = {
        {0, "1.我选择佣兵全自动", 0xFFFF}, {1, "2.我选择回避", 0xF800}, {2, "3.我选择逃离战场", 0xFFFF}, {3, "4.取消", 0xFFFF}};
    for (const Case& c : cases)
        EXPECT_TRUE(TextShownAt(surface, list.Left, list.Top + c.line * 18, c.text, c.colour)) << c.line;
}

TEST_F(JqMenuTest, TheNpcsNameIsCentredUnderItsPortrait) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> target(UiSurface(), &surface);
    // One entry for every possible 16-bit id, each giving a place in the NPC table; 0 stands for
    // an id without an entry.
    std::vector<uint16_t> index(65536, 0);
    index[TTalk::kNpcId] = 2;
    ScopedGlobal<std::vector<uint16_t>> indexScope(NpcIdIndex(), index);
    std::vector<NpcRd> table(3);
    const ByteString name = "韦小宝";
    // The name is stored with its length in byte 2 and its text from byte 3 on. The ASSERT below
    // confirms this layout before anything is drawn.
    table[2].Bytes[2] = static_cast<uint8_t>(name.size());
    for (size_t i = 0; i < name.size(); ++i) table[2].Bytes[3 + i] = static_cast<uint8_t>(name[i]);
    ScopedGlobal<std::vector<NpcRd>> tableScope(NpcTable(), table);
    ASSERT_EQ(NpcTable()[2].NpcName(), name);

    OpenTalk();
    surface.Fill(0x1234);
    menu_.Draw();
    // Three characters of 16 pixels are 48 wide, so centring on Left + 107 starts the text 24
    // pixels earlier, at Left + 83.
    EXPECT_TRUE(TextShownAt(surface, Talk().Left + 107 - 24, Talk().Top + 211, name, 0xFFFF));

    // An NPC id that the table does not hold draws no name (and does not fail).
    index[TTalk::kNpcId] = 0;
    ScopedGlobal<std::vector<uint16_t>> noEntry(NpcIdIndex(), index);
    // Wipes the name drawn before, which would otherwise still be found at this spot.
    surface.Fill(0x1234);
    menu_.Draw();
    EXPECT_FALSE(TextShownAt(surface, Talk().Left + 107 - 24, Talk().Top + 211, name, 0xFFFF));
}

}  // namespace
}  // namespace qc::test
