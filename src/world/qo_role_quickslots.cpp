// The own character's eight quick slots and the 50 pages of the shortcut bar behind
// them. A bag entry put into a slot stays in its bag in state 20; the page place of the
// slot's page holds the same item, so the shortcuts survive a page step and a restart.
#include <algorithm>

#include "core/game_set.h"
#include "base/errors.h"
#include "engine/tables/item_table.h"
#include "ui/qo_cursor.h"
#include "world/qo_role.h"

namespace qc {

namespace {

using Place = Tqo_GameSet::ShortcutPlace;
constexpr int kPages = Tqo_GameSet::kShortcutPages;
constexpr uint8_t kLinkedState = 20;

// Ids whose shortcut is found by its item alone, without the bag place.
bool MatchesWithoutPlace(uint16_t id) {
    return id == 16013 || id == 16016 || id == 16017 || id == 16020 || id == 58216;
}

bool PlaceMatches(const Place& p, uint16_t id, int16_t variant, uint16_t index, uint8_t itemByte) {
    if (p.ItemId != id || p.ItemId == 0 || static_cast<int16_t>(p.Variant) != variant || p.Durability != itemByte)
        return false;
    return MatchesWithoutPlace(id) || p.EntryIndex == index;
}

bool SlotMatches(const TQuickSlot& q, uint16_t id, int16_t variant, uint16_t index, uint8_t itemByte) {
    if (q.ItemId == 0 || static_cast<uint16_t>(q.ItemId) != id || q.Variant != variant || q.Durability != itemByte)
        return false;
    if (MatchesWithoutPlace(id) || id == 48036) return true;
    if (id >= 45001 && id <= 45999) return q.Linked != 0 && q.EntryIndex == index;
    // 54010 is released with 54001..54009 and so is matched as they are.
    if (id >= 54001 && id <= 54010) return q.EntryIndex == index;
    return false;
}

Place PlaceOf(const TQuickSlot& q) {
    return Place{static_cast<uint16_t>(q.ItemId), static_cast<uint16_t>(q.Variant), q.Durability, q.Present,
                 q.EntryIndex, q.Linked, q.BarPage};
}

TQuickSlot SlotOf(const Place& p) {
    return TQuickSlot{static_cast<int16_t>(p.ItemId), static_cast<int16_t>(p.Variant), p.Durability, p.Present,
                      p.EntryIndex, p.Linked, p.BarPage};
}

// The game settings keep the pages; without them (outside the game stage) there is one
// page only, the quick slots themselves.
Tqo_GameSet* Pages() { return GameSet(); }

uint16_t CurrentPage() { return Pages() ? Pages()->CurrentBarPage : 1; }

std::array<Place, 8>& PageAt(int page) {
    if (page < 1 || page > kPages) throw RangeError("shortcut page");
    return Pages()->ShortcutBar[static_cast<size_t>(page - 1)];
}

}  // namespace

void Tqo_Role::SaveShortcutPage() {
    if (!Pages()) return;
    std::array<Place, 8>& page = PageAt(CurrentPage());
    for (size_t i = 0; i < QuickSlots.size(); ++i) page[i] = PlaceOf(QuickSlots[i]);
}

void Tqo_Role::LoadShortcutPage() {
    if (!Pages()) return;
    const std::array<Place, 8>& page = PageAt(CurrentPage());
    for (size_t i = 0; i < QuickSlots.size(); ++i) QuickSlots[i] = SlotOf(page[i]);
}

void Tqo_Role::ShowShortcutPage(int page) {
    if (!Pages()) return;
    SaveShortcutPage();
    Pages()->CurrentBarPage = static_cast<uint16_t>(std::clamp(page, 1, kPages));
    LoadShortcutPage();
    DraggedQuickSlot = 255;
}

void Tqo_Role::NextShortcutPage() {
    const int page = CurrentPage();
    ShowShortcutPage(page >= kPages ? 1 : page + 1);
}

bool Tqo_Role::AllQuickSlotsEmpty() const {
    return std::all_of(QuickSlots.begin(), QuickSlots.end(), [](const TQuickSlot& q) {
        return q.ItemId == 0 && q.Variant == 0 && q.EntryIndex == 0 && q.Linked == 0;
    });
}

namespace {

// Rule shared by both ways in: the slot and its page place take the entry, which goes
// on the bar (state 20).
void PutEntryInSlot(Tqo_Role& role, int slot, int bag, int32_t index, bool chosenSlot) {
    TQuickSlot& q = role.QuickSlots[CheckIndex(slot, role.QuickSlots.size())];
    TRoleItem& e = role.Bag(bag).Places[CheckIndex(index, Tqo_Role::kBagPlaces)];
    const uint16_t id = e.Id();
    const bool restorative = bag == 3 && ItemRecordOfId(id).Kind == 35 && id != 45005;
    const bool linked = restorative || (chosenSlot ? id == 48036 : id == 48005);
    const uint16_t page = CurrentPage();
    q.ItemId = e.ItemId;
    q.Variant = e.Variant;
    q.Durability = e.Durability;
    q.Present = 1;
    q.EntryIndex = static_cast<uint16_t>(index);
    q.Linked = linked ? 1 : 0;
    q.BarPage = static_cast<uint8_t>(page);
    e.State = kLinkedState;
    if (Pages() && page >= 1 && page <= kPages) PageAt(page)[static_cast<size_t>(slot)] = PlaceOf(q);
}

bool HoldsItem(Tqo_Role& role, int bag, int32_t index) {
    const TRoleItem* e = role.EntryAt(bag, index);
    return e != nullptr && e->ItemId != 0;
}

}  // namespace

void Tqo_Role::PutIntoQuickSlot(int bag, int32_t index) {
    if (!HoldsItem(*this, bag, index)) return;
    // Each turn either fills a slot or moves to a later page; 50 pages bound the turns.
    for (int turn = 0; turn <= kPages + 1; ++turn) {
        for (int s = 0; s < static_cast<int>(QuickSlots.size()); ++s) {
            if (QuickSlots[static_cast<size_t>(s)].ItemId == 0) {
                PutEntryInSlot(*this, s, bag, index, false);
                return;
            }
        }
        if (!Pages()) return;
        if (CurrentPage() < kPages) {
            NextShortcutPage();
            continue;
        }
        int page = 0, place = 0;
        if (!FindFreeShortcutPlace(page, place)) return;
        SaveShortcutPage();
        Pages()->CurrentBarPage = static_cast<uint16_t>(page);
        LoadShortcutPage();
    }
}

void Tqo_Role::PlaceInQuickSlot(int slot, int bag, int32_t index) {
    TQuickSlot& q = QuickSlots[CheckIndex(slot, QuickSlots.size())];
    if (!HoldsItem(*this, bag, index)) return;
    // The item the slot held goes back to free; the slot is filled again at once, so the
    // bar does not step as it would after emptying its last slot.
    if (q.ItemId != 0) ResetItemState(static_cast<uint16_t>(q.ItemId), q.Variant, q.Durability, kLinkedState);
    PutEntryInSlot(*this, slot, bag, index, true);
}

namespace {

// Empties the slot and frees its bag entry: a linked slot through its bag-3 place when
// that place is still on the bar, otherwise the first bar entry of the slot's item.
void ReleaseSlot(Tqo_Role& role, TQuickSlot& q) {
    const uint16_t id = static_cast<uint16_t>(q.ItemId);
    q.ItemId = 0;
    bool released = false;
    if (q.Linked != 0 && q.EntryIndex < Tqo_Role::kBagPlaces) {
        TRoleItem& e = role.Bag(3).Places[q.EntryIndex];
        if (e.State == kLinkedState) {
            e.State = 0;
            released = true;
        }
    }
    if (!released && id != 0) role.ResetItemState(id, q.Variant, q.Durability, kLinkedState);
    q.Linked = 0;
    q.EntryIndex = 0;
}

}  // namespace

void Tqo_Role::TakeFromQuickSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(QuickSlots.size())) return;
    ReleaseSlot(*this, QuickSlots[static_cast<size_t>(slot)]);
    if (AllQuickSlotsEmpty()) NextShortcutPage();
}

