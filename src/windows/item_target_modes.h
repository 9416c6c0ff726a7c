// The items that end their use by arming a target mode, by asking a text that a target
// mode or a request follows, or by setting off fireworks: the arming half. What the click
// or the answer does is in command_target_picks.
#pragma once

#include <cstdint>

namespace qc {

struct IdFamilyUse;

// Whether the id belongs to the target-mode and celebration items.
bool IsTargetModeItem(uint16_t id);
// Uses one of them; true when the use ended here (false: the kind path goes on).
// `shortcutSlot` is the shortcut slot the use came from, 255 for the inventory.
bool UseTargetModeItem(const IdFamilyUse& u, uint8_t shortcutSlot = 255);
// The map camera's fireworks on: its show counter at 70 and its fireworks flag set.
void FireworksOn();

}  // namespace qc
