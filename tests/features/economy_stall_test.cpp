// The portable stall: the goods record, the stall messages of both variants, the pending
// price queues, the terms and the own-stall window's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "engine/tables/item_table.h"
#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "features/economy_fixture.h"
#include "windows/control_bar_link.h"
#include "world/ground_items.h"
#include "world/mav_itemnpc.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

class StallTest : public EconomyTest {
protected:
    StallTest() {
        StallState() = TStallState{};
        StallTimersOfControlBar() = ControlBarStallTimers{};
        items_.Add(23001, 20, 1).MaxUses = 5;
        items_.Add(23002, 20, 0).MaxUses = 1;  // a price item
        items_.Add(58276, 20, 4);
        items_.Add(58257, 20, 1);
        items_.Add(23003, 20, 10);
    }
    ~StallTest() override {
        delete OwnStallFormB();
        OwnStallFormB() = nullptr;
        delete OwnStallFormK();
        OwnStallFormK() = nullptr;
        StallState() = TStallState{};
        StallTimersOfControlBar() = ControlBarStallTimers{};
    }
    static std::string Double(double d) { return EcoLe(std::bit_cast<int64_t>(d), 8); }
};

TEST_F(StallTest, TheGoodsRecordIs15BytesInFieldOrder) {
    TStallGoods g{23001, -2, 5, 1000, 23002, 3, 1234567};
    const ByteString b = PackStallGoods(g);
    EXPECT_EQ(b, EcoLe(23001, 2) + EcoLe(-2, 2) + "\x05" + EcoLe(1000, 2) + EcoLe(23002, 2) + EcoLe(3, 2) +
                     EcoLe(1234567, 4));
    ByteReader r(b);
    const TStallGoods back = ReadStallGoods(r);
    EXPECT_EQ(back.Money, 1234567);
    EXPECT_EQ(back.Variant, -2);
    ByteReader shortReader(b.substr(0, 14));
    EXPECT_THROW(ReadStallGoods(shortReader), ReadError);
}

TEST_F(StallTest, GoodsListsAddUpToTheCapsWithTheirNotes) {
    const std::string entry = EcoLe(23001, 2) + EcoLe(0, 2) + EcoLe(990, 2) + std::string(1, '\0');
    Dispatch(189, "\x15" + entry + entry);
    EXPECT_EQ(StallState().Goods[0].Count, 1000);
    EXPECT_EQ(StallState().Goods[0].ItemByte, 5);  // the item record's initial item byte
    EXPECT_EQ(Notes().back(), "再也放不下这样物品");
    for (int v = 1; v < 50; ++v) StallState().AddGoods(TStallGoods{23001, static_cast<int16_t>(v), 5, 1});
    StallState().AddGoods(TStallGoods{23001, 77, 5, 1});
    EXPECT_EQ(StallState().CountGoods(), 50);
    EXPECT_EQ(Notes().back(), "随身摊内的物品种类已达上限");
}

TEST_F(StallTest, ALongGoodsListFillsTheStallAsRecordByRecordWithEachNoteOnce) {
    // A list of thousands of records, as a hostile server sends it: the stall ends as
    // adding the records one at a time leaves it, and a full stall says so once per list
    // rather than once per record. Both variants, and a second list notes again.
    struct Case {
        const char* name;
        int records;
        int16_t (*variant)(int i);
        uint16_t count;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"many kinds", 3000, [](int i) { return static_cast<int16_t>(i); }, 1, {"随身摊内的物品种类已达上限"}},
        {"one kind over its cap", 3000, [](int) { return int16_t{0}; }, 7, {"再也放不下这样物品"}},
        {"both", 9000, [](int i) { return static_cast<int16_t>(i % 70); }, 40,
         {"再也放不下这样物品", "随身摊内的物品种类已达上限"}},
        {"fits", 20, [](int i) { return static_cast<int16_t>(i); }, 3, {}},
    };
    for (const char sub : {'\x15', '\x29'}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sub == '\x15' ? " b" : " k"));
            std::string list(1, sub);
            TStallState expected;
            for (int i = 0; i < c.records; ++i) {
                list += EcoLe(23001, 2) + EcoLe(c.variant(i), 2) + EcoLe(c.count, 2) + std::string(1, '\0');
                expected.AddGoods(TStallGoods{23001, c.variant(i), 5, c.count});
            }
            for (int round = 0; round < 2; ++round) {
                StallState() = TStallState{};
                StallTimersOfControlBar() = ControlBarStallTimers{};
                notes_.notes.clear();
                Dispatch(189, list);
                for (size_t g = 0; g < expected.Goods.size(); ++g) {
                    EXPECT_EQ(StallState().Goods[g].ItemId, expected.Goods[g].ItemId) << g;
                    EXPECT_EQ(StallState().Goods[g].Variant, expected.Goods[g].Variant) << g;
                    EXPECT_EQ(StallState().Goods[g].Count, expected.Goods[g].Count) << g;
                }
                std::vector<ByteString> notes = Notes();
                std::sort(notes.begin(), notes.end());
                std::vector<ByteString> want = c.notes;
                std::sort(want.begin(), want.end());
                EXPECT_EQ(notes, want);
            }
        }
    }
}

