// The sect lists' procedures: pardon, expel vote and trainee expulsion ask first, send
// their member's id on OK, remove the handled line (or count the vote) and keep the list
// modal; a second vote on the same line is refused locally; Cancel changes nothing; the
// one-question menus send their exact bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/services/question_service.h"
#include "support/sent_capture.h"
#include "ui/mav_scrollbar.h"
#include "windows/class_list_builder.h"
#include "windows/list_sect.h"
#include "windows/mav_form.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Feeds hand-made server messages to the list builder, chooses lines on the resulting form and
// compares what is sent back. The builder fills the visible lines and the hidden ids or marks
// beside them, and the handlers read those by line number. An answer must therefore change all of
// these lists together. Questions are stored rather than shown, so each test gives the OK or
// Cancel itself.
ByteString SeB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}
// Writes a 32-bit number lowest byte first, so 8 becomes 8, 0, 0, 0.
ByteString SeL(uint32_t v) { return SeB({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }
// Builds a fixed-width text: a length byte, the text, then zeros up to n bytes in all. "Al" with
// 17 gives 2, 'A', 'l' and 14 zeros. The text must be shorter than n, or resize cuts it.
ByteString SeField(const ByteString& s, std::size_t n) {
    ByteString out = ByteString(1, static_cast<char>(s.size())) + s;
    out.resize(n, '\0');
    return out;
}

// The tag is not kept, so the tests in this file pass 0 when they call the answer.
struct SectQuestions final : QuestionService {
    std::vector<ByteString> texts;
    Answer last;
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        texts.push_back(text);
        last = std::move(onAnswer);
        return true;
    }
};

struct SectNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

// The form is installed as the global one before any list is built, so the builder and the
// handlers work on the same object.
class ListSectTest : public WorldTest {
protected:
    ListSectTest() {
        context.questions.Set(&questions);
        context.messageLog.Set(&notes);
    }
    SectQuestions questions;
    SectNotes notes;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST_F(ListSectTest, PardonAsksSendsTheIdAndRemovesTheLine) {
    const auto pardon = [](uint32_t id, const char* name) { return SeL(id) + SeField(name, 17) + SeB({1, 5}); };
    // The count comes first, lowest byte first, and must agree with the two records of 23 bytes
    // that follow.
    BuildClassListPopup(191, 24, SeB({2, 0}) + pardon(7, "Al") + pardon(8, "Bo"));
    form.ChooseLine(2);
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"确定要特赦Bo"}));
    EXPECT_TRUE(form.ListShown());
    // Cancel has to leave both lines in place, since the next call accepts the same question.
    questions.last(false, 0);
    EXPECT_EQ(form.Lines.size(), 2u);
    EXPECT_TRUE(capture.Drain().empty());
    questions.last(true, 0);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{SeB({161, 15}) + SeL(8)}));
    EXPECT_EQ(form.Lines.size(), 1u);
    // The id list loses the same row as the lines. If it did not, a later choice would send the id
    // of the wrong member.
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{7}));
    EXPECT_EQ(form.ScrollBar->RowCount, 1);
}

TEST_F(ListSectTest, AVoteCountsOnceAndTheSameLineRefusesASecond) {
    // The votes take two bytes, lowest first, and the last byte says whether the player may still
    // vote.
    const auto warned = [](uint32_t id, const char* name, int votes, int mayVote) {
        return SeL(id) + SeField(name, 17) + SeB({3, votes & 0xFF, votes >> 8, mayVote});
    };
    BuildClassListPopup(191, 43, SeB({6, 0, 0, 0}) + warned(9, "Cy", 4, 1) + warned(10, "Di", 0, 0));
    // Copied before the vote, because the handler rewrites this line in place.
    const ByteString before = form.Lines[0];
    form.ChooseLine(1);
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"确定要投同意开除Cy"}));
    questions.last(true, 0);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{SeB({161, 35}) + SeL(9)}));
    // The count is a right-aligned column of six characters starting at 40. The 4 becomes 5 there,
    // and the text on both sides has to stay the same.
    EXPECT_EQ(form.Lines[0], before.substr(0, 40) + "     5" + before.substr(46));
    // The mark beside the line drops to "0", and this is what refuses a second vote without asking
    // the server.
    EXPECT_EQ(form.TextList[0], ByteString("0"));
    form.ChooseLine(1);
    form.ChooseLine(2);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"此人已投过或无权投票", "此人已投过或无权投票"}));
    EXPECT_EQ(questions.texts.size(), 1u);
    EXPECT_TRUE(capture.Drain().empty());
}

TEST_F(ListSectTest, TraineeExpulsionSendsTheStarCommand) {
    // The player is known here as Bob while the message below says Ann, so the question shows
    // which name wins: the known player's.
    Tqo_Player& p = *players->GetPlayer(players->AddPlayer(12));
    p.SetName("Bob");
    BuildClassListPopup(185, 47, SeL(12) + SeB({3}) + "Ann" + SeB({0}));
    ASSERT_EQ(form.Lines.size(), 1u);
    form.ChooseLine(1);
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"确定要开除Bob"}));
    questions.last(true, 0);
    // The star is sent as its character code, 42.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{SeB({153, '*'}) + SeL(12)}));
    // Removing the only line has to leave the lines and the ids empty together.
    EXPECT_TRUE(form.Lines.empty());
    EXPECT_TRUE(form.ValueList1.empty());
}

// The month-fee list as the list builder opens it: its two lines send one month (127, 2)
// and three months (127, 2, 3).
TEST_F(ListSectTest, TheMonthFeeListSendsTheMonthsItOffers) {
    // This list needs nothing from the server, so its message body is empty.
    BuildClassListPopup(255, 114, {});
    ASSERT_EQ(form.Title, ByteString("请选择要转的月数"));
    form.ChooseLine(1);
    form.ChooseLine(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{SeB({127, 2}), SeB({127, 2, 3})}));
}

TEST_F(ListSectTest, OneQuestionMenusSendTheirBytes) {
    // Each row is run and drained by itself, so a message from one menu cannot hide a missing one
    // from another.
    const std::pair<std::function<void()>, ByteString> rows[] = {
        {[] { ChooseShipTrade(1); }, SeB({156, 27})},
        {[] { ChooseShipTrade(2); }, SeB({156, 66})},
        {[] { ChooseFeeMonths(1); }, SeB({127, 2})},
        {[] { ChooseFeeMonths(2); }, SeB({127, 2, 3})},
        {[] { AcceptPunishments(); }, SeB({161, 5})},
    };
    for (const auto& [run, bytes] : rows) {
        run();
        EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{bytes}));
    }
    // Both menus have two lines; a third is ignored without sending.
    ChooseShipTrade(3);
    ChooseFeeMonths(3);
    EXPECT_TRUE(capture.Drain().empty());
}

}  // namespace
}  // namespace qc::test
