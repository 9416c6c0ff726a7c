// The NPC shop: the goods table, the two-phase exchange with the server, the closing paths
// and the window's grids.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "features/economy/economy_handlers.h"
#include "features/economy/rud_store.h"
#include "features/economy/rud_store_form.h"
#include "features/economy_fixture.h"
#include "windows/qo_textinputform.h"
#include "ui/mav_scrollbar.h"
#include "platform/clock.h"
#include "base/globals.h"
#include "windows/qo_iteminfoform.h"
#include "support/in_game_stage_hooks.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_okcancelform.h"

namespace qc::test {
namespace {

std::string ShopGoodsRecord(uint16_t id, uint16_t variant, int32_t price) {
    return EcoLe(id, 2) + EcoLe(variant, 2) + EcoLe(price, 4);
}
std::string ShopEntryRecord(uint16_t id, uint16_t variant, uint8_t itemByte, int32_t price) {
    return EcoLe(id, 2) + EcoLe(variant, 2) + EcoLe(itemByte, 1) + EcoLe(price, 4);
}

class ShopTest : public EconomyTest {
protected:
    ShopTest() {
        items_.Add(11001, 0, 0, 2);
        items_.Add(11002, 0, 0, 0);
        items_.Add(11003, 0, 0, 1);
        items_.Add(11005, 0, 0, 1);
    }
    ~ShopTest() override {
        delete RudStoreForm();
        RudStoreForm() = nullptr;
        delete RudStore();
        RudStore() = nullptr;
    }
    // Opens a shop of goods 11001 at 100 and 11003 at 50 whose bag 1 holds `sellable`
    // entries of 11005 the shop buys at 20.
    void OpenShop(int sellable) {
        for (int i = 0; i < sellable; ++i) role_.AppendItem(11005, 0, 1);
        OpenNpcShopTable(7);
        Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11001, 0, 100) + ShopGoodsRecord(11003, 0, 50));
        Dispatch(27, ShopEntryRecord(11005, 0, 1, 20));
        ClearSent();
    }
    uint8_t State(int index) const { return role_.Bag(1).Places[static_cast<size_t>(index)].State; }

    uint32_t now_ = 500000;
};

TEST_F(ShopTest, PriceZeroGoodsAreOverwrittenAndLaterGoodsMessagesAppend) {
    OpenNpcShopTable(7);
    ASSERT_NE(RudStore(), nullptr);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0][0], 9);
    EXPECT_EQ(Sent()[0].substr(1, 2), EcoLe(7, 2));
    // Three records, the second at price 0, and two bytes that fill no record.
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11001, 0, 100) + ShopGoodsRecord(11002, 0, 0) +
                    ShopGoodsRecord(11003, 4, 50) + "xy");
    EXPECT_EQ(RudStore()->GoodsCount, 2);
    EXPECT_EQ(RudStore()->Goods[1].ItemId, 11003);
    EXPECT_EQ(RudStore()->Goods[1].Variant, 4);
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11005, 0, 30));
    EXPECT_EQ(RudStore()->GoodsCount, 3);
    Dispatch(9, "\x01");
    Dispatch(9, "\x02");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"物价更改中,无法交易", "善恶度不符,无法交易"}));
}

TEST_F(ShopTest, GoodsPastThe200thDropTheMessageAndGoodsWithoutATableAreIgnored) {
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11001, 0, 100));
    EXPECT_EQ(RudStore(), nullptr);
    EXPECT_TRUE(Sent().empty());
    // An opening without a goods table still opens the (empty) window, marks the bag and
    // sends the notice; its close button closes it.
    role_.AppendItem(11005, 0, 1);
    Dispatch(27, ShopEntryRecord(11005, 0, 1, 20));
    EXPECT_EQ(RudStore(), nullptr);
    ASSERT_NE(RudStoreForm(), nullptr);
    EXPECT_EQ(State(0), 0x80);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x24\x05\x02", 3)}));
    CloseNpcShop();
    EXPECT_EQ(RudStoreForm(), nullptr);
    ClearSent();

    OpenNpcShopTable(7);
    std::string many(1, '\0');
    for (int i = 0; i < 201; ++i) many += ShopGoodsRecord(11001, 0, 1);
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Dispatch(9, many);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
    EXPECT_EQ(RudStore()->GoodsCount, 200);
}

