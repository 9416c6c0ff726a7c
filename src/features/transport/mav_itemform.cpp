/*
 * Shows the player's own bag items in a 5 by 4 grid and sends the chosen ones off, in a form whose
 * mode decides which items are listed and which request goes out. RebuildLists copies the bags
 * into four tab lists, and from then on an item is followed by the ShowState of its entry rather
 * than by the bag. A left click or drop moves an entry into a slot, and OnConfirm sends the filled
 * slots; a right click asks for a number and sends that many like items at once. Lists, slots and
 * donation totals must change together, which PutIntoSlot, MarkEntry and MarkSelected take care
 * of.
 */
#include "features/transport/mav_itemform.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/services/mall_service.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

// Holds the one open form. Number prompts look it up here when they are answered, and OpenItemForm
// uses it to keep a second form from being made.
struct FeaturesTransportMavItemformInstances {
    TMav_ItemForm* ItemFormWindow = nullptr;
};

TMav_ItemForm*& ItemFormWindow() { return Instance<FeaturesTransportMavItemformInstances>().ItemFormWindow; }

namespace {

// Whether the chest's contents must be asked for first. They count as known once the chest
// holds something; an empty chest asks again, which costs one request.
bool ChestUnknown() { return !OwnRole() || OwnRole()->ItemCountersEmpty(); }

void GiveNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// One item as the giving messages carry it: id, variant, item byte.
ByteString GiveGroup(uint16_t id, int16_t variant, uint8_t itemByte) {
    // Two bytes, two bytes and one byte make five per item, so groups are joined without a
    // separator: three filled slots give 15 bytes.
    ByteWriter w;
    w.UInt16(id);
    w.Int16(variant);
    w.Byte(itemByte);
    return w.Take();
}

ByteString GiveItemName(uint16_t id) { return ByteString(ItemRecordOfId(id).Name.Str()); }

// A run of consecutive ids of one material: values[k] belongs to id first + k. The material number
// is also the index into Amounts and Totals and the row in Paint, so the order must agree in all
// of these.
struct DonationRange {
    uint16_t first;
    int32_t material;
    std::vector<int32_t> values;
};

// The runs do not overlap, so the first match in DonationValue is the only one. The list 44001 has
// seven values and ends at 44007, right before 44008; a value added there would take over the next
// run's first id.
const std::vector<DonationRange>& DonationTable() {
    static const std::vector<DonationRange> kTable = {
        {44151, 0, {60, 30, 15, 8, 4, 1}},
        {44001, 1, {60, 30, 16, 8, 4, 2, 1}},
        {44008, 2, {60, 30, 16, 8, 4, 2, 1, 200, 100, 50, 25, 13, 7, 4}},
        {44157, 3, {10, 40, 80, 150, 300}},
        {44168, 3, {300}},
    };
    return kTable;
}

void GiveFocus(Tqo_Form* w, bool modal) {
    if (!MenuHandler()) return;
    MenuHandler()->SetFocus(w);
    MenuHandler()->SetModal(modal, w);
}

// The callback runs later, when the prompt is answered, and not at all if it is dismissed or there
// is no prompt form. It must therefore not hold pointers to things that may be gone by then.
void AskCount(const ByteString& caption, std::function<void(int32_t)> then) {
    Tqo_TextInputForm* prompt = TextInputForm();
    if (!prompt) return;
    prompt->PromptNumber(caption, 0, [then = std::move(then)](bool answered, int32_t n) {
        if (answered) then(n);
    });
}

}  // namespace

// ---- cells ------------------------------------------------------------------------------

TMav_ItemImage::TMav_ItemImage(TMav_ItemForm* form, int32_t column, int32_t row, int32_t x, int32_t y)
    : TVy_ItemCell(form, column, row), form_(form) {
    SetBounds(x, y, 36, 36);
    // The drop only notes which slot was hit. The item is placed by TakeEntry, called from
    // MouseUp, so a drag and a plain click go through the same checks.
    OnDrop = [form](Tqo_GrBasic*, Tqo_Element* target) {
        for (TMav_PutOnImage* slot : form->PutOnSlots)
            if (target == slot) form->DropSlot = slot->Slot;
    };
}