TEST_F(StallTest, PutAndTakeResultsMoveThePiecesBetweenBagsAndStall) {
    for (int i = 0; i < 3; ++i) role_.AppendItem(23001, 0, 5);
    Dispatch(189, "\x2A" + EcoLe(23001, 2) + EcoLe(0, 2) + "\x05" + EcoLe(2, 2));  // k put result
    EXPECT_EQ(role_.CountItem(23001), 1);
    EXPECT_EQ(StallState().Goods[0].Count, 2);
    Dispatch(189, "\x17" + EcoLe(23001, 2) + EcoLe(0, 2) + "\x05" + EcoLe(2, 2));  // b take result
    EXPECT_EQ(role_.CountItem(23001), 3);
    EXPECT_EQ(StallState().CountGoods(), 0);
}

// The put and take results (189/22, 23) tell the player how many of which item moved;
// the price list (189/32) prices the goods that are in the stall and, for goods that are
// not, says so and changes nothing.
TEST_F(StallTest, PutTakeAndPriceListsTellThePlayerAndPriceOnlyTheGoodsThere) {
    for (int i = 0; i < 3; ++i) role_.AppendItem(23001, 0, 5);
    const ByteString name = ItemRecordOfId(23001).Name.Str();
    const std::string goods = EcoLe(23001, 2) + EcoLe(0, 2) + "\x05" + EcoLe(2, 2);
    notes_.notes.clear();
    Dispatch(189, "\x16" + goods);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"已将2个" + name + "放入随身摊"});
    ASSERT_EQ(StallState().IndexOfGoods(23001, 0), 0);
    auto price = [](int16_t id, int16_t priceItem, uint16_t count, int32_t money) {
        return EcoLe(id, 2) + EcoLe(0, 2) + EcoLe(priceItem, 2) + EcoLe(count, 2) + EcoLe(money, 4);
    };
    notes_.notes.clear();
    Dispatch(189, "\x20" + price(23001, 23002, 3, 90) + price(23003, 23002, 1, 1));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"随身摊内无此样物品"});
    const TStallGoods& g = StallState().Goods[0];
    EXPECT_EQ(g.PriceItemId, 23002);
    EXPECT_EQ(g.PriceItemCount, 3);
    EXPECT_EQ(g.Money, 90);
    EXPECT_EQ(g.Count, 2) << "the price leaves the count";
    EXPECT_EQ(StallState().CountPricedGoods(), 1);
    EXPECT_EQ(StallState().IndexOfGoods(23003, 0), -1);
    notes_.notes.clear();
    Dispatch(189, "\x17" + goods);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"已将2个" + name + "放入身上"});
    EXPECT_EQ(StallState().CountGoods(), 0);
    EXPECT_EQ(role_.CountItem(23001), 3);
}

TEST_F(StallTest, PriceChangesQueuePerGoodsInBothVariants) {
    StallState().AddGoods(TStallGoods{23001, 0, 5, 10});
    for (StallVariant v : {StallVariant::B, StallVariant::K}) {
        TPendingStallPrices& q = StallState().Pending(v);
        q.Add({23001, 0, 0, 0, 100});
        q.Add({23001, 0, 0, 0, 200});
        const uint8_t sub = v == StallVariant::B ? 24 : 44;
        const std::string answer = std::string(1, static_cast<char>(sub)) + EcoLe(23001, 2) + EcoLe(0, 2);
        Dispatch(189, answer + "\x03");  // neither success nor failure: the queue stays
        EXPECT_EQ(q.Size(), 2u);
        Dispatch(189, answer + "\x01");
        EXPECT_EQ(StallState().Goods[0].Money, 100);
        Dispatch(189, answer + "\x02");
        EXPECT_EQ(StallState().Goods[0].Money, 100);
        EXPECT_EQ(q.Size(), 0u);
    }
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"变更价格成功", "变更价格失败", "变更价格成功", "变更价格失败"}));
}

