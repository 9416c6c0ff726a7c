/*
 * Draws the inventory window over the own character's bags, worn items and waist pack, and turns
 * clicks and drags on its places into calls of the own character service. The window's Tag (the
 * open tab) and FirstRow decide which bag entry each of the twenty slots stands for. Painting a
 * place also records whether it is empty, and later double-clicks and drops go by that record.
 * Open compacts the bags, recomputes the scroll rows, shows the window and then picks one of two
 * layouts; Paint finishes the layout by moving the pack places and the patch-bag button.
 */
#include "windows/qo_itemform.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "engine/util/numeric.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "world/children.h"
#include "world/escort_goods.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "windows/command_couples.h"
#include "windows/maze_map_link.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_controlform.h"
#include "windows/qo_shortcutimage.h"
#include "windows/world_object_link.h"
#include "scene/scene_npc_services.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoItemformInstances {
    Tqo_ItemForm* ItemForm = nullptr;
};

// Returns a reference, so the pointer can be set or cleared through it. It starts as null, and
// callers here test it before use.
Tqo_ItemForm*& ItemForm() { return Instance<WindowsQoItemformInstances>().ItemForm; }

namespace {

void InvNote(const ByteString& text, uint8_t kind = 0) { Context().MessageLog().AddNote(text, kind); }

// Both ends belong to the range: 0 to 39 accepts 40 values.
bool InvInRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// The bag entry (bag 1-4, index) of the own character, or nothing past the bag's places.
const TRoleItem* BagEntry(int bag, int64_t index) {
    // Bags count from 1 and are stored from 0, so bag 1 is Bags[0]. The result points into the
    // role's own storage: read it at once and do not keep it across changes of the bags.
    if (OwnRole() == nullptr || bag < 1 || bag > 4 || index < 0 || index >= Tqo_Role::kBagPlaces) return nullptr;
    return &OwnRole()->Bags[static_cast<size_t>(bag - 1)].Places[static_cast<size_t>(index)];
}

// Left and Top of an element are relative to its parent; the paint steps add this origin to get
// screen coordinates. Without a parent it is (0, 0).
TPoint OriginOf(const Tqo_GrBasic& e) {
    return e.Parent != nullptr ? e.Parent->GetClientOrigin() : TPoint{};
}

// The tooltip rule's paint step of the three slot classes.
void TooltipAfterRest(HoverState& h, bool empty, uint16_t id, uint16_t w, uint8_t b, int32_t x, int32_t y) {
    // Due comes last because it clears the flag when it fires. Over an empty place the rest is
    // therefore not used up, and an item that arrives under the resting pointer still gets its
    // tooltip.
    if (!empty && h.Hover && h.Due()) ShowItemTooltip(id, w, b, x, y, -1);
}

// Items whose link the chat refuses.
bool LinkRefused(uint16_t id) {
    return ItemSpecialKind(id) == 3 || InvInRange(id, 15901, 15906) || InvInRange(id, 37186, 37191) ||
           InvInRange(id, 37309, 37313);
}

// The Ctrl-click link into the chat input; true when the link was refused (the click
// then ends).
bool InsertChatLink(uint32_t shift, uint16_t id, uint16_t w, uint8_t b) {
    // False lets the caller carry on with the click. That is also the answer after a link has been
    // inserted, and when the chat input is absent or already full of links.
    if (id == 0 || (shift & 4) == 0) return false;
    Tqo_Editor* chat = ControlForm() != nullptr ? ControlForm()->ChatEditor : nullptr;
    if (chat == nullptr || chat->LinkCount >= Tqo_Editor::kMaxLinks) return false;
    if (LinkRefused(id)) {
        InvNote("此类物品无法使用此功能");
        return true;
    }
    // The marker is six bytes: a zero, then id and word with the low byte first, then the item
    // byte. Id 23045 (0x5A05) with word 0 and byte 200 gives 00 05 5A 00 00 C8.
    ByteString marker(1, '\0');
    marker.push_back(static_cast<char>(id & 0xFF));
    marker.push_back(static_cast<char>(id >> 8));
    marker.push_back(static_cast<char>(w & 0xFF));
    marker.push_back(static_cast<char>(w >> 8));
    marker.push_back(static_cast<char>(b));
    chat->InsertLink(marker);
    return false;
}

void SendItemGive(uint16_t id, uint16_t w, uint8_t b) {
    if (MsgSender() == nullptr) throw PlainError("no message builder");
    // Five bytes in the order of the chat marker, but without its leading zero.
    ByteString text;
    text.push_back(static_cast<char>(id & 0xFF));
    text.push_back(static_cast<char>(id >> 8));
    text.push_back(static_cast<char>(w & 0xFF));
    text.push_back(static_cast<char>(w >> 8));
    text.push_back(static_cast<char>(b));
    SendContestRequest(*MsgSender(), 53, text);
}

void HideInventoryLater() {
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

// Left and top of one equipment place, first for layout 2 and then for layout 1.
struct EquipGeometry {
    int32_t tag, x2, y2, x1, y1;
};
// The tags index the role's EquipSlots directly. There is no tag 5, so from the fifth row on a tag
// is two more than its array index. Layout 1 keeps each x and lifts each y by 35 pixels.
constexpr std::array<EquipGeometry, 8> kEquipPlaces{{{1, 322, 129, 322, 94},
                                                     {2, 371, 132, 371, 97},
                                                     {3, 379, 220, 379, 185},
                                                     {4, 325, 249, 325, 214},
                                                     {6, 327, 188, 327, 153},
                                                     {7, 399, 177, 399, 142},
                                                     {8, 398, 260, 398, 225},
                                                     {9, 392, 300, 392, 265}}};

}  // namespace

// ---- hover ----------------------------------------------------------------------------

void HoverState::Enter() {
    // A repeated entry keeps the first start time, so it cannot push the tooltip back.
    if (Hover) return;
    Hover = true;
    Start = UiTick();
}

void HoverState::Leave() { Hover = false; }

bool HoverState::Due() {
    if (!Hover || !TickPassed(UiTick(), Start, 400)) return false;
    // Clearing the flag keeps the next paint from asking for the tooltip again; a new Enter starts
    // another rest.
    Hover = false;
    return true;
}

// ---- bag slots --------------------------------------------------------------------------

Tqo_ItemForm* Tqo_ItemImage::Owner() const { return dynamic_cast<Tqo_ItemForm*>(Parent); }

// The 0 given without an owner is no valid bag number, and BagEntry answers it with null.
int Tqo_ItemImage::Bag() const {
    const Tqo_ItemForm* o = Owner();
    return o != nullptr ? o->CurrentTab() : 0;
}

int Tqo_ItemImage::Index() const {
    const Tqo_ItemForm* o = Owner();
    if (o == nullptr) return 0;
    const int tab = o->CurrentTab();
    if (tab < 1 || tab > 4) throw RangeError("inventory tab");
    // Five entries make a row and the slot tags run from 0 to 19. With first row 3, the slot with
    // tag 7 shows entry 3 * 5 + 7 = 22.
    return o->FirstRow[static_cast<size_t>(tab - 1)] * 5 + Tag;
}

SlotItem Tqo_ItemImage::GetSlotItem() const {
    if (Owner() == nullptr) return {};
    // A slot past the bag's 515 places (the last row of a full bag) shows nothing.
    const TRoleItem* e = BagEntry(Bag(), Index());
    if (e == nullptr) return {};
    return {e->Id(), static_cast<uint16_t>(e->Variant), e->Durability, e->State};
}

void Tqo_ItemImage::Paint() {
    const TPoint o = OriginOf(*this);
    const int32_t x = o.X + Left, y = o.Y + Top;
    const SlotItem s = GetSlotItem();
    // While dragged, the slot hands its icon to the menu handler and draws nothing itself. Empty
    // and Picture keep the values of the last ordinary paint.
    if (Dragging) {
        if (MenuHandler() != nullptr) MenuHandler()->DraggedIcon = s.ItemId;
        return;
    }
    // Set anew at each ordinary paint, since DblClick and the drops from equipment and pack rely
    // on it. The top bit of State is masked out of the test below: 0x85 counts as 5 and is shown,
    // 0x90 counts as 16 and is hidden.
    Empty = true;
    Picture = 0;
    // Entries in states 16 and above are not shown and cannot be dragged; neither are the
    // escort goods of bag 3.
    if (s.ItemId != 0 && (s.State & 0x7F) < 16 && !(Bag() == 3 && IsEscortGoods(s.ItemId))) {
        if (DrawItemIcon) DrawItemIcon(s.ItemId, x, y);
        Empty = false;
        Picture = s.ItemId;
    }
    // Takes the id even when the entry is hidden, unlike Picture, which is then 0.
    ShownItemId = s.ItemId;
    TooltipAfterRest(Hovering, Empty, s.ItemId, s.ValueWord, s.ItemByte, x, y);
}

void Tqo_ItemImage::MouseEnter() {
    Hovering.Enter();
    Tqo_Image::MouseEnter();
}

void Tqo_ItemImage::MouseLeave() {
    Hovering.Leave();
    // Leave only ends the rest being counted; a popup already on show has to be taken off through
    // the menu handler.
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
    Tqo_Image::MouseLeave();
}

void Tqo_ItemImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseDown(shift, x, y);
    // A press ends the rest, so no tooltip comes up until the pointer has left the slot and
    // entered again.
    Hovering.Hover = false;
    if (Owner() == nullptr) return;
    const SlotItem s = GetSlotItem();
    if (GameCursor() != nullptr) GameCursor()->QuickSlot = 255;
    if (InsertChatLink(shift, s.ItemId, s.ValueWord, s.ItemByte)) return;
    if (s.ItemId == 23045 || s.ItemId == 23046) {
        if (Context().OwnCharacter().CanSummonHere()) {
            // Word 0 with byte 200 means that a target must still be picked on the map. Any other
            // pair is sent straight away with the values it carries.
            if (s.ValueWord == 0 && s.ItemByte == 200) {
                if (GameCursor() != nullptr) {
                    GameCursor()->LoadScreenCursor(101, "cursor\\cur24_02.ani");
                    GameCursor()->SetCursor(101);
                    // Both ids lie below 32768, so the signed 16-bit argument holds them
                    // unchanged. It is stored before the pick begins.
                    GameCursor()->CommandArgA = static_cast<int16_t>(s.ItemId);
                    GameCursor()->BeginPick(PickAskTarget);
                }
                InvNote("请选择要赠与的对象", 2);
            } else {
                SendItemGive(s.ItemId, s.ValueWord, s.ItemByte);
                InvNote("要求召唤询问讯息已送出", 2);
            }
        }
        // The window is hidden even when CanSummonHere refuses and nothing was sent.
        HideInventoryLater();
        return;
    }
    if (s.ItemId == 41004) {
        MazeMapSlot().Get().ShowByItem();
        HideInventoryLater();
    }
}

