// The growth service windows as the running client reaches them: the treasure list the
// server opens (169/97) with its spent lines disabled, the repair box used from the bag
// and ticked with the mouse, the stance question of the stance items with the flags the
// server's event-bar message left with the control bar, and the unique-skill window that
// the map events open by name, whose plus button asks and sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "core/prize_tables.h"
#include "features/growth/uvo_exchangepoint.h"
#include "features/growth/uvo_newholy.h"
#include "features/growth/uvo_zonecompound.h"
#include "features/growth/uvo_okcancelform.h"
#include "features/growth/uvo_repairbox.h"
#include "games/casino/gup_laba.h"
#include "root/list_choice_fixture.h"
#include "platform/surface.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_addbutton.h"
#include "ui/mav_grid.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_textinputform.h"
#include "world/own_avatar_link.h"
#include "world/own_points.h"

namespace qc::test {
namespace {

// The list fixture in the game stage, with the pictures of the buttons pressed here and
// a control bar.
class GrowthWindowsWires : public ListChoiceFixture {
protected:
    GrowthWindowsWires() {
        // Clicks come right after one another; a button's click comes once its pressed
        // look ends, some frames after the release.
        clickGapMs_ = 0;
        clickSettleFrames_ = 20;
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> pictures;
        const auto add = [&](std::initializer_list<const char*> keys, int32_t w, int32_t h) {
            for (const char* key : keys) pictures.push_back({key, OpaqueButtonFrames(w, h)});
        };
        add({"saf001"}, 56, 30);
        add({"flw002", "flw003"}, 48, 20);
        add({"lottery2"}, 11, 11);
        add({"cls002"}, 16, 16);
        add({"tab001", "tab002", "tab003", "tab004", "tab001s", "tab002s", "tab003s", "tab004s"}, 56, 20);
        add({"advskl01"}, 70, 30);
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        sent_.Drain();
    }
    ~GrowthWindowsWires() override {
        if (RepairBoxWindow() != nullptr) RepairBoxWindow()->Close();
        if (OkCancelWindow() != nullptr) OkCancelWindow()->CloseWindow();
        if (ExchangePointWindow() != nullptr) ExchangePointWindow()->Close();
        if (GupLaba() != nullptr) TGup_Laba::Close();
        if (NewHolyWindow() != nullptr) NewHolyWindow()->CloseWindow();
        if (HolyGrowItemWindow() != nullptr) HolyGrowItemWindow()->Close();
        Server(169, B({51, 2, 0, 0}));  // the beast records outlive the client
        MenuHandler()->ProcessQueues();
        PrizeTables() = {};
    }
    // A screen point on line `line` (0-based) of the shown list.
    TPoint GrowthLinePoint(int32_t line) {
        const TMav_Form& f = *Mav_Form();
        for (int32_t y = f.Top; y < f.Top + f.Height; ++y)
            for (int32_t x = f.Left; x < f.Left + f.Width; ++x)
                if (f.LineAt(x, y) == line) return {x, y};
        ADD_FAILURE() << "no point of line " << line;
        return {0, 0};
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
    Tqo_ControlForm growthBar_;
    ScopedGlobal<Tqo_ControlForm*> growthBarGlobal_{ControlForm(), &growthBar_};
};

// The server's treasure list: lines whose count is spent cannot be clicked; a free line
// asks for its gift and OK sends the line.
TEST_F(GrowthWindowsWires, TheTreasureListDisablesSpentGiftsAndSendsTheChosenOne) {
    Server(169, B({97, 3, 3, 0, 2, 5, 1, 0, 0, 1, 9}));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    ASSERT_EQ(f.Lines.size(), 6u);
    EXPECT_EQ(f.Lines[1], ByteString("2.生日祝福            0/2"));
    Frame();
    for (int32_t spent : {0, 2, 3}) {
        const TPoint p = GrowthLinePoint(spent);
        ClickAt(p.X, p.Y);
        EXPECT_TRUE(f.ListShown()) << "line " << spent + 1 << " is spent";
    }
    EXPECT_TRUE(sent_.Drain().empty());
    const TPoint p = GrowthLinePoint(1);
    ClickAt(p.X, p.Y);
    EXPECT_FALSE(f.ListShown());
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定选择「生日祝福」"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 56, 2})});
}

// The server's prepared list of kind 45 (169/151) sets the "真武系统" values one by one;
// the seventh opens the list, which shows every value against its maximum.
TEST_F(GrowthWindowsWires, TheZhenwuValuesTheServerSetsShowInTheirList) {
    for (int slot = 1; slot <= 6; ++slot) {
        Server(169, B({151, 45, slot}) + U16(static_cast<uint16_t>(100 * slot)));
        EXPECT_FALSE(Mav_Form()->ListShown()) << slot;
    }
    Server(169, B({151, 45, 7}) + U16(7));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("真武系统"));
    ASSERT_EQ(f.Lines.size(), 7u);
    EXPECT_EQ(f.Lines[0], ByteString("    破甲霹雳式") + ByteString(10, ' ') + "100/800");
    EXPECT_EQ(f.Lines[4], ByteString("    凌云反击式") + ByteString(10, ' ') + "500/450");
    EXPECT_EQ(f.Lines[6], ByteString("    傲天属性诀") + ByteString(10, ' ') + "7/250");
}

// The headquarters service menu's beast choice on hall map 9607 asks for the beast and
// opens its window; the feed button opens the feeding window, whose fourth tab holds the
// carried feed of the hall's beast; a click on it asks the amount, and 2 of the 3
// carried is sent.
TEST_F(GrowthWindowsWires, TheBeastsFeedButtonLeadsToTheFeedingOfTheCarriedFeed) {
    // The own character stands on its avatar's map, as the running client links them.
    OwnAvatarLink avatar;
    role_.SetAvatarLink(&avatar);
    men_.Find(kListOwnId)->MapId = 9607;
    Server(169, B({51, 2, 2, 3}));  // hall 2: a beast of kind 3 at level 2
    items_.Add(40001, 20, "Meat").Bonus1Code = 8003;
    items_.Add(40002, 20, "Stone").Bonus1Code = 8002;
    for (int i = 0; i < 3; ++i) Put(4, i, 40001);
    Put(4, 3, 40002);
    NpcWindows().Open("housing", "Tuvo_ZoneCompound_Pop", {"Open", {95}, {}, {}});
    ASSERT_NE(ZoneCompoundMenu(), nullptr);
    OpenGangHolyBeast(*ZoneCompoundMenu(), 3);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 33})});
    ASSERT_NE(NewHolyWindow(), nullptr);
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, NewHolyWindow());
    ClickAt(440, 415);  // the feed button
    EXPECT_EQ(NewHolyWindow(), nullptr);
    ASSERT_NE(HolyGrowItemWindow(), nullptr);
    Tuvo_HolyGrowItem& w = *HolyGrowItemWindow();
    Frame();
    Click(*w.Grid->Tabs[3]);
    ASSERT_EQ(w.Grid->CurrentTab(), 3);
    std::vector<uint16_t> listed;
    for (const TGridEntry& e : w.Grid->TabEntries[3])
        if (e.Code != 0) listed.push_back(e.Code);
    EXPECT_EQ(listed, std::vector<uint16_t>(3, 40001)) << "the stone feeds another beast";
    const TMav_GridImage& cell = *w.Grid->CellAt(0, 0);
    const TPoint at = cell.CellScreenPos();
    ClickAt(at.X + cell.Width / 2, at.Y + cell.Height / 2);
    ASSERT_TRUE(w.PromptOpen);
    ASSERT_NE(TextInputForm(), nullptr);
    EXPECT_EQ(w.FeedCount, 3);
    TextInputForm()->TextEditor->SetText("2");
    TextInputForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 34}) + U16(40001) + U16(2)});
    EXPECT_EQ(HolyGrowItemWindow(), nullptr);
    role_.SetAvatarLink(nullptr);
}

