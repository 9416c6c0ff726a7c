#include "windows/growth_window_links.h"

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
}
void GrowthWindowLinks::CloseRebirthWindow() {}
void GrowthWindowLinks::OpenStanceQuestion() {}
void GrowthWindowLinks::AskSlotDoubleUp(uint8_t, std::function<void(bool)>) {
}
bool GrowthWindowLinks::OpenGreetingCard() { return false; }
void GrowthWindowLinks::OpenRepairBox(uint16_t, uint8_t) {}
bool GrowthWindowLinks::UseGhostPetItem() {
    if (OwnRole() == nullptr || OwnRole()->Skills[8].Level < 20) {
        Context().MessageLog().AddNote("基毒等级未达二十级，不能饲养小鬼", 0);
        return false;
    }
    return true;
}
void GrowthWindowLinks::GhostPetStatus(uint8_t, uint32_t) {}
void GrowthWindowLinks::GhostPetNamed(const ByteString&) {}
void GrowthWindowLinks::GhostPetCharmTraded() {}
void GrowthWindowLinks::OpenMartialArtPoints(uint8_t) {
}
bool GrowthWindowLinks::FillMartialArtCaps(const std::vector<ArtCap>&) { return false; }
void GrowthWindowLinks::ShowGmLockList(const std::vector<ByteString>&) {
}
void GrowthWindowLinks::ShowGmAttributeList(const std::vector<ByteString>&) {}
void GrowthWindowLinks::ShowPlayerInspection(const std::vector<ByteString>&, int32_t) {}

LinksSlot<GrowthWindowLinks>& GrowthWindowSlot() { return Instance<WindowsGrowthLinkInstances>().Slot; }

}  // namespace qc
