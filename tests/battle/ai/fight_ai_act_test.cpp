// The fight AI's second half: acting on a target (action kind, art search, cells,
// facing, command 215) or walking toward it, wandering, partner units, fleeing NPCs, and
// the per-tick pass over the side-2 fighters with hostile records.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/errors.h"
#include "battle/ai/fight_ai_support.h"
#include "battle/record/fight_server_state.h"

namespace qc::test {
namespace {

class FightAiActTest : public FightAiFixture {
protected:
    // The own fighter at (10, 10) as display entry 0 and an NPC in side-2 slot 0 at
    // (10, 10 + dist) whose remembered target is entry 0.
    Human& Setup(int32_t kind, int dist, uint8_t reach) {
        Side1(0, 10, 10, 1, 4321);
        Human& h = Side2(0, kind, 10, 10 + dist);
        Block(0, kAiReach, reach);
        h.TargetIndex = 0;
        h.TargetKind = 1;
        h.NpcIndex = 3;
        Sync();
        return h;
    }
    void Act(int32_t d) { ActOnTarget(f, 0, 0, d, host); }
};

TEST_F(FightAiActTest, ReachFiveAtDistanceFourIsAMartialArtExceptForTheTwoKinds) {
    struct Case {
        const char* name;
        int32_t kind;
        int injury;
        int action;
        int32_t move;
        std::vector<std::pair<int32_t, int32_t>> animations;
    };
    const std::vector<Case> cases{
        {"ordinary NPC", 30000, 0, 3, 102204, {{120303, 1000}, {102204, 1000}}},
        {"kind 44001", 44001, 0, 2, 800501, {}},
        {"kind 44002", 44002, 0, 2, 800501, {}},
        {"internal injury", 30000, 1, 2, 800501, {}},
    };
    for (const Case& c : cases) {
        Human& h = Setup(c.kind, 4, 5);
        h.Status[2] = static_cast<int16_t>(c.injury);
        NpcRd npc = MakeAiNpc(0, 0, {{1203, 50}, {1022, 60}, {1335, 70}}, 3);
        SetAiAbilities(npc, 5, 7, 3);  // ability 14 largest: action 2 for kinds up to 56000
        host.npcs[3] = npc;
        host.moveNumbers = {{1203, 3}, {1022, 4}, {1335, 5}};
        host.attrs = {{120303, {0, 1}}, {102204, {1, 9}}};
        host.animations.clear();
        host.commands.clear();
        host.prepared.clear();
        host.draws.clear();
        host.script = {0};  // forced action 0: 2 + random(2)
        Act(4);
        EXPECT_EQ(host.draws, std::vector<int32_t>{2}) << c.name;
        EXPECT_EQ(h.ActionState, c.action) << c.name;
        EXPECT_EQ(h.ArtId, c.move) << c.name;
        EXPECT_EQ(host.animations, c.animations) << c.name;
        EXPECT_EQ(host.prepared, std::vector<int32_t>{0}) << c.name;
        EXPECT_EQ(h.Gauge, 0);
        EXPECT_EQ(h.ActionPending, 1);
        EXPECT_EQ(h.TargetX, 10);
        EXPECT_EQ(h.TargetY, 10);
        EXPECT_EQ(h.AimCellX, 10);
        EXPECT_EQ(h.AimCellY, 10);
        // A martial art is carried out from the fighter's own cell, anything else from the target's.
        EXPECT_EQ(h.ApproachCellY, c.action == 3 ? 14 : 10) << c.name;
        EXPECT_EQ(host.commands, (std::vector<SentFightCommand>{{215, 1, 0, 0}})) << c.name;
        if (c.action == 3) {
            EXPECT_EQ(h.ArtPower, 60);
            EXPECT_EQ(h.ArtChoice, 1);
            EXPECT_EQ(h.MoveKindFlag, 1);
            EXPECT_EQ(h.MoveSkillKind, 9);
        }
    }
}

TEST_F(FightAiActTest, ActionKindsWithoutATakenArtFallBackToTheAbilities) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> arts;
        int a9, b14, c15;
        int32_t kind;
        int scene;
        std::map<int32_t, std::pair<int, int>> attrs;
        int action;
        int32_t move;
        size_t tried;
    };
    const std::vector<Case> cases{
        {"first art 0: kind 2, ability 15 largest", {{0, 0}, {1022, 60}}, 1, 2, 3, 30000, 0, {}, 4, 801401, 0},
        {"first art 0: kind 2, ability 14 largest", {{0, 0}}, 1, 3, 2, 30000, 0, {}, 2, 800501, 0},
        {"kind above 56000 keeps 2 with 14 largest", {{0, 0}}, 1, 3, 2, 57000, 0, {}, 2, 800501, 0},
        {"no flag in three tries: ability 9", {{1203, 1}, {1022, 1}, {1335, 1}}, 9, 3, 3, 30000, 0, {}, 5, 800901, 3},
        {"second art 0 retries the first", {{1203, 1}, {0, 0}, {1335, 1}}, 9, 3, 3, 30000, 0, {}, 5, 800901, 3},
        {"301001 is taken without a flag", {{3010, 1}}, 9, 3, 3, 30000, 0, {}, 3, 301001, 1},
        {"scene 1750: move 1", {{1203, 1}}, 9, 3, 3, 30000, 1750, {{120301, {1, 2}}}, 3, 120301, 1},
        {"self-created art", {{12345, 1}}, 9, 3, 3, 30000, 0, {}, 3, 1234512, 1},
    };
    for (const Case& c : cases) {
        Human& h = Setup(c.kind, 4, 5);
        NpcRd npc = MakeAiNpc(0, 0, c.arts, 3);
        SetAiAbilities(npc, c.a9, c.b14, c.c15);
        host.npcs[3] = npc;
        host.moveNumbers = {{1203, 3}, {1022, 4}, {1335, 5}, {3010, 1}, {12345, 12}};
        host.attrs = c.attrs;
        host.scene = c.scene;
        host.animations.clear();
        host.script = {1};  // 2 + 1 = 3
        Act(4);
        EXPECT_EQ(h.ActionState, c.action) << c.name;
        EXPECT_EQ(h.ArtId, c.move) << c.name;
        EXPECT_EQ(host.animations.size(), c.tried) << c.name;
        if (c.move == 1234512) {
            EXPECT_EQ(h.MoveKindFlag, 1);
            EXPECT_EQ(h.MoveSkillKind, 77);
        }
    }
}

