/*
 * Decides whether an NPC appears, and for some where it stands or which name or sprite it has,
 * from its id or number, the map, the clock and the event switches. CurrentNpcSwitches collects
 * the switches into one snapshot that the rules read. NpcShownByRules works out visibility from
 * scratch, while the hour and quarter rules adjust it as the clock moves on. ApplyNpcLoadRules has
 * to run before NpcShownByRules, because it assigns the place slot tested there. Several NPCs have
 * rows in more than one table, so a change to their opening times has to be made in each.
 */
#include "world/npc_rules.h"

#include <algorithm>
#include <initializer_list>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

bool Between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool OneOf(int32_t v, std::initializer_list<int32_t> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
// An hour outside 0 to 11 gives an empty mask, which matches no row's hours, so a row limited to
// hours then counts as closed.
uint16_t HourBit(int32_t h) { return static_cast<uint16_t>(h >= 0 && h < 12 ? 1u << h : 0u); }
// Builds the mask that HourBit is tested against: {0, 1, 10, 11} becomes 1 + 2 + 1024 + 2048 =
// 3075. Entries aren't checked here, so a row must keep to 0 to 11.
constexpr uint16_t Hours(std::initializer_list<int32_t> hours) {
    uint16_t m = 0;
    for (int32_t h : hours) m = static_cast<uint16_t>(m | (1u << h));
    return m;
}

// Which NPCs a row is about: an id range, or an event-number range, on a map (0: any).
struct NpcKey {
    int32_t map = 0;
    bool byNumber = false;
    int32_t lo = 0, hi = 0;
    bool Matches(const Tqo_NPC& npc, int32_t mapId) const {
        if (map != 0 && map != mapId) return false;
        return Between(byNumber ? npc.Number : npc.NpcId, lo, hi);
    }
};
// A negative hi means a single id. Rows that need a map but no range pass -1 to reach the third
// parameter, as in Id(38536, -1, 3313).
NpcKey Id(int32_t lo, int32_t hi = -1, int32_t map = 0) { return {map, false, lo, hi < 0 ? lo : hi}; }
NpcKey Num(int32_t map, int32_t lo, int32_t hi = -1) { return {map, true, lo, hi < 0 ? lo : hi}; }

// The visibility table: the first row that matches decides, and the NPC is hidden when
// its condition fails.
enum class When : uint8_t { Hours, HourQuarters, Window, NotHourZero };
struct ShownRow {
    NpcKey key;
    When when;
    uint16_t hours = 0;
    // Read for HourQuarters rows alone; the other conditions ignore both bounds.
    int32_t quarterLo = 0, quarterHi = 7;
};
// Window rows carry no hours, since their bounds come from the NPC's own ShowFrom[3] and
// ShowTo[3].
const ShownRow kShownRows[] = {
    {Id(38536, -1, 3313), When::HourQuarters, Hours({0}), 1, 3},
    {Id(22085, -1, 9113), When::HourQuarters, Hours({0}), 0, 0},
    {Id(23005, -1, 3324), When::HourQuarters, Hours({8}), 3, 3},
    {Num(2822, 5, 6), When::Hours, Hours({10, 11})},
    {Num(5000, 141, 144), When::Hours, Hours({0})},
    {Num(5000, 145), When::Hours, Hours({0, 1, 10, 11})},
    {Num(6000, 144), When::Hours, Hours({0, 1, 10, 11})},
    {Num(3000, 115), When::Hours, Hours({0, 1, 10, 11})},
    {Id(26049, -1, 15), When::Hours, Hours({8})},
    {Num(2402, 16, 17), When::Window},
    {Num(2402, 21), When::Window},
    {Num(4000, 124), When::Window},
    {Id(13009), When::Window},
    {Id(15013), When::Window},
    {Id(22026), When::Window},
    {Id(30024), When::Window},
    {Id(39001, 39008), When::NotHourZero},
    {Id(39010, 39019), When::NotHourZero},
    {Id(39029, 39030), When::NotHourZero},
};

// The double-hour change table.
enum class OnHour : uint8_t { ShowAtHours, WindowEdges, MidnightPause };
struct HourRow {
    NpcKey key;
    OnHour action;
    uint16_t hours = 0;
};
const HourRow kHourRows[] = {
    {Num(2822, 5, 6), OnHour::ShowAtHours, Hours({10, 11})},
    {Num(5000, 141, 144), OnHour::ShowAtHours, Hours({0})},
    {Num(5000, 145), OnHour::ShowAtHours, Hours({0, 1, 10, 11})},
    {Num(6000, 144), OnHour::ShowAtHours, Hours({0, 1, 10, 11})},
    {Num(3000, 115), OnHour::ShowAtHours, Hours({0, 1, 10, 11})},
    {Id(26049, -1, 15), OnHour::ShowAtHours, Hours({8})},
    {Num(4000, 124), OnHour::WindowEdges},
    {Num(2402, 16, 17), OnHour::WindowEdges},
    {Num(2402, 21), OnHour::WindowEdges},
    {Id(13009), OnHour::WindowEdges},
    {Id(15013), OnHour::WindowEdges},
    {Id(22026), OnHour::WindowEdges},
    {Id(30024), OnHour::WindowEdges},
    {Id(39001, 39008), OnHour::MidnightPause},
    {Id(39010, 39019), OnHour::MidnightPause},
    {Id(39029, 39030), OnHour::MidnightPause},
    {Id(56483), OnHour::ShowAtHours, Hours({0})},
};

// The quarter table (maps 3313, 3324, 3501, 9113).
struct QuarterRow {
    NpcKey key;
    int32_t hour, quarterLo, quarterHi;
};
// These hours and quarters repeat the HourQuarters rows of the visibility table, so that a fresh
// evaluation and a quarter change agree. A new map here must also be added to NpcHasQuarterRules.
const QuarterRow kQuarterRows[] = {
    {Id(38536, -1, 3313), 0, 1, 3},
    {Id(23005, -1, 3324), 8, 3, 3},
    {Id(22085, -1, 9113), 0, 0, 0},
    {Id(58021, -1, 3501), 0, 0, 0},
};

// Event-map places of NPC 60375 (first row of the own map wins).
struct MapPlace {
    int32_t map, x, y;
};
// Row order matters beyond the search by map: TravellerPlace uses it as numbering, so number 6 is
// map 3307 at (1322, 682). Its range check expects exactly 24 rows.
const MapPlace kEventMapPlaces[] = {
    {3301, 702, 808},   {3302, 171, 399},   {3303, 2234, 1250}, {3304, 1536, 594}, {3305, 1074, 410},
    {3307, 1322, 682},  {1301, 1446, 450},  {1302, 2200, 604},  {1303, 2189, 731}, {1304, 1033, 795},
    {1305, 2159, 639},  {1306, 268, 294},   {8101, 1396, 612},  {8102, 948, 930},  {8103, 1507, 889},
    {8104, 1003, 513},  {8105, 719, 673},   {8106, 1293, 103},  {2801, 3455, 2003}, {2802, 1686, 610},
    {2803, 834, 418},   {10702, 1536, 818}, {10703, 729, 455},  {10704, 1495, 765},
};

// The 24 places of map 2885 (place number = row + 1).
const std::array<std::array<int32_t, 2>, 24> kPlaces2885{{
    {200, 1740}, {300, 1700}, {40, 1640},  {140, 1580}, {860, 1420}, {960, 1380}, {720, 1320}, {840, 1260},
    {1600, 1160}, {1640, 1280}, {1860, 1420}, {2080, 1380}, {480, 940}, {700, 860}, {480, 780}, {260, 860},
    {620, 260},  {380, 200},  {620, 120},  {800, 200},  {2020, 340}, {1980, 320}, {1940, 300}, {1900, 280},
}};

// A placed-NPC record of the player directory: the server-event handler writes nineteen of
// them (uint16 NPC id, int32 map, x, y) into the event flags from entry 7. A record that
// would pass the flags' end is taken as absent.
struct PlacedRecord {
    bool present = false;
    int32_t npcId = 0, map = 0, x = 0, y = 0;
};
PlacedRecord PlacedNpcRecord(int32_t k) {
    PlacedRecord r;
    if (!PlayerManager() || k < 0 || k > 18) return r;
    const auto& f = PlayerManager()->EventFlags;
    // Each record takes 14 bytes: 2 for the id and 4 each for map, x and y. Record 0 starts at
    // entry 7, record 1 at 21, and record 18 covers 259 to 272.
    const std::size_t at = 7 + 14 * static_cast<std::size_t>(k);
    if (at + 14 > f.size()) return r;
    // Puts the lowest byte first whatever the host's byte order. Widening to unsigned before the
    // shift keeps a high byte of 128 or more from being shifted into a signed int's sign bit.
    auto le32 = [&](std::size_t o) {
        return static_cast<int32_t>(static_cast<uint32_t>(f[o]) | (static_cast<uint32_t>(f[o + 1]) << 8) |
                                    (static_cast<uint32_t>(f[o + 2]) << 16) | (static_cast<uint32_t>(f[o + 3]) << 24));
    };
    r.present = true;
    r.npcId = f[at] | (f[at + 1] << 8);
    r.map = le32(at + 2);
    r.x = le32(at + 6);
    r.y = le32(at + 10);
    return r;
}

// Id and map must both agree with the record, otherwise the NPC is left exactly as it was. On
// success the home point moves along with the position, and true means the NPC is to be shown.
bool TakePlacedRecord(Tqo_NPC& npc, const PlacedRecord& r, int32_t mapId) {
    if (!r.present || r.npcId != npc.NpcId || r.map != mapId) return false;
    npc.X = npc.HomeX = r.x;
    npc.Y = npc.HomeY = r.y;
    npc.Shown = 1;
    return true;
}

}  // namespace

