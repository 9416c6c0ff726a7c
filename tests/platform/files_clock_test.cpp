#include <gtest/gtest.h>

#include <clocale>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_flush.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace qc::platform {
namespace {

TEST(ResolveName, MatchesComponentsIgnoringCase) {
    test::TempDir dir;
    ASSERT_TRUE(CreateDirs(dir.path() / "Dat"));
    ASSERT_TRUE(WriteFileReplacing(dir.path() / "Dat" / "Item3.dat", "x"));
    auto p = ResolveName(dir.path(), "dat\\ITEM3.DAT");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, dir.path() / "Dat" / "Item3.dat");
    // A name that does not exist keeps its spelling so it can be created.
    auto q = ResolveName(dir.path(), "dat\\New\\a.ini");
    ASSERT_TRUE(q);
    EXPECT_EQ(*q, dir.path() / "Dat" / "New" / "a.ini");
}

TEST(ResolveName, NamesFromOutsideMayNotLeaveTheRoot) {
    test::TempDir dir;
    for (const char* bad : {"..\\x", "a\\..\\..\\x", "\\etc\\passwd", "/etc/passwd", "C:\\x"})
        EXPECT_FALSE(ResolveName(dir.path(), bad, NameOrigin::Outside)) << bad;
    EXPECT_TRUE(ResolveName(dir.path(), "a\\..\\x", NameOrigin::Game));
    EXPECT_FALSE(ResolveName(dir.path(), "..\\x", NameOrigin::Game));
}

TEST(ResolveName, GbkComponentsBecomeUtf8OnTheHost) {
    test::TempDir dir;
    auto p = ResolveName(dir.path(), "pic\\中.mrg");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->filename().string(), "\xE4\xB8\xAD.mrg");
}

TEST(ResolveName, GbkTrailBytesAreNeverSeparators) {
    // "籠" (BB 5C) and "禱" (B6 5C) end in a backslash byte; "中" (D6 D0) does not.
    test::TempDir dir;
    const auto cage = dir.path() / "\xE7\xB1\xA0";
    ASSERT_TRUE(CreateDirs(cage / "Sub"));
    ASSERT_TRUE(WriteFileReplacing(cage / "Sub" / "\xE7\xA6\xB1.dat", "x"));
    for (NameOrigin origin : {NameOrigin::Game, NameOrigin::Outside}) {
        const auto p = ResolveName(dir.path(), "\xBB\x5C\\sub\\\xB6\x5C.dat", origin);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, cage / "Sub" / "\xE7\xA6\xB1.dat");
        EXPECT_TRUE(FileExists(*p));
    }
    // A lone lead byte at the end stays a byte of its own.
    EXPECT_EQ(ResolveName(dir.path(), "a\\\xBB")->parent_path(), dir.path() / "a");
    EXPECT_EQ(ResolveName(dir.path(), "x\\..\\\xBB\x5C")->filename().string(), "\xE7\xB1\xA0");
    // The trail byte cannot smuggle a parent step past the check.
    EXPECT_FALSE(ResolveName(dir.path(), "\xBB\x5C\\..\\..\\x", NameOrigin::Outside));
}

