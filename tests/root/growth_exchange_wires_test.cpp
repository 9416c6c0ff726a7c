// The growth share's service windows through the built client, reached as the player and
// the server reach them: the command panel's exchange menu reads the recipe file and shows
// its items in cells that give the item's tooltip; a card item opens the card sets, whose
// bag cards give theirs as the mouse comes on them; the server's streak offers the daily
// login once for each own character and a press on its claim text claims; the server's
// card list fills the market, where presses on a row and on the bar buy or withdraw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/server_clock.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/tables/effect_table.h"
#include "features/growth/card_system.h"
#include "features/growth/day_login.h"
#include "features/growth/item_effect_handler.h"
#include "features/growth/item_exchange.h"
#include "features/growth/uvo_monthcard.h"
#include "features/pets/contest_prize_form.h"
#include "platform/surface.h"
#include "root/list_choice_fixture.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/rud_listbox.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"

namespace qc::test {
namespace {

constexpr uint16_t kGrowthHerb = 21001;
constexpr uint16_t kGrowthSalve = 30010;
constexpr uint16_t kGrowthCard = 16101;

ByteString GrowthLe(uint32_t v, int n) {
    ByteString b;
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

// One 47-byte exchange recipe of tab 1 without conditions: two herbs make one salve.
ByteString GrowthRecipe(uint16_t id) {
    ByteString b = GrowthLe(id, 2) + GrowthLe(1, 1) + ByteString(25, '\0');
    b += GrowthLe(kGrowthSalve, 2) + GrowthLe(1, 1);
    b += GrowthLe(kGrowthHerb, 2) + GrowthLe(2, 1) + ByteString(9, '\0');
    b += GrowthLe(0, 4);
    return b;
}

// A 407-byte card set record: the id, the name and the first slot's card as texts.
ByteString GrowthCardSet(uint16_t id, const ByteString& name, uint16_t card) {
    ByteString r(407, '\0');
    auto cell = [&r](size_t at, const ByteString& text) {
        r[at] = static_cast<char>(text.size());
        r.replace(at + 1, text.size(), text);
    };
    cell(0, std::to_string(id));
    cell(6, name);
    cell(27, std::to_string(card));
    return r;
}

class GrowthServiceWires : public ListChoiceFixture {
protected:
    GrowthServiceWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "dat");
        // The card window's sort and bonus-page buttons, opaque in both frames, so that the
        // mouse finds them.
        std::filesystem::create_directories(dir_.path() / "pic");
        auto frames = [](int32_t w, int32_t h) {
            return RawPicture12(2 * w, h, std::vector<uint16_t>(static_cast<size_t>(2 * w * h), 0x07E0));
        };
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", {{"scr009", frames(12, 12)}, {"Card_b4", frames(114, 35)}}));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        items_.Add(kGrowthHerb, 44, "Herb");
        items_.Add(kGrowthSalve, 44, "Salve");
        items_.Add(kGrowthCard, 44, "Alpha");
        role_.WeightBase = 10;
        sent_.Drain();
    }
    ~GrowthServiceWires() override {
        for (Tqo_Form* f : std::initializer_list<Tqo_Form*>{ItemExchangeWindow(), CardSystemWindow(), Day_Login(),
                                                            MonthCardWindow(), PriceFormWindow()})
            if (f != nullptr) MenuHandler()->CloseAndFreeLater(f);
        ItemExchangeWindow() = nullptr;
        CardSystemWindow() = nullptr;
        Day_Login() = nullptr;
        MonthCardWindow() = nullptr;
        PriceFormWindow() = nullptr;
        MenuHandler()->SetModal(false, nullptr);
        MenuHandler()->ProcessQueues();
        ClearTickNow();
    }
    void WriteData(const char* name, const ByteString& bytes) {
        std::ofstream(dir_.path() / "dat" / name, std::ios::binary) << bytes;
    }
    void RestAt(int32_t x, int32_t y, int32_t ms) {
        MenuHandler()->MouseMove(0, x, y);
        for (int32_t t = 0; t < ms; t += 20) Frame();
    }
    void ClickAt(int32_t x, int32_t y) {
        RestAt(x, y, 340);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        Frame();
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    // The streak message also asks the free-PK question once a run: asked already here.
    ScopedGlobal<bool> pkAsked_{PkAgreementAsked(), true};
};

// The menu reads "dat\Exchange.dat"; the row's ingredient and result pictures are order
// cells with the recipe's items, and resting the mouse on the herb's cell shows its
// tooltip. A tab without recipes hides the cells again.
TEST_F(GrowthServiceWires, TheExchangeMenuReadsItsFileAndItsCellsShowTheItemsTooltip) {
    WriteData("Exchange.dat", GrowthLe(0, 2) + GrowthLe(1, 2) + GrowthRecipe(0x0203));
    ASSERT_TRUE(role_.AppendItem(kGrowthHerb, 0, 0));
    ASSERT_TRUE(role_.AppendItem(kGrowthHerb, 0, 0));
    ExecuteCommand(client_.Context(), 8017);
    TItem_Exchange* w = ItemExchangeWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Recipes.size(), 1u);
    Frame();
    const auto* herb = dynamic_cast<const Tqo_OrderImage*>(w->IngredientSlots[0][0].Cell);
    const auto* salve = dynamic_cast<const Tqo_OrderImage*>(w->ResultSlots[0].Cell);
    ASSERT_NE(herb, nullptr);
    ASSERT_NE(salve, nullptr);
    EXPECT_TRUE(herb->Visible);
    EXPECT_EQ(herb->ItemId, kGrowthHerb);
    EXPECT_EQ(salve->ItemId, kGrowthSalve);
    // Placed from the client origin (border 8): the herb at (22, 107), the salve after one
    // ingredient at (165, 107).
    EXPECT_EQ(herb->ScreenPos().X, 86 + 8 + 22);
    EXPECT_EQ(herb->ScreenPos().Y, 60 + 8 + 107);
    EXPECT_EQ(salve->ScreenPos().X, 86 + 8 + 165);
    EXPECT_FALSE(w->IngredientSlots[0][1].Cell->Visible);
    EXPECT_TRUE(w->ExchangeButtons[0]->Visible);

