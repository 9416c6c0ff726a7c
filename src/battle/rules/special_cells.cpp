/*
 * Answers whether a (row, column) stands in a text list kept for a map, a gate or a list kind, and
 * raises the step cost of listed cells at battle set-up. The lists behind the queries are parsed
 * on first use into static indexes, one for each list, so later queries are plain tree lookups and
 * a malformed text throws at the first query of its list. The scene tests add live state to the
 * lists: a gate's cells count while its fighter lives, and the player's test also weighs the local
 * fighter's row.
 */
#include "battle/rules/special_cells.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"

namespace qc {
namespace {

// `map` is whatever key the query looks up: a battle map, a scene map, or a gate NPC in the two
// gate lists. In the text, "88: 93, 104, 107-113" means row 88 with columns 93, 104 and 107 to
// 113. Entries that repeat a key are merged into one set.
struct MapCellList {
    int32_t map;
    const char* cells;  // "row: columns; rows: columns", ranges as "a-b", lists by ","
};
// The key is the pair (kind, map), so one map may have an entry under both kinds, as 1739000 does.
// A pair written twice counts once, because the cells end up in a set.
struct MapPairList {
    int32_t kind;
    int32_t map;
    const char* pairs;  // "(row, column), ..."
};

// The lookup wants the exact map id, so maps with the same ground still need an entry each: 9608
// and 9612 repeat one text, as do 9609 and 9613, and 9610 and 9611. A change to one of them does
// not reach its twin.
const MapCellList kSiegeClosed[] = {
    {9606, "81: 100-106; 82: 100, 103-106; 83: 100, 103-106; 84-88: 100-106"},
    {9607, "82: 99, 102-107; 83: 99, 102-107; 84-88: 99-107"},
    {9608, "86: 104-113; 87: 104, 107-113; 88: 93, 104, 107-113; 89-94: 104-113; 119: 93"},
    {9612, "86: 104-113; 87: 104, 107-113; 88: 93, 104, 107-113; 89-94: 104-113; 119: 93"},
    {9609, "81: 99-106; 82: 99, 102-106; 83: 99, 102-106; 84-88: 99-106"},
    {9613, "81: 99-106; 82: 99, 102-106; 83: 99, 102-106; 84-88: 99-106"},
    {9610, "82: 102-108; 83: 102-108; 84-88: 100-108"},
    {9611, "82: 102-108; 83: 102-108; 84-88: 100-108"},
};
const MapCellList kNpcClosedA[] = {
    {430200, "23: 32; 24: 26, 36; 25: 30; 26: 30, 34; 27: 27; 29: 30, 38; 30: 27, 29; 31: 24, 39, 43; 33: 30; 34: 26, 42; 35: 26, 29, 34; 36: 38; 37: 30; 38: 30, 37; 39: 35; 40: 32; 42: 36"},
    {460000, "9: 18; 11: 17; 12: 17, 19; 13: 18, 20; 15: 16-17, 20; 16: 21; 17: 24; 18: 17-18, 21, 24; 19: 24; 20: 18, 23; 21: 17; 22: 20, 24; 23: 17, 23; 24: 22"},
    {480200, "45: 60; 47: 58; 48: 59; 49: 57; 50: 49, 52, 56; 51: 53, 60; 52: 56, 58; 53: 53; 54: 52, 60-61; 56: 58-59; 57: 51, 53; 58: 56-57; 59: 50, 55; 60: 53"},
};
const MapCellList kNpcClosedB[] = {
    {645500, "22: 29; 23: 25; 24: 25; 25: 22, 24, 26, 29-30; 26: 21, 27-28; 37: 23"},
    {645600, "22: 29; 23: 25; 24: 25; 25: 22, 24, 26, 29-30; 26: 21, 27-28; 37: 23"},
    {819100, "12: 14, 16-17; 13: 15; 14: 17; 15: 17; 16: 16; 17: 17; 18: 16; 19: 13-17"},
};
const MapCellList kEscape[] = {
    {1711100, "50: 38-41; 51: 69-72"},
    {1711400, "30: 36-39; 44-47: 33"},
    {1711700, "38: 32-35, 59-62"},
};
// The rows of one group share all its columns, so a diagonal needs a group for each step: "38: 27;
// 39: 28; 40: 29; 41: 30" is four cells, while "38-41: 27-30" would be sixteen.
const MapCellList kTeleport[] = {
    {1710900, "28: 25-28; 39: 44-45; 40: 44-45"},
    {1711000, "10: 24-25; 11: 24-25; 47: 34-35; 48: 34-35"},
    {1711100, "81: 57-60"},
    {1711200, "24: 23-26; 42: 27-28; 43: 27-28"},
    {1711300, "39: 24-25; 40: 24-25; 63: 47-50"},
    {1711400, "40: 55-56; 41: 55-56"},
    {1711500, "18: 22-25; 59: 52-53; 60: 52-53"},
    {1711600, "34: 45-47; 35: 45; 72: 57-58; 73: 57-58"},
    {1711700, "59: 46-49"},
    {1711800, "14: 23-24; 15: 23-24; 34: 43-44; 35: 43-44; 38: 27; 39: 28; 40: 29; 41: 30"},
    {1711900, "10: 19-20; 11: 19-20; 22: 34; 23: 35; 24: 36; 25: 37; 29: 19; 30: 19-20; 31: 20"},
    {1712000, "27: 39; 28: 40; 29: 41; 30: 42; 31: 24; 32: 25; 33: 26; 34: 27"},
    {1712100, "17: 22-25; 45: 35-36; 46: 35-36"},
    {1712200, "16: 26; 17: 26-27; 18: 27; 28: 39; 29: 40; 30: 21-22, 41; 31: 21-22, 42"},
    {1712300, "15: 23-24; 16: 23-24; 30: 41; 31: 42; 32: 43; 33: 44; 42: 31; 43: 32; 44: 33; 45: 34"},
    {1712400, "30: 21-22; 31: 21-22; 33-36: 43; 43: 32; 44: 33; 45: 34; 46: 35"},
    {1712500, "15: 16-19; 29: 40; 30: 41; 31: 42; 32: 43; 44: 33-34; 45: 33-34"},
    {1712600, "18: 30; 19: 31; 20: 32; 21: 33; 35: 25; 36: 26; 37: 27; 38: 28"},
    {1712700, "21: 14-15; 22: 14-15; 30: 41; 31: 42; 32: 43; 33: 44; 43: 32; 44: 33; 45: 34; 46: 35"},
};
const MapCellList kNoAction[] = {
    {1733400, "79: 36-87; 80: 36-87; 81: 36-86"},
    {1733600, "20: 38-69; 21: 37-70; 22: 36-71"},
};
const MapCellList kTeleportB[] = {
    {1733700, "21-28: 17; 58: 47-52"},
    {1733800, "21: 31-37; 52: 38-41; 53: 38-41"},
    {1734200, "23: 38-42; 24: 38-42; 103: 68-72"},
    {1734300, "35: 42-44; 36: 42-44; 59: 43-46; 60: 43-46"},
    {1734400, "28: 30-33; 29: 30-33; 56: 38-42; 57: 38-42"},
    {1734500, "39: 42-44; 40: 42-44; 73-77: 91-92"},
    {1734600, "42: 51-59; 77: 58-64"},
    {1735700, "39: 42-46; 89: 56-59; 90: 56-59"},
    {1735800, "12: 17-22; 23: 14-17"},
    {1736100, "45: 44-52; 105: 63-71"},
    {1736200, "45-48: 55-56; 57: 44-48; 58: 44-48"},
    {1736300, "37-40: 31-32; 41-51: 53"},
};
const MapCellList kSceneTeleport[] = {
    {17128, "60-67: 19; 72-75: 98"},
    {17129, "15: 16-20; 16-18: 16; 39-43: 28; 46-50: 95"},
    {17164, "20: 29-31; 21: 29-31; 37-39: 43"},
    {17165, "21: 33; 22: 34; 23: 35; 24: 36; 25: 37; 26: 38; 35-37: 46-47; 45: 34-37; 46: 35-36"},
    {17166, "18: 30; 19: 31; 20: 32; 21: 33; 22: 34; 23: 35; 24: 36; 34: 24; 35: 25; 36: 26; 37: 27; 38: 28; 40: 42; 41: 41; 42: 40; 43: 39"},
    {17167, "29: 22; 30: 21-22; 31: 21-22; 40-44: 38"},
    {17168, "10: 19-21; 11: 19-21; 19: 12-13; 20: 12-13; 21: 12-13, 33; 22: 34; 23: 35; 24: 36; 25: 37; 28: 18; 29: 18-19; 30: 19-20; 31: 20"},
    {17169, "15: 16-20; 16-18: 16; 28: 39; 29: 40; 30: 41; 31: 42; 32: 43; 33: 44; 34: 45"},
    {17170, "18: 29; 19: 30; 20: 31; 21: 14-15, 32; 22: 14-15, 33; 23: 14-15; 33-37: 42-43"},
    {17171, "30: 21-22, 41; 31: 21-22, 41; 32: 21-22, 41-42; 33: 42-43; 34-36: 43; 43: 32; 44: 33; 45: 34; 46: 35; 47: 36"},
    {17172, "15: 23-25; 16: 23-25; 42: 31-32; 43: 32-33; 44: 33-34; 45: 34-35"},
};
// The scene battles' closed cells by the own avatar's map, and by gate NPC the cells each
// gate closes while it stands.
const MapCellList kSceneClosedNpc[] = {
    {17001, "19: 43-69; 73: 43-45; 74: 43-45; 87: 51-58"},
    {17002, "16: 47-66; 96: 75-82"},
    {17003, "101: 68-75"},
    {17128, "27: 59-63; 28-36: 76-77; 37-41: 49-50, 76-77"},
    {17129, "70-74: 51, 73; 75: 73; 88: 54-58"},
    {17339, "98-250: 0-250"},
};
// Keyed by the gate NPC's id, not by a map. A cell here is closed only while that gate stands, and
// the same cell in the list above would stay closed after the gate has fallen.
const MapCellList kSceneGateClosedNpc[] = {
    {60329, "59: 47-49; 60: 47-49; 78: 45-47; 79: 45-47"},
    {60330, "59: 80-82; 60: 80-82; 78: 82-84; 79: 82-84"},
    {60331, "59: 47-49; 60: 47-49; 78: 47-49; 79: 47-49"},
    {60332, "59: 76-78; 60: 76-78; 78: 77-79; 79: 77-79"},
};
// Kept apart from the NPC list because the two differ: on 17001 the player is refused row 87
// alone, while NPCs are also refused cells in rows 19, 73 and 74.
const MapCellList kSceneClosedPlayer[] = {
    {17001, "87: 51-58"},
    {17128, "27: 59-63; 28-36: 76-77; 37-41: 49-50, 76-77"},
    {17129, "70-74: 51, 73; 75: 73; 88: 54-58"},
};
const MapCellList kSceneGateClosedPlayer[] = {
    {60329, "71: 56-58"},
    {60330, "71: 70-72"},
    {60331, "71: 56-58"},
    {60332, "71: 70-72"},
};
const MapPairList kMapSpecial[] = {
    {1, 1739000, "(45, 34), (45, 33), (44, 33), (44, 34), (29, 40), (30, 41), (31, 42), (32, 43)"},
    {1, 1739100, "(43, 32), (44, 33), (45, 34), (46, 35), (31, 21), (31, 22), (30, 21), (30, 22), (36, 43), (35, 43), (34, 43), (33, 43)"},
    {1, 1739200, "(21, 14), (22, 14), (21, 15), (22, 15), (43, 32), (44, 33), (45, 34), (46, 35)"},
    {1, 1739300, "(31, 21), (31, 22), (30, 21), (30, 22), (18, 27), (17, 27), (17, 26), (16, 26), (28, 39), (29, 40), (30, 41), (31, 42)"},
    {1, 1739400, "(11, 19), (10, 19), (11, 20), (10, 20), (22, 34), (23, 35), (24, 36), (25, 37)"},
    {1, 1739500, "(16, 23), (15, 23), (16, 24), (15, 24), (42, 31), (43, 32), (44, 33), (45, 34), (30, 41), (31, 42), (32, 43), (33, 44)"},
    {1, 1739600, "(35, 43), (34, 43), (35, 44), (34, 44), (38, 27), (39, 28), (40, 29), (41, 30), (15, 23), (15, 24), (14, 23), (14, 24)"},
    {2, 1739000, "(15, 16), (15, 17), (15, 18), (15, 19)"},
    {2, 1739200, "(30, 41), (31, 42), (32, 43), (33, 44)"},
    {2, 1739400, "(30, 19), (31, 20), (30, 20), (29, 19)"},
    {2, 1595100, "(90, 74), (90, 75), (90, 76), (90, 77), (90, 78), (90, 79), (90, 80), (90, 81)"},
};
// The cells the set-up closes (step cost 99), as (row, column) pairs.
constexpr const char* kClosedKind13 = "(20, 51), (20, 66), (26, 69), (27, 57), (30, 51), (30, 54), (33, 72), (33, 78), (36, 54), (36, 77), (39, 55), (40, 52), (41, 76), (43, 51), (43, 80), (48, 49), (48, 58), (51, 54), (51, 57), (51, 83), (53, 49), (58, 58), (58, 72), (59, 83), (62, 54), (67, 57), (68, 55), (71, 83), (73, 51), (73, 52), (75, 57), (75, 82), (75, 84), (77, 84), (83, 45), (85, 72), (88, 48), (88, 55), (90, 69)";
constexpr const char* kClosedKind20 = "(28, 55), (29, 60), (31, 55), (32, 70), (33, 51), (42, 65), (42, 66), (43, 54), (43, 56), (46, 54), (49, 54), (49, 80), (51, 80), (53, 53), (53, 80), (55, 80), (58, 52), (61, 63), (61, 64), (61, 65), (61, 66), (61, 67), (65, 49), (65, 50), (65, 51), (65, 76), (66, 72), (74, 74), (75, 62), (77, 55), (77, 68), (79, 60), (80, 54), (80, 74), (82, 53), (90, 73)";
constexpr const char* kClosedKind14 = "(23, 57), (24, 53), (27, 49), (27, 61), (30, 62), (30, 76), (38, 64), (39, 54), (40, 66), (46, 75), (48, 65), (51, 66), (53, 51), (53, 72), (60, 50), (63, 68), (67, 51), (78, 66), (81, 53), (81, 63), (83, 71), (84, 51), (88, 78)";

using CellSet = std::set<std::pair<int32_t, int32_t>>;

// "a" or "a-b" as a closed range.
std::pair<int32_t, int32_t> SpecialRange(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The copy into a std::string gives atoi the closing zero that a string_view lacks. Without a
    // dash `dash` is npos, the first substr takes the whole text and both ends become the same
    // number.
    const size_t dash = s.find('-');
    const int32_t a = std::atoi(std::string(s.substr(0, dash)).c_str());
    const int32_t b = dash == std::string_view::npos ? a : std::atoi(std::string(s.substr(dash + 1)).c_str());
    // Coordinates run from 0 to 250 and a range must rise, so "88-84" throws instead of quietly
    // yielding no cells.
    if (a > b || a < 0 || b > 250) throw GameError("bad special cell range");
    return {a, b};
}

// The parts are views into `s`, so the text must outlive them; the callers split string literals.
// A text without the separator comes back as one part, and a separator at the end adds an empty
// last part, which AddSpecialCells refuses after a ';' because it has no colon.
std::vector<std::string_view> SpecialSplit(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at = s.find(by); at != std::string_view::npos; at = s.find(by, from)) {
        parts.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(s.substr(from));
    return parts;
}

// Adds the product of each group's rows and columns. "82: 100, 103-106" gives row 82 with column
// 100 and then 103 to 106, five cells; "84-88: 100-106" gives 5 rows by 7 columns, 35 cells.
// Overlapping ranges do no harm, since the set keeps a cell once.
void AddSpecialCells(CellSet& set, std::string_view text) {
    for (std::string_view group : SpecialSplit(text, ';')) {
        const size_t colon = group.find(':');
        if (colon == std::string_view::npos) throw GameError("bad special cell group");
        const auto rows = SpecialRange(group.substr(0, colon));
        for (std::string_view part : SpecialSplit(group.substr(colon + 1), ',')) {
            const auto columns = SpecialRange(part);
            for (int32_t r = rows.first; r <= rows.second; ++r)
                for (int32_t c = columns.first; c <= columns.second; ++c) set.insert({r, c});
        }
    }
}

// One index per list (the template argument is the list itself), built on first use.
template <const auto& Lists>
const std::map<int32_t, CellSet>& SpecialIndex() {
    // A function-local static is set up once even when several threads arrive together. If the
    // parsing throws, it stays unset and the next call parses again.
    static const std::map<int32_t, CellSet> index = [] {
        std::map<int32_t, CellSet> m;
        for (const MapCellList& l : Lists) AddSpecialCells(m[l.map], l.cells);
        return m;
    }();
    return index;
}

// A map without an entry answers false, so callers may ask about any map without checking first
// whether it has a list.
bool SpecialListed(const std::map<int32_t, CellSet>& index, int32_t map, int32_t row, int32_t column) {
    const auto it = index.find(map);
    return it != index.end() && it->second.count({row, column}) != 0;
}

// "(row, column), ..." as pairs.
std::vector<std::pair<int32_t, int32_t>> SpecialPairs(std::string_view s) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (size_t open = s.find('('); open != std::string_view::npos; open = s.find('(', open + 1)) {
        const size_t close = s.find(')', open);
        // Takes the text between the brackets: "(45, 34)" becomes "45" and " 34", and SpecialRange
        // trims the blank. Whatever stands between two pairs is skipped.
        const auto parts = SpecialSplit(s.substr(open + 1, close - open - 1), ',');
        if (parts.size() != 2) throw GameError("bad special cell pair");
        // SpecialRange is used here for its trimming and its 0 to 250 check; just the start of
        // each range is kept, so a pair names a single cell.
        pairs.push_back({SpecialRange(parts[0]).first, SpecialRange(parts[1]).first});
    }
    return pairs;
}

// The pair lists by (list kind, map), each pair as written.
const std::map<std::pair<int32_t, int32_t>, CellSet>& SpecialPairIndex() {
    static const std::map<std::pair<int32_t, int32_t>, CellSet> index = [] {
        std::map<std::pair<int32_t, int32_t>, CellSet> m;
        for (const MapPairList& l : kMapSpecial) {
            CellSet& set = m[{l.kind, l.map}];
            for (const auto& pair : SpecialPairs(l.pairs)) set.insert(pair);
        }
        return m;
    }();
    return index;
}

}  // namespace

