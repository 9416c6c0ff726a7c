/*
 * Lays formations and array arts on the battle grid and keeps fighters, cells and server messages
 * in step with them. A fighter's FormationValue picks a table row, UpdateFormationCell stamps that
 * row's data on the pattern cells, and RecountFormationMembers compares the members standing there
 * with the stamped size to set ShowArrivalMark. ApplyFormationArt then relies on that mark. Array
 * arts are separate: they raise per-kind counters on five cells and remember in the fighter which
 * cells they raised, so that the same counts can be taken back.
 */
#include "battle/formation/formations.h"

#include <string>

#include "base/errors.h"
#include "battle/link/battle_packers.h"
#include "battle/marks/cell_marks.h"
#include "battle/marks/grid_links.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

// An id is art x 100 + 1 and school is the art divided by 100: 230601 is art 2306 of school 23.
// Size equals the number of 1s in the pattern, whose middle character [2][2] is the fighter's own
// cell. A new row has to keep these relations, because the size decides both whether the formation
// fits and when it is established.
struct FormationRow {
    int32_t id;
    uint8_t size, codeA, codeB;
    int16_t school;
    const char* pattern[5];
};

// The last row answers for every id not listed.
constexpr FormationRow kFormationRows[] = {
    {101901, 3, 3, 3, 10, {"00000", "01010", "00100", "00000", "00000"}},
    {111301, 7, 2, 11, 11, {"00000", "00000", "10101", "01010", "10001"}},
    {230601, 7, 2, 11, 23, {"00100", "10001", "00100", "10001", "00100"}},
    {261501, 7, 4, 11, 26, {"00000", "01010", "10101", "01010", "00000"}},
    {190701, 5, 2, 2, 19, {"00000", "00000", "00100", "01010", "10001"}},
    {121201, 4, 2, 11, 12, {"00000", "00000", "00100", "01010", "00100"}},
    {361101, 3, 11, 11, 36, {"00000", "00000", "00100", "01010", "00000"}},
    {212301, 3, 2, 2, 21, {"00000", "00000", "00100", "01010", "00000"}},
    {223301, 5, 11, 11, 22, {"00000", "01010", "00100", "01010", "00000"}},
    {0, 0, 10, 10, 0, {"00000", "00000", "00000", "00000", "00000"}},
};
constexpr int32_t kFormationRowCount = sizeof(kFormationRows) / sizeof(kFormationRows[0]);

// An unknown id, 0 included, gets the last row: size 0, an empty pattern and slot codes 10.
// Callers can therefore look up the art of a cell that has no formation.
const FormationRow& FormationRowOf(int32_t id) {
    for (int32_t i = 0; i + 1 < kFormationRowCount; ++i)
        if (kFormationRows[i].id == id) return kFormationRows[i];
    return kFormationRows[kFormationRowCount - 1];
}

bool FormationPatternBit(int32_t id, int32_t row, int32_t column) {
    CheckRange(row, 0, 4);
    CheckRange(column, 0, 4);
    return FormationRowOf(id).pattern[row][column] == '1';
}

// Array kinds 1..4, five (dx, dy) each.
constexpr int32_t kArrayOffsets[4][5][2] = {
    {{0, 0}, {0, -2}, {-1, -1}, {1, 1}, {2, 2}},
    {{0, 0}, {0, -2}, {-1, -1}, {-1, 1}, {0, 2}},
    {{0, 0}, {-2, -2}, {-1, -1}, {1, 1}, {2, 1}},
    {{0, 0}, {1, -1}, {2, -1}, {-1, 1}, {-2, 1}},
};

// Obstacle kinds 0, 1, 8 and those above 9 do not block.
bool FormationBlocksTerrain(uint8_t t) { return (t >= 2 && t <= 7) || t == 9; }

bool IsArtCommand(uint8_t c) { return c == 3 || c == 27; }

// An art slot named by a slot code (the table's codes are at most 11).
int16_t& FormationSlot(Human& h, int32_t code) {
    CheckRange(code, 0, 11);
    return h.FormationWords[static_cast<size_t>(code)];
}

// The slots to empty come from the art stamped on the cell the fighter stands on, not from its own
// FormationValue. On a cell without a formation both codes are 10, so only word 10 is zeroed.
void ClearFormationSlotsOfCell(TJq_Fight& f, Human& h) {
    const int32_t c = f.Cell(h.CellX, h.CellY).CellArt;
    FormationSlot(h, FormationSlotCodeA(c)) = 0;
    FormationSlot(h, FormationSlotCodeB(c)) = 0;
}

