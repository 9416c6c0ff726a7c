// The server-event group's map NPCs, quiz contest and rule tables as the running client
// reaches them, in the client built through the real composition root: a roaming event
// NPC's slot that the map's NPC rules read back, the quiz window that a question opens and
// the command panel's points-prize command, a secret book whose third-turn condition the
// point-cap list sets, and the move timing that the battle asks for at the display's
// measured frame rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/jq_main.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "core/event_rule_links.h"
#include "core/main_window_link.h"
#include "engine/archive/data_root.h"
#include "features/events/quiz_contest.h"
#include "list_choice_fixture.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "ui/qo_button.h"
#include "windows/command_gates.h"
#include "world/npcs.h"
#include "world/own_points.h"
#include "world/qo_playermanager.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

ByteString EvRuleLE16(int64_t v) { return B({int(v & 0xFF), int((v >> 8) & 0xFF)}); }
ByteString EvRuleLE32(int64_t v) {
    const auto u = static_cast<uint32_t>(v);
    return B({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int(u >> 24)});
}
ByteString EvRuleShort(const ByteString& s) { return B({static_cast<int>(s.size())}) + s; }

// The list fixture's client with a data folder of its own (the event spots and the move
// timing table are read from it on first use, into single instances of the test's own)
// and the player directory.
class EventRuleWires : public ListChoiceFixture {
protected:
    EventRuleWires() : ListChoiceFixture(TestClient::Options{.ownState = true}) {
        std::filesystem::create_directories(dir_.path() / "dat");
        SetDataRoots(dir_.path(), dir_.path());
    }
    ~EventRuleWires() override {
        if (QuizContestWindow() != nullptr) QuizContestWindow()->CloseWindow();
        if (QuizInquiryWindow() != nullptr) QuizInquiryWindow()->Close();
        if (QuizExchangeWindow() != nullptr) QuizExchangeWindow()->Close();
        MenuHandler()->ProcessQueues();
        SetDataRoots(oldData_, oldClient_);
    }
    void WriteData(const char* name, const ByteString& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / name, bytes));
    }
    void Command(int32_t id) {
        clock_.AdvanceMs(1001);
        SetTickNow(ElapsedMs());
        ExecuteCommand(client_.Context(), id);
        MenuHandler()->ProcessQueues();
    }

    TempDir dir_;
    std::string oldData_ = DataRoot(), oldClient_ = ClientRoot();
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// 50/18 puts each roaming event NPC into its slot (59024 into the last, slot 18), and the
// map's NPC rules put an NPC of the slot at its spot when the own avatar stands on that
// spot's map; a leaving record frees the slot again.
TEST_F(EventRuleWires, RoamingEventNpcsStayInTheirSlotsForTheMapsRules) {
    WriteData("EventSpot.dat", EvRuleLE16(2) + EvRuleLE16(1000) + EvRuleLE16(640) + EvRuleLE16(320) +
                                   EvRuleLE16(3000) + EvRuleLE16(50) + EvRuleLE16(60));
    Tqo_NPCManager& npcs = client_.Context().Module<WorldModule>().CreateNpcManager();
    men_.OwnAvatar()->MapId = 2000;
    auto record = [](int32_t id, int32_t x, int32_t y, int mode) {
        return EvRuleLE32(id) + EvRuleLE16(x) + EvRuleLE16(y) + B({mode});
    };
    Server(50, B({18}) + record(59024, 640, 320, 1) + record(59002, 50, 60, 1));
    men_.OwnAvatar()->MapId = 1000;
    struct Case {
        int32_t id;
        bool shown;
        int32_t x, y;
    };
    for (const Case c : {Case{59024, true, 640, 320}, Case{59002, false, 0, 0}, Case{59011, false, 0, 0}}) {
        Tqo_NPC& npc = *npcs.At(npcs.AddNpc(npcs.Top + 1, c.id, "roamer"));
        npc.RefreshShown();
        EXPECT_EQ(npc.Shown != 0, c.shown) << c.id;
        if (c.shown) {
            EXPECT_EQ(npc.HomeX, c.x) << c.id;
            EXPECT_EQ(npc.HomeY, c.y) << c.id;
        }
    }
    Server(50, B({18}) + record(59024, 640, 320, 2));
    Tqo_NPC& again = *npcs.At(npcs.AddNpc(npcs.Top + 1, 59024, "roamer"));
    again.RefreshShown();
    EXPECT_EQ(again.Shown, 0) << "the slot was freed";
    client_.Context().Module<WorldModule>().FreeNpcManager();
}

