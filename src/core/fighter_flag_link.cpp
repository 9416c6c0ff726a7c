/*
 * Holds the slot through which marks reach a fighter; the base methods have empty bodies, so a
 * mark is dropped unless overridden.
 */
#include "core/fighter_flag_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreFighterFlagLinkInstances {
    LinksSlot<FighterFlagLink> Slot;
};

LinksSlot<FighterFlagLink>& FighterFlagLinks() { return Instance<CoreFighterFlagLinkInstances>().Slot; }

void FighterFlagLink::SetFighterStateById(int32_t, uint8_t) {}
void FighterFlagLink::SetFighterFlagById(int32_t, uint8_t, int32_t) {}
void FighterFlagLink::AdvanceFighterStates() {}

}  // namespace qc
