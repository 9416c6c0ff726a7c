// The sell stall's windows: the visitor's choices and basket against the money and the
// limits, the purchase message, the keeper's take-back press, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "features/housing/house_stalls.h"
#include "features/housing/zil_chandleryform.h"
#include "features/housing/zil_homehandle.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_scroll.h"
#include "world/qo_role.h"

namespace qc {
namespace {

std::string SellStallLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string SellStallSale(int item, int variant, int64_t price) {
    return SellStallLe(item, 2) + SellStallLe(variant, 2) + SellStallLe(4, 1) + SellStallLe(price, 4);
}

class SellStallOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t OwnId() override { return 777; }
    int32_t MapId() override { return 23001; }
};

class SellStallWindowTest : public ::testing::Test {
protected:
    SellStallWindowTest() {
        auto& c = client_.Context();
        c.messageLog.Set(&log_);
        c.ownCharacter.Set(&own_);
        MsgSender() = &sender_;
        Commute() = &link_;
        ResetNotBuiltLog();
        items_.Add(501, 1, "Sword").Price = 40;
        home_.HouseOwnerId = 5;
        role_.Money = 6000000;
    }
    ~SellStallWindowTest() override {
        delete ChandleryForm();
        ChandleryForm() = nullptr;
        delete ChandleryBuyerForm();
        ChandleryBuyerForm() = nullptr;
        MsgSender() = nullptr;
        Commute() = nullptr;
    }
    void Dispatch(int sub, const std::string& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 188, std::string(1, static_cast<char>(sub)) + rest);
    }
    // A listing of sales of item 501 at these prices.
    void Listing(const std::vector<int64_t>& prices) {
        std::string sales;
        for (size_t i = 0; i < prices.size(); ++i) sales += SellStallSale(501, static_cast<int>(i), prices[i]);
        Dispatch(24, sales);
    }
    void PressVisitorRow(int32_t k) {
        Tzil_Chandlery_BuyerForm& f = *ChandleryBuyerForm();
        f.MouseDown(0, f.Left + 150, f.Top + 82 + 27 * k);
    }
    StallList& Visitor() { return home_.Stalls.Visitor; }
    std::vector<ByteString> Sent() const { return {link_.NormalQueue.begin(), link_.NormalQueue.end()}; }

    test::TestClient client_;
    test::NoteRecorder log_;
    SellStallOwn own_;
    Tqo_Commute link_;
    Tqo_MsgSender sender_{&link_};
    Tzil_homeHandle home_;
    Tqo_Role role_;
    test::ItemTableScope items_{29630};
    ScopedGlobal<Tzil_homeHandle*> homeGlobal_{HomeHandle(), &home_};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
};

// Each choice must keep the total within the money and 6,000,000; a refused one leaves
// neither a mark nor a part of the total.
TEST_F(SellStallWindowTest, VisitorChoicesKeepTheTotalWithinMoneyAndLimit) {
    struct Case {
        uint32_t money;
        std::vector<int64_t> prices;  // each pressed in turn
        int32_t total;
        int32_t chosen;
    };
    const std::vector<Case> cases = {
        {7000000, {5999999, 1}, 6000000, 2},
        {7000000, {5999999, 2}, 5999999, 1},
        {100, {60, 50}, 60, 1},
        {100, {-30, 120}, 90, 2},
    };
    for (const Case& c : cases) {
        role_.Money = c.money;
        Listing(c.prices);
        Visitor().ClearSelection();
        home_.Stalls.BasketCount = 0;
        log_.notes.clear();
        for (size_t k = 0; k < c.prices.size(); ++k) PressVisitorRow(static_cast<int32_t>(k));
        EXPECT_EQ(Visitor().PurchaseTotal, c.total) << c.prices[1];
        EXPECT_EQ(home_.Stalls.BasketCount, c.chosen) << c.prices[1];
        const bool refused = c.chosen < static_cast<int32_t>(c.prices.size());
        EXPECT_EQ(log_.notes.size(), refused ? 1u : 0u);
        EXPECT_EQ(refused && log_.notes[0] != ByteString("你的金钱不足或购买金额超过6百万  此物品将不被列入"), false);
    }
    // A second press on a chosen sale changes nothing; the owner may not choose at all.
    PressVisitorRow(0);
    EXPECT_EQ(Visitor().PurchaseTotal, 90);
    home_.HouseOwnerId = 777;
    PressVisitorRow(1);
    EXPECT_EQ(log_.notes.back(), ByteString("你是贩卖摊主人 无法点选此栏位"));
}