TEST_F(StallTest, ASaleInPriceItemsBringsThePaymentOntoTheStall) {
    StallState().AddGoods(TStallGoods{23001, 0, 5, 10, 23002, 3, 0});
    Dispatch(189, "\x1D\x01" + EcoLe(23001, 2) + EcoLe(0, 2) + EcoLe(4, 2));
    EXPECT_EQ(StallState().Goods[0].Count, 6);
    const int32_t at = StallState().IndexOfGoods(23002, 0);
    ASSERT_GE(at, 0);
    EXPECT_EQ(StallState().Goods[static_cast<size_t>(at)].Count, 12);
    EXPECT_FALSE(StallState().Goods[static_cast<size_t>(at)].HasPrice());
    Dispatch(189, "\x31\x02" + EcoLe(23001, 2) + EcoLe(0, 2) + EcoLe(0, 2));
    EXPECT_EQ(Notes().back(), "购买失败");
    Dispatch(189, "\x31\x02" + EcoLe(23001, 2) + EcoLe(0, 2) + EcoLe(2, 2));
    EXPECT_EQ(role_.CountItem(23001), 2);
}

TEST_F(StallTest, TermsAreDaysAsDoublesAndBadOnesAreRejected) {
    Dispatch(189, "\x36" + Double(1.5));
    EXPECT_EQ(StallTimersOfControlBar().First.Seconds, 129600);
    EXPECT_EQ(Double(1.5), std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8));
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12, -1e12}) {
        Dispatch(189, "\x36" + Double(bad));
        EXPECT_EQ(StallTimersOfControlBar().First.Seconds, 129600);
    }
    role_.AppendItem(23001, 0, 5);
    items_.Add(23062, 20);
    role_.AppendItem(23062, 0, 0);
    Dispatch(189, "\x36" + Double(0.5));
    EXPECT_EQ(StallTimersOfControlBar().First.Seconds, 43200);
    EXPECT_EQ(StallTimersOfControlBar().First.State, 1);  // frozen while item 23062 is carried
    Dispatch(189, "\x37" + Double(2));
    EXPECT_EQ(StallTimersOfControlBar().Second.Seconds, 172800);
    EXPECT_EQ(StallTimersOfControlBar().Second.State, 2);
    Dispatch(189, "\x35" + EcoLe(777, 4));
    EXPECT_EQ(StallState().Takings, 777);
}

TEST_F(StallTest, HawkLinesOutside1To5DropTheMessage) {
    Dispatch(189, std::string("\x1F\x01\x02", 3) + "ab" + std::string("\x05\x19", 2) + std::string(25, 'c'));
    EXPECT_EQ(StallState().HawkLineCount, 2);
    EXPECT_EQ(StallState().HawkLines[4].size(), 20u);
    // Line 6 ends the message: line 1 stored before it stays, the count is not updated
    // (the same in both forms).
    Dispatch(189, std::string("\x1F\x01\x01", 3) + "x" + std::string("\x06\x01", 2) + "y");
    EXPECT_EQ(StallState().HawkLineCount, 2);
    EXPECT_EQ(StallState().HawkLines[0], "x");
    Dispatch(189, std::string("\x33\x02\x01", 3) + "z" + std::string("\x00\x01", 2) + "y");
    EXPECT_EQ(StallState().HawkLineCount, 2);
    EXPECT_EQ(StallState().HawkLines[1], "z");
    Dispatch(189, std::string("\x19\x03\x01", 3));
    EXPECT_EQ(Notes().back(), "设定第3句对话成功");
}

