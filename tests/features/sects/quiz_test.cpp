// The quiz window: how questions are chosen and arranged, what each answer and giving up
// send, the countdown, and the openings through the whole client's registry.
#include <gtest/gtest.h>

#include <array>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/mav_guesslight.h"
#include "features/sects/mav_stitchqa.h"
#include "handlers/table_quiz_handlers.h"
#include "scene/rud_event.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/command_panel_fields.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Drives the quiz window both directly, by loading a set of questions into it, and through
// dispatched server messages. Loading picks records by the payload's numbers or by drawing, then
// moves the right answer to a slot from 1 to 4; answering or giving up sends bytes that the
// capture collects. Set 1 is a run of ten questions, while the other sets loaded here ask one. The
// slot can depend on the role's money, so the fixture fixes the role's values. Closing clears the
// window's global at once, and the handler's queues run afterwards.
RiddleRecord QuizQuestion(const std::string& name, const ByteString& fourth = "d") {
    // The right answer stands first in a record. It is the one answer starting with "q", by which
    // the tests find it again after the arranging.
    return {ByteString(name), {ByteString(name + "-right"), "b", "c", fourth}};
}
std::vector<RiddleRecord> QuizRecords(size_t n) {
    std::vector<RiddleRecord> r;
    // Names count from q0, but question numbers count from 1, so question 2 is the record at index
    // 1.
    for (size_t i = 0; i < n; ++i) r.push_back(QuizQuestion("q" + std::to_string(i)));
    return r;
}
ByteString QuizBytes(std::initializer_list<int> v) {
    ByteString b;
    // Taking int and casting here lets callers write bytes above 127, such as 0x98, without a
    // narrowing error.
    for (int x : v) b.push_back(static_cast<char>(x));
    return b;
}

struct QuizFixture : ::testing::Test {
    QuizFixture() {
        // The recorder and the role are members, so they are complete before this body hands them
        // to the client.
        client.Context().messageLog.Set(&log);
        role.SetCharacterId(1234);
        role.Money = 777;
    }
    ~QuizFixture() override {
        // A failed or finished test may leave the window open. It is closed here, while the
        // members it may use still exist, so the next test starts with no quiz.
        if (QuizWindow()) QuizWindow()->Close();
        handler.ProcessQueues();
        ClearGuessLights();
    }
    TMav_StitchQA& Open(int32_t set, const ByteString& payload, const std::vector<RiddleRecord>& records) {
        // The global must hold the window before it is bound and added to the handler; the
        // questions are loaded last. Callers should use the returned reference only while the
        // window is open.
        Context().Adopt(QuizWindow(), new TMav_StitchQA());
        QuizWindow()->BindGlobal(QuizWindow());
        handler.AddForm(QuizWindow());
        QuizWindow()->LoadQuizSet(set, payload, records);
        return *QuizWindow();
    }
    // Chooses the row showing the right answer (or `row`) and presses the answer button.
    void AnswerRow(TMav_StitchQA& w, int32_t row) {
        // Rows count from 0 but the sent slots from 1, so row 3 goes out as 4.
        w.ChosenAnswer = static_cast<uint8_t>(row);
        w.Answer();
    }

