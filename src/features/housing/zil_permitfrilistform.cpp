/*
 * Fills and draws one modal window listing names, kept in a single shared slot. Callers get the
 * window from EnsurePermitList, which makes it when the slot is empty, then add names one by one
 * with AppendPermitName and call ShowList. Draw paints the background and note first, then the
 * names from First downwards, then the child controls. ClosePermitList releases the modal state
 * and gives the window up.
 */
#include "features/housing/zil_permitfrilistform.h"

#include <algorithm>

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/housing/house_list_thumb.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "engine/texts/game_texts.h"

namespace qc {

struct FeaturesHousingPermitListInstances {
    Tzil_PermitFriListForm* PermitFriListForm = nullptr;
};

// The list's size at which its room for the most names is set aside.
constexpr size_t kPermitListReserveFrom = 1024;

Tzil_PermitFriListForm*& PermitFriListForm() { return Instance<FeaturesHousingPermitListInstances>().PermitFriListForm; }

Tzil_PermitFriListForm::Tzil_PermitFriListForm() {
    SetBounds(290, 85, 260, 350);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add010");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(223, 5, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [] { ClosePermitList(); };
    close->Visible = true;
    AddScrollControls();
    Visible = true;
}

void Tzil_PermitFriListForm::ShowList() {
    ShowNames();
}

void Tzil_PermitFriListForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t track = MenuPictureIndex("scr004");
    DrawMenuPictureRect(track, Left + 239, Top + 85, platform::Rect{0, 0, 10, 40}, true);
    DrawMenuPictureRect(track, Left + 239, Top + 125, platform::Rect{0, 100, 10, 296}, true);
    DrawSizedText(2, Left + 76, Top + 15, 0, 0x07FF, 0, 224, 24, "授权名单", true);
    // Only the value 1 in Authorised picks note 0; any other value picks note 1.
    DrawSizedText(0, Left + 40, Top + 50, 0, 0xFFE0, 0, 200, 16,
                  ByteString(HouseGrantStateNotes[Authorised == 1 ? 0 : 1]), true);
    DrawSizedText(0, Left + 18, Top + 72, 0, 0x07FF, 0, 168, 16, "授 权 人 姓 名", true);
}

void Tzil_PermitFriListForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (int32_t k = 0; k < DrawnRows; ++k) {
        const int32_t i = First + k;
        // Ends the loop at the last name: with 10 names and First at 7, rows 0 to 2 are drawn and
        // row 3, index 10, stops it.
        if (i < 0 || static_cast<size_t>(i) >= Names.size()) break;
        DrawSizedText(0, Left + 18, Top + 92 + 21 * k, 0, 0xFFFF, 0, 128, 16, Names[static_cast<size_t>(i)], true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// A window already in the slot is returned as it stands, so names appended next follow those it
// still lists.
Tzil_PermitFriListForm& EnsurePermitList() {
    Tzil_PermitFriListForm* form = PermitFriListForm();
    if (form == nullptr) {
        form = new Tzil_PermitFriListForm();
        PermitFriListForm() = form;
        form->BindGlobal(PermitFriListForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    return *form;
}

bool PermitListHasRoom(const Tzil_PermitFriListForm& form) { return form.Names.size() < kPermitListMostNames; }

void AppendPermitName(Tzil_PermitFriListForm& form, ByteString name) {
    if (!PermitListHasRoom(form)) return;
    // A long list sets its room aside once for the most it keeps: grown by doubling, each
    // step would move every name listed onto fresh memory within one record.
    if (form.Names.size() == kPermitListReserveFrom) form.Names.reserve(kPermitListMostNames);
    form.Names.push_back(std::move(name));
    // EntryCount has to follow Names on every append; the cap of 65,536 keeps the cast in range.
    form.EntryCount = static_cast<int32_t>(form.Names.size());
}

void ClosePermitList() {
    if (PermitFriListForm() == nullptr) return;
    // The modal state is released while the slot still points at the form.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, PermitFriListForm());
    CloseAndFreeLater(PermitFriListForm());
}

}  // namespace qc
