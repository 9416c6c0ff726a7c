// The server's lists as the running client shows them: each record goes through the real
// registry to its handler, which hands its bytes to the list builder under the key of its
// code and sub-code; the shared list pop-up (or the sect's text prompt) then holds what the
// record said.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/sea/mav_mainselform.h"
#include "features/sects/mav_textinputform.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_form.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

class ClassListWires : public ListChoiceFixture {
protected:
    ClassListWires() {
        for (int32_t id : {99, 100, 300, 301}) players_.GetPlayer(players_.IndexOrAdd(id))->SetName("p" + std::to_string(id));
    }
    static ByteString Short(const ByteString& s) { return B(static_cast<uint8_t>(s.size())) + s; }
    static ByteString U16(uint16_t v) { return B({v & 0xFF, v >> 8}); }
    // A short string in a fixed field of `field` bytes.
    static ByteString Field(const ByteString& s, std::size_t field) {
        ByteString out = Short(s);
        out.resize(field, '\0');
        return out;
    }
    static const std::vector<ByteString>& Lines() { return Mav_Form()->Lines; }

    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// The name lists of codes 115 and 121: the bounty amount is unsigned (all four bytes 255
// show 4294967295); the GM list shows only known players whose ids lie in 100..300; an
// empty list still opens, scrolled and without lines.
TEST_F(ClassListWires, TheBountyAndGmListsShowWhatTheServerSent) {
    Server(115, Short("Ann") + U32(0xFFFFFFFFu) + Short("Bo") + U32(12));
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("悬赏名单"));
    // The name padded to 16, two blanks, the amount right-aligned in 9 (a longer one whole).
    EXPECT_EQ(Lines(), (std::vector<ByteString>{"Ann" + ByteString(13 + 2, ' ') + "4294967295",
                                                "Bo" + ByteString(14 + 2 + 7, ' ') + "12"}));
    Mav_Form()->ClosePopup();

    Server(121, Short("p99") + Short("p100") + Short("nobody") + Short("p300") + Short("p301"));
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("GM上线人员"));
    EXPECT_EQ(Lines(), (std::vector<ByteString>{"p100", "p300"}));
    Mav_Form()->ClosePopup();

    Server(144, {});
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("观看新手导师名单"));
    EXPECT_TRUE(Lines().empty());
}

// The sect roster answer (185/46) becomes the member list or the trainee list by the sect
// command the panel asked for; with none pending nothing opens. Building clears the
// pending command.
TEST_F(ClassListWires, TheSectRosterFollowsThePendingSectCommand) {
    players_.GetPlayer(players_.IndexOfId(100))->SetFactionTitle("t");
    const ByteString roster = B(46) + U32(100) + Short("M") + B(0) + U32(300) + Short("N") + B(1) +
                              U32(555) + Short("X") + B(0);  // 555 is not known here: skipped
    const ByteString p100 = "p100                M                   t";
    const ByteString p300 = "p300                N                   ";

    CommandPanel().PendingListPurpose = 111;
    Server(185, roster);
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("门派成员名单"));
    EXPECT_EQ(Lines(), (std::vector<ByteString>{p100 + "(见习生)", p300}));
    EXPECT_EQ(CommandPanel().PendingListPurpose, 0);
    Mav_Form()->ClosePopup();

    CommandPanel().PendingListPurpose = 112;
    Server(185, roster);
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("门派见习生名单"));
    EXPECT_EQ(Lines(), (std::vector<ByteString>{p100}));
    EXPECT_EQ(Mav_Form()->ValueList1, (std::vector<int32_t>{100}));
    Mav_Form()->ClosePopup();

    Server(185, roster);
    EXPECT_FALSE(Mav_Form()->ListShown());
}

