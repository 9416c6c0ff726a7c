/*
 * Lets the player pick up to three bag items as wedding prizes and sends the choice to the server.
 * Opening copies the four bag pages into local entries, adds the prizes the server already holds,
 * and puts those into the gift slots. After that a click on a grid cell moves an entry into a slot
 * and a click on a slot gives it back. Only the EntryState of the copies changes; the role's own
 * bags are not touched here. OK and Cancel read the slots, may ask for confirmation when they are
 * empty, and then close the single shared window.
 */
#include "features/transport/mav_wedgift.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_scroll.h"
#include "world/qo_role.h"
#include "world/special_gear.h"
#include "world/world_utils.h"

namespace qc {

struct FeaturesTransportMavWedgiftInstances {
    TMav_WedGift* WedGiftWindow = nullptr;
};

TMav_WedGift*& WedGiftWindow() { return Instance<FeaturesTransportMavWedgiftInstances>().WedGiftWindow; }

namespace {

constexpr uint16_t kGiftInvitationCard = 40386;

void GiftNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Items that are never prizes, besides the transfer rule and the reserved table.
bool NeverAPrize(uint16_t id) {
    // Both ends of each range count: 18071 is refused, 18072 is not.
    return id == 13017 || (id >= 18070 && id <= 18071) || (id >= 18112 && id <= 18115) ||
           (id >= 24060 && id <= 24070) || (id >= 58404 && id <= 58406);
}

bool ValidGiftPage(int32_t page) { return page >= 1 && page <= 4; }

}  // namespace

// ---- cells ------------------------------------------------------------------------------

TMav_WedImage::TMav_WedImage(TMav_WedGift* form, int32_t column, int32_t row)
    : TVy_ItemCell(form, column, row), form_(form) {
    SetBounds(70 + 40 * column, 184 + 40 * row, 36, 36);
    // A drop only remembers the slot, 0 to 2 because slot tags start at 1; TakeEntry does the move
    // later. GiftSlots is read at drop time, so the cells may be built before the slots exist.
    OnDrop = [form](Tqo_GrBasic*, Tqo_Element* target) {
        for (TMav_WedGiftImage* slot : form->GiftSlots)
            if (target == slot) form->PendingSlot = static_cast<uint8_t>(slot->Tag - 1);
    };
}

// Scrolling counts whole rows of five: scroll 2, row 1, column 3 gives (2 + 1) * 5 + 3 = 18. The
// result can lie past the end of the page, which Entry answers with null.
int32_t TMav_WedImage::Index() const {
    return (form_->PageScroll[static_cast<size_t>(form_->CurrentPage - 1)] + Row) * 5 + Column;
}

// An entry that is in a gift slot shows as an empty cell but keeps its place, so the indices of
// the others do not shift.
TVy_ItemCell::Shown TMav_WedImage::What() const {
    const int32_t page = form_->CurrentPage, i = Index();
    const WedGiftEntry* e = form_->Entry(page, i);
    if (!e || e->ItemId == 0 || e->EntryState != 1 || !form_->IsOffered(page, i) || !form_->IsFree(page, i))
        return {};
    return {e->ItemId, e->ItemValue, e->ItemFlags};
}

void TMav_WedImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseDown(shift, x, y);
    Hovering = false;
}

// Asking What() first means that a cell drawn empty, including one whose entry is already in a
// slot, cannot be taken.
void TMav_WedImage::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseUp(shift, x, y);
    if (What().itemId != 0) form_->TakeEntry(Index());
}

TMav_WedGiftImage::TMav_WedGiftImage(TMav_WedGift* form, int32_t slot) : TVy_ItemCell(form, slot, 0), form_(form) {
    static constexpr int32_t kX[3] = {94, 162, 230};
    SetBounds(kX[slot], 103, 36, 36);
    Tag = slot + 1;
}

TVy_ItemCell::Shown TMav_WedGiftImage::What() const { return {GiftId, GiftValue, GiftFlags}; }

// The fields are cleared last because ReturnGift finds the entry by them. GiftPage is passed since
// another tab may be open by now.
void TMav_WedGiftImage::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseUp(shift, x, y);
    if (GiftId == 0) return;
    form_->ReturnGift(GiftId, GiftValue, GiftFlags, GiftPage);
    GiftId = GiftValue = 0;
    GiftFlags = 0;
}

// ---- the window -------------------------------------------------------------------------

