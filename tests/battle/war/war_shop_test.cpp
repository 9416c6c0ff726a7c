// The war shop: the goods file of each map, every listed good in spite of gaps, a short
// file refused with the table kept, the gold and free-slot checks of a purchase, the
// zone notes, and a sale of an item whose count 200 is listed as 199.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "battle/war/war_fixture.h"
#include "battle/war/war_module.h"
#include "battle/war/war_shop.h"
#include "core/war_screen_link.h"
#include "ui/mav_grid.h"

namespace qc::test {
namespace {

// A goods table: (record, item id, shown byte, price).
std::string GoodsFile(std::initializer_list<std::tuple<int, int, int, int>> goods, size_t size = kWarGoodsFileSize) {
    std::string bytes(size, '\0');
    // Records that are not named stay zero, which is how a test makes a gap in the table. A named
    // record must lie inside the given size.
    for (const auto& [rec, id, shown, price] : goods) {
        // The first 8 bytes of a 96-byte record: 16-bit item id, a zero byte, the shown byte and
        // the 32-bit price.
        const std::string r = W16(id) + W8(0) + W8(shown) + W32(price);
        bytes.replace(static_cast<size_t>(rec) * 96, r.size(), r);
    }
    return bytes;
}

// Fixture with the own hero in roster slot 1 and the war form shown before a shop opens.
class WarShop : public WarFixture {
protected:
    WarShop() {
        Players({{kOwnId, 3}});
        ShowWarkindForm();
    }
    // Frees a shop the test left open. After a test that closed or deleted it, this relies on
    // DotaStore() returning null, since deleting null does nothing.
    ~WarShop() override { delete DotaStore(); }
    std::vector<uint16_t> GoodsListed() {
        std::vector<uint16_t> ids;
        // A zero code marks an empty place in the grid. The rest keep their grid order.
        for (const TGridEntry& e : DotaStore()->GoodsGrid->TabEntries.at(0))
            if (e.Code) ids.push_back(e.Code);
        return ids;
    }
};

TEST_F(WarShop, GoodsFileOfTheMapAndEveryRecordListed) {
    const struct {
        int32_t map, kind;
        const char* file;
    } rows[] = {{17050, 3, "dat\\dthing2.tbl"}, {17128, 3, "dat\\dthing4.tbl"}, {17320, 0, "dat\\dthing3.tbl"},
                {17339, 0, "dat\\dthing5.tbl"}, {17341, 0, "dat\\dthing6.tbl"}, {17001, 3, "dat\\dthing.tbl"}};
    for (const auto& r : rows) EXPECT_EQ(WarGoodsFileName(r.map, r.kind), r.file) << r.map;

    // Record 2 is left empty, so a listing that stopped at the first zero id would miss 32204.
    WriteData("dthing.tbl", GoodsFile({{0, 32201, 1, 10}, {1, 32202, 2, 20}, {3, 32204, 4, 40}}));
    OpenDotaStore(0);
    ASSERT_NE(DotaStore(), nullptr);
    EXPECT_EQ(GoodsListed(), (std::vector<uint16_t>{32201, 32202, 32204})) << "the record after the gap is listed";

    // The file is one byte short. Its only good stands in record 0, so record 3 would lose 32204
    // if any of the table were replaced before the size check.
    WriteData("dthing.tbl", GoodsFile({{0, 40000, 1, 10}}, kWarGoodsFileSize - 1));
    EXPECT_THROW(LoadWarGoods("dat\\dthing.tbl"), ReadError);
    EXPECT_EQ(WarStoreGoods()[3].ItemId, 32204) << "a short file leaves the table whole";
}

TEST_F(WarShop, PurchaseChecksGoldAndAFreeSlot) {
    // Gold 99 is one short of the first price. The second good, priced -1, is sold even to a hero
    // with no gold.
    WriteData("dthing.tbl", GoodsFile({{0, 32201, 0, 100}, {1, 32202, 0, -1}}));
    OpenDotaStore(0);
    TUvo_DotaStore& shop = *DotaStore();
    WarPlayer& own = WarPlayerAt(1);
    own.Gold = 99;
    sent_.Drain();
    shop.BuyItem(32201);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"玩家身上无足够金额！"});
    own.Gold = 0;
    shop.BuyItem(32202);
    // The item id closes the message with its low byte first: 32202 is 0x7DCA, sent as CA 7D.
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x03\xCA\x7D", 4)});
    for (size_t j = 1; j <= 6; ++j) own.Items[j].ItemId = 100;
    shop.BuyItem(32202);
    EXPECT_TRUE(sent_.Drain().empty()) << "six slots used";

    // The shop keeps a current zone, and the sell tab switches it. Buying is then refused with a
    // note.
    shop.SellTabClick();
    shop.BuyItem(32202);
    EXPECT_EQ(notes_.notes.back(), "次区只许「买」！");
}

