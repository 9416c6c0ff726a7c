/*
 * Holds the siege link's slot and the base-class behaviour: every entry request does nothing, and
 * the campaign state is -1, distinct from 0 for no campaign.
 */
#include "core/siege_entry_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreSiegeEntryLinkInstances {
    LinksSlot<SiegeEntryLinks> Slot;
};

LinksSlot<SiegeEntryLinks>& SiegeEntrySlot() { return Instance<CoreSiegeEntryLinkInstances>().Slot; }

void SiegeEntryLinks::EnterWithChoice(int32_t, uint8_t) {
}

void SiegeEntryLinks::JoinSiege(int32_t, Side) {}

void SiegeEntryLinks::EnterCampaign(bool) {}

int32_t SiegeEntryLinks::CampaignState() {
    return -1;
}

}  // namespace qc
