// Sieges: the safe and buffer rows with their move rules and notices, the special cells of
// particular maps (a table per map), the war structures (the besieged building's health,
// towers and traps with their random draws replayed from a source of the same seed, the
// structure marks, the fight AI's structure target, the tower shots in flight), the
// scene battles' closed cells, the structure and war-object messages 240-243, 250 and 251
// through the receiver's frame, the target commands 241-243 and 246 byte by byte (of the
// local fighter and of a side-2 attacker), and the grid marks and cursor of the siege
// maps pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/random.h"
#include "battle/battle_play_fixture.h"
#include "battle/marks/cell_marks.h"
#include "battle/move/fight_sender.h"
#include "battle/move/fighter_move.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/special_cells.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/zones.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/structure_shots.h"
#include "engine/tables/npc_table.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/keys.h"
#include "kungfu/vy_kfmanager.h"
#include "net/wire.h"
#include "support/picture_writer.h"

namespace qc::test {
namespace {

// Builds the raw bytes of a message from plain integers. Each value is cut to one byte, so 241
// becomes 0xF1 and a value above 255 would lose its upper bits without notice.
ByteString SgB(std::initializer_list<int> bytes) {
    ByteString s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
// Low 16 bits, low byte first: 0x1234 gives 34 12. Higher bits are dropped.
ByteString SgW(int64_t v) { return SgB({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF)}); }
// Low 32 bits, low byte first: 200000005 (0x0BEBC205) gives 05 C2 EB 0B. The 64-bit parameter lets
// callers pass ids and sums without a cast at the call.
ByteString SgI(int64_t v) {
    ByteString s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
// The check byte: (key sum mod 65,536 + the command's offset) mod the session's divisor,
// 0..11 picking that session check byte, anything else 0.
ByteString SgCk(const std::string& name, int64_t keySum) {
    // The inner double remainder keeps the key part in 0..65535 even for a negative sum: -1
    // becomes 65535. For key 200200007 with sequence 1 the sum 200200008 leaves 53064, to which
    // the command's offset is added before the session's divisor is applied. Offset and divisor
    // are read at the call, so the expected byte follows the current session.
    const int64_t r = ((keySum % 65536 + 65536) % 65536 + Keys().Int("check_offset_" + name)) % Session().checkDivisor;
    // The lower bound matters as well as the upper: a negative offset could leave a negative
    // remainder, which must not be used as an index and gives 0.
    return SgB({r >= 0 && r <= 11 ? SessionCheckByte(static_cast<int>(r)) : 0});
}

// A headquarters layout of the test: its records, the states it was told and the trap flag.
class SiegeLayout : public HeadquartersLayoutLink {
public:
    // Keeps the number only. The records stay those the test added, so a test can check which set
    // was asked for and still supply its own layout.
    void LoadBuildingSet(int32_t set) override { loadedSet = set; }
    int32_t BuildingCount() override { return static_cast<int32_t>(records.size()); }
    // The checked access throws on an index outside the records, so a wrong loop bound in the
    // tested code shows up as a failed test and not as a stray read.
    Record Building(int32_t i) override { return records.at(static_cast<size_t>(i)); }
    // Appended in call order with repeats kept, so a comparison with `states` also proves that
    // nothing else was reported and nothing twice.
    void SetBuildingState(int32_t i, uint8_t state) override { states.emplace_back(i, state); }
    void SetTrapShown(uint8_t shown) override { trapShown = shown; }
    // Writes one packed record the way the set-up reads it, numbers low byte first: npc at 0,
    // piece at 2, row at 4, column at 6, the state byte at 9, height at 10 and width at 14. Byte 8
    // is not filled and stays 0.
    void Add(uint16_t npc, uint16_t piece, uint16_t row, uint16_t column, uint8_t state, int32_t height, int32_t width) {
        Record r{};
        auto put = [&](size_t at, uint64_t v, int n) {
            for (int i = 0; i < n; ++i) r[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        };
        // Height and width take four bytes each, the four values before them two. The lambda's
        // last argument must match the field's size, or it would overwrite the next field or leave
        // part of its own at 0.
        put(0, npc, 2), put(2, piece, 2), put(4, row, 2), put(6, column, 2), r[9] = state;
        put(10, static_cast<uint32_t>(height), 4), put(14, static_cast<uint32_t>(width), 4);
        records.push_back(r);
    }
    std::vector<Record> records;
    std::vector<std::pair<int32_t, uint8_t>> states;
    // -1 stands for "not called yet". The same holds for `trapShown`, which is an int so that -1
    // stays apart from the flag values 0 and 1.
    int32_t loadedSet = -1;
    int trapShown = -1;
};

// One command handed to a sink. The defaulted comparison lets whole vectors of calls be compared,
// and so their order and number too.
struct SinkCall {
    uint8_t code, selector;
    int32_t argument;
    bool operator==(const SinkCall&) const = default;
};
// The sink is passed as a plain function pointer and cannot capture the test, so its calls go to
// this one list shared by all tests. It has to be cleared before each use; the fixture's
// constructor does that once per test.
std::vector<SinkCall>& SinkCalls() {
    static std::vector<SinkCall> calls;
    return calls;
}
// Takes the place of the real command sender in RunTowers and SpringTraps: a call is noted and no
// bytes are sent.
void RecordSink(uint8_t code, uint8_t selector, int32_t argument) { SinkCalls().push_back({code, selector, argument}); }

// The sender's link is in its restart state here, so every sequence is 1.
class SiegeTest : public BattlePlayFixture {
protected:
    SiegeTest() {
        // Puts the test's layout in the place of the global one and keeps the earlier link, so
        // that the destructor can put it back.
        saved_ = SetHeadquartersLayout(&layout_);
        SinkCalls().clear();
        // The same four seed bytes are applied before each test body, so every test starts from
        // the same connection seed. The length is given explicitly, so the string does not depend
        // on a terminating zero.
        ApplyConnectionSeed(std::string("\x37\x52\x11\x09", 4));
    }
    // The destructor's body runs before the members are destroyed, so the global link no longer
    // points at `layout_` when that goes away.
    ~SiegeTest() override { SetHeadquartersLayout(saved_); }
    // A siege battle of `kind` on `map`: the local fighter (camp 1) at (row, column).
    TJq_Fight& Siege(uint8_t kind = 5, int32_t map = 9606, int row = 100, int column = 100) {
        // Callers in a loop take a new battle per case. `layout_` and `jq_` belong to the fixture
        // and are not touched here, so a loop that fills them must clear them itself.
        TJq_Fight& f = NewFight(kind, map);
        // Large enough for the zone rows of the siege maps (147 and up) to lie inside the grid; a
        // test that needs a smaller grid overwrites it afterwards.
        f.GridSize = 250;
        Human& own = f.S1(0);
        own.Present = own.Arrived = 1;
        own.FighterId = own.CharId = kOwnId;
        own.Camp = 1;
        // CellY is the row and CellX the column. Cell() and Flags() take the column first, while
        // the rule functions take the row first, so the argument order changes between set-up and
        // call throughout these tests.
        own.CellY = static_cast<uint8_t>(row), own.CellX = static_cast<uint8_t>(column);
        return f;
    }
    // Structure `i` as the set-up leaves it.
    static WarStructure& Put(TJq_Fight& f, int32_t i, uint16_t npc, uint16_t piece, int row, int column, int height,
                             int width, uint8_t camp) {
        WarStructure& s = f.Structure(i);
        // The id is built from entry and piece: entry 2 with piece 7 gives 200200007. The handlers
        // find the entry through this number, so a structure put under another index needs another
        // id.
        s.Used = 1, s.NpcId = npc, s.Piece = piece, s.UniqueId = piece + i * 100000 + 200000000;
        // Row and Column are the bottom right corner of the footprint: a 2 x 2 structure at (10,
        // 10) covers rows and columns 9 to 10. They are 16 bits wide, so a row off the grid such
        // as 300 can be stored.
        s.Row = static_cast<uint16_t>(row), s.Column = static_cast<uint16_t>(column), s.Height = height, s.Width = width;
        // 35 points are full strength. State is not written, so callers that want a destroyed
        // structure set it to 2 through the returned reference.
        s.Camp = camp, s.Hp = 35;
        // The count only grows and covers the highest index used. Entries skipped in between stay
        // unused and lie inside the loops over the structures.
        f.StructureCount = std::max(f.StructureCount, i + 1);
        return s;
    }
    // A side-2 fighter shown at display entry `e` (fighters are taken from the display list).
    static Human& Shown(TJq_Fight& f, int32_t e, int32_t id, uint8_t camp, int row, int column) {
        Human& h = f.Display(e);
        h.Present = 1, h.FighterId = id, h.Camp = camp;
        h.CellY = static_cast<uint8_t>(row), h.CellX = static_cast<uint8_t>(column);
        // The display entries in use are counted by ActiveSlots, so it has to reach past the
        // highest entry filled; filling entry 1 raises it to at least 2.
        f.ActiveSlots = static_cast<uint8_t>(std::max<int32_t>(f.ActiveSlots, e + 1));
        return h;
    }

    SiegeLayout layout_;
    HeadquartersLayoutLink* saved_ = nullptr;
};

// ---- zones ------------------------------------------------------------------------------

TEST(SiegeZones, SafeAndBufferRowsByMapAndKind) {
    // One cell row asked of one map and kind; `safe` and `buffer` are the expected answers of the
    // two comparisons below.
    struct Row {
        int32_t map;
        uint8_t kind;
        int32_t row;
        bool safe, buffer;
    };
    // The rows stand on both sides of each limit. On 9606 in kind 5, row 146 is free, 147 and 148
    // are buffer and 149 is safe; on map 7 in kind 13 the limits are 88 and 90. The lines with
    // false twice and a high row show kinds and maps without zones.
    const Row rows[] = {
        {9606, 5, 146, false, false}, {9606, 5, 147, false, true}, {9606, 5, 148, false, true},
        {9606, 5, 149, true, true},   {9607, 5, 152, false, true}, {9607, 5, 153, true, true},
        {9608, 5, 150, false, true},  {9612, 5, 151, true, true},  {9609, 5, 151, false, true},
        {9613, 5, 152, true, true},   {9610, 5, 144, false, false}, {9611, 5, 147, true, true},
        {9606, 11, 250, false, false}, {9613, 15, 250, false, false}, {9609, 13, 200, false, false},
        {7, 13, 87, false, false},    {7, 13, 88, false, true},    {7, 13, 89, false, true},
        {7, 13, 90, true, true},      {7, 5, 90, true, true},      {9605, 15, 90, true, true},
        {7, 4, 200, false, false},    {9606, 12, 200, false, false},
    };
    for (const Row& r : rows) {
        const ZoneRows z = ZoneRowsOf(r.map, r.kind);
        // A negative limit means that the map has no such zone, so it must be ruled out first;
        // without that, every row would count as safe.
        EXPECT_EQ(z.Safe >= 0 && r.row >= z.Safe, r.safe) << r.map << " kind " << int{r.kind} << " row " << r.row;
        // The buffer has no upper limit here, so the safe rows count as buffer rows too: row 149
        // on 9606 is true for both.
        EXPECT_EQ(z.Buffer >= 0 && r.row >= z.Buffer, r.buffer) << r.map << " kind " << int{r.kind} << " row " << r.row;
    }
}

TEST_F(SiegeTest, ZoneRulesTakeAwayTheMoveMarksOfForbiddenRows) {
    // `kept` tells whether the move mark set on the target cell survives the rule.
    struct Case {
        const char* name;
        uint8_t kind, camp, tally;
        int ownRow, row;
        bool kept;
    };
    // The outcome depends on where the fighter stands as well as on the target: camp 2 on row 100
    // loses the mark on row 149, but from row 150 it keeps it. Holding the tally moves camp 2's
    // limit from the safe rows forward to the buffer rows.
    const Case cases[] = {
        {"camp 2 cannot enter the safe rows", 5, 2, 0, 100, 149, false},
        {"camp 2 may enter the buffer rows", 5, 2, 0, 100, 148, true},
        {"camp 2 inside the safe rows moves there", 5, 2, 0, 150, 149, true},
        {"camp 1 cannot enter the buffer rows", 5, 1, 0, 100, 147, false},
        {"camp 1 inside the buffer moves freely", 5, 1, 0, 147, 149, true},
        {"the tally holder cannot enter the buffer", 5, 2, 1, 100, 147, false},
        {"kind 13 elsewhere: buffer from row 88", 13, 1, 0, 50, 88, false},
        {"kind 15 removes nothing", 15, 2, 0, 50, 95, true},
        {"other kinds remove nothing", 4, 2, 0, 50, 200, true},
    };
    for (const Case& c : cases) {
        // Only kind 5 uses a siege map; the other kinds run on map 7, where the limits are rows 88
        // and 90. That is why the kind 13 case loses its mark at row 88 already.
        TJq_Fight& f = Siege(c.kind, c.kind == 5 ? 9606 : 7, c.ownRow, 60);
        f.S1(0).Camp = c.camp, f.S1(0).HoldsTally = c.tally;
        f.Cell(60, c.row).MoveMark = 1;
        ApplyZoneMoveRules(f, c.row, 60);
        EXPECT_EQ(f.Cell(60, c.row).MoveMark, c.kept ? 1 : 0) << c.name;
        // Taking a mark away also arms the notice. NoteZoneMove consumes this flag later, so the
        // player is told why the cell cannot be chosen.
        EXPECT_EQ(f.ZoneMoveNotice, c.kept ? 0 : 1) << c.name;
    }
}

TEST_F(SiegeTest, ZoneNoticesShowOncePerArming) {
    // `armed` is ZoneMoveNotice before the call, `pending` the command being prepared, and `notes`
    // the exact list of texts expected.
    struct Case {
        const char* name;
        uint8_t kind, camp, tally, pending;
        int ownRow, row;
        bool armed;
        std::vector<ByteString> notes;
    };
    // Two families of notices: leaving the safe rows (from row 149 to 140) is told without the
    // flag, while a refused entry needs the flag and pending command 1. At row 150 the tally
    // holder breaks both limits and gets the safe-row text alone.
    const Case cases[] = {
        {"leaving the safe rows", 5, 1, 0, 1, 149, 140, false, {"你已离开安全区域,将不再受到保护"}},
        {"leaving by a long move in kind 15", 15, 2, 0, 18, 95, 80, false, {"你已离开安全区域,将不再受到保护"}},
        {"the tally holder at the buffer", 5, 2, 1, 1, 100, 147, true, {"持有虎符者无法进入缓冲区域"}},
        {"camp 1 at the buffer", 5, 1, 0, 1, 100, 148, true, {"无法进入安全区域"}},
        {"camp 2 at the safe rows", 5, 2, 0, 1, 100, 149, true, {"无法进入安全区域"}},
        {"the tally holder at the safe rows: one note", 5, 2, 1, 1, 100, 150, true, {"无法进入安全区域"}},
        {"not armed", 5, 2, 0, 1, 100, 149, false, {}},
        {"another command", 5, 2, 0, 2, 100, 149, true, {}},
    };
    for (const Case& c : cases) {
        // The notes gather in the fixture across the cases, so the list is emptied to compare each
        // case by itself.
        notes_.notes.clear();
        TJq_Fight& f = Siege(c.kind, c.kind == 5 ? 9606 : 7, c.ownRow, 60);
        f.S1(0).Camp = c.camp, f.S1(0).HoldsTally = c.tally;
        f.Command.PendingCommand = c.pending;
        f.ZoneMoveNotice = c.armed ? 1 : 0;
        f.Cell(60, c.row).MoveMark = 1;
        NoteZoneMove(f, c.row, 60);
        EXPECT_EQ(notes_.notes, c.notes) << c.name;
        // Only an armed case with a note can show that the flag was used up. Cleared this way, the
        // same click does not repeat the text on the next call.
        if (!c.notes.empty() && c.armed) {
            EXPECT_EQ(f.ZoneMoveNotice, 0) << c.name;
        }
    }
}

TEST_F(SiegeTest, TheSafeZoneAttackNoticeShowsOnceAndOnlyForAttacks) {
    TJq_Fight& f = Siege(13, 7, 50, 60);
    f.Command.PendingCommand = 3;
    f.SafeAttackNotice = 1;
    // The buffer row must leave the flag standing, because the call for row 90 after it still has
    // to find it armed.
    NoteSafeZoneAttack(f, 89);
    EXPECT_TRUE(notes_.notes.empty()) << "row 89 is a buffer row";
    NoteSafeZoneAttack(f, 90);
    // The first call for row 90 has used up the flag, so row 91 adds nothing and the list holds
    // one text.
    NoteSafeZoneAttack(f, 91);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"安全区域范围攻击无效"});
    // Armed again, so that the missing second note below can only come from the pending command, 1
    // in place of 3.
    f.SafeAttackNotice = 1;
    f.Command.PendingCommand = 1;
    NoteSafeZoneAttack(f, 90);
    EXPECT_EQ(notes_.notes.size(), 1u) << "a move is no attack";
}

// ---- special cells ------------------------------------------------------------------------

TEST(SiegeSpecialCells, ListedCellsByMap) {
    using Test = bool (*)(int32_t, int32_t, int32_t);
    // `list` is used in the failure text only; `test` is the function asked, called with map, row
    // and column in that order.
    struct Row {
        const char* list;
        Test test;
        int32_t map, row, column;
        bool want;
    };
    // Most lines pair a listed cell with a near one that is not listed, to catch an edge that is
    // off by one: on 1711400 column 33 is an escape cell in rows 44 and 47 but not in row 48. Maps
    // 9608 and 9612 give the same answer for (119, 93), and 9614 has no closed cell at (84, 100).
    const Row rows[] = {
        {"closed", IsSiegeClosedCell, 9606, 81, 100, true},   {"closed", IsSiegeClosedCell, 9606, 82, 101, false},
        {"closed", IsSiegeClosedCell, 9606, 82, 103, true},   {"closed", IsSiegeClosedCell, 9606, 88, 106, true},
        {"closed", IsSiegeClosedCell, 9606, 89, 100, false},  {"closed", IsSiegeClosedCell, 9607, 83, 99, true},
        {"closed", IsSiegeClosedCell, 9607, 83, 100, false},  {"closed", IsSiegeClosedCell, 9608, 88, 93, true},
        {"closed", IsSiegeClosedCell, 9608, 119, 93, true},   {"closed", IsSiegeClosedCell, 9608, 87, 105, false},
        {"closed", IsSiegeClosedCell, 9608, 94, 113, true},   {"closed", IsSiegeClosedCell, 9612, 119, 93, true},
        {"closed", IsSiegeClosedCell, 9609, 81, 99, true},    {"closed", IsSiegeClosedCell, 9613, 82, 100, false},
        {"closed", IsSiegeClosedCell, 9610, 83, 100, false},  {"closed", IsSiegeClosedCell, 9611, 84, 100, true},
        {"closed", IsSiegeClosedCell, 9614, 84, 100, false},  {"no action", IsNoActionCell, 1733400, 81, 87, false},
        {"no action", IsNoActionCell, 1733400, 80, 87, true}, {"no action", IsNoActionCell, 1733400, 79, 36, true},
        {"no action", IsNoActionCell, 1733600, 20, 37, false}, {"no action", IsNoActionCell, 1733600, 22, 36, true},
        {"escape", IsEscapeCell, 1711400, 44, 33, true},      {"escape", IsEscapeCell, 1711400, 47, 33, true},
        {"escape", IsEscapeCell, 1711400, 48, 33, false},     {"escape", IsEscapeCell, 1711700, 38, 60, true},
        {"escape", IsEscapeCell, 1711700, 38, 36, false},     {"escape", IsEscapeCell, 1711100, 51, 72, true},
        {"teleport", IsTeleportCell, 1711800, 41, 30, true},  {"teleport", IsTeleportCell, 1711800, 41, 31, false},
        {"teleport", IsTeleportCell, 1712400, 35, 43, true},  {"teleport B", IsTeleportCellB, 1736300, 51, 53, true},
        {"teleport B", IsTeleportCellB, 1736300, 40, 33, false}, {"scene teleport", IsSceneTeleportCell, 17171, 36, 43, true},
        {"scene teleport", IsSceneTeleportCell, 17171, 37, 43, false}, {"NPC closed A", IsNpcClosedCellA, 480200, 54, 61, true},
        {"NPC closed B", IsNpcClosedCellB, 645600, 25, 30, true}, {"NPC closed B", IsNpcClosedCellB, 819100, 19, 18, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.test(r.map, r.row, r.column), r.want) << r.list << " " << r.map << " (" << r.row << ", " << r.column << ")";
}

TEST(SiegeSpecialCells, MapSpecialCellsOnlyInKinds28And29) {
    // `list` chooses between two separate cell lists of a map; a cell on one of them is not found
    // through the other.
    struct Row {
        int32_t map, row, column;
        uint8_t kind;
        int32_t list;
        bool want;
    };
    // The same cell (45, 34) is asked in kinds 27 to 30, so both ends of the permitted pair are
    // covered. The last two lines change only the map, which shows that the cell (14, 24) is
    // listed for 1739600 and not for 1739700.
    const Row rows[] = {
        {1739000, 45, 34, 28, 1, true},  {1739000, 45, 34, 29, 1, true},  {1739000, 45, 34, 27, 1, false},
        {1739000, 45, 34, 30, 1, false}, {1739000, 45, 34, 28, 2, false}, {1739000, 15, 19, 29, 2, true},
        {1739100, 43, 32, 28, 2, false}, {1595100, 90, 81, 29, 2, true},  {1595100, 90, 81, 29, 1, false},
        {1739600, 14, 24, 28, 1, true},  {1739700, 14, 24, 28, 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsMapSpecialCell(r.map, r.row, r.column, r.kind, r.list), r.want)
            << r.map << " (" << r.row << ", " << r.column << ") kind " << int{r.kind} << " list " << r.list;
}

TEST_F(SiegeTest, TheSetUpClosesTheListedCellsWithinTheGrid) {
    struct Case {
        uint8_t kind;
        int32_t map;
        int row, column;
        int gridSize;
        bool closed;
    };
    // Kind and map are both needed: 9603 closes (90, 69) in kind 13 but not in kind 4. With a grid
    // of 89 the row 90 lies outside and its flags must stay untouched.
    const Case cases[] = {
        {13, 9603, 90, 69, 100, true}, {13, 9606, 90, 69, 100, false}, {13, 9603, 90, 69, 89, false},
        {20, 7, 61, 67, 100, true},    {20, 7, 61, 68, 100, false},     {14, 1713400, 88, 78, 100, true},
        {14, 1713500, 88, 78, 100, false}, {4, 9603, 90, 69, 100, false},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Siege(c.kind, c.map);
        // Replaces the 250 set by Siege and has to come before the call, which goes by the grid
        // size when it decides which listed cells to close.
        f.GridSize = static_cast<uint8_t>(c.gridSize);
        CloseSpecialMapCells(f);
        EXPECT_EQ(f.Flags(c.column, c.row).StepCost, c.closed ? 99 : 0)
            << int{c.kind} << " on " << c.map << " (" << c.row << ", " << c.column << ") grid " << c.gridSize;
    }
}

// ---- war structures -----------------------------------------------------------------------

TEST_F(SiegeTest, TheBesiegedBuildingShowsItsLifeInThirtyFifthsAndFalls) {
    TJq_Fight& f = Siege();
    // The anchor (10, 10) with size 2 x 2 covers rows and columns 9 to 10, the cells given cost 30
    // below.
    WarStructure& s = Put(f, 0, 44005, 5, 10, 10, 2, 2, 1);
    for (int r = 9; r <= 10; ++r)
        for (int c = 9; c <= 10; ++c) f.Flags(c, r).StepCost = 30;
    Human& h = f.S2(0);
    // The fighter stands for the building through two fields: its CharId equals the structure's
    // NpcId and LinkedIndex names entry 0. Both are needed, as the end of the test shows by
    // breaking one at a time.
    h.CharId = 44005, h.MaxLife = 700, h.LinkedIndex = 0;
    DamageSiegeBuilding(f, 0, 700);
    EXPECT_EQ(s.Hp, 35);
    // 1 x 35 / 700 rounds down to 0, which would look like a fallen building, so the result is
    // raised to 1 while any life is left.
    DamageSiegeBuilding(f, 0, 1);
    EXPECT_EQ(s.Hp, 1) << "one life point left never shows 0";
    // 399 x 35 / 700 = 19.95, rounded down to 19.
    DamageSiegeBuilding(f, 0, 399);
    EXPECT_EQ(s.Hp, 19);
    EXPECT_EQ(f.BuildingFallen, 0);
    // Life 0 is the only step that destroys: it sets State 2, asks for the result check and opens
    // the footprint by setting its costs to 1.
    DamageSiegeBuilding(f, 0, 0);
    EXPECT_EQ(s.State, 2);
    EXPECT_EQ(f.BuildingFallen, 1);
    EXPECT_EQ(f.FightersChanged, 1);
    EXPECT_EQ(f.ResultCheckDue, 1);
    for (int r = 9; r <= 10; ++r)
        for (int c = 9; c <= 10; ++c) EXPECT_EQ(f.Flags(c, r).StepCost, 1) << r << "," << c;
    // The column next to the footprint keeps its old 0, so the clearing stays within the
    // structure's own cells.
    EXPECT_EQ(f.Flags(8, 10).StepCost, 0);
    // One report in all: the earlier drops to 1 and 19 points told the layout nothing through this
    // path.
    EXPECT_EQ(layout_.states, (std::vector<std::pair<int32_t, uint8_t>>{{0, 2}}));

    // Another fighter, or one not linked, changes nothing.
    s.Hp = 20;
    // Hp was put to 20 by hand, so a wrongly accepted call would show up as another value.
    h.LinkedIndex = -1;
    DamageSiegeBuilding(f, 0, 0);
    h.LinkedIndex = 0, h.CharId = 44008;
    DamageSiegeBuilding(f, 0, 0);
    EXPECT_EQ(s.Hp, 20);
}

TEST_F(SiegeTest, TowersFireOnAOneInTenDrawAndPickTheirTargetInOrder) {
    TJq_Fight& f = Siege(5, 9606);
    f.NpcHost = 1;
    // Set by hand and not equal to the four towers put below: the draw's range comes from this
    // counter, not from counting the structures.
    f.LiveTowerCount = 25;  // random (25 div 10 + 8) = random (10)
    for (int i = 0; i < 3; ++i) Put(f, i, 45023, static_cast<uint16_t>(i + 1), 60, 60 + i, 1, 1, 1);
    Put(f, 3, 45023, 9, 60, 70, 1, 1, 1).State = 2;  // a destroyed tower never fires
    Shown(f, 0, 100000001, 2, 61, 61);               // in range of every tower
    Shown(f, 1, 100000002, 2, 148, 62);              // in the buffer rows: never a target
    const uint32_t seed = 12345;
    ScopedRandom random(seed);
    // A second source with the same seed replays the draws the towers should make. It must draw
    // under the same conditions and in the same order as RunTowers, or all later ticks differ.
    RandomSource mirror(seed);
    std::vector<SinkCall> want;
    int fired = 0;
    for (int tick = 0; tick < 60; ++tick) {
        // Set back to idle each tick, so a shot from an earlier tick has no part in whether a
        // tower draws now. Otherwise the replay would have to follow that state too.
        for (int i = 0; i < 4; ++i) f.Structure(i).ActionState = 0;
        SinkCalls().clear();
        want.clear();
        RunTowers(f, &RecordSink);
        // Three towers, not four: the destroyed one must not even draw a number, or the replay
        // would fall out of step.
        for (int i = 0; i < 3; ++i) {
            // The first draw decides alone whether the tower does anything; when it is not 0 no
            // further number is taken for this tower.
            if (mirror.Next(10) != 0) continue;
            // The one target: distance from (59, 59 + i) to (61, 61).
            const int d = std::abs(59 - 61) + std::abs(59 + i - 61);
            // The three towers stand 4, 3 and 2 steps away by this measure, so `t` is 3 for each
            // of them and all the draws below apply.
            int best = 0;
            // A 0 here, one time in three, takes the target at once. Otherwise three draws must
            // all succeed: 1/3 x 1/2 x 3/5 = 1/10. Together with the first draw a tower fires in
            // about 4 of 100 ticks, some 7 shots over the 180 tries.
            if (mirror.Next(3) != 0) {
                const int t = std::max(d - 3, 3);
                // The draws go on even after the target has been refused, since `best` is not
                // tested in between. Leaving early would save a draw and shift every number after
                // it.
                if (mirror.Next(t) < 2) best = -1;
                if (t <= 4 && mirror.Next(4) < 2) best = -1;
                if (t <= 6 && mirror.Next(5) < 2) best = -1;
            }
            if (best == 0) want.push_back({243, 3, i});
        }
        // Stops at the first differing tick, since after one draw too many or too few the
        // following ticks say nothing useful.
        ASSERT_EQ(SinkCalls(), want) << "tick " << tick;
        fired += static_cast<int>(want.size());
    }
    // Equal seed values at the end also reveal an extra draw after the last shot, which the list
    // of calls could not show.
    EXPECT_EQ(random.Source().SeedValue(), mirror.SeedValue()) << "the same draws, in the same order";
    EXPECT_GT(fired, 0);
    EXPECT_EQ(f.Structure(3).ActionState, 0);
    f.NpcHost = 0;
    SinkCalls().clear();
    // Forty rounds, because a single silent round would prove little when a hosting client is
    // silent most of the time as well.
    for (int i = 0; i < 40; ++i) RunTowers(f, &RecordSink);
    EXPECT_TRUE(SinkCalls().empty()) << "only the client hosting the NPCs runs the towers";
}

TEST_F(SiegeTest, NpcKind60393TurnsToAiKind7AtAFifthOfItsLife) {
    TJq_Fight& f = Siege(4, 7);
    Human& npc = f.S2(2);
    // The fighter sits in side-2 slot 2, and its id carries the slot: 100000000 + 2 x 100000 +
    // 60393. Side2Count and ActiveSlots are 3 so that the slot lies within both counts.
    npc.Present = 1, npc.FighterId = 100200000 + 60393, npc.CharId = 60393, npc.Camp = 2;
    npc.Life = npc.MaxLife = 1000;
    f.Side2Count = 3;
    f.ActiveSlots = 3;
    // The message begins with one byte and goes on with pairs of fighter id and life, four bytes
    // each.
    ByteString lives(1, '\0');
    lives += SgI(npc.FighterId) + SgI(201);
    Send(216, lives);
    EXPECT_NE(npc.AiKind, 7) << "201 of 1000 is above a fifth";
    // The limit itself counts: 200 x 5 = 1000 is not above the maximum life, while 201 x 5 = 1005
    // was.
    lives = ByteString(1, '\0') + SgI(npc.FighterId) + SgI(200);
    // Filled with a value no earlier step left in the fighter's own copy. Without it the final
    // comparison could pass on two untouched records that were equal from the start.
    f.AiRecords[2].fill(-7);
    Send(216, lives);
    EXPECT_EQ(npc.AiKind, 7);
    EXPECT_EQ(npc.AiRecord, f.AiRecords[2]) << "the record made afresh is copied to the fighter";
}

TEST_F(SiegeTest, TrapsSpringForFightersOfOtherCampsOnly) {
    TJq_Fight& f = Siege(5, 9606);
    f.NpcHost = 1;
    WarStructure& trap = Put(f, 2, 46001, 7, 20, 20, 1, 1, 1);
    trap.TrapShown = 1;
    // Arguments are row, column and the camp of the arriving fighter, not that of the trap.
    SpringTraps(f, 20, 20, 1, &RecordSink);
    EXPECT_TRUE(SinkCalls().empty()) << "the own camp's trap";
    SpringTraps(f, 20, 21, 2, &RecordSink);
    EXPECT_TRUE(SinkCalls().empty()) << "another cell";
    SpringTraps(f, 20, 20, 2, &RecordSink);
    // The command carries selector 3 and the index of the structure entry, 2, not its unique id;
    // the sender looks the id up when it builds the report.
    EXPECT_EQ(SinkCalls(), (std::vector<SinkCall>{{241, 3, 2}}));
    EXPECT_EQ(trap.ActionState, 2);
    EXPECT_EQ(trap.TrapShown, 0);
    // The shown flag goes off in two places, in the structure and in the layout, so that both
    // agree that the trap has been used.
    EXPECT_EQ(layout_.trapShown, 0);
    SinkCalls().clear();
    // ActionState tells of the running effect, State of the trap itself; State 1 stops it from
    // springing again.
    trap.State = 1;
    SpringTraps(f, 20, 20, 2, &RecordSink);
    EXPECT_TRUE(SinkCalls().empty()) << "a sprung trap springs no more";
}

TEST_F(SiegeTest, StructureMarksAndQuestions) {
    TJq_Fight& f = Siege(5, 9606, 100, 100);
    Put(f, 0, 44005, 1, 12, 12, 3, 3, 2);          // rows and columns 10..12
    Put(f, 1, 46001, 2, 20, 20, 1, 1, 2);          // a trap
    Put(f, 2, 45001, 3, 30, 30, 1, 1, 2).State = 2;
    Put(f, 3, 45001, 4, 150, 40, 1, 1, 2);         // a wall in the safe rows
    // Row 10 and column 11 lie at the edge of the footprint, well away from the anchor (12, 12).
    // Row 9 below is the first row outside it.
    EXPECT_TRUE(HasCampStructureAt(f, 10, 11, 2));
    EXPECT_FALSE(HasCampStructureAt(f, 10, 11, 1));
    EXPECT_FALSE(HasCampStructureAt(f, 9, 11, 2));
    EXPECT_FALSE(HasCampStructureAt(f, 20, 20, 2)) << "a trap";
    EXPECT_FALSE(HasCampStructureAt(f, 30, 30, 2)) << "destroyed";

    // Targeting needs pending command 2 here and an attack mark on the cell. Both cells get the
    // mark, so the wall on row 150 is refused for its safe row and for no other reason.
    f.Command.PendingCommand = 2;
    f.Cell(11, 11).AttackMark = 1;
    f.Cell(40, 150).AttackMark = 1;
    MarkTargetedStructures(f, 11, 11);
    MarkTargetedStructures(f, 150, 40);
    EXPECT_EQ(f.Structure(0).Targeted, 1);
    EXPECT_EQ(f.Structure(3).Targeted, 0) << "in the safe rows";
    f.Command.PendingCommand = 1;
    // With another command pending the call does more than skip: it takes back the earlier
    // Targeted flag, so no stale target stays highlighted.
    MarkTargetedStructures(f, 11, 11);
    EXPECT_EQ(f.Structure(0).Targeted, 0) << "another command clears the targets";

    // The area flag rests on AreaMark, separate from the AttackMark used above, and is taken back
    // by its own clearing function.
    f.Cell(11, 11).AreaMark = 1;
    MarkStructuresInArea(f, 11, 11);
    EXPECT_EQ(f.Structure(0).InArea, 1);
    ClearStructuresInArea(f);
    EXPECT_EQ(f.Structure(0).InArea, 0);

    // The selected cell (10, 12) is a corner of the first structure's footprint; hovering works on
    // all its cells, not on the anchor alone.
    f.SelectedCellY = 10, f.SelectedCellX = 12;
    MarkHoveredStructures(f);
    EXPECT_EQ(f.Structure(0).Hovered, 1);
    EXPECT_EQ(f.Structure(1).Hovered, 0);

    // Clicking any covered cell aims at the anchor: (11, 10) becomes (12, 12). Row 13 is outside,
    // so the call returns false.
    EXPECT_TRUE(SnapTargetToStructure(f, 11, 10));
    EXPECT_EQ(f.S1(0).TargetY, 12);
    EXPECT_EQ(f.S1(0).TargetX, 12);
    EXPECT_FALSE(SnapTargetToStructure(f, 13, 10));

    // Token and area mark are both in place already, so only the fight kind, 5 and then 13, can
    // change the answer.
    f.Cell(7, 7).ObjectId = 40941, f.Cell(7, 7).AreaMark = 1;
    EXPECT_FALSE(IsAreaTokenCell(f, 7, 7)) << "not in kind 5";
    f.FightKind = 13;
    EXPECT_TRUE(IsAreaTokenCell(f, 7, 7));
}

TEST_F(SiegeTest, AFlagOnACellAlertsTheTowersThatWatchIt) {
    // The local fighter stands far off on (200, 200), so the first alert can only come from the
    // object placed on the cell.
    TJq_Fight& f = Siege(5, 9606, 200, 200);
    WarStructure& tower = Put(f, 0, 45006, 1, 50, 50, 1, 1, 2);
    tower.WatchRange = StructureWatchRange(45006);
    EXPECT_EQ(tower.WatchRange, 8);
    // 50 - 8 = 42 in both directions: the far corner of the watched box, so the distance is taken
    // per axis and not as a sum of steps.
    f.Cell(42, 42).ObjectId = 40421;  // the diagonal cell 8 steps away
    OnCellObjectPlaced(f, 42, 42);
    EXPECT_EQ(f.FlagRow, 42);
    EXPECT_EQ(f.FlagColumn, 42);
    EXPECT_EQ(tower.Alert, 1);
    // Taking the object removes it from the cell, clears the remembered place (row 0 means none)
    // and works the alerts out again, so the tower calms down.
    OnCellObjectTaken(f, 42, 42);
    EXPECT_EQ(f.FlagRow, 0);
    EXPECT_EQ(f.Cell(42, 42).ObjectId, 0);
    EXPECT_EQ(tower.Alert, 0);
    f.S1(0).CellY = 49, f.S1(0).CellX = 48;
    UpdateStructureAlerts(f);
    EXPECT_EQ(tower.Alert, 1) << "the local fighter in the watched box";
}

// Arriving on a cell tells the war-map object rules: traps of other camps spring there
// (sieges only), and only the local fighter's arrival refreshes the structures' alerts,
// which war maps 9601-9603 keep in every fight kind.
TEST_F(SiegeTest, AnArrivalSpringsTrapsAndTheLocalOneRefreshesTheAlerts) {
    // `springs` is the only expectation that differs; the alert part must hold in both cases.
    struct Case {
        uint8_t kind;
        int32_t map;
        bool springs;
    } cases[] = {{5, 9606, true}, {4, 9601, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        TJq_Fight& f = Siege(c.kind, c.map, 200, 200);
        f.NpcHost = 1;
        WarStructure& trap = Put(f, 0, 46001, 7, 20, 20, 1, 1, 1);
        WarStructure& tower = Put(f, 1, 45006, 8, 50, 50, 1, 1, 2);
        tower.WatchRange = StructureWatchRange(45006);
        auto arrive = [&](uint8_t side, int32_t index, uint8_t row, uint8_t column, uint8_t camp) {
            Human& h = f.Side(side, index);
            // Arrived is cleared and the pixel position set equal to the destination, so
            // ArriveIfClose finds nothing left to walk and finishes the arrival in this one call.
            h.Present = 1, h.Arrived = 0, h.Camp = camp;
            // Side-2 ids carry their slot: index 3 gives 100000000 + 300000 + 40001 = 100340001.
            // Side-1 ids count up from the own id, so index 0 is the local fighter.
            h.FighterId = side == 2 ? 100000000 + index * 100000 + 40001 : kOwnId + index;
            h.CellY = row, h.CellX = column;
            h.PixelX = h.DestX = 300, h.PixelY = h.DestY = 200;
            ASSERT_TRUE(ArriveIfClose(f, side, index));
        };
        // Throws away whatever the set-up sent, so the codes read next belong to the arrival
        // alone.
        sent_.Drain();
        arrive(2, 3, 20, 20, 2);
        EXPECT_EQ(SentCodes(), c.springs ? std::vector<uint8_t>{241} : std::vector<uint8_t>{});
        EXPECT_EQ(trap.ActionState, c.springs ? 2 : 0);
        // Uses the same cell as the local fighter's arrival below, so the difference between the
        // two results comes from who arrives and not from where.
        arrive(1, 1, 49, 48, 1);
        EXPECT_EQ(tower.Alert, 0) << "another side-1 fighter leaves the alerts alone";
        arrive(1, 0, 49, 48, 1);
        EXPECT_EQ(tower.Alert, 1) << "the local fighter stands in the watched box";
    }
}

TEST_F(SiegeTest, TheSiegeAnchorMarksTheStructuresNearTheBuilding) {
    TJq_Fight& f = Siege(5, 9606);
    Put(f, 0, 44005, 1, 20, 20, 2, 2, 1);
    // 4 rows and 5 columns from the anchor counts as near; the next structure, 6 rows away in the
    // same column, does not.
    Put(f, 1, 45001, 2, 24, 25, 1, 1, 1);
    Put(f, 2, 45001, 3, 26, 20, 1, 1, 1);
    MarkNearSiegeBuilding(f, jq_);
    EXPECT_EQ(jq_.SiegeAnchorRow, 20);
    EXPECT_EQ(jq_.SiegeAnchorColumn, 20);
    EXPECT_EQ(f.Structure(1).NearSiegeBuilding, 1);
    EXPECT_EQ(f.Structure(2).NearSiegeBuilding, 0);
    EXPECT_EQ(jq_.SiegeAnchorDone, 0);
    // The work is spread over two calls: the first finds the anchor and marks the structures, the
    // second closes the task by setting SiegeAnchorDone.
    MarkNearSiegeBuilding(f, jq_);
    EXPECT_EQ(jq_.SiegeAnchorDone, 1);
}

TEST_F(SiegeTest, TheSetUpCopiesTheLayoutAndWritesTheFootprintCosts) {
    TJq_Fight& f = Siege(5, 9606);
    // NPC rows 1..6 with their footprint byte (offset 51).
    const std::vector<std::pair<uint16_t, uint8_t>> npcs = {{45019, 5}, {45010, 5}, {46001, 0}, {45023, 5}, {45025, 5}, {44005, 5}};
    // Rows 1 to 6 of the NPC table are written below, so it must be larger than the list.
    // Asserting first keeps the writes in range when the tables were not set up.
    ASSERT_GT(NpcTable().size(), npcs.size());
    ASSERT_EQ(NpcIdIndex().size(), 65536u);
    for (size_t i = 0; i < npcs.size(); ++i) {
        NpcTable()[i + 1].Bytes[51] = npcs[i].second;
        // The set-up goes from an NPC id through this index to the table row. Rows start at 1, so
        // row 0 is left alone.
        NpcIdIndex()[npcs[i].first] = static_cast<uint16_t>(i + 1);
    }
    layout_.Add(45019, 1, 20, 20, 0, 1, 4);  // a gate of the own camp: columns 18 and 19 open
    layout_.Add(45010, 2, 150, 30, 0, 1, 1);  // in the safe rows: passable
    layout_.Add(46001, 3, 40, 40, 0, 1, 1);   // footprint byte 0: closed
    layout_.Add(45023, 4, 50, 50, 2, 1, 1);   // a destroyed tower
    layout_.Add(45025, 5, 60, 60, 0, 1, 1);
    layout_.Add(45001, 0, 70, 70, 0, 1, 1);   // an empty place
    layout_.Add(44005, 7, 80, 80, 0, 2, 2);
    f.S2(0).CharId = 44005;
    f.Side2Count = 1;
    // Entry 6 of the layout, the 44005 added last, counting from 0.
    f.SiegeBuildingNo = 6;
    BuildWarStructures(f, jq_);
    // The entry with piece 0 keeps its place in the count although it stays unused. Leaving it out
    // would shift the entries after it, and their ids with them.
    ASSERT_EQ(f.StructureCount, 7);
    // Of the two towers 45023 and 45025 the first was laid out as destroyed, so one is alive.
    EXPECT_EQ(f.LiveTowerCount, 1);
    // The gate at column 20 with width 4 covers columns 17 to 20: the middle two are open (1), the
    // posts cost 30. 99 is closed, 1 passable, and the unused place at (70, 70) keeps its 0.
    const std::vector<std::tuple<int, int, int>> costs = {
        {20, 20, 30}, {20, 19, 1}, {20, 18, 1}, {20, 17, 30}, {150, 30, 1}, {40, 40, 99}, {50, 50, 1}, {60, 60, 30},
        {80, 80, 30}, {79, 79, 30}, {70, 70, 0}};
    for (const auto& [row, column, cost] : costs) EXPECT_EQ(f.Flags(column, row).StepCost, cost) << row << "," << column;
    EXPECT_EQ(f.Structure(0).Hp, 35);
    EXPECT_EQ(f.Structure(0).Camp, 1);
    EXPECT_EQ(f.Structure(0).WatchRange, 10);
    EXPECT_EQ(f.Structure(5).Used, 0);
    // 200000000 + 6 x 100000 + piece 7. The fighter standing for the building gets the same number
    // as OwnerId, which ties the two together.
    EXPECT_EQ(f.Structure(6).UniqueId, 200600007);
    EXPECT_EQ(f.S2(0).OwnerId, 200600007);
    EXPECT_EQ(f.S2(0).LinkedIndex, 6);
    EXPECT_EQ(f.SiegeBuildingNpcId, 44005);
}

// The headquarters' guardians grow their siege building by a row and a column (anchor
// and size) in fight kinds 5 and 15: the White Tiger 44005, the Qilin 44007; another
// kind, or the other guardian, leaves the building as laid out.
TEST_F(SiegeTest, TheGuardiansGrowTheirSiegeBuildings) {
    // `tiger` and `qilin` are the two guardian flags, set for each case whether or not they fit
    // the building.
    struct Case {
        uint8_t kind;
        uint16_t npc;
        uint8_t tiger, qilin;
        bool grows;
    } cases[] = {{5, 44005, 1, 0, true}, {15, 44007, 0, 1, true}, {5, 44005, 0, 1, false},
                 {15, 44007, 1, 0, false}, {11, 44005, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.kind} << "/" << c.npc);
        TJq_Fight& f = Siege(c.kind, 9606);
        // The layout outlives the battle of each case, so without this the entries would pile up
        // and entry 0 would stay that of the first case.
        layout_.records.clear();
        layout_.Add(c.npc, 7, 80, 80, 0, 2, 2);
        f.S2(0).CharId = c.npc;
        f.Side2Count = 1;
        jq_.WhiteTigerGuardian = c.tiger;
        jq_.QilinGuardian = c.qilin;
        BuildWarStructures(f, jq_);
        const WarStructure& s = f.Structure(0);
        // Anchor and size grow together, so the upper left corner stays put: rows 80 - 2 + 1 = 79
        // before and 81 - 3 + 1 = 79 after.
        EXPECT_EQ(s.Row, c.grows ? 81 : 80);
        EXPECT_EQ(s.Column, c.grows ? 81 : 80);
        EXPECT_EQ(s.Height, c.grows ? 3 : 2);
        EXPECT_EQ(s.Width, c.grows ? 3 : 2);
        EXPECT_NE(f.Flags(79, 79).StepCost, 0);
        // (81, 81) belongs to the grown footprint alone, while (79, 79) above is covered either
        // way.
        EXPECT_EQ(f.Flags(81, 81).StepCost != 0, c.grows) << "the grown footprint";
    }
    jq_.WhiteTigerGuardian = jq_.QilinGuardian = 0;
}

// ---- messages ---------------------------------------------------------------------------------

TEST_F(SiegeTest, StructuresComeFromTheLayoutWithTheCampAndHitPointsOf240) {
    TJq_Fight& f = Siege(5, 9606);
    layout_.Add(44005, 5, 12, 12, 0, 2, 2);
    layout_.Add(45023, 6, 30, 30, 0, 2, 1);
    layout_.Add(46001, 7, 40, 40, 0, 1, 1);
    Human& building = f.S2(0);
    building.CharId = 44005;
    f.Side2Count = 1;
    // As a received message 241 carries the number of the besieged building as a word; here it
    // names entry 0.
    Send(241, SgW(0));
    EXPECT_EQ(f.SiegeBuildingNo, 0);
    // The set-up has placed the tower on rows 29..30 of column 30.
    WarStructure& placed = f.Structure(1);
    // The footprint must be in place before the message, since the handler opens exactly these
    // cells when it finds the tower at 0 points.
    placed.Row = 30, placed.Column = 30, placed.Height = 2, placed.Width = 1;
    for (int r = 29; r <= 30; ++r) f.Flags(30, r).StepCost = 30;
    // One camp byte, then five bytes per structure: id and points. The id leads to the entry,
    // (200100006 - 200000000) / 100000 = 1, and its remainder 6 must equal the piece. The last one
    // gives entry 2 with piece 99 where 7 stands, so its 0 points are not taken.
    Send(240, SgB({2}) + SgI(200000005) + SgB({12}) + SgI(200100006) + SgB({0}) + SgI(200200099) + SgB({0}));
    EXPECT_EQ(layout_.loadedSet, 12);
    ASSERT_EQ(f.StructureCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Structure(i).Used, 1);
        // The camp comes from the message's single byte and goes to all entries, also to the one
        // whose id did not match.
        EXPECT_EQ(f.Structure(i).Camp, 2) << i;
    }
    EXPECT_EQ(f.Structure(0).Hp, 12);
    EXPECT_EQ(building.OwnerId, 200000005);
    EXPECT_EQ(building.LinkedIndex, 0);
    EXPECT_EQ(f.SiegeBuildingNpcId, 44005);
    EXPECT_EQ(f.Structure(1).State, 2);
    EXPECT_EQ(f.Flags(30, 29).StepCost, 1);
    EXPECT_EQ(f.Structure(2).Hp, 35) << "the id does not match the entry";
    // Reports follow the order of the message: the building at 12 points shows state 4, the tower
    // at 0 points state 2.
    EXPECT_EQ(layout_.states, (std::vector<std::pair<int32_t, uint8_t>>{{0, 4}, {1, 2}}));
    EXPECT_EQ(f.FightersChanged, 1);

    // The damage pictures of the besieged building.
    for (const auto& [hp, state] : std::vector<std::pair<int, int>>{{12, 4}, {13, 3}, {25, 3}, {26, -1}}) {
        layout_.states.clear();
        Send(242, SgI(200000005) + SgB({hp}));
        EXPECT_EQ(layout_.states.empty() ? -1 : layout_.states[0].second, state) << hp << " points";
    }

    // Outside the siege maps 240 does nothing at all.
    TJq_Fight& g = Siege(5, 9605 + 200);
    Send(240, SgB({2}));
    EXPECT_EQ(g.StructureCount, 0);
    EXPECT_EQ(g.FightersChanged, 0);
}

TEST_F(SiegeTest, HitsDestroyStructuresButTrapsOnlyAct) {
    TJq_Fight& f = Siege(5, 9606);
    Put(f, 0, 45023, 1, 30, 30, 2, 1, 2);
    Put(f, 1, 46001, 2, 40, 40, 1, 1, 2);
    // Set by hand to 3 so that the drop to 2 is seen; the trap, also brought to 0 points, does not
    // count.
    f.LiveTowerCount = 3;
    f.Flags(40, 40).StepCost = 99;
    // The third group leads to entry 1 like the second but names piece 3 where the trap has 2. It
    // comes last, so if it were accepted the trap would end with 9 points and not 0.
    Send(242, SgI(200000001) + SgB({0}) + SgI(200100002) + SgB({0}) + SgI(200100003) + SgB({9}));
    EXPECT_EQ(f.Structure(0).State, 2);
    EXPECT_EQ(f.LiveTowerCount, 2);
    EXPECT_EQ(f.Flags(30, 30).StepCost, 1);
    EXPECT_EQ(f.Flags(30, 29).StepCost, 1);
    const WarStructure& trap = f.Structure(1);
    EXPECT_EQ(trap.State, 0) << "a trap at 0 points is not destroyed";
    EXPECT_EQ(trap.ActionState, 2);
    EXPECT_EQ(trap.Hp, 0);
    // A trap's cell keeps its cost of 99, unlike the tower's two cells, which turn to 1 when it
    // falls.
    EXPECT_EQ(f.Flags(40, 40).StepCost, 99);
    EXPECT_EQ(layout_.trapShown, 0);

    // After the id follow the action, the target's row and its column. 200100777 leads to entry 1
    // even though its piece part fits nothing there.
    Send(243, SgI(200100777) + SgB({3, 41, 42}));
    EXPECT_EQ(trap.ActionState, 3) << "243 does not compare the id";
    EXPECT_EQ(trap.TargetRow, 41);
    EXPECT_EQ(trap.TargetColumn, 42);
    Send(243, SgI(200500000) + SgB({3, 1, 1}));
    EXPECT_EQ(f.Structure(5).ActionState, 0) << "an unused entry";
}

TEST_F(SiegeTest, WarObjectStatesAndDamage) {
    TJq_Fight& f = Siege(8, 7);
    // Six bytes per object: id, team and life. 200300042 leads to slot 3; life 0 marks it
    // destroyed (state 2), while slot 4 with 30 stays at 0.
    Send(250, SgI(200300042) + SgB({2, 0}) + SgI(200400001) + SgB({1, 30}));
    const WarObjRd& a = f.WarObjects.Slot(3);
    EXPECT_EQ(a.InUse, 1) << "used even when the piece differs";
    EXPECT_EQ(a.Team, 2);
    EXPECT_EQ(a.ObjState, 2);
    EXPECT_EQ(f.WarObjects.Slot(4).ObjState, 0);
    EXPECT_EQ(f.FightersChanged, 1);

    struct Case {
        int32_t kind;
        bool freed, key;
    };
    // The element kind decides what a destroyed object leaves behind: 20 frees its cells, 107
    // raises the key object flag, and 150 does neither.
    for (const Case c : {Case{150, false, false}, Case{20, true, false}, Case{107, false, true}}) {
        WarObjRd& w = f.WarObjects.Slot(5);
        // Extent 2 counts back from CellX 21, so the object covers columns 20 and 21 of row 31,
        // the two cells closed below.
        w.InUse = 1, w.ObjectId = 200500009, w.ElementKind = c.kind, w.CellX = 21, w.CellY = 31, w.ExtentX = 2, w.ExtentY = 1;
        w.ObjState = 0;
        f.Flags(20, 31).StepCost = f.Flags(21, 31).StepCost = 99;
        f.KeyObjectDestroyed = 0;
        Send(251, SgI(200500009) + SgB({0}));
        EXPECT_EQ(w.ObjState, 2) << c.kind;
        EXPECT_EQ(f.Flags(20, 31).StepCost, c.freed ? 1 : 99) << c.kind;
        EXPECT_EQ(f.Flags(21, 31).StepCost, c.freed ? 1 : 99) << c.kind;
        EXPECT_EQ(f.KeyObjectDestroyed, c.key ? 1 : 0) << c.kind;
    }
    WarObjRd& w = f.WarObjects.Slot(5);
    w.ObjLife = 50;
    // The slot is the same but the piece part is 8 and not 9, so the life of 50 must stay.
    Send(251, SgI(200500008) + SgB({0}));
    EXPECT_EQ(w.ObjLife, 50) << "another id";
}

// ---- target commands ----------------------------------------------------------------------------

TEST_F(SiegeTest, TrapAndTowerReportsNameTheFighterTheyHit) {
    TJq_Fight& f = Siege(5, 9606);
    WarStructure& trap = Put(f, 2, 46001, 7, 20, 20, 1, 1, 1);
    trap.ActionState = 2;
    f.Flags(20, 20).Passable = 1, f.Flags(20, 20).StepCost = 1;
    // Listed before the real victim on the same cell, so the search has to pass over it by camp
    // and not merely take the first fighter found.
    Shown(f, 0, 100000123, 1, 20, 20);  // the trap's own camp
    Shown(f, 1, 100100124, 2, 20, 20);
    SendFightCommand(241, 3, 2);
    // The report is the source's id, the sequence, the check byte and the victim. The check byte
    // is taken over source plus sequence, not over the victim.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({241}) + SgI(200200007) + SgI(1) +
                                                      SgCk("BattleCommand241", 200200007 + 1) + SgI(100100124)}));

