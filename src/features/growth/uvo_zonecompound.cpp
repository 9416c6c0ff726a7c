/*
 * Runs the service menu of a headquarters building and the window that upgrades a necklace with an
 * attribute stone. A press on the menu is turned into a choice number, and OpenGangHolyBeast
 * either sends a request, opens another window or shows a note. The upgrade window fills its grid
 * with the one necklace and one stone id that the current map offers, remembers what is dropped
 * into its two slots, and sends both on Apply. Menu and window are each reached through a shared
 * pointer that is null while none is open. Both must give up their modal state before they are
 * freed.
 */
#include "features/growth/uvo_zonecompound.h"

#include <array>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/holy_beast_link.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "features/growth/uvo_newholy.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "text/qo_tpu_chin.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

// The openers test these pointers for null before making a window, so at most one menu and one
// upgrade window exist at a time.
struct FeaturesGrowthZoneCompoundInstances {
    Tuvo_ZoneCompound_Pop* Menu = nullptr;
    Tuvo_ZoneCompound* Window = nullptr;
};

Tuvo_ZoneCompound_Pop*& ZoneCompoundMenu() { return Instance<FeaturesGrowthZoneCompoundInstances>().Menu; }
Tuvo_ZoneCompound*& ZoneCompoundWindow() { return Instance<FeaturesGrowthZoneCompoundInstances>().Window; }

namespace {

const TextArray<5>& kServiceChoices = HolyBeastMenu;

// Necklaces and stones run in step: necklace 24034 + n belongs with stone 44037 + n in
// ZoneCompoundPair. A change to either range has to be matched in the other and in that function.
bool IsCompoundNecklace(uint16_t id) { return id >= 24034 && id <= 24038; }
bool IsCompoundStone(uint16_t id) { return id >= 44037 && id <= 44041; }

void CompoundNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

void CompoundText(int32_t x, int32_t y, int32_t colour, int32_t shade, int32_t width, int32_t lineHeight,
                  const ByteString& s, bool large) {
    // Nothing is drawn until both the renderer and the surface exist. The last argument of the
    // draw calls is true only for a zero shade, which no call in this file passes.
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, 0, colour, shade, width, lineHeight, s, *UiSurface(), shade == 0);
    else
        ChineseRenderer()->DrawText(x, y, 0, colour, shade, width, lineHeight, s, *UiSurface(), shade == 0);
}

// Counts bytes, not characters, at 12 pixels each, so an 8-byte label is 96 wide. The text, the
// highlight and the click area all take their width from here and must keep doing so to agree.
int32_t ChoiceWidth(size_t i) { return 12 * static_cast<int32_t>(ByteString(kServiceChoices[i]).size()); }

// The modal state is released before the form is removed, so the handler does not stay modal on a
// window about to be freed. The registration test lets this run for a window that was never added.
void ReleaseModal(Tqo_Form* window) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, window);
    if (MenuHandler()->IsRegistered(window)) MenuHandler()->RemoveForm(window);
}

}  // namespace

bool ZoneCompoundPair(int32_t mapId, uint16_t& necklace, uint16_t& stone) {
    // On false both outputs are left untouched, so callers must test the result before using them.
    if (mapId < 9601 || mapId > 9613) return false;
    // Maps 9601-9605 and 9606-9610 pair off; 9611-9613 share the last pair.
    const int32_t n = mapId >= 9611 ? 4 : (mapId - 9601) % 5;
    // Map 9607 gives (9607 - 9601) % 5 = 1, hence necklace 24035 and stone 44038. Map 9612 gives
    // 4, hence 24038 and 44041.
    necklace = static_cast<uint16_t>(24034 + n);
    stone = static_cast<uint16_t>(44037 + n);
    return true;
}

// ---- the service menu ------------------------------------------------------------------

