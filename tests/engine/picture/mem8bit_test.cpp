#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "base/errors.h"
#include "base/globals.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

std::vector<uint16_t> Palette(int n) {
    std::vector<uint16_t> p;
    for (int i = 0; i < n; ++i) p.push_back(static_cast<uint16_t>(0x1000 + i));
    return p;
}

std::string Bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

void Load(Tqo_Mem8bit& pic, const std::string& entry) {
    pic.LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
}

std::vector<uint16_t> PixelsOf(const Tqo_Mem8bit& pic) {
    std::vector<uint16_t> out;
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) out.push_back(pic.PixelAt(x, y));
    return out;
}

TEST(Mem8bit, RowCodes) {
    struct Case {
        const char* name;
        int w, h;
        std::string packed;
        std::vector<int> indexes;
    };
    const Case cases[] = {
        {"one run", 4, 1, Bytes({4, 7}), {7, 7, 7, 7}},
        {"run then literal", 5, 1, Bytes({2, 1, 0, 3, 4, 5}), {1, 1, 3, 4, 5}},
        {"literal row", 3, 2, Bytes({0, 1, 2, 3, 0, 4, 5, 6}), {1, 2, 3, 4, 5, 6}},
        // A run past its row end goes on into the next row's first pixels; that row still
        // codes a whole row of its own, and what it codes past the block is dropped.
        {"run spills into the next row", 3, 2, Bytes({4, 2, 3, 5}), {2, 2, 2, 2, 5, 5}},
        {"spill then literal", 3, 2, Bytes({5, 1, 1, 2, 0, 3, 4}), {1, 1, 1, 1, 1, 2}},
        {"run past the last row", 2, 1, Bytes({3, 1}), {1, 1}},
    };
    for (const Case& c : cases) {
        Tqo_Mem8bit pic;
        Load(pic, test::RlePictureEntry(c.w, c.h, Palette(10), c.packed, 11, -12));
        ASSERT_EQ(pic.Width(), c.w) << c.name;
        EXPECT_EQ(pic.Pitch(), c.w * 2);
        EXPECT_EQ(pic.Extra1(), 11);
        EXPECT_EQ(pic.Extra2(), -12);
        std::vector<uint16_t> want;
        for (int i : c.indexes) want.push_back(static_cast<uint16_t>(0x1000 + i));
        EXPECT_EQ(PixelsOf(pic), want) << c.name;
    }
}

TEST(Mem8bit, PackerRoundTrip) {
    const int w = 300, h = 3;
    std::vector<uint8_t> idx(w * h);
    for (int i = 0; i < w * h; ++i) idx[i] = static_cast<uint8_t>(i < 280 ? 4 : i % 7);
    Tqo_Mem8bit pic;
    Load(pic, test::RlePictureEntry(w, h, Palette(8), test::PackRleRows(w, h, idx)));
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(pic.Pixels()[i], 0x1000 + idx[i]) << i;
}

TEST(Mem8bit, EmptyPictures) {
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        Tqo_Mem8bit pic;
        Load(pic, test::RlePictureEntry(w, h, Palette(1), ""));
        EXPECT_NE(pic.Pixels(), nullptr);
        EXPECT_EQ(pic.Width(), w);
        EXPECT_EQ(pic.Height(), h);
    }
}

