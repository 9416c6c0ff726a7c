// The pet windows as the running client reaches them: the client built through the real
// composition root, the pets from the server's records (183), the windows opened by the
// command panel's pet command, the pet keeper's map service, the foster-care list and the
// trade opening, and every button, cell and drag pressed with the mouse through the menu
// handler, one drawn frame at a time as the main loop draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/pets/uvo_petbankform.h"
#include "features/pets/uvo_petlifeskillform.h"
#include "features/pets/zv_petform.h"
#include "platform/vk.h"
#include "platform/surface.h"
#include "features/pets/zv_petitemimage.h"
#include "features/pets/zv_petlistform.h"
#include "features/pets/zv_petpointform.h"
#include "features/pets/zv_petstoreform.h"
#include "features/pets/zv_pettradeform.h"
#include "list_choice_fixture.h"
#include "features/pets/zil_petskillform.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "world/qo_playermanager.h"
#include "windows/qo_messageform.h"
#include "windows/qo_textinputform.h"
#include "ui/qo_editor.h"

namespace qc::test {
namespace {

constexpr int32_t kAnn = 20;
constexpr uint16_t kFeedForKind9 = 54002, kFeedForKind3 = 54003, kSword = 29001, kBound = 29002, kEscortGoods = 47037;

// One pet record of 183/12 and 183/22.
// `lifeSkills` is the experience of each of the six life skills (the job skill stays 0).
ByteString PetRecord(uint16_t kind, const ByteString& name, uint8_t tameness, uint8_t mood, int32_t fosterTime,
                     int32_t growth = 500, int32_t lifeSkills = 0) {
    ByteString r = B({0}) + U16(kind) + B(static_cast<int>(name.size())) + name + B(tameness) + I32(growth) +
                   B({60, 10, 11, 12, 13, 14, mood, 0, 3}) + I32(fosterTime) + I32(0);
    for (int i = 0; i < 6; ++i) r += I32(lifeSkills);
    return r;
}

// The quarters of year y, month m (1-12), day d (1-30) of the game calendar.
int32_t Quarters(int32_t y, int32_t m, int32_t d) { return y * 34560 + (m - 1) * 2880 + (d - 1) * 96; }

class PetWindowsWires : public ListChoiceFixture {
protected:
    PetWindowsWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        const auto add = [&](std::initializer_list<const char*> keys, int32_t w, int32_t h) {
            for (const char* key : keys) pictures.push_back({key, OpaqueButtonFrames(w, h)});
        };
        add({"pad006", "pad006s", "pad007", "pad007s", "pad008", "pad008s", "pad022", "pad022s", "pad010", "pad010s",
             "pad011", "pad011s", "pet002", "pet002s", "pet003", "pet003s", "yes001", "yes002"},
            48, 20);
        add({"new005", "new006"}, 15, 15);
        add({"pad018", "pad019"}, 17, 20);
        add({"pad020", "pad021", "pad015", "pad016"}, 74, 30);
        add({"saf001", "saf002"}, 56, 30);
        add({"map011", "map012"}, 25, 25);
        add({"sil001", "sil001s"}, 38, 23);
        add({"pad23"}, 24, 38);
        add({"tab001", "tab002", "tab003", "tab004", "tab001s", "tab002s", "tab003s", "tab004s"}, 56, 20);
        add({"cls002"}, 16, 20);
        add({"arr201", "arr202"}, 35, 20);
        add({"ivt005"}, 17, 20);
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        own_ = men_.Find(kListOwnId);
        own_->MapId = 1000;
        players_.GetPlayer(players_.AddPlayer(kAnn))->SetName("Ann");
        options_.Options[74] = 1;
        for (uint16_t feed : {kFeedForKind9, kFeedForKind3}) items_.Add(feed, 20);
        items_.Add(kSword, 1).Price = 10;
        items_.Add(kBound, 20).TradeClass = 8;
        items_.Add(kEscortGoods, 20);
        for (uint16_t kind = 52001; kind <= 52019; ++kind) items_.Add(kind, 20).Price = kind - 50000;
        sent_.Drain();
    }
    ~PetWindowsWires() override {
        for (Tqo_Form* f : std::initializer_list<Tqo_Form*>{Zv_PetForm(), Zv_PetPointForm(), Zv_PetStoreForm(),
                                                            Zv_PetListForm(), Zv_ItemSelectForm(), Zv_PetTradeForm()})
            if (f != nullptr) MenuHandler()->CloseAndFreeLater(f);
        MenuHandler()->ProcessQueues();
    }

