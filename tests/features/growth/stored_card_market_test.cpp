// The stored-value card market: the server's list, buying, withdrawing and scrolling, and
// the price prompt's checks in order with the sale it sends.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/services/own_character_service.h"
#include "features/growth/uvo_monthcard.h"
#include "engine/tables/item_table.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Runs the stored-value card market against a fake own character, a captured connection and
// recorded notes. Server lists enter through the real message dispatch, which opens or refills the
// market window; the tests then press its methods and compare what was sent and noted. Closing is
// queued, so a window's global becomes null after the menu handler's queues are processed.
// Draining the capture empties it, so each check covers what was sent since the previous one.
struct CardMarketOwn final : OwnCharacterService {
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 1300; }
    // Distinct bytes make this id easy to recognise. Withdraw looks for it among the sellers, and
    // a sale carries it right after the two message bytes.
    int32_t OwnId() override { return 0x01020304; }
    bool IsGameMaster() override { return gameMaster; }
    // Tests switch this while a prompt is open, because rights matter both when the prompt is
    // built and when its button is clicked.
    bool gameMaster = false;
};

// Builds one list record of 37 bytes: 19 of numbers, a 17-byte name field and the kind. Two
// records make 74 bytes, so dropping a single byte leaves just one whole offer.
ByteString OfferRecord(int32_t seller, int32_t price, uint16_t itemId, uint8_t kind) {
    ByteString s = I32(seller) + U16(100) + U16(30) + I32(price) + U16(2) + U16(itemId) + U16(0) + B({0});
    // The name is a length byte and its text, padded with zeros to a fixed width so that the kind
    // stays at the record's last byte.
    ByteString name = B({4}) + "Seli";
    name.resize(17, '\0');
    return s + name + B({kind});
}

struct CardMarketFixture : ::testing::Test {
    CardMarketFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().ownCharacter.Set(&own);
    }
    // The prompt and the market are closed first, and the queues run while the handler still
    // exists. The services are then detached because log and own are destroyed before client,
    // which would otherwise keep pointers to dead members.
    ~CardMarketFixture() override {
        if (PriceFormWindow() != nullptr) PriceFormWindow()->Close();
        if (MonthCardWindow() != nullptr) MonthCardWindow()->Close();
        handler.ProcessQueues();
        client.Context().messageLog.Set(nullptr);
        client.Context().ownCharacter.Set(nullptr);
    }
    void List(const ByteString& records) {
        client.Context().Messages().Dispatch(client.Context(), 169, B({105}) + records);
    }

    // Declaration order matters: members are destroyed in reverse, so each scoped global is
    // released before the object it points to.
    TestClient client;
    NoteRecorder log;
    CardMarketOwn own;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

TEST_F(CardMarketFixture, TheListTakesWholeRecordsAndAShorterListClampsTheRows) {
    ByteString two = OfferRecord(7, 0, 0, 0) + OfferRecord(8, 0, 0, 1);
    List(two);
    ASSERT_NE(MonthCardWindow(), nullptr);
    EXPECT_TRUE(MonthCardWindow()->Visible);
    EXPECT_EQ(MonthCardWindow()->Offers.size(), 2u);
    EXPECT_EQ(MonthCardWindow()->Offers[1].Name, "Seli");
    EXPECT_EQ(MonthCardWindow()->Offers[1].Kind, 1);
    two.pop_back();
    List(two);  // 73 bytes: one offer
    EXPECT_EQ(MonthCardWindow()->Offers.size(), 1u);

    ByteString twenty;
    for (int i = 0; i < 20; ++i) twenty += OfferRecord(10 + i, 0, 0, 0);
    List(twenty);
    // This reference is used again after the next List, so the test relies on a new list refilling
    // the open window instead of replacing it.
    Tuvo_MonthCard_info_type& w = *MonthCardWindow();
    // With 20 offers and 14 rows shown the last first row is 20 - 14 = 6, and further scrolling
    // stays there.
    for (int i = 0; i < 10; ++i) w.ScrollDown();
    EXPECT_EQ(w.FirstRow, 6);
    EXPECT_EQ(w.RowsShown, 14);
    // One offer cannot fill a view starting at row 6, so the first row must return to 0.
    List(OfferRecord(7, 0, 0, 0));
    EXPECT_EQ(w.FirstRow, 0);
    EXPECT_EQ(w.RowsShown, 1);
}

