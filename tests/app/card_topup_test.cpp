// Prepaid card top-up: the server's answer (146) as a message box or a batch line, and the
// batch top-up that sends a list of cards one at a time, paced and answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/card_topup.h"
#include "net/qo_msgsender.h"
#include "stage_fixture.h"

namespace qc::test {
namespace {

std::string CardTopUpAnswer(uint8_t result, uint32_t points, const std::string& card) {
    std::string p(1, static_cast<char>(result));
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((points >> (8 * i)) & 0xFF));
    p.push_back(static_cast<char>(card.size() & 0xFF));
    p.push_back(static_cast<char>(card.size() >> 8));
    return p + card;
}

// The 120 a batch sends: card, password, kind 1.
std::string CardTopUpMessage(const std::string& card, const std::string& password, uint8_t kind) {
    auto str = [](const std::string& s) {
        return std::string{static_cast<char>(s.size()), '\0'} + s;
    };
    return std::string(1, static_cast<char>(120)) + str(card) + str(password) + std::string(1, static_cast<char>(kind));
}

class CardTopUpTest : public StageFixture {
protected:
    CardTopUpTest() {
        CreateInLogin();
        stage_->CurrentStage = Tqo_StageCtrl::kGame;
        Commute()->NormalQueue.clear();
        Commute()->PriorityQueue.clear();
        Box().ShownCount = 0;
        Box().Text.clear();
    }
    void Answer(uint8_t result, uint32_t points, const std::string& card) {
        stage_->DispatchServerMessage(146, CardTopUpAnswer(result, points, card));
    }
    std::vector<std::string> TakeSent() {
        std::vector<std::string> all(Commute()->NormalQueue.begin(), Commute()->NormalQueue.end());
        all.insert(all.end(), Commute()->PriorityQueue.begin(), Commute()->PriorityQueue.end());
        Commute()->NormalQueue.clear();
        Commute()->PriorityQueue.clear();
        return all;
    }
    // Ticks the batch every 20 ms for `ms`.
    void Run(uint64_t ms) {
        for (uint64_t t = 0; t < ms; t += 20) {
            clock_.AdvanceMs(20);
            BatchTopUp().Tick();
        }
    }
    TForm4& Batch() { return BatchTopUp(); }

