// The item mall: page table, opening, tabs and pages, the cart rules in their order, the
// purchase message with and without the coupon, the bulletin file, the drawn window and
// the two server messages that reach it.
#include <gtest/gtest.h>

#include <filesystem>

#include "games/lix_store.h"
#include "games/mall_handlers.h"
#include "mall_fixture.h"
#include "net/msg_registry.h"
#include "platform/files.h"

namespace qc::test {
namespace {

ByteString MallLe16(uint16_t v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
ByteString MallPair(uint16_t id, uint16_t n) { return MallLe16(id) + MallLe16(n); }
const ByteString kOpenRequest{'\x31', '\x77'};

class LixStoreTest : public MallTestBase {
protected:
    void SetUp() override {
        MallTestBase::SetUp();
        Item(30001, "goodsA", 2);
        Item(30002, "goodsB", 3);
        for (uint16_t id = 30003; id <= 30012; ++id) Item(id, "g", 1);
    }
    // Two brackets: the first with series "s1" (ids 30001..30002, price 10) and "s2"
    // (ids 30003..30012, 10 goods), the second with one series of 11 goods.
    void TwoBrackets() {
        TLix_Bracket a;
        a.BracketName = "A";
        a.SeriesList = {Series("s1", 30001, 2, 10), Series("s2", 30003, 10, 1)};
        TLix_Bracket b;
        b.BracketName = "B";
        b.SeriesList = {Series("big", 30001, 11, 1)};
        Catalogue() = {a, b};
    }
    // Opens bracket `tab`, series `k`, and asks `n` units of goods place `j`.
    void Ask(TLix_store& w, int j, int n) {
        w.AskCount(j);
        Type(std::to_string(n));
        Enter();
        // The prompt's pressed look ends before the next question.
        clock_.AdvanceMs(300);
        screen_.Frame();
        EndTick();
    }
};

TEST_F(LixStoreTest, PageTableCountsPagesFromTheCatalogueAndTheBulletin) {
    TwoBrackets();
    TLix_Bracket c;
    for (int i = 0; i < 5; ++i) c.SeriesList.push_back(Series("x", 30001, 1, 1));
    Catalogue().push_back(c);
    TLix_store& w = OpenMall();
    ASSERT_EQ(w.Pages.size(), 4u);
    EXPECT_EQ(w.CatalogueLoaded, 1);
    EXPECT_EQ(w.Pages[1].SeriesCount, 2);
    EXPECT_EQ(w.Pages[1].SeriesPages, 0);
    EXPECT_EQ(w.Pages[1].Items[2].Count, 10);
    EXPECT_EQ(w.Pages[1].Items[2].Pages, 0);  // 10 goods: one page
    EXPECT_EQ(w.Pages[2].Items[1].Pages, 1);  // 11 goods: two pages
    EXPECT_EQ(w.Pages[3].SeriesPages, 1);     // 5 series: two series pages
    EXPECT_EQ(w.Pages[0].Items[1].Pages, 0);  // no bulletin file
    // The page counter: 1/1 for ten goods, 1/2 for eleven.
    w.SelectTab(1);
    w.SelectSeries(2);
    EXPECT_EQ(w.CurrentGoodsPages() + 1, 1);
    w.SelectTab(2);
    EXPECT_EQ(w.CurrentGoodsPages() + 1, 2);
    w.GoodsPage(2);
    EXPECT_EQ(w.GoodsPageNo, 1);
    EXPECT_EQ(w.ItemPictures[23]->Picture, 30011);
    EXPECT_TRUE(w.ItemPictures[24]->Empty);
    EXPECT_FALSE(w.ItemPictures[24]->Visible);
    w.GoodsPage(2);  // not past the last page
    EXPECT_EQ(w.GoodsPageNo, 1);
    // The series arrows of a tab with 5 series: back hidden on page 0, forward hidden on
    // the last.
    w.SelectTab(3);
    EXPECT_FALSE(w.SeriesArrows[0]->Visible);
    EXPECT_TRUE(w.SeriesArrows[1]->Visible);
    w.SeriesPage(2);
    EXPECT_TRUE(w.SeriesArrows[0]->Visible);
    EXPECT_FALSE(w.SeriesArrows[1]->Visible);
    EXPECT_EQ(w.CurrentSeries, 5);
    EXPECT_TRUE(w.SeriesButtons[0]->Visible);
    EXPECT_FALSE(w.SeriesButtons[1]->Visible);
    // A tab without a bracket: the previous tab stays.
    w.SelectTab(4);
    EXPECT_EQ(w.CurrentTab, 3);
    EXPECT_TRUE(w.Tabs[3]->Selected);
    EXPECT_FALSE(w.Tabs[4]->Selected);
}

TEST_F(LixStoreTest, OpeningQueues49_119AndResetsToTheBulletinTabWithAnEmptyCart) {
    TwoBrackets();
    role_.GamePoints = 1000;
    TLix_store& w = OpenMall();
    EXPECT_EQ(sent, (std::vector<ByteString>{kOpenRequest}));
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(H().ModalWindow, &w);
    EXPECT_EQ(w.CurrentTab, 0);
    EXPECT_TRUE(w.Tabs[0]->Selected);
    EXPECT_FALSE(w.BuyButtons[0]->Visible);
    EXPECT_TRUE(w.BulletinBars[0]->Visible);
    w.SelectTab(1);
    Ask(w, 0, 2);
    EXPECT_EQ(w.CartCount, 2);
    w.Close();
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(H().ModalWindow, nullptr);
    w.Open();
    EXPECT_EQ(w.CartCount, 0);
    EXPECT_EQ(w.CartTotal, 0);
    EXPECT_EQ(w.CurrentTab, 0);
    EXPECT_EQ(w.InfoLine(1), "游戏点数:1000");
    EXPECT_EQ(w.InfoLine(2), "臂力:20");
    EXPECT_EQ(w.InfoLine(10), "0/100");
}

TEST_F(LixStoreTest, AnEmptyCatalogueInstallsThePlaceholderAndOnlyTheBulletinTab) {
    TLix_store& w = OpenMall();
    EXPECT_EQ(w.CatalogueLoaded, 0);
    ASSERT_EQ(Catalogue().size(), 1u);
    ASSERT_EQ(Catalogue()[0].SeriesList.size(), 1u);
    EXPECT_EQ(Catalogue()[0].SeriesList[0].GoodsList.size(), 1u);
    ASSERT_EQ(w.Bulletins.size(), 1u);
    w.SelectTab(2);
    EXPECT_EQ(w.CurrentTab, 0);
    EXPECT_TRUE(w.Tabs[0]->Selected);
    EXPECT_FALSE(w.Tabs[2]->Selected);
    screen_.Frame();  // drawable
}

TEST_F(LixStoreTest, CartRulesInTheirOrderWithTheirTexts) {
    TwoBrackets();
    TLix_store& w = OpenMall();
    w.SelectTab(1);
    w.SelectSeries(2);  // goods of weight 1, price 1
    role_.GamePoints = 1000;
    role_.Attr30 = 20;  // limit 100

    // 48 units, then 3 more is refused and 2 more are taken.
    Ask(w, 0, 48);
    EXPECT_EQ(w.CartCount, 48);
    Ask(w, 1, 3);
    EXPECT_EQ(log_.notes.back(), "超出商城可购买上限！");
    EXPECT_EQ(w.CartCount, 48);
    Ask(w, 1, 2);
    EXPECT_EQ(w.CartCount, 50);
    EXPECT_EQ(w.CartScroll->Max, 9);
    w.ClearCart();

    // Weight: equal to the limit passes, one more is refused (the cart stays).
    role_.Attr30 = 10;  // limit 50
    Ask(w, 0, 50);
    EXPECT_EQ(w.CartCount, 50);
    w.ClearCart();
    role_.Attr30 = 9;  // limit 45
    Ask(w, 0, 45);
    EXPECT_EQ(w.CartCount, 45);
    Ask(w, 0, 1);
    EXPECT_EQ(log_.notes.back(), "超出负重");
    EXPECT_EQ(w.CartCount, 45);
    w.ClearCart();

    // Points: exactly enough passes, one more is refused; the weight test comes first.
    role_.Attr30 = 20;
    role_.GamePoints = 12;
    w.SelectSeries(1);  // price 10, weights 2 and 3
    Ask(w, 0, 1);
    Ask(w, 1, 1);
    EXPECT_EQ(log_.notes.back(), "游戏点数不足");
    EXPECT_EQ(w.CartCount, 1);
    role_.GamePoints = 20;
    Ask(w, 1, 1);
    EXPECT_EQ(w.CartCount, 2);
    EXPECT_EQ(w.CartTotal, 20);
    EXPECT_EQ(w.CartWeight, 5);
    EXPECT_EQ(w.InfoLine(10), "5/100");

    // A goods with the purchase limit is taken once only.
    role_.GamePoints = 1000;
    Catalogue()[0].SeriesList[0].GoodsList[0].Extra[0] = 1;
    Ask(w, 0, 1);
    EXPECT_EQ(log_.notes.back(), "已达限购物品上限了！");
    EXPECT_EQ(w.CartCount, 2);
    // A cancelled prompt adds nothing and says nothing.
    const std::size_t notes = log_.notes.size();
    w.AskCount(1);
    prompt_.Cancel();
    EXPECT_EQ(w.CartCount, 2);
    EXPECT_EQ(log_.notes.size(), notes);
}

TEST_F(LixStoreTest, RemovalCountsTheScrollOffsetAndTheTotalsFollow) {
    TwoBrackets();
    role_.GamePoints = 1000;
    TLix_store& w = OpenMall();
    w.SelectTab(1);
    w.SelectSeries(2);
    for (int j = 0; j < 7; ++j) Ask(w, j, 1);  // ids 30003..30009
    EXPECT_EQ(w.CartScroll->Max, 1);
    w.CartScroll->StepDown();
    EXPECT_EQ(w.ItemPictures[3]->Picture, 30008);  // the view shows entries 6 and 7
    w.RemoveFromCart(1);                           // tag 1 at position 1: entry 6
    ASSERT_EQ(w.CartCount, 6);
    EXPECT_EQ(w.Cart[5].ItemId, 30009);
    EXPECT_EQ(w.Cart[6].ItemId, 0);
    EXPECT_EQ(w.CartTotal, 6);
    EXPECT_EQ(w.CartWeight, 6);
    EXPECT_EQ(w.CartScroll->Max, 1);  // unchanged
    w.RemoveFromCart(5);              // entry 10 does not exist
    EXPECT_EQ(w.CartCount, 6);
}

TEST_F(LixStoreTest, PurchaseGroupsUnitsPerItemInTheOrderOfFirstEntry) {
    TwoBrackets();
    role_.GamePoints = 1000;
    TLix_store& w = OpenMall();
    w.SelectTab(1);
    Ask(w, 1, 2);  // 30002
    Ask(w, 0, 1);  // 30001
    Ask(w, 1, 3);  // 30002
    sent.clear();
    w.Buy();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], ByteString("\x9F" "3") + MallPair(30002, 5) + MallPair(30001, 1));
    EXPECT_FALSE(w.Visible);
    // The cart is emptied at the next opening; an empty cart just closes.
    w.Open();
    sent.clear();
    w.Buy();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(w.Visible);
}

TEST_F(LixStoreTest, WithACouponTheQuestionComesFirstAndTheOrderGoesOutEitherWay) {
    TwoBrackets();
    Item(63068, "coupon", 0, 18);
    Item(11001, "other", 0, 18);
    PutInBag(3, 11001);
    PutInBag(3, 63068);
    role_.GamePoints = 1000;
    for (bool ok : {true, false}) {
        TLix_store& w = OpenMall();
        w.SelectTab(1);
        Ask(w, 0, 2);
        sent.clear();
        usedCoupons.clear();
        w.Buy();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(question_.QuestionText, "是否使用商城「八折」优待卷？");
        EXPECT_EQ(H().ModalWindow, &question_);  // the window's close leaves the question modal
        EXPECT_FALSE(w.Visible);
        if (ok)
            question_.Ok();
        else
            question_.Cancel();
        ASSERT_EQ(sent.size(), 1u) << ok;
        EXPECT_EQ(sent[0], ByteString("\x9F" "3") + MallPair(30001, 2));
        EXPECT_EQ(usedCoupons, ok ? std::vector<int32_t>{1} : std::vector<int32_t>{});
        EXPECT_TRUE(w.PendingOrder.empty());
        clock_.AdvanceMs(300);
        screen_.Frame();
        EndTick();
    }
    // A coupon that is being handed over is not carried: no question, the order goes out.
    role_.Bag(3).Places[1].State = entry_state::kHandingOver;
    TLix_store& w = OpenMall();
    w.SelectTab(1);
    Ask(w, 0, 2);
    sent.clear();
    usedCoupons.clear();
    w.Buy();
    EXPECT_EQ(sent, std::vector<ByteString>{ByteString("\x9F" "3") + MallPair(30001, 2)});
    EXPECT_TRUE(usedCoupons.empty());
    EXPECT_FALSE(w.Visible);
}

TEST_F(LixStoreTest, BulletinFileGivesTitlesAndCharacterSafeLines) {
    TwoBrackets();
    // Lines before the marker are ignored; a second marker restarts the list.
    ByteString body80(80, 'b');
    ByteString split = "a";
    for (int i = 0; i < 25; ++i) split += "中";
    ByteString text = "ignored\t1\tx\r\n公告项目\r\n1\tfirst\tx\r\n公告项目\r\n\r\n1\tone\t" + body80 +
                      "\r\n\tmore\t" + split + "\r\n2\ttwo\t";
    for (int i = 0; i < 12; ++i) text += ByteString(38, static_cast<char>('c' + i));
    text += "\r\n";
    std::filesystem::create_directories(screen_.dir_.path() / "dat");
    ASSERT_TRUE(platform::WriteFileReplacing(screen_.dir_.path() / "dat" / "LixBulletin.dat", text));
    TLix_store& w = OpenMall();
    ASSERT_EQ(w.Bulletins.size(), 2u);
    EXPECT_EQ(w.Bulletins[0].Title, "one");
    ASSERT_EQ(w.Bulletins[0].Lines.size(), 5u);
    EXPECT_EQ(w.Bulletins[0].Lines[0].size(), 38u);
    EXPECT_EQ(w.Bulletins[0].Lines[2].size(), 4u);
    EXPECT_EQ(w.Bulletins[0].Lines[3].size(), 37u);  // cut before the character at 38
    EXPECT_EQ(w.Bulletins[0].Lines[3] + w.Bulletins[0].Lines[4], split);
    EXPECT_EQ(w.BulletinBars[0]->Caption, "one");
    EXPECT_EQ(w.BulletinBars[1]->Caption, "two");
    EXPECT_EQ(w.BulletinBars[2]->Caption, "");
    // A body of 12 lines shows its first ten in the hint window.
    w.ShowBulletin(1);
    ASSERT_NE(Lix_ShowHint(), nullptr);
    EXPECT_EQ(Lix_ShowHint()->LastLine, 9);
    EXPECT_EQ(Lix_ShowHint()->Lines[9], ByteString(38, 'l'));
    w.ShowBulletin(5);  // a bar without a bulletin does nothing
    EXPECT_EQ(Lix_ShowHint()->Lines[0], ByteString(38, 'c'));
}

TEST_F(LixStoreTest, DrawnWindowShowsItsPicturesTextsAndTheMembershipColour) {
    TwoBrackets();
    Item(62963, "m3", 0, 40);
    Item(62965, "m5", 0, 40);
    PutInBag(5, 62963, 1);
    PutInBag(5, 62965, 1);
    role_.GamePoints = 50;
    TLix_store& w = OpenMall();
    screen_.MoveTo(5, 5);
    const auto& s = screen_.surface_;
    EXPECT_EQ(s.PixelAt(2, 2), kMallBack);
    EXPECT_EQ(s.PixelAt(306, 148), kMallBulletin);  // the bulletin tab's picture
    EXPECT_EQ(s.PixelAt(666, 160), kMallPanel);
    EXPECT_EQ(s.PixelAt(650, 370), 0x528A);  // the salesman, beside the bulletin bars
    // The highest level in bag 5 (62965, "红宝"); the total right-aligned in 28 places.
    EXPECT_EQ(w.MembershipLevel(), 5);
    EXPECT_EQ(w.CartTotalText(), ByteString(27, ' ') + "0");
    EXPECT_EQ(w.PageCounterText(), "1/1");
    // A bracket tab: no bulletin picture; the price labels centred in their 88 pixels.
    w.SelectTab(1);
    screen_.Frame();
    EXPECT_EQ(s.PixelAt(306, 148), kMallBack);
    EXPECT_EQ(w.PriceLabels[0].Text, "10");
    EXPECT_EQ(w.PriceLabels[0].TextOffset, 36);
    EXPECT_TRUE(w.PriceLabels[2].Text.empty());
    // The buy buttons and goods pictures where the layout puts them.
    EXPECT_EQ(s.PixelAt(379 + 1, 200 + 1), kGreen);
    EXPECT_EQ(s.PixelAt(379 + 170 + 1, 200 + 74 * 4 + 1), kGreen);
    EXPECT_EQ(s.PixelAt(309 + 93 * 4 + 1, 78 + 1), kGreen);
}

TEST_F(LixStoreTest, CatalogueAndFeaturedGoodsArriveThroughTheRegistry) {
    MessageRegistry m;
    RegisterMallHandlers(m);
    StoreMallService service;
    context_.mall.Set(&service);
    Item(30001, "goodsA", 2);
    // 172/52: three featured ids.
    m.Dispatch(context_, 172, ByteString(1, '\x34') + MallLe16(30001) + MallLe16(0) + MallLe16(30002));
    EXPECT_EQ(MallFeaturedGoods(), (std::array<uint16_t, 3>{30001, 0, 30002}));
    // 93/9/2 with one bracket of one series of one goods: the window opens on it.
    const ByteString catalogue = ByteString(1, '\x01') + MallLe16(3) + "tab" + MallLe16(1) + MallLe16(2) + "se" +
                                 MallLe16(1) + MallPair(30001, 25);
    m.Dispatch(context_, 93, ByteString("\x09\x02") + catalogue);
    EndTick();
    ASSERT_NE(Lix_Store(), nullptr);
    EXPECT_TRUE(Lix_Store()->Visible);
    EXPECT_EQ(OwnSyncInfo().CatalogueReady, 1);
    ASSERT_EQ(Catalogue().size(), 1u);
    EXPECT_EQ(Catalogue()[0].SeriesList[0].GoodsList[0].GoodsPrice, 25);
    EXPECT_EQ(Lix_Store()->ItemPictures[0]->Picture, 30001);
    EXPECT_EQ(Lix_Store()->ItemPictures[0]->Price, 25);
    EXPECT_EQ(sent, (std::vector<ByteString>{kOpenRequest}));
    // A cut-short catalogue still opens the window (on what arrived); a short 172/52 is
    // dropped without changing the featured goods.
    m.Dispatch(context_, 93, ByteString("\x09\x02\x05") + MallLe16(3) + "t");
    ASSERT_EQ(Catalogue().size(), 1u);  // the placeholder
    EXPECT_EQ(Lix_Store()->CatalogueLoaded, 0);
    m.Dispatch(context_, 172, ByteString("\x34\x01"));
    EXPECT_EQ(MallFeaturedGoods()[0], 30001);
    // The command path: with the catalogue there it opens, else it asks for it.
    OwnSyncInfo().CatalogueReady = 0;
    sent.clear();
    service.OpenMall();
    EXPECT_EQ(sent, (std::vector<ByteString>{ByteString("\xC1\x06\x02")}));
    context_.mall.Set(nullptr);
}

}  // namespace
}  // namespace qc::test
