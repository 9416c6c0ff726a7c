/*
 * Shows two scrolled text lists and a small picker with two options, each made on first use and
 * shown modal. Fill replaces a list's lines and shows it again. In the attribute list a clicked
 * row is turned back into a character of the own map, whose id goes into the command window's
 * PickerTarget before the picker opens; the picker then acts on that id. The command window
 * therefore has to exist, shown or hidden, until the picker has used the target.
 */
#include "features/growth/vy_gmlists.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "features/growth/vy_gmform.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

struct FeaturesGrowthGmListInstances {
    TVy_LockForm* Lock = nullptr;
    TVy_ShowAtrForm* Attributes = nullptr;
    TUVO_SelForm* Picker = nullptr;
};

const auto kPickerOptions = TextPointers(GmJumpMenu);

template <typename T>
T& EnsureGmList(T*& slot) {
    // The caller must hand over the global slot itself and not a copy: the form is stored through
    // the reference, and a filled slot is what makes the next call reuse the form.
    if (slot == nullptr) {
        Context().Adopt(slot, new T());
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

// The characters on the own map in place order (the places the lists count).
std::vector<const Tqo_Man*> GmMapCharacters() {
    // Entry k here is line k of ListMapCharacters, and RowChosen finds the character of a clicked
    // row by that place alone, so both must go through this one filter and order.
    std::vector<const Tqo_Man*> list;
    if (ManManager() == nullptr) return list;
    const int32_t map = Context().OwnCharacter().MapId();
    for (int32_t j = 0; j < ManManager()->Count; ++j)
        if (const Tqo_Man* m = ManManager()->GetMan(j); m != nullptr && m->MapId == map) list.push_back(m);
    return list;
}

}  // namespace

TVy_LockForm*& GmLockForm() { return Instance<FeaturesGrowthGmListInstances>().Lock; }
TVy_ShowAtrForm*& GmAttributeForm() { return Instance<FeaturesGrowthGmListInstances>().Attributes; }
TUVO_SelForm*& GmPickerForm() { return Instance<FeaturesGrowthGmListInstances>().Picker; }

// ---- the two lists ----------------------------------------------------------------------

TVy_GmListForm::TVy_GmListForm() {
    SetBounds(300, 64, 280, 368);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add015");
    CloseButton = GrowthButton(this, "cls002", 253, 5, 16, 16, [this] {
        // Hides without freeing, so the slot stays filled and the next Fill uses this window
        // again.
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
    });
    BuildScrollControls(this, Height);
}

void TVy_GmListForm::ShowModal() { ShowRows(this, RowCount); }

void TVy_GmListForm::Fill(const std::vector<ByteString>& lines, int32_t rowCount) {
    Rows = lines;
    const auto held = static_cast<int32_t>(Rows.size());
    // A negative count takes all the lines; a count above the lines held is cut to them, so Draw
    // and MouseDown can test against RowCount alone.
    RowCount = rowCount < 0 ? held : std::min(rowCount, held);
    // A shorter fill must not leave the first row past its end.
    if (TopRow > 0 && TopRow > RowCount - kPageRows) TopRow = RowCount > kPageRows ? RowCount - kPageRows : 0;
    // Must run after TopRow is corrected, which the count of visible rows depends on, and before
    // PlaceThumb, which divides by the range set here. With TopRow at 10, a fill of 15 lines gives
    // TopRow 3 and the thumb at 318.
    ShowModal();
    PlaceThumb();
}

void TVy_GmListForm::Paint() { DrawGmListFrame(Picture, Left, Top); }

void TVy_LockForm::Paint() {
    TVy_GmListForm::Paint();
    DrawSizedText(0, Left + 15, Top + 15, 0, 0x07FF, 0x0000, 300, 20, "玩家ID    被锁原因    剩余时间", true);
}

void TVy_GmListForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (int32_t i = 0; i < VisibleRows; ++i) {
        const int32_t k = TopRow + i;
        if (k < 0 || k >= RowCount) break;
        const int32_t x = Left + 10, y = Top + 80 + 21 * i;
        const bool over = handler.MouseX >= x && handler.MouseX <= Left + 224 && handler.MouseY >= y &&
                          handler.MouseY <= Top + 96 + 21 * i;
        const ByteString& text = Rows[static_cast<size_t>(k)];
        DrawSizedText(0, x, y, 0, over ? 0xFFE0 : 0xFFFF, over ? 0xF800 : 0x0000, 300, 20, text, true);
        if (k == ChosenRow) DrawSizedText(0, x, y, 0, 0xFFE0, 0x0000, 300, 20, text, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TVy_GmListForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t i = 0; i < VisibleRows; ++i) {
        if (x < Left + 10 || x > Left + 224 || y < Top + 80 + 21 * i || y > Top + 96 + 21 * i) continue;
        if (TopRow + i >= RowCount) return;
        ChosenRow = TopRow + i;
        RowChosen(ChosenRow);
        return;
    }
}

void TVy_ShowAtrForm::RowChosen(int32_t k) {
    TUVO_SelForm& picker = EnsureGmList(GmPickerForm());
    const std::vector<const Tqo_Man*> list = GmMapCharacters();
    // Without a k-th character the target stays; without a command window there is none to hold.
    if (GmForm() != nullptr && k >= 0 && static_cast<size_t>(k) < list.size()) GmForm()->PickerTarget = list[static_cast<size_t>(k)]->Id;
    picker.ShowModal();
}

void ShowGmLockList(const std::vector<ByteString>& lines) { EnsureGmList(GmLockForm()).Fill(lines); }
void ShowGmAttributeList(const std::vector<ByteString>& lines) { EnsureGmList(GmAttributeForm()).Fill(lines); }
void ShowPlayerInspection(const std::vector<ByteString>& lines, int32_t lineCount) {
    // Hidden and not freed, since RowChosen and the picker still need its PickerTarget. This comes
    // before Fill, which takes the focus for the list.
    if (GmForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->HideLater(GmForm());
    EnsureGmList(GmAttributeForm()).Fill(lines, lineCount);
}

void ListMapCharacters() {
    std::vector<ByteString> lines;
    for (const Tqo_Man* m : GmMapCharacters())
        lines.push_back("玩家ID:" + std::to_string(m->Id) + "  昵称:" + m->GetName());
    ShowGmAttributeList(lines);
}

// ---- the picker -------------------------------------------------------------------------

TUVO_SelForm::TUVO_SelForm() {
    SetBounds(330, 150, 196, 144);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add004");
    CloseButton = GrowthButton(this, IsSimplifiedChinese(false) ? "flw003s" : "flw003", 66, 100, 48, 20, [this] { Close(); });
}

void TUVO_SelForm::ShowModal() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TUVO_SelForm::Close() {
    // Acts only while the global slot still names this window, so a picker that has left the slot
    // is not let go again.
    if (GmPickerForm() == this) CloseAndFreeLater(GmPickerForm());
}

int32_t TUVO_SelForm::OptionAt(int32_t x, int32_t y) const {
    int32_t option = -1;
    for (int32_t i = 0; i < 2; ++i) {
        // Counts bytes, not characters: 16 bytes give 192, so option 0 answers from Left + 28 to
        // Left + 191 and from Top + 45 to Top + 60. Option 1 lies 23 lower; the 7 pixels between
        // them give -1.
        const auto width = static_cast<int32_t>(12 * ByteString(kPickerOptions[i]).size());
        // The rectangle's right edge is the text width itself, as the window lays it out.
        if (x >= Left + 28 && x < Left + width && y >= Top + 45 + 23 * i && y < Top + 61 + 23 * i) option = i;
    }
    return option;
}

void TUVO_SelForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TUVO_SelForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(0, Left + 38, Top + 20, 0, 31, 0, 192, 12, "请选择此特殊功能", true);
    // The same test as a click uses, so the option lit is the one MouseDown would run.
    const int32_t hot = OptionAt(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < 2; ++i) {
        const ByteString t = kPickerOptions[i];
        const auto width = static_cast<int32_t>(12 * t.size());
        DrawSizedText(0, Left + 28, Top + 45 + 23 * i, 0, hot == i ? 0xF800 : 31, 0, width, 16, t, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// A click that hits neither option still closes the picker, the attribute list and the command
// window. The target is read from the command window, so both actions must come before the closing
// calls.
void TUVO_SelForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t option = OptionAt(x, y);
    // Without a command window there is no target to act on: the picker only closes.
    if (TVy_GMForm* gm = GmForm()) {
        if (option == 0 && MsgSender() != nullptr) SendGmCommand(*MsgSender(), gm->PickerTarget, 3);
        if (option == 1) gm->WatchIdEntered(true, gm->PickerTarget);
    }
    Close();
    if (GmAttributeForm() != nullptr) CloseAndFreeLater(GmAttributeForm());
    if (GmForm() != nullptr) CloseAndFreeLater(GmForm());
}

}  // namespace qc
