/*
 * Holds the fixed rules for furnishing a headquarters: which groups of pieces a map offers, what
 * each kind costs in items and height, how many may stand, and what is placed or blocked from the
 * start. A map number and the siege flag select one of three group tables, and that table then
 * decides both the group of a layout and the group's name. Group numbers are row indexes, so the
 * rows here and the constant name lists must keep the same order. Lookups that find nothing answer
 * with 0, -1 or an empty text instead of failing.
 */
#include "features/housing/rud_layout_rules.h"

#include <array>
#include <climits>

#include "engine/texts/game_texts.h"

namespace qc {

namespace {

// A run of layouts with both ends included. Runs in one table may overlap, and then the row order
// decides.
struct HqGroupRow {
    uint16_t First, Last;
};

// The groups of each table; row i is named by entry i of the table's constant names.
// Table A: the defence grounds 9600-9605 and every siege (HqBuildingNames).
constexpr HqGroupRow kDefenceGroups[] = {
    {1, 1}, {2, 2}, {12, 12}, {13, 13}, {76, 76}, {78, 78}, {42, 43}, {36, 37}, {79, 79}, {85, 85}, {87, 87},
};

// Table B: the inner halls 97xx (the 34 places that are known of 42; HqDecorationNames).
constexpr HqGroupRow kHallGroups[] = {
    {4, 5}, {29, 30}, {31, 32}, {26, 26}, {27, 27}, {28, 28}, {14, 17}, {18, 21}, {22, 25}, {38, 39},
    {40, 41}, {33, 34}, {3, 4}, {65, 65}, {91, 91}, {68, 69}, {70, 71}, {66, 66}, {91, 91}, {67, 67},
    {50, 50}, {51, 54}, {59, 60}, {61, 62}, {55, 58}, {63, 64}, {73, 74}, {72, 73}, {42, 43}, {44, 45},
    {92, 92}, {8, 8}, {46, 47}, {48, 49},
};

// Table C: the war zones 9606-9613 (HqPartNames).
constexpr HqGroupRow kWarZoneGroups[] = {
    {98, 99}, {99, 100}, {100, 100}, {101, 101}, {102, 102}, {103, 103}, {104, 104}, {78, 78}, {1, 1},
};

// Copies a fixed array into a vector, so that tables of different lengths can share one return
// type in TableRows.
template <size_t N>
std::vector<HqGroupRow> Rows(const HqGroupRow (&rows)[N]) {
    return std::vector<HqGroupRow>(rows, rows + N);
}

std::vector<HqGroupRow> TableRows(HeadquartersTable table) {
    switch (table) {
    case HeadquartersTable::DefenceGround: return Rows(kDefenceGroups);
    case HeadquartersTable::InnerHall: return Rows(kHallGroups);
    default: return Rows(kWarZoneGroups);
    }
}

// The item of each piece kind 1-162, as runs of (first kind, last kind, item).
struct KindRun {
    uint8_t First, Last;
    uint16_t Value;
};
// The runs do not overlap, and the gaps between them, such as 9-11 or 105-154, have no item.
constexpr KindRun kKindItems[] = {
    {1, 1, 45001},     {2, 2, 45002},     {3, 3, 45004},     {4, 5, 45005},     {6, 8, 45012},     {12, 12, 45006},
    {13, 13, 45007},   {14, 25, 45008},   {26, 28, 45009},   {29, 30, 45005},   {31, 32, 45006},   {33, 34, 45003},
    {35, 35, 45004},   {36, 37, 45015},   {38, 39, 45012},   {40, 41, 45016},   {42, 43, 45010},   {44, 45, 45011},
    {46, 49, 45005},   {50, 58, 45012},   {59, 62, 45013},   {63, 64, 45014},   {65, 65, 45015},   {66, 66, 45016},
    {67, 67, 45015},   {68, 71, 45016},   {72, 72, 45017},   {73, 74, 45018},   {75, 76, 45019},   {77, 78, 45020},
    {79, 79, 46001},   {80, 80, 45017},   {85, 85, 46002},   {87, 87, 46003},   {91, 91, 45012},   {92, 92, 45015},
    {93, 93, 44003},   {94, 94, 44004},   {95, 95, 44005},   {96, 96, 44006},   {97, 97, 44007},   {98, 98, 45028},
    {99, 99, 45029},   {100, 100, 45025}, {101, 101, 45026}, {102, 102, 45027}, {103, 103, 45023}, {104, 104, 45024},
    {155, 155, 45028}, {156, 156, 45029}, {160, 160, 41391}, {161, 161, 41392}, {162, 162, 41393},
};
// Grouped by height rather than by kind, which is harmless because RunValue scans every run and
// none overlap.
constexpr KindRun kKindHeights[] = {
    {1, 2, 6},   {12, 12, 9}, {13, 13, 12}, {36, 37, 5},  {42, 43, 5},  {75, 76, 11}, {77, 78, 15},
    {79, 86, 1}, {93, 93, 7}, {95, 95, 7},  {97, 97, 7},  {161, 162, 7}, {94, 94, 8}, {96, 96, 8}, {160, 160, 8},
};

// Returns 0 when no run holds the kind, so 0 cannot be told apart from a stored value of 0;
// neither table stores one.
template <size_t N>
uint16_t RunValue(const KindRun (&runs)[N], int32_t kind) {
    for (const KindRun& r : runs)
        if (kind >= r.First && kind <= r.Last) return r.Value;
    return 0;
}

// The counted limits, checked in this order: the layouts counted together, their limit
// and the name the note gives.
struct HqLimit {
    std::array<uint16_t, 2> Layouts;
    int32_t Most;
    const char* Name;
};
constexpr HqLimit kHqLimits[] = {
    {{1, 1}, 50, "石柱"},       {{77, 77}, 50, "石门"},     {{78, 78}, 50, "石门"},     {{100, 100}, 30, "箭塔"},
    {{101, 101}, 20, "火箭塔"}, {{102, 102}, 20, "冰箭塔"}, {{103, 103}, 15, "毒气柱"}, {{104, 104}, 15, "喷火柱"},
    {{99, 156}, 80, "木柱"},    {{98, 155}, 50, "石墙"},
};

}  // namespace

// The siege flag is tested first, so even a war zone such as 9606 uses the defence table during a
// siege. Maps outside the known ranges fall back to that table too.
HeadquartersTable HeadquartersTableOfMap(int32_t map, bool siege) {
    if (siege) return HeadquartersTable::DefenceGround;
    if (map >= 9606 && map <= 9613) return HeadquartersTable::WarZone;
    if (map / 100 == 97) return HeadquartersTable::InnerHall;
    return HeadquartersTable::DefenceGround;
}

std::vector<LayoutGroup> HeadquartersGroups(HeadquartersTable table) {
    std::vector<LayoutGroup> groups;
    // The run {14, 17} becomes a group that starts at 14 and holds 4 layouts.
    for (const HqGroupRow& r : TableRows(table))
        groups.push_back({r.First, static_cast<uint16_t>(r.Last - r.First + 1), 0});
    return groups;
}

// The groups' names are the constant texts of their kinds, row by row.
static_assert(std::size(kDefenceGroups) == decltype(HqBuildingNames)::size());
// These checks compare lengths only. Swapping two rows would still compile and would give both
// groups the wrong name.
static_assert(std::size(kHallGroups) == decltype(HqDecorationNames)::size());
static_assert(std::size(kWarZoneGroups) == decltype(HqPartNames)::size());

namespace {
template <size_t N>
const char* GroupNameAt(const TextArray<N>& names, int32_t group) {
    // The sign is tested before the cast, so the -1 that HeadquartersGroupOfLayout returns for "no
    // group" gives an empty name.
    return group >= 0 && static_cast<size_t>(group) < N ? names[group].data() : "";
}
}  // namespace

const char* HeadquartersGroupName(HeadquartersTable table, int32_t group) {
    switch (table) {
    case HeadquartersTable::DefenceGround: return GroupNameAt(HqBuildingNames, group);
    case HeadquartersTable::InnerHall: return GroupNameAt(HqDecorationNames, group);
    default: return GroupNameAt(HqPartNames, group);
    }
}

// 0 means that the layout has no alias. The pairs 3/35 and 72/80 hold for every table, the others
// only for the war zones.
uint32_t HeadquartersAliasLayout(uint32_t layout, HeadquartersTable table) {
    if (layout == 3 || layout == 35) return 3;
    if (layout == 72 || layout == 80) return 72;
    if (table == HeadquartersTable::WarZone) {
        if (layout == 98 || layout == 155) return 98;
        if (layout == 99 || layout == 156) return 99;
        // Layout 100 is its own alias because the run {99, 100} would otherwise claim it before
        // the row {100, 100}.
        if (layout == 100) return 100;
    }
    return 0;
}

// In the war zones, layout 156 has alias 99 and lands in row 1, although row 0 also contains 99.
// In the inner halls, 80 has alias 72 and gives row 27.
int32_t HeadquartersGroupOfLayout(uint32_t layout, HeadquartersTable table) {
    const std::vector<HqGroupRow> rows = TableRows(table);
    // An alias names the group that starts at its layout.
    if (const uint32_t alias = HeadquartersAliasLayout(layout, table); alias != 0) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].First == alias) return static_cast<int32_t>(i);
    }
    // Reached without an alias, or when no row starts at it, as with layout 35 on a defence
    // ground, which ends at -1. The first matching run wins: in the inner halls layout 4 gives row
    // 0, not the later row {3, 4}.
    for (size_t i = 0; i < rows.size(); ++i)
        if (layout >= rows[i].First && layout <= rows[i].Last) return static_cast<int32_t>(i);
    return -1;
}

