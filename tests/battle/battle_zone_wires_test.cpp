// The siege zones (range marks, the fight AI's target) and the banner claim with the
// running client's own links and hosts: a battle entered as a battle start does, the
// fighters placed by the server's roster (220) and the objects by its cell message (228),
// through the real message registry. The zones are rows: a column numbered like a safe
// row is open field. Then the free-for-all's life rule, and the mercenary's new mode,
// which reaches its unit in a running battle.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/ai/fight_ai.h"
#include "battle/battle_fixture.h"
#include "battle/marks/cell_marks.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/zones.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"

namespace qc::test {
namespace {

// One fighter of the long roster form: id, camp, row, column, facing, life and (for a
// unit) its owner's id.
struct ZwEntry {
    std::array<int32_t, 6> e;
    int32_t owner = 0;
    ZwEntry(std::array<int32_t, 6> v, int32_t o = 0) : e(v), owner(o) {}
};
ByteString ZwRoster(std::initializer_list<ZwEntry> entries) {
    ByteString s;
    BattlePut(s, entries.size(), 2);
    for (const ZwEntry& z : entries) {
        const auto& e = z.e;
        BattlePut(s, static_cast<uint32_t>(e[0]), 4);
        s += {static_cast<char>(e[1]), static_cast<char>(e[2]), static_cast<char>(e[3]), static_cast<char>(e[4])};
        BattlePut(s, static_cast<uint32_t>(e[5]), 4);
        BattlePut(s, 0, 2);  // map object
        BattlePut(s, 0, 2);  // status mask
        s.push_back(0);      // hidden
        BattlePut(s, static_cast<uint32_t>(z.owner), 4);
        s.push_back(0);      // no maximum life
        BattlePut(s, 0, 4);
    }
    return s;
}

class BattleZoneWires : public BattleFixture {
protected:
    BattleZoneWires() { items_.Add(40421, 18, "Banner"); }
    // A battle of `kind` on `map` with an open ground of 150 rows and columns.
    TJq_Fight& Ground(uint8_t kind, int32_t map) {
        TJq_Fight& f = Enter(kind, map);
        f.MapHeight = 2400;
        f.MapWidth = 4800;
        LayoutFightGrid(f);
        for (int32_t y = 0; y <= f.GridSize; ++y)
            for (int32_t x = 0; x <= f.GridSize; ++x) f.Flags(x, y) = CellFlagWord{1, 0, 0, 1};
        return f;
    }
    ItemTableScope items_{20000};
    SentCapture sent_;
};

// Kind 5 on an ordinary map: safe rows from 90. An attacker of camp 2 on row 88, column
// 89 marks its art's range; the cells of rows 90 and 91 lose their marks and arm the
// notice, the cells of columns 90 to 92 on the open rows keep theirs.
TEST_F(BattleZoneWires, TheRangeMarksDropTheSafeRowsNotTheColumnsOfTheSameNumbers) {
    TJq_Fight& f = Ground(5, 7);
    Send(220, ZwRoster({{{kOwnId, 2, 88, 89, 0, 100}}}));
    Human& own = f.S1(0);
    ASSERT_EQ(own.CellY, 88);
    ASSERT_EQ(own.CellX, 89);
    own.Arrived = 1;
    own.ActionState = 0;
    own.AttackRange = 3;
    f.Command.PendingCommand = 5;
    MarkRangeCells(f, 2, 0);
    EXPECT_TRUE(IsInSafeZone(f, 90));
    EXPECT_EQ(f.Cell(91, 87).AttackMark, 1) << "column 91 of row 87 is open field";
    EXPECT_EQ(f.Cell(92, 88).AttackMark, 1);
    EXPECT_EQ(f.Cell(89, 89).AttackMark, 1) << "a buffer row is no safe row";
    EXPECT_EQ(f.Cell(89, 90).AttackMark, 0) << "row 90 is safe";
    EXPECT_EQ(f.Cell(88, 91).AttackMark, 0);
    EXPECT_EQ(f.SafeAttackNotice, 1);

    // Standing in the safe rows the own fighter keeps every mark of its range.
    jq_.LeaveFightMode();
    TJq_Fight& g = Ground(5, 7);
    Send(220, ZwRoster({{{kOwnId, 2, 91, 60, 0, 100}}}));
    Human& inside = g.S1(0);
    inside.Arrived = 1;
    inside.AttackRange = 3;
    g.Command.PendingCommand = 5;
    MarkRangeCells(g, 2, 0);
    EXPECT_EQ(g.Cell(60, 93).AttackMark, 1);
    EXPECT_EQ(g.SafeAttackNotice, 0);
}

// The fight AI with the running client's own host: of two enemies at the same distance
// the NPC takes the one in the open, not the one on a safe row; an enemy whose column has
// a safe row's number stands in the open.
TEST_F(BattleZoneWires, TheFightAiLeavesTheEnemiesOnSafeRowsAlone) {
    constexpr int32_t kNpc = 100000000 + 2 * 100000 + 1001;   // side-2 slot 2, camp 2
    constexpr int32_t kGuard = 100000000 + 1 * 100000 + 1002;  // side-2 slot 1, camp 1
    TJq_Fight& f = Ground(5, 7);
    Send(220, ZwRoster({{{kOwnId, 1, 91, 80, 0, 100}}, {{kGuard, 1, 80, 91, 0, 100}}, {{kNpc, 2, 85, 85, 0, 100}}}));
    ASSERT_EQ(f.S2(2).FighterId, kNpc);
    // Sight and chase 20, attacks allowed.
    SetAiByte(f.S2(2).AiRecord, kAiSightRadius, 20);
    SetAiByte(f.S2(2).AiRecord, kAiMayAttack, 1);
    SetAiByte(f.S2(2).AiRecord, kAiChaseRadius, 20);
    BuildFighterDisplayList(f);
    int32_t d = -1;
    const int32_t chosen = ChooseFighterTarget(f, 2, d);
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(f.Display(chosen).FighterId, kGuard) << "the own fighter stands on safe row 91";
    EXPECT_EQ(d, 11);
}

// Kind 11: the server lays the first banner (object 40421) on row 26, column 66; while the
// own fighter of camp 1 with the claim id stands there, every 211 claims the banner with
// the contest request 155/17 of no text and sets the result 11.
TEST_F(BattleZoneWires, TheBannerClaimSendsTheContestRequestOfNoText) {
    TJq_Fight& f = Ground(11, 7);
    Send(220, ZwRoster({{{kOwnId, 1, 26, 66, 0, 100}}, {{777, 1, 30, 30, 0, 100}}}));
    ByteString laid;
    laid += {static_cast<char>(26), static_cast<char>(66)};
    BattlePut(laid, 40421, 2);
    Send(228, laid);
    ASSERT_EQ(f.Banner1Row, 26);
    ASSERT_EQ(f.Banner1Column, 66);
    f.Camp1ClaimId = kOwnId;
    sent_.Clear();
    ByteString moved;
    BattlePut(moved, 777, 4);
    moved += {static_cast<char>(31), static_cast<char>(30)};
    Send(211, moved);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{ByteString("\x9b\x11", 2)}));
    EXPECT_EQ(f.Result, 11);
    EXPECT_EQ(f.S1(1).CellY, 31) << "the other fighter moves as well";