TEST(Codepage, RoundTripsAndReplaces) {
    EXPECT_EQ(GbkToUtf8("中文"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(Utf8ToGbk("\xE4\xB8\xAD\xE6\x96\x87"), "中文");
    EXPECT_EQ(Utf8ToBig5("\xE4\xB8\xAD"), "\xA4\xA4");
    EXPECT_EQ(GbkToUtf8("a\xFF"), "a\xEF\xBF\xBD");
}

// A command-line argument from the user's locale reaches the game in GBK ("华山", as a
// literal here, is GBK): converted from UTF-8 and Big5 shells, kept from a GBK one, from
// the C locale and when the bytes are no text of the locale (a launcher passing GBK).
TEST(Codepage, LocaleArgumentsBecomeGbk) {
    struct Case {
        std::string text;
        const char* codeset;
        std::string want;
    };
    const std::string utf8 = "\xE5\x8D\x8E\xE5\xB1\xB1";  // 华山
    const Case cases[] = {
        {utf8, "UTF-8", "华山"},
        {utf8, "utf8", "华山"},
        {"-lsname", "UTF-8", "-lsname"},
        {"华山", "UTF-8", "华山"},           // GBK bytes, invalid as UTF-8: kept
        {"华山", "GB18030", "华山"},
        {utf8, "ANSI_X3.4-1968", utf8},      // the C locale says nothing of the bytes
        {"\xA6\x61", "BIG5", "地"},        // Big5 地
        {"\xF0\x9F\x98\x80", "UTF-8", "?"},  // an emoji: not in GBK
    };
    for (const Case& c : cases) EXPECT_EQ(LocaleTextToGbk(c.text, c.codeset), c.want) << c.codeset << " " << c.text;
}

TEST(Codepage, LocaleCodesetLeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_FALSE(LocaleCodeset().empty());
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}

TEST(Clock, ManualClockIsInstalledForAScope) {
    ManualClock c;
    c.SetMs(0x1'0000'0005ull);
    EXPECT_TRUE(OnHostClock());
    {
        ScopedClock s(c);
        EXPECT_EQ(TickMs32(), 5u);
        // Real-time waits are left out under any clock but the host's.
        EXPECT_FALSE(OnHostClock());
    }
    EXPECT_NE(&CurrentClock(), &c);
    EXPECT_TRUE(OnHostClock());
    EXPECT_EQ(DayOfWeek(2026, 12, 14), 1);
}

TEST(Files, WriteReplacingKeepsNoTemporaryFile) {
    test::TempDir dir;
    auto f = dir.path() / "a.dat";
    ASSERT_TRUE(WriteFileReplacing(f, "one"));
    ASSERT_TRUE(WriteFileReplacing(f, "two"));
    EXPECT_EQ(ReadWholeFile(f).value(), "two");
    EXPECT_EQ(ListDir(dir.path()).size(), 1u);
    EXPECT_FALSE(WriteFileReplacing(dir.path() / "missing" / "b.dat", "x"));
}

// What the installed flush call saw: the file behind each flushed descriptor and what the
// file being replaced held at that moment.
struct FlushSeen {
    std::filesystem::path flushed;
    std::string target_held;
};
std::vector<FlushSeen> g_flushes;
std::filesystem::path g_flush_target;
bool g_flush_fails = false;

int RecordFlush(int fd) {
    std::error_code ec;
    const auto flushed = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    g_flushes.push_back({flushed, ReadWholeFile(g_flush_target).value_or("")});
    return g_flush_fails ? -1 : 0;
}

class FlushRecorder {
public:
    explicit FlushRecorder(std::filesystem::path target) : old_(SetFlushCall(&RecordFlush)) {
        g_flushes.clear();
        g_flush_target = std::move(target);
        g_flush_fails = false;
    }
    ~FlushRecorder() { SetFlushCall(old_); }
    FlushRecorder(const FlushRecorder&) = delete;
    FlushRecorder& operator=(const FlushRecorder&) = delete;

private:
    FlushCall old_;
};

TEST(Files, WriteReplacingFlushesTheDataBeforeTheRenameAndTheFolderAfter) {
    test::TempDir dir;
    const auto f = dir.path() / "a.ini";
    ASSERT_TRUE(WriteFileReplacing(f, "old"));
    FlushRecorder rec(f);
    ASSERT_TRUE(WriteFileReplacing(f, "new"));
    ASSERT_EQ(g_flushes.size(), 2u);
    // The new bytes are on the disk in the temporary file while the old file still stands.
    EXPECT_EQ(g_flushes[0].flushed.filename(), "a.ini.tmp");
    EXPECT_EQ(g_flushes[0].target_held, "old");
    // Then the folder, after the rename, so the new name itself survives a power loss.
    EXPECT_EQ(std::filesystem::canonical(g_flushes[1].flushed), std::filesystem::canonical(dir.path()));
    EXPECT_EQ(g_flushes[1].target_held, "new");
}

TEST(Files, AFailedFlushIsAFailedWriteAndKeepsTheOldContent) {
    test::TempDir dir;
    const auto f = dir.path() / "a.ini";
    ASSERT_TRUE(WriteFileReplacing(f, "old"));
    FlushRecorder rec(f);
    g_flush_fails = true;
    EXPECT_FALSE(WriteFileReplacing(f, "new"));
    EXPECT_EQ(ReadWholeFile(f).value(), "old");
    EXPECT_EQ(ListDir(dir.path()).size(), 1u);
}

}  // namespace
}  // namespace qc::platform
