// The confession board's purposes of the list pop-up: the ranking and its details panel
// (the rows of a record, broken at whole characters), posting refused in the order the
// board checks, cheering and deleting behind their questions with the exact bytes sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/globals.h"
#include "core/confession_board.h"
#include "scene/scene_npc_services.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "windows/list_confession.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct ConfessionNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

struct ConfessionQuestions final : QuestionService {
    std::vector<ByteString> texts;
    std::vector<int32_t> tags;
    Answer last;
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) override {
        EXPECT_EQ(seconds, 0);
        texts.push_back(text);
        tags.push_back(tag);
        last = std::move(onAnswer);
        return true;
    }
};

// A length-prefixed text in a field of `width` bytes.
ByteString CfField(const ByteString& text, size_t width) {
    ByteString f(1, static_cast<char>(text.size()));
    f += text;
    f.resize(width, '\0');
    return f;
}

ByteString CfRanking(uint32_t popularity, uint32_t id, const ByteString& name, const ByteString& content,
                     const ByteString& target, const ByteString& reply, const ByteString& title) {
    ByteWriter w;
    w.UInt32(popularity);
    w.UInt32(id);
    ByteString r = w.Take() + CfField(name, 9) + CfField(content, 255) + CfField(target, 9) + CfField(reply, 251) +
                   CfField(title, 31);
    return r;
}

ByteString CfConfessor(uint32_t id, const ByteString& name, const ByteString& target, uint16_t popularity) {
    ByteWriter head;
    head.UInt32(id);
    ByteWriter tail;
    tail.UInt16(popularity);
    return head.Take() + CfField(name, 13) + CfField(target, 9) + tail.Take();
}

class ListConfessionTest : public WorldTest {
protected:
    ListConfessionTest() {
        context.messageLog.Set(&notes);
        context.questions.Set(&questions);
        own.id = 700;
        items.Add(37280, 20);
        items.Add(64588, 20);
        items.Add(64589, 20);
        ConfessionBoard() = {};
        NpcWindows().Register("TRud_EditMailForm",
                              {[] { return false; }, [this](const NpcWindowCall& c) { mail.push_back(c); }});
    }
    ~ListConfessionTest() override {
        NpcWindows().Unregister("TRud_EditMailForm");
        ConfessionBoard() = {};
    }

    ConfessionNotes notes;
    ConfessionQuestions questions;
    std::vector<NpcWindowCall> mail;
    ItemTableScope items{29500};
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST_F(ListConfessionTest, TheRankingListsItsRecordsAndTheirDetails) {
    // No record: the table is asked for again and the board says so.
    ChooseConfessionService(1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ByteString("\x31\xaa\x01", 3)}));
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"目前没有任何告白"}));
    EXPECT_FALSE(form.ListShown());

    const ByteString content(30, 'a');
    ConfessionBoard().SetRanking(CfRanking(12, 701, "Ann", content, "Bo", "", "T1") +
                                 CfRanking(3, 702, "Cy", "你好", "Di", "好的好的", "T2") +
                                 CfRanking(9, 0, "Ed", "x", "Fu", "", "T3"));  // id 0 ends the list
    ChooseConfessionService(1);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("告白排行榜"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Ann         Bo         12", "Cy          Di         3"}));
    EXPECT_EQ(std::make_pair(form.Left, form.Top), std::make_pair(170, 140));
    ASSERT_TRUE(form.OnHover);

    form.OnHover(0);
    TValentNotePop* pop = ValentNotePop();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->Visible);
    EXPECT_EQ(std::make_pair(pop->Left, pop->Top), std::make_pair(460, 150));
    // "内容：" counts toward the first row's 25 bytes.
    const std::vector<ByteString> rows = {"", "告白者：Ann", "对象 ： Bo", "标题：T1", "内容：" + content.substr(0, 19),
                                          content.substr(19), ""};
    EXPECT_EQ(pop->Rows, rows);
    EXPECT_EQ(pop->RowCount, 7);
    // A reply follows under the target's name.
    form.OnHover(1);
    const std::vector<ByteString> replied = {"", "告白者：Cy", "对象 ： Di", "标题：T2", "内容：你好", "", "Di 的回覆：",
                                             "好的好的"};
    EXPECT_EQ(pop->Rows, replied);
    // Leaving for an index of 100 or more hides it.
    form.OnHover(100);
    EXPECT_FALSE(pop->Visible);
}

