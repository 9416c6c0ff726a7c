/*
 * Answers item-table questions for the economy features and changes the own character's bag
 * entries on their behalf. Adding and removing are passed on to the role, while giving up a
 * reserved entry is done here: the item's kind picks the bag, then the bag is searched for an
 * entry with equal values.
 */
#include "features/economy/economy_items.h"

#include "engine/tables/item_table.h"
#include "world/escort_goods.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

const ItemRd& EconomyItem(uint16_t itemId) { return ItemRecordOfId(itemId); }
ByteString EconomyItemName(uint16_t itemId) { return ItemRecordOfId(itemId).Name.Str(); }
uint8_t InitialItemByte(uint16_t itemId) { return ItemRecordOfId(itemId).MaxUses; }
uint8_t ItemWeight(uint16_t itemId) { return ItemRecordOfId(itemId).Weight; }

namespace {

int EconomyBagOfFour(uint16_t itemId) {
    const uint8_t kind = ItemRecordOfId(itemId).Kind;
    if (IsBag1ItemKind(kind)) return 1;
    if (IsBag2ItemKind(kind)) return 2;
    if (IsBag3ItemKind(kind)) return 3;
    if (IsBag4ItemKind(kind)) return 4;
    return 0;
}

bool EconomyEntryMatches(const TRoleItem& e, uint16_t itemId, int16_t variant, uint8_t itemByte) {
    return e.ItemId != 0 && e.Id() == itemId && e.Variant == variant && e.Durability == itemByte;
}

}  // namespace

int32_t TakeSoldItemSlot(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte) {
    const int b = EconomyBagOfFour(itemId);
    if (b == 0) return -1;
    TRoleBag& bag = role.Bag(b);
    // Length is checked against kPlaces too, so a larger Length cannot lead past the array.
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (EconomyEntryMatches(e, itemId, variant, itemByte) && e.State == entry_state::kLeftByUse) {
            // Freeing the entry keeps the next call from finding it again: with equal reserved
            // items at 3 and 7, the first call returns 3 and the second 7.
            e.State = entry_state::kFree;
            return i;
        }
    }
    return -1;
}

bool RoleAddItem(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    return role.AddItem(itemId, variant, itemByte, state);
}

bool RoleRemoveItem(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    return role.RemoveItem(itemId, variant, itemByte, state);
}

// The state comes before the item byte here, the reverse of RoleRemoveItem. Both are uint8_t, so
// swapped arguments would compile without complaint.
int32_t RoleRemoveItems(Tqo_Role& role, uint16_t itemId, int16_t variant, int32_t count, uint8_t state,
                        uint8_t itemByte) {
    return role.RemoveItems(itemId, variant, count, state, itemByte);
}

}  // namespace qc
