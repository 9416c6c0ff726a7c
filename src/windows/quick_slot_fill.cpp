#include "windows/quick_slot_fill.h"

#include "core/game_set.h"
#include "world/qo_role.h"

namespace qc {

void PutItemsIntoQuickSlots(uint16_t itemId, int32_t count) {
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
            if (e.Id() != itemId) continue;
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

}  // namespace qc
