// How the war-entry question reaches the battle's way into a besieged headquarters: the
// chosen way (1 directly, 2 with the siege ram, 3 with the crossbow cart) lands the own
// character at an entry point of the attacking side and tells the server. Until the
// battle installs its object the choice sends nothing.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class SiegeEntryLinks {
public:
    virtual ~SiegeEntryLinks() = default;
    virtual void EnterWithChoice(int32_t siegeMap, uint8_t choice);
    // The headquarters guard's choices for the war on headquarters map 9605 + n: join the
    // attackers (with a siege vehicle the war-entry question asks first), the defenders,
    // or watch.
    enum class Side : uint8_t { Attack, Defence, Watch };
    virtual void JoinSiege(int32_t siegeMap, Side side);
    // The summit battle on map 6111: joined (kind byte 8) or watched (6).
    virtual void EnterCampaign(bool watch);
    // The battle controller's campaign state, which the campaign guide's talk follows (1 a
    // campaign runs, 0 none; -1 while the battle has not installed its object).
    virtual int32_t CampaignState();
};

LinksSlot<SiegeEntryLinks>& SiegeEntrySlot();

}  // namespace qc
