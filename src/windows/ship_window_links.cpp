#include "windows/ship_window_links.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct WindowsShipWindowInstance {
    LinksSlot<ShipWindowLinks> Slot;
};

LinksSlot<ShipWindowLinks>& ShipWindows() { return Instance<WindowsShipWindowInstance>().Slot; }

ByteString ShipWindowLinks::PartName(int32_t) {
    return {};
}

void ShipWindowLinks::ConfirmPurchase() {}

void ShipWindowLinks::CancelPurchase() {}

// Without the ship windows the control bar keeps every partner.
bool ShipWindowLinks::TakeTalkerName(const ByteString&) { return false; }

bool ShipWindowLinks::TakeTalkTarget(int32_t) { return false; }

}  // namespace qc
