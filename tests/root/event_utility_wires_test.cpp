// The wandering children's route files as the built client's world reads them, the end of
// the own character's pending actions when a war-mode map or the quiz takes it, a battle item leaving
// the shortcut pages on the sect-battle fields, and the event-item switch of the link.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "base/byte_io.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/services/crafting_world_service.h"
#include "engine/archive/data_root.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_highlevelskill.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "windows/qo_shortcutimage.h"
#include "world/child_routes.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// A route file of one route of city 1000, number 2: waypoint i at (130 i, 0).
ByteString WanderRouteFile(uint16_t announced) {
    ByteWriter w;
    w.UInt16(announced);
    w.Byte(2);
    w.UInt16(1000);
    w.UInt16(121);
    for (int i = 0; i < 20; ++i) {
        w.Int16(static_cast<int16_t>(130 * i));
        w.Int16(0);
    }
    w.Byte(0);
    return w.Take();
}

// A city file of one city with two usable points on one map and one dropped point.
ByteString WanderCityFile() {
    ByteWriter w;
    w.UInt16(1);
    for (int i = 0; i < 100; ++i) {
        const bool used = i < 3;
        w.UInt32(used ? 1300 : 0);
        w.Int16(static_cast<int16_t>(i == 1 ? 0 : used ? 10 + 260 * i : 0));
        w.Int16(5);
    }
    return w.Take();
}

