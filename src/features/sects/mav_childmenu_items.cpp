// The child menu's pages that move items: page 3 puts equipment on the child and takes it
// off, page 4 sends the child to a market to sell, page 5 gives items to the child, page 6
// takes them back. On pages 4 to 6 the chosen items gather in the right grid; nothing
// changes hands until OK sends the whole list. On page 3 nothing moves until the server
// answers.
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "features/sects/mav_childmenu.h"
#include "net/out_code_152.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/mav_grid.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_textinputform.h"
#include "world/child_route_codes.h"
#include "world/child_routes.h"
#include "world/children.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// The two carriers raise what the child may hold. The big one is tested first wherever both count,
// so having both gives the big one's limits, not a sum.
constexpr uint16_t kItemsBigCarrier = 58413;
constexpr uint16_t kItemsSmallCarrier = 58415;
// Goes with the item code into the count of the child's carriers, so GivingWeightLimit and
// GivingPlaceLimit depend on this byte as well as on the code.
constexpr uint8_t kItemsCarrierByte = 200;
// The player's own place limit when taking a single item back on page 6: with 299 items one more
// passes, with 300 it is refused.
constexpr int32_t kItemsOwnPlaces = 300;
constexpr int32_t kItemsQuantityPlaces = 500;

void ItemsNote(const ByteString& text, uint8_t kind = 0) { Context().MessageLog().AddNote(text, kind); }

// With no game set loaded every code counts as storable, so the refusal notes below depend on the
// set being there.
bool ItemsStorable(uint16_t code) { return !(GameSet() != nullptr && GameSet()->IsUnmovableItem(true, code)); }

int32_t ItemsWeightOf(uint16_t code) { return ItemRecordOfId(code).Weight; }

ByteString ItemsNameOf(uint16_t code) { return ByteString(ItemRecordOfId(code).Name.Str()); }

// The cast keeps the 16 bits but changes the sign, 58413 becoming -7123, because the child's bag
// entries hold their ids as signed 16-bit numbers. No manager gives 0, which the limit methods
// treat as no carrier.
int32_t ItemsCarried(uint16_t code) {
    return ChildManager() != nullptr
               ? ChildManager()->CountCarriedItem(static_cast<int16_t>(code), kItemsCarrierByte)
               : 0;
}

// Maps on which page 6 refuses to take items 58404 to 58406 from the child.
bool ItemsSpecialScene(int32_t map) { return map == 1744 || map == 1755 || (map >= 1706 && map <= 1721); }

// The first place of a tab holding the entry, -1 when none.
int32_t ItemsPlaceOf(const TMav_Grid& grid, int32_t tab, uint16_t code, uint16_t amount, uint8_t flags) {
    // Tabs are numbered from 1 here, while CurrentTab counts from 0. Callers therefore add 1 to
    // CurrentTab before they pass or store a tab.
    if (tab < 1 || static_cast<size_t>(tab) > grid.TabEntries.size()) return -1;
    const std::vector<TGridEntry>& entries = grid.TabEntries[static_cast<size_t>(tab - 1)];
    // Code, amount and flags must all agree. ChosenLike compares just code and flags, so a count
    // from there can exceed the places this search finds.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Code == code && entries[i].Amount == amount && entries[i].Flags == flags)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ItemsCountIn(const std::vector<TGridEntry>& entries, uint16_t code) {
    int32_t n = 0;
    for (const TGridEntry& e : entries) n += e.Code == code ? 1 : 0;
    return n;
}

constexpr uint16_t kEquipFaceItem = 40759;
constexpr uint16_t kEquipSealItem = 58011;
constexpr uint16_t kEquipCostumeFirst = 58012, kEquipCostumeLast = 58016;
// The costume window's target for the own child (its kinds 1-5 are items 58012-58016).
constexpr int32_t kCostumeForChild = 10;
// Left and top of the slots relative to the window, indexed by slot number minus 1. A slot number
// is not a place code: the fifth pair belongs to place code 6.
constexpr int32_t kEquipSlotPlaces[8][2] = {{318, 126}, {367, 129}, {375, 217}, {321, 246},
                                             {323, 185}, {395, 174}, {394, 257}, {388, 297}};

// The chosen list's scroll bar of pages 4 to 6: no background, the grids' track.
void DressChosenScrollBar(TMav_ScrollBar& bar) {
    bar.SetBackgroundPicture("");
    bar.SetTrackPicture("vscrBG1");
    bar.TrackWidth = 26;
    bar.TrackPictureHeight = 113;
}

