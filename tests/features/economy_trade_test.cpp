// The item transfer rule and the safe trade: its record, its messages and its window's
// rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_set.h"
#include "features/economy/economy_items.h"
#include "features/economy/vy_playertrade.h"
#include "features/economy/vy_playertrade_form.h"
#include "features/economy_fixture.h"
#include "platform/surface.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_element.h"
#include "windows/control_bar_link.h"
#include "world/own_points.h"

namespace qc::test {
namespace {

// Mode 0 asks whether an item may leave the player, mode 1 whether it may go to the player's own
// store. Class 9 is the row where the two differ: it may be stored but not given away. Class 255
// passes both, so a class is allowed unless the rule refuses it.
TEST(TransferRule, ClassesAndModes) {
    EconomyItemScope items;
    struct Row {
        uint8_t tradeClass;
        bool leaves, ownStore;
    };
    const Row rows[] = {{0, true, true},  {1, true, true},   {4, false, false}, {5, false, false},
                        {8, false, false}, {9, false, true}, {10, true, true},  {12, false, false}, {255, true, true}};
    uint16_t id = 21000;
    for (const Row& r : rows) {
        items.Add(id, 0, r.tradeClass);
        EXPECT_EQ(CanTransferItem(id, 0), r.leaves) << int(r.tradeClass);
        EXPECT_EQ(CanTransferItem(id, 1), r.ownStore) << int(r.tradeClass);
        // Any other mode restricts nothing.
        EXPECT_TRUE(CanTransferItem(id, 2)) << int(r.tradeClass);
        EXPECT_TRUE(CanTransferItem(id, -1)) << int(r.tradeClass);
        // A fresh id for each row keeps one row's trade class from being changed by the next.
        ++id;
    }
}

// State 21 marks a reserved place. The search must match id, variant and item byte, returns the
// index of the place it freed, and gives -1 when nothing fits.
TEST(TransferRule, TakeSoldItemSlotFreesTheFirstReservedEntryOnly) {
    EconomyItemScope items;
    items.Add(21100, 0);
    items.Add(21101, 40);  // a bag-5 kind
    Tqo_Role role;
    for (int i = 0; i < 3; ++i) role.AppendItem(21100, 3, 1);
    role.AppendItem(21101, 3, 1);
    role.Bag(1).Places[1].State = 21;
    role.Bag(1).Places[2].State = 21;
    EXPECT_EQ(TakeSoldItemSlot(role, 21100, 3, 2), -1);  // another item byte
    // Place 0 holds the same item but is not reserved, so it is passed over and place 1 is freed.
    // Place 2 stays reserved for a second sale.
    EXPECT_EQ(TakeSoldItemSlot(role, 21100, 3, 1), 1);
    EXPECT_EQ(role.Bag(1).Places[1].State, 0);
    EXPECT_EQ(role.Bag(1).Places[2].State, 21);
    // A matching reserved entry in bag 5 is neither found nor changed, so callers get -1 for such
    // kinds.
    role.Bag(5).Places[0].State = 21;
    EXPECT_EQ(TakeSoldItemSlot(role, 21101, 3, 1), -1);
    EXPECT_EQ(role.Bag(5).Places[0].State, 21);
}

// Fixture for the safe trade. The trade record and its window are global pointers, so the
// destructor deletes both and sets them to null. Deleting null does nothing, which covers tests
// whose trade has already ended.
class TradeTest : public EconomyTest {
protected:
    TradeTest() {
        items_.Add(22001, 0, 0);
        items_.Add(22002, 0, 9);   // stays with the player
        items_.Add(22003, 10, 0);  // bag 2
    }
    ~TradeTest() override {
        delete PlayerTradeHandle();
        PlayerTradeHandle() = nullptr;
        delete PlayerTradeForm();
        PlayerTradeForm() = nullptr;
    }
    // Builds the body of message 32. The player id decides whose offer changes, 5000 being the own
    // player, and the action is 1 to put an item in and 2 to take it out.
    std::string Offer(int32_t player, uint8_t action, uint16_t id, uint16_t variant, uint8_t itemByte) {
        return "\x01\x01" + EcoLe(player, 4) + EcoLe(action, 1) + EcoLe(4, 2) + EcoLe(id, 2) + EcoLe(variant, 2) +
               EcoLe(itemByte, 1) + std::string(1, '\0');
    }
    // Message 31 opens a trade, here with partner 355 first and the own id 5000 second.
    void Open() { Dispatch(31, EcoLe(355, 4) + EcoLe(5000, 4)); }
};

TEST_F(TradeTest, ARequestOpensTheRecordWithTheNamesAndOffersMirrorTheServer) {
    role_.AppendItem(22001, 7, 1);
    Open();
    ASSERT_NE(PlayerTradeHandle(), nullptr);
    ASSERT_NE(PlayerTradeForm(), nullptr);
    EXPECT_EQ(PlayerTradeHandle()->PartnerName, "GM355");
    // The own item leaves the bag when the server's message arrives, and action 2 puts it back.
    // The bag count and OwnOffer therefore have to change together, or the item would be lost or
    // doubled.
    Dispatch(32, Offer(5000, 1, 22001, 7, 1));
    EXPECT_EQ(role_.CountItem(22001), 0);
    EXPECT_EQ(PlayerTradeHandle()->OwnOffer[0].ItemId, 22001);
    EXPECT_EQ(PlayerTradeHandle()->OwnItemCount, 1);
    // The first two bytes are swapped for 1, 2 and the rest is a valid withdrawal. If it were
    // obeyed, the item count would drop to 0.
    Dispatch(32, "\x01\x02" + Offer(5000, 2, 22001, 7, 1).substr(2));  // first bytes 1, 2: ignored
    EXPECT_EQ(PlayerTradeHandle()->OwnItemCount, 1);
    Dispatch(32, Offer(355, 1, 22003, 2, 0));
    EXPECT_EQ(PlayerTradeHandle()->PartnerOffer[0].ItemId, 22003);
    Dispatch(32, Offer(355, 2, 22003, 2, 0));
    EXPECT_EQ(PlayerTradeHandle()->PartnerOffer[0].ItemId, 0);
    Dispatch(32, Offer(5000, 2, 22001, 7, 1));
    EXPECT_EQ(role_.CountItem(22001), 1);
    EXPECT_EQ(PlayerTradeHandle()->OwnItemCount, 0);
}

TEST_F(TradeTest, AConfirmedTradeWithoutTheCharmLetsANamedGhostPetGo) {
    const std::string release("\x97\x29", 2);
    struct Case {
        const char* ghost;  // what 183 says of the ghost pet first
        bool charm, leaves;
    };
    // The order matters because what 183 says of the pet carries over from row to row. The first
    // row must run before a name has been sent, and the last two differ in the charm alone.
    const Case cases[] = {
        {"\x32\x07", false, false},  // a window still waiting for the name
        {"\x33Kiki", true, false},    // named, and the charm stays
        {"\x33Kiki", false, true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ghost);
        Dispatch(183, c.ghost);
        // Emptying the bags removes the charm given in the row before.
        role_.ClearBags();
        if (c.charm) role_.AppendItem(45030, 0, 0);
        ClearSent();
        notes_.notes.clear();
        PlayerTradeForm()->ConfirmClick();
        // Confirming may send other messages too, so only the release is counted. The copy makes
        // begin and end belong to the same vector.
        const std::vector<ByteString> sent = Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), release), c.leaves ? 1 : 0);
        EXPECT_EQ(std::count(Notes().begin(), Notes().end(), ByteString("小鬼离开了")), c.leaves ? 1 : 0);
    }
}