bool ControlBarHidesNpcs(const NpcRuleSwitches& s, int32_t map) {
    if (s.displayMode != 2) return false;
    int32_t region = 0;
    if (Between(map, 3300, 3305) || map == 3307 || Between(map, 3309, 3317) || map == 3320 || map == 3321) region = 1;
    else if (Between(map, 1300, 1306) || Between(map, 1309, 1317)) region = 2;
    else if (Between(map, 2800, 2805) || Between(map, 2822, 2829)) region = 3;
    else if (Between(map, 8100, 8107) || Between(map, 8115, 8117) || Between(map, 8120, 8124)) region = 4;
    // Region 0 stands for a map in none of the lists; testing for it keeps a switch value of 0
    // from matching such maps.
    return region != 0 && s.region == region;
}

namespace {

// Tqo_NPC.ApplySpecialShown: true when the rule hides the NPC.
bool SpecialHides(Tqo_NPC& npc, const NpcRuleClock& c, const NpcRuleSwitches& s) {
    // Besides answering, several branches write Shown or move the NPC. The caller sets Shown to 1
    // beforehand and clears it when the answer is true, so a branch returning false leaves its own
    // value in force.
    const int32_t id = npc.NpcId, map = c.mapId;
    if (id == 38708) return map == 2807;
    if (id == 38414) {
        npc.Shown = s.panelSwitch[6];
        return s.panelSwitch[6] == 0;
    }
    if (Between(id, 55001, 55004)) return true;
    if (Between(id, 56660, 56665))
        return npc.PlaceSlot < 1 || npc.PlaceSlot > 24 || s.placeCounter[npc.PlaceSlot] <= 0;
    if (Between(id, 59000, 59004) || Between(id, 59011, 59024)) {
        if (!OneOf(map, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9151, 9350, 9351, 9352})) return true;
        // Two id ranges share one run of records: 59000 to 59004 use records 0 to 4, and 59011 to
        // 59024 use 5 to 18. The ids in between are handled by the next branch.
        return !TakePlacedRecord(npc, PlacedNpcRecord(id <= 59004 ? id - 59000 : id - 59006), map);
    }
    if (Between(id, 59005, 59010)) {
        // Ids 59005 to 59010 map to single flag bytes 1 to 6, which lie directly before the placed
        // records starting at entry 7.
        const std::size_t entry = static_cast<std::size_t>(id - 59004);
        return !PlayerManager() || PlayerManager()->EventFlags[entry] == 0;
    }
    if (id == 60007) {
        // While no event runs, this NPC is hidden only if its map and home point both match one of
        // the four entries below; at any other home it stays visible.
        if (s.eventRunning) return false;
        const struct {
            int32_t map, x, y;
        } homes[] = {{1300, 320, 400}, {2800, 540, 1420}, {3300, 1000, 480}, {8100, 920, 400}};
        for (const auto& h : homes)
            if (map == h.map && npc.HomeX == h.x && npc.HomeY == h.y) return true;
        return false;
    }
    if (Between(id, 60028, 60063)) return true;
    if (id == 60234 || id == 60235) {
        if (!PlayerManager()) return true;
        const auto& slot = PlayerManager()->EventSlots[static_cast<std::size_t>(id - 60234)];
        // The slot's four values stand in for a record's id, map, x and y, so the same id and map
        // test applies as for the flag records.
        return !TakePlacedRecord(npc, {true, slot.a, slot.b, slot.c, slot.d}, map);
    }
    if (id == 60375) {
        // The test for map 0 matters when no event map is set: 0 would otherwise equal 0 and let
        // the NPC through.
        if (map != s.eventMap || map == 0) return true;
        for (const auto& p : kEventMapPlaces)
            if (p.map == map) {
                // An event map that has no row in the list leaves the NPC at its present position,
                // still shown.
                npc.X = npc.HomeX = p.x;
                npc.Y = npc.HomeY = p.y;
                break;
            }
        npc.Shown = 1;
        return false;
    }
    if (id == 60862) {
        if (map == 3300 && s.region == 1) {
            npc.Shown = 1;
            return false;
        }
        return !s.eventRunning;
    }
    const int32_t switches[] = {60913, 60916, 60935, 60967, 60983};
    for (int32_t i = 0; i < 5; ++i)
        if (id == switches[i]) {
            // The position in the list plus one is the switch number, so 60913 reads switch 1 and
            // 60983 reads switch 5. Switch 6 belongs to 38414 above.
            npc.Shown = s.panelSwitch[static_cast<std::size_t>(i + 1)];
            return npc.Shown == 0;
        }
    return false;
}

}  // namespace

