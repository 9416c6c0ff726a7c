// Wear and decay of what the own character carries: a tool wears with use, a worn item
// in fights, a death costs carried goods one point each, a decay takes an amount from
// perishable goods. Each operation changes the own copy and tells the player what broke;
// the server holds the true values and sends them again later.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "ui/qo_cursor.h"
#include "world/ground_items.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

using Range = std::pair<uint16_t, uint16_t>;

// Both ends of a range count, so a single id is written as a pair of itself: {11179, 11179}
// matches 11179 and nothing else.
bool InRanges(uint16_t id, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (id >= r.first && id <= r.second) return true;
    return false;
}

// Goods no death or decay touches: quest pieces, keys, licences, the kinds of letters,
// mounts and special bags.
bool KindExempt(uint16_t id) {
    const uint8_t kind = ItemRecordOfId(id).Kind;
    return kind == 18 || kind == 19 || kind == 20 || kind == 28 || kind == 35 || kind == 38;
}

// Asked for bag 3 alone; bags 4 and 5 wear without it. The id list is tested first, so the item
// record is looked up just for ids outside it.
bool DeathExemptBag3(uint16_t id) {
    return InRanges(id, {{11179, 11179}, {12180, 12180}, {13104, 13104}, {14094, 14094}, {15118, 15118},
                         {18119, 18119}, {33550, 33557}, {33618, 33622}, {33624, 33635}, {33727, 33728},
                         {33742, 33742}, {33782, 33813}, {35053, 35053}, {40781, 40781}, {40840, 40840},
                         {48040, 48040}, {48042, 48043}, {57001, 57999}, {58134, 58134}, {58204, 58204},
                         {58514, 58517}, {58522, 58525}, {58527, 58527}, {58536, 58538}, {63031, 63036},
                         {63531, 63531}}) ||
           KindExempt(id);
}

// Each id listed here is also in the death list, but not the other way round: 33782 to 33787
// escape a death and still decay unless their kind is exempt.
bool DecayExemptBag3(uint16_t id) {
    return InRanges(id, {{33788, 33813}, {35053, 35053}, {40781, 40781}, {40840, 40840}, {57001, 57999},
                         {58134, 58134}, {58204, 58204}, {58527, 58527}, {63031, 63036}}) ||
           KindExempt(id);
}

bool IsProtectionItem(uint16_t id) {
    return InRanges(id, {{51019, 51054}, {51204, 51209}, {51283, 51320}, {51501, 51501}});
}

// What a lost bag-3 item says: a failed job names the job, anything else breaks.
ByteString LostBag3ItemNote(uint16_t id) {
    // The three job lists interleave but neither overlap nor leave a gap from 47001 to 47163, so
    // the order of the tests does not matter. An id moved from one list must be added to another,
    // or it falls through to the plain break text.
    if (InRanges(id, {{47001, 47036}, {47091, 47114}, {47163, 47163}})) return "代送镖局包裹失败！";
    if (InRanges(id, {{47037, 47072}, {47085, 47090}, {47115, 47138}, {47147, 47161}})) return "保镖失败！";
    if (InRanges(id, {{47073, 47084}, {47139, 47146}, {47162, 47162}})) return "代送驿站信件失败！";
    return ItemRecordOfId(id).Name.Str() + ByteString("损坏");
}

void Note(const ByteString& text, uint8_t colour) { Context().MessageLog().AddNote(text, colour); }

// A lost bag-5 item: a protection item fails its job; every item shows its own message
// as its record asks (1 the message log, 2 the chat history).
void ReportLostBag5Item(uint16_t id) {
    // This does not end the report: a protection item can give the failed-job note and then the
    // message of its own record. A PictureNo other than 1 or 2 adds nothing.
    if (IsProtectionItem(id)) Note("保护雇主失败！", 2);
    const ItemRd& rd = ItemRecordOfId(id);
    if (rd.PictureNo == 1) Note(rd.Description.Str(), 0);
    if (rd.PictureNo == 2) Context().MessageLog().AddChatLine(rd.Description.Str(), 11);
}

