#include "windows/growth_window_links.h"

#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct WindowsGrowthLinkInstances {
    LinksSlot<GrowthWindowLinks> Slot;
};

}  // namespace

void GrowthWindowLinks::OpenRebirthWindow(uint8_t, const ByteString&) {
    LogNotBuilt("growth", "TVyTransmigration (the attribute distribution window)");
}
void GrowthWindowLinks::CloseRebirthWindow() {}
void GrowthWindowLinks::OpenStanceQuestion() { LogNotBuilt("item use", "yes/no event window"); }
void GrowthWindowLinks::AskSlotDoubleUp(uint8_t, std::function<void(bool)>) {
    LogNotBuilt("growth", "slot machine double-up question (Tuvo_OkCancelForm)");
}
void GrowthWindowLinks::OpenGreetingCard() { LogNotBuilt("growth", "greeting card (TUvo_ReadBeatifyCard)"); }
void GrowthWindowLinks::OpenRepairBox(uint16_t, uint8_t) { LogNotBuilt("growth", "repair box (Tuvo_RepairBox)"); }
void GrowthWindowLinks::UseGhostPetItem() {
    if (OwnRole() == nullptr || OwnRole()->Skills[8].Level < 20) {
        Context().MessageLog().AddNote("基毒等级未达二十级，不能饲养小鬼", 0);
        return;
    }
    LogNotBuilt("pets", "ghost-pet window (TB_DevilForm)");
}
void GrowthWindowLinks::GhostPetStatus(uint8_t, uint32_t) { LogNotBuilt("growth", "TB_DevilForm (the ghost-pet window)"); }
void GrowthWindowLinks::GhostPetNamed(const ByteString&) { LogNotBuilt("growth", "TB_DevilForm (the ghost-pet window)"); }
void GrowthWindowLinks::GhostPetCharmTraded() { LogNotBuilt("growth", "TB_DevilForm (the ghost-pet window)"); }
void GrowthWindowLinks::OpenMartialArtPoints(uint8_t) {
    LogNotBuilt("growth", "practice-point window (Tuvo_DrillWugon)");
}
bool GrowthWindowLinks::FillMartialArtCaps(const std::vector<ArtCap>&) { return false; }
void GrowthWindowLinks::ShowGmLockList(const std::vector<ByteString>&) {
    LogNotBuilt("windows", "TVy_LockForm (the locked-accounts view)");
}
void GrowthWindowLinks::ShowGmAttributeList(const std::vector<ByteString>&) { LogNotBuilt("windows", "TVy_ShowAtrForm"); }
void GrowthWindowLinks::ShowPlayerInspection(const std::vector<ByteString>&) { LogNotBuilt("windows", "TVy_ShowAtrForm"); }

LinksSlot<GrowthWindowLinks>& GrowthWindowSlot() { return Instance<WindowsGrowthLinkInstances>().Slot; }

}  // namespace qc
