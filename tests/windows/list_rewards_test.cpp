// The prize, weapon-kind, rename and top-up choices: the question each asks (text and
// tag), the exact bytes each sends on OK, nothing on Cancel; a title holder's prize waits
// for the extra prize; the card's number and password are wiped after the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/services/question_service.h"
#include "scene/scene_shop_link.h"
#include "support/fake_windows.h"
#include "support/note_recorder.h"
#include "world/qo_role.h"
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
    // The new name: a blank or nothing is refused; a clean name goes out as the rename
    // card's request.
    NoteRecorder notes;
    context.messageLog.Set(&notes);
    prompts.answers[1](true, "A b");
    prompts.answers[1](true, "");
    prompts.answers[1](false, "Ann");
    EXPECT_EQ(notes.notes, std::vector<ByteString>(2, "不正确的新名称"));
    EXPECT_TRUE(capture.Drain().empty());
    prompts.answers[1](true, "Ann");
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{RwBytes({49, 59, 0x76, 0x93}) + "Ann"});
    capture.comm.CrossServerLink = 1;
    ChooseRenameKind(2);
    ChooseRenameKind(3);
    EXPECT_EQ(prompts.prompts.size(), 2u);
}

// The confirmed choice hands the card to the message builder's recharge, which sends
// nothing; the card's texts are wiped whatever the answer.
TEST_F(ListRewardsTest, TopUpHandsTheCardOnAndWipesItsSecretsEitherWay) {
    for (bool ok : {true, false}) {
        Lines(1);
        form.TextList = {"AB12345678", "pw99"};
        questions.asked.clear();
        ChooseTopUpKind(1);
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].text, ByteString("确定选择「储值点数」"));
        EXPECT_EQ(questions.asked[0].tag, 76);
        Answer(ok);
        EXPECT_TRUE(capture.Drain().empty());
        ASSERT_EQ(form.TextList.size(), 2u);
        EXPECT_TRUE(form.TextList[0].empty());
        EXPECT_TRUE(form.TextList[1].empty());
    }
}

struct ScrollUser final : OwnCharacterService {
    std::vector<std::pair<int, int>> used;  // (bag, place)
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t OwnId() override { return 4000; }
    void UseItemAt(int kind, int index, int32_t) override { used.emplace_back(kind, index); }
};

struct PetShop final : NpcShopLink {
    std::vector<int32_t> opened;
    void OpenShopForScroll(int32_t service) override { opened.push_back(service); }
};

// The merchant's call scroll: the question names the service; a service that passes its
// checks uses the scroll at its place before the request, a refused one only says why; the
// foster's carried-goods check comes before the following one.
TEST_F(ListRewardsTest, TheCallScrollsServicesUseTheScrollOnlyWhenTheyRun) {
    ScrollUser user;
    context.ownCharacter.Set(&user);
    NoteRecorder notes;
    context.messageLog.Set(&notes);
    PetShop shop;
    SetSceneNpcShop(&shop);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    form.SetBounds(0, 0, 300, 300);
    for (const char* s : {"１.购买Ｑ宝", "２.医疗Ｑ宝", "３.寄养Ｑ宝", "４.提领Ｑ宝", "５.购买Ｑ宝用品", "６.Ｑ宝休息"})
        form.AddListLine(s);
    form.PurposeValue = 7;
    ChooseQTreasureService(2);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("确定选择「医疗Ｑ宝」"));
    EXPECT_EQ(questions.asked[0].tag, 32);
    Answer(false);
    EXPECT_TRUE(notes.notes.empty());

    struct Row {
        int32_t line;
        uint8_t activePet;  // place 1 in use when 1
        int32_t petMoney;
        uint32_t money;
        const char* note;  // null: the scroll is used and the request goes out
        std::vector<ByteString> sent;
    } rows[] = {
        {2, 0, 0, 5000, "目前无Q宝跟随,无法使用此指令", {}},
        {2, 1, 0, 499, "银两不足,无法使用此功能", {}},
        {2, 1, 0, 500, nullptr, {RwBytes({151, 19})}},
        {3, 0, 5, 5000, "目前Q宝还有金钱或物品,无法寄养", {}},
        {3, 1, 0, 999, "银两不足,无法使用此功能", {}},
        {3, 1, 0, 1000, nullptr, {RwBytes({151, 10})}},
        {4, 0, 0, 0, nullptr, {RwBytes({151, 9})}},
        {4, 1, 0, 0, "身上已有一只Q宝,无法再领取,请先寄养", {}},
        {1, 1, 0, 0, "身上已有一只Q宝,无法再购买,请先寄养", {}},
        {6, 1, 0, 99, "银两不足,无法使用此功能", {}},
        {6, 1, 0, 100, nullptr, {RwBytes({151, 20})}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line * 1000000 + static_cast<int>(row.money));
        notes.notes.clear();
        user.used.clear();
        role.ActivePet = row.activePet;
        role.PetPlaces[1].InUse = 1;
        role.PetMoney = row.petMoney;
        role.Money = row.money;
        ChooseQTreasureService(row.line);
        Answer(true);
        if (row.note != nullptr) {
            EXPECT_EQ(notes.notes, std::vector<ByteString>{row.note});
            EXPECT_TRUE(user.used.empty());
        } else {
            EXPECT_TRUE(notes.notes.empty());
            EXPECT_EQ(user.used, (std::vector<std::pair<int, int>>{{3, 7}}));
        }
        EXPECT_EQ(capture.Drain(), row.sent);
    }
    // Supplies: no checks; the scroll is used and the supplies' shop asked for.
    user.used.clear();
    ChooseQTreasureService(5);
    Answer(true);
    EXPECT_EQ(user.used, (std::vector<std::pair<int, int>>{{3, 7}}));
    EXPECT_EQ(shop.opened, std::vector<int32_t>{145});
    SetSceneNpcShop(nullptr);
}

}  // namespace
}  // namespace qc::test