    // The buttons of `form` drawn with either picture, in creation order.
    static std::vector<Tqo_GrBasic*> WithPicture(const Tqo_GrBasic& form, std::initializer_list<const char*> keys) {
        std::vector<Tqo_GrBasic*> found;
        for (Tqo_GrBasic* child : form.Children)
            for (const char* key : keys)
                if (dynamic_cast<Tqo_Button*>(child) != nullptr && child->Picture == MenuPictureIndex(key))
                    found.push_back(child);
        return found;
    }
    void Press(const Tqo_GrBasic& form, std::initializer_list<const char*> keys, size_t nth = 0) {
        const std::vector<Tqo_GrBasic*> buttons = WithPicture(form, keys);
        ASSERT_GT(buttons.size(), nth) << *keys.begin();
        Click(*buttons[nth]);
    }
    // The item cells of `form` of owner kind `kind`, in creation order.
    static std::vector<Tzv_PetItemImage*> Cells(const Tqo_GrBasic& form, uint8_t kind) {
        std::vector<Tzv_PetItemImage*> cells;
        for (Tqo_GrBasic* child : form.Children)
            if (auto* cell = dynamic_cast<Tzv_PetItemImage*>(child); cell != nullptr && cell->OwnerKind == kind)
                cells.push_back(cell);
        return cells;
    }
    // The scroll bars of `form`, in creation order.
    static std::vector<Tqo_ScrollBar*> Bars(const Tqo_GrBasic& form) {
        std::vector<Tqo_ScrollBar*> bars;
        for (Tqo_GrBasic* child : form.Children)
            if (auto* bar = dynamic_cast<Tqo_ScrollBar*>(child)) bars.push_back(bar);
        return bars;
    }
    // A left-button drag of `cell` onto the point (x, y).
    void Drag(const Tzv_PetItemImage& cell, int32_t x, int32_t y) {
        const TPoint p = cell.ScreenPos();
        clock_.AdvanceMs(300);
        MenuHandler()->MouseMove(0, p.X + 18, p.Y + 18);
        Frame();
        Frame();
        MenuHandler()->MouseDown(0, 0, p.X + 18, p.Y + 18);
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        MenuHandler()->MouseUp(0, 0, x, y);
        Frame();
    }
    // The own character holds the pets of `records` from place 1 on (183/22) and walks
    // with the one at `place` (183/14).
    void ServerPets(const ByteString& records, int count, uint8_t place) {
        Server(183, B({22, count}) + records);
        if (place != 0) Server(183, B({14, place}));
    }
    bool IsModal(const Tqo_Form* f) const { return MenuHandler()->ModalWindow == f; }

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
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_GameSet options_;
    ScopedGlobal<Tqo_GameSet*> optionsGlobal_{GameSet(), &options_};
    Tqo_Man* own_ = nullptr;
};

// The pet command opens the status window and asks for the pet's values (151/25); the
// answer (183/24) shows on the next frame. A right press on a feed cell feeds by the
// pet's kind (or refuses) and releases the window's modal state; the server's removal of
// a feed item (107) rebuilds the grid; the growth-points window sends its one
// distribution and keeps the points left; sending the pet out drops the window.
TEST_F(PetWindowsWires, ThePetCommandsStatusWindowFeedsScoldsSpendsPointsAndSendsOut) {
    ServerPets(PetRecord(52009, "小白", 60, 40, 0), 1, 1);
    ASSERT_NE(own_->Pet, nullptr);
    role_.AddItem(kFeedForKind9, 0, 1, 0);
    role_.AddItem(kFeedForKind3, 0, 1, 0);

    ExecuteCommand(client_.Context(), 2017);
    Tzv_PetForm* form = Zv_PetForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 25})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"Q宝心情不好，无法用心帮你做事"});  // mood 40
    EXPECT_TRUE(IsModal(form));
    EXPECT_EQ(form->FeedCount, 2);
    // The status answer: tameness 45, growth points 3; the next frame shows them.
    Server(183, B({24, 45}) + I32(900) + B({70, 20, 30, 40, 50, 60, 80, 0, 3}) + U16(52009) + I32(0) + I32(0) +
                    I32(0) + I32(0) + I32(0) + I32(0) + I32(0) + "小白");
    Frame();
    EXPECT_EQ(form->Pet.Tameness, 45);
    EXPECT_EQ(form->Pet.GrowthPoints, 3);
    EXPECT_EQ(form->SpriteNumber, 20507);

    // Feed cells: the first feed suits kind 52009, the second does not.
    const std::vector<Tzv_PetItemImage*> feed = Cells(*form, 1);
    ASSERT_EQ(feed.size(), 12u);
    Click(*feed[1], 1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你喂错饲料啦...."});
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(IsModal(form));
    EXPECT_TRUE(form->Visible);
    Click(*feed[0], 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 13}) + U16(kFeedForKind9)});
    Click(*feed[2], 1);  // an empty cell
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notes().empty());

    // The server takes the first feed (107): the grid shows the other one first.
    Server(107, U16(kFeedForKind9) + U16(0) + B({1, 1}));
    EXPECT_EQ(form->FeedCount, 1);
    EXPECT_EQ(form->CellEntry(*feed[0]).itemId, kFeedForKind3);

    Press(*form, {"pad006", "pad006s"});  // scold
    Press(*form, {"pad007", "pad007s"});  // punish
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({151, 17}), B({151, 16})}));

    // Growth points: three raises of learning, one lowering, then confirm.
    Press(*form, {"pad011", "pad011s"});
    Tzv_PetPointForm* points = Zv_PetPointForm();
    ASSERT_NE(points, nullptr);
    Frame();
    EXPECT_TRUE(IsModal(points));
    EXPECT_EQ(points->PointsLeft, 3);
    EXPECT_EQ(points->StartValues[0], 30);  // learning, from the status answer
    for (int i = 0; i < 3; ++i) Press(*points, {"new005"});
    Press(*points, {"new006"});
    EXPECT_EQ(points->PointsLeft, 1);
    Press(*points, {"yes001"});
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 18, 1, 2})});
    EXPECT_EQ(role_.ActivePetRecord().GrowthPoints, 1);
    Frame();
    EXPECT_FALSE(points->Visible);

    // Sending the pet out marks its errand and drops the window.
    Press(*form, {"pet003", "pet003s"});
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 35})});
    EXPECT_EQ(own_->Pet->OnErrand, 1);
    EXPECT_EQ(Zv_PetForm(), nullptr);
    EXPECT_EQ(Zv_PetPointForm(), nullptr);
}

