/*
 * Edits the stored shortcut pages and decides which items are restricted. Each edit first saves
 * the shown page, so the search works on current data, then walks the places with a visitor that
 * ends the walk by returning true. Adding and removing load the shown page again only when a place
 * changed. The item check is separate and depends on two tables of inclusive id ranges and the
 * item table.
 */
#include "features/events/shortcut_rules.h"

#include <algorithm>
#include <iterator>

#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct RestrictedRange {
    uint16_t first, last;
};

constexpr RestrictedRange kRestrictedItems[] = {
    {11179, 11184}, {12180, 12185}, {13104, 13109}, {14094, 14099}, {15118, 15123}, {15901, 15906},
    {18119, 18124}, {23054, 23063}, {33550, 33552}, {33618, 33622}, {33782, 33784}, {37122, 37124},
    {37199, 37199}, {37254, 37255}, {41051, 41232}, {48027, 48027}, {57501, 57523}, {57901, 57947},
    {58463, 58463}, {58494, 58495}, {58593, 58593}, {58679, 58900}, {63182, 63511}, {63533, 63533},
    {63553, 63554}, {63575, 63576}, {63601, 64000},
};

// Not quite the restricted ranges again: 11179 stays restricted because its released range starts
// at 11180, while 15901 to 15906 is released whole.
constexpr RestrictedRange kReleasedItems[] = {
    {11180, 11184}, {12181, 12185}, {13105, 13109}, {14095, 14099}, {15119, 15123}, {15901, 15906}, {18120, 18124},
};

template <size_t N>
bool InRestrictedRanges(const RestrictedRange (&ranges)[N], uint16_t id) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [id](const RestrictedRange& r) { return id >= r.first && id <= r.last; });
}

using ShortcutPlace = Tqo_GameSet::ShortcutPlace;

// The bar steps through all its pages, so every stored page is in use.
template <typename Visit>
bool EachShortcutPlace(Visit visit) {
    // Without a game set the walk reports false, as if no place matched, so callers skip the
    // reload.
    if (GameSet() == nullptr) return false;
    for (auto& page : GameSet()->ShortcutBar)
        for (ShortcutPlace& place : page)
            if (visit(place)) return true;
    return false;
}

// The bar's eight slots are the live copy of the current page: stored before the pages
// are searched, loaded again after a change.
void StoreShownPage() {
    if (OwnRole() != nullptr) OwnRole()->SaveShortcutPage();
}
void ReloadShownPage() {
    if (OwnRole() != nullptr) OwnRole()->LoadShortcutPage();
}

}  // namespace

void ClearShortcutItems() {
    if (OwnRole() == nullptr) return;
    StoreShownPage();
    // The visitor always returns false, so the walk goes on through all the pages.
    EachShortcutPlace([](ShortcutPlace& place) {
        if (place.ItemId != 0) OwnRole()->RemoveFromShortcutBar(place.ItemId, 1);
        return false;
    });
}

void AddShortcutItem(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    StoreShownPage();
    const bool placed = EachShortcutPlace([&](ShortcutPlace& place) {
        if (place.ItemId != 0) return false;
        place.ItemId = itemId;
        place.Variant = variant;
        place.Durability = itemByte;
        return true;
    });
    if (placed) ReloadShownPage();
}

void RemoveShortcutItem(uint16_t itemId) {
    StoreShownPage();
    // Id 0 marks an empty place; searching for it would match one and count as a removal.
    if (itemId == 0) return;
    const bool removed = EachShortcutPlace([itemId](ShortcutPlace& place) {
        if (place.ItemId != itemId) return false;
        place = ShortcutPlace{};
        return true;
    });
    if (removed) ReloadShownPage();
}

bool IsRestrictedItem(uint16_t itemId) {
    const bool released = Commute() != nullptr && Commute()->EventModeFlag != 0;
    // Tested first, so a release overrides both the fixed list and special kind 2.
    if (released && InRestrictedRanges(kReleasedItems, itemId)) return false;
    return InRestrictedRanges(kRestrictedItems, itemId) || ItemSpecialKind(itemId) == 2;
}

}  // namespace qc
