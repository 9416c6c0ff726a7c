/*
 * Feeds hand-built bytes of server messages 188 (stalls and buy orders) and 187 (house store)
 * through the client's message registry, then checks the state they leave: lists in the house
 * handle, the role's money, the windows, the notes and the send queue. The record helpers build
 * the payloads, and the fixture places its own house, role, player list and item table behind the
 * program's global pointers, so the handlers work on objects the tests can read. Some state has to
 * be set before a message goes in: the house's owner and renter decide which stall list a listing
 * fills, and a removal takes its place from the stall state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "features/housing/house_stalls.h"
#include "features/housing/uvo_homework.h"
#include "features/housing/zil_chandleryform.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_regraterform.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Builds a number as the messages carry it, lowest byte first: StallLe(501, 2) gives F5 01. The
// cast to unsigned makes the shift well defined for negative values, and bytes above the width are
// dropped without notice.
std::string StallLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// A buy order (slot, item, count, price) and a stall sale (item, variant, item byte, price).
std::string OrderRecord(int slot, int item, int count, int64_t price) {
    // Nine bytes: 1 + 2 + 2 + 4. The price is taken as int64_t so that a test can pass 0x80000000,
    // which does not fit a positive int.
    return StallLe(slot, 1) + StallLe(item, 2) + StallLe(count, 2) + StallLe(price, 4);
}
// Also nine bytes, 2 + 2 + 1 + 4, with the item byte always 0. Records follow each other with no
// count or separator, so a list is plain concatenation.
std::string SaleRecord(int item, int variant, int price) {
    return StallLe(item, 2) + StallLe(variant, 2) + StallLe(0, 1) + StallLe(price, 4);
}

// Gives the tests a fixed identity: id 777 is compared with the house's owner and renter to tell
// keeper from visitor, and map 23001 decides which house's store message is taken.
class StallOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t OwnId() override { return 777; }
    int32_t MapId() override { return 23001; }
};

// Holds the objects the handlers reach through globals. Member order matters: the sender is built
// on the link's address, so the link comes first, and the scoped globals come last, so they are
// destroyed before the objects they point to.
class HouseStallTest : public ::testing::Test {
protected:
    // The starting values the tests count on: item 502 has a 14-letter name, to show names being
    // cut to 10, and table price 90; player 42 is Ann; the role has 1000 money.
    HouseStallTest() {
        auto& c = client_.Context();
        c.messageLog.Set(&log_);
        c.ownCharacter.Set(&own_);
        MsgSender() = &sender_;
        Commute() = &link_;
        ResetNotBuiltLog();
        items_.Add(501, 1, "Sword");
        items_.Add(502, 1, "ABCDEFGHIJKLMN").Price = 90;
        const int32_t at = players_.AddPlayer(42);
        players_.GetPlayer(at)->Name = "Ann";
        role_.Money = 1000;
    }
    // The windows live behind globals and would outlast the test, so they are deleted here, while
    // the members are still alive. Each pointer is then cleared so that the next test starts
    // without a window.
    ~HouseStallTest() override {
        delete RegraterForm();
        RegraterForm() = nullptr;
        DropSellStalls();
        MsgSender() = nullptr;
        Commute() = nullptr;
    }
    // Sends message 188 with its sub-number as the first byte, followed by the payload.
    void Dispatch(int sub, const std::string& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 188, std::string(1, static_cast<char>(sub)) + rest);
    }
    HouseStalls& Stalls() { return home_.Stalls; }
    // Clears both the keeper's and the visitor's window, so that a later null check tells which
    // one the next listing made.
    static void DropSellStalls() {
        delete ChandleryForm();
        ChandleryForm() = nullptr;
        delete ChandleryBuyerForm();
        ChandleryBuyerForm() = nullptr;
    }
    std::vector<ByteString> Sent() const { return {link_.NormalQueue.begin(), link_.NormalQueue.end()}; }
    // A full keeper's list of 30 sales, item 501 at every place and the place as price.
    void FillKeeper() {
        // Price equals place, so Entries[k] starts with price k + 1 and a shifted entry can be
        // recognised by its price. The owner is set to the own id 777 before the listing, which
        // sends it to the keeper's list.
        std::string sales;
        for (int i = 1; i <= 30; ++i) sales += SaleRecord(501, 0, i);
        home_.HouseOwnerId = 777;
        Dispatch(24, sales);
    }

    test::TestClient client_;
    test::NoteRecorder log_;
    StallOwn own_;
    Tqo_Commute link_;
    Tqo_MsgSender sender_{&link_};
    Tzil_homeHandle home_;
    Tqo_Role role_;
    Tqo_PlayerManager players_;
    test::ItemTableScope items_{29620};
    ScopedGlobal<Tzil_homeHandle*> homeGlobal_{HomeHandle(), &home_};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// An order list adds its orders after those the open window lists (the same list twice
// lists each order twice); a window made anew starts empty. A thirteenth order stops the
// list with the twelve before it kept.
TEST_F(HouseStallTest, BuyOrderListAppendsWhileTheWindowIsOpenAndStopsAtTheThirteenth) {
    const std::string two = OrderRecord(3, 501, 4, 50) + OrderRecord(7, 502, 1, 9);
    Dispatch(17, two);
    Dispatch(17, two);
    EXPECT_EQ(Stalls().Orders.OrderCount, 4);
    // The indices count from 0, so the slots now read 3, 7, 3, 7 and index 4 is the first empty
    // place.
    EXPECT_EQ(Stalls().Orders.Orders[1].Slot, 7);
    EXPECT_EQ(Stalls().Orders.Orders[2].Slot, 3);
    EXPECT_EQ(Stalls().Orders.Orders[3].ItemId, 502);
    EXPECT_EQ(Stalls().Orders.Orders[4].ItemId, 0);
    EXPECT_NE(RegraterForm(), nullptr);
    const auto freeWindow = [] {
        delete RegraterForm();
        RegraterForm() = nullptr;
    };

    freeWindow();
    std::string thirteen;
    for (int i = 1; i <= 13; ++i) thirteen += OrderRecord(i, 501, i, 10);
    Dispatch(17, thirteen);
    EXPECT_EQ(Stalls().Orders.OrderCount, 12);
    EXPECT_EQ(Stalls().Orders.Orders[11].Slot, 12);
    // A price with the top bit set stops the list too.
    freeWindow();
    // The first order is kept and the second, with price 0x80000000, is not, hence a count of 1.
    Dispatch(17, OrderRecord(1, 501, 1, 10) + OrderRecord(2, 501, 1, 0x80000000LL));
    EXPECT_EQ(Stalls().Orders.OrderCount, 1);
}

// Follows one order book through an accepted order, a refused one, a withdrawal and a withdrawal
// of an unknown slot. In all four replies the last four bytes are the new money total, which is
// taken over even when the list does not change.
TEST_F(HouseStallTest, PlacedOrdersTakeTheCatalogueAndRemovedOnesCloseUp) {
    BuyOrderBook& book = Stalls().Orders;
    Dispatch(17, OrderRecord(1, 501, 2, 10));
    // The window builds its catalogue when the orders arrive; this one stands in for it.
    book.Catalogue = {{502, "ABCDEFGHIJKLMN", 6, 2, 33}, {501, "Sword", 0, 0, 0}};
    // Row 0 of the catalogue, item 502, is the one being ordered; the new order gets its name,
    // word 6 and value 33 from there, since the reply carries only slot, item, count and money.
    book.Selected = 0;
    Dispatch(18, StallLe(1, 1) + StallLe(2, 1) + StallLe(502, 2) + StallLe(5, 2) + StallLe(400, 4));
    ASSERT_EQ(book.OrderCount, 2);
    EXPECT_EQ(book.Orders[1].Name, ByteString("ABCDEFGHIJ"));
    EXPECT_EQ(book.Orders[1].Word, 6);
    EXPECT_EQ(book.Orders[1].Value, 33u);
    EXPECT_EQ(book.Catalogue[0].Ordered, 5u);
    // The amount paid is the drop in money: 1000 before, 400 in the reply, so 600.
    EXPECT_EQ(book.Catalogue[0].Paid, 600u);
    EXPECT_EQ(role_.Money, 400u);

    // A refused order clears its slot's pending request.
    book.Pending[8] = 1;
    Dispatch(18, StallLe(0, 1) + StallLe(9, 1) + StallLe(502, 2) + StallLe(5, 2) + StallLe(380, 4));
    EXPECT_EQ(book.Pending[8], 0);
    EXPECT_EQ(book.OrderCount, 2);
    EXPECT_EQ(role_.Money, 380u);

    // Withdrawing slot 1 moves slot 2's order up; an unknown slot leaves the list whole.
    Stalls().WithdrawnOrderItem = 502;
    // Pending is indexed by slot less one: slot 1 is Pending[0], as slot 9 was Pending[8] above.
    book.Pending[0] = 1;
    Dispatch(19, StallLe(1, 1) + StallLe(700, 4));
    EXPECT_EQ(book.OrderCount, 1);
    EXPECT_EQ(book.Orders[0].Slot, 2);
    EXPECT_EQ(book.Orders[1].ItemId, 0);
    EXPECT_EQ(book.Pending[0], 0);
    EXPECT_EQ(book.Catalogue[0].OrderedFlag, 0);
    EXPECT_EQ(role_.Money, 700u);
    Dispatch(19, StallLe(11, 1) + StallLe(710, 4));
    EXPECT_EQ(book.OrderCount, 1);
    EXPECT_EQ(role_.Money, 710u);
}

// The keeper is the renter, or the owner of a house without one.
TEST_F(HouseStallTest, TheListingGoesToTheKeepersOrTheVisitorsWindow) {
    struct Case {
        int32_t owner, renter;
        bool keeper;
    };
    // The own id is 777. In the third case the player owns the house but 5 rents it, so the owner
    // counts as a visitor.
    const Case cases[] = {{777, 0, true}, {5, 777, true}, {777, 5, false}, {5, 0, false}};
    for (const Case& c : cases) {
        DropSellStalls();
        home_.HouseOwnerId = c.owner;
        home_.HouseRenterId = c.renter;
        Dispatch(24, SaleRecord(502, 3, 70) + SaleRecord(501, 0, 5));
        EXPECT_EQ(ChandleryForm() != nullptr, c.keeper) << c.owner << "/" << c.renter;
        EXPECT_EQ(ChandleryBuyerForm() != nullptr, !c.keeper) << c.owner << "/" << c.renter;
        const StallList& list = c.keeper ? Stalls().Keeper : Stalls().Visitor;
        EXPECT_EQ(list.EntryCount, 2);
        EXPECT_EQ(list.Entries[0].Name, ByteString("ABCDEFGHIJ"));
        EXPECT_EQ(list.Entries[1].Sequence, 2);
        EXPECT_EQ(list.Entries[0].Price, 70);
    }
    // A later, shorter listing leaves nothing of the longer one.
    Dispatch(24, SaleRecord(501, 0, 1));
    // The last case left the player a visitor with two entries listed; the new listing has one, so
    // the second place must be unused again.
    EXPECT_EQ(Stalls().Visitor.Entries[1].Used, 0);
    EXPECT_EQ(Stalls().StallEntryCount, 1);
}

// A single sale (sub 26) is appended to the listing already there: after two entries it becomes
// number 3. Its own price, 44, comes from the message, while the table price, 90, comes from the
// item table. With a first byte of 2 in place of 1, nothing is added and a note reports the
// failure.
TEST_F(HouseStallTest, ASingleSaleTakesTheNextNumberAndTheTablePrice) {
    home_.HouseOwnerId = 777;
    Dispatch(24, SaleRecord(501, 0, 5) + SaleRecord(501, 0, 6));
    Dispatch(26, StallLe(1, 1) + StallLe(0, 1) + SaleRecord(502, 1, 44));
    const StallEntry& e = Stalls().Keeper.Entries[2];
    EXPECT_EQ(e.Sequence, 3);
    EXPECT_EQ(e.TablePrice, 90);
    EXPECT_EQ(e.Price, 44);
    EXPECT_EQ(Stalls().Keeper.EntryCount, 3);
    EXPECT_EQ(Stalls().Keeper.DrawnRows, 3);
    EXPECT_EQ(Stalls().Keeper.ScrollStep, 222);
    Dispatch(26, StallLe(2, 1) + StallLe(0, 1) + SaleRecord(502, 1, 44));
    EXPECT_EQ(log_.notes.back(), ByteString("设置贩卖物品失败"));
    EXPECT_EQ(Stalls().Keeper.Entries[3].Used, 0);
}

// Removes the last place and then a middle one from a full list of 30. Removing place 30 leaves
// prices 5 and 29 at indices 4 and 28; removing place 5 moves the later entries up, giving 6 and
// 30. The sequence numbers do not travel with the entries: index 4 is still number 5.
TEST_F(HouseStallTest, ASaleTakenBackMovesTheLaterOnesUp) {
    struct Case {
        uint8_t place;
        int32_t priceAt5, priceAt29;
    };
    const Case cases[] = {{30, 5, 29}, {5, 6, 30}};
    for (const Case& c : cases) {
        FillKeeper();
        // The place counts from 1 and is set before the message, whose six zero bytes do not name
        // it.
        Stalls().RemovedPlace = c.place;
        Dispatch(27, std::string(6, '\0'));
        const StallList& list = Stalls().Keeper;
        EXPECT_EQ(list.Entries[4].Price, c.priceAt5) << int(c.place);
        EXPECT_EQ(list.Entries[4].Sequence, 5) << int(c.place);
        EXPECT_EQ(list.Entries[28].Price, c.priceAt29) << int(c.place);
        EXPECT_EQ(list.Entries[29].Used, 0) << int(c.place);
        EXPECT_EQ(Stalls().StallEntryCount, 29) << int(c.place);
        // 19 is the 29 entries less the 10 drawn rows, and the integer division gives 11. With
        // three entries, all drawn, the step is the whole 222.
        EXPECT_EQ(list.ScrollStep, 222 / 19) << int(c.place);
        EXPECT_EQ(list.DrawnRows, 10) << int(c.place);
    }
    // Place 31 lies past the 30 places, so the message removes nothing.
    Stalls().RemovedPlace = 31;
    Dispatch(27, std::string(6, '\0'));
    EXPECT_EQ(Stalls().StallEntryCount, 29);
}

// Each message must leave exactly one note. Player 42 is known and named Ann in it; 43 is not in
// the player list, so the same note appears without a name. Only subs 21 and 30 carry a money
// total here, so the others must leave the 1000 untouched.
TEST_F(HouseStallTest, PurchasesAndOrdersAreTold) {
    struct Case {
        int sub;
        std::string payload;
        const char* note;
        uint32_t money;
    };
    // One sold piece is five bytes: the item number and three zero bytes. Sub 30 carries three of
    // them, so the name appears three times in its note.
    const std::string sold = StallLe(501, 2) + std::string(3, '\0');
    const Case cases[] = {
        {20, StallLe(42, 4), "Ann正在使用此摊位, 其他人不能使用", 1000},
        {25, StallLe(43, 4), "正在使用此摊位, 其他人不能使用", 1000},
        {21, StallLe(1500, 4), "被收购成功 收购总额已付款给你", 1500},
        {22, StallLe(2, 1), "主人身上物品超过负重 交易失败", 1000},
        {23, StallLe(42, 4) + StallLe(501, 2) + StallLe(3, 2) + StallLe(60, 4), "你要收购数量3金额60两的Sword已成功向Ann收购",
         1000},
        {30, StallLe(42, 4) + StallLe(800, 4) + sold + sold + sold, "Ann已成功向你买入Sword Sword Sword ", 800},
    };
    for (const Case& c : cases) {
        role_.Money = 1000;
        log_.notes.clear();
        Dispatch(c.sub, c.payload);
        ASSERT_EQ(log_.notes.size(), 1u) << c.sub;
        EXPECT_EQ(log_.notes[0], ByteString(c.note)) << c.sub;
        EXPECT_EQ(role_.Money, c.money) << c.sub;
    }
}

// Owner 5 makes the player a visitor. A failed purchase (sub 29) unselects the entries and zeroes
// the total but keeps the window; a completed one (sub 28) removes the window and queues one
// message.
TEST_F(HouseStallTest, AFailedPurchaseClearsTheBasketAndADoneOneClosesTheStall) {
    home_.HouseOwnerId = 5;
    Dispatch(24, SaleRecord(501, 0, 5) + SaleRecord(501, 0, 6));
    Stalls().Visitor.Entries[1].Selected = 1;
    Stalls().Visitor.PurchaseTotal = 6;
    Dispatch(29, StallLe(1, 1) + StallLe(2, 1) + std::string(5, '\0'));
    EXPECT_EQ(Stalls().Visitor.Entries[1].Selected, 0);
    EXPECT_EQ(Stalls().Visitor.PurchaseTotal, 0);
    EXPECT_EQ(log_.notes.back(), ByteString("你的金钱不足, 购买失败"));

    Dispatch(28, "");
    EXPECT_EQ(ChandleryBuyerForm(), nullptr);
    // A count of 1 also shows that the listing and the failed purchase queued nothing.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ByteString("\x9E\x1C"));
    EXPECT_EQ(log_.notes.back(), ByteString("你已成功买入点选物品"));
    // Without the visitor's window it does nothing.
    Dispatch(28, "");
    EXPECT_EQ(Sent().size(), 1u);
}

// 187/4: the stock of the house the player stands in; an open store keeps its stock.
TEST_F(HouseStallTest, TheHouseStoreTakesTheStockOfTheOwnHouseOnce) {
    auto house = [](int map, const std::string& entries) {
        return std::string(1, '\x04') + StallLe(map, 2) + entries;
    };
    // Map 23003 is not the own map 23001, so no store window is made.
    client_.Context().Messages().Dispatch(client_.Context(), 187, house(23003, StallLe(1, 1) + StallLe(5, 2)));
    EXPECT_FALSE(home_.StoreWindow.Exists);
    std::string many;
    // The amount equals the index, so entry 76, the last one kept, must hold 76.
    for (int i = 0; i < 78; ++i) many += StallLe(i % 20, 1) + StallLe(i, 2);
    // The store holds 77 entries: the 78th (and a cut pair after it) is left out, and the
    // window is made with the 77.
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    client_.Context().Messages().Dispatch(client_.Context(), 187, house(23001, many + "\x01"));
    ASSERT_EQ(home_.StoreEntries.size(), 77u);
    EXPECT_EQ(home_.StoreEntries[76].Amount, 76);
    EXPECT_TRUE(home_.StoreWindow.Registered);
    EXPECT_EQ(home_.StoreWindow.Registrations, 1);
    // Entries beyond the store's room are left out without the message being counted as dropped.
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped);
    // With the window freed, the next message replaces the stock and registers a window again. The
    // one after it finds the window open, so kind 2 stays and kind 3 is not taken.
    home_.StoreWindow.Free();
    client_.Context().Messages().Dispatch(client_.Context(), 187, house(23001, StallLe(2, 1) + StallLe(9, 2)));
    ASSERT_EQ(home_.StoreEntries.size(), 1u);
    EXPECT_EQ(home_.StoreWindow.Registrations, 2);
    client_.Context().Messages().Dispatch(client_.Context(), 187, house(23001, StallLe(3, 1) + StallLe(4, 2)));
    EXPECT_EQ(home_.StoreEntries[0].Kind, 2);
    EXPECT_EQ(home_.StoreWindow.Registrations, 2);
}

// 187/4 shows the store window: a row per stocked group (name, quantity, not placed), an
// entry whose kind is no group's first piece left out; an open window only refreshes, and
// after its close the next message opens a new one with the new stock.
TEST_F(HouseStallTest, TheHouseStoreWindowListsTheStockedGroups) {
    auto house = [](const std::string& entries) { return std::string(1, '\x04') + StallLe(23001, 2) + entries; };
    // Builds a row in fixed columns of 20, 14 and 14 bytes: quantity "3" is followed by 13 spaces,
    // twice. The name may have at most 20 bytes, since the padding is an unsigned subtraction.
    // Both number columns are equal because none of the stock has been placed.
    auto row = [](const std::string& name, const std::string& quantity) {
        return ByteString(name + std::string(20 - name.size(), ' ') + quantity + std::string(14 - quantity.size(), ' ') +
                          quantity + std::string(14 - quantity.size(), ' '));
    };
    auto& c = client_.Context();
    // Kinds 1, 2 and 73 arrive with amounts 3, 5 and 12. Kind 2 is no group's first piece, so only
    // the 3 and the 12 get rows.
    c.Messages().Dispatch(c, 187, house(StallLe(1, 1) + StallLe(3, 2) + StallLe(2, 1) + StallLe(5, 2) + StallLe(73, 1) + StallLe(12, 2)));
    ASSERT_NE(HomeStoreForm(), nullptr);
    EXPECT_TRUE(HomeStoreForm()->Visible);
    EXPECT_EQ(HomeStoreForm()->Rows, (std::vector<ByteString>{row("大型置物柜", "3"), row("格纹地毯", "12")}));
    TUVO_HomeStoreForm* first = HomeStoreForm();
    c.Messages().Dispatch(c, 187, house(StallLe(5, 1) + StallLe(7, 2)));
    // The same pointer and still two rows: the stock of kind 5 was not taken while the window was
    // open.
    EXPECT_EQ(HomeStoreForm(), first);
    EXPECT_EQ(HomeStoreForm()->Rows.size(), 2u);

    HomeStoreForm()->Close();
    EXPECT_EQ(HomeStoreForm(), nullptr);
    EXPECT_FALSE(home_.StoreWindow.Exists);
    c.Messages().Dispatch(c, 187, house(StallLe(5, 1) + StallLe(7, 2)));
    ASSERT_NE(HomeStoreForm(), nullptr);
    EXPECT_EQ(HomeStoreForm()->Rows, std::vector<ByteString>{row("小型木柜", "7")});
    EXPECT_EQ(c.Messages().DroppedRecords(), 0u);
}

}  // namespace
}  // namespace qc
