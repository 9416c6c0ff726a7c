// The account windows: the password change and the password confirmation with their
// requests and refusals, the play-time top-up window's switches, card checks and refresh
// throttle, the real-name registration's checks, and the card entry on expiry with the
// gift choice and the window for another account's cards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "core/stage_session.h"
#include "dialog_screen.h"
#include "engine/texts/game_records.h"
#include "engine/util/id_check.h"
#include "engine/util/keys.h"
#include "platform/web_page.h"
#include "scene/scene_npc_service_rules.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/qo_giftforms.h"
#include "windows/qo_monthcardform.h"
#include "windows/qo_passwordforms.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class AccountNotes final : public MessageLogService {
public:
    void AddNote(const ByteString& t, uint8_t) override { lines.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> lines;
};

class CountingSession final : public StageSession {
public:
    void QuitGame() override { ++quits; }
    int quits = 0;
};

std::string Le16(std::size_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; }
std::string Str16(const std::string& s) { return Le16(s.size()) + s; }
std::string Short(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

class AccountWindowsTest : public ::testing::Test {
protected:
    AccountWindowsTest() {
        clock_.SetMs(100000);
        clock_.SetLocal(platform::LocalDateTime{2026, 12, 16});
        client_.Context().messageLog.Set(&notes_);
        client_.Box().ShownCount = 0;
        platform::WebPages().active = true;
    }
    ~AccountWindowsTest() override { FreeAccountWindows(); }
    void EndTick() { screen_.handler_.ProcessQueues(); }
    std::vector<ByteString> Notes() { return std::exchange(notes_.lines, {}); }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    TestClient client_;
    SentCapture sent_;
    AccountNotes notes_;
    CountingSession session_;
    ScopedGlobal<StageSession*> sessionScope_{CurrentSession(), &session_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

// ---- password change --------------------------------------------------------------------

TEST_F(AccountWindowsTest, PasswordChangeChecksTheNewPasswordAndSendsItBlankFreeLowerCased) {
    struct Case {
        const char* newPassword;
        const char* confirmation;
        const char* note;  // null: sent
    };
    const Case cases[] = {
        {"密码1", "密码1", "密码请用英文字母或数字"},
        {"", "", "新密码不能为空"},
        {"   ", "   ", "新密码不能为空"},
        {"abc1", "abc2", "新密码输入错误"},
        {"ab 12", "AB 12", nullptr},  // lower and upper case match; the blank goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newPassword);
        OpenChangePasswordWindow();
        Tqo_ChgPasswdForm* form = ChgPasswdForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(screen_.handler_.Focused, form->Editors[0]);
        const std::array<const char*, 4> typed{"Old1", c.newPassword, c.confirmation, "Code9"};
        for (std::size_t i = 0; i < 4; ++i) form->Editors[i]->SetText(typed[i]);
        form->Submit();
        if (c.note != nullptr) {
            EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
            EXPECT_TRUE(sent_.Drain().empty());
            EXPECT_TRUE(form->Editors[1]->Text.empty());
            EXPECT_TRUE(form->Editors[2]->Text.empty());
            EXPECT_EQ(form->Editors[0]->Text, "Old1");
            EXPECT_EQ(form->Editors[3]->Text, "Code9");
            EXPECT_EQ(ChgPasswdForm(), form);
        } else {
            EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{"\x14" + Str16("old1") + Str16("ab12") + Str16("code9")});
            for (Tqo_PasswdEditor* e : form->Editors) EXPECT_TRUE(e->Text.empty());
            EXPECT_EQ(ChgPasswdForm(), nullptr);
            EndTick();
            EXPECT_FALSE(screen_.handler_.IsRegistered(form));
        }
    }
    // Cancel takes the typed texts with it.
    OpenChangePasswordWindow();
    ChgPasswdForm()->Editors[0]->SetText("secret");
    ChgPasswdForm()->CancelButton->OnClick();
    EXPECT_TRUE(ChgPasswdForm()->Editors[0]->Text.empty());
}

// ---- password confirmation --------------------------------------------------------------

TEST_F(AccountWindowsTest, EachConfirmationActionSendsItsRequestWithUpperCasedCodes) {
    struct Case {
        int32_t action;
        std::string expected;  // after the code byte(s); action 2 and 9 after the sequence value
        bool sequence;
    };
    const std::string pc = Short("PW") + Short("CD");
    const Case cases[] = {
        {1, std::string("\x33\x01", 2) + Short("PW") + "CD", false},
        {2, "\x67" + pc, true},
        {4, std::string("\x98\x0d", 2) + pc, false},
        {5, std::string("\x99\x13", 2) + pc, false},
        {6, std::string("\xa3\x10", 2) + pc, false},
        {7, std::string("\xa4\x05", 2) + Short("PW") + "CD", false},
        {8, std::string("\x31\x49", 2) + pc + "server 3", false},
        {9, "\x67" + pc, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Tqo_DeleteRoleForm& form = OpenDeleteRoleWindow(c.action);
        if (c.action == 8) form.ServerChoice = "server 3";
        form.PasswordEditor->SetText("pw");
        form.CodeEditor->SetText("cd");
        form.Submit();
        const std::vector<ByteString> sent = sent_.Drain();
        ASSERT_EQ(sent.size(), 1u);
        ByteString got = sent[0];
        if (c.sequence) got = got.substr(0, 1) + got.substr(5);
        EXPECT_EQ(got, c.expected);
        // The editors hold filler texts, not the codes, until the window goes.
        EXPECT_EQ(form.PasswordEditor->Text, "ABCDEFGHIJKL");
        EXPECT_EQ(form.CodeEditor->Text, "012345678901");
        EXPECT_EQ(DeleteRoleForm(), nullptr);
        EXPECT_TRUE(form.ServerChoice.empty());
        EndTick();
    }
}

TEST_F(AccountWindowsTest, ConfirmationLayoutMessagesAndSkillDeletion) {
    Tqo_DeleteRoleForm& form = OpenDeleteRoleWindow(1);
    EXPECT_EQ(form.PasswordEditor->Top, 105);
    EXPECT_EQ(form.CodeEditor->Top, 159);
    EXPECT_EQ(form.OkButton->Top, 196);
    EXPECT_EQ(form.CancelButton->Top, 196);
    EXPECT_EQ(form.Message, "！！！删除角色将丧失所有资料(含物流中心物品)");
    form.PasswordEditor->SetText("typed");
    form.CancelButton->OnClick();
    EXPECT_TRUE(form.PasswordEditor->Text.empty());

    // Reopened for action 3: the default places, and with no entry text only the list goes.
    OpenDeleteRoleWindow(3);
    EXPECT_EQ(form.PasswordEditor->Top, 80);
    EXPECT_EQ(form.CodeEditor->Top, 134);
    EXPECT_EQ(form.OkButton->Top, 186);
    EXPECT_EQ(form.Message, "删除技能");
    form.SkillDeletion = LifeSkillDeletion{4, "", {"one", "two"}};
    int done = 0;
    form.OnSkillDeletionSent = [&done] { ++done; };
    form.PasswordEditor->SetText("p");
    form.CodeEditor->SetText("c");
    form.Submit();
    const std::string pc = Short("P") + Short("C");
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{std::string("\xa0\x05", 2) + pc + "one",
                                                      std::string("\xa0\x05", 2) + pc + "two"}));
    EXPECT_EQ(done, 1);
    EndTick();

    // With an entry text, 106 goes first; action 9 asks what action 2 asks.
    Tqo_DeleteRoleForm& again = OpenDeleteRoleWindow(3);
    again.SkillDeletion = LifeSkillDeletion{4, "entry", {}};
    again.Submit();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{"\x6a\x04" + Short("") + Short("") + "entry"});
    EndTick();
    EXPECT_EQ(OpenDeleteRoleWindow(9).Message, "你确定要背叛师门？");
}