// The body is six bytes: code and amount at two bytes apiece, then flags and place code. Sub 10
// puts an item on and sub 11 takes one off; both use this layout.
void SendEquipRequest(uint8_t sub, uint16_t code, uint16_t amount, uint8_t flags, uint8_t place) {
    ByteWriter w;
    w.UInt16(code);
    w.UInt16(amount);
    w.Byte(flags);
    w.Byte(place);
    if (MsgSender()) SendChildRequest(*MsgSender(), sub, w.Take());
}

// Marks the child's first unmarked bag entry of the item: 18 while an equipment request
// waits for the server's answer, 16 while it is offered for sale.
void MarkCarriedEntry(uint16_t code, uint16_t amount, uint8_t flags, uint8_t state) {
    TMav_ChildManager* m = ChildManager();
    // A negative bag means the item belongs to no bag of the child, so there is nothing to mark.
    const int32_t bag = TMav_ChildManager::BagOfItem(code);
    if (m == nullptr || bag < 0) return;
    for (CarriedEntry& e : m->Bags[static_cast<size_t>(bag)])
        if (e.Id == static_cast<int16_t>(code) && e.Value == static_cast<int16_t>(amount) && e.Use == flags && e.Mark == 0) {
            // Stopping at the first unmarked match lets equal items be marked one by one: offering
            // two identical entries calls this twice, and the second call passes over the entry
            // that already carries a mark.
            e.Mark = state;
            return;
        }
}

}  // namespace

// Place codes skip 5 on the window: codes 1 to 4 keep their number and 6 to 9 become slots 5 to 8.
// Code 5 also yields slot 5, so it shares that slot with code 6.
int32_t TMav_ChildMenu::EquipSlotOfCode(int32_t code) { return code > 5 ? code - 1 : code; }

// Slot 4 gives code 4, slot 5 gives 6 and slot 8 gives 9; code 5 does not come out of it.
// EquipSlotOfCode turns each of these codes back into its slot.
uint8_t TMav_ChildMenu::EquipCodeOfSlot(int32_t slot) { return static_cast<uint8_t>(slot > 4 ? slot + 1 : slot); }

// With LastRequestTime at 10000 the lock holds up to tick 10499 and is free from 10500 on.
// Equipping, dropping and taking off all ask this first, which keeps requests from piling up while
// an answer is awaited.
bool TMav_ChildMenu::EquipLockFree() const { return TickNow() - LastRequestTime >= kEquipLockMs; }

void TMav_ChildMenu::BuildEquipPage() {
    LeftGrid = new TMav_Grid(this);
    LeftGrid->SetBounds(76, 159, 202, 185);
    LeftGrid->BuildForChild();
    // The bags' items may be dragged onto a slot; the slot refuses the move and asks the
    // server instead, so nothing leaves the bags here.
    LeftGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place,
                                        int32_t) { EquipByClick(code, amount, flags, place); };
    const TMav_ChildManager* m = ChildManager();
    for (int32_t k = 1; k <= 8; ++k) {
        auto* slot = new TMav_Grid(this);
        slot->SetBounds(kEquipSlotPlaces[k - 1][0], kEquipSlotPlaces[k - 1][1], 36, 36);
        slot->Build(1, 1, 0, 2);
        const uint8_t code = EquipCodeOfSlot(k);
        // The caption carries the place code rather than the slot number, so the fifth grid is
        // captioned 6.
        slot->Caption = std::to_string(code);
        slot->NoDragOut = true;
        // Compares the item's own place with the slot number k, not with the slot's place code. An
        // item whose record says 5 fits the fifth slot, and the drop then sends code 6 for it.
        slot->OnCanAccept = [this, k](uint16_t item, int32_t) {
            return EquipLockFree() && ItemRecordOfId(item).EquipSlot == k;
        };
        slot->OnDropFrom = [this, k](uint16_t item, uint16_t amount, uint8_t flags, uint8_t, int32_t from,
                                     const ByteString&) {
            EquipByDrop(k, item, amount, flags, from);
            // False refuses the move in the grid. The item stays in the bags until EquipDone moves
            // it on the server's answer.
            return false;
        };
        slot->OnCellRightClick = [this, k](uint16_t, uint16_t, uint8_t, uint8_t, uint16_t, int32_t) { Unequip(k); };
        if (m != nullptr) {
            // Equipment is indexed by place code, so slot 5 reads entry 6. An Id of 0 is an empty
            // place and leaves the slot grid without an entry.
            const WornItem& worn = m->Equipment[code];
            if (worn.Id != 0)
                slot->AppendItem(1, static_cast<uint16_t>(worn.Id), static_cast<uint16_t>(worn.Value), worn.Byte, 1);
        }
        SlotGrids[static_cast<size_t>(k - 1)] = slot;
    }
}

