// The combatants of the running battle as a screenshot's side record lists them: the
// battle installs the link; without it no combatant is listed.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "base/single_state.h"

namespace qc {

// A combatant in view: its id, its grid cell and its name.
struct ShownFighter {
    int32_t Id = 0;
    uint8_t Column = 0, Row = 0;
    ByteString Name;
};

class ShownFightersLink {
public:
    virtual ~ShownFightersLink() = default;
    // Both sides' combatants that are present and have not fallen, in the order of the
    // display list (rebuilt first); none without a battle record.
    virtual std::vector<ShownFighter> ShownFighters() {
        return {};
    }
};

struct CoreShownFightersInstances {
    LinksSlot<ShownFightersLink> Slot;
};

inline LinksSlot<ShownFightersLink>& ShownFightersSlot() { return Instance<CoreShownFightersInstances>().Slot; }

}  // namespace qc