TEST_F(AccountWindowsTest, AMapEventOpensTheConfirmationForItsPasswordOnly) {
    EXPECT_TRUE(npc_service::OpenWindow("windows", "Tqo_DeleteRoleForm", "OpenForAction", {3}));
    EXPECT_EQ(DeleteRoleForm(), nullptr);  // actions with data of their own come from their openers
    EXPECT_TRUE(npc_service::OpenWindow("windows", "Tqo_DeleteRoleForm", "OpenForAction", {6}));
    ASSERT_NE(DeleteRoleForm(), nullptr);
    EXPECT_EQ(DeleteRoleForm()->Action, 6);
    EXPECT_TRUE(npc_service::WindowExists("Tqo_DeleteRoleForm"));
    DeleteRoleForm()->PasswordEditor->SetText("pw");
    DeleteRoleForm()->CodeEditor->SetText("cd");
    DeleteRoleForm()->Submit();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xa3\x10", 2) + Short("PW") + Short("CD")});
    EndTick();
}

// ---- play-time top-up -------------------------------------------------------------------

TEST_F(AccountWindowsTest, TopUpWindowChecksCardsAndThrottlesRefresh) {
    OpenMonthCardWindow();
    Tqo_MonthCardForm* form = MonthCardForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(screen_.handler_.Focused, form->AtmButton);
    form->CardNumber->SetText("123456789");
    form->CardPassword->SetText("abcdefghij");
    form->TopUp();
    EXPECT_EQ(client_.Box().Text, "卡片资料错误，请重新输入");
    EXPECT_TRUE(form->CardNumber->Text.empty());
    EXPECT_TRUE(form->CardPassword->Text.empty());
    EXPECT_TRUE(sent_.Drain().empty());
    const std::string number(20, '7'), password = "abcdefghij";
    form->CardNumber->SetText(number);
    form->CardPassword->SetText(password);
    form->TopUp();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{"\xc1\x08" + Str16(number) + Str16(password) + std::string(1, '\0')});
    EXPECT_TRUE(form->CardNumber->Text.empty());

    form->Refresh();  // the first is free
    form->Refresh();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xc1\x05", 2)});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"还未到刷新时间"});
    clock_.AdvanceMs(4999);
    form->Refresh();
    EXPECT_EQ(Notes().size(), 1u);
    clock_.AdvanceMs(1);
    form->Refresh();
    EXPECT_EQ(sent_.Drain().size(), 1u);
}