void TMav_ChildMenu::EquipByClick(uint16_t code, uint16_t amount, uint8_t flags, int32_t cell) {
    // The lock comes before the special items too, so a right-click on the face, seal or costume
    // items is also ignored while it holds.
    if (!EquipLockFree()) return;
    // This item sends no equipment request: the picker opens with the child's face and figure, or
    // zeros without a child, and the menu closes.
    if (code == kEquipFaceItem) {
        const TMav_ChildMan* child = ChildManager() != nullptr ? ChildManager()->OwnChild : nullptr;
        NpcWindows().Open("pets", "TUvo_FaceOffForm",
                          {"ShowPicker", {child != nullptr ? child->Face : 0, child != nullptr ? child->Figure : 0, 2}, {}, {}});
        return CloseMenu();
    }
    const uint8_t p = ItemRecordOfId(code).EquipSlot;
    if (p >= 1 && p <= 9) {
        // The item's own place goes out; a drop sends the slot's code instead (they differ
        // for places 5 to 8), and the answer's place code says where it went.
        SendEquipRequest(10, code, amount, flags, p);
        MarkCarriedEntry(code, amount, flags, 18);
        LastRequestTime = TickNow();
        // EquipDone needs the tab and cell to take exactly the clicked item out of the bags and to
        // put the replaced one into the same tab.
        PendingTab = LeftGrid->CurrentTab() + 1;
        PendingCell = cell;
    }
    if (code == kEquipSealItem) {
        // Once the menu is closed, this branch and the costume branch work with the parameters and
        // global objects alone. Keep it so: do not read members of the menu after CloseMenu.
        CloseMenu();
        if (MsgSender()) SendChildRequest176(*MsgSender(), ByteString{1, 0, static_cast<char>(flags)});
        // The item is removed from the child's data right after the request is sent, without
        // waiting for an answer as equipment does.
        if (ChildManager()) ChildManager()->RemoveCarriedItem(1, static_cast<int16_t>(code), flags, static_cast<int16_t>(amount));
    } else if (code >= kEquipCostumeFirst && code <= kEquipCostumeLast) {
        // The costume window takes the used item's byte from the command panel.
        CommandPanel().RememberedItemByte = flags;
        CloseMenu();
        // The kind is the distance from the seal item's code: 58012 gives 1 and 58016 gives 5.
        NpcWindows().Open("pets", "Tzil_CutBBInfoForm", {"Open", {code - kEquipSealItem, kCostumeForChild}, {}, {}});
    }
}

void TMav_ChildMenu::EquipByDrop(int32_t slot, uint16_t code, uint16_t amount, uint8_t flags, int32_t cell) {
    if (!EquipLockFree()) return;
    // Sends the code of the slot dropped on, so a drop on slot 5 asks for place 6. The grid's
    // OnCanAccept has compared the item with the slot beforehand; this method does not repeat that
    // test.
    SendEquipRequest(10, code, amount, flags, EquipCodeOfSlot(slot));
    // Marked as a right-click marks it: the answer takes only a marked entry out of the
    // bags, and an unmarked one would stay there beside the worn item.
    MarkCarriedEntry(code, amount, flags, 18);
    PendingTab = LeftGrid->CurrentTab() + 1;
    PendingCell = cell;
}

void TMav_ChildMenu::Unequip(int32_t slot) {
    if (!EquipLockFree() || slot < 1 || slot > 8) return;
    const TGridEntry* worn = SlotGrids[static_cast<size_t>(slot - 1)]->EntryAt(0);
    const TMav_ChildManager* m = ChildManager();
    // An empty slot, or a child without data, has nothing to take off. The checks that follow need
    // both the worn item and the manager.
    if (worn == nullptr || worn->Code == 0 || m == nullptr) return;
    // The item goes back into the bags, so its weight must fit there first. This uses the 300, 200
    // or 50 limit, not page 5's GivingWeightLimit, while the place test below does share page 5's
    // GivingPlaceLimit.
    if (m->GetCarriedWeight() + ItemsWeightOf(worn->Code) > ChildCarrierWeightLimit(*m)) return ItemsNote("负重不足");
    if (m->GetCarriedCount() + 1 > GivingPlaceLimit()) return ItemsNote("空间不足");
    const uint8_t p = ItemRecordOfId(worn->Code).EquipSlot;
    // The place comes from the item's record and not from the slot, so an item whose record names
    // no place from 1 to 9 sends nothing and does not start the lock.
    if (p < 1 || p > 9) return;
    // The item's own place, as the right-click equip request sends it.
    SendEquipRequest(11, worn->Code, worn->Amount, worn->Flags, p);
    LastRequestTime = TickNow();
}

