// The buy stall window and its order input: the catalogue built from the item table and
// matched to the orders, who may press what, the order's checks and slot, the order cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "features/housing/house_stalls.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_regraterform.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "ui/qo_editor.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// The order as it goes out: 158/17 and its fields.
ByteString Order(uint8_t slot, uint16_t itemId, uint16_t count, uint32_t amount) {
    return ByteString("\x9E\x11", 2) + BuyOrderFields(slot, itemId, count, amount);
}

std::string BuyStallLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string BuyStallOrder(int slot, int item, int count, int64_t amount) {
    return BuyStallLe(slot, 1) + BuyStallLe(item, 2) + BuyStallLe(count, 2) + BuyStallLe(amount, 4);
}

class BuyStallOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t OwnId() override { return 777; }
    int32_t MapId() override { return 23001; }
};

constexpr uint16_t kFirstTableIndex = 29600;

class BuyStallWindowTest : public ::testing::Test {
protected:
    BuyStallWindowTest() {
        auto& c = client_.Context();
        c.messageLog.Set(&log_);
        c.ownCharacter.Set(&own_);
        MsgSender() = &sender_;
        Commute() = &link_;
        ResetNotBuiltLog();
        home_.HouseOwnerId = 777;
        role_.Money = 6000000;
    }
    ~BuyStallWindowTest() override {
        delete InPutQForm();
        InPutQForm() = nullptr;
        delete RegraterForm();
        RegraterForm() = nullptr;
        MsgSender() = nullptr;
        Commute() = nullptr;
    }
    // A buyable item (class 1) at the next table index.
    ItemRd& Buyable(uint16_t id, std::string_view name, uint8_t tradeClass = 1) {
        ItemRd& rec = items_.Add(id, 1, name);
        rec.TradeClass = tradeClass;
        rec.Price = id;
        rec.MaxUses = 9;
        ItemCount() = std::max<uint16_t>(ItemCount(), static_cast<uint16_t>(kFirstTableIndex + ++added_));
        return rec;
    }
    // `n` buyable items 11001, 11002, ...
    void Buyables(int n) {
        for (int i = 0; i < n; ++i) Buyable(static_cast<uint16_t>(11001 + i), "item" + std::to_string(i));
    }
    void Orders(const std::string& records) {
        client_.Context().Messages().Dispatch(client_.Context(), 188, std::string(1, 17) + records);
    }
    BuyOrderBook& Book() { return home_.Stalls.Orders; }
    Tzil_RegraterForm& Stall() { return *RegraterForm(); }
    // A press on drawn row k of the list.
    void PressRow(int32_t k) { Stall().MouseDown(0, Stall().Left + 150, Stall().Top + 90 + 27 * k); }
    std::vector<ByteString> Sent() const { return {link_.NormalQueue.begin(), link_.NormalQueue.end()}; }
    bool Noted(const ByteString& text) const {
        for (const auto& n : log_.notes)
            if (n == text) return true;
        return false;
    }

    test::TestClient client_;
    test::NoteRecorder log_;
    BuyStallOwn own_;
    Tqo_Commute link_;
    Tqo_MsgSender sender_{&link_};
    Tzil_homeHandle home_;
    Tqo_Role role_;
    int added_ = 0;
    ScopedGlobal<uint16_t> countScope_{ItemCount(), ItemCount()};
    test::ItemTableScope items_{kFirstTableIndex + 1};
    ScopedGlobal<Tzil_homeHandle*> homeGlobal_{HomeHandle(), &home_};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
};