// The growth-points window's second button closes without sending and leaves the own
// character's points as the server gave them: nothing was spent, so no point is lost
// until the server's next figures.
TEST_F(PetWindowsWires, TheGrowthPointsWindowsOtherButtonSpendsNothing) {
    ServerPets(PetRecord(52009, "小白", 60, 60, 0), 1, 1);
    ExecuteCommand(client_.Context(), 2017);
    ASSERT_NE(Zv_PetForm(), nullptr);
    Sent();
    Press(*Zv_PetForm(), {"pad011", "pad011s"});
    Tzv_PetPointForm* points = Zv_PetPointForm();
    ASSERT_NE(points, nullptr);
    Press(*points, {"new005"}, 1);  // strength
    EXPECT_EQ(points->PointsLeft, 2);
    Press(*points, {"yes002"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role_.ActivePetRecord().GrowthPoints, 3);
}

// The pet keeper's map service opens the shop unless the player walks with a pet; a
// pressed stock cell selects its pet and buying sends the server's pet number; an empty
// cell selects nothing to buy.
TEST_F(PetWindowsWires, ThePetKeepersServiceOpensTheShopThatBuysByPetNumber) {
    TRud_Effect buy;
    buy.Kind = 19;
    buy.Param = 38;
    const TTouchRecord touch{};
    role_.Money = 777;
    RunNpcService(scene_, buy, touch);
    Tzv_PetStoreForm* shop = Zv_PetStoreForm();
    ASSERT_NE(shop, nullptr);
    Frame();
    EXPECT_TRUE(IsModal(shop));
    EXPECT_EQ(shop->MoneyLabel->Caption, ByteString("777"));
    const std::vector<Tzv_PetItemImage*> stock = Cells(*shop, 0);
    ASSERT_EQ(stock.size(), 20u);
    Click(*stock[4]);  // the fifth pet, kind 52006
    EXPECT_EQ(shop->Price, 2006);
    EXPECT_EQ(shop->SpriteNumber, 20505);
    Press(*shop, {"pad020"});
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 7, 1, 6})});
    Frame();
    EXPECT_FALSE(shop->Visible);

    // Scrolled down twice, the last row of cells lies past the fourteen pets.
    RunNpcService(scene_, buy, touch);
    Frame();
    Press(*shop, {"pad019"});
    Press(*shop, {"pad019"});
    EXPECT_EQ(shop->TopRowIndex, 2);
    Click(*stock[19]);
    EXPECT_EQ(shop->SpriteNumber, 0);
    Press(*shop, {"pad020"});
    EXPECT_TRUE(Sent().empty());

    // Walking with a pet, the keeper refuses.
    ServerPets(PetRecord(52001, "Q", 60, 60, 0), 1, 1);
    Frame();
    RunNpcService(scene_, buy, touch);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"身上已有一只Q宝,无法再购买,请先寄养"});
}

// The fostered pets (183/12) open the foster-care list at place 1; paging and taking back
// charge 10 a fostered day and refuse a purse one short.
TEST_F(PetWindowsWires, TheFosterListOpensFromTheServersListAndChargesByTheDay) {
    scene_.SetGameClock(Quarters(0, 4, 5), ElapsedMs());
    const ByteString pets = PetRecord(52001, "A", 10, 20, Quarters(0, 3, 25)) + PetRecord(52003, "B", 60, 60, Quarters(0, 3, 20));
    Server(183, B({12, 2}) + pets);
    Tzv_PetListForm* list = Zv_PetListForm();
    ASSERT_NE(list, nullptr);
    Frame();
    EXPECT_TRUE(list->Visible);
    EXPECT_TRUE(IsModal(list));
    EXPECT_EQ(list->Count, 2);
    EXPECT_EQ(list->SpriteNumber, 20504);
    EXPECT_EQ(list->CurrentFee(), 100);
    Press(*list, {"map012"});
    Press(*list, {"map012"});  // no third place
    EXPECT_EQ(list->Place, 2);
    EXPECT_EQ(list->SpriteNumber, 20500);
    role_.Money = 150;  // fifteen days
    Press(*list, {"saf001"});
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 11, 2})});
    Frame();
    EXPECT_FALSE(list->Visible);

    Server(183, B({12, 2}) + pets);
    EXPECT_EQ(list->Place, 1);
    role_.Money = 99;
    Press(*list, {"saf001"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notes(), std::vector<ByteString>{"银两不足,无法领取Q宝"});
}

// The foster-care list opens only for a whole list: a count of 0 stores and opens nothing;
// a count above the records leaves the places without one as they are and opens; a count
// above five or a record cut short opens nothing (the places before it stay stored).
TEST_F(PetWindowsWires, TheFosterListOpensForAWholeListOnly) {
    const ByteString a = PetRecord(52001, "A", 10, 20, 0), b = PetRecord(52003, "B", 60, 60, 0);
    struct Case {
        const char* what;
        ByteString rest;
        bool opens;
        std::vector<ByteString> names;  // places 1 to 3 afterwards
    };
    const Case cases[] = {
        {"count 0", B({0}) + a, false, {"Old1", "Old2", "Old3"}},
        {"three counted, two sent", B({3}) + a + b, true, {"A", "B", "Old3"}},
        {"six counted", B({6}) + a, false, {"Old1", "Old2", "Old3"}},
        {"the second cut short", B({2}) + a + b.substr(0, 20), false, {"A", "Old2", "Old3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerPets(PetRecord(52002, "Old1", 60, 60, 0) + PetRecord(52002, "Old2", 60, 60, 0) +
                       PetRecord(52002, "Old3", 60, 60, 0),
                   3, 0);
        Server(183, B({12}) + c.rest);
        Frame();
        const Tzv_PetListForm* list = Zv_PetListForm();
        EXPECT_EQ(list != nullptr && list->Visible, c.opens);
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(role_.PetPlaces[i + 1].Name, c.names[i]) << i + 1;
        if (list != nullptr && list->Visible) {
            Press(*list, {"saf002"});
            Frame();
        }
    }
}

// Abandoning the active pet (183/15): the message box tells the result, as a pet trade's
// when a trade window has just settled; success takes the place out and empties the pet
// bag. An empty answer does nothing.
TEST_F(PetWindowsWires, TheAbandonResultShowsItsBox) {
    ServerPets(PetRecord(52001, "A", 60, 60, 0) + PetRecord(52009, "B", 60, 60, 0), 2, 1);
    ASSERT_NE(MessageForm(), nullptr);
    Server(183, B({15}));
    EXPECT_TRUE(MessageForm()->Text.empty());
    Server(183, B({15, 2}));
    EXPECT_EQ(MessageForm()->Text, ByteString("抛弃Q宝失败!"));
    EXPECT_EQ(role_.ActivePet, 1);
    MessageForm()->Close();
    Server(183, B({15, 1}));
    EXPECT_EQ(MessageForm()->Text, ByteString("抛弃Q宝成功!"));
    EXPECT_EQ(role_.ActivePet, 0);
    EXPECT_EQ(role_.PetPlaces[1].Name, ByteString("B"));
    MessageForm()->Close();

    ServerPets(PetRecord(52001, "A", 60, 60, 0) + PetRecord(52009, "B", 60, 60, 0), 2, 1);
    Server(183, B({27}) + I32(kListOwnId) + I32(kAnn) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 80, 0, 2}) +
                    U16(52001));
    Server(183, B({30}));
    Server(183, B({15, 1}));
    EXPECT_EQ(MessageForm()->Text, ByteString("完成Q宝交易!"));
    MessageForm()->Close();
    Server(183, B({15, 2}));
    EXPECT_EQ(MessageForm()->Text, ByteString("抛弃Q宝失败!")) << "the settled flag was taken";
    MessageForm()->Close();
}

