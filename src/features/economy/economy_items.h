// What the economy features do to the own character's bags and ask of the item table:
// adding and removing entries by their four identifying values, the sellable marks of an
// open NPC shop, the transfer rule and the reserved auction entry.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "world/escort_goods.h"
#include "world/world_utils.h"

namespace qc {

class Tqo_Role;
struct ItemRd;

// The item record of an id (record 0 when none).
const ItemRd& EconomyItem(uint16_t itemId);
ByteString EconomyItemName(uint16_t itemId);
// The item byte a newly added item of this kind gets, its weight, its transfer class.
uint8_t InitialItemByte(uint16_t itemId);
uint8_t ItemWeight(uint16_t itemId);

// Frees the first reserved (state 21) entry of the item in its bag 1 to 4 and returns its
// index; -1 when none matches or the item belongs to no such bag.
int32_t TakeSoldItemSlot(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte);

// Puts an item into the first empty entry of its bag, else appends it; false when the
// item has no bag, 515 items are carried or the bag is full.
bool RoleAddItem(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state);
// Deletes the first entry that matches all four (the state compared without its top bit);
// false when none.
bool RoleRemoveItem(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state);
// Deletes up to `count` matching entries; returns how many went.
int32_t RoleRemoveItems(Tqo_Role& role, uint16_t itemId, int16_t variant, int32_t count, uint8_t state,
                        uint8_t itemByte);

}  // namespace qc