TEST_F(ListConfessionTest, RowsBreakAfterTwentyFiveBytesAtWholeCharacters) {
    struct Case {
        ByteString text;
        std::vector<ByteString> rows;
    };
    const ByteString a24(24, 'a');
    const Case cases[] = {
        {"", {}},
        {ByteString(25, 'b'), {ByteString(25, 'b')}},
        {ByteString(26, 'b'), {ByteString(25, 'b'), "b"}},
        {a24 + "中文", {a24 + "中", "文"}},  // a two-byte character at byte 24 makes 26
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(BreakConfessionRows(c.text), c.rows) << c.text;
}

TEST_F(ListConfessionTest, PostingIsRefusedInTheBoardsOrder) {
    // Listed already: that note even though the letter and the money are missing too.
    ConfessionBoard().SetConfessors(CfConfessor(700, "Me", "You", 1));
    ChooseConfessionService(2);
    EXPECT_EQ(notes.notes.back(), ByteString("您已经告白过了"));
    ByteString full;
    for (int i = 0; i < 999; ++i) full += CfConfessor(1000 + static_cast<uint32_t>(i), "X", "Y", 0);
    ConfessionBoard().SetConfessors(full);
    ChooseConfessionService(2);
    EXPECT_EQ(notes.notes.back(), ByteString("『告白名额已满，请等待有空的名额，再告白。』"));

    ConfessionBoard().SetConfessors(CfConfessor(800, "X", "Y", 0));
    role.Money = 100000;
    ChooseConfessionService(2);  // no letter
    EXPECT_EQ(notes.notes.back(), ByteString("您的条件不符合，请参考月老的刊登告白教学。"));
    ASSERT_TRUE(role.AddItem(37280, 0, 1, 0));
    role.Money = 99999;
    ChooseConfessionService(2);
    EXPECT_EQ(notes.notes.back(), ByteString("您的条件不符合，请参考月老的刊登告白教学。"));
    EXPECT_TRUE(mail.empty());
    role.Money = 100000;
    ChooseConfessionService(2);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].operation, "OpenConfessionLetter");
    EXPECT_EQ(mail[0].text, ByteString("情人节告白信"));
}

TEST_F(ListConfessionTest, CheeringAndDeletingAskFirstAndCheckTheFee) {
    ConfessionBoard().SetConfessors(CfConfessor(702, "Cy", "Di", 4) + CfConfessor(701, "Ann", "Bo", 9));
    ChooseConfessionService(3);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ByteString("\x31\xaa\x03", 3)}));
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("告白名单"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Ann         Bo         9", "Cy          Di         4"}));
    form.ChooseLine(1);
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0], ByteString("确定要为Ann加油？需要手续费1万两"));
    EXPECT_EQ(questions.tags[0], 701);
    EXPECT_FALSE(form.ListShown());

    questions.last(true, 701);  // no cheer left today
    EXPECT_EQ(notes.notes.back(), ByteString("您今日已经加油过了。"));
    ASSERT_TRUE(role.AddItem(64589, 0, 1, 0));
    role.Money = 9999;
    questions.last(true, 701);
    EXPECT_EQ(notes.notes.back(), ByteString("身上金钱不足"));
    EXPECT_TRUE(capture.Drain().empty());
    role.Money = 10000;
    questions.last(false, 701);
    EXPECT_TRUE(capture.Drain().empty());
    questions.last(true, 701);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ByteString("\x31\xaa\x05\xbd\x02\x00\x00", 7)}));

    ChooseConfessionService(4);
    EXPECT_EQ(questions.texts.back(), ByteString("确定要删除告白？ 需要手续费1万两。"));
    role.Money = 9999;
    questions.last(true, 0);
    EXPECT_EQ(notes.notes.back(), ByteString("身上金钱不足。"));
    role.Money = 10000;
    questions.last(true, 0);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ByteString("\x31\xaa\x04", 3)}));
}

}  // namespace
}  // namespace qc::test
