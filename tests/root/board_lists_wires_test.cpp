// The ranking menu and the confession board as the running client reaches them: the
// map's services (effect 19) open them, the mouse or a chosen line works them, the
// server's records (57, 189/63) fill them through the registry, and what they send is
// caught on the link.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/economy/rud_mail_forms.h"
#include "ui/b_widgets.h"
#include "ui/qo_label.h"
#include "scene/rud_event.h"
#include "support/in_game_stage_hooks.h"
#include "windows/list_confession.h"
#include "windows/mav_billboard.h"
#include "windows/mav_tenboard.h"
#include "windows/qo_closebutton.h"

namespace qc::test {
namespace {

class BoardListsWires : public ListChoiceFixture {
protected:
    // The presses go to the windows as on the game stage.
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    ~BoardListsWires() override {
        if (Mav_Billboard() != nullptr) Mav_Billboard()->CloseBoard();
        if (Mav_TenBoard() != nullptr) Mav_TenBoard()->CloseBoard();
        if (Mav_OKCancelForm() != nullptr && Mav_OKCancelForm()->Visible) Mav_OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
    }
    // The map service `number` of an NPC, as a touched map object runs it.
    void Service(int32_t number) {
        TRud_Effect& e = scene_.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
        e.Kind = 19;
        e.Param = number;
        scene_.RunEffect();
        MenuHandler()->ProcessQueues();
    }
    static ByteString I64(int64_t v) {
        ByteString s;
        for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(static_cast<uint64_t>(v) >> (8 * i)));
        return s;
    }
    // A length-prefixed text in a field of `width` bytes.
    static ByteString Field(const ByteString& text, size_t width) {
        ByteString s(1, static_cast<char>(text.size()));
        s += text;
        s.resize(width, '\0');
        return s;
    }
    static ByteString RankingRecord(int32_t popularity, int32_t id, const ByteString& name, const ByteString& content,
                                    const ByteString& target, const ByteString& reply, const ByteString& title) {
        return U32(static_cast<uint32_t>(popularity)) + U32(static_cast<uint32_t>(id)) + Field(name, 9) +
               Field(content, 255) + Field(target, 9) + Field(reply, 251) + Field(title, 31);
    }
    static ByteString ListRecord(int32_t id, const ByteString& name, const ByteString& target, int popularity) {
        return U32(static_cast<uint32_t>(id)) + Field(name, 13) + Field(target, 9) + U16(static_cast<uint16_t>(popularity));
    }
};

// Services 14, 18 and 19 open the ranking menu of groups 1, 2 and 3. A click beside the
// captions keeps the menu and sends nothing; a click on a caption asks for its ranking
// (86 with its byte: group 1's eighth caption 10, ninth 40, tenth 41) and the menu goes.
TEST_F(BoardListsWires, TheRankingServicesOpenTheirGroupAndAClickedCaptionAsksForIt) {
    struct Row {
        int32_t service, group, caption, request;
    };
    const Row rows[] = {{14, 1, 0, 2},  {14, 1, 7, 10},  {14, 1, 8, 40}, {14, 1, 9, 41},
                        {18, 2, 10, 22}, {19, 3, 0, 23}, {19, 3, 16, 39}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        Service(row.service);
        TMav_billboard* menu = Mav_Billboard();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->BoardGroup, row.group);
        EXPECT_EQ(MenuHandler()->ModalWindow, menu);
        ClickAt(menu->Left + 3, menu->Top + 300);
        EXPECT_EQ(Mav_Billboard(), menu);
        EXPECT_TRUE(Sent().empty());
        const platform::Rect r = menu->CaptionRect(row.caption);
        ClickAt(r.Left + 2, r.Top + 8);
        EXPECT_EQ(Mav_Billboard(), nullptr);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({86, row.request})});
    }
}

// The server's top-ten board opens from code 57; while it is open the ranking service opens
// no menu and a second board is ignored; its close button ends it, and the service works
// again.
TEST_F(BoardListsWires, TheTopTenBoardKeepsTheRankingMenuShutUntilItIsClosed) {
    Server(57, B({3, 3}) + "Ann" + I64(1234567) + B({2}) + "Bo" + I64(0));
    TMav_TenBoard* board = Mav_TenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->BoardName, ByteString("十大首富"));
    EXPECT_EQ(board->NameLabels[0]->Hint, ByteString("1234567"));
    EXPECT_EQ(board->NameLabels[1]->Hint, ByteString());
    EXPECT_EQ(board->NameLabels[2]->Caption, ByteString());
    Service(14);
    EXPECT_EQ(Mav_Billboard(), nullptr);
    Server(57, B({1, 2}) + "Cy" + I64(5));
    EXPECT_EQ(Mav_TenBoard(), board);
    EXPECT_EQ(board->NameLabels[0]->Caption, ByteString("Ann"));
    // The close button's press (its picture decides the hit, and the test has no pictures).
    board->CloseButton->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Mav_TenBoard(), nullptr);
    Service(18);
    ASSERT_NE(Mav_Billboard(), nullptr);
    EXPECT_EQ(Mav_Billboard()->BoardGroup, 2);
}