    // Without a target the report still goes, with the source, sequence and check byte.
    f.Display(1).Fallen = 1;
    SendFightCommand(241, 3, 2);
    EXPECT_EQ(sent_.Drain(),
              (std::vector<ByteString>{SgB({241}) + SgI(200200007) + SgI(1) + SgCk("BattleCommand241", 200200007 + 1)}));

    f.FightKind = 11;
    SendFightCommand(241, 3, 2);
    EXPECT_TRUE(sent_.Drain().empty()) << "kind 11 sends nothing";

    // A tower shot passes over a fighter whose damage number shows when random (4) gives 0.
    f.FightKind = 5;
    WarStructure& tower = Put(f, 4, 45025, 9, 60, 60, 1, 1, 1);
    tower.ActionState = 3, tower.TargetRow = 30, tower.TargetColumn = 31;
    // DamageNumberTicks above 0 makes this fighter one that may be passed over; the second on the
    // same cell has none and takes the hit in its place.
    Shown(f, 2, 100200001, 2, 30, 31).DamageNumberTicks = 2;
    Shown(f, 3, 100300002, 2, 30, 31);
    int missed = 0;
    // Both outcomes have to occur over the 40 seeds, which the two checks on `missed` after the
    // loop make sure of. Each seed is replayed by its own mirror.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ScopedRandom random(seed);
        RandomSource mirror(seed);
        const int32_t want = mirror.Next(4) == 0 ? 100300002 : 100200001;
        missed += want == 100300002;
        SendFightCommand(241, 5, 4);
        const std::vector<ByteString> sent = sent_.Drain();
        ASSERT_EQ(sent.size(), 1u);
        // The victim's id is the last four bytes. The part before it does not depend on the draw,
        // so it is not compared again.
        EXPECT_EQ(sent[0].substr(sent[0].size() - 4), SgI(want)) << "seed " << seed;
    }
    EXPECT_GT(missed, 0);
    EXPECT_LT(missed, 40);
}

