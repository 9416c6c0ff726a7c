// Parties and titles as the player directory holds them: the party invitation's answers,
// title lists, the common id list, and the notes of the party messages.
#include "world/party_handlers.h"

#include <gtest/gtest.h>

#include "core/services/question_service.h"
#include "core/services/scene_service.h"
#include "base/globals.h"
#include "support/bytes.h"
#include "support/fake_game_stage.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "world/parties.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// The question dialog: keeps the questions asked and answers them when the test says.
struct PartyQuestionWindows final : QuestionService {
    // The callback is kept with the question, so a test can answer later, and more than once.
    struct Asked {
        int32_t tag;
        ByteString text;
        Answer answer;
        int32_t x, y;
    };
    std::vector<Asked> asked;
    // Nothing is answered in here: a reply that depends on the answer can only be sent once the
    // test calls the stored callback.
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t x, int32_t y) override {
        asked.push_back({tag, text, std::move(onAnswer), x, y});
        return true;
    }
};

class PartyHandlersTest : public WorldTest {
protected:
    PartyHandlersTest() {
        RegisterPartyHandlers(context.Messages());
        context.messageLog.Set(&log);
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    NoteRecorder log;
    SentCapture capture;
};

TEST_F(PartyHandlersTest, InvitationFromAnUnreachableInviterIsRefusedAndASpecialFigureGetsNoAnswer) {
    Tqo_Man& own = MakeOwn(4321, 1, 100, 100);
    MakeMan(20, 2, 110, 100);  // another map: out of reach
    Send(46, I32(20));
    ASSERT_EQ(Sent().size(), 1u);
    // The refusal is the byte 0x2d, a 0 for "no" and the inviter's id.
    EXPECT_EQ(Sent()[0], ByteString("\x2d\x00", 2) + I32(20));
    MakeMan(21, 1, 116, 100);
    own.SetFigure(140);
    Send(46, I32(21));
    // The count is still one, the refusal sent to 20: the second invitation brought neither a
    // reply nor a note.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(PartyHandlersTest, TitleListsAndTheCommonIdList) {
    Send(47, B(4));
    EXPECT_EQ(players->TitleIds[0], 1);
    // Two ids for three places: the last place is 0.
    Send(47, B(9) + I32(5) + I32(6));
    EXPECT_EQ(players->TitleIdsB, (std::array<int32_t, 3>{5, 6, 0}));
    // Five ids for four places: the fifth is ignored.
    Send(47, B(10) + I32(1) + I32(2) + I32(3) + I32(4) + I32(5));
    EXPECT_EQ(players->TitleIdsC, (std::array<int32_t, 4>{1, 2, 3, 4}));
    // B before any A: an empty common list.
    Send(47, B(12) + I32(3) + I32(3));
    EXPECT_TRUE(players->IdListCommon.empty());
    Send(47, B(11) + I32(3) + I32(7));
    Send(47, B(12) + I32(3) + I32(3) + I32(7));
    // The common list is no set: id 3 stands in it twice.
    EXPECT_EQ(players->IdListCommon, (std::vector<int32_t>{3, 3}));
}

TEST_F(PartyHandlersTest, NotesOfLeavingRefusingAndLootPermission) {
    // The handlers compare ids with this one to tell messages about the own character from those
    // about others.
    own.id = 4321;
    players->GetPlayer(players->IndexOrAdd(7))->SetName("Ann");
    Send(44, I32(4321));
    Send(45, I32(4321));
    // Player 8 is not the own character, so this leaving gives no note.
    Send(45, I32(8));
    // The first id is the one who refuses, the second the one who invited. Only the message naming
    // 4321 as inviter gives a note; the next, with 99, is silent.
    Send(47, B(2) + I32(7) + I32(4321));
    Send(47, B(2) + I32(7) + I32(99));
    // Byte 1 grants the permission and 2 withdraws it; 3 is neither and gives no note. The eight
    // messages so far therefore leave five notes.
    Send(41, I32(7) + B(1));
    Send(41, I32(7) + B(2));
    Send(41, I32(7) + B(3));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你已被踢出队伍", "你已经离开队伍", "Ann 拒绝加入你的队伍",
                                                  "Ann授权你捡取他遗物上的物品", "Ann取消授权你捡取他遗物上的物品"}));
    // A negative id is refused.
    const uint64_t dropped = context.Messages().DroppedRecords();
    Send(44, I32(-5));
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped + 1);
}

// Adds what an invitation needs to get as far as the question: a named inviter in the directory, a
// question service, and the party and team tables.
class PartyQuestionsTest : public PartyHandlersTest {
protected:
    PartyQuestionsTest() {
        players->GetPlayer(players->IndexOrAdd(21))->SetName("Ann");
    }
    PartyQuestionWindows windows;
    // Members are destroyed in reverse order, so this guard, declared after windows, takes the
    // service out of the context while windows still exists.
    struct InstallQuestions {
        InstallQuestions(ClientContext& c, QuestionService& q) : context(c) { context.questions.Set(&q); }
        ~InstallQuestions() { context.questions.Set(nullptr); }
        ClientContext& context;
    } questionsScope{context, windows};
    Tqo_PartyManager parties;
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_PartyManager*> partyScope{PartyManager(), &parties};
    ScopedGlobal<Tqo_GroupManager*> groupScope{GroupManager(), &groups};
};