// Code 191: the staff list marks its trainees; the sect store keeps one line of identical stacks, in the order of their
// fields; the guardian menu (64) comes without data; the names for a sect command (48)
// go to the sect's text prompt instead of the list, once.
TEST_F(ClassListWires, TheSectRecordsOfCode191ReachTheirLists) {
    const auto stack = [](uint16_t id, uint16_t word, uint8_t b, uint16_t n) { return U16(id) + U16(word) + B(b) + U16(n); };
    Server(191, B(17) + U16(3) + stack(29700, 2, 1, 5) + stack(29700, 1, 0, 9) + stack(29700, 2, 1, 5));
    ASSERT_TRUE(Mav_Form()->ListShown());
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Mav_Form()->TextList, (std::vector<ByteString>{"29700@1@0", "29700@2@1"}));
    EXPECT_EQ(Mav_Form()->ValueList1, (std::vector<int32_t>{9, 5}));
    Mav_Form()->ClosePopup();

    // The sect's staff list (8) marks the trainees with the header's mark and numbers the
    // members online.
    Server(191, B(8) + U16(2) + Field("p100", 17) + Field("Head", 9) + B(1) + Field("Cy", 17) + Field("", 9) + B(0));
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Header2, ByteString("(※见习生)"));
    EXPECT_EQ(Lines(), (std::vector<ByteString>{"p100" + ByteString(14, ' ') + "Head", "Cy" + ByteString(16, ' ') + "(※)"}));
    EXPECT_EQ(Mav_Form()->ValueList1, (std::vector<int32_t>{1}));
    Mav_Form()->ClosePopup();

    Server(191, B(64));
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, ByteString("设定监护人"));
    EXPECT_EQ(Lines(), (std::vector<ByteString>{"1.父亲", "2.母亲", "3.系统"}));
    EXPECT_FALSE(Mav_Form()->CloseButton->Visible);
    Mav_Form()->ClosePopup();

    const ByteString names = B(48) + U16(2) + Field("Ann", 27) + Field("Bo", 27);
    CommandPanel().PendingListPurpose = 1;
    Server(191, names);
    ASSERT_NE(SharedTextPrompt(), nullptr);
    EXPECT_EQ(SharedTextPrompt()->CaptionText, ByteString("请输入要警告门派人员的名字"));
    EXPECT_EQ(SharedTextPrompt()->LookUpList, (std::vector<ByteString>{"Ann", "Bo"}));
    EXPECT_EQ(CommandPanel().PendingListPurpose, 0);
    // While the prompt is open a second list changes nothing.
    CommandPanel().PendingListPurpose = 4;
    Server(191, B(48) + U16(1) + Field("Cy", 27));
    EXPECT_EQ(SharedTextPrompt()->CaptionText, ByteString("请输入要警告门派人员的名字"));
    EXPECT_EQ(SharedTextPrompt()->LookUpList.size(), 2u);
    SharedTextPrompt()->Cancel();
    MenuHandler()->ProcessQueues();
}

