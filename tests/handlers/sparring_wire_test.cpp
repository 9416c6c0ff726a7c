// Through the composition root: sparring invitations ask a countdown question whose answer
// goes back as 155/21 or 155/24 (a refusal on the maps where nobody spars), the outcome
// notes close a pending countdown question, the ring answer goes out only for the two
// rings, a busy player answers a summons without being asked, and the skill master's
// refusal names its skill in the same corner brackets as the names above.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/transport/mav_npctalk.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/mav_drillwugon.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Records what would be asked instead of showing it. The Answer callback is kept, so a test can
// play the player's reply at a moment of its choosing, even after further messages have arrived.
struct SparQuestions final : QuestionService {
    struct Asked {
        ByteString text;
        int32_t tag;
        int32_t seconds;  // 0: an OK/cancel question
        Answer answer;
    };
    // Both kinds of question land here in the order they were asked, so tests pick one by index; a
    // seconds value of 0 tells an OK/cancel question from a countdown.
    std::vector<Asked> asked;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back({text, tag, 0, std::move(onAnswer)});
        return true;
    }
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) override {
        asked.push_back({text, tag, seconds, std::move(onAnswer)});
        return true;
    }
};

// The two ids must differ, and 78 must stay unused: the tests send 78 as a player nobody has
// added.
constexpr int32_t kSparOwn = 4321, kAnn = 77;

class SparringWireTest : public ::testing::Test {
protected:
    // The own id has to agree in the own character, the man manager and the player list. Ann gets
    // a player entry, which supplies her name, but no man on the map.
    SparringWireTest() {
        ClientContext& c = client_.Context();
        c.messageLog.Set(&notes_);
        c.questions.Set(&questions_);
        c.scene.Set(&scene_);
        c.ownCharacter.Set(&own_);
        own_.id = kSparOwn;
        men_.OwnAvatarId = kSparOwn;
        men_.AddMan(kSparOwn);
        players_.AddPlayer(kSparOwn);
        players_.GetPlayer(players_.AddPlayer(kAnn))->Name = "Ann";
        c.StageFlags().CountdownQuestionPending = false;
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }
    // Index 0 is the own character because the constructor adds it before any other man.
    Tqo_Man& OwnMan() { return *men_.GetMan(0); }

    // The recorders and fakes stand ahead of client_, so they are destroyed after it; its context
    // has been given their addresses.
    NoteRecorder notes_;
    SparQuestions questions_;
    FakeScene scene_;
    FakeOwnCharacter own_;
    TestClient client_;
    SentCapture capture_;
    // The ring and summon answers queue straight through the connection's queue.
    ScopedGlobal<Tqo_Commute*> commScope_{Commute(), &capture_.comm};
    // Each manager is declared before the scope that points the global at it, so the scope ends
    // first and the global never outlives its object.
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
};

TEST_F(SparringWireTest, InvitationAnswersCarryTheKindAndRefuseOnNoSparringMaps) {
    struct Case {
        uint8_t sub;
        int32_t map;
        bool accept;
        ByteString question;
        ByteString sent;
    };
    // Sub-code 33 is answered as 155/21 and 35 as 155/24, with 1 for yes and 2 for no in the last
    // byte. On maps 2106 and 17108 even an accepted question sends 2, while 2807 lengthens the
    // question and still lets the 1 through.
    const std::vector<Case> cases = {
        {33, 100, true, "Ann邀请你单人切磋", B({155, 21}) + I32(kAnn) + B(1)},
        {33, 100, false, "Ann邀请你单人切磋", B({155, 21}) + I32(kAnn) + B(2)},
        {33, 2106, true, "Ann邀请你单人切磋", B({155, 21}) + I32(kAnn) + B(2)},
        {33, 2807, true, "Ann邀请你单人切磋，需扣除一张生死帖", B({155, 21}) + I32(kAnn) + B(1)},
        // No group: the question is the name alone.
        {35, 100, true, "Ann", B({155, 24}) + I32(kAnn) + B(1)},
        {35, 17108, true, "Ann", B({155, 24}) + I32(kAnn) + B(2)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.sub) << " on " << k.map);
        scene_.mapId = k.map;
        // Cleared for each row, so that index 0 is this row's question and a size of 1 proves one
        // question per invitation.
        questions_.asked.clear();
        Send(k.sub, I32(kAnn));
        ASSERT_EQ(questions_.asked.size(), 1u);
        EXPECT_EQ(questions_.asked[0].text, k.question);
        EXPECT_EQ(questions_.asked[0].seconds, 60);
        // The recorded tag is handed back with the answer. Drain also empties the capture, which
        // keeps one row's record out of the next comparison.
        questions_.asked[0].answer(k.accept, questions_.asked[0].tag);
        EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{k.sent});
    }
    // A group names single or team sparring by its members.
    OwnMan().Group = std::make_shared<Tqo_Group>();
    // The group exists but has no members yet, which gives the single-sparring text; the one
    // member added next turns the same message into the team text.
    Send(35, I32(kAnn));
    OwnMan().Group->MemberIds.push_back(9);
    Send(35, I32(kAnn));
    // The last row's question is still at index 0, so the two group questions are 1 and 2.
    ASSERT_EQ(questions_.asked.size(), 3u);
    EXPECT_EQ(questions_.asked[1].text, "Ann邀请你单人切磋");
    EXPECT_EQ(questions_.asked[2].text, "Ann邀请你团体切磋");
    // An unknown inviter is not asked; a merchant is never asked.
    questions_.asked.clear();
    Send(33, I32(78));
    // Changed only after the unknown id was sent; a merchant figure set earlier would hide whether
    // id 78 is refused on its own account.
    OwnMan().SetFigure(12);
    Send(33, I32(kAnn));
    EXPECT_TRUE(questions_.asked.empty());
}

