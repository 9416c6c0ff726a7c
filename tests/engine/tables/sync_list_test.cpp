#include <gtest/gtest.h>

#include "engine/tables/sync_list.h"
#include "base/globals.h"
#include "base/net_message.h"

namespace qc {
namespace {

ByteString W(uint16_t v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
ByteString S(const ByteString& s) { return W(static_cast<uint16_t>(s.size())) + s; }

class SyncListTest : public ::testing::Test {
protected:
    SyncListTest() : prizes_(PrizeList(), {}), catalogue_(Catalogue(), {}) {}
    ScopedGlobal<std::vector<PrizeRd>> prizes_;
    ScopedGlobal<std::vector<TLix_Bracket>> catalogue_;
    TRole_SyncInfo sync_;
};

TEST_F(SyncListTest, PrizeList) {
    sync_.ResetMarks();
    sync_.ReadPrizeList("");
    EXPECT_EQ(sync_.PrizeListReady, 0);
    sync_.ReadPrizeList(W(2) + W(501) + W(30) + W(502) + W(40));
    EXPECT_EQ(sync_.PrizeListReady, 1);
    ASSERT_EQ(PrizeListCount(), 2);
    EXPECT_EQ(PrizeList()[1].PrizeItemId, 502);
    EXPECT_EQ(PrizeList()[1].PrizePoints, 40);
    sync_.ReadPrizeList(W(0));
    EXPECT_EQ(PrizeListCount(), 0);
    // After a new own character the marks are clear but the list stays.
    sync_.ReadPrizeList(W(1) + W(7) + W(8));
    TRole_SyncInfo next;
    next.ResetMarks();
    EXPECT_EQ(next.PrizeListReady, 0);
    EXPECT_EQ(PrizeListCount(), 1);
}

TEST_F(SyncListTest, CatalogueCutsNamesAndToleratesShortMessages) {
    const ByteString longName(40, 'n');
    sync_.ReadCatalogue(ByteString(1, '\x02') + S(longName) + W(1) + S("series") + W(2) + W(11) + W(100) + W(12));
    EXPECT_EQ(sync_.CatalogueReady, 1);
    // The second tab is not in the message at all: no empty tab is made for it.
    ASSERT_EQ(Catalogue().size(), 1u);
    EXPECT_EQ(Catalogue()[0].BracketName, ByteString(30, 'n'));
    ASSERT_EQ(Catalogue()[0].SeriesList.size(), 1u);
    const auto& goods = Catalogue()[0].SeriesList[0].GoodsList;
    ASSERT_EQ(goods.size(), 1u);  // the second goods is not in the message at all
    EXPECT_EQ(goods[0].GoodsItemId, 11);
    EXPECT_EQ(goods[0].GoodsPrice, 100);
}

TEST_F(SyncListTest, CatalogueKeeps255GoodsAndSeriesAndStaysInStepAfterThem) {
    // One tab: a series of 300 goods (ids 1..300), then a series of one goods (id 9000).
    ByteString m = ByteString(1, '\x02') + S("tab") + W(2) + S("big") + W(300);
    for (int i = 1; i <= 300; ++i) m += W(static_cast<uint16_t>(i)) + W(1);
    m += S("small") + W(1) + W(9000) + W(7);
    // A second tab of 256 empty series, then its end.
    m += S("many") + W(256);
    for (int i = 0; i < 256; ++i) m += S("") + W(0);
    sync_.ReadCatalogue(m);
    ASSERT_EQ(Catalogue().size(), 2u);
    ASSERT_EQ(Catalogue()[0].SeriesList.size(), 2u);
    const auto& big = Catalogue()[0].SeriesList[0].GoodsList;
    ASSERT_EQ(big.size(), 255u);
    EXPECT_EQ(big.back().GoodsItemId, 255);
    const auto& small = Catalogue()[0].SeriesList[1];
    EXPECT_EQ(small.SeriesName, "small");
    ASSERT_EQ(small.GoodsList.size(), 1u);
    EXPECT_EQ(small.GoodsList[0].GoodsItemId, 9000);
    EXPECT_EQ(small.GoodsList[0].GoodsPrice, 7);
    EXPECT_EQ(Catalogue()[1].BracketName, "many");
    EXPECT_EQ(Catalogue()[1].SeriesList.size(), 255u);
}

TEST_F(SyncListTest, HostileCountsAreBoundedByTheMessage) {
    // 255 tabs each announcing 65,535 series of 65,535 goods would ask for terabytes.
    ByteString m(1, '\xFF');
    for (int i = 0; i < 255; ++i) m += S("") + W(65535) + S("") + W(65535);
    sync_.ReadCatalogue(m);
    std::size_t series = 0, goods = 0;
    for (const auto& tab : Catalogue()) {
        series += tab.SeriesList.size();
        for (const auto& s : tab.SeriesList) goods += s.GoodsList.size();
    }
    EXPECT_LE(series * 4 + goods * 4, m.size() * 2);
}

TEST_F(SyncListTest, Requests) {
    ByteString m;
    TRole_SyncInfo::BuildPrizeListRequest(m);
    EXPECT_EQ(m, ByteString("\xC1\x06\x01"));
    TRole_SyncInfo::BuildCatalogueRequest(m);
    EXPECT_EQ(m, ByteString("\xC1\x06\x02"));
}

}  // namespace
}  // namespace qc
