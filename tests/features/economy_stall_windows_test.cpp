// The stall's windows: the price list and price input, the hawking lines and buying from
// another player's stall, driven through their operations and the stall messages.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "features/economy/economy_handlers.h"
#include "features/economy/economy_items.h"
#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_hawk_form.h"
#include "features/economy/stall_money_form.h"
#include "features/economy/stall_price_form.h"
#include "features/economy/stall_trade_form.h"
#include "features/economy_fixture.h"
#include "windows/control_bar_link.h"
#include "text/game_setting.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "world/ground_items.h"
#include "world/mav_itemnpc.h"
#include "world/own_points.h"

namespace qc::test {
namespace {

// Fixture for both stall variants, b and k. The stall state and the control bar's stall timers are
// reached through global accessors, so they are reset on both sides of a test. The item table is
// filled with goods and price items from 23001 up, and the helpers below build the expected price
// message and open the price list.
class StallWindowsTest : public EconomyTest {
protected:
    StallWindowsTest() {
        StallState() = TStallState{};
        StallTimersOfControlBar() = ControlBarStallTimers{};
        // The arguments are id, kind, trade class, weight and name. An item added without a name
        // is shown as 货, which the list text "货 X 10" relies on. Class 0 makes 23002 unusable as a
        // price, although CanTransferItem lets class 0 through, so the price input applies a
        // stricter rule of its own.
        items_.Add(23001, 20, 1).MaxUses = 5;  // goods
        items_.Add(23002, 20, 0, 1, "木头");     // may not be traded
        items_.Add(23003, 20, 10);               // more goods
        items_.Add(23004, 20, 1, 1, "银票");     // a price item
        items_.Add(23005, 20, 1, 10, "铁锅");    // heavy goods
    }
    ~StallWindowsTest() override {
        // Both variants are closed whether or not the test opened them, so a test that stops at a
        // failed ASSERT leaves no window behind. This happens before the state is reset, so none
        // of these windows is still open over an emptied stall.
        for (StallVariant v : {StallVariant::B, StallVariant::K}) {
            CloseStallPriceInput(v);
            CloseStallPriceList(v);
            CloseStallHawkLines(v);
            CloseStallMoneyPrompt(v);
            CloseStallTradeWindow(v);
            CloseOwnStallWindow(v);
        }
        StallState() = TStallState{};
        StallTimersOfControlBar() = ControlBarStallTimers{};
    }
    // Builds the 14 bytes of a price change: 160, the sub-code (22 for b, 43 for k), then item id,
    // a zero field, price item id and price count in two bytes each, and money in four. The zero
    // stands where the goods carry their second field, so the helper fits only goods added with 0
    // there.
    static std::string PriceBytes(uint8_t sub, int16_t id, int16_t priceId, uint16_t count, int32_t money) {
        return "\xA0" + std::string(1, static_cast<char>(sub)) + EcoLe(id, 2) + EcoLe(0, 2) + EcoLe(priceId, 2) +
               EcoLe(count, 2) + EcoLe(money, 4);
    }
    // The names of the test's items are shown as they are (no Big5 conversion).
    ScopedGlobal<int32_t> chineseType_{ChineseType(), 1};
    // The price input finds price items by name among the table's items.
    ScopedGlobal<uint16_t> itemCount_{ItemCount(), 29510};
    // The own stall window has to exist first, because the list is opened with it as its owner.
    // The result is dereferenced unchecked, so callers put goods in the stall beforehand.
    TSetItemPriceForm& OpenPriceList(StallVariant v) {
        OpenOwnStallWindow(v);
        OpenStallPriceList(v, v == StallVariant::B ? OwnStallFormB() : OwnStallFormK());
        return *SetItemPriceForm(v);
    }
};

// Each row types three texts, presses OK and expects either an answer through the callback or one
// note. An accepted window closes itself and clears its global pointer, while a refused one stays
// open with its callback unused.
TEST_F(StallWindowsTest, ThePriceInputChecksItsFieldsInOrder) {
    struct Case {
        const char* name;
        const char* count;
        const char* money;
        const char* note;  // null: answered
        std::tuple<int16_t, uint16_t, int32_t> answer;
    };
    // Empty count and money read as 0, so three empty fields are a valid answer meaning no price.
    // A zero count passes only without a name: "" with "0" is answered, but 银票 with "0" is
    // refused. For 银票, "3", "100" the name is looked up in the item table and gives 23004, 3, 100.
    const Case cases[] = {
        {"", "", "", nullptr, {0, 0, 0}},
        {"", "0", "0", nullptr, {0, 0, 0}},
        {"", "", "500", nullptr, {0, 0, 500}},
        {"银票", "3", "100", nullptr, {23004, 3, 100}},
        {"银票", "0", "", "请输入大于1的整数", {}},
        {"银票", "", "", "请输入物品数量", {}},
        {"银票", "2x", "", "请输入大于1的整数", {}},
        {"金条", "1", "", "无此样物品,请输入正确的物品名称", {}},
        {"木头", "1", "", "此样物品不能交易", {}},
        {"", "3", "", "请输入物品名称", {}},
        {"", "-1", "", "请输入大于1的整数", {}},
        {"", "", "5a", "请输入大于1的整数", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.count + "|" + c.money);
        notes_.notes.clear();
        // The slot is a reference to the global pointer, and BindGlobal gets the same pointer, so
        // after an accepted OK it reads null and must not be dereferenced.
        TInputPriceForm*& slot = InputPriceForm(StallVariant::B);
        slot = new TInputPriceForm(StallVariant::B);
        slot->BindGlobal(slot);
        std::optional<std::tuple<int32_t, int16_t, uint16_t, int32_t>> got;
        // The callback keeps a reference to got, so the window must be gone before this pass of
        // the loop ends. Tag 7 is an arbitrary marker that has to come back unchanged as the first
        // value of the answer.
        slot->Open(7, "", 0, 0, "", [&](int32_t tag, int16_t id, uint16_t n, int32_t m) { got.emplace(tag, id, n, m); });
        slot->NameEditor->SetText(c.name);
        slot->CountEditor->SetText(c.count);
        slot->MoneyEditor->SetText(c.money);
        slot->OkClick();
        if (c.note == nullptr) {
            // On failure the last note is printed as the reason. The empty check is needed because
            // back() on an empty vector is undefined.
            ASSERT_TRUE(got.has_value()) << (Notes().empty() ? ByteString() : Notes().back());
            EXPECT_EQ(*got, std::tuple_cat(std::make_tuple(7), c.answer));
            EXPECT_EQ(InputPriceForm(StallVariant::B), nullptr);  // answered windows close
            EXPECT_TRUE(Notes().empty());
        } else {
            EXPECT_FALSE(got.has_value());
            EXPECT_EQ(Notes(), (std::vector<ByteString>{c.note}));
            EXPECT_NE(InputPriceForm(StallVariant::B), nullptr);  // a refusal leaves it open
            // A refused window would otherwise still be in the slot when the next row overwrites
            // the pointer.
            CloseStallPriceInput(StallVariant::B);
        }
    }
}

TEST_F(StallWindowsTest, ThePriceListSendsOnlyChangesAndHonoursTheKindLimit) {
    const ScopedGlobal<uint16_t> commerce(OwnPoints().CommerceLevel, 15);  // two priced kinds
    // The last three values of a good are price item, price count and money. 23001 has none and is
    // unpriced, 23003 costs 300 money and 23005 costs one 23004, so the two allowed kinds are
    // already used up.
    StallState().AddGoods(TStallGoods{23001, 0, 5, 10});
    StallState().AddGoods(TStallGoods{23003, 0, 0, 4, 0, 0, 300});
    StallState().AddGoods(TStallGoods{23005, 0, 0, 2, 23004, 1, 0});
    TSetItemPriceForm& list = OpenPriceList(StallVariant::B);
    ASSERT_EQ(list.Lines.size(), 3u);
    EXPECT_EQ(list.Lines[0].text, "货 X 10");
    EXPECT_EQ(list.Lines[0].colour, 0);
    EXPECT_EQ(list.Lines[1].colour, 0xF800);

    // A third kind may not be priced; a priced one may be re-priced.
    list.AskPrice(0);
    EXPECT_EQ(Notes().back(), "可贩卖的物品种类已达上限，请先取消一样可贩卖的物品");
    EXPECT_EQ(InputPriceForm(StallVariant::B), nullptr);
    list.AskPrice(2);
    ASSERT_NE(InputPriceForm(StallVariant::B), nullptr);
    TInputPriceForm& input = *InputPriceForm(StallVariant::B);
    // The input is filled from the row: the price item 23004 is shown by its name, not its id, and
    // OK has to turn that name back into the same id for the unchanged check below to hold.
    EXPECT_EQ(input.Caption.text, "《请输入铁锅的单价》");
    EXPECT_EQ(input.NameEditor->Text, "银票");
    EXPECT_EQ(input.CountEditor->Text, "1");

    // The same price again sends nothing; a new one goes out and waits for the answer.
    ClearSent();
    input.OkClick();
    EXPECT_EQ(InputPriceForm(StallVariant::B), nullptr);  // answered, not refused
    EXPECT_TRUE(Sent().empty());
    // PriceEntered takes row, price item, price count and money, and is called here directly
    // instead of through the input window. Both changes go out, but the second replaces the first
    // in the pending list.
    list.PriceEntered(1, 0, 0, 500);
    list.PriceEntered(1, 0, 0, 600);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{PriceBytes(22, 23003, 0, 0, 500), PriceBytes(22, 23003, 0, 0, 600)}));
    EXPECT_EQ(StallState().PendingB.Size(), 1u);  // b keeps the newest change only
    EXPECT_EQ(list.Lines[1].goods.Money, 300);    // the line waits for the server
    // The server's answer names the good and a result but no price, so the new price must come
    // from the pending change. With 500 replaced by 600, one answer brings both the line and the
    // stall's goods to 600.
    Dispatch(189, "\x18" + EcoLe(23003, 2) + EcoLe(0, 2) + "\x01");
    EXPECT_EQ(list.Lines[1].goods.Money, 600);
    EXPECT_EQ(StallState().Goods[1].Money, 600);

