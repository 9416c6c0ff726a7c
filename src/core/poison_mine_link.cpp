/*
 * The base link's methods have empty bodies, so a call that reaches it changes nothing;
 * PoisonMineLinks hands out the slot by reference.
 */
#include "core/poison_mine_link.h"

#include "base/single_state.h"

namespace qc {

struct CorePoisonMineLinkInstances {
    LinksSlot<PoisonMineLink> Slot;
};

LinksSlot<PoisonMineLink>& PoisonMineLinks() { return Instance<CorePoisonMineLinkInstances>().Slot; }

void PoisonMineLink::PlaceMine(uint16_t, uint8_t, uint8_t) {}
void PoisonMineLink::RemoveMine(uint8_t, uint8_t) {}
void PoisonMineLink::MarkMinesChanged() {}
void PoisonMineLink::MarkMineHit(int32_t) {}

}  // namespace qc
