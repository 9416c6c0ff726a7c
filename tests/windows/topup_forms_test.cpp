// The top-up windows on the framework: the method choice by the server's feature word,
// the prepaid card's checks and its one message, the phone page's refresh throttle, and
// both windows freed at the end of the tick rather than inside their own button's event.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/card_topup.h"
#include "dialog_screen.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/helper_form.h"
#include "windows/topup_forms.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class TopUpNotes final : public MessageLogService {
public:
    void AddNote(const ByteString& t, uint8_t) override { lines.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> lines;
};

class TopUpFormsTest : public ::testing::Test {
protected:
    TopUpFormsTest() {
        clock_.SetMs(100000);
        client_.Context().messageLog.Set(&notes_);
        role_.PaymentPageSwitch = 6;
        client_.Box().ShownCount = 0;
    }
    ~TopUpFormsTest() override {
        FreeTopUpWindows();
        FreeHelperWindows();
    }
    void EndTick() { screen_.handler_.ProcessQueues(); }
    std::vector<ByteString> Notes() { return std::exchange(notes_.lines, {}); }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    // The scroll bar's parts of the batch window's log.
    DialogScreen screen_{{{"cwugon22", SolidPicture(30, 15, kWhite)},
                          {"cwugon23", SolidPicture(30, 15, kWhite)},
                          {"cwugon24", SolidPicture(13, 13, kWhite)}}};
    TestClient client_;
    SentCapture sent_;
    TopUpNotes notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(TopUpFormsTest, PaymentPagesFollowTheFeatureWord) {
    role_.PaymentPageSwitch = 4;
    OpenSelectRechargeForm();
    ASSERT_NE(SelectRechargeForm(), nullptr);
    EXPECT_EQ(screen_.handler_.ModalWindow, SelectRechargeForm());
    SelectRechargeForm()->ChooseAlipay();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"支付宝充值功能暂时未开放"});
    EXPECT_EQ(PhoneRechargeForm(), nullptr);
    SelectRechargeForm()->ChooseWeChat();
    ASSERT_NE(PhoneRechargeForm(), nullptr);
    EXPECT_EQ(PhoneRechargeForm()->Mode, 4);
    EXPECT_EQ(screen_.handler_.ModalWindow, PhoneRechargeForm());
    role_.PaymentPageSwitch = 2;
    SelectRechargeForm()->ChooseWeChat();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"微信充值功能暂时未开放"});
}

TEST_F(TopUpFormsTest, CardWindowChecksThenSendsOnceAndIsFreedAtTheEndOfTheTick) {
    OpenSelectRechargeForm();
    SelectRechargeForm()->ChooseCard();
    Tqo_UsePointCardForm* card = UsePointCardForm();
    ASSERT_NE(card, nullptr);
    struct Case {
        ByteString number, password;
    };
    // 9 bytes, and a password of 9: refused with the window kept.
    for (const Case& c : {Case{"123456789", "abcdefghij"}, Case{"1234567890", "abcdefghi"}}) {
        card->CardNumber->SetText(c.number);
        card->CardPassword->SetText(c.password);
        card->Submit();
        EXPECT_EQ(client_.Box().Text, "卡片资料错误，请重新输入");
        EXPECT_EQ(UsePointCardForm(), card);
        EXPECT_TRUE(sent_.Drain().empty());
    }
    // A batch running refuses whatever the fields hold.
    BatchTopUp().SetState(TForm4::kWaiting);
    card->CardNumber->SetText("123456789012345678");
    card->CardPassword->SetText("abcdefghij");
    card->Submit();
    EXPECT_EQ(client_.Box().Text, "内挂正在进行充值操作");
    EXPECT_TRUE(sent_.Drain().empty());
    BatchTopUp().SetState(TForm4::kIdle);
    // 18 bytes (the field's limit): sent with kind 0; the window goes at the end of the tick.
    card->Submit();
    const std::string expected = std::string("\x78\x12\x00", 3) + "123456789012345678" + std::string("\x0a\x00", 2) +
                                 "abcdefghij" + std::string(1, '\0');
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{expected});
    EXPECT_EQ(UsePointCardForm(), nullptr);
    EXPECT_TRUE(screen_.handler_.IsRegistered(card));
    EndTick();
    EXPECT_FALSE(screen_.handler_.IsRegistered(card));
}

