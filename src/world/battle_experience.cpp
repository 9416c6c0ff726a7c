/*
 * Joins a 32-bit field and a shared block counter into one 64-bit total.
 */
#include "world/battle_experience.h"

#include "base/single_state.h"
#include "world/qo_role.h"

namespace qc {

namespace {
struct BattleExperienceState {
    uint8_t Blocks = 0;
};
}  // namespace

uint8_t& BattleExperienceBlocks() { return Instance<BattleExperienceState>().Blocks; }

int64_t BattleExperience(const Tqo_Role& role) {
    // Both terms are widened first because two blocks already exceed a signed 32-bit int: 3 blocks
    // and a field of 5 give 6000000005.
    return int64_t{role.Attr43} + int64_t{BattleExperienceBlocks()} * 2000000000;
}

}  // namespace qc
