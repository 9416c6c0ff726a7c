// The bank's deposit and take-out windows, the reward bag and the auction house's windows:
// what a store click asks for, what the pictures show, how the contents fill the take-out
// list; the reward bag's refreshes, claims and claim results; opening and closing the
// auction, bids against the channel's price, gathering a batch and putting it up, and the
// ranking of the own batches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/services/mall_service.h"
#include "features/economy/bank_handlers.h"
#include "features/economy/economy_handlers.h"
#include "features/economy/economy_module.h"
#include "features/economy/vy_backhandle.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_banklist.h"
#include "features/economy/vy_sellsform.h"
#include "features/economy/vy_sellshandle.h"
#include "features/economy_fixture.h"
#include "platform/clock.h"
#include "text/game_setting.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "support/in_game_stage_hooks.h"
#include "windows/game_routing_hooks.h"
#include "ui/widget_world.h"
#include "windows/qo_textinputform.h"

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

// The deposit window's bag bar is the item windows' bar: a press on its down arrow shows
// the next row of the bag (the first picture then holds entry 5), the thumb moves over the
// 90 pixels of the track, the last row stops the arrow and the up arrow steps back.
TEST_F(BankWindowsTest, TheBagBarsArrowsStepTheShownRowsOneAtATime) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal(MenuHandler(), &handler);
    // The presses go through the game stage's routing.
    InGameStageHooks stage;
    ScopedRoutingHooks hooks(stage);
    for (int i = 0; i < 21; ++i) role_.AppendItem(11001, 0, static_cast<uint8_t>(i));
    OpenBankDepositWindow(client_.Context());
    ASSERT_NE(BankItemForm(), nullptr);
    TVy_BankItemForm& form = *BankItemForm();
    handler.ProcessQueues();
    Tqo_ScrollBar& bar = *form.ScrollBar;
    ASSERT_EQ(bar.Max, 4);
    const TPoint at = bar.ScreenPos();
    const auto press = [&](int32_t x, int32_t y) {
        handler.MouseMove(0, x, y);
        handler.BeginFrameHover();
        handler.DrawAll();
        handler.MouseDown(0, 0, x, y);
        handler.MouseUp(0, 0, x, y);
        handler.ProcessQueues();
    };
    const int32_t x = at.X + 10, downY = at.Y + bar.Height - 10, upY = at.Y + 10;
    press(x, downY);
    EXPECT_EQ(form.ScrollRow[0], 1);
    EXPECT_EQ(form.IndexOf(0, 0), 5);
    EXPECT_EQ(bar.ThumbOffset, 22);  // 1 x (110 - 20) div 4
    for (int i = 0; i < 5; ++i) press(x, downY);
    EXPECT_EQ(form.ScrollRow[0], 4);
    EXPECT_EQ(bar.ThumbOffset, 90);
    press(x, upY);
    EXPECT_EQ(form.ScrollRow[0], 3);
    handler.RemoveForm(&form);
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
    // The headquarters box menu's first line opens the deposit window (through the widgets).
    Widgets().OpenBankItemWindow();
    ASSERT_NE(BankItemForm(), nullptr);
    EXPECT_TRUE(BankItemForm()->Visible);
    ASSERT_NE(Bank().Handle, nullptr);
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

    // A list that ends inside its blocks keeps the blocks that arrived whole or in part.
    const std::string cut = Claims({Block(31, 11001, 2), Block(32, 11001, 3), Block(33, 11001, 4)});
    bag_.ReceiveClaims(cut.substr(0, cut.size() - 20));
    EXPECT_EQ(Keys(), (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(bag_.Window->List->LineCount(), 2);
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
    ScopedGlobal<TVy_BackHandle*> installed{BackHandle(), &bag_};
    Fill(3);
    TVy_BankListBox& list = *bag_.Window->List;
    // The list's second line on the screen (the window's inside at 234, 84; the list at
    // 38, 44 in it; the text 20 and 10 pixels in).
    const int32_t x = 234 + 38 + 20 + 2;
    const int32_t y = 84 + 44 + 10 + 15 + 3;
    auto press = [&list](int32_t px, int32_t py) {
        // The list reads the mouse from the menu handler when there is one.
        if (MenuHandler() != nullptr) MenuHandler()->SetMousePos(px, py);
        list.MouseDown(0, px, py);
    };
    press(x, y);
    clock_.AdvanceMs(1999);
    press(x, y);  // inside the 2,000 ms gate
    clock_.AdvanceMs(1);
    press(x, y - 15);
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

// ---- the auction house ----------------------------------------------------------------

class AuctionWindowsTest : public EconomyTest {
protected:
    AuctionWindowsTest() {
        clock_.SetMs(800000);
        items_.Add(11001, 0, 0, 1, "剑");
        items_.Add(11002, 0, 0, 1, "盾");
        items_.Add(11003, 0, 9, 1, "符");  // only into the own stores: never auctioned
    }
    ~AuctionWindowsTest() override {
        if (SellsMainForm() != nullptr) CloseAuctionWindow(client_.Context(), false);
    }
    AuctionState& Auction() { return client_.Context().Module<EconomyModule>().Auction(); }
    TVy_SellsHandle& Open() {
        OpenAuctionHouse(client_.Context());
        return *Auction().Handle;
    }
    // The selection window of channel 2 with the test's bag 1.
    TVy_SellsSelectObjForm& PutUpWindow() {
        Open();
        OpenAuctionPutUp(client_.Context(), 1);
        return *SellsSelectObjForm();
    }
    int StateOf(int index) const { return role_.Bag(1).Places[static_cast<size_t>(index)].State; }

    ScopedGlobal<int32_t> chineseType_{ChineseType(), 1};
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
};

TEST_F(AuctionWindowsTest, OpeningAsksForTheChannelsAndClosingTellsTheServer) {
    Open();
    OpenAuctionHouse(client_.Context());  // open already: nothing more
    ASSERT_EQ(Sent(), (std::vector<ByteString>{"\x34"}));
    ASSERT_NE(SellsMainForm(), nullptr);

    ClearSent();
    CloseAuctionWindow(client_.Context(), false);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x24\x02", 2)}));
    EXPECT_EQ(Auction().Handle, nullptr);
    EXPECT_EQ(SellsMainForm(), nullptr);
    EXPECT_FALSE(Auction().CloseFlag);

    // A map change closes it by force: the flag holds off the channel states.
    Open();
    EconomyNpcShop().CloseAuctionForMapChange();
    EXPECT_EQ(Auction().Handle, nullptr);
    EXPECT_TRUE(Auction().CloseFlag);
}

TEST_F(AuctionWindowsTest, ABidMustTopTheChannelsPrice) {
    TVy_SellsHandle& handle = Open();
    handle.Channel(1).Main.ItemId = 11001;
    handle.Channel(1).Price = 500;
    handle.CurrentChannel = 0;
    ClearSent();
    for (int32_t refused : {500, 0, -7}) AuctionBidAnswered(client_.Context(), true, refused);
    AuctionBidAnswered(client_.Context(), false, 900);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notes(), (std::vector<ByteString>(3, "您的喊价太低了")));
    // The bid button asks nothing on a channel without a batch; on channel 1 the typed 600
    // goes out once.
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptScope(TextInputForm(), &prompt);
    PromptAuctionBid(client_.Context(), 1);
    EXPECT_FALSE(prompt.Visible);
    PromptAuctionBid(client_.Context(), 0);
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.Caption, "请输入金额");
    prompt.TextEditor->SetText("600");
    prompt.Ok();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 6), std::string("\x36\x01\x58\x02\x00\x00", 6));
    EXPECT_EQ(Sent()[0].size(), 7u);  // and its check byte
}

