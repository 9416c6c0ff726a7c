// The bank's deposit and take-out windows and the reward bag: what a store click asks
// for, what the pictures show, how the contents fill the take-out list, and the reward
// bag's refreshes, claims and claim results.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/economy/bank_handlers.h"
#include "features/economy/economy_handlers.h"
#include "features/economy/economy_module.h"
#include "features/economy/vy_backhandle.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_banklist.h"
#include "features/economy_fixture.h"
#include "platform/clock.h"
#include "text/game_setting.h"

namespace qc::test {
namespace {

class BankWindowsTest : public EconomyTest {
protected:
    BankWindowsTest() {
        clock_.SetMs(500000);
        items_.Add(11001, 0, 0, 1, "剑");
        items_.Add(11002, 0, 9, 1, "盾");   // only into the own stores
        items_.Add(11003, 0, 10, 1, "符");  // never stored
        items_.Add(11004, 0, 11, 1, "印");  // never stored
        items_.Add(11005, 0, 4, 1, "令");   // may not move at all
    }
    ~BankWindowsTest() override { FreeBankHandle(client_.Context()); }

    BankState& Bank() { return client_.Context().Module<EconomyModule>().Bank(); }
    static std::vector<TVy_BankItemImage*> Pictures(TVy_BankItemForm& form) {
        std::vector<TVy_BankItemImage*> out;
        for (Tqo_GrBasic* child : form.Children)
            if (auto* p = dynamic_cast<TVy_BankItemImage*>(child)) out.push_back(p);
        return out;
    }
    static std::string StoreRequest(int id, int variant, int byte) {
        return "\x71" + EcoLe(id, 2) + EcoLe(variant, 2) + EcoLe(byte, 1);
    }

    // The test's item names are shown as they are.
    ScopedGlobal<int32_t> chineseType_{ChineseType(), 1};
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
};

TEST_F(BankWindowsTest, AStoreClickCarriesTheSameEntriesAndAsksToStoreTheChosenOne) {
    // Bag 1: the sword with item bytes 30, 20, 40 (variant 0), one of another variant.
    role_.AppendItem(11001, 0, 30);
    role_.AppendItem(11001, 0, 20);
    role_.AppendItem(11001, 3, 10);
    role_.AppendItem(11001, 0, 40);
    OpenBankDepositWindow(client_.Context());
    ASSERT_NE(BankItemForm(), nullptr);
    TVy_BankItemForm& form = *BankItemForm();

    form.StoreClick(0, false);
    EXPECT_EQ(Bank().CarriedCount, 3);  // the same id and variant only
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], StoreRequest(11001, 0, 30));
    EXPECT_EQ(Bank().Handle->StoreItemByte, 30);

    ClearSent();
    Bank().Handle->ClearPendingDeposit();
    form.StoreClick(3, true);  // the right button: the lowest item byte of the item (any variant)
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], StoreRequest(11001, 3, 10));
    // The collected entries sit lowest item byte in front, as the runs leave.
    ASSERT_EQ(Bank().Handle->PendingDeposit.size(), 3u);
    EXPECT_EQ(Bank().Handle->PendingDeposit.front().ItemByte, 20);
}

TEST_F(BankWindowsTest, TheStoreRequestRefusesWhatTheOwnStoresMayNotTake) {
    const struct {
        uint16_t id;
        bool stored;
    } cases[] = {{11001, true}, {11002, true}, {11003, false}, {11004, false}, {11005, false}};
    for (const auto& c : cases) {
        ClearSent();
        notes_.notes.clear();
        RequestBankStore(client_.Context(), c.id, 1, 2);
        EXPECT_EQ(Sent().size(), c.stored ? 1u : 0u) << c.id;
        EXPECT_EQ(Notes(), c.stored ? std::vector<ByteString>{} : std::vector<ByteString>{"此物品不可储存"}) << c.id;
    }
}

TEST_F(BankWindowsTest, PicturesShowOnlyUsableEntriesOfTheShownRows) {
    for (int i = 0; i < 21; ++i) role_.AppendItem(11001, 0, static_cast<uint8_t>(i));
    role_.Bag(1).Places[1].State = 21;  // reserved for an auction: not shown, not clickable
    OpenBankDepositWindow(client_.Context());
    TVy_BankItemForm& form = *BankItemForm();
    EXPECT_EQ(form.ScrollMax, (std::array<int32_t, 4>{4, 0, 0, 0}));
    std::vector<TVy_BankItemImage*> pictures = Pictures(form);
    ASSERT_EQ(pictures.size(), 20u);
    for (TVy_BankItemImage* p : pictures) p->Paint();
    EXPECT_FALSE(pictures[0]->Empty);
    EXPECT_TRUE(pictures[1]->Empty);
    pictures[1]->MouseDown(0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    // Scrolled to the last row, only entry 20 is left.
    form.ScrollRow[0] = 4;
    for (TVy_BankItemImage* p : pictures) p->Paint();
    EXPECT_FALSE(pictures[0]->Empty);
    EXPECT_TRUE(pictures[1]->Empty);
    pictures[0]->MouseDown(0, 0, 0);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], StoreRequest(11001, 0, 20));
}