// The buyer's side of a pet trade: the opening (183/27), the item choice dragged from the
// bag and confirmed as 24 records, the table's report that takes the item out of the bag
// (183/28), a right press that asks for it back, the partner's confirmation that locks
// the offer (183/31 state 1) and the cancellation that returns the item (state 0).
TEST_F(PetWindowsWires, TheBuyerChoosesItemsThatTheTableTakesAndACancelReturns) {
    role_.AddItem(kSword, 3, 7, 0);
    Server(183, B({27}) + I32(kAnn) + I32(kListOwnId) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 80, 0, 2}) +
                    U16(52005));
    Tzv_PetTradeForm* trade = Zv_PetTradeForm();
    ASSERT_NE(trade, nullptr);
    Frame();
    EXPECT_TRUE(IsModal(trade));
    EXPECT_EQ(trade->OwnRole, 2);
    EXPECT_EQ(trade->OwnerName, "Ann");
    EXPECT_TRUE(Sent().empty());  // only the owner offers a pet

    Press(*trade, {"pad23"});
    Tzv_ItemSelectForm* choice = Zv_ItemSelectForm();
    ASSERT_NE(choice, nullptr);
    Frame();
    EXPECT_TRUE(IsModal(choice));
    const std::vector<Tzv_PetItemImage*> bag = Cells(*choice, 3);
    const std::vector<Tzv_PetItemImage*> chosen = Cells(*choice, 4);
    ASSERT_EQ(bag.size(), 20u);
    ASSERT_EQ(chosen.size(), 24u);
    const TPoint target = chosen[0]->ScreenPos();
    Drag(*bag[0], target.X + 18, target.Y + 18);
    EXPECT_EQ(choice->Chosen[0][0].ItemId, kSword);
    EXPECT_EQ(role_.EntryAt(1, 0)->EntryState(), entry_state::kLeftByUse);
    EXPECT_EQ(choice->CellEntry(*bag[0]).itemId, 0);  // hidden from the bag grid
    Press(*choice, {"saf001"});
    ByteString offer = B({151, 23, 1}) + U16(kSword) + U16(3) + B({7, 1});
    offer.append(23 * 6, '\0');
    EXPECT_EQ(Sent(), std::vector<ByteString>{offer});
    EXPECT_EQ(role_.EntryAt(1, 0)->EntryState(), 0);

    // The table takes the sword out of the bag; a right press asks for it back.
    Server(183, B({28}) + I32(0) + B({1}) + U16(kSword) + U16(3) + B({7, 0}));
    EXPECT_EQ(role_.CountItem(kSword), 0);
    const std::vector<Tzv_PetItemImage*> table = Cells(*trade, 2);
    ASSERT_EQ(table.size(), 12u);
    Frame();
    Click(*table[0], 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 23, 2}) + U16(kSword) + U16(3) + B({7, 1})});

    // Ann confirms: the offer is locked, a right press does nothing and keeps the modal state.
    MenuHandler()->SetModal(true, trade);
    Server(183, B({31, 1}) + I32(kAnn));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"Ann已经确认交易"});
    Click(*table[0], 1);
    Press(*trade, {"sil001", "sil001s"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(IsModal(trade));

    // Cancelled: the sword is back and the window closes.
    Server(183, B({31, 0}) + I32(kAnn));
    EXPECT_EQ(role_.CountItem(kSword), 1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"交易取消"});
    Frame();
    EXPECT_FALSE(trade->Visible);
}

// The pet owner's side: the opening offers the active pet (151/23 with the pet's record),
// the offer buttons refuse with their note, and the close button only asks the server.
TEST_F(PetWindowsWires, TheOwnerOffersThePetAndMayNotAddItemsOrMoney) {
    ServerPets(PetRecord(52005, "Q", 60, 60, 0), 1, 1);
    Sent();
    Server(183, B({27}) + I32(kListOwnId) + I32(kAnn) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 80, 0, 2}) +
                    U16(52005));
    Tzv_PetTradeForm* trade = Zv_PetTradeForm();
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 23, 1}) + U16(52005) + U16(0) + B({0, 1})});
    Frame();
    Press(*trade, {"pad23"});
    Press(*trade, {"sil001", "sil001s"});
    EXPECT_EQ(Notes(), std::vector<ByteString>(2, "拥有Q宝的交易方,无法使用此按钮!"));
    EXPECT_EQ(Zv_ItemSelectForm(), nullptr);
    Press(*trade, {"pad015"});
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 22, 1})});
    // The server's pet in the table list stays out of the item cells.
    Server(183, B({28}) + I32(0) + B({1}) + U16(52005) + U16(0) + B({0, 0}));
    EXPECT_EQ(trade->PetCount, 1);
    EXPECT_EQ(trade->CellEntry(*Cells(*trade, 2)[0]).itemId, 0);
}

