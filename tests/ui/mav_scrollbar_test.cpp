#include <gtest/gtest.h>

#include "ui/mav_scrollbar.h"
#include "ui/qo_form.h"
#include "widget_fixture.h"

namespace qc {
namespace {

class MavScrollBarTest : public test::WidgetTest {
protected:
    // A bar whose up button sits at top 5 (20 high) and down button at 144.
    TMav_ScrollBar* MakeBar(Tqo_Form& w) {
        auto* bar = new TMav_ScrollBar(&w);
        bar->SetBounds(10, 5, 15, 159);
        bar->SetUpButtonBounds(10, 5, 15, 20);
        bar->SetDownButtonBounds(10, 144, 15, 20);
        return bar;
    }
};

TEST_F(MavScrollBarTest, PartsComeBeforeTheBarAndTheLayoutFollowsTheButtons) {
    Tqo_Form w;
    TMav_ScrollBar* bar = MakeBar(w);
    ASSERT_EQ(w.Children.size(), 4u);
    EXPECT_EQ(w.Children[0], bar->UpButton);
    EXPECT_EQ(w.Children[3], bar);
    EXPECT_EQ(bar->TrackLength, 115);
    EXPECT_EQ(bar->RowsPerPage, 5);
    EXPECT_EQ(bar->Thumb->MinPos, 28);
    EXPECT_EQ(bar->Thumb->Top, 28);
    EXPECT_EQ(bar->Thumb->MaxPos, 25 + 115 + 2 - 13);
    EXPECT_EQ(bar->TrackY, 27);
    EXPECT_EQ(bar->BackgroundSplit1, 95);
    EXPECT_EQ(bar->BackgroundSplit2, 180);
}

TEST_F(MavScrollBarTest, RepeatIntervalFollowsTheRowCount) {
    Tqo_Form w;
    TMav_ScrollBar* bar = MakeBar(w);
    const struct {
        int32_t rows, interval;
    } cases[] = {{0, 200}, {10, 200}, {11, 150}, {20, 150}, {21, 100}, {30, 100}, {31, 60}, {-1, 60}};
    for (const auto& c : cases) {
        bar->SetRowCount(c.rows);
        EXPECT_EQ(bar->RepeatInterval, c.interval) << c.rows;
    }
}

TEST_F(MavScrollBarTest, ScrollingStopsAtTheLastPageAndTheThumbFollows) {
    Tqo_Form w;
    TMav_ScrollBar* bar = MakeBar(w);
    bar->SetRowCount(12);
    bar->ScrollUp();
    EXPECT_EQ(bar->FirstRow, 0);
    for (int i = 0; i < 10; ++i) bar->ScrollDown();
    EXPECT_EQ(bar->FirstRow, 7);
    EXPECT_EQ(bar->Thumb->Top, bar->Thumb->MaxPos);
    bar->ResetPosition();
    EXPECT_EQ(bar->FirstRow, 0);
    bar->ScrollToBottom();
    EXPECT_EQ(bar->FirstRow, 7);
    EXPECT_EQ(bar->Thumb->Top, bar->Thumb->MaxPos);
    // Dragging the thumb half way shows the middle rows; the release snaps it to its row.
    bar->Thumb->Top = bar->Thumb->MinPos + (bar->Thumb->MaxPos - bar->Thumb->MinPos) / 2;
    bar->ThumbMoved();
    EXPECT_EQ(bar->FirstRow, 3);
    bar->PlaceThumb();
    EXPECT_EQ(bar->Thumb->Top, bar->Thumb->MinPos + (bar->Thumb->MaxPos - bar->Thumb->MinPos) * 3 / 7);
}

TEST_F(MavScrollBarTest, AShortListKeepsTheThumbAtTheTop) {
    Tqo_Form w;
    TMav_ScrollBar* bar = MakeBar(w);
    bar->SetRowCount(5);
    EXPECT_EQ(bar->ShownRows, 5);
    bar->Thumb->Top = bar->Thumb->MaxPos;
    bar->ThumbMoved();
    EXPECT_EQ(bar->FirstRow, 0);
    bar->PlaceThumb();
    EXPECT_EQ(bar->Thumb->Top, bar->Thumb->MinPos);
    bar->ScrollDown();
    EXPECT_EQ(bar->FirstRow, 0);
    bar->ScrollToBottom();
    EXPECT_EQ(bar->FirstRow, 0);
}

// Held on the track below the thumb, a 40-row list scrolls one row at the press and then
// one row whenever more than 60 ms have passed since the last step: on the 20 ms stepped
// clock that is every fourth frame. The release stops it.
// The parent has a frame and a caption: the track is hit from its client origin.
TEST_F(MavScrollBarTest, HoldingTheTrackRepeatsOnTheSteppedClock) {
    Tqo_Form w;
    w.SetBounds(20, 10, 100, 140);
    w.SetBorderWidth(3);
    w.CaptionHeight = 7;
    TMav_ScrollBar* bar = MakeBar(w);
    bar->SetRowCount(40);
    Show(w);
    const int32_t x = 20 + 3 + 15, y = 10 + 10 + 120;  // client (15, 120): below the thumb
    MoveTo(x, y);
    ASSERT_EQ(handler_.Hovered, bar);
    handler_.MouseDown(0, 0, x, y);
    EXPECT_EQ(bar->FirstRow, 1);
    EXPECT_TRUE(bar->RepeatDown);
    std::vector<int32_t> rows;
    for (int frame = 0; frame < 10; ++frame) {
        Advance(20);
        Frame();
        rows.push_back(bar->FirstRow);
    }
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 2, 3, 3, 3}));
    handler_.MouseUp(0, 0, x, y);
    EXPECT_FALSE(bar->RepeatDown);
    Advance(200);
    Frame();
    EXPECT_EQ(bar->FirstRow, 3);
    // A press in the track above the thumb scrolls back.
    MoveTo(x, 10 + 10 + 28);
    handler_.MouseDown(0, 0, x, 10 + 10 + 28);
    EXPECT_EQ(bar->FirstRow, 2);
    EXPECT_TRUE(bar->RepeatUp);
    handler_.MouseUp(0, 0, x, 10 + 10 + 28);
    handler_.RemoveForm(&w);
}

