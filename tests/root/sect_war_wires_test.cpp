// The sect war's windows and the query pop-up as the running client reaches them: the
// client built through the real composition root, the windows opened by the server's
// event records (50) and by the map's NPC services and NPC clicks, and every line, row and
// button pressed with the mouse through the menu handler, one drawn frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/events/fighter_pickers.h"
#include "features/events/query_popup.h"
#include "features/events/sect_war.h"
#include "features/events/sect_war_shop.h"
#include "features/pets/contest_query_forms.h"
#include "list_choice_fixture.h"
#include "platform/surface.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_npcs.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_button.h"
#include "windows/game_routing_hooks.h"
#include "world/followers.h"
#include "world/npcs.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

constexpr int32_t kSectWarAnn = 20, kSectWarBob = 21;

ByteString SectWarBoutRecord(int bout, int32_t opener, int c1, int c2, int c3, int status) {
    return B({bout}) + I32(opener) + B({c1, c2, c3, status});
}

class SectWarWires : public ListChoiceFixture {
protected:
    SectWarWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        const auto add = [&](std::initializer_list<const char*> keys, int32_t w, int32_t h) {
            for (const char* key : keys) pictures.push_back({key, OpaqueButtonFrames(w, h)});
        };
        add({"saf001", "saf002"}, 56, 30);
        add({"new010"}, 18, 20);
        add({"cls002"}, 16, 16);
        add({"amuse04", "amuse06", "amuse07"}, 48, 20);
        add({"seaf25", "seaf26"}, 10, 11);
        add({"seaf74"}, 29, 29);
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        own_ = men_.Find(kListOwnId);
        own_->MapId = 1000;
            men_.AddMan(kSectWarAnn);
        men_.Find(kSectWarAnn)->SetName("Ann");
        men_.AddMan(kSectWarBob);
        men_.Find(kSectWarBob)->SetName("Bob");
        // The shop's eight items, with names long enough to be clicked.
        const char* names[] = {"回血丹药", "回气丹药", "金创药膏", "九转还魂", "大还丹药", "天香续命", "少林药丸", "峨嵋药散"};
        for (size_t i = 0; i < SectWarShopTable().size(); ++i) {
            ItemRd& item = items_.Add(static_cast<uint16_t>(SectWarShopTable()[i].item), 1, names[i]);
            item.MaxUses = static_cast<uint8_t>(10 + i);
        }
        sent_.Drain();
    }
    ~SectWarWires() override {
        if (SectWarChooser() != nullptr) SectWarChooser()->Close();
        if (SectWarCampWindow() != nullptr) {
            SectWarCampWindow()->OpenerId = 0;
            SectWarCampWindow()->ChosenCamp = 0;
            SectWarCampWindow()->Close();
        }
        if (SectWarShop() != nullptr) SectWarShop()->Close();
        if (FamousFighterPicker() != nullptr) FamousFighterPicker()->Close();
        if (DuelCharacterPicker() != nullptr) DuelCharacterPicker()->Close();
        if (QueryPopup() != nullptr) QueryPopup()->Close();
        MenuHandler()->ProcessQueues();
    }
    void RunService(int32_t kind, int32_t service, int32_t option = 0) {
        TRud_Effect effect;
        effect.Kind = kind;
        effect.Param = service;
        effect.Param2 = option;
        const TTouchRecord touch{};
        RunNpcService(scene_, effect, touch);
        Frame();
    }
    void SectBattleMoney(uint16_t money) { Server(50, B({39, money & 0xFF, money >> 8})); }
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