TEST_F(TradeTest, CancelReturnsTheConfirmedMoneyAndTheOfferedItems) {
    role_.Money = 1000;
    role_.AppendItem(22001, 7, 1);
    Open();
    Dispatch(32, Offer(5000, 1, 22001, 7, 1));
    // The first number is the player, the second the amount. The own 300 is taken from the purse
    // at once, 1000 - 300 = 700, and held in the record until the trade ends.
    Dispatch(33, EcoLe(5000, 4) + EcoLe(300, 4));
    EXPECT_EQ(role_.Money, 700u);
    EXPECT_EQ(PlayerTradeHandle()->OwnOfferedMoney, 300u);
    // Here 5000 is first the own id and then the amount. It is more than the 700 left, so the
    // purse stays as it was, and the later cancel gives back 300 to reach 1000 again.
    Dispatch(33, EcoLe(5000, 4) + EcoLe(5000, 4));  // more than carried: nothing changes
    EXPECT_EQ(role_.Money, 700u);
    Dispatch(35, std::string(1, '\0'));
    EXPECT_EQ(Notes().back(), "交易取消");
    EXPECT_EQ(role_.Money, 1000u);
    EXPECT_EQ(role_.CountItem(22001), 1);
    EXPECT_EQ(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(PlayerTradeForm(), nullptr);
    Dispatch(35, std::string(1, '\0'));  // no record: the note still comes
    EXPECT_EQ(Notes().size(), 2u);
}

// The open trade must be cancelled before its record is replaced, since the offered item lives in
// that record and not in the bag. Afterwards it is back in the bag and the new record starts with
// no offers.
TEST_F(TradeTest, ASecondRequestCancelsTheOpenTradeFirst) {
    role_.AppendItem(22001, 7, 1);
    Open();
    Dispatch(32, Offer(5000, 1, 22001, 7, 1));
    Dispatch(31, EcoLe(356, 4) + EcoLe(5000, 4));
    EXPECT_EQ(role_.CountItem(22001), 1);
    ASSERT_NE(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(PlayerTradeHandle()->OwnItemCount, 0);
    EXPECT_EQ(PlayerTradeHandle()->PartnerName, "GM356");
}

// The partner's offers stay in the record until message 34 arrives. Then the money is added, 100 +
// 250 = 350, the item goes into the bag and the record is removed.
TEST_F(TradeTest, CompletionAddsThePartnersMoneyAndItems) {
    role_.Money = 100;
    Open();
    Dispatch(33, EcoLe(355, 4) + EcoLe(250, 4));
    Dispatch(32, Offer(355, 1, 22003, 2, 0));
    Dispatch(34, "");
    EXPECT_EQ(role_.Money, 350u);
    EXPECT_EQ(role_.CountItem(22003), 1);
    EXPECT_EQ(Notes().back(), "交易完成");
    EXPECT_EQ(PlayerTradeHandle(), nullptr);
}

TEST_F(TradeTest, StatesWriteTheirNotesAndTheGateKeepsTradesOut) {
    Open();
    // The first byte is the state: 1 confirms, 3 takes the confirmation back, 5 sets the status
    // text and 2 is the server's cancel. The exact list of three notes below shows that the own
    // confirmation and state 5 write none.
    Dispatch(35, "\x01" + EcoLe(355, 4));
    Dispatch(35, "\x01" + EcoLe(5000, 4));
    Dispatch(35, "\x03" + EcoLe(355, 4));
    Dispatch(35, "\x05");
    // This has to be read before state 2 arrives, because that removes the record.
    EXPECT_EQ(PlayerTradeHandle()->StatusText, "对方已经再度确认了");
    Dispatch(35, "\x02");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"对方已经确认交易", "对方已经取消确认交易", "Server取消交易"}));
    EXPECT_EQ(PlayerTradeHandle(), nullptr);

    // The safe-trade option off: the request only writes its notes.
    Tqo_GameSet set;
    set.Options[67] = 0;
    ScopedGlobal<Tqo_GameSet*> setScope{GameSet(), &set};
    Dispatch(31, EcoLe(5000, 4) + EcoLe(355, 4));
    EXPECT_EQ(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(Notes().back(), "对方没空进行安全交易");
}