// The buyer's bag pages show what may go on the table: the escort agency's goods in bag 3
// are not shown and cannot be chosen, an item that may not change hands is refused with
// its note, and the close button gives the chosen items back to the bag. The selected tab
// is drawn over the others.
TEST_F(PetWindowsWires, TheItemChoiceKeepsEscortGoodsAndBoundItemsInTheBag) {
    role_.AddItem(kEscortGoods, 0, 1, 0);
    role_.AddItem(kBound, 0, 1, 0);
    role_.AddItem(kFeedForKind9, 0, 1, 0);
    Server(183, B({27}) + I32(kAnn) + I32(kListOwnId) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 80, 0, 2}) +
                    U16(52005));
    ASSERT_NE(Zv_PetTradeForm(), nullptr);
    Frame();
    Press(*Zv_PetTradeForm(), {"pad23"});
    Tzv_ItemSelectForm* choice = Zv_ItemSelectForm();
    ASSERT_NE(choice, nullptr);
    Press(*choice, {"tab003", "tab003s"});
    EXPECT_EQ(choice->Tag, 3);
    // The selected tab lies on top of its neighbours where they overlap.
    const Tqo_GrBasic& tab3 = *WithPicture(*choice, {"tab003", "tab003s"}).at(0);
    ClickAt(tab3.ScreenPos().X + 2, tab3.ScreenPos().Y + 10);
    EXPECT_EQ(choice->Tag, 3);
    const std::vector<Tzv_PetItemImage*> bag = Cells(*choice, 3);
    const TPoint target = Cells(*choice, 4)[0]->ScreenPos();
    EXPECT_EQ(choice->CellEntry(*bag[0]).itemId, 0);
    Drag(*bag[0], target.X + 18, target.Y + 18);
    EXPECT_EQ(choice->ChosenCount, 0);
    EXPECT_EQ(role_.EntryAt(3, 0)->EntryState(), 0);
    Drag(*bag[1], target.X + 18, target.Y + 18);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此物品不可拍卖"});
    EXPECT_EQ(choice->ChosenCount, 0);
    Drag(*bag[2], target.X + 18, target.Y + 18);
    EXPECT_EQ(choice->ChosenCount, 1);
    EXPECT_EQ(role_.EntryAt(3, 2)->EntryState(), entry_state::kLeftByUse);
    Press(*choice, {"cls002"});
    EXPECT_EQ(role_.EntryAt(3, 2)->EntryState(), 0);
    EXPECT_FALSE(IsModal(choice));
    EXPECT_TRUE(Sent().empty());
}

// The item choice's bag bar: a press on its down arrow shows the bag's next row (the first
// cell then holds entry 5), the thumb moves over the 90 pixels of the 110-pixel track, the
// last row stops the arrow and the up arrow steps back.
TEST_F(PetWindowsWires, TheItemChoicesBagBarStepsTheShownRows) {
    for (int16_t v = 0; v < 12; ++v) role_.AddItem(kSword, v, 7, 0);  // three rows of bag 1
    Server(183, B({27}) + I32(kAnn) + I32(kListOwnId) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 80, 0, 2}) +
                    U16(52005));
    ASSERT_NE(Zv_PetTradeForm(), nullptr);
    Frame();
    Press(*Zv_PetTradeForm(), {"pad23"});
    Tzv_ItemSelectForm* choice = Zv_ItemSelectForm();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(Bars(*choice).size(), 1u);
    Tqo_ScrollBar& bar = *Bars(*choice)[0];
    ASSERT_EQ(bar.Max, 2);
    const Tzv_PetItemImage& first = *Cells(*choice, 3).at(0);
    const TPoint at = bar.ScreenPos();
    const int32_t x = at.X + 10, downY = at.Y + bar.Height - 10, upY = at.Y + 10;
    ClickAt(x, downY);
    EXPECT_EQ(choice->BagTop[0], 1);
    EXPECT_EQ(choice->CellEntry(first).variant, 5);
    EXPECT_EQ(bar.ThumbOffset, 45);  // 1 x (110 - 20) div 2
    ClickAt(x, downY);
    ClickAt(x, downY);
    EXPECT_EQ(choice->BagTop[0], 2);
    EXPECT_EQ(bar.ThumbOffset, 90);
    EXPECT_EQ(choice->CellEntry(first).variant, 10);
    ClickAt(x, upY);
    EXPECT_EQ(choice->BagTop[0], 1);
    EXPECT_EQ(choice->CellEntry(first).variant, 5);
}

// The backpack window's two bars, opened from the status window: the bag bar steps the bag
// rows as the item windows' bar does, and the narrower and taller pet bar steps the pet
// places' rows up to its last row 19, its thumb travelling its 206-pixel track.
TEST_F(PetWindowsWires, TheBackpacksBarsStepTheBagAndPetRows) {
    ServerPets(PetRecord(52009, "小白", 60, 60, 0), 1, 1);
    ASSERT_NE(own_->Pet, nullptr);
    for (int16_t v = 0; v < 12; ++v) role_.AddItem(kSword, v, 7, 0);
    ExecuteCommand(client_.Context(), 2017);
    ASSERT_NE(Zv_PetForm(), nullptr);
    Frame();
    Press(*Zv_PetForm(), {"pet002", "pet002s"});
    Tuvo_PetBankForm* bank = Uvo_PetBankForm();
    ASSERT_NE(bank, nullptr);
    Frame();
    const auto down = [&](const Tqo_ScrollBar& b) { ClickAt(b.ScreenPos().X + 10, b.ScreenPos().Y + b.Height - 10); };
    const auto up = [&](const Tqo_ScrollBar& b) { ClickAt(b.ScreenPos().X + 10, b.ScreenPos().Y + 10); };
    const std::vector<Tqo_ScrollBar*> bars = Bars(*bank);  // the bag's, then the pet's
    ASSERT_EQ(bars.size(), 2u);
    const Tzv_PetItemImage& firstBag = *Cells(*bank, 3).at(0);
    down(*bars[0]);
    EXPECT_EQ(bank->TabRow[0], 1);
    EXPECT_EQ(bank->CellEntry(firstBag).variant, 5);
    EXPECT_EQ(bars[0]->ThumbOffset, 45);

    Tqo_ScrollBar& pet = *bars[1];
    ASSERT_EQ(pet.Max, 19);
    down(pet);
    EXPECT_EQ(bank->PetRow, 1);
    EXPECT_EQ(pet.ThumbOffset, 9);  // 1 x (206 - 20) div 19
    for (int i = 0; i < 19; ++i) down(pet);
    EXPECT_EQ(bank->PetRow, 19);
    EXPECT_EQ(pet.ThumbOffset, 186);
    up(pet);
    EXPECT_EQ(bank->PetRow, 18);
    bank->CancelAndClose();
}

