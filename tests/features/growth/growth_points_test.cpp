// The point windows of character growth: the OK/Cancel window's three questions and what
// each sends or restores, the unique-skill window's plus-button checks and portrait, the
// greeting card, and the martial-art point window's prompt limits, listing and message,
// with its caps arriving through the composition root's art-table handler.
#include <gtest/gtest.h>

#include <utility>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/sound/sound_player.h"
#include "features/growth/b_devilform.h"
#include "features/growth/b_setbackmusicform.h"
#include "features/growth/uvo_drillwugon.h"
#include "features/growth/uvo_exchangepoint.h"
#include "features/growth/uvo_okcancelform.h"
#include "features/growth/uvo_repairbox.h"
#include "features/growth/vy_delskillform.h"
#include "support/bytes.h"
#include "support/fake_battle.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/b_itemgrid.h"
#include "platform/sound.h"
#include "scene/qo_scenectrl.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_passwordforms.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/qo_textinputform.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct PointsBattle : FakeBattle {
    bool InBattle() override { return on; }
    bool on = false;
};

// Common ground for the window tests: the scoped globals put this fixture's role, cursor, prompt
// and connection in place of the program's for one test. The derived fixtures close their own
// windows first, since their destructors run before this one.
struct PointsFixture : ::testing::Test {
    PointsFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().battle.Set(&battle);
    }
    // A failed check can leave a window open, so the four that this fixture knows are closed here.
    // CloseAndFreeLater only queues the release; ProcessQueues carries it out while the handler
    // still exists.
    ~PointsFixture() override {
        if (OkCancelWindow() != nullptr) CloseAndFreeLater(OkCancelWindow());
        if (ExchangePointWindow() != nullptr) CloseAndFreeLater(ExchangePointWindow());
        if (BeatifyCardWindow() != nullptr) CloseAndFreeLater(BeatifyCardWindow());
        if (DrillWugonWindow() != nullptr) CloseAndFreeLater(DrillWugonWindow());
        handler.ProcessQueues();
        client.Context().battle.Set(nullptr);
    }
    // A click on the OK/Cancel window's kind-1 line 0 or 1.
    static void ClickLine(Tuvo_OkCancelForm& w, int32_t line) { w.MouseDown(0, w.Left + 30, w.Top + 30 + 20 * line); }

    TestClient client;
    PointsBattle battle;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    NoteRecorder log;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    ScopedGlobal<TOwnPoints> points{OwnPoints(), TOwnPoints{}};
};

// The stance flags are the control bar's two yes/no event bytes.
TEST_F(PointsFixture, StanceQuestionSendsTheShownFlagsAndRestoresTheBarEitherWay) {
    Tqo_ControlForm controlBar;
    ScopedGlobal<Tqo_ControlForm*> controlBarGlobal{ControlForm(), &controlBar};
    EventCounters& bar = controlBar.Counters;
    const auto flags = [&bar] { return std::pair<int, int>{bar.BarYes1, bar.BarYes2}; };
    // The bar is set before the question opens, because the window keeps these values to put back
    // later.
    bar.BarYes1 = 1;
    bar.BarYes2 = 0;
    OpenStanceQuestion();
    Tuvo_OkCancelForm& w = *OkCancelWindow();
    EXPECT_EQ(handler.ModalWindow, &w);
    ClickLine(w, 0);
    EXPECT_EQ(flags(), (std::pair<int, int>{0, 0})) << "a click flips the bar's own flag";
    ClickLine(w, 0);
    EXPECT_EQ(flags(), (std::pair<int, int>{1, 0})) << "two clicks on a line leave its flag";
    ClickLine(w, 1);
    EXPECT_EQ(w.StanceLine(1), "行动状态(主动)");
    w.OkClick();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 63, 1, 1})});
    EXPECT_EQ(flags(), (std::pair<int, int>{1, 0})) << "the bar shows the values from before until the server changes them";
    handler.ProcessQueues();
    EXPECT_EQ(OkCancelWindow(), nullptr);

    OpenStanceQuestion();
    // These clicks turn the bar to 0, 1, so the check after Cancel proves a real restore.
    ClickLine(*OkCancelWindow(), 0);
    ClickLine(*OkCancelWindow(), 1);
    OkCancelWindow()->CloseWindow();  // Cancel
    EXPECT_EQ(flags(), (std::pair<int, int>{1, 0}));
    EXPECT_TRUE(capture.Drain().empty());
    handler.ProcessQueues();
}

