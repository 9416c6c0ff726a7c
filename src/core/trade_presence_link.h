// Whether a player-to-player trade is open, as the house furniture's clicks ask it: the
// trade's subsystem installs its links; until it does the question answers no.
#pragma once

#include "base/links.h"

namespace qc {

class TradePresenceLinks {
public:
    virtual ~TradePresenceLinks() = default;
    virtual bool TradeHandlerActive();
};

LinksSlot<TradePresenceLinks>& TradePresenceSlot();

}  // namespace qc