TEST_F(PartyQuestionsTest, AnInvitationFromATeamLeaderIsAskedAndItsAnswerSent) {
    Tqo_Man& own = MakeOwn(4321, 1, 100, 100);
    MakeMan(21, 1, 116, 100);
    // Without a team the inviter is ignored.
    Send(46, I32(21));
    EXPECT_TRUE(windows.asked.empty());
    // Leader 21 forms party 7, low byte first, named "wolf". This gives the inviter the team whose
    // name opens the question.
    Send(42, I32(21) + ByteString("\x07\x00", 2) + "wolf");
    Send(46, I32(21));
    ASSERT_EQ(windows.asked.size(), 1u);
    // The reference into the vector holds through the loop below because no further question is
    // asked there.
    const PartyQuestionWindows::Asked& q = windows.asked[0];
    EXPECT_EQ(q.tag, 21);
    EXPECT_EQ(q.text, ByteString("wolf小队队长Ann 想邀你加入队伍，接受吗？"));
    // The dialog's place is checked as a range only: x from 150 to 499, y from 100 to 299.
    EXPECT_GE(q.x, 150);
    EXPECT_LT(q.x, 500);
    EXPECT_GE(q.y, 100);
    EXPECT_LT(q.y, 300);
    EXPECT_TRUE(Sent().empty());
    struct Case {
        bool ok;
        uint8_t riding;
        uint8_t reply;
        const char* note;
    };
    // Accepting sends 1 and declining sends 0. Accepting while riding also sends 0, with a note
    // that says why.
    for (const Case& c : {Case{true, 0, 1, nullptr}, Case{false, 0, 0, nullptr}, Case{true, 1, 0, "骑马不可组队"}}) {
        capture.Clear();
        log.notes.clear();
        // Riding is changed after the question was asked, so the callback has to read it when the
        // answer comes, not when the invitation arrived.
        own.Riding = c.riding;
        q.answer(c.ok, q.tag);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], ByteString("\x2d", 1) + B(c.reply) + I32(21));
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
    }
}

TEST_F(PartyQuestionsTest, TheDuelQuestionIsAskedForSubCodesZeroAndTwoWhenTheAvatarCanFight) {
    Tqo_Man& own = MakeOwn(4321, 1, 100, 100);
    // Sub code 1 asks nothing, although player 21 is in the directory.
    Send(50, B(1) + I32(21));
    Send(50, B(0) + I32(99));  // not in the directory
    EXPECT_TRUE(windows.asked.empty());
    own.Motion = 2;  // cannot start a fight
    Send(50, B(0) + I32(21));
    EXPECT_TRUE(windows.asked.empty());
    own.Motion = 0;
    Send(50, B(2) + I32(21));
    ASSERT_EQ(windows.asked.size(), 1u);
    EXPECT_EQ(windows.asked[0].text, ByteString("Ann想向你挑战，接战否？"));
    // Accepting sends 1 and declining 2, unlike the invitation's 1 and 0. Only the first two bytes
    // of each reply are compared.
    windows.asked[0].answer(true, 21);
    windows.asked[0].answer(false, 21);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].substr(0, 2), ByteString("\x31\x01", 2));
    EXPECT_EQ(Sent()[1].substr(0, 2), ByteString("\x31\x02", 2));
}

// The scene's busy mark and the stage's window check, as the invitation reads them.
struct InvitationBusyScene final : SceneService {
    // Run and Draw are empty because the test needs only the busy mark.
    void Run() override {}
    void Draw(platform::Surface&) override {}
    bool IsBusy() override { return busy; }
    bool busy = false;
};
struct InvitationBusyStage final : IdleGameStage {
    bool IsBusyWithWindow() override { return windowOpen; }
    bool windowOpen = false;
};

TEST_F(PartyQuestionsTest, ATimedActionOrAnOpenStoreWindowLetsTheInvitationFailWithANote) {
    InvitationBusyScene scene;
    InvitationBusyStage stage;
    context.scene.Set(&scene);
    context.gameStage.Set(&stage);
    MakeOwn(4321, 1, 100, 100);
    MakeMan(21, 1, 116, 100);
    // The team has to exist first: an invitation from someone without one is ignored, and the
    // failure note would not appear.
    Send(42, I32(21) + ByteString("\x07\x00", 2) + "wolf");
    struct Case {
        bool sceneBusy, windowOpen, asked;
    };
    // Either mark alone is enough to fail the invitation, and both together still give a single
    // note. The last case, with neither set, shows that the same message is asked otherwise.
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, false},
                          Case{false, false, true}}) {
        windows.asked.clear();
        log.notes.clear();
        scene.busy = c.sceneBusy;
        stage.windowOpen = c.windowOpen;
        Send(46, I32(21));
        EXPECT_EQ(windows.asked.size(), c.asked ? 1u : 0u) << c.sceneBusy << c.windowOpen;
        EXPECT_EQ(log.notes, c.asked ? std::vector<ByteString>{} : std::vector<ByteString>{"Ann邀你加入队伍失败"});
        // The failure stays local: no refusal goes out, unlike for an inviter out of reach.
        EXPECT_TRUE(Sent().empty());
    }
    // Scene and stage are locals of this test while the context belongs to the fixture, so the
    // pointers are cleared before both objects go.
    context.scene.Set(nullptr);
    context.gameStage.Set(nullptr);
}

}  // namespace
}  // namespace qc::test
