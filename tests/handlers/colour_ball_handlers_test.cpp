// 151/11-30: where a card list goes by the trade flag, the stored-card result, the trade
// invitation's answer and its bytes, confirmations and the trade's end.
#include "handlers/colour_ball_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "windows/colour_ball_link.h"
#include "world/qo_man.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct CardWindows final : ColourBallWindows {
    std::vector<std::string> calls;
    bool tradeOpen = false;
    void ShowGiftCounts(const ByteString&) override { calls.push_back("gift"); }
    void ShowTradeCounts(const ByteString&) override { calls.push_back("trade"); }
    void AddStoredCard(uint8_t i) override { calls.push_back("stored " + std::to_string(i)); }
    void OpenChooseWord() override { calls.push_back("choose"); }
    bool TradeWindowExists() override { return tradeOpen; }
    void OpenTradeWindow() override { tradeOpen = true; }
    void CloseTradeWindow() override { tradeOpen = false; }
    void MarkConfirmed(uint8_t side) override { calls.push_back("confirmed " + std::to_string(side)); }
    void SetPartnerOffer(uint8_t i, uint16_t n) override {
        calls.push_back("offer " + std::to_string(i) + " " + std::to_string(n));
    }
    void ClearPartnerOffer() override {}
};

class ColourBallTest : public WorldTest {
protected:
    ColourBallTest() {
        RegisterColourBallHandlers(context.Messages());
        context.messageLog.Set(&notes);
        context.questions.Set(&questions);
        InstalledColourBallLink() = &windows;
        ColourBallTradeFlag() = 0;
    }
    ~ColourBallTest() override { InstalledColourBallLink() = nullptr; }
    void Send(uint8_t sub, const ByteString& rest = {}) { context.Messages().Dispatch(context, 151, B(sub) + rest); }

    NoteRecorder notes;
    QuestionRecorder questions;
    CardWindows windows;
    SentCapture capture;
};

TEST_F(ColourBallTest, CardListsStoredCardsAndTradeEnd) {
    Send(11, B(1) + U16(2));
    ColourBallTradeFlag() = 1;
    Send(11, B(1) + U16(2));
    Send(12, B({1, 18}));  // the choose window, no count changed
    Send(12, B({1, 17}));
    Send(12, B({2, 3}));
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"gift", "trade", "choose", "stored 16"}));
    // A word number of 0, or one past the 22 characters, ends the offer: the words before
    // it stay offered, the message is dropped.
    const uint64_t dropped = context.Messages().DroppedRecords();
    windows.calls.clear();
    Send(17, B(22) + U16(4) + B(0) + U16(1) + B(3) + U16(1));
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"offer 21 4"}));
    windows.calls.clear();
    Send(17, B(2) + U16(5) + B(23) + U16(4) + B(1) + U16(2));
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"offer 1 5"}));
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped + 2);
    // A word named again shows its last count; a record cut inside a count keeps the
    // words before it.
    windows.calls.clear();
    Send(17, B(5) + U16(1) + B(2) + U16(7) + B(5) + U16(9) + B(2) + U16(8) + B(4));
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"offer 1 8", "offer 4 9"}));
    EXPECT_TRUE(windows.tradeOpen);
    Send(19, B(0));
    Send(19, B(1));
    EXPECT_FALSE(windows.tradeOpen);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"彩球卡储值失败", "交易取消", "交易成功"}));
}

TEST_F(ColourBallTest, InvitationAnswerAndConfirmations) {
    MakeOwn(10, 1, 100, 100);
    MakeMan(20, 1, 120, 100).SetName("Ann");
    Send(15, I32(21));  // not visible: nothing asked
    Send(15, I32(20));
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0], "Ann想与你换彩球卡，是否同意？");
    questions.answers[0](true, questions.tags[0]);
    EXPECT_EQ(ColourBallTradeFlag(), 1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({0xA2, 5}) + I32(20) + B(1), B({0xA2, 1})}));

    windows.tradeOpen = true;
    Send(20, I32(10));
    Send(20, I32(20));
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"confirmed 0", "confirmed 1"}));
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"对方已经确认了", "对方已经确认了"}));
}

}  // namespace
}  // namespace qc::test
