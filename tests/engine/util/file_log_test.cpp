#include "engine/util/file_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/diag.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

platform::LocalDateTime At(int y, int mo, int d, int h, int mi, int s, int ms) {
    platform::LocalDateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.millisecond = ms;
    return t;
}

class FileLogTest : public ::testing::Test {
protected:
    FileLogTest() : scope_(clock_) {
        clock_.SetLocal(At(2024, 3, 5, 14, 7, 9, 45));
        std::filesystem::create_directories(dir_.path() / "log");
    }
    std::string Read(const std::string& name) {
        return platform::ReadWholeFile(dir_.path() / "log" / name).value_or("<missing>");
    }
    test::TempDir dir_;
    platform::ManualClock clock_;
    platform::ScopedClock scope_;
};

TEST_F(FileLogTest, NamesAndLineForms) {
    TFileLog log(dir_.path());
    log.SetFileName("log\\Log", true, "log");
    EXPECT_EQ(log.FileName(), "log\\Log_2024_3_5_14_7_9_45.log");
    ASSERT_TRUE(log.Open());
    EXPECT_TRUE(log.WriteLog("hello", true));
    EXPECT_TRUE(log.WriteLog("plain", false));
    EXPECT_TRUE(log.WriteError("坏了"));
    EXPECT_EQ(Read("Log_2024_3_5_14_7_9_45.log"),
              "[2024/3/5 14:7:9.045] hello\r\nplain\r\n[2024/3/5 14:7:9.045] 【Error】坏了\r\n");
}

// The prefix writes its fields without leading zeros, the milliseconds always with three
// digits: 45 ms is ".045", never ".45", which would read as 450 ms.
TEST(FileLogTimePrefix, FieldsWithoutLeadingZerosAndMillisecondsInThreeDigits) {
    struct Case {
        platform::LocalDateTime at;
        const char* prefix;
    };
    const Case cases[] = {
        {At(2024, 3, 5, 14, 7, 9, 45), "[2024/3/5 14:7:9.045] "},
        {At(2024, 3, 5, 0, 0, 0, 0), "[2024/3/5 0:0:0.000] "},
        {At(2024, 3, 5, 9, 8, 7, 5), "[2024/3/5 9:8:7.005] "},
        {At(2024, 12, 31, 23, 59, 59, 999), "[2024/12/31 23:59:59.999] "},
    };
    for (const Case& c : cases) EXPECT_EQ(TFileLog::TimePrefix(c.at), c.prefix);
}

TEST_F(FileLogTest, NotDailyKeepsTheBaseName) {
    TFileLog log(dir_.path());
    log.SetFileName("log\\Fixed.txt", false, "log");
    EXPECT_EQ(log.FileName(), "log\\Fixed.txt");
    EXPECT_FALSE(log.Daily());
    ASSERT_TRUE(log.Open());
    log.WriteLog("a", false);
    clock_.SetLocal(At(2024, 3, 6, 0, 0, 0, 10));  // no roll-over with daily off
    log.WriteLog("b", false);
    EXPECT_EQ(Read("Fixed.txt"), "a\r\nb\r\n");
}

TEST_F(FileLogTest, OpeningAnExistingFileAppends) {
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "log" / "Old.txt", "old\r\n"));
    TFileLog log(dir_.path());
    log.SetFileName("log\\Old.txt", false, "log");
    ASSERT_TRUE(log.Open());
    log.WriteLog("new", false);
    EXPECT_EQ(Read("Old.txt"), "old\r\nnew\r\n");
}

TEST_F(FileLogTest, DayChangeStartsANewFile) {
    TFileLog log(dir_.path());
    log.SetFileName("log\\Log", true, "log");
    ASSERT_TRUE(log.Open());
    clock_.SetLocal(At(2024, 3, 5, 23, 59, 59, 990));
    log.WriteLog("last of the day", true);
    clock_.SetLocal(At(2024, 3, 6, 0, 0, 0, 10));
    log.WriteLog("first of the day", true);
    EXPECT_EQ(log.FileName(), "log\\Log_2024_3_6_0_0_0_10.log");
    EXPECT_EQ(Read("Log_2024_3_5_14_7_9_45.log"), "[2024/3/5 23:59:59.990] last of the day\r\n");
    EXPECT_EQ(Read("Log_2024_3_6_0_0_0_10.log"), "[2024/3/6 0:0:0.010] first of the day\r\n");
}

TEST_F(FileLogTest, FailedWritesNeverRaise) {
    TFileLog log(dir_.path());
    log.SetFileName("missing\\folder\\Log", true, "log");
    EXPECT_FALSE(log.Open());
    EXPECT_NO_THROW(EXPECT_FALSE(log.WriteLog("lost", true)));
#ifdef __linux__
    if (std::filesystem::exists("/dev/full")) {
        TFileLog full("/dev");
        full.SetFileName("full", false, "log");
        ASSERT_TRUE(full.Open());
        EXPECT_NO_THROW(EXPECT_FALSE(full.WriteLog("disk full", true)));
    }
#endif
}

