// The growth windows that the server and the keys open: the rebirth attribute window as
// code 176 opens and closes it, with the step rules of its modes; the game master's command
// window with its rights by own id, its prompt chains and the layouts they send, the typed
// name used once, and the menu handler's record of the last function (through the
// composition root's outgoing world); the game master's lists and picker; the lottery gift
// window and king-card chooser as the colour-ball card messages (code 151) drive them.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/gm_monitor.h"
#include "features/growth/vy_gmform.h"
#include "features/growth/vy_gmlists.h"
#include "features/growth/vy_transmigration.h"
#include "features/growth/lottery_windows.h"
#include "features/sects/mav_textinputform.h"
#include "ui/qo_editor.h"
#include "ui/b_combobox.h"
#include "ui/qo_button.h"
#include "windows/qo_okcancelform.h"
#include "scene/vy_scene.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/qo_textinputform.h"
#include "world/npcs.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

struct RebirthFixture : ::testing::Test {
    RebirthFixture() { client.Context().messageLog.Set(&log); }
    ~RebirthFixture() override {
        CloseRebirthWindow();
        handler.ProcessQueues();
    }
    // Opens the window with sub-code `sub` and every attribute at `value`.
    TVyTransmigration& Open(uint8_t sub, uint8_t value) {
        Send(ByteString(1, static_cast<char>(sub)) + ByteString(7, static_cast<char>(value)));
        EXPECT_NE(TransmigrationWindow(), nullptr);
        return *TransmigrationWindow();
    }
    void Send(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 176, payload); }

    TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    NoteRecorder log;
};

TEST(RebirthStepRule, TheAllowanceIsTwoFifthsUpTo25AndAFifthAbove) {
    struct Case {
        int32_t start, value;
        bool up, allowed;
    };
    const Case cases[] = {
        {25, 34, true, true},  {25, 35, true, false},  // allowance 10
        {25, 16, false, true}, {25, 15, false, false}, // and never below 15 by a step
        {26, 30, true, true},  {26, 31, true, false},  // allowance 5
        {26, 22, false, true}, {26, 21, false, false}, {15, 15, false, false}, {15, 16, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.value << " " << c.up);
        EXPECT_EQ(RebirthStepAllowed(c.start, c.value, c.up), c.allowed);
    }
}

TEST_F(RebirthFixture, OpeningSubCodesSetTheModeAndThePointsAndASecondOpeningRefills) {
    struct Case {
        uint8_t sub, mode;
        int32_t points;
    };
    const Case cases[] = {{1, 1, 0}, {5, 5, 1}, {7, 3, 0}, {13, 7, 1}, {19, 10, 0}, {21, 11, 0}, {23, 12, 0}};
    TVyTransmigration* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.sub});
        TVyTransmigration& w = Open(c.sub, 20);
        if (first == nullptr) first = &w;
        EXPECT_EQ(&w, first);
        EXPECT_EQ(w.RebirthMode, c.mode);
        EXPECT_EQ(w.PointsLeft, c.points);
        EXPECT_EQ(w.StartValues[6], 20);
        EXPECT_EQ(handler.ModalWindow, &w);
    }
}

TEST_F(RebirthFixture, ModeRulesOfThePlusAndMinusButtons) {
    // Mode 3 moves one point: minus, a second minus waits, plus places it and hides the steps.
    TVyTransmigration& w = Open(7, 30);
    w.DecreaseAttribute(0);
    w.DecreaseAttribute(1);
    EXPECT_EQ(w.Values[0], 29);
    EXPECT_EQ(w.Values[1], 30);
    EXPECT_EQ(w.PointsLeft, 1);
    w.IncreaseAttribute(2);
    EXPECT_EQ(w.Values[2], 31);
    EXPECT_EQ(w.PointsLeft, 0);
    EXPECT_FALSE(w.PlusButtons[0]->Visible);
    w.ResetClick();
    EXPECT_TRUE(w.MinusButtons[6]->Visible);
    EXPECT_EQ(w.Values, w.StartValues);

    // Mode 7: minus is refused with a note; plus at 90 does nothing with a point left.
    Open(13, 90);
    w.IncreaseAttribute(0);
    EXPECT_EQ(w.Values[0], 90);
    w.DecreaseAttribute(0);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"无法使用"});

    // Mode 11: no range rule, raised only 15-29 and lowered only 16-30.
    Open(21, 15);
    w.DecreaseAttribute(0);
    EXPECT_EQ(w.Values[0], 15);
    Open(21, 30);
    w.DecreaseAttribute(0);
    w.IncreaseAttribute(1);
    EXPECT_EQ(w.Values[0], 29);
    EXPECT_EQ(w.Values[1], 30) << "30 may not be raised";
    w.IncreaseAttribute(0);
    EXPECT_EQ(w.Values[0], 30);
}