Tuvo_ZoneCompound_Pop::Tuvo_ZoneCompound_Pop() {
    SetBounds(300, 200, 254, 240);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("ash002");
    BindGlobal(ZoneCompoundMenu());
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(223, 5, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Visible = true;
    CloseButton->OnClick = [this] { Close(); };
    Visible = true;
}

void Tuvo_ZoneCompound_Pop::ShowModal() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tuvo_ZoneCompound_Pop::Close() {
    ReleaseModal(this);
    // Frees through the shared pointer, and only when it still refers to this menu, so a newer
    // menu is not freed by an old one.
    if (ZoneCompoundMenu() == this) CloseAndFreeLater(ZoneCompoundMenu());
}

int32_t Tuvo_ZoneCompound_Pop::ChoiceAt(int32_t x, int32_t y) const {
    int32_t found = -1;
    for (size_t i = 0; i < kServiceChoices.size(); ++i) {
        // Each choice takes 20 rows (top to top + 19 inclusive) of a 25-row step, so a press in
        // the 5-row gap finds nothing. Choice 1 covers Top + 67 to Top + 86. The right edge is
        // counted from the window's left side, not from the text start at Left + 18.
        const int32_t top = Top + 42 + 25 * static_cast<int32_t>(i);
        if (x >= Left + 18 && x <= Left + ChoiceWidth(i) && y >= top && y <= top + 19) found = static_cast<int32_t>(i);
    }
    return found;
}

void Tuvo_ZoneCompound_Pop::Paint() {
    // The picture is 240 rows high; the menu shows its top and bottom 110 rows.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, 110}, true);
    // With a Height of 240 this takes source rows 130 to 239, so rows 110 to 129 of the picture
    // are skipped and the drawn menu is 220 rows high.
    DrawMenuPictureRect(Picture, Left, Top + 110, platform::Rect{0, Height - 110, Width, Height}, true);
}

void Tuvo_ZoneCompound_Pop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Focus and modal state are claimed again on each drawn frame. OpenHeadquartersServiceMenu
    // relies on this, as it does not call ShowModal itself.
    ShowModal();
    for (size_t i = 0; i < kServiceChoices.size(); ++i) {
        const int32_t top = Top + 45 + 25 * static_cast<int32_t>(i);
        // The highlight starts three rows lower than the click area of ChoiceAt (45 against 42),
        // and both end at row 61 for the first choice.
        const bool hot = handler.MouseX >= Left + 18 && handler.MouseX <= Left + ChoiceWidth(i) &&
                         handler.MouseY >= top && handler.MouseY <= top + 16;
        CompoundText(Left + 18, top, hot ? 2016 : 0, hot ? 31 : 2113, ChoiceWidth(i), 16, ByteString(kServiceChoices[i]), false);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// Every press on the menu (screen coordinates) ends in the dispatch, which closes it.
void Tuvo_ZoneCompound_Pop::MouseDown(uint32_t, int32_t x, int32_t y) { OpenGangHolyBeast(*this, ChoiceAt(x, y)); }

void OpenHeadquartersServiceMenu(int32_t buildingKind) {
    if (HolyGrowItemWindow() != nullptr || ZoneCompoundMenu() != nullptr) return;
    auto* menu = new Tuvo_ZoneCompound_Pop();
    ZoneCompoundMenu() = menu;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(menu);
    menu->BuildingKind = buildingKind;
}

void OpenGangHolyBeast(Tuvo_ZoneCompound_Pop& menu, int32_t choice) {
    ClientContext& context = Context();
    // Copied before the menu is closed, so that nothing has to be read from the menu afterwards.
    const int32_t buildingKind = menu.BuildingKind;
    // The gang leader's upgrade request leaves the menu open, and so does the beast
    // choice off the hall maps; every other choice closes it first, so that releasing
    // its modal state does not release the window the choice opens.
    if (choice == 2) {
        const Tqo_Role* role = OwnRole();
        // Rank 1 is the leader. A missing organisation manager or role counts as not being leader,
        // so the player then gets the note instead of a request.
        const bool leader = OrgManager() != nullptr && role != nullptr &&
                            OrgManager()->GetOwnRank(context.OwnCharacter().OwnId(), role->GetOrgId()) == 1;
        if (leader) {
            if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 31, std::string(1, '\x03'));
            return;
        }
        menu.Close();
        return CompoundNote("您不是帮主,无法使用此指令");
    }
    // The beast of the hall the own avatar stands in (maps 9601-9613).
    const int32_t hall = HolyBeastHallOfMap(context.OwnCharacter().MapId());
    if (choice == 3 && hall == 0) return;
    menu.Close();
    switch (choice) {
        case 0:
            NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"OpenForItem", {buildingKind}, {}, {}});
            break;
        case 1:
            // Open comes last because it takes focus and modal state, which the handler should
            // give to a form it already knows.
            if (ZoneCompoundWindow() == nullptr) {
                auto* w = new Tuvo_ZoneCompound();
                ZoneCompoundWindow() = w;
                if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
                w->Open();
            }
            break;
        case 3:
            // A Kind of 0 means this hall has no upgraded beast yet: only the note appears, with
            // no request and no window. Otherwise the request goes out before the window opens.
            if (HolyBeastRecords().Get().Hall(hall).Kind == 0) {
                CompoundNote("圣兽尚未升级");
                break;
            }
            if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 33, "");
            OpenNewHoly();
            break;
        case 4:
            NpcWindows().Open("life skills", "Tuvo_WeapPowerAdd", {"Open", {}, {}, {}});
            break;
        default:
            break;
    }
}

// ---- the attribute-upgrade window ------------------------------------------------------

