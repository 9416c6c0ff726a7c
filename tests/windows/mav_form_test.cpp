// The shared list pop-up as purposes use it: reset, fill, show, click. Hit tests are done
// with screen points as the menu handler delivers them; drawing goes to the dialog screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/fake_widget_world.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "dialog_screen.h"
#include "ui/mav_scrollbar.h"
#include "ui/widget_world.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "support/game_tick_scope.h"

namespace qc::test {
namespace {

// The colour of the window picture, different from the red and green of the buttons, so a pixel
// test can tell that the pop-up's background was drawn.
constexpr uint16_t kPopupBack = 0x0841;

// Shows a real TMav_Form on the dialog screen with solid pictures and a clock moved by hand. Open
// fills and shows it, RowPoint finds where a row lies on the screen, and LeftAt and RightAt click
// there. The installed procedures record what was chosen for the tests to compare.
class ListPopupTest : public ::testing::Test {
public:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    ListPopupTest()
        : screen_({{"cwugon2", SolidPicture(312, 263, kPopupBack)},
                   {"cwugon22", SolidPicture(15, 15, kGreen)},
                   {"cwugon23", SolidPicture(15, 15, kGreen)},
                   {"cwugon24", SolidPicture(13, 13, kGreen)},
                   {"cls002", SolidPicture(32, 16, kRed)}}) {}
    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        // The clock gets its value before the elapsed start is taken, so ticks are counted from
        // this moment.
        clock_.SetMs(100000);
        SetElapsedStart();
        form_ = std::make_unique<TMav_Form>();
        screen_.handler_.AddForm(form_.get());
    }
    void TearDown() override {
        // The handler was given a plain pointer, so the form is taken off it before being
        // destroyed.
        screen_.handler_.RemoveForm(form_.get());
        form_.reset();
    }