class WanderRouteWires : public ::testing::Test {
protected:
    // A world a failed check left built goes with the test.
    ~WanderRouteWires() override {
        if (SceneCtrl() != nullptr) client_.Context().Scene().FreeWorld();
    }
    void WriteData(const ByteString& lines, const ByteString& cities) {
        std::filesystem::create_directories(dir_.path() / "dat");
        std::ofstream(dir_.path() / "dat" / "ChildLine.dat", std::ios::binary) << lines;
        std::ofstream(dir_.path() / "dat" / "CityChild.dat", std::ios::binary) << cities;
        SetDataRoots(dir_.path(), dir_.path());
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    TestClient client_;
};

// Building the world reads both files once; the kid list's questions are answered from them.
TEST_F(WanderRouteWires, TheWorldReadsBothRouteFiles) {
    WriteData(WanderRouteFile(1), WanderCityFile());
    client_.Context().Scene().CreateWorld();
    ASSERT_NE(ChildRoute(), nullptr);
    EXPECT_EQ(ChildRoute()->RouteCount(), 1u);
    EXPECT_EQ(ChildRoute()->GetRoute(122).Waypoints[0].X, 130 * 19) << "direction 2 walks backwards";
    uint8_t n = 0;
    EXPECT_TRUE(ChildRoute()->GetRouteProgress(121, 3, n));
    EXPECT_EQ(n, 4) << "130 units a second: after 3 s the fourth step is under way";
    ASSERT_EQ(ChildRoute()->CityPath(0).size(), 2u) << "the point with x 0 is dropped";
    EXPECT_TRUE(ChildRoute()->GetCityPathProgress(0, 255, n));
    EXPECT_EQ(n, 1);
    client_.Context().Scene().FreeWorld();
    EXPECT_EQ(ChildRoute(), nullptr);
}

// A file shorter than its count is a read error of the loader: the world is built all the
// same, with no routes and no city paths.
TEST_F(WanderRouteWires, AShortRouteFileLeavesTheWorldWithoutRoutes) {
    for (const bool shortLines : {true, false}) {
        SCOPED_TRACE(shortLines);
        ByteString cities = WanderCityFile();
        if (!shortLines) cities.resize(cities.size() - 1);
        WriteData(WanderRouteFile(shortLines ? 2 : 1), cities);
        client_.Context().Scene().CreateWorld();
        ASSERT_NE(ChildRoute(), nullptr);
        EXPECT_EQ(ChildRoute()->RouteCount(), 0u);
        EXPECT_EQ(ChildRoute()->CityCount(), 0u);
        uint8_t n = 0;
        EXPECT_FALSE(ChildRoute()->GetRouteProgress(121, 3, n));
        EXPECT_EQ(n, 19);
        client_.Context().Scene().FreeWorld();
    }
}

// Entering a war-mode map 17011-17090 ends what the own character was doing: the book
// practice, the automatic work and the stall (its close goes to the server); other maps,
// the war maps outside that range among them, leave them.
TEST(PendingActionWires, AWarModeMapEndsThePendingActions) {
    TestClient client;
    ClientContext& c = client.Context();
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    const auto enter = [&](uint16_t map) { c.Messages().Dispatch(c, 8, U16(map) + U16(100) + U16(120) + B(4)); };
    const auto stallClosed = [&] {
        const std::vector<ByteString> all = sent.Drain();
        return std::count(all.begin(), all.end(), B({160, 25})) > 0;
    };
    struct Case {
        uint16_t map;
        bool ends;
    };
    for (const Case k : {Case{1000, false}, Case{17001, false}, Case{17011, true}, Case{17090, true}, Case{17091, false}}) {
        SCOPED_TRACE(k.map);
        role.AutoUseMode = 2;
        skill.PracticeValue = 5;
        skill.PracticeMode = 2;
        sent.Clear();
        enter(k.map);
        EXPECT_EQ(role.AutoUseMode, k.ends ? 0 : 2);
        EXPECT_EQ(skill.PracticeValue, k.ends ? 0u : 5u);
        EXPECT_EQ(stallClosed(), k.ends);
    }
    // A plain practice (mode 1) goes on.
    skill.PracticeValue = 5;
    skill.PracticeMode = 1;
    enter(17011);
    EXPECT_EQ(skill.PracticeValue, 5u);
    delete HighLevelSkill();
    HighLevelSkill() = nullptr;
}

// A couple action still waiting for its partner's pick (the affection message's action 1
// for the own character arms the couple pick) ends when a war-mode map takes the own
// character: the own couple state goes, 163/11 tells the server, the pick is cancelled.
// Another map's entry only takes the pick off the cursor.
TEST(PendingActionWires, AWarModeMapEndsTheCouplePickWaitingForThePartner) {
    constexpr int32_t kOwn = 4100, kPartner = 4101;
    TestClient client;
    ClientContext& c = client.Context();
    UiCoreScope ui;
    CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
    SentCapture sent;
    Tqo_Role role;
    role.CharacterId = kOwn;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    players.GetPlayer(players.IndexOrAdd(kOwn))->SetName("Own");
    players.GetPlayer(players.IndexOrAdd(kPartner))->SetName("Mate");
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.OwnAvatarId = kOwn;
    men.GetMan(men.AddMan(kOwn))->PlaceAt(400, 300, 4);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    const auto enter = [&](uint16_t map) { c.Messages().Dispatch(c, 8, U16(map) + U16(100) + U16(120) + B(4)); };
    struct Case {
        uint16_t map;
        bool ends;
    };
    for (const Case k : {Case{1000, false}, Case{17011, true}}) {
        SCOPED_TRACE(k.map);
        c.Messages().Dispatch(c, 190, B({15}) + I32(kOwn) + I32(kPartner) + B({1}));
        ASSERT_EQ(GameCursor()->CursorNumber, 61);
        sent.Clear();
        enter(k.map);
        const std::vector<ByteString> all = sent.Drain();
        EXPECT_EQ(std::count(all.begin(), all.end(), B({163, 11})), k.ends ? 1 : 0);
        // Every map entry takes the pick off the cursor; only the war-mode map tells the
        // server that the couple action is over.
        EXPECT_NE(GameCursor()->CursorNumber, 61);
        EXPECT_FALSE(GameCursor()->OnPick);
    }
    FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
}

// The quiz's start on its maps (50/45 with byte 1 on 1300, 2800, 3300, 8100) ends the
// pending actions without a map change: an own avatar in action state 5 (as 130 sets it)
// that rides its horse gets off it for good: riding ends, the horse goes, the walking
// speed comes back and the action state clears while its two status marks stay. In any
// other action state, with the horse only led, or off the quiz maps, nothing of it
// changes. A cursor work whose flag is set ends with its report (152/6) and the cursor
// goes back to the arrow; without the flag nothing of it is sent and the cursor keeps its
// action. No record or click sets that flag in the client, so the test sets it where the
// cursor keeps it.
TEST(PendingActionWires, TheQuizStartTakesTheOwnAvatarOffItsHorseAndEndsAFlaggedCursorWork) {
    constexpr int32_t kOwn = 4200;
    TestClient client;
    ClientContext& c = client.Context();
    UiCoreScope ui;
    CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
    SentCapture sent;
    Tqo_Role role;
    role.CharacterId = kOwn;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.OwnAvatarId = kOwn;
    men.GetMan(men.AddMan(kOwn))->PlaceAt(400, 300, 4);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    const auto enter = [&](uint16_t map) { c.Messages().Dispatch(c, 8, U16(map) + U16(100) + U16(120) + B(4)); };
    const auto reported = [&] {
        const std::vector<ByteString> all = sent.Drain();
        return std::count(all.begin(), all.end(), B({152, 6}));
    };
    struct Case {
        uint16_t map;
        uint8_t action;  // the action byte of 130, status marks included
        bool rides;
        bool ends;
        uint8_t actionAfter;
    };
    const Case cases[] = {
        {1000, 5, true, false, 5},       // not a quiz map
        {1300, 5, true, true, 0},        // rides in state 5: off the mount
        {8100, 0x85, true, true, 0x80},  // the status mark above the state stays
        {2800, 0, true, false, 0},       // rides in another state: rides on
        {3300, 3, true, false, 3},
        {1300, 5, false, false, 5},      // the horse only led: it stays
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.map << " action " << int(k.action) << (k.rides ? " riding" : " led"));
        enter(k.map);
        c.Messages().Dispatch(c, 172, B({6}) + I32(kOwn) + B({1}) + ByteString("horse"));
        if (k.rides) c.Messages().Dispatch(c, 172, B({3}) + I32(kOwn) + B({1}));
        c.Messages().Dispatch(c, 130, I32(kOwn) + B({k.action, 0}));
        Tqo_Man* own = men.OwnAvatar();
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->Horse);
        ASSERT_EQ(own->Riding, k.rides ? 1 : 0);
        ASSERT_EQ(own->ActionState, k.action);
        own->StepTime = 580;  // the riding speed, which only the dismount takes back
        const int32_t y = own->GetY();
        sent.Clear();
        c.Messages().Dispatch(c, 50, B({45, 1}));
        EXPECT_EQ(own->Riding, k.rides && !k.ends ? 1 : 0);
        EXPECT_EQ(own->Horse != nullptr, !k.ends);
        EXPECT_EQ(own->ActionState, k.actionAfter);
        EXPECT_EQ(own->StepTime, k.ends ? 260 : 580);
        EXPECT_EQ(own->GetY(), y);
        EXPECT_EQ(reported(), 0) << "no flagged cursor work";
    }
    // A flagged cursor work (a practice on cursor 47 in its action mode) ends with its report.
    Tqo_Cursor& cursor = *GameCursor();
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        cursor.SetCursor(47);
        cursor.SetActionMode(true);
        cursor.CursorKind = 1;
        cursor.PracticeFlag = flagged;
        sent.Clear();
        c.Messages().Dispatch(c, 50, B({45, 1}));
        EXPECT_EQ(reported(), flagged ? 1 : 0);
        EXPECT_EQ(cursor.CursorNumber, flagged ? 0 : 47);
        EXPECT_EQ(cursor.ActionMode, !flagged);
        EXPECT_EQ(cursor.CursorKind, flagged ? 0 : 1);
        EXPECT_FALSE(cursor.PracticeFlag);
    }
    cursor.SetActionMode(false);
    // The open alchemy stove closes and the cursor goes back to the arrow.
    NpcWindows().Open("life skills", "Tzil_GoldStoveForm", {"Open", {}, {}, {}});
    MenuHandler()->ProcessQueues();
    ASSERT_NE(GoldStoveForm(), nullptr);
    cursor.SetCursor(Tzil_GoldStoveForm::kCombineCursor);
    c.Messages().Dispatch(c, 50, B({45, 1}));
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(GoldStoveForm(), nullptr);
    EXPECT_EQ(cursor.CursorNumber, 0);
    FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
}

