// Formations and array arts. The expected cells are computed here from the formation
// patterns written out again below and turned forward (pattern cell to grid offset),
// the reverse of the direction the rule reads them; messages are compared byte for byte
// with layouts built by hand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_grid_links.h"
#include "base/errors.h"
#include "battle/battle_fixture.h"
#include "battle/formation/formations.h"
#include "battle/marks/cell_marks.h"
#include "battle/marks/grid_links.h"
#include "battle/move/fight_sender.h"
#include "engine/util/keys.h"
#include "net/wire.h"
#include "support/sent_capture.h"

namespace qc::test {
namespace {

using FmCell = std::pair<int32_t, int32_t>;
using FmCells = std::set<FmCell>;

// One formation written by hand. The id is the art number times 100 plus 1 (art 1019 gives
// 101901), size is the count of '1' characters in rows, and row 2, column 2 is the cell the
// fighter stands on.
struct FmPattern {
    int32_t id, size;
    const char* rows[5];
};
// Each pattern sets its centre cell, so the fighter's own cell belongs to the formation in facings
// 0 to 7. Later checks rely on this when they look only at (10, 10). Each row also reads the same
// in both directions.
const FmPattern kFmPatterns[] = {
    {101901, 3, {"00000", "01010", "00100", "00000", "00000"}},
    {111301, 7, {"00000", "00000", "10101", "01010", "10001"}},
    {230601, 7, {"00100", "10001", "00100", "10001", "00100"}},
    {261501, 7, {"00000", "01010", "10101", "01010", "00000"}},
    {190701, 5, {"00000", "00000", "00100", "01010", "10001"}},
    {121201, 4, {"00000", "00000", "00100", "01010", "00100"}},
    {361101, 3, {"00000", "00000", "00100", "01010", "00000"}},
    {212301, 3, {"00000", "00000", "00100", "01010", "00000"}},
    {223301, 5, {"00000", "01010", "00100", "01010", "00000"}},
};

// The cells of a pattern laid out around (cx, cy) with a facing: pattern cell (row,
// column) moves to the grid offset of the facing's turn.
FmCells FmExpected(const FmPattern& p, int32_t facing, int32_t cx, int32_t cy) {
    FmCells out;
    // Facings above 7 have no pattern. Without this return, 8 and 9 would give 4 in the division
    // below and fall into the default branch, as if they were facing 6.
    if (facing > 7) return out;
    for (int32_t row = 0; row < 5; ++row)
        for (int32_t col = 0; col < 5; ++col) {
            if (p.rows[row][col] != '1') continue;
            int32_t dx = 0, dy = 0;
            // Two neighbouring facings share one turn, so 0 and 1 lay out the same cells, as do 6
            // and 7.
            switch (facing / 2) {
                // With no turn, row 1, column 1 gives dx -1 and dy -1, so a fighter at (10, 10)
                // gets the cell (9, 9).
                case 0: dx = col - 2, dy = row - 2; break;
                case 1: dx = 2 - row, dy = col - 2; break;
                case 2: dx = 2 - col, dy = 2 - row; break;
                // Rows become x and columns become y here. The sign of the column term does not
                // alter the resulting set because the table's rows are symmetric; a pattern with
                // an uneven row would make it matter.
                default: dx = row - 2, dy = col - 2; break;
            }
            out.insert({cx + dx, cy + dy});
        }
    return out;
}

// Appends byte by byte instead of going through a C string, so zero bytes inside a message are
// kept and count towards its length.
std::string FmB(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
// Four bytes, lowest first: 5001 is 0x1389 and becomes 89 13 00 00. Only the low 32 bits of the
// value are used.
std::string FmI(int64_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
// The check byte that ends a message or follows its command. The key sum is first brought into 0
// to 65535, also for negative sums (-1 becomes 65535, 101901 becomes 36365), then the offset
// stored under the message's name is added and the session's divisor picks an index. Indexes 0 to
// 11 select a session byte; any other index gives 0.
std::string FmCk(const std::string& name, int64_t keySum) {
    const int64_t r = ((keySum % 65536 + 65536) % 65536 + Keys().Int("check_offset_" + name)) % Session().checkDivisor;
    return FmB({r >= 0 && r <= 11 ? SessionCheckByte(static_cast<int>(r)) : 0});
}

// Replaces the grid links with lambdas over the fixture's own members, so a test steers categories
// and arts by assigning categories_ and ownArts_, and reads the effects from the two counters and
// Sent(). The lambdas look at the members when they are called, so a change made in the middle of
// a test takes effect at once.
class Formations : public BattleFixture {
protected:
    Formations() {
        ApplyConnectionSeed(std::string("\x37\x52\x11\x09", 4));
        sent_.net.roleValue = 0x1122334455667788ull;
        gridLinks_.isVisibleCharacter = [](int32_t) { return true; };
        // The count test comes first because operator[] would insert a missing id. An unknown
        // fighter has category 0, which is itself a valid category belonging to slot 11.
        gridLinks_.categoryOfCharacter = [this](int32_t id) { return categories_.count(id) ? categories_[id] : 0; };
        gridLinks_.ownCategory = [this] { return categories_.count(kOwnId) ? categories_[kOwnId] : 0; };
        gridLinks_.ownFormationArts = [this] { return ownArts_; };
        gridLinks_.isLocalFighterReady = [] { return true; };
        gridLinks_.cancelFightCommand = [this] { ++cancels_; };
        gridLinks_.endOwnTurn = [this] { ++endTurns_; };
        // A level that depends on the art number, so a test can tell which art was asked for: art
        // 2306 gives 75 and art 1019 gives 49.
        gridLinks_.ownArtLevel = [](int32_t art) { return static_cast<uint16_t>(art % 97); };
        // Takes a row, not a column; the space check has a case with the own fighter in column 15
        // that would fail if the two were exchanged.
        gridLinks_.isInSafeZone = [](int32_t row) { return row >= 15; };
    }
    // Hands out the messages and empties the capture, so each call returns only what was sent
    // since the one before. Calls that ignore the result exist to throw earlier messages away.
    std::vector<std::string> Sent() { return sent_.DrainPriorityFirst(); }
    // A 21 x 21 open grid, every cell in reach; the own fighter at (10, 10) of team 1.
    TJq_Fight& Grid() {
        TJq_Fight& f = Enter(4, 7);
        f.GridSize = 20;
        for (int x = 0; x <= 20; ++x)
            for (int y = 0; y <= 20; ++y) {
                f.Flags(x, y).Passable = 1;
                f.Cell(x, y).StepDistance = 1;
            }
        Human& own = f.S1(0);
        // Slot 0 of side 1 is the own fighter throughout these tests, which is why slot index 0 is
        // passed to the functions under test.
        own.Present = 1, own.FighterId = own.CharId = kOwnId, own.Camp = 1, own.CellX = 10, own.CellY = 10;
        own.Arrived = 1;
        f.Side1Count = 1;
        // Drops whatever entering the fight and the setup sent, so a test's first Sent() holds
        // only its own messages.
        Sent();
        return f;
    }
    // Fills a slot and raises the side's count to cover it, never lowering it. Fields not named
    // here keep their values, so the caller sets group, arts and marks through the returned
    // reference.
    Human& Member(TJq_Fight& f, int32_t slot, int32_t id, int32_t x, int32_t y, uint8_t camp = 1) {
        Human& h = f.S1(slot);
        h.Present = 1, h.FighterId = id, h.Camp = camp, h.CellX = static_cast<uint8_t>(x), h.CellY = static_cast<uint8_t>(y);
        if (f.Side1Count <= slot) f.Side1Count = static_cast<uint8_t>(slot + 1);
        return h;
    }
    // Collects marked cells of all teams within the 21 x 21 ground; team and art have to be
    // checked separately.
    FmCells Taken(TJq_Fight& f) {
        FmCells out;
        for (int x = 0; x <= 20; ++x)
            for (int y = 0; y <= 20; ++y)
                if (f.Cell(x, y).PulseMark) out.insert({x, y});
        return out;
    }

public:
    // These three are public because the case lambdas of the membership test reach them through a
    // plain Formations reference, which protected access would not allow.
    std::map<int32_t, int32_t> categories_;
    OwnFormationArts ownArts_;
    FakeGridLinks gridLinks_;

protected:
    // Must stay below gridLinks_: members are built in order and destroyed in reverse, so the
    // links it refers to exist for its whole life.
    ScopedGridLinks links_{gridLinks_};
    SentCapture sent_;
    int cancels_ = 0, endTurns_ = 0;
};

TEST_F(Formations, TableColumnsAndPatternsAgreeWithTheWrittenTable) {
    for (const FmPattern& p : kFmPatterns) {
        int32_t ones = 0;
        for (int r = 0; r < 5; ++r) {
            const auto row = FormationPatternRow(p.id, r);
            for (int c = 0; c < 5; ++c) {
                EXPECT_EQ(row[static_cast<size_t>(c)], p.rows[r][c] == '1' ? 1 : 0) << p.id << " " << r << "," << c;
                ones += row[static_cast<size_t>(c)];
            }
        }
        // Ties the two columns of the table together: the stored size, which decides when a
        // formation is complete, has to equal the number of set cells.
        EXPECT_EQ(ones, p.size) << p.id;
        EXPECT_EQ(FormationSize(p.id), p.size);
        EXPECT_EQ(FormationSchool(p.id), p.id / 10000) << p.id;
    }
    struct Codes { int32_t id, a, b; };
    // Ids without a table entry get code 10 in both columns, the same code a freed cell carries.
    for (Codes c : {Codes{101901, 3, 3}, {111301, 2, 11}, {230601, 2, 11}, {261501, 4, 11}, {190701, 2, 2},
                    {121201, 2, 11}, {361101, 11, 11}, {212301, 2, 2}, {223301, 11, 11}, {0, 10, 10}, {999999, 10, 10}}) {
        EXPECT_EQ(FormationSlotCodeA(c.id), c.a) << c.id;
        EXPECT_EQ(FormationSlotCodeB(c.id), c.b) << c.id;
    }
    // 101902 divided by 10000 is 10 as well, yet its school is 0: an id one off a real formation
    // must not pass as belonging to the school.
    EXPECT_EQ(FormationSize(101902), 0);
    EXPECT_EQ(FormationSchool(101902), 0);
    struct Cat { int32_t code, a, b; };
    // The codes lead to art slots in two steps. Code 3 gives category 15 and then slot 3, code 2
    // gives 12 and then slot 2. Code 11 is the one here whose two categories differ, 0 and 18, and
    // both end in slot 11. Other codes give 20, which falls to slot 0.
    for (Cat c : {Cat{2, 12, 12}, {3, 15, 15}, {4, 13, 13}, {11, 0, 18}, {10, 20, 20}, {0, 20, 20}, {255, 20, 20}}) {
        EXPECT_EQ(SlotCategoryA(c.code), c.a);
        EXPECT_EQ(SlotCategoryB(c.code), c.b);
    }
    struct Slot { int32_t cat, slot; };
    for (Slot s : {Slot{0, 11}, {18, 11}, {12, 2}, {13, 4}, {15, 3}, {11, 0}, {14, 0}, {20, 0}, {-1, 0}})
        EXPECT_EQ(CategorySlot(s.cat), s.slot) << s.cat;
}

TEST_F(Formations, EveryFormationAndFacingLaysOutItsTurnedPattern) {
    for (const FmPattern& p : kFmPatterns)
        for (int facing = 0; facing <= 9; ++facing) {
            TJq_Fight& f = Grid();
            f.S1(0).FormationValue = p.id;
            f.S1(0).Facing = static_cast<uint8_t>(facing);
            // The last argument is the fighter's slot on side 1. The formation id, facing and
            // centre are read from that record, so they have to be set before the call.
            MarkRangeCells(f, 4, 0);
            const FmCells want = FmExpected(p, facing, 10, 10);
            EXPECT_EQ(Taken(f), want) << p.id << " facing " << facing;
            // Facings 8 and 9 lay nothing and must leave the laid flag at 0, without reporting
            // missing space.
            EXPECT_EQ(f.FormationLaid, want.empty() ? 0 : 1);
            EXPECT_EQ(f.FormationNoSpace, 0);
            for (const FmCell& c : want) {
                const GridCell& g = f.Cell(c.first, c.second);
                EXPECT_EQ(g.CellArt, p.id);
                EXPECT_EQ(g.CellFormationTeam, 1);
                EXPECT_EQ(g.CellFormationSize, p.size);
                EXPECT_EQ(g.CellFormationSchool, p.id / 10000);
                EXPECT_EQ(g.CellSlotCodeA, FormationSlotCodeA(p.id));
            }
            // Leaves the fight so that the next pass enters a new one and the cells marked here do
            // not block the next pattern.
            jq_.LeaveFightMode();
        }
}

TEST_F(Formations, TheWorkedExamplesOfTheTurnedPatterns) {
    TJq_Fight& f = Grid();
    f.S1(0).FormationValue = 101901;
    MarkRangeCells(f, 4, 0);
    EXPECT_EQ(Taken(f), (FmCells{{9, 9}, {11, 9}, {10, 10}}));
    // The old cells have to be released before the fighter is turned, since a cell that is already
    // marked counts as blocked. Value 0 has no pattern, so the whole square around the fighter is
    // open to freeing.
    f.S1(0).FormationValue = 0;
    MarkRangeCells(f, 4, 0);  // frees the team's cells
    EXPECT_TRUE(Taken(f).empty());
    EXPECT_EQ(f.Cell(9, 9).CellSlotCodeA, 10);
    EXPECT_EQ(f.Cell(9, 9).CellSlotCodeB, 10);
    f.S1(0).FormationValue = 101901;
    f.S1(0).Facing = 4;
    MarkRangeCells(f, 4, 0);
    EXPECT_EQ(Taken(f), (FmCells{{10, 10}, {9, 11}, {11, 11}}));
    // 230601 facing 2: rows 01010 / 00000 / 10101 / 00000 / 01010 of the square.
    f.S1(0).FormationValue = 0;
    MarkRangeCells(f, 4, 0);
    f.S1(0).FormationValue = 230601;
    // Facing 2 turns row 0, column 2 into dx 2 and dy 0, the cell (12, 10), and row 1, column 0
    // into dx 1 and dy -2, the cell (11, 8).
    f.S1(0).Facing = 2;
    MarkRangeCells(f, 4, 0);
    EXPECT_EQ(Taken(f), (FmCells{{9, 8}, {11, 8}, {8, 10}, {10, 10}, {12, 10}, {9, 12}, {11, 12}}));
}

TEST_F(Formations, BlockedAndTakenCellsAndTheOtherTeamsCells) {
    struct Case {
        const char* name;
        uint16_t step;
        uint8_t terrain, pulse;
        bool taken, blocked;
    };
    // Distance blocks only together with certain terrain. Distance 99 is refused on terrain 3 but
    // accepted on terrain 0 and 8, and distance 98 is accepted even on terrain 2, so the reach
    // limit lies between 98 and 99. A cell that already has a mark is refused even when it is in
    // reach.
    const Case cases[] = {
        {"open", 1, 0, 0, true, false},
        {"out of reach on open ground", 99, 0, 0, true, false},
        {"out of reach on terrain 3", 99, 3, 0, false, true},
        {"out of reach on terrain 9", 120, 9, 0, false, true},
        {"out of reach on terrain 8", 99, 8, 0, true, false},
        {"terrain 2 in reach", 98, 2, 0, true, false},
        {"already a formation cell", 1, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        // (9, 9) is a pattern cell of 101901 in facing 0, so its state decides whether the layout
        // reports missing space.
        GridCell& g = f.Cell(9, 9);
        g.StepDistance = c.step, g.ObstacleKind = c.terrain, g.PulseMark = c.pulse;
        // The mark belongs to the own team but to another art. As a pattern cell it is not freed
        // first, so it blocks and keeps art 555.
        if (c.pulse) g.CellArt = 555, g.CellFormationTeam = 1;
        f.S1(0).FormationValue = 101901;
        MarkRangeCells(f, 4, 0);
        EXPECT_EQ(g.CellArt == 101901, c.taken) << c.name;
        EXPECT_EQ(f.FormationNoSpace, c.blocked ? 1 : 0) << c.name;
        jq_.LeaveFightMode();
    }
    // Freeing keeps another team's cells and the fighter's own formation's cells.
    TJq_Fight& f = Grid();
    // The four prepared cells all lie in the 5 x 5 square around (10, 10) and differ in one
    // condition each: team, art, neither, and passable ground. Only the third, of the own team
    // with a foreign art, may be released.
    f.Cell(9, 10).PulseMark = 1, f.Cell(9, 10).CellArt = 101901, f.Cell(9, 10).CellFormationTeam = 2;
    f.Cell(11, 10).PulseMark = 1, f.Cell(11, 10).CellArt = 212301, f.Cell(11, 10).CellFormationTeam = 1;
    f.Cell(10, 12).PulseMark = 1, f.Cell(10, 12).CellArt = 101901, f.Cell(10, 12).CellFormationTeam = 1;
    f.Flags(10, 8).Passable = 0;
    f.Cell(10, 8).PulseMark = 1, f.Cell(10, 8).CellFormationTeam = 1;
    f.S1(0).FormationValue = 212301;
    f.S1(0).Facing = 8;  // no pattern: every other cell of the square is a freeing cell
    MarkRangeCells(f, 4, 0);
    EXPECT_EQ(f.Cell(9, 10).PulseMark, 1);   // team 2
    EXPECT_EQ(f.Cell(11, 10).PulseMark, 1);  // the fighter's own formation
    EXPECT_EQ(f.Cell(10, 12).PulseMark, 0);  // freed
    EXPECT_EQ(f.Cell(10, 8).PulseMark, 1);   // not on the battle ground: untouched
    // A fallen or absent fighter lays out nothing.
    f.S1(0).Facing = 0;
    // The facing is valid again, so nothing but the fall can keep the centre cell unmarked.
    f.S1(0).Fallen = 1;
    MarkRangeCells(f, 4, 0);
    EXPECT_EQ(f.Cell(10, 10).PulseMark, 0);
}

TEST_F(Formations, RecountEstablishesAndDissolvesTheOwnFormation) {
    TJq_Fight& f = Grid();
    categories_ = {{kOwnId, 15}, {5001, 15}, {5002, 15}, {5003, 12}};
    // The own category 15 leads to slot 3, where the recount is expected to write the own art 1019
    // before it counts.
    ownArts_ = {0, 1019, 0, 3800, 1019};
    Human& own = f.S1(0);
    own.FormationValue = 101901;
    MarkRangeCells(f, 4, 0);  // (9, 9), (11, 9), (10, 10)
    Member(f, 1, 5001, 9, 9).FormationGroup = 101901;
    Member(f, 2, 5002, 11, 9).FormationGroup = 101901;
    f.S1(1).FormationWords[3] = 1019;
    // Membership compares the school, not the exact art: 1088 / 100 is 10, the same as 101901 /
    // 10000.
    f.S1(2).FormationWords[3] = 1088;
    Sent();
    RecountFormationMembers(f);
    EXPECT_EQ(own.FormationWords[3], 1019);
    EXPECT_EQ(own.FormationWords[11], 2307);
    EXPECT_EQ(own.FormationGroup, 101901);
    // The count and the mark are written to all members, not just to the own fighter.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(f.S1(s).FormationMembers, 3) << s;
        EXPECT_EQ(f.S1(s).ShowArrivalMark, 1) << s;
    }
    const std::string ck1 = FmCk("BattleCommand232", 1), ck0 = FmCk("BattleCommand232", 0);
    // The message lists the other members' ids in slot order and leaves out the own one. Its check
    // byte is computed from the state byte 1, not from the ids.
    EXPECT_EQ(Sent(), std::vector<std::string>{FmB({232, 1}) + ck1 + FmI(5001) + FmI(5002)});
    RecountFormationMembers(f);  // still established: nothing more
    EXPECT_TRUE(Sent().empty());

    // One member steps off: the formation dissolves once, and a prepared art is dropped.
    f.S1(2).CellX = 12;
    f.Command.PendingCommand = 27;
    RecountFormationMembers(f);
    EXPECT_EQ(own.FormationMembers, 2);
    EXPECT_EQ(own.ShowArrivalMark, 0);
    EXPECT_EQ(Sent(), std::vector<std::string>{FmB({232, 0}) + ck0});
    EXPECT_EQ(cancels_, 1);
}

TEST_F(Formations, WhoCountsAsAMember) {
    struct Case {
        const char* name;
        std::function<void(TJq_Fight&, Formations&)> change;
        int members;
    };
    // A cell with two fighters on it counts for neither: both members on (9, 9) leave only the own
    // fighter, so 1. Even a slot without a present fighter spoils a cell when the side's count
    // covers it. In the last case category 13 sends the own art to slot 4 while the formation
    // looks in slot 3, so the own fighter is the one not counted.
    const std::vector<Case> cases = {
        {"all three", nullptr, 3},
        {"member not in view", [](TJq_Fight&, Formations& t) { t.gridLinks_.isVisibleCharacter = [](int32_t id) { return id != 5002; }; }, 2},
        {"member fallen", [](TJq_Fight& f, Formations&) { f.S1(1).Fallen = 1; }, 2},
        {"two on one cell", [](TJq_Fight& f, Formations&) { f.S1(2).CellX = 9; }, 1},
        {"a spare slot on a member's cell", [](TJq_Fight& f, Formations&) { f.S1(3).CellX = 11, f.S1(3).CellY = 9, f.Side1Count = 4; }, 2},
        {"member of another group", [](TJq_Fight& f, Formations&) { f.S1(1).FormationGroup = 212301; }, 2},
        {"member without group", [](TJq_Fight& f, Formations&) { f.S1(1).FormationGroup = 0; }, 2},
        {"art of another school", [](TJq_Fight& f, Formations&) { f.S1(1).FormationWords[3] = 2019; }, 2},
        {"art in the wrong slot", [](TJq_Fight& f, Formations&) { f.S1(1).FormationWords[3] = 0, f.S1(1).FormationWords[2] = 1019; }, 2},
        {"member of category 12", [](TJq_Fight&, Formations& t) { t.categories_[5001] = 12; }, 2},
        {"own category differs", [](TJq_Fight&, Formations& t) { t.categories_[kOwnId] = 13, t.ownArts_.EquipArtC = 1019; }, 2},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        // Cases alter the categories, arts and visibility of the fixture itself, which outlives a
        // pass, so all three are set again before each case.
        categories_ = {{kOwnId, 15}, {5001, 15}, {5002, 15}};
        ownArts_ = {0, 1019, 0, 0, 1019};
        gridLinks_.isVisibleCharacter = [](int32_t) { return true; };
        f.S1(0).FormationValue = 101901;
        MarkRangeCells(f, 4, 0);
        for (int s = 1; s <= 2; ++s) {
            Member(f, s, 5000 + s, s == 1 ? 9 : 11, 9).FormationGroup = 101901;
            f.S1(s).FormationWords[3] = 1019;
        }
        f.S1(3).CellX = 0, f.S1(3).CellY = 0;  // an unused slot off the formation
        if (c.change) c.change(f, *this);
        RecountFormationMembers(f);
        EXPECT_EQ(f.S1(0).FormationMembers, c.members) << c.name;
        EXPECT_EQ(f.S1(0).ShowArrivalMark, c.members == 3 ? 1 : 0) << c.name;
        jq_.LeaveFightMode();
    }
}

TEST_F(Formations, SpaceCheckCountsTheOwnTeamsCells) {
    struct Case {
        const char* name;
        uint8_t place;
        int32_t map;
        int32_t ownRow, ownColumn;
        bool blocked;
    };
    // The safe zone is the rows from 15 on.
    const Case cases[] = {
        {"whole formation", 4, 7, 10, 10, false},
        {"war map 9601, place 8", 8, 9601, 10, 10, true},
        {"war map 9603, place 4", 4, 9603, 10, 10, true},
        {"war map 9601, place 11 counts", 11, 9601, 10, 10, false},
        {"two cells in the safe zone on place 11", 11, 7, 15, 10, true},
        {"columns numbered as safe rows count on place 11", 11, 7, 10, 15, false},
        {"safe zone ignored on place 4", 4, 7, 15, 10, false},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        f.FightKind = c.place;
        f.WarMapId = c.map;
        // Rows go to CellY. With the centre on row 15 the cells lie on rows 14, 14 and 15, so on
        // place 11 one cell drops out and 2 of 3 remain.
        f.S1(0).CellY = static_cast<uint8_t>(c.ownRow);
        f.S1(0).CellX = static_cast<uint8_t>(c.ownColumn);
        f.S1(0).FormationValue = 101901;
        MarkRangeCells(f, 4, 0);
        // This cell must not be counted. If it were, the case with 2 remaining cells would reach 3
        // and pass as a whole formation.
        f.Cell(2, 2).PulseMark = 1, f.Cell(2, 2).CellFormationTeam = 2;  // another team's cell
        CheckFormationSpace(f);
        EXPECT_EQ(f.FormationNoSpace, c.blocked ? 1 : 0) << c.name;
        jq_.LeaveFightMode();
    }
}

TEST_F(Formations, ClearingAFormationClearsTheTeam) {
    TJq_Fight& f = Grid();
    Human& own = f.S1(0);
    own.FormationValue = 101901;
    MarkRangeCells(f, 4, 0);
    own.FormationGroup = 101901, own.ShowArrivalMark = 1, own.FormationMembers = 3;
    // Distinct values show exactly which word is cleared: index 3 held 4 and becomes 0, while
    // index 2 keeps its 3.
    own.FormationWords = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Human& m = Member(f, 1, 5001, 9, 9);
    m.FormationGroup = 101901, m.ShowArrivalMark = 1, m.FormationWords[3] = 1019;
    Human& other = Member(f, 2, 5002, 3, 3, 2);
    other.FormationGroup = 101901, other.ShowArrivalMark = 1;
    f.FormationNoSpace = f.FormationLaid = 1;
    f.Command.PendingCommand = 3;
    Sent();
    // The order of the work inside shows in the words. The own slot is found while its cell still
    // has the codes of 101901; the member on (9, 9) is handled after its cell was freed, when code
    // 10 no longer points to slot 3.
    ClearFormation(f, 0);
    EXPECT_EQ(own.FormationValue, 0);
    EXPECT_EQ(own.FormationGroup, 0);
    EXPECT_EQ(own.FormationMembers, 0);
    EXPECT_EQ(own.ShowArrivalMark, 0);
    EXPECT_EQ(own.FormationWords[3], 0);  // slot codes 3 and 3 of 101901
    EXPECT_EQ(own.FormationWords[2], 3);
    EXPECT_EQ(m.FormationGroup, 0);
    EXPECT_EQ(m.ShowArrivalMark, 0);
    EXPECT_EQ(m.FormationWords[3], 1019);  // its cell was freed first: codes 10 and 10
    EXPECT_EQ(other.FormationGroup, 101901);
    EXPECT_EQ(other.ShowArrivalMark, 1);
    EXPECT_TRUE(Taken(f).empty());
    EXPECT_EQ(f.FormationNoSpace, 0);
    EXPECT_EQ(f.FormationLaid, 0);
    EXPECT_EQ(Sent(), std::vector<std::string>{FmB({232, 0}) + FmCk("BattleCommand232", 0)});
    EXPECT_EQ(cancels_, 1);
}

TEST_F(Formations, TheFormationCommandSendsItsMessages) {
    auto formation = [](int32_t v) { return FmB({236}) + FmI(v) + FmCk("BattleFormationState", v); };
    // The same message as for a formation with one more byte, 1, at the end. In both, value 0
    // reports that the current one is dropped.
    auto array = [](int32_t v) { return FmB({236}) + FmI(v) + FmCk("BattleFormationState", v) + FmB({1}); };
    const std::string turn = FmB({231}) + FmI(kOwnId) + FmB({3});
    struct Case {
        const char* name;
        int32_t art, formation, arrayMove;
        std::vector<std::string> want;
        int32_t formationAfter, endTurns;
    };
    // Whatever is active is dropped with a 0 message before something different starts. Choosing
    // the same formation again sends it once more and ends the turn, while choosing the same array
    // only cancels it and the turn goes on. Array arts send no turn message.
    const std::vector<Case> cases = {
        {"new formation", 1019, 0, 0, {turn, formation(101901)}, 101901, 1},
        {"same formation again", 1019, 101901, 0, {turn, formation(101901)}, 101901, 1},
        {"another formation", 1019, 212301, 0, {turn, formation(0), formation(101901)}, 101901, 1},
        {"formation over an array", 1019, 0, 412801, {array(0), turn, formation(101901)}, 101901, 1},
        {"new array", 4127, 0, 0, {array(412701)}, 0, 1},
        {"array over a formation", 4128, 101901, 0, {formation(0), array(412801)}, 0, 1},
        {"array over another array", 4130, 0, 412701, {array(0), array(413001)}, 0, 1},
        {"the same array cancels", 4129, 0, 412901, {array(0)}, 0, 0},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        endTurns_ = 0;
        f.S1(0).Facing = 3;
        f.S1(0).FormationValue = c.formation;
        f.S1(0).FormationMove = c.arrayMove;
        f.CommandArtIndex = 5;
        f.Button(16).Arts[5].ArtId = c.art;
        SelectFormationOrArrayArt(f);
        EXPECT_EQ(Sent(), c.want) << c.name;
        EXPECT_EQ(f.S1(0).FormationValue, c.formationAfter) << c.name;
        EXPECT_EQ(endTurns_, c.endTurns) << c.name;
        jq_.LeaveFightMode();
    }
    // Cancelling the own formation: frees its cells and reports 0; without one, nothing.
    TJq_Fight& f = Grid();
    f.S1(0).FormationValue = 101901;
    MarkRangeCells(f, 4, 0);
    CancelOwnFormation(f);
    EXPECT_TRUE(Taken(f).empty());
    EXPECT_EQ(Sent(), std::vector<std::string>{formation(0)});
    // The first call set the value to 0, so this one finds no formation and must stay silent.
    CancelOwnFormation(f);
    EXPECT_TRUE(Sent().empty());
    f.CommandArtIndex = 17;
    EXPECT_THROW(SelectFormationOrArrayArt(f), RangeError);
}

TEST_F(Formations, AnEstablishedFormationReplacesItsSchoolsArts) {
    struct Case {
        const char* name;
        int32_t formation;
        uint8_t ready;
        int32_t art, want;
    };
    const Case cases[] = {
        {"school 23 art", 230601, 1, 2301, 2306},
        {"art 3800 in school 23", 230601, 1, 3800, 2306},
        {"art 3800 in school 10", 101901, 1, 3800, 3800},
        {"other school", 101901, 1, 2301, 2301},
        {"school 10", 101901, 1, 1005, 1019},
        {"not established", 230601, 0, 2301, 2301},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Grid();
        // The formation is taken from the cell the fighter stands on, so no layout is needed; the
        // mark on the fighter says whether it is established.
        f.Cell(10, 10).CellArt = c.formation;
        f.S1(0).ShowArrivalMark = c.ready;
        f.S1(0).ArtId = 77;
        EXPECT_EQ(ApplyFormationArt(f, c.art), c.want) << c.name;
        // When established, the record is rewritten even if the art was not replaced: 2301 in
        // school 10 stays 2301 and is stored as 230101. Otherwise the 77 set above has to survive.
        EXPECT_EQ(f.S1(0).ArtId, c.ready ? c.want * 100 + 1 : 77) << c.name;
        if (c.ready) {
            EXPECT_EQ(f.S1(0).ArtPower, c.want % 97) << c.name;
        }
        jq_.LeaveFightMode();
    }
}

TEST_F(Formations, ArrayArtsCountTheirFiveCells) {
    // Indexed by kind minus 1, then by entry, then x and y. Kinds 1 to 4 belong to the arts 4127
    // to 4130.
    const int32_t offsets[4][5][2] = {
        {{0, 0}, {0, -2}, {-1, -1}, {1, 1}, {2, 2}},
        {{0, 0}, {0, -2}, {-1, -1}, {-1, 1}, {0, 2}},
        {{0, 0}, {-2, -2}, {-1, -1}, {1, 1}, {2, 1}},
        {{0, 0}, {1, -1}, {2, -1}, {-1, 1}, {-2, 1}},
    };
    struct Where { int32_t x, y; };
    for (int kind = 1; kind <= 4; ++kind)
        for (Where w : {Where{10, 10}, {0, 0}, {250, 250}, {1, 250}}) {
            TJq_Fight& f = Grid();
            Human& h = f.S1(0);
            h.CellX = static_cast<uint8_t>(w.x), h.CellY = static_cast<uint8_t>(w.y);
            for (auto& e : h.FormationCells) e = FootCell{7, 8, 0};  // old values
            // A count under the stale entries' cell reveals a clear that follows entries the
            // marking had skipped, because 5 would drop.
            f.Cell(7, 8).FormationCount[static_cast<size_t>(kind - 1)] = 5;
            MarkArrayArtCells(f, 0, kind);
            std::map<FmCell, int> want;
            for (int i = 0; i < 5; ++i) {
                const int x = w.x + offsets[kind - 1][i][0], y = w.y + offsets[kind - 1][i][1];
                const FootCell& e = h.FormationCells[static_cast<size_t>(i)];
                // The limits are the record's fixed 0 to 250, not the fight's grid size of 20.
                // Kind 1 at (0, 0) counts (0, 0), (1, 1) and (2, 2) and skips the two entries with
                // negative coordinates.
                if (x >= 0 && x <= 250 && y >= 0 && y <= 250) {
                    ++want[{x, y}];
                    EXPECT_EQ(e.Column, x);
                    EXPECT_EQ(e.Row, y);
                } else {
                    EXPECT_EQ(e.Column, 7) << "kind " << kind << " entry " << i;  // kept
                    EXPECT_EQ(e.Row, 8);
                }
            }
            for (int x = 0; x <= 250; ++x)
                for (int y = 0; y <= 250; ++y) {
                    const int base = (x == 7 && y == 8) ? 5 : 0;
                    const auto it = want.find({x, y});
                    // Scans all 63001 cells to catch stray counts. ASSERT ends the test at the
                    // first wrong cell instead of printing one failure for each.
                    ASSERT_EQ(f.Cell(x, y).FormationCount[static_cast<size_t>(kind - 1)], base + (it == want.end() ? 0 : it->second))
                        << "kind " << kind << " at " << x << "," << y;
                }
            // Clearing takes back exactly the counted cells: the stale entries never
            // lower the count of (7, 8).
            h.FormationMove = (kind + 4126) * 100 + 1;
            h.FormationStep = h.FormationPlace = h.FormationDone = 9;
            ClearArrayArtCells(f, 0);
            EXPECT_EQ(h.FormationMove, 0);
            EXPECT_EQ(h.FormationStep + h.FormationPlace + h.FormationDone, 0);
            for (int x = 0; x <= 250; ++x)
                for (int y = 0; y <= 250; ++y)
                    ASSERT_EQ(f.Cell(x, y).FormationCount[static_cast<size_t>(kind - 1)], (x == 7 && y == 8) ? 5 : 0);
            for (const FootCell& e : h.FormationCells) EXPECT_EQ(e.Column + e.Row + e.Spare, 0);
            jq_.LeaveFightMode();
        }
}

TEST_F(Formations, ArrayClearsOutsideTheArtsAndNeverBelowZero) {
    TJq_Fight& f = Grid();
    Human& h = f.S1(0);
    MarkArrayArtCells(f, 0, 2);
    f.Cell(10, 10).FormationCount[1] = 0;  // already taken back elsewhere
    // The accepted values run from 412701 to 413001, so the first two lie just outside either end.
    // A refused value is left in the record and no count changes.
    for (int32_t move : {412700, 413002, 0, -412701}) {
        h.FormationMove = move;
        ClearArrayArtCells(f, 0);
        EXPECT_EQ(h.FormationMove, move);
    }
    h.FormationMove = 412801;
    ClearArrayArtCells(f, 0);
    // The count was already 0 and stays there, while (10, 8), counted once by kind 2, goes from 1
    // to 0.
    EXPECT_EQ(f.Cell(10, 10).FormationCount[1], 0);
    EXPECT_EQ(f.Cell(10, 8).FormationCount[1], 0);
}

TEST_F(Formations, HostileRecordValuesRaiseInsteadOfReadingOutside) {
    TJq_Fight& f = Grid();
    // Kinds run from 1 to 4, so 5 and 0 are the nearest values outside. The slot and cell indexes
    // below are refused in the same way.
    EXPECT_THROW(MarkArrayArtCells(f, 0, 5), RangeError);
    EXPECT_THROW(MarkArrayArtCells(f, 0, 0), RangeError);
    EXPECT_THROW(MarkArrayArtCells(f, 250, 1), RangeError);
    EXPECT_THROW(ClearFormation(f, -1), RangeError);
    EXPECT_THROW(UpdateFormationCell(f, 251, 0, 0), RangeError);
    EXPECT_THROW(MarkRangeCells(f, 4, 250), RangeError);
    // A fighter of team 255 on a formation cell of its team.
    f.S1(0).FormationValue = 101901;
    f.S1(0).Camp = 255;
    MarkRangeCells(f, 4, 0);
    f.S1(0).FormationGroup = 101901;
    // The own category and art are made valid, so the fighter would count as a member and the
    // recount gets as far as using the team number.
    categories_[kOwnId] = 15;
    ownArts_ = {0, 1019, 0, 0, 1019};
    EXPECT_THROW(RecountFormationMembers(f), RangeError);
    // A formation button art so large that art x 100 + 1 overflows.
    f.Button(16).Arts[0].ArtId = 2000000000;
    f.CommandArtIndex = 0;
    // 2000000000 x 100 + 1 does not fit in 32 bits; the largest art that does is 21474836, which
    // gives 2147483601.
    EXPECT_THROW(SelectFormationOrArrayArt(f), IntOverflowError);
}

}  // namespace
}  // namespace qc::test