TEST_F(PointsFixture, DoubleUpAndSkillPointQuestions) {
    std::vector<bool> input;
    struct Case {
        bool ok;
        std::vector<ByteString> sent;
    };
    // Both ways out of the question are tried: OK sends the value given to Ask, closing sends
    // nothing, and either one hands the input back.
    for (const Case& c : {Case{true, {B({49, 65, 2})}}, Case{false, {}}}) {
        input.clear();
        Tuvo_OkCancelForm& w = EnsureOkCancelWindow();
        // Set before Ask, which already calls it with false to take the input away.
        w.SlotInput = [&input](bool on) { input.push_back(on); };
        w.Ask(2, 2);
        if (c.ok) w.OkClick();
        else w.CloseWindow();
        EXPECT_EQ(capture.Drain(), c.sent);
        EXPECT_EQ(input, (std::vector<bool>{false, true})) << "the slot machine gets its input back";
        handler.ProcessQueues();
    }

    // Kind 0 with value 3: the value becomes the last byte of the message, and OK also leaves the
    // cursor in action mode.
    EnsureOkCancelWindow().Ask(0, 3);
    OkCancelWindow()->OkClick();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({49, 30, 3})});
    EXPECT_EQ(cursor.CursorNumber, 102);
    EXPECT_TRUE(cursor.ActionMode);
}

TEST_F(PointsFixture, PlusButtonChecksLearningPointsTheCapAndAnOpenQuestion) {
    OpenExchangePoint();
    Tuvo_ExchangePoint& w = *ExchangePointWindow();
    struct Case {
        uint16_t study;
        uint8_t points;
        const char* note;  // nullptr: the question opens
    };
    // The cases sit on both limits: 16299 learning points are one short of 16300, and 80 points
    // are at the cap while 79 are below it. The last case leaves its question open for the checks
    // after the loop.
    const Case cases[] = {{16299, 0, "学点不足"}, {16300, 80, "此绝技点数已达上限！"}, {16300, 79, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.study);
        log.notes.clear();
        role.StudyPoints = c.study;
        role.SpecialSkillPoints[2] = c.points;
        w.AddPointClick(2);
        if (c.note != nullptr) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_EQ(OkCancelWindow(), nullptr);
        }
    }
    ASSERT_NE(OkCancelWindow(), nullptr);
    EXPECT_EQ(OkCancelWindow()->Kind, 0);
    EXPECT_EQ(OkCancelWindow()->Value, 2);
    w.AddPointClick(4);
    EXPECT_EQ(OkCancelWindow()->Value, 2) << "a second plus click while asking does nothing";

    struct Portrait {
        int32_t figure;
        uint8_t byte;
        int32_t group, number;
    };
    // Figures 140, 11, 139 and 15 have a number of their own in group 4. Figures 0 and 146 fall
    // back to group 1, where the byte picks the number: 7 and 9 pass unchanged, while 130 comes
    // out as 3.
    const Portrait portraits[] = {{140, 0, 4, 11}, {0, 7, 1, 7}, {0, 130, 1, 3}, {11, 0, 4, 2},
                                  {139, 0, 4, 4},  {15, 0, 4, 13}, {146, 9, 1, 9}};
    for (const Portrait& p : portraits) {
        SCOPED_TRACE(p.figure);
        const PortraitChoice got = ExchangePortrait(p.figure, p.byte);
        EXPECT_EQ(got.group, p.group);
        EXPECT_EQ(got.number, p.number);
    }
}

TEST_F(PointsFixture, GreetingCardOpensOnceAndClosesOnAnyClick) {
    EXPECT_TRUE(OpenBeatifyCard());
    EXPECT_FALSE(OpenBeatifyCard());
    TUvo_ReadBeatifyCard& card = *BeatifyCardWindow();
    // The number is checked as a range, 1 to 6, not as a fixed value.
    EXPECT_GE(card.CardNumber, 1);
    EXPECT_LE(card.CardNumber, 6);
    card.MouseDown(0, card.Left + 1, card.Top + 1);
    // The accessor is empty right after the click, without a queue run.
    EXPECT_EQ(BeatifyCardWindow(), nullptr);
}

// Adds the two steps a point window needs before it can be used: the request it sends on opening
// and the server's table of caps in reply.
struct DrillFixture : PointsFixture {
    // Opens kind `kind` with the arts learned and the caps sent by the server's art table.
    Tuvo_DrillWugon& Open(uint8_t kind, std::initializer_list<TMartialArt> arts, const ByteString& caps) {
        // The arts overwrite the role's list from the front. A shorter list than in an earlier
        // Open leaves the later entries in place.
        size_t i = 0;
        for (const TMartialArt& a : arts) role.MartialArts[i++] = a;
        OpenDrillWugon(kind);
        // Opening asks the server for the table. Draining the request here also keeps it out of
        // the messages the tests compare later.
        EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({49, 16})});
        // The reply is message 50 with sub-code 23 and then the cap records, with no count in
        // front.
        client.Context().Messages().Dispatch(client.Context(), 50, B(23) + caps);
        return *DrillWugonWindow();
    }
    // One record takes 8 bytes: art and level in two bytes each, the value in four.
    static ByteString Cap(uint16_t art, uint16_t level, int32_t value) { return U16(art) + U16(level) + I32(value); }
};