bool Tqo_Role::FindFreeShortcutPlace(int& page, int& place) const {
    if (!Pages()) return false;
    for (int p = 1; p <= kPages; ++p) {
        const std::array<Place, 8>& places = PageAt(p);
        for (int i = 0; i < 8; ++i) {
            if (places[static_cast<size_t>(i)].ItemId == 0) {
                page = p;
                place = i;
                return true;
            }
        }
    }
    return false;
}

int32_t Tqo_Role::ClearShortcutPlace(uint16_t itemId, int16_t variant, uint16_t entryIndex, uint8_t itemByte) {
    if (!Pages()) return -1;
    for (int p = 1; p <= kPages; ++p) {
        std::array<Place, 8>& places = PageAt(p);
        for (int i = 0; i < 8; ++i) {
            if (!PlaceMatches(places[static_cast<size_t>(i)], itemId, variant, entryIndex, itemByte)) continue;
            if (p == CurrentPage()) {
                places[static_cast<size_t>(i)] = Place{};
                return p;
            }
            SaveShortcutPage();
            Pages()->CurrentBarPage = static_cast<uint16_t>(p);
            LoadShortcutPage();
            TakeFromQuickSlot(i);
            places[static_cast<size_t>(i)] = Place{};
            return -1;
        }
    }
    return -1;
}