// Each of these tests has an index of its own, so the first call pays for parsing that one list
// and leaves the others unread.
bool IsSiegeClosedCell(int32_t map, int32_t row, int32_t column) { return SpecialListed(SpecialIndex<kSiegeClosed>(), map, row, column); }
bool IsNpcClosedCellA(int32_t map, int32_t row, int32_t column) { return SpecialListed(SpecialIndex<kNpcClosedA>(), map, row, column); }
bool IsNpcClosedCellB(int32_t map, int32_t row, int32_t column) { return SpecialListed(SpecialIndex<kNpcClosedB>(), map, row, column); }
bool IsEscapeCell(int32_t map, int32_t row, int32_t column) { return SpecialListed(SpecialIndex<kEscape>(), map, row, column); }
bool IsTeleportCell(int32_t map, int32_t row, int32_t column) { return SpecialListed(SpecialIndex<kTeleport>(), map, row, column); }
bool IsTeleportCellB(int32_t map, int32_t row, int32_t column) { return SpecialListed(SpecialIndex<kTeleportB>(), map, row, column); }
bool IsNoActionCell(int32_t map, int32_t row, int32_t column) { return SpecialListed(SpecialIndex<kNoAction>(), map, row, column); }
bool IsSceneTeleportCell(int32_t map, int32_t row, int32_t column) {
    return SpecialListed(SpecialIndex<kSceneTeleport>(), map, row, column);
}

