// The prize, weapon-kind, rename and top-up choices: the question each asks (text and
// tag), the exact bytes each sends on OK, nothing on Cancel; a title holder's prize waits
// for the extra prize; the card's number and password are wiped after the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/services/question_service.h"
#include "support/fake_windows.h"
#include "support/sent_capture.h"
#include "windows/item_shared_lists.h"
#include "windows/list_rewards.h"
#include "windows/mav_form.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct RewardQuestions final : QuestionService {
    struct Asked {
        int32_t tag;
        ByteString text;
        Answer answer;
    };
    std::vector<Asked> asked;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back({tag, text, std::move(onAnswer)});
        return true;
    }
};

struct RewardLists final : ListBuilderLink {
    std::vector<std::pair<int, ByteString>> built;
    void BuildListPopup(uint8_t kind, const ByteString& text) override { built.emplace_back(kind, text); }
};

struct RewardPrompts final : FakeWindows {
    std::vector<ByteString> prompts;
    std::vector<TextCallback> answers;
    bool PromptText(const ByteString& text, TextCallback cb) override {
        prompts.push_back(text);
        answers.push_back(std::move(cb));
        return true;
    }
};

ByteString RwBytes(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

class ListRewardsTest : public WorldTest {
protected:
    ListRewardsTest() {
        context.questions.Set(&questions);
        context.windows.Set(&prompts);
        own.id = 4000;
    }
    // Lines "A".."J" in the pop-up, as the prize lists leave them.
    void Lines(int n) {
        form.SetBounds(0, 0, 300, 300);
        for (int i = 0; i < n; ++i) form.AddListLine(ByteString(1, static_cast<char>('A' + i)));
    }
    // Answers the last question.
    void Answer(bool ok) {
        ASSERT_FALSE(questions.asked.empty());
        const auto a = questions.asked.back();
        a.answer(ok, a.tag);
    }

    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    RewardQuestions questions;
    RewardPrompts prompts;
    RewardLists lists;
    ScopedGlobal<ListBuilderLink*> listScope{InstalledListBuilder(), &lists};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST_F(ListRewardsTest, QuestionsCarryTheLineInTheirTagsAndOkSendsTheChoice) {
    struct Row {
        void (*choose)(int32_t);
        int32_t line;
        int32_t purpose;
        const char* question;
        int32_t tag;
        std::vector<ByteString> sent;
    } rows[] = {
        {ChoosePrize, 3, 0, "确定选择「C」", 33, {RwBytes({49, 50, 3})}},
        {ChooseBonusPrize, 2, 7, "确定选择「B」", 32, {RwBytes({49, 50, 7}), RwBytes({49, 52, 2})}},
        {ChooseTitlePrize, 1, 0, "确定选择「A」", 31, {RwBytes({49, 50, 1}), RwBytes({49, 52, 1})}},
        {ChooseWeaponKind, 4, 0, "确定选择制作『剑』类武器_", 4, {RwBytes({49, 53, 4})}},
        {ChooseWeaponKind, 6, 0, "确定选择制作『棍』类武器_", 6, {RwBytes({49, 53, 6})}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.question);
        Lines(10);
        form.PurposeValue = row.purpose;
        questions.asked.clear();
        row.choose(row.line);
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].text, ByteString(row.question));
        EXPECT_EQ(questions.asked[0].tag, row.tag);
        Answer(false);
        EXPECT_TRUE(capture.Drain().empty());
        Answer(true);
        EXPECT_EQ(capture.Drain(), row.sent);
    }
    EXPECT_TRUE(lists.built.empty());
}

TEST_F(ListRewardsTest, ASecondTitleHolderGetsTheExtraPrizeBeforeAnythingIsSent) {
    PlayerManager()->TitleIdsB = {1, 4000, 0};
    Lines(10);
    ChoosePrize(5);
    Answer(true);
    EXPECT_TRUE(capture.Drain().empty());
    ASSERT_EQ(lists.built.size(), 1u);
    EXPECT_EQ(lists.built[0], (std::pair<int, ByteString>{4, "5"}));
    // The extra prize list then holds the first line in PurposeValue.
    Lines(2);
    form.PurposeValue = 5;
    ChooseBonusPrize(2);
    Answer(true);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{RwBytes({49, 50, 5}), RwBytes({49, 52, 2})}));
}

TEST_F(ListRewardsTest, RenameKindPromptsForNicknameOrNameUnlessTransferring) {
    ChooseRenameKind(1);
    ChooseRenameKind(2);
    EXPECT_EQ(prompts.prompts,
              (std::vector<ByteString>{"请输入新的外号", "确定选择「更改名称」(确认后,将扣除游戏点数100点)"}));
    EXPECT_TRUE(questions.asked.empty());
    capture.comm.CrossServerLink = 1;
    ChooseRenameKind(2);
    ChooseRenameKind(3);
    EXPECT_EQ(prompts.prompts.size(), 2u);
}

TEST_F(ListRewardsTest, TopUpSendsTheCardAndWipesItsSecretsEitherWay) {
    for (bool ok : {true, false}) {
        Lines(1);
        form.TextList = {"AB12345678", "pw99"};
        questions.asked.clear();
        ChooseTopUpKind(1);
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].text, ByteString("确定选择「储值点数」"));
        EXPECT_EQ(questions.asked[0].tag, 76);
        Answer(ok);
        const std::vector<ByteString> sent = capture.Drain();
        if (ok) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], RwBytes({120, 10, 0}) + "AB12345678" + RwBytes({4, 0}) + "pw99" + RwBytes({0}));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        ASSERT_EQ(form.TextList.size(), 2u);
        EXPECT_TRUE(form.TextList[0].empty());
        EXPECT_TRUE(form.TextList[1].empty());
    }
}

}  // namespace
}  // namespace qc::test
