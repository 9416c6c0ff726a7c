/*
 * Runs the campfire's grill window, which shows roastable bag items in a scrolling grid beside the
 * fire and ten grill places. Dropping a bag cell on the fire starts a roast request, and clicking
 * a filled grill place sends request 21 for that item. Neither action edits the grill list itself;
 * that changes through the link objects, which forward outside calls to the single window. Open
 * stores the campfire's id and slot, and later requests and the fire drawing depend on them. Close
 * tells the server, empties the grill and gives up the modal state before the window is released.
 */
#include "features/skills/mav_barbecue.h"

#include <algorithm>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/roasting_window_link.h"
#include "engine/picture/locked_view.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/command_panel_fields.h"
#include "windows/grill_link.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_iteminfoform.h"
#include "world/mav_itemnpc.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

// The grill window as the record handlers reach it.
class SkillsGrillWindows final : public GrillWindows {
public:
    void ShowGrill(const std::vector<uint16_t>& itemIds) override {
        // A window that is already open only gets the new list; its campfire and bag cells stay as
        // they are.
        if (Barbecue() != nullptr) return Barbecue()->SetGrill(itemIds);
        Context().Adopt(Barbecue(), new TMav_Barbecue());
        Barbecue()->BindGlobal(Barbecue());
        // The window is registered before Open, which asks the same handler to show, focus and
        // make it modal.
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Barbecue());
        Barbecue()->Open(itemIds);
    }
    void AddToGrill(uint16_t itemId) override {
        if (Barbecue() != nullptr) Barbecue()->AddToGrill(itemId);
    }
    void RemoveFromGrill(uint16_t itemId) override {
        if (Barbecue() != nullptr) Barbecue()->RemoveFromGrill(itemId);
    }
};

// The window as the world-object table's step reaches it.
class SkillsRoastingWindow final : public RoastingWindowLink {
public:
    bool OpenCampfire(int32_t& campfireId, int32_t& slot) override {
        // On false both outputs are left untouched, so the caller must test the result before
        // reading them.
        if (Barbecue() == nullptr) return false;
        campfireId = Barbecue()->CampfireId;
        slot = Barbecue()->CampfireSlot;
        return true;
    }
    void Close() override {
        if (Barbecue() != nullptr) Barbecue()->Close();
    }
};

namespace {

bool Inside(int32_t px, int32_t py, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Right and bottom edges are excluded, so a point on the border of two touching areas belongs
    // to one of them.
    return px >= left && px < right && py >= top && py < bottom;
}

}  // namespace

struct FeaturesSkillsBarbecueInstances {
    TMav_Barbecue* Window = nullptr;
    SkillsGrillWindows Link;
    SkillsRoastingWindow Roasting;
};

TMav_Barbecue*& Barbecue() { return Instance<FeaturesSkillsBarbecueInstances>().Window; }

// ---- bag cells --------------------------------------------------------------------------

TMav_BarbeImage::TMav_BarbeImage(TMav_Barbecue* form, int32_t column, int32_t row)
    : TVy_ItemCell(form, column, row), form_(form) {
    SetBounds(300 + 40 * column, 130 + 40 * row, 36, 36);
}

// Scrolling moves by whole rows of five: at position 2, row 1 and column 3 give entry (2 + 1) * 5
// + 3 = 18.
int32_t TMav_BarbeImage::Index() const { return (form_->ScrollPosition + Row) * 5 + Column; }

TVy_ItemCell::Shown TMav_BarbeImage::What() const {
    const int32_t i = Index();
    if (i < 0 || i >= TMav_Barbecue::kEntries) return {};
    const BarbecueEntry& e = form_->Entries[static_cast<std::size_t>(i)];
    // Only mark 1 is shown. Entries put on the fire (2) or held in another state (3) leave an
    // empty cell but keep their index.
    if (e.ItemId == 0 || e.Mark != 1 || (e.State & 0x7F) >= 16) return {};
    return {e.ItemId, e.Variant, e.ItemByte};
}

void TMav_BarbeImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseDown(shift, x, y);
    Hovering = false;
}

void TMav_BarbeImage::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseUp(shift, x, y);
    // The index is worked out at release, so it follows the scroll position of that moment.
    if (!Empty && form_->IsRoastDrop(x, y)) form_->PutOnGrill(Index());
}

// ---- the window -------------------------------------------------------------------------

