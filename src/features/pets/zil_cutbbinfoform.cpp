/*
 * Builds two modal windows, a costume list and a castration warning, each held in a global slot
 * and freed after closing. Opening the list turns the item's code into a kind, which selects the
 * names and figures, the column layout and the item to take away. A click stores a 1-based choice,
 * drawing animates its figure, and OK sends the choice for the pet or the child and removes the
 * item locally. The warning hands over to the password window.
 */
#include "features/pets/zil_cutbbinfoform.h"

#include <array>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_passwordforms.h"
#include "world/children.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {
// The entries of a kind: the names of a name table with their figures. A name the table
// does not know takes the stand-in given for its place.
template <std::size_t N>
std::vector<CostumeEntry> CostumesOf(const TextArray<N>& names, const std::array<int32_t, N>& figures,
                                     const std::array<const char*, N>& standIns = {}) {
    std::vector<CostumeEntry> out;
    for (std::size_t i = 0; i < N; ++i)
        out.push_back({names.items[i].empty() && standIns[i] ? standIns[i] : names.items[i].data(), figures[i]});
    return out;
}

// Entries 1, 7 and 8 of kind 5 are innkeepers' and townsfolk's figures without a name of
// their own in the game texts; these names are ours.
const std::array<std::vector<CostumeEntry>, 8> kCostumes{{
    {},
    CostumesOf(NpcNamesGroup1, {10416, 10179, 10532, 10102, 10049, 10271}),
    CostumesOf(NpcNamesGroup2, {10534, 10216, 10369, 10086, 10533, 10387, 10274, 10109, 10177, 10141, 10411, 10375}),
    CostumesOf(NpcNamesGroup3,
               {10102, 10272, 10023, 10217, 10162, 10163, 10280, 10070, 10240, 10235, 10178, 10316, 10317}),
    CostumesOf(NpcNamesGroup4,
               {10115, 10389, 10113, 10114, 10337, 10336, 10338, 10410, 10334, 10333, 10330, 10088, 10089}),
    CostumesOf(NpcNamesGroup5, {10390, 10372, 10134, 10399, 10398, 10357, 10001, 10023, 10367},
               {"店小二", nullptr, nullptr, nullptr, nullptr, nullptr, "村民", "道长", nullptr}),
    CostumesOf(MaleHeroNames, {1, 2, 3, 4, 6, 7, 8}),
    CostumesOf(FemaleHeroNames, {128, 129, 130, 132, 133, 134}),
}};

// The two-column kinds 2 to 4 show all their 12 or 13 entries; the others stop at eight, so the
// nine entries of kind 5 count as 8. Hit test, drawing and choice all go by this count.
int32_t CostumeEntryCount(uint8_t kind) {
    const auto n = static_cast<int32_t>(CostumeEntries(kind).size());
    // Kinds 1, 5, 6 and 7 lay out one column of eight places.
    const bool twoColumns = kind >= 2 && kind <= 4;
    return twoColumns ? n : std::min(n, 8);
}

// Both hero kinds share item 48018; the others count up with the kind, so kind 3 gives 58011 + 3 =
// 58014.
int32_t CostumeItemOf(uint8_t kind) { return kind == 6 || kind == 7 ? 48018 : 58011 + kind; }
}  // namespace

// A kind outside 1 to 7 falls to slot 0, the empty list, instead of indexing past the array.
const std::vector<CostumeEntry>& CostumeEntries(int32_t kind) {
    return kCostumes[static_cast<size_t>(kind >= 1 && kind <= 7 ? kind : 0)];
}

struct FeaturesPetsCostumeInstances {
    Tzil_CutBBInfoForm* CutBBInfoForm = nullptr;
    Tzil_CastrateInfo* CastrateInfo = nullptr;
};

Tzil_CutBBInfoForm*& Zil_CutBBInfoForm() { return Instance<FeaturesPetsCostumeInstances>().CutBBInfoForm; }
Tzil_CastrateInfo*& Zil_CastrateInfo() { return Instance<FeaturesPetsCostumeInstances>().CastrateInfo; }

// ---- the costume list ---------------------------------------------------------------------

Tzil_CutBBInfoForm::Tzil_CutBBInfoForm() {
    SetBounds(100, 60, 599, 422);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("alf001");
    OkButton = AddPetButton(this, 165, 350, 56, 30, "saf001", [this] { Confirm(); });
    CancelButton = AddPetButton(this, 365, 350, 56, 30, "saf002", [this] { Close(); });
}

