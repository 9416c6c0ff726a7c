/*
 * Shows a list of names and starts a pick on the map. EnsurePermitWorkerForm makes or finds the
 * one window, Names is filled from outside, and Show brings it up as modal. Authorise hands the
 * pick to the cursor and closes the window, so the click is handled by a free function that needs
 * nothing from the form.
 */
#include "features/skills/zil_permitworkerform.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/skills/zil_highlevelskill.h"
#include "platform/surface.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/qo_closebutton.h"
#include "world/parties.h"
#include "world/role_actions.h"

namespace qc {

struct FeaturesSkillsPermitWorkerInstances {
    Tzil_PermitWorkerForm* Window = nullptr;
};

Tzil_PermitWorkerForm*& PermitWorkerForm() { return Instance<FeaturesSkillsPermitWorkerInstances>().Window; }

namespace {

void PermitText(int32_t x, int32_t y, uint16_t colour, int32_t width, const ByteString& text) {
    if (ChineseRenderer() && UiSurface()) ChineseRenderer()->DrawText(x, y, 0, colour, 0, width, 16, text, *UiSurface(), true);
}

// The character under the mouse when the pick's click comes (null on nothing).
void AuthorisePick() {
    // Runs after the window has closed, so it reads the mouse position at the click and goes
    // through the skill object, never through the form.
    if (MenuHandler() == nullptr) return;
    EnsureHighLevelSkill().AuthoriseWorkerAt(CharacterUnderPoint(MenuHandler()->MouseX, MenuHandler()->MouseY));
}

}  // namespace

Tzil_PermitWorkerForm::Tzil_PermitWorkerForm() {
    SetBounds(300, 200, 238, 200);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add003");
    AuthoriseButton = new Tqo_Button(this);
    AuthoriseButton->SetBounds(88, 158, 48, 20);
    AuthoriseButton->Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "home03s" : "home03");
    AuthoriseButton->Visible = true;
    AuthoriseButton->OnClick = [this] { Authorise(); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(205, 0, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { Close(); };
    Visible = true;
}

void Tzil_PermitWorkerForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzil_PermitWorkerForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    PermitText(Left + 63, Top + 22, 0x001F, 140, "资源区授权人员");
    // Rows are 33 apart and the text width is 9 per byte of the name: the third name, if 6 bytes
    // long, is drawn at Top + 116 with width 54.
    for (size_t i = 0; i < Names.size(); ++i)
        PermitText(Left + 30, Top + 50 + 33 * static_cast<int32_t>(i), 0x0841,
                   9 * static_cast<int32_t>(Names[i].size()), Names[i]);
    Tqo_Form::Draw(handler);
}

void Tzil_PermitWorkerForm::Show() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tzil_PermitWorkerForm::Authorise() {
    // Being in a group stops the pick before the cursor changes, so no pick is left pending.
    if (GroupManager() != nullptr && GroupManager()->OwnGroup != nullptr) {
        Context().MessageLog().AddNote("组队中 无法授权", 0);
    } else if (Tqo_Cursor* c = GameCursor()) {
        c->SetCursor(6);
        c->BeginPick(AuthorisePick);
    }
    Close();
}

void Tzil_PermitWorkerForm::Close() {
    Names.clear();
    // Modal is released while the window still exists. Freeing is deferred because Close runs
    // inside the click handler of one of the window's own buttons.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (PermitWorkerForm() == this) CloseAndFreeLater(PermitWorkerForm());
}

Tzil_PermitWorkerForm& EnsurePermitWorkerForm() {
    // An open window comes back as it is, with its old Names, so a caller that appends adds to
    // them.
    if (PermitWorkerForm() == nullptr) {
        auto* w = new Tzil_PermitWorkerForm();
        PermitWorkerForm() = w;
        w->BindGlobal(PermitWorkerForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    return *PermitWorkerForm();
}

}  // namespace qc
