// The stage controller's answer to the own avatar's gear changing: item 27173 halves the
// own side's move range while it is worn, and a few weapon ranges rebuild the battle's
// command buttons.
#pragma once

#include <cstdint>

namespace qc {

struct SlowItemState {
    // Set while item 27173 is worn.
    uint8_t Worn = 0;
    // The own side's move range from before the halving (0: none remembered).
    uint8_t RememberedRange = 0;
};

SlowItemState& SlowItem();

// Mode 0: the item was put on; mode 1: taken off.
void OnEquipmentChanged(uint16_t itemId, uint8_t mode);

// Installs OnEquipmentChanged as the own avatar's equipment hook, and the escort-robber
// mark of the running battle.
void InstallEquipmentChanges();

}  // namespace qc
