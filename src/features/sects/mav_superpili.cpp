/*
 * Moves items between the carried goods and a storage bag through two lists: with Kind 1 the
 * player puts items in, with Kind 2 he takes them out. FillStoredItems reads the server's entries,
 * which Kind 1 only counts and Kind 2 also lists on the left. A right click (ChooseItem) or a drag
 * (AcceptsDragged) brings an entry to the right list after its own checks. Nothing is sent until
 * Confirm packs the right list into one request; Cancel merely empties that list again.
 */
#include "features/sects/mav_superpili.h"

#include <algorithm>
#include <cstdio>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "world/family_window_link.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSectsSuperPiLiInstances {
    TMav_SuperPiLi* Window = nullptr;
};

TMav_SuperPiLi*& StorageBagWindow() { return Instance<FeaturesSectsSuperPiLiInstances>().Window; }

namespace {

// Storage room is counted in entries, whatever amount each one holds. The second figure limits the
// carried places and is checked only when taking out.
constexpr int32_t kStorageEntries = 100;
constexpr int32_t kCarriedPlaces = 300;

void StorageNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

ByteString StoredKeyOf(uint16_t code, uint16_t amount, uint8_t flags) {
    char key[24];
    // Zero padding gives each part a fixed width: code 123, amount 5, flags 1 become
    // "0012300005001". The largest values need 5, 5 and 3 digits, so the key is 13 characters long
    // and fits the buffer.
    std::snprintf(key, sizeof key, "%.5d%.5d%.3d", code, amount, flags);
    return key;
}

// A one-list grid of 4 rows x 5 columns with its own scroll bar.
void BuildListGrid(TMav_Grid& grid, uint8_t mode) {
    grid.Build(4, 5, 0, mode);
    grid.BuildScrollBar(TGridBounds{0, 0, 27, 168}, "scr001", TGridBounds{209, 5, 18, 20}, "scr002",
                        TGridBounds{209, 144, 18, 20}, TGridBounds{206, 28, 24, 20}, "scr003", 120, 4);
}

TMav_Grid* NewStorageGrid(Tqo_GrBasic* parent, int32_t left) {
    auto* grid = new TMav_Grid(parent);
    grid->SetBounds(left, 118, 202, 185);
    grid->SetPicture("market03");
    return grid;
}

int32_t OccupiedPlaces(bool withoutBag5) { return OwnRole() ? OwnRole()->CountOccupiedPlaces(withoutBag5) : 0; }

}  // namespace

bool IsUnstorableItem(uint16_t itemId) {
    // The exempt ids come first, so 58405 can be stored whatever its TradeClass says; likewise
    // 40943 is refused without a look at its record.
    if (itemId >= 58404 && itemId <= 58406) return false;
    if (itemId == 40943) return true;
    const uint8_t kind = ItemRecordOfId(itemId).TradeClass;
    return kind == 4 || kind == 8 || kind == 12;
}