TEST_F(FightAiActTest, OwnPartnerDrawsItsArtFromThePartnerList) {
    Human& h = Setup(38179, 4, 5);
    host.npcs[3] = MakeAiNpc(0, 0, {{1203, 1}});
    h.OwnerId = 4321;
    h.LinkedIndex = 0;
    f.S1(0).InnerForce = 10;
    f.PartnerArtCount = 2;
    f.PartnerArtList[1].ArtId = 1203;
    f.PartnerArtList[2].ArtId = 1022;
    host.moveNumbers = {{1022, 4}};
    host.ownLevels = {{1022, 88}};
    host.attrs = {{102204, {1, 5}}};
    host.script = {1, 1};  // action 3; entry 1 + 1
    Act(4);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(h.ActionState, 3);
    EXPECT_EQ(h.ArtId, 102204);
    EXPECT_EQ(h.ArtPower, 88);

    // Without partner arts it takes the basic move of the own school.
    h.ActionState = 0;
    f.PartnerArtCount = 0;
    host.ownSchool = 15;
    host.draws.clear();
    host.script = {1};
    Act(4);
    EXPECT_EQ(h.ActionState, 5);  // abilities all 0: ability 9 ties and wins
    SetAiAbilities(host.npcs[3], 1, 5, 2);
    h.ActionState = 0;
    host.script = {1};
    Act(4);
    EXPECT_EQ(h.ActionState, 2);
    EXPECT_EQ(h.ArtId, 800401);
    // Confused own fighter: random(4) decides, drawn after the action kind.
    h.ActionState = 0;
    f.S1(0).Status[10] = 1;
    host.draws.clear();
    host.script = {1, 3};
    Act(4);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{2, 4}));
}