namespace {

// The two gates of a scene map (none: 0, 0).
std::pair<int32_t, int32_t> SceneGatesOf(int32_t sceneMap) {
    // The order of the two gates matters to IsSceneClosedForPlayer: the second is the one that
    // parts the field while it stands.
    if (sceneMap == 17002) return {60329, 60330};
    if (sceneMap == 17003) return {60331, 60332};
    return {0, 0};
}

// Gate NPC `gate` (60329-60332) stands: its controller entry (2-5) names a living side-2
// fighter of that id. An entry that names no slot is no gate.
bool SceneGateStands(TJq_Fight& f, const TJq& jq, int32_t gate) {
    // Gate 60329 reads entry 2 and gate 60332 entry 5. The gate must be a real one: 0 would give a
    // negative entry, which turns into a huge index that `.at` refuses.
    const int32_t entry = jq.GateFighters.at(static_cast<size_t>(gate - 60329 + 2));
    if (entry < 0 || entry >= TJq_Fight::kSideSlots) return false;
    const Human& h = f.S2(entry);
    // The id is compared as well as the life, because the slot an entry names could hold some
    // other fighter.
    return h.Life > 0 && h.CharId == gate;
}

}  // namespace

bool IsSceneClosedForNpc(TJq_Fight& f, const TJq& jq, int32_t sceneMap, int32_t row, int32_t column) {
    if (SpecialListed(SpecialIndex<kSceneClosedNpc>(), sceneMap, row, column)) return true;
    const auto [first, second] = SceneGatesOf(sceneMap);
    // The list is asked before the fighter, so a gate's state is looked up only for cells that
    // gate can close. Either gate is enough to close a cell.
    for (int32_t gate : {first, second})
        if (gate != 0 && SpecialListed(SpecialIndex<kSceneGateClosedNpc>(), gate, row, column) &&
            SceneGateStands(f, jq, gate))
            return true;
    return false;
}

