// The own character's bags by its rules: counts that follow the server's word, the
// comparisons that map events and windows ask, the per-place operations of the
// inventory, the discard of an entry and the medicine chest's counters.
#include <algorithm>
#include <limits>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/random.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/world_module.h"

namespace qc {

namespace {

// Applies item changes to the character's bags, quick slots, waist pack and equipment, and answers
// questions about what is carried. A bag entry is one item: ItemId 0 marks an empty place, and
// EntryState tells whether the item is free, linked to a quick slot, waiting or dropped. Each
// bag's Count and the shared ItemTotal have to follow when a place is emptied. Discarding is
// different: the entry stays in its place with a new state while the drop is sent to the server.
// The item counters are a separate table keyed by item id.
constexpr uint16_t kWaistPackItem = 40943;
// Being 16 or more, this state also makes IsEntryOnSale answer no.
constexpr uint8_t kDroppedState = 19;
// Given by StoreEntryAt and taken back by ReleaseWaitingEntry.
constexpr uint8_t kFromPackState = 5;
constexpr uint8_t kToolInUseState = 4;
constexpr uint8_t kTakenOffState = 2;

// Both ends of a range belong to it: 47072 is goods, 47073 is not.
bool IsEscortGoods(uint16_t id) {
    return (id >= 47037 && id <= 47072) || (id >= 47085 && id <= 47090) || (id >= 47115 && id <= 47138) ||
           (id >= 47147 && id <= 47160);
}

bool IsEscortProtection(uint16_t id) {
    return (id >= 51019 && id <= 51054) || (id >= 51204 && id <= 51209) || (id >= 51283 && id <= 51320) ||
           id == 51501;
}

// With 3 held and 5 asked, codes 1 and 3 hold while 0 and 2 fail. An unknown code is false
// whatever the numbers.
bool CompareCount(int32_t c, int32_t code, int32_t n) {
    switch (code) {
    case 0: return c >= n;
    case 1: return c < n;
    case 2: return c == n;
    case 3: return c != n;
    default: return false;
    }
}

// Logged once per run: a saturated counter says the same thing every time.
bool counterSaturationLogged = false;

// Limits Length to the array, so loops that use it stay in bounds even if the stored value is
// negative or too large.
int32_t BagLength(const TRoleBag& bag) { return std::clamp(bag.Length, 0, TRoleBag::kPlaces); }

}  // namespace

// Gives a pointer into the bag itself, to empty places as well, so callers test ItemId. Bag 5 is
// refused here although other methods scan it.
TRoleItem* Tqo_Role::EntryAt(int bag, int32_t index) {
    // Places past the bag's length hold nothing the counts know of: writing there would
    // make an item no scan can see.
    if (bag < 1 || bag > 4) return nullptr;
    TRoleBag& b = Bag(bag);
    if (index < 0 || index >= BagLength(b)) return nullptr;
    return &b.Places[static_cast<size_t>(index)];
}

void Tqo_Role::RemoveItemsInState(uint16_t itemId, uint8_t state, int32_t count) {
    const int b = itemId == 0 ? 0 : BagOfItem(itemId);
    if (b == 0 || count <= 0) return;
    TRoleBag& bag = Bag(b);
    for (int32_t i = 0; count > 0 && i < BagLength(bag); ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        // The top bit of the wanted state is ignored: 0x85 looks for state 5.
        if (e.ItemId == 0 || e.Id() != itemId || e.EntryState() != (state & 0x7F)) continue;
        e.ItemId = 0;
        --bag.Count;
        --ItemTotal;
        --count;
    }
}

// A positive amount adds that many new items, a negative one removes them. Removal goes in two
// passes over the bag: free and linked entries first, then those left by a use. Taking 3 from one
// free, one linked and two left by use empties the first two and one of the others.
void Tqo_Role::ChangeItemCount(uint16_t itemId, int32_t amount, int16_t variant) {
    // Full bags take nothing (the one limit of AddItem that does not depend on the item):
    // a flood of adds costs no table look-ups once they are full.
    if (amount >= 0 && ItemTotal >= TRoleBag::kPlaces) return;
    const int b = itemId == 0 ? 0 : BagOfItem(itemId);
    if (b == 0) return;
    if (amount >= 0) {
        // Added items start with their full number of uses.
        const uint8_t wear = ItemRecordOfId(itemId).MaxUses;
        // A refused add leaves the bags as they were, so every later one would be refused
        // too: a server's count of 65,535 costs no more than the bags' free places.
        for (int32_t i = 0; i < amount; ++i)
            if (!AddItem(itemId, variant, wear, entry_state::kFree)) break;
        return;
    }
    // Widened before the sign changes, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    int64_t n = -static_cast<int64_t>(amount);
    int32_t taken = 0;
    TRoleBag& bag = Bag(b);
    const int32_t length = BagLength(bag);
    for (int32_t i = 0; n > 0 && i < length; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || e.Id() != itemId) continue;
        const uint8_t s = e.EntryState();
        // Entries in any other state, such as dropped or waiting ones, are not touched by this
        // pass.
        if (s != entry_state::kFree && s != entry_state::kLinked) continue;
        if (s == entry_state::kLinked) {
            // Only the slot's id goes: the bar's page keeps its place until it is saved.
            for (TQuickSlot& q : QuickSlots) {
                if (q.ItemId == e.ItemId && q.Variant == e.Variant && q.Durability == e.Durability) {
                    q.ItemId = 0;
                    break;
                }
            }
        }
        e.ItemId = 0;
        --n, ++taken;
    }
    // What an item use left behind goes last (bags 1..4 only).
    for (int32_t i = 0; b <= 4 && n > 0 && i < length; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || e.Id() != itemId || e.EntryState() != entry_state::kLeftByUse) continue;
        e.ItemId = 0;
        e.State = 0;
        --n, ++taken;
    }
    // Lowered by what was really found: asking for 5 with 3 present lowers both counts by 3.
    bag.Count -= taken;
    ItemTotal -= taken;
}