TEST_F(FightAiActTest, ShapeThreeOutOfLineWalksAndInLineActs) {
    Human& h = Setup(30000, 3, 5);
    h.CellX = 11;
    h.CellY = 12;  // distance 3, neither row nor column of (10, 10)
    h.ArtStyle = 3;
    host.script = {2, 0};  // oy = +1, then ox = -1
    Act(3);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(host.moves, (std::vector<FightAiMove>{{0, 9, 11}}));
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(h.ActionState, 0);

    h.CellX = 10;  // same column
    host.npcs[3] = MakeAiNpc(0, 0, {{1203, 1}});
    host.script = {0};
    Act(2);
    EXPECT_EQ(h.ActionState, 5);
    EXPECT_EQ(host.commands.size(), 1u);

    // Walking from the grid's corner: each coordinate is passed as a byte.
    Human& g = Setup(30000, 9, 2);
    f.S1(0).CellX = 0, f.S1(0).CellY = 0;
    Sync();
    g.CellX = 0;
    host.moves.clear();
    host.script = {0, 0};
    Act(9);
    EXPECT_EQ(host.moves, (std::vector<FightAiMove>{{0, 255, 255}}));
}

TEST_F(FightAiActTest, PassiveFighterTurnsAndRepeatsItsCommand) {
    Human& h = Setup(30000, 1, 2);
    Block(0, kAiPassive, 1);
    f.Display(0).PixelX = 100, f.Display(0).PixelY = 50;
    h.PixelX = 100, h.PixelY = 100;
    h.Facing = 4;
    h.ActionState = 3;  // from before
    Act(1);
    EXPECT_TRUE(host.draws.empty());
    EXPECT_EQ(h.Facing, 0);
    EXPECT_EQ(host.commands, (std::vector<SentFightCommand>{{215, 1, 0, 0}}));
    EXPECT_TRUE(host.prepared.empty());
    h.ActionState = 0;
    h.Facing = 4;
    host.commands.clear();
    Act(1);
    EXPECT_EQ(h.Facing, 0);
    EXPECT_TRUE(host.commands.empty());

    // Acting only when hurt: the same until WasHurt is set.
    Block(0, kAiPassive, 0);
    Block(0, kAiActsOnlyWhenHurt, 1);
    Act(1);
    EXPECT_TRUE(host.commands.empty());
    h.WasHurt = 1;
    host.script = {0};
    Act(1);
    EXPECT_EQ(host.commands.size(), 1u);
}

TEST_F(FightAiActTest, HoldingAndSafeZonesKeepItFromWalkingOrActing) {
    Human& h = Setup(30000, 4, 2);  // out of reach: walks
    Block(0, kAiHoldPosition, 1);
    Act(4);
    Block(0, kAiHoldPosition, 0);
    Block(0, kAiStayPut, 1);
    Act(4);
    EXPECT_TRUE(host.draws.empty());
    EXPECT_TRUE(host.moves.empty());

    // Fight place 5: a fighter in the safe zone does not act; shape 0 then walks.
    Block(0, kAiStayPut, 0);
    f.FightKind = 5;
    h.CellY = 11;
    host.safeRows = {11};  // the fighter's row; its column 10 and the target's row 10 lie outside
    host.script = {1, 1};
    Act(1);
    EXPECT_EQ(h.ActionState, 0);
    EXPECT_EQ(host.moves, (std::vector<FightAiMove>{{0, 10, 10}}));
    // Outside place kinds with zones the same cells act.
    f.FightKind = 4;
    host.npcs[3] = MakeAiNpc(0, 0, {{1203, 1}});
    host.script = {0};
    Act(1);
    EXPECT_EQ(h.ActionState, 5);
}

