// Equipping and unequipping: the client checks its rules, changes the record at once and
// locks the slot until the server answers; the server's answers settle the slots, put
// contest weapons on by themselves and send equipment back to the bags.
#include <algorithm>
#include <array>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "engine/tables/item_table.h"
#include "engine/texts/code_tables.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Moves items between bags 1 and 2 and the equipment slots. Equip and Unequip test the fight, sect
// and item rules, send their messages and only then edit the slot and the bag entry. Two marks tie
// a request to its answer: state 18 on a slot waits for ConfirmEquip or ReleaseLockedEquipment,
// and state 2 on a bag entry waits for ConfirmUnequip. Bag Count and ItemTotal are shared with
// AddItem and RemoveItem, so both have to change with each entry that appears or vanishes. Slots
// run from 1 to 9, and index 0 of EquipSlots stays unused.
constexpr uint32_t kEquipGateMs = 500;
// Equip, Unequip and UnequipIfWorn leave a slot in this state alone, so a second request cannot
// overwrite one that is still unanswered.
constexpr uint8_t kSlotLocked = 18;
// Equip takes only entries of state 0, so an item just taken off cannot be worn again until
// ConfirmUnequip frees it.
constexpr uint8_t kTakenOff = 2;

// The sect-contest weapons; the first six are also the contest weapons taken from bag 1.
constexpr std::array<uint16_t, 13> kSectContestWeapons{11128, 12122, 13062, 14050, 15073, 18057, 20047,
                                                      22055, 23032, 24026, 25045, 26062, 27123};
// Counted from the front of the table, so the order of its ids matters: IsContestWeapon accepts
// 18057, the sixth, but not 20047, the seventh.
constexpr size_t kContestWeaponCount = 6;

bool IsContestWeapon(uint16_t id) {
    return std::find(kSectContestWeapons.begin(), kSectContestWeapons.begin() + kContestWeaponCount, id) !=
           kSectContestWeapons.begin() + kContestWeaponCount;
}

// Both ends of a range count: 11180 and 11184 match, 11185 does not. Unequip uses this to keep
// such a weapon on while its effect runs.
bool IsAttributeWeapon(uint16_t id) {
    static constexpr std::pair<uint16_t, uint16_t> kRanges[] = {{11180, 11184}, {12181, 12185}, {13105, 13109},
                                                                {14095, 14099}, {15119, 15123}, {15901, 15906},
                                                                {18120, 18124}};
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [id](const auto& r) { return id >= r.first && id <= r.second; });
}

// A gun is loaded when bits 2-7 of the low byte of its variant are not all 0.
bool IsUnloadedGun(uint16_t id, int16_t variant) {
    // Variant 3 counts as unloaded and 4 as loaded; 256 is unloaded too, because the mask looks
    // only at the low byte.
    return id >= 14901 && id <= 14908 && (static_cast<uint16_t>(variant) & 0xFC) == 0;
}

bool IsRestrictedSect(uint16_t sect) {
    return sect == 10 || sect == 15 || sect == 19 || sect == 23 || sect == 32 || sect == 36;
}

void EquipNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Throws instead of returning null. Callers fetch the sender before they touch the record, so a
// missing one leaves slots and bags as they were.
Tqo_MsgSender& Sender() {
    if (!MsgSender()) throw PlainError("no message builder");
    return *MsgSender();
}

// The slot byte of an item's record, -1 when no record carries the id.
int EquipSlotOfItem(uint16_t id) {
    // Index 0 stands for an unknown id. The resulting -1 lies outside 1 to 9, so Equip and
    // UnequipIfWorn both turn the item away.
    if (ItemIndexOfId(id) == 0) return -1;
    return ItemRecordOfId(id).EquipSlot;
}

// The advanced skills recompute the bonus totals: mode 0 after an equipment change, 1
// after the removal step.
void SumGearBonuses(uint8_t mode) { Context().CraftingWorld().SumGearBonuses(mode); }

}  // namespace

bool Tqo_Role::IsSectContestWeapon(uint16_t itemId) {
    return std::find(kSectContestWeapons.begin(), kSectContestWeapons.end(), itemId) != kSectContestWeapons.end();
}