TEST_F(TradeTest, TheWindowsDropRulesAndItsMessages) {
    role_.AppendItem(22001, 7, 1);
    role_.AppendItem(22002, 0, 1);
    Open();
    TVy_PlayerTradeItemForm& form = *PlayerTradeForm();
    TVy_PlayerTradeItemImage* first = nullptr;
    TVy_PlayerTradeItemImage* second = nullptr;
    // Places are found by their position in the grid. Row 0, columns 0 and 1 show the two items in
    // the order they were added to bag 1.
    for (Tqo_GrBasic* c : form.Children)
        if (auto* p = dynamic_cast<TVy_PlayerTradeItemImage*>(c); p && p->PlaceKind == 0 && p->Row == 0) {
            if (p->Column == 0) first = p;
            if (p->Column == 1) second = p;
        }
    ASSERT_TRUE(first && second);
    ClearSent();
    form.ItemDropped(*first);
    // The explicit length 6 keeps the zero byte at the end of the literal. Dropping sends the
    // request, while the move out of the bag comes with the server's message 32.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x1C\x01\x03\x01\x04\x00", 6) + EcoLe(22001, 2) +
                                               EcoLe(7, 2) + "\x01\x01"}));
    form.ItemDropped(*second);  // class 9 may not leave the player
    EXPECT_EQ(Notes().back(), "此物品不可交易");
    EXPECT_EQ(Sent().size(), 1u);

    // A refused amount withdraws the old offer on the server too.
    role_.Money = 50;
    ClearSent();
    // With 50 carried, 80 is refused and goes out as 0, 30 goes out as it is, and a dismissed
    // prompt also sends 0.
    form.MoneyEntered(true, 80);
    form.MoneyEntered(true, 30);
    form.MoneyEntered(false, -1);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x1C\x01\x04", 3) + EcoLe(0, 4),
                                               std::string("\x1C\x01\x04", 3) + EcoLe(30, 4),
                                               std::string("\x1C\x01\x04", 3) + EcoLe(0, 4)}));
    EXPECT_EQ(TradePromptCaption("     请输入金额     ", 12345, "两"),
              ByteString("     请输入金额     ") + "      0~12345两");
}