TEST_F(CardMarketFixture, BuyingAndWithdrawingCheckFirst) {
    ItemTableScope items(900);
    items.Add(3001, 1, "Gem");
    // Row 0 is free, row 1 costs 500 and row 2 asks for item 3001, which the character does not
    // hold.
    List(OfferRecord(7, 0, 0, 0) + OfferRecord(8, 500, 0, 1) + OfferRecord(9, 0, 3001, 0));
    Tuvo_MonthCard_info_type* w = MonthCardWindow();
    w->Buy();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"请选择欲购买的储值卡"});
    w->Withdraw();
    EXPECT_EQ(log.notes.back(), "你并未贩卖储值卡");
    // Row 1 fails on money and row 2 on the item, yet both give the same note.
    for (int selected : {1, 2}) {
        w->Selected = selected;
        w->Buy();
        EXPECT_EQ(log.notes.back(), "金额或所需物品数量不足");
    }
    EXPECT_TRUE(capture.Drain().empty());
    // Exactly the price is enough.
    role.Money = 500;
    w->Selected = 1;
    w->Buy();  // kind 1: 155/67, and the market closes
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 67}) + I32(8)});
    handler.ProcessQueues();
    EXPECT_EQ(MonthCardWindow(), nullptr);

    // An offer of kind 0 is bought with 155/61 instead of 155/67; both carry the seller's id.
    List(OfferRecord(7, 0, 0, 0) + OfferRecord(0x01020304, 0, 0, 1));
    MonthCardWindow()->Selected = 0;  // price 0, no item: bought whatever the character holds
    role.Money = 0;
    MonthCardWindow()->Buy();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 61}) + I32(7)});
    List(OfferRecord(7, 0, 0, 0) + OfferRecord(0x01020304, 0, 0, 1));
    // The second offer's seller is the own id, so this goes out, where the earlier list without
    // that id was refused. The message has no further fields.
    MonthCardWindow()->Withdraw();
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 66})});
}

TEST_F(CardMarketFixture, ThePricePromptChecksInOrderAndSendsTheSale) {
    ItemTableScope items(900);
    // A prepared sale contains the password, so the global is scoped to keep one test's message
    // out of the next.
    ScopedGlobal<ByteString> prepared{PreparedSaleMessage(), ByteString()};
    ScopedGlobal<uint16_t> itemCount{ItemCount(), 910};  // the names are looked up among the listed records
    ItemRd& gem = items.Add(3001, 1, "Gem");
    // Class 1 passes the trade check, while class 4 on the other item is refused.
    gem.TradeClass = 1;
    gem.MaxUses = 9;
    items.Add(3002, 1, "Bound").TradeClass = 4;
    struct Case {
        const char* what;
        const char* number;
        const char* password;
        const char* item;
        const char* quantity;
        const char* money;
        const char* note;
        int focused;       // the editor focused after a refusal, -1 when sent
        bool cleared;      // the refused field was cleared
    };
    // Each row passes the checks before its own and fails at one, which shows their order: number,
    // password, item, quantity, money. A quantity without an item puts the focus on the item
    // field. Only the two amounts above their limits clear the refused field.
    const Case cases[] = {
        {"no number", "", "123456789", "", "", "5", "请输入正确数字", 0, false},
        {"8-character password", "AB12", "12345678", "", "", "5", "请输入正确数字", 1, false},
        {"unknown item", "AB12", "123456789", "Nope", "1", "", "无此样物品,请输入正确的物品名称", 2, false},
        {"untradeable item", "AB12", "123456789", "Bound", "1", "", "此样物品不能交易", 2, false},
        {"quantity without item", "AB12", "123456789", "", "3", "", "请输入物品名称", 2, false},
        {"item without quantity", "AB12", "123456789", "Gem", "", "", "请输入正确数字", 3, false},
        {"nothing asked", "AB12", "123456789", "", "", "", "请输入正确数字", 4, false},
        {"quantity 65,001", "AB12", "123456789", "Gem", "65001", "", "交易数量不能超过 65000", 3, true},
        {"money 6,000,001", "AB12", "123456789", "", "", "6000001", "交易金额不能超过 6000000", 4, true},
        {"a long number without a 16-character password", "1234567890123456", "123456789", "", "", "5",
         "请输入正确数字", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The notes are compared as a whole, so exactly one note per refusal is expected.
        log.notes.clear();
        List(OfferRecord(7, 0, 0, 0));
        MonthCardWindow()->OpenSellPrompt();
        Tuvo_InputPriceForm& p = *PriceFormWindow();
        const char* texts[5] = {c.number, c.password, c.item, c.quantity, c.money};
        for (int k = 0; k < 5; ++k) p.Editors[k]->SetText(texts[k]);
        p.Confirm();
        EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        EXPECT_EQ(handler.Focused, p.Editors[c.focused]);
        if (c.cleared) {
            EXPECT_TRUE(p.Editors[c.focused]->Text.empty());
        }
        EXPECT_TRUE(capture.Drain().empty());
        // A refusal leaves the prompt open. Closing it and running the queues lets the next case
        // start with a new one.
        p.Close();
        handler.ProcessQueues();
    }

    // Two letters and 12 with a 9-character password: the short form, 155/59.
    MonthCardWindow()->OpenSellPrompt();
    Tuvo_InputPriceForm& p = *PriceFormWindow();
    // 65000 and 6000000 are the largest accepted values; one more of either was refused above.
    const char* texts[5] = {"AB12", "123456789", "Gem", "65000", "6000000"};
    for (int k = 0; k < 5; ++k) p.Editors[k]->SetText(texts[k]);
    p.Confirm();
    handler.ProcessQueues();
    // The number is widened to ten characters: the two letters stay in front and the digits are
    // padded with zeros to eight, so AB12 becomes AB00000012. Money comes before the quantity and
    // the item id, unlike the order of the editors.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({155, 59}) + I32(0x01020304) + "AB00000012" + "123456789" +
                                                        I32(6000000) + U16(65000) + U16(3001) + U16(0) + B({9})});
    EXPECT_EQ(PriceFormWindow(), nullptr);
    EXPECT_EQ(MonthCardWindow(), nullptr);
    EXPECT_TRUE(PreparedSaleMessage().empty()) << "without the resend flag no copy of the password is kept";
}