int32_t Side1Used(const TJq_Fight& f) { return f.Side1Count < TJq_Fight::kSideSlots ? f.Side1Count : TJq_Fight::kSideSlots; }

// Art 4127 becomes 412701; dividing by 100 gives the art back.
int32_t MoveIdOfArt(int32_t art) { return CheckedAdd(CheckedMul(art, 100), 1); }

}  // namespace

int32_t FormationSize(int32_t id) { return FormationRowOf(id).size; }
int32_t FormationSlotCodeA(int32_t id) { return FormationRowOf(id).codeA; }
int32_t FormationSlotCodeB(int32_t id) { return FormationRowOf(id).codeB; }
int32_t FormationSchool(int32_t id) { return FormationRowOf(id).school; }

std::array<uint8_t, 5> FormationPatternRow(int32_t id, int32_t row) {
    std::array<uint8_t, 5> r{};
    for (int32_t c = 0; c < 5; ++c) r[static_cast<size_t>(c)] = FormationPatternBit(id, row, c) ? 1 : 0;
    return r;
}

// Differs from SlotCategoryB only for code 11, which stands for category 0 here and 18 there.
// CategorySlot maps both back to slot 11, so a fighter of either category can fill such a place.
// Codes without a category give 20, which CategorySlot sends to slot 0.
int32_t SlotCategoryA(int32_t code) {
    switch (code) {
        case 2: return 12;
        case 3: return 15;
        case 4: return 13;
        case 11: return 0;
        default: return 20;
    }
}

int32_t SlotCategoryB(int32_t code) {
    switch (code) {
        case 2: return 12;
        case 3: return 15;
        case 4: return 13;
        case 11: return 18;
        default: return 20;
    }
}

int32_t CategorySlot(int32_t category) {
    switch (category) {
        case 0: case 18: return 11;
        case 12: return 2;
        case 13: return 4;
        case 15: return 3;
        default: return 0;
    }
}

std::array<int32_t, 2> ArrayArtOffset(int32_t kind, int32_t i) {
    CheckRange(kind, 1, 4);
    CheckRange(i, 0, 4);
    const auto& o = kArrayOffsets[kind - 1][i];
    return {o[0], o[1]};
}

bool IsFormationPatternCell(TJq_Fight& f, int32_t x, int32_t y, int32_t slot) {
    const Human& h = f.S1(slot);
    // The differences are taken in 64 bits so that extreme coordinates cannot overflow before the
    // distance test.
    const int64_t dx = int64_t{x} - h.CellX, dy = int64_t{y} - h.CellY;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx + ady > 4 || adx >= 3 || ady >= 3) return false;
    const int32_t o = static_cast<int32_t>(dx) + 2, t = static_cast<int32_t>(dy) + 2;
    const int32_t id = h.FormationValue;
    // The offset is turned into the pattern's frame, two facings per quarter turn. With facing 2,
    // the cell at dx 2, dy 0 gives o 4, t 2 and so reads row 0, column 2, which is set for 230601.
    // Facings 6 and 7 read column t without reversing it; this matches a turn because the table's
    // pattern rows read the same from both ends.
    switch (h.Facing) {
        case 0: case 1: return FormationPatternBit(id, t, o);
        case 2: case 3: return FormationPatternBit(id, 4 - o, t);
        case 4: case 5: return FormationPatternBit(id, 4 - t, 4 - o);
        case 6: case 7: return FormationPatternBit(id, o, t);
        default: return false;
    }
}