TEST_F(AuctionWindowsTest, ABatchTakesOnlyIdenticalAuctionableItemsUpToTwentyFour) {
    for (int i = 0; i < 25; ++i) role_.AppendItem(11001, 0, 7);
    role_.AppendItem(11002, 0, 7);  // 25
    role_.AppendItem(11003, 0, 7);  // 26
    role_.AppendItem(11001, 0, 8);  // 27: another item byte
    TVy_SellsSelectObjForm& form = PutUpWindow();
    TVy_SellsHandle& handle = *Auction().Handle;

    EXPECT_FALSE(form.PutOne(1, 26));
    EXPECT_EQ(Notes().back(), "此物品不可拍卖");
    for (int i = 0; i < 24; ++i) form.BagCellClicked(i);
    EXPECT_EQ(handle.SelectedCount, 24);
    EXPECT_EQ(StateOf(23), 21);
    notes_.notes.clear();
    form.BagCellClicked(24);  // the 25th: silent
    EXPECT_EQ(StateOf(24), 0);
    EXPECT_TRUE(Notes().empty());

    CancelAuctionSelection(client_.Context());
    EXPECT_EQ(handle.SelectedCount, 0);
    EXPECT_EQ(StateOf(0), 0);
    EXPECT_TRUE(form.PutOne(1, 0));
    for (int mixed : {25, 27}) {
        EXPECT_FALSE(form.PutOne(1, mixed));
        EXPECT_EQ(Notes().back(), "同一批之拍卖物品必须完全相同");
        EXPECT_EQ(StateOf(mixed), 0);
    }

    // An activated item stays in the bag: the item mall refuses it.
    struct ActivatedMall final : MallService {
        bool RejectActivatedItem(uint16_t itemId, int16_t, uint8_t) override { return itemId == 11001; }
    } mall;
    client_.Context().mall.Set(&mall);
    EXPECT_FALSE(form.PutOne(1, 1));
    client_.Context().mall.Set(nullptr);
    EXPECT_EQ(StateOf(1), 0);
    EXPECT_EQ(handle.SelectedCount, 1);
}

