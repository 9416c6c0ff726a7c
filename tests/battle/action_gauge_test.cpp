// The side-2 action gauges, the action phases (captions, the hit report at the end of an
// action, the end of the action), the turning toward the nearest enemy and the planning
// of an NPC move with its scripted draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "battle/ai/fight_ai_support.h"
#include "battle/battle_play_fixture.h"
#include "base/globals.h"
#include "base/random.h"
#include "battle/move/fight_sender.h"
#include "battle/ai/npc_actions.h"
#include "battle/rules/action_gauge.h"
#include "battle/rules/battle_grid.h"
#include "net/wire.h"
#include "support/sent_capture.h"

namespace qc::test {
namespace {

// A fight on an open grid with uniform cell flags, so that only what a test sets can influence a
// result. Coordinates run from 0 to GridSize inclusive, hence the 21 by 21 cells.
class ActionGaugeTest : public FightAiFixture {
protected:
    ActionGaugeTest() {
        f.GridSize = 20;
        for (int32_t y = 0; y <= 20; ++y)
            for (int32_t x = 0; x <= 20; ++x) f.Flags(x, y) = CellFlagWord{1, 0, 0, 1};
    }
    // The tests pin the tick with SetTickNow; clearing it keeps a pinned time from reaching the
    // tests that run afterwards.
    ~ActionGaugeTest() override { ClearTickNow(); }
};

// Shows each delaying state on its own. For a bound unit, CharId 38179, the states of the fighter
// it is linked to count as well, and they can weigh differently: a seal costs 1000 on the NPC
// itself but 1400 through the owner. Hiding the unit cuts that connection, so the owner's seal
// then adds nothing.
TEST_F(ActionGaugeTest, Side2DelaysByStateAndTheBoundUnitsOwner) {
    struct Case {
        const char* what;
        std::function<void(Human& npc, Human& owner)> set;
        int32_t delay;
    };
    const std::vector<Case> cases = {
        {"none", [](Human&, Human&) {}, 0},
        {"sealed", [](Human& n, Human&) { n.Status[6] = 1; }, 1000},
        {"coma", [](Human& n, Human&) { n.Status[9] = 1; }, 400},
        {"paralysis", [](Human& n, Human&) { n.Status[3] = 1; }, 600},
        {"timed state -950", [](Human& n, Human&) { n.Status[5] = -950; }, 185},
        {"timed state at most 200", [](Human& n, Human&) { n.Status[5] = 3000; }, 200},
        {"condition 9", [](Human& n, Human&) { n.Condition = 9; }, 40},
        {"acting", [](Human& n, Human&) { n.ActionState = 4; }, 20},
        {"bound unit: the owner's seal", [](Human& n, Human& o) { n.CharId = 38179, o.Status[6] = 1; }, 1400},
        {"bound unit: the owner's timed state", [](Human& n, Human& o) { n.CharId = 38179, o.Status[5] = 50; }, 105},
        {"bound unit: its own lesser state", [](Human& n, Human&) { n.CharId = 38179, n.Status[17] = 1; }, 90},
        {"bound unit: the owner's condition 9", [](Human& n, Human& o) { n.CharId = 38179, o.Condition = 9; }, 40},
        {"hidden bound unit keeps its own states", [](Human& n, Human& o) {
             n.CharId = 38179, n.Hidden = 1, o.Status[6] = 1;
         }, 0},
    };
    for (const Case& c : cases) {
        // Rows set only the fields they need, so they rely on Side1 and Side2 handing back
        // fighters without the states of the row before.
        Human& owner = Side1(1, 3, 3);
        Human& npc = Side2(0, 30000, 5, 5);
        // The link names side-1 slot 1, where the owner was just placed.
        npc.LinkedIndex = 1;
        c.set(npc, owner);
        EXPECT_EQ(Side2GaugeDelay(f, 0), c.delay) << c.what;
    }
}

// The gauge gains the whole number of Speed periods elapsed: 2500 / 1000 gives 2, the rest being
// dropped. An acting fighter stops at 42, one short of the 43 that marks it ready, so 41 + 2 ends
// at 42. The top is 255, so 254 + 2 must not wrap to 0. A Speed of 0 leaves the gauge alone
// instead of dividing by it.
TEST_F(ActionGaugeTest, Side2GaugesFillByElapsedTime) {
    struct Case {
        const char* what;
        std::function<void(Human&)> set;
        bool online;
        int gauge;
    };
    const std::vector<Case> cases = {
        {"2,500 ms over 1,000", [](Human&) {}, true, 2},
        {"link down", [](Human&) {}, false, 0},
        {"acting stays below ready", [](Human& h) { h.ActionState = 2, h.Gauge = 41; }, true, 42},
        {"past the top", [](Human& h) { h.Gauge = 254; }, true, 255},
        {"no speed", [](Human& h) { h.Speed = 0; }, true, 0},
        {"fallen", [](Human& h) { h.Fallen = 1; }, true, 0},
    };
    for (const Case& c : cases) {
        Human& npc = Side2(0, 30000, 5, 5);
        f.Side2Count = 1;
        TGTime timer;
        npc.Timer = &timer;
        npc.Speed = 1000;
        // The row's changes come after the defaults, so that the row without speed can override
        // the 1000.
        c.set(npc);
        SetTickNow(300000);
        // The timer is reset at 300000 and read at 302500, which gives exactly 2,500 ms whatever
        // the real clock does.
        timer.Reset();
        SetTickNow(302500);
        FillSide2ActionGauges(f, c.online, false);
        EXPECT_EQ(npc.Gauge, c.gauge) << c.what;
        // The timer is a local of this pass and the NPC outlives it, so the pointer has to go
        // before the timer does.
        npc.Timer = nullptr;
    }
}

// Facing 2 looks left and 6 right; 4 is the starting value, which remains when no enemy is within
// 10 cells. On a tie the enemy scanned first wins, so a later one has to be strictly nearer to
// replace it.
TEST_F(ActionGaugeTest, FacesTheNearestEnemyFirstAmongEquals) {
    struct Case {
        const char* what;
        int leftDistance, rightDistance;
        uint8_t facing;
    };
    // Enemy entry 0 to the left, entry 1 to the right; the left one is scanned first.
    const std::vector<Case> cases = {
        {"the second is nearer", 3, 2, 6},
        {"equal: the first", 2, 2, 2},
        {"the first is nearer", 1, 2, 2},
        {"both beyond 10", 11, 12, 4},
    };
    for (const Case& c : cases) {
        Human& left = Side1(0, 10 - c.leftDistance, 10);
        // Both enemies are 200 pixels from the NPC in every row, so only the distance in cells can
        // decide which one is nearer.
        left.PixelX = 100, left.PixelY = 300;
        Human& right = Side1(1, 10 + c.rightDistance, 10);
        right.PixelX = 500, right.PixelY = 300;
        Human& npc = Side2(0, 30000, 10, 10);
        npc.PixelX = 300, npc.PixelY = 300, npc.Facing = 4, npc.BehaviourMode = 1;
        Sync();
        // The story timer ends up showing 2,000 ms, past the 1,500 below which no enemy is looked
        // for.
        SetTickNow(100000);
        f.StoryTimer.Reset();
        SetTickNow(102000);
        FaceNearestEnemy(f, 0);
        EXPECT_EQ(f.S2(0).Facing, c.facing) << c.what;
    }
    // While the story timer shows 1,500 ms or less nobody is scanned.
    f.StoryTimer.Reset();
    f.S2(0).Facing = 4;
    FaceNearestEnemy(f, 0);
    EXPECT_EQ(f.S2(0).Facing, 4);
}

// The host returns the scripted numbers and records the limit of each draw. The first draw is the
// column offset and the second the row offset, both taken toward the proposed cell. For (6, 7)
// from (10, 10), the draws 1 and 2 lead to (9, 8). A draw stays below its limit but may pass the
// proposal: for (12, 12) a 3 leads to column 13.
TEST_F(ActionGaugeTest, PlanningAMoveDrawsWithinTheStepLimit) {
    struct Case {
        const char* what;
        int tx, ty;
        uint8_t range;
        bool weak;  // a weak NPC far from the proposal spends random tries
        std::deque<int32_t> script;
        std::vector<int32_t> draws;
        int cellX, cellY;  // where the fighter ends
        int gauge;
        std::vector<SentFightCommand> sent;
    };
    const std::vector<Case> cases = {
        {"the own cell: stays, ready at once", 10, 10, 3, true, {}, {}, 10, 10, 43, {}},
        {"near (12, 12): H = min(range, 4)", 12, 12, 5, false, {3, 1}, {4, 4}, 13, 11, 0, {{212, 1, 0, 0}}},
        {"far (20, 20): H = the move range", 20, 20, 5, false, {4, 0}, {5, 5}, 14, 10, 0, {{212, 1, 0, 0}}},
        {"back and up", 6, 7, 3, false, {1, 2}, {3, 3}, 9, 8, 0, {{212, 1, 0, 0}}},
        {"a weak NPC far away draws a try", 15, 12, 3, true, {2, 1, 0}, {3, 3, 3}, 12, 11, 0, {{212, 1, 0, 0}}},
        // A retry draws toward the cell drawn last: from the own cell there is nothing to draw.
        {"range 1 never moves by a draw", 14, 14, 1, false, {0, 0}, {1, 1}, 10, 10, 43, {}},
        {"a weak NPC that stays is not ready", 14, 14, 1, true, {0, 0, 2, 0}, {1, 1, 3, 3}, 10, 10, 0, {}},
    };
    NpcRd strong;
    // The rating is read with its low byte first, so 0x10 in its third byte is 0x10 * 65536 =
    // 1,048,576.
    strong.Bytes[kNpcRatingAt + 2] = 0x10;  // rating 1,048,576
    for (const Case& c : cases) {
        Side1(0, 0, 0);
        Human& npc = Side2(0, 30000, 10, 10);
        npc.MoveRange = c.range;
        npc.Facing = 4;
        host.npcs.clear();
        // A row marked weak gets no record at all, and the NPC then counts as weak.
        if (!c.weak) host.npcs[0] = strong;
        Sync();
        host.script = c.script;
        host.draws.clear();
        host.commands.clear();
        // PlanNpcMove takes the row before the column, the reverse of the order used by Side1,
        // Side2 and the table.
        PlanNpcMove(f, 0, c.ty, c.tx, host);
        EXPECT_EQ(host.draws, c.draws) << c.what;
        EXPECT_EQ(npc.CellX, c.cellX) << c.what;
        EXPECT_EQ(npc.CellY, c.cellY) << c.what;
        // 43 makes the fighter ready at once, since it has no walk to wait for; a fighter that
        // sets off starts again from 0.
        EXPECT_EQ(npc.Gauge, c.gauge) << c.what;
        EXPECT_EQ(host.commands, c.sent) << c.what;
        if (!c.sent.empty()) {
            // A planned move marks the walk as begun and not yet arrived, and raises Side2Moved
            // for the whole fight.
            EXPECT_EQ(npc.ActionState, 1) << c.what;
            EXPECT_EQ(npc.Arrived, 0) << c.what;
            EXPECT_EQ(f.Side2Moved, 1) << c.what;
        }
        // The fight is shared by all rows, so the flag has to be lowered before the next one.
        f.Side2Moved = 0;
    }
}

// A refused destination is no error: the NPC keeps its cell, sends nothing and gets the ready
// gauge of 43.
TEST_F(ActionGaugeTest, RefusedDestinationsKeepTheFighterStill) {
    struct Case {
        const char* what;
        std::function<void(ScriptedAiHost&, Human&)> set;
        int ty, tx;
        std::deque<int32_t> script;
    };
    // The target stands at (12, 10); every draw lands on the proposed cell.
    const std::vector<Case> cases = {
        {"onto its target's cell", [](ScriptedAiHost&, Human& n) { n.BehaviourMode = 1, n.TargetIndex = 0; }, 10, 12, {2}},
        {"down into a safe row", [](ScriptedAiHost& h, Human&) { h.fight->FightKind = 5, h.safeRows = {12}; }, 12, 10, {2}},
        {"a camp-1 guard moving up, 4 times in 5", [](ScriptedAiHost& h, Human& n) {
             h.fight->FightKind = 11, n.CharId = 44001, n.Camp = 1;
         }, 8, 10, {2, 3}},
    };
    NpcRd strong;
    strong.Bytes[kNpcRatingAt + 2] = 0x10;
    for (const Case& c : cases) {
        Side1(0, 12, 10);
        Human& npc = Side2(0, 30000, 10, 10);
        // A range of 3 allows draws from 0 to 2, so a scripted 2 reaches a cell exactly two away.
        npc.MoveRange = 3;
        // Other rows switch the fight kind through the host, so it is set back before each setter
        // runs.
        f.FightKind = 4;
        host.safeRows.clear();
        host.npcs[0] = strong;
        c.set(host, npc);
        Sync();
        host.script = c.script;
        host.commands.clear();
        PlanNpcMove(f, 0, c.ty, c.tx, host);
        EXPECT_EQ(npc.CellX, 10) << c.what;
        EXPECT_EQ(npc.CellY, 10) << c.what;
        EXPECT_EQ(npc.Gauge, 43) << c.what;
        EXPECT_TRUE(host.commands.empty()) << c.what;
        // An empty script proves that the scripted draws were really taken. For the guard this
        // includes the second one, the 3 that decides the refusal.
        EXPECT_TRUE(host.script.empty()) << c.what;
    }
    // The same guard moving down is not refused.
    Side1(0, 12, 10);
    Human& npc = Side2(0, 44001, 10, 10, 1);
    npc.MoveRange = 3;
    f.FightKind = 11;
    Sync();
    // One number is enough here: it moves the guard from row 10 to row 12, and the extra draw for
    // moving up is not scripted.
    host.script = {2};
    host.commands.clear();
    PlanNpcMove(f, 0, 12, 10, host);
    EXPECT_EQ(npc.CellY, 12);
}

// In a siege a flag bearer's draw gives way to the tally on the field within its step
// limit; a tally beyond it, another fighter or another fight kind keeps the draw.
TEST_F(ActionGaugeTest, SiegeFlagBearersHeadForTheTallyWithinTheirStepLimit) {
    // With a range of 3, a tally two columns and one row away is within reach, while one four
    // columns and two rows away is not. Column 0 with row 0 stands for no tally. A row that keeps
    // the fighter at (10, 10) shows that the ordinary plan was followed.
    struct Case {
        const char* what;
        int kind, charId, flagColumn, flagRow;
        int cellX, cellY;
    };
    const std::vector<Case> cases = {
        {"a bearer in a siege walks to the tally", 5, 47001, 12, 11, 12, 11},
        {"so does the third bearer", 5, 49001, 11, 12, 11, 12},
        {"a tally beyond the step limit", 5, 48001, 14, 12, 10, 10},
        {"no tally on the field", 5, 47001, 0, 0, 10, 10},
        {"another fighter", 5, 47002, 12, 11, 10, 10},
        {"another fight kind", 4, 47001, 12, 11, 10, 10},
    };
    NpcRd strong;
    strong.Bytes[kNpcRatingAt + 2] = 0x10;
    for (const Case& c : cases) {
        Side1(0, 0, 0);
        Human& npc = Side2(0, c.charId, 10, 10, 1);
        npc.MoveRange = 3;
        f.FightKind = c.kind;
        f.FlagColumn = static_cast<uint8_t>(c.flagColumn);
        f.FlagRow = static_cast<uint8_t>(c.flagRow);
        host.safeRows.clear();
        host.npcs.clear();
        host.npcs[0] = strong;
        Sync();
        // No number is scripted, because neither heading for the tally nor staying on the own cell
        // needs a draw.
        host.script.clear();
        host.commands.clear();
        PlanNpcMove(f, 0, 10, 10, host);  // the AI proposes its own cell: nothing to draw
        EXPECT_EQ(npc.CellX, c.cellX) << c.what;
        EXPECT_EQ(npc.CellY, c.cellY) << c.what;
    }
}

// The moves planned for whole sides on three grounds, pinned cell by cell: the open
// ground, a crowd of two camps standing on each other's footprints, and a wall with one
// gap and rough cells. Every NPC plans toward an enemy for three rounds with a seeded
// random source; what is pinned is where each ends, its gauge, the 212s sent and, as one
// digest, the paths taken and the step distances and occupancy counts left on the grid
// (the path of a move and the cell marks read them after the plan).
TEST(NpcMovePlans, PinnedOnOpenCrowdedAndWalledGround) {
    // The readable cells and move count show roughly where a change struck; the digest catches the
    // differences they miss. A deliberate change to the planning, or to the number or order of its
    // random draws, needs all three values taken anew.
    struct Case {
        const char* what;
        int crowd;         // NPCs (in rows of 10 from the south-west)
        bool walled;
        const char* cells; // each NPC's cell at the end, "x,y" in slot order
        int moves;         // 212s sent in all
        uint64_t digest;
    };
    const std::vector<Case> cases = {
        {"open ground", 8, false, "7,25 9,27 17,26 12,29 20,21 28,25 27,29 29,26", 20, 0xf611707eebf82ac5ull},
        {"crowded, two camps", 30, false,
         "10,22 15,23 20,24 12,27 20,27 22,26 15,24 18,23 27,24 17,24 15,25 15,27 11,27 18,27 19,25 16,27 21,29 28,23 "
         "16,28 18,26 14,25 9,27 18,29 17,26 11,30 19,26 22,25 17,25 20,25 23,25",
         76, 0x4099eea8b4049f6ull},
        {"walled, one gap", 12, true, "9,25 16,22 19,24 12,25 20,26 24,25 15,24 20,22 26,23 19,24 12,25 20,27", 33,
         0x3c8af15d09c896a0ull},
    };
    // Uses the real random source with a fixed seed, so each ground repeats exactly. It reports no
    // safe zones, so that refusal plays no part, and every NPC shares one record.
    class SeededHost : public FightAiHost {
    public:
        RandomSource random{2026};
        NpcRd npc;
        int moves = 0;
        int32_t Random(int32_t k) override { return random.Next(k); }
        void SendFightCommand(uint8_t code, uint8_t, int32_t) override { moves += code == 212; }
        const NpcRd& NpcRecord(int32_t) override { return npc; }
        bool IsInSafeZone(TJq_Fight&, int32_t) override { return false; }
    };
    for (const Case& c : cases) {
        // Each ground gets a new fight, and further down a new host, so neither cells nor random
        // state carry over from the row before.
        auto owned = std::make_unique<TJq_Fight>();
        TJq_Fight& f = *owned;
        f.NpcHost = 1;
        f.FightKind = 4;
        f.GridSize = 40;
        for (int32_t y = 0; y <= 40; ++y)
            for (int32_t x = 0; x <= 40; ++x) {
                // About one cell in eleven costs 2 instead of 1, in a fixed pattern: (1, 5) gives
                // 7 + 15 = 22, a multiple of 11, and so costs 2. Uneven costs make the choice of
                // path matter.
                CellFlagWord w{1, 0, 0, static_cast<uint8_t>((x * 7 + y * 3) % 11 == 0 ? 2 : 1)};
                // The wall fills row 20 except for column 17, the single gap.
                if (c.walled && y == 20 && x != 17) w.Passable = 0;
                // Rough cells lie in row 24 at columns 2, 7, 12 and so on; they stay passable but
                // cost 99.
                if (c.walled && y == 24 && x % 5 == 2) w.StepCost = 99;
                f.Flags(x, y) = w;
            }
        for (int32_t i = 0; i < 3; ++i) {
            Human& a = f.S1(i);
            a.Present = 1, a.Camp = 1, a.FighterId = 1000 + i, a.LinkedIndex = -1, a.TargetIndex = -1, a.BoundIndex = -1;
            // The three enemies stand in row 8 at columns 8, 20 and 32.
            a.CellX = static_cast<uint8_t>(8 + 12 * i), a.CellY = 8;
        }
        for (int32_t i = 0; i < c.crowd; ++i) {
            Human& b = f.S2(i);
            b.Present = 1, b.Arrived = 1, b.CharId = 30000, b.LinkedIndex = -1, b.TargetIndex = -1, b.BoundIndex = -1;
            // With more than ten NPCs every third one joins camp 3, so both the crowded and the
            // walled ground mix two camps.
            b.Camp = static_cast<uint8_t>(c.crowd > 10 && i % 3 == 0 ? 3 : 2);
            b.FighterId = kNpcCharIdBase + i * 100000 + 30000, b.MoveRange = static_cast<uint8_t>(3 + i % 3);
            b.FootShape = static_cast<uint8_t>(i % 2);
            // Crowds stand shoulder to shoulder from (12, 28), ten to a row, so slot 29 is at (21,
            // 30). A small group is spread along row 30, four columns apart.
            b.CellX = static_cast<uint8_t>(c.crowd > 10 ? 12 + i % 10 : 4 + 4 * i);
            b.CellY = static_cast<uint8_t>(c.crowd > 10 ? 28 + i / 10 : 30);
        }
        UpdateFighterSlotCount(f);
        BuildFighterDisplayList(f);
        // Footprints have to be on the grid before the first plan, because planning reads the
        // occupancy they add. The row again comes before the column.
        for (int32_t i = 0; i < 3; ++i) AddFighterFootprint(f, 1, f.S1(i).CellY, f.S1(i).CellX, 1, 0);
        for (int32_t i = 0; i < c.crowd; ++i) {
            const Human& b = f.S2(i);
            AddFighterFootprint(f, 1, b.CellY, b.CellX, b.Camp, b.FootShape);
        }
        SeededHost host;
        host.npc.Bytes[kNpcRatingAt + 2] = 0x10;  // strong NPCs
        uint64_t digest = 1469598103934665603ull;
        // Each value is folded in by xor and a multiplication that wraps at 64 bits. The result
        // depends on the order, so reordering the calls to mix changes the digest even when the
        // plans are the same.
        auto mix = [&digest](uint64_t v) { digest = (digest ^ v) * 1099511628211ull; };
        // NPCs plan in slot order, each on the grid the earlier ones left, so one different move
        // can shift all later ones.
        for (int32_t round = 0; round < 3; ++round)
            for (int32_t i = 0; i < c.crowd; ++i) {
                Human& b = f.S2(i);
                // A planned move clears Arrived; setting it again lets the NPC plan in the next
                // round without being walked there.
                b.Arrived = 1;
                const Human& enemy = f.S1(i % 3);
                PlanNpcMove(f, i, enemy.CellY, enemy.CellX, host);
                mix(b.CellX), mix(b.CellY), mix(b.Gauge), mix(b.ActionState), mix(b.PathLength);
                // The whole Path is folded in, not just its first PathLength entries, so changes
                // to leftover entries also show.
                for (const FootCell& p : b.Path) mix(p.Column), mix(p.Row);
            }
        std::string cells;
        for (int32_t i = 0; i < c.crowd; ++i)
            cells += (i ? " " : "") + std::to_string(f.S2(i).CellX) + "," + std::to_string(f.S2(i).CellY);
        for (int32_t y = 0; y <= 40; ++y)
            for (int32_t x = 0; x <= 40; ++x) {
                const GridCell& g = f.Cell(x, y);
                mix(g.StepDistance), mix(g.OccupancyTotal), mix(g.ForeignOccupancy);
            }
        EXPECT_EQ(cells, c.cells) << c.what;
        EXPECT_EQ(host.moves, c.moves) << c.what;
        EXPECT_EQ(digest, c.digest) << c.what;
    }
}

// ---- the action phases, with the real sender ----------------------------------------

class ActionPhaseTest : public BattlePlayFixture {
protected:
    ActionPhaseTest() { ApplyConnectionSeed(std::string("\x37\x52\x11\x09", 4)); }
    ~ActionPhaseTest() override { ClearTickNow(); }
    // Sets up one own fighter and one NPC, each in slot 0 of its side, with display entries 0 and
    // 1 copied from them. The copies are made last so that they carry the final cells and pixel
    // positions.
    TJq_Fight& Ready(uint8_t kind = 4) {
        TJq_Fight& f = NewFight(kind, 7);
        f.GridSize = 12;
        f.Side1Count = 1, f.Side2Count = 1, f.ActiveSlots = 2;
        Human& own = f.S1(0);
        own.Present = 1, own.FighterId = own.CharId = kOwnId, own.Camp = 1, own.CellY = 4, own.CellX = 6;
        own.PixelX = 200, own.PixelY = 100;
        Human& npc = f.S2(0);
        npc.Present = 1, npc.FighterId = 100300007, npc.CharId = 7, npc.Camp = 2, npc.CellY = 5, npc.CellX = 6;
        npc.PixelX = 300, npc.PixelY = 100;
        SetAiByte(npc.AiRecord, kAiReach, 3);
        f.Display(0) = own;
        f.Display(0).Side = 1;
        f.Display(1) = npc;
        f.Display(1).Side = 2;
        ArtTimes().ArtRefused = 0;
        ArtTimes().ArtAnimMs = 0;
        // Drops whatever was sent during the setup, so that Codes sees only what the steps send.
        sent_.DrainPriorityFirst();
        return f;
    }
    // One stepper tick after `ms` of the animation timer.
    void Step(TJq_Fight& f, uint32_t ms) {
        // The timer is reset at a pinned tick and the tick then moved on, so the stepper sees
        // exactly ms milliseconds.
        SetTickNow(400000);
        f.AnimTimer.Reset();
        SetTickNow(400000 + ms);
        AdvanceActionPhases(f, false);
    }
    std::vector<int> Codes() {
        std::vector<int> codes;
        // The first byte of a message is its code. The cast matters because 223 would come out
        // negative where char is signed. Reading the codes also empties the queue, so a second
        // call sees only newer messages.
        for (const std::string& m : sent_.DrainPriorityFirst()) codes.push_back(static_cast<uint8_t>(m[0]));
        return codes;
    }
    ScopedGlobal<SessionValues> session_{Session(), SessionValues{}};
};

// From counter 7 a single step leads into phase 2, and the caption and the hit report both happen
// at that change. Whether 223 goes out depends on the fight kind and the action, and a report
// already marked in HitReportSent is not repeated.
TEST_F(ActionPhaseTest, PhaseOneShowsTheCaptionAndReportsTheHitOnItsWayToTwo) {
    struct Case {
        const char* what;
        uint8_t kind;
        std::function<void(TJq_Fight&)> set;
        const char* caption;  // null: the art's name from the catalogue
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"the seal art's caption; action 4 sends nothing", 4,
         [](TJq_Fight& f) { f.S1(0).ActionState = 4, f.S1(0).ArtId = 360701; }, "生死符", {}},
        {"action 3 reports", 4, [](TJq_Fight& f) { f.S1(0).ActionState = 3, f.S1(0).ArtId = 360701; }, nullptr, {223}},
        {"kind 15: the bomb caption, no report", 15, [](TJq_Fight& f) { f.S1(0).ActionState = 2, f.S1(0).ArtId = 100101; },
         "丢置炸弹", {}},
        {"kind 11 reports any action", 11, [](TJq_Fight& f) { f.S1(0).ActionState = 2, f.S1(0).ArtId = 100101; }, nullptr,
         {223}},
        {"kind 11 after the move reported it", 11,
         [](TJq_Fight& f) { f.S1(0).ActionState = 2, f.S1(0).ArtId = 100101, f.HitReportSent = 1; }, nullptr, {}},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Ready(c.kind);
        Human& own = f.S1(0);
        own.ArtPhase = 1, own.AnimCounter = 7;
        c.set(f);
        Step(f, 80);
        EXPECT_EQ(own.ArtPhase, 2) << c.what;
        EXPECT_EQ(own.CaptionShown, 1) << c.what;
        EXPECT_EQ(ActionCaptionOf(1, 0).ArtId, own.ArtId) << c.what;
        if (c.caption) {
            EXPECT_EQ(own.Caption, ByteString(c.caption)) << c.what;
        }
        // The caption is centred by its byte length, 7 pixels for each byte. The seal art's name
        // has three GBK characters, 6 bytes, so X is 200 - 42 + 152 = 310.
        EXPECT_EQ(ActionCaptionOf(1, 0).X, 200 - 7 * static_cast<int32_t>(own.Caption.size()) + 152) << c.what;
        EXPECT_EQ(ActionCaptionOf(1, 0).Y, 132) << c.what;
        EXPECT_EQ(Codes(), c.codes) << c.what;
        sent_.DrainPriorityFirst();
    }
}

TEST_F(ActionPhaseTest, HostedNpcsReportTheirArtAndPhaseFourEndsTheAction) {
    TJq_Fight& f = Ready();
    Human& npc = f.S2(0);
    npc.ActionState = 3, npc.ArtPhase = 1, npc.AnimCounter = 5, npc.ArtId = 100101;
    Step(f, 140);  // one step: the counter is not past 7 yet
    EXPECT_EQ(npc.ArtPhase, 1);
    // The counter carries on from the call before: 140 ms took it from 5 to 6, and two more steps
    // take it to 8, past 7.
    Step(f, 160);  // two steps: phase 2, not reported while another client hosts the NPCs
    EXPECT_EQ(npc.ArtPhase, 2);
    EXPECT_TRUE(Codes().empty());
    // Only the client that hosts the NPCs reports for them; the same phase change now sends 223.
    f.NpcHost = 1;
    npc.ArtPhase = 1, npc.AnimCounter = 7;
    Step(f, 76);
    EXPECT_EQ(npc.ArtPhase, 2);
    EXPECT_EQ(Codes(), std::vector<int>{223});
    // Side 2 uses 15 pixels for every two bytes and multiplies before halving, so an odd length
    // loses just the last half pixel.
    EXPECT_EQ(ActionCaptionOf(2, 0).X, 300 - (15 * static_cast<int32_t>(npc.Caption.size())) / 2 + 153);
    // Phase 4 ends the action.
    npc.ArtPhase = 4, npc.AnimCounter = 7;
    Step(f, 80);
    EXPECT_EQ(npc.ArtPhase, 0);
    EXPECT_EQ(npc.ActionState, 0);
    EXPECT_EQ(npc.ArtId, 0);
    // Still 2 although the later calls made one step each: it keeps the largest number of steps
    // made in one call, here the one of 160 ms.
    EXPECT_EQ(f.MaxSteps, 2);
    // Not yet 75 ms: nothing moves.
    npc.ArtPhase = 3, npc.AnimCounter = 7;
    // At exactly 75 ms no step is made, whereas the 76 ms used above were enough for one.
    Step(f, 75);
    EXPECT_EQ(npc.ArtPhase, 3);
}

}  // namespace
}  // namespace qc::test