// The second stall form's item may be traded, but not while the server holds its first
// term frozen; the storage bag not while it holds items.
TEST_F(TradeTest, TheStallItemStaysWhileItsTermIsFrozen) {
    items_.Add(37148, 20, 4);  // a bag-3 kind the transfer rule alone would refuse
    role_.AppendItem(37148, 0, 1);
    Open();
    TVy_PlayerTradeItemForm& form = *PlayerTradeForm();
    // Kind 20 lies in bag 3, so its places appear once the third tab is pressed and selected.
    // Looking for the place earlier would find one of another bag.
    form.Tabs[2]->MouseDown(0, 1, 1);
    form.SelectTab();
    TVy_PlayerTradeItemImage* place = nullptr;
    for (Tqo_GrBasic* c : form.Children)
        if (auto* p = dynamic_cast<TVy_PlayerTradeItemImage*>(c); p && p->PlaceKind == 0 && p->Row == 0 && p->Column == 0)
            place = p;
    ASSERT_NE(place, nullptr);
    const ByteString offer = std::string("\x1C\x01\x03\x01\x04\x00", 6) + EcoLe(37148, 2) + EcoLe(0, 2) + "\x01\x01";
    ClearSent();
    Dispatch(189, "\x39\x01");  // the first term frozen
    form.ItemDropped(*place);
    EXPECT_EQ(Notes().back(), "摆摊时间冻结中，无法交易");
    EXPECT_TRUE(Sent().empty());
    Dispatch(189, "\x39\x02");  // running again
    form.ItemDropped(*place);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{offer}));
    // The fixture does not reset these global timers, so the frozen term is cleared here before it
    // can reach other tests.
    StallTimersOfControlBar() = ControlBarStallTimers{};

    // The storage bag may be traded only once it is empty, as the server reports it.
    items_.Add(58276, 20, 4);
    role_.AppendItem(58276, 0, 1);
    TVy_PlayerTradeItemImage* second = nullptr;
    for (Tqo_GrBasic* c : form.Children)
        if (auto* p = dynamic_cast<TVy_PlayerTradeItemImage*>(c); p && p->PlaceKind == 0 && p->Row == 0 && p->Column == 1)
            second = p;
    ASSERT_NE(second, nullptr);
    ClearSent();
    Dispatch(184, "\xB4\x01");  // the storage bag holds items
    form.ItemDropped(*second);
    EXPECT_EQ(Notes().back(), "请先取出百纳袋所有物品");
    EXPECT_TRUE(Sent().empty());
    // The explicit length keeps the zero that reports an empty bag. A plain literal would end
    // after the first byte.
    Dispatch(184, std::string("\xB4\x00", 2));  // empty again
    form.ItemDropped(*second);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x1C\x01\x03\x01\x04\x00", 6) + EcoLe(58276, 2) +
                                               EcoLe(0, 2) + "\x01\x01"}));
}