void TMav_ChildMenu::EquipDone(uint16_t code, uint16_t amount, int32_t placeIndex, uint8_t flags) {
    // The answer counts places from 0: index 5 is code 6 and therefore slot 5. Index -1 gives slot
    // 0 and index 9 gives slot 9, both of which the range test drops.
    const int32_t k = EquipSlotOfCode(placeIndex + 1);
    if (k < 1 || k > 8) return;
    TMav_Grid* slot = SlotGrids[static_cast<size_t>(k - 1)];
    // An answer to no request of this menu (one sent before it opened) finds the item by
    // its category and puts the old one back there.
    const bool pending = PendingTab >= 1 && PendingTab <= 4;
    if (pending) LeftGrid->RemoveItem(code, amount, flags, PendingTab, PendingCell);
    else LeftGrid->RemoveItemsByCode(code, amount, flags, 1);
    if (const TGridEntry* old = slot->EntryAt(0); old != nullptr && old->Code != 0) {
        // The entry is copied first because the pointer refers into the grid that RemoveItem is
        // about to change.
        const TGridEntry was = *old;
        // The slot is a grid of one cell, so the old item has to leave before the new one is
        // appended below.
        slot->RemoveItem(was.Code, was.Amount, was.Flags, 1, 0);
        if (pending) LeftGrid->AppendItem(PendingTab, was.Code, was.Amount, was.Flags, 1);
        else LeftGrid->AddItemToCategoryTab(was.Code, was.Amount, was.Flags, 1);
    }
    slot->AppendItem(1, code, amount, flags, 1);
    // Clearing the tab ends the pending request. Without this a later answer that belongs to no
    // request here would use an outdated tab and cell instead of the search by category.
    PendingTab = 0;
    PendingCell = 0;
}

void TMav_ChildMenu::UnequipDone(int32_t placeIndex) {
    const int32_t k = EquipSlotOfCode(placeIndex + 1);
    if (k < 1 || k > 8) return;
    TMav_Grid* slot = SlotGrids[static_cast<size_t>(k - 1)];
    const TGridEntry* worn = slot->EntryAt(0);
    // An answer for a slot that shows nothing changes nothing, so a repeated answer cannot add the
    // item to the bags twice.
    if (worn == nullptr || worn->Code == 0) return;
    const TGridEntry was = *worn;
    slot->RemoveItem(was.Code, was.Amount, was.Flags, 1, 0);
    // No tab was remembered for a worn item, so it goes to the tab of its category.
    LeftGrid->AddItemToCategoryTab(was.Code, was.Amount, was.Flags, 1);
}

void TMav_ChildMenu::PaintEquipPage() {
    DrawSizedText(0, Left + 105, Top + 345, 0, 0xFFE0, 0, 250, 30, "(请按滑鼠右键装备)", true);
}