// Both ends are inclusive and the window may pass midnight: from 10 to 1 covers hours 10, 11, 0
// and 1. Equal ends mean open at every hour.
bool InNpcWindow(int32_t from, int32_t to, int32_t hour) {
    if (from == to) return true;
    if (to > from) return from <= hour && hour <= to;
    return hour >= from || hour <= to;
}

// Starts from shown and lets the rules take that away, with the result both stored in Shown and
// returned. The order counts: the two early returns below replace what the preceding checks
// decided and skip the table, whereas a table row can hide an NPC but never bring back one already
// hidden.
bool NpcShownByRules(Tqo_NPC& npc, const NpcRuleClock& c, const NpcRuleSwitches& s, bool hideGmNpcs) {
    npc.Shown = 1;
    // Integer division picks out the ids 41000 to 41999.
    if (hideGmNpcs && npc.NpcId / 1000 == 41) npc.Shown = 0;
    if (SpecialHides(npc, c, s)) npc.Shown = 0;
    const int32_t id = npc.NpcId, map = c.mapId;
    if (OneOf(map, {3000, 5000, 6000, 8000}) && id == 56483) return (npc.Shown = (c.hour == 0 || c.hour == 1)) != 0;
    if (map == 8000 && (id == 39003 || id == 39007)) npc.Shown = 0;
    if (OneOf(map, {1304, 3301, 8101, 10702}) && id == 39035) npc.Shown = 0;
    if (map == 2801 && id == 39003) npc.Shown = 0;
    if (map == 2806 && Between(id, 41269, 41275)) {
        static constexpr int32_t kNumbers[] = {6, 9, 7, 10, 11, 12, 8};
        const int32_t k = id - 41269;
        // Each id is tied to one event number and one stage: 41270 gives k = 1 and appears only
        // with Number 9 while the stage is 2.
        npc.Shown = (npc.Number == kNumbers[k] && s.stage == k + 1) ? 1 : 0;
        return npc.Shown != 0;
    }
    for (const ShownRow& row : kShownRows) {
        if (!row.key.Matches(npc, map)) continue;
        bool ok = true;
        switch (row.when) {
            case When::Hours: ok = (row.hours & HourBit(c.hour)) != 0; break;
            case When::HourQuarters:
                ok = (row.hours & HourBit(c.hour)) != 0 && Between(c.quarter, row.quarterLo, row.quarterHi);
                break;
            case When::Window: ok = InNpcWindow(npc.ShowFrom[3], npc.ShowTo[3], c.hour); break;
            case When::NotHourZero: ok = c.hour != 0; break;
        }
        if (!ok) npc.Shown = 0;
        break;
    }
    return npc.Shown != 0;
}

