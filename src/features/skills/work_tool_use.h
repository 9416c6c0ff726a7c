// The use of life-skill work items that the server hears of only at the target click:
// plain work tools, seeds, gathering and fishing tools arm the work cursor; targeting
// tools arm the item's target cursor; the advanced tools with a cursor of their own arm
// it; two tools open their windows. Runs before the id switches of item use.
#pragma once

#include <cstdint>

namespace qc {

class KindUseWorld;

// The bag entry being used.
struct WorkToolEntry {
    int bag = 3;
    int index = 0;
    uint16_t id = 0;
    int16_t variant = 0;
    uint8_t itemByte = 0;
};

// Whether the item is one of the work items handled here.
bool IsWorkToolItem(uint16_t id);
// Uses a work item; true when it claimed the item (the use ends: it was refused, ended
// silently or armed its cursor). False for items it does not handle.
bool UseWorkToolItem(KindUseWorld& world, const WorkToolEntry& e);

}  // namespace qc