    const TPoint p = herb->ScreenPos();
    RestAt(p.X + 10, p.Y + 10, 300);
    EXPECT_FALSE(ItemInfoForm()->Visible);
    RestAt(p.X + 10, p.Y + 10, 200);
    EXPECT_TRUE(ItemInfoForm()->Visible);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, kGrowthHerb);

    ClickAt(86 + 65 * 2 + 10, 60 + 50);  // tab 2 has no recipe
    EXPECT_EQ(w->Tab, 2);
    EXPECT_FALSE(w->IngredientSlots[0][0].Cell->Visible);
    EXPECT_FALSE(w->ResultSlots[0].Cell->Visible);
}

// A card item opens the card sets; a bag card's tooltip shows on the first frame the mouse
// is on it, once. Using the item again makes a new window that reads the files again.
TEST_F(GrowthServiceWires, ABagCardShowsItsTooltipAndTheItemOpensAFreshWindow) {
    Put(3, 0, kGrowthCard, 0, 4);
    Use(0);
    TCard_System* first = CardSystemWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Sets.empty());
    Frame();
    // The first grid place (370, 355); a card sits 3 right and 2 down in its cell.
    RestAt(380, 365, 60);
    ASSERT_EQ(MenuHandler()->PrevHovered, first->BagImages[0]);
    EXPECT_TRUE(ItemInfoForm()->Visible);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, kGrowthCard);
    EXPECT_EQ(ItemInfoForm()->ShownItemByte, 4);
    ItemInfoForm()->ShownItemId = 0;
    RestAt(380, 365, 600);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 0) << "one tooltip per entry";

    WriteData("Qvcard1.dat", GrowthLe(0, 2) + GrowthLe(1, 2) + GrowthCardSet(1, "Set", kGrowthCard));
    Use(0);
    ASSERT_NE(CardSystemWindow(), nullptr);
    ASSERT_EQ(CardSystemWindow()->Sets.size(), 1u);
    EXPECT_EQ(CardSystemWindow()->Sets[0].cards[0], kGrowthCard);
    EXPECT_EQ(MenuHandler()->ModalWindow, CardSystemWindow());
}