TEST_F(RebirthFixture, ConfirmSendsEightOrNineBytesAndWaitsForTheResult) {
    TVyTransmigration& w = Open(5, 40);  // mode 5, one point to place
    w.ConfirmClick();
    EXPECT_TRUE(capture.Drain().empty()) << "points left: nothing is sent";
    w.IncreaseAttribute(3);
    w.ConfirmClick();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B(141) + B(40) + B(40) + B(40) + B(41) + B(40) + B(40) +
                                                       B(40) + B(2)});
    Open(1, 40).ConfirmClick();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B(141) + ByteString(7, static_cast<char>(40))});

    // Results: 2 with a byte of 4 keeps the window; 2 with 3 and 6 with anything close it.
    Send(B(2) + B(4));
    EXPECT_NE(TransmigrationWindow(), nullptr);
    Send(B(2) + B(3));
    EXPECT_EQ(TransmigrationWindow(), nullptr);
    Open(9, 40);
    Send(B(6) + B(9));
    EXPECT_EQ(TransmigrationWindow(), nullptr);
}


// Every result sub-code of code 176 with its note, and whether the window closes: 2 and 3
// close only on results 1 to 3, 6 to 25 whatever the byte, 0 and 26 do nothing.
TEST_F(RebirthFixture, ResultSubCodesNoteAndCloseByTheirTable) {
    struct Case {
        uint8_t sub, result;
        const char* note;  // nullptr: none
        bool closes;
    };
    const Case cases[] = {
        {2, 1, "您已经使用过脱胎换骨丹", true}, {3, 1, "您已经使用过易筋洗髓丹", true},
        {3, 2, "您所设定的属性值不符合规定", true}, {2, 3, "设定属性成功", true},
        {3, 4, nullptr, false},                   {6, 1, "吃红蛋的数量太多", true},
        {8, 1, "一生最多吃10颗", true},           {14, 1, "使用超过次数", true},
        {20, 1, "使用超过次数", true},            {16, 1, nullptr, true},
        {22, 2, "您所设定的属性值不符合规定", true}, {24, 3, "设定属性成功", true},
        {10, 9, nullptr, true},                   {25, 2, "已拥有基本武功，无法使用此物品", true},
        {25, 4, "已佩戴用于属性的装备，无法使用此物品", true}, {25, 5, nullptr, true},
        {26, 1, nullptr, false},                  {0, 1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.sub} << "/" << int{c.result});
        Open(1, 20);
        log.notes.clear();
        Send(B(c.sub) + B(c.result));
        handler.ProcessQueues();
        EXPECT_EQ(log.notes, c.note == nullptr ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
        EXPECT_EQ(TransmigrationWindow() == nullptr, c.closes);
    }
}

