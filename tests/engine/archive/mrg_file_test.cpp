#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

std::string Int32Bytes(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return s;
}

// An archive folder used as DataRoot for the duration of a test.
class MrgFileTest : public ::testing::Test {
protected:
    MrgFileTest() : data_(DataRoot(), dir_.path().string() + "/"), client_(ClientRoot(), dir_.path().string() + "/") {}

    fs::path Write(const std::string& name, const std::vector<test::ArchiveEntry>& entries,
                   const test::ArchiveLayout& layout = {}) {
        const fs::path p = dir_.path() / name;
        EXPECT_TRUE(test::WriteArchive(p, entries, layout));
        return p;
    }
    fs::path WriteRaw(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_.path() / name;
        EXPECT_TRUE(platform::WriteFileReplacing(p, bytes));
        return p;
    }

    test::TempDir dir_;
    ScopedGlobal<std::string> data_;
    ScopedGlobal<std::string> client_;
};

TEST_F(MrgFileTest, AnArchiveNamedWithABackslashTrailByteOpens) {
    // "籠" is BB 5C in GBK: its second byte is a backslash, yet it is one character.
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "pic"));
    Write("pic/\xE7\xB1\xA0.mrg", {{"a", "inside"}});
    Tqo_MrgFile f("pic\\\xBB\x5C.mrg");
    ASSERT_EQ(f.EntryCount(), 1);
    EXPECT_EQ(f.ReadWhole(0), "inside");
}

TEST_F(MrgFileTest, HeldBytesFromTheCursorStopAtTheEndOfTheFile) {
    // One entry of 10 bytes at the end of the file; its directory record (Size first)
    // starts at byte 8. A damaged Size promises far more than the file holds.
    std::string bytes = test::BuildArchive({{"a", "0123456789"}});
    std::string damaged = bytes;
    damaged.replace(8, 4, Int32Bytes(0x1E000022));
    std::string shorter = bytes;
    shorter.replace(8, 4, Int32Bytes(6));
    const struct {
        const std::string* file;
        int32_t cursor;
        int64_t held;
    } cases[] = {
        {&bytes, 0, 10}, {&bytes, 4, 6},   {&bytes, 10, 0},  {&bytes, 11, 0},
        {&damaged, 0, 10}, {&damaged, 4, 6}, {&shorter, 2, 4}, {&shorter, 7, 0},
    };
    for (const auto& c : cases) {
        WriteRaw("h.mrg", *c.file);
        Tqo_MrgFile f("h.mrg");
        f.SeekEntry(0, c.cursor);
        EXPECT_EQ(f.HeldBytesFromCursor(0), c.held) << "cursor " << c.cursor << ", size " << f.GetEntrySize(0);
        EXPECT_EQ(f.HeldBytesFromCursor(1), 0);
        EXPECT_EQ(f.HeldBytesFromCursor(-1), 0);
    }
}

TEST_F(MrgFileTest, NamesInAnyLineOrderAndBreakStyleFindTheirSortedRecords) {
    for (const char* br : {"\r\n", "\r", "\n"}) {
        for (bool closing : {true, false}) {
            test::ArchiveLayout layout;
            layout.lineBreak = br;
            layout.closingBreak = closing;
            Write("t.mrg", {{"b", "BBBB"}, {"A", "aa"}, {"c", "cccccc"}}, layout);
            Tqo_MrgFile f("t.mrg");
            EXPECT_EQ(f.Names(), (std::vector<ByteString>{"A", "b", "c"}));
            EXPECT_EQ(f.FindEntry("a"), 0);
            EXPECT_EQ(f.FindEntry("B"), 1);
            EXPECT_EQ(f.FindEntry("c"), 2);
            EXPECT_EQ(f.FindEntry("d"), -1);
            EXPECT_EQ(f.ReadWhole(0), "aa");
            EXPECT_EQ(f.ReadWhole(1), "BBBB");
            EXPECT_EQ(f.ReadWhole(f.FindEntry("C")), "cccccc");
        }
    }
}