void Tqo_ItemImage::DblClick() {
    Tqo_Image::DblClick();
    Tqo_ItemForm* o = Owner();
    // Empty comes from the last paint, so entries that Paint hides cannot open the quick actions
    // either.
    if (o == nullptr || Empty) return;
    const TRoleItem* e = BagEntry(Bag(), Index());
    if (e == nullptr) return;
    // Word and byte are stored before the checks below, while id, count and bag follow after them.
    // The five describe one and the same entry once the quick-action window is opened.
    o->PromptValueWord = static_cast<uint16_t>(e->Variant);
    o->SelectedItemByte = e->Durability;
    const uint16_t id = e->Id();
    if (id == 0) return;
    if (ControlForm() == nullptr || !ControlForm()->Visible) return;
    // Not while riding a coach or a scheduled boat (the own character's travel word), nor
    // while the own avatar is aboard a ship.
    if (OwnRole() != nullptr && OwnRole()->RideId != 0) return;
    if (const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; own != nullptr && own->ShipId > 0)
        return;
    o->PromptItemId = id;
    // For kinds 1 and 2 only entries with the same variant and durability are counted; for other
    // kinds the free entries of the id are.
    const int32_t special = ItemSpecialKind(id);
    int32_t maxCount = 0;
    if (OwnRole() != nullptr)
        maxCount = special == 1 || special == 2 ? OwnRole()->CountItemVariant(id, e->Variant, e->Durability)
                                                : OwnRole()->CountFreeItem(id);
    // Items of these ranges are offered singly, however many the character carries.
    if (InvInRange(id, 11179, 11184) || InvInRange(id, 12180, 12185) || InvInRange(id, 13104, 13109) ||
        InvInRange(id, 14094, 14099) || InvInRange(id, 15118, 15123) || InvInRange(id, 15901, 15906) ||
        InvInRange(id, 18119, 18124))
        maxCount = 1;
    o->MaxCount = maxCount;
    o->SelectedBag = static_cast<uint8_t>(Bag());
    // The count becomes the upper end of the range in the text, as in "(1..5)" for five items.
    const ByteString text = QuickActionText(ItemRecordOfId(id).Name.Str(), maxCount);
    NpcWindows().Open("sects", "TMav_Bonus",
                      {"QuickActions", {id, e->Variant, e->Durability, Bag()}, text, {}});
}