TEST_F(ShopTest, EachOpeningRemarksTheSellableEntriesAndSendsTheNotice) {
    role_.AppendItem(11005, 0, 1);
    role_.AppendItem(11005, 0, 2);  // another item byte: not bought
    role_.AppendItem(11003, 0, 1);
    role_.Bag(1).Places[2].State = 0x80;  // left over from an earlier shop
    OpenNpcShopTable(7);
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11001, 0, 100));
    ClearSent();
    Dispatch(27, ShopEntryRecord(11005, 0, 1, 20) + "\x01");
    EXPECT_EQ(State(0), 0x80);
    EXPECT_EQ(role_.Bag(1).Places[0].Price, 20);
    EXPECT_EQ(State(1), 0x00);
    EXPECT_EQ(State(2), 0x00);
    ASSERT_NE(RudStoreForm(), nullptr);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x24\x05\x02", 3)}));
    EXPECT_EQ(RudStore()->MayClose, 1);
    TRud_Store_Form* const form = RudStoreForm();
    Dispatch(27, "");
    EXPECT_EQ(RudStoreForm(), form);  // reused
    EXPECT_EQ(State(0), 0x00);
}

TEST_F(ShopTest, AConfirmWithBothListsSendsTheSaleFirstAndTheBuyListAfterItsResult) {
    OpenShop(2);
    TRud_Store& s = *RudStore();
    s.ChooseGoods(1);
    s.ChooseGoods(1);
    s.UpdateBuyTotal();
    EXPECT_EQ(s.BuyTotal, 200);  // one batch per choice
    s.ChooseBagEntry(1);
    s.ChooseBagEntry(1);  // already chosen (0x90): refused
    EXPECT_EQ(s.SellCount, 1);
    EXPECT_EQ(State(0), 0x90);
    s.UnchooseBagEntry(0);
    EXPECT_EQ(State(0), 0x80);
    s.ChooseBagEntry(1);

    s.Confirm(now_);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], "\x32" + ShopEntryRecord(11005, 0, 1, 20));
    EXPECT_EQ(s.Ready, 0);
    s.Confirm(now_ + 3000);
    CloseNpcShop();    // nor can it close
    EXPECT_NE(RudStore(), nullptr);
    ClearSent();

    // Every sale refused: the sell list empties and the buy list still goes out.
    Dispatch(52, "\x03" + EcoLe(11005, 2) + EcoLe(0, 2) + EcoLe(1, 1) + EcoLe(999, 4));
    EXPECT_EQ(Notes().back(), "东西不足,无法交易");
    EXPECT_EQ(s.SellCount, 0);
    EXPECT_EQ(State(0), 0x80);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], "\x0A" + ShopGoodsRecord(11001, 0, 100) + ShopGoodsRecord(11001, 0, 100));
    EXPECT_EQ(s.MayClose, 0);
    CloseNpcShop();  // between the buy list and the next opening
    EXPECT_NE(RudStore(), nullptr);
    ClearSent();

    Dispatch(10, "\x01" + EcoLe(11001, 2) + EcoLe(0, 2) + EcoLe(800, 4) + "\x03" + EcoLe(11001, 2) + EcoLe(0, 2) +
                     EcoLe(0, 4));
    EXPECT_EQ(role_.Money, 800u);
    EXPECT_EQ(role_.CountItem(11001), 1);
    EXPECT_EQ(Notes().back(), "钱不够");
    EXPECT_EQ(s.BuyCount, 0);
    EXPECT_EQ(s.Ready, 1);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x2B"}));
    Dispatch(27, ShopEntryRecord(11005, 0, 1, 20));
    ClearSent();
    CloseNpcShop();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x24\x05\x01", 3)}));  // no 163 from a map event
    EXPECT_EQ(RudStore(), nullptr);
    EXPECT_EQ(RudStoreForm(), nullptr);
}

