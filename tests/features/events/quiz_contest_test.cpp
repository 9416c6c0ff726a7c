// The quiz contest: questions and answers, the summary, the prize and registration
// notes, the quiz-active flag by map, and the exchange window's count and request.
#include <gtest/gtest.h>

#include "engine/util/keys.h"
#include "features/events/event_fixture.h"
#include "features/events/quiz_contest.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "world/qo_man.h"

namespace qc::test {
namespace {

ByteString QuizPascal(const ByteString& s) { return EvB(static_cast<int>(s.size())) + s; }

class QuizContestTest : public EventTest {
protected:
    ~QuizContestTest() override {
        if (QuizContestWindow() != nullptr) QuizContestWindow()->CloseWindow();
        if (QuizInquiryWindow() != nullptr) QuizInquiryWindow()->Close();
        if (QuizExchangeWindow() != nullptr) QuizExchangeWindow()->Close();
    }
    void Question(const ByteString& q) {
        ByteString p = EvB(12) + QuizPascal(q);
        for (const char* a : {"A", "B", "C", "D"}) p += QuizPascal(a);
        Send(50, p);
    }
    void ClickRow(int row) {
        Tuvo_StitchQA& w = *QuizContestWindow();
        w.MouseDown(0, w.Left + 40, w.Top + 150 + 35 * row + 5);
    }
};

TEST_F(QuizContestTest, AnswersSendTheChosenRowAndTheSelectionStays) {
    Question("Q1");
    Tuvo_StitchQA* w = QuizContestWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    EXPECT_EQ(w->Question, "Q1");
    EXPECT_EQ(w->Answers[3], "D");
    // OK without a click: "nothing chosen" is 10, sent as 11.
    w->OkButton->OnClick();
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(9) + EvB(11));
    EXPECT_FALSE(w->Visible);

    Question("Q2");
    EXPECT_TRUE(w->Visible);
    ClickRow(1);
    w->MouseDown(0, w->Left + 10, w->Top + 10);  // outside the rows: kept
    w->OkButton->OnClick();
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(9) + EvB(2));
    // The next question keeps the row: OK answers it again unseen.
    Question("Q3");
    w->OkButton->OnClick();
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(9) + EvB(2));

    // Long texts are cut to 100 and 30 bytes; an empty question only shows the window.
    Send(50, EvB(12) + QuizPascal(ByteString(120, 'q')) + QuizPascal(ByteString(40, 'a')));
    EXPECT_EQ(w->Question.size(), 100u);
    EXPECT_EQ(w->Answers[0].size(), 30u);
    EXPECT_EQ(w->Answers[1], "B");  // the cut payload raised after the first answer
    w->SetVisible(false);
    Send(50, EvB(12));
    EXPECT_TRUE(w->Visible);
}

TEST_F(QuizContestTest, TheSummaryReplacesTheQuestionAndOkClosesIt) {
    struct Case {
        int right, wrong;
        const char* rate;
    };
    for (const Case c : {Case{0, 0, "本次活动答对率0_"}, Case{3, 1, "本次活动答对率75_"}, Case{1, 2, "本次活动答对率33_"}}) {
        Send(50, EvB(14) + EvI16(c.right) + EvI16(c.wrong) + EvI32(57) + EvI32(0));
        Tuvo_StitchQA* w = QuizContestWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Ended, 1);
        EXPECT_EQ(w->Question, "「智力大挑战活动结束」");
        EXPECT_EQ(w->Answers[0], "累计答对57题");
        EXPECT_EQ(w->Answers[1], "本次活动一共答对" + std::to_string(c.right) + "题");
        EXPECT_EQ(w->Answers[3], c.rate);
        capture.Clear();
        w->OkButton->OnClick();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(QuizContestWindow(), nullptr);
    }
}

TEST_F(QuizContestTest, GivingUpEndsTheQuizAndClearsTheFlag) {
    Question("Q");
    role.QuizEventMark = 1;
    QuizContestWindow()->CloseButton->OnClick();
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(32));
    EXPECT_EQ(log.notes.back(), "结束「智力大挑战活动」");
    EXPECT_EQ(role.QuizEventMark, 0);
    EXPECT_EQ(QuizContestWindow(), nullptr);
}