// ---- equipment places and the waist pack --------------------------------------------------

void Tqo_EquipImage::Paint() {
    const TPoint o = OriginOf(*this);
    const int32_t x = o.X + Left, y = o.Y + Top;
    TEquipSlot slot;
    // The tag is the index itself here, with no subtraction as for the bags; a tag outside 1-9
    // leaves the default slot.
    if (OwnRole() != nullptr && Tag >= 1 && Tag <= 9) slot = OwnRole()->EquipSlots[static_cast<size_t>(Tag)];
    const auto id = static_cast<uint16_t>(slot.ItemId);
    Empty = true;
    if (id != 0) {
        // A dragged item still counts as present: Empty becomes false below, though no icon is
        // drawn at the place.
        if (Dragging) {
            if (MenuHandler() != nullptr) MenuHandler()->DraggedIcon = id;
        } else if (DrawItemIcon) {
            DrawItemIcon(id, x, y);
        }
        Empty = false;
    } else if (MenuHandler() != nullptr && InvInRange(MenuHandler()->MouseX - x, 0, 39) &&
               InvInRange(MenuHandler()->MouseY - y, 0, 39)) {
        // An empty place under the pointer shows its name. The test covers a square of 40 pixels,
        // slightly more than the 36 of the place, and the table of names is converted once, at
        // first use.
        static const auto names = TextPointers(EquipSlotNames);
        if (Tag >= 1 && Tag <= 9)
            DrawSizedText(0, x + 2, y + 8, 0, 0xFFFF, 0xF800, 100, 15, names[static_cast<size_t>(Tag - 1)], true);
    }
    Picture = id;
    TooltipAfterRest(Hovering, Empty, id, static_cast<uint16_t>(slot.Variant), slot.Durability, x, y);
}