TEST_F(SparringWireTest, OutcomeNotesCloseAPendingQuestion) {
    const std::vector<std::pair<uint8_t, ByteString>> cases = {
        {1, "Ann不同意切磋"}, {2, "Ann不在线上"}, {3, "Ann切磋叫战开关关闭"}, {4, "Ann取消切磋"},
        {5, "对方状态忙碌中,稍后再试"}, {6, "开战"}, {7, "Ann没有生死帖，不能进行生死擂台"},
        {8, "Ann取消比武"}, {9, "Ann不同意比武"}};
    // The result byte follows the player's id. Results 5 and 6 give texts without the name, though
    // the same id is sent.
    for (const auto& [result, note] : cases) {
        notes_.notes.clear();
        Send(34, I32(kAnn) + B(result));
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{note});
    }
    notes_.notes.clear();
    // Result 1 under sub-code 36 gives the same words as under 34, less the name. Result 10 has no
    // text, so the two messages leave a single note.
    Send(36, I32(78) + B(1));  // an unknown player: no name
    Send(34, I32(kAnn) + B(10));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"不同意切磋"});
    // Raised by hand because the recorder only stores questions and does not touch the flag; the
    // outcome message then has to lower it.
    client_.Context().StageFlags().CountdownQuestionPending = true;
    Send(36, I32(kAnn) + B(6));
    EXPECT_FALSE(client_.Context().StageFlags().CountdownQuestionPending);
}

TEST_F(SparringWireTest, RingAnswerGoesOutOnlyForTheOfferedRings) {
    // The ring's item word is sent back after the answer byte, here 2 for a refusal.
    Send(90, I32(kAnn) + U16(23045));
    ASSERT_EQ(questions_.asked.size(), 1u);
    EXPECT_EQ(questions_.asked[0].text, "『Ann』询问你是否愿意接受他的对戒");
    questions_.asked[0].answer(false, kAnn);
    EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{B({155, 52}) + I32(kAnn) + B(2) + U16(23045)});
    Send(90, I32(kAnn) + U16(23046));
    Send(90, I32(kAnn) + U16(23047));  // the word changed before the answer
    // This answers the 23046 offer after 23047 has come, and nothing is sent: the word is checked
    // when the answer arrives, not when the question is asked.
    questions_.asked[1].answer(true, kAnn);
    EXPECT_TRUE(capture_.Drain().empty());

    // Six messages leave five notes, since the one about unknown player 78 adds none. Sub-code 91
    // reports on the ring, 93 on the summons.
    Send(91, I32(kAnn) + B(1));
    Send(91, I32(kAnn) + B(2));
    Send(91, I32(78) + B(1));
    Send(93, I32(kAnn) + B(2));
    Send(93, I32(kAnn) + B(3));
    Send(93, I32(kAnn) + B(4));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"『Ann』同意收下你的对戒", "『Ann』拒绝收下你的对戒",
                                                     "『Ann』不同意被召唤", "『Ann』忙碌中...", "场景位置不对"}));
}

TEST_F(SparringWireTest, BusyPlayerAnswersASummonsWithoutAQuestion) {
    const ByteString busy = B({155, 54}) + I32(kAnn) + B(3);
    {
        // The braces end each window and its global before the next state is set up, so each of
        // the four busy states is shown to be enough alone.
        TMav_NpcTalk talk(1);
        ScopedGlobal<TMav_NpcTalk*> talkScope{NpcTalk(), &talk};
        Send(92, I32(kAnn));
    }
    {
        TMav_DrillWugon drill;
        ScopedGlobal<TMav_DrillWugon*> drillScope{Mav_DrillWugon(), &drill};
        Send(92, I32(kAnn));
    }
    OwnMan().StatusFlags = 0x08;
    Send(92, I32(kAnn));
    // The flag is taken back before the group is set, otherwise the fourth answer could still come
    // from the flag.
    OwnMan().StatusFlags = 0;
    OwnMan().Group = std::make_shared<Tqo_Group>();
    Send(92, I32(kAnn));
    EXPECT_TRUE(questions_.asked.empty());
    // One answer of 3 for each busy state; a state that was overlooked would shorten this list.
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{busy, busy, busy, busy}));
    // With the last busy state gone, the same summons is asked, and accepting it sends 1 in the
    // place of the 3.
    OwnMan().Group.reset();
    Send(92, I32(kAnn));
    ASSERT_EQ(questions_.asked.size(), 1u);
    EXPECT_EQ(questions_.asked[0].text, "是否愿意接受『Ann』的召唤");
    questions_.asked[0].answer(true, kAnn);
    EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{B({155, 54}) + I32(kAnn) + B(1)});
}

TEST_F(SparringWireTest, TheSkillMastersRefusalNamesItsSkillInCornerBrackets) {
    // The byte 6 selects the skill name that the note puts between the brackets.
    Send(52, B(6));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"『炼铁』技能师,条件或所携物品不符"});
}

}  // namespace
}  // namespace qc::test