// The bout list (50/31) opens the chooser modal; its drop-down button opens the list of
// the ten bouts, which the menu handler closes on every press: a started bout is refused
// and keeps the number, another is taken. The second line enters the chosen bout only when
// it has an opener in view; the close button ends the chooser with its drop-down; the
// first line opens a new bout.
TEST_F(SectWarWires, TheBoutChooserAndItsDropDownThroughTheMouse) {
    Server(50, B({31}) + SectWarBoutRecord(3, kSectWarAnn, 1, 2, 0, 0) + SectWarBoutRecord(5, kSectWarBob, 8, 8, 8, 1));
    Tuvo_SelFamousFight_Num* chooser = SectWarChooser();
    ASSERT_NE(chooser, nullptr);
    Frame();
    EXPECT_TRUE(IsModal(chooser));
    // The lines the drop-down shows: members and opener, or the started mark; none for a
    // bout without an opener.
    EXPECT_EQ(SectWarBoutLabel(chooser->BoutAt(3)), ByteString("《人数：3》Ann"));
    EXPECT_EQ(SectWarBoutLabel(chooser->BoutAt(5)), ByteString("《该场次已开战》"));
    EXPECT_EQ(SectWarBoutLabel(chooser->BoutAt(1)), ByteString());
    const int32_t lineX = chooser->Left + 30, line1Y = chooser->Top + 45, line2Y = chooser->Top + 63;

    ClickAt(lineX, line2Y);  // bout 1 has no opener
    EXPECT_EQ(Notes(), std::vector<ByteString>{"尚未有人开启名门之战！"});
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(SectWarChooser(), chooser);

    struct Row {
        int bout;
        int selectedAfter;
        std::vector<ByteString> notes;
    };
    for (const Row& row : {Row{5, 1, {"该场次已开战"}}, Row{9, 9, {}}, Row{3, 3, {}}}) {
        Press(*chooser, "new010");
        Tuvo_RankPop* drop = SectWarBoutPopup();
        ASSERT_NE(drop, nullptr);
        EXPECT_TRUE(drop->Visible) << row.bout;
        ClickAt(drop->Left + 20, drop->Top + 4 + 20 * (row.bout - 1) + 7);
        EXPECT_FALSE(drop->Visible) << "the drop-down closes on the press";
        EXPECT_EQ(chooser->Selected, row.selectedAfter) << row.bout;
        EXPECT_EQ(Notes(), row.notes) << row.bout;
    }
    ClickAt(lineX, line2Y);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 23, 3})});
    Frame();
    EXPECT_EQ(SectWarChooser(), nullptr);
    EXPECT_EQ(SectWarBoutPopup(), nullptr);
    EXPECT_FALSE(MenuHandler()->ModalFlag && MenuHandler()->ModalWindow == chooser);

    // While the drop-down is open every press is its own: a press on the close button only
    // closes the drop-down; the next one ends the chooser and nothing is sent.
    Server(50, B({31}));
    ASSERT_NE(SectWarChooser(), nullptr);
    Frame();
    Press(*SectWarChooser(), "new010");
    ASSERT_NE(SectWarBoutPopup(), nullptr);
    ASSERT_TRUE(SectWarBoutPopup()->Visible);
    Press(*SectWarChooser(), "cls002");
    ASSERT_NE(SectWarChooser(), nullptr);
    ASSERT_NE(SectWarBoutPopup(), nullptr);
    EXPECT_FALSE(SectWarBoutPopup()->Visible);
    EXPECT_EQ(MenuHandler()->Popup, nullptr);
    Press(*SectWarChooser(), "cls002");
    EXPECT_EQ(SectWarChooser(), nullptr);
    EXPECT_EQ(SectWarBoutPopup(), nullptr);
    EXPECT_TRUE(Sent().empty());

    Server(50, B({31}));
    Frame();
    ClickAt(lineX, line1Y);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 22})});
    EXPECT_EQ(SectWarChooser(), nullptr);
}

// The joining view (50/33): a camp button chooses the camp the join button sends; the
// server's confirmation of the own join leaves only the own camp's button; the leave
// button then gives the place up. The opener's view (50/32) sends its battlefield change
// once, starts only against a member of another camp, and its close button gives the bout
// up.
TEST_F(SectWarWires, TheCampWindowsButtonsSendWhatEachViewMay) {
    Server(50, B({33, 6, 90, 0}) + U32(kSectWarAnn) + B({3}));
    Tuvo_FamousFight* camps = SectWarCampWindow();
    ASSERT_NE(camps, nullptr);
    Frame();
    EXPECT_TRUE(IsModal(camps));
    EXPECT_EQ(camps->Members[2][0].Name, "Ann");
    Press(*camps, "amuse04");  // no camp chosen yet
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 24, 6, 0})});
    Press(*camps, "seaf74", 1);
    EXPECT_EQ(camps->ChosenCamp, 2);
    Press(*camps, "amuse04");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 24, 6, 2})});
    Server(50, B({34, 1}) + U32(kListOwnId) + B({2}));
    Frame();
    EXPECT_EQ(camps->Members[1][0].Id, kListOwnId);
    EXPECT_FALSE(camps->JoinButton->Visible);
    EXPECT_FALSE(camps->CampButtons[0]->Visible);
    EXPECT_TRUE(camps->CampButtons[1]->Visible);
    Press(*camps, "amuse06");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 25, 6})});
    Frame();
    EXPECT_EQ(SectWarCampWindow(), nullptr);

    Server(50, B({32, 1, 4, 120, 0}));
    camps = SectWarCampWindow();
    ASSERT_NE(camps, nullptr);
    Frame();
    EXPECT_TRUE(camps->IsOpener());
    EXPECT_FALSE(camps->JoinButton->Visible);
    Press(*camps, "seaf25");  // battlefield 1 is shown already
    Press(*camps, "seaf26");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 26, 4, 0xD7, 0x06})});
    Press(*camps, "amuse07");
    EXPECT_EQ(Notes().back(), ByteString("其他阵营人数不足"));
    EXPECT_TRUE(Sent().empty());
    Press(*camps, "cls002");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 27, 4, 1})});
    Frame();
    EXPECT_EQ(SectWarCampWindow(), nullptr);
}