TEST_F(MrgFileTest, NameBlockLinesEmptyNamesAndNul) {
    // x CR CR y: an empty name between the two; the empty name sorts first.
    std::string names = "x\r\ry";
    WriteRaw("e.mrg", Int32Bytes(3) + Int32Bytes(static_cast<int32_t>(names.size())) + std::string(39, '\0') + names);
    {
        Tqo_MrgFile f("e.mrg");
        EXPECT_EQ(f.Names(), (std::vector<ByteString>{"", "x", "y"}));
        EXPECT_EQ(f.FindEntry(""), 0);
    }
    // A NUL ends the names early.
    names = "x\r\ny\0z\r\n";
    names.resize(8);
    WriteRaw("n.mrg", Int32Bytes(2) + Int32Bytes(8) + std::string(26, '\0') + names);
    Tqo_MrgFile g("n.mrg");
    EXPECT_EQ(g.Names(), (std::vector<ByteString>{"x", "y"}));
    EXPECT_EQ(g.FindEntry("z"), -1);
}

TEST_F(MrgFileTest, EmptyArchivesAndMissingFiles) {
    // EntryCount 0 with a name block length: DataStart counts it, nothing is read.
    WriteRaw("z.mrg", Int32Bytes(0) + Int32Bytes(5));
    Tqo_MrgFile z("z.mrg");
    EXPECT_EQ(z.DataStart(), 13);
    EXPECT_TRUE(z.Names().empty());

    // A missing archive is created empty on disk and every operation does nothing.
    Tqo_MrgFile m("missing.mrg");
    EXPECT_EQ(platform::ReadWholeFile(dir_.path() / "missing.mrg"), std::string(8, '\0'));
    EXPECT_EQ(m.EntryCount(), 0);
    EXPECT_EQ(m.FindEntry("x"), -1);
    char buf[4] = {'k', 'e', 'e', 'p'};
    EXPECT_EQ(m.ReadEntry(-1, buf), 0);
    EXPECT_EQ(m.ReadNext(0, buf, 4), 0);
    EXPECT_EQ(m.ReadEntryAt(0, buf, 4, 0), 0);
    EXPECT_EQ(std::string(buf, 4), "keep");
    EXPECT_EQ(m.GetEntrySize(0), -1);
    EXPECT_EQ(m.GetEntryPosition(0), -1);
    EXPECT_EQ(m.ReadWhole(0), "");
    m.SeekEntry(0, 3);  // nothing

    // A missing folder cannot hold the new archive.
    EXPECT_THROW(Tqo_MrgFile("nofolder\\x.mrg"), ReadError);
}

TEST_F(MrgFileTest, RecordsAndNamesOfDifferentCounts) {
    // Three records, one name: the other records are reached by index only.
    std::string rec;
    for (int i = 0; i < 3; ++i) rec += Int32Bytes(2) + Int32Bytes(2 * i) + Int32Bytes(0) + std::string(1, '\0');
    WriteRaw("more.mrg", Int32Bytes(3) + Int32Bytes(1) + rec + "a" + "112233");
    Tqo_MrgFile more("more.mrg");
    EXPECT_EQ(more.FindEntry("a"), 0);
    EXPECT_EQ(more.ReadWhole(2), "33");

    // One record, two names: "b" is found but its index does nothing.
    WriteRaw("fewer.mrg", Int32Bytes(1) + Int32Bytes(4) + rec.substr(0, 13) + "a\r\nb" + "11");
    Tqo_MrgFile fewer("fewer.mrg");
    const int32_t b = fewer.FindEntry("b");
    EXPECT_EQ(b, 1);
    char buf[2] = {};
    EXPECT_EQ(fewer.GetEntrySize(b), -1);
    EXPECT_EQ(fewer.ReadNext(b, buf, 2), 0);
    EXPECT_EQ(fewer.ReadWhole(0), "11");
}