// Turns the cell's place in the grid into a list index, five entries to a row. With the tab
// scrolled by 2, row 1 and column 3 give (2 + 1) * 5 + 3 = 18. The index may lie past the end of
// the list; Entry answers null for that.
int32_t TMav_ItemImage::Index() const {
    return (form_->TabScroll[static_cast<size_t>(form_->CurrentTab - 1)] + Row) * 5 + Column;
}

// An empty result makes the cell blank and also deaf to left clicks, since MouseUp asks here
// first. Only entries in ShowState 1 appear, so an item vanishes from the grid as soon as it sits
// in a slot or has been sent.
TVy_ItemCell::Shown TMav_ItemImage::What() const {
    const ItemFormEntry* e = form_->Entry(form_->CurrentTab, Index());
    // The mask drops the top bit, so a state of 0x80 counts as 0 here, in line with RebuildLists,
    // which treats both as free.
    if (!e || e->ItemId == 0 || e->ShowState != 1 || (e->BagState & 0x7F) >= 16) return {};
    if (form_->CurrentTab == 3 && e->ItemId >= 47037 && e->ItemId <= 47072) return {};
    return {e->ItemId, static_cast<uint16_t>(e->Variant), e->ItemByte};
}

void TMav_ItemImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseDown(shift, x, y);
    Hovering = false;
}

void TMav_ItemImage::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseUp(shift, x, y);
    if (What().itemId != 0) form_->TakeEntry(Index());
    // Cleared after every release of the button, or the next plain click would still be taken for
    // a drop on the old slot.
    form_->DropSlot = -1;
}

void TMav_ItemImage::RightMouseDown(uint32_t, int32_t, int32_t) { form_->RightClick(Index()); }

// The base class gets the slot's place in rows of four: slot 5 is column 1, row 1.
TMav_PutOnImage::TMav_PutOnImage(TMav_ItemForm* form, int32_t slot, int32_t x, int32_t y)
    : TVy_ItemCell(form, slot % 4, slot / 4), Slot(slot), form_(form) {
    SetBounds(x, y, 36, 36);
}

TVy_ItemCell::Shown TMav_PutOnImage::What() const {
    if (!Filled) return {};
    return {ItemId, static_cast<uint16_t>(Variant), ItemByte};
}

void TMav_PutOnImage::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseUp(shift, x, y);
    // A click on a filled slot gives the item back to the grid; an empty slot ignores it.
    if (Filled) form_->ReleaseSlot(Slot);
}

// ---- the window -------------------------------------------------------------------------

