// The common dialogs as windows of the framework: shown through the menu handler, drawn
// into the frame, answered by clicks and keys as a player would, and replacing each other
// as modal windows.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "dialog_screen.h"
#include "base/globals.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_messageform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "support/game_tick_scope.h"

namespace qc::test {
namespace {

// Screen points inside the buttons (window at 300, 200; client origin 308, 208).
constexpr int32_t kBoxButtonX = 308 + 64 + 10, kBoxButtonY = 208 + 98 + 5;
constexpr int32_t kAskOkX = 308 + 30 + 10, kAskCancelX = 308 + 112 + 10, kAskButtonY = 208 + 89 + 5;
constexpr int32_t kPromptOkX = 308 + 30 + 10, kPromptCancelX = 308 + 112 + 10, kPromptButtonY = 208 + 149 + 5;

class DialogTest : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        clock_.SetMs(100000);
        SetElapsedStart();
        for (Tqo_GrBasic* w : {static_cast<Tqo_GrBasic*>(&box_), static_cast<Tqo_GrBasic*>(&question_),
                               static_cast<Tqo_GrBasic*>(&prompt_)})
            screen_.handler_.AddForm(w);
    }
    // The end of a tick: the queues are worked off.
    void EndTick() { screen_.handler_.ProcessQueues(); }
    void Advance(uint32_t ms) { clock_.AdvanceMs(ms); }
    void Type(const ByteString& text) {
        for (char c : text) screen_.handler_.KeyPress(static_cast<uint8_t>(c));
    }
    void Enter() {
        uint16_t key = platform::VK_RETURN;
        screen_.handler_.KeyDown(key, 0);
    }
    Tqo_MenuHandler& H() { return screen_.handler_; }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    Tqo_MessageForm box_;
    Tqo_OKCancelForm question_;
    Tqo_TextInputForm prompt_;
    // The menu handler's replacement rule cancels the main prompt only: this one.
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
};

TEST_F(DialogTest, MessageBoxIsDrawnAndItsButtonClosesItOnceAfterThePressedLook) {
    int closed = 0;
    box_.ShowMessageBoxThen("A?", [&] { ++closed; });
    EXPECT_TRUE(H().ModalFlag);
    EXPECT_EQ(H().ModalWindow, &box_);
    EXPECT_FALSE(box_.Visible);  // shown at the end of the tick
    EndTick();
    ASSERT_TRUE(box_.Visible);
    EXPECT_TRUE(box_.CloseButton->Visible);
    EXPECT_EQ(box_.Caption, "A?");
    EXPECT_EQ(box_.TextLeft, 18 + 4 * 18);

    screen_.Frame();
    const platform::Surface& s = screen_.surface_;
    EXPECT_EQ(s.PixelAt(300, 200), kDialogBack);
    EXPECT_EQ(s.PixelAt(495, 343), kDialogBack);
    EXPECT_EQ(s.PixelAt(496, 344), kSurfaceBg);
    EXPECT_EQ(s.PixelAt(372, 306), kRed);  // the button's normal frame
    EXPECT_EQ(s.PixelAt(419, 325), kRed);
    // The text in 0x0841 at (Left + 90, Top + 24).
    EXPECT_GT(screen_.CountColour({390, 224, 406, 242}, 0x0841), 0);
    EXPECT_EQ(screen_.CountColour({300, 200, 390, 344}, 0x0841), 0);

    screen_.ClickAt(kBoxButtonX, kBoxButtonY);
    EXPECT_EQ(box_.CloseButton->State, 1);
    EXPECT_EQ(closed, 0);  // the button reports only when its pressed look ends
    screen_.Frame();
    EXPECT_EQ(s.PixelAt(372, 306), kBlue);
    Advance(250);
    screen_.Frame();
    EXPECT_EQ(closed, 0);
    Advance(1);
    screen_.Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(box_.Visible);
    EXPECT_FALSE(H().ModalFlag);
    EXPECT_EQ(H().Focused, nullptr);
    EndTick();
    Advance(1000);
    screen_.Frame();
    box_.Close();  // closing again runs nothing more
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(box_.ShownCount, 1);
}

