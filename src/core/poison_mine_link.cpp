#include "core/poison_mine_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct CorePoisonMineLinkInstances {
    LinksSlot<PoisonMineLink> Slot;
};

LinksSlot<PoisonMineLink>& PoisonMineLinks() { return Instance<CorePoisonMineLinkInstances>().Slot; }

namespace {
void MinesNotBuilt() { LogNotBuilt("battle", "the poison mines of the battle record"); }
}  // namespace

void PoisonMineLink::PlaceMine(uint16_t, uint8_t, uint8_t) { MinesNotBuilt(); }
void PoisonMineLink::RemoveMine(uint8_t, uint8_t) { MinesNotBuilt(); }
void PoisonMineLink::MarkMinesChanged() { MinesNotBuilt(); }
void PoisonMineLink::MarkMineHit(int32_t) { LogNotBuilt("battle", "the fighters' mine-hit flag"); }

}  // namespace qc