TEST_F(BankWindowsTest, ContentsForTakingOutFillTheListOrSayThereIsNothing) {
    Bank().HandleOrNew().Mode = 1;
    Dispatch(40, EcoLe(0, 4) + EcoLe(11001, 2) + EcoLe(0, 2) + EcoLe(7, 1) + EcoLe(3, 2) + EcoLe(11002, 2) +
                     EcoLe(0, 2) + EcoLe(7, 1) + EcoLe(12, 2));
    ASSERT_NE(BankReciveObjForm(), nullptr);
    EXPECT_EQ(BankReciveObjForm()->List->Lines,
              (std::vector<ByteString>{"剑              X 3", "盾              X 12"}));

    // A refill with no units empties the list and says so.
    Dispatch(40, EcoLe(0, 4) + EcoLe(11001, 2) + EcoLe(0, 2) + EcoLe(7, 1) + EcoLe(0, 2));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您没有任何物品"}));
    ASSERT_NE(BankReciveObjForm(), nullptr);
    EXPECT_EQ(BankReciveObjForm()->List->LineCount(), 0);

    // Closing the bank ends the visit and lets both windows go.
    OpenBankDepositWindow(client_.Context());
    CloseBankWindows(client_.Context());
    EXPECT_EQ(Bank().Handle, nullptr);
    EXPECT_EQ(BankItemForm(), nullptr);
    EXPECT_EQ(BankReciveObjForm(), nullptr);
}

TEST_F(BankWindowsTest, AnEndedVisitLetsItsWindowsGo) {
    OpenBankDepositWindow(client_.Context());
    ASSERT_NE(BankItemForm(), nullptr);
    Dispatch(38, EcoLe(0, 1) + EcoLe(5, 4) + EcoLe(5, 4));  // a money result ends the visit
    EXPECT_EQ(Bank().Handle, nullptr);
    EXPECT_EQ(BankItemForm(), nullptr);
    // The battle's close takes the windows of a new visit too.
    OpenBankDepositWindow(client_.Context());
    EconomyNpcShop().CloseShopForBattle();
    EXPECT_EQ(Bank().Handle, nullptr);
    EXPECT_EQ(BankItemForm(), nullptr);
}

// ---- the reward bag ---------------------------------------------------------------------

class RewardBagTest : public BankWindowsTest {
protected:
    // One claim block: its 16-bit length, then key, second value, item id, count.
    static std::string Block(int32_t key, int32_t item, int32_t count) {
        return EcoLe(16, 2) + EcoLe(key, 4) + EcoLe(0, 4) + EcoLe(item, 4) + EcoLe(count, 4);
    }
    static std::string Claims(const std::vector<std::string>& blocks, uint8_t flag = 1) {
        std::string s = EcoLe(flag, 1) + EcoLe(static_cast<int64_t>(blocks.size()), 2);
        for (const std::string& b : blocks) s += b;
        return s;
    }
    void Fill(int n) {
        std::vector<std::string> blocks;
        for (int i = 1; i <= n; ++i) blocks.push_back(Block(100 + i, 11001, i));
        bag_.ReceiveClaims(Claims(blocks));
    }
    std::vector<int32_t> Keys() const {
        std::vector<int32_t> keys;
        for (int i = 0; i < bag_.Count; ++i) keys.push_back(bag_.Claims[static_cast<size_t>(i)].Key);
        return keys;
    }

    TVy_BackHandle bag_;
};

TEST_F(RewardBagTest, ARefreshNeedsTwentyFreePlacesAndAMinute) {
    Fill(31);
    notes_.notes.clear();
    bag_.Refresh();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"背包已有物品,暂时无法刷新"}));
    EXPECT_TRUE(Sent().empty());

    Fill(30);
    bag_.Refresh();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], std::string("\xC1\x01\x03\x14", 4));

    notes_.notes.clear();
    clock_.AdvanceMs(59999);
    bag_.Refresh();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"还未到刷新时间"}));
    clock_.AdvanceMs(1);
    bag_.Refresh();
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(RewardBagTest, TheFirstOpeningRefreshesLaterOnesOnlyShowTheClaims) {
    bag_.Open();
    EXPECT_TRUE(bag_.Window->Visible);
    EXPECT_EQ(Sent().size(), 1u);
    notes_.notes.clear();
    bag_.Open();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您没有任何物品"}));
}