void TMav_ChildMenu::BuildSalePage() {
    SetBounds(200, 70, 500, 379);
    Picture = MenuPictureIndex("sghost01");
    Pictures[0] = MenuPictureIndex("itmscrl");
    LeftGrid = new TMav_Grid(this);
    LeftGrid->SetBounds(30, 120, 202, 185);
    LeftGrid->SetPicture("market03");
    LeftGrid->BuildForChild();
    LeftGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place,
                                        int32_t) { OfferForSale(code, amount, flags, place); };
    RightGrid = new TMav_Grid(this);
    RightGrid->SetBounds(330, 120, 85, 164);
    RightGrid->SetPicture("advskl02");
    RightGrid->Build(4, 2, 0, 2);
    RightGrid->BuildScrollBar(TGridBounds{85, 0, 27, 168}, "scr001", TGridBounds{90, 4, 18, 20}, "scr002",
                              TGridBounds{90, 144, 18, 20}, TGridBounds{86, 27, 24, 20}, "scr003", 240, 4);
    // Must follow BuildScrollBar, since it dereferences the grid's scroll bar.
    DressChosenScrollBar(*RightGrid->ScrollBar);
    RightGrid->NoSwapIn = true;
    // Dragging an item in bypasses OfferForSale, so the storable test is made here as well. A
    // change to the rule has to reach both ways in.
    RightGrid->OnDropIn = [](uint16_t code, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
        if (ItemsStorable(code)) return true;
        ItemsNote("此物品不可存放");
        return false;
    };
    RightGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place,
                                         int32_t) { WithdrawFromSale(code, amount, flags, place); };
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(160, 310, 56, 30);
    OkButton->Picture = MenuPictureIndex("Buy002");
    OkButton->OnClick = [this] { SendToMarket(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(290, 310, 56, 30);
    CancelButton->Picture = MenuPictureIndex("Buy003");
    // Cancel returns the offered items to the left grid and leaves the window open.
    CancelButton->OnClick = [this] { ReturnChosen(); };
}

void TMav_ChildMenu::OfferForSale(uint16_t code, uint16_t amount, uint8_t flags, int32_t place) {
    if (!ItemsStorable(code)) return ItemsNote("此物品不可存放");
    // Just the lists on screen change here. The child's own bag entry is marked later, in
    // SendToMarket, so withdrawing an item has no mark to undo.
    LeftGrid->RemoveItem(code, amount, flags, LeftGrid->CurrentTab() + 1, place);
    RightGrid->AppendItem(1, code, amount, flags, 1);
}

void TMav_ChildMenu::WithdrawFromSale(uint16_t code, uint16_t amount, uint8_t flags, int32_t place) {
    RightGrid->RemoveItem(code, amount, flags, 1, place);
    // The tab the item came from is not kept; its category decides where it reappears.
    LeftGrid->AddItemToCategoryTab(code, amount, flags, 1);
}

void TMav_ChildMenu::SendToMarket() {
    // The count goes out as one byte: a list longer than that sends (and offers) its first
    // 255 entries, the rest stays with the child.
    constexpr int32_t kMostOffered = 255;
    // The entries are collected apart from the head of the message because the head holds their
    // count, which is known only after the loop.
    ByteWriter list;
    int32_t n = 0;
    for (const TGridEntry& e : RightGrid->TabEntries[0]) {
        // Empty cells neither go out nor count towards the 255. Entries past the limit are skipped
        // before the marking, so they stay unmarked.
        if (e.Code == 0 || n == kMostOffered) continue;
        MarkCarriedEntry(e.Code, e.Amount, e.Flags, 16);
        list.UInt16(e.Code);
        list.UInt16(e.Amount);
        list.Byte(e.Flags);
        ++n;
    }
    // Provisional: the journey is set (even with nothing to sell) and the entries marked
    // before any answer; no answer to the sale comes back to this window.
    if (ChildHomeMap() == 0) TMav_ChildManager::SetRouteHomeMap();
    // Map 9804 uses the routes of city 7000; other home maps stand for themselves.
    const uint16_t city = ChildHomeMap() == 9804 ? 7000 : ChildHomeMap();
    // A city without a selling journey gives route 0 for every leg.
    std::array<uint16_t, 3> legs{};
    GetCityRouteCodes(city, legs);
    if (TMav_ChildManager* m = ChildManager()) {
        m->RouteCodes = legs;
        // The new journey starts from its beginning; an old counter would point into the legs just
        // replaced.
        m->RouteCounter = 0;
    }
    if (n > 0 && MsgSender()) {
        ByteWriter w;
        w.UInt16(legs[0]);
        w.Byte(static_cast<uint8_t>(n));
        // Two bytes of route, one of count, then five bytes per entry: two offered items make a
        // body of 13 bytes.
        SendChildRequest(*MsgSender(), 15, w.Take() + list.Take());
    }
    // The child's current route becomes the first leg. Without a route table it is reset to an
    // empty record, so no earlier route lingers.
    if (ChildManager() != nullptr && ChildManager()->OwnChild != nullptr)
        ChildManager()->OwnChild->Route = ChildRoute() != nullptr ? ChildRoute()->GetRoute(legs[0]) : RouteRecord{};
    CloseMenu();
}

void TMav_ChildMenu::PaintSalePage() {
    DrawSizedText(2, Left + 200, Top + 35, 0, 0x07FF, 0, 250, 30, "贩卖物品", true);
    DrawSizedText(0, Left + 354, Top + 100, 0, 0xFFFF, 0, 250, 30, "欲卖物品", true);
    // The picture is the track behind the scroll bar: the right grid's left edge 330 plus the
    // bar's offset 85 gives 415.
    DrawMenuPicture(Pictures[0], Left + 415, Top + 120, true);
}

void TMav_ChildMenu::BuildItemPages() {
    SetBounds(100, 50, 619, 418);
    Picture = MenuPictureIndex("home15");
    Pictures[0] = MenuPictureIndex("itmscrl");
    LeftGrid = new TMav_Grid(this);
    LeftGrid->SetBounds(77, 121, 202, 185);
    // The left grid is the side items come from: the player's own on page 5, the child's on page
    // 6.
    if (PageKind == 5) LeftGrid->Build(0, 0, 0, 0);
    else LeftGrid->BuildForChild();
    // With dragging out turned off on both grids, items change sides through ChooseItem and
    // ReturnItem, where the weight, place and quantity checks are made.
    LeftGrid->NoDragOut = true;
    RightGrid = new TMav_Grid(this);
    RightGrid->SetBounds(330, 121, 202, 185);
    RightGrid->Build(4, 5, 0, 2);
    RightGrid->BuildScrollBar(TGridBounds{208, 0, 27, 168}, "scr001", TGridBounds{213, 4, 18, 20}, "scr002",
                              TGridBounds{213, 144, 18, 20}, TGridBounds{209, 27, 24, 20}, "scr003", 240, 4);
    DressChosenScrollBar(*RightGrid->ScrollBar);
    RightGrid->NoDragOut = true;
    RightGrid->OnDropIn = [](uint16_t code, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
        if (ItemsStorable(code)) return true;
        ItemsNote("此物品不可存放");
        return false;
    };
    LeftGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place,
                                        int32_t) { ChooseItem(code, amount, flags, place); };
    RightGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place,
                                         int32_t) { ReturnItem(code, amount, flags, place); };
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(170, 332, 74, 32);
    OkButton->Picture = MenuPictureIndex("pad020");
    OkButton->OnClick = [this] { SendChosen(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(377, 332, 74, 32);
    CancelButton->Picture = MenuPictureIndex("pad021");
    CancelButton->OnClick = [this] { ReturnChosen(); };
}

// Tested against the base weight plus what is already chosen. These numbers are 50 above the 300
// and 200 that ChildCarrierWeightLimit and the remaining-weight note use; without a carrier both
// give 50.
int32_t TMav_ChildMenu::GivingWeightLimit() const {
    if (ItemsCarried(kItemsBigCarrier) > 0) return 350;
    return ItemsCarried(kItemsSmallCarrier) > 0 ? 250 : 50;
}

int32_t TMav_ChildMenu::GivingPlaceLimit() const {
    if (ItemsCarried(kItemsBigCarrier) > 0) return 308;
    return ItemsCarried(kItemsSmallCarrier) > 0 ? 208 : 58;
}

int32_t TMav_ChildMenu::ChosenWeight() const {
    int32_t weight = 0;
    // An entry's weight counts once whatever its amount: three entries of weight 10 give 30, even
    // if one holds an amount of 5.
    for (const auto& tab : RightGrid->TabEntries)
        for (const TGridEntry& e : tab)
            if (e.Code != 0) weight += ItemsWeightOf(e.Code);
    return weight;
}

// Entries that differ just in amount count as alike, which makes this the upper bound for quantity
// questions and not a promise that so many identical entries exist.
int32_t TMav_ChildMenu::ChosenLike(uint16_t code, uint8_t flags) const {
    int32_t n = 0;
    for (const auto& tab : RightGrid->TabEntries)
        for (const TGridEntry& e : tab) n += e.Code == code && e.Flags == flags ? 1 : 0;
    return n;
}

void TMav_ChildMenu::AskQuantity(const ByteString& caption, int32_t maximum, bool give) {
    Tqo_TextInputForm* prompt = &Required(TextInputForm());
    (void)maximum;  // the answer is checked against it, so the editor takes any number
    // Three digits are enough for these questions. The prompt form is shared, so GiveQuantity and
    // BackQuantity set the length back to 16 when the answer arrives.
    prompt->TextEditor->SetMaxLength(3);
    prompt->PromptNumber(caption, 0, [this, give](bool ok, int32_t n) {
        // The answer arrives later, when this menu may be closed or another one open. The test
        // compares pointers without touching members, so it has to stay ahead of the calls below.
        if (ChildMenuWindow() != this) return;
        // A cancelled question becomes -1, which fails the range test in the answer methods and
        // ends in the same note as a wrong number.
        const int32_t count = ok ? n : -1;
        if (give) GiveQuantity(count);
        else BackQuantity(count);
    });
}

void TMav_ChildMenu::ChooseItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place) {
    const int32_t tab = LeftGrid->CurrentTab() + 1;
    const int32_t weight = ItemsWeightOf(code);
    Tqo_Role* role = OwnRole();
    if (PageKind == 5) {
        if (Context().Mall().RejectActivatedItem(code, static_cast<int16_t>(amount), flags)) return;
        PromptMaxGive = role != nullptr ? role->CountItemDurability(code, flags) : 0;
    } else {
        if (code >= 58404 && code <= 58406 && ItemsSpecialScene(Context().Scene().CurrentMapId()))
            return ItemsNote("特殊场景,不能取出此物品");
        // Page 6 counts what is still in the left grid across its tabs, so items chosen earlier
        // are already left out.
        PromptMaxGive = 0;
        for (const auto& entries : LeftGrid->TabEntries)
            for (const TGridEntry& e : entries) PromptMaxGive += e.Code == code && e.Flags == flags ? 1 : 0;
        // Carriers are taken one at a time. This forces them through the single-item path below,
        // the one place that checks whether the child can still carry the rest.
        if (PromptMaxGive >= 1 && (code == kItemsBigCarrier || code == kItemsSmallCarrier)) PromptMaxGive = 1;
    }
    if (PromptMaxGive == 1) {
        if (PageKind == 5) {
            if (!ItemsStorable(code)) return ItemsNote("此物品不可存放");
            // With a limit of 50, a base of 30 and 15 already chosen, an item of weight 5 reaches
            // exactly 50 and passes, while one of weight 6 is refused.
            if (ChosenWeight() + BaseWeight + weight > GivingWeightLimit()) return ItemsNote("负重不足");
            if (GivingPlaceLimit() < BasePlaces + 1) return ItemsNote("空间不足");
        } else {
            // Taking a carrier out must leave the child able to carry what stays.
            static const std::vector<TGridEntry> kNone;
            // Carriers are looked for in the third tab; a grid with fewer tabs counts as having
            // none.
            const std::vector<TGridEntry>& third = LeftGrid->TabEntries.size() > 2 ? LeftGrid->TabEntries[2] : kNone;
            const int32_t big = ItemsCountIn(third, kItemsBigCarrier), small = ItemsCountIn(third, kItemsSmallCarrier);
            int32_t childWeight = 0;
            for (const auto& entries : LeftGrid->TabEntries)
                for (const TGridEntry& e : entries)
                    if (e.Code != 0) childWeight += ItemsWeightOf(e.Code);
            // Matters when the last carrier of its kind leaves. Giving up the one big carrier with
            // no small one is refused at a left-grid weight of 51 and allowed at 50; with a small
            // one remaining, the bound is 150. A small carrier is not held back while a big one is
            // there.
            const bool tooHeavy = (code == kItemsBigCarrier && big < 2 && childWeight > (small == 0 ? 50 : 150)) ||
                                  (code == kItemsSmallCarrier && small < 2 && big == 0 && childWeight > 50);
            if (tooHeavy) return ItemsNote("取出后负重将不足,请先取出其它物品");
            const int32_t carried = role != nullptr ? role->GetCarriedWeight() : 0;
            // Without a role the limit reads as 0, so an item that weighs something is refused.
            if ((role != nullptr ? role->GetWeightLimit() : 0) < carried + weight) return ItemsNote("负重不足");
            if ((role != nullptr ? role->GetItemCount() : 0) + 1 > kItemsOwnPlaces) return ItemsNote("空间不足");
        }
        LeftGrid->RemoveItem(code, amount, flags, tab, place);
        RightGrid->AppendItem(1, code, amount, flags, 1);
        return;
    }
    const ByteString name = ItemsNameOf(code);
    // The player's real items do not change before OK, so page 5's count still includes the chosen
    // ones: 5 owned and 2 chosen leave a range of 1 to 3. Page 6 must not subtract, as its count
    // comes from the grid.
    if (PageKind == 5) PromptMaxGive -= ChosenLike(code, flags);
    // The question returns at once, so the item is kept here for GiveQuantity to pick up when the
    // answer comes.
    PromptItem = PromptedItem{code, amount, flags, tab, place};
    const ByteString range = "(1.." + std::to_string(PromptMaxGive) + ")";
    if (PageKind == 6) return AskQuantity("请输入要取出「" + name + "」" + "物品的数量" + range, PromptMaxGive, true);
    if (ChildManager() != nullptr) {
        const int32_t childWeight = ChildManager()->GetCarriedWeight();
        if (ItemsCarried(kItemsBigCarrier) > 0) ItemsNote("小孩剩余负重:" + std::to_string(300 - childWeight), 2);
        else if (ItemsCarried(kItemsSmallCarrier) > 0) ItemsNote("小孩剩余负重:" + std::to_string(200 - childWeight), 2);
    }
    AskQuantity("请输入要存放於小孩身上「" + name + "」" + "物品的数量" + range, PromptMaxGive, true);
}

