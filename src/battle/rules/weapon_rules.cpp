/*
 * Turns item ids or category numbers into ordinary-attack arts and hot-key indexes. Both lookups
 * go through WeaponCommandKind, so a change to its results reaches both. The Own functions read
 * equipment slot 6 afresh on each call.
 */
#include "battle/rules/weapon_rules.h"

#include "engine/tables/item_table.h"
#include "world/qo_role.h"

namespace qc {

int32_t WeaponCommandKind(uint16_t id) {
    if (id >= 101 && id <= 105) id = 0;
    const uint8_t type = ItemRecordOfId(id).Kind;
    return type >= 1 && type <= 5 ? 10 + type : 0;
}

uint16_t OwnWeaponItem() { return OwnRole() ? static_cast<uint16_t>(OwnRole()->EquipSlots[6].ItemId) : 0; }

uint16_t OwnAmmunitionWord() { return OwnRole() ? static_cast<uint16_t>(OwnRole()->EquipSlots[6].Variant) : 0; }

uint8_t OwnAmmunitionByte() { return OwnRole() ? OwnRole()->EquipSlots[6].Durability : 0; }

int32_t NormalAttackArt(bool byNumber, int32_t value) {
    // By number, 6 becomes 16 and gives 800701; an item's kind ends at 15, so that art is reached
    // only by number.
    const int32_t category = byNumber ? (value == 0 ? 0 : value + 10) : WeaponCommandKind(static_cast<uint16_t>(value));
    switch (category) {
        case 11: return 800101;
        case 12: return 800301;
        case 13: return 800501;
        case 14: return 800201;
        case 15: return 800401;
        case 16: return 800701;
        default: return 801201;
    }
}

int32_t WeaponHotkeyIndex(uint16_t weapon) {
    // These ids are settled before the item record is read, so its type byte cannot affect them.
    switch (weapon) {
        case 15901: return 11;
        case 15902: return 0;
        case 15903: return 1;
        case 15904: return 2;
        case 15905: return 3;
        case 15906: return 4;
        default: break;
    }
    switch (WeaponCommandKind(weapon)) {
        case 11: return 0;
        case 12: return 2;
        case 13: return 4;
        case 14: return 1;
        case 15: return 3;
        case 16: return 6;
        default: return 11;
    }
}

}  // namespace qc
