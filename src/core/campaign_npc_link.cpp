/*
 * Provides the shared slot for the campaign click link, whose base handler ignores its arguments
 * and does nothing.
 */
#include "core/campaign_npc_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreCampaignNpcLinkInstances {
    LinksSlot<CampaignNpcLink> Slot;
};

LinksSlot<CampaignNpcLink>& CampaignNpcLinks() { return Instance<CoreCampaignNpcLinkInstances>().Slot; }

void CampaignNpcLink::CampaignNpcClicked(uint16_t, int32_t, int32_t, uint8_t) {
}

}  // namespace qc