void Tzil_CutBBInfoForm::ShowKind(int32_t code, uint8_t target) {
    // The hero codes are mapped before the cut to one byte. Any result outside 1 to 7 shows an
    // empty list.
    Kind = static_cast<uint8_t>(code == 100 ? 6 : code == 200 ? 7 : code);
    Target = target;
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// In kind 4 the second column's text starts five pixels inside its hit rectangle, which begins at
// 225.
int32_t Tzil_CutBBInfoForm::EntryTextX(int32_t entry) const {
    if (entry <= 8) return Left + 80;
    return Left + (Kind == 4 ? 230 : 190);
}

// The width follows the name's byte length: 12 pixels a byte, but 9 in the first column of kind 4.
// Entry 10 of kind 2 with a 6-byte name gives x = Left + 190, y = Top + 95 + 25 * 2 = Top + 145
// and a right edge at Left + 262. An entry outside the count gives an empty rectangle that no
// point hits.
platform::Rect Tzil_CutBBInfoForm::EntryHitRect(int32_t entry) const {
    const auto& entries = CostumeEntries(Kind);
    if (entry < 1 || entry > CostumeEntryCount(Kind)) return {};
    const auto length = static_cast<int32_t>(ByteString(entries[static_cast<size_t>(entry - 1)].Name).size());
    int32_t x = Left + 80, y = Top + (Kind == 5 ? 80 : 95) + 25 * entry, w = 12 * length;
    if (entry > 8) {
        x = Left + (Kind == 4 ? 225 : 190);
        y = Top + 95 + 25 * (entry - 8);
    } else if (Kind == 4) {
        w = 9 * length;
    }
    return platform::Rect{x, y, x + w, y + 16};
}

// The search does not stop at the first hit, so where columns overlap the later entry wins: a
// 10-byte name in kind 2 spans 80 to 200, and the second column starts at 190.
int32_t Tzil_CutBBInfoForm::EntryAt(int32_t x, int32_t y) const {
    int32_t hit = 0;
    for (int32_t i = 1; i <= CostumeEntryCount(Kind); ++i) {
        const platform::Rect r = EntryHitRect(i);
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) hit = i;
    }
    return hit;
}

void Tzil_CutBBInfoForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    // A click that hits no entry keeps the earlier choice.
    if (const int32_t e = EntryAt(x, y); e != 0) Chosen = static_cast<uint8_t>(e);
}

