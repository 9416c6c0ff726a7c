// The campfire's roasting window as the world-object table's per-frame step reaches it:
// the table closes the window once its campfire has left. The window belongs to the life
// skills, which install their link; until then no window is open (and that is logged).
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class RoastingWindowLink {
public:
    virtual ~RoastingWindowLink() = default;
    // The open window's campfire id and the table slot it stood in when the window opened
    // (-1: it was not found then); false while no window is open.
    virtual bool OpenCampfire(int32_t& campfireId, int32_t& slot);
    // Closes the window, which tells the server.
    virtual void Close();
};

LinksSlot<RoastingWindowLink>& RoastingWindowLinks();

}  // namespace qc