// Renaming and abandoning go through the common dialogs: a name of more than ten bytes
// asks again, a fitting one is sent (151/8); a pet with money is not abandoned, and the
// confirmed question sends the active place (151/12) and closes the window.
TEST_F(PetWindowsWires, RenameAndAbandonGoThroughTheDialogs) {
    ServerPets(PetRecord(52001, "A", 60, 60, 0) + PetRecord(52009, "小白", 60, 60, 0), 2, 2);
    ExecuteCommand(client_.Context(), 2017);
    Tzv_PetForm* form = Zv_PetForm();
    ASSERT_NE(form, nullptr);
    Sent();
    Frame();
    const auto answer = [this](const ByteString& text) {
        ASSERT_TRUE(TextInputForm()->Visible);
        TextInputForm()->TextEditor->SetText(text);
        TextInputForm()->Ok();
        Frame();
    };
    Press(*form, {"pad022", "pad022s"});
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入新的名字"));
    answer("abcdefghijk");
    EXPECT_EQ(TextInputForm()->Caption, ByteString("名称最长五个中文字(十个英文字)!请输入新的名字"));
    answer("五个中文字");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 8}) + "五个中文字"});

    Server(183, B({39}) + I32(1000) + I32(50));  // the pet now carries money
    Press(*form, {"pad008", "pad008s"});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"目前Q宝还有金钱或物品,无法抛弃"});
    EXPECT_FALSE(OKCancelForm()->Visible);
    Server(183, B({39}) + I32(1050) + I32(0));
    Press(*form, {"pad008", "pad008s"});
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要抛弃小白"));
    OKCancelForm()->Ok();
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 12, 2})});
    EXPECT_FALSE(form->Visible);
}

// The buyer's money goes through the number prompt (151/24); the table's money (183/29)
// shows in the label, and the settlement (183/30) pays it and hands the pet over at once.
TEST_F(PetWindowsWires, TheBuyerOffersMoneyAndTheSettlementPaysAtOnce) {
    role_.Money = 10000;
    Server(183, B({27}) + I32(kAnn) + I32(kListOwnId) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 80, 0, 2}) +
                    U16(52005));
    Tzv_PetTradeForm* trade = Zv_PetTradeForm();
    ASSERT_NE(trade, nullptr);
    Frame();
    Press(*trade, {"sil001", "sil001s"});
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入交易金额"));
    TextInputForm()->TextEditor->SetText("4000");
    TextInputForm()->Ok();
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 24}) + I32(4000)});
    Server(183, B({29}) + I32(0) + I32(4000));
    EXPECT_EQ(trade->Money, 4000u);
    Server(183, B({28}) + I32(0) + B({1}) + U16(52005) + U16(0) + B({9, 0}));
    Server(183, B({30}));
    EXPECT_EQ(role_.Money, 6000u);
    EXPECT_EQ(role_.CountItem(52005), 1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"完成Q宝交易!"});
    Frame();
    EXPECT_FALSE(trade->Visible);
}

// A feed cell shows its item's tooltip once the mouse has rested on it for more than
// 400 ms, once per hover; leaving and coming back shows it again.
TEST_F(PetWindowsWires, AFeedCellsTooltipShowsOncePerRest) {
    ServerPets(PetRecord(52009, "小白", 60, 60, 0), 1, 1);
    role_.AddItem(kFeedForKind9, 4, 1, 0);
    ExecuteCommand(client_.Context(), 2017);
    Tzv_PetForm* form = Zv_PetForm();
    ASSERT_NE(form, nullptr);
    Frame();
    const Tzv_PetItemImage& cell = *Cells(*form, 1)[0];
    const TPoint p = cell.ScreenPos();
    const auto restFor = [&](int32_t ms) {
        MenuHandler()->MouseMove(0, p.X + 10, p.Y + 10);
        for (int32_t t = 0; t < ms; t += 20) Frame();
    };
    restFor(300);
    EXPECT_FALSE(ItemInfoForm()->Visible);
    restFor(200);
    EXPECT_TRUE(ItemInfoForm()->Visible);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, kFeedForKind9);
    EXPECT_EQ(ItemInfoForm()->ShownValueWord, 4);
    ItemInfoForm()->ShownItemId = 0;
    restFor(1000);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 0);  // once per rest
    MenuHandler()->MouseMove(0, p.X + 100, p.Y + 150);  // onto the window's ground
    Frame();
    Frame();
    restFor(500);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, kFeedForKind9);
}