void Tqo_Role::ReleaseQuickSlotOf(uint16_t itemId, int16_t variant, uint16_t entryIndex, uint8_t itemByte) {
    if (ClearShortcutPlace(itemId, variant, entryIndex, itemByte) == -1) return;
    for (int s = 0; s < static_cast<int>(QuickSlots.size()); ++s) {
        if (SlotMatches(QuickSlots[static_cast<size_t>(s)], itemId, variant, entryIndex, itemByte)) {
            TakeFromQuickSlot(s);
            return;
        }
    }
}

void Tqo_Role::RemoveFromShortcutBar(uint16_t itemId, uint16_t count) {
    if (!Pages() || itemId == 0 || count == 0) return;
    const uint16_t saved = CurrentPage();
    uint16_t removed = 0;
    for (int p = 1; p <= kPages && removed < count; ++p) {
        SaveShortcutPage();
        Pages()->CurrentBarPage = static_cast<uint16_t>(p);
        LoadShortcutPage();
        DraggedQuickSlot = 255;
        std::array<Place, 8>& places = PageAt(p);
        for (int i = 0; i < 8 && removed < count; ++i) {
            Place& place = places[static_cast<size_t>(i)];
            if (place.ItemId != itemId) continue;
            // The place goes, and its entry is released through the slot of this page.
            // (Without the step to the next page that emptying the last slot brings: the
            // walk moves over the pages itself.)
            place = Place{};
            ReleaseSlot(*this, QuickSlots[static_cast<size_t>(i)]);
            ++removed;
        }
    }
    // Back to the page the player was on, whether or not every place was found.
    SaveShortcutPage();
    Pages()->CurrentBarPage = saved;
    LoadShortcutPage();
}

void Tqo_Role::SwapQuickSlots(int a, int b) {
    TQuickSlot& qa = QuickSlots[CheckIndex(a, QuickSlots.size())];
    TQuickSlot& qb = QuickSlots[CheckIndex(b, QuickSlots.size())];
    const bool draggedLinked = (DraggedQuickSlot == a && qa.Linked) || (DraggedQuickSlot == b && qb.Linked);
    if (draggedLinked && GameCursor()) GameCursor()->CancelAction();
    std::swap(qa, qb);
    qa.BarPage = qb.BarPage = static_cast<uint8_t>(CurrentPage());
}

}  // namespace qc
