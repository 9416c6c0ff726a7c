// The own-stall window as the player meets it: item use opens it over the own bags, the
// grid's cells put pieces on the stall and the stall list's lines take them back, each by
// the player's presses through the menu handler, and the server's answers through the
// registry move the lines and give pieces back to the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_price_form.h"
#include "features/economy_fixture.h"
#include "support/in_game_stage_hooks.h"
#include "support/ui_core_scope.h"
#include "text/game_setting.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/control_bar_link.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "world/mav_itemnpc.h"
#include "world/own_points.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

constexpr uint16_t kGoods = 23011, kBStall = 58257, kKStall = 37148;
constexpr uint8_t kFresh = 5;  // the goods' initial item byte

class OwnStallWireTest : public EconomyTest {
protected:
    OwnStallWireTest() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        StallState() = TStallState{};
        items_.Add(kGoods, 1, 1).MaxUses = kFresh;  // bag 1, may go on a stall
        items_.Add(kBStall, 1, 0, 1, "随身摊");
        items_.Add(kKStall, 1, 0, 1, "摊位");
    }
    ~OwnStallWireTest() override {
        for (StallVariant v : {StallVariant::B, StallVariant::K}) CloseOwnStallWindow(v);
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        StallState() = TStallState{};
        // The k stall's term the case gave, which the control bar keeps.
        StallTimersOfControlBar() = ControlBarStallTimers{};
    }
    // Uses the bag entry `index` as the inventory does once its checks have passed; the
    // stall items' family hands the use on to the kind path (false).
    bool Use(int32_t index) {
        const bool ended = client_.Context().ItemUse().UseByIdFamily(1, index);
        MenuHandler()->ProcessQueues();
        return ended;
    }
    // The pointer comes to (x, y) and a frame is drawn, so that the element under it is
    // the hovered one.
    void Point(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
    }
    void Press(int32_t button, int32_t x, int32_t y) {
        Point(x, y);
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
    static std::string Put(uint16_t count) {
        return "\xA0\x14" + EcoLe(kGoods, 2) + EcoLe(0, 2) + std::string(1, static_cast<char>(kFresh)) + EcoLe(count, 2);
    }
    static std::string Take(uint16_t count) { return "\xA0\x15" + EcoLe(kGoods, 2) + EcoLe(0, 2) + EcoLe(count, 2); }
    // The grid's bag-1 tab: its places with goods.
    int32_t GoodsInGrid(const TStallInOutItemForm& w) const {
        int32_t n = 0;
        for (const TGridEntry& e : w.ItemGrid->TabEntries[0]) n += e.Code == kGoods ? 1 : 0;
        return n;
    }

    UiCoreScope ui_;
    // The game stage's item tooltip.
    Tqo_ItemInfoForm tip_;
    ScopedGlobal<Tqo_ItemInfoForm*> tipScope_{ItemInfoForm(), &tip_};
    InGameStageHooks stage_;
    ScopedRoutingHooks hooks_{stage_};
    ScopedGlobal<int32_t> chineseType_{ChineseType(), 1};
    ScopedGlobal<TOwnPoints> points_{OwnPoints(), TOwnPoints{}};
};

// The window stands at (200, 70) without a frame: the grid's cell c of the first row at
// (229 + 40 c, 174), the stall list's first line at (480, 160). The stall item itself lies
// in the first cell, the goods after it.
constexpr int32_t CellX(int32_t c) { return 200 + 25 + 4 + 40 * c + 10; }
constexpr int32_t kCellY = 70 + 100 + 4 + 10;
constexpr int32_t kLineX = 200 + 270 + 10 + 20, kLineY = 70 + 80 + 10 + 4;