TMav_ItemForm::TMav_ItemForm(uint8_t mode) : Mode(mode) {
    // Mode 1 gives materials, mode 2 pairs a weapon with a poison, mode 3 stores herbs and mode 4
    // stores items of all four tabs by number. Only modes 2 and 4 have four tabs; 1 and 3 work on
    // tab 4 alone. Mode 4 has neither slots nor OK and Cancel buttons, so those pointers must be
    // checked before use.
    const bool simplified = IsSimplifiedChinese(false);
    const char* suffix = simplified ? "s" : "";
    auto addTab = [this](int32_t tag, int32_t x, int32_t y, const std::string& picture) {
        auto* tab = new Tqo_TabButton(this);
        tab->SetBounds(x, y, 56, 20);
        tab->Picture = MenuPictureIndex(picture.c_str());
        tab->Tag = tag;
        tab->OnClick = [this, tag] { TabClick(tag); };
        Tabs.push_back(tab);
    };
    int32_t gridX = 66, gridY = 210, barY = 205;
    if (Mode == 2) {
        SetBounds(230, 30, 362, 482);
        Picture = MenuPictureIndex("psn001");
        static const char* const kPoisonTabs[4] = {"psn004", "psn005", "psn003", "psn006"};
        for (int32_t k = 1; k <= 4; ++k) addTab(k, 50 * k + 16, 112, std::string(kPoisonTabs[k - 1]) + suffix);
        gridX = 69, gridY = 134, barY = 130;
        CurrentTab = 1;
    } else if (Mode == 4) {
        SetBounds(256, 40, 373, 435);
        Picture = MenuPictureIndex("ivt001");
        for (int32_t k = 1; k <= 4; ++k) addTab(k, 50 * k + 16, 187, "tab00" + std::to_string(k) + suffix);
        CurrentTab = 1;
    } else {
        SetBounds(130, 40, 549, 435);
        Picture = MenuPictureIndex("ivt001");
        addTab(4, 216, 187, std::string("tab004") + suffix);
        CurrentTab = 4;
    }
    for (Tqo_TabButton* tab : Tabs) tab->SetSelected(tab->Tag == CurrentTab);
    for (int32_t c = 0; c < 5; ++c)
        for (int32_t r = 0; r < 4; ++r)
            GridCells.push_back(new TMav_ItemImage(this, c, r, gridX + 40 * c, gridY + 40 * r));
    // PutOnSlots is indexed by slot number throughout, so the order of creation must match the
    // Slot given to each. In modes 1 and 3 they stand four to a row, 40 pixels apart: slot 5 lies
    // at 358, 119.
    if (Mode == 1 || Mode == 3) {
        for (int32_t s = 0; s < kSlots; ++s)
            PutOnSlots.push_back(new TMav_PutOnImage(this, s, 318 + 40 * (s % 4), 79 + 40 * (s / 4)));
    } else if (Mode == 2) {
        PutOnSlots.push_back(new TMav_PutOnImage(this, 0, 113, 326));
        PutOnSlots.push_back(new TMav_PutOnImage(this, 1, 208, 326));
    }
    // The framework's bar with the item grids' pictures and geometry: one row a step.
    ScrollBar = new Tqo_ScrollBar(this);
    ScrollBar->SetBounds(269, barY, 26, 166);
    ScrollBar->UseItemBarLook();
    ScrollBar->OnChange = [this] {
        const size_t t = static_cast<size_t>(CurrentTab - 1);
        // Index reads TabScroll at every call, so storing the new row is enough to move the grid.
        // Each tab keeps its own position.
        TabScroll[t] = std::clamp(ScrollBar->Position, 0, TabMaxScroll[t]);
    };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(Mode == 2 ? 320 : Mode == 4 ? 307 : 484, Mode == 2 ? 35 : 40, 16, 20);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseForm(); };
    CloseButton = close;
    if (Mode != 4) {
        OkButton = new Tqo_Button(this);
        OkButton->SetBounds(Mode == 2 ? 102 : 333, Mode == 2 ? 384 : 342, 56, 30);
        OkButton->Picture = MenuPictureIndex("saf001");
        OkButton->OnClick = [this] { OnConfirm(); };
        CancelButton = new Tqo_Button(this);
        CancelButton->SetBounds(Mode == 2 ? 199 : 405, Mode == 2 ? 384 : 342, 56, 30);
        CancelButton->Picture = MenuPictureIndex("saf002");
        CancelButton->OnClick = [this] { OnCancel(); };
    }
    // Counts as a send, so OnConfirm ignores the OK button for the first 1000 ticks after the form
    // is made.
    LastSendTick = TickNow();
}

bool TMav_ItemForm::IsDonatable(uint16_t id) {
    int32_t material = 0, value = 0;
    return DonationValue(id, material, value);
}

// Looks the id up by its offset in a run: 44010 is 44008 + 2, which gives material 2 and value 16.
// For an id outside the table both outputs stay as they were, so callers set them beforehand and
// check the result.
bool TMav_ItemForm::DonationValue(uint16_t id, int32_t& material, int32_t& value) {
    for (const DonationRange& r : DonationTable())
        if (id >= r.first && id < r.first + r.values.size()) {
            material = r.material;
            value = r.values[id - r.first];
            return true;
        }
    return false;
}

bool TMav_ItemForm::IsHerbItem(uint16_t id) {
    return (id >= 40805 && id <= 40813) || (id >= 44213 && id <= 44217) || (id >= 55004 && id <= 55027) ||
           (id >= 55601 && id <= 55605) || (id >= 55701 && id <= 55717);
}

bool TMav_ItemForm::MayGive(uint16_t id, bool counted) { return CanTransferItem(id, counted ? 1 : 0); }

