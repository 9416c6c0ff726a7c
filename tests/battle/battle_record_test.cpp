// The battle record and its timers, the grid routines (footprints, random table, map
// marks, slot counts, grid layout, deployment) and the battle-mode controller's entry
// and leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "scene/scene_shop_link.h"

#include "base/errors.h"
#include "base/game_tick.h"
#include "battle/battle_fixture.h"
#include "kungfu/vy_kfmanager.h"
#include "support/sent_capture.h"
#include "battle/move/fighter_move.h"
#include "battle/rules/battle_grid.h"
#include "core/event_rule_links.h"
#include "core/hero_roles.h"
#include "engine/sound/sound_player.h"
#include "scene/qo_scenectrl.h"
#include "windows/command_fight.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_okcancelform.h"

namespace qc::test {
namespace {

struct RecordTick {
    explicit RecordTick(uint32_t t) { SetTickNow(t); }
    ~RecordTick() { ClearTickNow(); }
    void Set(uint32_t t) { SetTickNow(t); }
};

TEST(BattleTimers, GTimeStepsAndWrapsOnTheGameTick) {
    RecordTick tick(1000);
    TGTime t;
    tick.Set(1250);
    EXPECT_EQ(t.ElapsedMs(), 250u);
    // The tick wrapping past 2^32 still gives the true interval.
    tick.Set(0xFFFFFF00u);
    t.Reset();
    tick.Set(0x100u);
    EXPECT_EQ(t.ElapsedMs(), 0x200u);
    t.Counter = 2999;
    t.NextStep();
    EXPECT_EQ(t.Counter, 0);
    t.Counter = 2999;
    t.Step = 2;
    t.NextStep();
    EXPECT_EQ(t.Counter, 3001);  // jumps over 3000: no wrap
    t.Counter = INT32_MAX;
    EXPECT_THROW(t.NextStep(), IntOverflowError);
}

TEST(BattleTimers, KTimeLapPattern) {
    RecordTick tick(5000);
    KTime k;
    tick.Set(5050);
    k.MarkLap();
    EXPECT_EQ(k.LapStart, 50);
    tick.Set(5149);
    EXPECT_FALSE(k.HasElapsed(100));
    tick.Set(5150);
    EXPECT_TRUE(k.HasElapsed(100));
    EXPECT_EQ(k.Armed, 1);
    // Older than 24.8 days: capped, never negative.
    tick.Set(5000 + 0x90000000u);
    EXPECT_EQ(k.ElapsedMs(), INT32_MAX);
}

TEST(BattleTimers, JumpTextShowsForOneSecond) {
    RecordTick tick(100);
    TJumpTimeText j;
    j.Start(1, 90);
    EXPECT_TRUE(j.IsShowing());
    EXPECT_NE(j.GetText().find("模拟比武再过 "), std::string::npos);
    tick.Set(1100);
    EXPECT_TRUE(j.IsShowing());
    tick.Set(1101);
    EXPECT_FALSE(j.IsShowing());
    EXPECT_EQ(j.Running, 0);
    j.Start(0, 90);
    EXPECT_FALSE(j.IsShowing());
    j.Start(1, 0);
    EXPECT_FALSE(j.IsShowing());
}

TEST(BattleRecord, CheckedTablesAndOwnedTimers) {
    auto f = std::make_unique<TJq_Fight>();
    EXPECT_NO_THROW(f->Cell(-1, -1));
    EXPECT_NO_THROW(f->Cell(250, 250));
    EXPECT_THROW(f->Cell(251, 0), RangeError);
    EXPECT_THROW(f->Cell(0, -2), RangeError);
    EXPECT_THROW(f->Flags(-1, 0), RangeError);
    EXPECT_NO_THROW(f->Flags(250, 250));
    EXPECT_THROW(f->S1(250), RangeError);
    EXPECT_THROW(f->Side(3, 0), RangeError);
    EXPECT_THROW(f->Display(500), RangeError);
    EXPECT_THROW(f->Mark(4, 0), RangeError);
    EXPECT_THROW(f->Occupancy(0, 0, 255), RangeError);
    EXPECT_EQ(f->Occupancy(5, 5, 254), 0);
    // Only side-1 entry 0 and every side-2 entry own a timer.
    EXPECT_EQ(f->OwnedSide1Timers(), 1);
    EXPECT_EQ(f->OwnedSide2Timers(), 250);
    EXPECT_NE(f->S1(0).Timer, nullptr);
    EXPECT_EQ(f->S1(1).Timer, nullptr);
    // The display list shares handles; changing a copy leaves the fighter alone.
    f->AttachStatusClock(2);
    f->Side1Count = 3;
    f->Side2Count = 8;
    BuildFighterDisplayList(*f);
    EXPECT_EQ(f->Display(2).StatusClock, f->S1(2).StatusClock);
    EXPECT_EQ(f->Display(3 + 7).Timer, f->S2(7).Timer);
    f->Display(2).Life = 99;
    EXPECT_EQ(f->S1(2).Life, 0);
    // Rebuilding the list and destroying the record release each object once (sanitizers).
    BuildFighterDisplayList(*f);
    f->AttachAuraPicture(2, "014");
    f.reset();
}

// The battle's messages go out through the sender the running client always has.
class BattleGridTest : public BattleFixture {
protected:
    SentCapture sent_;
};

TEST_F(BattleGridTest, FootprintsByShapeModeAndLimits) {
    TJq_Fight& f = Enter(4);
    f.Flags(5, 5).Passable = 1;
    AddFighterFootprint(f, 1, 5, 5, 1, 0);
    EXPECT_EQ(f.Occupancy(5, 5, 1), 99);
    for (auto [c, r] : {std::pair{5, 4}, std::pair{4, 5}, std::pair{5, 6}, std::pair{6, 5}}) EXPECT_EQ(f.Occupancy(c, r, 1), 1);
    EXPECT_EQ(f.Occupancy(4, 4, 1), 0);
    // Removing from an impassable cell leaves it; adding still raises it.
    RemoveFighterFootprint(f, 1, 5, 5, 1, 0);
    EXPECT_EQ(f.Occupancy(5, 5, 1), 0);
    EXPECT_EQ(f.Occupancy(5, 4, 1), 1);
    // A large body at column 1 reaches column -1: skipped, the others change.
    AddFighterFootprint(f, 1, 2, 1, 3, 3);
    EXPECT_EQ(f.Occupancy(-1, 2, 3), 0);
    EXPECT_EQ(f.Occupancy(0, 0, 3), 99);
    EXPECT_EQ(f.Occupancy(1, 2, 3), 99);
    // Mode 0 leaves start cells alone.
    f.Flags(8, 8).StartSide = 1;
    AddFighterFootprint(f, 0, 8, 8, 1, 0);
    EXPECT_EQ(f.Occupancy(8, 8, 1), 0);
    EXPECT_EQ(f.Occupancy(9, 8, 1), 1);
    // Saturating at 65,535 and at 0.
    f.SetOccupancy(20, 20, 2, 65500);
    AddFighterFootprint(f, 1, 20, 20, 2, 0);
    EXPECT_EQ(f.Occupancy(20, 20, 2), 65535);
    f.Flags(30, 30).Passable = 1;
    f.SetOccupancy(30, 30, 2, 50);
    RemoveFighterFootprint(f, 1, 30, 30, 2, 0);
    EXPECT_EQ(f.Occupancy(30, 30, 2), 0);
    // Shape 5 outside the war kinds counts as an ordinary fighter.
    AddFighterFootprint(f, 1, 40, 40, 4, 5);
    EXPECT_EQ(f.Occupancy(40, 39, 4), 1);
    EXPECT_EQ(f.Occupancy(39, 38, 4), 0);
    // A cell past 250 raises.
    EXPECT_THROW(AddFighterFootprint(f, 1, 250, 250, 1, 0), RangeError);
    EXPECT_THROW(AddFighterFootprint(f, 1, 5, 5, 255, 0), RangeError);
}

TEST_F(BattleGridTest, TableRandomTakesTheDiagonalWithTheOffset) {
    TJq_Fight& f = Enter(4);
    for (int k = 0; k < 256; ++k) jq_.RandomTable[size_t(k) * 256 + size_t(k)] = static_cast<uint8_t>(k);
    jq_.RandomTable[1] = 200;  // off the diagonal: never read
    f.RandomOffset = 10;
    EXPECT_EQ(jq_.TableRandom(5, 100), 15);
    EXPECT_EQ(jq_.TableRandom(250, 255), (260 % 256) % 255);
    EXPECT_EQ(jq_.TableRandom(0, 4), 10 % 4);
    EXPECT_THROW(jq_.TableRandom(0, 0), DivByZeroError);
    f.RandomOffset = -1;
    EXPECT_THROW(jq_.TableRandom(1, 4), IntOverflowError);
}

TEST_F(BattleGridTest, MapMarksSearchUsedEntriesAndRefuseWhenFull) {
    TJq_Fight& f = Enter(4);
    // An unused entry never matches: removing (0, 0) where no mark is must not move the
    // last real mark out of the list.
    EXPECT_EQ(FindFightMapMark(f, 1, 0, 0), -1);
    UpdateFightMapMark(f, 1, 1, 1, 11, 0);
    UpdateFightMapMark(f, 2, 2, 1, 12, 0);
    UpdateFightMapMark(f, 3, 3, 1, 13, 0);
    EXPECT_TRUE(UpdateFightMapMark(f, 1, 1, 1, 0, 1));
    EXPECT_EQ(f.MarkCount(1), 2);
    EXPECT_EQ(f.Mark(1, 0).MarkId, 13);
    EXPECT_EQ(f.Mark(1, 2).Used, 0);
    // Removing a missing mark drops nothing.
    EXPECT_FALSE(UpdateFightMapMark(f, 0, 0, 1, 0, 1));
    EXPECT_EQ(f.MarkCount(1), 2);
    for (int i = 0; i < 98; ++i) EXPECT_TRUE(UpdateFightMapMark(f, 9, 9, 2, 1, 0));
    EXPECT_TRUE(UpdateFightMapMark(f, 9, 9, 2, 1, 0));
    EXPECT_TRUE(UpdateFightMapMark(f, 9, 9, 2, 1, 0));
    EXPECT_FALSE(UpdateFightMapMark(f, 9, 9, 2, 1, 0));
    EXPECT_EQ(f.MarkCount(2), 100);
    EXPECT_FALSE(UpdateFightMapMark(f, 9, 9, 4, 1, 0));
    EXPECT_EQ(FindFightMapMark(f, 0, 9, 9), -1);
}

TEST_F(BattleGridTest, SlotCountsAndGridLayout) {
    TJq_Fight& f = Enter(4);
    UpdateFighterSlotCount(f);
    EXPECT_EQ(f.ActiveSlots, 50);
    EXPECT_EQ(f.Side1Count, 50);
    f.FightKind = 28;
    UpdateFighterSlotCount(f);
    EXPECT_EQ(f.ActiveSlots, 250);
    for (int i = 0; i < 250; ++i) f.S1(i).Present = 1;
    f.S2(0).Present = 1;
    UpdateFighterSlotCount(f);
    EXPECT_EQ(f.ActiveSlots, 250);
    EXPECT_EQ(f.Side1Count, 250);
    EXPECT_EQ(f.Side2Count, 1);
    f.MapWidth = 800;
    f.MapHeight = 480;
    LayoutFightGrid(f);
    EXPECT_EQ(f.GridOriginX, 304);
    EXPECT_EQ(f.GridOriginY, -240);
    EXPECT_EQ(f.GridSize, 30);
    EXPECT_EQ(f.Cell(1, 0).ScreenX - f.Cell(0, 0).ScreenX, 48);
    EXPECT_EQ(f.Cell(1, 0).ScreenY - f.Cell(0, 0).ScreenY, 16);
    EXPECT_EQ(f.Cell(0, 1).ScreenX - f.Cell(0, 0).ScreenX, -48);
    f.MapHeight = 4096;
    EXPECT_THROW(LayoutFightGrid(f), RangeError);
    EXPECT_EQ(GridSizeOfHeight(-15), 0);
    EXPECT_THROW(GridSizeOfHeight(-16), RangeError);
}

TEST(BattleTables, Kind13MasterTableAndKind11Lives) {
    struct Row {
        int32_t row, art, range, life, force;
    };
    for (const Row& r : {Row{1, 2316, 4, 30000, 2000}, Row{10, 2107, 6, 15000, 2000}, Row{11, 3829, 3, 30000, 2000},
                         Row{22, 3858, 6, 90000, 1500}, Row{23, 3862, 6, 90000, 1500}}) {
        const MasterRow& m = Kind13MasterRow(r.row);
        EXPECT_EQ(m.artId, r.art);
        EXPECT_EQ(m.moveRange, r.range);
        EXPECT_EQ(m.life, r.life);
        EXPECT_EQ(m.innerForce, r.force);
    }
    EXPECT_THROW(Kind13MasterRow(0), RangeError);
    EXPECT_THROW(Kind13MasterRow(24), RangeError);
    const std::pair<int, int> lives[] = {{1, 40000}, {24, 30000}, {25, 20000}, {28, 12000}, {29, 15000}, {30, 20000},
                                         {31, 18000}, {32, 21000}, {33, 20000}, {36, 50000}, {0, -1},    {37, -1}};
    for (auto [c, l] : lives) EXPECT_EQ(Kind11HeroLife(c), l) << c;
}

TEST_F(BattleGridTest, DeploymentPutsFightersOnTheirStartCells) {
    TJq_Fight& f = Enter(4);
    f.MapWidth = 800;
    f.MapHeight = 480;
    LayoutFightGrid(f);
    // Arena axis 0: start cells on columns 17 (camp 1) and 31 is beyond the grid; use 17 and 18 rows.
    for (int y = 1; y <= 10; ++y) {
        f.Flags(17, y) = CellFlagWord{1, 1, 0, 1};
    }
    f.ArenaLayout = 3;  // every cell a start cell, no offsets
    for (int y = 1; y <= 10; ++y) f.Flags(25, y) = CellFlagWord{1, 2, 0, 1};
    Human& own = f.S1(0);
    own.Present = 1;
    own.Camp = 1;
    own.Life = 10;
    Human& npc = f.S2(0);
    npc.Present = 1;
    npc.Camp = 2;
    npc.Life = 10;
    npc.CharId = 1001;
    f.EnemyCount = 1;
    DeployFighters(jq_, f);
    EXPECT_EQ(own.Placed, 1);
    EXPECT_EQ(own.CellX, 17);
    EXPECT_EQ(own.CellY, 1);
    EXPECT_EQ(own.PixelX, f.Cell(17, 1).ScreenX - 81);
    EXPECT_EQ(npc.Placed, 1);
    EXPECT_EQ(npc.CellX, 25);
    EXPECT_EQ(npc.CellY, 1);
    // Each faces from its camp's start point toward the other camp's (the last start cell
    // of each camp in the scan: row 10).
    const GridCell& start1 = f.Cell(17, 10);
    const GridCell& start2 = f.Cell(25, 10);
    EXPECT_EQ(own.Facing, GetFacingToward(start2.ScreenX, start2.ScreenY, start1.ScreenX, start1.ScreenY, 0));
    EXPECT_EQ(npc.Facing, GetFacingToward(start1.ScreenX, start1.ScreenY, start2.ScreenX, start2.ScreenY, 0));
    EXPECT_NE(own.Facing, npc.Facing);
    // Mode 0 footprints: the start cells keep their counters, the neighbours get 1.
    EXPECT_EQ(f.Occupancy(25, 1, 2), 0);
    EXPECT_EQ(f.Occupancy(26, 1, 2), 1);
}

class BattleEntryTest : public BattleFixture {};

// Entering a battle closes the NPC shop (without a message to the server); a fault
// there does not stop the entry.
class BattleEntryShopWatch final : public NpcShopLink {
public:
    void CloseShopForBattle() override {
        ++closes;
        if (fail) throw RangeError("shop fault");
    }
    int closes = 0;
    bool fail = false;
};

TEST_F(BattleEntryTest, EnteringClosesTheNpcShop) {
    BattleEntryShopWatch shop;
    NpcShopLink& previous = SceneNpcShop();
    SetSceneNpcShop(&shop);
    Enter(4);
    EXPECT_EQ(shop.closes, 1);
    jq_.LeaveFightMode();
    shop.fail = true;
    EXPECT_NE(&Enter(4), nullptr);
    EXPECT_EQ(shop.closes, 2);
    jq_.LeaveFightMode();
    SetSceneNpcShop(&previous);
}

TEST_F(BattleEntryTest, ActiveSlotsByKindAndPlace) {
    struct Case {
        uint8_t kind;
        int32_t place;
        int slots;
    };
    for (const Case& c : {Case{5, 0, 250}, Case{11, 0, 250}, Case{14, 0, 250}, Case{29, 0, 250}, Case{19, 0, 50},
                          Case{22, 0, 50}, Case{4, 0, 50}, Case{3, 21208, 55}, Case{3, 5602, 250}, Case{3, 16016, 250},
                          Case{3, 5604, 50}}) {
        jq_.LeaveFightMode();
        jq_.FightPlace = c.place;
        TJq_Fight& f = Enter(c.kind);
        EXPECT_EQ(f.ActiveSlots, c.slots) << int(c.kind) << " " << c.place;
    }
}

TEST_F(BattleEntryTest, EnteringKeepsAnExistingRecordAndSetsItsFields) {
    TJq_Fight& f = Enter(4);
    f.S1(3).Score = 9;
    f.EnemyCount = 4;
    jq_.EnterFightMode();
    EXPECT_EQ(jq_.Fight(), &f);
    EXPECT_EQ(f.EnemyCount, 4);
    EXPECT_EQ(f.S1(3).Score, 0);
    EXPECT_EQ(f.S1(3).LinkedIndex, -1);
    EXPECT_EQ(f.S2(3).BoundIndex, -1);
    EXPECT_EQ(f.MouseX, 400);
    EXPECT_EQ(f.MouseY, 300);
    EXPECT_EQ(jq_.OpeningPending, 1);
    EXPECT_EQ(jq_.GateFighters[1], -1);
    EXPECT_EQ(jq_.GateFighters[7], -1);
    EXPECT_EQ(f.S2(3).LinkedIndex, -1);
    EXPECT_EQ(Context().Battle().FightRecord(), &f);
    jq_.LeaveFightMode();
    EXPECT_EQ(jq_.Fight(), nullptr);
    EXPECT_EQ(Context().Battle().FightRecord(), nullptr);
}

// The end of a battle that the server started: the battle-notice message (49, 15) goes
// out only with a value of 10,000 or more and item 58494 carried, and the move
// animations' speed list, which holds this battle's fighters, is emptied.
TEST_F(BattleEntryTest, LeavingABattleSendsTheNoticeOnlyWhenBothHoldAndEmptiesTheSpeedList) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    SentCapture sent;
    ByteString start;
    BattlePut(start, 1, 2), BattlePut(start, kOwnId, 4);
    start += {0, 0, 0, 4, 0, 0};
    BattlePut(start, 7, 4), BattlePut(start, 0, 4), BattlePut(start, 0, 2), BattlePut(start, 0, 2);
    struct Case {
        uint16_t value;
        bool carried, sent;
    };
    struct Value : EventRuleLinks {
        uint16_t v = 0;
        uint16_t OwnBattleValue() override { return v; }
    } value;
    ScopedLinks<EventRuleLinks> valueScope(EventRuleSlot(), value);
    for (const Case& c : {Case{9999, true, false}, Case{10000, false, false}, Case{10000, true, true}, Case{65535, true, true}}) {
        role_.ClearBags();
        if (c.carried) {
            role_.AddItem(58494, 0, 0, 0);
            ASSERT_TRUE(role_.CompareItemCount(58494, 0, 1));
        }
        value.v = c.value;
        Send(209, start);
        ASSERT_NE(jq_.Fight(), nullptr);
        catalogue.SpeedList = {{kOwnId, 3004, 50}};
        sent.Drain();
        Context().Battle().LeaveFightMode();  // what the server's move back to a map calls
        EXPECT_EQ(jq_.Fight(), nullptr);
        const std::vector<std::string> out = sent.Drain();
        const bool notice = std::find(out.begin(), out.end(), std::string{49, 15}) != out.end();
        EXPECT_EQ(notice, c.sent) << c.value << " " << c.carried;
        EXPECT_TRUE(catalogue.SpeedList.empty());
    }
}

TEST_F(BattleEntryTest, AFailedRecordLeavesTheBattleModeAlone) {
    jq_.FailNextRecord = true;
    jq_.BattleType = 4;
    jq_.EnterFightMode();
    EXPECT_EQ(jq_.Fight(), nullptr);
    EXPECT_EQ(jq_.FightRecordFailed, 1);
    EXPECT_EQ(jq_.OpeningPending, 0);
    // The battle start's last step does not switch the scene to the battle.
    ByteString start;
    BattlePut(start, 1, 2), BattlePut(start, kOwnId, 4);
    start += {0, 0, 0, 4, 0, 0};
    BattlePut(start, 7, 4), BattlePut(start, 0, 4), BattlePut(start, 0, 2), BattlePut(start, 0, 2);
    jq_.FailNextRecord = true;
    Send(209, start);
    EXPECT_EQ(jq_.Fight(), nullptr);
    EXPECT_FALSE(jq_.BattleStarted);
    // The next battle start enters normally.
    Send(209, start);
    ASSERT_NE(jq_.Fight(), nullptr);
    EXPECT_TRUE(jq_.BattleStarted);
    EXPECT_EQ(jq_.Fight()->WarMapId, 7);
    EXPECT_EQ(jq_.Fight()->OwnFighterId, kOwnId);
    EXPECT_EQ(jq_.Fight()->FightKind, 4);
}

// The server's battle start, then its relocation of the own character out of the battle:
// leaving clears the scene's battle switch (its pending war-effect battle) and its two
// battle tables (the hero-role slots and players the contest messages filled).
TEST_F(BattleEntryTest, LeavingClearsTheScenesBattleSwitchAndTables) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    auto contest = [&](uint8_t sub, const ByteString& rest) { Send(169, ByteString(1, static_cast<char>(sub)) + rest); };
    ByteString slot, role;
    BattlePut(slot, 0, 1), BattlePut(slot, 555, 4), BattlePut(slot, 28, 1);  // sub 24: a byte, then (id, hero)
    BattlePut(role, 556, 4), role += {10, 3, 0};                              // sub 37: (id, kind, two bytes)
    contest(24, slot);
    contest(37, role);
    ASSERT_EQ(Tournament().Slots[0].MemberId, 555);
    ASSERT_EQ(Tournament().Roles[0].PlayerId, 556);
    ByteString start;
    BattlePut(start, 1, 2), BattlePut(start, kOwnId, 4);
    start += {0, 0, 0, 4, 0, 0};
    BattlePut(start, 7, 4), BattlePut(start, 0, 4), BattlePut(start, 0, 2), BattlePut(start, 0, 2);
    Send(209, start);
    ASSERT_NE(jq_.Fight(), nullptr);
    scene.SceneMode = Tqo_SceneCtrl::kBattleSceneMode;
    scene.BattlePending = true;
    EXPECT_EQ(Tournament().Slots[0].MemberId, 555) << "the tables last the battle";
    ByteString relocated;
    BattlePut(relocated, kOwnId, 4), BattlePut(relocated, 7, 2), BattlePut(relocated, 10, 2), BattlePut(relocated, 20, 2);
    relocated.push_back(3);
    Send(113, relocated);
    EXPECT_EQ(jq_.Fight(), nullptr);
    EXPECT_FALSE(scene.BattlePending);
    EXPECT_EQ(Tournament().Slots[0].MemberId, 0);
    EXPECT_EQ(Tournament().Slots[0].Hero, 0);
    EXPECT_EQ(Tournament().Roles[0].PlayerId, 0);
}

