/*
 * Writes small effect, daily login and map move files below a temporary root, loads them and
 * checks the parsed records. The three loaders treat trouble differently: a missing effect file
 * makes the load return false, while the other two show a message and still return true. A refused
 * record count leaves the earlier records in place. One record of the map move table is finally
 * sent as a helper request, to check the bytes that reach the send queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/archive/data_root.h"
#include "engine/tables/effect_table.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "net/qo_comm.h"
#include "platform/files.h"
#include "platform/socket.h"
#include "support/converted_messages.h"
#include "support/effect_table_writer.h"
#include "support/temp_dir.h"
#include "text/locale_flag.h"

namespace qc {
namespace {

class EffectTableTest : public ::testing::Test {
protected:
    EffectTableTest()
        : data_(DataRoot(), dir_.path().string() + "/"), client_(ClientRoot(), dir_.path().string() + "/"),
          locale_(SimplifiedLocale(), true) {
        std::filesystem::create_directories(dir_.path() / "dat");
    }

    void Write(const char* name, const std::string& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / name, bytes));
    }

    test::TempDir dir_;
    ScopedGlobal<std::string> data_, client_;
    ScopedGlobal<bool> locale_;
    test::ConvertedMessages box_;
    // The reference binds to the texts of box_, and the log sink below writes into logs_. Both
    // targets have to be declared before their users, so that they are built first and destroyed
    // last.
    std::vector<ByteString>& messages_ = box_.texts;
    std::vector<std::string> logs_;
    ScopedLogSink log_{[this](LogLevel, std::string_view l) { logs_.emplace_back(l); }};
};

TEST_F(EffectTableTest, ParsesTheFourListsIntoSlots) {
    test::EffectSpec a;
    a.id = 7;
    a.kind = 12;
    a.name = "狂暴丹";
    a.lists = {"CheckPlayTime:12;AddMaxLife:500", "AddMaxLife:100;Bogus:5", "CheckPlayTime",
               "AddNowLife:1;AddNowLife:2;AddNowLife:3;AddNowLife:4;AddNowLife:5;AddNowLife:6;AddNowLife:7;"
               "AddNowLife:8;AddNowLife:9"};
    test::EffectSpec b;
    b.id = 9;
    b.lists = {"AddMaxLife:1;;AddMaxLife:2", "", "", ""};
    Write("Effect.dat", test::BuildEffectTable({a, b}));

    TEffectTBManager t;
    ASSERT_TRUE(t.LoadFromFile("dat\\Effect.dat"));
    ASSERT_EQ(t.Count(), 2);
    const EffectRd* r = t.FindEffect(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->EffectName, ByteString("狂暴丹"));
    EXPECT_EQ(r->EffectKind, 12);
    EXPECT_EQ(r->SlotCount[0], 2);
    // Kind is the code of the keyword and Value the number after the colon, so "CheckPlayTime:12"
    // becomes 27 and 12.
    EXPECT_EQ(r->Slots[0][0].Kind, 27);
    EXPECT_EQ(r->Slots[0][0].Value, 12);
    EXPECT_EQ(r->Slots[0][1].Kind, 5);
    EXPECT_EQ(r->Slots[0][1].Value, 500);
    EXPECT_EQ(r->Slots[1][1].Kind, 0);  // an unknown keyword is code 0
    EXPECT_EQ(r->SlotCount[2], 1);      // no colon: value 0
    EXPECT_EQ(r->Slots[2][0].Kind, 27);
    EXPECT_EQ(r->Slots[2][0].Value, 0);
    EXPECT_EQ(r->SlotCount[3], 8);      // a ninth item is never read
    EXPECT_EQ(t.FindEffect(9)->SlotCount[0], 1);  // the list ends at the first empty item
    EXPECT_EQ(t.FindEffect(8), nullptr);
    EXPECT_EQ(TEffectTBManager::KeywordIndex("ResistConditionYulingsan"), 30);
    // Keywords are matched with their case, so the lower-case spelling counts as unknown and gives
    // 0.
    EXPECT_EQ(TEffectTBManager::KeywordIndex("checkplaytime"), 0);
}

TEST_F(EffectTableTest, MissingAndBadEffectFiles) {
    TEffectTBManager t;
    EXPECT_FALSE(t.LoadFromFile("dat\\Effect.dat"));  // the start-up ends the program on this
    EXPECT_EQ(t.FindEffect(0), nullptr);

    test::EffectSpec a;
    a.id = 1;
    Write("Effect.dat", test::BuildEffectTable({a}));
    ASSERT_TRUE(t.LoadFromFile("dat\\Effect.dat"));

    // A count that the file's data cannot hold, or a negative one, is refused and the
    // table keeps what it held.
    for (int32_t bad : {2, -1, 0x7FFFFFFF}) {
        // The data holds one record, while the stored count claims two, a negative number or the
        // largest int32. LoadFromBytes throws for each of them, and LoadFromFile turns the same
        // trouble into false.
        SCOPED_TRACE(bad);
        Write("Effect.dat", test::BuildEffectTable({a}, &bad));
        EXPECT_FALSE(t.LoadFromFile("dat\\Effect.dat"));
        EXPECT_THROW(t.LoadFromBytes(test::BuildEffectTable({a}, &bad)), ReadError);
        EXPECT_EQ(t.Count(), 1);
    }
    Write("Effect.dat", "ab");
    EXPECT_FALSE(t.LoadFromFile("dat\\Effect.dat"));
    EXPECT_EQ(t.Count(), 1);
    // Five file loads have failed by this point: the missing file, three bad counts and the
    // two-byte file. At least four of them must have left a log line.
    EXPECT_GE(logs_.size(), 4u);
}

TEST_F(EffectTableTest, DayLoginTable) {
    TDayLoginItemTBManager t;
    // A missing file is no failure here. The user gets one message, the table stays empty and the
    // load still returns true.
    EXPECT_TRUE(t.LoadFromFile("dat\\DayLoginItem.dat"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "DayLoginItem.Dat Not Found");
    EXPECT_TRUE(t.Records().empty());

    Write("DayLoginItem.dat", test::BuildDayLoginTable({{0, 1, 1}, {3, 501, 2, 502, 1}, {7, 9, 9}}));
    EXPECT_TRUE(t.LoadFromFile("dat\\DayLoginItem.dat"));
    EXPECT_EQ(t.GetMaxLoginDay(), 7);
    EXPECT_EQ(t.FindLoginDay(0), nullptr);  // day 0 is never found
    ASSERT_NE(t.FindLoginDay(3), nullptr);
    EXPECT_EQ(t.FindLoginDay(3)->RewardItem2, 502);
    EXPECT_EQ(t.FindLoginDay(3)->RewardCount1, 2);
    EXPECT_EQ(t.FindLoginDay(4), nullptr);

    Write("DayLoginItem.dat", test::BuildDayLoginTable({{-3, 1, 1}, {-1, 1, 1}}));
    t.LoadFromFile("dat\\DayLoginItem.dat");
    // The highest day is counted from 0 up, so a table with only negative days gives 0 and not -1.
    EXPECT_EQ(t.GetMaxLoginDay(), 0);

    int32_t bad = 5;
    Write("DayLoginItem.dat", test::BuildDayLoginTable({{1, 1, 1}}, &bad));
    EXPECT_TRUE(t.LoadFromFile("dat\\DayLoginItem.dat"));
    // The count of 5 does not match the single record in the file. The load returns true all the
    // same, but the two records of the previous load are still there, and only the log tells of
    // the problem.
    EXPECT_EQ(t.Records().size(), 2u);
    EXPECT_FALSE(logs_.empty());

    uint8_t lo = 0, hi = 0;
    TDayLoginItemTBManager::SplitWord(0x1234, lo, hi);
    EXPECT_EQ(lo, 0x34);
    EXPECT_EQ(hi, 0x12);
}

TEST_F(EffectTableTest, MoveMapTableAndHelperRequest) {
    TPlugIn_Common t;
    EXPECT_TRUE(t.LoadFromFile("dat\\PlugIn_MoveMap.dat"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "PlugIn_MoveMap.dat Not Found");

    Write("PlugIn_MoveMap.dat", test::BuildMoveMapTable({{1, "城镇"}, {0, "洛阳", 1001, 20, 30}, {0, "远方", 70000, 1, 1}}));
    EXPECT_TRUE(t.LoadFromFile("dat\\PlugIn_MoveMap.dat"));
    ASSERT_EQ(t.Records().size(), 3u);
    EXPECT_EQ(t.Records()[1].PlaceName, ByteString("洛阳"));
    EXPECT_EQ(t.Records()[0].IsGroup, 1);

    Tqo_Commute comm([] { return std::make_unique<platform::ScriptedClientSocket>(); });
    // The global link is pointed at the local object for this test. It is declared after comm, so
    // the old pointer is put back before comm is destroyed.
    ScopedGlobal<Tqo_Commute*> link(Commute(), &comm);
    const MoveMapRd& r = t.Records()[1];
    HelperStatusReport(1, r.MoveValue1, r.MoveValue2, r.MoveValue3);
    ASSERT_EQ(comm.NormalQueue.size(), 1u);
    const ByteString& m = comm.NormalQueue.back();
    ASSERT_EQ(m.size(), 21u);
    EXPECT_EQ(m.substr(0, 3), ByteString("\xC1\x03\x02"));
    // The length is given because the bytes contain zeros, at which a plain literal would end.
    // Bytes 7 to 10 hold the status 1, low byte first, and the next two hold 1001 = 0x03E9 as E9
    // 03.
    EXPECT_EQ(m.substr(7, 4), ByteString("\x01\0\0\0", 4));
    EXPECT_EQ(m.substr(11, 2), ByteString("\xE9\x03"));
    // A first value beyond 16 bits, or a negative one, sends nothing.
    const MoveMapRd& far = t.Records()[2];
    EXPECT_THROW(HelperStatusReport(2, far.MoveValue1, far.MoveValue2, far.MoveValue3), RangeError);
    EXPECT_THROW(HelperStatusReport(-1, 1, 1, 1), RangeError);
    // The queue still holds just the first message, so the range check comes before anything is
    // queued.
    EXPECT_EQ(comm.NormalQueue.size(), 1u);
}

}  // namespace
}  // namespace qc
