// The confession board: the rows a letter is broken into, the menu's refusals and the
// lists it opens from the server's tables, the note pop-up that follows the ranking's
// hovered line, the paid questions with their exact requests, and the bar of the
// tool-group list that shares the stores' layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/confession_board.h"
#include "scene/scene_npc_services.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/class_list_builder.h"
#include "windows/list_confession.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

ByteString Cb(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}
// Low byte first, as the board's records and requests carry their ids: 0x01020304 becomes 04 03 02
// 01.
ByteString Le32(int32_t v) { return Cb({v & 255, (v >> 8) & 255, (v >> 16) & 255, (v >> 24) & 255}); }
// A length-prefixed text in a field of `width` bytes.
ByteString Short(const ByteString& text, size_t width) {
    // The width includes the length byte, so a field of 9 holds at most 8 bytes of text. Ann in 9
    // bytes is 03, the three letters and five zeros. A longer text would be cut by the resize
    // while its length byte still named the full size.
    ByteString s(1, static_cast<char>(text.size()));
    s += text;
    s.resize(width, '\0');
    return s;
}
// One fixed record of 563 bytes: 4 + 4 + 9 + 255 + 9 + 251 + 31. Records are joined without a
// separator, so a wrong width here would shift every field after it, in this record and the
// following ones.
ByteString RankingRecord(int32_t popularity, int32_t id, const ByteString& name, const ByteString& content,
                         const ByteString& target, const ByteString& reply, const ByteString& title) {
    return Le32(popularity) + Le32(id) + Short(name, 9) + Short(content, 255) + Short(target, 9) + Short(reply, 251) +
           Short(title, 31);
}
// A record of 28 bytes, laid out differently from the ranking's: the id comes first, the name
// field is 13 wide instead of 9, and the popularity closes it in two bytes, so 300 is stored as 2C
// 01.
ByteString ListRecord(int32_t id, const ByteString& name, const ByteString& target, int popularity) {
    return Le32(id) + Short(name, 13) + Short(target, 9) + Cb({popularity & 255, popularity >> 8});
}

// Stores the question without answering it; the test answers by calling last with a result and a
// tag. The tag is recorded too, because for cheering it carries the id of the chosen letter.
struct BoardQuestions final : QuestionService {
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) override {
        texts.push_back(text);
        tags.push_back(tag);
        countdowns.push_back(seconds);
        last = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> texts;
    std::vector<int32_t> tags, countdowns;
    Answer last;
};

class ConfessionBoardTest : public WorldTest {
protected:
    ConfessionBoardTest() {
        context.messageLog.Set(&notes);
        context.questions.Set(&questions);
        // The board is held outside the fixture, so it is emptied here and again in the
        // destructor; tables left by one test would otherwise change the refusals and lists of the
        // next.
        ConfessionBoard() = ConfessionBoardState{};
        // Posting looks for this id among the confessors, so a list record with id 700 means the
        // own character has already posted.
        role.CharacterId = 700;
        for (uint16_t id : {37280, 64588, 64589}) items.Add(id, 18);
    }
    ~ConfessionBoardTest() override { ConfessionBoard() = ConfessionBoardState{}; }
    // A failed ASSERT leaves only this helper, not the calling test: the failure is recorded and
    // the test goes on.
    void Give(uint16_t item) { ASSERT_TRUE(role.AddItem(item, 0, 0, 0)); }
    // Hands over the notes and forgets them, so each expectation sees just what was noted since
    // the previous call.
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes.notes;
        notes.notes.clear();
        return n;
    }

    ItemTableScope items{29400};
    NoteRecorder notes;
    BoardQuestions questions;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST(ConfessionRows, TwentyFiveBytesOfWholeCharacters) {
    // The label takes 6 bytes, two for each of its three characters, which leaves 19 letters for
    // the first row of 25 and 11 for the second.
    const ByteString thirty = "内容：" + ByteString(30, 'a');  // 6 + 30 bytes
    EXPECT_EQ(BreakConfessionText(thirty),
              (std::vector<ByteString>{"内容：" + ByteString(19, 'a'), ByteString(11, 'a')}));
    // A two-byte character starting at byte 25 stays whole: a row of 26.
    const ByteString wide = ByteString(24, 'b') + "一二";
    EXPECT_EQ(BreakConfessionText(wide), (std::vector<ByteString>{ByteString(24, 'b') + "一", "二"}));
    // No text gives no row at all, and a text of exactly 25 bytes gives one row without an empty
    // one after it.
    EXPECT_TRUE(BreakConfessionText("").empty());
    EXPECT_EQ(BreakConfessionText(ByteString(25, 'c')), std::vector<ByteString>{ByteString(25, 'c')});
    // A lead byte at the very end takes nothing past the text.
    EXPECT_EQ(BreakConfessionText(ByteString(24, 'd') + "\xB0"), std::vector<ByteString>{ByteString(24, 'd') + "\xB0"});
}