// Each opening sub-code's mode goes out as its byte after the seven values (mode 1 none);
// the modes that open with a point to place refuse the confirm with the message box until
// it is placed. The step buttons run the steps.
TEST_F(RebirthFixture, EachOpeningModeSendsItsByteAndAPointLeftIsRefused) {
    struct Case {
        uint8_t sub;
        int sent;  // -1: none
        bool pointToPlace;
    };
    const Case cases[] = {{1, -1, false}, {4, 1, false}, {5, 2, true},  {7, 3, false}, {9, 4, false}, {11, 5, true},
                          {13, 6, true},  {15, 7, false}, {17, 8, true}, {19, 9, false}, {21, 10, false}, {23, 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.sub});
        TVyTransmigration& w = Open(c.sub, 20);
        ByteString values(7, static_cast<char>(20));
        if (c.pointToPlace) {
            client.Box().ShownCount = 0;
            w.ConfirmButton->OnClick();
            EXPECT_TRUE(capture.Drain().empty());
            EXPECT_EQ(client.Box().Text, ByteString("属性点未分配完毕"));
            EXPECT_EQ(client.Box().ShownCount, 1);
            w.PlusButtons[2]->OnClick();
            values[2] = 21;
        }
        w.ConfirmButton->OnClick();
        EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B(141) + values + (c.sent < 0 ? ByteString() : B(static_cast<uint8_t>(c.sent)))});
        EXPECT_NE(TransmigrationWindow(), nullptr) << "the window waits for the result";
    }
    // Plain mode 12: minus then plus through the buttons; the reset puts the start values back.
    TVyTransmigration& w = Open(23, 30);
    w.MinusButtons[0]->OnClick();
    EXPECT_EQ(w.Values[0], 29);
    EXPECT_EQ(w.PointsLeft, 1);
    w.PlusButtons[4]->OnClick();
    EXPECT_EQ(w.Values[4], 31);
    EXPECT_EQ(w.PointsLeft, 0);
    w.ResetButton->OnClick();
    EXPECT_EQ(w.Values, w.StartValues);
    // Mode 10 opens with no point but its reset gives one.
    Open(19, 30).ResetButton->OnClick();
    EXPECT_EQ(TransmigrationWindow()->PointsLeft, 1);
    TransmigrationWindow()->CloseButton->OnClick();
    handler.ProcessQueues();
    EXPECT_EQ(TransmigrationWindow(), nullptr);
    EXPECT_TRUE(capture.Drain().empty()) << "closing sends nothing";
}

struct GmFixture : ::testing::Test {
    GmFixture() { client.Context().messageLog.Set(&log); }
    ~GmFixture() override {
        if (GmForm() != nullptr) CloseAndFreeLater(GmForm());
        handler.ProcessQueues();
        FreeGmPrompts();
    }
    TVy_GMForm& Open(int32_t ownId) {
        if (GmForm() != nullptr) CloseAndFreeLater(GmForm());
        handler.ProcessQueues();
        Context().Adopt(GmForm(), new TVy_GMForm(ownId));
        GmForm()->BindGlobal(GmForm());
        handler.AddForm(GmForm());
        GmForm()->ShowModal();
        return *GmForm();
    }
    static ByteString A(int32_t id, uint8_t command) { return B(115) + I32(id) + B(command); }

    TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    NoteRecorder log;
};

TEST_F(GmFixture, RightsComeFromTheOwnIdRangesOnly) {
    struct Case {
        int32_t own, row, refusal;  // 0 allowed, 1 noted, 2 silent
    };
    const Case cases[] = {{81, 9, 0}, {81, 1, 1}, {70, 1, 1}, {70, 9, 1}, {355, 4, 2},
                          {355, 3, 0}, {355, 16, 0}, {200, 19, 1}, {200, 13, 0},
                          {81, 10, 1}, {99, 10, 1}, {200, 10, 1}};  // the lock list is nobody's by id
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " row " << c.row);
        EXPECT_EQ(TVy_GMForm::RowRefusal(c.own, c.row), c.refusal);
        log.notes.clear();
        Open(c.own).RunCommand(c.row - 1);
        EXPECT_EQ(log.notes.size(), c.refusal == 1 ? 1u : 0u);
        if (c.refusal == 1) {
            EXPECT_EQ(log.notes[0], "无此权限");
        }
    }
    EXPECT_EQ(TVy_GMForm::LabelsFor(70)[0], "禁言");
    EXPECT_EQ(TVy_GMForm::LabelsFor(200)[12], "无");
    EXPECT_TRUE(TVy_GMForm::LabelsFor(401).empty());
}

