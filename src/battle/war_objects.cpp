/*
 * Places a scene's war objects on the battle grid, finds the one at a cell or the one a fighter
 * should attack, and holds the start, goal and body rules of a few large units. Build has to run
 * first: it sets WarGround, without which FindAt, ChooseTarget and the marking methods do nothing,
 * and it fills the slots they read. Screen conversion, NPC lookup and cell blocking go through the
 * caller's WarGridLink. The large-unit functions share no state with the table and work from their
 * arguments and constant rows alone.
 */
#include "battle/war_objects.h"

#include <cstdlib>

#include "base/errors.h"

namespace qc {

namespace {

constexpr int32_t kWarGridMaxCell = 250;

// A fixed footprint of a kind 101-107 on a war map: anchor (or the computed cell when
// `computed`), extents.
struct WarFootprintRow {
    int32_t map, kind;
    int32_t x, y;
    int32_t extentX, extentY;
    bool computed;
};

// Each map and kind pair has at most one row, and Build stops at the first match. Map 990000 has
// no row for kind 107 because Build places that one itself after the search.
constexpr WarFootprintRow kWarFootprints[] = {
    {990000, 101, 33, 31, 2, 3, false}, {990000, 102, 33, 36, 1, 3, false}, {990000, 103, 34, 41, 2, 2, false},
    {990000, 104, 23, 31, 1, 3, false}, {990000, 105, 23, 36, 1, 3, false}, {990000, 106, 23, 39, 2, 2, false},
    {990100, 104, 25, 29, 1, 3, false}, {990100, 105, 25, 34, 1, 3, false}, {990100, 106, 25, 37, 2, 2, false},
    {990100, 107, 0, 0, 3, 2, true},    {990200, 101, 44, 44, 2, 3, false}, {990200, 102, 44, 49, 2, 3, false},
    {990200, 103, 45, 54, 2, 3, false}, {990200, 104, 54, 44, 1, 3, false}, {990200, 105, 54, 48, 1, 3, false},
    {990200, 106, 54, 52, 2, 2, false}, {990200, 107, 0, 0, 3, 2, true},
};

// Facing conditions: a set of facings 0-7 (bit f), or every facing from `from` on.
struct WarHitRow {
    // One box of cell offsets from the unit, both ends included, with the facings and slots for
    // which it counts. A unit's body is the union of its rows.
    int32_t id;
    int32_t dxLo, dxHi, dyLo, dyHi;
    uint8_t facings;      // bit f: facing f; 0: see `facingFrom`
    int32_t facingFrom;   // with `facings` 0: facing >= this
    uint16_t slots;       // bit s: side-2 slot s; 0: any slot
};

constexpr uint8_t F(int a) { return static_cast<uint8_t>(1u << a); }
// Packs slots into a 16-bit mask, so only 0 to 15 fit: S({2, 4, 6, 7}) is 4 + 16 + 64 + 128 = 212.
// An empty list would give 0, which a row reads as any slot.
constexpr uint16_t S(std::initializer_list<int> slots) {
    uint16_t m = 0;
    for (int s : slots) m = static_cast<uint16_t>(m | (1u << s));
    return m;
}

constexpr WarHitRow kWarHitRows[] = {
    {50001, -20, -14, -11, -8, F(2) | F(3) | F(4), 0, 0},
    {50001, -21, -17, -12, -10, F(2), 0, 0},
    {50001, -18, -17, -7, -7, F(2), 0, 0},
    {50001, -18, -16, -7, -6, F(3), 0, 0},
    {50001, -15, -14, -6, -5, F(3), 0, 0},
    {50003, -17, -14, -15, -12, 0, 0, 0},
    {50003, -18, -14, -7, -5, F(0) | F(1), 0, 0},
    {50003, -18, -17, -13, -12, F(0) | F(1), 0, 0},
    {50003, -17, -16, -11, -10, F(3), 0, 0},
    {50003, -16, -15, -10, -9, F(3), 0, 0},
    {50003, -16, -14, -6, -3, F(4) | F(5) | F(6), 0, 0},
    {50002, 8, 8, 5, 9, 0, 0, S({0})},
    {50002, -14, -14, -12, -10, 0, 2, S({1})},
    {50002, -17, -15, -15, -13, F(0), 0, S({2, 4, 6, 7})},
    {50002, -16, -14, -14, -12, F(0), 0, S({2, 4, 6, 7})},
    {50002, -15, -14, -11, -11, F(0), 0, S({2, 4, 6, 7})},
    {50002, -14, -14, -10, -10, F(0), 0, S({2, 4, 6, 7})},
    {50002, -17, -14, -12, -9, F(3), 0, S({2, 4, 6, 7})},
    {50002, -16, -15, -8, -7, F(3), 0, S({2, 4, 6, 7})},
    {50002, 8, 8, 2, 3, 0, 3, S({3, 5, 8})},
    {50002, 9, 10, 3, 4, 0, 3, S({3, 5, 8})},
    {50002, 10, 11, 4, 5, 0, 3, S({3, 5, 8})},
    {50002, 12, 13, 5, 6, 0, 3, S({3, 5, 8})},
};

bool WarRowMatches(const WarHitRow& r, int32_t slot, int32_t facing, int32_t dx, int32_t dy) {
    if (dx < r.dxLo || dx > r.dxHi || dy < r.dyLo || dy > r.dyHi) return false;
    if (r.facings != 0) {
        // The range test must come before the shift, since shifting by a negative or too large
        // count is undefined.
        if (facing < 0 || facing > 7 || (r.facings & (1u << facing)) == 0) return false;
    } else if (facing < r.facingFrom) {
        return false;
    }
    if (r.slots != 0 && (slot < 0 || slot > 15 || (r.slots & (1u << slot)) == 0)) return false;
    return true;
}

bool WarSlotIn(int32_t slot, std::initializer_list<int32_t> list) {
    for (int32_t s : list)
        if (s == slot) return true;
    return false;
}

}  // namespace

// Kinds without an NPC, such as 202 or 108, give 0; Build still keeps them as objects.
uint16_t WarObjectNpcId(int32_t elementKind) {
    if (elementKind == 107) return 50021;
    if (elementKind == 203 || elementKind == 205) return 50022;
    if (elementKind == 201) return 50023;
    if (elementKind >= 101 && elementKind <= 106) return 50024;
    return 0;
}

int32_t WarObjectId(int32_t slot, uint16_t npcId) {
    CheckRange(slot, 0, kWarObjSlots - 1);
    // An NPC id is at most 65535, below the 100000 step between slots, so ids of different slots
    // cannot collide. Slot 3 with NPC 50024 gives 200350024.
    return 200000000 + slot * 100000 + int32_t{npcId};
}

WarObjRd& WarObjectTable::Slot(int32_t slot) { return WarObjs[CheckIndex(slot, WarObjs.size())]; }
const WarObjRd& WarObjectTable::Slot(int32_t slot) const { return WarObjs[CheckIndex(slot, WarObjs.size())]; }

WarCell WarGridLink::ScreenPointToCell(int32_t px, int32_t py) {
    return {};
}

int32_t WarGridLink::NpcIndexOf(uint16_t npcId) {
    return 0;
}

void WarGridLink::BlockCell(int32_t x, int32_t y) {}

// Slot i belongs to element i. A skipped element leaves a gap instead of moving later ones up, so
// WarObjCount counts elements and readers must test InUse as well.
void WarObjectTable::Build(int32_t fightPlaceKind, int32_t fightMapId, int32_t gridOriginX, int32_t gridOriginY,
                           const std::vector<WarElement>& elements, WarGridLink& link) {
    WarGround = fightPlaceKind == kWarGroundPlaceKind;
    if (!WarGround) return;
    if (elements.size() > static_cast<std::size_t>(kWarElementsMax)) throw RangeError();
    WarObjCount = static_cast<int32_t>(elements.size());
    for (int32_t i = 0; i < WarObjCount; ++i) {
        const WarElement& e = elements[static_cast<std::size_t>(i)];
        int32_t number = 0;
        // An unnamed element is kind 0; a name that is no number is skipped (it must not
        // end the build for the elements after it).
        if (!e.Name.empty() && !TryStrToInt(e.Name, number)) continue;
        // Only the last three digits choose the kind: 12107 gives 107. An unnamed element gives 0
        // and a negative number a remainder of 0 or less, so the next test drops both.
        const int32_t k = number % 1000;
        if (k < 100 || k > 299) continue;
        WarObjRd& o = Slot(i);
        o.InUse = 1;
        // The offsets pick the point inside the element's picture that is turned into a cell. With
        // Width 60 and Height 100, kind 201 uses (30, 77), kind 107 (20, 57), kind 205 (24, 65)
        // and the other kinds (24, 85).
        o.OffsetX = k == 201 ? e.Width / 2 : k == 107 ? e.Width / 2 - 10 : (e.Width - 12) / 2;
        o.OffsetY = k == 201 ? e.Height - 23 : k == 205 ? e.Height - 35 : k == 107 ? e.Height - 43 : e.Height - 15;
        const WarCell cell = link.ScreenPointToCell(CheckedAdd(CheckedAdd(o.OffsetX, gridOriginX), e.ScreenX),
                                                    CheckedAdd(CheckedAdd(o.OffsetY, gridOriginY), e.ScreenY));
        o.CellX = cell.X;
        o.CellY = cell.Y;
        o.ElementKind = k;
        if (const uint16_t npc = WarObjectNpcId(k); npc != 0) o.NpcId = npc;
        o.ObjectId = WarObjectId(i, o.NpcId);
        o.NpcIndex = link.NpcIndexOf(o.NpcId);
        // Kinds from 200 up take just the computed cell and need no footprint row.
        if (k >= 200) {
            MarkFootprint(i, o.CellX, o.CellY, 1, 1, link);
            continue;
        }
        // A kind without a row for this map, such as 101 on 990100, keeps its computed cell and
        // its present extents. With extents of 0 it holds no cell, so FindAt cannot return it,
        // though ChooseTarget still can.
        for (const WarFootprintRow& r : kWarFootprints) {
            if (r.map != fightMapId || r.kind != k) continue;
            if (r.computed)
                MarkFootprint(i, o.CellX, o.CellY, r.extentY, r.extentX, link);
            else
                MarkFootprint(i, r.x, r.y, r.extentY, r.extentX, link);
            break;
        }
        // The computed column only decides the side: 26 or less anchors the object at column 20,
        // 27 or more at column 40. With extents 3 by 2 the first covers columns 18 to 20 and rows
        // 31 to 32.
        if (fightMapId == 990000 && k == 107)
            MarkFootprint(i, o.CellX < 27 ? 20 : 40, 32, 2, 3, link);
    }
}

// The anchor is the corner with the highest x and y, and the footprint grows toward lower cells.
// Note the parameter order: extentY comes before extentX.
void WarObjectTable::MarkFootprint(int32_t slot, int32_t x, int32_t y, int32_t extentY, int32_t extentX,
                                   WarGridLink& link) {
    WarObjRd& o = Slot(slot);
    o.CellX = x;
    o.CellY = y;
    o.ExtentY = extentY;
    o.ExtentX = extentX;
    // A destroyed object still gets its position and extents but blocks no cells.
    if (o.ObjState == 2) return;
    // 64-bit counters keep the subtraction from overflowing. Anchor 33 with extent 2 covers
    // columns 32 and 33. The range is tested cell by cell, so cells blocked before a range error
    // stay blocked.
    for (int64_t cx = int64_t{x} - extentX + 1; cx <= x; ++cx) {
        for (int64_t cy = int64_t{y} - extentY + 1; cy <= y; ++cy) {
            if (cx < 0 || cx > kWarGridMaxCell || cy < 0 || cy > kWarGridMaxCell) throw RangeError();
            link.BlockCell(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
        }
    }
}

bool WarObjectTable::FootprintHolds(int32_t slot, int32_t x, int32_t y) const {
    const WarObjRd& o = Slot(slot);
    return o.InUse != 0 && int64_t{o.CellX} - o.ExtentX + 1 <= x && x <= o.CellX &&
           int64_t{o.CellY} - o.ExtentY + 1 <= y && y <= o.CellY;
}

int32_t WarObjectTable::FindAt(int32_t x, int32_t y) const {
    if (!WarGround) return -1;
    int32_t found = -1;
    // The loop does not stop at a hit, so where footprints overlap the highest slot wins.
    for (int32_t i = 0; i < WarObjCount; ++i)
        if (FootprintHolds(i, x, y)) found = i;
    return found;
}

// Each slot is tested by itself, so overlapping objects can all be hovered at once, while FindAt
// names just one.
void WarObjectTable::UpdateHover(int32_t cursorX, int32_t cursorY) {
    if (!WarGround) return;
    for (int32_t i = 0; i < kWarObjSlots; ++i)
        if (WarObjs[static_cast<std::size_t>(i)].InUse != 0)
            WarObjs[static_cast<std::size_t>(i)].Hovered = FootprintHolds(i, cursorX, cursorY) ? 1 : 0;
}

// Has two jobs. With command 2, 3 or 27 and no own action it adds a mark to the enemy object at
// this one cell, and marks from earlier cells stay. In any other case it clears the marks of the
// whole table.
void WarObjectTable::MarkInRange(int32_t x, int32_t y, int32_t commandKind, int32_t ownActionKind, bool rangeMarked,
                                 uint8_t ownTeam) {
    if (!WarGround) return;
    if ((commandKind == 2 || commandKind == 3 || commandKind == 27) && ownActionKind == 0) {
        if (!rangeMarked) return;
        const int32_t slot = FindAt(x, y);
        if (slot >= 0 && Slot(slot).Team != ownTeam) Slot(slot).InRange = 1;
        return;
    }
    for (int32_t i = 0; i < WarObjCount; ++i) Slot(i).InRange = 0;
}

// Marks add up over calls, one cell at a time, until ClearAreaMarks removes them.
void WarObjectTable::MarkInArea(int32_t x, int32_t y, bool areaMarked, uint8_t ownTeam) {
    if (!WarGround || !areaMarked) return;
    const int32_t slot = FindAt(x, y);
    if (slot >= 0 && Slot(slot).Team != ownTeam) Slot(slot).InArea = 1;
}

void WarObjectTable::ClearAreaMarks() {
    if (!WarGround) return;
    for (int32_t i = 0; i < WarObjCount; ++i) Slot(i).InArea = 0;
}

int32_t WarObjectTable::ChooseTarget(WarTargetFighter& f, int32_t& distance,
                                     const std::function<int32_t(int32_t)>& draw) const {
    if (!WarGround) return -1;
    // Starting from the sight radius makes it the limit, and an object exactly that far away still
    // counts.
    int64_t best = f.SightRadius;
    int32_t choice = -1;
    for (int32_t i = 0; i < WarObjCount; ++i) {
        const WarObjRd& o = Slot(i);
        if (o.InUse == 0 || o.ObjState == 2 || o.Team == f.Team) continue;
        // Distance is column steps plus row steps to the object's anchor cell, not to the nearest
        // cell of its footprint.
        const int64_t d = std::llabs(int64_t{f.CellX} - o.CellX) + std::llabs(int64_t{f.CellY} - o.CellY);
        // Accepting equal distances lets the later slot win: at distances 5, 3 and 3 in slots 2, 4
        // and 7, slot 7 is chosen.
        if (d <= best) {
            best = d;
            choice = i;
        }
    }
    // When nothing is in sight this is the sight radius itself, and the chase test below then uses
    // that value even for a remembered object.
    distance = static_cast<int32_t>(best);
    // TargetIndex names a war-object slot only while TargetKind is 4. The bounds are tested here
    // so that the Slot calls below get a valid index.
    const bool remembers = f.TargetIndex >= 0 && f.TargetIndex < kWarObjSlots && f.TargetKind == 4;
    // The draw comes last, so a random number is used up only when it decides something. An empty
    // `draw` turns the memory off.
    if (choice == -1 && remembers && Slot(f.TargetIndex).InUse != 0 && Slot(f.TargetIndex).ObjState != 2 && draw &&
        draw(9) > 0)
        choice = f.TargetIndex;
    // Losing the remembered object cancels even a new choice made above. This call returns -1, and
    // a later one can choose afresh because the index is cleared.
    if (remembers && Slot(f.TargetIndex).ObjState == 2) {
        choice = -1;
        f.TargetIndex = -1;
    }
    if (f.MayAttack == 0 || f.ChaseRadius < distance) choice = -1;
    // Only the kind is stored; the chosen slot goes back as the return value and TargetIndex is
    // not set to it.
    if (choice != -1) f.TargetKind = 4;
    return choice;
}

// ---- large units ----------------------------------------------------------------------

std::optional<WarCell> LargeUnitStartCell(int32_t id, int32_t slot, int32_t mapId) {
    CheckRange(slot, 0, 249);
    if (mapId != 990200 && mapId != 990300) return std::nullopt;
    const bool m2 = mapId == 990200;
    std::optional<WarCell> cell;
    if (id == 50001 || id == 50003) {
        // The row follows the slot: slot 5 starts at (68, 54) on map 990200 and at (53, 55) on the
        // other map.
        cell = m2 ? WarCell{68, slot + 49} : WarCell{53, slot + 50};
    } else if (id == 50002) {
        // Kind 50002 has cells for slots 0 to 8 only; a higher slot leaves `cell` empty.
        if (slot == 0)
            cell = m2 ? WarCell{35, 37} : WarCell{27, 34};
        else if (slot == 1)
            cell = m2 ? WarCell{68, 52} : WarCell{53, 48};
        else if (WarSlotIn(slot, {2, 4, 6, 7}))
            cell = m2 ? WarCell{68, slot + 49} : WarCell{53, slot + 46};
        else if (WarSlotIn(slot, {3, 5, 8}))
            cell = m2 ? WarCell{35, slot + 40} : WarCell{27, slot + 34};
    }
    // Reached by kinds 50001 and 50003 in high slots: on map 990200 slot 206 gives row 255 and
    // slot 207 raises the error.
    if (cell && (cell->X > 255 || cell->Y > 255)) throw RangeError();
    return cell;
}

void AimLargeUnit(const LargeUnitAim& aim, int32_t& goalX, int32_t& goalY) {
    if (aim.Id != 50001 && aim.Id != 50002 && aim.Id != 50003) return;
    // The goal column is always the unit's own, even without a target, so the goal differs from
    // its cell only by row.
    goalX = aim.CellX;
    if (aim.TargetIndex == -1) return;
    const int32_t kind = aim.TargetKind;
    if (kind != 1 && kind != 2 && kind != 4) return;
    const int64_t t = aim.TargetCellY;
    int64_t y = goalY;
    if (aim.Id == 50001) {
        y = t + 8;
    } else if (aim.Id == 50003) {
        y = t + 3;
    } else if (aim.CellX > 37) {
        // Kind 50002 is treated by the side of column 37 it stands on; at exactly 37 the goal row
        // stays as it was.
        y = t + 8;
    } else if (aim.CellX < 37) {
        // For a target in row 40 the goal is row 48 for a war object (kind 4) and row 32 for kinds
        // 1 and 2. A display entry in a row below 8 leaves the goal row unchanged.
        if (aim.DisplayEntryCellY >= 8) y = kind == 4 ? t + 8 : t - 8;
    }
    // The 64-bit sum cannot overflow, so the test sees the true value. Negative rows pass, and on
    // an error goalX has already changed.
    if (y < INT32_MIN || y > 255) throw RangeError();
    goalY = static_cast<int32_t>(y);
}

bool IsLargeUnitHitCell(int32_t id, int32_t slot, int32_t facing, int32_t dx, int32_t dy) {
    // Other kinds, 50004 and 50005 included, are not restricted here.
    if (id != 50001 && id != 50002 && id != 50003) return true;
    // For kind 50001 facing 2, offset (-21, -12) misses the first row by its dx but fits the
    // second; with facing 3 no row fits.
    for (const WarHitRow& r : kWarHitRows)
        if (r.id == id && WarRowMatches(r, slot, facing, dx, dy)) return true;
    return false;
}

bool IsInLargeUnitForeBox(int32_t id, int32_t slot, int32_t cellX, int32_t cellY, int32_t bodyExtentX,
                          int32_t bodyExtentY, int32_t x, int32_t y) {
    // This box starts at the given cell and grows toward higher cells with both ends included, so
    // column 35 with extent 2 covers 35 to 37, one more than a war object's footprint would.
    if (id != 50002 || (slot != 0 && slot != 3)) return false;
    return cellX <= x && int64_t{x} <= int64_t{cellX} + bodyExtentX && cellY <= y &&
           int64_t{y} <= int64_t{cellY} + bodyExtentY;
}

}  // namespace qc