TEST_F(FightAiActTest, RememberedTargetAdjustmentsBeforeTheDecision) {
    // 1713400: no target NPC left: no remembered target (not one past the used entries).
    f.FightKind = 14;
    f.WarMapId = 1713400;
    Human& h = Setup(30000, 1, 2);
    Block(0, kAiPassive, 1);
    Block(0, kAiHoldPosition, 1);
    Act(1);
    EXPECT_EQ(h.TargetIndex, -1);
    EXPECT_EQ(h.TargetKind, 1);
    Side1(1, 20, 20, 1, 60728).CharId = 60728;
    Sync();
    h.TargetIndex = 0;
    Act(1);
    EXPECT_EQ(h.TargetIndex, 1);
    EXPECT_EQ(h.TargetKind, 2);

    // 1713200: kinds 60720-60723 go for the first player of their score table.
    f.WarMapId = 1713200;
    h.CharId = 60721;
    FightServer(f).StoneScores[1][0].PlayerId = 60728;
    h.TargetIndex = 0;
    Act(1);
    EXPECT_EQ(h.TargetIndex, 1);
    EXPECT_EQ(h.TargetKind, 1);

    // Place 23: the first player of another camp.
    f.FightKind = 23;
    h.CharId = 30000;
    h.TargetIndex = 1;
    Act(1);
    EXPECT_EQ(h.TargetIndex, 0);

    // 60236 without follow: its owner.
    f.FightKind = 4;
    h.CharId = 60236;
    h.OwnerId = 60729;  // FighterId of side-1 slot 1
    h.TargetIndex = 0;
    Act(1);
    EXPECT_EQ(h.TargetIndex, 1);
    EXPECT_TRUE(host.draws.empty());
}

// ---- wandering ------------------------------------------------------------------------------

class FightAiWanderTest : public FightAiFixture {};

TEST_F(FightAiWanderTest, RandomStepsWithinTheMoveRange) {
    struct Case {
        const char* name;
        int32_t kind;
        int range;
        int x, y;
        std::deque<int32_t> script;
        std::vector<int32_t> draws;
        FightAiMove move;
    };
    const std::vector<Case> cases{
        {"move range 1 never moves", 30000, 1, 10, 10, {0, 2, 0, 0}, {1, 3, 1, 3}, {0, 10, 10}},
        {"range 3", 30000, 3, 10, 10, {2, 0, 1, 2}, {3, 3, 3, 3}, {0, 8, 11}},
        {"50001 steps only in y", 50001, 3, 10, 10, {2, 0}, {3, 3}, {0, 10, 8}},
        {"60725 goes back by its range", 60725, 4, 10, 10, {3, 2, 0, 1}, {4, 3, 4, 3}, {0, 6, 10}},
        {"off the edge as a byte", 30000, 2, 0, 250, {1, 0, 1, 2}, {2, 3, 2, 3}, {0, 255, 251}},
    };
    for (const Case& c : cases) {
        Human& h = Side2(0, c.kind, c.x, c.y);
        h.MoveRange = static_cast<uint8_t>(c.range);
        host.script = c.script;
        host.draws.clear();
        host.moves.clear();
        WanderFighter(f, 0, host);
        EXPECT_EQ(host.draws, c.draws) << c.name;
        EXPECT_EQ(host.moves, std::vector<FightAiMove>{c.move}) << c.name;
    }
    for (int field : {kAiHoldPosition, kAiStayPut}) {
        Side2(0, 30000, 5, 5).MoveRange = 3;
        Block(0, field, 1);
        host.moves.clear();
        host.draws.clear();
        WanderFighter(f, 0, host);
        EXPECT_TRUE(host.draws.empty());
        EXPECT_TRUE(host.moves.empty());
    }
    Side2(0, 30000, 5, 5).MoveRange = 3;
    Block(0, kAiMayWander, 0);
    WanderFighter(f, 0, host);
    EXPECT_TRUE(host.moves.empty());
}