// A duel's battle start cancels the question that waits for the answer to the own duel
// invitation, as its countdown would: the invitation is withdrawn and the question no
// longer waits. Another battle kind leaves the question open.
TEST_F(BattleEntryTest, ADuelStartCancelsTheInvitationsWaitingQuestion) {
    TMav_OKCancelForm box;
    ScopedGlobal<TMav_OKCancelForm*> boxGlobal{Mav_OKCancelForm(), &box};
    ScopedGlobal<CommandPanelFields> panel{CommandPanel(), CommandPanelFields{}};
    SentCapture sent;
    for (const uint8_t kind : {4, 12}) {
        SCOPED_TRACE(int{kind});
        ShowSparWaitingBox(client_.Context(), "等待对方回应中", 100);
        client_.Context().StageFlags().CountdownQuestionPending = true;
        sent.Drain();
        ByteString start;
        BattlePut(start, 1, 2), BattlePut(start, kOwnId, 4);
        start += {0, 0, 0, static_cast<char>(kind), 0, 0};
        BattlePut(start, 7, 4), BattlePut(start, 0, 4), BattlePut(start, 0, 2), BattlePut(start, 0, 2);
        Send(209, start);
        ASSERT_NE(jq_.Fight(), nullptr);
        bool withdrawn = false;
        // ContestRequest22 (155, 22): the invitation of spar mark 0 withdrawn.
        for (const ByteString& m : sent.Drain()) withdrawn |= m.substr(0, 2) == ByteString("\x9b\x16", 2);
        EXPECT_EQ(withdrawn, kind == 12);
        EXPECT_EQ(client_.Context().StageFlags().CountdownQuestionPending, kind != 12);
        jq_.LeaveFightMode();
    }
}