TEST_F(ShopTest, ASaleSellsTheChosenEntryAndSetsTheMoney) {
    OpenShop(2);
    RudStore()->ChooseBagEntry(2);
    RudStore()->Confirm(now_);
    ClearSent();
    Dispatch(52, "\x01" + EcoLe(11005, 2) + EcoLe(0, 2) + EcoLe(1, 1) + EcoLe(70, 4));
    EXPECT_EQ(role_.Money, 70u);
    EXPECT_EQ(role_.CountItem(11005), 1);
    EXPECT_EQ(role_.Bag(1).Places[0].State, 0x80);  // the unchosen entry stays
    // The empty buy list still goes out.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x0A"}));
}

TEST_F(ShopTest, ASecondConfirmWithin2500MsIsIgnored) {
    OpenShop(0);
    RudStore()->ChooseGoods(2);
    RudStore()->Confirm(now_);
    ASSERT_EQ(Sent().size(), 1u);
    Dispatch(10, "\x01" + EcoLe(11003, 2) + EcoLe(0, 2) + EcoLe(10, 4));
    RudStore()->ChooseGoods(2);
    ClearSent();
    RudStore()->Confirm(now_ + 2499);
    EXPECT_TRUE(Sent().empty());
    RudStore()->Confirm(now_ + 2500);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ShopTest, TheWeightCheckCountsEachChoiceAndRefusesWithANote) {
    OpenShop(0);
    role_.WeightBase = 5;  // 11001 weighs 2: two fit, the third not
    RudStore()->ChooseGoods(1);
    RudStore()->ChooseGoods(1);
    RudStore()->ChooseGoods(1);
    EXPECT_EQ(RudStore()->BuyCount, 2);
    EXPECT_EQ(Notes().back(), "空间或负重不足");
}

TEST_F(ShopTest, AQuickSaleTakesOnlyTheUnchosenSellableEntriesInBagOrder) {
    for (int i = 0; i < 6; ++i) role_.AppendItem(11005, 0, 1);
    OpenNpcShopTable(7);
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11001, 0, 100));
    Dispatch(27, ShopEntryRecord(11005, 0, 1, 20));
    role_.Bag(1).Places[1].State = 0x00;  // not bought by the shop
    role_.Bag(1).Places[3].State = 0x94;  // chosen and linked to a slot
    ClearSent();
    RudStore()->QuickPlace = 0;
    RudStore()->QuickSell(3);
    const std::string rec = ShopEntryRecord(11005, 0, 1, 20);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x32" + rec + rec + rec}));
    for (int i : {0, 2, 4}) EXPECT_EQ(State(i), 0x90) << i;
    EXPECT_EQ(State(1), 0x00);
    EXPECT_EQ(State(5), 0x80);
}

TEST_F(ShopTest, EveryClosePathReleasesTheSaleChoices) {
    OpenShop(1);
    RudStore()->Page = 1;
    RudStore()->ChooseBagEntry(1);
    RudStore()->Page = 0;  // closing on the buy page
    CloseNpcShop();
    EXPECT_EQ(State(0), 0x80);

    OpenNpcShopTable(7);
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11001, 0, 100));
    Dispatch(27, ShopEntryRecord(11005, 0, 1, 20));
    RudStore()->ChooseBagEntry(1);
    ClearSent();
    SceneNpcShop().CloseShopForBattle();
    EXPECT_EQ(State(0), 0x80);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(RudStore(), nullptr);
    EXPECT_EQ(RudStoreForm(), nullptr);
}

TEST_F(ShopTest, AShopOfTheNpcTalkSendsItsRequestAtClosing) {
    OpenShop(0);
    Context().Windows().SetTalkTarget(58204);  // as the NPC talk's merchant answer leaves it
    CloseNpcShop();
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], std::string("\xA3\x0F\x02", 3));
    EXPECT_EQ(Context().Windows().TalkTarget(), 0);
}

TEST_F(ShopTest, AMapEventOpensAShopUnlessTheOwnIdIsReserved) {
    NpcShopLink& economy = SceneNpcShop();
    EXPECT_TRUE(economy.OpenNpcShop(12));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 3), "\x09" + EcoLe(12, 2));
    delete RudStore();
    RudStore() = nullptr;
    role_.SetCharacterId(200);
    EXPECT_FALSE(economy.OpenNpcShop(12));
    EXPECT_EQ(RudStore(), nullptr);
}

