// The goods table of the portable stall: merging counts up to the cap, freeing and
// reusing places, goods told apart by variant, and free places skipped by the lookup.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/economy/stall_ctrl.h"
#include "features/economy_fixture.h"

namespace qc::test {
namespace {

class StallGoodsTest : public EconomyTest {
protected:
    StallGoodsTest() { StallState() = TStallState{}; }
    ~StallGoodsTest() override { StallState() = TStallState{}; }
    int32_t NotesSaying(const char* text) {
        return static_cast<int32_t>(std::count(Notes().begin(), Notes().end(), ByteString(text)));
    }
};

TEST_F(StallGoodsTest, CountsMergeUpToAThousandWithOneNote) {
    TStallState& s = StallState();
    s.AddGoods(TStallGoods{23001, 0, 5, 600});
    s.AddGoods(TStallGoods{23001, 0, 5, 500});
    EXPECT_EQ(s.Goods[0].Count, 1000);
    EXPECT_EQ(s.CountGoods(), 1);
    EXPECT_EQ(NotesSaying("再也放不下这样物品"), 1);
}

TEST_F(StallGoodsTest, TakingTheWholeCountFreesThePlaceForOtherGoods) {
    TStallState& s = StallState();
    s.AddGoods(TStallGoods{23001, 0, 5, 7, 23002, 2, 90});
    s.RemoveGoods(23001, 0, false, 7);
    EXPECT_EQ(s.Goods[0].ItemId, 0);
    EXPECT_EQ(s.CountGoods(), 0);
    EXPECT_EQ(s.IndexOfGoods(23001, 0), -1);
    s.AddGoods(TStallGoods{23003, 4, 1, 3});
    EXPECT_EQ(s.IndexOfGoods(23003, 4), 0);
    EXPECT_EQ(s.Goods[0].Count, 3);
    EXPECT_EQ(s.CountPricedGoods(), 0);  // the old price went with the old goods
}

TEST_F(StallGoodsTest, AnotherVariantTakesAPlaceOfItsOwnAndFreePlacesAreSkipped) {
    TStallState& s = StallState();
    s.AddGoods(TStallGoods{23001, 1, 5, 2});
    s.AddGoods(TStallGoods{23001, 2, 5, 2});
    EXPECT_EQ(s.IndexOfGoods(23001, 1), 0);
    EXPECT_EQ(s.IndexOfGoods(23001, 2), 1);
    EXPECT_EQ(s.CountGoods(), 2);
    // A free place keeps its old variant; the lookup of item 0 still finds nothing.
    s.Goods[5].Variant = 9;
    EXPECT_EQ(s.IndexOfGoods(0, 9), -1);
    EXPECT_EQ(s.IndexOfGoods(0, 0), -1);
    s.SetGoodsPrice(TStallGoods{23001, 3, 0, 0, 0, 0, 10});
    EXPECT_EQ(NotesSaying("随身摊内无此样物品"), 1);
    EXPECT_EQ(s.CountPricedGoods(), 0);
}

}  // namespace
}  // namespace qc::test