TEST_F(DrillFixture, PromptLimitsFollowTheCapNearLevel190) {
    struct Case {
        uint8_t kind;
        uint16_t level;
        int32_t proficiency;
        uint16_t capLevel;
        int32_t capValue, limit;
        const char* note;
    };
    // In the first case 1000000 - 990050 = 9950, which gives 9950 / 100 + 1 = 100; kind 1 does not
    // divide and gets 9951. Kind 9 ignores its tiny cap of 10. In the last case the level equals
    // the cap level, so the limit is 0 and a note is logged.
    const Case cases[] = {
        {0, 195, 990050, 196, 1000000, 100, nullptr},    // (cap - proficiency) / 100 + 1
        {1, 195, 990050, 196, 1000000, 9951, nullptr},   // cap - proficiency + 1
        {3, 150, 0, 151, 1000000, 50000, nullptr},       // below 190: the points left
        {9, 195, 0, 196, 10, 2000000, nullptr},          // kinds 9 and 10 keep the points left
        {2, 196, 0, 196, 1000000, 0, "该武功等级已达上限.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        log.notes.clear();
        Tuvo_DrillWugon& w = Open(c.kind, {{0, c.level, c.proficiency, 1040}}, Cap(1040, c.capLevel, c.capValue));
        ASSERT_EQ(w.LineCount, 1);
        w.ClickLine(0);
        EXPECT_EQ(w.PromptLimit, c.limit);
        EXPECT_EQ(log.notes.size(), c.note != nullptr ? 1u : 0u);
        prompt.Cancel();  // the prompt is answered before the next item opens the window
        w.Close();
        handler.ProcessQueues();
    }
}

TEST_F(DrillFixture, PointsReturnOnAClickAndTheMessageCarriesTheAllocations) {
    // The caps arrive in the opposite order to the arts and must be matched by art id: by
    // position, level 100 would meet the cap level 60.
    Tuvo_DrillWugon& w = Open(3, {{0, 100, 0, 1040}, {0, 50, 0, 2202}}, Cap(2202, 60, 0) + Cap(1040, 120, 0));
    w.ClickLine(0);
    w.AmountEntered(true, 30000);
    EXPECT_EQ(w.Remaining, 20000);
    w.ClickLine(0);
    EXPECT_EQ(w.Remaining, 50000) << "a click gives the line's points back before the prompt";
    w.AmountEntered(false, -1);
    EXPECT_EQ(log.notes.back(), "请输入正确数量");
    // The click had already taken the points back, so a refused amount leaves the line at 0 and
    // not at its earlier 30000.
    EXPECT_EQ(w.Allocations[0].points, 0);
    w.ClickLine(1);
    w.AmountEntered(true, 50001);  // above the limit
    EXPECT_EQ(w.Remaining, 50000);
    w.AmountEntered(true, 50000);
    w.ClickLine(0);
    EXPECT_EQ(log.notes.back(), "已无剩余点数！");
    w.Confirm();  // nothing left: sent at once, without a question
    // Only the line with points is listed: art 2202 is sent, and 1040 with nothing allotted is
    // left out.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({49, 158}) + U16(2202) + I32(50000)});
    EXPECT_EQ(DrillWugonWindow(), nullptr);

    // Kind 0 sends 16-bit amounts; in a battle nothing is sent and the window closes.
    Tuvo_DrillWugon& k0 = Open(0, {{0, 100, 0, 1040}}, Cap(1040, 120, 0));
    k0.ClickLine(0);
    k0.AmountEntered(true, 10000);
    // Another sub-code and a two-byte amount, where kind 3 used four bytes.
    EXPECT_EQ(k0.BuildMessage(), B({49, 14}) + U16(1040) + U16(10000));
    battle.on = true;
    k0.Confirm();
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_EQ(DrillWugonWindow(), nullptr);
}

TEST_F(DrillFixture, KindNineListsOnlyItsArtsAndTheArtTableIsBounded) {
    Tuvo_DrillWugon& w = Open(9, {{0, 1, 0, 1001}, {0, 1, 0, 3898}, {0, 1, 0, 2202}}, {});
    // Art 1001 is dropped, and the others keep the order they have in the role's list.
    EXPECT_EQ(w.ArtIds, (std::vector<uint16_t>{3898, 2202}));
    ByteString table;
    for (uint16_t i = 0; i < 50; ++i) table += Cap(static_cast<uint16_t>(2000 + i), 10, 0);
    client.Context().Messages().Dispatch(client.Context(), 50, B(23) + table);
    // The fiftieth record, 2000 + 49, fills the last place of the table.
    EXPECT_EQ(w.Caps[49].art, 2049);
    // A 51st record is refused by the handler; the window keeps its table.
    client.Context().Messages().Dispatch(client.Context(), 50, B(23) + table + Cap(9999, 1, 1));
    EXPECT_EQ(w.Caps[0].art, 2000);
}

// Starts from a role that chose "fight" earlier on a map that plays "sea", so the two names show
// which music came back. The settings are filled before the chooser opens, since the chooser
// returns to the choice it found.
struct MusicFixture : PointsFixture {
    MusicFixture() {
        set.CustomMusicOn = 1;
        set.CustomMusicName = "fight";
        sound.ToggleMusic();
        scene.MusicKind = 3;  // the map plays "sea"
        OpenBackMusicChooser();
    }
    ~MusicFixture() override {
        if (BackMusicWindow() != nullptr) CloseAndFreeLater(BackMusicWindow());
        handler.ProcessQueues();
    }
    // Declared before the sound player, which holds a pointer to it, so it is built first and
    // destroyed last.
    platform::HeadlessSoundDevice device;
    TsoundForm sound{TsoundForm::DefaultArchiveNames(), &device};
    ScopedGlobal<TsoundForm*> soundGlobal{SoundForm(), &sound};
    ScopedGlobal<ByteString> current{CurrentMusicName(), ""};
    ScopedGlobal<ByteString> requested{RequestedMusicName(), ""};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tqo_OKCancelForm question;
    ScopedGlobal<Tqo_OKCancelForm*> questionGlobal{OKCancelForm(), &question};
    // The role's settings hold the choice made earlier.
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setGlobal{GameSet(), &set};
};

TEST_F(MusicFixture, OkWithoutAChoiceClearsItAndCancelPlaysTheEarlierChoice) {
    TB_SetBackMusicForm& w = *BackMusicWindow();
    // The lines are 25 apart and start at 80, so this click lands on category 2.
    w.MouseDown(0, w.Left + 80, w.Top + 80 + 25 * 2);  // previews category 2
    EXPECT_EQ(CurrentMusicName(), "bak001");
    w.RestoreAndClose();  // Cancel
    EXPECT_EQ(CurrentMusicName(), "fight");
    EXPECT_EQ(set.CustomMusicOn, 1);
    handler.ProcessQueues();

    OpenBackMusicChooser();
    // Category 6 counts as no choice: OK then closes without a question, switches the custom music
    // off and returns to the map's own.
    BackMusicWindow()->PreviewCategory(6);
    BackMusicWindow()->OkClick();
    EXPECT_EQ(set.CustomMusicOn, 0);
    EXPECT_EQ(CurrentMusicName(), "sea");
    EXPECT_EQ(BackMusicWindow(), nullptr);
}

TEST_F(MusicFixture, TheQuestionsAnswerStoresOrClearsTheChoice) {
    BackMusicWindow()->PreviewCategory(4);
    BackMusicWindow()->OkClick();
    EXPECT_EQ(question.QuestionText, "现在选择的是《风起云涌震九州》");
    // OK in the chooser merely asked. The new name is stored when the question is accepted.
    question.Ok();
    EXPECT_EQ(set.CustomMusicName, "fight3");
    EXPECT_EQ(CurrentMusicName(), "fight3");
    handler.ProcessQueues();

    OpenBackMusicChooser();
    BackMusicWindow()->PreviewCategory(0);
    BackMusicWindow()->OkClick();
    // Refusing the question is not the same as cancelling the chooser: it switches the custom
    // music off instead of returning to the earlier choice.
    question.Cancel();
    EXPECT_EQ(set.CustomMusicOn, 0);
    EXPECT_EQ(CurrentMusicName(), "sea");
}

// Four items, of which two kinds fit the sun box by their bonus code 2101 or 2102. Item 11003 gets
// no maximum, so it must count as whole however low its durability is.
struct RepairFixture : PointsFixture {
    RepairFixture() {
        items.Add(11001, 1, "剑").Bonus3Code = 2101;  // a bag-1 item of the sun box
        items.Add(21001, 2, "甲").Bonus3Code = 2102;  // a bag-2 item of the sun box
        items.Add(11002, 1, "刀").Bonus3Code = 2201;  // the moon box's
        items.Add(11003, 1, "旧").Bonus3Code = 2101;  // without a maximum
        for (uint16_t id : {uint16_t{11001}, uint16_t{21001}, uint16_t{11002}}) ItemRecordOfId(id).MaxUses = 30;
    }
    ~RepairFixture() override {
        if (RepairBoxWindow() != nullptr) CloseAndFreeLater(RepairBoxWindow());
        handler.ProcessQueues();
    }
    // Appends an item to a bag counted from 1. It raises Length, not Count.
    void Carry(int bag, int16_t id, uint8_t durability, int16_t variant = 0) {
        TRoleBag& b = role.Bags[static_cast<size_t>(bag - 1)];
        b.Places[static_cast<size_t>(b.Length++)] = TRoleItem{id, variant, durability};
    }
    ItemTableScope items{29700};
};

TEST(RepairCondition, WordsRatesAndAMissingMaximum) {
    struct Case {
        int32_t d, m, rate;
        const char* word;
    };
    // The rate is cut down to a whole number: 5 of 30 is 16.67 and gives 16, 7 of 30 gives 23. A
    // maximum of 0 gives 100 instead of dividing by zero.
    const Case cases[] = {{30, 30, 100, "极佳"}, {24, 30, 80, "佳"},   {18, 30, 60, "良好"}, {12, 30, 40, "普通"},
                          {5, 30, 16, "快坏了"}, {7, 30, 23, "不佳"}, {5, 0, 100, "极佳"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "/" << c.m);
        EXPECT_EQ(RepairRate(c.d, c.m), c.rate);
        EXPECT_STREQ(RepairConditionOf(c.d, c.m).word, c.word);
    }
}

TEST_F(RepairFixture, TicksStopAtTheUsesLeftAndTheRequestListsTheTickedItems) {
    Carry(1, 11001, 10, 7);
    Carry(1, 11002, 10);  // another class
    Carry(1, 11001, 30);  // whole
    Carry(2, 21001, 5);
    Carry(1, 11001, 20);
    Carry(1, 11003, 3);   // no maximum: whole
    OpenRepairBox(48030, 2);
    Tuvo_RepairBox& w = *RepairBoxWindow();
    // Six items are carried and one is of the other class. Rows 1 to 4 are the bag-1 items in
    // carrying order, and row 5 is the one from bag 2.
    ASSERT_EQ(w.Entries.size(), 5u);
    EXPECT_EQ(w.Entries[1].RateText, "100％");
    w.ClickRow(2);
    w.ClickRow(4);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"此物品良率完整,无须修复", "此物品良率完整,无须修复"}));
    w.ClickRow(1);
    w.ClickRow(5);  // the bag-2 item comes after bag 1
    log.notes.clear();
    w.ClickRow(3);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"修复数量已达上限"});
    // A click on a ticked row takes the tick off, which frees a use for row 3.
    w.ClickRow(5);
    w.ClickRow(3);
    EXPECT_EQ(w.SelectedCount, 2);
    w.RepairClick();
    // The box id comes first, and the 2 before the items is their number. An item is sent as id,
    // variant and durability, so the two items 11001 are told apart by 7 and 10 against 0 and 20.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 29}) + U16(48030) + U16(0) + B(2) + U16(11001) +
                                                      U16(7) + B(10) + U16(11001) + U16(0) + B(20)});
    EXPECT_EQ(RepairBoxWindow(), nullptr);

    OpenRepairBox(58536, 9);
    // The 9 passed in is ignored for this item id.
    EXPECT_EQ(RepairBoxWindow()->UsesLeft, 1) << "a pack has one use";
    RepairBoxWindow()->RepairClick();
    EXPECT_TRUE(capture.Drain().empty()) << "nothing ticked: nothing sent";
    EXPECT_NE(RepairBoxWindow(), nullptr);
}