TEST_F(SiegeTest, AttackFormOf242ListsFirstClassStructuresInFront) {
    TJq_Fight& f = Siege(5, 9606);
    f.S1(0).ActionState = 2;
    const int32_t a = Put(f, 3, 44005, 1, 10, 10, 1, 1, 2).UniqueId;
    const int32_t c = Put(f, 5, 45001, 2, 12, 12, 1, 1, 2).UniqueId;
    const int32_t b = Put(f, 7, 44006, 3, 14, 14, 1, 1, 2).UniqueId;
    Put(f, 8, 46001, 4, 16, 16, 1, 1, 2);          // a trap: never listed
    Put(f, 9, 45001, 5, 18, 18, 1, 1, 1);          // the own camp's
    Put(f, 10, 45001, 6, 20, 20, 1, 1, 2).State = 2;
    // All six structures are marked, so those absent from the report are left out for their kind,
    // camp or state and not for their place.
    for (int i : {3, 5, 7, 8, 9, 10}) f.Structure(i).InArea = 1;
    SendFightCommand(242, 0, 0);
    // The order is b, a, c and not that of the entries: structures of the first class (44005,
    // 44006) are put in front of the list and the others at its end. Entry 3 goes in, entry 5
    // behind it, then entry 7 before both.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({242}) + SgI(kOwnId) + SgI(1) +
                                                      SgCk("BattleCommand242", kOwnId + 1) + SgI(b) + SgI(a) + SgI(c)}));
    f.S1(0).ActionState = 0;
    SendFightCommand(242, 0, 0);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({242}) + SgI(kOwnId) + SgI(1) + SgCk("BattleCommand242", kOwnId + 1)}))
        << "sent with an empty list while the fighter may not act";
}