void TMav_ChildMenu::GiveQuantity(int32_t count) {
    // Comes ahead of the early returns so that a refused or cancelled answer also restores the
    // length.
    if (TextInputForm() != nullptr) TextInputForm()->TextEditor->SetMaxLength(16);
    PromptAccepted = 0;
    if (count <= 0 || count > PromptMaxGive) return ItemsNote("请输入正确数量");
    const PromptedItem item = PromptItem;
    if (PageKind == 5) {
        if (!ItemsStorable(item.Id)) return ItemsNote("此物品不可存放");
        // The whole quantity is weighed before anything moves. At a limit of 250 with base 200 and
        // 20 chosen, three items of weight 10 fit exactly and four are refused, with none moved.
        if (ChosenWeight() + BaseWeight + count * ItemsWeightOf(item.Id) > GivingWeightLimit())
            return ItemsNote("负重不足");
        if (GivingPlaceLimit() < count + BasePlaces) return ItemsNote("空间不足");
    } else if (BasePlaces + 1 > kItemsQuantityPlaces) {
        return ItemsNote("空间不足");
    }
    MoveToChosen(count);
    PromptAccepted = 1;
}

void TMav_ChildMenu::MoveToChosen(int32_t count) {
    const PromptedItem item = PromptItem;
    for (int32_t k = 0; k < count; ++k) {
        // The place is searched afresh each time because removing an entry can shift the others;
        // the cell saved at the click would soon be wrong.
        const int32_t place = ItemsPlaceOf(*LeftGrid, item.Tab, item.Id, item.Amount, item.Byte);
        if (place < 0) return;  // fewer left than asked for: move what there is
        LeftGrid->RemoveItem(item.Id, item.Amount, item.Byte, item.Tab, place);
        RightGrid->AppendItem(1, item.Id, item.Amount, item.Byte, 1);
    }
}