bool Tqo_Role::IsTournamentBannedItem(uint16_t itemId) {
    static constexpr uint16_t kLists[] = {
        12020, 11025, 12021, 14013, 15016, 12044, 11024, 12023, 27003, 18031, 13061, 11197, 11198, 18136, 18137,
        12170, 11173, 12172, 14090, 15114, 12174, 11175, 12176, 27172, 18111, 13100, 11195, 11196, 18134, 18135,
        12169, 11172, 12171, 14089, 15113, 12173, 11174, 12175, 27171, 18110, 13099, 11193, 11194, 18132, 18133,
        14830, 15830, 12844, 18836, 12845, 12846, 11835, 27845, 13830, 11836, 11837, 11838, 18837, 18838, 12847,
        // one by one
        11023, 11176, 12176, 12177, 13017, 13101, 14091, 14909, 14910, 14911, 15115, 18070, 18071, 18112, 18113,
        18114, 18115, 18116, 20048, 20085, 20827, 22056, 22093, 23020, 23033, 24027, 24028, 25046, 25082, 26827,
        27124, 27125, 27173, 58404, 58405, 58406};
    // The sixteen pairs of the conference's own equipment: 33746 to 33775, 33778 and 33779.
    if ((itemId >= 33746 && itemId <= 33775) || itemId == 33778 || itemId == 33779) return true;
    // Rows 1 to 17 of the contest-banned equipment table that start-up fills.
    const auto& rows = ContestBannedEquipment();
    // Row 0 is skipped, and the table needs at least 18 entries for row 17 to exist.
    for (std::size_t row = 1; row <= 17; ++row) {
        const auto& ids = rows[row].ids;
        if (std::find(ids.begin(), ids.end(), static_cast<int32_t>(itemId)) != ids.end()) return true;
    }
    return std::find(std::begin(kLists), std::end(kLists), itemId) != std::end(kLists);
}

bool Tqo_Role::IsBannedInSectContest(uint16_t itemId) const {
    // For the restricted sects this is a list of what is allowed: everything except the contest
    // weapons is banned. For other sects the answer is false whatever the id, which leaves them to
    // the tournament list in Equip.
    return IsRestrictedSect(GetFactionId()) && !IsSectContestWeapon(itemId);
}

void Tqo_Role::Equip(int slot, int bag, int32_t index) {
    const uint32_t now = TickNow();
    // The wait starts before the other checks, so a refused attempt also blocks the next 500 ms.
    // LastItemMoveSet lets the first move through when there is no earlier time to compare with.
    if (LastItemMoveSet && now - LastItemMoveTime < kEquipGateMs) return;
    LastItemMoveTime = now;
    LastItemMoveSet = true;
    if (bag != 1 && bag != 2) return;
    if (slot < 1 || slot > 9) return;
    TRoleItem* e = EntryAt(bag, index);
    if (e == nullptr || e->ItemId == 0) return;
    const uint16_t id = e->Id();
    const int16_t variant = e->Variant;
    const uint8_t durability = e->Durability;

    BattleService& battle = Context().Battle();
    const int32_t fightKind = battle.RunningFightKind();
    const bool fighting = fightKind >= 0;
    if (IsUnloadedGun(id, variant)) return EquipNote("这把枪尚未装填子弹 无法装备");
    if (bag == 1 && fighting && battle.WeaponEffectRunning()) return EquipNote("属性武器效果尚未结束,无法卸下此装备");
    if (fighting && battle.PuppetActive()) return EquipNote("绝学泥偶效用仍在,不得使用此指令");
    if (e->State != 0) return;
    // The thousands of the id are compared with the battle's weapon kind: 13062 / 1000 gives 13,
    // so that weapon passes only for kind 13.
    if (slot == 6 && fightKind == 9 && id / 1000 != battle.SelfCreationWeaponKind())
        return EquipNote("自创武功时只能换同性质武器");
    const int32_t map = Context().Scene().CurrentMapId();
    if ((fightKind == 6 || fightKind == 18 || map == 64 || map == 1744) && IsTournamentBannedItem(id))
        return EquipNote("武林大会中无法使用此装备");
    if (fightKind == 10 && (IsTournamentBannedItem(id) || IsBannedInSectContest(id)))
        return EquipNote("门派竞技中无法使用此装备");
    if (EquipSlotOfItem(id) != slot) return;
    if (!MeetsItemRequirements(id)) return EquipNote("条件不足，无法装备");

    TEquipSlot& worn = EquipSlots[static_cast<size_t>(slot)];
    if (worn.ItemId != 0) {
        if (worn.State == kSlotLocked) return;
        // The take-off of the old item goes out before the request for the new one, and a locked
        // slot ends the call before either is sent.
        SendUnequipItem(Sender(), slot);
    }
    SendEquipItem(Sender(), slot, id, static_cast<uint16_t>(variant), durability);
    // The copy is needed because the slot is overwritten before the old item moves into the bag
    // place that the new one leaves.
    const TEquipSlot old = worn;
    // Ids above 32767 turn negative in the 16-bit field: 33746 is stored as -31790. Reading it
    // back through uint16_t restores the id, so comparisons have to cast first.
    worn = TEquipSlot{static_cast<int16_t>(id), variant, durability, kSlotLocked};
    e->ItemId = old.ItemId;
    e->Variant = old.Variant;
    e->Durability = old.Durability;
    e->Present = 1;
    if (old.ItemId != 0) {
        // A swap keeps the place filled, so the counts stay as they are. Only a formerly empty
        // slot leaves a hole and lowers both.
        e->State = kTakenOff;
    } else {
        e->State = 0;
        --Bag(bag).Count;
        --ItemTotal;
    }
    if (fighting && slot == 6) battle.RebuildCommandArtLists();
}