    // Stopping the sale: only priced rows ask, and OK sends all price fields 0.
    ClearSent();
    // Row 0 is unpriced, so asking about it leads nowhere. Row 1 is then answered directly: a "no"
    // sends nothing, and a "yes" sends the zero price.
    list.AskCancelSale(0);
    list.CancelSaleAnswered(false, 1);
    EXPECT_TRUE(Sent().empty());
    list.CancelSaleAnswered(true, 1);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{PriceBytes(22, 23003, 0, 0, 0)}));
    // The cancelled sale also takes effect through the server's answer, after which the row goes
    // back to colour 0.
    Dispatch(189, "\x18" + EcoLe(23003, 2) + EcoLe(0, 2) + "\x01");
    EXPECT_EQ(list.Lines[1].colour, 0);
}

// The k variant keeps a queue of unanswered changes where b keeps the newest one, so two quick
// changes to the same good stay two entries.
TEST_F(StallWindowsTest, TheKPriceListQueuesEveryChangeAndHasNoKindLimit) {
    StallTimersOfControlBar().First.Seconds = 100;
    StallState().AddGoods(TStallGoods{23001, 0, 5, 10});
    TSetItemPriceForm& list = OpenPriceList(StallVariant::K);
    ClearSent();
    list.AskPrice(0);
    EXPECT_NE(InputPriceForm(StallVariant::K), nullptr);
    list.PriceEntered(0, 23004, 2, 0);
    list.PriceEntered(0, 0, 9, 70);  // a count without a price item counts as 0
    EXPECT_EQ(Sent(), (std::vector<ByteString>{PriceBytes(43, 23001, 23004, 2, 0), PriceBytes(43, 23001, 0, 0, 70)}));
    EXPECT_EQ(StallState().PendingK.Size(), 2u);
    // The two answers are byte for byte the same, so order alone tells which change each confirms.
    // The first applies 23004 x 2, the second 70 money, and the price item falls back to 0. Taking
    // the queue from the other end would leave the older price in place.
    Dispatch(189, "\x2C" + EcoLe(23001, 2) + EcoLe(0, 2) + "\x01");
    EXPECT_EQ(list.Lines[0].goods.PriceItemId, 23004);
    Dispatch(189, "\x2C" + EcoLe(23001, 2) + EcoLe(0, 2) + "\x01");
    EXPECT_EQ(list.Lines[0].goods.Money, 70);
    EXPECT_EQ(list.Lines[0].goods.PriceItemId, 0);
}