    // Off the banner's cell nothing is claimed.
    f.Result = 0;
    f.S1(0).CellX = 65;
    Send(211, moved);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(f.Result, 0);
}

// In the free-for-all (kind 26) a life of 0 for the own fighter (216) leaves it standing,
// and the NPC that chased it lets go of it and leaves its chase.
TEST_F(BattleZoneWires, AFreeForAllPlayerReportedAtZeroStaysAndItsChaserLetsGo) {
    constexpr int32_t kNpc = 100000000 + 1 * 100000 + 1005;
    TJq_Fight& f = Ground(26, 7);
    Send(220, ZwRoster({{{kOwnId, 1, 10, 10, 0, 100}}, {{kNpc, 2, 12, 10, 0, 100}}}));
    const int32_t life = f.S1(0).Life;
    ASSERT_GT(life, 0);
    Human& npc = f.S2(1);
    npc.TargetIndex = 0, npc.TargetKind = 1, npc.BehaviourMode = 1;  // as its AI chose
    BuildFighterDisplayList(f);
    ByteString lives(1, '\0');
    BattlePut(lives, kOwnId, 4);
    BattlePut(lives, 0, 4);
    Send(216, lives);
    EXPECT_EQ(f.S1(0).Life, life);
    EXPECT_EQ(f.S1(0).Fallen, 0);
    EXPECT_EQ(npc.TargetIndex, -1);
    EXPECT_EQ(npc.BehaviourMode, 0);
}

// The server confirms a mercenary's new mode (183/6) during a battle: the first unit of the
// own fighter takes it as its AI kind, with its AI record made afresh and copied to it; a
// unit of another owner keeps its kind.
TEST_F(BattleZoneWires, TheMercenarysNewModeReachesItsUnitInTheBattle) {
    constexpr int32_t kOther = 100000000 + 1 * 100000 + 1003, kOwnUnit = 100000000 + 2 * 100000 + 1004;
    TJq_Fight& f = Ground(4, 7);
    Send(220, ZwRoster({{{kOwnId, 1, 10, 10, 0, 100}}, {{kOther, 1, 11, 10, 0, 100}, 999}, {{kOwnUnit, 1, 12, 10, 0, 100}, kOwnId}}));
    ASSERT_EQ(f.S2(2).OwnerId, kOwnId);
    f.S2(1).AiKind = 2, f.S2(2).AiKind = 2;
    f.AiRecords[2] = AiWords{};
    f.S2(2).AiRecord.fill(0x07070707);  // not what the AI set-up writes
    Send(183, ByteString("\x06\x05\x01", 3));
    EXPECT_EQ(f.S2(2).AiKind, 5);
    EXPECT_EQ(f.S2(1).AiKind, 2);
    EXPECT_EQ(f.S2(2).AiRecord, f.AiRecords[2]);
}

}  // namespace
}  // namespace qc::test
