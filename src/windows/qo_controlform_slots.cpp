// The control bar's shortcut pages: nine pages of command hot slots and fifty pages of
// item slots, both kept in the per-role settings.
#include <algorithm>

#include "core/client_context.h"
#include "core/game_set.h"
#include "ui/qo_cursor.h"
#include "windows/command_gates.h"
#include "windows/qo_controlform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_shortcutimage.h"
#include "world/mav_itemnpc.h"
#include "world/world_utils.h"
#include "engine/tables/item_table.h"
#include "base/errors.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Pages are counted from 1 and the stored arrays from 0, hence the `page - 1` at each access.
constexpr int kCommandPages = Tqo_GameSet::kPageCount;
constexpr int kItemPages = Tqo_GameSet::kShortcutPages;

// The first (or, from the end, the last) item page that holds a used slot; page 1 when
// none does.
int FindUsedShortcutPage(const Tqo_GameSet& set, bool fromEnd) {
    for (int i = 0; i < kItemPages; ++i) {
        // Walks 1, 2, 3 and so on, or from the last page downwards; the first page with a used
        // slot wins.
        const int page = fromEnd ? kItemPages - i : i + 1;
        const auto& places = set.ShortcutBar[static_cast<std::size_t>(page - 1)];
        if (std::any_of(places.begin(), places.end(), [](const auto& p) { return p.ItemId != 0; })) return page;
    }
    return 1;
}

// Saves the own character's quick slots into the current item page, changes the page and
// loads the new page's slots; the cursor's selected quick slot is none afterwards.
void ShowItemPage(int page) {
    if (GameSet() == nullptr) return;
    if (OwnRole() != nullptr) {
        // The role does the saving and loading of its slots; without a role there is nothing to
        // save, so only the page number changes.
        OwnRole()->ShowShortcutPage(page);
    } else {
        GameSet()->CurrentBarPage = static_cast<uint16_t>(page);
    }
    if (GameCursor() != nullptr) GameCursor()->QuickSlot = 255;
}

}  // namespace

uint16_t Tqo_ControlForm::ShownCommandPage() const { return GameSet() != nullptr ? GameSet()->CommandPage : CommandPage; }

uint16_t Tqo_ControlForm::ShownItemPage() const { return GameSet() != nullptr ? GameSet()->CurrentBarPage : ItemPage; }

// Writes only the settings, not the button on the bar, so callers update the button themselves.
// Without settings, or with a value out of range, nothing is stored.
void Tqo_ControlForm::StoreCommandSlot(int32_t slot, int32_t id) {
    if (GameSet() == nullptr) return;
    const int page = GameSet()->CommandPage;
    // Only a page 1..9, a slot 0..7 and an id of 16 bits can be stored.
    if (page < 1 || page > kCommandPages || slot < 0 || slot >= Tqo_GameSet::kSlotsPerPage) return;
    // The stored type is int16_t: an id such as 40000 is dropped here, and the slot keeps its
    // former value.
    if (id < INT16_MIN || id > INT16_MAX) return;
    GameSet()->CommandPages[static_cast<std::size_t>(page - 1)][static_cast<std::size_t>(slot)] = static_cast<int16_t>(id);
}

// Must follow every change of CommandPage, or the buttons would go on showing the former page's
// commands.
void Tqo_ControlForm::ReloadCommandSlots() {
    if (GameSet() == nullptr) return;
    const int page = GameSet()->CommandPage;
    if (page < 1 || page > kCommandPages) return;
    const auto& ids = GameSet()->CommandPages[static_cast<std::size_t>(page - 1)];
    for (std::size_t i = 0; i < CommandSlots.size(); ++i) CommandSlots[i]->SetCommand(ids[i]);
}

void Tqo_ControlForm::PrevCommandPage() {
    // Command pages stop at both ends, while the item pages wrap around.
    if (GameSet() == nullptr || GameSet()->CommandPage < 2) return;
    --GameSet()->CommandPage;
    ReloadCommandSlots();
}

void Tqo_ControlForm::NextCommandPage() {
    if (GameSet() == nullptr || GameSet()->CommandPage >= kCommandPages) return;
    ++GameSet()->CommandPage;
    ReloadCommandSlots();
}

// Searches from the shown page onwards, so free slots on earlier pages are not used, and an id
// already on the bar is added again. Pages turned on the way stay turned: with page 3 full and a
// gap on page 4, the bar ends on page 4.
void Tqo_ControlForm::AddCommand(int32_t id) {
    if (GameSet() == nullptr) return;
    while (GameSet()->CommandPage >= 1 && GameSet()->CommandPage <= kCommandPages) {
        const int page = GameSet()->CommandPage;
        const auto& ids = GameSet()->CommandPages[static_cast<std::size_t>(page - 1)];
        // -1 marks a free slot, the same value DropCommandSlot stores when it clears one.
        const auto free = std::find(ids.begin(), ids.end(), int16_t{-1});
        if (free != ids.end()) {
            const auto slot = static_cast<int32_t>(free - ids.begin());
            StoreCommandSlot(slot, id);
            CommandSlots[static_cast<std::size_t>(slot)]->SetCommand(id);
            return;
        }
        if (page >= kCommandPages) return;  // every page is full: the bar stays on page 9
        // Also moves the loop on: it raises the CommandPage that the condition reads, so the
        // search ends at page 9 at the latest.
        NextCommandPage();
    }
}