// The prompt numbers: 1 (or less) the common prompt, 2 to 4 the user-interface core's three
// game-master prompts, made once on first use and registered; a number past them gives
// none, never a place outside the three.
TEST_F(GmFixture, PromptNumbersPastTheWindowsThreeGiveNoPrompt) {
    TVy_GMForm& w = Open(81);
    EXPECT_EQ(w.PromptFor(1), TextInputForm());
    EXPECT_EQ(w.PromptFor(-7), TextInputForm());
    std::vector<Tqo_TextInputForm*> own;
    for (const int32_t n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        Tqo_TextInputForm* p = w.PromptFor(n);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p, TextInputForm());
        EXPECT_EQ(w.PromptFor(n), p) << "made once";
        EXPECT_EQ(p, GmPrompts()[static_cast<size_t>(n - 2)]);
        EXPECT_TRUE(handler.IsRegistered(p));
        own.push_back(p);
    }
    EXPECT_NE(own[0], own[1]);
    EXPECT_NE(own[1], own[2]);
    for (const int32_t n : {5, 6, 1000, INT32_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(w.PromptFor(n), nullptr);
    }
}

TEST_F(GmFixture, RowSeventeenSendsAtOnceAndClosesTheWindow) {
    Open(81).RunCommand(16);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{A(16, 16)});
    EXPECT_EQ(GmForm(), nullptr);
}

// The typed name stays with the window: every later layout-A command of it carries the
// name after its command byte.
TEST_F(GmFixture, ChainsSendTheirLayoutsAndEveryLaterCommandCarriesTheTypedName) {
    TVy_GMForm& w = Open(81);
    w.Command = 8;  // rename: the id, then the name
    w.PlayerIdEntered(true, 500);
    w.TextEntered(true, "abc");
    w.Command = 4;
    w.PlayerIdEntered(true, 12345);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{A(500, 8) + "abc", A(12345, 4) + "abc"}));
    EXPECT_EQ(handler.LastGmFunction.Code, 4);
    EXPECT_EQ(handler.LastGmFunction.Number1, 12345);

    struct Case {
        uint8_t command;
        bool ok;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {18, true, {A(7, 17) + "abc"}},                             // unlock goes as 17
        {21, true, {A(7, 20) + "abc"}},                             // combat experience goes as 20
        {20, true, {A(7, 20) + "abc", B(150) + B(3) + U16(7)}},     // the battle match adds its request
        {20, false, {}},                                            // and a cancel sends nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.command});
        w.Command = c.command;
        w.PlayerIdEntered(c.ok, 7);
        EXPECT_EQ(capture.Drain(), c.sent);
    }

    // The item request: target, item, amount; both messages go at the end, for the target.
    w.Command = 12;
    PendingGmPlayerId() = 999;
    w.NumberEntered(true, 77);
    w.SecondNumberEntered(true, 4001);
    EXPECT_TRUE(capture.Drain().empty());
    w.AmountEntered(true, 3);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{A(77, 12) + U16(77) + B(1), A(77, 12) + U16(4001) + B(3)}));

    // Jail: days must fit a byte.
    w.Command = 10;
    w.PlayerIdEntered(true, 55);
    w.NumberEntered(true, 7);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{A(55, 10) + B(7)});
    EXPECT_THROW(w.NumberEntered(true, 256), RangeError);
}

TEST_F(GmFixture, ScrollingStopsAtTheLastPageAndTheThumbFollowsBothWays) {
    TVy_GMForm& w = Open(81);
    EXPECT_EQ(w.VisibleRows, 12);
    ASSERT_NE(w.Thumb, nullptr);
    EXPECT_EQ(w.Thumb->Top, 78);
    for (int i = 0; i < 20; ++i) w.ScrollDown();
    EXPECT_EQ(w.TopRow, 22 - 12);
    EXPECT_EQ(w.Thumb->Top, 368 - 50) << "the last page puts the thumb at its highest place";
    w.ScrollUp();
    EXPECT_EQ(w.Thumb->Top, 78 + 240 * 9 / 10);

    // Dragged halfway down the track, the rows follow; released, the thumb snaps to them.
    w.Thumb->MouseDown(0, 235, w.Thumb->Top);
    w.Thumb->MouseDrag(0, 235, 78 + 130);
    EXPECT_EQ(w.TopRow, 10 * 130 / 240);
    w.Thumb->MouseUp(0, 235, 78 + 130);
    EXPECT_EQ(w.Thumb->Top, 78 + 240 * 5 / 10);
    w.Thumb->MouseDown(0, 235, w.Thumb->Top);
    w.Thumb->MouseDrag(0, 235, 1000);
    EXPECT_EQ(w.TopRow, 10) << "held at the track's end";
    w.Thumb->MouseUp(0, 235, 1000);

    for (int i = 0; i < 20; ++i) w.ScrollUp();
    EXPECT_EQ(w.TopRow, 0);
    EXPECT_EQ(w.Thumb->Top, 78);
}

