// The battle keys' rules as far as the subsystems they ask exist: clearing the range
// marks through the cell marking, whether the own character knows a special art (its
// learned arts), the names of arts from the martial-arts catalogue, the check value of a
// pending battle message from the battle's check rule and its sending, the hot-key index
// of the weapon in hand, and the command runner with the field's press, move and release
// (battle/rules/fight_command.h). The war screen, the skills window's hot-key table, the
// special art bound to a slot, the sect-command permission and the mercenary pick-list
// are not built: their entries stay empty, so each logs `not built` and refuses.
#pragma once

#include <cstdint>

#include "battle/input/fight_input.h"

namespace qc {

// Whether a learned art is one of the special arts 5500..5529.
bool IsSpecialArt(int32_t art);

// The rules above, as the composition root installs them.
FightInputRules BuiltFightInputRules();
void InstallFightInputRules();

}  // namespace qc