TEST(BuyStallNames, ShortNamesAndTextSearch) {
    struct Case {
        ByteString name, expected;
    };
    const std::vector<Case> names = {
        {"x)y", "y"},
        {"a_bc", "c"},
        {"ab)", "ab)"},
        {"ab_c", "ab_c"},
        {"ab_", ""},
        {"a)b_cd", "b_cd"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        // The second byte of a two-byte character is no "_".
        {ByteString("\x81\x5F" "ab_cd", 7), "d"},
    };
    for (const Case& c : names) EXPECT_EQ(BuyStallShortName(c.name), c.expected) << c.name;
    EXPECT_EQ(BuyStallFindText("abcabc", "ca"), 3);
    EXPECT_EQ(BuyStallFindText("", "a"), 0);
    EXPECT_EQ(BuyStallFindText("abc", ""), 0);
    EXPECT_EQ(BuyStallFindText("ab", "abc"), 0);
    EXPECT_EQ(BuyStallFindText("abc", "x"), 0);
    EXPECT_TRUE(IsDigitText(""));
    EXPECT_TRUE(IsDigitText("007"));
    EXPECT_FALSE(IsDigitText("1a"));
    EXPECT_TRUE(BuyStallTakesItem(13061));
    EXPECT_FALSE(BuyStallTakesItem(13034));
    EXPECT_TRUE(BuyStallTakesItem(55717));
}

// The catalogue takes listed ids of class 1 or 2 in table order; each orders message
// builds it anew, so a resent list doubles no catalogue entry (its orders are listed after
// those the open window holds); an unlisted order marks nothing.
TEST_F(BuyStallWindowTest, OrdersOpenTheStallWithItsCatalogueMatchedOnce) {
    Buyable(11001, "Sword");
    Buyable(11002, "Spear", 3);    // class 3: not bought
    Buyable(10999, "Stone");       // id outside the ranges
    Buyable(12001, "(good)Bow", 2);
    const std::string orders = BuyStallOrder(4, 12001, 5, 700) + BuyStallOrder(6, 50000, 1, 10);
    Orders(orders);
    Orders(orders);
    ASSERT_NE(RegraterForm(), nullptr);
    EXPECT_EQ(home_.CellHost, 2);
    ASSERT_EQ(Book().Catalogue.size(), 2u);
    EXPECT_EQ(Stall().EntryCount, 2);
    EXPECT_EQ(Stall().DrawnRows, 2);
    const BuyOrderCatalogueEntry& bow = Book().Catalogue[1];
    EXPECT_EQ(bow.Name, "Bow");
    EXPECT_EQ(bow.Ordered, 5u);
    EXPECT_EQ(bow.Paid, 700u);
    EXPECT_EQ(bow.OrderedFlag, 1);
    EXPECT_EQ(Book().Catalogue[0].OrderedFlag, 0);
    EXPECT_EQ(Book().Orders[0].Name, "Bow");
    EXPECT_EQ(Book().Orders[0].Value, 12001u);
    EXPECT_EQ(Book().Orders[0].Byte, 9);
    EXPECT_EQ(Book().Orders[1].Name, "");
    EXPECT_EQ(Book().Pending[3], 4);
    EXPECT_EQ(Book().Pending[5], 0);
    // The order cells show the orders, two a row.
    EXPECT_EQ(Stall().CellEntry(0, 0).ItemId, 12001);
    EXPECT_EQ(Stall().CellEntry(1, 0).ItemId, 50000);
    EXPECT_EQ(Book().OrderCount, 4);
    EXPECT_EQ(Stall().CellEntry(0, 1).ItemId, 12001);
    EXPECT_EQ(Stall().CellEntry(1, 1).ItemId, 50000);
    EXPECT_EQ(Stall().CellEntry(0, 2).ItemId, 0);
    // A slot outside 1..12 refuses the list: no window is made for it.
    delete RegraterForm();
    RegraterForm() = nullptr;
    Orders(BuyStallOrder(13, 11001, 1, 1));
    EXPECT_EQ(RegraterForm(), nullptr);
}

TEST_F(BuyStallWindowTest, OnlyTheKeeperPressesRowsAndTwelveOrdersAreTheLimit) {
    Buyables(13);
    std::string eleven;
    for (int i = 1; i <= 11; ++i) eleven += BuyStallOrder(i, 11001 + i, 1, 1);
    Orders(eleven);
    PressRow(0);
    ASSERT_NE(InPutQForm(), nullptr);
    EXPECT_EQ(Book().Selected, 0);
    PressRow(1);  // ordered already
    EXPECT_TRUE(Noted("此物品已经点选过 若要更改数量或金钱请先删除此物品 再点选"));

    // The window opened anew holds the twelve orders of the next list alone.
    delete RegraterForm();
    RegraterForm() = nullptr;
    Orders(eleven + BuyStallOrder(12, 11001, 1, 1));
    log_.notes.clear();
    PressRow(0);
    EXPECT_TRUE(Noted("你已经超过收购数量"));

    home_.HouseRenterId = 5;  // rented to another: the owner is no keeper now
    log_.notes.clear();
    PressRow(0);
    EXPECT_TRUE(Noted("你不是收购摊主人 无法点选此栏位"));
}

// The order's checks: the limits, the money, the digits; the first free slot.
TEST_F(BuyStallWindowTest, PostChecksTheOrderAndTakesTheFirstFreeSlot) {
    Buyables(1);
    Orders("");
    const ByteString limits = "你的金钱不足或超过收购数量(最多200个)或超过收购金额(最多6百万), 收购失败";
    struct Case {
        ByteString count, amount;
        uint32_t money;
        ByteString sent;  // empty: nothing sent
        ByteString note;
    };
    const ByteString order200 = Order(1, 11001, 200, 6000000);
    const std::vector<Case> cases = {
        {"200", "6000000", 6000000, order200, ""},
        {"201", "1", 6000000, "", limits},
        {"1", "6000001", 7000000, "", limits},
        {"1", "11", 10, "", limits},
        {"007", "0", 0, Order(1, 11001, 7, 0), ""},
        {"", "5", 10, "", "请输入正确数字"},
        {"1", "-5", 10, "", "请输入正确数字"},
        {"99999999999999", "1", 10, "", limits},
    };
    for (const Case& c : cases) {
        Book().Pending = {};
        link_.NormalQueue.clear();
        log_.notes.clear();
        role_.Money = c.money;
        Book().Selected = 0;
        OpenBuyOrderInput();
        Tzil_InPutQForm& input = *InPutQForm();
        input.CountEditor->SetText(c.count);
        input.AmountEditor->SetText(c.amount);
        input.Post();
        const std::vector<ByteString> expected = c.sent.empty() ? std::vector<ByteString>{} : std::vector{c.sent};
        EXPECT_EQ(Sent(), expected) << c.count << "/" << c.amount;
        EXPECT_EQ(c.note.empty() || Noted(c.note), true) << c.count << "/" << c.amount;
        if (c.note == limits) {
            EXPECT_EQ(input.CountEditor->Text, c.count);
        } else if (!c.note.empty()) {
            EXPECT_TRUE(input.CountEditor->Text.empty());
        }
        delete InPutQForm();
        InPutQForm() = nullptr;
    }
    // Slots 1 and 2 taken: slot 3 goes out and is marked.
    Book().Pending = {1, 2};
    link_.NormalQueue.clear();
    OpenBuyOrderInput();
    InPutQForm()->CountEditor->SetText("2");
    InPutQForm()->AmountEditor->SetText("3");
    InPutQForm()->Post();
    EXPECT_EQ(Sent(), std::vector<ByteString>{Order(3, 11001, 2, 3)});
    EXPECT_EQ(Book().Pending[2], 3);
    EXPECT_EQ(Order(3, 11001, 2, 3), ByteString("\x9E\x11\x03\xF9\x2A\x02\x00\x03\x00\x00\x00", 11));
    // Every slot taken: the window has closed and nothing is sent.
    Book().Pending = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    link_.NormalQueue.clear();
    log_.notes.clear();
    OpenBuyOrderInput();
    InPutQForm()->CountEditor->SetText("2");
    InPutQForm()->AmountEditor->SetText("3");
    InPutQForm()->Post();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(log_.notes.empty());
}

// A posted order marks its slot in the window's slot table; the window closed and made
// again by the next orders message starts with an empty slot table, marked only by the
// orders that message holds, so the first free slot is free again.
TEST_F(BuyStallWindowTest, ANewStallWindowStartsWithAnEmptySlotTable) {
    Buyables(3);
    Orders(BuyStallOrder(2, 11002, 1, 1));
    Book().Selected = 0;
    OpenBuyOrderInput();
    InPutQForm()->CountEditor->SetText("1");
    InPutQForm()->AmountEditor->SetText("5");
    InPutQForm()->Post();
    EXPECT_EQ(Sent(), std::vector<ByteString>{Order(1, 11001, 1, 5)});
    EXPECT_EQ(Book().Pending[0], 1);
    delete InPutQForm();
    InPutQForm() = nullptr;
    CloseBuyStall();
    delete RegraterForm();
    RegraterForm() = nullptr;
    link_.NormalQueue.clear();

    Orders(BuyStallOrder(3, 11003, 1, 1));  // the order of slot 1 never came
    ASSERT_NE(RegraterForm(), nullptr);
    EXPECT_EQ(Book().Pending, (std::array<uint8_t, 12>{0, 0, 3}));
    Book().Selected = 0;
    OpenBuyOrderInput();
    InPutQForm()->CountEditor->SetText("1");
    InPutQForm()->AmountEditor->SetText("5");
    InPutQForm()->Post();
    EXPECT_EQ(Sent(), std::vector<ByteString>{Order(1, 11001, 1, 5)});
}

TEST_F(BuyStallWindowTest, OrderCellsAskToSellOrWithdrawByWhoPresses) {
    Buyables(1);
    Orders(BuyStallOrder(5, 11001, 3, 90));
    struct Case {
        int32_t owner;
        bool right;
        ByteString note;
        uint8_t mode;
    };
    const std::vector<Case> cases = {
        {1, false, "", 3},
        {777, false, "你是收购摊主人 无法点选此栏位左键", 0},
        {777, true, "", 4},
        {1, true, "你不是收购摊主人 无法点选此栏位右键", 0},
    };
    for (const Case& c : cases) {
        home_.HouseOwnerId = c.owner;
        home_.ConfirmMode = 0;
        home_.ConfirmWindow.Shows = 0;
        home_.Stalls.ChosenOrder = {};
        log_.notes.clear();
        if (c.right) Stall().CellRightClick(0, 0);
        else Stall().CellLeftClick(0, 0);
        EXPECT_EQ(home_.ConfirmMode, c.mode) << c.owner << c.right;
        EXPECT_EQ(home_.ConfirmWindow.Shows, c.mode != 0 ? 1 : 0);
        EXPECT_EQ(home_.Stalls.ChosenOrder.Slot, c.mode != 0 ? 5 : 0);
        EXPECT_EQ(c.note.empty() || Noted(c.note), true);
    }
    EXPECT_EQ(home_.Stalls.WithdrawnOrderItem, 11001);
    // An empty order: the mode is set, nothing opens.
    home_.HouseOwnerId = 1;
    home_.ConfirmWindow.Shows = 0;
    Stall().CellLeftClick(1, 0);
    EXPECT_EQ(home_.ConfirmMode, 3);
    EXPECT_EQ(home_.ConfirmWindow.Shows, 0);
}

TEST_F(BuyStallWindowTest, ScrollingStepsByTenAndClosingTellsTheServer) {
    Buyables(25);
    Orders("");
    Stall().First = 5;
    Stall().ScrollUp();
    EXPECT_EQ(Stall().First, 0);
    Stall().First = 10;
    Stall().ScrollDown();
    EXPECT_EQ(Stall().First, 20);
    Stall().ScrollDown();
    EXPECT_EQ(Stall().First, 20);
    CloseBuyStall();
    EXPECT_EQ(home_.CellHost, 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x9E\x1D", 2)});
}

}  // namespace
}  // namespace qc