TEST_F(SiegeTest, AreaFormOf242AndTheTowerAction243) {
    TJq_Fight& f = Siege(15, 7);
    // Different values for the two axes, so that a swapped order would be seen: the report carries
    // AreaX first, then AreaY.
    f.S1(0).AreaX = 0x34, f.S1(0).AreaY = 0x12;
    SendFightCommand(242, 0, 0);
    EXPECT_TRUE(sent_.Drain().empty()) << "no area marked";
    f.AreaAttackReady = 1;
    SendFightCommand(242, 0, 0);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({242}) + SgI(kOwnId) + SgI(1) +
                                                      SgCk("BattleCommand242", kOwnId + 1) + SgW(0x34) + SgW(0x12)}));
    // Sending uses up the flag, so the same marked area is not reported twice.
    EXPECT_EQ(f.AreaAttackReady, 0);

    f.FightKind = 5;
    WarStructure& tower = Put(f, 4, 45025, 9, 60, 60, 1, 1, 1);
    tower.ActionState = 2, tower.TargetRow = 30, tower.TargetColumn = 31;
    // Only a siege with selector 3 fills the message with the tower's id, action and target. With
    // selector 1, and in kind 12, the code byte goes out alone.
    SendFightCommand(243, 3, 4);
    SendFightCommand(243, 1, 4);
    f.FightKind = 12;
    SendFightCommand(243, 3, 4);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({243}) + SgI(200400009) + SgB({2, 30, 31}), SgB({243}), SgB({243})}));
}