TMav_Barbecue::TMav_Barbecue() {
    SetBounds(110, 50, 599, 422);
    Picture = MenuPictureIndex("merc02");
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) new TMav_BarbeImage(this, c, r);
    ScrollBar = new Tqo_ScrollBar(this);
    ScrollBar->SetBounds(501, 128, 26, 166);
    ScrollBar->UseItemBarLook();
    ScrollBar->Visible = true;
    ScrollBar->OnChange = [this] { ScrollPosition = std::clamp(ScrollBar->Position, 0, ScrollMax); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(555, 28, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { Close(); };
    Visible = true;
}

void TMav_Barbecue::Open(const std::vector<uint16_t>& itemIds) {
    SetGrill(itemIds);
    // Read before the selection is cleared two lines below; afterwards the id survives only in
    // this window.
    CampfireId = CommandPanel().SelectedObjectId;
    // The slot becomes -1 when no object table exists.
    CampfireSlot = ItemNpcManager() ? ItemNpcManager()->FindObject(CampfireId, item_npc_kind::kCampfire) : -1;
    CommandPanel().SelectedObjectId = 0;
    FillBagCells();
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TMav_Barbecue::Close() {
    // Guards against a second call, which would send request 19 again and release the window
    // twice. Draw also stops once this is set.
    if (closing_) return;
    closing_ = true;
    CommandPanel().WorkItemId = 0;
    if (MsgSender() != nullptr) SendMiscRequest(*MsgSender(), 19, {});
    Grill.clear();
    GrillNames.clear();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->SetPopup(nullptr);
    }
    // Releases through the slot only while it still holds this window, so a successor would not be
    // closed by mistake.
    if (Barbecue() == this) CloseAndFreeLater(Barbecue());
}

void TMav_Barbecue::SetGrill(const std::vector<uint16_t>& itemIds) {
    // Grill and GrillNames run in parallel by index; each change to one needs the same change to
    // the other.
    Grill.clear();
    GrillNames.clear();
    // The grill has ten places; a longer list keeps its first ten items.
    for (uint16_t id : itemIds) {
        if (Grill.size() >= kGrillPlaces) break;
        Grill.push_back(id);
        GrillNames.emplace_back(ItemRecordOfId(id).Name.Str());
    }
}

void TMav_Barbecue::AddToGrill(uint16_t itemId) {
    if (Grill.size() < kGrillPlaces) {
        Grill.push_back(itemId);
        GrillNames.emplace_back(ItemRecordOfId(itemId).Name.Str());
    }
    // The bag is read again even when the grill was full and took nothing, which also replaces the
    // marks set by PutOnGrill.
    FillBagCells();
}

void TMav_Barbecue::RemoveFromGrill(uint16_t itemId) {
    // Takes off the first match only: with the same item on two places, one stays. An item not on
    // the grill changes nothing.
    const auto it = std::find(Grill.begin(), Grill.end(), itemId);
    if (it == Grill.end()) return;
    // The name goes first because its index is computed from the iterator, which erasing from
    // Grill would invalidate.
    GrillNames.erase(GrillNames.begin() + (it - Grill.begin()));
    Grill.erase(it);
}

void TMav_Barbecue::FillBagCells() {
    // Everything is cleared before the role is looked up, so without an own role the grid is
    // empty.
    Entries.fill({});
    EntryCount = 0;
    if (const Tqo_Role* role = OwnRole()) {
        const TRoleBag& bag = role->Bag(4);
        const int32_t length = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < length && EntryCount < kEntries; ++i) {
            const TRoleItem& e = bag.Places[static_cast<std::size_t>(i)];
            // Skipped items leave no gap: entries are packed, so an entry index is not a bag
            // place.
            if (e.ItemId == 0 || !TMav_ItemNpcManager::IsRoastable(e.Id())) continue;
            BarbecueEntry& out = Entries[static_cast<std::size_t>(EntryCount++)];
            // States 0 and 128 get mark 1 and can be shown; any other state gets 3, which takes up
            // a cell but shows nothing.
            out = {e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.State,
                   static_cast<uint8_t>(e.State == 0 || e.State == 128 ? 1 : 3)};
        }
    }
    UpdateScroll();
}

void TMav_Barbecue::UpdateScroll() {
    // Rounds up to whole rows: 11 entries give 15 / 5 = 3. The maximum of 2 then lets the last row
    // scroll up to the top.
    const int32_t rows = (EntryCount + 4) / 5;
    ScrollMax = std::max(0, rows - 1);
    // A shorter bag can leave the old position past the end, so it is cut back before the bar gets
    // it.
    ScrollPosition = std::clamp(ScrollPosition, 0, ScrollMax);
    ScrollBar->SetMax(ScrollMax);
    ScrollBar->SetPosition(ScrollPosition);
}

// Places are numbered from 1, with -1 for none; GrillItemAt turns that into an index from 0.
int32_t TMav_Barbecue::SlotAt(int32_t px, int32_t py) const {
    for (std::size_t i = 0; i < kGrillPlaces; ++i) {
        const int32_t x = Left + kPlaces[i][0], y = Top + kPlaces[i][1];
        if (Inside(px, py, x, y, x + kPlaceSize, y + kPlaceSize)) return static_cast<int32_t>(i) + 1;
    }
    return -1;
}

bool TMav_Barbecue::IsRoastDrop(int32_t px, int32_t py) const {
    // A drop counts on a grill place, filled or not, or on the fire's own area, which is given in
    // screen coordinates.
    return SlotAt(px, py) != -1 || Inside(px, py, 241, 186, 347, 329);
}

int32_t TMav_Barbecue::GrillItemAt(int32_t px, int32_t py) const {
    const int32_t slot = SlotAt(px, py);
    // A place without an item gives -1: with three items on the grill, place 4 is rejected and
    // place 3 gives index 2.
    return slot >= 1 && static_cast<std::size_t>(slot) <= Grill.size() ? slot - 1 : -1;
}

