// The pet's errands window: money and weight as goods are chosen, the sale's money cap,
// the skill arrows, the friend look-up and what OK sends for each errand.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "features/pets/companion_state.h"
#include "features/pets/uvo_petlifeskillform.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "pet_window_world.h"
#include "support/in_game_stage_hooks.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;
using test::I32;
using test::U16;

constexpr uint16_t kGood = 11001, kOtherGood = 11002, kTradeItem = 29001, kPlainItem = 29002;

struct PetErrandsFixture : ::testing::Test, test::PetWindowWorld {
    PetErrandsFixture() {
        SetTickNow(100000);
        men.AddMan(7);
        men.OwnAvatarId = 7;
        men.Find(7)->AttachPet(52012, "Bo");
        role.ActivePet = 1;
        TRolePet& pet = role.PetPlaces[1];
        pet.InUse = 1;
        pet.Kind = 52012;
        pet.Name = "Bo";
        pet.Strength = pet.Stamina = 30;  // carries 10
        pet.LifeSkillExp.fill(5);
        role.PetMoney = 1000;
        ItemRd& good = items.Add(kGood, 20);
        good.TradeClass = 1, good.Price = 101, good.Weight = 2, good.MaxUses = 3;
        ItemRd& other = items.Add(kOtherGood, 20);
        other.TradeClass = 2, other.Price = 500000, other.Weight = 1;
        ItemRd& trade = items.Add(kTradeItem, 20);
        trade.TradeClass = 1, trade.Price = 1000000, trade.Weight = 1;
        items.Add(kPlainItem, 20).Weight = 1;
        OwnPetBag().Clear();
        OwnPetErrandState() = {};  // the follower's backpack flag outlives the client
        PetErrandFlags().fill(0);
        players.AddPlayer(88);
        players.Find(88)->Name = "Ann";
    }
    ~PetErrandsFixture() override {
        if (Uvo_PetLifeSkillForm() != nullptr) Uvo_PetLifeSkillForm()->CloseAndForget();
        handler.ProcessQueues();
        OwnPetBag().Clear();
        OwnPetErrandState() = {};
        // The follower's errand flags outlive the client too: a later test would find the
        // own pet still out delivering.
        PetErrandFlags().fill(0);
        ClearTickNow();
    }
    // The skill window's choice of life skill `kind` (1-6).
    Tuvo_PetLifeSkillForm& Open(int32_t kind) {
        OpenPetLifeSkillWindow(kind - 1);
        return *Uvo_PetLifeSkillForm();
    }

    // The goods are every list-set item of the table: each test starts from an empty table,
    // whatever an earlier test of the program loaded, and gives it back afterwards.
    struct EmptyItemTable {
        EmptyItemTable() : saved(std::make_unique<std::array<ItemRd, kItemTableSize>>(ItemTable())) {
            ItemTable().fill(ItemRd{});
        }
        ~EmptyItemTable() { ItemTable() = *saved; }
        std::unique_ptr<std::array<ItemRd, kItemTableSize>> saved;
    } emptyTable;
    test::ItemTableScope items{29500};
};

TEST(PetErrandFigures, CostAndProceedsRoundToTheNearest) {
    EXPECT_EQ(ErrandCost(101), 111);  // 111.1
    EXPECT_EQ(ErrandCost(5), 6);      // 5.5 to even
    EXPECT_EQ(ErrandCost(15), 16);    // 16.5 to even
    EXPECT_EQ(ErrandProceeds(1000000), 700000);
    EXPECT_EQ(ErrandProceeds(5), 4);  // 3.5 to even
    EXPECT_EQ(ErrandKindOfSkill(0), 2);
    EXPECT_EQ(ErrandKindOfSkill(1), 1);
}

// The pet's part of the heading holds 13 bytes at most and never half a character.
TEST(PetErrandFigures, TheHeadingCutsThePetsNameOnACharacterBoundary) {
    EXPECT_EQ(ErrandHeading("Bo", "寻人"), ByteString("让 Bo 寻人"));
    EXPECT_EQ(ErrandHeading("小白小白小白", "寻人"), ByteString("让 小白小白小 寻人"));  // 3 + 10 bytes
    EXPECT_EQ(ErrandHeading("a小白小白小白", "寻人"), ByteString("让 a小白小白 寻人"));  // not 13 with half of 小
}