TEST(FileLogNames, TwoLogsInARowGetDifferentNames) {
    test::TempDir dir;
    TFileLog a(dir.path());
    a.SetFileName("log\\Log", true, "log");
    TFileLog b(dir.path());
    b.SetFileName("log\\Log", true, "log");
    EXPECT_NE(a.FileName(), b.FileName());
}

TEST_F(FileLogTest, MainLogsReceiveTheDiagnostics) {
    test::TempDir root;
    ScopedLogSink keep([](LogLevel, std::string_view) {});
    ASSERT_TRUE(OpenMainLogs(root.path()));
    ASSERT_TRUE(ErrorFileLog() && WarningFileLog() && GeneralFileLog());
    LogError("e1");
    LogWarning("w1");
    LogInfo("i1");
    const auto errName = ErrorFileLog()->FileName();
    CloseMainLogs();
    EXPECT_EQ(ErrorFileLog(), nullptr);
    const auto names = platform::ListDir(root.path() / "log");
    ASSERT_EQ(names.size(), 3u);
    std::string all;
    for (const auto& n : names) all += n + "=" + *platform::ReadWholeFile(root.path() / "log" / n) + ";";
    EXPECT_NE(all.find("ErrorLog_2024_3_5_14_7_9_45.log=[2024/3/5 14:7:9.045] 【Error】e1\r\n;"), std::string::npos) << all;
    EXPECT_NE(all.find("WarningLog_2024_3_5_14_7_9_45.log=[2024/3/5 14:7:9.045] w1\r\n;"), std::string::npos) << all;
    EXPECT_NE(all.find("Log_2024_3_5_14_7_9_45.log=[2024/3/5 14:7:9.045] i1\r\n;"), std::string::npos) << all;
    // After closing, the previous sink is back: nothing more reaches the files.
    LogError("after");
    EXPECT_EQ(*platform::ReadWholeFile(root.path() / "log" / "ErrorLog_2024_3_5_14_7_9_45.log"),
              "[2024/3/5 14:7:9.045] 【Error】e1\r\n");
}

TEST_F(FileLogTest, ASizeLimitWritesOneNoteThenWaitsForTheNextDay) {
    // Some bytes already in the file count against the limit.
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "log" / "Log_2024_3_5_14_7_9_45.log", "0123456789\r\n"));
    TFileLog log(dir_.path());
    log.SetSizeLimit(40);
    log.SetFileName("log\\Log", true, "log");
    ASSERT_TRUE(log.Open());
    EXPECT_TRUE(log.WriteLog("aaaaaaaaaa", false));  // 24 bytes
    EXPECT_TRUE(log.WriteLog("bbbbbbbbbb", false));  // 36 bytes
    EXPECT_FALSE(log.WriteLog("cccccccccc", false)); // would be 48: the note instead
    EXPECT_TRUE(log.LimitReached());
    EXPECT_FALSE(log.WriteLog("d", false));
    EXPECT_FALSE(log.WriteError("e"));
    EXPECT_EQ(Read("Log_2024_3_5_14_7_9_45.log"),
              "0123456789\r\naaaaaaaaaa\r\nbbbbbbbbbb\r\n[2024/3/5 14:7:9.045] log size limit of 40 bytes reached; "
              "further lines are dropped until the next day\r\n");
    clock_.SetLocal(At(2024, 3, 6, 0, 0, 1, 0));
    EXPECT_TRUE(log.WriteLog("next day", false));
    EXPECT_FALSE(log.LimitReached());
    EXPECT_EQ(Read("Log_2024_3_6_0_0_1_0.log"), "next day\r\n");
}

TEST_F(FileLogTest, AFloodOfOneErrorStaysSmallAndKeepsFirstOccurrences) {
    test::TempDir root;
    ScopedLogSink keep([](LogLevel, std::string_view) {});
    ASSERT_TRUE(platform::WriteFileReplacing(root.path() / "GameSetting.ini", "[Log]\r\nDailyLogLimitMB=1\r\n"));
    ASSERT_TRUE(OpenMainLogs(root.path()));
    EXPECT_EQ(ErrorFileLog()->SizeLimit(), 1024u * 1024u);
    // 60 s of 100 identical errors per 20 ms tick, with one new kind in the middle (a
    // line that differs only in a number would be the same kind). Unsuppressed, that is
    // 300,000 lines, far past the 1 MB day limit, which alone would leave the file 1 MB.
    for (int tick = 0; tick < 3000; ++tick) {
        for (int i = 0; i < 100; ++i) LogError("server message 22 dropped: read error");
        if (tick == 1500) LogError("server message 22 dropped: payload too short");
        clock_.AdvanceMs(20);
    }
    const auto name = ErrorFileLog()->FileName().substr(4);
    CloseMainLogs();
    const std::string text = platform::ReadWholeFile(root.path() / "log" / name).value_or("");
    EXPECT_LT(text.size(), 16u * 1024u);
    EXPECT_NE(text.find("server message 22 dropped: payload too short"), std::string::npos);
    size_t counted = 0;
    for (size_t at = text.find("similar lines suppressed"); at != std::string::npos;
         at = text.find("similar lines suppressed", at + 1))
        ++counted;
    EXPECT_GE(counted, 59u);
    EXPECT_LE(counted, 61u);
}