TEST_F(DialogTest, MessageBoxShownAgainFromItsCallbackStaysUp) {
    std::vector<int> closes;
    box_.ShowMessageBoxThen("A", [&] {
        closes.push_back(1);
        box_.ShowMessageBoxThen("?", [&] { closes.push_back(2); });
    });
    EndTick();
    screen_.Frame();
    screen_.ClickAt(kBoxButtonX, kBoxButtonY);
    Advance(300);
    screen_.Frame();
    EXPECT_EQ(closes, (std::vector<int>{1}));
    EndTick();  // the button's hide and the new show: the show wins
    EXPECT_TRUE(box_.Visible);
    EXPECT_EQ(box_.Caption, "?");
    EXPECT_EQ(H().ModalWindow, &box_);
    box_.Close();
    EXPECT_EQ(closes, (std::vector<int>{1, 2}));
}

TEST_F(DialogTest, WithoutAMenuHandlerTheBoxShowsAndClosesAtOnce) {
    ScopedGlobal<Tqo_MenuHandler*> none{MenuHandler(), nullptr};
    Tqo_MessageForm box;
    int closed = 0;
    box.ShowMessageBoxThen("A", [&] { ++closed; });
    EXPECT_TRUE(box.Visible);
    EXPECT_EQ(box.ShownCount, 1);
    box.Close();
    EXPECT_FALSE(box.Visible);
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogTest, TextPositionCentresShortTexts) {
    EXPECT_EQ(DialogTextLeft("", 18), 98);
    EXPECT_EQ(DialogTextLeft("A", 18), 94);
    EXPECT_EQ(DialogTextLeft(ByteString(19, 'A'), 18), 22);
    EXPECT_EQ(DialogTextLeft(ByteString(20, 'A'), 18), 18);
    EXPECT_EQ(DialogTextLeft(ByteString(300, 'A'), 50), 50);
}

TEST_F(DialogTest, QuestionAnswersAtThePressAndHides250msLater) {
    std::vector<std::pair<bool, int32_t>> answers;
    question_.AskOkCancel(7, "A", [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    EXPECT_TRUE(question_.Visible);
    EXPECT_EQ(H().ModalWindow, &question_);
    screen_.Frame();
    EXPECT_EQ(screen_.surface_.PixelAt(300, 200), kDialogBack);
    EXPECT_EQ(screen_.surface_.PixelAt(338, 297), kRed);
    EXPECT_EQ(screen_.surface_.PixelAt(420, 297), kRed);

    screen_.ClickAt(kAskOkX, kAskButtonY);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 7}}));
    EXPECT_FALSE(H().ModalFlag);
    Advance(251);
    screen_.Frame();
    EXPECT_TRUE(question_.Visible);
    EndTick();
    EXPECT_FALSE(question_.Visible);

    // Cancel of a text question passes no tag text.
    std::vector<std::pair<bool, ByteString>> textAnswers;
    question_.AskOkCancelText("tag", "?", [&](bool ok, const ByteString& t) { textAnswers.emplace_back(ok, t); });
    screen_.ClickAt(kAskCancelX, kAskButtonY);
    question_.AskOkCancelText("tag", "?", [&](bool ok, const ByteString& t) { textAnswers.emplace_back(ok, t); });
    screen_.ClickAt(kAskOkX, kAskButtonY);
    EXPECT_EQ(textAnswers, (std::vector<std::pair<bool, ByteString>>{{false, ""}, {true, "tag"}}));
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DialogTest, APressDuringThePressedLookDoesNotAnswerTheQuestionAgain) {
    std::vector<std::pair<bool, int32_t>> answers;
    question_.AskOkCancel(5, "A", [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    screen_.ClickAt(kAskOkX, kAskButtonY);
    Advance(100);  // still up: the hide waits for the pressed look
    EXPECT_TRUE(question_.Visible);
    screen_.ClickAt(kAskCancelX, kAskButtonY);
    screen_.ClickAt(kAskOkX, kAskButtonY);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 5}}));

    TMav_OKCancelForm ask;
    screen_.handler_.AddForm(&ask);
    int calls = 0;
    ask.AskWithCountdown(9, "B", 30, [&](bool, int32_t) { ++calls; });
    ask.Ok();
    ask.Cancel();
    EXPECT_EQ(calls, 1);
}

