/*
 * Takes two new passwords, each typed twice, and hands them on once. The OK button and Enter in
 * the last field lead to Submit, which either raises a complaint picture through ShowError or sets
 * Sent, stores both passwords with the stage controller and sends them. Draw calls Paint first,
 * and Paint both expires the complaint and picks the picture, so Draw may test ErrorShown only
 * after that call.
 */
#include "app/qo_darkcodeform.h"

#include "app/qo_loginform.h"
#include "app/qo_stagectrl.h"
#include "base/single_state.h"
#include "net/account_messages.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppQoDarkcodeformInstances {
    Tqo_DarkCodeForm* DarkCodeForm = nullptr;
};

// Returns the stored pointer by reference, so assigning through it replaces the form of the
// context in use; it is null until that happens.
Tqo_DarkCodeForm*& DarkCodeForm() { return Instance<AppQoDarkcodeformInstances>().DarkCodeForm; }

Tqo_DarkCodeForm::Tqo_DarkCodeForm() {
    BorderWidth = 0;
    CaptionHeight = 0;
    SetBounds(100, 5, 591, 588);
    Picture = MenuPictureIndex(ChoosePicture("xchgpss", "xchgps"));
    // The tops come out as 95, 155, 215 and 275. The limit of 10 matches the upper length bound in
    // Submit, so the two have to change together.
    for (size_t i = 0; i < Fields.size(); ++i) {
        auto* f = new Tqo_PasswdEditor(this);
        f->SetBounds(260, 95 + 60 * static_cast<int32_t>(i), 146, 26);
        f->CaretPicture = MenuPictureIndex("crt007");
        f->SetFontSize(2);
        f->SetMaxLength(10);
        f->SetFontColor(0xFFE0);
        f->SetBackColor(0);
        Fields[i] = f;
    }
    // Focus runs 0, 1, 2, 3. Field 3 is wired apart because its Enter submits and its Tab wraps to
    // field 0. The index is captured by value since the handlers outlive the loop.
    for (size_t i = 0; i < 3; ++i) {
        auto next = [this, i](uint16_t&, uint32_t) {
            if (MenuHandler()) MenuHandler()->SetFocus(Fields[i + 1]);
        };
        Fields[i]->OnEnter = next;
        Fields[i]->OnTab = next;
    }
    Fields[3]->OnEnter = [this](uint16_t&, uint32_t) { Submit(); };
    Fields[3]->OnTab = [this](uint16_t&, uint32_t) {
        if (MenuHandler()) MenuHandler()->SetFocus(Fields[0]);
    };
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(482, 507, 48, 20);
    OkButton->Picture = MenuPictureIndex(ChoosePicture("log011s", "log011"));
    OkButton->OnClick = [this] { Submit(); };
    if (MenuHandler()) MenuHandler()->AddForm(this);
}

Tqo_DarkCodeForm::~Tqo_DarkCodeForm() {
    for (auto* f : Fields)
        if (f != nullptr) WipeText(f->Text);
}

void Tqo_DarkCodeForm::SetVisible(bool flag) {
    Tqo_Form::SetVisible(flag);
    if (flag) return;
    for (auto* f : Fields) {
        if (f == nullptr) continue;
        // WipeText overwrites the bytes with zeros before it empties the text, so this has to come
        // before Clear.
        WipeText(f->Text);
        f->Clear();
    }
}

void Tqo_DarkCodeForm::FocusFirstPassword() {
    FirstPasswordFocused = true;
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetFocus(Fields[0]);
    } else {
        SetVisible(true);
    }
}

bool Tqo_DarkCodeForm::IsValidPassword(std::string_view text) {
    if (text.empty()) return false;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b >= 0x80) {
            i += 2;  // a two-byte character; its second byte is not looked at
        } else if (b > 32) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

void Tqo_DarkCodeForm::ShowError(const char* simplified, const char* other) {
    ErrorPicture = MenuPictureIndex(ChoosePicture(simplified, other));
    ErrorShown = true;
    ErrorTime = UiTick();
}

void Tqo_DarkCodeForm::Submit() {
    if (Sent) return;
    std::array<ByteString, 4> p;
    for (size_t i = 0; i < p.size(); ++i) p[i] = UpperAscii(Fields[i]->Text);
    auto wipeAll = [&p] {
        for (auto& t : p) WipeText(t);
    };
    // Length is counted in bytes: three two-byte characters (6 bytes) pass, five letters do not.
    auto inScope = [](const ByteString& t) { return t.size() >= 6 && t.size() <= 10 && IsValidPassword(t); };
    // Mismatches are tested before length, so four empty fields agree pairwise and end at the
    // "psscope" complaint.
    if (p[0] != p[1]) {
        ShowError("pserrs", "pserr");
    } else if (p[2] != p[3]) {
        ShowError("dpserrs", "dpserr");
    } else if (!inScope(p[0])) {
        ShowError("psscopes", "psscope");
    } else if (!inScope(p[2])) {
        ShowError("dpsscops", "dpsscope");
    } else {
        Sent = true;
        if (StageCtrl()) {
            StageCtrl()->SetNewAccountPassword(p[0]);
            StageCtrl()->SetNewSecondPassword(p[2]);
        }
        if (MsgSender()) SendSecondPassword(*MsgSender(), p[0], p[2]);
    }
    // Runs after a refusal too, and wipes only the upper-cased copies; the fields keep what was
    // typed, so the player can correct it.
    wipeAll();
}

void Tqo_DarkCodeForm::Paint() {
    if (ErrorShown && TickPassed(UiTick(), ErrorTime, kErrorShowMs)) ErrorShown = false;
    // With the 591 by 588 window the offsets are 191 / 2 = 95 and 478 / 2 = 239.
    if (ErrorShown) {
        // Division toward zero, as the layout asks.
        DrawMenuPicture(ErrorPicture, Left + (Width - 400) / 2, Top + (Height - 110) / 2, true);
    } else {
        DrawMenuPicture(Picture, Left, Top, false);
    }
}

void Tqo_DarkCodeForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX - Left;
    const int32_t my = handler.MouseY - Top;
    if (ErrorShown) {
        // The picture replaces the window: the fields and the button are neither drawn nor hit.
        if (MenuPictureOpaqueAt(ErrorPicture, mx, my)) handler.SetHovered(this);
        return;
    }
    if (MenuPictureOpaqueAt(Picture, mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
