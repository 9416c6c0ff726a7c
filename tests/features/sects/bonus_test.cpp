// The bonus window: the introducer account check and prompts, the menu and reward lines,
// and its openings through the whole client's registry.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/mav_bonus.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {
namespace {

ByteString Bytes(std::initializer_list<int> v) {
    ByteString b;
    for (int x : v) b.push_back(static_cast<char>(x));
    return b;
}

struct PromptRecorder final : TextPromptService {
    std::vector<ByteString> captions;
    std::vector<Answer> answers;
    bool Prompt(uint8_t, const ByteString& caption, Answer answer, const std::vector<ByteString>&) override {
        captions.push_back(caption);
        answers.push_back(std::move(answer));
        return true;
    }
};

struct BonusFixture : ::testing::Test {
    BonusFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().questions.Set(&questions);
        client.Context().textPrompt.Set(&prompts);
        role.SetCharacterId(12345678);
    }
    ~BonusFixture() override {
        if (BonusWindow()) BonusWindow()->Close();
        handler.ProcessQueues();
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    }
    // A press on line `n` (1-based) of the shown window.
    void ClickLine(int32_t x, int32_t y) { BonusWindow()->MouseDown(0, BonusWindow()->Left + x, BonusWindow()->Top + y); }

    test::TestClient client;
    test::NoteRecorder log;
    test::QuestionRecorder questions;
    PromptRecorder prompts;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

TEST_F(BonusFixture, TheIntroducerAccountIsCheckedBeforeItIsSent) {
    struct Case {
        const char* account;
        const char* note;  // null: sent
    };
    const Case cases[] = {
        {"QA1234567", "请填完整十码"},     {"QA1234X678", "请正确输入帐号"}, {"ZZ87654321", "请正确输入帐号"},
        {"QA12345678", "介绍人不能是自己"}, {"qb87654321", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        log.notes.clear();
        Dispatch(174, Bytes({20}));
        ASSERT_NE(BonusWindow(), nullptr);
        EXPECT_FALSE(BonusWindow()->Visible) << "the prompt's owner stays hidden";
        EXPECT_NE(handler.ModalWindow, BonusWindow());
        ASSERT_FALSE(prompts.answers.empty());
        prompts.answers.back()(true, c.account);
        EXPECT_EQ(BonusWindow(), nullptr) << "every answer frees the owner";
        handler.ProcessQueues();
        if (c.note != nullptr) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_TRUE(capture.Drain().empty());
        } else {
            EXPECT_TRUE(log.notes.empty());
            EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Bytes({0x8A, 0x10}) + Bytes({0xB1, 0x7F, 0x39, 0x05})});
        }
    }
}

TEST_F(BonusFixture, TheIntroducerNameIsConfirmedAndCutTo16Bytes) {
    Dispatch(174, Bytes({21}));
    ASSERT_EQ(prompts.captions.size(), 1u);
    // Cancel, then not giving up: the prompt comes again.
    prompts.answers.back()(false, {});
    ASSERT_EQ(questions.texts.back(), ByteString("确定放弃推荐「介绍人」？"));
    questions.answers.back()(false, 0);
    ASSERT_EQ(prompts.captions.size(), 2u);
    const ByteString name = "ABCDEFGHIJKLMNOPQRST";
    prompts.answers.back()(true, name);
    EXPECT_EQ(questions.texts.back(), "确定推荐「" + name + "」？");
    questions.answers.back()(true, 0);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Bytes({0x31, 0x3C}) + name.substr(0, 16)});
    EXPECT_EQ(BonusWindow(), nullptr);
}

TEST_F(BonusFixture, MenuAndRewardLinesAskThenSend) {
    OpenBonusWindow(1, {});
    ClickLine(60, 85);  // line 2
    handler.ProcessQueues();
    ASSERT_NE(BonusWindow(), nullptr);
    EXPECT_EQ(BonusWindow()->Mode, 2) << "exactly one window, in mode 2";
    ClickLine(20, 145);  // C, then Cancel
    EXPECT_EQ(questions.texts.back(), ByteString("你已确定选择兑换 C 选项"));
    questions.answers.back()(false, 0);
    EXPECT_EQ(BonusWindow(), nullptr);
    EXPECT_TRUE(capture.Drain().empty());
    handler.ProcessQueues();

    OpenBonusWindow(6, {});
    ClickLine(40, 125);  // line 2
    ASSERT_EQ(questions.texts.size(), 2u);
    questions.answers.back()(false, 0);
    EXPECT_EQ(handler.ModalWindow, BonusWindow()) << "Cancel keeps the list open";
    ClickLine(40, 125);
    questions.answers.back()(true, 0);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Bytes({0x98, 101, 4})});
    EXPECT_EQ(BonusWindow(), nullptr);
    handler.ProcessQueues();

    // The server's check-in code: shown, nothing clickable.
    Dispatch(184, Bytes({13}) + "ABCDEFGHIJ" + "pass-phrase-of-20-by");
    ASSERT_NE(BonusWindow(), nullptr);
    EXPECT_EQ(BonusWindow()->Mode, 3);
    EXPECT_EQ(BonusWindow()->CheckInCode, ByteString("ABCDEFGHIJ"));
    EXPECT_EQ(BonusWindow()->PassPhrase, ByteString("pass-phrase-of-20-by"));
    ClickLine(60, 55);
    EXPECT_EQ(questions.texts.size(), 3u);
    EXPECT_NE(BonusWindow(), nullptr);
}

}  // namespace
}  // namespace qc