// A battle item used from the shortcut bar on a sect-battle field (1750, 1751) leaves the
// first shortcut-page place that held it, and the bar shows its page again; elsewhere the
// pages keep it and the item leaves the bag entry the quick slot names (the slot empties).
TEST(ShortcutPageWires, ABattleItemUsedOnASectBattleFieldLeavesTheShortcutPages) {
    TestClient client;
    ClientContext& c = client.Context();
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    ItemTableScope items(29300);
    items.Add(20001, 18, "药");
    Tqo_GameSet pages;
    ScopedGlobal<Tqo_GameSet*> pagesGlobal{GameSet(), &pages};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tqo_ShortCutImage slot{nullptr};
    slot.Tag = 3;
    c.Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    TJq_Fight* f = c.Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    f->S1(0).Present = 1;

    struct Case {
        int32_t map;
        bool leaves;
    };
    for (const Case k : {Case{2000, false}, Case{1750, true}, Case{1751, true}}) {
        SCOPED_TRACE(k.map);
        scene.CurrentMapId = k.map;
        pages.CurrentBarPage = 1;
        pages.ShortcutBar[0][3] = Tqo_GameSet::ShortcutPlace{20001, 7, 2, 1, 0, 0, 1};
        pages.ShortcutBar[1][5] = Tqo_GameSet::ShortcutPlace{20001, 7, 2, 1, 0, 0, 2};
        role.ClearBags();
        if (!k.leaves) {
            ASSERT_TRUE(role.AppendItem(20001, 7, 2));
            role.Bag(3).Places[0].State = entry_state::kLinked;
        }
        role.LoadShortcutPage();
        ASSERT_EQ(role.QuickSlots[3].ItemId, 20001);
        f->S1(0).Gauge = 50;  // the own fighter may act
        slot.UseShortcut(0, 0, 0);
        EXPECT_EQ(f->S1(0).UseItemId, 20001) << "the battle took the item";
        EXPECT_EQ(role.CountItem(20001), 0);
        EXPECT_EQ(pages.ShortcutBar[0][3].ItemId, k.leaves ? 0 : 20001);
        EXPECT_EQ(role.QuickSlots[3].ItemId, 0) << (k.leaves ? "the bar shows its page again" : "the slot gave its item");
        EXPECT_EQ(pages.ShortcutBar[1][5].ItemId, 20001) << "only the first place goes";
        f->S1(0).UseItemId = 0;
    }
    // A fighter that may not act uses nothing, and the pages keep the item.
    pages.ShortcutBar[0][3] = Tqo_GameSet::ShortcutPlace{20001, 7, 2, 1, 0, 0, 1};
    role.LoadShortcutPage();
    f->S1(0).Gauge = 0;
    slot.UseShortcut(0, 0, 0);
    EXPECT_EQ(pages.ShortcutBar[0][3].ItemId, 20001);
    Jq()->LeaveFightMode();
    c.Battle().FreeBattle();
}

// The contest message 195 turns the connection's event-item switch on: the composition
// and recycling lists then take the released ids; a reset link (a re-login, a server
// move) turns it off again.
TEST(RestrictedItemWires, TheEventItemSwitchReleasesItsIdsUntilTheLinkIsReset) {
    TestClient client;
    ClientContext& c = client.Context();
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commute(Commute(), &sent.comm);
    CraftingWorldService& lists = c.CraftingWorld();
    EXPECT_TRUE(lists.IsRestrictedItem(11180));
    c.Messages().Dispatch(c, 169, B(195));
    EXPECT_FALSE(lists.IsRestrictedItem(11180));
    EXPECT_FALSE(lists.IsRestrictedItem(18124));
    EXPECT_TRUE(lists.IsRestrictedItem(11179)) << "outside the released ranges";
    sent.comm.ResetLink();
    EXPECT_TRUE(lists.IsRestrictedItem(11180));
}

}  // namespace
}  // namespace qc::test