TEST_F(GmFixture, RowTwentyTurnsTheDisplaySwitchesTheOwnIdMay) {
    WorldModule* world = client.Context().FindModule<WorldModule>();
    ASSERT_NE(world, nullptr);
    Tqo_NPCManager& npcs = world->CreateNpcManager();
    TVy_SceneHandle scene(false);
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
    struct Case {
        int32_t own;
        bool labelsLow, upperLayersShown, npcsHidden;
    };
    const Case cases[] = {{81, false, true, false}, {90, true, true, false}, {300, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        npcs.GmDisplay = npcs.HideGmNpcs = false;
        scene.ShowAllLayers = true;
        Open(c.own).RunCommand(19);
        EXPECT_EQ(npcs.GmDisplay, c.labelsLow);
        EXPECT_EQ(scene.ShowAllLayers, c.upperLayersShown);
        EXPECT_EQ(npcs.HideGmNpcs, c.npcsHidden);
        EXPECT_EQ(handler.LastGmFunction.Code, 19);
        EXPECT_TRUE(capture.Drain().empty());
    }
    GmForm()->RunCommand(19);  // a second time turns them back
    EXPECT_FALSE(npcs.GmDisplay);
    EXPECT_TRUE(scene.ShowAllLayers);
    EXPECT_FALSE(npcs.HideGmNpcs);
}

TEST_F(GmFixture, TheAttributeQueryStartsTheMonitorAndF9EndsIt) {
    TVy_GMForm& w = Open(300);
    w.Command = 15;
    w.SecondNumberEntered(true, 5);  // minutes, then the player
    w.PlayerIdEntered(true, 77);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{A(77, 15)});
    const GmMonitor& monitor = GameMasterMonitor();
    EXPECT_TRUE(monitor.On);
    EXPECT_EQ(monitor.Minutes, 5);
    EXPECT_EQ(monitor.Target, 77);
    OpenGmWindow();
    EXPECT_FALSE(monitor.On);
}

struct GmListFixture : GmFixture {
    ~GmListFixture() override {
        if (GmLockForm() != nullptr) CloseAndFreeLater(GmLockForm());
        if (GmAttributeForm() != nullptr) CloseAndFreeLater(GmAttributeForm());
        if (GmPickerForm() != nullptr) CloseAndFreeLater(GmPickerForm());
        handler.ProcessQueues();
    }
    // Opens the picker from line 0 of an attribute list of one line.
    TUVO_SelForm& Picker() {
        ShowGmAttributeList({"玩家ID:1  昵称:a"});
        GmAttributeForm()->MouseDown(0, GmAttributeForm()->Left + 20, GmAttributeForm()->Top + 85);
        EXPECT_NE(GmPickerForm(), nullptr);
        return *GmPickerForm();
    }
};