// Layouts 98-159 have a fixed placement, whatever their record says; for all others the record's
// own kind stands.
uint8_t HeadquartersPlacementKind(uint32_t layout, uint8_t recordKind) {
    if (layout >= 98 && layout <= 104) return 1;
    if (layout >= 105 && layout <= 108) return 7;
    if (layout >= 109 && layout <= 159) return 1;
    return recordKind;
}

// Placements 0-3 give layer 1, 4 and 5 give layer 2, and anything higher gives 0. Layouts 105-108
// have placement 7 and so end at 0.
uint8_t HeadquartersLayerOfPlacement(uint8_t placement) {
    if (placement <= 3) return 1;
    if (placement <= 5) return 2;
    return 0;
}

uint16_t HeadquartersItemOfKind(int32_t kind) { return RunValue(kKindItems, kind); }

int32_t HeadquartersHeightOfKind(int32_t kind) { return RunValue(kKindHeights, kind); }

// Meant to be asked before a piece is added: with 50 pieces of layout 1 already in the set the
// note comes back, with 49 the result is empty.
ByteString HeadquartersLimitNote(const PieceSet& working, uint32_t layout) {
    for (const HqLimit& limit : kHqLimits) {
        if (layout != limit.Layouts[0] && layout != limit.Layouts[1]) continue;
        int32_t placed = 0;
        // Adds at most 1 per record, even where both layouts of the limit are the same. Layouts 99
        // and 156 share one count, so 50 of one and 30 of the other reach the limit of 80.
        for (const PieceRecord& r : working.Records)
            placed += r.Kind > 0 && (uint32_t(r.Kind) == limit.Layouts[0] || uint32_t(r.Kind) == limit.Layouts[1]);
        // The name is made a ByteString first, because two plain character pointers cannot be
        // joined with +.
        if (placed >= limit.Most) return ByteString(limit.Name) + "布置数量已达上限";
    }
    return {};
}

