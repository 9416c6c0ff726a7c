// The tips file, its list lines, the exchange list of an exchange item and the choice it
// sends.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "windows/item_exchange_tips.h"
#include "windows/item_kind_use.h"
#include "windows/mav_form.h"

namespace qc::test {
namespace {

// Builds tip files byte by byte to check how they are parsed and shown, then follows an exchange
// item from its packed component data to the bytes queued for the server. The choice is sent
// twice, once directly and once through the pop-up, and both land in the same queue. The tests
// work on process-wide state (data roots, item tables, pop-up and sender), which they save and put
// back.
ByteString TipsRecord(const ByteString& number, const ByteString& title, const ByteString& body) {
    ByteString r(kTipRecordSize, '\0');
    // Each field is a length byte followed by its text: number at 0 (5 bytes), title at 6 (40
    // bytes), body at 47. Text longer than its field would overwrite the next one.
    r[0] = static_cast<char>(number.size());
    r.replace(1, number.size(), number);
    r[6] = static_cast<char>(title.size());
    r.replace(7, title.size(), title);
    r[47] = static_cast<char>(body.size());
    r.replace(48, body.size(), body);
    return r;
}

// The header is two bytes and a little-endian 16-bit count. The count is passed separately so that
// a test can claim more records than it supplies.
ByteString TipsFile(const std::vector<ByteString>& records, int count) {
    ByteString f = "xx";
    f.push_back(static_cast<char>(count & 0xFF));
    f.push_back(static_cast<char>(count >> 8));
    for (const ByteString& r : records) f += r;
    return f;
}

TEST(ItemTips, FileRecordsAndListLines) {
    TempDir dir;
    const std::string savedData = DataRoot(), savedClient = ClientRoot();
    SetDataRoots(dir.path(), dir.path());
    TipsList list;
    EXPECT_EQ(list.LoadTips(), 0);  // missing: empty, and tried again next time
    platform::CreateDirs(dir.path() / "Dat");
    ASSERT_TRUE(platform::WriteFileReplacing(
        dir.path() / "Dat" / "TIP.dat",
        TipsFile({TipsRecord("1", "新手须知", "正文"), TipsRecord("12", "战斗", "")}, 2)));
    EXPECT_EQ(list.LoadTips(), 2);
    EXPECT_EQ(list.Tips()[0].Body, ByteString("正文"));
    EXPECT_TRUE(list.Tips()[1].Body.empty());
    // TipLine counts from 1, Tips() from 0. After the number and dot the title is padded to 35
    // bytes: 8 for these four characters and 27 blanks.
    EXPECT_EQ(list.TipLine(1), ByteString("1.新手须知") + ByteString(27, ' '));
    EXPECT_EQ(list.TipLine(2).size(), 3u + 35u);
    EXPECT_THROW(list.TipLine(3), RangeError);
    DataRoot() = savedData;
    ClientRoot() = savedClient;

    // A count above what the file holds is a read error; nothing is kept.
    EXPECT_THROW(ParseTips(TipsFile({TipsRecord("1", "a", "b")}, 2)), ReadError);
    // Too short even for the count, which is a different error from missing records.
    EXPECT_THROW(ParseTips("xx"), RangeError);
    // A damaged length byte is held to its field.
    ByteString bad = TipsRecord("1", "t", "b");
    // Claims 200 bytes; the title must stop at 40, before the body's length byte.
    bad[6] = static_cast<char>(200);
    EXPECT_EQ(ParseTips(TipsFile({bad}, 1))[0].Title.size(), 40u);
}

// Restores in its destructor, so the shared tables come back even when an ASSERT leaves the test
// early. Create it before the first change.
struct ScopedExchangeItems {
    ScopedExchangeItems() : saved1(ItemTable()[1]), saved2(ItemTable()[2]), savedIdx{ItemIdIndex()[500], ItemIdIndex()[600]} {}
    ~ScopedExchangeItems() {
        ItemTable()[1] = saved1;
        ItemTable()[2] = saved2;
        ItemIdIndex()[500] = savedIdx[0];
        ItemIdIndex()[600] = savedIdx[1];
    }
    ItemRd saved1, saved2;
    uint16_t savedIdx[2];
};

TEST(ItemExchange, ListLinesEndAtTheFirstEmptyComponentAndTheChoiceIsSent) {
    ScopedExchangeItems hold;
    // The index leads from item id to table record: id 500 uses record 1, id 600 record 2.
    ItemIdIndex()[500] = 1;
    ItemIdIndex()[600] = 2;
    ItemTable()[1] = ItemRd{};
    ItemTable()[2] = ItemRd{};
    ItemTable()[2].Name.Set("银两");
    EXPECT_TRUE(ItemExchangeLines(500).empty());
    for (int i = 0; i < 15; ++i) {
        // Bytes 0-29 hold fifteen component ids, low byte first (600 is 0x58, 0x02); bytes 30-44
        // hold their counts.
        ItemTable()[1].UseData[i * 2] = 600 & 0xFF;
        ItemTable()[1].UseData[i * 2 + 1] = 600 >> 8;
        ItemTable()[1].UseData[30 + i] = static_cast<uint8_t>(i + 1);
    }
    auto lines = ItemExchangeLines(500);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], ByteString("银两x1"));
    EXPECT_EQ(lines[14], ByteString("银两x15"));
    // Clears the third component's id. The twelve after it are still filled but no longer listed.
    ItemTable()[1].UseData[4] = ItemTable()[1].UseData[5] = 0;
    EXPECT_EQ(ItemExchangeLines(500).size(), 2u);

    Tqo_Commute comm;
    Tqo_MsgSender sender(&comm);
    SendItemExchangeChoice(sender, 500, 3);
    ASSERT_EQ(comm.NormalQueue.size(), 1u);
    EXPECT_EQ(comm.NormalQueue[0], ByteString("\xa2\x33\xf4\x01\x03", 5));

    // An exchange item's use opens the list pop-up on its lines (a fresh list each time);
    // choosing line 2 sends the choice with the remembered item.
    TMav_Form form;
    ScopedGlobal<TMav_Form*> popup(Mav_Form(), &form);
    ScopedGlobal<Tqo_MsgSender*> globalSender(MsgSender(), &sender);
    // A leftover line, which opening the list must discard.
    form.AddListLine("old");
    KindUseWorld world;
    world.OpenExchangeList(500);
    EXPECT_TRUE(form.ListShown());
    EXPECT_EQ(form.PendingItem, 500);
    EXPECT_EQ(form.Title, ByteString("请选择兑换物品"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"银两x1", "银两x2"}));
    EXPECT_EQ(form.Left, 250);
    // Only the line number is given here; the item comes from PendingItem and the sender from the
    // global.
    form.ChooseLine(2);
    ASSERT_EQ(comm.NormalQueue.size(), 2u);
    EXPECT_EQ(comm.NormalQueue[1], ByteString("\xa2\x33\xf4\x01\x02", 5));
}

}  // namespace
}  // namespace qc::test
