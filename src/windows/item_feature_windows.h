// Items that stand for a feature: their use opens the feature's window, asks for a number
// or sends a request of the feature's own message family. The windows belong to other
// subsystems; one not built yet logs its name and the use ends as if it had opened.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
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

}  // namespace qc
