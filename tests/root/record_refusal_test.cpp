// The handlers that refuse a bad record without raising, through the built client's own
// registry: each bad record is dropped with the one line that its raise used to log (the
// failure, the unread count where the read stopped, the previous code), what the handler
// did before the cut stays, and nothing raised; the same handlers still take well-formed
// records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/globals.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"
#include "games/lottery_window.h"
#include "net/msg_registry.h"
#include "support/log_lines.h"
#include "support/test_client.h"
#include "windows/qo_noteform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

std::string Le(int64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

ByteString Walk(int32_t id, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    return Le(id, 4) + Le(x1, 2) + Le(y1, 2) + Le(x2, 2) + Le(y2, 2);
}

struct Bad {
    const char* name;
    uint8_t code;
    ByteString payload;
    std::string failure;  // the line's failure and its unread count, as the raise logged them
};

class RecordRefusals : public ::testing::Test {
protected:
    ClientContext& Ctx() { return client_.Context(); }
    MessageRegistry& Messages() { return Ctx().Messages(); }
    void Send(uint8_t code, const ByteString& payload) { Messages().Dispatch(Ctx(), code, payload); }

    // Each record after one of code 0: dropped with its line, not raised.
    void ExpectRefused(const Bad& bad) {
        SCOPED_TRACE(bad.name);
        Send(0, "abcd");
        const uint64_t dropped = Messages().DroppedRecords(), raised = Messages().RaisedRecords();
        LogLines log;  // a fresh repeat limit for each case
        Send(bad.code, bad.payload);
        EXPECT_EQ(Messages().RaisedRecords(), raised) << "the handler raised";
        EXPECT_EQ(Messages().DroppedRecords(), dropped + 1);
        const std::string line = "server message " + std::to_string(bad.code) + " dropped: " + bad.failure + " of " +
                                 std::to_string(bad.payload.size()) + " bytes unread; previous code 0";
        EXPECT_EQ(log.Count(line), 1) << line;
        EXPECT_EQ(log.Count(" dropped"), 1);
    }
    void ExpectTaken(uint8_t code, const ByteString& payload) {
        const uint64_t dropped = Messages().DroppedRecords();
        Send(code, payload);
        EXPECT_EQ(Messages().DroppedRecords(), dropped) << "code " << int(code);
    }

    TestClient client_;
    // The characters in view and the chat log, which the client makes with its windows.
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_NoteForm notes_;
    ScopedGlobal<Tqo_NoteForm*> notesGlobal_{NoteForm(), &notes_};
};

// Walks (6) cut inside a record after whole ones: the whole ones walk, the cut one is
// refused where its reads stopped (inside the id, or after the id or a coordinate).
TEST_F(RecordRefusals, WalksCutShortKeepTheWholeRecordsBefore) {
    const ByteString appear = Le(20, 4) + Le(7, 2) + Le(100, 2) + Le(100, 2) + ByteString(86, '\0');
    Send(2, appear + Le(21, 4) + Le(7, 2) + Le(100, 2) + Le(100, 2) + ByteString(86, '\0'));
    Tqo_Man* ann = ManManager()->Find(20);
    Tqo_Man* bo = ManManager()->Find(21);
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(bo, nullptr);

    ExpectTaken(6, Walk(21, 100, 100, 400, 300));
    EXPECT_EQ(bo->TargetX, 400);

    const struct {
        size_t cut;       // bytes of the second record
        size_t unread;    // where its reads stop
    } cuts[] = {{1, 1}, {3, 3}, {4, 0}, {5, 1}, {6, 0}, {7, 1}, {9, 1}, {10, 0}, {11, 1}};
    int32_t x = 300;
    for (const auto& c : cuts) {
        const ByteString payload = Walk(20, 100, 100, static_cast<uint16_t>(x), 150) + Walk(21, 1, 1, 2, 2).substr(0, c.cut);
        ExpectRefused({"walk", 6, payload, "payload too short; " + std::to_string(c.unread)});
        EXPECT_EQ(ann->TargetX, x) << "the whole record before the cut walks";
        EXPECT_EQ(bo->TargetX, 400) << "the cut record moves nobody";
        x += 10;
    }
}

// Chat lines (4): a negative sender, a missing link declaration and a flower line without
// its target id are refused; a line from a game master is taken.
TEST_F(RecordRefusals, ChatLinesRefusedOnTheirContent) {
    const Bad cases[] = {
        {"negative sender", 4, "\x02" + Le(-5, 4) + "hello", "chat line with a negative sender id; 5"},
        {"lowest sender", 4, "\x01" + Le(INT32_MIN, 4), "chat line with a negative sender id; 0"},
        {"no link declaration", 4, "\x02" + Le(150, 4), "chat line with a malformed link declaration; 0"},
        {"links past the text", 4, "\x02" + Le(150, 4) + "\x03" "ab", "chat line with a malformed link declaration; 0"},
        {"flower without its target", 4, "\x0b" + Le(150, 4) + ByteString(1, '\0') + "abc",
         "chat line without its target id; 0"},
    };
    for (const Bad& bad : cases) ExpectRefused(bad);
    ExpectTaken(4, "\x02" + Le(150, 4) + ByteString(1, '\0') + "hello");
    ExpectTaken(4, "\x0b" + Le(150, 4) + ByteString(1, '\0') + Le(77, 4) + "hi");
}

// The colour-ball and number-lottery parts of code 151: fields cut short and a character
// id with its top bit set are refused; the lottery's window opens before its fields are
// read, as it did.
TEST_F(RecordRefusals, ColourBallAndLotteryRecordsCutShortOrWithABadId) {
    const Bad cases[] = {
        {"card stored, no card", 151, "\x0c\x01", "payload too short; 0"},
        {"claim without its result", 151, "\x0e", "payload too short; 0"},
        {"trade asked, top bit", 151, "\x0f" + Le(0x80000005, 4), "character id with its top bit set; 0"},
        {"trade asked, id cut", 151, "\x0f\x01\x02", "payload too short; 2"},
        {"trade answer, top bit", 151, "\x10" + Le(0xFFFFFFFF, 4) + "\x01", "character id with its top bit set; 0"},
        {"trade answer cut", 151, "\x10" + Le(5, 4), "payload too short; 0"},
        {"offer cut inside a count", 151, "\x11\x01" + Le(7, 2) + "\x02\x09", "payload too short; 1"},
        {"trade ended, no result", 151, "\x13", "payload too short; 0"},
        {"amount cut", 151, "\x16\x01\x02\x03", "payload too short; 3"},
        {"own numbers cut", 151, "\x1f" + Le(2, 2) + Le(9, 1), "payload too short; 1"},
        {"computer numbers cut", 151, "\x20" + Le(2, 2) + Le(9, 4) + "\x01", "payload too short; 1"},
        {"bundle result cut", 151, "\x21\x01\x05\x06", "payload too short; 2"},
    };
    for (const Bad& bad : cases) ExpectRefused(bad);
    ASSERT_NE(SelectNumForm(), nullptr) << "the number window opened before its fields were read";
    ExpectTaken(151, "\x1f" + Le(3, 2) + Le(500, 4) + "\x01\x02\x03\x04\x05\x06");
    EXPECT_EQ(SelectNumForm()->OwnGroupsBought, 3);
}

// War-mode entries (252): an entry cut short or with a negative id ends the message
// without raising; the entries before it stay stored.
TEST_F(RecordRefusals, WarEntriesCutShortOrWithANegativeIdKeepTheEntriesBefore) {
    WarMode() = WarModeState{};
    WarMode().Players[1].PlayerId = 5001;
    const std::string gold = "\x0a";  // repeated entries: id, int32 gold
    const Bad cases[] = {
        {"gold, second entry cut", 252, gold + Le(5001, 4) + Le(70, 4) + Le(5001, 4) + "\x01",
         "payload too short; 0"},
        {"gold, second id negative", 252, gold + Le(5001, 4) + Le(71, 4) + Le(-3, 4) + Le(9, 4),
         "negative war id -3; 0"},
        {"removed, lowest id", 252, "\x1e" + Le(INT32_MIN, 4), "negative war id -2147483648; 0"},
        {"removed, cut", 252, "\x1e\x01\x02", "payload too short; 0"},
        {"effect list cut", 252, "\x27" + ByteString(7, '\0') + "\x01\x02", "payload too short; 0"},
        {"unit lives cut", 252, "\x26" + ByteString(10, '\0'), "payload too short; 0"},
    };
    int32_t expected = 70;
    for (const Bad& bad : cases) {
        ExpectRefused(bad);
        if (bad.payload[0] == '\x0a') {
            EXPECT_EQ(WarMode().Players[1].Gold, expected++) << "the entry before the cut";
        }
    }
    ExpectTaken(252, gold + Le(5001, 4) + Le(90, 4) + Le(5001, 4) + Le(91, 4));
    EXPECT_EQ(WarMode().Players[1].Gold, 91);
    WarMode() = WarModeState{};
}

}  // namespace
}  // namespace qc::test