TRud_ItemImage* ShopPlace(TRud_Store_Form& form, uint32_t zone, int32_t column, int32_t row) {
    for (Tqo_GrBasic* c : form.Children)
        if (auto* p = dynamic_cast<TRud_ItemImage*>(c); p && p->PlaceZone == zone && p->Column == column && p->Row == row)
            return p;
    return nullptr;
}

TEST_F(ShopTest, GridRowsAndPlacesPastTheTablesShowNothing) {
    EXPECT_EQ(TRud_Store_Form::RowsFor(0), 3);
    EXPECT_EQ(TRud_Store_Form::RowsFor(5), 4);
    EXPECT_EQ(TRud_Store_Form::RowsFor(6), 5);
    EXPECT_EQ(TRud_Store_Form::RowsFor(20), 7);

    for (int i = 0; i < 20; ++i) role_.AppendItem(11005, 0, 1);
    OpenNpcShopTable(7);
    std::string goods(1, '\0');
    for (int i = 0; i < 200; ++i) goods += ShopGoodsRecord(11001, 0, 5);
    Dispatch(9, goods);
    Dispatch(27, ShopEntryRecord(11005, 0, 1, 20));
    TRud_Store_Form& form = *RudStoreForm();
    EXPECT_EQ(form.BagRows, 7);
    for (int i = 0; i < 10; ++i) form.ScrollBag(1);
    EXPECT_EQ(form.BagScrollRow, 3);
    EXPECT_NE(ShopPlace(form, TRud_ItemImage::kBagGrid, 4, 0)->What().itemId, 0);
    EXPECT_EQ(ShopPlace(form, TRud_ItemImage::kBagGrid, 0, 1)->What().itemId, 0);

    EXPECT_EQ(form.GoodsRows, 43);
    for (int i = 0; i < 50; ++i) form.ScrollGoods(1);
    EXPECT_EQ(form.GoodsScrollRow, 39);
    EXPECT_NE(ShopPlace(form, TRud_ItemImage::kGoodsGrid, 4, 0)->What().itemId, 0);  // record 199
    TRud_ItemImage* past = ShopPlace(form, TRud_ItemImage::kGoodsGrid, 0, 1);          // record 200
    EXPECT_EQ(past->What().itemId, 0);
    past->MouseDown(0, 0, 0);
    past->RightMouseDown(0, 0, 0);
    EXPECT_EQ(RudStore()->BuyCount, 0);
}

// The thumbs follow the arrows: Top = 152 + 92 x row / (rows - 4). A dragged thumb sets the
// row from its Top, truncated toward zero; a drag on the window places both again. A grid of
// no more than four rows neither scrolls nor moves its thumb.
TEST_F(ShopTest, TheThumbsFollowTheArrowsAndADraggedThumbSetsTheRow) {
    for (int i = 0; i < 20; ++i) role_.AppendItem(11005, 0, 1);
    OpenNpcShopTable(7);
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11001, 0, 100));
    Dispatch(27, ShopEntryRecord(11005, 0, 1, 20));
    ASSERT_NE(RudStoreForm(), nullptr);
    TRud_Store_Form& form = *RudStoreForm();
    ASSERT_EQ(form.BagRows, 7);
    EXPECT_EQ(form.BagThumb->Top, 152);
    form.ScrollBag(1);
    EXPECT_EQ(form.BagThumb->Top, 152 + 92 / 3);
    form.ScrollBag(1);
    form.ScrollBag(1);
    form.ScrollBag(1);
    EXPECT_EQ(form.BagScrollRow, 3);
    EXPECT_EQ(form.BagThumb->Top, 244);
    form.BagThumb->Top = 152 + 61;  // 61 x 3 / 92 = 1
    form.BagThumb->OnMove();
    EXPECT_EQ(form.BagScrollRow, 1);
    EXPECT_EQ(form.BagThumb->Top, 152 + 61);
    form.MouseDrag(0, 0, 0);
    EXPECT_EQ(form.BagThumb->Top, 152 + 92 / 3);
    form.ScrollBag(-1);
    form.ScrollBag(-1);
    EXPECT_EQ(form.BagScrollRow, 0);
    EXPECT_EQ(form.BagThumb->Top, 152);

    ASSERT_EQ(form.GoodsRows, 4);
    form.ScrollGoods(1);
    EXPECT_EQ(form.GoodsScrollRow, 0);
    EXPECT_EQ(form.GoodsThumb->Top, 152);
}

