/*
 * Drives the button classes through the menu handler with simulated mouse input and a
 * hand-advanced clock, then checks callbacks, pixels, hover and queues. The fixture registers one
 * window at (10, 10), and MakeButton places a control in it. Since hover and the end of a pressed
 * look are settled while a frame is drawn, the tests draw after moving the mouse or the clock and
 * before they check the result. Hiding takes one step more: a frame queues the window and
 * ProcessQueues then hides it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/item_icons.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui_fixture.h"

namespace qc {
namespace {

using test::kBlue;
using test::kRed;
using test::kSurfaceBg;

class Window : public Tqo_Form {
public:
    // DrawWindow lets the window claim the hover before its controls are drawn, so a control under
    // the mouse can still take it over.
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
};

class ButtonTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window_.SetBounds(10, 10, 150, 100);
        handler_.AddForm(&window_);
    }
    void TearDown() override {
        // The handler keeps a raw pointer to window_, a member destroyed before the base fixture's
        // handler_, so it is unregistered first.
        handler_.RemoveForm(&window_);
        UiTest::TearDown();
    }
    template <typename T>
    T* MakeButton(int32_t left = 20, int32_t top = 20) {
        auto* b = new T(&window_);
        b->SetBounds(left, top, 20, 10);
        b->Picture = Pic("btn001");
        handler_.SetFormVisible(&window_, true);
        return b;
    }

    Window window_;
};

TEST_F(ButtonTest, PressFiresClickThenTagOnceAndShowsThePressedFrameFor250Ms) {
    auto* b = MakeButton<Tqo_Button>();
    b->Tag = 42;
    std::vector<std::string> log;
    b->OnClick = [&] { log.push_back("click"); };
    b->OnClickTag = [&](int32_t tag) { log.push_back("tag" + std::to_string(tag)); };
    MoveTo(35, 35);
    EXPECT_EQ(surface_.PixelAt(35, 35), kRed);
    EXPECT_EQ(surface_.PixelAt(30, 35), kSurfaceBg);  // transparent columns are skipped
    ClickAt(35, 35);
    ClickAt(35, 35);  // a second press during the pressed look is ignored
    EXPECT_EQ(log, (std::vector<std::string>{"click", "tag42"}));
    EXPECT_EQ(surface_.PixelAt(35, 35), kBlue);
    // The limit is inclusive: at exactly 250 ms the pressed frame still shows, and one more
    // millisecond ends it.
    Advance(250);
    Frame();
    EXPECT_EQ(surface_.PixelAt(35, 35), kBlue);
    Advance(1);
    Frame();
    EXPECT_EQ(surface_.PixelAt(35, 35), kRed);
    ClickAt(35, 35);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ButtonTest, DisabledButtonIgnoresPressesAndRightPresses) {
    auto* b = MakeButton<Tqo_Button>();
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    b->OnRightClick = [&] { ++clicks; };
    b->SetEnabled(false);
    ClickAt(35, 35);
    ClickAt(35, 35, 1);
    EXPECT_EQ(clicks, 0);
    b->SetEnabled(true);
    // Both callbacks raise the same counter, so a total of 1 also shows that a right press does
    // not fire OnClick.
    ClickAt(35, 35, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HitTestIgnoresTransparentPixelsAndUsesThePressedFrame) {
    auto* b = MakeButton<Tqo_Button>();
    MoveTo(30, 35);  // the first, transparent column
    EXPECT_EQ(handler_.Hovered, &window_);
    MoveTo(33, 35);
    EXPECT_EQ(handler_.Hovered, b);
    b->State = 1;
    // State is set by hand here, so the press time must be current too, or the next frame could
    // take the pressed look as expired.
    b->PressTime = UiTick();
    MoveTo(31, 35);
    EXPECT_EQ(handler_.Hovered, &window_);
    Tqo_Button noPicture(&window_);
    noPicture.SetBounds(60, 60, 20, 10);
    noPicture.SetVisible(true);
    MoveTo(75, 75);
    EXPECT_EQ(handler_.Hovered, &window_);
}

TEST_F(ButtonTest, CaptionIsCentredOnEveryChangeOfPlaceOrText) {
    Tqo_Button b(nullptr);
    b.SetBounds(30, 100, 48, 20);
    // The glyph cell is 16 x 16, which gives 30 + (48 - 16) / 2 = 46 and 100 + (20 - 16) / 2 =
    // 102.
    b.SetCaption("中");
    EXPECT_EQ(b.TextOffsetX, 46);
    EXPECT_EQ(b.TextOffsetY, 102);
    b.SetBounds(-10, 0, 48, 20);
    EXPECT_EQ(b.Left, -10);
    EXPECT_EQ(b.TextOffsetX, 6);
    // A negative left is clamped to 0 here, while SetBounds above keeps -10.
    b.SetLeft(-4);
    EXPECT_EQ(b.Left, 0);
    EXPECT_EQ(b.TextOffsetX, 16);
    b.SetFontSize(2);  // stores the cell, does not re-centre
    EXPECT_EQ(b.CellHeight, 24);
    EXPECT_EQ(b.TextOffsetY, 2);
}

TEST_F(ButtonTest, ModalButtonHidesItsWindowWhenThePressedLookEnds) {
    auto* b = MakeButton<Tqo_ModalButton>();
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    ClickAt(35, 35);
    EXPECT_EQ(clicks, 1);
    // Emptying the queues straight after the press shows that the press itself queued no hide.
    handler_.ProcessQueues();
    EXPECT_TRUE(window_.Visible);
    Advance(251);
    Frame();
    EXPECT_EQ(handler_.HideQueue, (std::vector<Tqo_GrBasic*>{&window_}));
    handler_.ProcessQueues();
    EXPECT_FALSE(window_.Visible);
}

TEST_F(ButtonTest, CloseButtonReportsTheClickOnlyAfterQueueingItsWindowForHiding) {
    auto* b = MakeButton<Tqo_DoCloseButton>();
    int clicks = 0;
    bool hiddenFirst = false;
    b->OnClick = [&] {
        ++clicks;
        // Sampled inside the callback, because the order of queueing and reporting can't be told
        // afterwards.
        hiddenFirst = !handler_.HideQueue.empty();
    };
    ClickAt(35, 35);
    EXPECT_EQ(clicks, 0);
    Advance(251);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(hiddenFirst);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DragButtonClicksWithoutAMoveAndDropsAfterOne) {
    auto* d = MakeButton<Tqo_DragButton>();
    d->Tag = 3;
    std::vector<std::string> log;
    d->OnClick = [&](int32_t tag, int32_t x) { log.push_back("click" + std::to_string(tag) + "@" + std::to_string(x)); };
    d->OnDrop = [&](Tqo_GrBasic* sender, Tqo_Element* target) {
        log.push_back(std::string("drop") + (sender == d ? " self" : "") + (target == &window_ ? " on window" : ""));
    };
    ClickAt(35, 35);
    MoveTo(35, 35);
    // Outlasts the 250 ms pressed look left by the first click, so the next press counts.
    Advance(300);
    handler_.MouseDown(0, 0, 35, 35);
    handler_.MouseMove(0, 100, 80);
    // Half the button's size is taken off the mouse position: 100 - 20 / 2 = 90 and 80 - 10 / 2 =
    // 75.
    EXPECT_EQ(d->Left, 90);  // centred on the mouse, in the parent's coordinates
    EXPECT_EQ(d->Top, 75);
    Frame();
    handler_.MouseUp(0, 0, 100, 80);
    EXPECT_EQ(log, (std::vector<std::string>{"click3@35", "drop self on window"}));
}

TEST_F(ButtonTest, PictureSlotDragsOnlyWhenFilledAndDropsOnTheElementUnderIt) {
    auto* slot = MakeButton<Tqo_Image>();
    auto* target = MakeButton<Tqo_Button>(80, 60);
    std::vector<uint16_t> painted;
    test::ItemIconsTo draw([&](uint16_t icon, int32_t, int32_t) { painted.push_back(icon); });
    slot->Picture = 77;
    slot->SetEmpty(true);
    Tqo_GrBasic* dropped = nullptr;
    Tqo_Element* on = nullptr;
    slot->OnDrop = [&](Tqo_GrBasic* s, Tqo_Element* t) {
        dropped = s;
        on = t;
    };
    MoveTo(35, 35);
    EXPECT_TRUE(painted.empty());
    handler_.MouseDown(0, 0, 35, 35);
    EXPECT_FALSE(slot->Dragging);
    EXPECT_EQ(handler_.DragSource, nullptr);
    handler_.MouseUp(0, 0, 35, 35);

    slot->SetEmpty(false);
    MoveTo(35, 35);
    EXPECT_EQ(painted, (std::vector<uint16_t>{77}));
    handler_.MouseDown(0, 0, 35, 35);
    EXPECT_TRUE(slot->Dragging);
    EXPECT_EQ(handler_.DragSource, slot);
    EXPECT_TRUE(cursor_.Holding);
    MoveTo(35, 35);  // a dragged slot is never hovered
    EXPECT_EQ(handler_.Hovered, &window_);
    // The target starts at (90, 70), so this point lies 5 pixels into it each way, the same opaque
    // spot as (35, 35) on the first button.
    MoveTo(95, 75);
    handler_.MouseUp(0, 0, 95, 75);
    EXPECT_EQ(dropped, slot);
    EXPECT_EQ(on, target);
    EXPECT_EQ(handler_.DragSource, nullptr);
    EXPECT_FALSE(cursor_.Holding);
}

}  // namespace
}  // namespace qc