// A game master's prompt has a button at its corner that sends the last sale again; for
// other accounts there is no such button, and a click of a game master's made before any
// sale sends nothing.
TEST_F(CardMarketFixture, AGameMastersButtonSendsTheLastSaleAgain) {
    ItemTableScope items(900);
    // Starting empty matters here: the first click of the button must find no sale to send.
    ScopedGlobal<ByteString> prepared{PreparedSaleMessage(), ByteString()};
    // Finds the button by its place and width, since the prompt is searched through its general
    // child list. The result is null when no such child exists or when it is not a button.
    auto cornerButton = [](Tuvo_InputPriceForm& p) -> Tqo_Button* {
        for (Tqo_GrBasic* c : p.Children)
            if (c != nullptr && c->Left == 0 && c->Top == 0 && c->Width == 48) return dynamic_cast<Tqo_Button*>(c);
        return nullptr;
    };
    List(OfferRecord(7, 0, 0, 0));
    MonthCardWindow()->OpenSellPrompt();
    EXPECT_EQ(cornerButton(*PriceFormWindow()), nullptr);
    PriceFormWindow()->Close();
    handler.ProcessQueues();

    // The rights are set before the prompt opens because the button is created, or left out, at
    // that moment.
    own.gameMaster = true;
    MonthCardWindow()->OpenSellPrompt();
    Tqo_Button* resend = cornerButton(*PriceFormWindow());
    ASSERT_NE(resend, nullptr);
    resend->OnClick();
    EXPECT_TRUE(capture.Drain().empty());
    Tuvo_InputPriceForm& p = *PriceFormWindow();
    // Money alone makes a valid sale; item and quantity may both stay empty.
    const char* texts[5] = {"AB12", "123456789", "", "", "500"};
    for (int k = 0; k < 5; ++k) p.Editors[k]->SetText(texts[k]);
    p.Confirm();
    handler.ProcessQueues();
    const std::vector<ByteString> sale = capture.Drain();
    // Without this check two empty captures would compare equal below and prove nothing.
    ASSERT_EQ(sale.size(), 1u);

    // The sale closed both windows, so the market and the prompt have to be opened again to reach
    // a new button.
    List(OfferRecord(7, 0, 0, 0));
    MonthCardWindow()->OpenSellPrompt();
    cornerButton(*PriceFormWindow())->OnClick();
    EXPECT_EQ(capture.Drain(), sale);
    // The account lost its rights after the prompt was built: the click sends nothing.
    own.gameMaster = false;
    cornerButton(*PriceFormWindow())->OnClick();
    EXPECT_TRUE(capture.Drain().empty());
}

}  // namespace
}  // namespace qc::test