TEST_F(TopUpFormsTest, RefreshIsThrottledAcrossPhoneWindows) {
    OpenSelectRechargeForm();
    SelectRechargeForm()->ChooseAlipay();
    Tqo_PhoneRechargeForm* phone = PhoneRechargeForm();
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->Mode, 2);
    phone->Refresh();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xc1\x05", 2)});
    clock_.AdvanceMs(4000);
    phone->Refresh();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"还未到刷新时间"});
    EXPECT_TRUE(sent_.Drain().empty());
    // Closing frees the window at the end of the tick; a new one asks at once.
    phone->CloseAndFree();
    EXPECT_EQ(PhoneRechargeForm(), nullptr);
    EndTick();
    EXPECT_FALSE(screen_.handler_.IsRegistered(phone));
    SelectRechargeForm()->ChooseAlipay();
    PhoneRechargeForm()->Refresh();
    EXPECT_EQ(sent_.Drain().size(), 1u);
    PhoneRechargeForm()->Refresh();
    EXPECT_EQ(Notes().size(), 1u);
    clock_.AdvanceMs(5001);
    PhoneRechargeForm()->Refresh();
    EXPECT_EQ(sent_.Drain().size(), 1u);
}

TEST_F(TopUpFormsTest, HelperOpensOnlyWhereTheServerEnablesIt) {
    role_.GameValue890 = 0;
    ToggleAssistant(true);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"内挂功能暂时未开放"});
    EXPECT_EQ(Form3(), nullptr);
    ToggleAssistant(false);  // the role data: nothing said
    EXPECT_TRUE(Notes().empty());
    // Disabled, the tick does not step a batch.
    BatchTopUp().Memo1 = {"1111111111 aaaaaaaaaa"};
    BatchTopUp().Button1Click();
    clock_.AdvanceMs(400);
    AssistantTick();
    EXPECT_TRUE(sent_.Drain().empty());

    role_.GameValue890 = 1;
    AssistantTick();
    EXPECT_EQ(sent_.Drain().size(), 1u);
    ToggleAssistant(true);
    ASSERT_NE(Form3(), nullptr);
    EndTick();
    EXPECT_TRUE(Form3()->Visible);
    // "批量冲卡" shows the batch window, which the card window then respects.
    Form3()->N3Click();
    EndTick();
    ASSERT_NE(BatchTopUpForm(), nullptr);
    EXPECT_TRUE(BatchTopUp().Visible);
    ToggleAssistant(true);
    EndTick();
    EXPECT_FALSE(Form3()->Visible);
}

// The batch window's result log scrolls: a log longer than its ten rows shows its newest
// lines, the bar's up button shows earlier ones, and a new line brings the newest back.
TEST_F(TopUpFormsTest, TheBatchLogScrollsAndFollowsItsNewestLine) {
    role_.GameValue890 = 1;
    ToggleAssistant(true);
    EndTick();
    ASSERT_NE(Form3(), nullptr);
    Form3()->N3Click();
    EndTick();
    Tqo_BatchTopUpForm* form = BatchTopUpForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->Visible);
    TForm4& batch = BatchTopUp();
    for (int i = 0; i < 15; ++i) batch.Memo2.push_back("line " + std::to_string(i));
    screen_.Frame();
    EXPECT_EQ(form->FirstLogLine(), 15 - Tqo_BatchTopUpForm::kLogRows);
    const TPoint up = form->LogBar->UpButton->ScreenPos();
    screen_.ClickAt(up.X + 2, up.Y + 2);
    screen_.Frame();
    EXPECT_EQ(form->FirstLogLine(), 15 - Tqo_BatchTopUpForm::kLogRows - 1);
    batch.Memo2.push_back("line 15");
    screen_.Frame();
    EXPECT_EQ(form->FirstLogLine(), 16 - Tqo_BatchTopUpForm::kLogRows);
    // A new batch empties the log: it starts at its first line again.
    batch.Memo1 = {"1111111111 aaaaaaaaaa"};
    batch.Button1Click();
    screen_.Frame();
    EXPECT_EQ(form->FirstLogLine(), 0);
    EXPECT_EQ(batch.Memo2, std::vector<ByteString>{"冲卡开始"});
}

}  // namespace
}  // namespace qc::test