void TMav_Barbecue::PutOnGrill(int32_t entry) {
    if (Grill.size() >= kGrillPlaces || entry < 0 || entry >= EntryCount) return;
    BarbecueEntry& e = Entries[static_cast<std::size_t>(entry)];
    // Empties the cell at once, so that the same entry cannot be dropped again before the bag
    // cells are next filled.
    e.Mark = 2;
    TMav_ItemNpcManager::RoastItem(CampfireId, e.ItemId, e.Variant, e.ItemByte);
}

void TMav_Barbecue::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t i = GrillItemAt(x, y);
    if (i < 0) return;
    // Forgets the tooltip's place, so the next draw shows it again if the mouse is still there.
    TooltipIndex = -1;
    const uint16_t id = Grill[static_cast<std::size_t>(i)];
    const ItemRd& item = ItemRecordOfId(id);
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // A load that ends exactly at the limit is still carried.
    if (int64_t{role->GetCarriedWeight()} + item.Weight > role->GetWeightLimit())
        return Context().MessageLog().AddNote("负重不足", 0);
    if (!IsBag3ItemKind(item.Kind) || MsgSender() == nullptr) return;
    ByteWriter w;
    // The request body is the campfire id in four bytes, then the item id in two; the order is
    // part of the message.
    w.Int32(CampfireId);
    w.UInt16(id);
    SendMiscRequest(*MsgSender(), 21, w.Buffer());
}

void TMav_Barbecue::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The fire goes over the background but under the cells drawn below, and is skipped when there
    // is no surface.
    if (UiSurface() != nullptr) DrawOnLockedSurface(*UiSurface(), [this](Tqo_PlainPic& view) { DrawFire(view); });
    DrawMenuPictureRect(MenuPictureIndex("merc08"), Left + 297, Top + 127, platform::Rect{188, 32, 392, 200}, true);
    DrawMenuPicture(MenuPictureIndex("itmscrl"), Left + 500, Top + 127, true);
    const int32_t cell = MenuPictureIndex("itmcell");
    for (const auto& p : kPlaces) DrawMenuPicture(cell, Left + p[0], Top + p[1], true);
}

void TMav_Barbecue::DrawFire(Tqo_PlainPic& target) const {
    const TMav_ItemNpcManager* table = ItemNpcManager();
    const TMav_ItemNpc* fire = table != nullptr ? table->GetObject(CampfireSlot) : nullptr;
    // A table slot can come to hold another object, so kind and id must both still match the
    // campfire that was opened.
    if (fire == nullptr || fire->Kind != item_npc_kind::kCampfire || fire->Id != CampfireId) return;
    // Fixed screen places: the window never moves. Colour 0 is left out.
    if (fire->State != 255)
        if (const Tqo_Mem8bit* flame = table->FirePicture(fire->State))
            target.BlitRect(250, fire->State == 0 ? 210 : 258, *flame, fire->FrameRectA, 1);
    if (fire->Style != 255)
        if (const Tqo_Mem8bit* food = table->FoodPicture(fire->Style)) target.BlitRect(230, 180, *food, fire->FrameRectB, 1);
}

void TMav_Barbecue::Draw(Tqo_MenuHandler& handler) {
    if (!Visible || closing_) return;
    // A new map freed the world objects: the window goes with its campfire. (While the
    // table stands, its step closes the window when the campfire leaves.)
    if (Barbecue() == this && ItemNpcManager() == nullptr) return Close();
    Paint();
    bool overItem = false;
    for (std::size_t i = 0; i < Grill.size(); ++i) {
        const int32_t x = Left + kPlaces[i][0], y = Top + kPlaces[i][1];
        if (Inside(handler.MouseX, handler.MouseY, x, y, x + kPlaceSize, y + kPlaceSize)) {
            overItem = true;
            // The tooltip is requested only when the mouse enters another place, not on each frame
            // it rests there.
            if (static_cast<int32_t>(i) != TooltipIndex) {
                ShowItemTooltip(Grill[i], 0, 200, x - 10, y - 144);
                TooltipIndex = static_cast<int32_t>(i);
            }
        }
        if (DrawItemIcon) DrawItemIcon(Grill[i], x + 3, y + 3);
    }
    // The popup is dropped once the mouse is off the grill items, but not over the bag grid and
    // its scroll bar, so that a popup shown there is not closed on each frame.
    if (!overItem && handler.Popup != nullptr &&
        !Inside(handler.MouseX, handler.MouseY, Left + 297, Top + 127, Left + 501, Top + 295)) {
        TooltipIndex = -1;
        handler.SetPopup(nullptr);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void InstallBarbecueWindow(ClientContext&) {
    // Both links live in the same shared state as the window slot, not in the window, so they stay
    // valid while no window is open.
    InstalledGrillLink() = &Instance<FeaturesSkillsBarbecueInstances>().Link;
    RoastingWindowLinks().Set(&Instance<FeaturesSkillsBarbecueInstances>().Roasting);
}

}  // namespace qc
