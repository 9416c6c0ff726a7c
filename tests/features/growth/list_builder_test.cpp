// The shared list builder: the payload and fixed-table kinds with their bounds, titles,
// lines and settings; a short payload stops the build before the pop-up shows; kind 44's
// prize board; the server list's missing file and its 100-line limit.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/archive/data_root.h"
#include "base/random.h"
#include "features/events/event_fixture.h"
#include "features/growth/list_builder.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

// The builder fills the form that Mav_Form() points to, so the fixture installs its own there and
// the tests read the result from it.
class ListBuilderTest : public EventTest {
protected:
    ListBuilderTest() { Mav_Form() = &form; }
    TMav_Form form;
};

TEST_F(ListBuilderTest, CountedKindDisablesLinesWhoseCountIsReached) {
    // Five pairs of count and limit, one for each of the first five lines; the sixth line has no
    // limit and no bytes.
    BuildListPopup(1, ByteString("\x03\x03\x00\x02\x05\x01\x00\x00\x01\x09", 10));
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Left, 280);
    EXPECT_EQ(form.Width, 353);
    EXPECT_EQ(form.BackPicture, ByteString("amuse21"));
    EXPECT_EQ(form.Title, ByteString("宝藏      剩余次数/总数"));
    EXPECT_EQ(form.LineX, 50);
    ASSERT_EQ(form.Lines.size(), 6u);
    EXPECT_EQ(form.Lines[0], ByteString("1.任督丹              3/3"));
    EXPECT_EQ(form.Lines[5], ByteString("6.随机财富           不 限"));
    EXPECT_TRUE(form.DisableLines);
    // A line is disabled once its count is at or past its limit: 3/3, 5/1 and 0/0 are, 0/2 and 1/9
    // are not. Entry 0 is unused, because the lines are numbered from 1 here.
    const bool want[7] = {false, true, false, true, true, false, false};
    for (int l = 1; l <= 6; ++l) EXPECT_EQ(form.DisabledLine[static_cast<size_t>(l - 1)], want[l]) << l;
}

TEST_F(ListBuilderTest, AShortPayloadStopsTheBuildBeforeThePopUpShows) {
    // Kind 1 needs ten bytes and gets three. The form must stay hidden, or the player would see a
    // half-built list.
    EXPECT_THROW(BuildListPopup(1, ByteString("\x01\x02\x03", 3)), RangeError);
    EXPECT_FALSE(form.ListShown());
    EXPECT_THROW(BuildListPopup(15, ByteString("\x01\x02\x03", 3)), RangeError);
    EXPECT_THROW(BuildListPopup(9, ""), RangeError);
    // Text that is no number raises GameError, while a number outside the kind's range, such as
    // 37125 for kind 25, raises RangeError.
    EXPECT_THROW(BuildListPopup(2, "12a"), GameError);
    EXPECT_THROW(BuildListPopup(25, "37125"), RangeError);
    EXPECT_FALSE(form.ListShown());
    // These kinds build no list: they neither throw nor show the form, whatever the payload.
    for (int kind : {0, 30, 31, 47, 200}) BuildListPopup(static_cast<uint8_t>(kind), "abc");
    EXPECT_FALSE(form.ListShown());
}

TEST_F(ListBuilderTest, MemoryPointsArePaddedAndAMissingRecordSaysSo) {
    // After the leading byte each record is three words: place, X and Y. A place of 0 marks an
    // empty record, which keeps its line and its 0 in ValueList1, so lines and values stay in
    // step.
    BuildListPopup(9, EvB(3) + EvI16(5000) + EvI16(12) + EvI16(34) + EvI16(0) + EvI16(0) + EvI16(0));
    ASSERT_EQ(form.Lines.size(), 2u);
    EXPECT_EQ(form.Title, ByteString("前往此记忆点"));
    EXPECT_EQ(form.Lines[0], ByteString("1.京城外      X:12    Y:34    "));
    EXPECT_EQ(form.Lines[1], ByteString("2.无纪录"));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{5000, 0}));
    EXPECT_TRUE(form.LargeTitle);
    EXPECT_EQ(form.Left, 285);
}

TEST_F(ListBuilderTest, UsageRecordsEndInTheirCounts) {
    // Each record is four bytes: an item word, the used count and the usable count. A usable count
    // of 0 shows as N, and the three bytes of "xyz" are too few for another record.
    BuildListPopup(19, EvI16(1) + EvB(2) + EvB(0) + EvI16(1) + EvB(2) + EvB(5) + "xyz");
    ASSERT_EQ(form.Lines.size(), 2u);  // trailing bytes ignored
    EXPECT_EQ(form.Lines[0], ByteString("  ") + ByteString(26, ' ') + "2/N");
    EXPECT_EQ(form.Lines[1], ByteString("  ") + ByteString(26, ' ') + "2/5");
    EXPECT_EQ(form.Header, ByteString("物品名               已用/可用"));
    EXPECT_EQ(form.HeaderColor, 63488);
    EXPECT_EQ(form.ListMode, 2);
}