// Item id 0 or one without a bag is not an error: the count is simply 0 in the bags and the
// comparison still runs, so "fewer than 1" can be true.
bool Tqo_Role::CompareItemCountEx(uint16_t itemId, int32_t code, bool fullDurability, int32_t number) const {
    int32_t c = 0;
    const int b = itemId == 0 ? 0 : BagOfItem(itemId);
    if (b != 0) {
        const TRoleBag& bag = Bag(b);
        const uint8_t full = ItemRecordOfId(itemId).MaxUses;
        for (int32_t i = 0; i < BagLength(bag); ++i) {
            const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || e.Id() != itemId) continue;
            const uint8_t s = e.EntryState();
            // An item in a passing state still counts as carried, but only in its own kind of bag:
            // taken off in bags 1 and 2, a tool in use in bag 3.
            const bool carried = s == entry_state::kFree || s == entry_state::kLinked ||
                                 (s == kTakenOffState && b <= 2) || (s == kToolInUseState && b == 3);
            if (!carried || (fullDurability && e.Durability != full)) continue;
            ++c;
        }
    }
    // Worn pieces count as well, and fullDurability does not apply to them. Slot 0 is left out.
    for (size_t i = 1; i < EquipSlots.size(); ++i)
        if (itemId != 0 && static_cast<uint16_t>(EquipSlots[i].ItemId) == itemId) ++c;
    return CompareCount(c, code, number);
}

bool Tqo_Role::CompareItemCount(uint16_t itemId, int32_t code, int32_t number) const {
    return CompareItemCountEx(itemId, code, false, number);
}

// Looks only for an entry linked to a quick slot and returns the first one that matches. On false,
// bag and index keep the values the caller gave them.
bool Tqo_Role::FindItem(uint16_t itemId, int16_t variant, uint8_t itemByte, int& bag, int& index) const {
    const int b = itemId == 0 ? 0 : BagOfItem(itemId);
    if (b < 1 || b > 4) return false;
    const TRoleBag& places = Bag(b);
    for (int32_t i = 0; i < BagLength(places); ++i) {
        const TRoleItem& e = places.Places[static_cast<size_t>(i)];
        if (e.ItemId != 0 && e.Id() == itemId && e.Variant == variant && e.Durability == itemByte &&
            e.EntryState() == entry_state::kLinked) {
            bag = b;
            index = i;
            return true;
        }
    }
    return false;
}

