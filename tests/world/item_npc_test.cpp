// The world-object table and its stall signs: slots, sign placement, goods on the
// ground, the stall mark, the rotating advertisement lines and the keep-out areas.
#include "world/mav_itemnpc.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "world/ground_items.h"
#include "world_fixture.h"

namespace qc {
namespace {

class ItemNpcTest : public test::WorldTest {
protected:
    // Goods records (place byte, item id) numbered 1..n.
    static std::vector<StallGoodsUnit> Goods(int n) {
        std::vector<StallGoodsUnit> goods;
        for (int i = 1; i <= n; ++i) goods.push_back({static_cast<uint8_t>(i), static_cast<uint16_t>(29500 + i)});
        return goods;
    }
    int32_t OwnedBy(int32_t owner) const {
        int32_t n = 0;
        for (int32_t i = 0; i < ground.Top(); ++i) n += ground.At(i) && ground.At(i)->OwnerKey == owner;
        return n;
    }
    TMav_ItemNpcManager table;
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
};

TEST_F(ItemNpcTest, SlotsFillHolesTopShrinksAndAFullTableAddsNothing) {
    EXPECT_EQ(table.AddObject(7, item_npc_kind::kStallSign, 500, 500, 1, 0), 0);
    EXPECT_EQ(table.AddObject(8, item_npc_kind::kStallSign, 900, 500, 1, 0), 1);
    table.RemoveObject(7, item_npc_kind::kStallSign);
    EXPECT_EQ(table.Top(), 2);
    table.RemoveObject(7, item_npc_kind::kCampfire);  // not there: nothing changes
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.AddObject(9, item_npc_kind::kStallSign, 0, 0, 1, 0), 0);
    table.RemoveObject(8, item_npc_kind::kStallSign);
    table.RemoveObject(9, item_npc_kind::kStallSign);
    EXPECT_EQ(table.Top(), 0);
    EXPECT_EQ(table.GetObject(-1), nullptr);
    EXPECT_EQ(table.GetObject(TMav_ItemNpcManager::kSlots), nullptr);

    for (int32_t i = 0; i < TMav_ItemNpcManager::kSlots; ++i) table.AddObject(i, item_npc_kind::kCampfire, 0, 0, 255, 0);
    EXPECT_EQ(table.AddObject(-5, item_npc_kind::kCampfire, 0, 0, 255, 0), -1);
    EXPECT_EQ(table.Count(), TMav_ItemNpcManager::kSlots);
}

TEST_F(ItemNpcTest, SignsStandByStyleWithTheirGoodsAndMark) {
    Tqo_Man& owner = MakeMan(41, 1, 1000, 800);
    // Style 10 with 12 goods: the first ten only, at the row-6 places.
    table.OpenStallSign(41, 1000, Goods(12), 0, 10, 800);
    const TMav_ItemNpc* sign = table.GetObject(table.FindObject(41, item_npc_kind::kStallSign));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->X, 860);  // picture at (x - 140, y - 10)
    EXPECT_EQ(sign->Y, 790);
    EXPECT_EQ(sign->AnchorY, 790);
    EXPECT_EQ(sign->SecondX, 860 + 168);
    EXPECT_EQ(sign->SecondY, 790 - 57);
    EXPECT_EQ(OwnedBy(41), 10);
    const Tqo_GroundItem* first = ground.At(ground.FindOwned(41, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->X, 1000 + 140 + 89 - 255);
    EXPECT_EQ(first->Y, 800 + 130 + 0 - 105);
    EXPECT_EQ(first->State, 21);
    EXPECT_EQ(ground.FindOwned(41, 11), -1);
    EXPECT_TRUE(owner.StatusFlags & kStallMarkBit);
    EXPECT_EQ(owner.Motion, 4);

    // Style 7: the roof at the picture point plus (151, -46); a style without a goods
    // row shows no goods.
    table.OpenStallSign(42, 2000, Goods(3), 0, 7, 800);
    const TMav_ItemNpc* seven = table.GetObject(table.FindObject(42, item_npc_kind::kStallSign));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->SecondX - seven->X, 151);
    EXPECT_EQ(seven->SecondY - seven->Y, -46);
    table.OpenStallSign(43, 3000, Goods(3), 0, 11, 800);
    EXPECT_EQ(OwnedBy(43), 0);

    // Closing removes the sign, its goods and the mark; an owner out of view is no matter.
    table.RemoveStallSign(41);
    table.RemoveStallSign(42);
    EXPECT_EQ(table.FindObject(41, item_npc_kind::kStallSign), -1);
    EXPECT_EQ(OwnedBy(41), 0);
    EXPECT_FALSE(owner.StatusFlags & kStallMarkBit);
    EXPECT_EQ(table.FindObject(42, item_npc_kind::kStallSign), -1);
}

TEST_F(ItemNpcTest, SecondFormTakesTheStagedLinesAndRotatesThemEveryThreeSeconds) {
    table.Staged.Lines = {"one", "", "three", "", ""};
    table.Staged.LineCount = 3;
    table.Staged.Colour = TMav_ItemNpcManager::StallColour(2);
    table.Staged.OwnerName = "abc";
    table.OpenStallSign2(50, 1000, {}, 0, 2, 800);
    TMav_ItemNpc* sign = table.GetObject(table.FindObject(50, item_npc_kind::kStallSign));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->BannerColour, 0x0540);
    EXPECT_EQ(sign->OwnerName, "abc");
    EXPECT_TRUE(sign->BannerLines[3].empty());
    // Lines 1 and 3 filled: 1, 3, 1, switching only after more than 3,000 ms.
    sign->BannerCurrent = 0;
    sign->BannerSwitchTime = 10000;
    EXPECT_EQ(sign->StepBanner(13000), 0);
    EXPECT_EQ(sign->StepBanner(13001), 2);
    EXPECT_EQ(sign->StepBanner(16002), 0);
    EXPECT_EQ(sign->StepBanner(19003), 2);

    TMav_ItemNpc bare(item_npc_kind::kStallSign);
    EXPECT_EQ(bare.StepBanner(99999), -1);
}

TEST_F(ItemNpcTest, KeepOutAreasOfSignsAndCastles) {
    table.AddObject(1, item_npc_kind::kStallSign, 1140, 1070, 1, 0);  // sign picture at (1000, 1000)
    // The sign's rectangle (1015, 1010)-(1265, 1140) against (px - 125, py)-(px + 125, py + 150).
    EXPECT_TRUE(table.IsAreaTaken(1000, 1000));
    EXPECT_TRUE(table.IsAreaTaken(1389, 861));
    EXPECT_FALSE(table.IsAreaTaken(1390, 1000));
    EXPECT_FALSE(table.IsAreaTaken(890, 1000));
    EXPECT_FALSE(table.IsAreaTaken(1100, 860));
    EXPECT_FALSE(table.IsAreaTaken(1100, 1140));
    table.AddObject(2, item_npc_kind::kSandCastle, 5000, 5000, 1, 0);
    const TMav_ItemNpc* castle = table.GetObject(table.FindObject(2, item_npc_kind::kSandCastle));
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->X, 5000 - 40);
    EXPECT_TRUE(table.IsAreaTaken(castle->X + 65 - 100, castle->Y + 65 - 100));
    EXPECT_FALSE(table.IsAreaTaken(castle->X + 65 + 100, castle->Y + 65));
}

}  // namespace
}  // namespace qc