// Tabs count from 1, the lists from 0. The pointer goes into the vector and is good only until
// RebuildLists clears it; callers must expect null for a cell beyond the last entry.
ItemFormEntry* TMav_ItemForm::Entry(int32_t tab, int32_t index) {
    if (tab < 1 || tab > 4 || index < 0) return nullptr;
    auto& list = Lists[static_cast<size_t>(tab - 1)];
    return static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// Reads up to one 32-bit number per material. A short text changes only the amounts it covers, and
// an empty one leaves them all alone.
void TMav_ItemForm::UpdateAmounts(const ByteString& text) {
    ByteReader r(text);
    for (size_t i = 0; i < Amounts.size() && r.Remaining() >= 4; ++i) Amounts[i] = r.Int32();
}

// The order matters: bags are compacted before they are copied, and the scroll range is worked out
// from the finished lists. Mode 2 leaves the bags as they are.
void TMav_ItemForm::ShowWithAmounts(const ByteString& text) {
    Tqo_Role* role = OwnRole();
    if (role && Mode != 2) role->CompactBags();
    UpdateAmounts(text);
    RebuildLists();
    UpdateScrollRange();
    GiveFocus(this, false);
    if (!Visible) SetVisible(true);
}

// Takes a snapshot of the bags, with every entry back to free or unavailable. Slots and Totals are
// not touched, so a call while slots are filled would leave them without an entry in ShowState 2
// to give back.
void TMav_ItemForm::RebuildLists() {
    for (auto& list : Lists) list.clear();
    const Tqo_Role* role = OwnRole();
    if (!role) return;
    PoisonLevel = role->Skills[8].Level;
    auto add = [this](int32_t tab, int32_t bag, auto accept) {
        auto& list = Lists[static_cast<size_t>(tab - 1)];
        const TRoleBag& b = OwnRole()->Bag(bag);
        for (int32_t i = 0; i < std::clamp(b.Length, 0, TRoleBag::kPlaces); ++i) {
            const TRoleItem& item = b.Places[static_cast<size_t>(i)];
            const auto id = static_cast<uint16_t>(item.ItemId);
            // Entries beyond kListSize are dropped. The filter that accepts everything also lets
            // id 0 through, so empty bag places keep their position and show as blank cells.
            if (list.size() >= static_cast<size_t>(kListSize) || !accept(id)) continue;
            // ShowState 1 is free, 2 lies in a slot, 3 is unavailable because of its bag state,
            // and 4 has been sent. Only 1 can be chosen.
            const uint8_t state = item.State == 0 || item.State == 0x80 ? 1 : 3;
            list.push_back({id, item.Variant, item.Durability, item.State, state});
        }
    };
    const auto any = [](uint16_t) { return true; };
    switch (Mode) {
    // Tab 4 lists the whole bag, including items that cannot be donated; PutIntoSlot and
    // RightClick turn those down with a note.
    case 1: add(4, 4, any); break;
    case 2: {
        const int32_t level = PoisonLevel;
        // The weapon's class byte (the record's category) and the poison's required level.
        auto weapon = [](uint16_t lo, uint16_t hi, uint8_t cls) {
            return [=](uint16_t id) { return id >= lo && id <= hi && ItemRecordOfId(id).Category == cls; };
        };
        auto poison = [level](uint16_t lo, uint16_t hi) {
            return [=](uint16_t id) { return id >= lo && id <= hi && ItemRecordOfId(id).NeedArtLevel <= level; };
        };
        // Tab 1 joins bags 1 and 2, and tabs 2 to 4 all draw on bag 3. Tabs 1 and 3 hold weapons,
        // 2 and 4 poisons, the split on which TakeEntry's slots rest.
        add(1, 1, weapon(11001, 19999, 1));
        add(1, 2, weapon(11001, 19999, 1));
        add(2, 3, poison(46001, 46999));
        add(3, 3, weapon(31001, 34999, 2));
        add(4, 3, poison(43001, 43999));
        break;
    }
    case 3:
        add(4, 3, IsHerbItem);
        add(4, 4, IsHerbItem);
        break;
    default:
        for (int32_t t = 1; t <= 4; ++t) add(t, t, any);
        break;
    }
}

void TMav_ItemForm::UpdateScrollRange() {
    for (size_t t = 0; t < 4; ++t) {
        const int32_t n = static_cast<int32_t>(Lists[t].size());
        // The last filled row may be scrolled up to the top of the grid: 12 entries make (12 + 4)
        // / 5 = 3 rows, so the largest position is 2. An empty list gets 0 instead of -1.
        TabMaxScroll[t] = n == 0 ? 0 : (n + 4) / 5 - 1;
        TabScroll[t] = std::clamp(TabScroll[t], 0, TabMaxScroll[t]);
    }
    const size_t c = static_cast<size_t>(CurrentTab - 1);
    // The one bar serves all tabs, so it must be given the current tab's range and position
    // whenever either changes; TabClick calls here for that reason.
    ScrollBar->SetRange(0, TabMaxScroll[c], TabScroll[c]);
}

void TMav_ItemForm::TabClick(int32_t tab) {
    if (tab < 1 || tab > 4 || (Mode != 2 && Mode != 4)) return;
    CurrentTab = tab;
    for (Tqo_TabButton* t : Tabs) t->SetSelected(t->Tag == tab);
    UpdateScrollRange();
}

// Handles both a click and a drop: DropSlot names the slot that was hit and is negative for a
// plain click. Mode 4 has no slots and only points the player to the right button.
void TMav_ItemForm::TakeEntry(int32_t index) {
    if (Mode == 4) {
        GiveNote("按右键可输入数量");
        return;
    }
    if (Mode == 2) {
        // Slot 0 takes tabs 1 and 3, slot 1 tabs 2 and 4; a pair is tab 1 with 2 or 3 with 4.
        const int32_t slot = CurrentTab == 1 || CurrentTab == 3 ? 0 : 1;
        const TMav_PutOnImage& other = *PutOnSlots[static_cast<size_t>(1 - slot)];
        // With a poison from tab 2 in slot 1, an item from tab 3 is refused, because its partner
        // is tab 4; one from tab 1 is accepted.
        const int32_t partner = CurrentTab == 1 ? 2 : CurrentTab == 2 ? 1 : CurrentTab == 3 ? 4 : 3;
        // A drop on the other slot places nothing there; the item still goes to its own
        // slot as a plain click would.
        if (other.Filled && other.Tab != partner) return;
        // Only a drop replaces what is in the slot; a plain click on another item leaves a filled
        // slot as it is. The old item is released first, since overwriting it would strand its
        // entry in ShowState 2, out of the grid.
        if (DropSlot == slot && PutOnSlots[static_cast<size_t>(slot)]->Filled) ReleaseSlot(slot);
        if (!PutOnSlots[static_cast<size_t>(slot)]->Filled) PutIntoSlot(slot, index, CurrentTab);
        return;
    }
    if (DropSlot >= 0) {
        if (PutOnSlots[static_cast<size_t>(DropSlot)]->Filled) ReleaseSlot(DropSlot);
        PutIntoSlot(DropSlot, index, CurrentTab);
        return;
    }
    // A plain click fills the first empty slot and does nothing when all are taken.
    for (TMav_PutOnImage* s : PutOnSlots)
        if (!s->Filled) {
            PutIntoSlot(s->Slot, index, CurrentTab);
            return;
        }
}

// Copies the entry into the slot and hides it from the grid with ShowState 2. The slot must be
// empty beforehand; callers release it first. In mode 1 the item's value joins Totals here, and
// MarkEntry takes it off again if the item goes back.
bool TMav_ItemForm::PutIntoSlot(int32_t slot, int32_t index, int32_t tab) {
    ItemFormEntry* e = Entry(tab, index);
    if (!e || e->ShowState != 1 || slot < 0 || slot >= static_cast<int32_t>(PutOnSlots.size())) return false;
    if (!MayGive(e->ItemId, false) || (Mode == 1 && (tab != 4 || !IsDonatable(e->ItemId)))) {
        GiveNote("此物品不能捐");
        return false;
    }
    TMav_PutOnImage& s = *PutOnSlots[static_cast<size_t>(slot)];
    s.ItemId = e->ItemId;
    s.Variant = e->Variant;
    s.Tab = static_cast<uint8_t>(tab);
    s.ItemByte = e->ItemByte;
    s.Filled = true;
    e->ShowState = 2;
    if (Mode == 1) AddDonationValue(e->ItemId, 1);
    return true;
}

void TMav_ItemForm::ReleaseSlot(int32_t slot) {
    TMav_PutOnImage& s = *PutOnSlots.at(static_cast<size_t>(slot));
    if (!s.Filled) return;
    // Must run before the fields are cleared, since MarkEntry finds the list entry by these very
    // values.
    MarkEntry(s.ItemId, s.Variant, 1, s.Tab, s.ItemByte);
    s.ItemId = 0;
    s.Variant = 0;
    s.Tab = 0;
    s.ItemByte = 0;
    s.Filled = false;
}

// A slot does not remember its list index, so the entry is found by id, variant and item byte
// among those in ShowState 2. Identical items are interchangeable, and exactly one is changed per
// call. Returning to state 1 lowers Totals in mode 1, while state 4 keeps the value counted.
void TMav_ItemForm::MarkEntry(uint16_t itemId, int16_t variant, uint8_t newState, int32_t tab, uint8_t itemByte) {
    if (tab < 1 || tab > 4) return;
    for (ItemFormEntry& e : Lists[static_cast<size_t>(tab - 1)])
        if (e.ItemId == itemId && e.Variant == variant && e.ItemByte == itemByte && e.ShowState == 2) {
            e.ShowState = newState;
            if (Mode == 1 && newState == 1) AddDonationValue(itemId, -1);
            return;
        }
}

// An item 44151 put into a slot adds 60 to material 0; releasing it calls this with -1 and takes
// the 60 off. Ids without a donation value change nothing.
void TMav_ItemForm::AddDonationValue(uint16_t itemId, int32_t count) {
    int32_t material = 0, value = 0;
    if (DonationValue(itemId, material, value)) Totals[static_cast<size_t>(material)] += int64_t{count} * value;
}

void TMav_ItemForm::OnConfirm() {
    const uint32_t now = TickNow();
    // At most one send per 1000 ticks. The unsigned difference stays right when the counter wraps:
    // from 0xFFFFFF00 to 0x00000400 it is 0x500, or 1280. A press with no filled slot returns
    // before the tick is stored and so costs no wait.
    if (now - LastSendTick <= 999) return;
    Tqo_MsgSender* sender = MsgSender();
    if (Mode == 1) {
        ByteString groups;
        for (TMav_PutOnImage* s : PutOnSlots) {
            if (!s->Filled) continue;
            groups += GiveGroup(s->ItemId, s->Variant, s->ItemByte);
            MarkEntry(s->ItemId, s->Variant, 4, s->Tab, s->ItemByte);
            // The slot is emptied by hand because ReleaseSlot looks for the entry in ShowState 2,
            // and it has just gone to 4.
            s->Filled = false;
            s->ItemId = 0;
        }
        if (groups.empty()) return;
        if (sender) SendHeadquartersRequest(*sender, 2, 0, groups);
        LastSendTick = now;
    } else if (Mode == 2) {
        // Both halves are needed, and slot 0 goes first, so the weapon always precedes the poison
        // in the message. The form closes after the send, so no tick is stored.
        if (!PutOnSlots[0]->Filled || !PutOnSlots[1]->Filled) return;
        ByteString pair;
        for (const TMav_PutOnImage* s : PutOnSlots) pair += GiveGroup(s->ItemId, s->Variant, s->ItemByte);
        if (sender) SendMiscRequest(*sender, 2, pair);
        CloseForm();
    } else if (Mode == 3) {
        std::vector<std::pair<uint16_t, uint16_t>> counts;
        for (TMav_PutOnImage* s : PutOnSlots) {
            if (!s->Filled) continue;
            // Equal ids are merged in the order they first appear: 55004, 55601, 55004 become
            // 55004 with 2 and 55601 with 1. Variant and item byte are not part of this message.
            auto at = std::find_if(counts.begin(), counts.end(), [s](const auto& c) { return c.first == s->ItemId; });
            if (at == counts.end()) counts.emplace_back(s->ItemId, 1);
            else ++at->second;
            MarkEntry(s->ItemId, s->Variant, 4, s->Tab, s->ItemByte);
            s->Filled = false;
            s->ItemId = 0;
        }
        if (counts.empty()) return;
        ByteWriter w;
        for (const auto& [id, n] : counts) {
            w.UInt16(id);
            w.UInt16(n);
        }
        if (sender) {
            if (ChestUnknown()) SendMiscRequest(*sender, 151, {});
            SendMiscRequest(*sender, 152, w.Take());
        }
        LastSendTick = now;
    }
}

void TMav_ItemForm::OnCancel() {
    for (TMav_PutOnImage* s : PutOnSlots) ReleaseSlot(s->Slot);
}

// Counts the free entries that match the last right click in all three values. The number serves
// as the upper bound shown in the prompt and, for OnStoreSectItemCount, as the limit of what is
// sent.
int32_t TMav_ItemForm::AvailableCount(int32_t tab) const {
    if (tab < 1 || tab > 4) return 0;
    int32_t n = 0;
    for (const ItemFormEntry& e : Lists[static_cast<size_t>(tab - 1)])
        n += e.ItemId == SelectedId && e.Variant == SelectedVariant && e.ItemByte == SelectedByte && e.ShowState == 1;
    return n;
}

// Takes up to count matching free entries and returns how many it found: asked for 10 with 3 free,
// it marks 3 and returns 3. The tab is not checked here, so it must be 1 to 4.
int32_t TMav_ItemForm::MarkSelected(int32_t tab, int32_t count, bool addValues) {
    int32_t marked = 0;
    for (ItemFormEntry& e : Lists[static_cast<size_t>(tab - 1)]) {
        if (marked >= count) break;
        if (e.ItemId != SelectedId || e.Variant != SelectedVariant || e.ItemByte != SelectedByte || e.ShowState != 1)
            continue;
        e.ShowState = 4;
        if (addValues) AddDonationValue(e.ItemId, 1);
        ++marked;
    }
    return marked;
}

void TMav_ItemForm::RightClick(int32_t index) {
    const ItemFormEntry* e = Entry(CurrentTab, index);
    if (!e || e->ItemId == 0 || Mode == 2) return;
    // The choice is copied into the form because the prompt is answered later; the entry pointer
    // might not outlive that.
    SelectedId = e->ItemId;
    SelectedVariant = e->Variant;
    SelectedByte = e->ItemByte;
    const ByteString name = GiveItemName(SelectedId);
    if (Mode == 1) {
        if (!IsDonatable(SelectedId) || !MayGive(SelectedId, true)) return GiveNote("此物品不能捐");
        AskCount("请输入要捐「" + name + "」的数量", [](int32_t n) {
            // Fetches the form anew instead of capturing this, since it may have been closed while
            // the prompt was open.
            if (ItemFormWindow()) ItemFormWindow()->OnDonateCount(n);
        });
    } else if (Mode == 3) {
        if (!MayGive(SelectedId, true)) return GiveNote("此物品不能捐");
        AskCount("请输入要存放「" + name + "」的数量" + "(1.." + std::to_string(AvailableCount(4)) + ")",
                 [](int32_t n) {
                     if (ItemFormWindow()) ItemFormWindow()->OnStoreHerbCount(n);
                 });
    } else {
        if (GameSet() && GameSet()->IsUnmovableItem(true, SelectedId)) return GiveNote("此物品不可储存");
        // The mall service may refuse the item, and then no prompt appears.
        if (Context().Mall().RejectActivatedItem(SelectedId, SelectedVariant, SelectedByte)) return;
        AskCount("请输入要存放「" + name + "」的数量" + "(1.." + std::to_string(AvailableCount(CurrentTab)) + ")",
                 [](int32_t n) {
                     if (ItemFormWindow()) ItemFormWindow()->OnStoreSectItemCount(n);
                 });
    }
}

void TMav_ItemForm::OnDonateCount(int32_t count) {
    // The number travels in one byte, so 255 is the largest that fits.
    if (count >= 256) return GiveNote("数量过多");
    if (count < 1) return;
    // The message carries the number really marked, not the number typed, and Totals grows by the
    // same items.
    const int32_t marked = MarkSelected(4, count, true);
    const ByteString text = GiveGroup(SelectedId, SelectedVariant, SelectedByte) + static_cast<char>(marked);
    if (MsgSender()) SendHeadquartersRequest(*MsgSender(), 14, 0, text);
}

void TMav_ItemForm::OnStoreHerbCount(int32_t count) {
    if (count >= 256) return GiveNote("数量过多");
    if (count >= 1) {
        const int32_t marked = MarkSelected(4, count, false);
        // A counted store names one item and its number in one byte (1..255); the OK
        // button's form of the same message carries 16-bit counts.
        ByteWriter w;
        w.UInt16(SelectedId);
        w.Byte(static_cast<uint8_t>(marked));
        if (MsgSender()) {
            if (ChestUnknown()) SendMiscRequest(*MsgSender(), 151, {});
            SendMiscRequest(*MsgSender(), 152, w.Take());
        }
    }
    GiveFocus(this, true);
}

void TMav_ItemForm::OnStoreSectItemCount(int32_t count) {
    // A number above the stock is cut down to it instead of being refused. Zero or less sends
    // nothing, but the form still gets its focus back below.
    const int32_t n = std::min(count, AvailableCount(CurrentTab));
    if (n > 0) {
        MarkSelected(CurrentTab, n, false);
        ByteWriter w;
        w.Bytes(GiveGroup(SelectedId, SelectedVariant, SelectedByte));
        w.UInt16(static_cast<uint16_t>(n));
        if (MsgSender()) SendFactionRequest(*MsgSender(), 17, w.Take());
    }
    GiveFocus(this, true);
}

void TMav_ItemForm::CloseForm() { CloseAndFreeLater(ItemFormWindow()); }

void TMav_ItemForm::Paint() {
    if (Mode == 4) {
        // Builds a narrower window from the same picture by leaving out columns 306 to 483, where
        // the slots would be. The right strip starts at 484 and is drawn at 306, which is why the
        // close button sits at 307 in this mode and at 484 in the wide one.
        DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 306, 435}, true);
        DrawMenuPictureRect(Picture, Left + 306, Top, platform::Rect{484, 0, 549, 435}, true);
        DrawSizedText(2, Left + 132, Top + 40, 0, 0x07FF, 0, 200, 24, "门派物品", true);
        DrawSizedText(0, Left + 65, Top + 379, 0, 0xFE04, 0, 300, 20, "按右键可输入数量", true);
        return;
    }
    DrawMenuPicture(Picture, Left, Top, true);
    if (Mode == 2) DrawMenuPicture(MenuPictureIndex("psn002"), Left + 90, Top + 43, true);
    if (Mode != 1) return;
    DrawSizedText(0, Left + 100, Top + 45, 0, 0x07FF, 0, 300, 20, "目前组织总坛物资总量", true);
    DrawSizedText(2, Left + 348, Top + 45, 0, 0x07FF, 0, 200, 24, "组织情报", true);
    DrawSizedText(0, Left + 66, Top + 70, 0, 0x07FF, 0, 300, 20, " 种类       数量       捐量", true);
    static const char* const kMaterials[4] = {"木材", "石头", "钢铁", "炭火"};
    for (size_t i = 0; i < 4; ++i) {
        const int32_t y = Top + 90 + 20 * static_cast<int32_t>(i);
        const std::string amount = std::to_string(Amounts[i]), total = std::to_string(Totals[i]);
        DrawSizedText(0, Left + 66, y, 0, 0xFFE0, 0, 100, 20, kMaterials[i], true);
        // Right-aligned by reckoning 8 pixels for each character: a four-digit amount starts at
        // 206 - 32 = 174 and ends at 206, whatever its length.
        DrawSizedText(0, Left + 206 - 8 * static_cast<int32_t>(amount.size()), y, 0, 0xFFFF, 0, 200, 20, amount, true);
        DrawSizedText(0, Left + 290 - 8 * static_cast<int32_t>(total.size()), y, 0, 0xFFFF, 0, 200, 20, total, true);
    }
}