void Tqo_Role::Unequip(int slot) {
    if (slot < 1 || slot > 9) return;
    TEquipSlot& worn = EquipSlots[static_cast<size_t>(slot)];
    BattleService& battle = Context().Battle();
    const int32_t fightKind = battle.RunningFightKind();
    const bool fighting = fightKind >= 0;
    const uint16_t id = static_cast<uint16_t>(worn.ItemId);
    if (fighting && IsAttributeWeapon(id) && battle.WeaponEffectRunning())
        return EquipNote("属性武器效果尚未结束,无法卸下此装备");
    if (fighting && battle.PuppetActive()) return EquipNote("绝学泥偶效用仍在,不得使用此指令");
    if (worn.ItemId == 0 || worn.State == kSlotLocked) return;
    // Restricted sects may take off only slot 6 here, the reverse of the usual freedom.
    if (fightKind == 10 && IsRestrictedSect(GetFactionId()) && slot != 6)
        return EquipNote("门派竞技中无法卸下此装备");
    // Equip compares this kind with id / 1000, so 18 corresponds to ids 18000 to 18999; for any
    // other kind the weapon stays on.
    if (slot == 6 && fightKind == 9 && battle.SelfCreationWeaponKind() != 18)
        return EquipNote("自创武功时不能卸下武器");
    // A take-off the bags cannot hold would lose the item: nothing is sent and the slot
    // keeps it.
    if (!HasRoomFor(id)) return;
    SendUnequipItem(Sender(), slot);
    worn.ItemId = 0;
    AddItem(id, worn.Variant, worn.Durability, kTakenOff);
    if (fighting && slot == 6) battle.RebuildCommandArtLists();
}

// Mirrors the refusals of AddItem, whose result Unequip does not look at. A new reason for AddItem
// to refuse therefore has to be added here as well.
bool Tqo_Role::HasRoomFor(uint16_t itemId) const {
    const int b = BagOfItem(itemId);
    if (b == 0 || ItemTotal >= TRoleBag::kPlaces) return false;
    if (ItemSpecialKind(itemId) == 1 &&
        std::any_of(EquipSlots.begin() + 1, EquipSlots.end(), [](const TEquipSlot& s) { return s.State == kSlotLocked; }))
        return false;
    const TRoleBag& bag = Bag(b);
    // Length covers holes too. Below the limit AddItem can append a place; at the limit only a
    // hole left by a removed item will do.
    if (bag.Length < TRoleBag::kPlaces) return true;
    return std::any_of(bag.Places.begin(), bag.Places.end(), [](const TRoleItem& e) { return e.ItemId == 0; });
}

void Tqo_Role::ConfirmEquip(int slot, uint16_t itemId, int16_t variant, uint8_t durability) {
    if (slot < 1 || slot > 9) return;
    TEquipSlot& worn = EquipSlots[static_cast<size_t>(slot)];
    // The lock goes only when the answer repeats id, variant and durability. Otherwise the slot
    // stays locked, unless the sealed-item rule below applies.
    if (static_cast<uint16_t>(worn.ItemId) == itemId && worn.Variant == variant && worn.Durability == durability) {
        worn.State = 0;
        SumGearBonuses(0);
    }
    // A sealed item whose slot holds the 10-bit value 1000 takes the server's value.
    if (ItemSpecialKind(itemId) == 1 && static_cast<uint16_t>(worn.ItemId) == itemId) {
        const int32_t v = worn.Variant;
        // The value is either the whole variant or its low two bits followed by the durability
        // byte: variant 7 with durability 232 gives 3 * 256 + 232 = 1000. A variant of exactly 3
        // is left out, as in RemovalState.
        const bool thousand = v == 1000 || (v != 3 && (v & 3) * 256 + worn.Durability == 1000);
        if (thousand) {
            worn.State = 0;
            worn.Variant = variant;
            worn.Durability = durability;
        }
    }
}

void Tqo_Role::ReleaseLockedEquipment(uint16_t itemId, int16_t variant, uint8_t durability) {
    for (int slot = 1; slot <= 9; ++slot) {
        TEquipSlot& worn = EquipSlots[static_cast<size_t>(slot)];
        if (worn.State != kSlotLocked || static_cast<uint16_t>(worn.ItemId) != itemId || worn.Variant != variant ||
            worn.Durability != durability)
            continue;
        // The slot is cleared before AddItem runs, because AddItem refuses a sealed item while a
        // slot is locked, and this slot would still count.
        worn = TEquipSlot{};
        AddItem(itemId, variant, durability, 0);
        return;
    }
}