// Entries carry no unique number, so id, variant and old durability together find one. Equal
// entries are interchangeable and callers that want one take the first. The durability compared is
// the one before the change, so a copy that missed an earlier update is no longer found.
bool MatchesWear(const TRoleItem& e, uint16_t id, int16_t variant, uint8_t durability) {
    return e.ItemId != 0 && e.Id() == id && e.Variant == variant && e.Durability == durability;
}

}  // namespace

// The same tool can be recorded in up to three places: the selected-tool fields, a bag-3 entry and
// a quick slot. All are matched by the old durability and must move to the new one together. At
// most one bag entry changes, and a new value of 0 is stored without deleting it.
void Tqo_Role::ApplyToolWear(uint16_t itemId, int16_t variant, uint8_t newDurability, uint8_t oldDurability) {
    // The selected-tool fields are what RwReleaseTool later passes to ResetItemState, so they have
    // to follow the wear of the entry. The test for 0 keeps an empty selection from matching item
    // id 0.
    if (static_cast<uint16_t>(ToolItemId) == itemId && ToolItemId != 0 &&
        static_cast<int16_t>(ToolVariant) == variant && ToolDurability == oldDurability)
        ToolDurability = newDurability;
    TRoleBag& bag = Bag(3);
    auto first = [&](uint8_t state) -> TRoleItem* {
        // Length is data and kPlaces the fixed size of the array, so both bound the index.
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (MatchesWear(e, itemId, variant, oldDurability) && e.EntryState() == state) return &e;
        }
        return nullptr;
    };
    // The tool in hand first: it is freed with its new wear.
    if (TRoleItem* e = first(4)) {
        e->Durability = newDurability;
        // The on-sale bit shares the byte with the state and is carried over; the rest of the byte
        // becomes free.
        e->State = static_cast<uint8_t>((e->State & entry_state::kOnSaleBit) | entry_state::kFree);
        return;
    }
    // A linked entry has a twin in the quick slot, which must get the same durability or later
    // matches by old durability would miss it.
    if (TRoleItem* e = first(entry_state::kLinked)) {
        e->Durability = newDurability;
        UpdateQuickSlotDurability(itemId, variant, newDurability, oldDurability);
        return;
    }
    // Free entries come last. With three equal tools at 30, one in hand, one linked and one free,
    // a wear to 29 changes the one in hand and leaves the other two at 30.
    if (TRoleItem* e = first(entry_state::kFree)) e->Durability = newDurability;
}

void Tqo_Role::UpdateQuickSlotDurability(uint16_t itemId, int16_t variant, uint8_t newDurability,
                                         uint8_t oldDurability) {
    const Tqo_Cursor* cursor = GameCursor();
    // Just the slot the cursor points at is considered, and 255 or a number past the array means
    // there is none.
    if (!cursor || cursor->QuickSlot == 255 || cursor->QuickSlot >= QuickSlots.size()) return;
    TQuickSlot& q = QuickSlots[cursor->QuickSlot];
    if (q.Linked == 0 || q.ItemId == 0 || static_cast<uint16_t>(q.ItemId) != itemId || q.Variant != variant ||
        q.Durability != oldDurability)
        return;
    q.Durability = newDurability;
    if (Tqo_GameSet* set = GameSet()) {
        const uint16_t page = set->CurrentBarPage;
        // Pages count from 1 and the array from 0, so page 3 writes ShortcutBar[2]; page 0 has to
        // be kept out, as it would index far past the end.
        if (page >= 1 && page <= Tqo_GameSet::kShortcutPages)
            set->ShortcutBar[page - 1u][cursor->QuickSlot].Durability = newDurability;
    }
}

