/*
 * Gives the battle link its no-op defaults and keeps its slot in the state store in use, as the
 * casino link does.
 */
#include "core/companion_battle_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreCompanionBattleLinkInstances {
    LinksSlot<CompanionBattleLink> Slot;
};

LinksSlot<CompanionBattleLink>& CompanionBattleLinks() { return Instance<CoreCompanionBattleLinkInstances>().Slot; }

void CompanionBattleLink::SetMercenaryActionMode(uint8_t) {}
void CompanionBattleLink::ShowGainRise(int32_t, const ByteString&) {}

}  // namespace qc