TEST_F(QuizContestTest, ResultPrizeAndRegistrationNotes) {
    Send(50, EvB(13) + EvB(1));
    Send(50, EvB(13) + EvB(2));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"答对了", "答错了"}));
    Send(50, EvB(13) + EvB(3));
    EXPECT_EQ(Sent().back(), EvB(17) + EvI32(Keys().Constant("event_check_reply_17", 4)) +
                                 EvB(static_cast<int>(Keys().Constant("event_check_kind_17", 1))));

    // Two records of one item: one note with the summed count.
    log.notes.clear();
    Send(50, EvB(16) + EvI16(48015) + EvI16(0) + EvB(0) + EvB(2) + EvI16(48015) + EvI16(0) + EvB(0) + EvB(3));
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_NE(log.notes[0].find(" X5』！"), ByteString::npos);

    // Registration: the money follows whatever the byte; byte 4 notes nothing.
    log.notes.clear();
    role.Money = 1;
    Send(50, EvB(17) + EvB(4) + EvI32(90000));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(role.Money, 90000u);
    Send(50, EvB(17) + EvB(1));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"「智力大挑战活动」，报名成功"}));
    EXPECT_EQ(role.Money, 90000u);
}

TEST_F(QuizContestTest, TheActiveFlagIsSetOnlyOnTheQuizMaps) {
    struct Case {
        uint16_t map;
        int b;
        uint8_t before, after;
    };
    const Case cases[] = {{1300, 1, 0, 1}, {8100, 1, 0, 1}, {1301, 1, 0, 0}, {1301, 2, 1, 0}, {1300, 3, 1, 1}};
    Tqo_Man& own = MakeOwn(7, 1300, 100, 100);
    for (const Case c : cases) {
        own.MapId = c.map;
        role.QuizEventMark = c.before;
        Send(50, EvB(45) + EvB(c.b));
        EXPECT_EQ(role.QuizEventMark, c.after) << c.map << " " << c.b;
    }
}

TEST_F(QuizContestTest, TheInquiryLeadsToTheExchangeWhoseCountStaysWithinThePoints) {
    OpenQuizInquiry();
    Tuvo_Inquire_QA* inquiry = QuizInquiryWindow();
    ASSERT_NE(inquiry, nullptr);
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(10));
    Send(50, EvB(15) + EvI32(12) + EvI32(250));
    EXPECT_EQ(inquiry->Points, 250);
    const uint64_t dropped = Dropped();
    Send(50, EvB(15) + EvI32(12) + EvI32(-1));
    EXPECT_EQ(Dropped(), dropped + 1);
    EXPECT_EQ(inquiry->Points, 250);
    // Line 2 opens the exchange window with the score and closes the inquiry.
    inquiry->MouseDown(0, inquiry->Left + 20, inquiry->Top + 42 + 25 + 2);
    EXPECT_EQ(QuizInquiryWindow(), nullptr);
    Tuvo_QA_Exchange* x = QuizExchangeWindow();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Points, 250);

    log.notes.clear();
    x->ExchangeButton->OnClick();
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"未选择需兑换的数量！"}));
    for (int i = 0; i < 4; ++i) x->MouseDown(0, 322, 422);  // group 0 costs 100: stops at 2
    EXPECT_EQ(x->CountEditor->Text, "2");
    x->MouseDown(0, 322, 434);
    EXPECT_EQ(x->CountEditor->Text, "1");
    // Group 11 (1300) is beyond the points: the count falls back to 0 when read.
    x->MouseDown(0, x->Left + 30 + 75 * 5 + 2, x->Top + 40 + 20 + 2);
    EXPECT_EQ(x->Group, 11);
    x->Paint();
    EXPECT_EQ(x->CountEditor->Text, "0");
    x->MouseDown(0, x->Left + 32, x->Top + 42);
    EXPECT_EQ(x->Group, 0);
    x->CountEditor->SetText("2");
    capture.Clear();
    x->ExchangeButton->OnClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(11) + EvI16(100) + EvI16(2)}));
    EXPECT_EQ(QuizExchangeWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