// ---- partner units ------------------------------------------------------------------------

class FightAiPartnerTest : public FightAiFixture {};

TEST_F(FightAiPartnerTest, BindingSyncingAndReleasing) {
    Human& own = Side1(0, 7, 8, 1, 4321);
    own.Speed = 33;
    own.MoveRange = 6;
    own.Facing = 2;
    Side1(1, 30, 31, 1, 5000);
    Human& u = Side2(4, kPartnerKind, 0, 0, 1);
    u.OwnerId = 4321;
    f.GridOriginX = 1000;
    f.GridOriginY = 2000;
    f.Cell(7, 8).ScreenX = 1500, f.Cell(7, 8).ScreenY = 2600;
    f.Cell(12, 13).ScreenX = 1700, f.Cell(12, 13).ScreenY = 2900;
    Sync();

    BindUnitToOwner(f, 4);
    EXPECT_EQ(u.LinkedIndex, 0);
    EXPECT_EQ(own.BoundIndex, 4);
    EXPECT_EQ(u.CellX, 7);
    EXPECT_EQ(u.CellY, 8);
    EXPECT_EQ(u.Speed, 33);
    EXPECT_EQ(u.MoveRange, 6);
    EXPECT_EQ(own.Hidden, 1);
    EXPECT_EQ(u.Hidden, 0);

    SyncBoundUnitToOwner(f, 0);
    EXPECT_EQ(u.Facing, 2);
    EXPECT_EQ(u.DestX, 1500 - 81 - 1000);
    EXPECT_EQ(u.DestY, 2600 - 91 - 2000);
    EXPECT_EQ(u.ActionState, 1);
    EXPECT_EQ(u.Arrived, 0);

    u.CellX = 12, u.CellY = 13, u.Facing = 5;
    SyncOwnerToBoundUnit(f, 4);
    EXPECT_EQ(own.CellX, 12);
    EXPECT_EQ(own.CellY, 13);
    EXPECT_EQ(own.Facing, 5);
    EXPECT_EQ(own.PixelX, 1700 - 81 - 1000);
    EXPECT_EQ(own.DestY, 2900 - 91 - 2000);

    u.Gauge = 40;
    u.PixelX = 11, u.PixelY = 22;
    ReleaseBoundUnit(f, 4);
    EXPECT_EQ(u.Hidden, 1);
    EXPECT_EQ(own.Hidden, 0);
    EXPECT_EQ(own.Gauge, 40);
    EXPECT_EQ(own.PixelX, 11);
    EXPECT_EQ(own.DestX, 1700 - 81 - 1000);
    EXPECT_EQ(own.BoundIndex, -1);
    EXPECT_EQ(u.LinkedIndex, -1);
    EXPECT_EQ(u.OwnerId, 0);
    EXPECT_GT(f.Occupancy(12, 13, 1), 0);  // the own fighter's footprint on its new cell

    // An owner not among the side-1 fighters: the binding stays as it was, hiding still happens.
    Human& v = Side2(5, kPartnerKind, 3, 3, 1);
    v.OwnerId = 4321;
    v.LinkedIndex = 9;
    f.S1(0).FighterId = 1;  // the own fighter is someone else now
    v.OwnerId = 777;
    BindUnitToOwner(f, 5);
    EXPECT_EQ(v.LinkedIndex, 9);
    EXPECT_EQ(v.Hidden, 1);
    // Other kinds are never bound; syncing without a bound unit does nothing.
    Human& w = Side2(6, 30000, 3, 3, 1);
    w.OwnerId = 5001;
    BindUnitToOwner(f, 6);
    EXPECT_EQ(w.LinkedIndex, -1);
    f.S1(1).BoundIndex = -1;
    SyncBoundUnitToOwner(f, 1);
    f.S1(1).BoundIndex = 6;
    SyncBoundUnitToOwner(f, 1);
    EXPECT_EQ(w.ActionState, 0);
    f.S1(1).BoundIndex = 300;
    EXPECT_THROW(SyncBoundUnitToOwner(f, 1), RangeError);
}