// A goods place that the mouse rests on for more than 400 ms opens the item tooltip, once
// per hover, with the record's price; a list place shows none.
TEST_F(ShopTest, ARestingMouseOnAGoodsPlaceOpensTheTooltipOncePerHover) {
    Tqo_ItemInfoForm tip;
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal(ItemInfoForm(), &tip);
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(50000);
    OpenShop(1);
    ASSERT_NE(RudStoreForm(), nullptr);
    TRud_ItemImage* goods = ShopPlace(*RudStoreForm(), TRud_ItemImage::kGoodsGrid, 1, 0);
    ASSERT_NE(goods, nullptr);
    goods->MouseEnter();
    clock.SetMs(50400);
    goods->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);
    clock.SetMs(50401);
    goods->Paint();
    EXPECT_EQ(tip.ShownItemId, 11003);
    EXPECT_NE(tip.Lines[Tqo_ItemInfoForm::kPrice].Text.find("50"), ByteString::npos);
    tip.ShownItemId = 0;
    clock.SetMs(52000);
    goods->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);  // once per hover

    RudStore()->ChooseGoods(2);
    TRud_ItemImage* listed = ShopPlace(*RudStoreForm(), TRud_ItemImage::kBuyList, 0, 0);
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->What().itemId, 11003);
    listed->MouseEnter();
    clock.SetMs(53000);
    listed->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);
}

// The page tabs are exclusive: the shown page's tab stays pressed (a click on it does
// nothing), the other is released.
TEST_F(ShopTest, ThePageTabsAreExclusive) {
    OpenShop(1);
    TRud_Store_Form& form = *RudStoreForm();
    EXPECT_TRUE(form.BuyTab->Selected);
    EXPECT_FALSE(form.SellTab->Selected);
    form.SellTab->MouseDown(0, 0, 0);
    EXPECT_EQ(RudStore()->Page, 1);
    EXPECT_EQ(form.SellTab->State, 1);
    EXPECT_EQ(form.BuyTab->State, 0);
    form.SellTab->MouseDown(0, 0, 0);
    EXPECT_EQ(RudStore()->Page, 1);
    form.BuyTab->MouseDown(0, 0, 0);
    EXPECT_EQ(RudStore()->Page, 0);
    EXPECT_EQ(form.BuyTab->State, 1);
    EXPECT_EQ(form.SellTab->State, 0);
    EXPECT_FALSE(form.SellTab->Selected);
}

TEST_F(ShopTest, AQuickBuyAtPrice0HasNoMoneyBoundAndOverweightLeavesNoRoom) {
    Tqo_TextInputForm prompt;  // the running client always has the number prompt
    ScopedGlobal<Tqo_TextInputForm*> promptHere(TextInputForm(), &prompt);
    OpenNpcShopTable(7);
    Dispatch(9, std::string(1, '\0') + ShopGoodsRecord(11003, 0, 0));  // kept at place 0, not counted
    Dispatch(27, "");
    TRud_ItemImage* place = ShopPlace(*RudStoreForm(), TRud_ItemImage::kGoodsGrid, 0, 0);
    ASSERT_NE(place->What().itemId, 0);
    place->RightMouseDown(0, 0, 0);
    EXPECT_EQ(RudStore()->QuickMax, 300);

    role_.WeightBase = 0;
    role_.AppendItem(11001, 0, 1);  // carries 2 over a limit of 0
    place->RightMouseDown(0, 0, 0);
    EXPECT_EQ(RudStore()->QuickMax, 0);
    EXPECT_EQ(Notes().back(), "空间或负重不足");
}

// The shop window as the player meets it: its places pressed through the menu handler,
// the number prompt and the question the running client's own.
class ShopWindowTest : public ShopTest {
protected:
    ShopWindowTest() { CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); }); }
    ~ShopWindowTest() override {
        CloseStoreWindow();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Press(int32_t button, int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
        MenuHandler()->ProcessQueues();
    }
    // Types a number into the open prompt and presses Enter.
    void Answer(const std::string& digits) {
        for (char c : digits) MenuHandler()->KeyPress(static_cast<uint8_t>(c));
        uint16_t enter = 13;
        MenuHandler()->KeyDown(enter, 0);
        MenuHandler()->ProcessQueues();
    }
    std::vector<ByteString> TakeNotes() { return std::exchange(notes_.notes, {}); }

    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks hooks_{stage_};
};

