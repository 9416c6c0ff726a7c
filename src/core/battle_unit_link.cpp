/*
 * Provides the shared slot for the battle's link object, whose base version reports that no battle
 * record exists.
 */
#include "core/battle_unit_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreBattleUnitLinkInstances {
    LinksSlot<BattleUnitLinks> Slot;
};

LinksSlot<BattleUnitLinks>& BattleUnitSlot() { return Instance<CoreBattleUnitLinkInstances>().Slot; }

bool BattleUnitLinks::HasBattleRecord() {
    return false;
}

}  // namespace qc