TEST_F(RepairFixture, TwentyThreeEntriesMakeThreePages) {
    // With ten rows to a page, 23 entries fill two pages and leave three on the last.
    for (int i = 0; i < 23; ++i) Carry(1, 11001, 1);
    OpenRepairBox(48030, 5);
    Tuvo_RepairBox& w = *RepairBoxWindow();
    EXPECT_EQ(w.PageCount, 3);
    w.PageUp();
    // Pages count from 1 and stop at both ends, so four steps down from page 1 end on page 3.
    EXPECT_EQ(w.Page, 1);
    for (int i = 0; i < 4; ++i) w.PageDown();
    EXPECT_EQ(w.Page, 3);
    EXPECT_NE(w.Rows[2], nullptr);
    EXPECT_EQ(w.Rows[3], nullptr);
    // Rows point into Entries: the first row of page 3 is entry (3 - 1) * 10 = 20.
    EXPECT_EQ(w.Rows[0], &w.Entries[20]);
}

// Plays the server for the ghost window. Status and Named feed message 183 with sub-codes 50 and
// 51, and the window follows what they say.
struct GhostFixture : PointsFixture {
    ~GhostFixture() override {
        // A static call, made even when the test has already lost its window.
        TB_DevilForm::Close();
        handler.ProcessQueues();
    }
    // The width of the value depends on the kind: two bytes for growth (1), four for life,
    // experience and maximum life (2, 5, 6), one for hunger and skill (3, 4).
    void Status(uint8_t kind, const ByteString& value) {
        client.Context().Messages().Dispatch(client.Context(), 183, B(50) + B(kind) + value);
    }
    void Named(const ByteString& name) { client.Context().Messages().Dispatch(client.Context(), 183, B(51) + name); }
    // Item 45030 used with a poison skill of 20, the first name typed and confirmed by the server.
    TB_DevilForm& NamedGhost(const ByteString& name) {
        role.Skills[8].Level = 20;
        UseGhostPetItem(false);
        prompt.TextEditor->SetText(name);
        prompt.Ok();
        // The name counts once the server has confirmed it, so the typed text alone would leave
        // the window in its naming state.
        Named(name);
        EXPECT_NE(DevilForm(), nullptr);
        // Drops the naming message and the success note, so the tests compare only what they cause
        // themselves.
        capture.Drain();
        log.notes.clear();
        return *DevilForm();
    }
    Tqo_OKCancelForm ghostQuestion;
    ScopedGlobal<Tqo_OKCancelForm*> ghostQuestionGlobal{OKCancelForm(), &ghostQuestion};
};