// A left press on a picture starts the picture drag; the release, as the router hands it
// to the drag source, is the click: a bag cell's item goes in, a selection cell's comes back.
TEST_F(AuctionWindowsTest, ReleasingAPressOnACellIsItsClick) {
    role_.AppendItem(11001, 0, 7);
    TVy_SellsSelectObjForm& form = PutUpWindow();
    TVy_SellsHandle& handle = *Auction().Handle;
    auto cell = [&form](uint8_t kind, int32_t column, int32_t row) {
        for (auto* child : form.Children)
            if (auto* c = dynamic_cast<TVy_SellsItemImage*>(child);
                c != nullptr && c->ImageKind == kind && c->Column == column && c->Row == row)
                return c;
        return static_cast<TVy_SellsItemImage*>(nullptr);
    };
    auto click = [](TVy_SellsItemImage* c) {
        c->Paint();
        c->MouseDown(0, 0, 0);
        ASSERT_EQ(MenuHandler() != nullptr ? MenuHandler()->DragSource : c, c);
        c->MouseUp(0, 0, 0);
        EXPECT_FALSE(c->Dragging);
    };
    TVy_SellsItemImage* bagCell = cell(TVy_SellsItemImage::kBagCell, 0, 0);
    TVy_SellsItemImage* chosenCell = cell(TVy_SellsItemImage::kSelectionCell, 0, 0);
    ASSERT_NE(bagCell, nullptr);
    ASSERT_NE(chosenCell, nullptr);
    click(bagCell);
    EXPECT_EQ(handle.SelectedCount, 1);
    EXPECT_EQ(handle.Selection[0].ItemId, 11001);
    EXPECT_EQ(StateOf(0), 21);
    bagCell->Paint();  // the reserved entry shows nothing: a press on it is ignored
    bagCell->MouseDown(0, 0, 0);
    EXPECT_FALSE(bagCell->Dragging);
    click(chosenCell);
    EXPECT_EQ(handle.SelectedCount, 0);
    EXPECT_EQ(handle.Selection[0].ItemId, 0);
    EXPECT_EQ(StateOf(0), 0);
}

TEST_F(AuctionWindowsTest, ThePriceSendsTheBatchOrGivesTheSelectionBack) {
    for (int i = 0; i < 3; ++i) role_.AppendItem(11001, 0, 7);
    TVy_SellsSelectObjForm& form = PutUpWindow();
    TVy_SellsHandle& handle = *Auction().Handle;
    const struct {
        bool ok;
        int32_t price;
        bool sent;
    } cases[] = {{true, 12000000, false}, {true, 0, false}, {false, 100, false}, {true, 11999999, true}};
    for (const auto& c : cases) {
        ClearSent();
        notes_.notes.clear();
        form.PutOne(1, 0);
        form.PutOne(1, 2);
        AuctionPriceAnswered(client_.Context(), c.ok, c.price);
        EXPECT_EQ(handle.SelectedCount, 0) << c.price;
        if (!c.sent) {
            EXPECT_TRUE(Sent().empty()) << c.price;
            EXPECT_EQ(Notes(), c.ok ? std::vector<ByteString>{"数目不能太大或零"} : std::vector<ByteString>{});
            EXPECT_EQ(StateOf(0), 0) << c.price;
            EXPECT_EQ(StateOf(2), 0) << c.price;
            continue;
        }
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].substr(0, 12),
                  std::string("\x35\x02", 2) + EcoLe(11001, 2) + EcoLe(0, 2) + "\x07\x02" + EcoLe(11999999, 4));
        // The selection is empty while the items stay reserved for the batch.
        for (const TAuctionCell& cell : handle.Selection) EXPECT_EQ(cell.ItemId, 0);
        EXPECT_EQ(StateOf(0), 21);
        EXPECT_EQ(StateOf(2), 21);
    }
}