void UpdateFormationCell(TJq_Fight& f, int32_t x, int32_t y, int32_t slot) {
    const Human& h = f.S1(slot);
    // An absent or fallen fighter neither lays nor clears cells.
    if (!f.Flags(x, y).Passable || !h.Present || h.Fallen) return;
    GridCell& c = f.Cell(x, y);
    // A pattern cell is either stamped or reported as lacking room, and a cell already marked
    // counts as lacking room too. Either way the method returns before the clearing code below.
    if (h.FormationValue != 0 && IsFormationPatternCell(f, x, y, slot)) {
        // Blocked only where the cell is out of reach and its terrain blocks as well.
        if (!c.PulseMark && (c.StepDistance < 99 || !FormationBlocksTerrain(c.ObstacleKind))) {
            const FormationRow& row = FormationRowOf(h.FormationValue);
            c.PulseMark = 1;
            c.CellFormationTeam = h.Camp;
            c.CellArt = h.FormationValue;
            c.CellFormationSize = row.size;
            c.CellFormationSchool = row.school;
            c.CellSlotCodeA = row.codeA;
            c.CellSlotCodeB = row.codeB;
            f.FormationLaid = 1;
        } else {
            f.FormationNoSpace = 1;
        }
        return;
    }
    // Outside the pattern, a cell is cleared only if the fighter's own team stamped it and its art
    // differs from the fighter's current formation. Other teams' cells stay as they are. The codes
    // go back to 10, the same as in the table's last row.
    if (h.FormationValue != 0 && h.FormationValue == c.CellArt) return;
    if (c.CellFormationTeam != h.Camp) return;
    c.PulseMark = 0;
    c.CellFormationTeam = 0;
    c.CellArt = 0;
    c.CellFormationSize = 0;
    c.CellFormationSchool = 0;
    c.CellSlotCodeA = 10;
    c.CellSlotCodeB = 10;
}

void RecountFormationMembers(TJq_Fight& f) {
    Human& own = f.S1(0);
    const OwnFormationArts arts = gridlink::OwnArts();
    // The own fighter's slots are refreshed before the count because the loop below reads them.
    // Slot 0 is zeroed so that a category without a slot finds no art. Art 3800 is entered as
    // 2307, since 3800 / 100 would give 38 and never match school 23.
    own.FormationWords[0] = 0;
    own.FormationWords[2] = arts.EquipArtA;
    own.FormationWords[3] = arts.EquipArtB;
    own.FormationWords[4] = arts.EquipArtC;
    own.FormationWords[11] = arts.EquipArtD == 3800 ? int16_t{2307} : arts.EquipArtD;
    own.FormationGroup = MoveIdOfArt(arts.EquipFormationArt);

    // One counter per team 0..254; a team of 255 is a range error.
    std::array<int32_t, TJq_Fight::kCamps> members{};
    const int32_t used = Side1Used(f);
    for (int32_t j = 0; j < used; ++j) {
        Human& h = f.S1(j);
        if (!gridlink::IsVisibleCharacter(h.FighterId)) continue;
        if (!h.Present || h.Fallen) continue;
        const GridCell& c = f.Cell(h.CellX, h.CellY);
        if (!c.PulseMark || c.CellFormationTeam != h.Camp) continue;
        // To count, a fighter must stand on its own team's formation cell, have that same
        // formation as its FormationGroup, and hold in its category's slot an art of the cell's
        // school: 2306 / 100 = 23 fits a cell of 230601.
        if (h.FormationGroup == 0 || h.FormationGroup != c.CellArt) continue;
        const int32_t seen = gridlink::CategoryOfCharacter(h.FighterId);
        const int16_t art = FormationSlot(h, CategorySlot(seen));
        if (art == 0 || art / 100 != c.CellFormationSchool) continue;
        bool shared = false;
        // Anyone else on the same cell rules the fighter out, even an absent or fallen slot with
        // the same coordinates, since neither is tested here.
        for (int32_t i = 0; i < used && !shared; ++i)
            shared = i != j && f.S1(i).CellX == h.CellX && f.S1(i).CellY == h.CellY;
        if (shared) continue;
        // The own fighter's slot was picked by the category seen on its character, but the cell's
        // codes are compared with OwnCategory.
        const int32_t cat = j == 0 ? gridlink::OwnCategory() : seen;
        if (cat != SlotCategoryA(c.CellSlotCodeA) && cat != SlotCategoryA(c.CellSlotCodeB) &&
            cat != SlotCategoryB(c.CellSlotCodeA) && cat != SlotCategoryB(c.CellSlotCodeB))
            continue;
        ++At(members, h.Camp);
    }

    // Saved before the loop overwrites the mark, so that command 232 goes out only when the state
    // changes.
    const bool wasReady = own.ShowArrivalMark != 0;
    for (int32_t k = 0; k < used; ++k) {
        Human& h = f.S1(k);
        h.FormationMembers = Narrow<uint8_t>(At(members, h.Camp));
        h.ShowArrivalMark = 0;
        const GridCell& c = f.Cell(h.CellX, h.CellY);
        // The team's total must equal the size exactly: with size 3, two or four members do not
        // establish it. The mark goes to every fighter of the team on such a cell, whether or not
        // it was counted itself.
        if (c.CellFormationSize > 0 && c.CellFormationTeam == h.Camp && c.CellFormationSize == h.FormationMembers)
            h.ShowArrivalMark = 1;
        if (k == 0 && !wasReady && h.ShowArrivalMark && h.FormationValue != 0) SendFightCommand(232, 1, 0);
    }
    // Losing the formation also drops a pending art command (3 or 27), provided the own fighter is
    // idle and ready.
    if (wasReady && !own.ShowArrivalMark) {
        SendFightCommand(232, 0, 0);
        if (own.ActionState == 0 && IsArtCommand(f.Command.PendingCommand) && gridlink::IsLocalFighterReady())
            gridlink::CancelFightCommand();
    }
}

