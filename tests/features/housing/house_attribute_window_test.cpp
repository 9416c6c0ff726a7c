// The house attribute window: who may open it, its furniture list and cells, its buttons'
// requests and dialogs, and its closing when a village or town is entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/housing/zil_homeattform.h"
#include "features/housing/zil_homehandle.h"
#include "platform/clock.h"
#include "scene/scene_housing_link.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/qo_iteminfoform.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Stands in for the player's own character: the id is fixed at 777, which the tests use as owner
// or renter, and a test moves the avatar by assigning `map`.
class AttOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return map; }
    int32_t OwnId() override { return 777; }
    int32_t map = 23001;
};

// Records the question and keeps its callback without answering. The test then plays the player by
// calling `answer` with true for OK or false for cancel; a later question replaces the earlier
// callback.
class AttQuestions final : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        answer = std::move(onAnswer);
        lastTag = tag;
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
    int32_t lastTag = -1;
};

// Puts the stub services into the client context and the house handler and role into their
// globals, so the real command and window code runs against them. The avatar starts as owner of
// the house and inside house map 23001, so a plain Open() succeeds.
class HouseAttributeWindowTest : public ::testing::Test {
protected:
    HouseAttributeWindowTest() {
        auto& c = client_.Context();
        c.messageLog.Set(&notes_);
        c.ownCharacter.Set(&own_);
        c.questions.Set(&questions_);
        home_.HouseOwnerId = 777;
    }
    // Frees a window that a test left open; deleting null does nothing, so tests that closed
    // theirs pass through. This body runs before the members are destroyed, so the handler and
    // role still exist while the window goes away.
    ~HouseAttributeWindowTest() override {
        delete HomeAttForm();
        HomeAttForm() = nullptr;
    }
    // Bag 3 holds `count` furniture items (49501, variants 0, 1, ...) after one other item.
    void CarryFurniture(int count) {
        // Entry i lies in place i + 1. The item number repeats after 22 entries, but variant and
        // price keep rising, so a test can tell which entry a cell shows.
        TRoleBag& bag = role_.Bag(3);
        // This item is no furniture and must be left out, otherwise the counts and cell contents
        // would be off by one.
        bag.Places[0].ItemId = 12001;
        for (int i = 0; i < count; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(i + 1)];
            e.ItemId = static_cast<int16_t>(49501 + i % 22);
            e.Variant = static_cast<int16_t>(i);
            e.Durability = 3;
            e.Price = 1000 + i;
        }
    }
    // Opens through the player's command and not the constructor, so the keeper and map checks
    // apply: the test must have set a house map and a matching owner or renter.
    Tzil_homeAttForm& Open() {
        RunHouseAttributeCommand();
        EXPECT_NE(HomeAttForm(), nullptr);
        return *HomeAttForm();
    }
    // Buttons are recognised by their position, as the form gives no name for them here. The cast
    // passes over children of other types, and null means that no button sits exactly there.
    static Tqo_Button* ButtonAt(Tzil_homeAttForm& form, int32_t x, int32_t y) {
        for (Tqo_GrBasic* child : form.Children)
            if (auto* b = dynamic_cast<Tqo_Button*>(child); b != nullptr && b->Left == x && b->Top == y) return b;
        return nullptr;
    }
    // State is put back to 0 so that the press does not depend on what an earlier one left. A
    // failed ASSERT leaves only this helper, and the test itself runs on.
    static void Press(Tzil_homeAttForm& form, int32_t x, int32_t y) {
        Tqo_Button* b = ButtonAt(form, x, y);
        ASSERT_NE(b, nullptr) << x << "," << y;
        b->State = 0;
        b->MouseDown(0, 0, 0);
    }
    std::vector<ByteString> Sent() const { return capture_.Normal(); }

    test::TestClient client_;
    test::NoteRecorder notes_;
    AttOwn own_;
    AttQuestions questions_;
    test::SentCapture capture_;
    Tzil_homeHandle home_;
    Tqo_Role role_;
    // Members are destroyed in reverse order, so the scopes declared here end before home_ and
    // role_ themselves do. Moving them above those objects would turn that round.
    ScopedGlobal<Tzil_homeHandle*> homeGlobal_{HomeHandle(), &home_};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<Tqo_ManManager*> mansGlobal_{ManManager(), nullptr};
};