// The sort button orders the bag cards by item, highest first, and the grid, filled again
// every frame, stays in that order.
TEST_F(GrowthServiceWires, TheSortButtonKeepsTheBagCardsInItemOrder) {
    items_.Add(16105, 44, "Echo");
    items_.Add(16103, 44, "Charlie");
    Put(3, 0, kGrowthCard);
    Put(3, 1, 16105);
    Put(3, 2, 16103);
    Use(0);
    TCard_System* w = CardSystemWindow();
    ASSERT_NE(w, nullptr);
    Frame();
    auto gridItems = [w] {
        std::vector<uint16_t> ids;
        for (int32_t j = 0; j < 3; ++j) {
            const TPoint at{370 + 40 * j, 355};
            for (const TCard_ItemImage* image : w->BagImages)
                if (image->Visible && image->ScreenPos().X == at.X && image->ScreenPos().Y == at.Y) ids.push_back(image->ItemId);
        }
        return ids;
    };
    EXPECT_EQ(gridItems(), (std::vector<uint16_t>{kGrowthCard, 16105, 16103}));
    const TPoint sort = w->SortButton->ScreenPos();
    ClickAt(sort.X + 5, sort.Y + 5);
    Frame();
    Frame();
    EXPECT_EQ(gridItems(), (std::vector<uint16_t>{16105, 16103, kGrowthCard}));
}

// The bonus page marks in gold the bonuses that the complete sets reach, up to the first
// one they do not: with four complete sets the bonus of 3 is gold, that of 5 is not, and
// the mark is put on once however many frames are drawn.
TEST_F(GrowthServiceWires, TheBonusPageMarksTheReachedBonusesOnce) {
    ByteString sets = GrowthLe(0, 2) + GrowthLe(5, 2);
    for (uint16_t id = 1; id <= 4; ++id) sets += GrowthCardSet(id, "Empty", 0);  // no cards: complete
    sets += GrowthCardSet(5, "Open", kGrowthCard);
    WriteData("Qvcard1.dat", sets);
    auto bonus = [](uint16_t needed, uint8_t code) {
        return GrowthLe(0, 2) + GrowthLe(needed, 2) + GrowthLe(code, 1) + GrowthLe(10, 2) + GrowthLe(0, 1) + GrowthLe(0, 2);
    };
    WriteData("Qvcard2.dat", GrowthLe(0, 2) + GrowthLe(2, 2) + bonus(3, 6) + bonus(5, 7));
    Put(3, 0, kGrowthCard);
    Use(0);
    TCard_System* w = CardSystemWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Bonuses.size(), 2u);
    Frame();
    const TPoint o = w->GetClientOrigin();
    ClickAt(o.X + 163 + 10, o.Y + 445 + 10);  // "Card_b4" at (163, 445) of the client area
    EXPECT_EQ(w->Page, 1);
    for (int i = 0; i < 5; ++i) Frame();
    const ByteString gold = "[[[fontcolor=Gold]]]";
    EXPECT_EQ(w->BonusList->Items[0], gold + CardBonusLine(w->Bonuses[0]));
    EXPECT_EQ(w->BonusList->Items[1], CardBonusLine(w->Bonuses[1]));
}

