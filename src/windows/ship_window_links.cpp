#include "windows/ship_window_links.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct WindowsShipWindowInstance {
    LinksSlot<ShipWindowLinks> Slot;
};

LinksSlot<ShipWindowLinks>& ShipWindows() { return Instance<WindowsShipWindowInstance>().Slot; }

ByteString ShipWindowLinks::PartName(int32_t) {
    LogNotBuilt("sea", "TMav_MainSelForm.ItemNameOfCode");
    return {};
}

void ShipWindowLinks::ConfirmPurchase() { LogNotBuilt("windows", "TMav_Form.ConfirmShipPurchase"); }

void ShipWindowLinks::CancelPurchase() { LogNotBuilt("windows", "TMav_Form.CancelShipPurchase"); }

namespace {

// Without the ship windows the control bar keeps every partner.
bool NoShipWindowTakesThePartner() {
    LogNotBuilt("sea", "the ship windows' chat partner");
    return false;
}

}  // namespace

bool ShipWindowLinks::TakeTalkerName(const ByteString&) { return NoShipWindowTakesThePartner(); }

bool ShipWindowLinks::TakeTalkTarget(int32_t) { return NoShipWindowTakesThePartner(); }

}  // namespace qc