TEST_F(DialogTest, AskingAgainBeforeTheHideKeepsTheQuestionUp) {
    question_.AskOkCancel(1, "A", nullptr);  // no answer procedure: the press still closes
    screen_.ClickAt(kAskOkX, kAskButtonY);
    Advance(300);
    screen_.Frame();  // the pressed look ends: the hide is queued
    int got = 0;
    question_.AskOkCancel(2, "A", [&](bool, int32_t tag) { got = tag; });
    EndTick();
    EXPECT_TRUE(question_.Visible);
    EXPECT_EQ(question_.OkButton->State, 0);
    screen_.ClickAt(kAskCancelX, kAskButtonY);
    EXPECT_EQ(got, 2);
}

TEST_F(DialogTest, ShownAgainWhileUpEachDialogStaysUpAndModal) {
    std::vector<std::pair<bool, int32_t>> answers;
    question_.AskOkCancel(1, "A", [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    question_.AskOkCancel(2, "A", [&](bool ok, int32_t tag) { answers.emplace_back(ok + 10, tag); });
    EndTick();
    EXPECT_TRUE(question_.Visible);
    EXPECT_EQ(H().ModalWindow, &question_);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{false, 1}}));

    std::vector<int32_t> numbers;
    prompt_.PromptNumber("A", 0, [&](bool, int32_t n) { numbers.push_back(n); });
    prompt_.PromptText("A", nullptr);
    EndTick();
    EXPECT_TRUE(prompt_.Visible);
    EXPECT_EQ(H().ModalWindow, &prompt_);
    EXPECT_EQ(numbers, std::vector<int32_t>{-1});

    int closed = 0;
    box_.ShowMessageBoxThen("A", [&] { closed += 1; });
    box_.ShowMessageBoxThen("?", [&] { closed += 10; });
    EndTick();
    EXPECT_TRUE(box_.Visible);
    EXPECT_EQ(H().ModalWindow, &box_);
    box_.Close();
    EXPECT_EQ(closed, 10);
}

TEST_F(DialogTest, OkInsideAMiniGameAnswersNoAndTellsThePlayer) {
    Tqo_SceneCtrl scene;
    scene.SceneMode = 3;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    Tqo_NoteForm notes;
    ScopedGlobal<Tqo_NoteForm*> noteScope{NoteForm(), &notes};
    std::vector<bool> answers;
    question_.AskOkCancel(3, "A", [&](bool ok, int32_t) { answers.push_back(ok); });
    screen_.ClickAt(kAskOkX, kAskButtonY);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_EQ(notes.Notes.size(), 1u);
    EXPECT_EQ(notes.Notes[0].text, "请先离开小游戏");
}

TEST_F(DialogTest, ModalReplacementHidesTheBoxAndCancelsTheQuestion) {
    int closed = 0;
    box_.ShowMessageBoxThen("A", [&] { ++closed; });
    EndTick();
    std::vector<std::pair<bool, int32_t>> answers;
    question_.AskOkCancel(9, "?", [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    EXPECT_EQ(H().ModalWindow, &question_);
    EndTick();
    EXPECT_FALSE(box_.Visible);
    EXPECT_EQ(closed, 0);  // replaced, not closed

    int prompted = 0;
    prompt_.PromptText("A", [&](bool, const ByteString&) { ++prompted; });
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{false, 9}}));
    EXPECT_EQ(H().ModalWindow, &prompt_);
    EndTick();
    EXPECT_FALSE(question_.Visible);
    EXPECT_TRUE(prompt_.Visible);

    // The prompt replaced by the box answers as cancelled too.
    box_.ShowMessageBox("?");
    EXPECT_EQ(prompted, 1);
    EXPECT_EQ(H().ModalWindow, &box_);
}