// The streak (93/4/1) is kept by the own character and offers the window while today's
// reward is not claimed; a press on "领取奖励" claims the stored day.
TEST_F(GrowthServiceWires, TheStreakOffersTheDailyLoginAndAPressOnItsClaimTextClaims) {
    TDayLoginItemTBManager table;
    ByteString days = GrowthLe(3, 4);
    for (uint32_t d = 1; d <= 3; ++d) days += GrowthLe(d, 4) + GrowthLe(kGrowthSalve, 2) + GrowthLe(1, 2) + ByteString(8, '\0');
    table.LoadFromBytes(days);
    ScopedGlobal<TDayLoginItemTBManager*> tableGlobal{DayLoginItemTable(), &table};
    ScopedGlobal<double> now{ServerDateTime(), 100.5};
    Server(93, B({4, 1, 3, 0, 99, 0}));  // day 3, not claimed, last claimed on day 99
    EXPECT_EQ(role_.DailyLoginWord, 3);
    EXPECT_EQ(role_.LastClaimDay, 99);
    ASSERT_NE(Day_Login(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, Day_Login());
    Frame();
    ClickAt(160 + 355 + 20, 35 + 410);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({0xC1, 4, 2})});
    Server(93, B({4, 1, 3, 1, 100, 0}));  // claimed today
    ClickAt(160 + 355 + 20, 35 + 410);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(Notes().back(), ByteString("今日奖励已经领取!"));
}

// The card list (169/105) fills the market; a press on the second row selects it and a
// press on "购买储值卡" buys it with its kind's code; a later list's "取消贩卖" withdraws
// the own offer.
TEST_F(GrowthServiceWires, PressesOnTheMarketsRowsAndBarBuyAndWithdraw) {
    auto offer = [](int32_t seller, int32_t price, uint8_t kind) {
        ByteString name = B({3}) + "Sel";
        name.resize(17, '\0');
        return GrowthLe(static_cast<uint32_t>(seller), 4) + GrowthLe(100, 2) + GrowthLe(30, 2) +
               GrowthLe(static_cast<uint32_t>(price), 4) + GrowthLe(0, 2) + GrowthLe(0, 2) + GrowthLe(0, 2) +
               GrowthLe(0, 1) + name + GrowthLe(kind, 1);
    };
    role_.Money = 500;
    Server(169, B({105}) + offer(77, 900, 0) + offer(78, 400, 1));
    ASSERT_NE(MonthCardWindow(), nullptr);
    ASSERT_EQ(MonthCardWindow()->Offers.size(), 2u);
    Frame();
    ClickAt(280 + 100, 40 + 80 + 21 + 5);  // the second row
    EXPECT_EQ(MonthCardWindow()->Selected, 1);
    ClickAt(560, 462);  // "购买储值卡"
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 67}) + GrowthLe(78, 4)});
    Frame();
    EXPECT_EQ(MonthCardWindow(), nullptr);

    Server(169, B({105}) + offer(77, 900, 1) + offer(kListOwnId, 10, 0));
    ASSERT_NE(MonthCardWindow(), nullptr);
    Frame();
    ClickAt(480, 462);  // "取消贩卖"
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 60})});
}

// The shown-once flag belongs to the own character: a new one, made when the world is
// built again, is offered the window again.
TEST(GrowthStreakWires, EachNewOwnCharacterIsOfferedTheDailyLoginOnce) {
    TestClient client;
    ClientContext& c = client.Context();
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), nullptr};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    ScopedGlobal<bool> pkAsked{PkAgreementAsked(), true};
    auto streak = [&c] { c.Messages().Dispatch(c, 93, B({4, 1, 2, 0, 50, 0})); };
    auto offered = [] {
        const bool open = Day_Login() != nullptr;
        if (open) Day_Login()->Close();
        return open;
    };
    scene.CreateWorld();
    ASSERT_NE(OwnRole(), nullptr);
    streak();
    EXPECT_TRUE(offered());
    streak();
    EXPECT_FALSE(offered());
    scene.FreeWorld();
    scene.CreateWorld();
    streak();
    EXPECT_TRUE(offered());
    scene.FreeWorld();
}

}  // namespace
}  // namespace qc::test