// A row or button needs its own switch (rows 1-3 and the ATM button the ATM switch, rows
// 4-5 and the MyCard button the MyCard switch); every page then needs the ATM switch too.
TEST_F(AccountWindowsTest, PaymentPagesNeedTheirOwnSwitchAndTheAtmSwitch) {
    OpenMonthCardWindow();
    Tqo_MonthCardForm* form = MonthCardForm();
    struct Case {
        uint16_t word;
        bool button;  // the button of that tag (1 ATM, 4 MyCard), else a click on the row
        int32_t kind;
        const char* note;  // null: the page opens
    };
    const Case cases[] = {
        {0x30, false, 4, nullptr},
        {0x20, false, 4, "ATM 充值功能暂时未开放"},  // MyCard on, ATM off
        {0x20, false, 5, "ATM 充值功能暂时未开放"},
        {0x20, false, 1, "ATM 充值功能暂时未开放"},
        {0x10, false, 3, nullptr},
        {0x10, false, 4, "Mycard 充值功能暂时未开放"},
        {0x10, true, 1, nullptr},
        {0x00, true, 4, "Mycard 充值功能暂时未开放"},
        {0x20, true, 4, "ATM 充值功能暂时未开放"},
        {0x30, true, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << (c.button ? " button " : " row ") << c.kind);
        role_.PaymentPageSwitch = c.word;
        platform::WebPages().opened.clear();
        Notes();  // earlier notes go
        if (c.button) {
            (c.kind == 1 ? form->AtmButton : form->MyCardButton)->OnClick();
        } else {
            form->HoveredRow = c.kind;
            form->MouseDown(0, 0, 0);
        }
        if (c.note != nullptr) {
            EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
            EXPECT_TRUE(platform::WebPages().opened.empty());
        } else {
            EXPECT_TRUE(Notes().empty());
            EXPECT_EQ(platform::WebPages().opened, std::vector<std::string>{Tqo_MonthCardForm::PaymentPageAddress(c.kind)});
        }
    }
    EXPECT_NE(Tqo_MonthCardForm::PaymentPageAddress(4).find("/MyCardMicropayment/MyCardAgreement.aspx?gameid="),
              std::string::npos);
    // Row 4's caption runs to its first blank (17 bytes, three blanks at the end); row 1
    // has none and keeps its whole text after the dot mark.
    EXPECT_EQ(Tqo_MonthCardForm::PaymentPageCaption(4), "MyCard线上购卡   ");
    EXPECT_EQ(Tqo_MonthCardForm::PaymentPageCaption(4).size(), 17u);
    EXPECT_EQ(Tqo_MonthCardForm::PaymentPageCaption(1), "ATM购点");
    EXPECT_EQ(Tqo_MonthCardForm::RowAt(170, 76), 1);
    EXPECT_EQ(Tqo_MonthCardForm::RowAt(349, 197), 4);  // row 4 is two lines high
    EXPECT_EQ(Tqo_MonthCardForm::RowAt(170, 216), -1);
}

// ---- real-name registration -------------------------------------------------------------

ByteString IdNumber(const std::string& birth, const std::string& sequence) {
    const std::string first = "110105" + birth + sequence;
    return first + IdCheckCharacter(first);
}