TEST_F(OwnStallWireTest, ItemUseOpensTheStallOverTheBagsAndPressesMovePiecesBothWays) {
    role_.AppendItem(kBStall, 0, 0);
    for (int i = 0; i < 3; ++i) role_.AppendItem(kGoods, 0, kFresh);

    // The b stall asks for some commerce first.
    EXPECT_TRUE(Use(0));
    EXPECT_EQ(OwnStallFormB(), nullptr);
    EXPECT_EQ(TakeNotes(), (std::vector<ByteString>{"商道等级不足"}));
    OwnPoints().CommerceLevel = 1;
    EXPECT_FALSE(Use(0));
    ASSERT_NE(OwnStallFormB(), nullptr);
    TStallInOutItemForm& w = *OwnStallFormB();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    EXPECT_EQ(GoodsInGrid(w), 3);

    // A press and release on a bag cell puts one piece on the stall; it leaves the grid
    // at once, and the stall side shows it only with the server's answer.
    ClearSent();
    Press(0, CellX(1), kCellY);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{Put(1)}));
    EXPECT_EQ(GoodsInGrid(w), 2);
    EXPECT_EQ(w.StallList->Count, 0);
    Dispatch(189, "\x16" + EcoLe(kGoods, 2) + EcoLe(0, 2) + std::string(1, static_cast<char>(kFresh)) + EcoLe(1, 2));
    ASSERT_EQ(w.StallList->Count, 1);
    EXPECT_EQ(w.StallList->GetItem(0).Name, "货 X 1");

    // A right press on a bag cell asks how many, at most what the bags hold.
    ClearSent();
    TakeNotes();
    Press(1, CellX(2), kCellY);
    ASSERT_EQ(MenuHandler()->ModalWindow, TextInputForm());
    EXPECT_EQ(TextInputForm()->Caption, "请输入要放入「货」的数量(1..2)");
    Answer("3");  // more than offered: nothing
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    Press(1, CellX(2), kCellY);
    Answer("2");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{Put(2)}));
    EXPECT_EQ(GoodsInGrid(w), 0);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    Dispatch(189, "\x16" + EcoLe(kGoods, 2) + EcoLe(0, 2) + std::string(1, static_cast<char>(kFresh)) + EcoLe(2, 2));
    EXPECT_EQ(w.StallList->GetItem(0).Name, "货 X 3");

    // Resting on the line shows the goods' tooltip; the goods have no price yet.
    Point(kLineX, kLineY);
    EXPECT_EQ(w.LastHoveredRow, 0);
    EXPECT_EQ(MenuHandler()->Popup, &tip_);
    EXPECT_TRUE(w.PriceLabel.empty());
    // Leaving the lines closes it.
    Point(kLineX, kLineY + 16 * 5);
    EXPECT_EQ(w.LastHoveredRow, -1);
    EXPECT_EQ(MenuHandler()->Popup, nullptr);

    // A price answer colours the line and the hover shows the price.
    StallState().Pending(StallVariant::B).Add(TPendingStallPrice{static_cast<int16_t>(kGoods), 0, 0, 0, 300});
    Dispatch(189, "\x18" + EcoLe(kGoods, 2) + EcoLe(0, 2) + "\x01");
    EXPECT_EQ(w.StallList->GetItem(0).Color, 0xF800);
    Point(kLineX, kLineY);
    EXPECT_EQ(w.PriceLabel, "单价=");
    EXPECT_EQ(w.PriceText, "金钱 300");

    // A click on the line takes one piece back; a right click asks how many.
    ClearSent();
    Press(0, kLineX, kLineY);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{Take(1)}));
    ClearSent();
    Press(1, kLineX, kLineY);
    ASSERT_EQ(MenuHandler()->ModalWindow, TextInputForm());
    EXPECT_EQ(TextInputForm()->Caption, "请输入要从随身摊收回「货」的数量(1..3)");
    Answer("2");
    EXPECT_EQ(Sent(), (std::vector<ByteString>{Take(2)}));

    // The take-back's answer lowers the line and gives the pieces back to the grid; the
    // last pieces remove the line.
    Dispatch(189, "\x17" + EcoLe(kGoods, 2) + EcoLe(0, 2) + std::string(1, static_cast<char>(kFresh)) + EcoLe(2, 2));
    EXPECT_EQ(w.StallList->GetItem(0).Name, "货 X 1");
    EXPECT_EQ(GoodsInGrid(w), 2);
    Dispatch(189, "\x17" + EcoLe(kGoods, 2) + EcoLe(0, 2) + std::string(1, static_cast<char>(kFresh)) + EcoLe(1, 2));
    EXPECT_EQ(w.StallList->Count, 0);
    EXPECT_EQ(GoodsInGrid(w), 3);
}

