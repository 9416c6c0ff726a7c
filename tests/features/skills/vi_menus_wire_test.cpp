// Through the composition root: using a portable bank, logistics-office or escort item
// opens its menu; a click on a line runs the line's service and frees the menu, a click
// beside the lines does nothing, a rate-limited line keeps the menu open; the bank menu
// marks the bank's portable use with the item's bag index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/services/text_prompt_service.h"
#include "features/economy/economy_module.h"
#include "features/economy/job_handles.h"
#include "features/economy/vy_bankhandle.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_viforms.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/command_panel_fields.h"
#include "windows/item_feature_windows.h"
#include "windows/item_id_families.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class ViMenusWireTest : public ::testing::Test {
protected:
    ViMenusWireTest() {
        SetTickNow(50000);
        client_.Context().messageLog.Set(&notes_);
    }
    ~ViMenusWireTest() override { SetTickNow(0); }

    bool Use(uint16_t id, int32_t index) { return UseFeatureWindowItem(IdFamilyUse{3, index, id, 0, 0, 0}); }
    // A click on line i of a menu, `dx` pixels into its hit rectangle.
    static void ClickLine(TZil_ViMenu& menu, int32_t line, int32_t dx = 1) {
        menu.MouseDown(0, menu.Left + 80 + dx, menu.Top + 100 + 28 * line + 6);
    }
    std::vector<ByteString> Sent() { return capture_.Drain(); }
    BankState& Bank() { return client_.Context().Module<EconomyModule>().Bank(); }

    NoteRecorder notes_;
    TestClient client_;
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(ViMenusWireTest, TheBankMenuMarksThePortableUseAndRunsItsLines) {
    ASSERT_TRUE(Use(48012, 4));
    ASSERT_NE(VIBank(), nullptr);
    EXPECT_TRUE(VIBank()->Visible);
    EXPECT_EQ(Bank().PortableBank, 1);
    EXPECT_EQ(Bank().PortableBankIndex, 4);
    EXPECT_TRUE(Sent().empty());  // the menu itself uses nothing

    // Withdrawal: the bank is asked to open for cash, and the menu goes.
    ClickLine(*VIBank(), 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x23")});
    ASSERT_TRUE(Bank().Handle);
    EXPECT_EQ(Bank().Handle->Mode, 0);
    EXPECT_EQ(VIBank(), nullptr);

    // The next use builds a new menu; taking stored items out sets purpose 1.
    ASSERT_TRUE(Use(48015, 2));
    EXPECT_EQ(Bank().PortableBankIndex, 2);
    ClickLine(*VIBank(), 3);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x23")});
    EXPECT_EQ(Bank().Handle->Mode, 1);
    EXPECT_EQ(VIBank(), nullptr);

    // Leaving sends nothing and closes.
    ASSERT_TRUE(Use(48012, 0));
    ClickLine(*VIBank(), 5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(VIBank(), nullptr);
}

TEST_F(ViMenusWireTest, LockedMoneyKeepsThePortableBankAndTheBankShut) {
    // The server's bank-lock byte (189/71): only 1 locks the money.
    const struct {
        uint8_t lock;
        bool locked;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        client_.Context().Messages().Dispatch(client_.Context(), 189, std::string{71, static_cast<char>(c.lock)});
        notes_.notes.clear();
        EXPECT_TRUE(Use(48012, 4));
        EXPECT_EQ(VIBank() == nullptr, c.locked);
        EXPECT_EQ(Bank().PortableBank, c.locked ? 0 : 1);
        if (VIBank() != nullptr) ClickLine(*VIBank(), 5);
        Bank().PortableBank = 0;
        // The bank's own opening asks the same lock.
        SendBankOpen(*MsgSender());
        EXPECT_EQ(Sent(), c.locked ? std::vector<ByteString>{} : std::vector<ByteString>{ByteString("\x23")});
        const std::vector<ByteString> refused(c.locked ? 2 : 0, "钱装上锁，请开通手机锁");
        EXPECT_EQ(notes_.notes, refused);
    }
}

TEST_F(ViMenusWireTest, OnlyAClickInsideALineChoosesIt) {
    ASSERT_TRUE(Use(48012, 0));
    TZil_ViMenu& menu = *VIBank();
    const int32_t x0 = menu.Left + 80, y0 = menu.Top + 100;
    const int32_t right0 = menu.Left + 70 + 10 * static_cast<int32_t>(menu.Lines[0].size());
    const struct {
        const char* what;
        int32_t x, y, line;
    } cases[] = {
        {"first pixel of line 0", x0, y0, 0},
        {"last pixel of line 0", right0, y0 + 13, 0},
        {"right of line 0", right0 + 1, y0 + 5, -1},
        {"left of the lines", x0 - 1, y0 + 5, -1},
        {"between lines 0 and 1", x0 + 5, y0 + 14, -1},
        {"top of line 5", x0, y0 + 28 * 5, 5},
        {"below the last line", x0, y0 + 28 * 6, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(menu.LineAt(c.x, c.y), c.line);
    }
    // A click between two lines leaves the menu open and sends nothing.
    menu.MouseDown(0, x0 + 5, y0 + 20);
    EXPECT_EQ(VIBank(), &menu);
    EXPECT_TRUE(Sent().empty());
    ClickLine(menu, 5);
}

TEST_F(ViMenusWireTest, ARateLimitedLineKeepsTheMenuOpen) {
    // Five actions a second are allowed: the sixth click of line 3 does nothing.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(role_.CheckActionRate(TickNow()));
    ASSERT_TRUE(Use(48012, 0));
    ClickLine(*VIBank(), 3);
    EXPECT_NE(VIBank(), nullptr);
    EXPECT_TRUE(Sent().empty());
    // A second later it goes through.
    SetTickNow(TickNow() + 1001);
    ClickLine(*VIBank(), 3);
    EXPECT_EQ(VIBank(), nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x23")});
}

TEST_F(ViMenusWireTest, TheLogisticsLinesSendTheirRequestsAndSetTheAuthorisationMode) {
    const struct {
        int32_t line;
        const char* sent;
        uint8_t mode;
    } cases[] = {
        {0, "\x9e\x2a", 0}, {1, "\x9e\x2f", 1}, {2, "\x9e\x2f", 2}, {3, "\x9e\x2c", 0},
        {4, "\x9e\x28", 0}, {5, "\x9e\x2f", 3}, {6, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EnsureHighLevelSkill().ExpressAuthMode = 0;
        ASSERT_TRUE(Use(58519, 0));
        ASSERT_NE(VIExpress(), nullptr);
        ClickLine(*VIExpress(), c.line);
        EXPECT_EQ(VIExpress(), nullptr);
        const std::vector<ByteString> sent = Sent();
        if (*c.sent == '\0') EXPECT_TRUE(sent.empty());
        else EXPECT_EQ(sent, std::vector<ByteString>{ByteString(c.sent)});
        EXPECT_EQ(EnsureHighLevelSkill().ExpressAuthMode, c.mode);
    }
}

// The user list that the server sends after a logistics line asked for it opens what that
// line chose: the name prompt to grant (refused at five names) or to revoke, whose answer
// sends the name; the list itself otherwise.
TEST_F(ViMenusWireTest, TheAuthorisationLinesDecideWhatTheUserListOpens) {
    struct Prompts final : TextPromptService {
        std::vector<ByteString> captions;
        std::vector<Answer> answers;
        bool Prompt(uint8_t, const ByteString& caption, Answer answer, const std::vector<ByteString>&) override {
            captions.push_back(caption);
            answers.push_back(std::move(answer));
            return true;
        }
    } prompts;
    client_.Context().textPrompt.Set(&prompts);
    TMav_Form list;
    ScopedGlobal<TMav_Form*> listScope(Mav_Form(), &list);
    const ByteString five = B(3) + "Ann" + B(2) + "Bo" + B(2) + "Cy" + B(2) + "Di" + B(2) + "Ed";
    const struct {
        int32_t line;
        ByteString users;
        const char* note;    // "" none
        const char* prompt;  // "" none
        const char* sent;    // what answering the prompt with "Fay" sends
    } cases[] = {
        {1, five, "授权人数已达上限", "", ""},
        {1, B(3) + "Ann", "", "请输入对方姓名(授权)", "\x9e\x2b\x01" "Fay"},
        {2, five, "", "请输入对方姓名(取消授权)", "\x9e\x2b\x02" "Fay"},
        {5, B(3) + "Ann", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        notes_.notes.clear();
        prompts.captions.clear();
        prompts.answers.clear();
        list.Title.clear();
        ASSERT_TRUE(Use(58519, 0));
        ASSERT_NE(VIExpress(), nullptr);
        SetTickNow(TickNow() + 1001);
        ClickLine(*VIExpress(), c.line);
        EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9e\x2f")});
        client_.Context().Messages().Dispatch(client_.Context(), 188, B(53) + c.users);
        if (*c.note != '\0') EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note});
        else EXPECT_TRUE(notes_.notes.empty());
        if (*c.prompt == '\0') {
            EXPECT_TRUE(prompts.captions.empty());
            if (c.line == 5) {
                EXPECT_EQ(list.Title, ByteString("授权名单"));
            }
            continue;
        }
        ASSERT_EQ(prompts.captions, std::vector<ByteString>{c.prompt});
        prompts.answers[0](true, "Fay");
        EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString(c.sent)});
    }
}

TEST_F(ViMenusWireTest, TheEscortConsignmentTakesTheInventoryPermission) {
    CommandPanel().CanOpenInventory = 1;
    ASSERT_TRUE(Use(58518, 0));
    ASSERT_NE(VIBodyGuard(), nullptr);
    ClickLine(*VIBodyGuard(), 0);
    EXPECT_EQ(CommandPanel().CanOpenInventory, 0);
    EXPECT_EQ(VIBodyGuard(), nullptr);
    // The line reaches the agency: its consignment window is open.
    const std::unique_ptr<TVy_BodyGaurdHandle>& agency = client_.Context().Module<EconomyModule>().EscortJob;
    ASSERT_NE(agency, nullptr);
    EXPECT_NE(agency->ConsignForm, nullptr);
    EXPECT_TRUE(Sent().empty());
    // The second line asks the agency for the goods consigned to the player (62).
    ASSERT_TRUE(Use(58518, 0));
    ClickLine(*VIBodyGuard(), 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x3e")});
    CommandPanel().CanOpenInventory = 1;
}

}  // namespace
}  // namespace qc::test
