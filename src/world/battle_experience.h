// The own character's whole battle experience: the 32-bit field of the role record
// (attribute 43) plus the blocks of 2,000,000,000 counted beside it.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

// The number of 2,000,000,000 blocks above the role record's field.
uint8_t& BattleExperienceBlocks();
int64_t BattleExperience(const Tqo_Role& role);

}  // namespace qc