TEST_F(AuctionWindowsTest, TheRankingLabelAsksAtMostOnceInThreeSeconds) {
    Open();
    ClearSent();
    SellsMainForm()->QueryRanking();
    clock_.AdvanceMs(3000);
    SellsMainForm()->QueryRanking();
    clock_.AdvanceMs(1);
    SellsMainForm()->QueryRanking();
    EXPECT_EQ(Sent(), (std::vector<ByteString>(2, std::string("\x94\x13", 2))));
}

// ---- ranking ----------------------------------------------------------------------------

TEST(AuctionRankingTest, LinesHoldTheNameInTwentyTwoCharactersAndThePositionInThree) {
    const ByteString line = AuctionRankingLine("ab", 4);
    EXPECT_EQ(line, "ab" + std::string(20, ' ') + "  4");
    EXPECT_EQ(AuctionRankingName(line), "ab");
    EXPECT_EQ(AuctionRankingPosition(line), 4);
    EXPECT_EQ(AuctionRankingLine(std::string(30, 'x'), 12).size(), 25u);
}

TEST(AuctionRankingTest, AdvancingMovesEveryLineUpAndUsesAQueueNameHeldOnce) {
    const struct {
        int32_t position;
        const char* name;
        int32_t after;  // -1: removed
    } cases[] = {
        {0, "aa", -1}, {1, "aa", 0}, {4, "twice", 3}, {4, "once", 2}, {5, "first", 4}, {7, "once", 6},
    };
    TAuctionChannel queue;
    queue.Extras[0] = {1, 0, 0, 0, "first"};
    queue.Extras[1] = {2, 0, 0, 0, "twice"};
    queue.Extras[2] = {3, 0, 0, 0, "once"};
    queue.Extras[3] = {4, 0, 0, 0, "twice"};
    for (const auto& c : cases) {
        AuctionRanking ranking;
        ranking.Channels[1] = {AuctionRankingLine(c.name, c.position)};
        ranking.Rebuild();
        EXPECT_TRUE(ranking.Advance(2, queue));
        if (c.after < 0) {
            EXPECT_TRUE(ranking.Channels[1].empty()) << c.position << c.name;
            EXPECT_EQ(ranking.Header[1], -1);
        } else {
            ASSERT_EQ(ranking.Channels[1].size(), 1u);
            EXPECT_EQ(AuctionRankingPosition(ranking.Channels[1][0]), c.after) << c.position << c.name;
        }
    }
    AuctionRanking empty;
    empty.Rebuild();
    EXPECT_FALSE(empty.Advance(2, queue));
}

TEST(AuctionRankingTest, TheServersListFillsTheChannelsUnderTheirHeaders) {
    EconomyItemScope items;
    items.Add(11001, 0, 0, 1, "剑");
    ScopedGlobal<int32_t> chineseType{ChineseType(), 1};
    AuctionRanking ranking;
    ranking.Fill(EcoLe(3, 1) + EcoLe(11001, 2) + EcoLe(2, 1) + EcoLe(9, 1) + EcoLe(11001, 2) + EcoLe(1, 1) +
                 EcoLe(1, 1) + EcoLe(11001, 2) + EcoLe(0, 1) + "\x01");  // a bad channel and a cut record
    ranking.Rebuild();
    ASSERT_EQ(ranking.Combined.size(), 4u);
    EXPECT_EQ(ranking.Header, (std::array<int32_t, 4>{0, -1, 2, -1}));
    EXPECT_EQ(ranking.Combined[0], "第一频道" + std::string(13, ' ') + "顺位");
    EXPECT_EQ(AuctionRankingPosition(ranking.Combined[3]), 2);
    EXPECT_TRUE(ranking.MarkNext(3, "剑"));
    EXPECT_EQ(AuctionRankingPosition(ranking.Combined[3]), 1);
    EXPECT_FALSE(ranking.MarkNext(1, "剑"));  // at position 0: stays
    ranking.Fill("");
    ranking.Rebuild();
    EXPECT_TRUE(ranking.Combined.empty());
}

}  // namespace
}  // namespace qc::test