// The edge cases of lists, answers, terms and timers: a goods list whose last record is
// cut, a hawking-line answer without a known result, terms in days turned into whole
// seconds (the figures Python's datetime.timedelta gives), the first timer frozen and
// running again, and the own k stall's sign taken away.
TEST_F(StallTest, EdgeCasesOfListsTermsTimersAndSigns) {
    // 13 bytes: one 7-byte record; the last 6 bytes are too few for another.
    Dispatch(189, "\x15" + EcoLe(23001, 2) + EcoLe(0, 2) + EcoLe(4, 2) + std::string(1, '\0') + std::string(6, '\x01'));
    EXPECT_EQ(StallState().CountGoods(), 1);
    EXPECT_EQ(StallState().Goods[0].Count, 4);

    Dispatch(189, std::string("\x19\x02\x03", 3));
    EXPECT_EQ(Notes().back(), "设定第2句对话");

    const std::pair<double, int32_t> terms[] = {{1.5, 129600}, {0.99999, 86399}, {2.0, 172800}, {0.0, 0}};
    for (const auto& [days, seconds] : terms) {
        Dispatch(189, "\x36" + Double(days));
        EXPECT_EQ(StallTimersOfControlBar().First.Seconds, seconds) << days;
    }

    // Frozen (state 1), the first timer shows its stored seconds however long it lasts;
    // running again (state 2), it counts down from the moment that message came.
    SetTickNow(1000);
    Dispatch(189, "\x36" + Double(1.0));
    Dispatch(189, std::string("\x39\x01", 2));
    SetTickNow(1000 + 3600 * 1000);
    EXPECT_EQ(TStallState::FirstTermLeft(TickNow()), 86400);
    // A new term without item 23062 carried leaves the frozen timer frozen.
    Dispatch(189, "\x36" + Double(0.5));
    EXPECT_EQ(StallTimersOfControlBar().First.State, 1);
    EXPECT_EQ(TStallState::FirstTermLeft(TickNow() + 100000), 43200);
    Dispatch(189, std::string("\x39\x02", 2));
    SetTickNow(TickNow() + 10000);
    EXPECT_EQ(TStallState::FirstTermLeft(TickNow()), 43190);
    ClearTickNow();

    // Without the world's objects, the own k stall's removed sign still ends its standing.
    role_.CharacterId = 4321;
    StallState().OwnKStallStanding = 1;
    Dispatch(189, "\x2F" + EcoLe(4322, 4));
    EXPECT_EQ(StallState().OwnKStallStanding, 1);
    Dispatch(189, "\x2F" + EcoLe(4321, 4));
    EXPECT_EQ(StallState().OwnKStallStanding, 0);
}

TEST_F(StallTest, ThePriceKindLimitOfTheCommerceLevel) {
    const std::pair<int, int> rows[] = {{0, 0}, {1, 1}, {9, 1}, {10, 2}, {89, 9}, {90, 10}, {100, 10}, {101, 0}, {-1, 0}};
    for (const auto& [level, limit] : rows) EXPECT_EQ(StallPriceKindLimit(level), limit) << level;
}

TEST_F(StallTest, TheOwnStallTakesItemsByClassAndSendsExactBytes) {
    EXPECT_TRUE(StallTakesItem(58276));
    EXPECT_FALSE(StallTakesItem(58257));
    EXPECT_TRUE(StallTakesItem(23001));
    EXPECT_TRUE(StallTakesItem(23003));
    EXPECT_FALSE(StallTakesItem(23002));

    OpenOwnStallWindow(StallVariant::B);
    ASSERT_NE(OwnStallFormB(), nullptr);
    TStallInOutItemForm& form = *OwnStallFormB();
    form.PutOne(58257, 0, 1, 0);
    EXPECT_EQ(Notes().back(), "随身摊不能摆这种东西");
    form.PutOne(23001, 0, 4, 0);
    EXPECT_EQ(Notes().back(), "已使用过或已受损的物品不能放入随身摊");
    ClearSent();
    form.PutOne(23001, 3, 5, 0);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x14" + EcoLe(23001, 2) + EcoLe(3, 2) + "\x05" + EcoLe(1, 2)}));

    Dispatch(189, "\x15" + EcoLe(23001, 2) + EcoLe(3, 2) + EcoLe(1000, 2) + std::string(1, '\0'));
    ASSERT_EQ(form.Lines.size(), 1u);
    EXPECT_EQ(form.Lines[0].text, "货 X 1000");
    form.PutOne(23001, 3, 5, 0);
    EXPECT_EQ(Notes().back(), "再也放不下这样物品");
    ClearSent();
    form.TakeOne(0);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x15" + EcoLe(23001, 2) + EcoLe(3, 2) + EcoLe(1, 2)}));
    StallState().RemoveGoods(23001, 3, true, 1000);
    EXPECT_TRUE(form.Lines.empty());

    // The menu: nothing priced, so no setting up; k without a term refuses the menu.
    form.MenuAction(2);
    EXPECT_EQ(Notes().back(), "目前随身摊内无任何可供贩卖的物品");
    form.MenuAction(3);
    EXPECT_EQ(Notes().back(), "还没摆摊子");
    OpenOwnStallWindow(StallVariant::K);
    OwnStallFormK()->MenuAction(0);
    EXPECT_EQ(Notes().back(), "摊位期限已到期！");
}

class StallScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    bool IsCellBlocked(int32_t col, int32_t row) override {
        asked.emplace_back(col, row);
        return col == blockedCol && row == blockedRow;
    }
    int32_t blockedCol = -100, blockedRow = -100;
    std::vector<std::pair<int32_t, int32_t>> asked;
};

TEST_F(StallTest, TheFreeAreaTestOnTileAndSceneMaps) {
    StallScene scene;
    client_.Context().scene.Set(&scene);
    ByteString refusal;
    // Tile map: x 160 +- 140 gives sub-cells 1..18, y 160 to 300 rows 10..18.
    EXPECT_TRUE(StallAreaFree(StallVariant::B, 0, 1, 160, 160, refusal));
    EXPECT_EQ(scene.asked.front(), (std::pair<int32_t, int32_t>{1, 10}));
    EXPECT_EQ(scene.asked.back(), (std::pair<int32_t, int32_t>{18, 18}));
    scene.asked.clear();
    // Scene map, b: x 200 +- 125 gives cells 3..16, y 200 to 350 rows 10..17; k: 3..17, 10..17.
    EXPECT_TRUE(StallAreaFree(StallVariant::B, 1, 1, 200, 200, refusal));
    EXPECT_EQ(scene.asked.back(), (std::pair<int32_t, int32_t>{16, 17}));
    scene.asked.clear();
    EXPECT_TRUE(StallAreaFree(StallVariant::K, 1, 2465, 200, 200, refusal));
    EXPECT_EQ(scene.asked.back(), (std::pair<int32_t, int32_t>{17, 17}));
    scene.blockedCol = 17;
    scene.blockedRow = 17;
    EXPECT_FALSE(StallAreaFree(StallVariant::K, 1, 1, 200, 200, refusal));
    EXPECT_EQ(refusal, "这个地方太小了");
    EXPECT_FALSE(StallAreaFree(StallVariant::B, 1, 2465, 200, 200, refusal));
    EXPECT_EQ(refusal, "此地不宜摆摊");
    EXPECT_FALSE(StallAreaFree(StallVariant::B, 6, 1, 200, 200, refusal));
    EXPECT_EQ(refusal, "此地不宜摆摊");
    client_.Context().scene.Set(nullptr);
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// Stall signs stand on the map with their goods as the owner's ground items and leave
// with the stall.
TEST_F(StallTest, StallSignsAndTheirGoodsFollowTheStallMessages) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    Tqo_Man& seller = *men.GetMan(men.AddMan(4500));
    seller.PlaceAt(1000, 800, 4);
    auto goodsOf = [&](int32_t owner) {
        int32_t n = 0;
        for (int32_t i = 0; i < ground.Top(); ++i) n += ground.At(i) && ground.At(i)->OwnerKey == owner;
        return n;
    };
    const std::string units = std::string("\x02\x01", 2) + EcoLe(23001, 2) + "\x02" + EcoLe(23002, 2);

    // Second form: its own point, lines, the style's colour and the owner's name.
    Dispatch(189, "\x2E" + EcoLe(4500, 4) + EcoLe(2000, 4) + EcoLe(900, 4) + "\x02" + std::string(1, '\0') + units +
                      "\x02\x02hi\x02yo\x03" + "abc");
    ASSERT_NE(ItemNpcManager(), nullptr);
    const TMav_ItemNpc* sign = ItemNpcManager()->GetObject(ItemNpcManager()->FindObject(4500, item_npc_kind::kStallSign));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->X, 2000 - 140);
    EXPECT_EQ(sign->BannerLineCount, 2);
    EXPECT_EQ(sign->BannerLines[1], "yo");
    EXPECT_EQ(sign->BannerColour, 0x0540);
    EXPECT_EQ(sign->OwnerName, "abc");
    EXPECT_EQ(goodsOf(4500), 2);
    EXPECT_TRUE(seller.StatusFlags & kStallMarkBit);

    // A place past the 16-bit map range ends the message: no sign for it, and the sign
    // placed before stays.
    Dispatch(189, "\x2E" + EcoLe(4700, 4) + EcoLe(0x7FFFFFFF, 4) + EcoLe(900, 4) + "\x02" + std::string(1, '\0') +
                      units + std::string(1, '\0') + std::string(1, '\0'));
    EXPECT_EQ(ItemNpcManager()->FindObject(4700, item_npc_kind::kStallSign), -1);
    EXPECT_NE(ItemNpcManager()->FindObject(4500, item_npc_kind::kStallSign), -1);
    // A sign kind without a colour and a sixth hawking line end it as well.
    Dispatch(189, "\x2E" + EcoLe(4700, 4) + EcoLe(2000, 4) + EcoLe(900, 4) + "\x0B" + std::string(1, '\0') +
                      units + std::string(1, '\0') + std::string(1, '\0'));
    EXPECT_EQ(ItemNpcManager()->FindObject(4700, item_npc_kind::kStallSign), -1);
    Dispatch(189, "\x2E" + EcoLe(4700, 4) + EcoLe(2000, 4) + EcoLe(900, 4) + "\x02" + std::string(1, '\0') +
                      units + "\x06\x01a\x01b\x01c\x01d\x01e\x01f" + std::string(1, '\0'));
    EXPECT_EQ(ItemNpcManager()->FindObject(4700, item_npc_kind::kStallSign), -1);

    // One good sold off the ground, then the stall closes.
    Dispatch(189, "\x1E" + EcoLe(4500, 4) + "\x01");
    EXPECT_EQ(goodsOf(4500), 1);
    Dispatch(189, "\x2F" + EcoLe(4500, 4));
    EXPECT_EQ(ItemNpcManager()->FindObject(4500, item_npc_kind::kStallSign), -1);
    EXPECT_EQ(goodsOf(4500), 0);
    EXPECT_FALSE(seller.StatusFlags & kStallMarkBit);

    // First form: at the visible owner; an owner out of view gets no sign.
    Dispatch(189, "\x1A" + EcoLe(4500, 4) + "\x05" + std::string(1, '\0') + units + std::string(1, '\0'));
    Dispatch(189, "\x1A" + EcoLe(4600, 4) + "\x05" + std::string(1, '\0') + units + std::string(1, '\0'));
    sign = ItemNpcManager()->GetObject(ItemNpcManager()->FindObject(4500, item_npc_kind::kStallSign));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->X, 1000 - 140);
    EXPECT_EQ(sign->Y, 800 - 10);
    EXPECT_EQ(ItemNpcManager()->FindObject(4600, item_npc_kind::kStallSign), -1);
    EXPECT_EQ(goodsOf(4600), 0);
    FreeItemNpcManager();
}

