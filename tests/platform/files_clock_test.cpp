#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/codepage.h"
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

TEST(Clock, ManualClockIsInstalledForAScope) {
    ManualClock c;
    c.SetMs(0x1'0000'0005ull);
    {
        ScopedClock s(c);
        EXPECT_EQ(TickMs32(), 5u);
    }
    EXPECT_NE(&CurrentClock(), &c);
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

}  // namespace
}  // namespace qc::platform
