#include "core/roasting_window_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct CoreRoastingWindowLinkInstances {
    LinksSlot<RoastingWindowLink> Slot;
};

LinksSlot<RoastingWindowLink>& RoastingWindowLinks() { return Instance<CoreRoastingWindowLinkInstances>().Slot; }

bool RoastingWindowLink::OpenCampfire(int32_t&, int32_t&) {
    LogNotBuilt("life skills", "the roasting window (TMav_Barbecue)");
    return false;
}

void RoastingWindowLink::Close() { LogNotBuilt("life skills", "closing the roasting window (TMav_Barbecue.Close)"); }

}  // namespace qc