// The background picture of 200 rows is cut to the track: its top rows, then its last
// rows from BackgroundSplit2 on.
TEST_F(MavScrollBarTest, BackgroundIsCutToTheTrackLength) {
    const struct {
        int32_t downTop;
        uint16_t split1, split2;
        int32_t probeY, row;  // a pixel of the second part shows picture row `row`
    } cases[] = {
        {5 + 20 + 4 + 10, 180, 370, 179, 179},   // a track of 10: the top 180 rows only
        {5 + 20 + 4 + 250, 180, 130, 180, 130},  // a track of 250: rows 0..180, then 130..200
        {5 + 20 + 4 + 100, 80, 180, 80, 180},    // a track of 100: rows 0..80, then the last 20
    };
    for (const auto& c : cases) {
        surface_.Fill(test::kSurfaceBg);
        Tqo_Form w;
        auto* bar = new TMav_ScrollBar(&w);
        bar->SetUpButtonBounds(0, 5, 15, 20);
        bar->SetDownButtonBounds(0, static_cast<uint16_t>(c.downTop), 15, 20);
        bar->Visible = true;
        EXPECT_EQ(bar->BackgroundSplit1, c.split1);
        EXPECT_EQ(bar->BackgroundSplit2, c.split2);
        bar->Paint();
        EXPECT_EQ(surface_.PixelAt(3, 27), 0x0100);
        if (27 + c.probeY < 150) {
            EXPECT_EQ(surface_.PixelAt(3, 27 + c.probeY), 0x0100 + c.row) << c.downTop;
        }
    }
}

TEST_F(MavScrollBarTest, TabWritesItsTagIntoTheParentBeforeItsClick) {
    Tqo_Form w;
    w.SetBounds(0, 0, 200, 100);
    auto* tab1 = new Tqo_TabButton(&w);
    tab1->SetBounds(10, 10, 56, 20);
    tab1->Picture = Pic("tab001");
    tab1->Tag = 1;
    auto* tab2 = new Tqo_TabButton(&w);
    tab2->SetBounds(70, 10, 56, 20);
    tab2->Picture = Pic("tab002");
    tab2->Tag = 2;
    int32_t seen = -1;
    tab2->OnClick = [&] {
        seen = w.Tag;
        tab1->SetSelected(false);
        tab2->SetSelected(true);
    };
    Show(w);
    ClickAt(80, 15);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(tab2->State, 1);
    // A selected tab keeps its pressed frame, also long after the press.
    Advance(1000);
    Frame();
    EXPECT_EQ(surface_.PixelAt(80, 15), test::kBlue);
    EXPECT_EQ(surface_.PixelAt(20, 15), test::kRed);
    handler_.RemoveForm(&w);
}

}  // namespace
}  // namespace qc