// The box that ends the game is not replaced: a question opened after it (a map event,
// a record already received) comes up without modality and behind it, a later message
// is not shown over it, and its button still ends the game.
TEST_F(DialogTest, TheBoxThatEndsTheGameStaysModalAndInFrontOfWhatOpensAfterIt) {
    int ended = 0, closedOther = 0;
    box_.ShowGameEndingBox("A", [&] { ++ended; });
    EndTick();
    std::vector<std::pair<bool, int32_t>> answers;
    question_.AskOkCancel(9, "?", [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    EndTick();
    EXPECT_EQ(H().ModalWindow, &box_);
    EXPECT_TRUE(box_.Visible);
    EXPECT_TRUE(answers.empty());
    box_.ShowMessageBoxThen("?", [&] { ++closedOther; });
    EXPECT_EQ(box_.Caption, "A");
    H().SetModal(false, &question_);  // the question's own release takes nothing from the box
    EXPECT_EQ(H().ModalWindow, &box_);

    screen_.Frame();  // drawn last, so its button is what a click there meets
    screen_.ClickAt(kBoxButtonX, kBoxButtonY);
    Advance(251);
    screen_.Frame();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(closedOther, 0);
    EXPECT_FALSE(box_.EndsGame());
    // Closed, it is an ordinary box again.
    box_.ShowMessageBoxThen("B", nullptr);
    EXPECT_EQ(box_.Caption, "B");
}

TEST_F(DialogTest, NumberPromptKeepsToItsMaximumAndEnterPressesOk) {
    std::vector<std::pair<bool, int32_t>> answers;
    auto record = [&](bool ok, int32_t n) { answers.emplace_back(ok, n); };
    prompt_.PromptNumber("A", 500, record);
    EXPECT_EQ(H().Focused, prompt_.TextEditor);
    EXPECT_FALSE(prompt_.PasswordEditor->Visible);
    screen_.Frame();
    EXPECT_EQ(screen_.surface_.PixelAt(300, 200), kDialogBack);
    EXPECT_EQ(screen_.surface_.PixelAt(338, 357), kRed);
    Type("9x99");
    EXPECT_EQ(prompt_.TextEditor->Text, "500");
    Enter();
    EXPECT_EQ(prompt_.OkButton->State, 1);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 500}}));

    // Empty, then cancelled: both are -1.
    prompt_.PromptNumber("A", 0, record);
    EXPECT_TRUE(prompt_.TextEditor->Text.empty());
    Enter();
    prompt_.PromptNumber("A", 0, record);
    Type("123456");
    screen_.ClickAt(kPromptCancelX, kPromptButtonY);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 500}, {true, -1}, {false, -1}}));
}

TEST_F(DialogTest, TextPromptAnswersTheTypedTextOrThePassword) {
    std::vector<std::pair<bool, ByteString>> answers;
    auto record = [&](bool ok, const ByteString& t) { answers.emplace_back(ok, t); };
    prompt_.PromptNumber("A", 5, [](bool, int32_t) {});
    prompt_.Cancel();
    prompt_.PromptText("A", record);
    EXPECT_EQ(prompt_.TextEditor->Numeric, 0);
    Type("ab1");
    screen_.ClickAt(kPromptOkX, kPromptButtonY);
    // The password use: the caller swaps the editors after the prompt call.
    prompt_.PromptText("A", record);
    H().SetFocus(prompt_.PasswordEditor);  // focusing shows the whole window: swap after it
    prompt_.TextEditor->SetVisible(false);
    prompt_.PasswordEditor->SetVisible(true);
    Type("pw");
    Enter();
    prompt_.PromptText("A", record);
    screen_.ClickAt(kPromptCancelX, kPromptButtonY);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, ByteString>>{{true, "ab1"}, {true, "pw"}, {false, ""}}));
    EXPECT_TRUE(prompt_.TextEditor->Visible);  // shown again by the next prompt's focus
}