// The special box item (37509) builds the prize board itself: the treasure-box window
// opens with eighteen prizes in which each of the ten prize items stands at least once.
TEST_F(GrowthWindowsWires, TheSpecialBoxItemFillsTheTreasureBoxesWithEveryPrize) {
    items_.Add(37509, 20, "special box");
    Put(3, 0, 37509, 0, 1);
    Use(0);
    ASSERT_NE(GupLaba(), nullptr);
    std::map<uint16_t, int> seen;
    for (const auto& p : PrizeTables().BoxPrizes) {
        EXPECT_EQ(p.Kind, 1);
        EXPECT_EQ(p.Count, 1);
        ++seen[p.ItemId];
    }
    for (uint16_t id : {37269, 37270, 37271, 37272, 37273, 37274, 37275, 37276, 37510, 37511})
        EXPECT_GE(seen[id], 1) << id;
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_FALSE(Mav_Form()->ListShown()) << "the board shows no list";
}

// The moon box used from the bag lists the carried items of its class (bag 1) and of the
// class after it (bag 2); its uses are the bag entry's item byte. A whole item cannot be
// ticked, a third tick passes the two uses, and the repair button sends the ticked items
// and closes the window.
TEST_F(GrowthWindowsWires, TheRepairBoxUsedFromTheBagTicksWithTheMouseAndSendsTheTickedItems) {
    items_.Add(48031, 20, "moon box");
    items_.Add(11001, 1, "Sword").Bonus3Code = 2201;
    items_.Add(21001, 2, "Coat").Bonus3Code = 2202;
    items_.Add(11002, 1, "Blade").Bonus3Code = 2101;  // the sun box's
    for (uint16_t id : {uint16_t{11001}, uint16_t{21001}, uint16_t{11002}}) ItemRecordOfId(id).MaxUses = 30;
    Put(1, 0, 11001, 7, 10);
    Put(1, 1, 11002, 0, 10);
    Put(1, 2, 11001, 8, 30);
    Put(2, 0, 21001, 9, 5);
    Put(1, 3, 11001, 6, 20);
    Put(3, 0, 48031, 0, 2);
    Use(0);
    ASSERT_NE(RepairBoxWindow(), nullptr);
    Tuvo_RepairBox& w = *RepairBoxWindow();
    EXPECT_EQ(w.UsesLeft, 2);
    ASSERT_EQ(w.Entries.size(), 4u) << "bag 1's three of class 2201, then bag 2's of 2202";
    EXPECT_EQ(w.Entries[3].ItemId, 21001);
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    const auto row = [&w](int32_t r) { return TPoint{w.Left + 200, w.Top + 110 + 27 * (r - 1)}; };
    ClickAt(row(2).X, row(2).Y);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此物品良率完整,无须修复"});
    ClickAt(row(1).X, row(1).Y);
    ClickAt(row(4).X, row(4).Y);
    ClickAt(row(3).X, row(3).Y);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"修复数量已达上限"});
    EXPECT_EQ(w.SelectedCount, 2);
    sent_.Drain();
    Click(*w.RepairButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 29, 0x9F, 0xBB, 0, 0, 2}) + B({0xF9, 0x2A, 7, 0, 10}) +
                                                      B({0x09, 0x52, 9, 0, 5})});
    EXPECT_EQ(RepairBoxWindow(), nullptr);
}