// Takes the hour to apply from h; the clock supplies only the map. NPCs without a row are left
// alone, and the first matching row ends the search.
void ApplyNpcHourRule(Tqo_NPC& npc, const NpcRuleClock& c, int32_t h) {
    for (const HourRow& row : kHourRows) {
        if (!row.key.Matches(npc, c.mapId)) continue;
        switch (row.action) {
            case OnHour::ShowAtHours:
                if (row.hours & HourBit(h)) npc.ShowWithClocks();
                else npc.HideWithReset();
                break;
            case OnHour::WindowEdges: {
                // Acts only at the window's edges, so at other hours the NPC keeps its current
                // state. The closing hour itself still counts as open: a window from 9 to 11 shows
                // at 9 and hides at 0, one from 10 to 1 hides at 2.
                const int32_t f = npc.ShowFrom[3], t = npc.ShowTo[3];
                if (h == f) npc.ShowWithClocks();
                else if (h == (t >= 11 ? 0 : t + 1)) npc.HideWithReset();
                break;
            }
            case OnHour::MidnightPause:
                if (h == 0) {
                    npc.SetShown(false);
                    npc.ResetWalk();
                } else if (h == 1) {
                    // Both clocks restart at the same tick before the NPC reappears, so time
                    // measured from them doesn't include the hidden hour.
                    npc.FrameClock = npc.RestStart = TickNow();
                    npc.SetShown(true);
                }
                break;
        }
        return;
    }
}

