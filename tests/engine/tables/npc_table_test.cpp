/*
 * Writes small NPC files into a temporary Dat directory, loads them and checks the global table,
 * its count, its id index and the messages shown. Npc3.Dat gives the main records and Npc4.Dat
 * those merged into it: LoadNpcTable(0) reads and merges both, while 1 or 2 reads one of them and
 * leaves merging to MergeNpcTables. Records are numbered from 1, so a lookup result of 0 means no
 * such NPC.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/archive/data_root.h"
#include "engine/tables/npc_table.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "support/converted_messages.h"
#include "support/bytes.h"
#include "support/npc_table_writer.h"
#include "support/temp_dir.h"
#include "text/locale_flag.h"

namespace qc {
namespace {

// Member order matters: dir_ comes first because the initialisers of data_ and client_ use its
// path, and logs_ comes before log_ because the sink appends to it.
class NpcTableTest : public ::testing::Test {
protected:
    NpcTableTest()
        : data_(DataRoot(), dir_.path().string() + "/"), client_(ClientRoot(), dir_.path().string() + "/"),
          locale_(SimplifiedLocale(), true),
          log_([this](LogLevel, std::string_view l) { logs_.emplace_back(l); }) {
        std::filesystem::create_directories(dir_.path() / "Dat");
        NpcCount() = 0;
        NpcExtraCount() = 0;
    }
    ~NpcTableTest() override {
        NpcCount() = 0;
        NpcExtraCount() = 0;
        // The constructor does not clear the index, so its entries have to go here, or positions
        // from one test would remain for the next.
        std::fill(NpcIdIndex().begin(), NpcIdIndex().end(), 0);
    }

    // ASSERT_TRUE leaves only this helper when the write fails; the calling test is marked failed
    // but runs on.
    void Write(const char* name, const std::string& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "Dat" / name, bytes));
    }

    test::TempDir dir_;
    ScopedGlobal<std::string> data_, client_;
    ScopedGlobal<bool> locale_;
    test::ConvertedMessages box_;
    std::vector<ByteString>& messages_ = box_.texts;
    std::vector<std::string> logs_;
    ScopedLogSink log_;
};

TEST_F(NpcTableTest, LoadsMergesAndIndexes) {
    Write("Npc3.Dat", test::BuildNpcFile({{10, "店小二", 500, 7}, {20, "铁匠"}, {30, "郎中"}}));
    // Id 20 replaces a record, 25 falls into a gap, 40 goes to the end and 5 to the front, so 3 +
    // 4 records become 6.
    Write("Npc4.Dat", test::BuildNpcFile({{20, "X新铁匠"}, {25, "X插入"}, {40, "X最后"}, {5, "X最前"}}));
    LoadNpcTable(0);
    BuildNpcIdIndex();
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(NpcCount(), 6);
    const uint16_t ids[] = {5, 10, 20, 25, 30, 40};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(NpcTable()[static_cast<std::size_t>(i + 1)].NpcId(), ids[i]) << i;
    // The second file's names lose their first byte; the main file's stay whole.
    EXPECT_EQ(NpcTable()[3].NpcName(), ByteString("新铁匠"));
    EXPECT_EQ(NpcTable()[2].NpcName(), ByteString("店小二"));
    EXPECT_EQ(NpcTable()[2].Int(29), 500);
    EXPECT_EQ(NpcTable()[2].WordListValue(0), 7);
    EXPECT_EQ(NpcIdIndex()[25], 4);
    EXPECT_EQ(NpcIdIndex()[0], 0);
    for (uint16_t id : ids) EXPECT_EQ(NpcTable()[FindNpcRecord(id)].NpcId(), id);
    EXPECT_EQ(FindNpcRecord(11), 0);
    // A record has 237 bytes, so a four-byte read at 234 would need byte 237, one past the end;
    // the 15 pairs likewise end at index 14.
    EXPECT_THROW(NpcTable()[1].Int(234), RangeError);
    EXPECT_THROW(NpcTable()[1].PairFirst(15), RangeError);
}

// An NPC file made by hand to the stored format: the 20 name bytes reversed and each
// masked value XORed (little-endian) with its constant; the lists share one constant.
TEST_F(NpcTableTest, LoadsAFileMadeByteByByte) {
    // The key settings are global, so they are put back straight after the load, before an ASSERT
    // can leave the test early.
    const KeySettings saved = Keys();
    KeySettings k = saved;
    // 16-bit single values 0x1100 + offset, 32-bit ones 0x01020300 + offset, bytes 0x80 + offset.
    for (int at : {0, 25, 27, 33, 35, 41}) k.Set("npc_mask_at_" + std::to_string(at), std::to_string(0x1100 + at));
    for (int at : {29, 37, 43, 65, 69, 73}) k.Set("npc_mask_at_" + std::to_string(at), std::to_string(0x01020300 + at));
    for (int at : {47, 48, 49, 50, 51, 52, 53, 82}) k.Set("npc_mask_at_" + std::to_string(at), std::to_string(0x80 + at));
    k.Set("npc_mask_word_list", "0xA1B2");
    k.Set("npc_mask_pair_first", "0xC3D4");
    k.Set("npc_mask_pair_second", "0xE5F6");
    k.Set("npc_mask_entry_low", "0x0F1E");
    SetKeys(k);

    std::string rec(237, '\0');
    auto put = [&rec](size_t at, const ByteString& bytes) { rec.replace(at, bytes.size(), bytes); };
    // Every masked value 0 is stored as its constant.
    for (int at : {0, 25, 27, 33, 35, 41}) put(static_cast<size_t>(at), test::B({at, 0x11}));
    for (int at : {29, 37, 43, 65, 69, 73}) put(static_cast<size_t>(at), test::B({at, 0x03, 0x02, 0x01}));
    for (int at : {47, 48, 49, 50, 51, 52, 53, 82}) put(static_cast<size_t>(at), test::B({0x80 + at}));
    for (size_t i = 0; i < 15; ++i) {
        put(93 + 2 * i, test::B({0xB2, 0xA1}));
        put(123 + 4 * i, test::B({0xD4, 0xC3, 0xF6, 0xE5}));
    }
    // Ten five-byte entries end the record at byte 236; only the low two bytes of each value are
    // masked, so the other three stay 0.
    for (size_t i = 0; i < 10; ++i) put(187 + 5 * i, test::B({0x1E, 0x0F}));
    // Then a few values that are not 0.
    put(0, test::B({0x0A ^ 0x00, 0x02 ^ 0x11}));        // NpcId 0x020A
    // The length byte is followed by the name in bytes 3 to 22. Reversed, the first letter sits at
    // 22 and the second at 21.
    put(2, test::B({2}));                               // name "ab", its 20 bytes reversed
    put(21, "ba");
    put(23, test::B({0x34, 0x12}));                     // not masked
    put(29, test::B({0x64 ^ 29, 0x03, 0x02, 0x01}));    // 100
    put(54, test::B({9}));                              // not masked
    put(82, test::B({0x05 ^ 0xD2}));                    // 5
    put(93 + 2 * 14, test::B({0x07 ^ 0xB2, 0xA1}));     // the last word-list value 7
    put(123 + 4 * 3, test::B({0x01 ^ 0xD4, 0xC3, 0x02 ^ 0xF6, 0xE5}));  // pair 3: 1, 2
    // Entry 9 starts at 232. Its value 0x400001 is the bytes 01 00 40 00; the first two are stored
    // as 1F 0F, and the fifth byte is the separate 8.
    put(187 + 5 * 9, test::B({0x1E ^ 0x01, 0x0F, 0x40, 0x00, 0x08}));   // entry 9: 0x400001, byte 8

    // The leading 237 bytes take position 0, which is not counted, so two stored records give a
    // count of 1.
    Write("Npc3.Dat", std::string(237, '\x33') + rec);
    LoadNpcTable(1);
    SetKeys(saved);
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(NpcCount(), 1);
    const NpcRd& r = NpcTable()[1];
    EXPECT_EQ(r.NpcId(), 0x020A);
    EXPECT_EQ(r.NpcName(), ByteString("ab"));
    EXPECT_EQ(r.Word(23), 0x1234);
    EXPECT_EQ(r.Int(29), 100);
    for (int at : {25, 27, 33, 35, 41}) EXPECT_EQ(r.Word(static_cast<size_t>(at)), 0) << at;
    for (int at : {37, 43, 65, 69, 73}) EXPECT_EQ(r.Int(static_cast<size_t>(at)), 0) << at;
    for (int at : {47, 48, 49, 50, 51, 52, 53}) EXPECT_EQ(r.Byte(static_cast<size_t>(at)), 0) << at;
    EXPECT_EQ(r.Byte(54), 9);
    EXPECT_EQ(r.Byte(82), 5);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(r.WordListValue(i), 0) << i;
    EXPECT_EQ(r.WordListValue(14), 7);
    EXPECT_EQ(r.PairFirst(3), 1);
    EXPECT_EQ(r.PairSecond(3), 2);
    EXPECT_EQ(r.PairSecond(4), 0);
    EXPECT_EQ(r.EntryValue(9), 0x400001);
    EXPECT_EQ(r.EntryByte(9), 8);
    EXPECT_EQ(r.EntryValue(0), 0);
    // Record 0 stays as stored.
    EXPECT_EQ(NpcTable()[0].Word(0), 0x3333);
    // The installed settings hold every constant.
    EXPECT_NO_THROW(NpcMasks::FromKeys(Keys()));
}

TEST_F(NpcTableTest, SearchAndIndexOnALargeTable) {
    std::vector<test::NpcSpec> npcs;
    for (uint16_t id = 2; id <= 2000; id += 2) npcs.push_back({id, "n"});
    npcs.push_back({2000, "dup"});  // the index points to the later record
    Write("Npc3.Dat", test::BuildNpcFile(npcs));
    LoadNpcTable(1);
    BuildNpcIdIndex();
    ASSERT_EQ(NpcCount(), 1001);
    EXPECT_EQ(NpcIdIndex()[2000], 1001);
    for (uint16_t id = 2; id <= 1998; id += 2) ASSERT_EQ(NpcTable()[FindNpcRecord(id)].NpcId(), id) << id;
    // 3 lies between two ids and 65535 above the last, so the search has to give up both inside
    // and past the table.
    EXPECT_EQ(FindNpcRecord(3), 0);
    EXPECT_EQ(FindNpcRecord(65535), 0);
}

TEST_F(NpcTableTest, MissingEmptyAndOversizedFiles) {
    LoadNpcTable(0);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0], ByteString("Npc3.Dat档不存在"));
    EXPECT_EQ(messages_[1], ByteString("Npc4.Dat档不存在"));
    EXPECT_EQ(NpcCount(), 0);

    messages_.clear();
    Write("Npc3.Dat", "");
    LoadNpcTable(1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], ByteString("Npc3.Dat读档错误"));
    EXPECT_EQ(NpcCount(), 0);

    // A file over the table's size is cut at 10,000 NPCs, and a merge beyond is dropped,
    // each with a log line.
    std::vector<test::NpcSpec> many;
    for (int i = 1; i <= 10050; ++i) many.push_back({static_cast<uint16_t>(i * 2), ""});
    Write("Npc3.Dat", test::BuildNpcFile(many));
    // Id 3 belongs between 2 and 4 and 60001 at the end; both need a new position, which the full
    // table lacks. With the cut that makes at least three log lines.
    Write("Npc4.Dat", test::BuildNpcFile({{3, "x"}, {60001, "xy"}}));
    logs_.clear();
    LoadNpcTable(0);
    EXPECT_EQ(NpcCount(), 10000);
    EXPECT_EQ(NpcTable()[10000].NpcId(), 20000);
    EXPECT_GE(logs_.size(), 3u);
}

TEST_F(NpcTableTest, MergeNeverTakesAStaleRecordBeyondTheCount) {
    Write("Npc3.Dat", test::BuildNpcFile({{10, "a"}, {20, "b"}, {30, "c"}}));
    LoadNpcTable(1);
    Write("Npc3.Dat", test::BuildNpcFile({{10, "a"}}));
    LoadNpcTable(1);  // record 2 and 3 stay behind the count
    ASSERT_EQ(NpcCount(), 1);
    // Id 20 is also what stale position 2 still holds. Matching it there would leave the count at
    // 1; the merge has to append instead.
    Write("Npc4.Dat", test::BuildNpcFile({{20, "Xnew"}}));
    LoadNpcTable(2);
    MergeNpcTables();
    ASSERT_EQ(NpcCount(), 2);
    EXPECT_EQ(NpcTable()[2].NpcId(), 20);
    EXPECT_EQ(NpcTable()[2].NpcName(), ByteString("new"));
}

}  // namespace
}  // namespace qc
