// Puts bag entries of a delivered or received item onto the quick-slot bar (the porter's
// delivery and the item messages that hand items to the bar).
#pragma once

#include <cstdint>

namespace qc {

// Up to `count` free entries of `itemId` (state 0, or 4 in the work bag) go into free
// quick slots, walking the item's bag from the front; the bar's current page keeps them
// and stays the page shown. A count below 1, or an item of no bag 1-4, does nothing.
void PutItemsIntoQuickSlots(uint16_t itemId, int32_t count);

}  // namespace qc