// Only the keeper opens the window, and only inside a house map: the renter of a rented
// house, otherwise its owner.
TEST_F(HouseAttributeWindowTest, TheCommandOpensTheWindowForTheKeeperInsideAHouseOnly) {
    // The map values sit at the edges of the house ranges: 23946 and 24644 are inside, 23000,
    // 23947 and 24645 outside. A renter takes the right from the owner, so owner 777 with renter 6
    // is refused while renter 777 with owner 5 gets in.
    struct Case {
        int32_t map, owner, renter;
        const char* note;  // null: the window opens
    } const cases[] = {
        {23001, 777, 0, nullptr},
        {24644, 777, 0, nullptr},
        {23946, 5, 777, nullptr},
        {23000, 777, 0, "目前你不在家里面或没有任何房子 无法使用此指令"},
        {23947, 777, 0, "目前你不在家里面或没有任何房子 无法使用此指令"},
        {21000, 777, 0, "目前你不在家里面或没有任何房子 无法使用此指令"},
        {24645, 777, 0, "目前你不在家里面或没有任何房子 无法使用此指令"},
        {23001, 777, 6, "此屋已出租...你不是租贷人 无法使用此指令"},
        {23001, 5, 0, "你不是屋主 无法使用此指令"},
    };
    for (const Case& k : cases) {
        own_.map = k.map;
        home_.HouseOwnerId = k.owner;
        home_.HouseRenterId = k.renter;
        notes_.notes.clear();
        RunHouseAttributeCommand();
        if (k.note == nullptr) {
            EXPECT_NE(HomeAttForm(), nullptr) << k.map;
            EXPECT_TRUE(notes_.notes.empty()) << k.map;
        } else {
            EXPECT_EQ(HomeAttForm(), nullptr) << k.map;
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{k.note}) << k.map;
        }
        // Runs after refused cases too, so closing must cope with there being no window.
        CloseHouseAttributeWindow();
        EXPECT_EQ(HomeAttForm(), nullptr);
    }
}

TEST_F(HouseAttributeWindowTest, MakingTheWindowPointsTheCellsAtIt) {
    // Both fields start at values other than the expected 1, so the window has to write them.
    home_.CellHost = 3;
    home_.CellsFilled = 0;
    Open();
    EXPECT_EQ(home_.CellHost, 1);
    EXPECT_EQ(home_.CellsFilled, 1);
}

// The list takes only the furniture of bag 3, and list down moves only when a row lies
// below the three shown.
TEST_F(HouseAttributeWindowTest, ListRowsFollowTheFurnitureCountAndListDownMovesOnlyWithAHiddenRow) {
    struct Case {
        int furniture, rows, rowAfterDown;
    } const cases[] = {{0, 2, 0}, {1, 3, 0}, {4, 3, 0}, {5, 4, 1}, {13, 6, 3}};
    // Rows are the entries divided by four, rounded up, plus 2: 5 entries give 2 + 2 = 4 rows and
    // 13 give 4 + 2 = 6. With three rows in view the last scroll position is rows - 3, so 13
    // entries stop at 3.
    for (const Case& k : cases) {
        role_.Bag(3) = TRoleBag{};
        CarryFurniture(k.furniture);
        Tzil_homeAttForm& form = Open();
        form.RebuildList();
        EXPECT_EQ(form.FurnitureCount, k.furniture);
        EXPECT_EQ(form.ListRows, k.rows) << k.furniture;
        // Four steps are one more than the longest list here allows, so the stop at its end is
        // tested as well.
        for (int i = 0; i < 4; ++i) form.ListDown();
        EXPECT_EQ(form.ListRow, k.rowAfterDown) << k.furniture;
        form.ListUp();
        EXPECT_EQ(form.ListRow, std::max(0, k.rowAfterDown - 1));
        CloseHouseAttributeWindow();
    }
}

