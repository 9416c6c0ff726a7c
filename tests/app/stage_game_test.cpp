// The stage controller's game-stage work: text routines, play-time notices, the server
// counter, and the chat, walk and role requests it sends.
#include <gtest/gtest.h>

#include <array>

#include "core/short_name.h"
#include "core/stage_text.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/packers.h"
#include "net/qo_msgsender.h"
#include "stage_fixture.h"

namespace qc::test {
namespace {

// Each value is narrowed to one byte, so bytes above 0x7F and embedded zeros survive; a plain
// literal passed as a C string would stop at the first zero.
ByteString Bytes(std::initializer_list<int> v) {
    ByteString s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

// The walk has to step over two-byte characters as units. In x B0 A1 A1 40 y the pair B0 A1 stays
// and A1 40 goes, leaving x B0 A1 y; a byte-wise search could pair the trail byte A1 with the A1
// after it.
TEST(StageText, StripBlanksDropsBlanksAndBlankPairs) {
    struct Case {
        ByteString in, out;
    };
    const Case cases[] = {
        {"a b", "ab"},
        {Bytes({'a', 0, 'b'}), "ab"},
        {Bytes({0xA1, 0x40, 0xA0, 0xFF, 0xFF, 0xFF}), ""},          // only blank pairs
        {Bytes({'x', 0xB0, 0xA1, 0xA1, 0x40, 'y'}), Bytes({'x', 0xB0, 0xA1, 'y'})},
        {Bytes({'a', 'b', 0xB0}), "ab"},                              // a lead byte last ends the walk
        {"  ab\t", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripBlanks(c.in), c.out);
}

TEST(StageText, EscapeSymbolsAndMarkedNames) {
    EXPECT_EQ(EscapeSymbols(0xB0, 0xA1), "%=");
    EXPECT_EQ(EscapeSymbols(0x90, 0x05), "$!");
    EXPECT_EQ(EscapeSymbols(0xFF, 0xFF), "}{");
    EXPECT_EQ(MarkHiddenCharacters("  "), "$$");
    EXPECT_EQ(MarkHiddenCharacters(Bytes({'a', 0, 'b'})), "a!b");
    // A forbidden code and a pair outside Big5 are marked; a Big5 character stays.
    EXPECT_EQ(MarkHiddenCharacters(Bytes({0xA1, 0x40})), EscapeSymbols(0xA1, 0x40));
    EXPECT_EQ(MarkHiddenCharacters(Bytes({0x81, 0x30})), EscapeSymbols(0x81, 0x30));
    EXPECT_EQ(MarkHiddenCharacters(Bytes({0xB0, 0xA1})), Bytes({0xB0, 0xA1}));
    // A lead byte without its trail empties the whole result, the valid 'a' included, whereas
    // StripBlanks keeps what came before it.
    EXPECT_EQ(MarkHiddenCharacters(Bytes({'a', 0xB0})), "");
}

// Empty text counts as clean, so a caller that needs a non-empty name must check that itself. A
// lone lead byte is refused.
TEST(StageText, CleanTextRefusesSymbolsBlanksAndPunctuation) {
    struct Case {
        ByteString text;
        bool clean;
    };
    const Case cases[] = {
        {"", true},           {"abc123", true},           {"a!b", false},
        {"a b", false},       {"x{", false},              {Bytes({0xB0, 0xA1}), true},
        {Bytes({0xA1, 0xA2}), false},  // full-width punctuation (lead 0xA1)
        {Bytes({0xC7, 0x89}), false},  {Bytes({0xC8, 0x2B}), false}, {Bytes({0xB0}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsCleanText(c.text), c.clean) << c.text;
}

// The limit is six bytes, or five once the second variant is on, and a two-byte character is never
// cut. The six-byte name under a limit of five shrinks to four bytes; the seven-byte one under a
// limit of six shrinks to five.
TEST(StageText, ShortNamesFollowTheVariantsAndKeepWholeCharacters) {
    struct Case {
        std::array<bool, 2> variants;
        ByteString name, shortened;
    };
    const Case cases[] = {
        {{false, false}, "abcdefg", "abcdef"},
        {{false, true}, "abcdef", "abcde"},
        {{true, true}, "abcde", "abcde"},
        {{true, true}, "长城伺", "长城"},  // five bytes would split the third character
        {{false, false}, "a长城伺", "a长城"},
    };
    for (const Case& c : cases) {
        SetShortNameVariants(c.variants[0], c.variants[1]);
        EXPECT_EQ(ShortenName(c.name), c.shortened) << c.name;
    }
    // The variants are global state and outlive the test, so they go back to the values the other
    // tests expect. The loop uses EXPECT, not ASSERT, so a failed case still reaches this reset.
    SetShortNameVariants(false, false);
}

class StageGameTest : public StageFixture {
protected:
    StageGameTest() {
        CreateInLogin();
        // Both queues are emptied after the move to the login stage so that Sent() holds only what
        // the test itself causes.
        Commute()->NormalQueue.clear();
        Commute()->PriorityQueue.clear();
    }
    Tqo_StageCtrl& S() { return *stage_; }
    // Returns copies with the priority queue first, so the order matches the order of sending only
    // within one queue. Nothing is taken off the queues, so counts add up over a test.
    std::vector<ByteString> Sent() const {
        std::vector<ByteString> all(Commute()->PriorityQueue.begin(), Commute()->PriorityQueue.end());
        all.insert(all.end(), Commute()->NormalQueue.begin(), Commute()->NormalQueue.end());
        return all;
    }
};

// Notes and chat lines share one list, but only chat lines record a kind; the indexes of lines and
// kinds match only while no note has been added.
class CountingLog final : public MessageLogService {
public:
    void AddNote(const ByteString& t, uint8_t) override { lines.push_back(t); }
    void AddChatLine(const ByteString& t, uint8_t k) override {
        lines.push_back(t);
        kinds.push_back(k);
    }
    std::vector<ByteString> lines;
    std::vector<int> kinds;
};

TEST_F(StageGameTest, PlayTimeNoticesAt50MinutesThenHourly) {
    CountingLog log;
    Services().messageLog.Set(&log);
    S().GameStageStart = ElapsedMs();
    // Minutes of play at which the n-th notice appears (just past each mark).
    const int marks[] = {50, 110, 170, 230, 290, 350, 410};
    // Holds the milliseconds played so far, despite its name. After the first mark it is 3000001,
    // so the next advance is 6600000 - 3000001 = 3599999 ms, which lands exactly on 110 minutes.
    uint32_t minute = 0;
    for (size_t n = 0; n < std::size(marks); ++n) {
        const uint32_t target = static_cast<uint32_t>(marks[n]) * 60000;
        clock_.AdvanceMs(target - minute);  // exactly on the mark: not yet
        minute = target;
        S().ShowPlayTimeNotices();
        EXPECT_EQ(log.lines.size(), n) << marks[n];
        clock_.AdvanceMs(1);
        minute += 1;
        S().ShowPlayTimeNotices();
        ASSERT_EQ(log.lines.size(), n + 1) << marks[n];
    }
    EXPECT_EQ(log.kinds[0], 12);
    EXPECT_EQ(log.lines[0], "系统讯息: 坐在电脑前已一个小时了，该起来活动活动吧！");
    EXPECT_EQ(log.lines[5], "系统讯息: 明天再继续玩吧，我好想睡觉喔.....");
    // From the sixth notice on, the text repeats.
    EXPECT_EQ(log.lines[6], log.lines[5]);
}

// 48 steps of 75 seconds make 3600 seconds, so 2000 hours need 2000 * 48 = 96000 steps; 95999
// falls one short.
TEST_F(StageGameTest, OnlineHoursCountFortyEightStepsAnHour) {
    // The online counter is the game clock's second value, in 75-second steps.
    struct Case {
        int32_t counter, hours;
        bool reached;
    } cases[] = {{95999, 2000, false}, {96000, 2000, true}, {0, 0, true}, {47, 1, false}, {480000, 10000, true}};
    for (const Case& c : cases) {
        S().ServerClockValue = c.counter;
        EXPECT_EQ(OnlineCounter(), c.counter);
        EXPECT_EQ(HasOnlineHours(c.hours), c.reached) << c.counter;
    }
    // With no session the counter reads 0 instead of following a null pointer. The session is put
    // back afterwards because it is a global.
    CurrentSession() = nullptr;
    EXPECT_EQ(OnlineCounter(), 0);
    CurrentSession() = stage_.get();
}

TEST_F(StageGameTest, ServerCounterAdvancesPerFiveSecondsAndEchoes) {
    // A query before any set sends 0.
    S().DispatchServerMessage(137, Bytes({2}));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Bytes({26, 0, 0, 0, 0}));
    S().DispatchServerMessage(137, Bytes({1, 7, 0, 0, 0}));
    EXPECT_EQ(S().ServerCounter, 7);
    const uint32_t base = S().ServerCounterBase;
    // 10001 ms hold two whole steps of 5000, so the counter goes from 7 to 9 and the base moves by
    // 10000, not to the present time. The 1 ms left over counts towards the next step: 1 + 4998 is
    // still short, and one more makes 5000, which is enough.
    clock_.AdvanceMs(10001);
    S().AdvanceServerCounter();
    EXPECT_EQ(S().ServerCounter, 9);
    EXPECT_EQ(ElapsedMs() - S().ServerCounterBase, 1u);
    EXPECT_EQ(S().ServerCounterBase, base + 10000);
    clock_.AdvanceMs(4998);
    S().AdvanceServerCounter();
    EXPECT_EQ(S().ServerCounter, 9);
    clock_.AdvanceMs(1);
    S().AdvanceServerCounter();
    EXPECT_EQ(S().ServerCounter, 10);
    S().DispatchServerMessage(137, Bytes({2}));
    EXPECT_EQ(Sent().back(), Bytes({26, 10, 0, 0, 0}));
    // Other sub-codes do nothing.
    S().DispatchServerMessage(137, Bytes({3}));
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(StageGameTest, NearbySpeechAndIdListBytes) {
    const ByteString links = Bytes({1, 0x10, 0x27, 2, 0, 9});
    S().SayNearby(0, {}, links, "hi");
    // The count, not the list length, decides how many ids go out: 99 is left off. 258 is 0x0102
    // and is sent low byte first as 2, 1, 0, 0. The link bytes follow the ids unchanged, then the
    // text.
    S().SayNearby(2, {5, 258, 99}, Bytes({0}), "yo");
    S().SendCharacterIdList(1, {70000});
    S().SendCharacterIdList(2, {7, 0x01020304});
    S().SendCharacterIdList(0, {});
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], Bytes({4, 0}) + links + "hi");
    EXPECT_EQ(sent[1], Bytes({4, 2, 5, 0, 0, 0, 2, 1, 0, 0, 0}) + "yo");
    EXPECT_EQ(sent[2], Bytes({109, 1}) + PackInt32(70000));
    EXPECT_EQ(sent[3], Bytes({109, 2, 7, 0, 0, 0, 4, 3, 2, 1}));
    EXPECT_EQ(sent[4], Bytes({109, 0}));
    // A count above the ids given is refused before anything is queued.
    EXPECT_THROW(S().SayNearby(3, {1}, Bytes({0}), "x"), RangeError);
    EXPECT_THROW(S().SendCharacterIdList(2, {1}), RangeError);
    EXPECT_EQ(Sent().size(), 5u);
}

// With one role present the new one takes slot 2. The slot is remembered because the game entry
// sent once the name proves free asks for the pending slot.
TEST_F(StageGameTest, CreatingASecondRoleStoresSlotTwo) {
    S().RoleCount = 1;
    S().RequestCreateRole("record");
    EXPECT_EQ(S().RoleRecord2, "record");
    EXPECT_EQ(S().PendingRoleSlot, 2);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Bytes({32, 2}) + "record");
}

// The own avatar's position for the walk tests.
class FixedWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    std::optional<Point> OwnAvatarCell() override { return cell; }
    std::optional<Point> OwnAvatarPosition() override { return cell; }
    // Public so that a test can move the avatar between a request and its sending.
    Point cell{10, 20};
};

struct Move {
    int fx, fy, tx, ty;
};

// Four 16-bit values, low byte first, follow the code byte, so the message needs nine bytes. The
// casts stop bytes above 0x7F from being sign-extended: 0x2C, 0x01 reads as 44 + 256 = 300.
Move ReadMove(const ByteString& m) {
    auto w = [&](size_t at) { return static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8; };
    return {w(1), w(3), w(5), w(7)};
}

class WalkTest : public StageGameTest {
protected:
    WalkTest() {
        Services().world.Set(&world);
        // Puts the clock far past the 600 ms spacing between walks, so the first request of a test
        // goes out at once.
        clock_.AdvanceMs(100000);
    }
    std::vector<Move> Moves() const {
        std::vector<Move> out;
        for (const ByteString& m : Sent())
            if (static_cast<uint8_t>(m[0]) == 6) out.push_back(ReadMove(m));
        return out;
    }
    FixedWorld world;
};

TEST_F(WalkTest, ASecondWalkWaitsUntilPast600MsAndStartsAtTheAvatarsCellThen) {
    S().RequestMove(30, 40);
    ASSERT_EQ(Moves().size(), 1u);
    EXPECT_EQ(Moves()[0].fx, 10);
    EXPECT_EQ(Moves()[0].tx, 30);
    clock_.AdvanceMs(300);
    S().RequestMove(50, 60);
    EXPECT_EQ(Moves().size(), 1u);
    // The avatar moves while the request waits. Only the target 50, 60 was stored; the start is
    // read when the walk is sent, hence 14, 22 and not 10, 20.
    world.cell = {14, 22};
    clock_.AdvanceMs(300);  // 600 ms since the first: not yet
    S().SendPendingMove();
    EXPECT_EQ(Moves().size(), 1u);
    clock_.AdvanceMs(1);
    S().SendPendingMove();
    ASSERT_EQ(Moves().size(), 2u);
    EXPECT_EQ(Moves()[1].fx, 14);
    EXPECT_EQ(Moves()[1].fy, 22);
    EXPECT_EQ(Moves()[1].tx, 50);
    EXPECT_EQ(Moves()[1].ty, 60);
    clock_.AdvanceMs(1000);
    S().SendPendingMove();
    // Sending clears the waiting request, so later ticks do not repeat it.
    EXPECT_EQ(Moves().size(), 2u);
}

TEST_F(WalkTest, ThreeWalksWithin600MsKeepTheLastAndADeferredOneIsTheNextStart) {
    S().RequestMove(30, 40);
    clock_.AdvanceMs(100);
    S().RequestMove(31, 41);
    clock_.AdvanceMs(100);
    S().RequestMove(32, 42);
    EXPECT_EQ(S().PendingWalkX, 32);
    // 700 ms after the first was sent, before any tick sent the pending one: from the
    // deferred target to the new one, and the waiting request is dropped.
    clock_.AdvanceMs(500);
    S().RequestMove(80, 90);
    ASSERT_EQ(Moves().size(), 2u);
    // The avatar's cell is still 10, 20 here, so a start of 32, 42 can only come from the deferred
    // target.
    EXPECT_EQ(Moves()[1].fx, 32);
    EXPECT_EQ(Moves()[1].fy, 42);
    EXPECT_EQ(Moves()[1].tx, 80);
    clock_.AdvanceMs(2000);
    S().SendPendingMove();
    EXPECT_EQ(Moves().size(), 2u);
    // A coordinate wider than 16 bits is a range error.
    clock_.AdvanceMs(2000);
    // 70000 exceeds 65535, the most a 16-bit field holds. The last walk went out 4000 ms ago, so
    // this request is not held back and the error reaches the caller.
    EXPECT_THROW(S().RequestMove(70000, 1), RangeError);
}

}  // namespace
}  // namespace qc::test