TEST_F(RewardBagTest, ClaimListsReplaceTheBagOnlyWhenFlagged) {
    Fill(3);
    EXPECT_EQ(bag_.Window->List->Lines.front(), "剑              X 1");
    bag_.ReceiveClaims(Claims({Block(9, 11001, 1)}, 0));  // flag 0: only redrawn
    EXPECT_EQ(Keys(), (std::vector<int32_t>{101, 102, 103}));
    EXPECT_EQ(bag_.Window->List->LineCount(), 3);

    notes_.notes.clear();
    bag_.ReceiveClaims(Claims({}));
    EXPECT_EQ(bag_.Count, 0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您没有任何物品"}));

    // A short block is padded with zeros; blocks past the 50th are read and dropped.
    std::vector<std::string> blocks{EcoLe(8, 2) + EcoLe(7, 4) + EcoLe(0, 4)};
    for (int i = 0; i < 52; ++i) blocks.push_back(Block(200 + i, 11001, 1));
    bag_.ReceiveClaims(Claims(blocks));
    EXPECT_EQ(bag_.Count, 50);
    EXPECT_EQ(bag_.Claims[0].Key, 7);
    EXPECT_EQ(bag_.Claims[0].ItemId, 0);
    EXPECT_EQ(bag_.Claims[49].Key, 248);
}

TEST_F(RewardBagTest, AClaimResultRemovesEveryRecordOfTheKeyAndPacksTheRest) {
    Fill(5);
    notes_.notes.clear();
    bag_.ReceiveClaimResult(EcoLe(102, 4) + EcoLe(0, 1));
    EXPECT_EQ(Keys(), (std::vector<int32_t>{101, 103, 104, 105}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"恭喜您领取了剑*2"}));
    EXPECT_EQ(bag_.Window->List->LineCount(), 4);

    // A key held twice: both go, one note with the first record's count.
    bag_.ReceiveClaims(Claims({Block(5, 11001, 4), Block(6, 11001, 1), Block(5, 11002, 9)}));
    notes_.notes.clear();
    bag_.ReceiveClaimResult(EcoLe(5, 4) + EcoLe(0, 1));
    EXPECT_EQ(Keys(), (std::vector<int32_t>{6}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"恭喜您领取了剑*4"}));

    // Keys of 0 or below and unknown keys change nothing.
    notes_.notes.clear();
    for (int32_t key : {0, -3, 77}) bag_.ReceiveClaimResult(EcoLe(key, 4) + EcoLe(0, 1));
    EXPECT_EQ(Keys(), (std::vector<int32_t>{6}));
    EXPECT_TRUE(Notes().empty());
}

TEST_F(RewardBagTest, AClickOnALineClaimsThatRecordBehindItsGate) {
    Fill(3);
    TVy_BankListBox& list = *bag_.Window->List;
    // The list's second line on the screen (the window's inside at 234, 84; the list at
    // 38, 44 in it; the text 20 and 10 pixels in).
    const int32_t x = 234 + 38 + 20 + 2;
    const int32_t y = 84 + 44 + 10 + 15 + 3;
    list.MouseDown(0, x, y);
    clock_.AdvanceMs(1999);
    list.MouseDown(0, x, y);  // inside the 2,000 ms gate
    clock_.AdvanceMs(1);
    list.MouseDown(0, x, y - 15);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0], std::string("\xC1\x01\x02", 3) + EcoLe(102, 4) + EcoLe(2, 1));
    EXPECT_EQ(Sent()[1], std::string("\xC1\x01\x02", 3) + EcoLe(101, 4) + EcoLe(1, 1));
}

TEST_F(RewardBagTest, TheItemEffectMessageReachesTheBag) {
    ScopedGlobal<TVy_BackHandle*> installed{BackHandle(), &bag_};
    Dispatch(93, std::string("\x01\x01", 2) + Claims({Block(4, 11001, 2), Block(8, 11001, 1)}));
    EXPECT_EQ(Keys(), (std::vector<int32_t>{4, 8}));
    Dispatch(93, std::string("\x01\x03", 2) + EcoLe(4, 4) + EcoLe(0, 1));
    EXPECT_EQ(Keys(), (std::vector<int32_t>{8}));
    EXPECT_EQ(Notes().back(), "恭喜您领取了剑*2");
}

}  // namespace
}  // namespace qc::test
