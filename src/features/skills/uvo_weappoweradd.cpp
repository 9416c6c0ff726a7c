/*
 * Pairs one weapon with one crystal in a window and sends the pair to the server. Opening refills
 * the bag grid from the own role's bags 1 and 4, and a drop on a cell runs DropWeapon or
 * DropCrystal, which fill a slot only when the item passes their tests. Upgrade reads the two
 * slots and not the cells, so DropBack has to clear a slot and its cell together. One shared
 * pointer holds the window: EnsureWeapPowerAdd fills it and Close gives it up.
 */
#include "features/skills/uvo_weappoweradd.h"

#include <algorithm>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSkillsWeapPowerAddInstances {
    Tuvo_WeapPowerAdd* Window = nullptr;
};

// Returns a reference because EnsureWeapPowerAdd assigns through it and Close hands the same
// variable to CloseAndFreeLater.
Tuvo_WeapPowerAdd*& WeapPowerAdd() { return Instance<FeaturesSkillsWeapPowerAddInstances>().Window; }

namespace {

void WeapNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Each weapon kind's first id; a kind holds five weapons, one per holy-beast figure.
constexpr uint16_t kWeaponKindFirst[6] = {11180, 12181, 13105, 14095, 15119, 18120};
// The figure of the weapons at offset 0-4 of every kind.
constexpr int32_t kWeaponFigures[5] = {9607, 9608, 9606, 9610, 9609};

TMav_Grid* NewWeapCell(Tuvo_WeapPowerAdd* w, int32_t x) {
    auto* cell = new TMav_Grid(w);
    cell->SetBounds(x, 322, 38, 38);
    cell->Build(1, 1, 0, 2);
    return cell;
}

}  // namespace

// Finds the kind whose five-id span holds the item, then uses the offset in that span as index. Id
// 12183 lies in the span from 12181, offset 2, and gives 9606; 12186 is just past the span and
// gives 0.
int32_t Tuvo_WeapPowerAdd::FigureOfWeapon(uint16_t itemId) {
    for (uint16_t first : kWeaponKindFirst)
        if (itemId >= first && itemId < first + 5) return kWeaponFigures[itemId - first];
    return 0;
}

// Record places count from 1 and the last one is included. Id and serial must match in the same
// record, so another weapon of the same id does not count.
bool Tuvo_WeapPowerAdd::IsRegistered(uint16_t itemId, uint16_t serial) {
    const StageWeaponRecords& records = Context().WeaponRecords();
    for (int32_t place = 1; place <= StageWeaponRecords::kAttributeCount; ++place) {
        const TWeaponRecord r = records.Record(StageWeaponRecords::kAttribute, place);
        if (r.ItemId == itemId && r.Key == serial) return true;
    }
    return false;
}

// A transformed avatar is judged by its transform sprite, so the weapons listed change with the
// shape. Without an avatar the result is 0.
int32_t Tuvo_WeapPowerAdd::OwnFigure() {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (own == nullptr) return 0;
    return own->Transformed ? own->TransformSprite : own->GetFigure();
}

Tuvo_WeapPowerAdd::Tuvo_WeapPowerAdd() {
    SetBounds(277, 24, 483, 363);
    Picture = MenuPictureIndex("psn001");
    BagGrid = new TMav_Grid(this);
    BagGrid->SetBounds(64, 131, 272, 50);
    BagGrid->SetPicture("market03");
    BagGrid->Build(0, 0, 0, 0);
    // Only the item id is passed on: it is enough for DropBack to tell which of the two cells the
    // entry came from.
    BagGrid->OnDropIn = [this](uint16_t code, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
        return DropBack(code);
    };
    WeaponCell = NewWeapCell(this, 110);
    WeaponCell->OnDropIn = [this](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t, const ByteString&) {
        return DropWeapon(code, variant, flags);
    };
    CrystalCell = NewWeapCell(this, 204);
    CrystalCell->OnDropIn = [this](uint16_t code, uint16_t variant, uint8_t flags, uint8_t, int32_t, const ByteString&) {
        return DropCrystal(code, variant, flags);
    };
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(100, 385, 70, 30);
    ok->Picture = MenuPictureIndex("famark24");
    ok->Visible = true;
    ok->OnClick = [this] { Upgrade(); };
    auto* close = new Tqo_Button(this);
    close->SetBounds(200, 385, 70, 30);
    close->Picture = MenuPictureIndex("advskl01");
    close->Visible = true;
    close->OnClick = [this] { Close(); };
    Visible = true;
}

