/*
 * Brings quick slots and automatic work back from a saved session record. For each filled shortcut
 * place it derives the bag from the item kind and links the first free entry that matches in id,
 * variant and durability, so the bags must be loaded first. The work values are copied into the
 * role and OwnStatus without starting any work.
 */
#include "world/resume_restore.h"

#include "engine/tables/item_table.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {
namespace {

// The bag (1-4) that items of this kind live in, 0 for none of them.
int RestoreBagOfKind(uint8_t kind) {
    if (IsBag1ItemKind(kind)) return 1;
    if (IsBag2ItemKind(kind)) return 2;
    if (IsBag3ItemKind(kind)) return 3;
    if (IsBag4ItemKind(kind)) return 4;
    return 0;
}

}  // namespace

bool RestoreQuickSlotItem(Tqo_Role& role, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    const int bag = RestoreBagOfKind(ItemRecordOfId(itemId).Kind);
    if (bag == 0) return false;
    const TRoleBag& b = role.Bag(bag);
    for (int32_t i = 0; i < Tqo_Role::kBagPlaces; ++i) {
        const TRoleItem& e = b.Places[static_cast<size_t>(i)];
        // The whole state byte is compared, so an entry with the on-sale bit set is passed over as
        // well.
        if (static_cast<uint16_t>(e.ItemId) != itemId || static_cast<uint16_t>(e.Variant) != variant ||
            e.Durability != itemByte || e.State != entry_state::kFree)
            continue;
        role.PutIntoQuickSlot(bag, i);
        return true;
    }
    return false;
}

void RestoreQuickSlots(Tqo_Role& role, const StageSession::ResumeRecord& record) {
    // A place whose item is no longer found is skipped and the rest are still restored.
    for (const auto& page : record.ShortcutPages)
        for (const StageSession::ResumeItem& place : page)
            if (place.ItemId != 0) RestoreQuickSlotItem(role, place.ItemId, place.Variant, place.ItemByte);
}

void RestoreAutomationValues(Tqo_Role& role, const StageSession::ResumeRecord& record) {
    const StageSession::ResumeAutomation& a = record.Automation;
    OwnStatusValues& own = OwnStatus();
    own.AutoWorkKind = a.WorkKind;
    own.AutoWorkX = a.X;
    own.AutoWorkY = a.Y;
    own.AutoWorkZone = a.Zone;
    own.AutoWorkZoneValue = a.ZoneValue;
    role.AutoUseMode = a.UseMode;
    own.AutoToolId = a.ToolId;
    own.AutoWorkExtra = a.Extra;
}

}  // namespace qc