TEST_F(OwnStallWireTest, TheKStallOpensWithoutATestAndNamesItsGoodsBetweenBars) {
    role_.AppendItem(kKStall, 0, 0);
    role_.AppendItem(kGoods, 0, kFresh);
    EXPECT_FALSE(Use(0));
    ASSERT_NE(OwnStallFormK(), nullptr);
    TStallInOutItemForm& w = *OwnStallFormK();
    // Without a term the k stall takes nothing.
    ClearSent();
    TakeNotes();
    Press(0, CellX(1), kCellY);
    EXPECT_EQ(TakeNotes(), (std::vector<ByteString>{"摊位期限已到期！"}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(GoodsInGrid(w), 1);
    // With one, the k put goes out under its own sub-code, and its answer makes the line.
    Dispatch(189, "\x36" + std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8));  // a term of one day
    Press(0, CellX(1), kCellY);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x29" + Put(1).substr(2)}));
    Dispatch(189, "\x2A" + EcoLe(kGoods, 2) + EcoLe(0, 2) + std::string(1, static_cast<char>(kFresh)) + EcoLe(1, 2));
    ClearSent();
    Press(1, kLineX, kLineY);
    ASSERT_EQ(MenuHandler()->ModalWindow, TextInputForm());
    EXPECT_EQ(TextInputForm()->Caption, "请输入要从随身摊收回_货_的数量(1..1)");
    // An empty answer sends nothing and hands the modal state back.
    Answer("");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
}

// The price list as the menu opens it: a resting pointer on a line shows the goods' tooltip
// and price ("尚未设定" without one), leaving the lines closes it; a press asks for the price,
// unless the first form's commerce level allows no further priced kind.
TEST_F(OwnStallWireTest, ThePriceListShowsEachLinesPriceAndAsksForItUnderTheKindLimit) {
    constexpr uint16_t kCloth = 23012;
    items_.Add(kCloth, 1, 1, 1, "布");
    role_.AppendItem(kBStall, 0, 0);
    OwnPoints().CommerceLevel = 1;  // one priced kind
    Dispatch(189, "\x15" + EcoLe(kGoods, 2) + EcoLe(0, 2) + EcoLe(3, 2) + std::string(1, '\0') + EcoLe(kCloth, 2) +
                      EcoLe(0, 2) + EcoLe(2, 2) + std::string(1, '\0'));
    Dispatch(189, "\x20" + EcoLe(kGoods, 2) + EcoLe(0, 2) + EcoLe(0, 2) + EcoLe(0, 2) + EcoLe(300, 4));
    EXPECT_FALSE(Use(0));
    ASSERT_NE(OwnStallFormB(), nullptr);
    // "设定价格", the first menu entry, at (200 + 30, 70 + 300).
    Press(0, 240, 378);
    TSetItemPriceForm* list = SetItemPriceForm(StallVariant::B);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, list);
    // The list at (300 + 29, 50 + 80), 16 pixels a line.
    Point(340, 135);
    EXPECT_EQ(list->LastHoveredRow, 0);
    EXPECT_EQ(MenuHandler()->Popup, &tip_);
    EXPECT_EQ(list->PriceLabel, "单价=");
    EXPECT_EQ(list->PriceText, "金钱 300");
    Point(340, 151);
    EXPECT_EQ(list->LastHoveredRow, 1);
    EXPECT_EQ(list->PriceLabel, "尚未设定");
    EXPECT_TRUE(list->PriceText.empty());
    Point(340, 420);
    EXPECT_EQ(list->LastHoveredRow, -1);
    EXPECT_EQ(MenuHandler()->Popup, nullptr);
    EXPECT_TRUE(list->PriceLabel.empty());

    // The unpriced cloth would be a second priced kind.
    TakeNotes();
    Press(0, 340, 151);
    EXPECT_EQ(TakeNotes(), (std::vector<ByteString>{"可贩卖的物品种类已达上限，请先取消一样可贩卖的物品"}));
    EXPECT_EQ(InputPriceForm(StallVariant::B), nullptr);
    // The priced goods may change their price.
    Press(0, 340, 135);
    TInputPriceForm* input = InputPriceForm(StallVariant::B);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, input);
    EXPECT_EQ(input->Caption.text, "《请输入货的单价》");
    EXPECT_EQ(input->MoneyEditor->Text, "300");
    // While it is open the list's lines show no tooltip or price.
    Point(340, 151);
    EXPECT_EQ(list->LastHoveredRow, 1);
    EXPECT_EQ(MenuHandler()->Popup, nullptr);
    EXPECT_TRUE(list->PriceLabel.empty());
    CloseStallPriceInput(StallVariant::B);
    CloseStallPriceList(StallVariant::B);
    MenuHandler()->ProcessQueues();
}

