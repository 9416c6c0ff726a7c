// How a window of another subsystem gets the pets' item cell that shows an item's icon
// and, after the mouse rests on it, its tooltip (the daily-login rewards, the item
// exchange). Until the pets install theirs, no cell is made.
#pragma once

#include <cstdint>

#include "base/links.h"
#include "ui/qo_element.h"

namespace qc {

class OrderImageLink {
public:
    virtual ~OrderImageLink() = default;
    // A new 36x36 cell owned by `parent`, at (left, top) of the parent's client area,
    // showing `itemId` (0: nothing); null when no cell is built.
    virtual Tqo_GrBasic* MakeOrderImage(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t itemId);
    // Shows another item (0: nothing) in a cell this link made.
    virtual void SetOrderImageItem(Tqo_GrBasic* cell, int32_t itemId);
};

// The installed cell maker (the logging default until one is installed).
LinksSlot<OrderImageLink>& OrderImageLinks();

}  // namespace qc