void Tzil_CutBBInfoForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzil_CutBBInfoForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    MouseX = handler.MouseX;
    MouseY = handler.MouseY;
    Paint();
    DrawSizedText(2, Left + 240, Top + 50, 0, 2016, 0, 192, 20, "变装列表", true);
    const auto& entries = CostumeEntries(Kind);
    const auto drawEntry = [&](int32_t i, uint16_t colour) {
        const platform::Rect r = EntryHitRect(i);
        const ByteString name = entries[static_cast<size_t>(i - 1)].Name;
        DrawSizedText(0, EntryTextX(i), r.Top, 0, colour, 0, r.Right - r.Left, 12, name, true);
    };
    const int32_t over = EntryAt(MouseX, MouseY);
    for (int32_t i = 1; i <= CostumeEntryCount(Kind); ++i) drawEntry(i, i == over ? 0xF800 : 0xFFE0);
    // Chosen is checked against the count before it indexes the table; 0 means no choice and no
    // preview.
    if (Chosen != 0 && Chosen <= CostumeEntryCount(Kind)) {
        drawEntry(Chosen, 0xF800);
        // The frames run from 0 to 6 and start over, and advance only while a choice is being
        // drawn.
        if (TickPassed(TickNow(), LastFrameTime, 150)) {
            Frame = Frame >= 6 ? 0 : Frame + 1;
            LastFrameTime = TickNow();
        }
        const int32_t figure = entries[static_cast<size_t>(Chosen - 1)].Figure;
        if (MainRole() != nullptr && UiSurface() != nullptr) {
            if (figure > 9999) {
                MainRole()->DrawNpcPreview(Left + 425, Top + 240, this, figure, 1, 4, Frame, *UiSurface(), TRect{}, 0);
            } else {
                std::array<uint16_t, 3> items{};
                MainRole()->DrawRolePreview(Left + 425, Top + 240, this, figure, 1, 4, Frame, items, *UiSurface(),
                                            TRect{}, 0, false);
            }
        }
    }
    if (ScreenRectContains(MouseX, MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_CutBBInfoForm::Confirm() {
    // OK without a choice still asks, with entry 0, and uses the item up: the server decides.
    const uint8_t itemByte = CommandPanel().RememberedItemByte;
    // The female heroes travel as kind 6, their entries following the seven male ones, and every
    // kind goes out one higher. Entry 3 of kind 7 is sent as 7, 10 and the item byte; entry 3 of
    // kind 2 as 3, 3 and the item byte.
    const uint8_t kind = Kind == 7 ? 6 : Kind;
    const auto entry = static_cast<uint8_t>(Kind == 7 ? Chosen + 7 : Chosen);
    const ByteString payload{static_cast<char>(kind + 1), static_cast<char>(entry), static_cast<char>(itemByte)};
    const auto item = static_cast<uint16_t>(CostumeItemOf(Kind));
    // The entry taken away is the one that was used (its item byte as remembered at the use).
    if (Target == kChildTarget) {
        if (MsgSender() != nullptr) SendChildRequest176(*MsgSender(), payload);
        if (ChildManager() != nullptr) ChildManager()->RemoveCarriedItem(1, static_cast<int16_t>(item), itemByte, 0);
    } else {
        if (MsgSender() != nullptr) SendBabyInfoCut(*MsgSender(), payload);
        if (Tqo_Role* role = OwnRole()) {
            // A quick slot of 255 stands for none, so the quick bar is touched only for a real
            // slot.
            if (GameCursor() != nullptr && GameCursor()->QuickSlot != 255) role->TakeFromQuickSlot(GameCursor()->QuickSlot);
            role->RemoveItem(item, 0, itemByte, 0);
        }
    }
    Close();
}

// Only the window in the global slot is released; for any other instance this does nothing.
void Tzil_CutBBInfoForm::Close() {
    // The window goes with its global at the end of the tick.
    if (Zil_CutBBInfoForm() == this) CloseAndFreeLater(Zil_CutBBInfoForm());
}

void OpenCostumeList(int32_t code, uint8_t target) {
    // Each use builds a fresh window without a choice.
    if (Tzil_CutBBInfoForm* old = Zil_CutBBInfoForm()) old->Close();
    EnsurePetWindow(Zil_CutBBInfoForm()).ShowKind(code, static_cast<uint8_t>(target));
}

// ---- the castration warning ---------------------------------------------------------------

Tzil_CastrateInfo::Tzil_CastrateInfo() {
    SetBounds(300, 200, 274, 184);
    SetBorderWidth(8);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("cwugon1");
    const bool simplified = IsSimplifiedChinese(false);
    OkButton = AddPetButton(this, 45, 126, 48, 20, simplified ? "flw002s" : "flw002", [this] { Confirm(); });
    CancelButton = AddPetButton(this, 151, 126, 48, 20, simplified ? "flw003s" : "flw003", [this] { Close(); });
}

void Tzil_CastrateInfo::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 65, Top + 60, 0, 2113, 0, 136, 20, "请慎重决定执行自宫后的后果及影响。", true);
}

void Tzil_CastrateInfo::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_CastrateInfo::Open() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tzil_CastrateInfo::Confirm() {
    // Modality is given up before the password window opens, and only if this window holds it, so
    // another window's modal state is left alone. Close comes last and frees the form later, so
    // the button handler can still return through it.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    OpenDeleteRoleWindow(4);
    Close();
}

void Tzil_CastrateInfo::Close() {
    if (Zil_CastrateInfo() == this) CloseAndFreeLater(Zil_CastrateInfo());
}

void OpenCastrationWarning() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // Each refusal writes a note and returns, so the window is created only for Gender 1 with
    // Attr37 other than 1.
    if (role->Gender != 1) return Context().MessageLog().AddNote("女生无法使用此功能", 0);
    if (role->Attr37 == 1) return Context().MessageLog().AddNote("你已自宫过了", 0);
    EnsurePetWindow(Zil_CastrateInfo()).Open();
}

}  // namespace qc