void TMav_ItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The form claims the mouse before its children are drawn, so a child drawn later can claim it
    // in turn.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    // The tabs overlap: the others from 4 down to 1, then the current one over them (it
    // also takes the mouse where they overlap); then the grid, the slots, the bar and the
    // buttons.
    for (auto t = Tabs.rbegin(); t != Tabs.rend(); ++t)
        if ((*t)->Tag != CurrentTab) (*t)->Draw(handler);
    for (Tqo_TabButton* t : Tabs)
        if (t->Tag == CurrentTab) t->Draw(handler);
    for (TMav_ItemImage* cell : GridCells) cell->Draw(handler);
    for (TMav_PutOnImage* slot : PutOnSlots) slot->Draw(handler);
    ScrollBar->Draw(handler);
    for (Tqo_Button* b : {OkButton, CancelButton, CloseButton})
        if (b) b->Draw(handler);
}

// An open form is never replaced. A further message in mode 1 only refreshes the amounts, leaving
// lists and slots alone; with any other mix of modes it is ignored.
void OpenItemForm(uint8_t mode, const ByteString& amounts) {
    if (TMav_ItemForm* open = ItemFormWindow()) {
        if (mode == 1 && open->Mode == 1) open->UpdateAmounts(amounts);
        return;
    }
    auto* w = new TMav_ItemForm(mode);
    ItemFormWindow() = w;
    w->BindGlobal(ItemFormWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->ShowWithAmounts(amounts);
}

}  // namespace qc