TEST_F(SiegeTest, TheWarObjectsAnAttackHitsAreListedUpToSix) {
    TJq_Fight& f = Siege(8, 7);
    f.S1(0).ActionState = 3;
    for (int i = 0; i < 9; ++i) {
        WarObjRd& w = f.WarObjects.Slot(i);
        // Every slot begins as a valid target; the next lines each spoil one slot in a different
        // way.
        w.InUse = 1, w.ObjectId = 200000000 + i * 100000 + 11, w.Team = 2, w.InArea = 1;
    }
    f.WarObjects.Slot(1).Team = 1;      // the own camp's
    f.WarObjects.Slot(2).ObjState = 2;  // destroyed
    f.WarObjects.Slot(3).InArea = 0;    // outside the area
    f.WarObjects.WarObjCount = 9;
    SendFightCommand(246, 0, 0);
    ByteString want = SgB({246}) + SgI(kOwnId) + SgI(1) + SgCk("BattleCommand246", kOwnId + 1);
    // Nine slots less the three spoiled ones leave these six, listed in slot order.
    for (int i : {0, 4, 5, 6, 7, 8}) want += SgI(200000000 + i * 100000 + 11);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{want});

    for (int i = 0; i < 9; ++i) f.WarObjects.Slot(i).InArea = 0;
    SendFightCommand(246, 0, 0);
    // Unlike 242, which goes out with an empty list, 246 stays silent when it has nothing to name.
    EXPECT_TRUE(sent_.Drain().empty()) << "nothing with an empty list";
    f.WarObjects.Slot(0).InArea = 1;
    f.S1(0).ActionState = 0;
    SendFightCommand(246, 0, 0);
    EXPECT_TRUE(sent_.Drain().empty()) << "the fighter does not act";
    SendFightCommand(246, 1, 3);
    EXPECT_TRUE(sent_.Drain().empty()) << "a side-2 attacker while this client hosts no NPCs";
}