    test::TestClient client;
    test::NoteRecorder log;
    Tqo_MenuHandler handler;
    // Declared after the handler it points at, so it is destroyed first; the role's scope below
    // follows the same order.
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

TEST_F(QuizFixture, TheRightSlotComesFromTheCodeAndTheCharacter) {
    for (int set = 1; set <= 7; ++set) {
        for (int code = 1; code <= 10; ++code) {
            const int32_t slot = QuizRightSlot(set, static_cast<uint8_t>(code));
            // The range matters because callers use the slot less one as an index into four
            // answers.
            EXPECT_GE(slot, 1);
            EXPECT_LE(slot, 4);
        }
    }
    // Money takes part except for the lantern riddles.
    const int32_t riddle = QuizRightSlot(2, 3), other = QuizRightSlot(3, 3);
    // Set and code stay the same across both calls, so a changed slot can come from nothing but
    // the money.
    role.Money += 1;
    EXPECT_EQ(QuizRightSlot(2, 3), riddle);
    EXPECT_NE(QuizRightSlot(3, 3), other);
}

TEST_F(QuizFixture, ARunOfTenSendsTheRightSlotsOrStopsAtTheFirstMistake) {
    const ByteString codes = QuizBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // No index equals -1, so that round answers all ten correctly; 2 makes the third answer wrong.
    for (const int wrongAt : {-1, 2}) {
        SCOPED_TRACE(wrongAt);
        TMav_StitchQA& w = Open(1, codes, QuizRecords(60));
        ASSERT_EQ(w.AskedQuestions.size(), 10u);
        ByteString slots;
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(w.QuestionIndex, i);
            const int32_t slot = w.RightSlots[static_cast<size_t>(i)];
            EXPECT_EQ(w.AskedQuestions[static_cast<size_t>(i)].Answers[static_cast<size_t>(slot - 1)].substr(0, 1), "q");
            if (i == wrongAt) {
                // The right row is slot - 1, so slot % 4 is the next row, wrapping round: slot 2
                // has right row 1 and gives 2, slot 4 has right row 3 and gives 0.
                AnswerRow(w, slot % 4);  // any other row
                break;
            }
            slots.push_back(static_cast<char>(slot));
            AnswerRow(w, slot - 1);
            // The tenth answer closes the window, so its fields are read only after the first
            // nine.
            if (i < 9) {
                EXPECT_EQ(w.ChosenAnswer, TMav_StitchQA::kNoneChosen);
                EXPECT_EQ(w.SecondsLeft, 15);
            }
        }
        // The message has ten slot bytes however the run ends: a mistake at index 2 leaves two
        // slots followed by eight zeros, and the wrong choice itself is not sent.
        slots.resize(10, '\0');
        EXPECT_EQ(capture.Drain(), std::vector<ByteString>{QuizBytes({0x94, 0x0E}) + slots});
        EXPECT_EQ(QuizWindow(), nullptr);
        handler.ProcessQueues();
    }
}

TEST_F(QuizFixture, SetOneDrawsFromTheFirstSixtyAndNeverReadsPastTheRecords) {
    // Every right answer reads "none of the above": only the last slot may hold one, so
    // the drawing gives up its rule after its bound and still asks ten questions.
    std::vector<RiddleRecord> hard = QuizRecords(60);
    for (RiddleRecord& r : hard) r.Answers[0] = "以上皆非";
    TMav_StitchQA& w = Open(1, QuizBytes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), hard);
    EXPECT_EQ(w.AskedQuestions.size(), 10u);
    // Closing sends nothing, unlike giving up; the empty capture expected below depends on that.
    w.Close();
    handler.ProcessQueues();

    // Nine records cannot fill a run: no question, the answer button does nothing, giving
    // up sends ten zero bytes.
    TMav_StitchQA& few = Open(1, QuizBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), QuizRecords(9));
    EXPECT_TRUE(few.AskedQuestions.empty());
    AnswerRow(few, 0);
    EXPECT_TRUE(capture.Drain().empty());
    few.GiveUp();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{QuizBytes({0x94, 0x0E}) + ByteString(10, '\0')});
}

