// The escort goods: item ids carried in bag 3 while escorting a cart. They are the
// server's to move; the inventory never shows or uses them as items.
#pragma once

#include <cstdint>

namespace qc {

bool IsEscortGoods(uint16_t id);

}  // namespace qc
