// Fighters placed, joining and leaving (227, 230, 233, 234), escape, countdown, NPC host
// and echo (235, 237, 244, 249), and formations (226, 236); messages go through the
// receiver's frame, with the bytes the client answers written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "battle/formation/formations.h"
#include "battle/join_fixture.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"

namespace qc::test {
namespace {

// The id carries slot and kind: take off 100,000,000, then divide by 100,000. 100300777 leaves
// 300777, so slot 3 and kind 777; 100438520, used below, gives slot 4 and kind 38520.
constexpr int32_t kWolfId = 100000000 + 3 * 100000 + 777;  // side-2 slot 3, kind 777

// 233: id, camp, row, column, facing, speed, move range, owner, life.
ByteString NpcJoin(int32_t id, int camp, int row, int column, int facing, int32_t owner = 0, int32_t life = 0) {
    // 18 bytes in all, numbers low byte first. Speed 4 and move range 3 are fixed here, and the
    // tests below read those two values back.
    return ByteString(JI(id) + JB({camp, row, column, facing, 4, 3}) + JI(owner) + JI(life));
}
// 234: id, speed, move range, owner, level, life, AI kind.
ByteString FollowerJoin(int32_t id, int32_t owner, int level = 4, int32_t life = 250) {
    // 17 bytes, with no camp, cell or facing among them. The join has to find camp and place from
    // the owner and the start cells, which is what the follower tests check.
    return ByteString(JI(id) + JB({2, 5}) + JI(owner) + JW(level) + JI(life) + JB({6}));
}

class JoinMessages : public JoinFixture {
protected:
    // Row 10 comes back as the fighter's NpcIndex. Tests that need more kinds use rows from 11 up:
    // filling row 10 again would replace the wolf's record while the index of kind 777 still
    // pointed to it.
    JoinMessages() { Npc(10, 777, "Wolf", 300, 350, 0); }
    // Start cells: row 1 column 4 of camp 2 is not passable; row 2 column 3 is camp 1's,
    // row 3 column 1 and row 3 column 5 camp 2's.
    TJq_Fight& Grid(uint8_t kind = 1) {
        TJq_Fight& f = Ready(kind);
        // Flags and Cell take the column first, whereas messages carry the row first, so Flags(4,
        // 1) is row 1 column 4. The first member of the flag word is passability and the second
        // the camp.
        f.Flags(4, 1) = CellFlagWord{0, 2, 0, 1};
        f.Flags(3, 2) = CellFlagWord{1, 1, 0, 1};
        f.Flags(1, 3) = CellFlagWord{1, 2, 0, 1};
        f.Flags(5, 3) = CellFlagWord{1, 2, 0, 1};
        return f;
    }
    // Row and column go out XORed with their masks, but the facing is plain and the check byte is
    // taken over the unmasked values. For the wolf at row 3, column 1, facing 5 the key sum is
    // 100300786, which is 30706 mod 65,536 before the command's offset is added.
    std::string Placed227(int32_t id, int row, int column, int facing) {
        return JB({227}) + JI(id) + JB({row ^ Mask("move_to_y"), column ^ Mask("move_to_x"), facing}) +
               JCheck("BattleCommand227", id + row + column + facing);
    }
};

// Cell (0, 0) in the message leaves the choice of place to the client, which then has to report it
// with a 227. A cell that the message names is taken as it is, start cell or not, and nothing is
// sent.
TEST_F(JoinMessages, NpcJoinTakesTheFirstStartCellOfItsCampOnlyFromCellZero) {
    struct Case {
        int row, column;
        int wantRow, wantColumn;
        bool reports;
    };
    for (const Case& c : {Case{0, 0, 3, 1, true}, Case{5, 7, 5, 7, false}}) {
        TJq_Fight& f = Grid();
        // A view offset that differs in x and y shows in the pixel checks that each axis subtracts
        // its own.
        f.ViewX = 2, f.ViewY = 1;
        // Cleared first, so that the ones expected below can only come from the join.
        f.FightersChanged = f.ResultCheckDue = f.LocalMoved = 0;
        Send(233, NpcJoin(kWolfId, 2, c.row, c.column, 5));
        const Human& h = f.S2(3);
        EXPECT_EQ(h.Present, 1);
        EXPECT_EQ(h.FighterId, kWolfId);
        EXPECT_EQ(h.CharId, 777);
        EXPECT_EQ(h.NpcIndex, 10);
        EXPECT_EQ(h.Name, ByteString("Wolf"));
        // The message carries life 0 here, so 300 and 350 are the values of the NPC record.
        EXPECT_EQ(h.Life, 300);
        EXPECT_EQ(h.MaxLife, 350);
        // Bytes 25 and 23 of the record, which Npc() fills with 9 and 7.
        EXPECT_EQ(h.FigureCode, 9);
        EXPECT_EQ(h.NpcPictureAlt, 7);
        EXPECT_EQ(h.Camp, 2);
        EXPECT_EQ(h.Speed, 4);
        EXPECT_EQ(h.MoveRange, 3);
        EXPECT_EQ(h.Facing, 5);
        // No owner and no target are -1, because 0 is a valid slot: the local fighter's.
        EXPECT_EQ(h.LinkedIndex, -1);
        EXPECT_EQ(h.TargetIndex, -1);
        EXPECT_EQ(h.CellY, c.wantRow) << c.row;
        EXPECT_EQ(h.CellX, c.wantColumn) << c.row;
        // For row 3, column 1 this is 10 - 81 - 2 = -73, and the line below gives 60 - 91 - 1 =
        // -32.
        EXPECT_EQ(h.PixelX, 10 * c.wantColumn - 81 - 2);
        EXPECT_EQ(h.PixelY, 20 * c.wantRow - 91 - 1);
        EXPECT_EQ(f.FightersChanged, 1);
        EXPECT_EQ(f.ResultCheckDue, 1);
        EXPECT_EQ(f.LocalMoved, 1);
        const std::vector<std::string> sent = Sent();
        if (c.reports) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], Placed227(kWolfId, 3, 1, 5));
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(JoinMessages, AJoinOverAStandingFighterLiftsItsFootprint) {
    TJq_Fight& f = Grid();
    AllPassable(f);
    Human& old = f.S2(3);
    // The old cell is known from the slot's own record, so the footprint must be lifted before the
    // join writes the new cell. Otherwise row 8, column 8 would stay occupied with nobody standing
    // there.
    old.Present = 1, old.FighterId = kWolfId, old.Camp = 2, old.CellY = 8, old.CellX = 8;
    AddFighterFootprint(f, 1, 8, 8, 2, 0);
    ASSERT_NE(f.Occupancy(8, 8, 2), 0);
    Send(233, NpcJoin(kWolfId, 2, 5, 7, 5));
    EXPECT_EQ(f.Occupancy(8, 8, 2), 0);
    EXPECT_EQ(f.S2(3).CellY, 5);
    // A follower over the same slot does the same.
    AddFighterFootprint(f, 1, 5, 7, 2, 0);
    Send(234, FollowerJoin(kWolfId, kMateId));
    // Occupancy takes the column first, then the row, then the camp, while AddFighterFootprint
    // takes the row first: this is the cell at row 5, column 7.
    EXPECT_EQ(f.Occupancy(7, 5, 2), 0);
}

TEST_F(JoinMessages, RefusedJoinsLeaveTheSlotAsItWas) {
    // Kinds 38520 and 5 get records of their own, so that their cases are refused for the owner or
    // the slot and not because the kind is unknown.
    Npc(11, 38520, "Bound", 10, 10);
    Npc(12, 5, "Five", 10, 10);
    struct Case {
        const char* name;
        uint8_t code;
        ByteString payload;
        int32_t slot;
    };
    // 125000005 splits into slot 250 and kind 5. 100170000 splits into slot 1 and kind 70000,
    // which would turn into 4464 if it were cut to 16 bits instead of refused. The last payload
    // stops after the row, 6 bytes of 18.
    const Case cases[] = {
        {"follower of an owner not on side 1", 234, FollowerJoin(kWolfId, 999), 3},
        {"follower without owner", 234, FollowerJoin(kWolfId, 0), 3},
        {"unit 38520 without owner", 233, NpcJoin(100438520, 2, 5, 7, 0), 4},
        {"unit 38520 of an owner not on side 1", 233, NpcJoin(100438520, 2, 5, 7, 0, 999), 4},
        {"slot 250", 233, NpcJoin(125000005, 2, 5, 7, 0), 0},
        {"kind above 65,535", 233, NpcJoin(100170000, 2, 5, 7, 0), 1},
        {"cell off the grid", 233, NpcJoin(kWolfId, 2, 251, 7, 0), 3},
        {"cut short", 233, ByteString(JI(kWolfId) + JB({2, 5})), 3},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        Send(c.code, c.payload);
        const Human& h = f.S2(c.slot);
        EXPECT_EQ(h.Present, 0) << c.name;
        // Present alone would not reveal a half-written record. Id and name must be untouched too,
        // so a join has to be refused before its first write to the slot.
        EXPECT_EQ(h.FighterId, 0) << c.name;
        EXPECT_TRUE(h.Name.empty()) << c.name;
        EXPECT_TRUE(Sent().empty()) << c.name;
    }
}

// The owner's camp is copied unchanged, even 3. Only the search for a start cell treats it as camp
// 2, since no start cell in the grid belongs to camp 3.
TEST_F(JoinMessages, FollowerTakesItsOwnersCampAndCampsAbove2StartAsCamp2) {
    struct Case {
        int32_t owner;
        uint8_t ownerCamp;
        int wantRow, wantColumn;
        bool reports;
    };
    const Case cases[] = {
        {kMateId, 3, 3, 1, false},  // camp 3: the start cells of camp 2
        {kMateId, 1, 2, 3, false},
        {kOwnId, 2, 3, 1, true},  // the local fighter's follower reports its place
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        const int32_t ownerSlot = c.owner == kOwnId ? 0 : 1;
        f.S1(ownerSlot).Camp = c.ownerCamp;
        // A marker that no slot number can equal: it shows that a mate's follower leaves the local
        // fighter's link alone.
        f.S1(0).FollowerIndex = -7;
        Send(234, FollowerJoin(kWolfId, c.owner, 4, 250));
        const Human& h = f.S2(3);
        EXPECT_EQ(h.Present, 1);
        EXPECT_EQ(h.Camp, c.ownerCamp);
        EXPECT_EQ(h.LinkedIndex, ownerSlot);
        EXPECT_EQ(h.CellY, c.wantRow) << int(c.ownerCamp);
        EXPECT_EQ(h.CellX, c.wantColumn) << int(c.ownerCamp);
        EXPECT_EQ(h.Life, 250);
        // Maximum life follows from the level, 4 * 50 + 100 = 300, and not from the record, which
        // says 350.
        EXPECT_EQ(h.MaxLife, 4 * 50 + 100);
        EXPECT_EQ(h.FollowerLevel, 4);
        EXPECT_EQ(h.AiKind, 6);
        EXPECT_EQ(h.Speed, 2);
        EXPECT_EQ(h.MoveRange, 5);
        // The owner is not in view: the NPC record's name.
        EXPECT_EQ(h.Name, ByteString("Wolf"));
        EXPECT_EQ(f.S1(0).FollowerIndex, ownerSlot == 0 ? 3 : -7);
        const std::vector<std::string> sent = Sent();
        if (c.reports) {
            ASSERT_EQ(sent.size(), 1u);
            // A follower's message has no facing, so the report must repeat whatever facing the
            // join gave the fighter.
            EXPECT_EQ(sent[0], Placed227(kWolfId, c.wantRow, c.wantColumn, h.Facing));
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(JoinMessages, NpcJoinRulesByKindAndFightKind) {
    Npc(20, 58130, "Guard", 300, 350);
    Npc(21, 58088, "Soldier", 300, 350);
    Npc(22, 60236, "Beast", 300, 350);
    Npc(23, 22080, "Bandit", 300, 350);
    Npc(24, 58128, "Chief", 300, 350);
    struct Case {
        uint8_t kind;
        int32_t charId;
        int facing;
        int32_t life, maxLife;
        int facingAfter, moveRange, attackRange, mirrors;
    };
    // The message always brings life 42 and move range 3, and each record 300 of 350, so any other
    // number comes from a rule. Kind 58130 has life 70000 and ranges 6 and 7 in a fight of kind
    // 13, but the record's life and the message's range in kind 4. Facing 255 stands for the local
    // fighter's, here 3, and sets the mirror mark; facing 2 stays 2.
    const Case cases[] = {
        {13, 58130, 1, 70000, 70000, 1, 6, 7, 0},
        {13, 58128, 1, 90000, 90000, 1, 6, 7, 0},
        {4, 58130, 1, 300, 350, 1, 3, 0, 0},
        {13, 58088, 1, 15000, 15000, 1, 5, 5, 0},
        {4, 60236, 255, 42, 350, 3, 3, 0, 1},  // the life of the message; the local fighter's facing
        {4, 60236, 2, 42, 350, 2, 3, 0, 0},
        {7, 22080, 1, 300, 350, 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid(c.kind);
        // A kind stays below 100,000, so adding it never changes the slot: 100400000 + 58130 is
        // slot 4.
        Send(233, NpcJoin(100400000 + c.charId, 2, 5, 7, c.facing, 0, 42));
        const Human& h = f.S2(4);
        EXPECT_EQ(h.Life, c.life) << int(c.kind) << " " << c.charId;
        EXPECT_EQ(h.MaxLife, c.maxLife) << int(c.kind) << " " << c.charId;
        EXPECT_EQ(h.Facing, c.facingAfter) << int(c.kind) << " " << c.charId;
        EXPECT_EQ(h.MoveRange, c.moveRange) << int(c.kind) << " " << c.charId;
        EXPECT_EQ(h.AttackRange, c.attackRange) << int(c.kind) << " " << c.charId;
        EXPECT_EQ(h.MirrorsLocalFacing, c.mirrors) << int(c.kind) << " " << c.charId;
    }
}

TEST_F(JoinMessages, NpcJoinNamesTheLastFallenAndAnnouncesTheSnakeKing) {
    Npc(30, 40243, "Snake", 300, 350);
    TJq_Fight& f = Grid();
    // The kind of the last fallen equals the kind that joins, so the remembered name wins over the
    // record's "Wolf".
    f.LastFallen.CharId = 777;
    f.LastFallen.Name = "Old wolf";
    Send(233, NpcJoin(kWolfId, 2, 5, 7, 0));
    EXPECT_EQ(f.S2(3).Name, ByteString("Old wolf"));
    Send(233, NpcJoin(100440243, 2, 5, 8, 0));
    // Exactly one note after two joins: the wolf's join wrote none.
    ASSERT_EQ(notes_.notes.size(), 1u);
    EXPECT_EQ(notes_.notes[0], ByteString("「万毒蛇王现身！」"));
}

TEST_F(JoinMessages, FighterPlacedMovesFootprintsAndAlwaysRaisesTheFlags) {
    TJq_Fight& f = Grid();
    AllPassable(f);
    Human& mate = f.S1(1);
    mate.Hidden = 1;
    AddFighterFootprint(f, 1, mate.CellY, mate.CellX, 1, 0);
    f.ViewX = 3;
    // Row 9, column 2, facing 6. The mate stood at row 5, column 6, where Ready() put it, and the
    // footprint has to move from there.
    Send(227, ByteString(JI(kMateId) + JB({9, 2, 6})));
    EXPECT_EQ(f.Occupancy(6, 5, 1), 0);
    EXPECT_NE(f.Occupancy(2, 9, 1), 0);
    EXPECT_EQ(mate.Hidden, 0);
    EXPECT_EQ(mate.CellY, 9);
    EXPECT_EQ(mate.CellX, 2);
    EXPECT_EQ(mate.Facing, 6);
    // Column 2 lies at 20 on screen, so the result is -64; row 9 lies at 180 and gives 89 on the
    // next line.
    EXPECT_EQ(mate.PixelX, 20 - 81 - 3);
    EXPECT_EQ(mate.DestY, 180 - 91);

    // A fallen fighter moves without a footprint; a side-2 fighter is marked present.
    Human& wolf = f.S2(3);
    wolf.Present = 1, wolf.FighterId = kWolfId, wolf.Camp = 2, wolf.Fallen = 1;
    Send(227, ByteString(JI(kWolfId) + JB({7, 7, 1})));
    EXPECT_EQ(wolf.CellY, 7);
    EXPECT_EQ(f.Occupancy(7, 7, 2), 0);

    // Not found: only the flags, even with the cell bytes missing.
    f.FightersChanged = f.ResultCheckDue = f.LocalMoved = 0;
    Send(227, ByteString(JI(999)));
    EXPECT_EQ(f.FightersChanged, 1);
    EXPECT_EQ(f.ResultCheckDue, 1);
    EXPECT_EQ(f.LocalMoved, 1);
}

TEST_F(JoinMessages, OwnFighterPlacedInKind20MovesTheView) {
    // Both ids are placed on the same cell, so the view can differ only because of who was placed.
    for (const int32_t id : {kOwnId, kMateId}) {
        TJq_Fight& f = Grid(20);
        Send(227, ByteString(JI(id) + JB({2, 2, 0})));
        EXPECT_EQ(f.ViewX, id == kOwnId ? -1400 : 0) << id;
        EXPECT_EQ(f.ViewTargetX, id == kOwnId ? 3508 : 0) << id;
        EXPECT_EQ(f.ViewTargetY, id == kOwnId ? 92 : 0) << id;
    }
}

TEST_F(JoinMessages, AFighterThatLeavesTakesItsFormationsWithIt) {
    TJq_Fight& f = Grid();
    Human& mate = f.S1(1);
    mate.FormationValue = 101901;
    mate.FormationGroup = 101901;
    // The same move that action 2 of message 226 sets in ArrayArtProgress.
    mate.FormationMove = 412801;
    MarkArrayArtCells(f, 1, 2);
    int32_t counted = 0;
    // Only entries with Spare set name a cell that was counted; the rest of the list is skipped.
    // The count is kept per camp, and index 1 is the mate's.
    for (const FootCell& c : mate.FormationCells) counted += c.Spare ? f.Cell(c.Column, c.Row).FormationCount[1] : 0;
    // Without this the zero checks at the end would also pass if no cell had ever been marked.
    ASSERT_GT(counted, 0);
    // A copy, taken before the message: the fighter's own list may no longer name the cells once
    // it has left.
    const auto cells = mate.FormationCells;
    Send(230, ByteString(JI(kMateId)));
    EXPECT_EQ(mate.Present, 0);
    EXPECT_EQ(mate.FormationValue, 0);
    EXPECT_EQ(mate.FormationGroup, 0);
    EXPECT_EQ(mate.FormationMove, 0);
    for (const FootCell& c : cells) {
        if (c.Spare) {
            EXPECT_EQ(f.Cell(c.Column, c.Row).FormationCount[1], 0);
        }
    }
}

TEST_F(JoinMessages, AFallingFighterAsksTheRulesToClearItsFormations) {
    TJq_Fight& f = Grid();
    f.S1(1).Life = 0;
    f.S1(1).FormationValue = 101901;
    MarkFighterFallen(f, 1, 1);
    // The whole list is compared, so the order counts: first the camp's formation, then the
    // fighter's own, once each and both for slot 1.
    EXPECT_EQ(links_.calls, (std::vector<std::string>{"camp 1", "array 1"}));
}

// ---- escape, countdown, NPC host, echo ----------------------------------------------------

TEST_F(JoinMessages, EscapeResults) {
    struct Case {
        const char* name;
        int byte;
        uint8_t escapedBefore, exitCell;
        bool special;
        uint8_t wantEscaped;
        uint16_t wantResult;
        const char* note;  // nullptr: none
        uint16_t lightSkill = 0;  // the prepared light-skill art (battle value 38)
    };
    // Result 11 is already pending in each case. An escape replaces it with 6, while a failure
    // keeps it and only writes a note. On a plain cell the note depends on the equipped art: 1305
    // counts as a light skill, 19 does not. Byte 2 is handled like 0, so it does not count as an
    // escape.
    const Case cases[] = {
        {"escaped over a result", 1, 0, 0, false, 1, 6, nullptr},
        {"failed on a plain cell", 0, 1, 0, false, 0, 11, "此处非逃离点"},
        {"failed on a plain cell with a light skill", 0, 0, 0, false, 0, 11, "使用轻功逃离失败", 1305},
        {"failed on a plain cell with art 19", 0, 0, 0, false, 0, 11, "此处非逃离点", 19},
        {"failed on an exit cell", 0, 0, 1, false, 0, 11, "逃离失败"},
        {"failed on a special cell", 0, 0, 0, true, 0, 11, "逃离失败"},
        {"byte 2 after a failure", 2, 0, 0, false, 0, 11, "此处非逃离点"},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        BuildFighterDisplayList(f);
        f.Escaped = c.escapedBefore;
        role_.EquippedArts[7] = c.lightSkill;
        f.Result = 11;
        // Row 4, column 6 is the cell of the local fighter, the one the answer is judged by.
        f.Flags(6, 4).ExitCell = c.exitCell;
        links_.specialCell = c.special;
        // The links and the notes outlive the fight of one case, so both are emptied before the
        // message; otherwise the exact comparisons below would see earlier entries.
        links_.calls.clear();
        notes_.notes.clear();
        Send(249, ByteString(JB({c.byte})));
        EXPECT_EQ(f.Escaped, c.wantEscaped) << c.name;
        // Evaluating a result adds 1000 to it. The escape's 1006 is reduced to 6 here, while the
        // pending 11 stays 11.
        EXPECT_EQ(f.Result % 1000, c.wantResult) << c.name;
        if (c.note) {
            ASSERT_EQ(notes_.notes.size(), 1u) << c.name;
            EXPECT_EQ(notes_.notes[0], ByteString(c.note)) << c.name;
        } else {
            // Evaluated at once: an escape is reported without waiting.
            EXPECT_TRUE(notes_.notes.empty()) << c.name;
            EXPECT_EQ(f.Result, 1006) << c.name;
            EXPECT_EQ(SentCodes(), (std::vector<uint8_t>{230})) << c.name;
        }
        // On a failure away from an exit cell the rules are asked exactly once, about row 4 and
        // column 6, with list 28 and mode 2. The other cases are not held to any call.
        if (c.wantEscaped == 0 && !c.exitCell) {
            EXPECT_EQ(links_.calls, (std::vector<std::string>{"special 4 6 28 2"})) << c.name;
        }
        Sent();
    }
}

// The attack of a local fighter held in condition 7 or 8 follows either answer: after a
// failure it is all that is sent, after an escape it follows the result report.
TEST_F(JoinMessages, AnEscapeAnswerWhileWaitingToAttackSendsTheAttack) {
    for (const int answer : {0, 1})
        for (const uint8_t condition : {7, 8, 2}) {
            TJq_Fight& f = Grid();
            BuildFighterDisplayList(f);
            f.S1(0).Condition = condition;
            Send(249, ByteString(JB({answer})));
            const std::vector<std::string> sent = Sent();
            // Also the index of the attack in the list: 0 after a failure, 1 behind the escape's
            // report. Condition 2 is the counter-check, where no attack may follow.
            const size_t reports = answer == 1 ? 1 : 0;
            if (answer == 1) {
                ASSERT_FALSE(sent.empty()) << int(condition);
                EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 230) << "the escape's result goes first";
            }
            if (condition == 2) {
                EXPECT_EQ(sent.size(), reports) << answer;
            } else {
                ASSERT_EQ(sent.size(), reports + 1) << answer << " " << int(condition);
                const std::string& attack = sent[reports];
                // One byte of command, four of id, one of condition, four of sequence number and
                // one check byte.
                ASSERT_EQ(attack.size(), 11u);
                // The sender's sequence number, as it stands.
                const int64_t seq = static_cast<uint8_t>(attack[6]) | static_cast<uint8_t>(attack[7]) << 8;
                // Only the two low bytes of the sequence number were read, so the comparison also
                // requires its upper two bytes to be zero. The check byte covers number plus
                // condition, not the id.
                EXPECT_EQ(attack, JB({222}) + JI(kOwnId) + JB({condition}) + JI(seq) + JCheck("BattleAttack", seq + condition));
            }
        }
}

TEST_F(JoinMessages, EndCountdownKeepsItsStartAndSparesAPendingResult) {
    SetTickNow(50000);
    TJq_Fight& f = Grid();
    // An old start that differs from the tick, so that the first message visibly replaces it.
    f.ResultTimer.StartTime = 5;
    Send(244, ByteString(JB({1})));
    EXPECT_EQ(f.CountdownRunning, 1);
    EXPECT_EQ(f.CountdownKind, 1);
    EXPECT_EQ(f.ResultTimer.StartTime, 50000u);
    EXPECT_EQ(f.DisplayListDirty, 0);
    SetTickNow(60000);
    Send(244, ByteString(JB({3})));
    EXPECT_EQ(f.CountdownKind, 3);
    // A countdown that already runs takes the new kind but keeps its start. Restarting it would
    // show 60000 here.
    EXPECT_EQ(f.ResultTimer.StartTime, 50000u);

    TJq_Fight& g = Grid();
    // With a result pending, the timer already measures that result. The countdown is switched on,
    // but the start stays at 5.
    g.Result = 11;
    g.ResultTimer.StartTime = 5;
    Send(244, ByteString(JB({2})));
    EXPECT_EQ(g.CountdownRunning, 1);
    EXPECT_EQ(g.ResultTimer.StartTime, 5u);
    // The fixed tick is not part of the fight, so it has to be released here or it would carry
    // over into later tests.
    ClearTickNow();
}

TEST_F(JoinMessages, NpcHostSwitchClearsTheSide2TargetsAndInSiegesTheStructures) {
    struct Case {
        uint8_t kind;
        int byte;
        uint8_t host;
        uint8_t structureState;
    };
    // Only byte 1 makes this client the host; byte 7 counts as 0. Structures are reset in fight
    // kind 5 and keep state 4 in kind 1.
    for (const Case& c : {Case{1, 0, 0, 4}, Case{1, 1, 1, 4}, Case{5, 1, 1, 0}, Case{1, 7, 0, 4}}) {
        TJq_Fight& f = Grid(c.kind);
        // Starts at the opposite value, so each case has to change it.
        f.NpcHost = 1 - c.host;
        f.StructureCount = 2;
        f.Structure(1).ActionState = 4;
        Human& present = f.S2(2);
        present.Present = 1, present.TargetIndex = 5, present.BehaviourMode = 3, present.ActionState = 2, present.ArtPhase = 2;
        // Present stays 0 in this slot, and the switch must pass over it: its target is still 5
        // afterwards.
        Human& absent = f.S2(4);
        absent.TargetIndex = 5;
        Send(235, ByteString(JB({c.byte})));
        EXPECT_EQ(f.NpcHost, c.host) << c.byte;
        EXPECT_EQ(present.TargetIndex, -1);
        EXPECT_EQ(present.BehaviourMode, 0);
        EXPECT_EQ(present.ActionState, 0);
        EXPECT_EQ(present.ArtPhase, 0);
        EXPECT_EQ(absent.TargetIndex, 5);
        EXPECT_EQ(f.Structure(1).ActionState, c.structureState) << int(c.kind);
    }
}

TEST_F(JoinMessages, EchoIsAnsweredAtOnce) {
    TJq_Fight& f = Grid();
    f.MaxSteps = 17;
    Send(237, ByteString());
    // The answer is the command and the step limit as one byte, with no id and no check byte.
    EXPECT_EQ(Sent(), (std::vector<std::string>{JB({237, 17})}));
}

TEST_F(JoinMessages, EmptyPayloadsChangeNothing) {
    TJq_Fight& f = Grid();
    // Chosen so that a missing byte read as 0 would show: the host would drop to 0 and the target
    // to -1.
    f.NpcHost = 1;
    f.S2(2).Present = 1;
    f.S2(2).TargetIndex = 5;
    for (const uint8_t code : {235, 244, 249}) Send(code, ByteString());
    EXPECT_EQ(f.NpcHost, 1);
    EXPECT_EQ(f.S2(2).TargetIndex, 5);
    EXPECT_EQ(f.CountdownRunning, 0);
    EXPECT_TRUE(notes_.notes.empty());
}

// ---- formations ---------------------------------------------------------------------------

ByteString Progress(int32_t id, int action, int step, int place) { return ByteString(JI(id) + JB({action, step, place})); }

TEST_F(JoinMessages, ArrayArtProgress) {
    TJq_Fight& f = Grid();
    Human& own = f.S1(0);
    auto counts = [&f, &own]() {
        int32_t n = 0;
        for (const FootCell& c : own.FormationCells) n += c.Spare ? f.Cell(c.Column, c.Row).FormationCount[1] : 0;
        return n;
    };
    Send(226, Progress(kOwnId, 2, 3, 4));
    // The move grows by 100 for each action: action 1 gives 412701, as the next test shows, and
    // action 2 gives 412801.
    EXPECT_EQ(own.FormationMove, 412801);
    EXPECT_EQ(own.FormationStep, 3);
    EXPECT_EQ(own.FormationPlace, 4);
    EXPECT_EQ(own.FormationDone, 0);
    const int32_t first = counts();
    EXPECT_GT(first, 0);
    // Again, now established: the move stays, nothing is counted twice.
    Send(226, Progress(kOwnId, 3, 9, 1));
    EXPECT_EQ(own.FormationMove, 412801);
    EXPECT_EQ(counts(), first);
    // In these tests the mark goes with step 9. Steps 3 and 0 leave it at 0, and the mate's cancel
    // with step 9 in the next test sets it.
    EXPECT_EQ(own.FormationDone, 1);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{ByteString("阵型成立")}));
    // Cancelled: the kind is remembered, the cells are taken back.
    const auto cells = own.FormationCells;
    Send(226, Progress(kOwnId, 0, 0, 0));
    // The kind belongs to the move that was in force, 412801, and not to action 3, which came
    // later and did not change the move.
    EXPECT_EQ(own.LastFormationKind, 2);
    EXPECT_EQ(own.FormationMove, 0);
    EXPECT_EQ(own.FormationDone, 0);
    for (const FootCell& c : cells) {
        if (c.Spare) {
            EXPECT_EQ(f.Cell(c.Column, c.Row).FormationCount[1], 0);
        }
    }
    EXPECT_EQ(notes_.notes.back(), ByteString("取消布阵"));
    // A cancel without an array art clears the rest and keeps the kind remembered before.
    own.FormationStep = 5;
    Send(226, Progress(kOwnId, 0, 0, 0));
    EXPECT_EQ(own.LastFormationKind, 2);
    EXPECT_EQ(own.FormationStep, 0);
}

TEST_F(JoinMessages, ArrayArtProgressOfOtherFighters) {
    TJq_Fight& f = Grid();
    Human& mate = f.S1(1);
    mate.FormationMove = 412901;
    mate.FormationStep = 4;
    // Two entries: the mate's cancel (no note), then a fighter of another camp (not found).
    Human& other = f.S1(2);
    other.FighterId = 6001, other.Camp = 2;
    // Entries of 7 bytes follow one another in a single message, and each is looked up by its own
    // id.
    Send(226, ByteString(Progress(kMateId, 0, 9, 2) + Progress(6001, 1, 9, 1)));
    EXPECT_TRUE(notes_.notes.empty());
    // The remembered kind belongs to the local fighter's own cancel; a mate's does not touch it.
    EXPECT_EQ(f.S1(0).LastFormationKind, 0);
    EXPECT_EQ(mate.FormationMove, 0);
    EXPECT_EQ(mate.FormationDone, 1);
    // A cancel still stores the step it carries, so clearing the move must not end the handling of
    // the entry.
    EXPECT_EQ(mate.FormationStep, 9);
    EXPECT_EQ(other.FormationMove, 0);
    EXPECT_EQ(other.FormationDone, 0);
    // An entry cut short after its action: the action holds, the message ends there.
    Send(226, ByteString(JI(kMateId) + JB({1})));
    // The action is applied as soon as it is read, before step and place, so the step is still 9
    // from the message before.
    EXPECT_EQ(mate.FormationMove, 412701);
    EXPECT_EQ(mate.FormationStep, 9);
}

TEST_F(JoinMessages, FormationValues) {
    struct Case {
        const char* name;
        int32_t id, value;
        const char* note;   // nullptr: none
        int32_t valueAfter;
        bool reports;
    };
    // Grid() opens only its start cells and AllPassable is not called, so the own 101901 finds no
    // room, falls back to 0 and is reported. The mate's same value is kept without that test, and
    // 999901 needs no cells at all.
    const Case cases[] = {
        {"own, no room", kOwnId, 101901, "空间不足,布阵失败", 0, true},
        {"own, needs no cells", kOwnId, 999901, "布阵成功", 999901, false},
        {"mate", kMateId, 101901, nullptr, 101901, false},
        {"own, none", kOwnId, 0, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        notes_.notes.clear();
        f.LocalMoved = 0;
        // A group left from before, to show that value 0 clears it.
        f.S1(0).FormationGroup = 55;
        Send(236, ByteString(JI(c.id) + JI(c.value)));
        const Human& h = c.id == kOwnId ? f.S1(0) : f.S1(1);
        EXPECT_EQ(h.FormationValue, c.valueAfter) << c.name;
        if (c.note)
            EXPECT_EQ(notes_.notes, (std::vector<ByteString>{ByteString(c.note)})) << c.name;
        else
            EXPECT_TRUE(notes_.notes.empty()) << c.name;
        // Raised in every case, also for a mate and for a formation that failed.
        EXPECT_EQ(f.LocalMoved, 1) << c.name;
        const std::vector<std::string> sent = Sent();
        const std::string report = JB({236}) + JI(0) + JCheck("BattleFormationState", 0);
        // Matching reports are counted rather than the whole queue, so other messages sent along
        // with them do not matter.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), report), c.reports ? 1 : 0) << c.name;
        // A value of 0 clears the camp's formation.
        if (c.value == 0) {
            EXPECT_EQ(f.S1(0).FormationGroup, 0) << c.name;
        }
    }
}

}  // namespace
}  // namespace qc::test
