/*
 * Checks the list-box widgets by putting one list on the fixture's window per test and comparing
 * rows, scroll position, callbacks and sent bytes with worked values. Tests that click first call
 * Show, because ClickAt goes through the menu handler and reaches only registered windows. The
 * others call the list's methods directly. Choices that go to the server end up in the fixture's
 * `sent`, and the paged list reports to an owner object instead.
 */
#include <gtest/gtest.h>

#include "support/fake_widget_world.h"
#include "ui/b_listbox.h"
#include "ui/qo_form.h"
#include "ui/rud_listbox.h"
#include "widget_fixture.h"

namespace qc {
namespace {

class ListWidgetTest : public test::WindowWidgetTest {};

TEST_F(ListWidgetTest, PictureListHas18RowsAndPagesByTrackClicks) {
    auto* list = new TB_ListBox(&window_);
    EXPECT_EQ(list->RowCount(), 18);
    EXPECT_EQ(list->RowRects[0], (platform::Rect{10, 10, 236, 26}));
    for (int i = 0; i < 10; ++i) list->AddItem("x");
    // Ten entries fit in the 18 rows, so scrolling down must leave the first row and the thumb at
    // their start.
    list->ScrollDownOne();
    EXPECT_EQ(list->TopIndex, 0u);
    EXPECT_EQ(list->Thumb->Top, 19);
    for (int i = 10; i < 40; ++i) list->AddItem("x");
    std::vector<uint32_t> tops;
    // With 40 entries the top row can be at most 40 - 18 = 22. A track click moves 18 rows and is
    // clamped: 0 to 18, then 36 cut to 22, then back to 4, then -14 cut to 0. The window is not
    // shown, so TrackClick is called directly after the mouse is placed.
    for (int32_t y : {300, 300, 50, 50}) {  // below the thumb twice, then above it
        handler_.MouseMove(0, 250, y);
        list->TrackClick();
        tops.push_back(list->TopIndex);
    }
    EXPECT_EQ(tops, (std::vector<uint32_t>{18, 22, 4, 0}));
    list->SetTopIndex(22);
    // The thumb travels 264 pixels from 19 for 22 top rows, which is 12 pixels a row, so row 11
    // stands at 19 + 132.
    EXPECT_EQ(list->Thumb->Top, 19 + 264);
    list->SetTopIndex(11);
    EXPECT_EQ(list->Thumb->Top, 19 + 132);
    // Dragging the thumb back up to its top shows the first row again.
    list->Thumb->Top = 19;
    list->ThumbMoved();
    EXPECT_EQ(list->TopIndex, 0u);
}

TEST_F(ListWidgetTest, PictureListEntriesAndSelection) {
    auto* list = new TB_ListBox(&window_);
    EXPECT_EQ(list->AddItem(std::string(40, 'n')), 0);
    EXPECT_EQ(list->GetItem(0).Name.size(), 30u);
    list->AddItem("b");
    list->AddItem("c");
    Show(window_);
    std::vector<int32_t> itemClicks;
    int clicks = 0;
    // OnItemClick reports a hit row even when the click clears it; OnClick also fires when no row
    // is hit. Four clicks therefore give three item reports.
    list->OnItemClick = [&](int32_t i) { itemClicks.push_back(i); };
    list->OnClick = [&] { ++clicks; };
    ClickAt(20, 10 + 16 + 4);  // row 1
    EXPECT_TRUE(list->GetItem(1).Selected);
    ClickAt(20, 10 + 4);  // row 0: selects it, clears row 1
    EXPECT_TRUE(list->GetItem(0).Selected);
    EXPECT_FALSE(list->GetItem(1).Selected);
    ClickAt(20, 10 + 4);  // again: clears it
    EXPECT_FALSE(list->GetItem(0).Selected);
    ClickAt(20, 10 + 16 * 5);  // between rows: no row
    EXPECT_EQ(itemClicks, (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(clicks, 4);
    // Row 0 was cleared above, so this click selects it again, and now selecting row 2 leaves it
    // selected.
    list->MultiSelect = 1;
    ClickAt(20, 10 + 4);
    ClickAt(20, 10 + 32 + 4);
    EXPECT_TRUE(list->GetItem(0).Selected);
    EXPECT_TRUE(list->GetItem(2).Selected);
    EXPECT_EQ(list->LastClicked, 2);
}

TEST_F(ListWidgetTest, PictureListCutsNamesAndRemovesSafely) {
    // The limit counts one byte more than is kept: 4 keeps at most 3. A two-byte character is
    // never split: after "ab" it would end at byte 4 and is dropped, after "a" it ends at byte 3
    // and stays.
    EXPECT_EQ(TB_ListBox::CutName("abcdef", 4), "abc");
    EXPECT_EQ(TB_ListBox::CutName("ab中d", 4), "ab");
    EXPECT_EQ(TB_ListBox::CutName("a中d", 4), "a中");
    auto* list = new TB_ListBox(&window_);
    list->RemoveItem(0);  // empty: nothing
    EXPECT_EQ(list->Count, 0);
    list->AddItem("only");
    list->RemoveItem(0);
    EXPECT_EQ(list->Count, 0);
    EXPECT_TRUE(list->Items.empty());
    list->AddItem("a");
    list->AddItem("b");
    list->AddItem("c");
    list->RemoveItem(7);  // past the end: the last goes
    EXPECT_EQ(list->Count, 2);
    // "c" went with the call before, so removing "a" leaves "b" alone. Reading an index past the
    // end gives an entry with an empty name.
    list->RemoveItem(0);
    EXPECT_EQ(list->GetItem(0).Name, "b");
    EXPECT_EQ(list->GetItem(5).Name, "");
}

TEST_F(ListWidgetTest, PictureListKeepsTheFirstThirtyBytesOfEveryWayIn) {
    auto* list = new TB_ListBox(&window_);
    // Any byte value, a zero byte among them; lengths around the 30 kept.
    for (const std::size_t n : {0u, 1u, 15u, 16u, 29u, 30u, 31u, 64u, 300u}) {
        std::string text;
        // The step 37 is odd, so 256 bytes in a row are all different. The pattern's own first
        // zero comes at index 83, beyond the 30 kept, hence the zero set at index 2.
        for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>(i * 37 + 1));
        if (n > 3) text[2] = '\0';
        const std::string kept = text.substr(0, 30);
        SCOPED_TRACE(n);
        list->Clear();
        list->AddItem(std::string(30, 'x'));  // a longer name before leaves nothing behind
        list->Clear();
        list->AddItem(text);
        EXPECT_EQ(list->GetItem(0).Name, kept);
        list->AddItem("b");
        list->SetItemText(1, text);
        EXPECT_EQ(list->Items[1].Name, kept);
        list->SetItem(1, TB_ListEntry{"c", true, 7});
        list->SetItem(1, TB_ListEntry{text, true, 9});
        EXPECT_EQ(list->GetItem(1).Name, kept);
        EXPECT_EQ(list->GetItem(1).Color, 9);
        const ByteString asText = list->GetItem(1).Name;
        EXPECT_EQ(asText, kept);
    }
}

TEST_F(ListWidgetTest, MailListTicksMarksAndSendsTheChoice) {
    auto* list = new TRud_ListBox(&window_);
    list->SetBounds(0, 0, 150, 100);
    list->RowsShown = 8;
    list->AddText("hello");
    list->AddText("world");
    list->Marks = {"0", "0"};
    list->AddText("third");  // no mark entry: drawn ticked
    Show(window_);
    ClickAt(5, 10 + 15 + 3);
    EXPECT_EQ(list->Marks[1], "1");
    ClickAt(5, 10 + 15 + 3);
    EXPECT_EQ(list->Marks[1], "0");
    ClickAt(5, 10 + 30 + 3);
    EXPECT_EQ(list->Marks[2], "1");
    ClickAt(30, 10 + 3);  // the first 20 pixels of the text select nothing
    EXPECT_TRUE(sent.empty());
    ClickAt(50, 10 + 30 + 3);
    EXPECT_EQ(list->ItemIndex, 2);
    ASSERT_EQ(sent.size(), 1u);
    // The second byte is the zero-based line index. The single message also shows that the tick
    // clicks sent nothing.
    EXPECT_EQ(sent[0], (ByteString{char(58), char(2)}));
}

TEST_F(ListWidgetTest, ScrollListShowsOneMoreLineThanThePage) {
    auto* list = new TScrollListBox(&window_);
    list->AutoSize = false;
    list->SetBounds(0, 0, 150, 120);
    list->ScrollBar->RowsPerPage = 4;
    for (int i = 0; i < 10; ++i) list->AddItem("line" + std::to_string(i));
    EXPECT_EQ(list->ScrollBar->RowCount, 9);
    Show(window_);
    std::vector<int32_t> chosen;
    list->OnSelect = [&](int32_t i) { chosen.push_back(i); };
    ClickAt(25, 10 + 15 * 4 + 3);  // row 4 on the first page
    for (int i = 0; i < 10; ++i) list->ScrollBar->ScrollDown();
    EXPECT_EQ(list->FirstRow(), 5);
    ClickAt(25, 10 + 3);
    ClickAt(25, 10 + 15 * 4 + 3);
    // OnSelect gets the first row plus the clicked row: 0 + 4, 5 + 0 and 5 + 4.
    EXPECT_EQ(chosen, (std::vector<int32_t>{4, 5, 9}));
    list->Clear();
    EXPECT_EQ(list->FirstRow(), 0);
}

// Stands in for the window that owns a paged list: the page is fixed at 2, and `chosen` stays -1
// until the list passes a line.
class RecipeWindow : public TPagedListOwner {
public:
    int32_t PageNumber() const override { return 2; }
    int32_t ChosenLine() const override { return chosen; }
    void ChooseLine(int32_t line) override { chosen = line; }
    uint16_t ItemOfLine(int32_t line) const override { return static_cast<uint16_t>(500 + line); }
    int32_t chosen = -1;
};

TEST_F(ListWidgetTest, RecipeListChoosesTheLineOfItsPage) {
    RecipeWindow recipe;
    auto* list = new TRud_ListBox3(&window_, recipe);
    list->SetBounds(0, 0, 150, 140);
    for (int i = 0; i < 40; ++i) list->Items.push_back("recipe" + std::to_string(i));
    Show(window_);
    ClickAt(20, 10 + 15 * 3 + 3);
    EXPECT_EQ(list->ItemIndex, 3);
    Frame();
    // ItemIndex is the row within the page, while the owner gets the line in the whole list: row 3
    // on this page is 28 + 3 = 31.
    EXPECT_EQ(recipe.chosen, 31);
}

TEST_F(ListWidgetTest, BoxMenuSendsItsChoiceAndClosesOnAnyClick) {
    int closes = 0;
    bool toggle = true;
    // SetUp installed the world before this hook was set, so the world is installed again for the
    // length of this test.
    world_.hqToggleFlag = [&] { return toggle; };
    ScopedWidgetWorld world(world_);
    auto* list = new TRud_ListBox7(&window_, [&] { ++closes; });
    list->AutoSize = false;
    list->SetBounds(0, 0, 150, 100);
    list->Items = {"bank", "toggle"};
    Show(window_);
    ClickAt(5, 10 + 15 + 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (ByteString{char(147), char(10), char(1)}));
    EXPECT_EQ(closes, 1);
    ClickAt(100, 10 + 60);  // between the lines
    // A click that hits no line still runs the close callback, but sends nothing.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace qc
