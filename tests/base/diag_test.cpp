#include "base/diag.h"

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

TEST_F(LogRepeatTest, ManyKindsStayBounded) {
    // Past the number of tracked kinds, new kinds still pass (first occurrences).
    for (size_t i = 0; i < kLogRepeatMaxKinds + 10; ++i) LogError("line " + std::to_string(i));
    EXPECT_EQ(lines_.size(), kLogRepeatMaxKinds + 10);
    for (int i = 0; i < 10; ++i) LogError("line 0");
    EXPECT_EQ(lines_.size(), kLogRepeatMaxKinds + 10 + 4);
}

}  // namespace
}  // namespace qc