TEST_F(GmListFixture, ListsScrollOverTheirLinesAndTheServerFillsTheLockList) {
    ShowGmAttributeList(std::vector<ByteString>(30, "x"));
    TVy_ShowAtrForm& list = *GmAttributeForm();
    for (int i = 0; i < 40; ++i) list.ScrollDown();
    EXPECT_EQ(list.TopRow, 18);
    EXPECT_EQ(list.Thumb->Top, 368 - 50);
    ShowGmAttributeList({});
    EXPECT_EQ(list.VisibleRows, 0);
    EXPECT_EQ(list.TopRow, 0);
    EXPECT_EQ(list.Thumb->Top, 78) << "no rows: the thumb at its lowest place";
    EXPECT_EQ(handler.ModalWindow, &list);

    client.Context().Messages().Dispatch(client.Context(), 156, I32(42) + B(6) + U16(30));
    ASSERT_NE(GmLockForm(), nullptr);
    EXPECT_EQ(GmLockForm()->Rows, std::vector<ByteString>{"42    加速器   30"});
    // 154/4 with the server's own reason texts refills the same list.
    TVy_LockForm* lock = GmLockForm();
    const ByteString reason = "外挂";
    client.Context().Messages().Dispatch(client.Context(), 154,
                                         B(4) + B(1) + B(static_cast<uint8_t>(reason.size())) + reason + I32(43) + B(1) +
                                             U16(20) + U16(0));
    EXPECT_EQ(GmLockForm(), lock);
    EXPECT_EQ(lock->Rows, std::vector<ByteString>{"43 外挂 20"});
    EXPECT_EQ(handler.ModalWindow, lock);

    Open(300).RunCommand(5);  // row 6: the characters of the own map
    EXPECT_EQ(GmAttributeForm(), &list);
    EXPECT_TRUE(list.Rows.empty()) << "no character table here: the list is refilled empty";

    // The server's player values: the command window steps aside for the list.
    ASSERT_TRUE(GmForm()->Visible);
    client.Context().Messages().Dispatch(client.Context(), 172, B(1) + ByteString(5678, '\0'));
    handler.ProcessQueues();
    EXPECT_FALSE(GmForm()->Visible);
    EXPECT_TRUE(list.Visible);
    EXPECT_FALSE(list.Rows.empty());
}

TEST_F(GmListFixture, ThePickerActsOnlyWithACommandWindowAndClosesEverything) {
    TUVO_SelForm& lone = Picker();
    lone.MouseDown(0, lone.Left + 5, lone.Top + 5);  // outside both options, no command window
    handler.ProcessQueues();
    EXPECT_EQ(GmPickerForm(), nullptr);
    EXPECT_EQ(GmAttributeForm(), nullptr);
    EXPECT_TRUE(capture.Drain().empty());

    struct Case {
        int32_t dx, dy;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {{40, 50, {A(777, 3)}}, {5, 5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        Open(81).PickerTarget = 777;
        TUVO_SelForm& p = Picker();
        p.MouseDown(0, p.Left + c.dx, p.Top + c.dy);
        handler.ProcessQueues();
        EXPECT_EQ(capture.Drain(), c.sent);
        EXPECT_EQ(GmPickerForm(), nullptr);
        EXPECT_EQ(GmAttributeForm(), nullptr);
        EXPECT_EQ(GmForm(), nullptr);
    }

    // The second option watches the target's battle: the same request as the watch command.
    Open(300).WatchIdEntered(true, 778);
    const std::vector<ByteString> watch = capture.Drain();
    ASSERT_FALSE(watch.empty());
    Open(300).PickerTarget = 778;
    TUVO_SelForm& p = Picker();
    p.MouseDown(0, p.Left + 40, p.Top + 73);  // "2.观战"
    handler.ProcessQueues();
    const std::vector<ByteString> sent = capture.Drain();
    ASSERT_EQ(sent.size(), watch.size());
    EXPECT_EQ(sent.back().substr(0, 15), watch.back().substr(0, 15)) << "the fight place's seed may differ";
    EXPECT_EQ(GmPickerForm(), nullptr);
    EXPECT_EQ(GmForm(), nullptr);
}

// The colour-ball card messages (code 151) as the registry hands them to the lottery
// windows: the count list fills and shows the gift window, the plus and minus buttons set
// characters aside, a gift's recipe is checked on its click and asked before the exchange
// goes out, the top-up results and the king-card chooser.
struct LotteryWireFixture : ::testing::Test {
    LotteryWireFixture() { client.Context().messageLog.Set(&log); }
    ~LotteryWireFixture() override {
        if (ChooseWordForm() != nullptr) ChooseWordForm()->Close();
        if (ChangeGiftForm() != nullptr) CloseAndFreeLater(ChangeGiftForm());
        handler.ProcessQueues();
    }
    void Card(const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), 151, payload);
        handler.ProcessQueues();
    }
    static ByteString Row(int row, int count) { return B(static_cast<uint8_t>(row)) + U16(static_cast<uint16_t>(count)); }
    // A click on gift g's line of the gift list.
    static void ClickGift(TB_ChangeGiftForm& w, int32_t g) { w.MouseDown(0, w.Left + 310, w.Top + 55 + 20 * g); }

    TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    NoteRecorder log;
    Tqo_OKCancelForm lotteryQuestion;
    ScopedGlobal<Tqo_OKCancelForm*> lotteryQuestionGlobal{OKCancelForm(), &lotteryQuestion};
};