// The coins offered are the own entertainment coins the server last reported.
TEST_F(TradeTest, OfferedCoinsAreCheckedAgainstTheOwnEntertainmentCoins) {
    Open();
    TVy_PlayerTradeItemForm& form = *PlayerTradeForm();
    Dispatch(172, "\x32" + EcoLe(300, 4));
    ClearSent();
    form.CoinsEntered(true, 301);
    EXPECT_EQ(Notes().back(), "你没这么多娱乐币喔!");
    EXPECT_TRUE(Sent().empty());
    form.CoinsEntered(true, 300);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x1C\x01\x05", 3) + EcoLe(300, 4)}));
    // The reported coins outlive the test, so they are set back to 0.
    Dispatch(172, "\x32" + EcoLe(0, 4));
}

// The points offered in a trade are the own exchange points: more than those is refused
// with a note, and the prompt names them.
TEST_F(TradeTest, OfferedPointsAreCheckedAgainstTheExchangePoints) {
    Open();
    TVy_PlayerTradeItemForm& form = *PlayerTradeForm();
    OwnPoints().ExchangePoints = 40;
    ClearSent();
    form.PointsEntered(true, 60);
    EXPECT_EQ(Notes().back(), "你没这么多点数喔!");
    EXPECT_TRUE(Sent().empty());
    // Points follow the coins' pattern with sub-code 6, where coins use 5 and money 4. An amount
    // equal to what is owned is accepted.
    form.PointsEntered(true, 40);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x1C\x01\x06", 3) + EcoLe(40, 4)}));
    OwnPoints() = {};
}

// The expected maxima go up by one for every five places, starting from 0. Six items in bag 2 fill
// one five and begin a second, giving 1, and 515 places make 103 fives, giving 102.
TEST_F(TradeTest, BagScrollMaximaFollowTheBagLengths) {
    for (int i = 0; i < 6; ++i) role_.AppendItem(22003, 0, 0);
    Open();
    TVy_PlayerTradeItemForm& form = *PlayerTradeForm();
    EXPECT_EQ(form.ScrollMax[0], 0);
    EXPECT_EQ(form.ScrollMax[1], 1);
    role_.Bag(1).Length = 515;
    // Changing the length directly tells the window nothing, so the ranges have to be recomputed
    // by hand.
    form.UpdateScrollRanges();
    EXPECT_EQ(form.ScrollMax[0], 102);
}

// The money, points and coin buttons draw their hints themselves: a yellow box from the
// button's corner, 8 pixels a byte of the hint and 4 more wide, 19 high.
TEST_F(TradeTest, TheMoneyPointsAndCoinButtonsDrawTheirHintsInAYellowBox) {
    platform::Surface surface(800, 600);
    ScopedGlobal<platform::Surface*> surfaceScope{UiSurface(), &surface};
    Open();
    std::vector<TVy_TradeMoneyButton*> buttons;
    for (Tqo_GrBasic* c : PlayerTradeForm()->Children)
        if (auto* b = dynamic_cast<TVy_TradeMoneyButton*>(c)) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u);
    for (TVy_TradeMoneyButton* b : buttons) {
        EXPECT_TRUE(b->ShowHint);
        // Clearing the surface removes the box of the button before, which the checks for 0
        // outside the box depend on.
        surface.Fill(0);
        b->DrawHint();
        const TPoint p = b->ScreenPos();
        // For a hint of 18 bytes the box is 8 x 18 + 4 = 148 wide. Its last yellow column is 147
        // pixels right of the corner, and the pixels at 148 across and 19 down must still be 0.
        const int32_t width = 8 * static_cast<int32_t>(b->Hint.size()) + 4;
        EXPECT_EQ(width, 8 * 18 + 4) << b->Hint;
        for (int32_t y = p.Y; y < p.Y + 19; ++y) EXPECT_EQ(surface.PixelAt(p.X + width - 1, y), 0xFFE0) << y;
        EXPECT_EQ(surface.PixelAt(p.X + width, p.Y), 0);
        EXPECT_EQ(surface.PixelAt(p.X + width - 1, p.Y + 19), 0);
    }
}

}  // namespace
}  // namespace qc::test