// The leader handles one member after another: the pardon list (191/24) and the warning
// list (191/43) stay open while their question is asked. Cancel changes nothing; OK on a
// pardon sends 161/15 with the member's id, drops the line and scrolls up by one; OK on a
// vote sends 161/35, counts the vote in its column and refuses a second vote locally, as
// the server's flag refuses one at once. Either way the list is modal again.
TEST_F(ClassListWires, ThePardonAndVoteListsHandleOneMemberAfterAnother) {
    const auto modal = [] { return MenuHandler()->ModalWindow == Mav_Form(); };
    const auto answer = [](bool ok) {
        ASSERT_NE(OKCancelForm(), nullptr);
        ok ? OKCancelForm()->Ok() : OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
    };
    const auto punished = [](int32_t id, const ByteString& name) {
        return I32(id) + Field(name, 17) + B({1, 30});
    };
    Server(191, B(24) + U16(3) + punished(501, "Ann") + punished(502, "Bo") + punished(503, "Cy"));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择要特赦的人"));
    EXPECT_EQ(f.ValueList1, (std::vector<int32_t>{501, 502, 503}));
    f.ScrollBar->FirstRow = 1;
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要特赦Bo"));
    answer(false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(f.Lines.size(), 3u);
    EXPECT_TRUE(f.ListShown());
    EXPECT_TRUE(modal());
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    answer(true);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 15}) + I32(502)});
    EXPECT_EQ(f.ValueList1, (std::vector<int32_t>{501, 503}));
    ASSERT_EQ(f.Lines.size(), 2u);
    EXPECT_EQ(f.Lines[1].substr(0, 2), ByteString("Cy"));
    EXPECT_EQ(f.ScrollBar->FirstRow, 0);
    EXPECT_TRUE(f.ListShown());
    EXPECT_TRUE(modal());
    f.ClosePopup();

    // Four elders online at most today; Ann has 2 warnings and 5 votes, Bo was voted on.
    const auto warned = [](int32_t id, const ByteString& name, uint16_t votes, uint8_t mayVote) {
        return I32(id) + Field(name, 17) + B(2) + U16(votes) + B(mayVote);
    };
    Server(191, B(43) + U16(4) + U16(0) + warned(601, "Ann", 5, 1) + warned(602, "Bo", 1, 0));
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("门派警告黑名单"));
    const ByteString ann = "Ann" + ByteString(17 + 7, ' ') + "2" + ByteString(12, ' ');
    ASSERT_EQ(f.Lines[0], ann + "     5/4");
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此人已投过或无权投票"});
    f.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要投同意开除Ann"));
    answer(false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(f.Lines[0], ann + "     5/4");
    EXPECT_TRUE(modal());
    f.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    answer(true);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 35}) + I32(601)});
    EXPECT_EQ(f.Lines[0], ann + "     6/4");
    EXPECT_TRUE(modal());
    f.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此人已投过或无权投票"});
    EXPECT_TRUE(Sent().empty());
}

// The trainee list (185/46 after the panel's sect command 112) expels the chosen trainee
// with the sect command "*" and its id (153) and drops its line; the list of members to be
// punished (191/49) sends its acceptance (161/5) on OK and closes, Cancel only closes.
TEST_F(ClassListWires, TheTraineeAndPunishmentListsSendTheirAnswers) {
    CommandPanel().PendingListPurpose = 112;
    Server(185, B(46) + U32(100) + Short("M") + B(0) + U32(300) + Short("N") + B(0));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    ASSERT_EQ(f.ValueList1, (std::vector<int32_t>{100, 300}));
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要开除p300"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({153, '*'}) + U32(300)});
    EXPECT_EQ(f.ValueList1, (std::vector<int32_t>{100}));
    EXPECT_EQ(f.Lines.size(), 1u);
    EXPECT_EQ(MenuHandler()->ModalWindow, &f);
    f.ClosePopup();

    const ByteString punished = B(49) + U16(1) + U32(7) + Field("Ann", 17) + B(1);
    Server(191, punished);
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("将被处罚的名单"));
    f.CancelButton->OnClick();
    EXPECT_FALSE(f.ListShown());
    EXPECT_TRUE(Sent().empty());
    Server(191, punished);
    f.OkButton->OnClick();
    EXPECT_FALSE(f.ListShown());
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 5})});
}