    const std::string card1 = "1111111111", card2 = "2222222222";
    const std::string pw1 = "aaaaaaaaaa", pw2 = "bbbbbbbbbbbb";
};

TEST_F(CardTopUpTest, AnswersWithoutBatchShowTheirBox) {
    struct Case {
        uint8_t result;
        const char* box;
    };
    const Case cases[] = {
        {0, "卡片<1234567890>充值完成！共充值了300点"}, {1, "卡片资料错误，请重新输入"},
        {2, "卡号或密码错误"},                          {3, "卡已使用过"},
        {4, "卡片资料错误，请重新输入"},                {5, "充值失败"},
        {6, "非指定卡号"},                              {7, "卡号类别错误"},
        {8, "操作太快"},                                {9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Box().ShownCount = 0;
        Box().Text.clear();
        Answer(c.result, 300, "1234567890");
        EXPECT_EQ(Box().Text, c.box);
        EXPECT_EQ(Box().ShownCount, c.box[0] ? 1 : 0);
        Box().Close();
    }
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(CardTopUpTest, LoginStageTopBitAndCutAnswers) {
    stage_->CurrentStage = Tqo_StageCtrl::kLogin;
    Answer(0, 5, card1);
    EXPECT_EQ(Box().ShownCount, 0);
    stage_->CurrentStage = Tqo_StageCtrl::kGame;
    // Points with the top bit set end the handler before anything is shown.
    const uint64_t dropped = Dropped();
    Answer(0, 0x80000000u, card1);
    EXPECT_EQ(Box().ShownCount, 0);
    EXPECT_EQ(Dropped(), dropped + 1);
    // A cut answer reads its missing fields as 0 and empty.
    stage_->DispatchServerMessage(146, std::string(1, '\0'));
    EXPECT_EQ(Box().Text, "卡片<>充值完成！共充值了0点");
}

TEST_F(CardTopUpTest, ListParsingKeepsUsableDistinctCards) {
    TForm4& b = Batch();
    b.Memo1 = {
        "1234567890 abcdefghij",                       // a card
        "123456789 abcdefghij",                        // 9-byte number
        "1234567891 abcdefghijabcdefghijk",           // 21-byte password
        "1234567890 zzzzzzzzzz",                       // the same number again
        "12345678901234567890  abcdefghij",            // two blanks: empty password
        "98765432109876543210 abcdefghijabcdefghij x",  // 20 and 20, a third field ignored
    };
    ASSERT_TRUE(b.ParseCardList());
    ASSERT_EQ(b.Count, 2);
    EXPECT_EQ(b.Cards[0].CardNumber, "1234567890");
    EXPECT_EQ(b.Cards[0].CardPassword, "abcdefghij");
    EXPECT_EQ(b.Cards[1].CardPassword, "abcdefghijabcdefghij");
    EXPECT_EQ(b.Current, 0);

    // 51 usable lines are refused: no batch starts, the window stays idle.
    b.Memo1.clear();
    for (int i = 0; i < 51; ++i) b.Memo1.push_back(std::to_string(1000000000 + i) + " passwordxx");
    b.Button1Click();
    EXPECT_EQ(b.State, TForm4::kIdle);
    EXPECT_EQ(b.Count, 0);
    EXPECT_TRUE(b.Button1Enabled);
    EXPECT_EQ(b.Memo2.size(), 1u);
    b.Memo1.pop_back();
    ASSERT_TRUE(b.ParseCardList());
    EXPECT_EQ(b.Count, 50);
}

TEST_F(CardTopUpTest, ListWithoutUsableCardStaysIdle) {
    for (const std::vector<ByteString>& list : {std::vector<ByteString>{}, std::vector<ByteString>{"short pw"}}) {
        TForm4& b = Batch();
        b.Memo1 = list;
        b.Button1Click();
        EXPECT_EQ(b.State, TForm4::kIdle);
        EXPECT_TRUE(b.Button1Enabled);
        EXPECT_EQ(b.Memo2, std::vector<ByteString>{"无卡号信息"});
        Run(1000);
        EXPECT_TRUE(TakeSent().empty());
    }
}

TEST_F(CardTopUpTest, BatchSendsOneCardAtATimePacedByAnswers) {
    TForm4& b = Batch();
    b.Memo1 = {card1 + " " + pw1, card2 + " " + pw2};
    b.Button1Click();
    EXPECT_FALSE(b.Button1Enabled);
    EXPECT_EQ(b.Button1Text, "正在冲卡");
    EXPECT_EQ(b.Memo2, std::vector<ByteString>{"冲卡开始"});
    Run(280);
    EXPECT_TRUE(TakeSent().empty());  // not yet 300 ms
    Run(40);
    EXPECT_EQ(TakeSent(), std::vector<std::string>{CardTopUpMessage(card1, pw1, 1)});
    EXPECT_TRUE(b.IsWaiting());
    Run(2000);
    EXPECT_TRUE(TakeSent().empty());  // one card outstanding

    Answer(0, 100, card1);
    EXPECT_EQ(Box().ShownCount, 0);
    EXPECT_EQ(b.Memo2.back(), card1 + " 成功");
    Run(20);
    EXPECT_EQ(TakeSent(), std::vector<std::string>{CardTopUpMessage(card2, pw2, 1)});

    // Too fast: the same card again, at least 300 ms after the last send, and no line.
    Answer(8, 0, card2);
    const size_t lines = b.Memo2.size();
    Run(260);
    EXPECT_TRUE(TakeSent().empty());
    Run(60);
    EXPECT_EQ(TakeSent(), std::vector<std::string>{CardTopUpMessage(card2, pw2, 1)});
    EXPECT_EQ(b.Memo2.size(), lines);

    Answer(9, 0, card2);
    EXPECT_EQ(b.Memo2.back(), card2 + " ");
    // The step after the last answer ends the list; the step after that frees "冲卡".
    for (int i = 0; i < 20 && b.State != TForm4::kIdle; ++i) Run(20);
    EXPECT_EQ(b.Memo2.back(), "冲卡完毕！");
    EXPECT_FALSE(b.Button1Enabled);
    Run(20);
    EXPECT_TRUE(b.Button1Enabled);
    EXPECT_EQ(b.Button1Text, "冲卡");
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(CardTopUpTest, UnansweredCardWaitsUntilInterrupted) {
    TForm4& b = Batch();
    b.Memo1 = {card1 + " " + pw1, card2 + " " + pw2};
    b.Button1Click();
    Run(320);
    ASSERT_EQ(TakeSent().size(), 1u);
    // The server never answers: nothing times out, the batch waits for its answer.
    Run(120000);
    EXPECT_TRUE(b.IsWaiting());
    EXPECT_EQ(b.Memo2.back(), "冲卡开始");
    EXPECT_TRUE(TakeSent().empty());
    // "中断" ends it; the late answer then shows its box and sends nothing more.
    b.Button2Click();
    EXPECT_EQ(b.State, TForm4::kIdle);
    EXPECT_EQ(b.Memo2.back(), "冲卡中断！");
    Answer(0, 7, card1);
    EXPECT_EQ(Box().Text, "卡片<" + card1 + ">充值完成！共充值了7点");
    Run(1000);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(b.Button1Enabled);
    EXPECT_EQ(b.Button1Text, "冲卡");
}

}  // namespace
}  // namespace qc::test