// A side-2 attacker acting with `state` from (row, column) at (targetRow, targetColumn),
// with range 0, area radius 1 and shape 0 (for command 4: the target cell and its four
// neighbours).
Human& SgAttacker(TJq_Fight& f, int32_t slot, int32_t id, uint8_t camp, int targetRow, int targetColumn) {
    Human& a = f.S2(slot);
    a.Present = 1, a.FighterId = a.CharId = id, a.Camp = camp;
    // AttackRange 0 and ActionArea 1 keep the area to five cells, so a test can place structures
    // just inside and just outside it.
    a.ActionState = 4, a.AttackRange = 0, a.ActionArea = 1, a.ArtStyle = 0;
    // Target cell and aimed cell are set alike; a test that moves the attack elsewhere has to
    // change both.
    a.TargetY = a.AimCellY = static_cast<uint8_t>(targetRow);
    a.TargetX = a.AimCellX = static_cast<uint8_t>(targetColumn);
    return a;
}

TEST_F(SiegeTest, Side2AttackOf242ListsTheStructuresItsAreaCovers) {
    TJq_Fight& f = Siege(5, 9606);
    f.NpcHost = 1;
    SgAttacker(f, 3, 100300007, 2, 50, 50);
    // Put in entry 0 before the first-class building, yet expected after it, so the ordering rule
    // also holds for side-2 attackers.
    const int32_t near = Put(f, 0, 45001, 1, 50, 51, 1, 1, 1).UniqueId;   // a neighbour of the target
    const int32_t first = Put(f, 1, 44005, 2, 50, 50, 1, 1, 1).UniqueId;  // the target cell, first class
    Put(f, 2, 45001, 3, 52, 50, 1, 1, 1);                                 // two rows off: outside
    Put(f, 4, 45001, 4, 49, 50, 1, 1, 2);                                 // the attacker's camp
    Put(f, 5, 46001, 5, 51, 50, 1, 1, 1);                                 // a trap: never listed
    SendFightCommand(242, 1, 3);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({242}) + SgI(100300007) + SgI(1) +
                                                      SgCk("BattleCommand242", 100300007 + 1) + SgI(first) + SgI(near)}));

    // Idle attackers differ from silent ones: the header with source, sequence and check byte
    // still goes out.
    f.S2(3).ActionState = 0;
    SendFightCommand(242, 1, 3);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({242}) + SgI(100300007) + SgI(1) +
                                                      SgCk("BattleCommand242", 100300007 + 1)}))
        << "an idle attacker still reports, with an empty list";
    f.NpcHost = 0;
    SendFightCommand(242, 1, 3);
    EXPECT_TRUE(sent_.Drain().empty()) << "only the client hosting the NPCs reports them";
}

TEST_F(SiegeTest, Side2AttackOf246ListsTheWarObjectsItsAreaCovers) {
    TJq_Fight& f = Siege(8, 7);
    f.NpcHost = 1;
    SgAttacker(f, 2, 100200005, 2, 30, 30);
    // Pairs of row and column. (30, 32) is two columns off; the fourth lies inside but is given to
    // the attacker's own camp below.
    const int cells[][2] = {{30, 30}, {29, 30}, {30, 32}, {31, 30}};  // the third lies outside the area
    for (int i = 0; i < 4; ++i) {
        WarObjRd& w = f.WarObjects.Slot(i);
        w.InUse = 1, w.ObjectId = 300000000 + i, w.Team = 1, w.CellY = cells[i][0], w.CellX = cells[i][1];
    }
    f.WarObjects.Slot(3).Team = 2;  // the attacker's camp
    f.WarObjects.WarObjCount = 4;
    SendFightCommand(246, 1, 2);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{SgB({246}) + SgI(100200005) + SgI(1) +
                                                      SgCk("BattleCommand246", 100200005 + 1) + SgI(300000000) +
                                                      SgI(300000001)}));
    // Row 60 is far from all four objects. Both fields are moved, so that the area and the aim
    // stay together.
    f.S2(2).TargetY = f.S2(2).AimCellY = 60;
    SendFightCommand(246, 1, 2);
    EXPECT_TRUE(sent_.Drain().empty()) << "nothing in the area: nothing sent";
}

