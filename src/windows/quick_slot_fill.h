// Puts bag entries of a delivered or received item onto the quick-slot bar (the porter's
// delivery and the item messages that hand items to the bar), or of the inventory's
// selected item (its quick actions).
#pragma once

#include <cstdint>

namespace qc {

// Up to `count` free entries of `itemId` (state 0, or 4 in the work bag) go into free
// quick slots, walking the item's bag from the front; the bar's current page keeps them
// and stays the page shown. A count below 1, or an item of no bag 1-4, does nothing.
void PutItemsIntoQuickSlots(uint16_t itemId, int32_t count);

// The inventory's quick action on its selected item: the same walk, except that in the
// equipment bags (1 and 2) an item of special kind 1 takes only the entries with its own
// variant and item byte.
void PutSelectedIntoQuickSlots(uint16_t itemId, int16_t variant, uint8_t itemByte, int32_t count);

}  // namespace qc