bool NpcHasQuarterRules(int32_t mapId) { return OneOf(mapId, {3313, 3324, 3501, 9113}); }

void ApplyNpcQuarterRule(Tqo_NPC& npc, const NpcRuleClock& c) {
    for (const QuarterRow& row : kQuarterRows) {
        if (!row.key.Matches(npc, c.mapId)) continue;
        // Tests the present hour and quarter, not a change, so repeated calls reach the same
        // visibility. On map 3313, NPC 38536 is hidden at hour 0, quarter 0, and shown in quarters
        // 1 to 3.
        if (c.hour == row.hour && Between(c.quarter, row.quarterLo, row.quarterHi)) npc.ShowWithClocks();
        else npc.HideWithReset();
        return;
    }
}

void ApplyNpcLoadRules(Tqo_NPC& npc, const NpcRuleClock& c) {
    const int32_t id = npc.NpcId, map = c.mapId;
    if (map == 8206 && id == 39003) npc.SetName("对对碰特使");
    if (map == 8206 && id == 39007) npc.SetName("兑换商人");
    if (map == 2885 && Between(id, 56660, 56665)) {
        // The match needs the exact coordinates, so the NPC's position must already be loaded. One
        // standing at (200, 1740) gets slot 1. Without a match PlaceSlot isn't written, and a slot
        // outside 1 to 24 makes SpecialHides hide these ids.
        for (std::size_t i = 0; i < kPlaces2885.size(); ++i)
            if (npc.X == kPlaces2885[i][0] && npc.Y == kPlaces2885[i][1]) {
                npc.PlaceSlot = static_cast<uint8_t>(i + 1);
                break;
            }
    }
}

void ApplyNpcSlotRules(Tqo_NPC& npc, Tqo_NPCManager& table, const NpcRuleClock& c, const NpcRuleSwitches& s) {
    if (!Between(c.mapId, 17216, 17235)) return;
    // Three kinds own a pair of slots. The first 60777 to arrive takes slot 1, and a later one
    // finds it filled and takes slot 2. The outcome depends on the order of calls and on what
    // EventSlots already holds, so each NPC should pass through once per filling of the table.
    auto firstOrSecond = [&](std::size_t first) { return table.EventSlots[first] == 0 ? first : first + 1; };
    std::size_t slot = 0;
    switch (npc.NpcId) {
        case 60778: slot = 3; break;
        case 60779: slot = 4; break;
        case 60777: slot = firstOrSecond(1); break;
        case 60780: slot = firstOrSecond(5); break;
        case 60781: slot = firstOrSecond(7); break;
        default: return;
    }
    table.EventSlots[slot] = npc.NpcId;
    // A switch that is off hides the NPC, but one that is on changes nothing, so an NPC hidden by
    // another rule stays hidden.
    if (!s.slotSwitch[slot]) npc.SetShown(false);
}