void Tqo_EquipImage::MouseEnter() {
    Hovering.Enter();
    Tqo_Image::MouseEnter();
}

void Tqo_EquipImage::MouseLeave() {
    Hovering.Leave();
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
    Tqo_Image::MouseLeave();
}

void Tqo_EquipImage::DblClick() { Context().OwnCharacter().Unequip(Tag); }

void Tqo_EquipImage::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::RightMouseDown(shift, x, y);
    Context().OwnCharacter().Unequip(Tag);
}

void Tqo_EquipImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseDown(shift, x, y);
    // Empty is the result of the last paint; the tag is checked before it indexes EquipSlots.
    if (Empty || OwnRole() == nullptr || Tag < 1 || Tag > 9) return;
    const TEquipSlot& s = OwnRole()->EquipSlots[static_cast<size_t>(Tag)];
    const auto id = static_cast<uint16_t>(s.ItemId);
    const auto w = static_cast<uint16_t>(s.Variant);
    if (InsertChatLink(shift, id, w, s.Durability)) return;
    if ((id == 23045 || id == 23046) && Context().OwnCharacter().CanSummonHere()) {
        // A worn item never starts the picking of a target, as a bag item can. With word 0 and a
        // byte other than 1 the player just gets a note and the window stays open.
        if (w != 0 || s.Durability == 1) {
            SendItemGive(id, w, s.Durability);
            InvNote("要求召唤询问讯息已送出", 2);
            HideInventoryLater();
        } else {
            InvNote("尚未指定召唤对象");
        }
    }
}

void TMav_PocketImage::Paint() {
    // Unlike the bag and equipment slots, a dragged pack place does not set DraggedIcon. Its Empty
    // and Picture stay as last painted.
    if (Dragging) return;
    const TPoint o = OriginOf(*this);
    const int32_t x = o.X + Left, y = o.Y + Top;
    TWaistPlace p;
    if (OwnRole() != nullptr && Tag >= 0 && Tag <= 6) p = OwnRole()->WaistPack[static_cast<size_t>(Tag)];
    const auto id = static_cast<uint16_t>(p.ItemId);
    Empty = true;
    if (id != 0) {
        if (DrawItemIcon) DrawItemIcon(id, x, y);
        Empty = false;
    }
    Picture = id;
    TooltipAfterRest(Hovering, Empty, id, static_cast<uint16_t>(p.Variant), p.Durability, x, y);
}

void TMav_PocketImage::MouseEnter() {
    Hovering.Enter();
    Tqo_Image::MouseEnter();
}

void TMav_PocketImage::MouseLeave() {
    Hovering.Leave();
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
    Tqo_Image::MouseLeave();
}

void TMav_PocketImage::DblClick() { Context().OwnCharacter().TakeFromWaistPack(Tag); }

// ---- the window ---------------------------------------------------------------------------

int32_t Tqo_ItemForm::LastRowOf(int32_t length) { return std::max<int32_t>(0, (length + 4) / 5 - 1); }