void Tuvo_WeapPowerAdd::FillBagGrid() {
    const Tqo_Role* role = OwnRole();
    // The clamp matters for both the resize and the loops: a negative length cast to size_t would
    // ask for a huge tab, and one above kPlaces would index past the bag.
    const int32_t bag1 = role != nullptr ? std::clamp(role->Bag(1).Length, 0, TRoleBag::kPlaces) : 0;
    const int32_t bag4 = role != nullptr ? std::clamp(role->Bag(4).Length, 0, TRoleBag::kPlaces) : 0;
    // Tabs 1 and 4 mirror the bags of the same number; the two between get a single entry and
    // count 0. The vector counts from 0, while AddItem below is given the tab numbers 1 and 4.
    BagGrid->TabEntries.assign(4, {});
    BagGrid->TabEntries[0].resize(static_cast<std::size_t>(bag1));
    BagGrid->TabEntries[1].resize(1);
    BagGrid->TabEntries[2].resize(1);
    BagGrid->TabEntries[3].resize(static_cast<std::size_t>(bag4));
    BagGrid->TabCounts = {static_cast<uint16_t>(bag1), 0, 0, static_cast<uint16_t>(bag4)};
    if (role == nullptr) return;
    const int32_t figure = OwnFigure();
    for (int32_t i = 0; i < bag1; ++i) {
        const TRoleItem& e = role->Bag(1).Places[static_cast<std::size_t>(i)];
        // The test against 0 is needed besides the comparison: without an avatar the own figure is
        // 0, and every ordinary item would match it.
        if (e.ItemId != 0 && FigureOfWeapon(e.Id()) != 0 && FigureOfWeapon(e.Id()) == figure)
            BagGrid->AddItem(1, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.State);
    }
    for (int32_t i = 0; i < bag4; ++i) {
        const TRoleItem& e = role->Bag(4).Places[static_cast<std::size_t>(i)];
        if (e.ItemId != 0 && IsCrystal(e.Id()))
            BagGrid->AddItem(4, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.State);
    }
}

void Tuvo_WeapPowerAdd::Open() {
    FillBagGrid();
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Releases the modal state first, then frees the window only if it is the one the shared pointer
// holds.
void Tuvo_WeapPowerAdd::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (WeapPowerAdd() == this) CloseAndFreeLater(WeapPowerAdd());
}

// The weapon travels as its serial and the crystal as its item id. With either slot empty nothing
// is sent. Close stays last because it gives the window up for freeing.
void Tuvo_WeapPowerAdd::Upgrade() {
    if (Weapon.ItemId != 0 && Crystal.ItemId != 0 && MsgSender() != nullptr)
        SendWeaponPower(*MsgSender(), OutMessage(49, 114).Word(Weapon.Variant).Word(Crystal.ItemId).Bytes());
    Close();
}

// A weapon is taken only while the first tab is shown (index 0), and its variant must be the key
// of a weapon record. A refused drop leaves the slot as it was.
bool Tuvo_WeapPowerAdd::DropWeapon(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (BagGrid->CurrentTab() != 0 || FigureOfWeapon(itemId) == 0) {
        WeapNote("请挑选上古武器");
        return false;
    }
    if (!IsRegistered(itemId, variant)) return false;
    Weapon = {itemId, variant, itemByte};
    return true;
}

// Only the id range decides here; the bag tab is not looked at. A second crystal overwrites the
// slot.
bool Tuvo_WeapPowerAdd::DropCrystal(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (!IsCrystal(itemId)) {
        WeapNote("请放入属性水晶");
        return false;
    }
    Crystal = {itemId, variant, itemByte};
    return true;
}

namespace {

// Empties a one-place cell. A drop back onto a filled bag place adds the entry to its
// category tab and leaves the source as it was, so the cell is emptied here.
void EmptyWeapCell(TMav_Grid* cell) {
    const TGridEntry* e = cell->EntryAt(0);
    if (e != nullptr && e->Code != 0) cell->RemoveItem(e->Code, e->Amount, e->Flags, 1, 0);
}

}  // namespace

// Clears the slot along with the cell, so Upgrade cannot send an item that was taken back. Other
// items change nothing, yet the drop still reports true.
bool Tuvo_WeapPowerAdd::DropBack(uint16_t itemId) {
    if (FigureOfWeapon(itemId) != 0) {
        Weapon = {};
        EmptyWeapCell(WeaponCell);
    } else if (IsCrystal(itemId)) {
        Crystal = {};
        EmptyWeapCell(CrystalCell);
    }
    return true;
}

void Tuvo_WeapPowerAdd::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
}

void Tuvo_WeapPowerAdd::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
    DrawSizedText(2, Left + 132, Top + 58, 0, 0xFE04, 0, 180, 24, "属性升级", true);
    // The two labels end at y 317, just above the cells that start at 322.
    DrawSizedText(0, Left + 115, Top + 302, 0, 31, 0, 80, 15, "上古武器", true);
    DrawSizedText(0, Left + 200, Top + 302, 0, 0x07E0, 0, 80, 15, "属性水晶", true);
}

// Only the first call builds and registers the window; each call runs Open, so the bag grid is
// refreshed even when the window already exists.
Tuvo_WeapPowerAdd& EnsureWeapPowerAdd() {
    if (WeapPowerAdd() == nullptr) {
        auto* w = new Tuvo_WeapPowerAdd();
        WeapPowerAdd() = w;
        w->BindGlobal(WeapPowerAdd());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    WeapPowerAdd()->Open();
    return *WeapPowerAdd();
}

}  // namespace qc