TEST_F(ConfessionBoardTest, TheMenuAsksForTheRankingAndListsItsRecordsUpToTheFirstEmpty) {
    // The request goes out even though the stored ranking is empty; the list is built from what is
    // already there, not from a reply to this request.
    ChooseConfessionService(1);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Cb({49, 170, 1})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"目前没有任何告白"});
    EXPECT_FALSE(form.ListShown());

    // The third record has a popularity and a name, but its id is 0, and that ends the list after
    // two lines.
    ConfessionBoard().SetRanking(RankingRecord(12, 5, "Ann", "hello", "Bo", "", "T1") +
                                 RankingRecord(3, 6, "Cy", "x", "Di", "ok", "T2") +
                                 RankingRecord(9, 0, "Gone", "", "", "", ""));
    ChooseConfessionService(1);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, "告白排行榜");
    EXPECT_EQ(form.Header, "告白者      对象      人气");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Ann         Bo         12", "Cy          Di         3"}));
    EXPECT_EQ(form.ScrollBar->Left, 272);
    EXPECT_EQ(form.ScrollBar->Top, 70);
    EXPECT_EQ(form.ListMode, 2);

    // Hovering line 1 shows its letter beside the list; an index of 100 hides it.
    TValentNotePop& pop = *form.NotePopup;
    // Hovering counts from 0, so 1 is the second record, Cy. ChooseLine, used in the tests below,
    // counts from 1.
    form.OnHover(1);
    EXPECT_TRUE(pop.Visible);
    EXPECT_EQ(pop.Left, 460);
    EXPECT_EQ(pop.Top, 150);
    EXPECT_EQ(handler.PopForm, &pop);
    EXPECT_EQ(pop.Rows, (std::vector<ByteString>{"", "告白者：Cy", "对象 ： Di", "标题：T2", "内容：x", "",
                                                 "Di 的回覆：", "ok"}));
    EXPECT_EQ(pop.RowCount, 8);
    // Ann's record has an empty reply, so the rows stop after the blank one that follows the
    // letter: 8 less the reply's heading and its text.
    form.OnHover(0);
    EXPECT_EQ(pop.Rows.size(), 6u) << "no reply: no reply rows";
    form.OnHover(100);
    EXPECT_FALSE(pop.Visible);
}