void CheckFormationSpace(TJq_Fight& f) {
    const Human& own = f.S1(0);
    const uint8_t k = f.FightKind;
    const bool zoned = k == 5 || k == 11 || k == 13 || k == 15;
    // On these maps the count stays 0, so a listed formation always ends up without space unless
    // the battle kind is a zoned one.
    const bool noCells = !zoned && f.WarMapId >= 9601 && f.WarMapId <= 9603;
    int32_t count = 0;
    if (!noCells) {
        for (int32_t x = 0; x <= f.GridSize && x <= TJq_Fight::kGridMax; ++x)
            for (int32_t y = 0; y <= f.GridSize && y <= TJq_Fight::kGridMax; ++y) {
                const GridCell& c = f.Cell(x, y);
                if (!f.Flags(x, y).Passable || !c.PulseMark || c.CellFormationTeam != own.Camp) continue;
                if (zoned && gridlink::IsInSafeZone(y)) continue;  // the zones are rows
                ++count;
            }
    }
    // The flag is only raised here, never lowered; ClearFormation resets it. An unlisted id has
    // size 0 and cannot fall short.
    if (own.FormationValue != 0 && count < FormationSize(own.FormationValue)) f.FormationNoSpace = 1;
}

void ClearFormation(TJq_Fight& f, int32_t slot) {
    Human& h = f.S1(slot);
    // The value is dropped before the range is marked again, because UpdateFormationCell clears a
    // slot's cells only when they no longer belong to its current formation.
    h.FormationValue = 0;
    h.FormationMembers = 0;
    h.FormationGroup = 0;
    ClearFormationSlotsOfCell(f, h);
    h.ShowArrivalMark = 0;
    f.FormationNoSpace = 0;
    f.FormationLaid = 0;
    MarkRangeCells(f, 4, slot);
    const uint8_t team = h.Camp;
    // The whole team loses its membership, not just the fighter who laid the formation. Command
    // 232 with 0 is sent whenever the own fighter is on that team, even if it was not established.
    for (int32_t i = 0; i < Side1Used(f); ++i) {
        Human& m = f.S1(i);
        if (m.Camp != team) continue;
        m.FormationMembers = 0;
        m.FormationGroup = 0;
        ClearFormationSlotsOfCell(f, m);
        m.ShowArrivalMark = 0;
        if (i == 0) SendFightCommand(232, 0, 0);
    }
    const Human& own = f.S1(0);
    if (team == own.Camp && own.ActionState == 0 && IsArtCommand(f.Command.PendingCommand) && gridlink::IsLocalFighterReady())
        gridlink::CancelFightCommand();
}

void CancelOwnFormation(TJq_Fight& f) {
    Human& own = f.S1(0);
    if (own.FormationValue == 0) return;
    own.FormationValue = 0;
    MarkRangeCells(f, 4, 0);
    SendFightCommand(236, 0, 0);
}