TEST_F(QuizFixture, OneQuestionSetsSendTheirAnswerOrTheirGiveUpByte) {
    struct Case {
        int32_t set;
        int32_t row;  // -1: given up
        ByteString sent;
    };
    // A chosen row goes out one higher. Giving up sends 5, one past the last slot, for sets 3 and
    // 5, but two zero bytes for set 2.
    const Case cases[] = {
        {3, 1, QuizBytes({0x98, 0x5D, 2})},
        {3, -1, QuizBytes({0x98, 0x5D, 5})},
        {7, 3, QuizBytes({0x98, 0xB4, 4})},
        {5, -1, QuizBytes({0x98, 0xAC, 5})},
        {2, -1, QuizBytes({0x94, 0x10, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TMav_StitchQA& w = Open(c.set, QuizBytes({2, 0, 1}), QuizRecords(5));
        if (c.row < 0) w.GiveUp();
        else AnswerRow(w, c.row);
        EXPECT_EQ(capture.Drain(), std::vector<ByteString>{c.sent});
        handler.ProcessQueues();
    }
    // No row chosen sends 11.
    TMav_StitchQA& w = Open(6, QuizBytes({2, 0, 1}), QuizRecords(5));
    // AnswerRow would choose a row first, so the answer is given directly to keep the window's
    // initial state of none chosen.
    w.Answer();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{QuizBytes({0x98, 0xB2, 11})});
}

TEST_F(QuizFixture, AnswersAreArrangedAroundTheRightSlot) {
    struct Case {
        int32_t set;
        int32_t slot;
        ByteString fourth;
        std::array<const char*, 4> rows;
    };
    // With a plain fourth answer the order rotates: for slot 2 the right answer moves down one
    // row, b and c follow, and d wraps to the top. A fourth answer that speaks of the ones above
    // must stay below b and c, which then swap: it is last for slot 1 and just before the right
    // answer for slot 4.
    const Case cases[] = {
        {5, 2, "d", {"d", "q2-right", "b", "c"}},
        {5, 1, "以上皆非", {"q2-right", "c", "b", "以上皆非"}},
        {3, 4, "以上皆是", {"c", "b", "以上皆是", "q2-right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::vector<RiddleRecord> records = QuizRecords(5);
        records[1] = QuizQuestion("q2", c.fourth);
        // Set 5 names the slot; set 3's code is turned into it.
        uint8_t third = static_cast<uint8_t>(c.slot);
        // Tries the codes under the fixture's role values and keeps the last one that leads to the
        // wanted slot.
        if (c.set != 5)
            for (uint8_t code = 1; code <= 10; ++code)
                if (QuizRightSlot(c.set, code) == c.slot) third = code;
        TMav_StitchQA& w = Open(c.set, QuizBytes({2, 0, third}), records);
        ASSERT_EQ(w.AskedQuestions.size(), 1u);
        for (size_t r = 0; r < 4; ++r) EXPECT_EQ(w.AskedQuestions[0].Answers[r], ByteString(c.rows[r])) << r;
        w.Close();
        handler.ProcessQueues();
    }
    // A question number past the records asks nothing.
    EXPECT_TRUE(Open(3, QuizBytes({6, 0, 1}), QuizRecords(5)).AskedQuestions.empty());
}

TEST_F(QuizFixture, TheCountdownGivesUpOnceAndNotes) {
    // The tick is global, so it is put back at the end for the tests that follow.
    const uint32_t savedTick = TickNow();
    SetTickNow(10000);
    TMav_StitchQA& w = Open(3, QuizBytes({1, 0, 1}), QuizRecords(2));
    EXPECT_EQ(w.SecondsLeft, 20);
    // Each step passes slightly more than 1000 ticks, and at most 30 paints are made for a
    // countdown of 20. The window is fetched anew each time because the paint that runs out of
    // time closes it.
    for (uint32_t t = 10000; QuizWindow() != nullptr && t < 40000; t += 1001) {
        SetTickNow(t);
        QuizWindow()->Paint();
    }
    EXPECT_EQ(QuizWindow(), nullptr);
    // One message, with the same byte 5 as giving up by hand.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{QuizBytes({0x98, 0x5D, 5})});
    EXPECT_EQ(log.notes, std::vector<ByteString>{"时间到！请多加练习..."});
    SetTickNow(savedTick);
}

TEST_F(QuizFixture, TheServerOpensTheRunAndTheRiddleOfThePickedLantern) {
    ClientContext& c = client.Context();
    c.Messages().Dispatch(c, 181, QuizBytes({15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_NE(QuizWindow(), nullptr);
    EXPECT_EQ(QuizWindow()->QuizSet, 1);
    EXPECT_EQ(QuizWindow()->RightSlots.size(), 10u);
    TMav_StitchQA* first = QuizWindow();
    c.Messages().Dispatch(c, 181, QuizBytes({15, 1}));
    EXPECT_EQ(QuizWindow(), first) << "one quiz at a time";
    first->GiveUp();
    handler.ProcessQueues();
    // Giving up has sent its own message, which is dropped before the lantern part begins.
    capture.Clear();

    c.Messages().Dispatch(c, 181, QuizBytes({17}));
    ASSERT_NE(GuessLightHandler(), nullptr);
    // The click makes lantern 4 the picked one; the server's riddle names its lantern in the
    // second byte, so 3 is ignored and 4 opens the quiz.
    GuessLightHandler()->Lanterns[4]->Click();
    c.Messages().Dispatch(c, 181, QuizBytes({22, 3, 1}));
    EXPECT_EQ(QuizWindow(), nullptr) << "another lantern than the one picked";
    c.Messages().Dispatch(c, 181, QuizBytes({22, 4, 1}));
    ASSERT_NE(QuizWindow(), nullptr);
    EXPECT_EQ(QuizWindow()->QuizSet, 2);
    EXPECT_TRUE(GuessLightHandler()->Answering);
    // The lantern event's end closes the quiz.
    c.Messages().Dispatch(c, 181, QuizBytes({18}));
    EXPECT_EQ(QuizWindow(), nullptr);
    EXPECT_EQ(GuessLightHandler(), nullptr);
}

TEST_F(QuizFixture, TableFamilyQuizzesStartOnceOrReuseTheOpenWindow) {
    ClientContext& c = client.Context();
    c.Messages().Dispatch(c, 184, QuizBytes({96, 2, 0, 1}));
    ASSERT_NE(QuizWindow(), nullptr);
    TMav_StitchQA* first = QuizWindow();
    EXPECT_EQ(first->QuizSet, 3);
    c.Messages().Dispatch(c, 184, QuizBytes({96, 3, 0, 1}));
    EXPECT_EQ(QuizWindow(), first);
    EXPECT_EQ(first->QuestionNumber, 2) << "set 3 waits for the open quiz";
    // Sets 5, 6 and 7 start each time, in the window already open.
    for (const uint8_t sub : {174, 182, 184}) {
        // A choice is planted before the message so that its reset can be seen; left in place, it
        // would count as an answer to the new question.
        first->ChosenAnswer = 1;
        c.Messages().Dispatch(c, 184, QuizBytes({sub, 4, 0, 1}));
        EXPECT_EQ(QuizWindow(), first) << int(sub);
        EXPECT_EQ(first->QuizSet, sub == 174 ? 5 : sub == 182 ? 6 : 7);
        EXPECT_EQ(first->QuestionNumber, 4);
        EXPECT_EQ(first->ChosenAnswer, TMav_StitchQA::kNoneChosen) << "an earlier choice never answers the new set";
    }
    first->Close();
    handler.ProcessQueues();
    // With no window left to reuse, the same kind of message creates one.
    c.Messages().Dispatch(c, 184, QuizBytes({182, 5, 0, 1}));
    ASSERT_NE(QuizWindow(), nullptr);
    EXPECT_EQ(QuizWindow()->QuizSet, 6);
}

TEST_F(QuizFixture, TableFamilyAnswersAndEventNotes) {
    ScopedGlobal<uint16_t> pendingItem{CommandPanel().PendingItemId, 0};
    struct Case {
        uint16_t item;  // the item the command panel kept when a planting began
        ByteString payload;
        std::vector<ByteString> notes;
    } cases[] = {
        {0, QuizBytes({97, 1}), {"答对了"}},
        {0, QuizBytes({97, 0}), {"答错了"}},
        {0, QuizBytes({183, 2}), {"答错了"}},
        {0, QuizBytes({185, 1}), {"答对了"}},
        {0, QuizBytes({183, 0}), {}},
        {0, QuizBytes({175, 3}), {"有默契喔"}},
        {0, QuizBytes({175, 4}), {"默契有待加强"}},
        {0, QuizBytes({175, 5}), {}},
        {0, QuizBytes({98, 0x2C, 1, 0, 0}), {"目前组织沙堡总数量：300个"}},
        {58106, QuizBytes({99, 1}), {"只能同时堆一雪人"}},
        {63012, QuizBytes({99, 1}), {"只能同时堆一沙堡"}},
        {44231, QuizBytes({99, 1}), {}},
        {44232, QuizBytes({99, 0}), {"比赛未开始"}},
    };
    ClientContext& c = client.Context();
    // The second byte is read differently by each kind: 97 takes 0 as wrong, while 183 takes 2 as
    // wrong and stays silent on 0. The total after 98 is low byte first: 0x2C, 1 is 0x012C, or
    // 300. For 99 with 1 the pending item selects the note, and 44231 gets none.
    for (const Case& k : cases) {
        log.notes.clear();
        CommandPanel().PendingItemId = k.item;
        c.Messages().Dispatch(c, 184, k.payload);
        EXPECT_EQ(log.notes, k.notes) << int(static_cast<uint8_t>(k.payload[0])) << "/" << int(static_cast<uint8_t>(k.payload[1]));
    }
}

TEST_F(QuizFixture, TableChipsAndTheEventRandomWait) {
    ClientContext& c = client.Context();
    // The chips come 60,000 high.
    for (const auto& [sent, chips] : {std::pair{60000, 0}, std::pair{59000, -1000}, std::pair{61234, 1234}}) {
        // Taking off 60,000 lets the count go below zero: 59000 becomes -1000.
        c.Messages().Dispatch(c, 184, QuizBytes({43}) + test::I32(sent));
        EXPECT_EQ(OwnTableChips(), chips) << sent;
    }
    TRud_EventPack pack(false);
    ScopedGlobal<TRud_EventPack*> packGlobal{RudEventPack(), &pack};
    pack.FWaitRandom = true;
    // The value 2 leaves the wait in force; 1 ends it.
    c.Messages().Dispatch(c, 184, QuizBytes({176, 2}));
    EXPECT_TRUE(pack.FWaitRandom);
    c.Messages().Dispatch(c, 184, QuizBytes({176, 1}));
    EXPECT_FALSE(pack.FWaitRandom);
}

}  // namespace
}  // namespace qc