bool IsBeastStructure(int32_t kind) { return (kind >= 93 && kind <= 97) || (kind >= 160 && kind <= 162); }

// Covers the same eight kinds as IsBeastStructure; {0, 0} marks a kind without a fixed footprint,
// so a new beast needs an entry in both.
std::pair<int32_t, int32_t> HeadquartersFixedFootprint(int32_t kind) {
    switch (kind) {
    case 93: case 95: case 97: case 161: case 162: return {3, 2};
    case 96: case 160: return {2, 2};
    case 94: return {1, 1};
    default: return {0, 0};
    }
}

// Other maps get the largest integer, so a column compared with it is never over the limit.
int32_t HeadquartersColumnLimit(int32_t map) {
    static constexpr int32_t kLimits[8] = {148, 152, 150, 151, 146, 146, 150, 151};
    return map >= 9606 && map <= 9613 ? kLimits[map - 9606] : INT32_MAX;
}

namespace {

struct HqFenceLine {
    int32_t Column = 0, FirstRow = 0, LastRow = 0;
};

// Column 0 means no fence, which is the answer for negative, odd and unlisted slots. For slots 12
// to 26 the columns equal those of HeadquartersColumnLimit for maps 9606 to 9613 in turn: slot 16
// and map 9608 both have 150.
HqFenceLine FenceLineOfSlot(int32_t slot) {
    if (slot < 0 || slot % 2 != 0) return {};
    if (slot <= 11) return {90, 45, 80};
    switch (slot) {
    case 12: return {148, 87, 122};
    case 14: return {152, 96, 116};
    case 16: case 24: return {150, 92, 122};
    case 18: case 26: return {151, 93, 113};
    case 20: case 22: return {146, 96, 116};
    default: return {};
    }
}

// Used by maps 9610 and 9611, so a change moves the structures of both.
constexpr HqFixedPiece kTenthPlain[] = {{144, 150, 118}, {145, 140, 118}, {147, 129, 117}, {148, 99, 118}, {149, 92, 117},
                                        {150, 76, 118},  {151, 88, 100},  {152, 114, 119}, {154, 84, 108}};
constexpr HqFixedPiece kEighthPlain[] = {{133, 117, 125}, {134, 104, 128}, {135, 95, 128}, {136, 84, 123}};
// Used by maps 9609 and 9613.
constexpr HqFixedPiece kNinthPlain[] = {{137, 143, 118}, {138, 130, 117}, {139, 111, 117},
                                        {140, 92, 117},  {141, 86, 107},  {142, 86, 97}};

template <size_t N>
void AppendPieces(std::vector<HqFixedPiece>& out, const HqFixedPiece (&pieces)[N]) {
    out.insert(out.end(), pieces, pieces + N);
}

}  // namespace