void TMav_ChildMenu::ReturnItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place) {
    if (!ItemsStorable(code)) return ItemsNote("此物品不可存放");
    PromptMaxBack = ChosenLike(code, flags);
    // A single item goes back without a question, from the very place that was clicked.
    if (PromptMaxBack == 1) {
        RightGrid->RemoveItem(code, amount, flags, 1, place);
        LeftGrid->AddItemToCategoryTab(code, amount, flags, 1);
        return;
    }
    // The tab is fixed at 1 because chosen items are appended to the right grid's first tab.
    PromptItem = PromptedItem{code, amount, flags, 1, place};
    // The wording follows the page: on page 6 returning means leaving the item with the child, on
    // page 5 it means taking it out again.
    const ByteString question = PageKind == 6 ? "请输入要存放於小孩身上「" : "请输入要取出「";
    AskQuantity(question + ItemsNameOf(code) + "」" + "物品的数量" + "(1.." + std::to_string(PromptMaxBack) + ")",
                PromptMaxBack, false);
}

void TMav_ChildMenu::BackQuantity(int32_t count) {
    if (TextInputForm() != nullptr) TextInputForm()->TextEditor->SetMaxLength(16);
    PromptAccepted = 0;
    if (count <= 0 || count > PromptMaxBack) return ItemsNote("请输入正确数量");
    const PromptedItem item = PromptItem;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t place = ItemsPlaceOf(*RightGrid, 1, item.Id, item.Amount, item.Byte);
        // Running out of identical entries ends the loop but still counts as accepted, as the
        // items moved so far stay moved.
        if (place < 0) break;
        RightGrid->RemoveItem(item.Id, item.Amount, item.Byte, 1, place);
        LeftGrid->AddItemToCategoryTab(item.Id, item.Amount, item.Byte, 1);
    }
    PromptAccepted = 1;
}