TEST_F(StallWindowsTest, HawkingLinesSendOnlyWhatChanged) {
    // HawkLineCount is not set here. It becomes 2 when OK counts the lines that are not empty,
    // even though nothing was changed or sent.
    StallState().HawkLines = {"便宜", "快来", "", "", ""};
    OpenOwnStallWindow(StallVariant::B);
    OwnStallFormB()->MenuAction(1);
    ASSERT_NE(SetHawkStringForm(StallVariant::B), nullptr);
    ClearSent();
    SetHawkStringForm(StallVariant::B)->OkClick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(StallState().HawkLineCount, 2);
    EXPECT_EQ(SetHawkStringForm(StallVariant::B), nullptr);

    OwnStallFormB()->MenuAction(1);
    TSetHawkStringForm& hawk = *SetHawkStringForm(StallVariant::B);
    EXPECT_EQ(hawk.Editors[1]->Text, "快来");
    hawk.Editors[1]->SetText("");
    hawk.Editors[4]->SetText("好货");
    hawk.OkClick();
    // A line goes out as 160/23, its number counted from 1, and its text. Index 1 was emptied, so
    // number 2 is sent without text, and index 4 becomes number 5. The state changes at once
    // without an answer from the server, and the count stays 2 because one line was lost and one
    // gained.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x17\x02", "\xA0\x17\x05好货"}));
    EXPECT_EQ(StallState().HawkLines[1], "");
    EXPECT_EQ(StallState().HawkLines[4], "好货");
    EXPECT_EQ(StallState().HawkLineCount, 2);
}