    // A purpose: reset to (100, 50) 300 x 260, `n` lines "A1".."An", procedures recording
    // (the tiny font inks 'A' only among these characters).
    void Open(int32_t n, uint8_t mode, int32_t height = 260) {
        // SetBounds is also the reset: it drops the lines, the procedures and most settings of the
        // previous purpose, so it has to come before everything else here.
        form_->SetBounds(100, 50, 300, height);
        form_->Title = "AAAA";
        for (int32_t i = 1; i <= n; ++i) form_->AddListLine("A" + std::to_string(i));
        // Records whether the pop-up was still shown at the moment of the call, which tells if
        // closing came before or after the procedure.
        form_->OnChoose = [this](int32_t line) {
            chosen_.push_back(line);
            shownDuringChoose_.push_back(form_->Shown);
        };
        form_->OnRightChoose = [this](int32_t line) { rightChosen_.push_back(line); };
        form_->ShowListPopup(mode);
    }
    // The screen point inside the k-th visible row (0-based), `dx` pixels into the line.
    std::pair<int32_t, int32_t> RowPoint(int32_t row, int32_t dx = 2, int32_t dy = 2) const {
        const int32_t line = form_->LineOfRow(row);
        return {form_->Left + form_->LineXOf(static_cast<std::size_t>(line < 0 ? 0 : line)) + dx,
                form_->Top + form_->ListTop + row * form_->LineSpacing + dy};
    }
    // Both helpers call the form directly and skip the menu handler's routing, which has a test of
    // its own.
    void LeftAt(std::pair<int32_t, int32_t> p) { form_->MouseDown(0, p.first, p.second); }
    void RightAt(std::pair<int32_t, int32_t> p) { form_->RightMouseDown(0, p.first, p.second); }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    std::unique_ptr<TMav_Form> form_;
    std::vector<int32_t> chosen_, rightChosen_;
    std::vector<bool> shownDuringChoose_;
};

TEST_F(ListPopupTest, PlainShowLaysOutCentresAndChoosesOneBasedAfterClosing) {
    Open(3, 1);
    EXPECT_TRUE(form_->Shown);
    EXPECT_TRUE(form_->Visible);
    EXPECT_EQ(screen_.handler_.ModalWindow, form_.get());
    EXPECT_FALSE(form_->ScrollBar->Visible);
    EXPECT_FALSE(form_->OkButton->Visible);
    EXPECT_EQ(form_->ListTop, 80);
    // A plain list shares the height less 110 among its lines: 150 / 3 = 50 pixels each.
    EXPECT_EQ(form_->LineSpacing, (260 - 110) / 3);
    // Characters are 8 pixels wide, so the four-letter title takes 32 and starts at 134, and a
    // two-character line takes 16 and starts at 142.
    EXPECT_EQ(form_->TitleX, (300 - 8 * 4) / 2);
    EXPECT_EQ(form_->LineOffsets, (std::vector<int32_t>{(300 - 16) / 2, (300 - 16) / 2, (300 - 16) / 2}));

    LeftAt(RowPoint(1));
    EXPECT_EQ(chosen_, std::vector<int32_t>{2});
    EXPECT_EQ(shownDuringChoose_, std::vector<bool>{false});  // closed before the procedure ran
    EXPECT_EQ(form_->ChosenLine, 2);
    EXPECT_FALSE(form_->Visible);
    EXPECT_FALSE(screen_.handler_.ModalFlag);
}

TEST_F(ListPopupTest, TableOfClickEdgeCases) {
    struct Case {
        const char* name;
        int32_t lines;
        uint8_t mode;
        std::function<void(TMav_Form&)> after;  // after the show
        std::function<std::pair<int32_t, int32_t>(ListPopupTest&)> point;
        bool right;
        std::vector<int32_t> left, rightLines;
        bool openAfter;
    };
    // A line reacts over its text, 16 by 16 pixels for "A1": offset 15 still hits, 16 misses, and
    // 20 down falls in the gap between rows 50 apart. With a spacing of 10, a point 11 pixels down
    // lies in rows 0 and 1, and the lower row is chosen.
    const std::vector<Case> cases{
        {"between two lines", 3, 1, nullptr, [](ListPopupTest& t) { return t.RowPoint(0, 2, 20); }, false, {}, {}, true},
        {"right of the last character", 3, 1, nullptr, [](ListPopupTest& t) { return t.RowPoint(0, 16); }, false, {}, {},
         true},
        {"last pixel of the line", 3, 1, nullptr, [](ListPopupTest& t) { return t.RowPoint(0, 15, 15); }, false, {1}, {},
         false},
        {"below the last line", 3, 1, nullptr, [](ListPopupTest& t) { return t.RowPoint(3); }, false, {}, {}, true},
        {"overlapping rows: lower index wins", 3, 1, [](TMav_Form& f) { f.SetLineSpacing(10); },
         [](ListPopupTest& t) { return t.RowPoint(1, 2, 1); }, false, {1}, {}, false},
        {"disabled line 3, left", 5, 1,
         [](TMav_Form& f) {
             // Both the switch and the line's flag are needed to block a left click. A right click
             // on the same line goes through, and a scrolled list ignores the flags.
             f.DisableLines = true;
             f.DisabledLine[2] = true;
         },
         [](ListPopupTest& t) { return t.RowPoint(2); }, false, {}, {}, true},
        {"disabled line 3, right", 5, 1,
         [](TMav_Form& f) {
             f.DisableLines = true;
             f.DisabledLine[2] = true;
         },
         [](ListPopupTest& t) { return t.RowPoint(2); }, true, {}, {3}, false},
        {"flags without DisableLines", 5, 1, [](TMav_Form& f) { f.DisabledLine[2] = true; },
         [](ListPopupTest& t) { return t.RowPoint(2); }, false, {3}, {}, false},
        {"disabled flags in scrolled mode", 5, 2,
         [](TMav_Form& f) {
             f.DisableLines = true;
             f.DisabledLine[2] = true;
         },
         [](ListPopupTest& t) { return t.RowPoint(2); }, false, {3}, {}, false},
        {"line 11 has no flag", 12, 1,
         [](TMav_Form& f) {
             f.DisableLines = true;
             f.DisabledLine.fill(true);
             // The computed spacing would be 150 / 12 = 12. Row 9 would then cover 108 to 123 and
             // take the click at 122 that is meant for row 10.
             f.SetLineSpacing(20);  // twelve lines would overlap at the computed spacing
         },
         [](ListPopupTest& t) { return t.RowPoint(10); }, false, {11}, {}, false},
        {"CloseOnChoose off", 3, 1, [](TMav_Form& f) { f.CloseOnChoose = false; },
         [](ListPopupTest& t) { return t.RowPoint(2); }, false, {3}, {}, true},
        {"CloseOnRightChoose off", 3, 1, [](TMav_Form& f) { f.CloseOnRightChoose = false; },
         [](ListPopupTest& t) { return t.RowPoint(0); }, true, {}, {1}, true},
        {"HoverHighlight off still chooses", 3, 1, [](TMav_Form& f) { f.HoverHighlight = false; },
         [](ListPopupTest& t) { return t.RowPoint(0); }, false, {1}, {}, false},
        {"scrolled by 5: first visible row is line 6", 30, 2,
         [](TMav_Form& f) {
             for (int i = 0; i < 5; ++i) f.ScrollBar->ScrollDown();
         },
         [](ListPopupTest& t) { return t.RowPoint(0); }, false, {6}, {}, false},
        {"scrolled: a row past the shown rows", 30, 2, nullptr,
         [](ListPopupTest& t) { return t.RowPoint(t.form_->ScrollBar->ShownRows); }, false, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen_.clear();
        rightChosen_.clear();
        Open(c.lines, c.mode);
        ASSERT_TRUE(form_->Shown);
        // The change has to follow Open, whose reset would undo it, and come before the point is
        // worked out, since it may alter the spacing or the scroll position.
        if (c.after) c.after(*form_);
        const auto p = c.point(*this);
        if (c.right)
            RightAt(p);
        else
            LeftAt(p);
        EXPECT_EQ(chosen_, c.left);
        EXPECT_EQ(rightChosen_, c.rightLines);
        EXPECT_EQ(form_->Shown, c.openAfter);
        if (c.name == std::string("CloseOnChoose off")) {  // further clicks choose again
            LeftAt(RowPoint(0));
            EXPECT_EQ(chosen_, (std::vector<int32_t>{3, 1}));
        }
        // Rows whose click closes nothing leave the pop-up open and modal, and closing it also
        // clears the disabled flags for the next row.
        form_->ClosePopup();
    }
}

TEST_F(ListPopupTest, EmptyPlainListHasSpacingZeroAndDrawsTitleOnly) {
    Open(0, 1);
    // With no lines there is nothing to divide the height by, and the spacing stays 0.
    EXPECT_EQ(form_->LineSpacing, 0);
    screen_.Frame();
    const platform::Surface& s = screen_.surface_;
    EXPECT_EQ(s.PixelAt(100, 50), kPopupBack);
    // The title is drawn 30 pixels below the window's top, so y 80 to 96 here, over 32 pixels for
    // its four letters.
    EXPECT_GT(screen_.CountColour({100 + form_->TitleX, 80, 100 + form_->TitleX + 32, 96}, 31), 0);
    // This is where a first line would be; with an empty list the click chooses nothing.
    LeftAt({250, 135});
    EXPECT_TRUE(chosen_.empty());
}

TEST_F(ListPopupTest, HoverHighlightsAndReportsTheZeroBasedIndexEveryFrame) {
    std::vector<int32_t> hovered;
    Open(30, 2);
    form_->OnHover = [&](int32_t i) { hovered.push_back(i); };
    for (int i = 0; i < 3; ++i) form_->ScrollBar->ScrollDown();
    const auto p = RowPoint(1);
    screen_.MoveTo(p.first, p.second);
    screen_.Frame();
    EXPECT_EQ(hovered, (std::vector<int32_t>{4, 4}));
    EXPECT_EQ(form_->HoverLine, 4);
    const int32_t x = form_->Left + form_->LineXOf(4), y = form_->Top + form_->ListTop + form_->LineSpacing;
    EXPECT_GT(screen_.CountColour({x, y, x + 16, y + 16}, 2016), 0);
    // Scrolled rows are 20 pixels apart, so this rectangle is the row just below the highlighted
    // one.
    EXPECT_EQ(screen_.CountColour({x, y + 20, x + 16, y + 36}, 2016), 0);  // the next row is plain

    hovered.clear();
    // Switching the highlight off silences OnHover as well, so a purpose that relies on hovering
    // must leave it on.
    form_->HoverHighlight = false;
    screen_.Frame();
    EXPECT_TRUE(hovered.empty());
}

TEST_F(ListPopupTest, ResetKeepsWhatThePreviousPurposeLeftInItsOwnValues) {
    form_->SetBounds(100, 50, 300, 260);
    form_->BackPicture = "cwugon2";
    form_->HeaderX = 7;
    form_->HeaderColor = 9;
    form_->Header2X = 11;
    form_->Header2Color = 13;
    form_->PurposeValue = 1;
    form_->PurposeValue2 = 2;
    form_->PurposeValue3 = 3;
    form_->LineWords[5] = 55;
    form_->LineItems[7].ItemId = 77;
    form_->ChoiceItems[8].Value = 88;
    form_->TipItems[9].SlotFlags = 9;
    form_->PurposeTexts[0][0] = "src";
    form_->SelectedTab = 3;
    form_->TitleY = 1;
    form_->LineX = 5;
    form_->LineColor = 5;
    form_->CloseOnChoose = false;
    form_->ListStyle = 2;
    form_->ValueList1.push_back(1);
    form_->TextList.push_back("t");
    form_->AddListLine("x");
    // The second SetBounds is the reset under test. Values that survive it pass from one purpose
    // to the next, so a purpose that reads them has to set them itself.
    form_->SetBounds(10, 20, 200, 220);

    EXPECT_EQ(form_->BackPicture, "cwugon2");
    EXPECT_EQ(form_->HeaderX, 7);
    EXPECT_EQ(form_->HeaderColor, 9);
    EXPECT_EQ(form_->Header2X, 11);
    EXPECT_EQ(form_->Header2Color, 13);
    // The first purpose value is cleared, while the second and third are kept.
    EXPECT_EQ(form_->PurposeValue, 0);
    EXPECT_EQ(form_->PurposeValue2, 2);
    EXPECT_EQ(form_->PurposeValue3, 3);
    EXPECT_EQ(form_->LineWords[5], 55);
    EXPECT_EQ(form_->LineItems[7].ItemId, 77);
    EXPECT_EQ(form_->ChoiceItems[8].Value, 88);
    EXPECT_EQ(form_->TipItems[9].SlotFlags, 9);
    EXPECT_EQ(form_->PurposeTexts[0][0], "src");
    EXPECT_EQ(form_->SelectedTab, 3);
    EXPECT_EQ(form_->TitleY, 30);
    EXPECT_EQ(form_->LineX, 0);
    EXPECT_EQ(form_->LineColor, 31);
    EXPECT_TRUE(form_->CloseOnChoose);
    EXPECT_EQ(form_->ListStyle, 0);
    EXPECT_TRUE(form_->Lines.empty());
    EXPECT_TRUE(form_->LineOffsets.empty());
    EXPECT_TRUE(form_->ValueList1.empty());
    EXPECT_TRUE(form_->TextList.empty());
    // The close button and the scroll bar's up button are placed from the right edge of the new
    // width, 200 - 23 = 177.
    EXPECT_EQ(form_->CloseButton->Left, 200 - 23);
    EXPECT_EQ(form_->ScrollBar->UpButton->Left, 200 - 23);
    EXPECT_EQ(form_->ScrollBar->UpButton->Top, 70);
    EXPECT_EQ(form_->ScrollBar->FirstRow, 0);
}

TEST_F(ListPopupTest, ASecondCallerGetsAFreshListAndTheFirstProceduresNeverRun) {
    int firstCalls = 0;
    Open(3, 1);
    form_->OnChoose = [&](int32_t) { ++firstCalls; };
    form_->OnRightChoose = [&](int32_t) { ++firstCalls; };

    std::vector<int32_t> second;
    // Resetting an open pop-up hides it and drops the first caller's procedures without running
    // them.
    form_->SetBounds(200, 100, 250, 200);
    EXPECT_FALSE(form_->Shown);
    form_->AddListLine("N1");
    form_->AddListLine("N2");
    form_->OnChoose = [&](int32_t line) { second.push_back(line); };
    form_->ShowListPopup(1);
    EXPECT_EQ(form_->Left, 200);
    EXPECT_EQ(form_->Lines, (std::vector<ByteString>{"N1", "N2"}));
    // The left click that follows still chooses, so a right click without a procedure must leave
    // the pop-up open.
    RightAt(RowPoint(0));  // the second caller installed no right procedure
    LeftAt(RowPoint(1));
    EXPECT_EQ(second, std::vector<int32_t>{2});
    EXPECT_EQ(firstCalls, 0);
}

TEST_F(ListPopupTest, AChooseProcedureMayReopenThePopupWithANewList) {
    std::vector<int32_t> next;
    Open(3, 1);
    // The reset and the new assignment replace OnChoose while this very procedure runs, so the
    // form has to keep the running one alive outside that field until it returns.
    form_->OnChoose = [&](int32_t line) {
        form_->SetBounds(100, 50, 300, 260);
        form_->AddListLine("again");
        form_->OnChoose = [&, line](int32_t l) { next.push_back(line * 10 + l); };
        form_->ShowListPopup(1);
    };
    LeftAt(RowPoint(2));
    ASSERT_TRUE(form_->Shown);
    LeftAt(RowPoint(0));
    EXPECT_EQ(next, std::vector<int32_t>{31});
}

TEST_F(ListPopupTest, ALayoutThatDoesNotFitIsRefusedBeforeThePopupOpens) {
    // A title wider than its window is no reason to refuse: it starts at the left edge.
    form_->SetBounds(100, 50, 133, 260);
    // 33 characters need 264 pixels in a window of 133. Centring would give a negative start,
    // which is raised to 0.
    form_->Title = "A title far wider than the window";
    form_->AddListLine("x");
    form_->ShowListPopup(1);
    EXPECT_TRUE(form_->Shown);
    EXPECT_EQ(form_->TitleX, 0);
    form_->ClosePopup();
    form_->Title.clear();

    form_->SetBounds(100, 50, 300, 600);  // one line in a tall window: spacing 490
    form_->AddListLine("x");
    // The spacing is checked before anything is shown: the exception leaves the form hidden and
    // the handler without a modal window, so the caller has nothing to undo.
    EXPECT_THROW(form_->ShowListPopup(1), RangeError);
    EXPECT_FALSE(form_->Shown);
    EXPECT_FALSE(form_->Visible);
    EXPECT_FALSE(screen_.handler_.ModalFlag);

    form_->SetBounds(100, 50, 300, 260);
    // One line in this height gets a spacing of 150, which is accepted, and the earlier refusal
    // has no lasting effect.
    form_->AddListLine("x");
    form_->ShowListPopup(1);  // a later show works
    EXPECT_TRUE(form_->Shown);
}

TEST_F(ListPopupTest, ListTopFollowsTheModeOfTheLastShowAndScrolledAddsNinety) {
    Open(3, 2);
    // A scrolled list has a fixed spacing of 20 and starts at 90, whatever the number of lines or
    // the height.
    EXPECT_EQ(form_->ListTop, 90);
    EXPECT_EQ(form_->LineSpacing, 20);
    form_->SetListTop(5);  // scrolled: ignored
    EXPECT_EQ(form_->ListTop, 90);
    form_->ClosePopup();

    form_->SetBounds(100, 50, 300, 260);
    // The shift moves the up button from (277, 70) to (281, 100) and is stored as the list top.
    // The scrolled show then adds its 90 to that, giving 120.
    form_->ShiftScrollBar(4, 30);
    EXPECT_EQ(form_->ListTop, 30);
    EXPECT_EQ(form_->ScrollBar->UpButton->Left, 300 - 23 + 4);
    EXPECT_EQ(form_->ScrollBar->UpButton->Top, 100);
    form_->AddListLine("a");
    form_->ShowListPopup(2);
    EXPECT_EQ(form_->ListTop, 120);
    form_->ClosePopup();

    form_->SetBounds(100, 50, 300, 260);
    // 277 - 300 is below zero, so the whole call is dropped, including the 5 pixels downwards. The
    // list top of 0 also shows that the reset cleared the earlier 120.
    form_->ShiftScrollBar(-300, 5);  // the up button would leave the window: nothing
    EXPECT_EQ(form_->ListTop, 0);
    form_->AddListLine("a");
    form_->ShowListPopup(1);
    // In a plain list the top can be moved after the show, unlike in the scrolled list above.
    form_->SetListTop(7);
    EXPECT_EQ(form_->ListTop, 7);
}

TEST_F(ListPopupTest, CloseButtonCallsNothingAndClearsFlagsTipsAndModality) {
    Open(3, 1);
    form_->DisableLines = true;
    form_->DisabledLine[0] = true;
    form_->ItemTips = true;
    // Closing by the button counts as no choice. The flags set above have to go with it, or the
    // next list would open with blocked lines or tooltips it did not ask for.
    form_->CloseButton->MouseDown(0, 0, 0);
    EXPECT_FALSE(form_->Shown);
    EXPECT_FALSE(form_->Visible);
    EXPECT_FALSE(form_->DisableLines);
    EXPECT_FALSE(form_->DisabledLine[0]);
    EXPECT_FALSE(form_->ItemTips);
    EXPECT_FALSE(screen_.handler_.ModalFlag);
    EXPECT_TRUE(chosen_.empty());
    EXPECT_TRUE(rightChosen_.empty());
}

TEST_F(ListPopupTest, ItemTooltipShowsOnlyMoreThan400MsAfterItWasArmed) {
    std::vector<uint16_t> shown;
    FakeWidgetWorld world;
    world.showItemInfo = [&](uint16_t code, uint16_t, uint8_t, int32_t, int32_t, int32_t price) {
        shown.push_back(code);
        EXPECT_EQ(price, -1);
    };
    ScopedWidgetWorld useWorld(world);
    Open(5, 2);
    form_->ItemTips = true;
    form_->TipItems[2].ItemId = 1234;
    form_->OnHover = [this](int32_t line) {
        // The procedure is called repeatedly while the mouse rests. Without this return TipSince
        // would be renewed by those calls and the waiting time would not run out.
        if (form_->TipLine == line) return;
        form_->TipLine = line;
        form_->TipPending = true;
        form_->TipSince = UiTick();
    };
    const auto p = RowPoint(2);
    screen_.MoveTo(p.first, p.second);
    // Exactly 400 ms is still too early; the tip appears with the one further millisecond below.
    clock_.AdvanceMs(400);
    screen_.Frame();
    EXPECT_TRUE(shown.empty());
    clock_.AdvanceMs(1);
    screen_.Frame();
    EXPECT_EQ(shown, std::vector<uint16_t>{1234});
    // Showing the tip ends the waiting state, so it has to be armed again before it can appear
    // another time.
    EXPECT_FALSE(form_->TipPending);

    // Off the lines the armed tip is dropped.
    form_->TipPending = true;
    form_->TipLine = 2;
    // The point (5, 5) lies outside the pop-up, which begins at (100, 50).
    screen_.MoveTo(5, 5);
    EXPECT_EQ(form_->TipLine, -1);
    EXPECT_FALSE(form_->TipPending);
}

TEST_F(ListPopupTest, RoutedClickThroughTheMenuHandlerChooses) {
    Open(3, 1);
    const auto p = RowPoint(1);
    // Goes through the screen and the menu handler, so it also covers the modal routing that
    // LeftAt skips.
    screen_.ClickAt(p.first, p.second);
    EXPECT_EQ(chosen_, std::vector<int32_t>{2});
}

TEST_F(ListPopupTest, NameColumnIsCutAtSixteenBytesNeverInsideACharacter) {
    Open(2, 1);
    // 15 ASCII bytes and a two-byte character across the 16-byte column end.
    form_->Lines[0] = std::string("abcdefghijklmno") + "\xD6\xD0" + "x";
    form_->Lines[1] = std::string("ab  cd") + std::string(20, ' ');
    // The line number counts from one, and the call rewrites the line itself. In the first line
    // the two-byte character would end at byte 17, so it is dropped whole and 15 bytes remain. The
    // second loses its blanks, even those inside the name.
    form_->TalkToColumnPlayer(1);
    form_->TalkToColumnPlayer(2);
    form_->TalkToColumnPlayer(3);  // past the list: nothing
    EXPECT_EQ(form_->Lines[0], "abcdefghijklmno");
    EXPECT_EQ(form_->Lines[1], "abcd");
}

// The exchange item's pop-up as the item use opens it: at (250, 80), 312 x 263, scrolled,
// one "%sx%d" line per component; a click after scrolling reports the whole list's line.
TEST_F(ListPopupTest, ExchangeListIsDrawnInPlaceAndReportsLinesAcrossScrolling) {
    form_->SetBounds(250, 80, 312, 263);
    form_->Title = "请选择兑换物品";
    for (int32_t i = 1; i <= 12; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%sx%d", i % 2 != 0 ? "中衣" : "金创药", i);
        form_->AddListLine(line);
    }
    form_->OnChoose = [this](int32_t line) { chosen_.push_back(line); };
    form_->ShowListPopup(2);
    // Keeps the pointer off the list, since a highlighted row would be drawn in another colour
    // than the one counted below.
    screen_.MoveTo(5, 5);
    const platform::Surface& s = screen_.surface_;
    EXPECT_EQ(s.PixelAt(250, 80), kPopupBack);
    EXPECT_EQ(s.PixelAt(250 + 311, 80 + 262), kPopupBack);
    // Seven Chinese characters take 14 columns of 8 pixels, 112 in all, so the title starts at 250
    // + 100 = 350.
    const int32_t titleX = 250 + (312 - 8 * 14) / 2;
    EXPECT_EQ(form_->TitleX, titleX - 250);
    // Rows of 20 pixels from y 80 + 90; the first row shows "中衣x1" centred (the tiny
    // font inks 中 only).
    const int32_t rowX = 250 + (312 - 8 * 6) / 2;
    // "中衣x1" is six columns or 48 pixels wide and starts at 250 + 132 = 382. Its top is 80 + 90 =
    // 170.
    EXPECT_GT(screen_.CountColour({rowX, 170, rowX + 48, 186}, 31), 0);
    // The title ends at 80 + 30 + 16 = 126, and the first row starts at 170.
    EXPECT_EQ(screen_.CountColour({250, 126, 250 + 312, 170}, 31), 0);  // nothing above the list
    const int32_t rows = form_->ScrollBar->ShownRows;
    // The list has to be longer than the visible part, or there would be nothing to scroll.
    ASSERT_LT(rows, 12);
    form_->ScrollBar->ScrollDown();
    form_->ScrollBar->ScrollDown();
    LeftAt(RowPoint(rows - 1));
    EXPECT_EQ(chosen_, std::vector<int32_t>{rows + 2});
}

TEST(GbkCutTest, CutsAtMostNBytesOnCharacterBoundaries) {
    struct Row {
        std::string in;
        std::size_t n;
        std::string out;
    };
    // The limit is in bytes, but a two-byte character that does not fit whole is left out: a limit
    // of 3 keeps one of two characters, and a limit of 2 after "a" keeps the letter alone.
    const std::vector<Row> rows{
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"\xD6\xD0\xCE\xC4", 4, "\xD6\xD0\xCE\xC4"},
        {"\xD6\xD0\xCE\xC4", 3, "\xD6\xD0"},
        {"a\xD6\xD0", 2, "a"},
        {"a\xD6", 5, "a\xD6"},  // a lone lead byte at the end counts as one byte
        {"", 3, ""},
        {"ab", 0, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(CutGbk(r.in, r.n), r.out) << r.in << " " << r.n;
}

}  // namespace
}  // namespace qc::test