void TMav_ChildMenu::SendChosen() {
    ByteWriter w;
    for (const TGridEntry& e : RightGrid->TabEntries[0]) {
        if (e.Code == 0) continue;
        w.UInt16(e.Code);
        w.UInt16(e.Amount);
        w.Byte(e.Flags);
    }
    // Sub 8 gives and sub 9 takes. The body is a plain run of five-byte entries without a count,
    // unlike the sale message, and an empty choice sends nothing but still closes the window.
    if (!w.Buffer().empty() && MsgSender()) SendChildRequest(*MsgSender(), PageKind == 5 ? 8 : 9, w.Buffer());
    CloseMenu();
}

// Serves the cancel buttons of pages 4 to 6. Nothing has been sent at this point, so moving the
// entries back on screen undoes the choice.
void TMav_ChildMenu::ReturnChosen() { RightGrid->MoveAllTo(1, *LeftGrid); }

void TMav_ChildMenu::PaintItemPages() {
    struct Caption {
        const char* text;
        int32_t x, y;
        uint16_t colour;
    };
    static constexpr Caption kGiving[] = {{"放置物品", 265, 43, 0x0015}, {"本身物品", 123, 75, 0x001F}, {"小孩", 407, 75, 0x001F}};
    static constexpr Caption kTaking[] = {{"取出物品", 265, 43, 0xA815}, {"小孩物品", 123, 75, 0xF81F}, {"本身", 407, 75, 0xF81F}};
    // Both caption arrays need the same length: with different sizes the conditional would yield a
    // pointer, and this loop would no longer compile.
    for (const Caption& c : PageKind == 5 ? kGiving : kTaking)
        DrawSizedText(2, Left + c.x, Top + c.y, 0, c.colour, 0, 250, 30, c.text, true);
    DrawMenuPicture(Pictures[0], Left + 282, Top + 120, true);
    DrawMenuPicture(Pictures[0], Left + 538, Top + 120, true);
}

}  // namespace qc