TEST_F(PetErrandsFixture, BuyingSpendsThePetsMoneyAndWeightAndSendsTheChosenGoods) {
    Tuvo_PetLifeSkillForm& form = Open(2);
    ASSERT_EQ(form.Skill, 0);
    // The trade goods of the list set, in table order.
    ASSERT_EQ(form.Goods[0][0].ItemId, kGood);
    ASSERT_EQ(form.Goods[1][0].ItemId, kOtherGood);
    EXPECT_EQ(form.Goods[2][0].ItemId, kTradeItem);
    EXPECT_EQ(form.Goods[0][1].ItemId, 0);  // 29002 is no trade good
    form.LeftDropped(1, 0);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"宠物身上无足够的金额"});
    for (int i = 0; i < 5; ++i) form.LeftDropped(0, 0);
    EXPECT_EQ(form.Money, 1000 - 5 * 111);
    EXPECT_EQ(form.Total, 555);
    EXPECT_EQ(form.Load, 10);
    form.LeftDropped(0, 0);
    EXPECT_EQ(log.notes.back(), "欲购买物已超过宠物负重");
    EXPECT_EQ(form.ChosenCount, 5);
    // The backpack on the pet follower (the pet bag's list or the backpack window set the
    // flag) raises the limit by 20.
    OwnPetErrandState().CarriesSpecialItem = 1;
    form.LeftDropped(0, 0);
    EXPECT_EQ(form.ChosenCount, 6);
    form.RightDropped(0, 0);
    OwnPetErrandState().CarriesSpecialItem = 0;
    EXPECT_EQ(form.ChosenCount, 5);
    form.RightDropped(2, 0);
    EXPECT_EQ(form.Money, 1000 - 4 * 111);
    EXPECT_EQ(form.Chosen[2][0].ItemId, 0);

    form.Confirm();
    ByteString expected = B({151, 30, 2});
    for (int i = 0; i < 4; ++i) expected += U16(kGood) + U16(0) + B(3);
    EXPECT_EQ(Sent(), std::vector<ByteString>{expected});
    EXPECT_EQ(log.notes.back(), "Q宝帮忙购买物品中....");
    EXPECT_EQ(PetErrandFlags()[1], 1);
    handler.ProcessQueues();
    EXPECT_EQ(Uvo_PetLifeSkillForm(), nullptr);
}

// The two 26 x 237 list bars, pressed through the game stage's routing: the left one steps
// the goods rows (74 at most when buying), the right one the chosen rows (28 at most), each
// thumb travelling the 161 pixels of a 181-pixel track.
TEST_F(PetErrandsFixture, TheListBarsArrowsStepTheShownRows) {
    test::InGameStageHooks stage;
    ScopedRoutingHooks hooks(stage);
    Tuvo_PetLifeSkillForm& form = Open(2);
    std::vector<Tqo_ScrollBar*> bars;  // the left, then the right
    for (Tqo_GrBasic* child : form.Children)
        if (auto* bar = dynamic_cast<Tqo_ScrollBar*>(child)) bars.push_back(bar);
    ASSERT_EQ(bars.size(), 2u);
    const auto press = [&](const Tqo_ScrollBar& bar, bool down) {
        const TPoint at = bar.ScreenPos();
        const int32_t x = at.X + 10, y = down ? at.Y + bar.Height - 10 : at.Y + 10;
        handler.ProcessQueues();
        handler.MouseMove(0, x, y);
        handler.BeginFrameHover();
        handler.DrawAll();
        handler.MouseDown(0, 0, x, y);
        handler.MouseUp(0, 0, x, y);
        handler.ProcessQueues();
        handler.BeginFrameHover();
        handler.DrawAll();
    };
    press(*bars[0], true);
    EXPECT_EQ(bars[0]->Max, 74);
    EXPECT_EQ(form.LeftTop, 1);
    EXPECT_EQ(bars[0]->ThumbOffset, 2);  // 1 x 161 div 74
    press(*bars[0], false);
    EXPECT_EQ(form.LeftTop, 0);
    press(*bars[1], true);
    press(*bars[1], true);
    EXPECT_EQ(form.RightTop, 2);
    EXPECT_EQ(bars[1]->ThumbOffset, 11);  // 2 x 161 div 28
}

