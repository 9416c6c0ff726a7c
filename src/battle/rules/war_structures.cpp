/*
 * Keeps the buildings, towers and traps of the siege battles. BuildWarStructures fills the
 * battle's structure records from the installed layout and writes their step costs into the grid;
 * the other functions search those records, damage them, let them shoot or spring, and set their
 * marks. Row and Column name a structure's last row and column, and its footprint runs up and left
 * from there. Piece 0 is an empty place and State 2 a destroyed structure. The functions take
 * (row, column), while the grid's Cell and Flags take (column, row).
 */
#include "battle/rules/war_structures.h"

#include <algorithm>
#include <initializer_list>

#include "core/client_context.h"
#include "base/errors.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/zones.h"
#include "engine/tables/npc_table.h"

namespace qc {

// ---- the headquarters layout ------------------------------------------------------------

void HeadquartersLayoutLink::LoadBuildingSet(int32_t) {
}
// With no buildings BuildWarStructures sets StructureCount to 0 (unless it keeps the old records),
// so the loops over structures have nothing to visit.
int32_t HeadquartersLayoutLink::BuildingCount() {
    return 0;
}
HeadquartersLayoutLink::Record HeadquartersLayoutLink::Building(int32_t) { return {}; }
void HeadquartersLayoutLink::SetBuildingState(int32_t, uint8_t) {
}
void HeadquartersLayoutLink::SetTrapShown(uint8_t) {}
// Without the layout there are no pieces: the count says so once, and there is nothing
// for the other drawing calls to draw.
int32_t HeadquartersLayoutLink::PieceCount() {
    return 0;
}
HeadquartersLayoutLink::Piece HeadquartersLayoutLink::PieceAt(int32_t) { return {}; }
void HeadquartersLayoutLink::DrawPiece(Tqo_PlainPic&, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void HeadquartersLayoutLink::DrawTraps(Tqo_PlainPic&, int32_t, int32_t) {}
void HeadquartersLayoutLink::DrawTrapOfBuilding(Tqo_PlainPic&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void HeadquartersLayoutLink::SetFrameCounter(uint8_t) {}

namespace {

HeadquartersLayoutLink& DefaultLayout() {
    static HeadquartersLayoutLink defaults;
    return defaults;
}

// Answers a reference to the pointer itself, so SetHeadquartersLayout can assign through it. It
// starts at the default and null is never stored, so HeadquartersLayout can dereference it
// unchecked.
HeadquartersLayoutLink*& LayoutInUse() {
    static HeadquartersLayoutLink* link = &DefaultLayout();
    return link;
}

// The record's numbers are little-endian: the bytes 0x10, 0x27 read as 0x2710, which is 10000.
uint16_t LayoutWord(const HeadquartersLayoutLink::Record& r, size_t at) {
    return static_cast<uint16_t>(r[at] | (r[at + 1] << 8));
}
int32_t LayoutInt(const HeadquartersLayoutLink::Record& r, size_t at) {
    // Each byte is widened to unsigned before the shift, because a high byte moved up by 24 bits
    // would not fit a signed int.
    return static_cast<int32_t>(static_cast<uint32_t>(r[at]) | static_cast<uint32_t>(r[at + 1]) << 8 |
                                static_cast<uint32_t>(r[at + 2]) << 16 | static_cast<uint32_t>(r[at + 3]) << 24);
}

bool StructKind(uint8_t kind, std::initializer_list<uint8_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool IsAlertingNpc(int32_t id) {
    switch (id) {
        case 45001: case 45002: case 45006: case 45007: case 45010: case 45011: case 45019: case 45020: return true;
        default: return id >= 45023 && id <= 45029;
    }
}

bool FootprintHolds(const WarStructure& s, int32_t row, int32_t column) {
    // Both edges count. With Row 20, Height 3, Column 30 and Width 2, the footprint is rows 18 to
    // 20 and columns 29 to 30.
    return row >= s.Row - s.Height + 1 && row <= s.Row && column >= s.Column - s.Width + 1 && column <= s.Column;
}

int32_t StructureNpcIndex(uint16_t npcId) {
    const int32_t row = npcId < NpcIdIndex().size() ? NpcIdIndex()[npcId] : 0;
    CheckRange(row, 0, kMaxNpcs);
    return row;
}

uint8_t StructureNpcByte51(int32_t npcIndex) {
    // An index beyond the table answers 0, which BuildWarStructures turns into step cost 99 for a
    // structure that still stands.
    if (static_cast<size_t>(npcIndex) >= NpcTable().size()) return 0;
    return NpcTable()[static_cast<size_t>(npcIndex)].Byte(51);
}

// The side-2 slot that stands for a siege building of `npcId`, -1 none.
int32_t SiegeBuildingFighter(TJq_Fight& f, uint16_t npcId) {
    for (int32_t slot = 0; slot < f.Side2Count; ++slot) {
        const int32_t id = f.S2(slot).CharId;
        if ((npcId >= 41391 && npcId <= 41399) || (id >= 44003 && id <= 44999 && id != 44008)) return slot;
    }
    return -1;
}

}  // namespace

HeadquartersLayoutLink& HeadquartersLayout() { return *LayoutInUse(); }

// Unlike SetRuleLinks, the answer is never null: it may be the default layout itself, and handing
// that back restores it.
HeadquartersLayoutLink* SetHeadquartersLayout(HeadquartersLayoutLink* link) {
    HeadquartersLayoutLink* old = LayoutInUse();
    LayoutInUse() = link ? link : &DefaultLayout();
    return old;
}

// ---- kinds ---------------------------------------------------------------------------------

bool IsSiegeBattle(const TJq_Fight& f) {
    return StructKind(f.FightKind, {5, 11, 13, 15}) || (f.FightKind == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603);
}
bool IsSiegeBuildingNpc(int32_t id) { return (id >= 41391 && id <= 41399) || (id >= 44003 && id <= 44999 && id != 44008); }
bool IsTowerNpc(int32_t id) { return id == 45006 || id == 45007 || (id >= 45023 && id <= 45027); }
bool IsTrapNpc(int32_t id) { return id >= 46001 && id <= 46999; }

// The number of diagonal steps UpdateStructureAlerts looks out from the structure, with 4 for ids
// that have no case here.
uint8_t StructureWatchRange(int32_t id) {
    switch (id) {
        case 45001: return 6;
        case 45002: return 4;
        case 45006: return 8;
        case 45007: return 9;
        case 45010: return 7;
        case 45019: return 10;
        case 45020: return 14;
        case 45023: return 14;
        case 45024: return 13;
        case 45025: case 45026: case 45027: return 19;
        case 45028: return 9;
        case 45029: return 6;
        default: return 4;
    }
}

int32_t TowerShotRange(int32_t id) {
    switch (id) {
        case 45023: case 45024: return 6;
        case 45025: return 8;
        case 45026: case 45027: return 7;
        // The towers 45006 and 45007 have no case of their own and shoot 10 cells far, beyond the
        // newer-numbered ones above.
        default: return 10;
    }
}

// Footprints may overlap, so a cell can have several hits, in index order and at most 163.
// Destroyed structures are included; callers that care test State themselves.
std::vector<int32_t> StructuresAtCell(TJq_Fight& f, int32_t row, int32_t column) {
    std::vector<int32_t> hits;
    const int32_t count = std::min(f.StructureCount, TJq_Fight::kStructures);
    for (int32_t i = 0; i < count && hits.size() < 163; ++i) {
        const WarStructure& s = f.Structure(i);
        if (s.Piece != 0 && FootprintHolds(s, row, column)) hits.push_back(i);
    }
    return hits;
}

void FreeStructureFootprint(TJq_Fight& f, int32_t index) {
    const WarStructure& s = f.Structure(index);
    // Opens the whole footprint with cost 1, the same cost the set-up gives a structure whose
    // State is 2.
    for (int32_t a = 0; a < s.Height; ++a)
        for (int32_t b = 0; b < s.Width; ++b) f.Flags(s.Column - b, s.Row - a).StepCost = 1;
}

// ---- set-up and the besieged building ---------------------------------------------------

void BuildWarStructures(TJq_Fight& f, const TJq& jq) {
    if (!IsSiegeBattle(f)) return;
    HeadquartersLayoutLink& layout = HeadquartersLayout();
    f.LiveTowerCount = 0;
    // In view modes 5 and 6 the records keep their identity, state, hits and count. Place, size,
    // watch range, variant and step costs are still taken again, and the live towers are counted
    // afresh.
    const bool keep = f.ViewMode == 5 || f.ViewMode == 6;
    if (!keep) {
        const int32_t count = layout.BuildingCount();
        CheckRange(count, 0, TJq_Fight::kStructures - 1);
        f.StructureCount = count;
    }
    const uint8_t localCamp = f.S1(0).Camp;
    for (int32_t i = 0; i < f.StructureCount; ++i) {
        const HeadquartersLayoutLink::Record r = layout.Building(i);
        const uint16_t piece = LayoutWord(r, 2);
        if (piece == 0) continue;
        WarStructure& s = f.Structure(i);
        if (!keep) {
            s.Used = 1;
            s.NpcId = LayoutWord(r, 0);
            s.Piece = piece;
            // A piece number has 16 bits and so stays below 100000, which keeps the ids of
            // different indexes apart. Piece 1200 at index 3 becomes 200301200.
            s.UniqueId = piece + i * 100000 + 200000000;
            s.NpcIndex = StructureNpcIndex(s.NpcId);
            s.State = r[9];
            // 35 is a full bar, the scale DamageSiegeBuilding converts the fighter's life to.
            s.Hp = 35;
            s.Camp = 1;
            if (IsSiegeBuildingNpc(s.NpcId)) {
                const int32_t slot = SiegeBuildingFighter(f, s.NpcId);
                // Ties the record to the side-2 fighter that stands for the building. Both get the
                // same id, built from SiegeBuildingNo in place of the index, and LinkedIndex is
                // what later leads DamageSiegeBuilding from the fighter to a structure.
                if (slot >= 0) {
                    Human& h = f.S2(slot);
                    f.SiegeBuildingNpcId = static_cast<uint16_t>(h.CharId);
                    s.UniqueId = CheckedAdd(piece + 200000000, CheckedMul(f.SiegeBuildingNo, 100000));
                    h.OwnerId = s.UniqueId;
                    h.LinkedIndex = f.SiegeBuildingNo;
                }
            }
        }
        if (IsTowerNpc(s.NpcId) && s.State != 2) ++f.LiveTowerCount;
        s.Row = LayoutWord(r, 4);
        s.Column = LayoutWord(r, 6);
        s.Height = LayoutInt(r, 10);
        s.Width = LayoutInt(r, 14);
        // A guardian makes its building one cell larger each way. The anchor moves along with the
        // size, so the top and left edges stay put: Row 20 with Height 3 covers rows 18 to 20, and
        // Row 21 with Height 4 covers 18 to 21.
        if ((f.FightKind == 5 || f.FightKind == 15) &&
            ((s.NpcId == 44005 && jq.WhiteTigerGuardian) || (s.NpcId == 44007 && jq.QilinGuardian))) {
            s.Height = CheckedAdd(s.Height, 1);
            s.Width = CheckedAdd(s.Width, 1);
            s.Row = Narrow<uint16_t>(s.Row + 1);
            s.Column = Narrow<uint16_t>(s.Column + 1);
        }
        s.WatchRange = StructureWatchRange(s.NpcId);
        // The table index depends on piece and place alone: piece 1200 at row 40, column 50 gives
        // 1340 % 256 = 60. It must follow the guardian change above, which moves Row and Column.
        s.Variant = jq.TableRandom(static_cast<uint32_t>((s.Piece + s.Row + 2 * s.Column) % 256), 3);
        const uint8_t byte51 = StructureNpcByte51(s.NpcIndex);
        for (int32_t a = 0; a < s.Height; ++a)
            for (int32_t b = 0; b < s.Width; ++b) {
                const int32_t row = s.Row - a, column = s.Column - b;
                // The later tests override the earlier ones, so their order is the rule. A 45019
                // of the local camp costs 30, but its second and third columns from the right cost
                // 1 and let its own side through. Byte 51 at 0 closes even those with 99, and
                // State 2 opens everything again.
                uint8_t cost = byte51;
                const uint16_t id = s.NpcId;
                if (IsSiegeBuildingNpc(id) || (id >= 45023 && id <= 45029) || (id >= 45001 && id <= 45020)) cost = 30;
                if (id == 45010 && IsInSafeZone(f, s.Row)) cost = 1;
                if ((id == 45019 || id == 45020) && s.Camp == localCamp && (b == 1 || b == 2)) cost = 1;
                if (byte51 == 0) cost = 99;
                if (s.State == 2) cost = 1;
                f.Flags(column, row).StepCost = cost;
            }
    }
}

void DamageSiegeBuilding(TJq_Fight& f, int32_t slot, int32_t life) {
    const Human& h = f.S2(slot);
    if (!IsSiegeBuildingNpc(h.CharId) || h.LinkedIndex == -1) return;
    WarStructure& s = f.Structure(h.LinkedIndex);
    // One bar step is a 35th of the full life. With MaxLife 7000 a step is 200, so life 3100 shows
    // 15. The floor of 1 avoids a division by zero for a MaxLife under 35.
    const int32_t d = std::max(h.MaxLife / 35, 1);
    s.Hp = life / d;
    // Whole division would show 0 for the last bit of life, 150 of 7000 for instance, and 0 means
    // destroyed below; a living building therefore keeps 1.
    if (s.Hp == 0 && life > 0) s.Hp = 1;
    if (life == h.MaxLife) s.Hp = 35;
    if (s.Hp > 0) return;
    // The building falls: its cells open, the layout is told, and the flags ask for a changed
    // fighter list and a result check. BuildingFallen also stops MarkNearSiegeBuilding from
    // marking anything further.
    s.State = 2;
    f.BuildingFallen = 1;
    FreeStructureFootprint(f, h.LinkedIndex);
    HeadquartersLayout().SetBuildingState(h.LinkedIndex, 2);
    f.FightersChanged = 1;
    f.ResultCheckDue = 1;
}

bool IsStructureAnchor(TJq_Fight& f, int32_t index, int32_t row, int32_t column) {
    const WarStructure& s = f.Structure(index);
    const CellFlagWord& w = f.Flags(column, row);
    // True for the bottom right cell of the footprint alone, and only if that cell can be entered;
    // cost 99 counts as closed.
    return w.Passable && w.StepCost < 99 && s.Row == row && s.Column == column;
}

// ---- towers and traps ----------------------------------------------------------------------

void SpringTraps(TJq_Fight& f, int32_t row, int32_t column, int32_t camp, StructureCommandSink send) {
    // Traps are decided on the client that hosts the NPCs, and the others stop here.
    if (!f.NpcHost || !IsSiegeBattle(f)) return;
    for (int32_t i : StructuresAtCell(f, row, column)) {
        WarStructure& s = f.Structure(i);
        // A trap spares its own camp and springs from State 0 alone. `camp` is compared with the
        // trap's, so callers pass the camp the trap should not strike.
        if (!IsTrapNpc(s.NpcId) || s.Camp == camp || s.State != 0) continue;
        s.TrapShown = 0;
        HeadquartersLayout().SetTrapShown(0);
        s.ActionState = 2;
        send(241, 3, i);
    }
}

int32_t PickTowerTarget(TJq_Fight& f, int32_t index) {
    const WarStructure& s = f.Structure(index);
    const int32_t range = TowerShotRange(s.NpcId);
    RandomSource& random = Context().Random();
    int32_t best = -1;
    const int32_t slots = std::min<int32_t>(f.ActiveSlots, TJq_Fight::kDisplaySlots);
    for (int32_t e = 0; e < slots; ++e) {
        const Human& h = f.Display(e);
        const int32_t d = CellDistance(s.Row - 1, s.Column - 1, h.CellY, h.CellX);
        // The target must be present, on its feet, of another camp, outside the buffer zone and
        // within the shot range.
        if (!h.Present || h.Fallen || IsInBufferZone(f, h.CellY) || h.Camp == s.Camp || d > range) continue;
        if (best != -1) {
            const Human& b = f.Display(best);
            if (CellDistance(s.Row, s.Column, b.CellY, b.CellX) <= d) continue;
        }
        best = e;
        // The choice is random on purpose of the draws here: a draw of 0 takes this candidate at
        // once, otherwise it stays the best so far unless a roll below drops it. The tower may
        // thus end with a farther fighter, or with -1 although some were in range.
        if (random.Next(3) == 0) return e;
        // Near candidates face more of the dropping rolls. At distance 5, t is 3 and all three
        // apply; at 8, t is 5 and the middle one is left out; at 10, t is 7 and just the first
        // remains.
        const int32_t t = std::max(d - 3, 3);
        if (random.Next(t) < 2) best = -1;
        if (t <= 4 && random.Next(4) < 2) best = -1;
        if (t <= 6 && random.Next(5) < 2) best = -1;
    }
    return best;
}

void RunTowers(TJq_Fight& f, StructureCommandSink send) {
    if (!f.NpcHost || (f.FightKind != 5 && f.FightKind != 15)) return;
    RandomSource& random = Context().Random();
    for (int32_t i = 0; i < f.StructureCount; ++i) {
        WarStructure& s = f.Structure(i);
        // A destroyed tower (or an empty place) does not shoot.
        if (!IsTowerNpc(s.NpcId) || s.ActionState != 0 || s.Piece == 0 || s.State == 2) continue;
        // More live towers make each one shoot less often: the draw is out of 8 with fewer than
        // ten towers and out of 10 with 25, and only 0 lets the tower go on.
        if (random.Next(f.LiveTowerCount / 10 + 8) != 0) continue;
        const int32_t t = PickTowerTarget(f, i);
        f.TowerTarget = t;
        if (t == -1 || t >= 256) continue;
        const Human& target = f.Display(t);
        s.TargetRow = target.CellY;
        s.TargetColumn = target.CellX;
        // A non-zero ActionState keeps the tower out of this loop, so it starts no second shot
        // until the state is 0 again. The target's cell is stored first, as it was when the shot
        // began.
        s.ActionState = 2;
        send(243, 3, i);
    }
}

// ---- the fight AI's structure target ----------------------------------------------------

namespace {

// Byte `i` of a fighter's 32-byte AI record, kept as eight little-endian words.
uint8_t StructAiByte(const Human& h, int32_t i) {
    // Byte 10, for example, lies in word 2 and is shifted down by 16. The cast to unsigned keeps a
    // negative word's sign out of the shift.
    return static_cast<uint8_t>(static_cast<uint32_t>(h.AiRecord.at(static_cast<size_t>(i / 4))) >> (8 * (i % 4)));
}

constexpr uint8_t kStructureTarget = 3;  // TargetKind of a structure target

}  // namespace

int32_t FindStructureToAttack(TJq_Fight& f, int32_t slot, int32_t& distance) {
    Human& h = f.S2(slot);
    // Byte 0 of the AI record is the search radius. The loop shrinks it to each nearer structure
    // found, and because equal distances also pass, the later index wins a tie.
    int32_t c = StructAiByte(h, 0);
    int32_t best = -1;
    const int32_t count = std::min(f.StructureCount, TJq_Fight::kStructures);
    for (int32_t i = 0; i < count; ++i) {
        const WarStructure& s = f.Structure(i);
        if (!s.Used || s.State == 2 || IsInSafeZone(f, s.Row) || s.Camp == h.Camp || IsTrapNpc(s.NpcId)) continue;
        const int32_t d = CellDistance(h.CellY, h.CellX, s.Row, s.Column);
        if (d <= c) c = d, best = i;
    }
    distance = c;
    // The remembered target; an index that names no structure is no target.
    const bool remembered = h.TargetKind == kStructureTarget && h.TargetIndex >= 0 && h.TargetIndex < count;
    if (remembered) {
        const WarStructure& s = f.Structure(h.TargetIndex);
        // A destroyed target is forgotten, and this call then answers -1 even if the scan found
        // another structure; a later call can pick that one up.
        if (s.State == 2) {
            h.TargetIndex = -1;
            best = -1;
        } else if (best == -1 && s.Used) {
            // Out of the search radius but still standing, the remembered target is kept.
            // `distance` then still holds byte 0, since the scan found nothing nearer.
            best = h.TargetIndex;
        }
    }
    // Byte 8 at 0 rules out structure targets, and byte 10 is the greatest distance accepted.
    // TargetIndex is not set here: the index goes back as the answer.
    if (best == -1 || StructAiByte(h, 8) == 0 || StructAiByte(h, 10) < distance) return -1;
    h.TargetKind = kStructureTarget;
    return best;
}

// ---- marks ---------------------------------------------------------------------------------

bool HasCampStructureAt(TJq_Fight& f, int32_t row, int32_t column, int32_t camp) {
    for (int32_t i : StructuresAtCell(f, row, column)) {
        const WarStructure& s = f.Structure(i);
        if (s.State != 2 && s.Camp == camp && !IsTrapNpc(s.NpcId)) return true;
    }
    return false;
}

void MarkTargetedStructures(TJq_Fight& f, int32_t row, int32_t column) {
    if (!IsSiegeBattle(f)) return;
    const Human& own = f.S1(0);
    // While one of these commands is pending and the own fighter is idle, calls for successive
    // cells only add marks. In any other situation one call, whatever its cell, clears the marks
    // of every structure.
    if (StructKind(f.Command.PendingCommand, {2, 3, 27}) && own.ActionState == 0) {
        if (!f.Cell(column, row).AttackMark) return;
        for (int32_t i : StructuresAtCell(f, row, column)) {
            WarStructure& s = f.Structure(i);
            if (s.Camp != own.Camp && !IsInSafeZone(f, s.Row)) s.Targeted = 1;
        }
        return;
    }
    for (int32_t i = 0; i < f.StructureCount; ++i) f.Structure(i).Targeted = 0;
}

bool IsAreaTokenCell(TJq_Fight& f, int32_t row, int32_t column) {
    // The siege kinds without kind 5, which is why IsSiegeBattle is not used here.
    const bool kind = StructKind(f.FightKind, {11, 13, 15}) || (f.FightKind == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603);
    if (!kind) return false;
    const GridCell& c = f.Cell(column, row);
    return c.AreaMark && c.ObjectId == 40941;
}

void MarkStructuresInArea(TJq_Fight& f, int32_t row, int32_t column) {
    if (f.FightKind != 5 && f.FightKind != 15) return;
    if (!f.Cell(column, row).AreaMark) return;
    const uint8_t camp = f.S1(0).Camp;
    for (int32_t i : StructuresAtCell(f, row, column)) {
        WarStructure& s = f.Structure(i);
        // Marks only build up here, cell by cell, so ClearStructuresInArea has to run before a new
        // area is laid out.
        if (s.Camp != camp && !IsInSafeZone(f, s.Row)) s.InArea = 1;
    }
}

void ClearStructuresInArea(TJq_Fight& f) {
    if (f.FightKind != 5 && f.FightKind != 15) return;
    for (int32_t i = 0; i < f.StructureCount; ++i) f.Structure(i).InArea = 0;
}

namespace {
bool IsFlagObject(uint16_t id) { return (id >= 40421 && id <= 40425) || (id >= 33731 && id <= 33733); }
}  // namespace

void OnCellObjectPlaced(TJq_Fight& f, int32_t row, int32_t column) {
    // The id is read from the cell, so the object must already be there when this is called.
    const uint16_t id = f.Cell(column, row).ObjectId;
    const uint8_t k = f.FightKind;
    if (k == 5 && IsFlagObject(id)) {
        f.FlagRow = Narrow<uint8_t>(row);
        f.FlagColumn = Narrow<uint8_t>(column);
        UpdateStructureAlerts(f);
    } else if (k == 7 && id == 24025) {
        f.FlagRow = Narrow<uint8_t>(row);
        f.FlagColumn = Narrow<uint8_t>(column);
    } else if (k == 11 || k == 13) {
        if (id == 40421) f.Banner1Row = Narrow<uint8_t>(row), f.Banner1Column = Narrow<uint8_t>(column);
        if (id == 40422) f.Banner2Row = Narrow<uint8_t>(row), f.Banner2Column = Narrow<uint8_t>(column);
        UpdateStructureAlerts(f);
    }
}

void OnCellObjectTaken(TJq_Fight& f, int32_t row, int32_t column) {
    GridCell& c = f.Cell(column, row);
    const uint8_t k = f.FightKind;
    if (k == 5 && IsFlagObject(c.ObjectId)) {
        f.FlagRow = f.FlagColumn = 0;
        // The cell is emptied before the alerts are worked out, because an object still lying
        // there would count as a reason for an alert. The id must still be present on entry, or
        // the tests above would not recognise it.
        c.ObjectId = 0;
        UpdateStructureAlerts(f);
    } else if (k == 7 && c.ObjectId == 24025) {
        f.FlagRow = Narrow<uint8_t>(row);
        f.FlagColumn = Narrow<uint8_t>(column);
    } else if (k == 11 || k == 13) {
        if (c.ObjectId == 40421 || c.ObjectId == 40422) c.ObjectId = 0;
        UpdateStructureAlerts(f);
    }
}

void MarkHoveredStructures(TJq_Fight& f) {
    if (!IsSiegeBattle(f)) return;
    for (int32_t i = 0; i < f.StructureCount; ++i) {
        WarStructure& s = f.Structure(i);
        s.Hovered = s.Piece != 0 && FootprintHolds(s, f.SelectedCellY, f.SelectedCellX) ? 1 : 0;
    }
}

void MarkNearSiegeBuilding(TJq_Fight& f, TJq& jq) {
    if (f.FightKind != 5 && f.FightKind != 15) return;
    for (int32_t i = 0; i < f.StructureCount && f.BuildingFallen == 0; ++i) {
        WarStructure& s = f.Structure(i);
        if (s.Piece == 0) continue;
        if (IsSiegeBuildingNpc(s.NpcId) && s.Row != 0 && s.Column != 0) {
            // The anchor is kept in the controller between calls. Structures listed before the
            // siege building are measured against it from the next call on, which is why the count
            // has to reach 2 before SiegeAnchorDone is set.
            jq.SiegeAnchorColumn = s.Column;
            jq.SiegeAnchorRow = s.Row;
            jq.SiegeAnchorCount = static_cast<uint8_t>(std::min(jq.SiegeAnchorCount + 1, 2));
        }
        // Near means 0 to 5 cells below and to the right of the anchor, so a structure 3 columns
        // to its left is not marked.
        const int32_t dc = s.Column - jq.SiegeAnchorColumn, dr = s.Row - jq.SiegeAnchorRow;
        if (jq.SiegeAnchorColumn != 0 && jq.SiegeAnchorRow != 0 && dc >= 0 && dc <= 5 && dr >= 0 && dr <= 5)
            s.NearSiegeBuilding = 1;
    }
    if (jq.SiegeAnchorCount == 2) jq.SiegeAnchorDone = 1;
}

void UpdateStructureAlerts(TJq_Fight& f) {
    if (!StructKind(f.FightKind, {5, 11, 13, 15}) && !(f.WarMapId >= 9601 && f.WarMapId <= 9603)) return;
    const Human& own = f.S1(0);
    for (int32_t i = 0; i < f.StructureCount; ++i) {
        WarStructure& s = f.Structure(i);
        s.Alert = 0;
        if (s.Piece == 0 || !IsAlertingNpc(s.NpcId)) continue;
        // Looks out along the diagonal, up and left, one step at a time. With Row 20, Column 30,
        // Height 3 and Width 2, step 4 tests whether the own fighter is in rows 13 to 16 and
        // columns 24 to 26.
        for (int32_t k = 0; k <= s.WatchRange; ++k) {
            const int32_t top = s.Row - k, left = s.Column - k;
            if (own.CellY >= top - s.Height && own.CellY <= top && own.CellX >= left - s.Width && own.CellX <= left) {
                s.Alert = 1;
                break;
            }
            // A diagonal cell beyond the grid's edge carries no marks.
            if (top < 0 || left < 0) break;
            const GridCell& c = f.Cell(left, top);
            // Only the one diagonal cell is looked at for marks and objects, not a whole shifted
            // footprint. Attack and area marks count when AlertByMarks is set.
            if (c.MoveMark || c.ObjectId != 0 || (f.AlertByMarks && (c.AttackMark || c.AreaMark))) {
                s.Alert = 1;
                break;
            }
        }
    }
}

bool SnapTargetToStructure(TJq_Fight& f, int32_t row, int32_t column) {
    for (int32_t i = 0; i < f.StructureCount; ++i) {
        const WarStructure& s = f.Structure(i);
        if (s.Piece == 0 || !FootprintHolds(s, row, column)) continue;
        Human& own = f.S1(0);
        // The target becomes the structure's anchor, whichever of its cells was given. The first
        // match by index wins, with no regard to camp or State, and without a match the target
        // stays as it was.
        own.TargetY = Narrow<uint8_t>(s.Row);
        own.TargetX = Narrow<uint8_t>(s.Column);
        return true;
    }
    return false;
}

}  // namespace qc