TEST_F(BattleEntryTest, MemoryCheckAndLimitEntryNames) {
    static uint64_t available = 0;
    SetMemoryFiguresSource([](MemoryFigures& m) {
        m.availablePhysical = available;
        m.availableVirtual = 0;
        return true;
    });
    available = 3999999;
    EXPECT_TRUE(jq_.IsMemoryLow(0));
    // The built client's battle service answers the scene's check from it.
    EXPECT_TRUE(client_.Context().Battle().MemoryNotEnough(false));
    available = 4000000;
    EXPECT_FALSE(jq_.IsMemoryLow(1));
    EXPECT_FALSE(client_.Context().Battle().MemoryNotEnough(true));
    available = 0;
    Enter(4);
    EXPECT_FALSE(jq_.IsMemoryLow(1));  // never during a battle
    SetMemoryFiguresSource(nullptr);
    EXPECT_EQ(TJq::BattleEntryName("C:\\a\\b\\Fight12.map"), "Fight12");
    EXPECT_EQ(TJq::BattleEntryName("Fight12"), "");
    EXPECT_EQ(TJq::BattleEntryName("rol\\7.xxx"), "7");
    EXPECT_EQ(TJq::BattleEntryName("a.b\\"), "a");
}

TEST(BattleEntryName, GbkCharactersWhoseTrailByteIsABackslashStayWhole) {
    // "籠" is BB 5C and "禱" B6 5C in GBK: one character each, not a separator.
    const struct {
        const char* file;
        const char* entry;
    } cases[] = {
        {"rol\\\xBB\x5C.xxx", "\xBB\x5C"},
        {"\xBB\x5C\\\xB6\x5C" "7.map", "\xB6\x5C" "7"},
        {"a.b\\\xB6\x5C.c", "\xB6\x5C"},
        {"\xBB\x5C", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TJq::BattleEntryName(c.file), c.entry) << c.file;
}

TEST_F(BattleEntryTest, DeveloperHoldOnlyForIdsOfTheSettingsFile) {
    EXPECT_FALSE(IsDeveloperFighterId(kOwnId));
    EXPECT_FALSE(IsDeveloperFighterId(0));
    TJq_Fight& f = Enter(4);
    EXPECT_EQ(f.AiOff, 0);
}

}  // namespace
}  // namespace qc::test