TEST_F(DialogTest, CountdownPressesCancelWhenTheSecondsRunOut) {
    TMav_OKCancelForm ask;
    H().AddForm(&ask);
    std::vector<std::pair<bool, int32_t>> answers;
    ask.AskWithCountdown(4, "A", 5, [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    ask.ShowSeconds = true;
    EXPECT_EQ(H().ModalWindow, &ask);
    Advance(1);
    screen_.Frame();
    EXPECT_EQ(ask.RemainingSeconds, 5);
    Advance(1000);
    screen_.Frame();
    EXPECT_EQ(ask.RemainingSeconds, 4);
    Advance(3998);  // 4,999 ms since the ask: not yet
    for (int i = 0; i < 5; ++i) screen_.Frame();
    EXPECT_EQ(ask.RemainingSeconds, 1);
    EXPECT_TRUE(answers.empty());
    Advance(1);  // exactly 5,000 ms: still not
    screen_.Frame();
    EXPECT_TRUE(answers.empty());
    Advance(1);
    screen_.Frame();
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{false, 4}}));
    EXPECT_FALSE(ask.ShowSeconds);
    EXPECT_FALSE(H().ModalFlag);
    Advance(251);
    screen_.Frame();
    EndTick();
    EXPECT_FALSE(ask.Visible);

    // No seconds: the question waits; a hidden OK button comes back with the next ask.
    ask.AskWithCountdown(5, "A", 0, [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    ask.OkButton->SetVisible(false);
    Advance(100000);
    screen_.Frame();
    EXPECT_EQ(answers.size(), 1u);
    ask.AskWithCountdown(6, "A", -3, [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    EXPECT_TRUE(ask.OkButton->Visible);
    Advance(100000);
    screen_.Frame();
    screen_.ClickAt(308 + 25 + 10, 208 + 85 + 5);
    // The pending question asked over gets its own cancelled answer.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{false, 4}, {false, 5}, {true, 6}}));
}

TEST_F(DialogTest, LargeQuestionStaysOnScreenUnderAnotherModalWindow) {
    Tqo_OKCancelForm_Big big;
    H().AddForm(&big);
    std::vector<std::pair<bool, int32_t>> answers;
    big.AskOkCancel(0, "A", [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag); });
    EXPECT_EQ(big.TextLeft, 50 + 4 * 19);
    EXPECT_EQ(big.TextTop, 50);
    big.AskOkCancel(0, ByteString(20, 'A'), [&](bool ok, int32_t tag) { answers.emplace_back(ok, tag + 100); });
    EXPECT_EQ(big.TextLeft, 50);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{false, 0}}));  // the earlier, with its own tag

    question_.AskOkCancel(1, "?", nullptr);
    EndTick();
    EXPECT_TRUE(big.Visible);
    EXPECT_EQ(H().ModalWindow, &question_);
    EXPECT_EQ(answers.size(), 1u);  // replaced without an answer
    big.Ok();
    EXPECT_EQ(answers.back(), (std::pair<bool, int32_t>{true, 100}));
}

TEST_F(DialogTest, CloseButtonAnswersAtThePressAndHidesItsWindowLater) {
    Tqo_Form window;
    window.SetBounds(0, 0, 100, 100);
    auto* close = new Tqo_CloseButton(&window);
    close->SetBounds(10, 10, 48, 20);
    H().AddForm(&window);
    H().SetFormVisible(&window, true);
    EXPECT_EQ(close->GetCursor(), 9);
    int clicks = 0;
    close->OnClick = [&] { ++clicks; };
    close->MouseDown(0, 0, 0);
    EXPECT_EQ(clicks, 1);
    Advance(250);
    screen_.Frame();
    EndTick();
    EXPECT_TRUE(window.Visible);
    Advance(1);
    screen_.Frame();
    EndTick();
    EXPECT_FALSE(window.Visible);
    EXPECT_EQ(close->State, 0);

    // The shared list pop-up closes itself: the button leaves it alone.
    TMav_Form list;
    list.SetVisible(true);
    H().AddForm(&list);
    auto* listClose = new Tqo_CloseButton(&list);
    listClose->OnClick = [&] { ++clicks; };
    listClose->MouseDown(0, 0, 0);
    Advance(300);
    listClose->Paint();
    EndTick();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(list.Visible);
}

}  // namespace
}  // namespace qc::test