TEST_F(ListBuilderTest, MembersPrizesAndFixedLists) {
    // Each member is a rank byte, a length byte and the name, with no count in front: 2, 3, "Ann",
    // then 5, 2, "Bo".
    BuildListPopup(14, EvB(2) + EvB(3) + "Ann" + EvB(5) + EvB(2) + "Bo");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"第2位阶  Ann", "第5位阶  Bo"}));
    EXPECT_FALSE(form.CloseOnChoose);
    EXPECT_EQ(form.TitleColor, 2113);
    EXPECT_EQ(form.LineColor, 31);
    EXPECT_EQ(form.TitleY, 24);
    form.ClosePopup();
    BuildListPopup(16, EvI16(1) + EvI16(30));
    EXPECT_EQ(form.Lines[0], ByteString("1. (「每格」所需点数:30点)"));
    EXPECT_EQ(form.ValueList1[0], 1);
    form.ClosePopup();
    // The number before the @ goes into the header as the uses left; the one after it is kept as
    // the purpose value.
    BuildListPopup(11, "7@12");
    EXPECT_EQ(form.Header, ByteString("剩余使用次数:7"));
    EXPECT_EQ(form.HeaderX, 146);
    EXPECT_EQ(form.HeaderY, 50);
    EXPECT_EQ(form.PurposeValue, 12);
    form.ClosePopup();
    // The item number selects the title and the purpose value, here 37123 gives 1.
    BuildListPopup(25, "37123");
    EXPECT_EQ(form.Title, ByteString("大型置物箱"));
    EXPECT_EQ(form.PurposeValue, 1);
    form.ClosePopup();
    BuildListPopup(17, "");
    EXPECT_EQ(form.Lines.size(), 4u);
    EXPECT_EQ(form.Left, 290);
}

// A second purpose while a list is open gets a fresh list: the first list closes without
// running anything and never mixes its lines into the second.
TEST_F(ListBuilderTest, ABuildWhileShownStartsAFreshList) {
    BuildListPopup(3, "");
    // Measured on a closed form, as the yardstick for the same list built over an open one.
    const std::size_t alone = form.Lines.size();
    const int32_t left = form.Left;
    form.ClosePopup();
    // Ten zero bytes are just enough for kind 1's five pairs, so this list does show and its six
    // lines could leak into the next.
    BuildListPopup(1, ByteString(10, '\0'));
    ASSERT_TRUE(form.ListShown());
    BuildListPopup(3, "");
    EXPECT_TRUE(form.ListShown());
    EXPECT_EQ(form.Lines.size(), alone);
    EXPECT_EQ(form.Left, left);
}

// The board is the letter s, which is 115, and 18 records of four bytes: 1, the prize id low byte
// first, and 1, so 1 + 18 x 4 = 73. The prizes are drawn at random, hence the thirty seeds.
TEST_F(ListBuilderTest, ThePrizeBoardFeedsEighteenRecordsBack) {
    static constexpr uint16_t kPrizes[10] = {37269, 37270, 37271, 37272, 37273, 37274, 37275, 37276, 37510, 37511};
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Random().Seed(seed);
        const ByteString board = BuildPrizeBoard();
        ASSERT_EQ(board.size(), 73u);
        EXPECT_EQ(board[0], 's');
        std::map<uint16_t, int> seen;
        for (size_t at = 1; at < 73; at += 4) {
            EXPECT_EQ(board[at], 1);
            EXPECT_EQ(board[at + 3], 1);
            // The casts to uint8_t keep bytes above 127 from turning negative: 37269 is 0x9195,
            // the bytes 95 91.
            ++seen[static_cast<uint16_t>(static_cast<uint8_t>(board[at + 1]) | static_cast<uint8_t>(board[at + 2]) << 8)];
        }
        // Ten prizes share 18 places, so each must appear and some repeat; the size check after it
        // catches an id outside the table.
        for (uint16_t id : kPrizes) EXPECT_GE(seen[id], 1) << id;
        EXPECT_EQ(seen.size(), 10u);
    }
    BuildListPopup(44, "ignored");  // handed on as sub-code 115; no pop-up here
    EXPECT_FALSE(form.ListShown());
}

TEST_F(ListBuilderTest, ServerListNotesAMissingFileAndStopsAtOneHundred) {
    TempDir dir;
    // Both roots are saved before SetDataRoots changes them, so later tests get the old ones back.
    ScopedGlobal<std::string> data(DataRoot(), DataRoot()), client(ClientRoot(), ClientRoot());
    SetDataRoots(dir.path(), dir.path());
    std::vector<ServerListEntry> entries;
    EXPECT_FALSE(LoadServerList(entries));
    EXPECT_EQ(log.notes.back(), ByteString("server.ini Not Found"));
    {
        // The stream's block ends before the load, which closes the file and writes out all its
        // lines.
        std::ofstream out(dir.path() / "server.ini");
        for (int i = 1; i <= 120; ++i) out << "S" << i << "*key" << i << "*x\r\n";
    }
    EXPECT_TRUE(LoadServerList(entries));
    // Of the 120 lines the first hundred are kept, in file order.
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries[99].Name, ByteString("S100"));
    EXPECT_EQ(entries[0].Key, ByteString("key1"));
    // Not connected: no line is the current server's (the root's wire test connects).
    BuildListPopup(18, "");
    ASSERT_EQ(form.Lines.size(), 100u);
    EXPECT_EQ(form.Lines[1], ByteString("S2"));
}

}  // namespace
}  // namespace qc::test