TEST_F(HouseAttributeWindowTest, TheListStopsAt240Entries) {
    TRoleBag& bag = role_.Bag(3);
    for (size_t i = 0; i < 300; ++i) bag.Places[i].ItemId = 49510;
    Tzil_homeAttForm& form = Open();
    form.RebuildList();
    EXPECT_EQ(form.FurnitureCount, 240);
    // 240 entries fill 60 rows of four, and the two extra rows make 62.
    EXPECT_EQ(form.ListRows, 62);
}

// The list thumb follows the row; a list that shrank under a scrolled row leaves the thumb
// on its track.
TEST_F(HouseAttributeWindowTest, TheListThumbFollowsTheRowAndStaysOnItsTrack) {
    CarryFurniture(20);  // 5 rows + 2
    Tzil_homeAttForm& form = Open();
    form.RebuildList();
    form.ListDown();
    // The thumb travels 55 pixels over the 7 - 3 = 4 steps, so row 1 puts it at 250 + 13 = 263
    // after integer division and row 4 at 305.
    EXPECT_EQ(form.ListThumb->Top, 250 + 55 * 1 / 4);
    for (int i = 0; i < 5; ++i) form.ListDown();
    EXPECT_EQ(form.ListRow, 4);
    EXPECT_EQ(form.ListThumb->Top, 305);
    role_.Bag(3) = TRoleBag{};
    // Two rows leave nothing to scroll (2 - 3 is negative) while the row is still 4, so the thumb
    // position needs clamping. The checks below ask only that it stays between 250 and 305.
    form.RebuildList();  // two rows now, the row kept
    EXPECT_EQ(form.ListRow, 4);
    form.ListDown();
    EXPECT_EQ(form.ListRow, 4);
    EXPECT_GE(form.ListThumb->Top, 250);
    EXPECT_LE(form.ListThumb->Top, 305);
    // Rows beyond the list show empty cells.
    EXPECT_EQ(form.CellEntry(0, 0).ItemId, 0);
}

TEST_F(HouseAttributeWindowTest, AScrolledListShowsTheEntriesOfItsRowsInTheCells) {
    CarryFurniture(24);
    Tzil_homeAttForm& form = Open();
    form.RebuildList();
    form.ListDown();
    form.ListDown();
    for (int column = 0; column < 4; ++column) {
        // After two steps the top row is list row 2, so cell row 2 shows list row 4, which starts
        // at entry 4 * 4 = 16. The arguments are column first, then row.
        const HouseCellEntry e = form.CellEntry(column, 2);
        EXPECT_EQ(e.Variant, 16 + column);
        EXPECT_EQ(e.Price, 1016 + column);
        EXPECT_EQ(e.ItemByte, 3);
    }
    // With this flag at 0 a cell counts as empty even though the list still has an entry for it.
    home_.CellsFilled = 0;
    EXPECT_EQ(form.CellEntry(0, 0).ItemId, 0);
}

// The page buttons keep the one page; the thumb stays at its start.
TEST_F(HouseAttributeWindowTest, ThePageButtonsKeepTheOnlyPage) {
    Tzil_homeAttForm& form = Open();
    Press(form, 465, 322);
    Press(form, 269, 322);
    EXPECT_EQ(form.Page, 1);
    EXPECT_EQ(form.PageThumb->Left, 293);
}

