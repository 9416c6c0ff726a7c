// What the stage controller does when the own avatar puts on (mode 0) or takes off (mode 1)
// an item: the battle installs it (item 27173 slows the own side, a few weapon ranges
// rebuild the command buttons). Unset, nothing happens.
#pragma once

#include <cstdint>
#include <functional>

namespace qc {

using EquipmentHook = std::function<void(uint16_t itemId, uint8_t mode)>;

EquipmentHook& OwnEquipmentHook();

}  // namespace qc