ByteString WrongCheck(ByteString number) {
    number.back() = number.back() == '0' ? '1' : '0';
    return number;
}

// The six top-up addresses are set as the client is built, from the installation's hosts
// and the pages' paths: the home page twice, the MyCard agreement with the game's id, the
// ATM service's two pages and its index; each page opens its own.
TEST_F(AccountWindowsTest, TheTopUpAddressesAreSetAtTheStartAndEachPageOpensItsOwn) {
    const std::string atm = Keys().Text("month_card_atm_host") + "/atm/qvmfree/";
    const std::string home = Keys().Text("month_card_home_host") + "/";
    const std::string myCard = Keys().Text("month_card_mycard_host") +
                               "/MyCardMicropayment/MyCardAgreement.aspx?gameid=" + Keys().Text("month_card_gameid");
    ASSERT_FALSE(Keys().Text("month_card_atm_host").empty());
    const std::vector<std::string> six = {home, home, myCard, atm + "index-06.htm", atm + "esun_atm4.asp", atm};
    for (size_t i = 0; i < six.size(); ++i)
        EXPECT_EQ(TopUpWebAddresses()[i], std::wstring(six[i].begin(), six[i].end())) << i;
    const std::vector<std::string> pages = {atm, atm + "index-06.htm", atm + "esun_atm4.asp", myCard, home};
    for (int32_t kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(Tqo_MonthCardForm::PaymentPageAddress(kind), pages[static_cast<size_t>(kind - 1)]) << kind;
    EXPECT_EQ(Tqo_MonthCardForm::PaymentPageAddress(0), "");
    EXPECT_EQ(Tqo_MonthCardForm::PaymentPageAddress(6), "");
}

TEST_F(AccountWindowsTest, RegistrationRefusesMalformedDataEndsForMinorsAndSendsTheRest) {
    // A number whose check character is X, to be typed as a lower-case x.
    ByteString withX;
    for (int s = 100; s < 1000 && withX.empty(); ++s) {
        const ByteString n = IdNumber("19900101", std::to_string(s));
        if (n.back() == 'X') withX = n.substr(0, 17) + "x";
    }
    ASSERT_FALSE(withX.empty());
    struct Case {
        ByteString name, number;
        const char* box;  // null: sent
    };
    const Case cases[] = {
        {"张", IdNumber("19900101", "123"), "您所提供的认证资讯不规范"},
        {"张三", IdNumber("19900101", "123").substr(0, 17), "您所提供的认证资讯不规范"},
        {"张三", WrongCheck(IdNumber("19900101", "123")), "您所提供的认证资讯不规范"},
        {"张三", IdNumber("20081216", "123"), "很抱歉，您属于未成年人，无法继续游戏，游戏即将结束。请您好好学习，天天向上。"},
        {"张 三", IdNumber("20081215", "123"), nullptr},
        {"李四", withX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        OpenRegistrationForm();
        Tqo_MonthCardForm3* form = MonthCardForm3();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(screen_.handler_.ModalWindow, form);
        form->NameEditor->SetText(c.name);
        form->IdEditor->SetText(c.number);
        client_.Box().ShownCount = 0;
        form->Submit();
        EXPECT_TRUE(form->NameEditor->Text.empty());
        EXPECT_TRUE(form->IdEditor->Text.empty());
        if (c.box == nullptr) {
            ByteString name = c.name;
            name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
            ByteString number = c.number;
            if (number.back() == 'X') number.back() = 'x';
            EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\x01\x01", 2) + Str16(name) + Str16(number)});
            EXPECT_EQ(client_.Box().ShownCount, 0);
        } else {
            EXPECT_TRUE(sent_.Drain().empty());
            EXPECT_EQ(client_.Box().Text, c.box);
            const int quits = session_.quits;
            client_.Box().Close();
            if (ByteString(c.box) == "您所提供的认证资讯不规范") {
                EXPECT_EQ(session_.quits, quits);
                EXPECT_EQ(screen_.handler_.ModalWindow, form);  // reopened
            } else {
                EXPECT_EQ(session_.quits, quits + 1);
            }
        }
    }
}

// ---- card entry on expiry and gift choice -----------------------------------------------

TEST_F(AccountWindowsTest, CardSeriesDecideWhereACardGoes) {
    using P = Tqo_SaveMonthCardForm::CardPath;
    struct Case {
        const char* typed;
        P path;
    };
    const Case cases[] = {
        {"GA00000001", P::ListPopup135}, {"GB00253100", P::ListPopup134}, {"gb00253101", P::Recharge},
        {"GC00426199", P::Pending},      {"GC00475595", P::GiftChoice},   {"GC00475596", P::Pending},
        {"pa1234", P::Partner},          {"GA12x4", P::Pending},          {"ZZ00000001", P::Pending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int32_t n = 0;
        EXPECT_EQ(Tqo_SaveMonthCardForm::Classify(Tqo_SaveMonthCardForm::Padded(c.typed), n), c.path);
    }
    EXPECT_EQ(Tqo_SaveMonthCardForm::Padded("123456"), "123456    ");
}

TEST_F(AccountWindowsTest, CardEntryHandsCardsOnAndTheGiftChoiceMarksTheCardPending) {
    // 12 bytes: the builder's recharge with the full texts, whatever the prefix; it sends
    // nothing, and the card is not marked pending.
    OpenCardEntryWindow();
    Tqo_SaveMonthCardForm* entry = SaveMonthCardForm();
    ASSERT_NE(entry, nullptr);
    entry->CardNumber->SetText("GA0000000001");
    entry->CardPassword->SetText("pass");
    entry->Submit();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_FALSE(CardTopUpPending().pending);
    EXPECT_EQ(SaveMonthCardForm(), nullptr);
    EndTick();

    // No series: the card is marked pending (the builder sends nothing); reopening clears
    // the mark.
    OpenCardEntryWindow();
    SaveMonthCardForm()->CardNumber->SetText("123456");
    SaveMonthCardForm()->CardPassword->SetText("pw");
    SaveMonthCardForm()->Submit();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_TRUE(CardTopUpPending().pending);
    EXPECT_EQ(CardTopUpPending().time, UiTick());
    EndTick();

    // The third gift series opens the gift choice of kind 2.
    OpenCardEntryWindow();
    EXPECT_FALSE(CardTopUpPending().pending);
    SaveMonthCardForm()->CardNumber->SetText("GC00475595");
    SaveMonthCardForm()->CardPassword->SetText("pw");
    SaveMonthCardForm()->Submit();
    EndTick();
    Tqo_ShoesOrDrug* gift = ShoesOrDrug();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->CardKind, 2);
    EXPECT_EQ(gift->Choice, 1);
    EXPECT_EQ(screen_.handler_.ModalWindow, gift);
    EXPECT_EQ(Tqo_ShoesOrDrug::GiftHitWidth("避晕药"), 50);
    EXPECT_EQ(Tqo_ShoesOrDrug::GiftHitWidth("无敌落跑鞋"), 82);
    // A click on the second name ("无敌落跑鞋", 82 wide) chooses it; one beside both names
    // changes nothing.
    screen_.handler_.SetMousePos(gift->Left + 40 + 82, gift->Top + 60);
    gift->MouseDown(0, 0, 0);
    EXPECT_EQ(gift->Choice, 2);
    screen_.handler_.SetMousePos(gift->Left + 40 + 83, gift->Top + 40);
    gift->MouseDown(0, 0, 0);
    EXPECT_EQ(gift->Choice, 2);
    gift->Ok();
    EXPECT_TRUE(sent_.Drain().empty()) << "the builder's recharge sends nothing";
    EXPECT_TRUE(CardTopUpPending().pending);
    gift->Cancel();
    EXPECT_FALSE(CardTopUpPending().pending);
    ASSERT_NE(SaveMonthCardForm(), nullptr);

    // A partner card keeps its prefix as typed; the partner window sends nothing and says
    // nothing, and keeps neither the typed password nor the card.
    SaveMonthCardForm()->CardNumber->SetText("pb123");
    SaveMonthCardForm()->CardPassword->SetText("pw");
    SaveMonthCardForm()->Submit();
    ASSERT_NE(MonthCardForm2(), nullptr);
    EXPECT_EQ(MonthCardForm2()->CardText, "pb00000123");
    EXPECT_EQ(MonthCardForm2()->CardPassword, "pw        ");
    EXPECT_EQ(SaveMonthCardForm(), nullptr);
    EndTick();
    OpenCardEntryWindow();
    EXPECT_NE(SaveMonthCardForm(), nullptr);
    MonthCardForm2()->PasswordEditor->SetText("other");
    MonthCardForm2()->Confirm();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(MonthCardForm2()->PasswordEditor->Text.empty());
    EXPECT_TRUE(MonthCardForm2()->CardPassword.empty());
}

}  // namespace
}  // namespace qc::test