TEST_F(GhostFixture, ServerValuesSetStageHungerAndLife) {
    struct Case {
        uint16_t growth;
        uint8_t stage;
    };
    Status(1, U16(606));
    ASSERT_NE(DevilForm(), nullptr);
    EXPECT_FALSE(DevilForm()->Visible) << "a value opens the window hidden";
    // The stage changes at 144 and 432. The last case falls back to 0, so the stage is worked out
    // from the current value and does not only rise.
    for (const Case& c : {Case{143, 0}, Case{144, 1}, Case{431, 1}, Case{432, 2}, Case{606, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.growth);
        Status(1, U16(c.growth));
        EXPECT_EQ(DevilForm()->Stage, c.stage);
    }
    EXPECT_EQ(DevilForm()->SpriteId, 10550);
    Status(3, B(12));
    // A value of 24 shows as 167, and 12 as 84, which is half of that (83.5) rounded up.
    EXPECT_EQ(DevilForm()->HungerShown, 84);
    Status(3, B(24));
    EXPECT_EQ(DevilForm()->HungerShown, 167);
    EXPECT_TRUE(log.notes.empty());
    // The maximum is sent first, so the label has both numbers once the life arrives.
    Status(6, I32(500));
    Status(2, I32(120));
    EXPECT_EQ(DevilForm()->HpLabel, "HP:120/500");
    Status(2, I32(0));
    EXPECT_EQ(DevilForm(), nullptr);
    handler.ProcessQueues();
    Status(3, B(0));  // a new, unnamed window dies of hunger at once
    EXPECT_EQ(DevilForm(), nullptr);
    // This is the test's first drain, so it also shows that the closing at life 0 sent nothing;
    // the death by hunger sends the same message as a discard.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({151, 41})});
}

TEST_F(GhostFixture, NamesAreTenBytesAtMostAndTheFirstNameClosesOnRefusal) {
    role.Skills[8].Level = 20;
    const auto answer = [this](const ByteString& text) {
        prompt.TextEditor->SetText(text);
        prompt.Ok();
    };
    UseGhostPetItem(false);
    ASSERT_NE(DevilForm(), nullptr);
    // Eleven bytes, one above the limit; the ten-byte name further down is accepted.
    answer("abcdefghijk");
    EXPECT_EQ(DevilForm(), nullptr) << "an 11-byte first name closes the window";
    handler.ProcessQueues();
    UseGhostPetItem(false);
    answer("abcdefghij");
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({151, 40}) + "abcdefghij"});
    client.Context().Messages().Dispatch(client.Context(), 183, B(51) + "abcdefghij");
    EXPECT_EQ(DevilForm()->Naming, 0);
    EXPECT_EQ(log.notes.back(), "设定小鬼名字成功");
    DevilForm()->NameEntered(true, "");
    EXPECT_EQ(log.notes.back(), "请输入文字");
    EXPECT_NE(DevilForm(), nullptr) << "a named ghost keeps its window";
    DevilForm()->NameEntered(true, "xy");
    // A later name goes out under sub-code 42, the first one under 40.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({151, 42}) + "xy"});
}