TEST_F(LotteryWireFixture, TheCountListFillsTheGiftWindowWhoseRecipeIsCheckedAndAskedBeforeTheExchange) {
    ByteString records;
    for (int r = 1; r <= 7; ++r) records += Row(r, 1);
    records += Row(8, 3) + Row(0, 9) + Row(23, 9) + B(4) + B(1);  // two skipped records, a cut one
    Card(B(11) + records);
    ASSERT_NE(ChangeGiftForm(), nullptr);
    TB_ChangeGiftForm& w = *ChangeGiftForm();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(handler.ModalWindow, &w);
    EXPECT_EQ((std::vector<int32_t>(w.Counts.begin(), w.Counts.begin() + 9)), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 3, 0}));
    EXPECT_EQ(w.Counts[21], 0);

    for (int i = 0; i < 7; ++i) w.PlusButtons[static_cast<size_t>(i)]->OnClick();
    w.PlusButtons[0]->OnClick();  // none left to set aside
    EXPECT_EQ(w.AllocatedCounts[0], 1);
    EXPECT_EQ(w.Counts[0], 0);
    w.MinusButtons[6]->OnClick();
    ClickGift(w, 4);  // rows 0-6 each once: row 6 is missing now
    EXPECT_EQ(log.notes, std::vector<ByteString>{"兑换球数不足"});
    w.PlusButtons[6]->OnClick();
    ClickGift(w, 4);
    EXPECT_EQ(lotteryQuestion.QuestionText, ByteString("确定要兑换《头极明符x5》"));
    lotteryQuestion.Cancel();
    EXPECT_TRUE(capture.Drain().empty());
    ClickGift(w, 4);
    lotteryQuestion.Ok();
    ByteString body = B(162) + B(2) + B(4);
    for (int r = 1; r <= 7; ++r) body += Row(r, 1);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{body});
    EXPECT_EQ(w.AllocatedCounts[3], 0) << "the exchanged characters are spent";

    // The next page shows rows 7-13; hiding keeps the page for the next count list.
    w.PlusButtons[7]->OnClick();
    w.Reset();
    EXPECT_EQ(w.Counts[7], 3);
    EXPECT_EQ(w.AllocatedCounts[7], 0);
    w.ShowPage(1);
    EXPECT_TRUE(w.PlusButtons[7]->Visible);
    EXPECT_FALSE(w.PlusButtons[0]->Visible);
    w.Hide();
    handler.ProcessQueues();
    EXPECT_FALSE(w.Visible);
    EXPECT_NE(handler.ModalWindow, &w);
    Card(B(11) + Row(22, 1));
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Page, 1);
    EXPECT_EQ(w.Counts[21], 1);
    EXPECT_EQ(w.Counts[7], 0) << "a new list replaces the counts";
}

TEST_F(LotteryWireFixture, TopUpResultsTheKingCardChooserAndTheExchangeAnswer) {
    log.notes.clear();
    Card(B(12) + B(1) + B(5));  // character 5: "射"
    ASSERT_NE(ChangeGiftForm(), nullptr);
    EXPECT_FALSE(ChangeGiftForm()->Visible) << "a top-up makes the window but does not show it";
    EXPECT_EQ(ChangeGiftForm()->Counts[4], 1);
    Card(B(12) + B(2) + B(5));
    Card(B(12) + B(1) + B(19));  // no such character: nothing
    Card(B(14) + B(1));
    Card(B(14) + B(2));
    Card(B(14) + B(3));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"储值成功，您得到一个「射」", "彩球卡储值失败", "兑奖成功", "兑奖失败"}));

    Card(B(12) + B(1) + B(18));  // a king card
    ASSERT_NE(ChooseWordForm(), nullptr);
    EXPECT_EQ(handler.ModalWindow, ChooseWordForm());
    ChooseWordForm()->Combo->SetText("枪");
    ChooseWordForm()->ChooseClick();
    handler.ProcessQueues();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B(162) + B(3) + B(18)});
    EXPECT_EQ(ChooseWordForm(), nullptr);
    EXPECT_EQ(ChangeGiftForm()->Counts[17], -1) << "row 17 is lowered without a floor";
}

