// The headquarters messages (180) received through the whole client: bids, the layout
// notes, the store list of the headquarters the avatar stands in and the cabinet.
#include <gtest/gtest.h>

#include "features/economy/vy_bankform.h"
#include "features/housing/headquarters_handlers.h"
#include "handlers/news_more_fixture.h"
#include "ui/qo_form.h"

namespace qc::test {
namespace {

// The tests push raw message bodies through Send and read the outcome from the global
// Headquarters180() record, the note log, the scene and the sent requests. That record outlives a
// test, so the destructor resets it before the next one starts.
class HeadquartersNewsTest : public NewsMoreTest {
protected:
    ~HeadquartersNewsTest() override {
        Headquarters180() = {};
        CloseAndFreeLater(BankReciveObjForm());  // the cabinet's records opened the bank's list
    }
    // Eight bytes, lowest first: 5 becomes 05 and seven zero bytes. The cast to unsigned comes
    // before the shift so that a negative amount would give its plain bit pattern.
    static ByteString Amount(int64_t v) {
        ByteString s;
        for (int i = 0; i < 8; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
        return s;
    }
    static ByteString StoreRecord(uint8_t kind, uint16_t item, uint16_t count) { return B(kind) + U16(item) + U16(count); }
};

TEST_F(HeadquartersNewsTest, BidNotesNameTheHeadquartersAndRefuseUnknownNumbers) {
    // After the 2 come the headquarters number and a success flag (1 won, 0 lost); a body starting
    // with 3 has the number but no flag. The amount follows either head.
    Send(180, B({2, 6, 1}) + Amount(1234567890123));
    Send(180, B({2, 1, 0}) + Amount(5));
    Send(180, B({3, 8}) + Amount(77));
    // Numbers 9 and 0 lie just outside the accepted 1 and 8 and leave no note, so the log holds
    // exactly the three earlier ones.
    Send(180, B({2, 9, 1}) + Amount(5));
    Send(180, B({3, 0}) + Amount(5));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"竞标「光明顶」成功，目前最高标价：1234567890123",
                                                  "竞标「破军城」失败，目前最高标价：5",
                                                  "组织竞标「五毒城」被取代，退回标价钱：77"}));
}

TEST_F(HeadquartersNewsTest, StoreSkipsTheHeadquartersOwnKindsOnlyOnHeadquartersMaps) {
    struct Case {
        int32_t map;
        size_t entries;
    };
    for (const Case k : {Case{9610, 1}, Case{9600, 2}}) {
        SCOPED_TRACE(k.map);
        // Without this reset the store opened by the first case would still be open, and the
        // second message would not replace its list.
        Headquarters180() = {};
        scene.CurrentMapId = k.map;
        Send(180, B(7) + U16(static_cast<uint16_t>(k.map)) + B({0, 0, 0, 0}) + StoreRecord(42, 1001, 3) +
                      StoreRecord(5, 1002, 4));
        EXPECT_TRUE(Headquarters180().StoreOpen);
        ASSERT_EQ(Headquarters180().Store.size(), k.entries);
        EXPECT_EQ(Headquarters180().Store.back().ItemId, 1002);
        EXPECT_EQ(Headquarters180().Store.back().Count, 4);
    }
    // An open store keeps its list; a store of another map is not this avatar's.
    Send(180, B(7) + U16(9600) + B({0, 0, 0, 0}) + StoreRecord(5, 2000, 1));
    EXPECT_EQ(Headquarters180().Store.size(), 2u);
    Headquarters180() = {};
    Send(180, B(7) + U16(9601) + B({0, 0, 0, 0}) + StoreRecord(5, 2000, 1));
    EXPECT_FALSE(Headquarters180().StoreOpen);
}

TEST_F(HeadquartersNewsTest, CabinetListsExpandByCountAndAnEmptyOneSaysSo) {
    Send(180, B({10, 0, 0}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"您没有任何物品"}));
    EXPECT_FALSE(Headquarters180().ReceiveListShown);
    log.notes.clear();
    // Each record is six bytes and ends in its count: 501 with count 2 yields two equal items and
    // 502 one, so two records become three items.
    Send(180, B({10, 0, 0}) + U16(501) + U16(7) + B({9, 2}) + U16(502) + U16(0) + B({1, 1}));
    EXPECT_TRUE(log.notes.empty());
    ASSERT_EQ(Headquarters180().CabinetRecords.size(), 2u);
    EXPECT_EQ(Headquarters180().CabinetItems,
              (std::vector<CabinetItem>{{501, 7, 9}, {501, 7, 9}, {502, 0, 1}}));
    EXPECT_TRUE(Headquarters180().ReceiveListShown);
    // A record of count 0 is refused.
    Send(180, B({10, 0, 1}) + U16(503) + U16(0) + B({1, 0}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你无权使用此柜"}));
}

TEST_F(HeadquartersNewsTest, CabinetAccessReadsTheSecondByte) {
    // The two bodies swap their last two bytes, so a handler that read the third byte would fail
    // both halves.
    Send(180, B({9, 1, 0}));
    EXPECT_TRUE(Headquarters180().CabinetMenuOpen);
    EXPECT_TRUE(log.notes.empty());
    Headquarters180() = {};
    Send(180, B({9, 0, 1}));
    EXPECT_FALSE(Headquarters180().CabinetMenuOpen);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你无权使用此柜"}));
}

TEST_F(HeadquartersNewsTest, LayoutNotesAndTheSceneMode) {
    // A player missing from the directory, or a negative id, is refused before anything.
    Send(180, B({5, 2}) + I32(41));
    Send(180, B({5, 2}) + I32(-3));
    EXPECT_EQ(scene.SceneMode, 0);
    EXPECT_TRUE(log.notes.empty());
    Player(41, "Ed");
    Send(180, B({5, 2}) + I32(41));
    EXPECT_EQ(scene.SceneMode, 6);
    Send(180, B(5) + B(1));
    EXPECT_EQ(scene.SceneMode, 7);
    Send(180, B({6, 1}));
    // A refused layout asks to edit the headquarters again.
    scene.CurrentMapId = 9606;
    // The request carries the scene's map low byte first, 9606 = 0x2586 as 86 25, which is why the
    // map is set before this message.
    Send(180, B({6, 2}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Ed正在布置总坛", "布置总坛成功", "布置总坛失败"}));
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x93\x04\x86\x25", 4)});
}

}  // namespace
}  // namespace qc::test