Tqo_ItemForm::Tqo_ItemForm() {
    SetBounds(150, 30, 523, 458);
    SetBorderWidth(0);
    // Tab 1 is open at the start; Tabs[0] is marked as selected below to agree with it.
    Tag = 1;
    background_ = MenuPictureIndex("frm004");
    Picture = background_;

    ScrollBar = new Tqo_ScrollBar(this);
    ScrollBar->UseItemBarLook();
    ScrollBar->Visible = true;
    ScrollBar->OnChange = [this] { ScrollChange(); };

    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(432, 70, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Visible = true;
    CloseButton->OnClick = [this] { CloseClick(); };

    SortButton = new Tqo_Button(this);
    SortButton->Picture = MenuPictureIndex("scr009");
    SortButton->SetCaption("s");
    SortButton->Visible = true;
    SortButton->OnClick = [] { Context().OwnCharacter().SortBags(); };

    const bool simplified = IsSimplifiedChinese(false);
    for (int i = 0; i < 4; ++i) {
        auto* tab = new Tqo_TabButton(this);
        tab->Tag = i + 1;
        // The first tab uses "tab001", or "tab001s" in the simplified Chinese form.
        const std::string key = "tab00" + std::to_string(i + 1) + (simplified ? "s" : "");
        tab->Picture = MenuPictureIndex(key.c_str());
        tab->Visible = true;
        tab->OnClick = [this] { TabClick(); };
        Tabs[static_cast<size_t>(i)] = tab;
    }
    Tabs[0]->SetSelected(true);
    for (int k = 0; k < 20; ++k) {
        auto* slot = new Tqo_ItemImage(this);
        // Index adds this tag to the first entry of the top row, so the tags must run from 0 in
        // the order of the grid.
        slot->Tag = k;
        slot->Visible = true;
        slot->OnDblClickTag = [this](int32_t tag) { SelectSlotItem(tag); };
        slot->OnDrop = [this](Tqo_GrBasic* s, Tqo_Element* t) { SlotDragDrop(s, t); };
        Slots[static_cast<size_t>(k)] = slot;
    }
    for (size_t i = 0; i < kEquipPlaces.size(); ++i) {
        auto* place = new Tqo_EquipImage(this);
        place->Tag = kEquipPlaces[i].tag;
        place->Visible = true;
        place->OnDrop = [this](Tqo_GrBasic* s, Tqo_Element* t) { EquipDragDrop(s, t); };
        EquipPlaces[i] = place;
    }
    for (int p = 0; p < 7; ++p) {
        auto* place = new TMav_PocketImage(this);
        place->Tag = p;
        place->Visible = true;
        place->OnDrop = [this](Tqo_GrBasic* s, Tqo_Element* t) { PackDragDrop(s, t); };
        PackPlaces[static_cast<size_t>(p)] = place;
    }
    PatchBagButton = new Tqo_Button(this);
    PatchBagButton->Picture = MenuPictureIndex("btn176");
    PatchBagButton->OnClick = [this] { PatchBagClick(); };
    // Any value other than 0 makes Paint draw the button's caption.
    PatchBagButton->OnMouseEnter = [this] { PatchBagHint = -1; };
    PatchBagButton->OnMouseLeave = [this] { PatchBagHint = 0; };
    // Arranging and painting use the child elements without null tests, so both must come after
    // all of them have been created.
    ArrangeEquipSlots(2);
    // ArrangeEquipSlots does not record the layout, and the Paint call below reads it.
    Layout = 2;
    Paint();  // places the pack and the patch-bag button for the layout
}

// Kind 1 moves tabs, bag slots, scroll bar and sort button up by 13 pixels and the equipment by
// 35, which leaves room for the pack row at the bottom. Kinds other than 1 and 2 change nothing.
void Tqo_ItemForm::ArrangeEquipSlots(int kind) {
    if (kind != 1 && kind != 2) return;
    const bool pack = kind == 1;
    TabRowTop = pack ? 126 : 139;
    // The tabs are 56 wide at a step of 50, so neighbours overlap by 6 pixels.
    for (int i = 0; i < 4; ++i) Tabs[static_cast<size_t>(i)]->SetBounds(78 + 50 * i, TabRowTop, 56, 20);
    for (int k = 0; k < 20; ++k) {
        const ColRow at = IndexToColRow(5, static_cast<uint32_t>(k) + 1);
        Slots[static_cast<size_t>(k)]->SetBounds(81 + 40 * at.col, (pack ? 150 : 163) + 40 * at.row, 36, 36);
    }
    for (size_t i = 0; i < kEquipPlaces.size(); ++i) {
        const EquipGeometry& g = kEquipPlaces[i];
        EquipPlaces[i]->SetBounds(pack ? g.x1 : g.x2, pack ? g.y1 : g.y2, 36, 36);
    }
    ScrollBar->SetBounds(281, pack ? 146 : 159, 26, 166);
    SortButton->SetBounds(288, pack ? 130 : 143, 12, 12);
    // The caption at the button's left edge, its top at the bottom minus the font cell.
    SortButton->TextOffsetX = SortButton->Left;
    SortButton->TextOffsetY = SortButton->Top + SortButton->Height - SortButton->CellHeight;
}

void Tqo_ItemForm::PatchBagClick() {
    // The button's visibility is refreshed in SetVisible, not at each paint, so the item may be
    // gone by the time of the click and is counted again.
    if (OwnRole() == nullptr || OwnRole()->CountItem(58276) < 1) return;
    const int32_t map = Context().Scene().CurrentMapId();
    if (map == 1744 || map == 1755) {
        Context().MessageLog().AddNote("特殊场景不能使用此物品", 0);
        return;
    }
    Context().Windows().BuildClassListPopup(255, 121, ByteString());
    HideInventoryLater();
}

void Tqo_ItemForm::RefreshScrollRanges() {
    const int32_t map = Context().Scene().CurrentMapId();
    // Bags 3 and 4 cannot be open on these two maps; the window falls back to tab 1.
    if ((map == 1750 || map == 1751) && (Tag == 3 || Tag == 4)) Tag = 1;
    for (int b = 0; b < 4; ++b) {
        const int32_t length = OwnRole() != nullptr ? OwnRole()->Bags[static_cast<size_t>(b)].Length : 0;
        LastRow[static_cast<size_t>(b)] = LastRowOf(length);
        // The scroll place of each bag is kept unless the bag has shrunk. From 60 entries at row
        // 11 down to 23 entries, the last row becomes 4 and the first row follows to 4.
        FirstRow[static_cast<size_t>(b)] = std::min(FirstRow[static_cast<size_t>(b)], LastRow[static_cast<size_t>(b)]);
    }
    // Must come before the index below, which would otherwise leave the arrays.
    if (Tag < 1 || Tag > 4) Tag = 1;
    const size_t t = static_cast<size_t>(Tag - 1);
    ScrollBar->SetRange(0, LastRow[t], FirstRow[t]);
}

// Carrying item 40943 is what gives the pack layout; SlotDragDrop asks for the same item before it
// puts anything into the pack.
void Tqo_ItemForm::ApplyPackLayout() { SetPackLayout(OwnRole() != nullptr && OwnRole()->CountItem(40943) >= 1); }

void Tqo_ItemForm::SetPackLayout(bool pack) {
    background_ = MenuPictureIndex(pack ? "Nfrm004" : "frm004");
    Picture = background_;
    // This moves everything but the pack places and the patch-bag button. Those follow at the next
    // Paint, which reads Layout.
    ArrangeEquipSlots(pack ? 1 : 2);
    Layout = pack ? 1 : 2;
}

void Tqo_ItemForm::UpdateSpecialBagFlag() { CarriesItem62803 = OwnRole() != nullptr && OwnRole()->CountItem(62803) > 0; }

void Tqo_ItemForm::TabClick() {
    // Tag without a prefix is the window's own. It must already hold the chosen tab, as nothing
    // here copies it from the clicked button.
    for (Tqo_TabButton* t : Tabs) t->SetSelected(t->Tag == Tag);
    RefreshScrollRanges();
    // Read after RefreshScrollRanges, which may change the tab and leaves it within 1-4.
    const size_t c = static_cast<size_t>(Tag - 1);
    ScrollBar->SetRange(0, LastRow[c], FirstRow[c]);
}

void Tqo_ItemForm::ScrollChange() {
    if (Tag < 1 || Tag > 4) return;
    // The row is stored per tab, so each bag comes back at the row where it was left.
    FirstRow[static_cast<size_t>(Tag - 1)] = std::clamp(ScrollBar->Position, 0, LastRow[static_cast<size_t>(Tag - 1)]);
}

// Stores the id as the bag holds it: 0 for an empty place, and also the id of an entry that Paint
// hides.
void Tqo_ItemForm::SelectSlotItem(int32_t slot) {
    if (slot < 0 || slot >= 20) return;
    SelectedItemId = Slots[static_cast<size_t>(slot)]->GetSlotItem().ItemId;
}

// Kind 1 asks about travel and scene, kind 2 about companions, goods and party. The first match
// wins, so a character with both a child and a horse gets 1 for kind 2. The result 0 means that
// nothing applies, and other kinds get 0 as well.
uint8_t Tqo_ItemForm::GetBusyState(int kind) {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const Tqo_Role* role = OwnRole();
    if (kind == 1) {
        if (own != nullptr && own->Riding != 0) return 1;
        if (role != nullptr && role->RideId != 0) return 2;  // the coach the character sits in
        if (own != nullptr && own->ShipId > 0) return 3;
        const int32_t mode = Context().Scene().SceneMode();
        return mode != 0 && mode != 1 ? 4 : 0;
    }
    if (kind == 2) {
        if (ChildManager() != nullptr && ChildManager()->OwnChild != nullptr) return 1;
        if (own != nullptr && own->Horse != nullptr) return 2;
        if (role != nullptr && role->ActivePet != 0) return 3;  // the pet that follows
        if (OwnCompanions().ActiveMercenary != 0) return 4;
        if (role != nullptr && role->CarriesEscortGoods()) return 5;
        return Context().OwnCharacter().Hud().partyId != 0 ? 6 : 0;
    }
    return 0;
}

// Tells whether n more items still leave the ground below the limit of the scene. In mode 0, 698
// items plus one pass and 699 plus one do not. In mode 1 a map id divisible by 100, such as 1200,
// has the larger limit; other modes have none.
bool Tqo_ItemForm::HasGroundRoom(int32_t n) {
    const int64_t g = Context().World().GroundItemCount();
    const int32_t mode = Context().Scene().SceneMode();
    if (mode == 0) return g + n < 700;
    if (mode == 1) return Context().Scene().CurrentMapId() % 100 == 0 ? g + n < 360 : g + n < 80;
    return true;
}

void Tqo_ItemForm::SlotDragDrop(Tqo_GrBasic* source, Tqo_Element* target) {
    auto* slot = dynamic_cast<Tqo_ItemImage*>(source);
    if (slot == nullptr || Tag < 1 || Tag > 4) return;
    const int bag = Tag;
    // The same sum as Tqo_ItemImage::Index; the two must stay in step, or a drop would act on
    // another entry than the one shown.
    const int index = FirstRow[static_cast<size_t>(bag - 1)] * 5 + slot->Tag;
    OwnCharacterService& own = Context().OwnCharacter();
    if (target != nullptr) {
        Tqo_GrBasic* e = target->AsGrBasic();
        if (e == nullptr) return;  // a character on the map: nothing
        if (auto* place = dynamic_cast<Tqo_EquipImage*>(e)) {
            own.EquipFromBag(place->Tag, bag, index);
        } else if (auto* pocket = dynamic_cast<TMav_PocketImage*>(e)) {
            if (OwnRole() != nullptr && OwnRole()->CountItem(40943) >= 1) own.PutIntoWaistPack(pocket->Tag, bag, index);
        } else if (auto* shortcut = dynamic_cast<Tqo_ShortCutImage*>(e)) {
            const SlotItem s = slot->GetSlotItem();
            if (s.ItemId != 0 && CanPutOnShortcut(s.ItemId)) own.PutOnShortcut(shortcut->Tag, bag, index);
        }
        // A drop on any other element of the interface ends here, so it can never become a
        // discard.
        return;
    }
    // The map: a discard.
    if (Context().Battle().InBattle()) return;
    const Tqo_Man* avatar = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // From here on the first refusal that applies gives its note and ends the discard.
    if (IsPrisonMap(own.MapId())) return InvNote("被关在监狱内的玩家，请维护狱中环境清洁，谢谢合作");
    if (OwnRole() != nullptr && OwnRole()->RideId != 0) return InvNote("为维护公共卫生，请勿乱丢东西");
    if (avatar != nullptr && avatar->ShipId > 0) return InvNote("为维护公共卫生，请勿在船上乱丢东西");
    if (!HasGroundRoom(1)) return InvNote("地上物太多，暂时无法丢弃");
    if (avatar != nullptr && WorldObjects().IsAreaTaken(avatar->GetX(), avatar->GetY(), 22))
        return InvNote("请留口饭给别人吧");
    const SlotItem s = slot->GetSlotItem();
    // These two items are kept without a note when they come from bag 2.
    if (bag == 2 && (s.ItemId == 23045 || s.ItemId == 23046)) return;
    // Asked last, so a discard refused above does not reach the rate check.
    if (OwnRole() != nullptr && !OwnRole()->CheckActionRate(UiTick())) return;
    own.DropItem(bag, index);
}

void Tqo_ItemForm::EquipDragDrop(Tqo_GrBasic* source, Tqo_Element* target) {
    Tqo_GrBasic* e = target != nullptr ? target->AsGrBasic() : nullptr;
    auto* slot = dynamic_cast<Tqo_ItemImage*>(e);
    // The target must be a bag slot painted as empty. Which one does not matter, because only the
    // tag of the equipment place is passed on.
    if (source == nullptr || slot == nullptr || !slot->Empty) return;
    Context().OwnCharacter().Unequip(source->Tag);
}

void Tqo_ItemForm::PackDragDrop(Tqo_GrBasic* source, Tqo_Element* target) {
    Tqo_GrBasic* e = target != nullptr ? target->AsGrBasic() : nullptr;
    auto* slot = dynamic_cast<Tqo_ItemImage*>(e);
    // The same rule as for equipment: any bag slot shown as empty will do, and its position is not
    // passed on.
    if (source == nullptr || slot == nullptr || !slot->Empty) return;
    Context().OwnCharacter().TakeFromWaistPack(source->Tag);
}

// Outside a battle this handler has nothing to do.
void Tqo_ItemForm::CloseClick() {
    if (Context().Battle().InBattle()) Context().Battle().CancelFightCommand();
}

void Tqo_ItemForm::SetVisible(bool flag) {
    Tqo_Form::SetVisible(flag);
    PatchBagButton->Visible = OwnRole() != nullptr && OwnRole()->CountItem(58276) >= 1;
}

void Tqo_ItemForm::Paint() {
    DrawMenuPicture(background_, Left, Top, true);
    Context().CraftingWorld().DrawBonusPanel(Left, Top, PatchBagButton->Visible ? 1 : 0, Layout);
    if (PatchBagHint != 0) {
        const ByteString caption = "百纳袋";
        const int32_t x = PatchBagButton->Left + Left, y = PatchBagButton->Top + Top + 38;
        // The width allows 8 pixels per byte, so a two-byte character takes 16; six bytes would
        // give 6 * 8 + 4 = 52.
        const int32_t w = 8 * static_cast<int32_t>(caption.size()) + 4;
        FillUiRect(platform::Rect{x, y, x + w, y + 19}, 0xFFE0);
        DrawSizedText(0, x, y, 0, 0x0841, 0, w, 19, caption, true);
    }
    // Without the pack the places shrink to nothing instead of being made invisible. With it they
    // stand 40 pixels apart, place 3 at 119 + 120 = 239.
    for (int p = 0; p < 7; ++p) {
        if (Layout == 1) PackPlaces[static_cast<size_t>(p)]->SetBounds(119 + 40 * p, 335, 36, 36);
        else PackPlaces[static_cast<size_t>(p)]->SetBounds(0, 0, 0, 0);
    }
    if (Layout == 1) PatchBagButton->SetBounds(410, 337, 36, 36);
    else PatchBagButton->SetBounds(260, 345, 36, 36);
}

void Tqo_ItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const int32_t map = Context().Scene().CurrentMapId();
    // The map can change while the window is open, so the tab rule is checked again at each draw.
    if ((map == 1750 || map == 1751) && (Tag == 3 || Tag == 4)) RefreshScrollRanges();
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_ItemForm::Open() {
    // Comes before RefreshScrollRanges, which computes the rows from the bag lengths.
    if (OwnRole() != nullptr) OwnRole()->CompactBags();
    Context().CraftingWorld().SumGearBonuses(0);
    RefreshScrollRanges();
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    // Focusing the window that has the focus already does not show it again.
    SetVisible(true);
    ApplyPackLayout();
    UpdateSpecialBagFlag();
}

// ---- quick-action text --------------------------------------------------------------------

namespace {

// The longest prefix of `s` of at most `limit` bytes that does not split a GBK character.
ByteString CutOnCharacter(const ByteString& s, size_t limit) {
    size_t i = 0;
    while (i < s.size()) {
        // A byte from 0x81 up takes its follower along; as the very last byte it counts alone.
        // With limit 3, two double-byte characters are cut to the first one, as 2 + 2 exceeds 3.
        const size_t step = static_cast<uint8_t>(s[i]) >= 0x81 && i + 1 < s.size() ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return s.substr(0, i);
}

}  // namespace

// The name "abc" with count 5 gives "abc#@#(1..5)". A long name can push out part of the "#@#": 66
// bytes leave room for a single "#".
ByteString QuickActionText(const ByteString& name, int32_t maxCount) {
    // A plain byte cut at 67 or 71 can leave half a character at the end, which then
    // joins the next byte into a wrong one: the cuts fall on character boundaries.
    ByteString text = CutOnCharacter(name + "#@#", 67);
    // At most 67 bytes plus these four make 71, so this cut never removes anything of the range
    // text.
    text = CutOnCharacter(text + "(1..", 71);
    // The count is added after the cuts and is therefore always complete, even where the whole
    // text grows past 71 bytes.
    return text + std::to_string(maxCount) + ")";
}

}  // namespace qc
