#include "windows/quick_slot_fill.h"

#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Walks the item's bag from the front and puts up to `count` free entries (state 0, or 4
// in the work bag) into free quick slots; `keep` picks among the free entries. The bar's
// page that was current stays the page shown.
template <typename Keep>
void FillQuickSlots(uint16_t itemId, int32_t count, Keep keep) {
    if (count < 1) return;
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const uint16_t page = GameSet() != nullptr ? GameSet()->CurrentBarPage : 1;
    const int bag = Tqo_Role::BagOfItem(itemId);
    if (bag >= 1 && bag <= 4) {
        const TRoleBag& b = role->Bag(bag);
        int32_t put = 0;
        for (int32_t i = 0; i < TRoleBag::kPlaces && put < count; ++i) {
            const TRoleItem& e = b.Places[static_cast<size_t>(i)];
            if (e.Id() != itemId || !keep(bag, e)) continue;
            const uint8_t state = e.EntryState();
            if (state != 0 && !(bag == 3 && state == 4)) continue;
            role->PutIntoQuickSlot(bag, i);
            ++put;
        }
    }
    role->SaveShortcutPage();
    if (GameSet() != nullptr) GameSet()->CurrentBarPage = page;
    role->LoadShortcutPage();
}

}  // namespace

void PutItemsIntoQuickSlots(uint16_t itemId, int32_t count) {
    FillQuickSlots(itemId, count, [](int, const TRoleItem&) { return true; });
}

void PutSelectedIntoQuickSlots(uint16_t itemId, int16_t variant, uint8_t itemByte, int32_t count) {
    const bool whole = ItemSpecialKind(itemId) == 1;
    FillQuickSlots(itemId, count, [&](int bag, const TRoleItem& e) {
        return !whole || bag > 2 || (e.Variant == variant && e.Durability == itemByte);
    });
}

}  // namespace qc