// Every damaged field is a read error and the picture keeps what it had.
TEST(Mem8bit, DamagedEntriesAreReadErrors) {
    const std::string good = test::RlePictureEntry(2, 1, Palette(2), Bytes({2, 1}));
    std::string palette600 = test::RlePictureEntry(2, 1, std::vector<uint16_t>(300, 1), Bytes({2, 1}));
    std::string negativeWidth = good;
    negativeWidth[3] = '\x80';
    std::string rleTooLong = good;
    rleTooLong[20 + 4] = 50;  // RleBytes beyond the data
    const std::string cases[] = {
        palette600,
        negativeWidth,
        rleTooLong,
        test::RlePictureEntry(2, 1, Palette(2), Bytes({2, 2})),        // index beyond the palette
        test::RlePictureEntry(2, 2, Palette(2), Bytes({2, 1})),        // packed data ends early
        test::RlePictureEntry(3, 1, Palette(2), Bytes({0, 1, 1})),     // literal ends early
        test::RlePictureEntry(2, 1, Palette(2), Bytes({2})),           // run without its value
        test::RlePictureEntry(10000, 10000, Palette(2), Bytes({2, 1})), // far more than coded
        // A run that spills into the next row, which then ends before its own row does.
        test::RlePictureEntry(3, 2, Palette(10), Bytes({5, 2, 1, 9})),
        good.substr(0, 10),                                            // header cut
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Tqo_Mem8bit pic;
        Load(pic, good);
        EXPECT_THROW(Load(pic, cases[i]), ReadError) << i;
        EXPECT_EQ(pic.Width(), 2) << i;
        EXPECT_EQ(pic.PixelAt(1, 0), 0x1001) << i;
    }
    // Size arithmetic that overflows.
    Tqo_Mem8bit pic;
    EXPECT_THROW(Load(pic, test::RlePictureEntry(0x7FFFFFFF, 2, Palette(1), Bytes({1}))), IntOverflowError);
}

TEST(Mem8bit, LoadsFromTheEntryCursorAndReplacesTheBlock) {
    test::TempDir dir;
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> client(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    ASSERT_TRUE(test::WriteArchive(dir.path() / "k.mrg",
                                   {{"a", test::RlePictureEntry(2, 1, Palette(3), Bytes({2, 2}))},
                                    {"b", "XY" + test::RlePictureEntry(1, 2, Palette(3), Bytes({1, 1, 1, 0}))},
                                    {"cut", test::RlePictureEntry(2, 1, Palette(3), Bytes({2, 2})).substr(0, 22)}}));
    Tqo_MrgFile archive("k.mrg");
    Tqo_Mem8bit pic;
    archive.SeekEntry(archive.FindEntry("a"), 0);
    pic.LoadFromArchive(archive, archive.FindEntry("a"));
    EXPECT_EQ(pic.PixelAt(1, 0), 0x1002);
    const uint16_t* first = pic.Pixels();
    archive.SeekEntry(archive.FindEntry("b"), 2);
    pic.LoadFromArchive(archive, archive.FindEntry("b"));
    EXPECT_NE(pic.Pixels(), first);
    EXPECT_EQ(pic.Height(), 2);
    EXPECT_EQ(pic.PixelAt(0, 1), 0x1000);
    pic.LoadFromArchive(archive, -1);  // no entry: unchanged
    EXPECT_EQ(pic.Height(), 2);
    // An entry cut short never reads into the next entry's bytes.
    archive.SeekEntry(archive.FindEntry("cut"), 0);
    EXPECT_THROW(pic.LoadFromArchive(archive, archive.FindEntry("cut")), ReadError);
}

TEST(Mem8bit, AnEntryWhoseSizeOverstatesTheFileIsRefusedByTheBytesThere) {
    // The entry's directory Size and its packed block's length both claim about 500 MB
    // in a file of a few dozen bytes: the picture is refused from the bytes the file
    // holds, and the previous one stays.
    test::TempDir dir;
    ScopedGlobal<std::string> data(DataRoot(), DataRoot());
    ScopedGlobal<std::string> client(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    std::string entry = test::RlePictureEntry(2, 1, Palette(2), Bytes({2, 1}));
    entry.replace(24, 4, std::string("\x00\x00\x00\x1E", 4));  // the packed block's length
    std::string file = test::BuildArchive({{"a", entry}});
    file.replace(8, 4, std::string("\x22\x00\x00\x1E", 4));  // the directory's Size
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "d.mrg", file));
    Tqo_MrgFile archive("d.mrg");
    Tqo_Mem8bit pic;
    Load(pic, test::RlePictureEntry(2, 1, Palette(2), Bytes({2, 1})));
    archive.SeekEntry(0, 0);
    EXPECT_THROW(pic.LoadFromArchive(archive, 0), ReadError);
    EXPECT_EQ(pic.Width(), 2);
    EXPECT_EQ(pic.PixelAt(1, 0), 0x1001);
}

}  // namespace
}  // namespace qc
