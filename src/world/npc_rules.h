// The NPCs with rules of their own: shown only at some double-hours of the game calendar,
// only while a timed event or a switch is on, or placed from server data. The rules are
// rows of data (a map, an NPC id or event number, a time condition); this unit reads them
// for the NPC table.
#pragma once

#include <array>
#include <cstdint>

#include "world/npcs.h"

namespace qc {

// What the rules read of the control bar and the command panel; everything is off while
// their owners do not report it.
struct NpcRuleSwitches {
    bool eventRunning = false;
    int32_t region = 0;
    int32_t kind = 0;
    int32_t displayMode = 0;
    int32_t stage = 0;
    int32_t eventMap = 0;
    std::array<uint8_t, 7> panelSwitch{};      // 1..6
    std::array<uint8_t, 9> slotSwitch{};       // the event switches of slots 1..8
    std::array<int32_t, 25> placeCounter{};    // counters of place slots 1..24
};

// Whether double-hour `hour` lies in the window from `from` to `to` (wrapping past 11;
// equal ends: every hour).
bool InNpcWindow(int32_t from, int32_t to, int32_t hour);

// The visibility of `npc` by the rules (Tqo_NPC.RefreshShown).
bool NpcShownByRules(Tqo_NPC& npc, const NpcRuleClock& clock, const NpcRuleSwitches& switches, bool hideGmNpcs);
// The double-hour change (first matching row decides).
void ApplyNpcHourRule(Tqo_NPC& npc, const NpcRuleClock& clock, int32_t hour);
// The quarter change, on the maps that have quarter rules.
void ApplyNpcQuarterRule(Tqo_NPC& npc, const NpcRuleClock& clock);
bool NpcHasQuarterRules(int32_t mapId);
// The rules applied to a newly loaded NPC before its visibility: names and place slots.
void ApplyNpcLoadRules(Tqo_NPC& npc, const NpcRuleClock& clock);
// After its speech lines: the event slots of the maps 17216-17235.
void ApplyNpcSlotRules(Tqo_NPC& npc, Tqo_NPCManager& table, const NpcRuleClock& clock,
                       const NpcRuleSwitches& switches);
// The event maps' sprite (every NPC but 55001-55004 whose sprite is no statue).
void ApplyNpcEventMapSprite(Tqo_NPC& npc, const NpcRuleClock& clock, const NpcRuleSwitches& switches);
// The place rules of the draw list: false when the NPC is not drawn now.
bool NpcDrawnByPlaceRules(const Tqo_NPC& npc, const NpcRuleClock& clock);
// The keeper of map 2496 (NPC 60457) stays hidden for a minute from the control bar's map
// timer, with a note as it goes, and shows for three seconds before the timer starts again.
void ApplyNpcMapTimerRule(Tqo_NPC& npc, const NpcRuleClock& clock, uint32_t tick);
// The placements that are never created.
bool NpcPlacementSkipped(int32_t npcId, const NpcRuleClock& clock);

// The control bar's display mode 2 inside its region hides every NPC's sprite and name.
bool ControlBarHidesNpcs(const NpcRuleSwitches& switches, int32_t mapId);

// The event places the server's messages name by number (1..24; CheckRange otherwise):
// the spots of the sea headquarters (map 2885) and the places of the travelling NPC 60375.
struct NpcEventPlace {
    int32_t map = 0, x = 0, y = 0;
};
NpcEventPlace SeaHeadquartersSpot(int32_t number);
NpcEventPlace TravellerPlace(int32_t number);

// The switches as the control bar and command panel report them now.
NpcRuleSwitches CurrentNpcSwitches();

}  // namespace qc