// While the quiz runs every command is refused, the points-prize command too: while the
// quiz-active flag is set and while the quiz window that a question opens exists. Once
// the summary's OK has closed the window, that command opens the inquiry window, which
// asks for the score; the score arrives and its second line leads to the exchange window.
TEST_F(EventRuleWires, TheQuizWindowHoldsTheCommandsAndTheCommandOpensTheInquiry) {
    // The quiz-active flag (50/45: 1 on a quiz map) holds the commands too, until 50/45 2.
    men_.OwnAvatar()->MapId = 1300;
    Server(50, B({45, 1}));
    EXPECT_EQ(role_.QuizEventMark, 1);
    Notes();
    Command(8019);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"「智力大挑战活动尚未结束」"});
    Server(50, B({45, 2}));
    EXPECT_EQ(role_.QuizEventMark, 0);

    ByteString question = B({12}) + EvRuleShort("Q");
    for (const char* a : {"A", "B", "C", "D"}) question += EvRuleShort(a);
    Server(50, question);
    Tuvo_StitchQA* quiz = QuizContestWindow();
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->Visible);
    EXPECT_TRUE(MenuHandler()->IsRegistered(quiz));
    Notes();
    sent_.Clear();
    Command(8019);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"「智力大挑战活动尚未结束」"});
    EXPECT_EQ(QuizInquiryWindow(), nullptr);

    quiz->OkButton->OnClick();
    EXPECT_EQ(sent_.Normal(), std::vector<ByteString>{B({49, 9, 11})});
    Server(50, B({14}) + EvRuleLE16(3) + EvRuleLE16(1) + EvRuleLE32(30) + EvRuleLE32(0));
    EXPECT_TRUE(quiz->Visible);
    EXPECT_EQ(quiz->Answers[3], "本次活动答对率75_");
    quiz->OkButton->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(QuizContestWindow(), nullptr);

    sent_.Clear();
    Command(8019);
    Tuvo_Inquire_QA* inquiry = QuizInquiryWindow();
    ASSERT_NE(inquiry, nullptr);
    EXPECT_TRUE(inquiry->Visible);
    EXPECT_TRUE(MenuHandler()->IsRegistered(inquiry));
    EXPECT_EQ(sent_.Normal(), std::vector<ByteString>{B({49, 10})});
    Server(50, B({15}) + EvRuleLE32(30) + EvRuleLE32(250));
    inquiry->MouseDown(0, inquiry->Left + 20, inquiry->Top + 42 + 25 + 2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(QuizInquiryWindow(), nullptr);
    ASSERT_NE(QuizExchangeWindow(), nullptr);
    EXPECT_TRUE(QuizExchangeWindow()->Visible);
    EXPECT_EQ(QuizExchangeWindow()->Points, 250);
}

// The secret book 33852 reads at level 1 only for a character with 2,000,000,000 of combat
// experience whose third turn is done, which the server says by listing the own character
// in the point-cap list (188/96); before that it cannot be read.
TEST_F(EventRuleWires, TheThirdTurnBookWaitsForThePointCapList) {
    items_.Add(33852, 30, "book");
    Put(3, 0, 33852);
    players_.AddPlayer(kListOwnId);
    role_.Attr43 = 2000000000u;
    Notes();
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"条件不足,无法阅读"});
    EXPECT_FALSE(OKCancelForm()->Visible);
    Server(188, B({96}) + U32(kListOwnId));
    EXPECT_EQ(OwnPoints().PointCap, 1);
    Use(0);
    EXPECT_TRUE(Notes().empty());
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_NE(OKCancelForm()->QuestionText.find("武功1级"), ByteString::npos);
    OKCancelForm()->Cancel();
}

// The battle asks the installed move timing for a move's length: the table of the data
// folder at the frame rate the display timer last counted.
TEST_F(EventRuleWires, TheMoveTimingReadsItsTableAtTheCountedFrameRate) {
    // Move 330306: 19 frames, delay 15, 9 tail frames.
    WriteData("MoveTime.dat", EvRuleLE16(1) + EvRuleLE32(330306) + B({19, 15, 9}));
    EventRuleLinks& timing = EventRuleSlot().Get();
    struct Case {
        int32_t rate, step, ms;
    };
    // (19 - 9) x (frame + 5 x step / 10) + 9 x (frame + 3 x step), frame = 1000 / (rate + 1).
    for (const Case c : {Case{49, 10, 10 * 25 + 9 * 50}, Case{49, 0, 19 * 20}, Case{0, 0, 19 * 1000},
                         Case{99, 2, 10 * 11 + 9 * 16}}) {
        MainWindowLink().DisplayFrameRate = c.rate;
        EXPECT_EQ(timing.ArtAnimLength(330306, c.step), c.ms) << c.rate << " " << c.step;
    }
    EXPECT_EQ(timing.ArtAnimLength(330399, 10), 300) << "a move not in the table";
}

// The battle link asks for the own combatant's move with the speed step of the move's
// level when the own character knows art 3004 (else 10; 0 for a fixed-speed art) and adds
// its pause: the length comes from the table at the counted frame rate.
TEST_F(EventRuleWires, TheBattleLinksMoveIntervalTakesTheTimingOfItsStep) {
    WriteData("MoveTime.dat", EvRuleLE16(2) + EvRuleLE32(330306) + B({19, 15, 9}) + EvRuleLE32(550001) + B({20, 15, 10}));
    MainWindowLink().DisplayFrameRate = 49;  // 20 ms a frame
    TJq jq;
    ScopedGlobal<TJq*> jqGlobal(Jq(), &jq);
    jq.BattleType = 4;
    jq.EnterFightMode();
    TJq_Fight* f = jq.Fight();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* what;
        int32_t move;
        int16_t level;
        bool knows3004;
        int32_t ms;  // the table's length plus the pause
    };
    for (const Case c : {Case{"step 10", 330306, 100, false, 10 * 25 + 9 * 50 + 500},
                         Case{"level 100 with art 3004: step 2", 330306, 100, true, 10 * 21 + 9 * 26 + 500 / 9},
                         Case{"level 300 with art 3004: step 0", 330306, 300, true, 19 * 20 + 500 / 11},
                         Case{"a fixed-speed art: step 0", 550001, 20, false, 20 * 20 + 500 / 11}}) {
        role_.MartialArts[0].ArtId = c.knows3004 ? 3004 : 0;
        Human& own = f->S1(0);
        own.ArtId = c.move;
        own.ArtPower = c.level;
        f->LastArtId = c.move;
        EXPECT_EQ(ArtIntervalMs(*f), c.ms) << c.what;
    }
    jq.LeaveFightMode();
}

}  // namespace
}  // namespace qc::test