void Tqo_Role::WearItemFromBag(uint16_t itemId, int16_t variant, uint8_t durability, int slot) {
    if (itemId == 0 || slot < 1 || slot > 9) return;
    // Writing state 0 first also lifts a lock on this slot. RemoveItem then looks for a sealed
    // item of value 1000 in state 18 only if some other slot is locked.
    EquipSlots[static_cast<size_t>(slot)] = TEquipSlot{static_cast<int16_t>(itemId), variant, durability, 0};
    RemoveItem(itemId, variant, durability, 0);
}

// Frees one entry per call, the first in bag and place order whose item belongs to the slot. The
// answer names only a slot, so the item's own record has to supply the match.
void Tqo_Role::ReleaseReturnedItem(int slot, uint8_t state) {
    for (int b = 1; b <= 2; ++b) {
        TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || e.EntryState() != state || EquipSlotOfItem(e.Id()) != slot) continue;
            e.State = 0;
            return;
        }
    }
}

void Tqo_Role::ConfirmUnequip(int slot) {
    ReleaseReturnedItem(slot, kTakenOff);
    SumGearBonuses(1);
}

// Applies no fight rules and puts nothing into a bag. True tells the caller that the message went
// out and the slot is now empty.
bool Tqo_Role::UnequipIfWorn(uint16_t itemId, int16_t variant, uint8_t durability) {
    const int slot = EquipSlotOfItem(itemId);
    if (slot < 1 || slot > 9) return false;
    TEquipSlot& worn = EquipSlots[static_cast<size_t>(slot)];
    if (static_cast<uint16_t>(worn.ItemId) != itemId || worn.Variant != variant || worn.Durability != durability ||
        worn.State == kSlotLocked)
        return false;
    SendUnequipItem(Sender(), slot);
    worn.ItemId = 0;
    return true;
}

void Tqo_Role::ReturnEquipment(uint8_t action) {
    // Empties a slot into its bag (state 0); `clearAvatar` also takes it off the figure.
    auto back = [this](int slot, bool clearAvatar) {
        TEquipSlot& worn = EquipSlots[static_cast<size_t>(slot)];
        const TEquipSlot old = worn;
        worn = TEquipSlot{};
        if (old.ItemId != 0) AddItem(static_cast<uint16_t>(old.ItemId), old.Variant, old.Durability, 0);
        if (clearAvatar && avatar_ != nullptr) avatar_->SetWornItem(slot, 0, 0, 0);
    };
    if (action == 10) {
        for (int slot = 1; slot <= 9; ++slot)
            if (slot != 5 && slot != 6) back(slot, true);
    } else if (action == 11) {
        RemoveSectContestItems();
    } else if (action == 12) {
        // The worn weapon goes into the bag first so that the sweep after it deletes that one too.
        // In the opposite order it would survive as a bag item.
        if (IsContestWeapon(static_cast<uint16_t>(EquipSlots[6].ItemId))) back(6, true);
        RemoveContestWeapons();
    } else if (action == 13) {
        back(6, true);
    } else if (action >= 21 && action <= 29) {
        const int slot = action - 20;
        // The action carries the slot: 26 empties slot 6. The figure is changed only for slots 1,
        // 3 and 6.
        back(slot, slot == 1 || slot == 3 || slot == 6);
    }
}

void Tqo_Role::RemoveContestWeapons() {
    TRoleBag& bag = Bag(1);
    for (int32_t i = 0; i < bag.Length; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || !IsContestWeapon(e.Id())) continue;
        // The quick slot is released while the entry still holds its values, since the next step
        // sets id, variant and durability to 0.
        if (e.EntryState() == entry_state::kLinked)
            ReleaseQuickSlotOf(e.Id(), e.Variant, static_cast<uint16_t>(i), e.Durability);
        e.ItemId = 0, e.Variant = 0, e.Durability = 0, e.State = 0;
        --bag.Count;
        --ItemTotal;
    }
}

// Deletes without giving anything back, from the slots as well, even locked ones. Bag Length
// stays, so the emptied places are holes that AddItem fills again.
void Tqo_Role::RemoveSectContestItems() {
    for (int b : {2, 1}) {
        TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || !IsSectContestWeapon(e.Id())) continue;
            e.ItemId = 0, e.Variant = 0, e.Durability = 0, e.State = 0;
            --bag.Count;
            --ItemTotal;
        }
    }
    for (int slot = 1; slot <= 9; ++slot)
        if (IsSectContestWeapon(static_cast<uint16_t>(EquipSlots[static_cast<size_t>(slot)].ItemId)))
            EquipSlots[static_cast<size_t>(slot)] = TEquipSlot{};
}

}  // namespace qc
