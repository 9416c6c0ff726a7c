/*
 * Checks scrolling from the single thumb up to whole lists, mostly by sending mouse events through
 * the menu handler and reading back positions, values and pixels. A thumb's pixel place and a
 * list's first row or a bar's value are converted into each other, and the tests pin down the
 * rounding, the limits and the cases without travel. Forms live in the test or its fixture while
 * the handler keeps them registered, so they are removed from it before they go. Popups also need
 * the handler's queues to run before they can be clicked.
 */
#include <gtest/gtest.h>

#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/qo_listbox.h"
#include "ui/qo_scroll.h"
#include "ui_fixture.h"

namespace qc {
namespace {

using ScrollTest = test::UiTest;

TEST_F(ScrollTest, ThumbStaysBetweenItsLimitsAndReportsEveryMove) {
    Tqo_Form w;
    auto* thumb = new Tqo_ScrollButton(&w);
    thumb->Orientation = 1;
    thumb->SetBounds(100, 50, 10, 10);
    thumb->Picture = Pic("scr005");
    thumb->SetMinPos(20);
    thumb->SetMaxPos(169);
    EXPECT_EQ(thumb->Top, 50);
    int moves = 0, releases = 0;
    thumb->OnMove = [&] { ++moves; };
    thumb->OnRelease = [&] { ++releases; };
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);
    MoveTo(105, 55);
    EXPECT_EQ(handler_.Hovered, thumb);
    // The grab distance is kept during the drag: mouse 105 gives top 100, mouse 10 would give 5
    // and stops at 20, mouse 300 would give 295 and stops at 169. The stopped moves are reported
    // too, which makes three.
    handler_.MouseDown(0, 0, 105, 55);  // grabbed 5 pixels below its top
    handler_.MouseMove(0, 105, 10);
    EXPECT_EQ(thumb->Top, 20);
    handler_.MouseMove(0, 105, 300);
    EXPECT_EQ(thumb->Top, 169);
    handler_.MouseMove(0, 105, 105);
    EXPECT_EQ(thumb->Top, 100);
    EXPECT_EQ(moves, 3);
    handler_.MouseUp(0, 0, 105, 105);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(thumb->Dragging);
    // New limits act at once on a resting thumb: the maximum pulls it from 100 to 60, then the
    // minimum pushes it to 80.
    thumb->SetMaxPos(60);
    EXPECT_EQ(thumb->Top, 60);
    thumb->SetMinPos(80);
    EXPECT_EQ(thumb->Top, 80);
    handler_.RemoveForm(&w);
}

class ScrollBarTest : public test::UiTest {
protected:
    // Two arrows of 20 and a track of 110 fill the length of 150. The thumb travels 110 - 10 = 100
    // pixels for the values 0 to 10, so one step is 10 pixels and value 5 puts it at 50. OnChange
    // is attached before SetRange, and the tests still start from 0 changes.
    void SetUp() override {
        UiTest::SetUp();
        bar_ = new Tqo_ScrollBar(&window_);
        bar_->SetBounds(10, 0, 20, 150);
        bar_->LineStep = 1;
        bar_->PageStep = 4;
        bar_->ArrowWidth = 12;
        bar_->ArrowHeight = 20;
        bar_->TrackWidth = 12;
        bar_->TrackLength = 110;
        bar_->ThumbWidth = 20;
        bar_->ThumbLength = 10;
        bar_->UpPressedPicture = Pic("arw001");
        bar_->DownPressedPicture = Pic("arw001");
        bar_->ThumbPicture = Pic("scr005");
        bar_->OnChange = [this] { ++changes_; };
        bar_->SetRange(0, 10, 5);
        handler_.AddForm(&window_);
        handler_.SetFormVisible(&window_, true);
    }
    void TearDown() override {
        handler_.RemoveForm(&window_);
        UiTest::TearDown();
    }
    Tqo_Form window_;
    Tqo_ScrollBar* bar_ = nullptr;
    int changes_ = 0;
};

TEST_F(ScrollBarTest, DraggedThumbGivesTheValueAndSnapsToItAtTheRelease) {
    EXPECT_EQ(bar_->ThumbOffset, 50);
    MoveTo(15, 80);  // inside the thumb (28 + 50 .. 28 + 60)
    handler_.MouseDown(0, 0, 15, 80);
    EXPECT_TRUE(bar_->ThumbDragging);
    // Seven pixels further the thumb stands at 57, which is 5.7 steps and is truncated to 5; the
    // value has not changed, so nothing is reported.
    handler_.MouseMove(0, 15, 87);
    EXPECT_EQ(bar_->ThumbOffset, 57);
    EXPECT_EQ(bar_->Position, 5);
    EXPECT_EQ(changes_, 0);
    handler_.MouseMove(0, 15, 1000);
    EXPECT_EQ(bar_->ThumbOffset, 100);
    EXPECT_EQ(bar_->Position, 10);
    EXPECT_EQ(changes_, 1);
    handler_.MouseMove(0, 15, 87);
    // The release moves the thumb from 57 back to the exact place of value 5, which is 50.
    handler_.MouseUp(0, 0, 15, 87);
    EXPECT_EQ(bar_->Position, 5);
    EXPECT_EQ(bar_->ThumbOffset, 50);
}

TEST_F(ScrollBarTest, ArrowsStepTheValueAndShowTheirPressedFrameForOneFrame) {
    // Changes the value from 5 to 0 without a call of OnChange: the count is still 0 after the
    // click below.
    bar_->SetPosition(0);
    ClickAt(20, 10);  // the up arrow at the minimum: no change, but the pressed look
    EXPECT_EQ(bar_->Position, 0);
    EXPECT_EQ(changes_, 0);
    EXPECT_TRUE(bar_->UpPressed);
    // The pressed picture is drawn once and drawing it clears the flag, so the order is click,
    // frame, check.
    Frame();
    EXPECT_EQ(surface_.PixelAt(20, 10), test::kYellow);
    EXPECT_FALSE(bar_->UpPressed);
    ClickAt(20, 135);  // the down arrow
    EXPECT_EQ(bar_->Position, 1);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(bar_->ThumbOffset, 10);
    // The thumb, at offset 10, covers 38 to 48, so y 100 is bare track. PageStep is 4 here, yet
    // the value stays at 1.
    ClickAt(20, 100);  // the track below the thumb does nothing
    EXPECT_EQ(bar_->Position, 1);
    bar_->SetPosition(99);
    EXPECT_EQ(bar_->Position, 10);
    EXPECT_EQ(bar_->ThumbOffset, 10);  // SetPosition does not move the thumb
    bar_->SetMax(4);
    EXPECT_EQ(bar_->Position, 4);
}

TEST_F(ScrollBarTest, EmptyRangeDisablesTheBar) {
    // Minimum and maximum are equal, so the bar disables itself; a disabled bar is not hovered and
    // its arrows take no press.
    bar_->SetRange(0, 0, 0);
    EXPECT_FALSE(bar_->Enabled);
    EXPECT_EQ(bar_->ThumbOffset, 0);
    MoveTo(20, 135);
    EXPECT_EQ(handler_.Hovered, nullptr);
    handler_.MouseDown(0, 0, 20, 135);
    EXPECT_EQ(bar_->Position, 0);
    EXPECT_FALSE(bar_->DownPressed);
    // A bar enabled by hand on an empty range, or a geometry without travel, keeps the
    // thumb at the top instead of dividing by zero.
    bar_->Enabled = true;
    bar_->UpdateThumb();
    EXPECT_EQ(bar_->ThumbOffset, 0);
    bar_->SetRange(0, 10, 3);
    // Track and thumb are equally long, so the travel is 0 and a pixel place cannot be turned into
    // a value: the drag leaves Position at 3.
    bar_->TrackLength = bar_->ThumbLength;
    bar_->UpdateThumb();
    // Set by hand in place of a real grab, to bring MouseDrag straight to the calculation.
    bar_->ThumbDragging = true;
    bar_->MouseDrag(0, 15, 90);
    EXPECT_EQ(bar_->ThumbOffset, 0);
    EXPECT_EQ(bar_->Position, 3);
}

class ListPop : public TMav_PopForm {
public:
    // The bounds come first, since the rows per page and the thumb's limits follow from the
    // height.
    explicit ListPop(int32_t height) {
        SetBounds(0, 0, 100, height);
        BuildScrollButtons();
    }
};

TEST_F(ScrollTest, PopupListPagesAndKeepsItsThumbInStep) {
    // Both results fit height / 20, rounded, less 2: 200 gives 10 - 2 = 8, and 250 gives 12 - 2 =
    // 10.
    EXPECT_EQ(ListPop(200).RowsPerPage, 8);
    EXPECT_EQ(ListPop(250).RowsPerPage, 10);  // 12.5 rounds half to even
    ListPop pop(200);
    EXPECT_EQ(pop.Thumb->MinPos, 20);
    EXPECT_EQ(pop.Thumb->MaxPos, 169);
    // Three rows fit on a page of 8, so ScrollDown has nowhere to go and the thumb rests at its
    // minimum, 20.
    pop.SetRowCount(3);
    EXPECT_EQ(pop.ShownRows, 3);
    pop.ScrollDown();
    EXPECT_EQ(pop.TopRow, 0);
    pop.SyncThumb();
    EXPECT_EQ(pop.Thumb->Top, 20);

    pop.SetRowCount(20);
    // The last first row is 20 - 8 = 12. Twelve steps reach it and bring the thumb to its maximum,
    // and a thirteenth changes nothing.
    for (int i = 0; i < 12; ++i) pop.ScrollDown();
    EXPECT_EQ(pop.TopRow, 12);
    EXPECT_EQ(pop.Thumb->Top, 169);
    pop.ScrollDown();
    EXPECT_EQ(pop.TopRow, 12);
    pop.Thumb->Top = 20 + 149 / 2;
    pop.ThumbMoved();
    EXPECT_EQ(pop.TopRow, 5);  // 12 x 74 / 149, truncated

    // Driven through the menu handler: the down button scrolls.
    handler_.AddForm(&pop);
    pop.Popup(10, 10);
    // Popup is carried out through the queue; without this call the list would not be open for the
    // click.
    handler_.ProcessQueues();
    pop.TopRow = 0;
    // The point is 97, 196, which is 5 pixels inside the down button in the popup's bottom right
    // corner. The popup stays open after it.
    ClickAt(10 + 100 - 18 + 5, 10 + 200 - 19 + 5);
    EXPECT_EQ(pop.TopRow, 1);
    EXPECT_EQ(handler_.PopForm, &pop);
    handler_.RemoveForm(&pop);
}

using ListBoxTest = test::UiTest;

TEST_F(ListBoxTest, GrowsWithItsLinesAndClearKeepsTheSize) {
    Tqo_ListBox box(nullptr);
    EXPECT_EQ(box.Width, 50);
    EXPECT_EQ(box.Height, 50);
    // Each line adds 20 to the height. The width grows only when a text needs more than the
    // present 50, as the ten letters do.
    box.AddItem("AAAA");
    EXPECT_EQ(box.Height, 70);
    EXPECT_EQ(box.Width, 50);
    box.AddItem("AAAAAAAAAA");
    EXPECT_EQ(box.Height, 90);
    EXPECT_EQ(box.Width, 96);
    box.ItemIndex = 1;
    // Empties the lines and resets the selection to -1, but does not shrink the box.
    box.Clear();
    EXPECT_EQ(box.ItemIndex, -1);
    EXPECT_EQ(box.Height, 90);
    EXPECT_TRUE(box.Items.empty());
}

TEST_F(ListBoxTest, ClicksSelectLinesAndDrawingShowsHoverAndSelection) {
    Tqo_Form w;
    w.SetBounds(10, 10, 150, 120);
    auto* box = new Tqo_ListBox(&w);
    box->AddItem("A");
    box->AddItem("AAAA");
    std::vector<int32_t> selected;
    box->OnSelect = [&](int32_t i) { selected.push_back(i); };
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);