TEST_F(FightAiPartnerTest, AutoModeIsSwitchedOffForABoundPartner) {
    Human& own = Side1(0, 1, 1, 1, 4321);
    Side2(2, kPartnerKind, 1, 1, 1);
    own.BoundIndex = 2;
    f.AutoMode = 1;
    own.Status[10] = 1;
    CancelAutoForPartner(f, host);
    EXPECT_EQ(f.AutoMode, 1);
    own.Status[10] = 0;
    CancelAutoForPartner(f, host);
    EXPECT_EQ(f.AutoMode, 0);
    EXPECT_EQ(host.notes, std::vector<ByteString>{"自动功能取消"});
    f.AutoMode = 1;
    f.S2(2).CharId = 30000;
    CancelAutoForPartner(f, host);
    EXPECT_EQ(f.AutoMode, 1);
}

// ---- fleeing NPCs ---------------------------------------------------------------------------

class FightAiFleeTest : public FightAiFixture {};

TEST_F(FightAiFleeTest, RedirectGivesTheFleeCellAndTheGoalFromTheOwnCell) {
    Human& h = Side2(1, 40119, 5, 6);
    h.FleeFlag = 1;
    h.FleeCellX = 40, h.FleeCellY = 41;
    h.TargetIndex = 3;
    f.GridOriginX = 300, f.GridOriginY = 400;
    f.Cell(5, 6).ScreenX = 500, f.Cell(5, 6).ScreenY = 700;
    int32_t x = 0, y = 0;
    EXPECT_TRUE(RedirectFleeingFighter(f, 1, x, y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 41);
    EXPECT_EQ(h.MoveToX, 40);
    EXPECT_EQ(h.MoveToY, 41);
    EXPECT_EQ(h.DestX, 500 - 81 - 300);  // the grid origin taken off
    EXPECT_EQ(h.DestY, 700 - 91 - 400);
    EXPECT_EQ(h.BehaviourMode, 7);
    EXPECT_EQ(h.TargetIndex, -1);
    for (auto arrange : {+[](Human& g) { g.Escaped = 1; }, +[](Human& g) { g.FleeFlag = 0; },
                         +[](Human& g) { g.CharId = 40123; }}) {
        Human& g = Side2(2, 40116, 5, 6);
        g.FleeFlag = 1;
        arrange(g);
        x = y = -7;
        EXPECT_FALSE(RedirectFleeingFighter(f, 2, x, y));
        EXPECT_EQ(x, -7);
        EXPECT_EQ(g.BehaviourMode, 0);
    }
}

TEST_F(FightAiFleeTest, EscapeOnAnExitCellWithoutAnOwner) {
    Side1(0, 0, 0);
    Human& h = Side2(3, 40120, 9, 9);
    h.FleeFlag = 1;
    // 23 bytes of name: the note is cut to 24 bytes on a character boundary, so no half
    // of the first character of the word remains.
    h.Name = "A一二三四五六七八九十百";
    f.Flags(9, 9).ExitCell = 1;
    Sync();
    EXPECT_EQ(f.Side2Count, 4);
    h.OwnerId = 4321;
    CheckFighterEscape(f, 3, host);
    EXPECT_EQ(h.Present, 1);  // an owned fleeing NPC never escapes
    h.OwnerId = 0;
    CheckFighterEscape(f, 3, host);
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0], ByteString("A一二三四五六七八九十百"));
    EXPECT_EQ(h.Present, 0);
    EXPECT_EQ(h.Escaped, 1);
    EXPECT_EQ(h.FleeFlag, 0);
    EXPECT_EQ(f.Side2Count, 0);
    EXPECT_EQ(host.counted, 1);
    EXPECT_EQ(f.DisplayListDirty, 1);
    // Not on an exit cell, or not a fleeing kind: nothing.
    Human& g = Side2(4, 40120, 8, 9);
    g.FleeFlag = 1;
    CheckFighterEscape(f, 4, host);
    Human& k = Side2(5, 40124, 9, 9);
    k.FleeFlag = 1;
    CheckFighterEscape(f, 5, host);
    EXPECT_EQ(g.Present + k.Present, 2);
}