TEST_F(StallWindowsTest, ThePriceListOpensOnlyWithGoodsAndNotWhileTheStallStands) {
    OpenOwnStallWindow(StallVariant::B);
    OwnStallFormB()->MenuAction(0);
    EXPECT_EQ(Notes().back(), "目前随身摊内无任何物品");
    EXPECT_EQ(SetItemPriceForm(StallVariant::B), nullptr);
    StallState().AddGoods(TStallGoods{23001, 0, 5, 1});
    OwnStallFormB()->MenuAction(0);
    EXPECT_NE(SetItemPriceForm(StallVariant::B), nullptr);
    // A standing k stall refuses both windows.
    StallTimersOfControlBar().First.Seconds = 100;
    // The k window itself still opens while its stall stands. The refusal comes from the menu
    // entries, 0 for the price list and 1 for the hawking lines.
    StallState().OwnKStallStanding = 1;
    OpenOwnStallWindow(StallVariant::K);
    for (int32_t entry : {0, 1}) {
        OwnStallFormK()->MenuAction(entry);
        EXPECT_EQ(Notes().back(), "摆摊时不能做这件事");
    }
    EXPECT_EQ(SetItemPriceForm(StallVariant::K), nullptr);
    EXPECT_EQ(SetHawkStringForm(StallVariant::K), nullptr);
}

// The takings prompt of the k stall: each refusal keeps it open (the editor emptied where
// the amount was wrong); a good amount sends 160/50 and closes it.
TEST_F(StallWindowsTest, TheTakingsPromptChecksTheAmountInOrder) {
    StallState().Takings = 2000;
    role_.Money = 5999500;
    OpenOwnStallWindow(StallVariant::K);
    OwnStallFormK()->MenuAction(5);
    ASSERT_NE(StallMoneyForm(StallVariant::K), nullptr);
    Tuvo_InputEditForm_Money& prompt = *StallMoneyForm(StallVariant::K);
    struct Case {
        const char* typed;
        const char* note;
        const char* left;
    };
    // 1000 is within the takings of 2000, so that refusal comes from the carried money alone:
    // 5999500 + 1000 = 6000500 is over the player's limit. "12a" and "0" are refused without a
    // note, and "0" is the one text left standing in the editor.
    const Case cases[] = {{"", "请输入正确数字", ""},
                          {"12a", nullptr, ""},
                          {"1000", "玩家金额上限已满", ""},
                          {"0", nullptr, "0"}};
    ClearSent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The count is taken before the attempt so that a silent refusal shows as no added note.
        // Looking at the last note would find the one from an earlier row.
        const size_t notes = Notes().size();
        prompt.AmountEditor->SetText(c.typed);
        prompt.Confirm();
        if (c.note != nullptr) EXPECT_EQ(Notes().back(), c.note);
        else EXPECT_EQ(Notes().size(), notes);
        EXPECT_EQ(prompt.AmountEditor->Text, c.left);
        EXPECT_EQ(StallMoneyForm(StallVariant::K), &prompt);
    }
    // With no money carried the player's limit cannot be the cause, so 2001, one more than the
    // takings, meets the check against the takings.
    role_.Money = 0;
    prompt.AmountEditor->SetText("2001");
    prompt.Confirm();
    EXPECT_EQ(Notes().back(), "随身摊内无那么多金额！");
    EXPECT_TRUE(Sent().empty());
    prompt.AmountEditor->SetText("500");
    prompt.Confirm();
    // 500 is sent as F4 01 00 00, low byte first. The explicit length 6 keeps the two trailing
    // zero bytes, which a plain literal would cut off. After this the prompt is closed and the
    // reference to it is dead.
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\xA0\x32\xF4\x01\x00\x00", 6)});
    EXPECT_EQ(StallMoneyForm(StallVariant::K), nullptr);
}