// A scene whose ground blocks nothing, so that only the stall's own tests speak.
class OpenGround final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
};

// Setting the stall up from the window's menu: a cart being ridden or a ship aboard is no
// place for it, nor a spot another stall takes; on a free spot the own avatar stops, the
// set-up request goes out and the window closes.
TEST_F(OwnStallWireTest, SettingUpRefusesARideAndATakenSpotThenStopsTheAvatarAndSends) {
    OpenGround ground;
    SceneService* const scene = &client_.Context().Scene();
    client_.Context().scene.Set(&ground);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.OwnAvatarId = 5000;
    Tqo_Man& own = *men.GetMan(men.AddMan(5000));
    own.PlaceAt(1000, 800, 4);
    Tqo_Man& neighbour = *men.GetMan(men.AddMan(4500));
    neighbour.PlaceAt(1000, 800, 4);

    role_.AppendItem(kBStall, 0, 0);
    OwnPoints().CommerceLevel = 1;
    // Three pieces on the stall, priced at 300 money each.
    Dispatch(189, "\x15" + EcoLe(kGoods, 2) + EcoLe(0, 2) + EcoLe(3, 2) + std::string(1, '\0'));
    Dispatch(189, "\x20" + EcoLe(kGoods, 2) + EcoLe(0, 2) + EcoLe(0, 2) + EcoLe(0, 2) + EcoLe(300, 4));
    EXPECT_FALSE(Use(0));
    ASSERT_NE(OwnStallFormB(), nullptr);
    // "摆设摊位", the third menu entry, at (200 + 30 + 150, 70 + 300).
    const auto setUp = [this] {
        ClearSent();
        TakeNotes();
        Press(0, 390, 378);
        return TakeNotes();
    };
    role_.RideId = 101;
    EXPECT_EQ(setUp(), (std::vector<ByteString>{"此地不宜摆摊"}));
    role_.RideId = 0;
    own.ShipId = 9;
    EXPECT_EQ(setUp(), (std::vector<ByteString>{"此地不宜摆摊"}));
    own.ShipId = 0;
    EXPECT_TRUE(Sent().empty());

    // The neighbour's stall stands where the own one would.
    Dispatch(189, "\x1A" + EcoLe(4500, 4) + "\x01" + std::string(1, '\0') + "\x01\x01" + EcoLe(23001, 2) +
                      std::string(1, '\0'));
    ASSERT_NE(ItemNpcManager(), nullptr);
    EXPECT_EQ(setUp(), (std::vector<ByteString>{"这个地方太小了"}));
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(OwnStallFormB(), nullptr);

    // Gone again: the avatar, still walking, stops where it stands, and the stall is set up.
    Dispatch(189, "\x1B" + EcoLe(4500, 4));
    own.TargetX = 1300;
    EXPECT_TRUE(setUp().empty());
    EXPECT_EQ(Sent(), (std::vector<ByteString>{"\xA0\x18"}));
    EXPECT_EQ(own.TargetX, own.X);
    EXPECT_EQ(OwnStallFormB(), nullptr);
    FreeItemNpcManager();
    client_.Context().scene.Set(scene);
}

}  // namespace
}  // namespace qc::test