// With a camp chosen, the mouse moving over a button of the camp window gives the camp
// buttons the pointer 8, and the chosen camp's button the arrow while it is the one under
// the mouse.
TEST_F(SectWarWires, TheChosenCampsButtonShowsTheArrowUnderTheMouse) {
    Server(50, B({33, 6, 90, 0}) + U32(kSectWarAnn) + B({3}));
    Tuvo_FamousFight* camps = SectWarCampWindow();
    ASSERT_NE(camps, nullptr);
    Frame();
    Press(*camps, "seaf74", 1);
    ASSERT_EQ(camps->ChosenCamp, 2);
    const auto moveOver = [&](const Tqo_GrBasic& b) {
        const TPoint p = b.ScreenPos();
        MenuHandler()->MouseMove(0, p.X + 10, p.Y + 10);
        Frame();
        MenuHandler()->MouseMove(0, p.X + 12, p.Y + 12);
    };
    moveOver(*camps->CampButtons[1]);
    EXPECT_EQ(camps->CampButtons[1]->GetCursor(), 0);
    EXPECT_EQ(camps->CampButtons[0]->GetCursor(), 8);
    moveOver(*camps->CampButtons[0]);
    for (const Tqo_Button* b : camps->CampButtons) EXPECT_EQ(b->Cursor, 8);
}

// The sect-war NPC service's shop (option 2) shows the server's sect-battle money; a press
// on an item's name selects it and OK buys it: refused one short, bought at the price, the
// item on the shortcut bar before the request leaves. A second opening while the shop is
// open changes nothing.
TEST_F(SectWarWires, TheShopFromTheNpcServiceBuysWithSectBattleMoney) {
    RunService(27, 37, 2);
    Tuvo_Famous_BuyItem* shop = SectWarShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(IsModal(shop));
    shop->Selected = -1;
    RunService(27, 37, 2);
    EXPECT_EQ(SectWarShop(), shop);
    Press(*shop, "saf001");  // nothing selected: nothing
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(SectWarShop(), nullptr);

    ClickAt(shop->Left + 270, shop->Top + 53 + 35 * 2 + 8);  // entry 6, right column row 2: 300
    EXPECT_EQ(shop->Selected, 6);
    SectBattleMoney(299);
    Press(*shop, "saf001");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"战利金金额不足"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(options_.ShortcutBar[0][0].ItemId, 0);
    SectBattleMoney(300);
    Press(*shop, "saf001");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 28, 3, 28202 & 0xFF, 28202 >> 8})});
    EXPECT_EQ(options_.ShortcutBar[0][0].ItemId, 28202);
    EXPECT_EQ(options_.ShortcutBar[0][0].Durability, 15);
    Frame();
    EXPECT_EQ(SectWarShop(), nullptr);
}

// The same service's fighter hire (option 3): a name pressed on the last page selects it,
// OK hires it for its price (fighter 57999 + entry) and closes; one short it stays.
TEST_F(SectWarWires, TheFighterHireFromTheNpcServicePaysItsPrice) {
    RunService(27, 37, 3);
    Tuvo_FamousSelNpc* hire = FamousFighterPicker();
    ASSERT_NE(hire, nullptr);
    EXPECT_TRUE(IsModal(hire));
    ClickAt(652, 152);  // the previous-page arrow: page 3
    EXPECT_EQ(hire->Page, 3);
    ClickAt(hire->Left + 84, hire->Top + 80 + 25 * 2 + 6);  // row 2: entry 20, 150
    EXPECT_EQ(hire->Selection, 20);
    SectBattleMoney(149);
    Press(*hire, "saf001");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"战利金金额不足"});
    ASSERT_EQ(FamousFighterPicker(), hire);
    SectBattleMoney(150);
    Press(*hire, "saf001");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 28, 2, 58019 & 0xFF, 58019 >> 8})});
    Frame();
    EXPECT_EQ(FamousFighterPicker(), nullptr);
}

