#include "core/casino_link.h"

#include <string>

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct CoreCasinoLinkInstances {
    LinksSlot<CasinoLink> Slot;
};

LinksSlot<CasinoLink>& CasinoLinks() { return Instance<CoreCasinoLinkInstances>().Slot; }

void CasinoLink::CasinoMessage(uint8_t sub, PayloadReader&) {
    LogNotBuilt("casino", "server message 50/" + std::to_string(sub));
}

void CasinoLink::OpenBoxPicture(uint8_t) { LogNotBuilt("casino", "box picture (TUvo_ShowBmp)"); }

bool CasinoLink::StoreBoxItemIndex(int32_t) {
    LogNotBuilt("casino", "treasure-box window (TGup_Laba)");
    return false;
}

bool CasinoLink::OnlineSlotMachineOpen() {
    LogNotBuilt("casino", "online slot machine window (TXq_Online_Laba)");
    return false;
}

}  // namespace qc