TEST_F(MrgFileTest, CursorsArePerEntryAndReadsRunIntoTheNextEntry) {
    Write("c.mrg", {{"one", "ABCDEF"}, {"two", "uvwxyz"}});
    Tqo_MrgFile f("c.mrg");
    const int32_t one = f.FindEntry("ONE"), two = f.FindEntry("two");
    char buf[8] = {};
    f.SeekEntry(one, 0);
    f.SeekEntry(two, 0);
    EXPECT_EQ(f.ReadNext(one, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "AB");
    EXPECT_EQ(f.ReadNext(two, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "uvw");
    EXPECT_EQ(f.ReadNext(one, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "CD");
    EXPECT_EQ(f.GetEntryPosition(one), 4);
    EXPECT_EQ(f.GetEntryPosition(two), 3);

    // Count 4 from Size - 2 reads two bytes of the next entry and leaves the cursor behind.
    EXPECT_EQ(f.ReadEntryAt(one, buf, 4, f.GetEntrySize(one) - 2), 4);
    EXPECT_EQ(std::string(buf, 4), "EFuv");
    EXPECT_EQ(f.GetEntryPosition(one), 8);

    // ReadEntry reads the whole entry and leaves the cursor at its end.
    EXPECT_EQ(f.ReadEntry(two, buf), 6);
    EXPECT_EQ(std::string(buf, 6), "uvwxyz");
    EXPECT_EQ(f.GetEntryPosition(two), 6);

    // Only the end of the file stops a read; the cursor keeps its value.
    EXPECT_THROW(f.ReadNext(two, buf, 1), ReadError);
    EXPECT_EQ(f.GetEntryPosition(two), 6);
    EXPECT_THROW(f.ReadEntryAt(one, buf, 8, 6), ReadError);
    EXPECT_EQ(f.GetEntryPosition(one), 8);
}

TEST_F(MrgFileTest, AnEntryNeverPositionedReadsAtItsStoredCursor) {
    // The stored cursor is an absolute file position: point entry "p" at entry "q"'s data.
    const int32_t dataStart = 8 + 2 * 13 + static_cast<int32_t>(std::string("p\r\nq\r\n").size());
    Write("s.mrg", {{"p", "1234"}, {"q", "5678", dataStart + 5}});
    Tqo_MrgFile f("s.mrg");
    char buf[3] = {};
    EXPECT_EQ(f.ReadNext(f.FindEntry("q"), buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "678");
    EXPECT_EQ(f.ReadNext(f.FindEntry("p"), buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "12");  // the default stored cursor is the entry's start
}

TEST_F(MrgFileTest, DamagedArchivesRaiseAndNeverReadOutsideTheirBuffers) {
    const std::string good = test::BuildArchive({{"a", "xyz"}, {"b", "pq"}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"header cut", good.substr(0, 6)},
        {"directory cut", good.substr(0, 20)},
        {"names cut", good.substr(0, 8 + 26 + 2)},
        {"negative count", Int32Bytes(-1) + Int32Bytes(0)},
        {"negative name length", Int32Bytes(1) + Int32Bytes(-4) + std::string(13, '\0')},
        {"huge count", Int32Bytes(0x7FFFFFF0) + Int32Bytes(0)},
        {"count and names overflow", Int32Bytes(100000000) + Int32Bytes(0x7FFFFFF0)},
        {"count past the 32-bit positions", Int32Bytes(0x20000000) + Int32Bytes(0)},
    };
    for (const Case& c : cases) {
        WriteRaw("d.mrg", c.bytes);
        // Each is a read error that names the archive and says what is wrong with it.
        try {
            Tqo_MrgFile d("d.mrg");
            ADD_FAILURE() << c.what << ": opened";
        } catch (const ReadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("d.mrg"), std::string::npos) << c.what << ": " << what;
            EXPECT_NE(what.find("damaged"), std::string::npos) << c.what << ": " << what;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": not a read error: " << e.what();
        }
    }
    // Names that compare equal.
    Write("dup.mrg", {{"Pic1", "x"}, {"pic1", "y"}});
    EXPECT_THROW(Tqo_MrgFile("dup.mrg"), PlainError);

    // Directory fields that point outside the file or overflow.
    std::string rec = Int32Bytes(0x7FFFFFF0) + Int32Bytes(0x7FFFFFF0) + Int32Bytes(-5) + std::string(1, '\0');
    WriteRaw("big.mrg", Int32Bytes(1) + Int32Bytes(1) + rec + "a" + "data");
    Tqo_MrgFile big("big.mrg");
    char buf[4] = {'k', 'e', 'e', 'p'};
    EXPECT_THROW(big.ReadWhole(0), GameError);
    EXPECT_THROW(big.ReadEntry(0, buf), IntOverflowError);
    EXPECT_THROW(big.ReadNext(0, buf, 4), ReadError);  // negative stored cursor
    EXPECT_THROW(big.SeekEntry(0, 0x7FFFFFF0), IntOverflowError);
    EXPECT_THROW(big.ReadNext(0, buf, -1), RangeError);
    EXPECT_EQ(std::string(buf, 4), "keep");
}

TEST_F(MrgFileTest, ACutArchiveOpensAndIsNamedOnce) {
    const std::string good = test::BuildArchive({{"a", "xyz"}, {"b", "pq"}});
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    // Whole: no line. Its last entry cut by one byte: opens, one line naming it; the entry
    // that is still whole reads, the cut one fails when it is read.
    WriteRaw("whole.mrg", good);
    Tqo_MrgFile whole("whole.mrg");
    EXPECT_TRUE(lines.empty());
    WriteRaw("cut.mrg", good.substr(0, good.size() - 1));
    Tqo_MrgFile cut("cut.mrg");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cut.mrg damaged: cut short"), std::string::npos) << lines[0];
    EXPECT_EQ(cut.ReadWhole(cut.FindEntry("a")), "xyz");
    EXPECT_THROW(cut.ReadWhole(cut.FindEntry("b")), GameError);
}

TEST_F(MrgFileTest, OpensThroughTheDataRoot) {
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "Pic"));
    Write("Pic/Menu2.mrg", {{"k", "v"}});
    // The name is mapped under DataRoot with each component matched without case, and a
    // name that already holds DataRoot is not prefixed again.
    Tqo_MrgFile a("pic\\menu2.mrg");
    Tqo_MrgFile b(DataRoot() + "pic\\MENU2.MRG");
    EXPECT_EQ(a.FileName(), b.FileName());
    EXPECT_EQ(b.ReadWhole(b.FindEntry("K")), "v");
    // A name from outside may not leave the root.
    EXPECT_THROW(Tqo_MrgFile("..\\x.mrg", platform::NameOrigin::Outside), ReadError);
    // Two objects on one file read independently; a read-only file opens.
    fs::permissions(a.FileName(), fs::perms::owner_read | fs::perms::group_read);
    Tqo_MrgFile c("PIC\\menu2.mrg");
    EXPECT_EQ(c.ReadWhole(0), "v");
}

TEST_F(MrgFileTest, ManyEntriesAreAllFoundWhateverTheirSpelling) {
    std::mt19937 rng(3);
    const std::string alphabet = "abcXYZ019_-.!~+ '";
    std::vector<test::ArchiveEntry> entries;
    std::vector<std::string> seen;
    while (entries.size() < 600) {
        std::string name;
        const size_t len = 1 + rng() % 8;
        for (size_t i = 0; i < len; ++i) name.push_back(alphabet[rng() % alphabet.size()]);
        if (rng() % 5 == 0) name += "\xD6\xD0";  // a GBK character
        if (rng() % 9 == 0) name += "\xB0\x41";  // a GBK character with an ASCII trail byte
        bool dup = false;
        for (const auto& s : seen) dup = dup || CompareEntryNames(s, name) == 0;
        if (dup) continue;
        seen.push_back(name);
        entries.push_back({name, "data of " + name});
    }
    Write("many.mrg", entries);
    Tqo_MrgFile f("many.mrg");
    for (const auto& e : entries) {
        std::string other = e.name;
        for (auto& ch : other)
            if (ch >= 'a' && ch <= 'z' && rng() % 2) ch = static_cast<char>(ch - 32);
        ASSERT_EQ(f.ReadWhole(f.FindEntry(other)), e.data) << e.name;
    }
}

TEST(EntryNameOrder, FollowsTheWindowsOrderForEntryNames) {
    // Each name sorts strictly before the next.
    const std::vector<std::string> order = {
        "",   " a", "!a", "#a", "$a", "%a", "&a", "(a", ")a", "*a", ",a", ".a", "/a", ":a", ";a",
        "?a", "@a", "[a", "\\a", "]a", "^a", "_a", "`a", "{a", "|a", "}a", "~a", "+a", "<a", "=a",
        ">a", "0",  "09", "1",  "9",  "a",  "A_", "a0", "a1", "ab", "a-b", "ac", "B",  "z",  "Z1",
        "\xB0\x41", "\xB0\x61", "\xD6\xD0",
    };
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_LT(CompareEntryNames(order[i], order[i + 1]), 0) << i << ": " << order[i] << " / " << order[i + 1];
        EXPECT_GT(CompareEntryNames(order[i + 1], order[i]), 0) << i;
    }
    EXPECT_EQ(CompareEntryNames("Pic_01.BMP", "pic_01.bmp"), 0);
    EXPECT_NE(CompareEntryNames("co-op", "coop"), 0);
    EXPECT_LT(CompareEntryNames("coop", "co-op"), 0);
    EXPECT_LT(CompareEntryNames("co-op", "cop"), 0);  // the hyphen is ignored first
}

}  // namespace
}  // namespace qc