// ---- the per-tick pass ----------------------------------------------------------------------

class FightAiTickTest : public FightAiFixture {};

TEST_F(FightAiTickTest, EachStandingFighterChecksEscapeThenMayThink) {
    // No fighters: nothing is drawn.
    RunSide2Thinking(f, host);
    EXPECT_TRUE(host.draws.empty());

    Side1(0, 0, 0);
    Human& a = Side2(0, 30000, 40, 40);  // thinks: no target in sight, wanders (range 0)
    a.Gauge = 43;
    Human& walking = Side2(1, 30000, 40, 40);
    walking.Arrived = 0;
    Human& paralysed = Side2(2, 30000, 40, 40);
    paralysed.Status[3] = 1;
    Side2(3, 44010, 40, 40);
    Human& runner = Side2(4, 40116, 9, 9);
    runner.FleeFlag = 1;
    f.Flags(9, 9).ExitCell = 1;
    Sync();
    // a: tick share random(5), roll random(5), low life random(6), wander 4 draws;
    // paralysed and 44010: the tick share only; the runner escapes and does not think.
    host.script = {0, 0, 1, 0, 0, 0, 0, 0, 0};
    RunSide2Thinking(f, host);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{5, 5, 6, 0, 3, 0, 3, 5, 5}));
    EXPECT_EQ(runner.Present, 0);
    EXPECT_EQ(host.notes.size(), 1u);

    // A paused battle still lets fighters escape but nobody thinks.
    Human& second = Side2(4, 40116, 9, 9);
    second.FleeFlag = 1;
    f.Side2Count = 5;
    f.AiOff = 1;
    host.draws.clear();
    RunSide2Thinking(f, host);
    EXPECT_TRUE(host.draws.empty());
    EXPECT_EQ(second.Present, 0);
}

TEST_F(FightAiTickTest, HostileRecordsNeverStopThePass) {
    Side1(0, 0, 0);
    Human& bad = Side2(0, 30000, 1, 1);
    bad.Gauge = 43;
    bad.TargetIndex = 700;  // a remembered target outside the display list
    bad.TargetKind = 1;
    Human& good = Side2(1, 30000, 0, 1);
    good.Gauge = 43;
    Sync();
    f.Side2Count = 255;  // more than the slots
    // bad: share, roll, low life, then the range error; good: share, roll, low life,
    // action kind.
    host.script = {0, 0, 1, 0, 0, 1, 0};
    host.npcs[0] = MakeAiNpc(0, 0, {{1203, 1}});
    RunSide2Thinking(f, host);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{255, 30, 6, 255, 30, 6, 2}));
    EXPECT_EQ(good.TargetIndex, 0);
    EXPECT_EQ(host.commands.size(), 1u);

    // Cells at the grid's edge and beyond the slots.
    EXPECT_THROW(RunFighterAi(f, 250, host), RangeError);
    EXPECT_THROW(WanderFighter(f, -1, host), RangeError);
    EXPECT_THROW(CheckFighterEscape(f, 250, host), RangeError);
    EXPECT_THROW(ReleaseBoundUnit(f, 251), RangeError);
    int32_t d = 0;
    Human& edge = Side2(2, 30000, 250, 250);
    edge.TargetKind = 3;
    edge.TargetIndex = 1501;  // no such cell object
    EXPECT_THROW(ActOnTarget(f, 2, 1501, d, host), RangeError);
}

}  // namespace
}  // namespace qc::test