// Service 208 asks the server for both tables (49/170 with 1, then 3) and offers the four
// services. Until the server's tables come, both lists are noted as empty; the ranking
// (189/63 kind 1) then lists its records up to the first without a confessor, and the
// hovered first line shows its letter beside the list at (460, 150).
TEST_F(BoardListsWires, TheConfessionRankingFollowsTheServersTableAndShowsTheHoveredLetter) {
    Service(208);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({49, 170, 1}), B({49, 170, 3})}));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("您要使用下列哪一项功能"));
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{"观赏告白功能", "我要刊登告白", "我要帮人加油", "我要删除告白"}));
    EXPECT_EQ((std::vector<int32_t>{f.Left, f.Top, f.Width, f.Height}), (std::vector<int32_t>{280, 120, 238, 210}));
    f.ChooseLine(1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 170, 1})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"目前没有任何告白"});
    EXPECT_FALSE(f.ListShown());

    const ByteString content(30, 'x');
    Service(208);
    Sent();
    Server(189, B({63, 1}) + RankingRecord(12, 501, "Ann", content, "Bo", "ok", "hi") +
                    RankingRecord(3, 0, "Gone", "", "", "", ""));
    f.ChooseLine(1);
    Sent();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("告白排行榜"));
    EXPECT_EQ(f.Lines, std::vector<ByteString>{ByteString("Ann") + ByteString(9, ' ') + "Bo" + ByteString(9, ' ') + "12"});
    HoverFrame(0);
    TValentNotePop* pop = f.NotePopup;
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->Visible);
    EXPECT_EQ(pop->Left, 460);
    EXPECT_EQ(pop->Top, 150);
    // "内容：" takes six bytes of the first row of 25.
    const ByteString label = "内容：";
    EXPECT_EQ(pop->Rows, (std::vector<ByteString>{"", "告白者：Ann", "对象 ： Bo", "标题：hi", label + content.substr(0, 19),
                                                  content.substr(19), "", "Bo 的回覆：", "ok"}));
}

// Posting is refused in its order (the own id already listed first); otherwise the letter
// window opens under its fixed title. Cheering asks about the chosen line and on OK needs
// the day's cheer item and the fee before it sends 49/170/5 with the confessor; deleting
// asks and needs the fee before it sends 49/170/4.
TEST_F(BoardListsWires, PostingCheeringAndDeletingFollowTheServersListAndTheOwnCharacter) {
    for (uint16_t id : {37280, 64588, 64589}) items_.Add(id, 18, "board item");
    const ByteString list = ListRecord(kListOwnId, "Me", "Bo", 4) + ListRecord(777, "Ann", "Cy", 9);
    // The service's menu, then the server's list (the menu's opening empties the old one).
    auto menu = [&](const ByteString& records) -> TMav_Form& {
        Service(208);
        Sent();
        if (!records.empty()) Server(189, B({63, 2}) + records);
        return *Mav_Form();
    };
    Server(189, B({63, 2}) + list);
    menu({}).ChooseLine(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您的条件不符合，请参考月老的刊登告白教学。"});
    menu(list).ChooseLine(2);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您已经告白过了"});

    // The list comes newest first: line 1 is the record received last.
    TMav_Form& f = menu(list);
    f.ChooseLine(3);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 170, 3})});
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("告白名单"));
    ASSERT_EQ(f.Lines.size(), 2u);
    f.ChooseLine(1);
    TMav_OKCancelForm& q = *Mav_OKCancelForm();
    EXPECT_EQ(q.QuestionText, ByteString("确定要为Ann加油？需要手续费1万两"));
    EXPECT_EQ(q.IntTag, 777);
    EXPECT_FALSE(f.ListShown());
    q.Ok();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您今日已经加油过了。"});
    EXPECT_TRUE(Sent().empty());

    Put(3, 0, 64589);
    struct Cheer {
        uint32_t money;
        std::vector<ByteString> notes, sent;
    };
    const Cheer cheers[] = {{9999, {"身上金钱不足"}, {}}, {10000, {}, {B({49, 170, 5}) + U32(777)}}};
    for (const Cheer& c : cheers) {
        SCOPED_TRACE(c.money);
        role_.Money = c.money;
        menu(list).ChooseLine(3);
        Sent();
        f.ChooseLine(1);
        q.Ok();
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(Sent(), c.sent);
    }
    const Cheer deletes[] = {{9999, {"身上金钱不足。"}, {}}, {10000, {}, {B({49, 170, 4})}}};
    for (const Cheer& c : deletes) {
        SCOPED_TRACE(c.money);
        role_.Money = c.money;
        menu({}).ChooseLine(4);
        EXPECT_EQ(q.QuestionText, ByteString("确定要删除告白？ 需要手续费1万两。"));
        q.Ok();
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(Sent(), c.sent);
    }

    // Not listed, with the letter item, without the barring item and with more than 99,999:
    // the letter window, titled for the board.
    Put(3, 1, 37280);
    role_.Money = 100000;
    menu(ListRecord(777, "Ann", "Cy", 9)).ChooseLine(2);
    EXPECT_TRUE(Notes().empty());
    TRud_EditMailForm* mail = MailComposeForm(MailPurpose::Confession);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->Visible);
    EXPECT_EQ(mail->TitleEditor->Text, ByteString("情人节告白信"));
}

}  // namespace
}  // namespace qc::test