// The food of the ghost's stage is listed from the bag its kind goes to (here not bag 1);
// a right click on an entry removes one matching bag entry (state 0, else state 20), sends
// the feed with the entry's id, variant and item byte and takes the entry off the grid.
TEST_F(GhostFixture, FeedingTakesTheStagesFoodFromItsBagAndSendsIt) {
    ItemTableScope items{29790};
    for (uint16_t id : {46010, 46011, 46012}) items.Add(id, 20, "ghost food");
    const int bag = Tqo_Role::BagOfItem(46012);
    ASSERT_GT(bag, 1);
    struct Place {
        uint16_t id;
        int16_t variant;
        uint8_t itemByte, state;
    };
    // Two entries share the id 46012 and differ in variant, item byte and state, so the message
    // shows which one was taken.
    const Place places[] = {{46012, 5, 7, 0}, {46011, 1, 1, 0}, {46012, 6, 8, 20}};
    TRoleBag& b = role.Bag(bag);
    for (const Place& p : places) {
        TRoleItem& e = b.Places[static_cast<size_t>(b.Length++)];
        // 46012 does not fit a signed 16-bit field and is stored as a negative number.
        e.ItemId = static_cast<int16_t>(p.id);
        e.Variant = p.variant;
        e.Durability = p.itemByte;
        e.State = p.state;
        ++b.Count;
    }
    TB_DevilForm& w = NamedGhost("ab");
    Status(1, U16(0));  // stage 0 eats 46012
    UseGhostPetItem(false);
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(handler.ModalWindow, &w);
    // The entry 46011 belongs to the next stage and is not listed, so cell 1 is the third bag
    // place.
    ASSERT_EQ(w.FoodGrid->CellCount(), 2);
    w.FoodGrid->OnRightClick(1);  // the state-20 entry
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({151, 43}) + U16(46012) + U16(6) + B(8)});
    ASSERT_EQ(w.FoodGrid->CellCount(), 1);
    EXPECT_EQ(w.FoodGrid->GetCell(0).Value, 5);
    // The place is emptied and the others do not move up, which is why 46011 can still be found at
    // place 1 below.
    EXPECT_EQ(b.Places[2].ItemId, 0) << "the fed entry left the bag";
    w.FoodGrid->OnRightClick(0);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({151, 43}) + U16(46012) + U16(5) + B(7)});
    EXPECT_EQ(w.FoodGrid->CellCount(), 0);

    Status(1, U16(144));  // stage 1 eats 46011
    UseGhostPetItem(false);
    ASSERT_EQ(w.FoodGrid->CellCount(), 1);
    b.Places[1] = TRoleItem{};  // gone from the bag before the click: nothing is fed
    w.FoodGrid->OnRightClick(0);
    EXPECT_TRUE(capture.Drain().empty());
    // A feed that finds nothing in the bag also leaves the grid as it was.
    EXPECT_EQ(w.FoodGrid->CellCount(), 1);
}