// The duel service (kind 27, 38) with side 2 sends the chosen character with its side;
// the bride-contest service (kind 19, 123) refuses a party member and otherwise opens its
// two characters, entry 22 chosen, whose second sends 42, 1, 2.
TEST_F(SectWarWires, TheDuelServicesSendTheChosenCharacterByMode) {
    RunService(27, 38, 2);
    TEminentFight_SelectNpc* duel = DuelCharacterPicker();
    ASSERT_NE(duel, nullptr);
    ClickAt(duel->Left + 84, duel->Top + 80 + 25 * 3 + 6);
    Press(*duel, "saf001");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({155, 26, 3, 2, 1})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"加入了《黑风双煞》"});
    Frame();
    ASSERT_EQ(DuelCharacterPicker(), nullptr);

    own_->Group = std::make_shared<Tqo_Group>();
    RunService(19, 123);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"请解散队伍"});
    EXPECT_EQ(DuelCharacterPicker(), nullptr);
    own_->Group = nullptr;
    RunService(19, 123);
    duel = DuelCharacterPicker();
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->Selection, 22);
    ClickAt(duel->Left + 84, duel->Top + 80 + 25 * 2 + 6);
    EXPECT_EQ(duel->Selection, 23);
    Press(*duel, "saf001");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({155, 26, 42, 1, 2})});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您扮演 完颜康"});
}

// The three tournament services (kind 19, 52, 53 and 51) open the query pop-up with three
// lines as kinds 0, 2 and 1; a pressed line sends its board (or opens the schedule window)
// and closes; a service finding a pop-up open leaves it as it is.
TEST_F(SectWarWires, TheTournamentServicesQueryByTheLinePressed) {
    struct Case {
        int32_t service;
        uint8_t kind;
        int line;
        ByteString sent;
    };
    for (const Case& c : {Case{52, 0, 2, B({155, 4, 0, 0, 2})}, Case{53, 2, 3, B({155, 5, 3})}}) {
        RunService(19, c.service);
        Tuvo_Pop_5* pop = QueryPopup();
        ASSERT_NE(pop, nullptr) << c.service;
        EXPECT_EQ(pop->Kind, c.kind);
        EXPECT_EQ(pop->LineCount, 3);
        EXPECT_TRUE(IsModal(pop));
        RunService(19, 51);
        EXPECT_EQ(pop->Kind, c.kind) << "an open pop-up stays";
        ClickAt(pop->Left + 40, pop->Top + 45 + 25 * (c.line - 1) + 6);
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.sent}) << c.service;
        Frame();
        EXPECT_EQ(QueryPopup(), nullptr) << c.service;
    }
    // Kind 1 opens the tournament's schedule window on the pressed division, sending nothing.
    RunService(19, 51);
    Tuvo_Pop_5* pop = QueryPopup();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Kind, 1);
    ClickAt(pop->Left + 40, pop->Top + 45 + 25 * 2 + 6);
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(WugonRaceForm(), nullptr);
    EXPECT_TRUE(WugonRaceForm()->Visible);
    EXPECT_EQ(WugonRaceForm()->Division, 3);
    Frame();
    EXPECT_EQ(QueryPopup(), nullptr);
    MenuHandler()->CloseAndFreeLater(WugonRaceForm());
}

// On map 8000 a press on the pair-match hall's exchange NPC (39007, number 199) asks to
// confirm the coin exchange: its first line sends the exchange and stays, the second
// closes. With a pop-up open, or another number, the press opens none.
TEST_F(SectWarWires, TheExchangeNpcAsksToConfirmTheCoinExchange) {
    CreateSceneNpcs();
    struct FreeNpcs {
        ~FreeNpcs() { FreeSceneNpcs(); }
    } freeNpcs;
    own_->MapId = 8000;
    own_->PlaceAt(400, 300, 4);
    uint32_t tick = 200000;
    auto press = [&](uint16_t number) {
        Tqo_NPC& npc = *NpcManager()->At(NpcManager()->AddNpc(number, 39007, "npc"));
        npc.Shown = 1;
        npc.X = 420, npc.Y = 300;
        SetTickNow(tick += Tqo_NPCManager::kClickGap);
        MenuHandler()->SetMousePos(420, 300);
        MenuHandler()->SetHovered(&npc);
        MenuHandler()->MouseDown(0, 0, 420, 300);
        MenuHandler()->MouseUp(0, 0, 420, 300);
    };
    press(198);
    EXPECT_EQ(QueryPopup(), nullptr);
    press(199);
    Tuvo_Pop_5* pop = QueryPopup();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Kind, 251);
    EXPECT_EQ(pop->LineCount, 2);
    Frame();
    EXPECT_TRUE(IsModal(pop));
    ClickAt(pop->Left + 40, pop->Top + 45 + 6);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 67})});
    EXPECT_EQ(QueryPopup(), pop);
    ClickAt(pop->Left + 40, pop->Top + 70 + 6);
    Frame();
    EXPECT_EQ(QueryPopup(), nullptr);

    RunService(19, 52);
    press(199);
    ASSERT_NE(QueryPopup(), nullptr);
    EXPECT_EQ(QueryPopup()->Kind, 0);
}

}  // namespace
}  // namespace qc::test