TMav_WedGift::TMav_WedGift() {
    SetBounds(210, 25, 567, 448);
    const bool simplified = IsSimplifiedChinese(false);
    Picture = MenuPictureIndex(simplified ? "mag001s" : "mag001");
    for (int32_t p = 1; p <= 4; ++p) {
        auto* tab = new Tqo_TabButton(this);
        tab->SetBounds(18 + 50 * p, 160, 56, 20);
        const std::string name = "tab00" + std::to_string(p) + (simplified ? "s" : "");
        tab->Picture = MenuPictureIndex(name.c_str());
        tab->Tag = p;
        tab->OnClick = [this, p] { TabClick(p); };
        Tabs[static_cast<size_t>(p - 1)] = tab;
    }
    Tabs[0]->SetSelected(true);
    for (int32_t c = 0; c < 5; ++c)
        for (int32_t r = 0; r < 4; ++r) Cells[static_cast<size_t>(r * 5 + c)] = new TMav_WedImage(this, c, r);
    for (int32_t s = 0; s < 3; ++s) GiftSlots[static_cast<size_t>(s)] = new TMav_WedGiftImage(this, s);
    ScrollBar = new Tqo_ScrollBar(this);
    ScrollBar->SetBounds(271, 180, 26, 166);
    ScrollBar->UseItemBarLook();
    // Each page keeps its own scroll position, so switching tabs and back returns to the same row.
    ScrollBar->OnChange = [this] {
        PageScroll[static_cast<size_t>(CurrentPage - 1)] =
            std::clamp(ScrollBar->Position, 0, PageMaxScroll[static_cast<size_t>(CurrentPage - 1)]);
    };
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(112, 363, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { OkClick(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(208, 363, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { CancelClick(); };
}

// A prize takes five bytes: id and value of two each, flags of one. Sizes 0, 5, 10 and 15 pass; 7
// and 20 fail.
bool TMav_WedGift::CheckPrizes(const ByteString& prizeData) { return prizeData.size() % 5 == 0 && prizeData.size() <= 15; }

int32_t TMav_WedGift::PageOf(uint16_t itemId) {
    const uint8_t kind = ItemRecordOfId(itemId).Kind;
    if (kind < 10) return 1;
    if (kind <= 17) return 2;
    if (kind == 34) return 4;
    return 3;
}

// The pointer goes into the page's vector, so it must not be kept across a refill or an insert.
const WedGiftEntry* TMav_WedGift::Entry(int32_t page, int32_t index) const {
    if (!ValidGiftPage(page) || index < 0) return nullptr;
    const auto& entries = Pages[static_cast<size_t>(page - 1)];
    return static_cast<size_t>(index) < entries.size() ? &entries[static_cast<size_t>(index)] : nullptr;
}

// The payload is read only in mode 2; otherwise the server prizes stay zero. The gift slots are
// not emptied here, and PlaceGift skips a filled slot, so a newly made window is expected.
void TMav_WedGift::Open(uint8_t mode, const ByteString& prizeData) {
    Mode = mode;
    ServerPrizeIds.fill(0);
    ServerPrizeValues.fill(0);
    ServerPrizeFlags.fill(0);
    if (Mode == 2) {
        ByteReader r(prizeData);
        for (size_t k = 0; !r.AtEnd(); ++k) {
            if (k >= 3) throw RangeError();
            ServerPrizeIds[k] = r.UInt16();
            ServerPrizeValues[k] = r.UInt16();
            ServerPrizeFlags[k] = r.Byte();
        }
    }
    // Must run before the server prizes are added, because it clears every page.
    FillFromBags();
    for (size_t k = 0; k < 3; ++k) {
        if (ServerPrizeIds[k] == 0) continue;
        const int32_t page = PageOf(ServerPrizeIds[k]);
        auto& entries = Pages[static_cast<size_t>(page - 1)];
        // A server prize takes the first empty place of its page, or the page grows by one. Insert
        // returns a fresh iterator, so the index computed below holds even after the vector has
        // moved.
        auto free = std::find_if(entries.begin(), entries.end(), [](const WedGiftEntry& e) { return e.ItemId == 0; });
        if (free == entries.end()) free = entries.insert(entries.end(), WedGiftEntry{});
        *free = WedGiftEntry{ServerPrizeIds[k], ServerPrizeValues[k], ServerPrizeFlags[k], 0, 1};
        PlaceGift(static_cast<int32_t>(k), page, static_cast<int32_t>(free - entries.begin()));
    }
    // Comes after the prizes, since an appended entry can add a row.
    UpdateScrollRange();
    if (MenuHandler()) MenuHandler()->SetFocus(this);
    if (!Visible) SetVisible(true);
}

// Empty bag places are copied too, so an entry's index equals its bag place. Without an own role
// all four pages end up empty.
void TMav_WedGift::FillFromBags() {
    for (int32_t p = 1; p <= 4; ++p) {
        auto& entries = Pages[static_cast<size_t>(p - 1)];
        entries.clear();
        const Tqo_Role* role = OwnRole();
        if (!role) continue;
        const TRoleBag& bag = role->Bag(p);
        const int32_t n = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < n; ++i) {
            const TRoleItem& item = bag.Places[static_cast<size_t>(i)];
            WedGiftEntry e;
            if (item.ItemId != 0) {
                e.ItemId = static_cast<uint16_t>(item.ItemId);
                e.ItemValue = static_cast<uint16_t>(item.Variant);
                e.ItemFlags = item.Durability;
                e.ItemStatus = item.State;
                // EntryState 1 is free to choose, 2 is in a gift slot, 3 cannot be chosen. State
                // 0x80 counts like 0, while 0x81 gives 3.
                e.EntryState = item.State == 0 || item.State == 0x80 ? 1 : 3;
            }
            entries.push_back(e);
        }
    }
}

bool TMav_WedGift::IsOffered(int32_t page, int32_t index) const {
    const WedGiftEntry* e = Entry(page, index);
    if (!e || e->ItemId == 0) return false;
    if (page == 3 && e->ItemId >= 47037 && e->ItemId <= 47072) return false;
    // The top bit is ignored: 0x85 counts as 5 and passes, 0x90 counts as 16 and does not. Passing
    // is not enough to be shown, as What also wants EntryState 1.
    return (e->ItemStatus & 0x7F) < 16;
}

bool TMav_WedGift::IsFree(int32_t page, int32_t index) const {
    const WedGiftEntry* e = Entry(page, index);
    return e && e->EntryState == 1;
}

// A slot outside 0 to 2 raises a range error; a filled slot or a missing entry does nothing.
// EntryState is not checked here, so callers must pass a free entry.
void TMav_WedGift::PlaceGift(int32_t slot, int32_t page, int32_t index) {
    if (slot < 0 || slot > 2) throw RangeError();
    TMav_WedGiftImage& g = *GiftSlots[static_cast<size_t>(slot)];
    const WedGiftEntry* found = Entry(page, index);
    if (g.GiftId != 0 || !found) return;
    g.GiftPage = static_cast<uint8_t>(page);
    WedGiftEntry& e = Pages[static_cast<size_t>(page - 1)][static_cast<size_t>(index)];
    if (!CanTransferItem(e.ItemId, 0) || (page == 3 && e.ItemId == kGiftInvitationCard) || IsGlowGear(e.ItemId) ||
        NeverAPrize(e.ItemId)) {
        GiftNote("此物品不能当奖品");
        return;
    }
    g.GiftId = e.ItemId;
    g.GiftValue = e.ItemValue;
    g.GiftFlags = e.ItemFlags;
    // Hides the entry from the grid and marks it as one ReturnGift may release.
    e.EntryState = 2;
}

// Entries with equal id, value and flags are interchangeable, so the first one in state 2 is
// released. Only one is freed per call, which keeps a twin in another slot taken.
void TMav_WedGift::ReturnGift(uint16_t itemId, uint16_t value, uint8_t flags, int32_t page) {
    if (!ValidGiftPage(page)) return;
    for (WedGiftEntry& e : Pages[static_cast<size_t>(page - 1)])
        if (e.ItemId == itemId && e.ItemValue == value && e.ItemFlags == flags && e.EntryState == 2) {
            e.EntryState = 1;
            return;
        }
}

// A remembered drop slot is used up even when PlaceGift refuses the item, so it cannot steer a
// later click. Without one the first empty slot is filled, and with all three full nothing
// happens.
void TMav_WedGift::TakeEntry(int32_t index) {
    if (PendingSlot != kNone) {
        PlaceGift(PendingSlot, CurrentPage, index);
        PendingSlot = kNone;
        return;
    }
    for (int32_t s = 0; s < 3; ++s)
        if (GiftSlots[static_cast<size_t>(s)]->GiftId == 0) return PlaceGift(s, CurrentPage, index);
}

// Yes sends a list of three default entries and closes; no keeps the window and makes it modal
// again.
void TMav_WedGift::NoGiftAnswer(bool ok) {
    if (ok) {
        if (MsgSender()) SendWeddingGiftList(*MsgSender(), {GiftEntry{}, GiftEntry{}, GiftEntry{}});
        CloseWindow();
        return;
    }
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TMav_WedGift::OkClick() {
    std::vector<GiftEntry> gifts;
    for (const TMav_WedGiftImage* g : GiftSlots) gifts.push_back(GiftEntry{g->GiftId, g->GiftValue, g->GiftFlags});
    const bool none = std::all_of(GiftSlots.begin(), GiftSlots.end(), [](auto* g) { return g->GiftId == 0; });
    if (none) {
        // The answer comes later, when the window may be gone, so the callback looks it up again
        // instead of holding a pointer to it.
        Context().Questions().AskOkCancel(0, "确定结婚当天不送任何礼品给来宾？", [](bool ok, int32_t) {
            if (WedGiftWindow()) WedGiftWindow()->NoGiftAnswer(ok);
        });
        return;
    }
    if (Mode == 1) {
        if (MsgSender()) SendWeddingGiftList(*MsgSender(), gifts);
    } else {
        // Changed when some prize the server holds is not among the slots (each used once).
        std::array<bool, 3> used{};
        bool changed = false;
        // Order does not matter, and empty ids are matched too, which is how an added prize is
        // noticed. With server ids 7, 0, 0 and slots 7, 9, 0, the first 0 uses up the last slot,
        // the second finds none, and the list counts as changed.
        for (uint16_t id : ServerPrizeIds) {
            bool found = false;
            for (size_t s = 0; s < 3 && !found; ++s)
                if (!used[s] && GiftSlots[s]->GiftId == id) used[s] = found = true;
            changed = changed || !found;
        }
        if (changed && MsgSender()) SendWeddingGiftList2(*MsgSender(), gifts);
    }
    CloseWindow();
}

// Only mode 1 with empty slots asks first; in all other cases the window closes and nothing is
// sent.
void TMav_WedGift::CancelClick() {
    const bool none = std::all_of(GiftSlots.begin(), GiftSlots.end(), [](auto* g) { return g->GiftId == 0; });
    if (Mode == 1 && none) {
        Context().Questions().AskOkCancel(0, "确定结婚当天不送任何礼品给来宾？", [](bool ok, int32_t) {
            if (WedGiftWindow()) WedGiftWindow()->NoGiftAnswer(ok);
        });
        return;
    }
    CloseWindow();
}

void TMav_WedGift::TabClick(int32_t page) {
    if (!ValidGiftPage(page)) return;
    // Set before UpdateScrollRange, which loads the scroll bar from the current page.
    CurrentPage = page;
    for (size_t i = 0; i < Tabs.size(); ++i) Tabs[i]->SetSelected(static_cast<int32_t>(i) + 1 == page);
    UpdateScrollRange();
}

void TMav_WedGift::UpdateScrollRange() {
    for (size_t p = 0; p < 4; ++p) {
        const int32_t count = static_cast<int32_t>(Pages[p].size());
        // The limit lets the last row scroll up to the top: 23 entries fill 5 rows, so the maximum
        // is 4. An empty page would give -1, hence the floor of 0.
        PageMaxScroll[p] = std::max(0, (count + 4) / 5 - 1);
        PageScroll[p] = std::clamp(PageScroll[p], 0, PageMaxScroll[p]);
    }
    const size_t c = static_cast<size_t>(CurrentPage - 1);
    ScrollBar->SetRange(0, PageMaxScroll[c], PageScroll[c]);
}

void TMav_WedGift::CloseWindow() {
    if (Mode == 1) GiftNote("收到50封喜帖，可以利用「寄喜帖」指令发给亲朋好友");
    CloseAndFreeLater(WedGiftWindow());
}

void TMav_WedGift::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TMav_WedGift::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// While a window is open a second request is ignored, so choices already made stay. The payload is
// checked before anything is built, so bad data leaves only a log line.
void OpenWedGiftWindow(uint8_t mode, const ByteString& prizeData) {
    if (WedGiftWindow()) return;
    if (!TMav_WedGift::CheckPrizes(prizeData)) {
        LogWarning("wedding prize data dropped: " + std::to_string(prizeData.size()) + " bytes");
        return;
    }
    auto* w = new TMav_WedGift();
    WedGiftWindow() = w;
    w->BindGlobal(WedGiftWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(mode, prizeData);
}

}  // namespace qc