    ClickAt(45, 20);  // right of the short first line: nothing selected
    ClickAt(12, 12);  // the box's margin
    ClickAt(40, 37);  // the second line (y 35 .. 50)
    EXPECT_EQ(selected, (std::vector<int32_t>{-1, -1, 1}));
    // A click beside the text does not clear a selection: the first two clicks gave -1 because
    // nothing was selected yet, and now the last reported line is still 1.
    ClickAt(45, 20);
    EXPECT_EQ(selected.back(), 1);

    // Hover on line 0: green text on a red back; the selected line: yellow on blue.
    surface_.Fill(test::kSurfaceBg);
    MoveTo(32, 25);
    EXPECT_EQ(handler_.Hovered, box);
    EXPECT_GT(CountColour({30, 20, 38, 35}, test::kGreen), 0);
    EXPECT_GT(CountColour({30, 20, 38, 35}, test::kRed), 0);
    EXPECT_GT(CountColour({30, 35, 62, 50}, test::kBlue), 0);
    EXPECT_GT(CountColour({30, 35, 62, 50}, test::kYellow), 0);
    EXPECT_EQ(surface_.PixelAt(11, 11), test::kGreen);  // the box fill
    handler_.RemoveForm(&w);
}

// The list thumb's place for its first shown line and back: both ends of the track, a list
// that fits (the thumb at its top), and a track without length (line 0, no division).
TEST(ListThumb, PlaceAndFirstLineOfAScrolledList) {
    struct Case {
        int32_t top, count, rows, lowest, highest, place;
    };
    const Case cases[] = {
        {0, 20, 10, 60, 260, 60}, {10, 20, 10, 60, 260, 260}, {5, 20, 10, 60, 260, 160}, {0, 8, 10, 60, 260, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(ListThumbPosition(c.top, c.count, c.rows, c.lowest, c.highest), c.place);
        // The way back is checked just for lists longer than their page; the list of 8 has no
        // scroll steps to convert into.
        if (c.count > c.rows) {
            EXPECT_EQ(ListTopForThumb(c.place, c.count, c.rows, c.lowest, c.highest), c.top);
        }
    }
    EXPECT_EQ(ListTopForThumb(60, 20, 10, 60, 60), 0);
}

}  // namespace
}  // namespace qc