// The labels follow the server's values; low hunger makes the ghost complain; the name
// label shows the confirmed name centred by its length; the discard asks first.
TEST_F(GhostFixture, LabelsHungerNotesTheNameLabelAndTheDiscard) {
    TB_DevilForm& w = NamedGhost("abc");
    EXPECT_EQ(w.NameCaption, "abc");
    // The three letters take 24 of the 80 pixels, 8 to a letter, so the label starts at 350 + 28 =
    // 378.
    EXPECT_EQ(w.NameLeft, 350 + (80 - 24) / 2);
    Status(1, U16(144));
    EXPECT_EQ((std::vector<ByteString>{w.StageLabel, w.AttackLabel, w.SkillLabel}),
              (std::vector<ByteString>{"成长期", "特殊攻击:小鬼噬人", "特殊技能:无"}));
    Status(4, B(2));
    Status(4, B(9));  // no such skill: the label stays
    EXPECT_EQ(w.SkillLabel, "特殊技能:恶鬼噬人");
    Status(1, U16(432));
    // A new stage rewrites the stage label but keeps the skill that the server named before.
    EXPECT_EQ((std::vector<ByteString>{w.StageLabel, w.AttackLabel, w.SkillLabel}),
              (std::vector<ByteString>{"成熟期", "特殊攻击:小鬼噬人", "特殊技能:恶鬼噬人"}));
    EXPECT_EQ(w.SpriteId, 10552);
    Status(5, I32(77));
    EXPECT_EQ(w.ExperienceLabel, "经验值:77");
    Status(3, B(7));
    EXPECT_TRUE(log.notes.empty());
    // 7 is still quiet and 6 is the first value that brings the complaint.
    Status(3, B(6));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"abc说_我饿扁了，快给我东西吃"});

    w.DiscardButton->OnClick();
    EXPECT_EQ(ghostQuestion.QuestionText, ByteString("确定要丢弃小鬼？"));
    ghostQuestion.Cancel();
    EXPECT_TRUE(capture.Drain().empty());
    ASSERT_NE(DevilForm(), nullptr);
    w.DiscardButton->OnClick();
    ghostQuestion.Ok();
    // The question's OK sends the message and closes the window; Cancel did neither.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({151, 41})});
    EXPECT_EQ(DevilForm(), nullptr);
}