// Without the world-object manager a first-form removal does nothing; the second form's
// still ends the own stall's standing.
TEST_F(StallTest, RemovingTheOwnStallWithoutTheObjectManagerEndsOnlyTheSecondFormsStanding) {
    FreeItemNpcManager();
    Dispatch(189, "\x38");  // the own second-form stall stands
    ASSERT_EQ(StallState().OwnKStallStanding, 1);
    Dispatch(189, "\x1B" + EcoLe(5000, 4));
    EXPECT_EQ(StallState().OwnKStallStanding, 1);
    Dispatch(189, "\x2F" + EcoLe(5000, 4));
    EXPECT_EQ(StallState().OwnKStallStanding, 0);
    EXPECT_EQ(ItemNpcManager(), nullptr);
}

// The first form's signs leave the stall's point, colour and hawking lines with a visible
// owner; an owner out of view is skipped whole, and a style without a colour or a sixth line
// ends the message after the sign is placed.
TEST_F(StallTest, FirstFormSignsGiveTheOwnerItsHawkingFields) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    Tqo_Man& seller = *men.GetMan(men.AddMan(4500));
    seller.PlaceAt(1000, 800, 4);
    Tqo_Man& other = *men.GetMan(men.AddMan(4700));
    other.PlaceAt(300, 400, 4);
    const std::string units = std::string("\x01\x01", 2) + EcoLe(23001, 2);
    auto record = [&](int32_t owner, uint8_t style, const std::vector<std::string>& lines) {
        std::string r = EcoLe(owner, 4) + std::string(1, char(style)) + std::string(1, '\0') + units +
                        std::string(1, char(lines.size()));
        for (const std::string& l : lines) r += std::string(1, char(l.size())) + l;
        return r;
    };
    const auto signOf = [](int32_t owner) { return ItemNpcManager()->FindObject(owner, item_npc_kind::kStallSign); };

    Dispatch(189, "\x1A" + record(4600, 4, {"gone"}) + record(4500, 3, {"hi", std::string(25, 'c')}));
    EXPECT_EQ(seller.HawkX, 1000);
    EXPECT_EQ(seller.HawkY, 800);
    EXPECT_EQ(seller.HawkColour, 0x001F);
    EXPECT_EQ(seller.HawkCount, 2);
    EXPECT_EQ(seller.HawkTexts[0], "hi");
    EXPECT_EQ(seller.HawkTexts[1], std::string(20, 'c'));

    // No lines: the count becomes 0 and the old lines are not cleared.
    seller.PlaceAt(1100, 900, 4);
    Dispatch(189, "\x1A" + record(4500, 2, {}));
    EXPECT_EQ(seller.HawkX, 1100);
    EXPECT_EQ(seller.HawkColour, 0x0540);
    EXPECT_EQ(seller.HawkCount, 0);
    EXPECT_EQ(seller.HawkTexts[0], "hi");

    // New lines clear all five before they are written.
    Dispatch(189, "\x1A" + record(4500, 10, {"yo"}));
    EXPECT_EQ(seller.HawkCount, 1);
    EXPECT_EQ(seller.HawkTexts[0], "yo");
    EXPECT_EQ(seller.HawkTexts[1], "");
    EXPECT_EQ(seller.HawkColour, 0xA800);

    struct Bad {
        uint8_t style;
        size_t lines;
    };
    for (const Bad& bad : {Bad{11, 1}, Bad{0, 1}, Bad{1, 6}}) {
        FreeItemNpcManager();
        Dispatch(189, "\x1A" + record(4500, bad.style, std::vector<std::string>(bad.lines, "zz")) +
                          record(4700, 1, {"next"}));
        ASSERT_NE(ItemNpcManager(), nullptr) << int(bad.style);
        EXPECT_NE(signOf(4500), -1) << int(bad.style);
        EXPECT_EQ(signOf(4700), -1) << int(bad.style);
        EXPECT_EQ(seller.HawkCount, 1) << int(bad.style);
        EXPECT_EQ(seller.HawkTexts[0], "yo") << int(bad.style);
        EXPECT_EQ(other.HawkCount, 0) << int(bad.style);
    }
    FreeItemNpcManager();
}