// The trade window's money (183/29) stands right-aligned in its fixed cells: the amount's
// bytes take 8 pixels each from the label's right end, on the middle of its height; a
// fixed label under the mouse is never the hovered element (the window is).
TEST_F(PetWindowsWires, TheTradeMoneyStandsRightAlignedInAFixedLabelThatIsNeverHovered) {
    Server(183, B({27}) + I32(kAnn) + I32(kListOwnId) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 80, 0, 2}) +
                    U16(52005));
    Tzv_PetTradeForm* trade = Zv_PetTradeForm();
    ASSERT_NE(trade, nullptr);
    // The window's one fixed label.
    std::vector<const Tqo_FixedLabel*> fixed;
    for (const Tqo_GrBasic* child : trade->Children)
        if (const auto* l = dynamic_cast<const Tqo_FixedLabel*>(child)) fixed.push_back(l);
    ASSERT_EQ(fixed.size(), 1u);
    const Tqo_FixedLabel& money = *fixed[0];
    struct Row {
        uint32_t amount;
        const char* shown;
        int32_t offsetX;
    };
    for (const Row row : {Row{900, "900", 100 - 3 * 8}, Row{5, "5", 100 - 8}, Row{1234567, "1234567", 100 - 7 * 8}}) {
        SCOPED_TRACE(row.shown);
        Server(183, B({29}) + I32(0) + I32(static_cast<int32_t>(row.amount)));
        EXPECT_EQ(money.Caption, ByteString(row.shown));
        EXPECT_EQ(money.TextOffsetX, row.offsetX);
        EXPECT_EQ(money.TextOffsetY, 0) << "16 pixels high: (16 - 15) div 2";
        EXPECT_EQ(money.Left, 313) << "the label itself never moves";
    }
    const TPoint p = money.ScreenPos();
    MenuHandler()->MouseMove(0, p.X + 90, p.Y + 8);
    Frame();
    EXPECT_EQ(MenuHandler()->HoveredElement(), trade);
}


// The pet trainer's life-skill service (map effect 80) with a grown, rested pet along and
// the fee on hand opens the skill choice; a press on the second skill's name asks to learn
// it (151/27 with the skill's number) and closes the choice.
TEST_F(PetWindowsWires, TheLifeSkillChoicePressedWithTheMouseAsksToLearnTheSkill) {
    ServerPets(PetRecord(52009, "小白", 60, 60, 0, 6000), 1, 1);
    role_.Money = 5000;
    Frame();
    sent_.Drain();
    TRud_Effect trainer;
    trainer.Kind = 19;
    trainer.Param = 80;
    RunNpcService(scene_, trainer, TTouchRecord{});
    Frame();
    ASSERT_NE(Zil_SelSkillForm(), nullptr);
    Tzil_SelSkillForm& choice = *Zil_SelSkillForm();
    ASSERT_TRUE(choice.Visible);
    EXPECT_TRUE(sent_.Drain().empty());
    // The second name's row: from x 28 of the window, 23 pixels below the first at y 45.
    ClickAt(choice.Left + 30, choice.Top + 45 + 23 + 8);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({151, 27, 2})});
    EXPECT_EQ(Zil_SelSkillForm(), nullptr);
}


// The errands of a pet that has learned all six life skills, as the player sends them: the
// pet command's status window, its skills button, and a press on a life skill's row of the
// skills window open the errands window on that errand. The goods or the pet's items are
// dragged to the right grid, a friend's name is typed or picked from the friend list, and
// OK sends the errand (151/30 with its kind, the friend's id and the item records) and
// closes the window. A delivery confirmed with Enter before an item is chosen only says
// so. The server's result of each errand (183/38) ends it before the next one.
TEST_F(PetWindowsWires, EachLifeSkillRowOpensItsErrandAndOkSendsIt) {
    constexpr uint16_t kGood = 11001, kSellable = 11002;
    ItemRd& good = items_.Add(kGood, 20);
    good.TradeClass = 1, good.Price = 100, good.Weight = 1, good.MaxUses = 5;
    ItemRd& sellable = items_.Add(kSellable, 20);
    sellable.TradeClass = 2, sellable.Price = 100, sellable.Weight = 1;
    options_.FriendNames = {"Ann"};
    ServerPets(PetRecord(52009, "小白", 60, 60, 0, 500, 10), 1, 1);
    ASSERT_NE(own_->Pet, nullptr);
    Server(183, B({39}) + I32(1000) + I32(500));  // own money, the pet's money
    const ByteString carried = U16(kSellable) + U16(2) + B({3});
    const ByteString friendId = I32(kAnn);
    enum class Name { None, Typed, Picked };
    struct Case {
        const char* what;
        int32_t row;  // the skills window's row, the errand's kind less 1
        Name name;
        std::vector<ByteString> opening;  // the notes when the window opens
        ByteString sent;
        const char* note;
    };
    const char* const kBankReminder = "提醒！请确认宠物身上有足够的金额于钱庄 寄放&修复";
    const Case cases[] = {
        {"sell", 0, Name::None, {}, B({151, 30, 1}) + carried, "Q宝帮忙贩卖物品中...."},
        {"buy", 1, Name::None, {}, B({151, 30, 2}) + U16(kGood) + U16(0) + B({5}), "Q宝帮忙购买物品中...."},
        {"deposit", 2, Name::None, {kBankReminder}, B({151, 30, 3}) + carried, "Q宝帮忙寄放物品中....."},
        {"repair", 3, Name::None, {kBankReminder}, B({151, 30, 4}) + carried, "Q宝帮忙修复物品中...."},
        {"deliver", 4, Name::Typed, {}, B({151, 30, 5}) + friendId + carried, "Q宝帮忙送东西中...."},
        {"find", 5, Name::Picked, {}, B({151, 30, 6}) + friendId, "Q宝帮忙寻人中...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server(183, B({35}) + carried);  // the pet carries one item
        ExecuteCommand(client_.Context(), 2017);
        ASSERT_NE(Zv_PetForm(), nullptr);
        Frame();
        Press(*Zv_PetForm(), {"pad010", "pad010s"});
        ASSERT_NE(Zil_PetSkillForm(), nullptr);
        Frame();
        // The row of life skill `row`: from x 10 of the window, y 120 + 21 x row.
        ClickAt(Zil_PetSkillForm()->Left + 100, Zil_PetSkillForm()->Top + 120 + 21 * c.row + 8);
        EXPECT_EQ(Zil_PetSkillForm(), nullptr);
        ASSERT_NE(Uvo_PetLifeSkillForm(), nullptr);
        Tuvo_PetLifeSkillForm& form = *Uvo_PetLifeSkillForm();
        Frame();
        EXPECT_TRUE(form.Visible);
        EXPECT_TRUE(IsModal(&form));
        EXPECT_EQ(ErrandKindOfSkill(form.Skill), c.row + 1);
        EXPECT_EQ(form.FriendButton->Visible, c.row >= 4);
        EXPECT_EQ(Notes(), c.opening);
        Sent();

        if (c.name == Name::Typed) {
            Click(*form.NameEditor);
            ASSERT_EQ(MenuHandler()->Focused, form.NameEditor);
            for (char ch : std::string("ann")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
            uint16_t enter = platform::VK_RETURN;  // Enter in the editor confirms as OK does
            MenuHandler()->KeyDown(enter, 0);
            Frame();
            EXPECT_TRUE(Sent().empty());
            EXPECT_EQ(Notes(), std::vector<ByteString>{"你没点选物品"});
            ASSERT_EQ(Uvo_PetLifeSkillForm(), &form) << "the window stays";
        } else if (c.name == Name::Picked) {
            Press(form, {"ivt005"});
            ASSERT_NE(Zil_SearchFriPop(), nullptr);
            Tzil_SearchFriPop& pop = *Zil_SearchFriPop();
            Frame();
            ClickAt(pop.Left + 20, pop.Top + 22 + 8);  // the first friend's row
            EXPECT_EQ(form.NameEditor->Text, ByteString("Ann"));
        }
        if (c.row != 5) {
            const std::vector<Tzv_PetItemImage*> left = Cells(form, 6), right = Cells(form, 7);
            ASSERT_FALSE(left.empty());
            ASSERT_FALSE(right.empty());
            const TPoint to = right[0]->ScreenPos();
            Drag(*left[0], to.X + 18, to.Y + 18);
            EXPECT_TRUE(Sent().empty()) << "OK sends the errand";
        }
        Press(form, {"pad020"});
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.sent});
        EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
        Frame();
        EXPECT_EQ(Uvo_PetLifeSkillForm(), nullptr);
        EXPECT_EQ(Zil_SearchFriPop(), nullptr);
        EXPECT_FALSE(IsModal(&form));
        // The pet fails and comes back: the errand flags are clear for the next one.
        Server(183, B({38, c.row + 1, 2}));
        Notes();
    }
}


