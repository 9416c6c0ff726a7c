/*
 * Exercises the menu handler that owns the order of windows, the focus, the hover, the modal
 * window and the pop-up, and that routes mouse and keys to them. Requests to show, hide or free an
 * element go into queues that ProcessQueues works off at the end of a tick, so several tests check
 * the state both before and after that call. Small window and button classes record what reaches
 * them. Windows on the stack are taken out with RemoveForm before they go out of scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "base/errors.h"
#include "platform/files.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui_fixture.h"
#include "windows/mav_drillwugon.h"

namespace qc {
namespace {

using test::UiTest;

// A window that paints a solid background, hit-tests itself and counts its life.
class TestWindow : public Tqo_Form {
public:
    // The destructor adds one to the counter, so a test can tell one deletion from none or two.
    // The counter must outlive the window; null means no counting.
    explicit TestWindow(int* freed = nullptr, uint16_t colour = test::kGrey) : freed_(freed), colour_(colour) {}
    ~TestWindow() override {
        if (freed_ != nullptr) ++*freed_;
    }
    void Paint() override {
        const TPoint p = ScreenPos();
        FillUiRect({p.X, p.Y, p.X + Width, p.Y + Height}, colour_);
    }
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void SetVisible(bool flag) override {
        // Read before the base call, so it tells whether the focus was already there when the
        // window was about to appear. Focus given afterwards leaves it false, and so does hiding.
        focusedWhenShown = flag && Focused;
        Tqo_Form::SetVisible(flag);
    }

    bool focusedWhenShown = false;

private:
    int* freed_;
    uint16_t colour_;
};

// A dialog that reacts to being replaced as the question dialogs do.
class TestDialog : public TestWindow {
public:
    explicit TestDialog(ModalReplace r) : replace_(r) {}
    // Tells the handler what to do with this dialog when another window becomes modal; a cancel
    // then shows up in the counter.
    ModalReplace OnModalReplaced() const override { return replace_; }
    void CancelModal() override { ++cancelled; }
    int cancelled = 0;

private:
    ModalReplace replace_;
};

class HintProbe : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    // Counts instead of drawing, so the number rises by one for each frame in which the hint is
    // due.
    void DrawHint() override { ++hints; }
    int hints = 0;
};

using MenuHandlerTest = UiTest;

TEST_F(MenuHandlerTest, RegistersAWindowOnceAndFreesItOnceAtTheEndOfTheTick) {
    int freed = 0;
    auto* w = new TestWindow(&freed);
    handler_.AddForm(w);
    handler_.AddForm(w);
    EXPECT_EQ(handler_.WindowCount, 1);
    handler_.FreeLater(w);
    // A repeated request must not lead to a second deletion; the second ProcessQueues below shows
    // that the queue was emptied as well.
    handler_.FreeLater(w);
    EXPECT_EQ(freed, 0);
    handler_.ProcessQueues();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(handler_.WindowCount, 0);
    handler_.ProcessQueues();
    EXPECT_EQ(freed, 1);
}

TEST_F(MenuHandlerTest, AWindowFreedFromItsOwnButtonLivesUntilTheQueuesRun) {
    int freed = 0;
    TestWindow* w = new TestWindow(&freed);
    TestWindow* global = w;
    // Ties the variable to the window's life: it is set to null when the window is destroyed,
    // while the plain pointer w keeps its old value.
    w->BindGlobal(global);
    w->SetBounds(10, 10, 60, 40);
    auto* close = new Tqo_Button(w);
    close->SetBounds(5, 5, 20, 10);
    close->Picture = Pic("btn001");
    close->OnClick = [&] {
        handler_.FreeLater(global);
        handler_.FreeLater(global);  // a second request changes nothing
        EXPECT_EQ(freed, 0);         // still alive inside its own handler
        EXPECT_EQ(close->State, 1);
    };
    handler_.AddForm(w);
    handler_.SetFormVisible(w, true);
    // The button covers x 15 to 35 and y 15 to 25 on the screen, its own offset added to the
    // window's.
    ClickAt(20, 20);
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(handler_.Focused, close);
    handler_.ProcessQueues();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(global, nullptr);
    EXPECT_EQ(handler_.Focused, nullptr);
    Frame();  // nothing refers to the freed window any more
}

TEST_F(MenuHandlerTest, CloseAndFreeLaterReleasesModalityAndClearsTheSlotAtOnce) {
    int freed = 0;
    TestWindow* slot = new TestWindow(&freed);
    // A second copy of the pointer, because CloseAndFreeLater takes the slot by reference and sets
    // it to null.
    TestWindow* const window = slot;
    handler_.AddForm(window);
    handler_.SetFormVisible(window, true);
    handler_.SetModal(true, window);
    handler_.ShowLater(window);
    // The slot and the modal state are cleared at once, but the object lives until the queues run.
    // The show requested just before must not get in the way of the freeing.
    CloseAndFreeLater(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(handler_.ModalFlag);
    EXPECT_EQ(freed, 0);
    CloseAndFreeLater(slot);  // nothing left to close
    handler_.ProcessQueues();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(handler_.WindowCount, 0);
}

TEST_F(MenuHandlerTest, DestroyingAnElementDirectlyClearsEverySlot) {
    auto w = std::make_unique<TestWindow>();
    w->SetBounds(0, 0, 50, 50);
    auto* b = new Tqo_Button(w.get());
    handler_.AddForm(w.get());
    handler_.SetFormVisible(w.get(), true);
    MoveTo(10, 10);
    handler_.SetFocus(b);
    handler_.DragSource = b;
    handler_.ShowLater(b);
    handler_.HideLater(w.get());
    handler_.SetModal(true, w.get());
    // Deletes the window outside the free queue, and its button with it. Both sit in several
    // handler slots and in the show and hide queues, so each of these must drop its pointer now;
    // the queue run and the frame at the end would use a stale one.
    w.reset();
    EXPECT_EQ(handler_.WindowCount, 0);
    EXPECT_EQ(handler_.Focused, nullptr);
    EXPECT_EQ(handler_.Hovered, nullptr);
    EXPECT_EQ(handler_.DragSource, nullptr);
    EXPECT_EQ(handler_.ModalWindow, nullptr);
    EXPECT_FALSE(handler_.ModalFlag);
    EXPECT_TRUE(handler_.ShowQueue.empty());
    EXPECT_TRUE(handler_.HideQueue.empty());
    handler_.ProcessQueues();
    Frame();
}

TEST_F(MenuHandlerTest, QueuesRunHideThenShowThenFreeAndAShownElementIsFocusedFirst) {
    TestWindow a;
    TestWindow b;
    handler_.AddForm(&a);
    handler_.AddForm(&b);
    handler_.SetFormVisible(&a, true);
    // Hides are worked off before shows, so an element in both queues ends up visible. Showing
    // first would leave it hidden.
    handler_.HideLater(&a);
    handler_.ShowLater(&a);
    handler_.ShowLater(&a);
    handler_.ProcessQueues();
    EXPECT_TRUE(a.Visible);
    EXPECT_TRUE(a.Focused);
    EXPECT_TRUE(a.focusedWhenShown);
    EXPECT_EQ(handler_.Focused, &a);
    EXPECT_EQ(handler_.Windows.Items(handler_.Windows.Count() - 1), &a);  // brought to the top
    // Cancelling with nothing queued has no effect on a later request; the cancel after ShowLater
    // is the one that counts.
    handler_.CancelShow(&b);
    handler_.ShowLater(&b);
    handler_.CancelShow(&b);
    handler_.HideLater(&a);
    handler_.CancelHide(&a);
    handler_.ProcessQueues();
    EXPECT_FALSE(b.Visible);
    EXPECT_TRUE(a.Visible);
    handler_.RemoveForm(&a);
    handler_.RemoveForm(&b);
}

TEST_F(MenuHandlerTest, FocusRules) {
    TestWindow a;
    TestWindow b;
    a.SetBounds(0, 0, 50, 50);
    b.SetBounds(100, 0, 50, 50);
    auto* inA = new Tqo_Button(&a);
    auto* deep = new Tqo_Button(inA);
    handler_.AddForm(&a);
    handler_.AddForm(&b);

    // SetFocus on an element of a hidden window shows the window and brings it to the top.
    EXPECT_EQ(handler_.SetFocus(inA), nullptr);
    EXPECT_TRUE(a.Visible);
    EXPECT_EQ(handler_.Windows.Items(handler_.Windows.Count() - 1), &a);
    EXPECT_TRUE(inA->Focused);

    // FocusHovered brings the hovered element's window to the top without showing it.
    handler_.Hovered = &b;
    handler_.FocusHovered();
    EXPECT_EQ(handler_.Windows.Items(handler_.Windows.Count() - 1), &b);
    EXPECT_FALSE(b.Visible);
    EXPECT_FALSE(inA->Focused);
    EXPECT_EQ(handler_.Focused, &b);

    // Hiding the window of the focused element forgets it; only direct children lose the flag.
    handler_.SetFocus(inA);
    deep->Focused = true;
    handler_.SetFormVisible(&a, true);
    // Set by hand, since SetFocus marked the button and not its window; hiding has to clear the
    // window's own flag too.
    a.Focused = true;
    handler_.Hovered = &a;
    handler_.SetFormVisible(&a, false);
    EXPECT_EQ(handler_.Focused, nullptr);
    EXPECT_FALSE(a.Focused);
    EXPECT_FALSE(inA->Focused);
    EXPECT_EQ(handler_.Hovered, nullptr);

    // A focus outside every window is kept without its flag.
    Tqo_Button loose(nullptr);
    handler_.SetFocus(&loose);
    EXPECT_EQ(handler_.Focused, &loose);
    EXPECT_FALSE(loose.Focused);
    // Makes the handler let go of the button, which lives on the stack of this test.
    handler_.SetFocus(nullptr);
    handler_.ResetState();
    handler_.RemoveForm(&a);
    handler_.RemoveForm(&b);
}

TEST_F(MenuHandlerTest, ANewModalWindowCancelsTheQuestionItReplaces) {
    struct Case {
        ModalReplace replace;
        bool hidden;
        int cancelled;
    };
    for (const Case c : {Case{ModalReplace::Hide, true, 0}, Case{ModalReplace::HideAndCancel, true, 1},
                         Case{ModalReplace::CancelOnly, false, 1}, Case{ModalReplace::Nothing, false, 0}}) {
        TestDialog question(c.replace);
        TestWindow next;
        handler_.AddForm(&question);
        handler_.AddForm(&next);
        handler_.SetModal(true, &question);
        // Replacing the modal window asks the old one through OnModalReplaced. Its answer decides
        // two separate things, whether it is hidden and whether CancelModal is called, and the
        // four cases cover each combination.
        handler_.SetModal(true, &next);
        EXPECT_EQ(handler_.ModalWindow, &next);
        EXPECT_EQ(question.cancelled, c.cancelled);
        // The hide is merely queued at this point, so the queue is checked and not Visible.
        // ProcessQueues below empties it before the dialog goes out of scope.
        EXPECT_EQ(!handler_.HideQueue.empty(), c.hidden);
        handler_.SetModal(false, &next);
        EXPECT_FALSE(handler_.ModalFlag);
        EXPECT_EQ(handler_.ModalWindow, nullptr);
        handler_.ProcessQueues();
        handler_.RemoveForm(&question);
        handler_.RemoveForm(&next);
    }
}

TEST_F(MenuHandlerTest, AModalChangeClosesThePracticeWindowOnlyWhenTheQuestionMatches) {
    TMav_DrillWugon practice;
    ScopedGlobal<TMav_DrillWugon*> drill(Mav_DrillWugon(), &practice);
    struct Question : PendingQuestionLinks {
        bool matches = false;
        bool QuestionMatchesPendingCommand() override { return matches; }
    } question;
    ScopedLinks<PendingQuestionLinks> check(PendingQuestionSlot(), question);
    bool& matches = question.matches;
    TestWindow w;
    // Both kinds of change ask the question: switching modality on with no match leaves the
    // practice window open, and switching it off with a match closes it.
    handler_.SetModal(true, &w);
    EXPECT_FALSE(practice.Closed);
    matches = true;
    handler_.SetModal(false, nullptr);
    EXPECT_TRUE(practice.Closed);
}

TEST_F(MenuHandlerTest, HintOnlyAfterTheMouseRestsAndNeverOverAPopupOrWithAHeldItem) {
    TestWindow w;
    w.SetBounds(0, 0, 100, 100);
    auto* b = new HintProbe(&w);
    b->SetBounds(10, 10, 20, 10);
    b->Picture = Pic("btn001");
    b->ShowHint = true;
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);
    MoveTo(15, 15);
    EXPECT_EQ(b->hints, 0);
    Advance(400);
    Frame();
    EXPECT_EQ(b->hints, 0);
    // The wait must exceed 400 ms: nothing is drawn at exactly 400, and the hint comes at 401.
    Advance(1);
    Frame();
    EXPECT_EQ(b->hints, 1);
    cursor_.Holding = true;
    Frame();
    EXPECT_EQ(b->hints, 1);
    cursor_.Holding = false;
    TestWindow pop;
    // The pointer alone suppresses the hint; this window is neither registered nor shown. It is
    // reset below before the mouse moves on.
    handler_.Popup = &pop;
    Frame();
    EXPECT_EQ(b->hints, 1);
    handler_.Popup = nullptr;
    MoveTo(16, 15);  // a move restarts the wait
    EXPECT_EQ(b->hints, 1);
    handler_.RemoveForm(&w);
}

TEST_F(MenuHandlerTest, MouseEnterAndLeaveFollowTheHoverUnlessTheButtonIsHeld) {
    TestWindow w;
    w.SetBounds(0, 0, 100, 100);
    auto* b = new Tqo_Button(&w);
    b->SetBounds(10, 10, 20, 10);
    b->Picture = Pic("btn001");
    std::vector<std::string> log;
    b->OnMouseEnter = [&] { log.push_back("enter"); };
    b->OnMouseLeave = [&] { log.push_back("leave"); };
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);
    MoveTo(15, 15);
    Frame();  // the hover of the previous frame is announced at the next one
    MoveTo(60, 60);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
    handler_.RemoveForm(&w);
}

// A failing leave or enter notification is dropped: the other one still comes, and the
// hover is handed over, so the failure is not repeated at the next frame.
TEST_F(MenuHandlerTest, AFailingHoverNotificationIsDroppedAndTheHoverMovesOn) {
    TestWindow w;
    w.SetBounds(0, 0, 100, 100);
    auto* first = new Tqo_Button(&w);
    first->SetBounds(10, 10, 20, 10);
    first->Picture = Pic("btn001");
    auto* second = new Tqo_Button(&w);
    second->SetBounds(50, 50, 20, 10);
    second->Picture = Pic("btn001");
    std::vector<std::string> log;
    first->OnMouseEnter = [&] { log.push_back("enter first"); };
    first->OnMouseLeave = [&] {
        log.push_back("leave first");
        throw RangeError();
    };
    second->OnMouseEnter = [&] {
        log.push_back("enter second");
        throw RangeError();
    };
    second->OnMouseLeave = [&] { log.push_back("leave second"); };
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);
    MoveTo(15, 15);
    Frame();
    MoveTo(55, 55);
    // One frame carries both notices, the leave of the first button and the enter of the second,
    // and both throw. Neither error may leave the frame or keep the other notice from being sent.
    EXPECT_NO_THROW(Frame());
    // The hand-over has to happen in spite of the errors, or the next frame would see the same
    // change and log the same pair again.
    EXPECT_EQ(handler_.PrevHovered, second);
    Frame();  // nothing changed: nothing is announced again
    MoveTo(90, 90);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "leave first", "enter second", "leave second"}));
    handler_.RemoveForm(&w);
}

TEST_F(MenuHandlerTest, PopupStaysOpenForItsChildrenAndClosesOnAnyOtherPressWhichRoutesOn) {
    TestWindow base;
    base.SetBounds(0, 0, 200, 150);
    Tqo_PopForm pop;
    pop.SetBounds(50, 50, 60, 40);
    auto* item = new Tqo_Button(&pop);
    item->SetBounds(5, 5, 20, 10);
    item->Picture = Pic("btn001");
    int picked = 0;
    item->OnClick = [&] { ++picked; };
    auto* under = new Tqo_Button(&base);
    under->SetBounds(140, 110, 20, 10);
    under->Picture = Pic("btn001");
    int underClicks = 0;
    under->OnClick = [&] { ++underClicks; };
    handler_.AddForm(&base);
    handler_.AddForm(&pop);
    handler_.SetFormVisible(&base, true);
    // The form keeps its place at Left 50 and becomes visible when the queues run, not in this
    // call.
    pop.Popup(0, 0);  // no move with a zero coordinate
    EXPECT_EQ(pop.Left, 50);
    handler_.ProcessQueues();
    EXPECT_TRUE(pop.Visible);
    // Hits the item, which covers x 55 to 75 and y 55 to 65. A press inside the pop-up reaches its
    // child and leaves the pop-up open.
    ClickAt(60, 60);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(handler_.Popup, &pop);
    ClickAt(150, 115);  // elsewhere: the pop-up closes and the press goes on
    EXPECT_EQ(handler_.Popup, nullptr);
    EXPECT_FALSE(pop.Visible);
    EXPECT_EQ(underClicks, 1);
    // A negative coordinate is raised to 0, while the 30 is taken as it is.
    pop.Popup(-20, 30);
    EXPECT_EQ(pop.Left, 0);
    EXPECT_EQ(pop.Top, 30);
    handler_.RemoveForm(&base);
    handler_.RemoveForm(&pop);
}

TEST_F(MenuHandlerTest, APopupOpenedAgainIsHiddenAndComesBackThroughTheShowQueue) {
    TestWindow pop;
    pop.SetBounds(50, 50, 60, 40);
    auto* item = new Tqo_Button(&pop);
    item->SetBounds(5, 5, 20, 10);
    handler_.AddForm(&pop);
    handler_.SetPopup(&pop);
    handler_.ProcessQueues();
    ASSERT_TRUE(pop.Visible);
    // Puts the focus inside the pop-up, so that the hiding below has a flag to clear on a child.
    handler_.SetFocus(item);
    ASSERT_TRUE(item->Focused);
    // Opening the open pop-up again hides it at once (clearing focus below it) ...
    handler_.SetPopup(&pop);
    EXPECT_FALSE(pop.Visible);
    EXPECT_FALSE(item->Visible);
    EXPECT_FALSE(item->Focused);
    // ... and the end of the tick shows it again, focused before it becomes visible.
    handler_.ProcessQueues();
    EXPECT_TRUE(pop.Visible);
    EXPECT_TRUE(item->Visible);
    EXPECT_EQ(handler_.Focused, &pop);
    EXPECT_TRUE(pop.focusedWhenShown);
    EXPECT_EQ(handler_.Popup, &pop);
    handler_.RemoveForm(&pop);
}

TEST_F(MenuHandlerTest, RightPressWhileTheLeftIsHeldIsIgnoredWithItsRelease) {
    TestWindow w;
    w.SetBounds(0, 0, 60, 60);
    auto* b = new Tqo_Button(&w);
    b->SetBounds(5, 5, 20, 10);
    b->Picture = Pic("btn001");
    int right = 0;
    b->OnRightClick = [&] { ++right; };
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);
    MoveTo(10, 10);
    handler_.MouseDown(0, 0, 10, 10);
    // Button 0 is the left one and 1 the right one. The second press is dropped while the first is
    // held, and its release must be dropped too, so that it does not disturb the left button's
    // state.
    handler_.MouseDown(1, 0, 10, 10);
    handler_.MouseUp(1, 0, 10, 10);
    EXPECT_EQ(right, 0);
    handler_.MouseUp(0, 0, 10, 10);
    EXPECT_EQ(handler_.ButtonState, 0);
    // The same press now counts, and the click fires on the press itself, before any release.
    handler_.MouseDown(1, 0, 10, 10);
    EXPECT_EQ(right, 1);
    handler_.MouseUp(1, 0, 10, 10);
    handler_.RemoveForm(&w);
}

// Records the keys and double clicks it receives.
class KeyProbe : public Tqo_Editor {
public:
    using Tqo_Editor::Tqo_Editor;
    void KeyDown(uint16_t& key, uint32_t shift) override { log += "down" + std::to_string(key) + " "; }
    void KeyUp(uint16_t& key, uint32_t shift) override { log += "up" + std::to_string(key) + " "; }
    void DblClick() override { log += "dbl "; }
    std::string log;
};

TEST_F(MenuHandlerTest, KeysAndDoubleClicksGoToTheFocusedElementOrOnlyInsideTheModalWindow) {
    TestWindow a;
    a.SetBounds(0, 0, 60, 60);
    auto* field = new KeyProbe(&a);
    field->SetBounds(5, 5, 40, 20);
    TestWindow dialog;
    dialog.SetBounds(100, 0, 60, 60);
    handler_.AddForm(&a);
    handler_.AddForm(&dialog);
    handler_.SetFormVisible(&a, true);
    handler_.SetFormVisible(&dialog, true);
    ClickAt(10, 10);
    ASSERT_EQ(handler_.Focused, field);
    Key(65);
    uint16_t up = 66;
    handler_.KeyUp(up, 0);
    handler_.DblClick();
    EXPECT_EQ(field->log, "down65 up66 dbl ");
    field->log.clear();
    // The field keeps the focus, but it lies outside the modal window, so keys are held back from
    // it as well.
    handler_.SetModal(true, &dialog);
    Key(65);
    handler_.KeyUp(up, 0);
    handler_.DblClick();  // hovered is the field, outside the modal window
    EXPECT_EQ(field->log, "");
    // The same field is now inside the modal window, so the key and the double click reach it
    // again.
    handler_.SetModal(true, &a);
    Key(67);
    handler_.DblClick();
    EXPECT_EQ(field->log, "down67 dbl ");
    handler_.SetModal(false, nullptr);
    handler_.RemoveForm(&a);
    handler_.RemoveForm(&dialog);
}

TEST_F(MenuHandlerTest, FindServerLabel) {
    // A line is split at its stars: the text before the first is the label and the next part is
    // the key looked up. Lines end in CR LF. The last line has an empty label and the third has no
    // star at all.
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "server.ini",
                                             "East*10.0.0.1*6000\r\nWest*10.0.0.2\r\nNoStar\r\n*10.0.0.9*"));
    ByteString label = "old";
    handler_.FindServerLabel("10.0.0.2", label);
    EXPECT_EQ(label, "West");
    handler_.FindServerLabel("10.0.0.1", label);
    EXPECT_EQ(label, "East");
    // A match with an empty label still counts as found, so "East" from the call before is
    // overwritten with nothing.
    handler_.FindServerLabel("10.0.0.9", label);
    EXPECT_EQ(label, "");
    label = "x";
    handler_.FindServerLabel("NoStar", label);  // a line without "*" is all key
    EXPECT_EQ(label, "");
    // Without a match the caller's text is left alone, which is how it differs from an empty
    // label.
    label = "kept";
    handler_.FindServerLabel("192.0.2.1", label);
    EXPECT_EQ(label, "kept");
    ASSERT_TRUE(platform::RemoveFile(dir_.path() / "server.ini"));
    // A file that cannot be read raises an error, where a key that is not found stays silent.
    EXPECT_THROW(handler_.FindServerLabel("10.0.0.1", label), ReadError);
}

}  // namespace
}  // namespace qc
