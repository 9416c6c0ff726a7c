/*
 * Keeps the trade link slot in a shared instance; the base link reports that no trade is open.
 */
#include "core/trade_presence_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreTradePresenceLinkInstances {
    LinksSlot<TradePresenceLinks> Slot;
};

LinksSlot<TradePresenceLinks>& TradePresenceSlot() { return Instance<CoreTradePresenceLinkInstances>().Slot; }

bool TradePresenceLinks::TradeHandlerActive() {
    return false;
}

}  // namespace qc
