// Items that stand for a feature: their use opens the feature's window, asks for a number
// or sends a request of the feature's own message family. The windows belong to other
// subsystems; one not built yet logs its name and the use ends as if it had opened.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"
#include "windows/item_id_families.h"

namespace qc {

// Whether the item is handled here (the guardian spirits, the feature windows, the
// teleport prompts, the requests without a builder of their own, the feeding prompt).
bool IsFeatureWindowItem(uint16_t id);
// Uses the item; true when the use ends here, false when it goes on by the item's kind.
bool UseFeatureWindowItem(const IdFamilyUse& use);
// The caption of the feeding prompt for an item name and a carried count (at most 250).
ByteString FeedingCaption(const ByteString& itemName, int32_t carried);
// The answer of the feeding prompt: a number above the carried count or above 250 is
// refused, any other goes out with the remembered item.
void FeedCountAnswer(bool answered, int32_t number, int32_t carried);

// What the ship items ask of the sea: whether the own character captains the ship it is
// aboard, the ship it is aboard (its id, which is its captain's; 0 none), and whether the
// ship-control window shows a ghost ship. The sea installs its link; the default answers
// that no one captains a ship.
class ShipCrewLink {
public:
    virtual ~ShipCrewLink() = default;
    virtual bool CaptainsBoardedShip();
    virtual int32_t BoardedShip() { return 0; }
    virtual bool GhostShipControlled() { return false; }
};

LinksSlot<ShipCrewLink>& ShipCrewSlot();

}  // namespace qc