void Tqo_Role::ClearEntryAt(int bag, int32_t index) {
    TRoleItem* e = EntryAt(bag, index);
    // Entries in other states are refused, so a linked or waiting item cannot vanish through this
    // call.
    if (!e || e->ItemId == 0 || e->EntryState() != entry_state::kFree) return;
    e->ItemId = 0;
    --Bag(bag).Count;
    --ItemTotal;
}

void Tqo_Role::StoreEntryAt(int bag, uint16_t itemId, int32_t index, uint8_t itemByte, int16_t variant) {
    TRoleItem* e = EntryAt(bag, index);
    if (!e) return;
    // Read before ItemId is overwritten; otherwise clearing a place that was already empty would
    // lower the counts a second time.
    const bool held = e->ItemId != 0;
    // Ids above 32767 are stored as negative numbers: 40943 becomes -24593. Tests against 0 still
    // work, but comparing ids needs the unsigned form.
    e->ItemId = static_cast<int16_t>(itemId);
    e->Variant = variant;
    e->Durability = itemByte;
    e->Present = 1;
    if (itemId != 0) {
        e->State = kFromPackState;
    } else {
        e->State = 0;
        if (held) {
            --Bag(bag).Count;
            --ItemTotal;
        }
    }
}

bool Tqo_Role::ResetItemState(uint16_t itemId, int16_t variant, uint8_t itemByte, uint8_t state) {
    const int b = itemId == 0 ? 0 : BagOfItem(itemId);
    if (b == 0) return false;
    TRoleBag& bag = Bag(b);
    for (int32_t i = 0; i < BagLength(bag); ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId != 0 && e.Id() == itemId && e.Variant == variant && e.Durability == itemByte &&
            e.EntryState() == (state & 0x7F)) {
            // Subtracting instead of storing 0 leaves the top bit alone: 0x84 less 4 is 0x80.
            e.State = static_cast<uint8_t>(e.State - (state & 0x7F));
            return true;
        }
    }
    return false;
}

// Frees one entry per call, the first that matches, so two identical waiting items need two calls.
void Tqo_Role::ReleaseWaitingEntry(uint16_t itemId, int16_t variant, uint8_t itemByte) {
    const int b = itemId == 0 ? 0 : BagOfItem(itemId);
    if (b < 1 || b > 4) return;
    TRoleBag& bag = Bag(b);
    for (int32_t i = 0; i < BagLength(bag); ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId != 0 && e.Id() == itemId && e.Variant == variant && e.Durability == itemByte &&
            e.EntryState() == kFromPackState) {
            e.State = 0;
            return;
        }
    }
}

// Does the same work as the role's method, but finds the entry through a lookup table that is
// built on first use instead of scanning the bag.
void TRoleEntryIndex::ReleaseWaitingEntry(uint16_t itemId, int16_t variant, uint8_t itemByte) {
    const int b = itemId == 0 ? 0 : Tqo_Role::BagOfItem(itemId);
    if (b < 1 || b > 4) return;
    if (!built_) Build();
    const auto it = places_.find(Key(b, itemId, variant, itemByte, kFromPackState));
    if (it == places_.end() || it->second.empty()) return;
    const int32_t place = *it->second.begin();
    it->second.erase(it->second.begin());
    role_.Bag(b).Places[static_cast<size_t>(place)].State = 0;
    // The state is part of the key, so the place has to move from the waiting set to the free one;
    // otherwise the table would no longer match the bag.
    places_[Key(b, itemId, variant, itemByte, 0)].insert(place);
}

// Goods in bag 3 or protection in bag 5 are each enough alone, in whatever state the entry is.
bool Tqo_Role::CarriesEscortGoods() const {
    for (int32_t i = 0; i < BagLength(Bag(3)); ++i)
        if (Bag(3).Places[static_cast<size_t>(i)].ItemId != 0 && IsEscortGoods(Bag(3).Places[static_cast<size_t>(i)].Id()))
            return true;
    for (int32_t i = 0; i < BagLength(Bag(5)); ++i)
        if (Bag(5).Places[static_cast<size_t>(i)].ItemId != 0 &&
            IsEscortProtection(Bag(5).Places[static_cast<size_t>(i)].Id()))
            return true;
    return false;
}

