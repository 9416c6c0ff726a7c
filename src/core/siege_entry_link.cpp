#include "core/siege_entry_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct CoreSiegeEntryLinkInstances {
    LinksSlot<SiegeEntryLinks> Slot;
};

LinksSlot<SiegeEntryLinks>& SiegeEntrySlot() { return Instance<CoreSiegeEntryLinkInstances>().Slot; }

void SiegeEntryLinks::EnterWithChoice(int32_t, uint8_t) {
    LogNotBuilt("battle", "the siege entry of the war-entry query pop-up");
}

void SiegeEntryLinks::JoinSiege(int32_t, Side) { LogNotBuilt("battle", "joining or watching a siege"); }

void SiegeEntryLinks::EnterCampaign(bool) { LogNotBuilt("battle", "entering or watching the summit battle"); }

int32_t SiegeEntryLinks::CampaignState() {
    LogNotBuilt("battle", "the campaign state (TJq)");
    return -1;
}

}  // namespace qc
