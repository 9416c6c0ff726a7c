/*
 * The base link reports no open window and leaves both output arguments untouched, so read them
 * only after a true result.
 */
#include "core/roasting_window_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreRoastingWindowLinkInstances {
    LinksSlot<RoastingWindowLink> Slot;
};

LinksSlot<RoastingWindowLink>& RoastingWindowLinks() { return Instance<CoreRoastingWindowLinkInstances>().Slot; }

bool RoastingWindowLink::OpenCampfire(int32_t&, int32_t&) {
    return false;
}

void RoastingWindowLink::Close() {}

}  // namespace qc
