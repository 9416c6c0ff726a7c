// The own character's bag entries as the ground-item, drop and wear messages change them.
#include "core/client_context.h"
#include "base/not_built.h"
#include "engine/tables/item_table.h"
#include "world/qo_role.h"

namespace qc {

namespace {

bool RoleEntryMatches(const TRoleItem& e, uint16_t itemId, int16_t variant, uint8_t itemByte) {
    return e.ItemId != 0 && e.Id() == itemId && e.Variant == variant && e.Durability == itemByte;
}

// The first entry of the item's bag with these values in `state`, null when none.
TRoleItem* FindRoleEntry(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    const int b = itemId == 0 ? 0 : Tqo_Role::BagOfItem(itemId);
    if (b == 0) return nullptr;
    TRoleBag& bag = role.Bag(b);
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (RoleEntryMatches(e, itemId, variant, itemByte) && e.EntryState() == (state & 0x7F)) return &e;
    }
    return nullptr;
}

bool AnyEquipSlotLocked(const Tqo_Role& role) {
    for (size_t i = 1; i < role.EquipSlots.size(); ++i)
        if (role.EquipSlots[i].State == entry_state::kLocked) return true;
    return false;
}

// Ids whose removal from the bar-linked state also clears their shortcut.
bool ReleasesQuickSlot(int bag, uint16_t id) {
    if (bag == 1) return id == 16013 || id == 16016 || id == 16017 || id == 16020;
    if (bag == 3) return (id >= 45001 && id <= 45999) || id == 48036 || (id >= 54001 && id <= 54010);
    return false;
}

// Only the id goes: the state byte stays, so a linked quick slot still finds its place
// on the bar when it is released after the removal.
void DeleteRoleEntry(Tqo_Role& role, uint16_t itemId, TRoleItem& e) {
    e.ItemId = 0;
    --role.Bag(Tqo_Role::BagOfItem(itemId)).Count;
    --role.ItemTotal;
}

}  // namespace

bool Tqo_Role::AddItem(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    if (itemId == 0) return false;
    const int b = BagOfItem(itemId);
    if (b == 0) return false;
    // A sealed item cannot come in while an equipment slot is locked.
    if (ItemSpecialKind(itemId) == 1 && AnyEquipSlotLocked(*this)) return false;
    // The one limit on carried items: 515 for the five bags together.
    if (ItemTotal >= TRoleBag::kPlaces) return false;
    TRoleBag& bag = Bag(b);
    int32_t place = -1;
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        if (bag.Places[static_cast<size_t>(i)].ItemId == 0) {
            place = i;
            break;
        }
    }
    if (place < 0) {
        if (bag.Length >= TRoleBag::kPlaces) return false;
        place = bag.Length++;
    }
    TRoleItem& e = bag.Places[static_cast<size_t>(place)];
    e = TRoleItem{};
    e.ItemId = static_cast<int16_t>(itemId);
    e.Variant = variant;
    e.Durability = itemByte;
    e.Present = 1;
    e.State = state;
    ++bag.Count;
    ++ItemTotal;
    if (b <= 4) LastBag = static_cast<uint8_t>(b);
    return true;
}

namespace {
// The state RemoveItem looks for: a sealed item of value 1000 is held locked (18) while
// an equipment slot is locked.
uint8_t RemovalState(const Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    if (itemId != 0 && ItemSpecialKind(itemId) == 1) {
        const int32_t value = variant == 1000 ? 1000 : (variant & 3) * 256 + itemByte;
        if ((variant == 1000 || variant != 3) && value == 1000 && AnyEquipSlotLocked(role)) state = entry_state::kLocked;
    }
    return state;
}
}  // namespace

bool Tqo_Role::RemoveItem(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    return RemoveItems(itemId, variant, 1, RemovalState(*this, itemId, variant, itemByte, state), itemByte) == 1;
}

uint64_t TRoleEntryIndex::Key(int bag, uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t entryState) {
    return uint64_t{static_cast<uint8_t>(bag)} << 48 | uint64_t{itemId} << 32 |
           uint64_t{static_cast<uint16_t>(variant)} << 16 | uint64_t{itemByte} << 8 | entryState;
}