// The shipyard's menu of map 66 (map-event service 64 opens it there) offers the
// consignment line; choosing it closes the shipyard and opens its trade menu, whose first
// line sells (156/27) and whose second buys (156/66).
TEST_F(ClassListWires, TheShipyardsTradeMenuSellsOrBuys) {
    men_.OwnAvatar()->MapId = 66;
    TRud_Effect shipyard;
    shipyard.Kind = 19;
    shipyard.Param = 64;
    for (const ByteString& want : {B({156, 27}), B({156, 66})}) {
        RunNpcService(scene_, shipyard, TTouchRecord{});
        MenuHandler()->ProcessQueues();
        ASSERT_NE(MainSelForm(), nullptr);
        const std::vector<ByteString>& lines = MainSelForm()->Lines;
        const auto at = std::find(lines.begin(), lines.end(), ByteString("寄卖船只"));
        ASSERT_NE(at, lines.end());
        MainSelForm()->Choose(static_cast<int32_t>(at - lines.begin()));
        MenuHandler()->ProcessQueues();
        ASSERT_TRUE(Mav_Form()->ListShown());
        EXPECT_EQ(Lines(), (std::vector<ByteString>{"卖    船", "买    船"}));
        Mav_Form()->ChooseLine(want[1] == 27 ? 1 : 2);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(Sent(), std::vector<ByteString>{want});
        if (Mav_Form()->ListShown()) Mav_Form()->ClosePopup();
    }
}

// The consigned ship (186/107) shows under its kind and name with one line per equipment
// entry and the purchase buttons in place of the close button; the pregnancy dates
// (191/63) become the five lines of the two moments.
TEST_F(ClassListWires, TheShipAndPregnancyRecordsReachTheirLists) {
    Server(186, B(107) + B(1) + Short("Sea") + B({0, 1, 80}) + B({0, 2, 7}));
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, "小艇" + ByteString(14 - 4, ' ') + "Sea");
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].substr(25), ByteString("  80"));
    EXPECT_EQ(Lines()[1].substr(25), ByteString("   7"));
    EXPECT_FALSE(Mav_Form()->CloseButton->Visible);
    EXPECT_TRUE(Mav_Form()->OkButton->Visible);
    EXPECT_TRUE(Mav_Form()->CancelButton->Visible);
    Mav_Form()->ClosePopup();
    // The large ship of kind 5 is a tower ship.
    Server(186, B(107) + B(5) + Short("Sea") + B({0, 1, 80}));
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, "楼船" + ByteString(14 - 4, ' ') + "Sea");
    Mav_Form()->ClosePopup();
    // A ship record without its name byte opens nothing.
    Server(186, B(107) + B(1));
    EXPECT_FALSE(Mav_Form()->ListShown());

    // 45658.5 is 2025/1/1 at noon; 45700.25 is 2025/2/12 at six.
    const auto moment = [](double d) {
        const uint64_t bits = std::bit_cast<uint64_t>(d);
        ByteString out;
        for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
        return out;
    };
    Server(191, B(63) + moment(45658.5) + moment(45700.25));
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Lines(), (std::vector<ByteString>{"怀孕开始的时间_", "2025/1/1 , 12:00:00", "", "预产期_",
                                                "2025/2/12 , 06:00:00"}));
}

// The client's own menus as the player reaches them: the death notices and the online
// friends from the command panel, the midwife's services from a map event.
TEST_F(ClassListWires, TheClientsOwnMenusOpenFromTheirCommandsAndTheMapEvent) {
    TRud_Effect midwife;
    midwife.Kind = 27;
    midwife.Param = 32;
    const TTouchRecord touch{};
    struct Case {
        const char* title;
        std::function<void()> open;
        std::vector<ByteString> lines;
    };
    const Case cases[] = {
        {"", [this] { ExecuteCommand(client_.Context(), 8010); }, {"被杀公告", "杀人公告"}},
        {"线上好友", [this] { ExecuteCommand(client_.Context(), 1009); }, {}},
        {"产婆功能", [&] { RunNpcService(scene_, midwife, touch); },
         {"接生", "育婴中心", "取消怀孕状态", "查询预产期", "小孩送给系统"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.open();
        MenuHandler()->ProcessQueues();
        ASSERT_TRUE(Mav_Form()->ListShown());
        EXPECT_EQ(Mav_Form()->Title, ByteString(c.title));
        EXPECT_EQ(Lines(), c.lines);
        Mav_Form()->ClosePopup();
    }
}

}  // namespace
}  // namespace qc::test
