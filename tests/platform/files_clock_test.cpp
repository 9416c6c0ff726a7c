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