TMav_SuperPiLi::TMav_SuperPiLi(uint8_t kind) : Kind(kind) {
    SetBounds(170, 80, 520, 361);
    Picture = MenuPictureIndex("cwugon3");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(490, 15, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseWindow(); };
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(175, 300, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { Confirm(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(300, 300, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { Cancel(); };

    LeftGrid = NewStorageGrid(this, 23);
    RightGrid = NewStorageGrid(this, 264);
    if (Kind == 1) {
        LeftGrid->Build(0, 0, 0, 0);
        LeftGrid->OnDropIn = [this](uint16_t, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
            UpdateRemaining(kStorageEntries - 1);
            return true;
        };
    } else {
        BuildListGrid(*LeftGrid, 1);
    }
    BuildListGrid(*RightGrid, 2);
    RightGrid->OnDropIn = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, int32_t, const ByteString&) {
        if (!AcceptsDragged(code)) return false;
        return Kind != 1 || !Context().Mall().RejectActivatedItem(code, static_cast<int16_t>(amount), flags);
    };
    LeftGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place,
                                        int32_t) { ChooseItem(code, amount, flags, place); };
    RightGrid->OnCellRightClick = [this](uint16_t code, uint16_t amount, uint8_t flags, uint8_t, uint16_t place,
                                         int32_t) { ReturnItem(code, amount, flags, place); };

    auto* sort = new Tqo_Button(this);
    sort->SetBounds(236, 100, 12, 12);
    sort->Picture = MenuPictureIndex("scr009");
    sort->SetCaption("s");
    sort->OnClick = [this] { LeftGrid->SortEntries(); };
    // Read once, when the window is built. OverWeightWith adds the chosen entries to this figure,
    // since choosing sends nothing.
    CarriedWeight = OwnRole() ? OwnRole()->GetCarriedWeight() : 0;
    // The own character's carried-weight field takes the count too (the character sheets
    // show it); a sum past its 16 bits is held at the largest value.
    if (OwnRole()) OwnRole()->Attr50 = static_cast<uint16_t>(std::clamp(CarriedWeight, 0, 65535));
}

void OpenStorageBagWindow(uint8_t kind, const ByteString& entries) {
    // Each opening replaces a window still open, so that its global never holds two.
    if (StorageBagWindow() != nullptr) StorageBagWindow()->CloseWindow();
    auto* w = new TMav_SuperPiLi(kind);
    StorageBagWindow() = w;
    w->BindGlobal(StorageBagWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->FillStoredItems(entries);
}

void TMav_SuperPiLi::FillStoredItems(const ByteString& entries) {
    ByteReader r(entries);
    // Whole 5-byte entries only; a cut tail is not an entry.
    for (size_t n = entries.size() / 5; n > 0; --n) {
        // Two bytes of code, two of amount, one of flags, in the order Confirm writes them. A
        // payload of 12 bytes yields two entries.
        const uint16_t code = r.UInt16();
        const uint16_t amount = r.UInt16();
        const uint8_t flags = r.Byte();
        StoredKeys.push_back(StoredKeyOf(code, amount, flags));
        if (Kind == 2) LeftGrid->AddItem(1, code, amount, flags, 0);
    }
    // 30 stored entries leave 70.
    Remaining = kStorageEntries - static_cast<int32_t>(StoredKeys.size());
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

// Code 0 marks an empty place in a tab and is not counted.
int32_t TMav_SuperPiLi::ChosenCount() const {
    int32_t n = 0;
    for (const auto& tab : RightGrid->TabEntries)
        for (const TGridEntry& e : tab)
            if (e.Code != 0) ++n;
    return n;
}

// The length of the first tab, empty places included, so it can exceed ChosenCount.
int32_t TMav_SuperPiLi::ChosenPlaces() const {
    return RightGrid->TabEntries.empty() ? 0 : static_cast<int32_t>(RightGrid->TabEntries[0].size());
}

// `base` tells whether the right list already shows the move. With 10 stored and 4 chosen, 100
// gives 86; a drag that is accepted but not yet in the list passes 99 and gets 85, the room left
// once it has landed.
void TMav_SuperPiLi::UpdateRemaining(int32_t base) {
    Remaining = base - static_cast<int32_t>(StoredKeys.size()) - ChosenCount();
}

// Adds the new item to what is carried and already chosen; each entry adds its record's Weight
// once, without regard to its amount. Reaching the limit exactly is allowed: with limit 100,
// carried 80 and chosen 15, a weight of 5 passes and 6 does not.
bool TMav_SuperPiLi::OverWeightWith(uint16_t code) const {
    int32_t weight = ItemRecordOfId(code).Weight;
    for (const auto& tab : RightGrid->TabEntries)
        for (const TGridEntry& e : tab)
            if (e.Code != 0) weight += ItemRecordOfId(e.Code).Weight;
    const int32_t limit = OwnRole() ? OwnRole()->GetWeightLimit() : 0;
    return limit < CarriedWeight + weight;
}

// The right-click path. All checks stand before the first change to a grid, so a refused item
// stays where it was.
void TMav_SuperPiLi::ChooseItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place) {
    if (Kind == 1) {
        if (static_cast<int32_t>(StoredKeys.size()) + ChosenCount() >= kStorageEntries) return StorageNote("数量过多");
        if (IsUnstorableItem(code)) return StorageNote("此物品不可存放");
        if (Context().Mall().RejectActivatedItem(code, static_cast<int16_t>(amount), flags)) return;
    } else {
        if (OverWeightWith(code)) return StorageNote("身上负重已满");
        // With 290 places occupied and 10 entries chosen the next item is refused, because the
        // chosen ones will need places as well.
        if (OccupiedPlaces(false) + ChosenCount() >= kCarriedPlaces) return StorageNote("空间不足");
    }
    // Tabs are numbered from 1 in this call, hence the + 1. `place` is passed along with the
    // item's values to point at the clicked entry.
    LeftGrid->RemoveItem(code, amount, flags, LeftGrid->CurrentTab() + 1, place);
    RightGrid->AppendItem(1, code, amount, flags, 1);
    // Comes after AppendItem, so ChosenCount already includes the item and the full 100 is the
    // right base.
    if (Kind == 1) UpdateRemaining(kStorageEntries);
}

// The drag path, called from the right grid's OnDropIn to answer whether the item may land. It
// moves nothing itself and, unlike ChooseItem, never takes the item out of the left list.
bool TMav_SuperPiLi::AcceptsDragged(uint16_t code) {
    if (Kind == 1) {
        if (static_cast<int32_t>(StoredKeys.size()) + ChosenCount() >= kStorageEntries) {
            StorageNote("数量过多");
            return false;
        }
        if (IsUnstorableItem(code)) {
            StorageNote("此物品不可存放");
            return false;
        }
        UpdateRemaining(kStorageEntries - 1);
        return true;
    }
    if (OverWeightWith(code)) {
        StorageNote("负重不足");
        return false;
    }
    // The + 1 is the incoming item: 299 places in use still pass, 300 do not.
    if (OccupiedPlaces(true) + ChosenPlaces() + 1 > kCarriedPlaces) {
        StorageNote("空间不足");
        return false;
    }
    return true;
}

// The way back from the right list. Kind 1 files the item under its category tab on the left,
// while the take-out list of Kind 2 has a single tab to append to.
void TMav_SuperPiLi::ReturnItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place) {
    RightGrid->RemoveItem(code, amount, flags, 1, place);
    if (Kind == 1) {
        LeftGrid->AddItemToCategoryTab(code, amount, flags, 1);
        UpdateRemaining(kStorageEntries);
    } else {
        LeftGrid->AppendItem(1, code, amount, flags, 1);
    }
}

// Leaves the window open and sends nothing; it only hands the chosen entries back to the left
// list.
void TMav_SuperPiLi::Cancel() {
    if (Kind == 1) {
        RightGrid->MoveAllTo(1, *LeftGrid);
        UpdateRemaining(kStorageEntries);
        return;
    }
    // The take-out list has one tab: every entry goes back there (moving by item category
    // would drop the entries of the other categories).
    std::vector<TGridEntry>& chosen = RightGrid->TabEntries[0];
    for (size_t i = 0; i < chosen.size(); ++i) {
        // A copy, not a reference: RemoveItem changes the list it comes from, and the values are
        // needed again for AppendItem.
        const TGridEntry e = chosen[i];
        if (e.Code == 0) continue;
        RightGrid->RemoveItem(e.Code, e.Amount, e.Flags, 1, static_cast<int32_t>(i));
        LeftGrid->AppendItem(1, e.Code, e.Amount, e.Flags, 1);
    }
}

// Packs the filled places of the right list at 5 bytes each, so three items make 15 bytes.
// Sub-code 173 puts in and 174 takes out. With nothing chosen no request goes out and the window
// just closes.
void TMav_SuperPiLi::Confirm() {
    ByteWriter w;
    for (const TGridEntry& e : RightGrid->TabEntries[0]) {
        if (e.Code == 0) continue;
        w.UInt16(e.Code);
        w.UInt16(e.Amount);
        w.Byte(e.Flags);
    }
    if (!w.Buffer().empty()) {
        if (MsgSender()) SendMiscRequest(*MsgSender(), Kind == 1 ? 173 : 174, w.Buffer());
        if (Kind == 2 && OwnRole()) {
            // After taking out, whatever is still on the left is what the bag keeps. The flag
            // becomes 0 only when every entry was chosen, and it is set at once, without waiting
            // for a reply.
            bool left = false;
            for (const auto& tab : LeftGrid->TabEntries)
                for (const TGridEntry& e : tab) left = left || e.Code != 0;
            StorageBagHoldsItems() = left ? 1 : 0;
        }
    }
    CloseWindow();
}

void TMav_SuperPiLi::CloseWindow() {
    // Modal state is lifted only if this window holds it, so another window's is left alone, and
    // before the window is given up for freeing.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (StorageBagWindow() == this) CloseAndFreeLater(StorageBagWindow());
}

void TMav_SuperPiLi::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const struct {
        platform::Rect src;
        int32_t x, y;
    } panels[] = {
        {{27, 125, 247, 150}, 27, 85},   {{27, 125, 247, 150}, 27, 110},  {{27, 195, 247, 230}, 27, 157},
        {{27, 271, 247, 311}, 27, 225},  {{270, 125, 487, 150}, 270, 85}, {{270, 125, 487, 150}, 270, 110},
        {{270, 195, 487, 230}, 270, 157}, {{270, 271, 487, 311}, 270, 225},
    };
    // Strips of the window's own picture are drawn again at other heights, four on the left half
    // and four on the right. They must precede the grids, which would otherwise be covered.
    for (const auto& p : panels) DrawMenuPictureRect(Picture, Left + p.x, Top + p.y, p.src, true);
    LeftGrid->Paint();
    RightGrid->Paint();
    if (Kind == 1) {
        DrawSizedText(2, Left + 330, Top + 50, 0, 0, 0x001F, 244, 20, "存放物品", true);
        DrawSizedText(0, Left + 330, Top + 101, 0, 0x0841, 0, 244, 20, "剩余空间：" + std::to_string(Remaining), true);
    } else {
        DrawSizedText(2, Left + 106, Top + 50, 0, 0, 0x001F, 244, 20, "百纳袋", true);
        DrawSizedText(2, Left + 330, Top + 50, 0, 0, 0x001F, 244, 20, "取出物品", true);
    }
}

void TMav_SuperPiLi::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
}

}  // namespace qc