TEST_F(PetErrandsFixture, ASaleMayBringThePetUpToOneMillion) {
    role.PetMoney = 300000;
    OwnPetBag().Add(kTradeItem, 0, 1);
    OwnPetBag().Add(kPlainItem, 0, 1);
    Tuvo_PetLifeSkillForm& form = Open(1);
    ASSERT_EQ(form.Skill, 1);
    EXPECT_EQ(form.PetCount, 2);
    form.LeftDropped(1, 0);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"此物品不能贩卖"});
    form.LeftDropped(0, 0);  // 700,000 + 300,000
    EXPECT_EQ(form.Total, 700000);
    EXPECT_EQ(form.PetCount, 1);
    form.RightDropped(0, 0);
    EXPECT_EQ(form.Total, 0);
    role.PetMoney = 300001;
    form.Money = 300001;
    form.LeftDropped(0, 0);
    EXPECT_EQ(log.notes.back(), "宠物金额上限已满,请先提领出宠物身上金额");
    EXPECT_EQ(form.ChosenCount, 0);
}

TEST_F(PetErrandsFixture, TheArrowsWrapAndAnUnlearnedSkillClosesWithoutAMessage) {
    role.PetPlaces[1].LifeSkillExp[2] = 0;  // deposit not learned
    Tuvo_PetLifeSkillForm& form = Open(2);
    form.ChangeSkill(-1);
    EXPECT_EQ(form.Skill, 5);
    form.ChangeSkill(1);
    EXPECT_EQ(form.Skill, 0);
    form.ChangeSkill(1);
    form.ChangeSkill(1);
    EXPECT_EQ(form.Skill, 2);
    EXPECT_EQ(form.Learned[2], 0);
    form.Confirm();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(log.notes.empty());
    handler.ProcessQueues();
    EXPECT_EQ(Uvo_PetLifeSkillForm(), nullptr);
}

// Delivering and finding look the name up whether or not the pet has the skill: without
// it the editor stays hidden and empty, so OK notes the name and keeps the window.
TEST_F(PetErrandsFixture, AnUnlearnedDeliveryOrSearchAsksForTheNameAndStays) {
    for (const int32_t skill : {4, 5}) {
        SCOPED_TRACE(skill);
        role.PetPlaces[1].LifeSkillExp.fill(5);
        role.PetPlaces[1].LifeSkillExp[static_cast<size_t>(skill)] = 0;
        Tuvo_PetLifeSkillForm& form = Open(skill + 1);
        ASSERT_EQ(form.Skill, skill);
        EXPECT_FALSE(form.NameEditor->Visible);
        log.notes.clear();
        form.Confirm();
        EXPECT_EQ(log.notes, std::vector<ByteString>{"名称输入错误，或此人不在线上，请重新输入！"});
        EXPECT_TRUE(Sent().empty());
        handler.ProcessQueues();
        EXPECT_EQ(Uvo_PetLifeSkillForm(), &form);
        form.CloseAndForget();
        handler.ProcessQueues();
    }
}

TEST_F(PetErrandsFixture, DeliveringAndFindingNeedAPlayerInSight) {
    OwnPetBag().Add(kPlainItem, 4, 2);
    Tuvo_PetLifeSkillForm& form = Open(5);
    ASSERT_EQ(form.Skill, 4);
    form.NameEditor->SetText("Bob");
    form.Confirm();
    EXPECT_EQ(log.notes.back(), "名称输入错误，或此人不在线上，请重新输入！");
    EXPECT_TRUE(form.NameEditor->Text.empty());
    form.NameEditor->SetText("ANN");
    form.Confirm();
    EXPECT_EQ(log.notes.back(), "你没点选物品");
    form.LeftDropped(0, 0);
    form.Confirm();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 30, 5}) + I32(88) + U16(kPlainItem) + U16(4) + B(2)});
    handler.ProcessQueues();

    options.FriendNames = {"Zed", "Ann"};
    Tuvo_PetLifeSkillForm& find = Open(6);
    ASSERT_EQ(find.Skill, 4);  // the deliver flag set above comes first
    find.ChangeSkill(1);
    find.FriendChosen(1);
    find.Confirm();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 30, 6}) + I32(88)});
}

}  // namespace
}  // namespace qc
