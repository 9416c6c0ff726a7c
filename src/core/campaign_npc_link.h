// A click on one of the contest grounds' campaign NPCs (60028 to 60063) as the NPC table
// reaches the control bar, which keeps the timed event's state (running flag, kind, the
// contest ground and the own side) and asks the server for the campaign's moves and
// battles. Until the control bar installs its link the click does nothing (logged).
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class CampaignNpcLink {
public:
    virtual ~CampaignNpcLink() = default;
    // The NPC's id, home point and its battle flag (1 while a campaign battle is fought at
    // it).
    virtual void CampaignNpcClicked(uint16_t npcId, int32_t homeX, int32_t homeY, uint8_t inBattle);
};

LinksSlot<CampaignNpcLink>& CampaignNpcLinks();

}  // namespace qc