struct DeletionFixture : PointsFixture {
    DeletionFixture() {
        for (int k = 0; k < 11; ++k) role.TrainedSkills[static_cast<size_t>(k)].Level = static_cast<uint8_t>(40 + k);
    }
    ~DeletionFixture() override {
        if (PickSkillPtForm() != nullptr) CloseAndFreeLater(PickSkillPtForm());
        if (DelSkillForm() != nullptr) CloseAndFreeLater(DelSkillForm());
        if (DeleteRoleForm() != nullptr) CloseAndFreeLater(DeleteRoleForm());
        handler.ProcessQueues();
    }
    // Confirms and answers the password question with "AB" / "12".
    std::vector<ByteString> ConfirmAndSubmit() {
        DelSkillForm()->ConfirmDelete();
        EXPECT_NE(DeleteRoleForm(), nullptr);
        DeleteRoleForm()->PasswordEditor->SetText("ab");
        DeleteRoleForm()->CodeEditor->SetText("12");
        DeleteRoleForm()->Submit();
        handler.ProcessQueues();
        return capture.Drain();
    }
    // A length byte stands before each text. The password typed as "ab" is expected in capitals,
    // the code as typed.
    static ByteString Secrets() { return B(2) + "AB" + B(2) + "12"; }
};

TEST_F(DeletionFixture, AdvancedPlacesFollowTheBasicLinesAndGoAsTheirOwnMessages) {
    for (int j : {0, 3, 7}) role.AdvancedSkills[static_cast<size_t>(j)] = TAdvancedSkill{static_cast<uint8_t>(1 + j % 3), static_cast<uint8_t>(1 + j), static_cast<uint16_t>(100 + j), 0};
    OpenSkillDeletion();
    TVy_DelSkillListBox& list = *DelSkillForm()->SkillList;
    ASSERT_EQ(list.LineCount, 14);
    EXPECT_EQ(DelSkillForm()->LifeNames[12], "(日)裁缝");
    EXPECT_EQ(list.Lines[12], "(日)裁缝" + ByteString(25, ' ') + "103");
    list.TickLine(12);
    EXPECT_EQ(PickSkillPtForm(), nullptr) << "advanced lines need no amount";
    const std::vector<ByteString> sent = ConfirmAndSubmit();
    EXPECT_EQ(sent, std::vector<ByteString>{B({160, 5}) + Secrets() + B({1, 4})}) << "no 106 for advanced lines alone";
    EXPECT_EQ(DelSkillForm(), nullptr);
}

TEST_F(DeletionFixture, BasicLinesNeedAnAmountAndTabsResetTheMarks) {
    OpenSkillDeletion();
    TVy_DelSKillForm& w = *DelSkillForm();
    TVy_DelSkillListBox& list = *w.SkillList;
    list.TickLine(2);
    ASSERT_NE(PickSkillPtForm(), nullptr);
    // The page state is 3 while the amount is being asked and returns to 1 afterwards. Closing
    // without a choice also takes the tick off again.
    EXPECT_EQ(w.PageState, 3);
    PickSkillPtForm()->Close();  // its button, nothing chosen
    EXPECT_EQ(list.Marks[2].ticked, 0);
    EXPECT_EQ(w.PageState, 1);
    handler.ProcessQueues();
    list.TickLine(5);
    Tzil_PickSkillPtForm& picker = *PickSkillPtForm();
    // The amounts start at 45 and are 20 apart: the third one is 30 levels, and the click at 50
    // further down hits the first, 10 levels.
    picker.MouseDown(0, picker.Left + 20, picker.Top + 45 + 20 * 2 + 5);  // "30个等级"
    EXPECT_EQ(list.Marks[5].amount, 30);
    handler.ProcessQueues();

    w.ShowMartialArtPage();
    EXPECT_EQ(list.Marks[5].ticked, 1) << "lines past the art page keep theirs";
    w.ShowLifeSkillPage();
    EXPECT_EQ(list.Marks[5].ticked, 0);
    list.TickLine(5);
    PickSkillPtForm()->MouseDown(0, PickSkillPtForm()->Left + 20, PickSkillPtForm()->Top + 50);
    handler.ProcessQueues();
    // The number 3 follows the code, then the password and code, the skill index 5 and the 10
    // levels picked last, not the earlier 30.
    EXPECT_EQ(ConfirmAndSubmit(), std::vector<ByteString>{B(106) + B(3) + Secrets() + U16(5) + B(10)});
}

}  // namespace
}  // namespace qc::test