// All refusals come before the entry changes state. Some write a note, while the drop lock and an
// unsuitable state end the call silently.
void Tqo_Role::DropItemAt(int bag, int32_t index) {
    TRoleItem* e = EntryAt(bag, index);
    if (!e || e->ItemId == 0) return;
    ClientContext& context = Context();
    if (CurrentSession() && CurrentSession()->ItemDropLock != 0) return;
    if (CurrentSession() && CurrentSession()->InMatch != 0) {
        context.MessageLog().AddNote("比赛中无法丢弃物品", 0);
        return;
    }
    if (e->EntryState() != entry_state::kFree && e->EntryState() != kToolInUseState) return;
    const uint16_t id = e->Id();
    // The pack cannot go while something is still in it.
    if (id == kWaistPackItem) {
        if (WaistPackHasItems()) {
            context.MessageLog().AddNote("请先卸下霹雳腰包上的东西", 0);
            return;
        }
        if (WorldModule* world = context.FindModule<WorldModule>()) world->Inventory().ArrangePackLayout(false);
    }
    switch (ItemRecordOfId(id).TradeClass) {
    case 4: case 5: case 8: case 9: case 12:
        context.MessageLog().AddNote("此物品无法丢弃", 0);
        return;
    default:
        break;
    }
    if (context.Mall().RejectActivatedItem(id, e->Variant, e->Durability)) return;
    // The entry keeps its place and the counts do not change. With this state a second call for
    // the same place stops at the state check above.
    e->State = kDroppedState;
    // A point near the own avatar, -10..+9 on each axis.
    int32_t x = 0, y = 0;
    if (Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr) x = own->X, y = own->Y;
    x += Random().Next(20) - 10;
    y += Random().Next(20) - 10;
    // Limited before narrowing: an avatar at 4 with an offset of -10 gives -6, which becomes 0
    // instead of wrapping to 65530. The ground item and the message use the same point.
    const uint16_t gx = static_cast<uint16_t>(std::clamp(x, 0, 65535));
    const uint16_t gy = static_cast<uint16_t>(std::clamp(y, 0, 65535));
    if (GdItemManager())
        GdItemManager()->AddOwnedItem(GroundItemKey{id, static_cast<uint16_t>(e->Variant), e->Durability}, gx, gy, -1, 0);
    if (MsgSender()) SendItemDrop(*MsgSender(), id, static_cast<uint16_t>(e->Variant), e->Durability, gx, gy);
}

// Id 0 gives -1 even though empty places hold it, so a caller cannot mistake an empty place for a
// counter.
int Tqo_Role::IndexOfItemCounter(uint16_t itemId) const {
    for (size_t i = 0; i < ItemCounters.size(); ++i)
        if (itemId != 0 && static_cast<uint16_t>(ItemCounters[i].ItemId) == itemId) return static_cast<int>(i);
    return -1;
}

void Tqo_Role::AddToItemCounter(uint16_t itemId, uint16_t amount) {
    if (itemId == 0) return;
    int place = IndexOfItemCounter(itemId);
    if (place < 0) {
        // Takes the first empty place with a count of 0 and lets the sum below fill it. If no
        // place is empty, the amount is dropped.
        for (size_t i = 0; i < ItemCounters.size(); ++i) {
            if (ItemCounters[i].ItemId == 0) {
                place = static_cast<int>(i);
                ItemCounters[i] = TItemCounter{static_cast<int16_t>(itemId), 0};
                break;
            }
        }
        if (place < 0) return;
    }
    uint16_t& count = ItemCounters[static_cast<size_t>(place)].Count;
    // Summed in 32 bits so the overflow can be seen: 65000 + 1000 is 66000, and the counter is set
    // to 65535.
    const uint32_t sum = uint32_t{count} + amount;
    if (sum > std::numeric_limits<uint16_t>::max()) {
        // A hostile or confused server could push the chest past its field: it stays full.
        if (!counterSaturationLogged) LogWarning("medicine chest counter saturated", "own-character");
        counterSaturationLogged = true;
        count = std::numeric_limits<uint16_t>::max();
        return;
    }
    count = static_cast<uint16_t>(sum);
}