TEST_F(FileLogTest, TheTotalLimitOfASecondCountsTheBytesThatReachTheFiles) {
    // 600 lines of different kinds (no repeat limit applies) in one second, 200 bytes of
    // text each, spread over the three levels: the stamps, the error tag and the line ends
    // count too, so the three files together take at most the limit in that second.
    test::TempDir root;
    ScopedLogSink keep([](LogLevel, std::string_view) {});
    ASSERT_TRUE(OpenMainLogs(root.path()));
    for (int i = 0; i < 600; ++i) {
        std::string text = "kind ";
        for (int v = i; v > 0; v /= 26) text += static_cast<char>('a' + v % 26);
        text.resize(200, '.');
        if (i % 3 == 0) LogError(text);
        else if (i % 3 == 1) LogWarning(text);
        else LogInfo(text);
    }
    uint64_t written = 0;
    for (const auto* log : {ErrorFileLog().get(), WarningFileLog().get(), GeneralFileLog().get()})
        written += platform::ReadWholeFile(root.path() / "log" / log->FileName().substr(4)).value_or("").size();
    CloseMainLogs();
    EXPECT_LE(written, kLogTotalBytesPerSecond);
    EXPECT_GT(written, kLogTotalBytesPerSecond - 300);
}

TEST(FileLogSetting, MissingOrBadLimitKeepsTheDefault) {
    for (const char* ini : {"", "[Log]\r\nDailyLogLimitMB=0\r\n", "[Log]\r\nDailyLogLimitMB=-5\r\n",
                            "[Log]\r\nDailyLogLimitMB=lots\r\n"}) {
        test::TempDir root;
        ScopedLogSink keep([](LogLevel, std::string_view) {});
        if (*ini) {
            ASSERT_TRUE(platform::WriteFileReplacing(root.path() / "GameSetting.ini", ini));
        }
        ASSERT_TRUE(OpenMainLogs(root.path()));
        EXPECT_EQ(GeneralFileLog()->SizeLimit(), kDefaultLogSizeLimit) << ini;
        CloseMainLogs();
    }
}

TEST_F(FileLogTest, MainLogsCreateOnlyTheFilesThatGetALine) {
    test::TempDir root;
    ScopedLogSink keep([](LogLevel, std::string_view) {});
    ASSERT_TRUE(OpenMainLogs(root.path()));
    EXPECT_TRUE(platform::ListDir(root.path() / "log").empty());
    LogWarning("only a warning");
    // A day change before the first line of a log still creates nothing for it.
    clock_.SetLocal(At(2024, 3, 6, 0, 0, 1, 0));
    LogWarning("next day");
    CloseMainLogs();
    const auto names = platform::ListDir(root.path() / "log");
    ASSERT_EQ(names.size(), 2u);
    for (const auto& n : names) EXPECT_EQ(n.rfind("WarningLog_", 0), 0u) << n;
}

// The program's last words name the file that holds its problem lines: a run with only
// warnings names the warning log (the newest file after a day change), never the error
// log; the answer outlives the closing of the logs and a new opening forgets it.
TEST_F(FileLogTest, WrittenProblemLogsNameTheFilesThatGotALine) {
    test::TempDir root;
    ScopedLogSink keep([](LogLevel, std::string_view) {});
    ASSERT_TRUE(OpenMainLogs(root.path()));
    LogInfo("general only");
    EXPECT_TRUE(WrittenProblemLogs().empty());
    LogWarning("cannot connect");
    clock_.SetLocal(At(2024, 3, 6, 0, 0, 1, 0));
    LogWarning("still cannot");
    CloseMainLogs();
    const auto dir = std::filesystem::absolute(root.path() / "log").lexically_normal();
    ASSERT_EQ(WrittenProblemLogs(), std::vector<std::filesystem::path>{dir / "WarningLog_2024_3_6_0_0_1_0.log"});

    ASSERT_TRUE(OpenMainLogs(root.path()));
    EXPECT_TRUE(WrittenProblemLogs().empty());
    LogError("broken");
    LogWarning("odd");
    const auto both = WrittenProblemLogs();
    CloseMainLogs();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].filename().string().rfind("ErrorLog_", 0), 0u);
    EXPECT_EQ(both[1].filename().string().rfind("WarningLog_", 0), 0u);
}

}  // namespace
}  // namespace qc