TEST_F(HouseAttributeWindowTest, ARestingMouseOpensTheTooltipOnceAfterMoreThan400Ms) {
    Tqo_ItemInfoForm tip;
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal(ItemInfoForm(), &tip);
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(10000);
    CarryFurniture(2);
    Tzil_homeAttForm& form = Open();
    form.RebuildList();
    Tzil_FurnitureItemImage* cell = form.Cells[1];
    // The wait counts from this call at 10000. Painting does the check: at 10400 exactly 400 ms
    // have passed, which is not yet enough, and at 10401 the tooltip opens.
    cell->MouseEnter();
    clock.SetMs(10400);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);
    clock.SetMs(10401);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 49502);
    // Cleared so that a second opening would show; one stay of the mouse may open the tooltip only
    // once, however long it lasts.
    tip.ShownItemId = 0;
    clock.SetMs(12000);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);
    // An empty cell shows none.
    Tzil_FurnitureItemImage* empty = form.Cells[5];
    empty->MouseEnter();
    clock.SetMs(13000);
    empty->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);
}

TEST_F(HouseAttributeWindowTest, FurnitureItemsMapToTheirLayoutGroups) {
    // The first and last furniture numbers, 49501 and 49522, have a group, and their neighbours
    // 49500 and 49523 give 0, the answer for anything else.
    const std::pair<uint16_t, int32_t> cases[] = {{49501, 1}, {49503, 8}, {49505, 22}, {49510, 19},
                                                  {49518, 16}, {49522, 17}, {49500, 0}, {49523, 0}};
    for (const auto& [item, group] : cases) EXPECT_EQ(FurnitureGroupOfItem(item), group) << item;
}