void Tqo_Role::SubtractFromItemCounter(uint16_t itemId, uint16_t amount) {
    const int place = IndexOfItemCounter(itemId);
    if (place < 0) return;
    TItemCounter& c = ItemCounters[static_cast<size_t>(place)];
    // Reaching 0 frees the place instead of keeping an empty counter: 5 less 5, or less 8, makes
    // GetItemCounter answer -1 afterwards.
    if (int32_t{c.Count} - amount <= 0) c = TItemCounter{};
    else c.Count = static_cast<uint16_t>(c.Count - amount);
}

// The result -1 means the item has no counter, which is different from a counter standing at 0.
int32_t Tqo_Role::GetItemCounter(uint16_t itemId) const {
    const int place = IndexOfItemCounter(itemId);
    return place < 0 ? -1 : ItemCounters[static_cast<size_t>(place)].Count;
}

bool Tqo_Role::ItemCountersEmpty() const {
    return std::all_of(ItemCounters.begin(), ItemCounters.end(), [](const TItemCounter& c) { return c.ItemId == 0; });
}

// Each bit of areaMask picks one store: 1, 2, 4, 8 and 32 the bags 1 to 5, 16 the waist pack, 64
// the equipment, 128 the quick slots. A mask of 5 clears bags 1 and 3 and leaves quick slots for
// the same items alone.
void Tqo_Role::RemoveItemsOfGroup(uint8_t areaMask, uint8_t group, uint8_t options) {
    const bool ownSectOnly = (options & 2) != 0;
    const int32_t sect = GetFactionId();
    auto selected = [&](int16_t id) {
        // Empty places drop out before their id is looked up in the item table.
        if (id == 0) return false;
        const ItemRd& rd = ItemRecordOfId(static_cast<uint16_t>(id));
        return rd.UseAction == group && (!ownSectOnly || rd.KindValue == sect);
    };
    constexpr uint8_t kBagMasks[kBagCount] = {1, 2, 4, 8, 32};
    for (int b = 1; b <= kBagCount; ++b) {
        if ((areaMask & kBagMasks[b - 1]) == 0) continue;
        TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (!selected(e.ItemId)) continue;
            // Removes the entry whatever its state and wipes all its fields, not just the id.
            e = TRoleItem{};
            --bag.Count;
            --ItemTotal;
        }
    }
    if (areaMask & 16)
        for (TWaistPlace& w : WaistPack)
            if (selected(w.ItemId)) w = TWaistPlace{};
    if (areaMask & 128)
        for (TQuickSlot& q : QuickSlots)
            if (selected(q.ItemId)) q = TQuickSlot{};
    if (areaMask & 64)
        for (size_t slot = 1; slot < EquipSlots.size(); ++slot)
            if (selected(EquipSlots[slot].ItemId)) EquipSlots[slot] = TEquipSlot{};
}

// Identical items share one key, so every entry with the same id, variant and durability gets the
// mark and the same price. Entries not in the map are skipped, so a mark set earlier stays.
void Tqo_Role::MarkItemsOnSale(const std::unordered_map<uint64_t, int32_t>& prices) {
    if (prices.empty()) return;
    for (int b = 1; b <= 4; ++b) {
        TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || BagOfItem(e.Id()) != b) continue;
            const auto found = prices.find(SaleKey(e.Id(), e.Variant, e.Durability));
            if (found == prices.end()) continue;
            // Only the sale bit is added; the entry's state beside it is kept.
            e.State |= entry_state::kOnSaleBit;
            e.Price = found->second;
        }
    }
}

bool Tqo_Role::IsEntryOnSale(int bag, int32_t index) const {
    if (bag < 1 || bag > 4 || index < 0 || index >= TRoleBag::kPlaces) return false;
    const TRoleItem& e = Bag(bag).Places[static_cast<size_t>(index)];
    if (e.ItemId == 0 || !e.OnSale() || e.EntryState() >= 16) return false;
    // Bag 3 has one more condition: only kinds up to 39 count as on sale there.
    return bag != 3 || ItemRecordOfId(e.Id()).Kind <= 39;
}

}  // namespace qc
