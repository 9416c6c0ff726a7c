/*
 * Keeps the cell maker's slot in one shared instance. The default builds nothing and returns null,
 * which callers must expect.
 */
#include "core/order_image_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreOrderImageLinkInstances {
    LinksSlot<OrderImageLink> Slot;
};

LinksSlot<OrderImageLink>& OrderImageLinks() { return Instance<CoreOrderImageLinkInstances>().Slot; }

Tqo_GrBasic* OrderImageLink::MakeOrderImage(Tqo_GrBasic*, int32_t, int32_t, int32_t) {
    return nullptr;
}

void OrderImageLink::SetOrderImageItem(Tqo_GrBasic*, int32_t) {}

}  // namespace qc