// The stance item asks with the flags the server's event-bar message (169/111) left with
// the control bar; a click on a line flips the bar's flag and OK sends the flags shown,
// after which the bar holds the server's values again. Cancel restores them too.
TEST_F(GrowthWindowsWires, TheStanceQuestionShowsAndSendsTheFlagsTheServerLeftWithTheBar) {
    items_.Add(63026, 20, "stance");
    Put(3, 0, 63026, 0, 1);
    Server(169, B({111, 0, 1}));
    Use(0);
    ASSERT_NE(OkCancelWindow(), nullptr);
    Tuvo_OkCancelForm& w = *OkCancelWindow();
    EXPECT_EQ(w.Kind, 1);
    EXPECT_EQ(w.StanceLine(0), ByteString("战斗中(不增援)"));
    EXPECT_EQ(w.StanceLine(1), ByteString("行动状态(主动)"));
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    ClickAt(w.Left + 40, w.Top + 30);  // line 0
    EXPECT_EQ(growthBar_.Counters.BarYes1, 1);
    EXPECT_EQ(w.StanceLine(0), ByteString("战斗中(增援)"));
    sent_.Drain();
    Click(*w.OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, 63, 1, 1})});
    EXPECT_EQ(OkCancelWindow(), nullptr);
    EXPECT_EQ((std::pair<int, int>{growthBar_.Counters.BarYes1, growthBar_.Counters.BarYes2}),
              (std::pair<int, int>{0, 1}));

    Use(0);
    ASSERT_NE(OkCancelWindow(), nullptr);
    Frame();
    ClickAt(OkCancelWindow()->Left + 40, OkCancelWindow()->Top + 50);  // line 1
    EXPECT_EQ(growthBar_.Counters.BarYes2, 0);
    sent_.Drain();
    Click(*OkCancelWindow()->CancelButton);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(OkCancelWindow(), nullptr);
    EXPECT_EQ(growthBar_.Counters.BarYes2, 1);
}

// The unique-skill window opened by the name the map events ask for: its third plus
// button asks about "抗麻痹", OK sends the skill and arms the busy cursor in action mode.
TEST_F(GrowthWindowsWires, TheUniqueSkillWindowsPlusButtonAsksAndSendsTheSkill) {
    ScopedGlobal<TOwnPoints> points{OwnPoints(), TOwnPoints{}};
    role_.StudyPoints = 16300;
    role_.SpecialSkillPoints[3] = 79;
    NpcWindows().Open("scene", "Tuvo_ExchangePoint", {"Show", {}, {}, {}});
    ASSERT_NE(ExchangePointWindow(), nullptr);
    Frame();
    EXPECT_EQ(MenuHandler()->ModalWindow, ExchangePointWindow());
    Click(*ExchangePointWindow()->PlusButtons[2]);
    ASSERT_NE(OkCancelWindow(), nullptr);
    EXPECT_EQ(OkCancelWindow()->Kind, 0);
    EXPECT_EQ(OkCancelWindow()->Value, 3);
    EXPECT_EQ(MenuHandler()->ModalWindow, OkCancelWindow()) << "the skill window leaves the question modal";
    sent_.Drain();
    Click(*OkCancelWindow()->OkButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 30, 3})});
    EXPECT_EQ(OkCancelWindow(), nullptr);
    ASSERT_NE(GameCursor(), nullptr);
    EXPECT_EQ(GameCursor()->CursorNumber, 102);
    EXPECT_TRUE(GameCursor()->ActionMode);
    GameCursor()->SetActionMode(false);
}

}  // namespace
}  // namespace qc::test