// The pet's backpack as the player works it: the money icon opens the amount prompt, its
// put-in mark and the amount typed with Enter give the pet money (151/31), its take-out
// mark takes money back (151/32). A bag item dragged onto the pet's side and the pet's
// feed dragged out, the confirm button sends the take (151/29) and the store (151/28), each
// with the item's words and byte.
TEST_F(PetWindowsWires, TheBackpackMovesMoneyAndDraggedItemsBetweenThePlayerAndThePet) {
    ServerPets(PetRecord(52009, "小白", 60, 60, 0), 1, 1);
    ASSERT_NE(own_->Pet, nullptr);
    role_.AddItem(kSword, 4, 7, 0);
    role_.Money = 1000;
    // The pet carries one feed (183/35: the pet's bag, item by item).
    Server(183, B({35}) + U16(kFeedForKind3) + U16(2) + B({3}));
    ExecuteCommand(client_.Context(), 2017);
    ASSERT_NE(Zv_PetForm(), nullptr);
    Frame();
    Press(*Zv_PetForm(), {"pet002", "pet002s"});
    Tuvo_PetBankForm* bank = Uvo_PetBankForm();
    ASSERT_NE(bank, nullptr);
    Frame();
    Sent();

    // The money icon at (317, 42) to (341, 74) of the window.
    ClickAt(bank->Left + 329, bank->Top + 58);
    ASSERT_NE(Uvo_InputEditForm(), nullptr);
    Tuvo_InputEditForm& prompt = *Uvo_InputEditForm();
    // The put-in mark at (121, 91) to (132, 100) of the prompt.
    ClickAt(prompt.Left + 126, prompt.Top + 95);
    EXPECT_TRUE(bank->PutIn);
    Click(*prompt.Editor);
    ASSERT_EQ(MenuHandler()->Focused, prompt.Editor);
    for (char ch : std::string("100")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    uint16_t enter = platform::VK_RETURN;
    MenuHandler()->KeyDown(enter, 0);
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 31}) + I32(100)});
    EXPECT_EQ(Uvo_InputEditForm(), nullptr);
    // Its take-out mark at (31, 91) to (42, 100) takes money back from the pet (151/32).
    role_.PetMoney = 500;
    ClickAt(bank->Left + 329, bank->Top + 58);
    ASSERT_NE(Uvo_InputEditForm(), nullptr);
    ClickAt(Uvo_InputEditForm()->Left + 36, Uvo_InputEditForm()->Top + 95);
    EXPECT_TRUE(bank->TakeOut);
    Click(*Uvo_InputEditForm()->Editor);
    for (char ch : std::string("50")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    enter = platform::VK_RETURN;
    MenuHandler()->KeyDown(enter, 0);
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 32}) + I32(50)});
    EXPECT_EQ(Uvo_InputEditForm(), nullptr);

    const std::vector<Tzv_PetItemImage*> petSide = Cells(*bank, 5);
    ASSERT_FALSE(petSide.empty());
    ASSERT_EQ(bank->CellEntry(*petSide[0]).itemId, kFeedForKind3);
    const TPoint bagPlace = Cells(*bank, 3).at(0)->ScreenPos();
    const TPoint to = petSide[1]->ScreenPos();
    Drag(*Cells(*bank, 3).at(0), to.X + 18, to.Y + 18);
    Drag(*petSide[0], bagPlace.X + 18, bagPlace.Y + 18);
    EXPECT_TRUE(Sent().empty()) << "the confirm button sends the moves";
    Press(*bank, {"saf001"});
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({151, 29}) + U16(kFeedForKind3) + U16(2) + B({3}),
                                               B({151, 28}) + U16(kSword) + U16(4) + B({7})}));
}

}  // namespace
}  // namespace qc::test