// Adds a buyer to the stall fixture: 250 money, five pieces of 23004 with a weight of 1 each, and
// a weight limit of five times Attr30. The maxima expected below are worked out from these
// numbers.
class StallBuyTest : public StallWindowsTest {
protected:
    StallBuyTest() {
        role_.WeightBase = 0;
        role_.Attr30 = 200;  // a weight limit of 1000
        role_.Money = 250;
        for (int i = 0; i < 5; ++i) role_.AppendItem(23004, 0, InitialItemByte(23004));
    }
    // The server's record of one good: 189/28 (b) or 48 (k).
    void Offer(StallVariant v, int16_t id, uint16_t stock, int16_t priceId, uint16_t priceCount, int32_t money) {
        Dispatch(189, std::string(1, v == StallVariant::B ? '\x1C' : '\x30') + EcoLe(id, 2) + EcoLe(0, 2) +
                          EcoLe(stock, 2) + EcoLe(priceId, 2) + EcoLe(priceCount, 2) + EcoLe(money, 4));
    }
};

TEST_F(StallBuyTest, TheMaximumIsTheSmallestOfPaymentPlacesWeightAndStock) {
    struct Case {
        const char* what;
        int16_t goods;
        uint16_t stock;
        int16_t priceId;
        uint16_t priceCount;
        int32_t money;
        uint8_t attr30;  // the weight limit is 5 x this
        int32_t maximum;
    };
    // In the first row 5 / 2 = 2 by pieces and 250 / 100 = 2 by money, so 2 can be bought. Money
    // alone gives 250 / 10 = 25. For the weight row the limit is 5 x 40 = 200, the carried pieces
    // take 5, and 195 / 10 rounds down to 19. A good without any price gives 0, not an unlimited
    // amount.
    const Case cases[] = {
        {"2 pieces + 100 money, 5 pieces and 250 carried", 23001, 10, 23004, 2, 100, 200, 2},
        {"the stock is smaller", 23001, 1, 23004, 2, 100, 200, 1},
        {"price items only", 23001, 10, 23004, 1, 0, 200, 5},
        {"money only", 23001, 100, 0, 0, 10, 200, 25},
        {"no price at all", 23001, 10, 0, 0, 0, 200, 0},
        {"weight: (200 - 5) / 10", 23005, 100, 0, 0, 1, 40, 19},
        {"already overweight", 23005, 100, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.Attr30 = c.attr30;
        Offer(StallVariant::B, c.goods, c.stock, c.priceId, c.priceCount, c.money);
        ASSERT_NE(StallTradeForm(StallVariant::B), nullptr);
        // The form is fetched again after each offer, since a new record may replace the window
        // that was open.
        const TStallTradeForm& form = *StallTradeForm(StallVariant::B);
        EXPECT_EQ(form.Maximum, c.maximum);
        EXPECT_EQ(form.BuyButton->Enabled, c.maximum > 0);
        EXPECT_EQ(form.Prompt, c.maximum > 0 ? "请问要买几个？(1.." + std::to_string(c.maximum) + ")"
                                             : ByteString("没有足够的金钱或物品可购买或负重不足"));
    }
    role_.Money = 0;
    Offer(StallVariant::K, 23001, 10, 0, 0, 100);
    EXPECT_EQ(StallTradeForm(StallVariant::K)->Prompt, "没有足够的金钱或物品可购买或负重不足");
    EXPECT_FALSE(StallTradeForm(StallVariant::K)->CountEditor->Enabled);
    // The b window still shows the price of the loop's last row, so the k offer just sent did not
    // touch it.
    EXPECT_EQ(StallTradeForm(StallVariant::B)->PriceText, "金钱 1");
    Offer(StallVariant::B, 23001, 10, 23004, 2, 100);
    EXPECT_EQ(StallTradeForm(StallVariant::B)->PriceText, "银票 x 2 + 金钱 100");
    EXPECT_EQ(StallTradeForm(StallVariant::B)->StockText, "还剩10个");
}

TEST_F(StallBuyTest, BuyingSendsTheClickedGoodAndAtMostTheMaximum) {
    // Two stalls of the second form, the own one and 1234's, each showing its goods
    // number 3 on the ground; a click on a displayed good is the press that starts a drag.
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    for (const int32_t owner : {role_.CharacterId, 1234})
        Dispatch(189, "\x2E" + EcoLe(owner, 4) + EcoLe(2000, 4) + EcoLe(900, 4) + "\x02" + std::string(1, '\0') +
                          "\x01\x03" + EcoLe(23001, 2) + std::string(1, '\0') + std::string(1, '\0'));
    // Looks for a displayed good, state 23, of the given owner and starts a drag on it. Finding
    // none is reported as a failure, because the own stall's case expects nothing to be sent and
    // would otherwise pass without a click.
    auto click = [&](int32_t owner) {
        for (int32_t i = 0; i < ground.Top(); ++i)
            if (Tqo_GroundItem* g = ground.At(i); g && g->OwnerKey == owner && g->State == 23) return g->BeginDrag();
        ADD_FAILURE() << "no displayed good of " << owner;
    };
    ClearSent();
    click(role_.CharacterId);
    EXPECT_TRUE(Sent().empty());  // the own stall's goods
    click(1234);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x2F" + EcoLe(1234, 4) + "\x03"}));
    ClearSent();

    Offer(StallVariant::B, 23001, 10, 23004, 2, 100);  // at most 2
    TStallTradeForm* form = StallTradeForm(StallVariant::B);
    for (const char* bad : {"", "0", "x1"}) {
        form->CountEditor->SetText(bad);
        form->BuyClick();
        EXPECT_EQ(Notes().back(), "请输入大于1的整数");
    }
    // 70000 is over 65535 and does not fit the two-byte count of the message. Unlike the texts
    // above, it is not checked for a note, only for sending nothing and keeping the window.
    form->CountEditor->SetText("70000");
    form->BuyClick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(StallTradeForm(StallVariant::B), form);  // stays open
    // 9 is lowered to the maximum of 2, not refused. The message takes owner 1234 and number 3
    // from the earlier click on that stall.
    form->CountEditor->SetText("9");
    form->BuyClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x1B" + EcoLe(1234, 4) + "\x03" + EcoLe(2, 2)}));
    EXPECT_EQ(StallTradeForm(StallVariant::B), nullptr);

    ClearSent();
    // The clicked good is still remembered after the b purchase, so k can buy with it. Sending 2
    // at a price of 100 also shows that the first purchase took no money locally: 250 / 100 still
    // allows 2.
    Offer(StallVariant::K, 23001, 10, 0, 0, 100);
    StallTradeForm(StallVariant::K)->CountEditor->SetText("2");
    StallTradeForm(StallVariant::K)->BuyClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x30" + EcoLe(1234, 4) + "\x03" + EcoLe(2, 2)}));

    // One sub-code byte and 13 zeros make 14 bytes, one fewer than a full record.
    Dispatch(189, "\x1C" + std::string(13, '\0'));  // a short record opens nothing
    EXPECT_EQ(StallTradeForm(StallVariant::B), nullptr);
    FreeItemNpcManager();
}

// Opens the b windows, including the price input on top of the price list, next to k's own and
// trade windows. One call must clear the b pointers and leave k's alone.
TEST_F(StallBuyTest, EnteringTheStallMapClosesTheBWindowsOnly) {
    StallState().AddGoods(TStallGoods{23001, 0, 5, 1});
    OpenPriceList(StallVariant::B);
    SetItemPriceForm(StallVariant::B)->AskPrice(0);
    Offer(StallVariant::B, 23001, 10, 0, 0, 1);
    Offer(StallVariant::K, 23001, 10, 0, 0, 1);
    OpenOwnStallWindow(StallVariant::K);
    EconomyNpcShop().CloseStallWindowsB();
    EXPECT_EQ(OwnStallFormB(), nullptr);
    EXPECT_EQ(SetItemPriceForm(StallVariant::B), nullptr);
    EXPECT_EQ(InputPriceForm(StallVariant::B), nullptr);
    EXPECT_EQ(StallTradeForm(StallVariant::B), nullptr);
    EXPECT_NE(StallTradeForm(StallVariant::K), nullptr);
    EXPECT_NE(OwnStallFormK(), nullptr);
}

}  // namespace
}  // namespace qc::test
