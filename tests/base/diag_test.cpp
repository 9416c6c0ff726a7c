#include "base/diag.h"
#include "base/diag_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qc {
namespace {

uint64_t g_now = 0;

// A capture sink on a manual clock; both are restored afterwards.
class LogRepeatTest : public ::testing::Test {
protected:
    LogRepeatTest() : sink_([this](LogLevel, std::string_view l) { lines_.emplace_back(l); }) {
        g_now = 1000;
        previousClock_ = SetLogClock([] { return g_now; });
    }
    ~LogRepeatTest() override { SetLogClock(previousClock_); }
    std::vector<std::string> lines_;
    ScopedLogSink sink_;
    LogClock previousClock_ = nullptr;
};

TEST_F(LogRepeatTest, AFloodWritesTheFirstFewThenOneCountPerSecond) {
    // 50 identical lines a second for 10 seconds.
    for (int i = 0; i < 500; ++i) {
        LogError("server message 22 dropped");
        g_now += 20;
    }
    ASSERT_GE(lines_.size(), 5u + 9u);
    EXPECT_LE(lines_.size(), 5u + 10u);
    for (int i = 0; i < kLogRepeatBurst; ++i) EXPECT_EQ(lines_[i], "server message 22 dropped");
    EXPECT_EQ(lines_[5].rfind("50 similar lines suppressed in the last 1 s, the latest: server message 22 dropped", 0),
              0u)
        << lines_[5];
    // Every line is either a first one or a count, and the counts add up.
    uint64_t suppressed = 0;
    for (size_t i = 5; i < lines_.size(); ++i) suppressed += std::stoull(lines_[i]);
    FlushLogRepeats();  // nothing pending yet within the second
    g_now += 1000;
    const size_t before = lines_.size();
    FlushLogRepeats();
    ASSERT_EQ(lines_.size(), before + 1);  // the last count is not held back
    suppressed += std::stoull(lines_.back());
    EXPECT_EQ(suppressed, 495u);
}

TEST_F(LogRepeatTest, EveryFirstOccurrenceIsKept) {
    for (int i = 0; i < 100; ++i) LogError("same");
    LogError("different");
    LogWarning("same");  // another level is another kind
    LogError("same", "kind A");
    ASSERT_EQ(lines_.size(), 8u);
    EXPECT_EQ(lines_[5], "different");
    EXPECT_EQ(lines_[6], "same");
    EXPECT_EQ(lines_[7], "same");
}

TEST_F(LogRepeatTest, AKindGroupsLinesWhoseDetailsDiffer) {
    for (int i = 0; i < 20; ++i)
        LogError("code 22 dropped; " + std::to_string(i) + " bytes unread", "code 22 dropped: read error");
    ASSERT_EQ(lines_.size(), 5u);
    g_now += 1000;
    LogError("code 22 dropped; 99 bytes unread", "code 22 dropped: read error");
    ASSERT_EQ(lines_.size(), 6u);
    EXPECT_EQ(lines_[5], "15 similar lines suppressed in the last 1 s, the latest: code 22 dropped; 19 bytes unread");
    g_now += 1000;
    FlushLogRepeats();
    ASSERT_EQ(lines_.size(), 7u);
    EXPECT_EQ(lines_[6], "1 similar lines suppressed in the last 1 s, the latest: code 22 dropped; 99 bytes unread");
}

// A line given as a pattern and its values reads as the same line made by hand: the
// written ones, and the latest suppressed one in its count's line, even when the count
// is written by a later flush. Its kind is the one given, shared with lines made by hand.
TEST_F(LogRepeatTest, ALineOfValuesIsMadeAsTheSameLine) {
    EXPECT_EQ(LogValuesText("# of # bytes; code #", std::vector<uint64_t>{3, 40, 7}.data(), 3), "3 of 40 bytes; code 7");
    EXPECT_EQ(LogValuesText("a # b #", std::vector<uint64_t>{5}.data(), 1), "a 5 b #");  // a '#' past the values stays
    EXPECT_EQ(LogValuesText("none", nullptr, 0), "none");
    const std::string kind = "code 22 dropped: too short";
    LogError("code 22 dropped: too short; 1 of 1 bytes", kind);
    for (uint64_t i = 2; i <= 20; ++i) LogErrorValues(kind, "code 22 dropped: too short; # of # bytes", {i, i * 10});
    ASSERT_EQ(lines_.size(), 5u);
    EXPECT_EQ(lines_[1], "code 22 dropped: too short; 2 of 20 bytes");
    EXPECT_EQ(lines_[4], "code 22 dropped: too short; 5 of 50 bytes");
    g_now += 1000;
    FlushLogRepeats();
    ASSERT_EQ(lines_.size(), 6u);
    EXPECT_EQ(lines_[5], "15 similar lines suppressed in the last 1 s, the latest: code 22 dropped: too short; 20 of 200 bytes");
    // A line made by hand after the pattern's is shown as it is.
    LogError("code 22 dropped: too short; by hand", kind);
    g_now += 1000;
    FlushLogRepeats();
    EXPECT_EQ(lines_.back(), "1 similar lines suppressed in the last 1 s, the latest: code 22 dropped: too short; by hand");
}

TEST_F(LogRepeatTest, AQuietKindStartsAfresh) {
    for (int i = 0; i < 7; ++i) LogInfo("reconnect");
    ASSERT_EQ(lines_.size(), 5u);
    g_now += kLogRepeatQuietMs;
    FlushLogRepeats();  // the count of 2, then the kind is forgotten
    ASSERT_EQ(lines_.size(), 6u);
    EXPECT_EQ(lines_[5].rfind("2 similar lines suppressed", 0), 0u);
    g_now += kLogRepeatQuietMs;
    FlushLogRepeats();
    LogInfo("reconnect");
    ASSERT_EQ(lines_.size(), 7u);
    EXPECT_EQ(lines_[6], "reconnect");
}

TEST_F(LogRepeatTest, ASinkThatLogsIsNotLimitedAgain) {
    int depth = 0;
    ScopedLogSink inner([&](LogLevel, std::string_view l) {
        lines_.emplace_back(l);
        if (++depth < 3) LogWarning("from the sink");
        --depth;
    });
    LogError("x");
    EXPECT_EQ(lines_.size(), 3u);
}

// A name made of letters only, distinct for every i (digits would make one kind).
std::string LetterName(size_t i) {
    std::string s;
    do {
        s.push_back(static_cast<char>('a' + i % 26));
        i /= 26;
    } while (i != 0);
    return s;
}

TEST_F(LogRepeatTest, NewKindsPastTheTrackedOnesAreLimitedTogether) {
    for (size_t i = 0; i < kLogRepeatMaxKinds; ++i) LogInfo("kind " + LetterName(i));
    ASSERT_EQ(lines_.size(), kLogRepeatMaxKinds);
    // Every later new kind is a first occurrence, but together they pass as one kind.
    for (size_t i = kLogRepeatMaxKinds; i < kLogRepeatMaxKinds + 100; ++i) LogInfo("kind " + LetterName(i));
    ASSERT_EQ(lines_.size(), kLogRepeatMaxKinds + kLogRepeatBurst);
    EXPECT_EQ(lines_.back(), "kind " + LetterName(kLogRepeatMaxKinds + kLogRepeatBurst - 1));
    g_now += 1000;
    FlushLogRepeats();
    ASSERT_EQ(lines_.size(), kLogRepeatMaxKinds + kLogRepeatBurst + 1);
    EXPECT_EQ(lines_.back(), "95 similar lines suppressed in the last 1 s, the latest: kind " +
                                 LetterName(kLogRepeatMaxKinds + 99));
    // A tracked kind keeps its own count.
    LogInfo("kind a");
    EXPECT_EQ(lines_.back(), "kind a");
}

TEST_F(LogRepeatTest, LinesThatDifferOnlyInTheirValuesAreOneKind) {
    struct Case {
        const char* what;
        std::string (*line)(int);
        size_t written;  // of 200 lines, before the count
    };
    const Case cases[] = {
        {"one value", [](int i) { return "strength assessment " + std::to_string(i * 37); }, 5},
        {"two values", [](int i) { return "martial-art slot " + std::to_string(i) + " of " + std::to_string(i % 7); }, 5},
        {"a value glued to text", [](int i) { return "item" + std::to_string(i) + "x is missing"; }, 5},
        // Different texts around the values stay different kinds.
        {"two texts", [](int i) { return std::string(i % 2 ? "slot " : "seat ") + std::to_string(i); }, 10},
    };
    for (const Case& c : cases) {
        lines_.clear();
        g_now += kLogRepeatQuietMs * 2;
        FlushLogRepeats();
        lines_.clear();
        for (int i = 0; i < 200; ++i) LogError(c.line(i));
        EXPECT_EQ(lines_.size(), c.written) << c.what;
        g_now += 1000;
        FlushLogRepeats();
        uint64_t suppressed = 0;
        for (size_t i = c.written; i < lines_.size(); ++i) suppressed += std::stoull(lines_[i]);
        EXPECT_EQ(suppressed, 200 - c.written) << c.what;
    }
    // A kind the caller names is taken as it is: its values tell kinds apart.
    lines_.clear();
    for (int i = 0; i < 20; ++i) LogError("code dropped", "server message " + std::to_string(i) + " dropped");
    EXPECT_EQ(lines_.size(), 20u);
}

TEST_F(LogRepeatTest, ManyDistinctKindsStayUnderTheTotalLimit) {
    // Each second for ten seconds, 3,000 lines of 300 bytes, each of a kind never seen.
    const std::string filler(280, '=');
    std::vector<uint64_t> bytesInSecond(12, 0);
    std::vector<std::string> dropReports;
    ScopedLogSink counting([&](LogLevel, std::string_view l) {
        bytesInSecond[static_cast<size_t>((g_now - 1000) / 1000)] += l.size() + 1;
        if (l.find("not written in the last") != std::string_view::npos) dropReports.emplace_back(l);
    });
    size_t next = 0;
    for (int second = 0; second < 10; ++second) {
        for (int i = 0; i < 3000; ++i) {
            LogError("failure " + LetterName(next++) + " " + filler);
            if (i % 60 == 59) g_now += 20;  // 50 ticks a second
        }
        FlushLogRepeats();
    }
    g_now += 1000;
    FlushLogRepeats();
    uint64_t total = 0;
    for (size_t s = 0; s < bytesInSecond.size(); ++s) {
        // The second's lines and at most one count of what the one before dropped.
        EXPECT_LE(bytesInSecond[s], kLogTotalBytesPerSecond + 200) << "second " << s;
        total += bytesInSecond[s];
    }
    EXPECT_LE(total, 10 * kLogTotalBytesPerSecond + 2000);
    // What was dropped is said, with its count, in the second after.
    ASSERT_FALSE(dropReports.empty());
    EXPECT_EQ(dropReports[0].find("lines ("), dropReports[0].find(' ') + 1);
    EXPECT_GT(std::stoull(dropReports[0]), 0u);
}

TEST_F(LogRepeatTest, TheTotalLimitsCountIsWrittenWithinASecond) {
    const std::string text(1000, 'x');
    for (int i = 0; i < 100; ++i) LogWarning(text, LetterName(static_cast<size_t>(i)));
    const size_t passed = lines_.size();
    EXPECT_EQ(passed, kLogTotalBytesPerSecond / 1001);
    g_now += 999;
    FlushLogRepeats();
    EXPECT_EQ(lines_.size(), passed);
    g_now += 1;
    FlushLogRepeats();
    ASSERT_EQ(lines_.size(), passed + 1);
    EXPECT_EQ(lines_.back(), std::to_string(100 - passed) + " lines (" + std::to_string((100 - passed) * 1001) +
                                 " bytes) not written in the last 1 s: more than 65536 bytes of log a second");
    // The new second has its whole allowance again.
    LogWarning(text, "another kind");
    EXPECT_EQ(lines_.back(), text);
}

}  // namespace
}  // namespace qc