// The area form of 242 marks the area of the launched attack first: only a marked cell
// holding the area token (object 40941) makes the report go out.
TEST_F(SiegeTest, AreaFormOf242GoesOutWhenTheAttacksAreaHoldsTheToken) {
    struct Case {
        const char* what;
        int tokenRow, tokenColumn;
        bool arrived;
        bool sent;
    };
    const Case cases[] = {
        {"token on the aimed cell", 40, 40, true, true},
        {"token beside it", 41, 40, true, true},
        {"token two cells off", 42, 40, true, false},
        {"the fighter still walks", 40, 40, false, false},
    };
    for (const Case& c : cases) {
        // The fighter on row 38 is two steps from the aimed cell (40, 40), within its range of 3,
        // so range never decides these cases.
        TJq_Fight& f = Siege(13, 9602, 38, 40);
        Human& own = f.S1(0);
        own.Arrived = c.arrived ? 1 : 0;
        own.ActionState = 4, own.AttackRange = 3, own.ActionArea = 1, own.ArtStyle = 0;
        own.TargetY = own.AreaY = 40, own.TargetX = own.AreaX = 40;
        // AreaAttackReady is not set here, unlike in the earlier test: the command has to mark the
        // area and find the token by itself.
        f.Cell(c.tokenColumn, c.tokenRow).ObjectId = 40941;
        SendFightCommand(242, 0, 0);
        const std::vector<ByteString> sent = sent_.Drain();
        if (!c.sent) {
            EXPECT_TRUE(sent.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(sent, (std::vector<ByteString>{SgB({242}) + SgI(kOwnId) + SgI(1) + SgCk("BattleCommand242", kOwnId + 1) +
                                                 SgW(40) + SgW(40)}))
            << c.what;
        EXPECT_EQ(f.AreaAttackReady, 0) << c.what;
        // With radius 1 around row 40, row 41 is marked and row 42 is not, which is why the token
        // two cells off sends nothing.
        EXPECT_EQ(f.Cell(40, 41).AreaMark, 1) << c.what;
        EXPECT_EQ(f.Cell(40, 42).AreaMark, 0) << c.what;
    }
}

// The fight AI's structure target: the nearest within sight, the later of equal ones; the
// remembered one when none is in sight; none without the attack switch or beyond the
// chase radius.
TEST_F(SiegeTest, TheAiPicksTheNearestStructureWithinSightAndChase) {
    // `want` is the entry expected or -1 for none, `distance` what the output argument holds, and
    // `targetIndexAfter` the remembered index after the call.
    struct Case {
        const char* what;
        int sight, mayAttack, chase;
        uint8_t targetKind;
        int32_t targetIndex;
        bool rememberedDestroyed;
        int32_t want, distance;
        int32_t targetIndexAfter;
    };
    // In the first case entries 1 and 4 both lie at 2 and the later wins. Entry 5, also at 2 and
    // later still, would win if its safe row were not ruled out. The distance is written even when
    // the result is -1. A remembered structure that fell ends the search, although walls stand in
    // sight, and resets the index to -1.
    const Case cases[] = {
        {"nearest: the later of two at 2, past a nearer one in a safe row", 10, 1, 10, 0, 0, false, 4, 2, 0},
        {"beyond the chase radius", 10, 1, 1, 0, 0, false, -1, 2, 0},
        {"no attack switch", 10, 0, 10, 0, 0, false, -1, 2, 0},
        {"none in sight: the remembered one", 1, 1, 10, 3, 0, false, 0, 1, 0},
        {"none in sight, nothing remembered", 1, 1, 10, 1, 0, false, -1, 1, 0},
        {"the remembered one fell", 10, 1, 10, 3, 0, true, -1, 2, -1},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Siege(5, 9606);
        Human& h = f.S2(1);
        h.Present = 1, h.Camp = 2, h.CellY = 147, h.CellX = 100;
        h.AiRecord = {};
        h.AiRecord[0] = c.sight;
        // The record is made of 32-bit words: word 2 holds bytes 8 to 11, so the attack switch
        // sits in the lowest byte and the chase radius, shifted by 16, in byte 10.
        h.AiRecord[2] = c.mayAttack | (c.chase << 16);  // bytes 8 and 10
        h.TargetKind = c.targetKind, h.TargetIndex = c.targetIndex;
        Put(f, 0, 45001, 1, 144, 100, 1, 1, 1).State = c.rememberedDestroyed ? 2 : 0;  // distance 3
        Put(f, 1, 45001, 2, 147, 102, 1, 1, 1);                                        // 2
        Put(f, 2, 45001, 3, 147, 101, 1, 1, 2);                                        // 1, the own camp
        Put(f, 3, 46001, 4, 146, 100, 1, 1, 1);                                        // 1, a trap
        Put(f, 4, 45001, 5, 147, 98, 1, 1, 1);                                         // 2, later
        Put(f, 5, 45001, 6, 149, 100, 1, 1, 1);                                        // 2, a safe row
        Put(f, 6, 45001, 7, 148, 100, 1, 1, 1).Used = 0;                               // 1, not in use
        Put(f, 7, 45001, 8, 147, 99, 1, 1, 1).State = 2;                               // 1, destroyed
        // A start value that no case expects, so a call that leaves the distance unwritten fails.
        int32_t d = -5;
        EXPECT_EQ(FindStructureToAttack(f, 1, d), c.want) << c.what;
        EXPECT_EQ(d, c.distance) << c.what;
        EXPECT_EQ(h.TargetIndex, c.targetIndexAfter) << c.what;
        // A found structure sets the target kind to 3, the kind for structures. When nothing is
        // chosen the old kind stays, even where the index was reset.
        EXPECT_EQ(h.TargetKind, c.want == -1 ? c.targetKind : 3) << c.what;
    }
}

// The scene battles' closed cells by the own avatar's map, with the gates standing or not.
TEST_F(SiegeTest, SceneBattleCellsClosedForNpcsAndForThePlayer) {
    struct Case {
        int32_t map;
        bool gates;  // the four gate NPCs stand
        int ownRow, row, column;
        bool npc, player;
    };
    // On 17002 the standing gates close a line for the player at row 71, depending on the own row:
    // from row 70 row 72 is closed, from row 72 row 70 is, so the line cannot be jumped. Standing
    // on row 71 leaves both sides open. With the gates down, the same cells are free.
    const Case cases[] = {
        {17001, false, 50, 87, 51, true, true},   {17001, false, 50, 19, 43, true, false},
        {17001, false, 50, 20, 43, false, false}, {17002, false, 71, 59, 47, false, false},
        {17002, true, 71, 59, 47, true, false},   {17002, true, 71, 71, 56, false, true},
        {17002, true, 71, 71, 70, false, true},   {17002, true, 71, 71, 72, false, true},
        {17002, true, 71, 72, 60, false, false},  {17002, true, 71, 70, 60, false, false},
        {17002, true, 70, 72, 60, false, true},   {17002, true, 70, 70, 60, false, false},
        {17002, true, 72, 70, 60, false, true},   {17002, true, 72, 72, 78, false, false},
        {17002, false, 70, 72, 60, false, false}, {17003, true, 50, 78, 79, true, false},
        {17003, true, 50, 90, 77, false, true},   {17003, true, 50, 71, 57, false, true},
        {17128, false, 50, 38, 50, true, true},   {17129, false, 50, 75, 73, true, true},
        {17339, false, 50, 98, 0, true, false},   {17339, false, 50, 97, 0, false, false},
        {17340, false, 50, 98, 0, false, false},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Siege(19, 7, c.ownRow, 60);
        for (int g = 0; g < 4; ++g) {
            // Entries 2 to 5 name the side-2 slots 10 to 13, or -1 for no gate. The fighters are
            // set up in either case, so with -1 it is the missing entry alone that opens the way.
            jq_.GateFighters[static_cast<size_t>(2 + g)] = c.gates ? 10 + g : -1;
            Human& gate = f.S2(10 + g);
            gate.CharId = 60329 + g, gate.Life = 100;
        }
        EXPECT_EQ(IsSceneClosedForNpc(f, jq_, c.map, c.row, c.column), c.npc)
            << c.map << " (" << c.row << ", " << c.column << ") gates " << c.gates;
        EXPECT_EQ(IsSceneClosedForPlayer(f, jq_, c.map, c.row, c.column), c.player)
            << c.map << " (" << c.row << ", " << c.column << ") gates " << c.gates << " own row " << c.ownRow;
    }
    // A gate that fell, or an entry naming another fighter, closes nothing.
    TJq_Fight& f = Siege(19, 7, 71, 60);
    // The last case of the loop left all four entries at -1, so entry 3 is now the only gate
    // named. It expects fighter 60330: first that one with no life left, then a living 60331,
    // which belongs to another entry.
    jq_.GateFighters[3] = 11;
    f.S2(11).CharId = 60330, f.S2(11).Life = 0;
    EXPECT_FALSE(IsSceneClosedForPlayer(f, jq_, 17002, 71, 71));
    f.S2(11).Life = 5, f.S2(11).CharId = 60331;
    EXPECT_FALSE(IsSceneClosedForPlayer(f, jq_, 17002, 71, 71));
    // The index has to be checked against the slots before the fighter is read.
    jq_.GateFighters[3] = 400;
    EXPECT_FALSE(IsSceneClosedForNpc(f, jq_, 17002, 59, 80)) << "an entry past the slots";
}

// A tower that fired plays its shot; once played out (an animation the catalogue does not
// hold plays out at once) the hosting client reports the fighter on the target cell
// (241, selector 5) and the tower is idle again. Without hosting nothing is reported,
// and the banner wars have no tower shots.
TEST_F(SiegeTest, ATowerShotThatPlayedOutReportsWhomItHit) {
    // `reported` is the 241 message, `idle` whether the tower's action returned to 0; the second
    // case shows that the two are independent.
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t host;
        uint16_t npc;
        bool reported, idle;
    };
    const Case cases[] = {
        {"hosting", 5, 1, 45025, true, true},
        {"not hosting", 5, 0, 45023, false, true},
        {"banner war", 13, 1, 45025, false, false},
        {"a gate does not shoot", 5, 1, 45019, false, false},
    };
    // An empty catalogue, so no shot animation can be found and each shot counts as played out
    // within the single call.
    TVy_KFManager kf;
    // Declared after `kf` and therefore destroyed before it, so the global pointer does not
    // outlive the object it points to.
    ScopedGlobal<TVy_KFManager*> catalogue{KFManager(), &kf};
    for (const Case& c : cases) {
        TJq_Fight& f = Siege(c.kind, 9606);
        f.NpcHost = c.host;
        WarStructure& tower = Put(f, 4, c.npc, 9, 60, 60, 2, 2, 1);
        tower.ActionState = 2, tower.TargetRow = 30, tower.TargetColumn = 31;
        Shown(f, 2, 100200001, 2, 30, 31);
        PlayStructureShots(f, nullptr);
        const ByteString report = SgB({241}) + SgI(tower.UniqueId) + SgI(1) +
                                  SgCk("BattleCommand241", int64_t{tower.UniqueId} + 1) + SgI(100200001);
        // The same report as SendFightCommand builds for selector 5: the tower's id as source and
        // the fighter on the target cell as victim.
        EXPECT_EQ(sent_.Drain(), c.reported ? std::vector<ByteString>{report} : std::vector<ByteString>{}) << c.what;
        // Where no shot is played, in the banner war and for the gate, the action stays at 2,
        // since nothing ran to its end.
        EXPECT_EQ(tower.ActionState, c.idle ? 0 : 2) << c.what;
    }
    EXPECT_EQ(TowerShotAnimation(45026), 407301);
    EXPECT_EQ(TowerShotAnimation(45027), 407201);
}

// Each tower is played on its own: one that cannot shoot (its cell off the grid) is
// skipped and the towers after it still shoot and report.
TEST_F(SiegeTest, ATowerThatCannotShootLeavesTheTowersAfterItShooting) {
    TVy_KFManager kf;
    ScopedGlobal<TVy_KFManager*> catalogue{KFManager(), &kf};
    TJq_Fight& f = Siege(5, 9606);
    f.NpcHost = 1;
    // Row 300 lies beyond the grid of 250, and the entry comes before the good tower, so leaving
    // the loop here would silence entry 4.
    WarStructure& bad = Put(f, 3, 45025, 8, 300, 60, 2, 2, 1);
    bad.ActionState = 2, bad.TargetRow = 30, bad.TargetColumn = 31;
    WarStructure& tower = Put(f, 4, 45025, 9, 60, 60, 2, 2, 1);
    tower.ActionState = 2, tower.TargetRow = 30, tower.TargetColumn = 31;
    Shown(f, 2, 100200001, 2, 30, 31);
    PlayStructureShots(f, nullptr);
    const ByteString report = SgB({241}) + SgI(tower.UniqueId) + SgI(1) +
                              SgCk("BattleCommand241", int64_t{tower.UniqueId} + 1) + SgI(100200001);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{report});
    // The skipped tower is left as it was, neither reported nor set back to idle.
    EXPECT_EQ(bad.ActionState, 2);
    EXPECT_EQ(tower.ActionState, 0);
}

