// The paged list variants of the recipe, work and store windows: which lines a page
// shows, the work lists' selection every frame while the window's click counter is low,
// the house work list's empty selected text from line 22, the store lists' white rows
// without a selected look, and each variant's click area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/qo_form.h"
#include "ui/rud_listbox.h"
#include "widget_fixture.h"

namespace qc {
namespace {

class PagedWorkWindow : public TPagedListOwner {
public:
    int32_t PageNumber() const override { return page; }
    uint8_t ClickCounter() const override { return counter; }
    void SetClickCounter(uint8_t value) override { counter = value; }
    void SelectLine(int32_t line) override { selected.push_back(line); }
    int32_t ChosenLine() const override { return chosen; }
    void ChooseLine(int32_t line) override { chosen = line; }
    int32_t page = 0;
    uint8_t counter = 5;
    int32_t chosen = -1;
    std::vector<int32_t> selected;
};

class PagedListTest : public test::WindowWidgetTest {
protected:
    template <typename List>
    List* Make(int lines, const char* text = "A") {
        auto* list = new List(&window_, owner_);
        list->AutoSize = false;
        list->SetBounds(0, 0, 150, 150);
        for (int i = 0; i < lines; ++i) list->Items.push_back(text + std::to_string(i));
        return list;
    }
    // Pixels of `colour` in page row r (rows 15 high from y 10).
    int RowColour(int r, uint16_t colour) const { return CountColour({0, 10 + 15 * r, 200, 25 + 15 * r}, colour); }

    PagedWorkWindow owner_;
};

TEST_F(PagedListTest, WorkListSelectsItsLineEveryFrameWhileTheClickCounterIsLow) {
    auto* list = Make<TRud_ListBox5>(25, "line");
    owner_.page = 1;
    Show(window_);
    // Row 3 is hit with line 3's text ("line3": 5 bytes, area 0 to 40 + 20).
    ClickAt(58, 10 + 15 * 3 + 3);
    EXPECT_EQ(list->ItemIndex, 3);
    EXPECT_EQ(owner_.counter, 0);
    owner_.selected.clear();
    Frame();
    Frame();
    EXPECT_EQ(owner_.selected, (std::vector<int32_t>{13, 13}));
    owner_.counter = 2;
    Frame();
    EXPECT_EQ(owner_.selected.size(), 2u);
    // The last page: row 6 has no line (25 lines), so nothing is selected.
    owner_.counter = 0;
    owner_.page = 2;
    list->ItemIndex = 6;
    Frame();
    EXPECT_EQ(owner_.selected.size(), 2u);
    // Past the text area plus 20 nothing is hit and the counter stays.
    owner_.counter = 1;
    ClickAt(61, 10 + 15 * 3 + 3);
    EXPECT_EQ(owner_.counter, 1);
}

TEST_F(PagedListTest, HouseWorkListShowsNoSelectedTextFromLineTwentyTwoOn) {
    auto* list = Make<TUVO_ListBox5>(30);
    owner_.counter = 0;
    list->ItemIndex = 1;
    owner_.page = 2;  // row 1 is line 21
    Show(window_);
    Frame();
    EXPECT_GT(RowColour(1, 0x001F), 0);
    list->ItemIndex = 2;  // line 22
    surface_.Fill(test::kSurfaceBg);
    Frame();
    EXPECT_EQ(RowColour(2, 0x001F), 0);
    EXPECT_EQ(RowColour(2, 0xFFE0), 0);
    EXPECT_EQ(owner_.selected.back(), 22);  // the selection goes on all the same
}

TEST_F(PagedListTest, StoreListsDrawWhiteRowsWithoutASelectedLook) {
    auto* store = Make<TRud_ListBox6>(12);
    store->ItemIndex = 0;
    owner_.page = 1;  // rows 0 and 1: lines 10 and 11
    Show(window_);
    Frame();
    EXPECT_GT(RowColour(0, 0xFFFF), 0);
    EXPECT_GT(RowColour(1, 0xFFFF), 0);
    EXPECT_EQ(RowColour(2, 0xFFFF), 0);
    EXPECT_EQ(RowColour(0, 0x001F), 0);
    EXPECT_EQ(RowColour(0, 0xF800), 0);
    // Hidden, the store list is drawn all the same.
    store->Visible = false;
    surface_.Fill(test::kSurfaceBg);
    Frame();
    EXPECT_GT(RowColour(0, 0xFFFF), 0);
}

TEST_F(PagedListTest, EachVariantClicksInItsOwnArea) {
    // The house recipe list: from x 10 to the text's end + 3 ("A0": 2 bytes, 16 pixels).
    auto* recipe = Make<TUVO_ListBox3>(3);
    Show(window_);
    std::vector<int32_t> picks;
    recipe->OnSelect = [&](int32_t i) { picks.push_back(i); };
    ClickAt(18, 10 + 15 + 3);
    ClickAt(20, 10 + 3);
    ClickAt(9, 10 + 3);  // left of the list's hover area: the press does not reach it
    EXPECT_EQ(picks, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(recipe->ItemIndex, 1);
    Frame();
    EXPECT_EQ(owner_.chosen, 1);
    // The house store list clicks like the house recipe list (it never takes the hover,
    // so the press is given to it directly).
    auto* store = Make<TUVO_ListBox6>(3);
    MoveTo(18, 10 + 15 * 2 + 3);
    store->MouseDown(0, 18, 10 + 15 * 2 + 3);
    EXPECT_EQ(store->ItemIndex, 2);
    MoveTo(22, 10 + 3);  // row 0 past its end + 3
    store->MouseDown(0, 22, 10 + 3);
    EXPECT_EQ(store->ItemIndex, 2);
}

TEST_F(PagedListTest, RecipePlainListDrawsEveryLineWhite) {
    auto* list = new TRud_ListBox4(&window_);
    list->AutoSize = false;
    list->SetBounds(0, 0, 150, 150);
    for (int i = 0; i < 8; ++i) list->Items.push_back("A");
    Show(window_);
    Frame();
    for (int r = 0; r < 8; ++r) EXPECT_GT(RowColour(r, 0xFFFF), 0) << r;
    EXPECT_EQ(CountColour({0, 0, 200, 150}, 0x001F), 0);
}

}  // namespace
}  // namespace qc
