// Item use as the windows that show items see it: the inventory's item-use frame hands
// an item that no id family ends to the use by its kind.
#pragma once

#include "base/not_built.h"

namespace qc {

class ItemUseService {
public:
    virtual ~ItemUseService() = default;
    virtual void UseItemByKind(int bag, int index) { LogNotBuilt("use by item kind"); }
};

}  // namespace qc
