/*
 * Feeds server replies of code 188 through the real message dispatch and checks what the logistics
 * centre then shows, remembers and sends back as code 158. Replies fill the tables behind
 * Logistics() and the popup form; choosing a line opens the number prompt, its OK puts a question,
 * and a yes sends the request. The later success reply relies on the line and count remembered on
 * the way, so the order list, choice, count, answer matters. The fixtures replace the log,
 * prompts, questions and own role with recorders or local objects, which lets a test play the
 * user's part step by step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/services/crafting_world_service.h"
#include "core/services/text_prompt_service.h"
#include "features/housing/logistics_handlers.h"
#include "net/msg_registry.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/mav_form.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Shows nothing: it keeps each caption and its callback at the same index, so a test can answer a
// prompt later, and more than once.
struct LogisticsPrompts final : TextPromptService {
    std::vector<ByteString> captions;
    std::vector<Answer> answers;
    bool Prompt(uint8_t, const ByteString& caption, Answer answer, const std::vector<ByteString>&) override {
        captions.push_back(caption);
        answers.push_back(std::move(answer));
        return true;
    }
};

// The logistics menus' mode, which the life skills keep.
struct LogisticsMenuMode final : CraftingWorldService {
    // Tests set this before sending sub-code 53: 0 shows the names, 1 asks for a name to
    // authorise, 2 for one to revoke.
    uint8_t mode = 0;
    uint8_t ExpressAuthMode() override { return mode; }
};

// Six bytes: item, a second field kept at 0 here, count.
ByteString LogisticsItemRecord(uint16_t item, uint16_t count) { return U16(item) + U16(0) + U16(count); }

// A fixed 17-byte record: the length byte, then the name filled up with zeros. The name may have
// at most 16 bytes; a longer one would make the record grow and shift those after it.
ByteString LogisticsName(const ByteString& name) {
    ByteString record(17, '\0');
    record[0] = static_cast<char>(name.size());
    record.replace(1, name.size(), name);
    return record;
}

class LogisticsTest : public ::testing::Test {
protected:
    // The tables are global, so they are cleared here and again in the destructor; otherwise one
    // test's lists and chosen line would reach the next.
    LogisticsTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().textPrompt.Set(&prompts_);
        client_.Context().craftingWorld.Set(&menuMode_);
        items_.Add(28007, 1, "Bread");
        items_.Add(45403, 1, "Fine silk");
        Logistics() = LogisticsTables{};
    }
    ~LogisticsTest() override { Logistics() = LogisticsTables{}; }
    void Send(uint8_t sub, const ByteString& rest) {
        // The sub-code is the first byte of the payload, before the fields of the reply.
        client_.Context().Messages().Dispatch(client_.Context(), 188, B(sub) + rest);
    }

    TestClient client_;
    NoteRecorder notes_;
    LogisticsPrompts prompts_;
    LogisticsMenuMode menuMode_;
    ItemTableScope items_{29660};
    TMav_Form form_;
    // Declared after form_, so it is destroyed first and the global never outlives its form. The
    // prompt below follows the same order.
    ScopedGlobal<TMav_Form*> formScope_{Mav_Form(), &form_};
    // The number prompt the running client makes at start-up.
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptScope_{TextInputForm(), &prompt_};
};

// The name is padded so that the x stands in the same column for both names, whatever their
// length.
TEST_F(LogisticsTest, ItemListsShowPaddedLinesAndEmptyOnesOnlyTheirNote) {
    Send(46, U16(2) + LogisticsItemRecord(28007, 5) + LogisticsItemRecord(45403, 12));
    ASSERT_EQ(form_.Lines.size(), 2u);
    EXPECT_EQ(form_.Lines[0], ByteString("Bread                   x 5"));
    EXPECT_EQ(form_.Lines[1], ByteString("Fine silk               x 12"));
    EXPECT_EQ(form_.LineObjects[1], 45403);
    EXPECT_EQ(form_.Title, ByteString("物流中心所有物品"));
    EXPECT_TRUE(form_.Shown);
    EXPECT_FALSE(form_.OnRightChoose);

    struct Case {
        uint8_t sub;
        ByteString payload;
        const char* note;
    };
    // Sub-code 51 carries the owner's id and length-prefixed name before the record count; the
    // other three begin with the count.
    const Case cases[] = {{46, U16(0), "物流中心没有任何物品"},
                          {48, U16(0), "钱庄没有任何物品"},
                          {50, U16(0), "没有任何人授权给你"},
                          {51, I32(9) + B(2) + "Bo" + U16(0), "此人的物流中心没有任何物品"}};
    for (const Case& c : cases) {
        // The list above left the popup open; closing it each time means that one found open was
        // opened by this reply.
        form_.ClosePopup();
        notes_.notes.clear();
        Send(c.sub, c.payload);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note}) << int(c.sub);
        EXPECT_FALSE(form_.Shown) << int(c.sub);
    }
    // The owner's id is taken from the reply even when that player's list is empty.
    EXPECT_EQ(Logistics().WithdrawalPlayer, 9);
}

// After choosing line 2 and typing 3, a deposit lowers that line only; a list longer than
// its table stops with the records before it kept.
TEST_F(LogisticsTest, DepositsAndWithdrawalsLowerTheChosenLine) {
    Send(48, U16(3) + LogisticsItemRecord(28007, 5) + LogisticsItemRecord(45403, 12) + LogisticsItemRecord(28007, 1));
    ASSERT_TRUE(form_.OnRightChoose);
    form_.OnRightChoose(2);
    Logistics().TypedCount = 3;
    const std::vector<ByteString> before = form_.Lines;
    // The reply holds only a result byte; the amount comes from TypedCount and the line from the
    // choice: 12 - 3 = 9.
    Send(47, B(1));
    EXPECT_EQ(Logistics().Deposit[1].Count, 9);
    EXPECT_EQ(form_.Lines[1], ByteString("Fine silk               x 9"));
    EXPECT_EQ(form_.Lines[0], before[0]);
    EXPECT_EQ(form_.Lines[2], before[2]);
    Send(47, B(0));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"已成功把指定的物品放入物流中心", "把指定的物品放入物流中心失败"}));

    // An owner name of length 0 is accepted. Withdrawing 4 of 4 leaves the line in place with
    // count 0.
    Send(51, I32(9) + B(0) + U16(1) + LogisticsItemRecord(28007, 4));
    form_.OnRightChoose(1);
    Logistics().TypedCount = 4;
    Send(52, B(1));
    EXPECT_EQ(form_.Lines[0], ByteString("Bread                   x 0"));

    ByteString many;
    // One record more than the table takes; index 99 is the 100th record.
    for (int i = 0; i < 101; ++i) many += LogisticsItemRecord(28007, 1);
    Send(48, U16(101) + many);
    EXPECT_EQ(Logistics().Deposit[99].ItemId, 28007);
}

TEST_F(LogisticsTest, UserListsAndAuthorisers) {
    // The third record has an empty name and adds no line, although the count says 3.
    Send(50, U16(3) + LogisticsName("Ann") + LogisticsName("Bo") + LogisticsName(""));
    EXPECT_EQ(form_.Lines, (std::vector<ByteString>{"Ann", "Bo"}));

    const ByteString five = B(3) + "Ann" + B(2) + "Bo" + B(2) + "Cy" + B(2) + "Di" + B(2) + "Ed";
    menuMode_.mode = 1;
    // With five names already listed, mode 1 gives the limit note and no prompt. Mode 2 still
    // prompts with the same five, since revoking needs no free place.
    Send(53, five);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"授权人数已达上限"});
    EXPECT_TRUE(prompts_.captions.empty());
    Send(53, B(3) + "Ann");
    menuMode_.mode = 2;
    Send(53, five);
    EXPECT_EQ(prompts_.captions, (std::vector<ByteString>{"请输入对方姓名(授权)", "请输入对方姓名(取消授权)"}));
    // Mode 0 shows the list itself, filled up to five lines with empty ones.
    menuMode_.mode = 0;
    Send(53, B(3) + "Ann");
    EXPECT_EQ(form_.Lines, (std::vector<ByteString>{"Ann", "", "", "", ""}));
    EXPECT_EQ(form_.Title, ByteString("授权名单"));

    // The result byte does not say which action succeeded; AuthoriseMode chooses between the two
    // success texts.
    Logistics().AuthoriseMode = 1;
    Send(49, B(1));
    Logistics().AuthoriseMode = 2;
    Send(49, B(1));
    Send(49, B(2));
    // Skips the limit note left by the first five-name list.
    EXPECT_EQ(std::vector<ByteString>(notes_.notes.begin() + 1, notes_.notes.end()),
              (std::vector<ByteString>{"已成功授权物流中心使用人员", "已成功取消授权物流中心使用人员", "设定失败"}));
}

// The count prompts of both item lists: the caption, nothing typed or too much going back
// to the list, the question, the money test at 9,999 / 10,000 and the exact requests.
class LogisticsCountTest : public LogisticsTest {
protected:
    LogisticsCountTest() {
        client_.Context().questions.Set(&questions_);
        // Trade class 12 is what the deposit list refuses.
        items_.Add(45404, 1, "Banner").TradeClass = 12;
        // The smallest sum that passes the money test; 9,999 fails it.
        role_.Money = 10000;
    }
    // Types `typed` (OK) at the open prompt.
    void Type(const char* typed) {
        prompt_.TextEditor->Text = typed;
        prompt_.Ok();
    }
    // Draining empties the capture, so each check sees only the messages sent since the one
    // before.
    std::vector<ByteString> Sent() { return capture_.Drain(); }

    SentCapture capture_;
    QuestionRecorder questions_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(LogisticsCountTest, TheCountIsAskedCheckedAndStoredAfterTheQuestion) {
    Send(48, U16(2) + LogisticsItemRecord(28007, 5) + LogisticsItemRecord(45404, 2));
    // The refusal comes before the number prompt, which therefore stays closed.
    form_.OnRightChoose(2);  // class 12 stays out of the centre
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"此物品不能放入物流中心"});
    EXPECT_FALSE(prompt_.Visible);
    notes_.notes.clear();

    form_.OnRightChoose(1);
    EXPECT_EQ(prompt_.Caption, ByteString("您将存入Bread  请输入数量 1..5"));
    EXPECT_FALSE(form_.HoverHighlight);
    EXPECT_EQ(Logistics().ChosenLine, 1);
    Type("0");  // nothing typed: back to the list, silently
    EXPECT_TRUE(form_.HoverHighlight);
    EXPECT_TRUE(notes_.notes.empty());
    form_.OnRightChoose(1);
    // One above the 5 held: the note appears and no question is put. The limit itself, 5, is
    // accepted below.
    Type("6");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"您没有那么多 Bread 请重新输入"});
    EXPECT_TRUE(questions_.texts.empty());
    form_.OnRightChoose(1);
    Type("5");
    ASSERT_EQ(questions_.texts, std::vector<ByteString>{"Bread请问您愿意储存吗"});
    EXPECT_EQ(Logistics().TypedCount, 5);
    questions_.answers[0](false, 0);
    EXPECT_TRUE(Sent().empty());
    questions_.answers[0](true, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B(158) + B(41) + U16(28007) + U16(0) + U16(5)});
    // The money is tested when the question is answered, not when it is put: the same callback
    // that sent a request at 10,000 now only leaves a note.
    role_.Money = 9999;
    notes_.notes.clear();
    questions_.answers[0](true, 0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"金钱不够 交易失败"});
    EXPECT_TRUE(Sent().empty());

    // Another player's centre carries its owner in front.
    role_.Money = 10000;
    Send(51, I32(0x01020304) + B(2) + "Bo" + U16(1) + LogisticsItemRecord(28007, 4));
    form_.OnRightChoose(1);
    EXPECT_EQ(prompt_.Caption, ByteString("您将提领Bread  请输入数量 1..4"));
    Type("4");
    // The deposit's question is still recorded at index 0, so the withdrawal's is the last one.
    questions_.answers.back()(true, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B(158) + B(46) + I32(0x01020304) + U16(28007) + U16(0) + U16(4)});
    form_.OnRightChoose(7);  // past the list: nothing
    EXPECT_EQ(Logistics().ChosenLine, 1);
}

TEST_F(LogisticsCountTest, AnAuthorisersTwoActionsAndTheNamePrompts) {
    Send(50, U16(2) + LogisticsName("Ann") + LogisticsName("Bo"));
    // Choosing a name turns the same popup into a menu of two actions. PurposeValue3 keeps the
    // chosen line, 2, because Lines no longer holds the names.
    form_.ChooseLine(2);
    EXPECT_EQ(form_.Lines, (std::vector<ByteString>{"领取物品", "删除授权人"}));
    EXPECT_EQ(form_.Title, ByteString("请选择"));
    EXPECT_EQ(form_.PurposeValue3, 2);
    EXPECT_TRUE(form_.Shown);
    form_.OnChoose(1);
    form_.OnChoose(2);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B(158) + B(45) + "Bo", B(158) + B(73) + "Bo"}));

    // Granting and revoking by name; the own name (any letter case) is refused even on OK.
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope(PlayerManager(), &players);
    role_.CharacterId = 77;
    // The own name is found through the player whose id equals the role's CharacterId, so both
    // must be 77 for the refusal to work.
    players.GetPlayer(players.AddPlayer(77))->Name = "ANN";
    menuMode_.mode = 1;
    Send(53, B(2) + "Cy");
    menuMode_.mode = 2;
    Send(53, B(2) + "Cy");
    ASSERT_EQ(prompts_.answers.size(), 2u);
    prompts_.answers[0](true, "ann");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"不能授权给自己"});
    // A cancelled prompt sends nothing, and neither did the refused own name: the final check
    // finds just the two requests for Bo.
    prompts_.answers[0](false, "");
    prompts_.answers[0](true, "Bo");
    EXPECT_EQ(Logistics().AuthoriseMode, 1);
    prompts_.answers[1](true, "Bo");
    EXPECT_EQ(Logistics().AuthoriseMode, 2);
    // The byte after sub-code 43 is the mode, 1 to authorise and 2 to revoke, the same value OK
    // stored in AuthoriseMode for the reply.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B(158) + B(43) + B(1) + "Bo", B(158) + B(43) + B(2) + "Bo"}));
}

}  // namespace
}  // namespace qc::test