// The worn slots are searched first, then the bag of the item if that is 1 or 2. The first match
// takes the new durability or is removed at 0, and the break messages follow only if something was
// found.
void Tqo_Role::ApplyEquipmentWear(uint16_t itemId, int16_t variant, uint8_t newDurability, uint8_t oldDurability) {
    if (itemId == 0) return;
    const ItemRd& rd = ItemRecordOfId(itemId);
    const ByteString name = rd.Name.Str();
    // The warning repeats for each wear that lands on 1 to 5: 6 is still silent, 5 warns, and 0 is
    // left to the break message below. It does not depend on the search finding the item.
    if (newDurability >= 1 && newDurability <= 5) {
        const ByteString text = name + ByteString(" 快要损坏");
        Note(text, 1);
        Context().MessageLog().AddChatLine(text, 11);
    }
    bool found = false;
    // The search starts at slot 1 and stops at the first match, so of two equal worn items one
    // takes the wear.
    for (size_t i = 1; i < EquipSlots.size() && !found; ++i) {
        TEquipSlot& s = EquipSlots[i];
        if (s.State == entry_state::kLocked || s.ItemId == 0 || static_cast<uint16_t>(s.ItemId) != itemId ||
            s.Variant != variant || s.Durability != oldDurability)
            continue;
        found = true;
        if (newDurability > 0) s.Durability = newDurability;
        else s = TEquipSlot{};
    }
    if (!found) {
        const int b = BagOfItem(itemId);
        if (b == 1 || b == 2) {
            TRoleBag& bag = Bag(b);
            for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
                TRoleItem& e = bag.Places[static_cast<size_t>(i)];
                if (!MatchesWear(e, itemId, variant, oldDurability) || e.EntryState() != 2) continue;
                found = true;
                if (newDurability > 0) e.Durability = newDurability;
                else DeleteEntryAt(b, i);
                // Leaving right after the deletion means the loop does not go on over a bag that
                // has just changed.
                break;
            }
        }
    }
    if (!found || newDurability != 0) return;
    const bool inBattle = Context().Battle().InBattle();
    Note(ByteString("!$*!") + name + ByteString("损坏"), 2);
    Context().MessageLog().AddChatLine(name + ByteString(inBattle ? " 在战斗中损坏" : "损坏"), 11);
    // The slot number is taken from the item record, because the worn slot or bag entry that broke
    // has been cleared by now.
    if (RoleAvatarLink* link = AvatarLink()) link->SetWornItem(rd.EquipSlot, 0, 0, 0);
    // Slot 6 is the one SetItemVariant treats as the weapon; losing it in a battle calls for new
    // command art lists.
    if (inBattle && rd.EquipSlot == 6) Context().Battle().RebuildCommandArtLists();
}

// All matching slots lose a point, not just the one under the cursor. The durability passed must
// be the one before the bag entry is worn, or nothing matches.
void Tqo_Role::WearQuickSlots(uint16_t itemId, int16_t variant, uint8_t durability) {
    for (TQuickSlot& q : QuickSlots) {
        if (q.ItemId == 0 || static_cast<uint16_t>(q.ItemId) != itemId || q.Variant != variant ||
            q.Durability != durability)
            continue;
        // The limit matches wearOne, so slot and entry vanish together at 1; it also keeps a 0
        // from wrapping round to 255.
        if (q.Durability <= 1) q = TQuickSlot{};
        else --q.Durability;
    }
}