void TRoleEntryIndex::Build() {
    places_.clear();
    for (int b = 1; b <= 5; ++b) {
        const TRoleBag& bag = role_.Bag(b);
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId != 0) places_[Key(b, e.Id(), e.Variant, e.Durability, e.EntryState())].insert(i);
        }
    }
    built_ = true;
}

int32_t TRoleEntryIndex::RemoveItems(uint16_t itemId, int16_t variant, int32_t count, uint8_t state, uint8_t itemByte) {
    const int b = itemId == 0 ? 0 : Tqo_Role::BagOfItem(itemId);
    if (b == 0 || count <= 0) return 0;
    if (!built_) Build();
    const auto it = places_.find(Key(b, itemId, variant, itemByte, state & 0x7F));
    if (it == places_.end() || it->second.empty()) return 0;
    // A linked entry also releases its quick slot, which changes other entries: that goes
    // through the role's own call and the index is made again (only as often as linked
    // entries are found, and a released one is linked no more).
    if ((state & 0x7F) == entry_state::kLinked) {
        built_ = false;
        return role_.RemoveItems(itemId, variant, count, state, itemByte);
    }
    int32_t removed = 0;
    TRoleBag& bag = role_.Bag(b);
    while (removed < count && !it->second.empty()) {
        const int32_t place = *it->second.begin();
        it->second.erase(it->second.begin());
        DeleteRoleEntry(role_, itemId, bag.Places[static_cast<size_t>(place)]);
        ++removed;
    }
    return removed;
}

bool TRoleEntryIndex::RemoveItem(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    return RemoveItems(itemId, variant, 1, RemovalState(role_, itemId, variant, itemByte, state), itemByte) == 1;
}

int32_t Tqo_Role::RemoveItems(uint16_t itemId, int16_t variant, int32_t count, uint8_t state, uint8_t itemByte) {
    // The first matching entries in place order, found in one pass: a deleted entry no
    // longer matches, so searching again from the front would find the next one anyway.
    const int b = itemId == 0 ? 0 : BagOfItem(itemId);
    if (b == 0 || count <= 0) return 0;
    TRoleBag& bag = Bag(b);
    int32_t removed = 0;
    for (int32_t i = 0; removed < count && i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (!RoleEntryMatches(e, itemId, variant, itemByte) || e.EntryState() != (state & 0x7F)) continue;
        DeleteRoleEntry(*this, itemId, e);
        ++removed;
        if ((state & 0x7F) == entry_state::kLinked && ReleasesQuickSlot(b, itemId))
            ReleaseQuickSlotOf(itemId, variant, static_cast<uint16_t>(i), itemByte);
    }
    return removed;
}

void Tqo_Role::DeleteEntryAt(int bag, int32_t place) {
    TRoleBag& b = Bag(bag);
    if (place < 0 || place >= b.Length || place >= TRoleBag::kPlaces) return;
    TRoleItem& e = b.Places[static_cast<size_t>(place)];
    if (e.ItemId == 0) return;
    DeleteRoleEntry(*this, e.Id(), e);
}

void Tqo_Role::SettlePendingItem(uint16_t itemId, int16_t variant, uint8_t itemByte, bool giveBack) {
    TRoleItem* e = FindRoleEntry(*this, itemId, variant, itemByte, entry_state::kHandingOver);
    if (e && giveBack) {
        e->State = entry_state::kFree;
        return;
    }
    if (!e) e = FindRoleEntry(*this, itemId, variant, itemByte, entry_state::kFree);
    if (e && !giveBack) DeleteRoleEntry(*this, itemId, *e);
}

void Tqo_Role::SettleDroppedItem(uint16_t itemId, int16_t variant, uint8_t itemByte, bool giveBack) {
    TRoleItem* e = FindRoleEntry(*this, itemId, variant, itemByte, entry_state::kPuttingDown);
    if (!e) return;
    if (giveBack) {
        e->State = entry_state::kFree;
    } else {
        DeleteRoleEntry(*this, itemId, *e);
    }
}

bool Tqo_Role::AddPendingPickUp(uint16_t itemId, int16_t variant, uint8_t itemByte) {
    // The item waits in the bag until the server grants the pick-up; a refusal or a new
    // ground list settles it away again (SettleDroppedItem).
    return AddItem(itemId, variant, itemByte, entry_state::kPuttingDown);
}

}  // namespace qc