// ---- grid marks and cursor ---------------------------------------------------------------------

// A sheet of `columns` frames of 96 x `height`, frame c in colour tint + 0x0841 (c + 1),
// with a keyed pixel at each frame's top-left corner.
std::unique_ptr<Tqo_Mem8bit> SgSheet(int columns, int height, uint16_t tint) {
    const int w = 96 * columns;
    // One palette index per pixel: column number + 1, and 0 for the keyed corner pixel of each
    // frame.
    std::vector<uint8_t> idx(static_cast<size_t>(w * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) idx[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(x % 96 == 0 && y == 0 ? 0 : x / 96 + 1);
    // Entry 0 belongs to the keyed pixel, so frame c uses entry c + 1.
    std::vector<uint16_t> palette{0};
    // With tint 0x1000 frame 4 becomes 0x1000 + 5 x 0x0841 = 0x3945. Each frame has its own
    // colour, so one pixel is enough to tell which frame was drawn.
    for (int c = 0; c < columns; ++c) palette.push_back(static_cast<uint16_t>(tint + 0x0841 * (c + 1)));
    // The sheet is packed and loaded through the picture's own loader, so the drawing code gets a
    // picture like one read from data.
    const std::string entry = RlePictureEntry(w, height, palette, PackRleRows(w, height, idx));
    auto sheet = std::make_unique<Tqo_Mem8bit>();
    sheet->LoadFromBytes(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
    return sheet;
}

// Draws on a small surface with sheets of known colours, so that a mark can be recognised by
// reading one pixel of its cell.
class SiegeMarks : public SiegeTest {
protected:
    SiegeMarks() {
        PictureSearchList none{};
        pics_.Chip2 = std::make_unique<TMyImage>("Chip2", none);
        // Ten frames 40 pixels high, as marks up to column 9 are looked for. The other sheet has a
        // single frame and a tint far from these, so its move mark cannot be mistaken for one of
        // them.
        pics_.Chip2->Picture = SgSheet(10, 40, 0x1000);
        pics_.Chip2g = std::make_unique<TMyImage>("Chip2g", none);
        pics_.Chip2g->Picture = SgSheet(1, 33, 0x8000);
        target_.SetSize(700, 120);
        Clear();
    }
    void Clear() {
        // The ground is 0x0001 and not 0, so that a mark drawn in black would still be noticed.
        for (int i = 0; i < 700 * 120; ++i) target_.Pixels()[i] = 0x0001;
    }
    uint16_t At(int x, int y) const { return target_.Pixels()[y * 700 + x]; }
    // Reads the expected colour from the sheet itself, at a point away from the keyed corner, so
    // the tests need not repeat the palette's arithmetic.
    uint16_t Colour(TMyImage& sheet, int column) const { return sheet.Picture->PixelAt(96 * column + 40, 20); }
    // Cells (row, column) laid side by side on the surface: cell i at (10 + 110 i, 10).
    void Lay(TJq_Fight& f, std::initializer_list<std::pair<int, int>> cells) {
        int i = 0;
        for (const auto& [row, column] : cells) {
            // Laid cells are made passable, so that a missing mark is due to the rule under test.
            f.Flags(column, row).Passable = 1;
            GridCell& c = f.Cell(column, row);
            // The spacing of 110 leaves 14 pixels between the 96-pixel frames. The frames of cells
            // 0 to 3 start at x = 10, 120, 230 and 340, and the tests read 40 pixels further in,
            // at 50, 160, 270 and 380.
            c.BaseX = 10 + 110 * i++, c.BaseY = 10;
        }
    }
    BattlePictures pics_;
    Tqo_PlainPic target_;
};

TEST_F(SiegeMarks, ClosedCellsOfTheSiegeMapsGetNeitherMoveNorRangeMarks) {
    TJq_Fight& f = Siege(5, 9606, 100, 100);
    f.ViewX = f.ViewY = 0;
    Lay(f, {{81, 100}, {81, 107}, {82, 100}, {82, 107}});
    // Two cells per mark, one of them closed (column 100) and one open (column 107) on the same
    // row, so each closed cell has its counterpart.
    f.Cell(100, 81).MoveMark = f.Cell(107, 81).MoveMark = 1;
    f.Cell(100, 82).AttackMark = f.Cell(107, 82).AttackMark = 1;
    DrawCellMarks(f, pics_, target_);
    const uint16_t move = Colour(*pics_.Chip2g, 0), range = Colour(*pics_.Chip2, 4);
    EXPECT_EQ(At(50, 25), 0x0001) << "closed: no move mark";
    EXPECT_EQ(At(160, 25), move);
    EXPECT_EQ(At(270, 25), 0x0001) << "closed: no range mark";
    EXPECT_EQ(At(380, 25), range);

    // On another map the same cells are marked.
    Clear();
    // Only the map changes; marks and positions stay, so the closed cells must come from the list
    // of the siege map.
    f.WarMapId = 7;
    DrawCellMarks(f, pics_, target_);
    EXPECT_EQ(At(50, 25), move);
    EXPECT_EQ(At(270, 25), range);
}

TEST_F(SiegeMarks, ACellOffTheScreenKeepsItsPositionAndGetsNoMark) {
    TJq_Fight& f = Siege(4, 7, 5, 5);
    f.ViewX = f.ViewY = 0;
    Lay(f, {{3, 3}});
    // 900 is past the 700 pixels of the surface. The mark and Ctrl are both set, so two kinds of
    // drawing are put to the test at once.
    f.Cell(3, 3).BaseX = 900, f.Cell(3, 3).MoveMark = 1;
    f.CtrlHeld = 1;
    DrawCellMarks(f, pics_, target_);
    // The position is still worked out for a cell that is not drawn; only OnScreen tells that it
    // is out of sight.
    EXPECT_EQ(f.Cell(3, 3).ScreenX, 900);
    EXPECT_EQ(f.Cell(3, 3).OnScreen, 0);
    for (int i = 0; i < 700 * 120; ++i) ASSERT_EQ(target_.Pixels()[i], 0x0001);
}

TEST_F(SiegeMarks, CtrlShowsTheGridAndTheExitsInReach) {
    TJq_Fight& f = Siege(4, 7, 5, 5);
    f.ViewX = f.ViewY = 0;
    f.S1(0).MoveRange = 3;
    Lay(f, {{1, 1}, {1, 2}, {1, 3}});
    // With a move range of 3 the occupancy 2 is in reach and 3 is not: the comparison is strict.
    f.Flags(2, 1).ExitCell = 1, f.Cell(2, 1).OccupancyTotal = 2;
    f.Flags(3, 1).ExitCell = 1, f.Cell(3, 1).OccupancyTotal = 3;
    DrawCellMarks(f, pics_, target_);
    for (int i = 0; i < 700 * 120; ++i) ASSERT_EQ(target_.Pixels()[i], 0x0001) << "nothing without Ctrl";
    f.CtrlHeld = 1;
    DrawCellMarks(f, pics_, target_);
    // The grid frame comes from row 49 of the sheet: the 40-pixel test sheet has none, so
    // only the exit frame (column 9) shows, on the exit cell within the move range.
    EXPECT_EQ(At(50, 25), 0x0001);
    EXPECT_EQ(At(160, 25), Colour(*pics_.Chip2, 9));
    EXPECT_EQ(At(270, 25), 0x0001) << "occupancy 3 is not below the move range";
}

TEST_F(SiegeMarks, TheCursorFollowsTheOrderedMoveAndTheSelection) {
    TJq_Fight& f = Siege(4, 7, 1, 1);
    f.ViewX = f.ViewY = 0;
    Lay(f, {{1, 1}, {1, 2}});
    // Comes first because this call works out the cells' screen positions, which the cursor needs;
    // no cell is marked, so it draws nothing itself.
    DrawCellMarks(f, pics_, target_);
    f.SelectedCellY = 1, f.SelectedCellX = 2;
    // The selected cell is already set, so it is the order alone that keeps the cursor away from
    // it.
    f.MoveOrdered = 1;
    DrawCellCursor(f, pics_, target_);
    for (int i = 0; i < 700 * 120; ++i) ASSERT_EQ(target_.Pixels()[i], 0x0001) << "a move is ordered elsewhere";
    f.MoveOrdered = 0;
    DrawCellCursor(f, pics_, target_);
    const uint16_t cursor = Colour(*pics_.Chip2, 5);
    EXPECT_EQ(At(160, 25), cursor);
    // The cell starts at y = 10, so 10 + 37 is the last line of the frame and 10 + 38 the first
    // one below. The sheet is 40 high, so drawing it in full would colour that line too.
    EXPECT_EQ(At(160, 10 + 37), cursor) << "the cursor frame is 38 pixels high";
    EXPECT_EQ(At(160, 10 + 38), 0x0001);
    Clear();
    // The selection stands and no move is ordered, so the missing cursor can only come from the
    // drag.
    f.Command.ButtonDragging = 1;
    DrawCellCursor(f, pics_, target_);
    EXPECT_EQ(At(160, 25), 0x0001) << "no cursor while a button is dragged";
}

}  // namespace
}  // namespace qc::test