void Tqo_Role::ApplyDeathWear() {
    // One point off an entry; at 1 the entry goes (in bag 5, and for a bag-3 entry held
    // back by the client, also at 0). Returns whether it went.
    auto wearOne = [this](int b, int32_t i) {
        TRoleItem& e = Bag(b).Places[static_cast<size_t>(i)];
        if (e.Durability > 1) {
            --e.Durability;
            return false;
        }
        DeleteEntryAt(b, i);
        return true;
    };
    // A worn entry of bag 3 or 4 has a point to lose: one at 0 is out of range, which ends
    // the message; what was worn before it keeps its new values.
    auto needPoint = [this](int b, int32_t i, uint8_t state) {
        const TRoleItem& e = Bag(b).Places[static_cast<size_t>(i)];
        if (e.Durability == 0 && (state != 16 || b == 4))
            throw RangeError("death wear of an item at durability 0 in bag " + std::to_string(b));
    };
    // Bags 3 and 4 by entry state: what is held for the server goes back to free first.
    auto wearByState = [&](int b, int32_t i) {
        TRoleItem& e = Bag(b).Places[static_cast<size_t>(i)];
        // These values are copied first: the cases below overwrite State and wearOne may delete
        // the entry, while the checks and the note still need them.
        const uint16_t id = e.Id();
        const uint8_t onSale = e.State & entry_state::kOnSaleBit;
        const uint8_t state = e.EntryState();
        switch (state) {
            case entry_state::kInUse:
                e.State = onSale;
                break;
            case entry_state::kHandingOver:
                // The ground key contains the durability, so the drop must be removed before the
                // point is taken off.
                if (Tqo_GdItemManager* ground = GdItemManager())
                    ground->RemoveOwnDrop(GroundItemKey{id, static_cast<uint16_t>(e.Variant), e.Durability});
                e.State = onSale;
                break;
            case entry_state::kLinked:
                WearQuickSlots(id, e.Variant, e.Durability);
                break;
            case 16:
                e.State = onSale;
                break;
            case entry_state::kFree:
            case entry_state::kLeftByUse:
                break;
            default:
                // An entry in any other state loses nothing and is not checked for durability 0.
                return;
        }
        // The state read before the reset is passed on, since State itself may already say free. A
        // state-16 entry of bag 3 at 0 passes, and wearOne then removes it.
        needPoint(b, i, state);
        if (wearOne(b, i)) Note(b == 3 ? LostBag3ItemNote(id) : ItemRecordOfId(id).Name.Str() + ByteString("损坏"), 2);
    };
    for (int b : {3, 4}) {
        TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || e.Durability == 200) continue;
            if (b == 3 && DeathExemptBag3(e.Id())) continue;
            wearByState(b, i);
        }
    }
    TRoleBag& bag5 = Bag(5);
    // Bag 5 ignores entry states and the exempt lists, and an entry at 0 is removed instead of
    // raising an error. As in the other bags, durability 200 is left alone.
    for (int32_t i = 0; i < bag5.Length && i < TRoleBag::kPlaces; ++i) {
        const TRoleItem& e = bag5.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || e.Durability == 200) continue;
        const uint16_t id = e.Id();
        if (wearOne(5, i)) ReportLostBag5Item(id);
    }
}

void Tqo_Role::ApplyDecay(int32_t amount) {
    // A negative amount would add durability, so it counts as 0. Even then entries already at 0
    // are removed, because 0 is not greater than 0.
    if (amount < 0) amount = 0;
    for (int b : {3, 4, 5}) {
        TRoleBag& bag = Bag(b);
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || e.Durability == 200) continue;
            const uint16_t id = e.Id();
            if (b == 3 && DecayExemptBag3(id)) continue;
            // An entry survives only with something left: with an amount of 3, durability 10
            // becomes 7, while 3 or less is removed. Entry states play no part here.
            if (e.Durability > amount) {
                e.Durability = static_cast<uint8_t>(e.Durability - amount);
                continue;
            }
            DeleteEntryAt(b, i);
            if (b == 5) ReportLostBag5Item(id);
            else Note(ItemRecordOfId(id).Name.Str() + ByteString("腐坏"), 2);
        }
    }
    // Compacting waits until all bags are walked, as entries moved during the loops could slip
    // past the index.
    CompactBags();
    const Tqo_Man* avatar = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    uint32_t& mount = OwnStatus().MountValue;
    // The lower limit keeps the unsigned value from wrapping: 5 becomes 1, and 4 or less stays.
    if (avatar != nullptr && avatar->Riding != 0 && mount >= 5 && mount <= 9999999) mount -= 4;
}

// The variant is part of what identifies an item, so the old one is needed to find it. The weapon
// slot goes before the bags, one item changes, and its durability stays as it is.
void Tqo_Role::SetItemVariant(uint16_t itemId, int16_t variant, int16_t newVariant, uint8_t durability) {
    if (itemId == 0) return;
    TEquipSlot& weapon = EquipSlots[6];
    if (weapon.ItemId != 0 && static_cast<uint16_t>(weapon.ItemId) == itemId && weapon.Variant == variant &&
        weapon.Durability == durability) {
        weapon.Variant = newVariant;
        return;
    }
    const int b = BagOfItem(itemId);
    if (b == 0) return;
    TRoleBag& bag = Bag(b);
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (MatchesWear(e, itemId, variant, durability)) {
            e.Variant = newVariant;
            return;
        }
    }
}

}  // namespace qc