// A click on a furniture item asks to arrange the furniture and closes the window; outside
// a house nothing is sent.
TEST_F(HouseAttributeWindowTest, AClickOnAFurnitureItemAsksToArrangeAndCloses) {
    CarryFurniture(2);
    Tzil_homeAttForm& form = Open();
    form.RebuildList();
    // The cell holds item 49501, whose group 1 becomes the second byte of the request. The click
    // closes the window, so `form` and its cells must not be used after this line.
    form.Cells[0]->MouseDown(0, 0, 0);
    EXPECT_EQ(HomeAttForm(), nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9D\x01", 2)});

    capture_.Clear();
    own_.map = 21000;
    // Called directly because the command would not open the window on this map.
    RequestHouseLayoutEdit(1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(notes_.notes.back(), "需在家中才能布置");
    own_.map = 24002;
    RequestHouseLayoutEdit(23);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HouseAttributeWindowTest, SellingAsksFirstAndSendsOnlyOnOk) {
    Tzil_homeAttForm& form = Open();
    Press(form, 138, 364);
    ASSERT_EQ(questions_.asked.size(), 1u);
    EXPECT_EQ(questions_.asked[0], "你确定要卖掉此房屋吗?(注意! 售屋前请先清空屋内家俱, 否则一律没收)");
    // The same stored callback is answered twice, first with cancel: the single request found at
    // the end can then only come from the OK.
    questions_.answer(false, questions_.lastTag);
    EXPECT_TRUE(Sent().empty());
    questions_.answer(true, questions_.lastTag);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9E\x03", 2)});
}

TEST_F(HouseAttributeWindowTest, TheTwoRequestButtonsSendTheirChoice) {
    Tzil_homeAttForm& form = Open();
    Press(form, 172, 390);
    Press(form, 314, 390);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x9E\x0A\x01", 3), ByteString("\x9E\x0A\x02", 3)}));
}

// Each dialog button sets its mode in the house handler before its dialog opens.
TEST_F(HouseAttributeWindowTest, DialogButtonsSetTheirModeAndOpenTheirDialog) {
    // Pointers to members let one loop check different mode fields and dialog slots of the
    // handler.
    struct Case {
        int32_t x, y;
        uint8_t Tzil_homeHandle::*mode;
        uint8_t value;
        HouseDialogSlot Tzil_homeHandle::*dialog;
    } const cases[] = {
        {72, 364, &Tzil_homeHandle::InputMode, 0, &Tzil_homeHandle::InputWindow},
        {205, 364, &Tzil_homeHandle::ChoiceMode, 0, &Tzil_homeHandle::ChoiceWindow},
        {280, 364, &Tzil_homeHandle::ChoiceMode, 1, &Tzil_homeHandle::ChoiceWindow},
        {351, 362, &Tzil_homeHandle::ChoiceMode, 2, &Tzil_homeHandle::ChoiceWindow},
    };
    Tzil_homeAttForm& form = Open();
    for (const Case& k : cases) {
        // No case expects 9, so even an expected mode of 0 has to be written by the press.
        home_.*k.mode = 9;
        // Three of the cases share the choice window, so its count is compared with the value
        // before the press and not with 1.
        const int32_t shows = (home_.*k.dialog).Shows;
        Press(form, k.x, k.y);
        EXPECT_EQ(home_.*k.mode, k.value) << k.x;
        EXPECT_EQ((home_.*k.dialog).Shows, shows + 1) << k.x;
    }
    // The instalment button sits 2 pixels higher in the simplified pictures.
    Tqo_Button* pay = ButtonAt(form, 419, 362);
    if (pay == nullptr) pay = ButtonAt(form, 419, 364);
    ASSERT_NE(pay, nullptr);
    pay->MouseDown(0, 0, 0);
    EXPECT_EQ(home_.ConfirmMode, 2);
    EXPECT_EQ(home_.ConfirmWindow.Shows, 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HouseAttributeWindowTest, EnteringAVillageOrTownClosesTheWindowAndSetsTheFlag) {
    const std::pair<int32_t, uint8_t> cases[] = {{21003, 1}, {22006, 1}, {23001, 0}, {9606, 0}};
    for (const auto& [map, flag] : cases) {
        // The window has to be opened from a house first, whichever map is entered afterwards;
        // EnterMap gets that map as its argument.
        own_.map = 23001;
        Open();
        SceneHousing().EnterMap(map);
        EXPECT_EQ(home_.InHousingArea, flag) << map;
        EXPECT_EQ(HomeAttForm() == nullptr, flag == 1) << map;
        CloseHouseAttributeWindow();
    }
}

// Entering a house interior makes its listed house the current one, so its keeper may open
// the window there.
TEST_F(HouseAttributeWindowTest, EnteringAHouseMakesItTheCurrentHouse) {
    // With no owner set, the right to open the window can only come from the listed plot, which is
    // found by the entered map among its floor maps.
    home_.HouseOwnerId = 0;
    HousePlot plot;
    plot.Map = 21003;
    plot.Plot = 5;
    plot.Owner = 777;
    plot.HouseKind = 3;
    plot.FloorMaps = {23309, 23310};
    home_.Plots = {plot};
    // The command reads the avatar's map from this stub, so it must be set in addition to the map
    // passed to EnterMap.
    own_.map = 23309;
    SceneHousing().EnterMap(23309);
    EXPECT_EQ(home_.HouseOwnerId, 777);
    EXPECT_EQ(home_.HouseKind, 3);
    EXPECT_EQ(home_.HousePlotNo, 5);
    RunHouseAttributeCommand();
    EXPECT_NE(HomeAttForm(), nullptr);
    EXPECT_TRUE(notes_.notes.empty());
}

TEST_F(HouseAttributeWindowTest, HouseKindsHaveTheirCellInThePictureOfKinds) {
    // The picture has seven cells to a row, each 170 wide and 113 high. Kind 20 is index 19, so
    // column 5 and row 2 give 850, 226. Kinds outside 1 to 20 are not found and leave 0, 0.
    struct Case {
        int32_t kind, x, y;
        bool found;
    } const cases[] = {{1, 0, 0, true},     {7, 1020, 0, true}, {8, 0, 113, true}, {14, 1020, 113, true},
                       {15, 0, 226, true}, {20, 850, 226, true}, {0, 0, 0, false}, {21, 0, 0, false}};
    for (const Case& k : cases) {
        int32_t x = 0, y = 0;
        EXPECT_EQ(HouseKindPictureCell(k.kind, x, y), k.found) << k.kind;
        EXPECT_EQ(x, k.x) << k.kind;
        EXPECT_EQ(y, k.y) << k.kind;
    }
}

}  // namespace
}  // namespace qc