bool IsSceneClosedForPlayer(TJq_Fight& f, const TJq& jq, int32_t sceneMap, int32_t row, int32_t column) {
    if (SpecialListed(SpecialIndex<kSceneClosedPlayer>(), sceneMap, row, column)) return true;
    const auto [first, second] = SceneGatesOf(sceneMap);
    // Maps without gates must leave here, because the test of the second gate below runs before
    // any list lookup and cannot take gate 0.
    if (first == 0) return false;
    if (SpecialListed(SpecialIndex<kSceneGateClosedPlayer>(), first, row, column) && SceneGateStands(f, jq, first))
        return true;
    if (!SceneGateStands(f, jq, second)) return false;
    if (SpecialListed(SpecialIndex<kSceneGateClosedPlayer>(), second, row, column)) return true;
    // The inner gate parts the field: the side the local fighter is not on is closed.
    if (column < 57 || column > 77) return false;
    // With the local fighter on row 65, the cell at row 80, column 60 is closed and one at row 40
    // stays open; from row 75 it is the other way round. Row 71 belongs to neither side: this test
    // does not close it, and a local fighter standing on it has both sides open.
    const int32_t localRow = f.S1(0).CellY;
    return (localRow <= 70 && row >= 72) || (localRow >= 72 && row <= 70);
}