// A thirteenth choice is refused whole: kept marked, it would stand in the total while the
// basket of twelve leaves it out, so the total shown would not be the price asked.
TEST_F(SellStallWindowTest, AThirteenthChoiceIsRefusedWhole) {
    Listing(std::vector<int64_t>(13, 10));
    for (int32_t k = 0; k < 10; ++k) PressVisitorRow(k);
    ChandleryBuyerForm()->ScrollDown();
    ChandleryBuyerForm()->ScrollDown();
    ChandleryBuyerForm()->ScrollDown();
    for (int32_t k = 7; k < 10; ++k) PressVisitorRow(k);
    EXPECT_EQ(log_.notes.back(), ByteString("你已经超过收购数量"));
    EXPECT_EQ(Visitor().Entries[12].Selected, 0);
    EXPECT_EQ(Visitor().PurchaseTotal, 120);
    EXPECT_EQ(home_.Stalls.BasketCount, 12);
    EXPECT_EQ(ChandleryBuyerForm()->CellEntry(1, 5).ItemId, 501);
    EXPECT_EQ(ChandleryBuyerForm()->CellEntry(1, 5).Variant, 11);
}

// The purchase holds six bytes a basket entry; after it the choice is gone, so a second
// press sends nothing, as does a press with nothing chosen.
TEST_F(SellStallWindowTest, BuySendsTheBasketOnceAndCancelTellsTheServer) {
    Listing({10, 20, 30});
    ChandleryBuyerForm()->Buy();
    EXPECT_TRUE(Sent().empty());
    PressVisitorRow(2);
    PressVisitorRow(0);
    ChandleryBuyerForm()->Buy();
    ChandleryBuyerForm()->Buy();
    const ByteString purchase("\x9E\x17" "\x01\xF5\x01\x00\x00\x04" "\x03\xF5\x01\x02\x00\x04", 14);
    EXPECT_EQ(Sent(), std::vector<ByteString>{purchase});
    EXPECT_EQ(Visitor().PurchaseTotal, 0);
    EXPECT_EQ(Visitor().Entries[2].Selected, 0);
    EXPECT_EQ(home_.CellHost, 3);
    link_.NormalQueue.clear();
    CloseVisitorStall();
    EXPECT_EQ(home_.CellHost, 1);
    EXPECT_EQ(ChandleryBuyerForm(), nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9E\x1C", 2)});
}

TEST_F(SellStallWindowTest, KeeperListsTakesBackByRowAndCloses) {
    home_.HouseOwnerId = 777;
    Listing({});
    ASSERT_NE(ChandleryForm(), nullptr);
    EXPECT_EQ(home_.Stalls.Keeper.EntryCount, 0);
    EXPECT_EQ(home_.Stalls.Keeper.DrawnRows, 0);
    EXPECT_EQ(home_.Stalls.SellStallOpen, 1);
    Listing({10, 20});
    Dispatch(26, SellStallLe(1, 1) + SellStallLe(0, 1) + SellStallSale(501, 7, 99));
    EXPECT_EQ(home_.Stalls.Keeper.Entries[2].Sequence, 3);
    EXPECT_EQ(home_.Stalls.Keeper.DrawnRows, 3);
    Tzil_ChandleryForm& f = *ChandleryForm();
    f.MouseDown(0, f.Left + 10, f.Top + 10);
    EXPECT_EQ(home_.ConfirmMode, 5);
    EXPECT_EQ(home_.ConfirmWindow.Shows, 0);
    f.MouseDown(0, f.Left + 400, f.Top + 90 + 27 * 2);
    EXPECT_EQ(home_.ConfirmWindow.Shows, 1);
    EXPECT_EQ(home_.Stalls.RemovedPlace, 3);
    EXPECT_EQ(home_.Stalls.ChosenSaleItem, 501);
    EXPECT_EQ(home_.Stalls.ChosenSaleName, ByteString("Sword"));
    CloseKeeperStall();
    EXPECT_EQ(home_.Stalls.SellStallOpen, 0);
    EXPECT_EQ(ChandleryForm(), nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9E\x1C", 2)});
}

Tzil_ItemImage* SellStallBagCell(Tzil_ChandleryForm& form, int32_t column, int32_t row) {
    for (Tqo_GrBasic* child : form.Children)
        if (auto* cell = dynamic_cast<Tzil_ItemImage*>(child); cell != nullptr && cell->Column == column && cell->Row == row)
            return cell;
    return nullptr;
}

// A bag cell offers the item at (first row of the tab + row) x 5 + column of the tab's
// bag, and only while the keeper's window is open.
TEST_F(SellStallWindowTest, BagCellsOfferTheItemAtTheirPlaceOfTheTabsBag) {
    TRoleBag& bag2 = role_.Bag(2);
    bag2.Length = 40;
    bag2.Places[24].ItemId = 501;
    bag2.Places[24].Variant = 6;
    bag2.Places[24].Durability = 3;
    home_.HouseOwnerId = 777;
    Listing({});
    Tzil_ChandleryForm& f = *ChandleryForm();
    f.SelectTab(2);
    EXPECT_EQ(f.HighestBagRow[1], 7);
    EXPECT_EQ(f.HighestBagRow[0], 0);
    f.FirstBagRow[1] = 3;
    Tzil_ItemImage* cell = SellStallBagCell(f, 4, 1);
    ASSERT_NE(cell, nullptr);
    cell->MouseDown(0, 0, 0);
    EXPECT_EQ(home_.InputMode, 5);
    EXPECT_EQ(home_.InputWindow.Shows, 1);
    EXPECT_EQ(home_.Stalls.ChosenSaleItem, 501);
    EXPECT_EQ(home_.Stalls.ChosenSaleVariant, 6);
    EXPECT_EQ(home_.Stalls.ChosenSaleByte, 3);
    // An empty place still asks the price, for item 0.
    SellStallBagCell(f, 0, 0)->MouseDown(0, 0, 0);
    EXPECT_EQ(home_.Stalls.ChosenSaleItem, 0);
    EXPECT_EQ(home_.InputWindow.Shows, 2);
    // A first row past the bag's highest is lowered when the rows are counted again.
    f.FirstBagRow[1] = 20;
    f.SelectTab(2);
    EXPECT_EQ(f.FirstBagRow[1], 7);

    home_.Stalls.SellStallOpen = 0;
    cell->MouseDown(0, 0, 0);
    EXPECT_EQ(home_.InputWindow.Shows, 2);
    EXPECT_EQ(log_.notes.back(), ByteString("你不是贩卖摊主人 无法点选此栏位"));
}

// A bag has places 0-514: scrolled to its last row, the cells past place 514 take no
// press (no price asked, no note), the one on place 514 does.
TEST_F(SellStallWindowTest, BagCellsPastTheBagsLastPlaceIgnorePresses) {
    TRoleBag& bag1 = role_.Bag(1);
    bag1.Length = TRoleBag::kPlaces;
    home_.HouseOwnerId = 777;
    Listing({});
    Tzil_ChandleryForm& f = *ChandleryForm();
    f.SelectTab(1);
    ASSERT_EQ(f.HighestBagRow[0], 102);
    f.BagBar->SetPosition(102);
    f.BagBar->OnChange();
    ASSERT_EQ(f.FirstBagRow[0], 102);
    const size_t notes = log_.notes.size();
    SellStallBagCell(f, 4, 3)->MouseDown(0, 0, 0);  // place (102 + 3) x 5 + 4 = 529
    SellStallBagCell(f, 0, 1)->MouseDown(0, 0, 0);  // place 515
    EXPECT_EQ(home_.InputWindow.Shows, 0);
    EXPECT_EQ(log_.notes.size(), notes);
    home_.Stalls.SellStallOpen = 0;
    SellStallBagCell(f, 0, 1)->MouseDown(0, 0, 0);
    EXPECT_EQ(log_.notes.size(), notes);
    home_.Stalls.SellStallOpen = 1;
    SellStallBagCell(f, 4, 0)->MouseDown(0, 0, 0);  // place 514
    EXPECT_EQ(home_.InputWindow.Shows, 1);
    EXPECT_EQ(home_.InputMode, 5);
}

// The tabs overlap by 6 pixels: the others are drawn from tab 4 down to tab 1, then the
// current one on top (a form draws its first child last).
TEST_F(SellStallWindowTest, TheCurrentTabLiesOverTheOthers) {
    home_.HouseOwnerId = 777;
    Listing({});
    Tzil_ChandleryForm& f = *ChandleryForm();
    const auto order = [&f] {
        std::vector<int32_t> tabs;
        for (Tqo_GrBasic* child : f.Children)
            for (int32_t t = 0; t < 4; ++t)
                if (child == f.Tabs[static_cast<size_t>(t)]) tabs.push_back(t + 1);
        return tabs;
    };
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 3, 4}));
    for (const auto& [tab, want] : {std::pair<int32_t, std::vector<int32_t>>{3, {3, 1, 2, 4}},
                                    {1, {1, 2, 3, 4}},
                                    {4, {4, 1, 2, 3}}}) {
        f.SelectTab(tab);
        EXPECT_EQ(order(), want) << tab;
        EXPECT_EQ(f.CurrentTab, tab);
    }
}

}  // namespace
}  // namespace qc
