/*
 * Supplies the casino link's neutral defaults, which ignore messages and answer false, and the
 * slot for an installed form, held by the state store in use.
 */
#include "core/casino_link.h"

#include <string>

#include "base/single_state.h"

namespace qc {

struct CoreCasinoLinkInstances {
    LinksSlot<CasinoLink> Slot;
};

LinksSlot<CasinoLink>& CasinoLinks() { return Instance<CoreCasinoLinkInstances>().Slot; }

void CasinoLink::CasinoMessage(uint8_t sub, PayloadReader&) {
}

void CasinoLink::OpenBoxPicture(uint8_t) {}

bool CasinoLink::StoreBoxItemIndex(int32_t) {
    return false;
}

bool CasinoLink::OnlineSlotMachineOpen() {
    return false;
}

}  // namespace qc
