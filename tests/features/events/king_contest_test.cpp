// The champion contest's sign-up window and prize box: the founding and joining checks,
// the password prompts and what they send, leaving and the member list, the prize claim's
// range and the messages' way to the windows.
#include <gtest/gtest.h>

#include <memory>

#include "core/king_contest.h"
#include "features/events/event_fixture.h"
#include "features/events/king_contest_windows.h"
#include "support/bytes.h"
#include "ui/qo_editor.h"
#include "windows/item_shared_lists.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/followers.h"
#include "world/qo_man.h"

namespace qc::test {
namespace {

struct KingListRecorder final : ListBuilderLink {
    void BuildListPopup(uint8_t kind, const ByteString& text) override { built.push_back({kind, text}); }
    std::vector<std::pair<uint8_t, ByteString>> built;
};

class KingContestTest : public EventTest {
protected:
    KingContestTest() {
        InstallKingContestLinks();
        MakeOwn(7, 1001, 100, 100).SetName("Own");
        InstalledListBuilder() = &lists;
    }
    ~KingContestTest() override {
        InstalledListBuilder() = nullptr;
        KingContestLinks().Get().ClosePrizeBox();
        if (KingForm() != nullptr) KingForm()->Close();
        KingContestLinks().Set(nullptr);
    }
    static void SetTeam(int t, std::vector<ByteString> names, const ByteString& password = "") {
        KingTeam& team = KingContest().Teams[static_cast<size_t>(t - 1)];
        team = KingTeam{};
        team.TeamPassword = password;
        for (size_t i = 0; i < names.size(); ++i) team.MemberNames[i] = names[i];
    }
    // The own avatar in a party of `members`, led by `leader`.
    void Party(int32_t leader, size_t members) {
        auto group = std::make_shared<Tqo_Group>();
        group->LeaderId = leader;
        for (size_t i = 0; i < members; ++i) group->MemberIds.push_back(static_cast<int32_t>(i == 0 ? leader : 100 + i));
        ManManager()->Find(7)->Group = group;
    }
    TQV_KingForm& Form() {
        KingContestLinks().Get().ShowTeams();
        return *KingForm();
    }
    void Answer(const ByteString& typed) {
        prompt.TextEditor->SetText(typed);
        prompt.Ok();
    }

    KingListRecorder lists;
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    Tqo_OKCancelForm ask;
    ScopedGlobal<Tqo_OKCancelForm*> askGlobal{OKCancelForm(), &ask};
};

TEST_F(KingContestTest, FoundingChecksThenThePasswordPrompt) {
    TQV_KingForm& w = Form();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.VisibleRows, 14);
    struct Case {
        int teams;
        int32_t leader;
        size_t members;
        bool ownCaptain;
        const char* note;  // nullptr: no note
    };
    const Case cases[] = {
        {20, 7, 4, false, "队伍已满"},
        {0, 0, 0, false, "你尚未组队无法报名"},
        {0, 9, 5, false, nullptr},  // a member who is not the leader: no answer at all
        {0, 7, 3, false, "人数不对"},
        {1, 7, 4, true, "已报名过.."},
    };
    for (const Case& c : cases) {
        KingContest() = KingContestTables{};
        for (int t = 1; t <= c.teams; ++t) SetTeam(t, {c.ownCaptain ? "Own" : "C" + std::to_string(t)});
        ManManager()->Find(7)->Group = nullptr;
        if (c.members > 0) Party(c.leader, c.members);
        log.notes.clear();
        w.FoundTeam();
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.teams;
        EXPECT_TRUE(prompt.Caption.empty());
    }
    EXPECT_TRUE(Sent().empty());
    log.notes.clear();