// A stored card (12/1) makes the gift window, hidden, whatever its character: one without
// a character of its own (0, 19 and up) as well; a failed one (12/2) makes none.
TEST_F(LotteryWireFixture, AStoredCardMakesTheHiddenGiftWindowWhateverItsCharacter) {
    struct Case {
        uint8_t result, card;
        bool window;
    };
    for (const Case k : {Case{1, 0, true}, Case{1, 19, true}, Case{1, 200, true}, Case{2, 5, false}}) {
        SCOPED_TRACE(testing::Message() << int(k.result) << "/" << int(k.card));
        Card(B(12) + B(k.result) + B(k.card));
        EXPECT_EQ(ChangeGiftForm() != nullptr, k.window);
        if (ChangeGiftForm() == nullptr) continue;
        EXPECT_FALSE(ChangeGiftForm()->Visible);
        EXPECT_EQ(std::count(ChangeGiftForm()->Counts.begin(), ChangeGiftForm()->Counts.end(), 0),
                  static_cast<std::ptrdiff_t>(ChangeGiftForm()->Counts.size()))
            << "no character is added";
        CloseAndFreeLater(ChangeGiftForm());
        handler.ProcessQueues();
    }
}

// The golden tools (gift 3) ask which tool in the shared text prompt, its look-up list
// holding the six; a named tool is asked once more and goes out as kind 10 + tool; a text
// that names no tool, and a click while the prompt is open, do nothing.
TEST_F(LotteryWireFixture, TheGoldenToolsAreChosenInTheSharedPromptBeforeTheQuestion) {
    ScopedGlobal<TMav_TextInputForm*> lotteryPromptGlobal{SharedTextPrompt(), nullptr};
    Card(B(11) + Row(6, 2) + Row(7, 1) + Row(13, 1) + Row(14, 1));
    TB_ChangeGiftForm& w = *ChangeGiftForm();
    for (size_t i : {5, 6, 12, 13}) w.PlusButtons[i]->OnClick();
    w.PlusButtons[5]->OnClick();
    const auto answer = [](const ByteString& text) {
        ASSERT_NE(SharedTextPrompt(), nullptr);
        SharedTextPrompt()->Editor->SetText(text);
        SharedTextPrompt()->Confirm();
        MenuHandler()->ProcessQueues();
    };
    ClickGift(w, 3);
    ASSERT_NE(SharedTextPrompt(), nullptr);
    EXPECT_EQ(SharedTextPrompt()->CaptionText, ByteString("黄金工具组"));
    EXPECT_EQ(SharedTextPrompt()->LookUpList,
              (std::vector<ByteString>{"黄金钓竿", "黄金十字镐", "黄金斧头", "黄金锄头", "黄金锅子", "黄金梭子"}));
    TMav_TextInputForm* first = SharedTextPrompt();
    ClickGift(w, 3);
    EXPECT_EQ(SharedTextPrompt(), first) << "an open prompt makes the click do nothing";
    answer("黄金");
    EXPECT_TRUE(lotteryQuestion.QuestionText.empty());
    ClickGift(w, 3);
    answer("黄金斧头");
    EXPECT_EQ(lotteryQuestion.QuestionText, ByteString("确定要兑换黄金斧头"));
    lotteryQuestion.Ok();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B(162) + B(2) + B(12) + Row(6, 1) + Row(7, 1) + Row(13, 1) + Row(14, 1)});
    EXPECT_EQ(w.AllocatedCounts[5], 1) << "the second one set aside stays";
}

}  // namespace
}  // namespace qc::test