bool IsMapSpecialCell(int32_t map, int32_t row, int32_t column, uint8_t fightKind, int32_t listKind) {
    // The pair lists answer for these two fight kinds only, even when the map has an entry.
    if (fightKind != 28 && fightKind != 29) return false;
    const auto& index = SpecialPairIndex();
    const auto it = index.find({listKind, map});
    return it != index.end() && it->second.count({row, column}) != 0;
}

void CloseSpecialMapCells(TJq_Fight& f) {
    const char* list = nullptr;
    // Kind 20 closes its cells on whatever map it is fought, while kinds 13 and 14 also need the
    // right map. In other battles `list` stays null and the ground is left as it was.
    if (f.FightKind == 13 && f.WarMapId >= 9601 && f.WarMapId <= 9605) list = kClosedKind13;
    else if (f.FightKind == 20) list = kClosedKind20;
    else if (f.FightKind == 14 && f.WarMapId == 1713400) list = kClosedKind14;
    if (!list) return;
    // The text is parsed anew on each call, with no index kept. Pairs are (row, column) but Flags
    // takes (column, row). BuildWarStructures writes StepCost too, so on a cell both of them
    // touch, the one that runs later decides.
    for (const auto& [row, column] : SpecialPairs(list))
        if (row <= f.GridSize && column <= f.GridSize) f.Flags(column, row).StepCost = 99;
}

}  // namespace qc