void Tqo_ControlForm::RunCommandSlot(int32_t id) {
    if (Context().SmallGames().SharkRaceMenuShown()) return;
    ExecuteCommand(Context(), id);
}

// A null target clears the slot and another slot of this bar swaps with it; a drop on anything
// else changes nothing.
void Tqo_ControlForm::DropCommandSlot(Tqo_TagButton* source, Tqo_GrBasic* target) {
    if (source == nullptr) return;
    if (target == nullptr) {
        source->Clear();
        StoreCommandSlot(source->Tag, -1);
        return;
    }
    auto* other = dynamic_cast<Tqo_TagButton*>(target);
    // The parent check keeps out tag buttons that belong to other windows.
    if (other == nullptr || other == source || other->Parent != this) return;
    std::swap(source->SlotEmpty, other->SlotEmpty);
    std::swap(source->CommandId, other->CommandId);
    std::swap(source->Picture, other->Picture);
    // Runs after the swap: the tags stayed in place, so each slot number is now stored with its
    // new command.
    StoreCommandSlot(source->Tag, source->CommandId);
    StoreCommandSlot(other->Tag, other->CommandId);
}

void Tqo_ControlForm::DropItemSlot(Tqo_GrBasic* sourceElement, Tqo_Element* target) {
    auto* source = dynamic_cast<Tqo_ShortCutImage*>(sourceElement);
    if (source == nullptr || OwnRole() == nullptr) return;
    if (Context().SmallGames().SharkRaceMenuShown()) return;
    Tqo_Role& role = *OwnRole();
    const int slot = static_cast<int>(CheckIndex(source->Tag, role.QuickSlots.size()));
    if (auto* other = dynamic_cast<Tqo_ShortCutImage*>(target); other != nullptr) {
        if (other == source || other->Parent != this) return;
        // The role's slots and the pictures are swapped separately; doing only one would make the
        // bar show the wrong item.
        role.SwapQuickSlots(slot, static_cast<int>(CheckIndex(other->Tag, role.QuickSlots.size())));
        std::swap(source->Empty, other->Empty);
        std::swap(source->PictureKey, other->PictureKey);
        return;
    }
    if (auto* object = dynamic_cast<TMav_ItemNpc*>(target); object != nullptr) {
        source->SetEmpty(true);
        const TQuickSlot& q = role.QuickSlots[static_cast<std::size_t>(slot)];
        if (q.ItemId != 0 && IsBag4ItemKind(ItemRecordOfId(static_cast<uint16_t>(q.ItemId)).Kind)) {
            // `q` refers into the role's own slot, so its values are passed on before
            // TakeFromQuickSlot works on that slot.
            TMav_ItemNpcManager::RoastItem(object->Id, static_cast<uint16_t>(q.ItemId),
                                           static_cast<uint16_t>(q.Variant), q.Durability);
            role.TakeFromQuickSlot(slot);
        }
        return;
    }
    // A drop on any other kind of element leaves the item on the bar.
    if (target == nullptr || dynamic_cast<Tqo_ItemImage*>(target) != nullptr) {
        source->SetEmpty(true);
        role.TakeFromQuickSlot(slot);
    }
}

void Tqo_ControlForm::PrevShortcutPage() {
    const int page = ShownItemPage();
    // Wraps around: back from page 1 leads to the last page.
    ShowItemPage(page <= 1 ? kItemPages : page - 1);
}

void Tqo_ControlForm::NextShortcutPage() {
    const int page = ShownItemPage();
    ShowItemPage(page >= kItemPages ? 1 : page + 1);
}

void Tqo_ControlForm::FirstShortcutPage() {
    if (GameSet() == nullptr) return;
    // Works in two steps. With used slots on pages 4 and 20, the first call from page 7 shows page
    // 1 and the next shows page 4.
    ShowItemPage(ShownItemPage() == 1 ? FindUsedShortcutPage(*GameSet(), false) : 1);
}

void Tqo_ControlForm::LastShortcutPage() {
    if (GameSet() == nullptr) return;
    // The mirror image: first the last page, then the last used one, page 20 in the same example.
    // When no page has a used slot, the second call lands on page 1.
    ShowItemPage(ShownItemPage() == kItemPages ? FindUsedShortcutPage(*GameSet(), true) : kItemPages);
}

}  // namespace qc