void SelectFormationOrArrayArt(TJq_Fight& f) {
    // The formation button's entry that the command takes: the row chosen from its list,
    // or its only entry when the command runs at once.
    const int32_t a = At(f.Button(16).Arts, f.CommandArtIndex).ArtId;
    Human& own = f.S1(0);
    const int32_t move = MoveIdOfArt(a);
    // Array arts and formations exclude each other, so choosing one first cancels the other.
    // Choosing the array art already in force only switches it off and does not end the turn.
    if (a >= 4127 && a <= 4130) {
        if (own.FormationValue != 0) {
            own.FormationValue = 0;
            SendFightCommand(236, 0, 0);
        }
        if (own.FormationMove == move) {
            SendArrayArtMessage(0);
            return;
        }
        if (own.FormationMove != 0) SendArrayArtMessage(0);
        SendArrayArtMessage(move);
        gridlink::EndOwnTurn();
        return;
    }
    if (own.FormationMove != 0) SendArrayArtMessage(0);
    SendFightCommand(231, 0, 0);
    // Changing formation sends 236 twice, first with FormationValue at 0 and then with the new
    // value. Choosing the same formation again sends it once and still ends the turn.
    if (own.FormationValue != 0 && own.FormationValue != move) {
        own.FormationValue = 0;
        SendFightCommand(236, 0, 0);
    }
    own.FormationValue = move;
    SendFightCommand(236, 0, 0);
    gridlink::EndOwnTurn();
}

int32_t ApplyFormationArt(TJq_Fight& f, int32_t art) {
    Human& own = f.S1(0);
    if (!own.ShowArrivalMark) return art;
    const int32_t c = f.Cell(own.CellX, own.CellY).CellArt;
    const int32_t school = FormationSchool(c);
    // On an established 230601, art 2301 has school 23 and is replaced by 2306, so ArtId becomes
    // 230601. Art 3800 is accepted as school 23 as well. An art of another school is kept, but
    // ArtId and ArtPower are still set from it.
    if (school == art / 100 || (art == 3800 && school == 23)) art = c / 100;
    own.ArtId = MoveIdOfArt(art);
    own.ArtPower = Narrow<int16_t>(gridlink::OwnArtLevel(art));
    return art;
}

// Kind 1 around (10, 10) counts (10, 10), (10, 8), (9, 9), (11, 11) and (12, 12). The fighter's
// entries are overwritten, so an earlier array has to be uncounted first or its counts would stay
// on the grid.
void MarkArrayArtCells(TJq_Fight& f, int32_t slot, int32_t kind) {
    Human& h = f.S1(slot);
    CheckRange(kind, 1, 4);
    for (int32_t i = 0; i < 5; ++i) {
        const auto d = ArrayArtOffset(kind, i);
        const int32_t x = h.CellX + d[0], y = h.CellY + d[1];
        FootCell& e = h.FormationCells[static_cast<size_t>(i)];
        if (x < 0 || x > TJq_Fight::kGridMax || y < 0 || y > TJq_Fight::kGridMax) {
            // Not counted: marked so that no later clear takes back a count it never gave.
            e.Spare = 0;
            continue;
        }
        int32_t& count = f.Cell(x, y).FormationCount[static_cast<size_t>(kind - 1)];
        count = CheckedAdd(count, 1);
        e.Column = static_cast<uint8_t>(x);
        e.Row = static_cast<uint8_t>(y);
        e.Spare = 1;
    }
}

void UncountArrayArtCells(TJq_Fight& f, int32_t slot, int32_t kind) {
    Human& h = f.S1(slot);
    CheckRange(kind, 1, 4);
    // Emptying each entry also clears its Spare mark, so a second call takes nothing back twice.
    for (FootCell& e : h.FormationCells) {
        if (e.Spare) {
            int32_t& count = f.Cell(e.Column, e.Row).FormationCount[static_cast<size_t>(kind - 1)];
            if (count > 0) --count;
        }
        e = FootCell{};
    }
}

void ClearArrayArtCells(TJq_Fight& f, int32_t slot) {
    Human& h = f.S1(slot);
    if (h.FormationMove < 412701 || h.FormationMove > 413001) return;
    // The kind is worked out before FormationMove is zeroed: 412801 / 100 - 4126 = 2. The range
    // test above keeps it within 1 to 4.
    const int32_t kind = h.FormationMove / 100 - 4126;
    h.FormationMove = 0;
    h.FormationStep = 0;
    h.FormationPlace = 0;
    h.FormationDone = 0;
    UncountArrayArtCells(f, slot, kind);
}

void SendArrayArtMessage(int32_t value) {
    if (!MsgSender()) return;
    ByteString p = fightlink::PackInt32(value);
    p.push_back(static_cast<char>(MessageCheckByte(*MsgSender(), "BattleFormationState", FightCheckSelector({value}))));
    p.push_back(static_cast<char>(1));
    MsgSender()->SendWithCode(236, p);
}

}  // namespace qc