std::vector<HqFixedPiece> HeadquartersFixedStructures(int32_t map, int32_t slot, bool siege) {
    std::vector<HqFixedPiece> out;
    if (!siege) {
        const HqFenceLine fence = FenceLineOfSlot(slot);
        // One piece of kind 42 every fifth row, last row included: rows 87 to 122 give 8 pieces. A
        // siege leaves out this fence but keeps the structures added below.
        if (fence.Column != 0)
            for (int32_t row = fence.FirstRow; row <= fence.LastRow; row += 5) out.push_back({42, fence.Column, row});
    }
    switch (map) {
    case 9601: out.push_back({93, 32, 64}); break;
    case 9602: out.push_back({94, 32, 64}); break;
    case 9603: out.push_back({95, 32, 64}); break;
    case 9604: out.push_back({97, 32, 64}); break;
    case 9605: out.push_back({96, 32, 64}); break;
    case 9606:
        out.insert(out.end(), {{126, 81, 100}, {93, 83, 102}, {122, 110, 123}, {123, 89, 120}, {124, 78, 106}, {125, 77, 98}});
        break;
    case 9607:
        out.insert(out.end(), {{127, 82, 101}, {153, 83, 104}, {94, 83, 101}, {128, 146, 121}, {129, 128, 122},
                               {130, 107, 121}, {131, 86, 121}});
        break;
    case 9608: out.push_back({95, 88, 106}); AppendPieces(out, kEighthPlain); break;
    case 9609: out.push_back({97, 83, 101}); AppendPieces(out, kNinthPlain); break;
    case 9610: out.push_back({96, 83, 101}); AppendPieces(out, kTenthPlain); break;
    case 9611: out.push_back({160, 83, 101}); AppendPieces(out, kTenthPlain); break;
    case 9612:
        out.insert(out.end(), {{161, 88, 106}, {133, 117, 125}, {134, 104, 128}, {135, 161, 128}, {136, 84, 123}});
        break;
    case 9613: out.push_back({162, 83, 101}); AppendPieces(out, kNinthPlain); break;
    default: break;
    }
    return out;
}

namespace {

// Both ends count, so x 81-88 and y 100-106 make 8 x 7 = 56 calls; a reversed range makes none.
void SetRect(const std::function<void(int32_t, int32_t, bool)>& set, int32_t x1, int32_t x2, int32_t y1, int32_t y2,
             bool blocked) {
    for (int32_t x = x1; x <= x2; ++x)
        for (int32_t y = y1; y <= y2; ++y) set(x, y, blocked);
}

}  // namespace

void ApplyHeadquartersWalkCells(int32_t map, bool outsideEvents, const std::function<void(int32_t, int32_t, bool)>& set) {
    // This test also bounds the sweep below: outside the war zones HeadquartersColumnLimit returns
    // INT32_MAX, and SetRect would have no usable last column.
    if (map < 9606 || map > 9613) return;
    // The zones' run lists are ours to choose: each war zone frees the rows 80-130 from
    // column 60 up to its column limit, then blocks the cells it is known to block.
    SetRect(set, 60, HeadquartersColumnLimit(map), 80, 130, false);
    if (map == 9606) {
        // The beast that HeadquartersFixedStructures puts at column 83, row 102 lies inside this
        // block.
        SetRect(set, 81, 88, 100, 106, true);
        SetRect(set, 77, 78, 98, 99, true);
        SetRect(set, 77, 78, 106, 107, true);
        for (const int32_t x : {92, 94, 96}) set(x, 92, true);
        // The flag only adds cells to block near columns 68-73; the blocks above apply either way.
        if (outsideEvents) {
            SetRect(set, 68, 73, 99, 101, true);
            SetRect(set, 71, 73, 102, 102, false);
            set(68, 101, true);
            set(69, 101, true);
        }
    } else if (map == 9607) {
        // Two neighbouring rows of different length: row 119 is blocked up to column 108, row 120
        // up to column 132.
        SetRect(set, 75, 108, 119, 119, true);
        SetRect(set, 75, 132, 120, 120, true);
        if (outsideEvents) {
            SetRect(set, 68, 74, 100, 103, true);
            SetRect(set, 71, 74, 104, 104, false);
            SetRect(set, 68, 70, 103, 103, true);
        }
    }
}

}  // namespace qc