TEST_F(ConfessionBoardTest, PostingIsRefusedInThePartsOrder) {
    // The own id stands second, so the search has to go past the first record to find it.
    ByteString list = ListRecord(9, "Ann", "Bo", 1) + ListRecord(700, "Me", "Cy", 2);
    ConfessionBoard().SetConfessors(list);
    ChooseConfessionService(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您已经告白过了"}) << "even though nothing else is met";
    ConfessionBoard().SetConfessors(ListRecord(9, "Ann", "Bo", 1));
    ChooseConfessionService(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您的条件不符合，请参考月老的刊登告白教学。"});
    Give(37280);
    // Item 37280 is now held, so the money alone decides: 99999 is refused and 100000 is enough.
    role.Money = 99999;
    ChooseConfessionService(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您的条件不符合，请参考月老的刊登告白教学。"});
    role.Money = 100000;
    ChooseConfessionService(2);
    EXPECT_TRUE(Notes().empty()) << "the compose window opens";
    // Holding 64588 brings the refusal back although the other item and the money are still in
    // place.
    Give(64588);
    ChooseConfessionService(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您的条件不符合，请参考月老的刊登告白教学。"});
    ByteString full;
    // The ids run from 1000 to 1998 and leave out 700, so the note about having posted already
    // cannot speak. Item 64588 is still held, which shows that the full board is checked before
    // the conditions.
    for (int i = 0; i < 999; ++i) full += ListRecord(1000 + i, "N", "T", 0);
    ConfessionBoard().SetConfessors(full);
    ChooseConfessionService(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"『告白名额已满，请等待有空的名额，再告白。』"});
    EXPECT_TRUE(capture.Drain().empty());
}

TEST_F(ConfessionBoardTest, CheeringAndDeletingAskFirstAndNeedTheItemAndTheFee) {
    ChooseConfessionService(3);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Cb({49, 170, 3})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"目前没有任何告白"});
    ConfessionBoard().SetConfessors(ListRecord(0x01020304, "Ann", "Bo", 300));
    ChooseConfessionService(3);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, "告白名单");
    EXPECT_EQ(form.Left, 230);
    EXPECT_EQ(form.Lines, std::vector<ByteString>{"Ann         Bo         300"});
    // Drops the list request of the second choice, so that the later drain holds only what
    // cheering sends.
    capture.Drain();
    form.ChooseLine(1);
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"确定要为Ann加油？需要手续费1万两"});
    EXPECT_EQ(questions.tags, std::vector<int32_t>{0x01020304});
    EXPECT_EQ(questions.countdowns, std::vector<int32_t>{0});
    EXPECT_FALSE(form.ListShown());

    // Copied because the deletion question further down overwrites last. Each call looks at the
    // role afresh, which lets one question be answered under changing items and money.
    const auto cheer = questions.last;
    cheer(false, 0x01020304);
    cheer(true, 0x01020304);
    // Two answers but one note: the cancelled one stays silent, and the confirmed one is refused
    // while item 64589 is not held.
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您今日已经加油过了。"});
    Give(64589);
    role.Money = 9999;
    cheer(true, 0x01020304);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"身上金钱不足"});
    role.Money = 10000;
    cheer(true, 0x01020304);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Cb({49, 170, 5, 4, 3, 2, 1})});

    ChooseConfessionService(4);
    EXPECT_EQ(questions.texts.back(), "确定要删除告白？ 需要手续费1万两。");
    questions.last(false, 0);
    // The deletion question appears whatever the money is; the fee is checked when OK is answered,
    // so 9999 is refused only then. The request carries no id, unlike the one for cheering.
    role.Money = 9999;
    questions.last(true, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"身上金钱不足。"});
    role.Money = 10000;
    questions.last(true, 0);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Cb({49, 170, 4})});
}

// The menu's opening clears both counts; the service's list names its choice procedure
// and the tool groups get the stores' bar.
TEST_F(ConfessionBoardTest, TheServiceTableReachesTheBoardAndTheToolGroupsBar) {
    NpcServiceWindows windows;
    InstallListPopupOpeners(windows);
    // Both tables are filled first, so that the empty ranking and the zero count below can only
    // come from the Clear call.
    ConfessionBoard().SetRanking(RankingRecord(1, 5, "Ann", "", "Bo", "", ""));
    ConfessionBoard().SetConfessors(ListRecord(9, "Ann", "Bo", 1));
    windows.Open("list pop-up", "TMav_ConfessionBoards", NpcWindowCall{"Clear", {}, {}, {}});
    EXPECT_TRUE(ConfessionBoard().Ranking.empty());
    EXPECT_EQ(ConfessionBoard().ConfessorCount, 0u);

    NpcListPopup menu;
    menu.left = 280, menu.top = 120, menu.width = 238, menu.height = 210;
    menu.choice = "OnConfessionChoice";
    menu.lines = {"观赏告白功能", "我要刊登告白", "我要帮人加油", "我要删除告白"};
    menu.mode = 1;
    windows.ShowListPopup(menu);
    capture.Drain();
    form.ChooseLine(3);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{Cb({49, 170, 3})});
    form.ClosePopup();

    NpcListPopup tools;
    tools.picture = "get003";
    tools.left = 280, tools.top = 85, tools.width = 368, tools.height = 411;
    tools.choice = "OnToolGroupChoice";
    for (int i = 0; i < 27; ++i) tools.lines.push_back("group" + std::to_string(i));
    tools.mode = 2;
    windows.ShowListPopup(tools);
    EXPECT_EQ(form.ScrollBar->Left, 361);
    EXPECT_EQ(form.ScrollBar->UpButton->Left, 360) << "362, then moved 2 to the left";
    EXPECT_EQ(form.ScrollBar->DownButton->Left, 360);
    EXPECT_EQ(form.ScrollBar->DownButton->Top, 313);
    windows.RegisterListPopup(nullptr);
}

}  // namespace
}  // namespace qc::test