TEST_F(WarShop, SaleOfACount200Item) {
    WarPlayer& own = WarPlayerAt(1);
    own.Items[2] = WarItemEntry{32210, 200};
    WriteData("dthing.tbl", GoodsFile({{0, 32201, 0, 1}}));
    OpenDotaStore(0);
    TUvo_DotaStore& shop = *DotaStore();
    sent_.Drain();
    // The shop opens in the buying zone, so this sale is refused and only the note appears.
    shop.SellItem(32210, 199);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"次区只许「卖」！"});
    shop.SellTabClick();
    const TGridEntry& listed = shop.SellGrid->TabEntries.at(0).at(0);
    EXPECT_EQ(listed.Code, 32210);
    EXPECT_EQ(listed.Flags, 199);
    // The sale is asked for with the listed count 199, while the slot holds 200. The match must
    // allow for that, or slot 2, the third byte sent, would not be found.
    shop.SellItem(listed.Code, listed.Flags);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x0D\x02\xD2\x7D", 5)});
}

TEST_F(WarShop, TheSellGridFollowsTheOwnItemSlots) {
    constexpr int32_t kMate = 5001;
    Players({{kOwnId, 3}, {kMate, 4}});
    WarPlayer& own = WarPlayerAt(1);
    own.Items[1] = WarItemEntry{32210, 200};
    own.Items[3] = WarItemEntry{32211, 2};
    WriteData("dthing.tbl", GoodsFile({{0, 32201, 0, 1}}));
    OpenDotaStore(0);
    TUvo_DotaStore& shop = *DotaStore();
    shop.SellTabClick();
    // Reads the grid anew at each call, so every check sees the effect of the message just before
    // it.
    auto listed = [&] {
        std::vector<std::pair<int, int>> v;
        for (const TGridEntry& e : shop.SellGrid->TabEntries.at(0))
            if (e.Code) v.emplace_back(e.Code, e.Flags);
        return v;
    };
    ASSERT_EQ(listed(), (std::vector<std::pair<int, int>>{{32210, 199}, {32211, 2}}));

    // Message 26 carries the player id, item slot, 16-bit item id and count. Item id 0 empties the
    // slot.
    War(26, W32(kOwnId) + W8(1) + W16(0) + W8(0));  // the count-200 item leaves slot 1
    EXPECT_EQ(listed(), (std::vector<std::pair<int, int>>{{32211, 2}}));
    // The item goes into slot 5 but is listed first, in the place 32210 left. Grid order is
    // therefore not slot order, and a sale must look the slot up.
    War(26, W32(kOwnId) + W8(5) + W16(32212) + W8(200));
    EXPECT_EQ(listed(), (std::vector<std::pair<int, int>>{{32212, 199}, {32211, 2}})) << "into the first free place";
    // The mate's slot is filled and then emptied, so both the adding and the removing path must
    // ignore other heroes.
    War(26, W32(kMate) + W8(2) + W16(32213) + W8(1));
    War(26, W32(kMate) + W8(2) + W16(0) + W8(0));
    EXPECT_EQ(listed(), (std::vector<std::pair<int, int>>{{32212, 199}, {32211, 2}})) << "another hero's items";

    sent_.Drain();
    shop.SellItem(32212, 199);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\xD1\x0D\x05\xD4\x7D", 5)})
        << "an item listed by the message sells from its slot";
    delete DotaStore();
    // The slot update must work with no shop open, so the grid may be touched only while one
    // exists.
    War(26, W32(kOwnId) + W8(3) + W16(0) + W8(0));
    EXPECT_EQ(own.Items[3].ItemId, 0) << "without a shop only the slot changes";
}

TEST_F(WarShop, ClosingFreesTheShopAndDropsTheFieldCommandOffTheTeamMaps) {
    WarBattle();
    // Mode 3 is the field command. It is set before each opening, so the mode after closing shows
    // whether the shop dropped it.
    WarkindForm()->CursorMode = 3;
    OpenDotaStore(0);
    DotaStore()->CloseStore();
    EXPECT_EQ(DotaStore(), nullptr);
    EXPECT_EQ(WarkindForm()->CursorMode, 0);
    own_.map = 17050;
    WarkindForm()->CursorMode = 3;
    OpenDotaStore(0);
    DotaStore()->CloseStore();
    EXPECT_EQ(WarkindForm()->CursorMode, 3) << "maps 17011..17090 keep the command";
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

class WarScreenLinkTest : public WarFixture {
protected:
    // The links are global state: they are installed for each test and taken out again by the
    // destructor, so no later test runs with them.
    WarScreenLinkTest() { InstallWarScreenLinks(); }
    ~WarScreenLinkTest() override { WarScreen().Set(nullptr); }
};

TEST_F(WarScreenLinkTest, MapChangesMakeAndFreeTheScreenAndEscapeTogglesItInAWar) {
    WarScreen().Get().ShowWarScreen();
    ASSERT_NE(WarkindForm(), nullptr);
    EXPECT_TRUE(WarkindForm()->Visible);
    WarBattle();
    // Toggling only hides the form. It stays allocated, and the second call shows it again.
    WarScreen().Get().ToggleHud();
    EXPECT_FALSE(WarkindForm()->Visible);
    WarScreen().Get().ToggleHud();
    EXPECT_TRUE(WarkindForm()->Visible);

    Players({{kOwnId, 3}});
    // Leaving goes further than hiding: the form is freed and the roster emptied, which is why a
    // player is entered first.
    WarScreen().Get().LeaveWarScreen();
    EXPECT_EQ(WarkindForm(), nullptr);
    EXPECT_EQ(WarPlayerAt(1).PlayerId, 0) << "the roster is cleared";
}

}  // namespace
}  // namespace qc::test