void ApplyNpcEventMapSprite(Tqo_NPC& npc, const NpcRuleClock& c, const NpcRuleSwitches& s) {
    const bool eventMaps = s.kind == 4 && (Between(c.mapId, 3301, 3305) || c.mapId == 3307);
    // NPCs whose alternate sprite already lies in 41000 to 41999 keep it; the others get a newly
    // drawn one on each call.
    if (!eventMaps || Between(npc.NpcId, 55001, 55004) || npc.AltSprite / 1000 == 41) return;
    npc.AltSprite = static_cast<uint16_t>(10664 + Random().Next(4));
}

// Only answers whether to draw; Shown isn't touched, so the caller has to respect both.
bool NpcDrawnByPlaceRules(const Tqo_NPC& npc, const NpcRuleClock& c) {
    if (npc.NpcId == 17019 && c.mapId == 2801) return c.hour == 6;
    return true;
}

void ApplyNpcMapTimerRule(Tqo_NPC& npc, const NpcRuleClock& c, uint32_t tick) {
    if (npc.NpcId != 60457 || c.mapId != 2496) return;
    ControlBarService& bar = Context().ControlBar();
    const uint32_t start = bar.MapTimerStart();
    // One cycle hides the NPC for the first 60000 ticks after the start and shows it from then on.
    // Once more than 63000 have passed, the start is set to the current tick and the next call
    // inside the new span hides it again. Testing Shown first logs the note once per disappearance
    // instead of on every call.
    if (tick < start + 60000u) {
        if (npc.Shown) {
            npc.SetShown(false);
            Context().MessageLog().AddNote("隐匿...", 0);
        }
    } else {
        npc.SetShown(true);
    }
    if (tick > start + 63000u) bar.SetMapTimerStart(tick);
}

bool NpcPlacementSkipped(int32_t npcId, const NpcRuleClock& c) {
    // At hour 0 on map 3501, 58021 is placed, and the quarter table then narrows its showing to
    // quarter 0. 60441 is skipped on map 8206 at every hour.
    return (npcId == 58021 && c.mapId == 3501 && c.hour != 0) || (npcId == 60441 && c.mapId == 8206);
}

NpcEventPlace SeaHeadquartersSpot(int32_t number) {
    // Numbers are one-based and match PlaceSlot, so number 1 is (200, 1740). The check stands
    // before the subtraction because 0 would turn into a huge unsigned index.
    CheckRange(number, 1, 24);
    const auto& p = kPlaces2885[static_cast<std::size_t>(number - 1)];
    return {2885, p[0], p[1]};
}

NpcEventPlace TravellerPlace(int32_t number) {
    CheckRange(number, 1, 24);
    const MapPlace& p = kEventMapPlaces[number - 1];
    return {p.map, p.x, p.y};
}

NpcRuleSwitches CurrentNpcSwitches() {
    NpcRuleSwitches s;
    const ControlBarService::NpcEventValues v = Context().ControlBar().NpcEvent();
    s.eventRunning = v.running;
    s.region = v.region;
    s.kind = v.kind;
    s.displayMode = v.displayMode;
    s.stage = v.stage;
    s.eventMap = v.eventMap;
    s.slotSwitch = v.slotSwitch;
    s.placeCounter = v.placeCounter;
    WindowsService& windows = Context().Windows();
    // Panel switches are numbered from 1, so entry 0 isn't written here and keeps its initial
    // value.
    for (int32_t i = 1; i <= 6; ++i) s.panelSwitch[static_cast<std::size_t>(i)] = windows.CommandPanelNpcSwitch(i) ? 1 : 0;
    return s;
}

}  // namespace qc