Tuvo_ZoneCompound::Tuvo_ZoneCompound() {
    SetBounds(277, 24, 483, 363);
    Picture = MenuPictureIndex("psn001");
    BindGlobal(ZoneCompoundWindow());
    ApplyButton = GrowthButton(this, "famark24", 100, 385, 70, 30, [this] { Apply(); });
    CancelButton = GrowthButton(this, "advskl01", 200, 385, 70, 30, [this] { Close(); });
    ItemGrid = new TMav_Grid(this);
    ItemGrid->SetBounds(64, 131, 272, 50);
    ItemGrid->Build(0, 0, 0, 0);
    ItemGrid->Visible = true;
    // The grid takes dragged items back. ItemReturned then forgets the matching slot, so Apply
    // cannot send an item the player has withdrawn.
    ItemGrid->OnDropIn = [this](uint16_t id, uint16_t, uint8_t, uint8_t, int32_t, const ByteString&) {
        return ItemReturned(id);
    };
    // Both slots are built alike and differ only in their x position and in the drop handler set
    // afterwards.
    auto slot = [this](int32_t x) {
        auto* g = new TMav_Grid(this);
        g->SetBounds(x, 322, 38, 38);
        g->Build(1, 1, 0, 2);
        g->Visible = true;
        return g;
    };
    NecklaceSlot = slot(110);
    NecklaceSlot->OnDropIn = [this](uint16_t id, uint16_t variant, uint8_t itemByte, uint8_t, int32_t,
                                    const ByteString&) { return NecklaceDropped(id, variant, itemByte); };
    StoneSlot = slot(204);
    StoneSlot->OnDropIn = [this](uint16_t id, uint16_t variant, uint8_t itemByte, uint8_t, int32_t,
                                 const ByteString&) { return StoneDropped(id, variant, itemByte); };
    Visible = true;
}

void Tuvo_ZoneCompound::Open() {
    FillGrid();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tuvo_ZoneCompound::Close() {
    ReleaseModal(this);
    if (ZoneCompoundWindow() == this) CloseAndFreeLater(ZoneCompoundWindow());
}

void Tuvo_ZoneCompound::FillGrid() {
    uint16_t necklace = 0, stone = 0;
    // Off the hall maps the grid is left as it was, because this return comes before the clearing.
    // A missing role, tested later, leaves the grid empty instead.
    if (!ZoneCompoundPair(Context().OwnCharacter().MapId(), necklace, stone)) return;
    for (auto& tab : ItemGrid->TabEntries) tab.clear();
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    auto fill = [this, role](int bag, uint16_t id) {
        const TRoleBag& b = role->Bag(bag);
        for (int32_t i = 0; i < b.Length && i < TRoleBag::kPlaces; ++i) {
            const TRoleItem& e = b.Places[static_cast<size_t>(i)];
            if (e.Id() == id)
                ItemGrid->AddItem(bag, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.State);
        }
    };
    // Necklaces are looked for in bag 2 and stones in bag 4. Each matching place is added, so
    // several copies of an item appear as separate entries.
    fill(2, necklace);
    fill(4, stone);
}

// Accepts any of the five necklace ids, not just the one this map offers. A refused drop returns
// false and keeps the necklace remembered earlier; an accepted one replaces it.
bool Tuvo_ZoneCompound::NecklaceDropped(uint16_t id, uint16_t variant, uint8_t itemByte) {
    if (!IsCompoundNecklace(id)) {
        CompoundNote("属性不合");
        return false;
    }
    Necklace = {id, variant, itemByte};
    return true;
}

bool Tuvo_ZoneCompound::StoneDropped(uint16_t id, uint16_t variant, uint8_t itemByte) {
    if (!IsCompoundStone(id)) {
        CompoundNote("属性不合");
        return false;
    }
    Stone = {id, variant, itemByte};
    return true;
}

// Clears both the remembered item and the slot's drawn entry, since one without the other would
// let the window show something different from what Apply sends. Other ids change nothing, yet the
// answer is still true.
bool Tuvo_ZoneCompound::ItemReturned(uint16_t id) {
    auto empty = [](TMav_Grid* slot) {
        if (TGridEntry* e = slot->EntryAt(0)) *e = TGridEntry{};
    };
    if (IsCompoundNecklace(id)) {
        Necklace = {};
        empty(NecklaceSlot);
    } else if (IsCompoundStone(id)) {
        Stone = {};
        empty(StoneSlot);
    }
    return true;
}

void Tuvo_ZoneCompound::Apply() {
    // An Id of 0 marks an empty slot, so the request needs both items. The window closes either
    // way, even when nothing was sent.
    if (Necklace.Id != 0 && Stone.Id != 0 && MsgSender() != nullptr)
        SendZoneCompoundRequest(*MsgSender(), Necklace.Id, Necklace.Variant, Necklace.ItemByte, Stone.Id,
                                Stone.Variant, Stone.ItemByte);
    Close();
}

void Tuvo_ZoneCompound::Paint() {
    ItemGrid->Paint();
    DrawMenuPicture(Picture, Left, Top, true);
    CompoundText(Left + 132, Top + 58, 0, 0xFE04, 180, 18, "属性升级", true);
    CompoundText(Left + 115, Top + 302, 0, 31, 180, 18, "项链", false);
    CompoundText(Left + 200, Top + 302, 0, 2016, 180, 18, "属性石", false);
}

void Tuvo_ZoneCompound::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

}  // namespace qc
