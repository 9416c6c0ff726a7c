// The escort goods: item ids carried in bag 3 while escorting a cart. They are the
// server's to move; the inventory never shows or uses them as items.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

bool IsEscortGoods(uint16_t id);
// Usable: holds an item in a state below 16 that is not the escort agency's goods in
// bag 3.
bool RoleIsEntryUsable(const Tqo_Role& role, int bag, int32_t index);

}  // namespace qc