    // An empty password founds the team at once; the editor is back at 16 bytes.
    KingContest() = KingContestTables{};
    w.FoundTeam();
    EXPECT_EQ(prompt.Caption, ByteString("请输入密码,(空白将不设定密码)"));
    EXPECT_EQ(prompt.TextEditor->MaxLength, 8);
    Answer("");
    EXPECT_EQ(prompt.TextEditor->MaxLength, 16);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 102})});
    capture.Clear();
    // A password is confirmed first, with the window hidden; nothing stays in the editor.
    w.FoundPasswordEntered(true, "abcdefghi");  // 9 bytes: dropped without a note
    EXPECT_TRUE(Sent().empty());
    w.FoundPasswordEntered(true, "pw12");
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(ask.QuestionText, ByteString("确定将密码设定为: 「pw12」？"));
    ask.Ok();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 102}) + "pw12"});
    EXPECT_TRUE(prompt.TextEditor->Text.empty());
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(KingContestTest, JoiningLeavingAndTheMemberList) {
    TQV_KingForm& w = Form();
    SetTeam(1, {"Al"});
    SetTeam(2, {"Bo", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10"});
    SetTeam(3, {"Cy"}, "key");
    SetTeam(5, {"Al", "A2"});
    // In a party; a free place; a full team.
    Party(7, 4);
    w.JoinTeam(1);
    ManManager()->Find(7)->Group = nullptr;
    w.JoinTeam(4);
    w.JoinTeam(2);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"组队状况下,不能使用此指令", "队伍已满"}));
    EXPECT_TRUE(Sent().empty());
    // Without a password at once; with one after the prompt.
    w.JoinTeam(1);
    w.JoinTeam(3);
    EXPECT_EQ(prompt.Caption, ByteString("请输入密码"));
    EXPECT_EQ(prompt.TextEditor->MaxLength, 8);
    Answer("key");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({49, 103, 1}), B({49, 103, 3}) + "key"}));
    EXPECT_TRUE(prompt.TextEditor->Text.empty());
    capture.Clear();
    // Two teams with one captain: the captain prompt joins the later; an unknown name notes.
    log.notes.clear();
    w.CaptainEntered(true, "Al");
    w.CaptainEntered(true, "Zed");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 103, 5})});
    EXPECT_EQ(log.notes, std::vector<ByteString>{"无此队伍,请输入正确的队长名称"});
    capture.Clear();
    log.notes.clear();

    // Leaving and listing need a team; the list closes the window.
    w.LeaveTeam();
    w.ShowMembers();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"你尚未加入队伍"});
    KingContest().Teams[4].MemberNames[2] = "Own";
    w.JoinTeam(1);
    EXPECT_EQ(log.notes.back(), ByteString("已报名过.."));
    w.LeaveTeam();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 104, 5})});
    w.ShowMembers();
    ASSERT_EQ(lists.built.size(), 1u);
    EXPECT_EQ(lists.built[0].first, 20);
    EXPECT_EQ(lists.built[0].second, ByteString("Al              A2              Own             "));
    EXPECT_EQ(KingForm(), nullptr);
}

TEST_F(KingContestTest, PrizeClaimRangeAndTheBoxLifetime) {
    auto& prizes = KingContest().Prizes;
    prizes = {KingPrize{0, 1, "none"}, KingPrize{41004, 5, "Map"}};
    KingContestLinks().Get().ShowPrizes(650);  // more than the table holds
    ASSERT_NE(KingBox(), nullptr);
    TQV_KingBox& box = *KingBox();
    EXPECT_TRUE(box.Visible);
    EXPECT_EQ(box.EntryCount, 2);
    EXPECT_EQ(box.VisibleRows, 2);
    box.MouseDown(0, box.Left + 60, box.Top + 80 + 5);  // an entry without an item
    EXPECT_TRUE(prompt.Caption.empty());
    box.MouseDown(0, box.Left + 60, box.Top + 101 + 5);
    EXPECT_EQ(box.Selected, 1);
    EXPECT_EQ(prompt.Caption, ByteString("  请输入数量 1..5"));
    EXPECT_EQ(prompt.TextEditor->MaxLength, 3);
    Answer("6");
    EXPECT_EQ(prompt.TextEditor->MaxLength, 16);
    for (int32_t n : {0, -1}) box.AmountEntered(true, n);
    box.AmountEntered(false, 9);  // the range is looked at before the answer
    box.AmountEntered(false, 3);
    EXPECT_EQ(log.notes, std::vector<ByteString>(4, "请输入正确数字"));
    EXPECT_TRUE(Sent().empty());
    box.AmountEntered(true, 5);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 106, 1}) + EvI16(41004) + EvI16(5)});
    KingContestLinks().Get().ClosePrizeBox();
    EXPECT_EQ(KingBox(), nullptr);
}

}  // namespace
}  // namespace qc::test