// The window stands at (50, 60): the bag grid's place (c, r) at (122 + 40 c, 188 + 40 r),
// the goods grid's at (370 + 40 c, 188 + 40 r), the buy and sell lists' at (622 + 40 c,
// 131 + 40 r); each place 36 x 36.
constexpr int32_t kBagX = 122 + 10, kGoodsX = 370 + 10, kGridY = 188 + 10, kListX = 622 + 10, kListY = 131 + 10;

// A right press on goods asks how many to buy, at most what the money, the carrying room and
// the places allow; the amount is checked, its price asked for, and only a yes buys.
TEST_F(ShopWindowTest, ARightPressOnGoodsAsksTheAmountAndItsPriceBeforeBuying) {
    role_.Money = 1000;
    OpenShop(2);
    ASSERT_NE(RudStoreForm(), nullptr);
    const auto askFirstGoods = [this] {
        Press(1, kGoodsX, kGridY);
        EXPECT_EQ(MenuHandler()->ModalWindow, TextInputForm());
    };
    askFirstGoods();
    // 1000 money buys 10 at 100.
    EXPECT_EQ(RudStore()->QuickMax, 10);
    EXPECT_EQ(TextInputForm()->Caption, "请输入要购买〈货〉的数量(1~10)");
    Answer("0");
    EXPECT_EQ(TakeNotes(), (std::vector<ByteString>{"请输入大于1的正整数"}));
    askFirstGoods();
    Answer("11");
    EXPECT_EQ(TakeNotes(), (std::vector<ByteString>{"空间或负重不足"}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(MenuHandler()->ModalWindow, RudStoreForm());

    askFirstGoods();
    Answer("2");
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, "本次交易金额共200两，确定吗？");
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\x0A" + ShopGoodsRecord(11001, 0, 100) + ShopGoodsRecord(11001, 0, 100)}));
    // The quick buy leaves the lists as they were.
    EXPECT_EQ(RudStore()->BuyCount, 0);
    EXPECT_EQ(MenuHandler()->ModalWindow, RudStoreForm());
}

// On the sell page a right press on a bag entry asks how many to sell; a left press chooses
// the entry into the sell list, which shows it in place of the grid, and a press on the list
// takes it back; the total follows.
TEST_F(ShopWindowTest, OnTheSellPageTheBagGridSellsAndChoosesItsEntries) {
    OpenShop(2);
    TRud_Store_Form& form = *RudStoreForm();
    form.SellTab->MouseDown(0, 0, 0);
    ASSERT_EQ(RudStore()->Page, 1);
    Press(1, kBagX, kGridY);
    ASSERT_EQ(MenuHandler()->ModalWindow, TextInputForm());
    EXPECT_EQ(TextInputForm()->Caption, "请输入要卖掉〈货〉的数量(1~2)");
    Answer("3");
    EXPECT_EQ(TakeNotes(), (std::vector<ByteString>{"数字已超过上限"}));
    Press(1, kBagX, kGridY);
    Answer("2");
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, "本次交易金额共40两，确定吗？");
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(Sent().empty());

    // Goods pressed on the sell page are not chosen; a bag entry is.
    Press(0, kGoodsX, kGridY);
    EXPECT_EQ(RudStore()->BuyCount, 0);
    Press(0, kBagX, kGridY);
    EXPECT_EQ(RudStore()->SellCount, 1);
    EXPECT_EQ(RudStore()->SellTotal, 20);
    EXPECT_EQ(State(0), 0x90);
    // The chosen entry leaves the grid for the sell list.
    EXPECT_EQ(ShopPlace(form, TRud_ItemImage::kBagGrid, 0, 0)->What().itemId, 0);
    EXPECT_EQ(ShopPlace(form, TRud_ItemImage::kSellList, 0, 0)->What().itemId, 11005);
    Press(0, kListX, kListY);
    EXPECT_EQ(RudStore()->SellCount, 0);
    EXPECT_EQ(RudStore()->SellTotal, 0);
    EXPECT_EQ(State(0), 0x80);
}

}  // namespace
}  // namespace qc::test