// Setting up a stall is refused within another stall sign's ground ("这个地方太小了"); once
// that stall has closed the same place takes the stall.
TEST_F(StallTest, ASignsGroundRefusesANewStallUntilThatStallCloses) {
    StallScene scene;
    client_.Context().scene.Set(&scene);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    men.GetMan(men.AddMan(5000))->PlaceAt(1000, 800, 4);
    men.OwnAvatarId = 5000;
    // A sign set up at the same point: its ground (875..1125, 800..930) meets the new one's.
    Dispatch(189, "\x2E" + EcoLe(4500, 4) + EcoLe(1000, 4) + EcoLe(800, 4) + "\x02" + std::string(1, '\0') +
                      std::string(3, '\0'));
    OpenOwnStallWindow(StallVariant::B);
    ASSERT_NE(OwnStallFormB(), nullptr);
    TStallGoods priced;
    priced.ItemId = 23001;
    priced.Count = 1;
    priced.Money = 10;
    StallState().AddGoods(priced);
    ClearSent();
    OwnStallFormB()->MenuAction(2);
    ASSERT_FALSE(Notes().empty());
    EXPECT_EQ(Notes().back(), "这个地方太小了");
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(OwnStallFormB(), nullptr) << "the window stays";
    Dispatch(189, "\x2F" + EcoLe(4500, 4));
    OwnStallFormB()->MenuAction(2);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\xA0\x18", 2)}));
    FreeItemNpcManager();
    client_.Context().scene.Set(nullptr);
}


}  // namespace
}  // namespace qc::test
