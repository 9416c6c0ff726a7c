#include "windows/growth_window_links.h"

#include "base/not_built.h"
#include "base/single_state.h"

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

LinksSlot<GrowthWindowLinks>& GrowthWindowSlot() { return Instance<WindowsGrowthLinkInstances>().Slot; }

}  // namespace qc
