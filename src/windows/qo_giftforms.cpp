#include "windows/qo_giftforms.h"

#include "base/single_state.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"

namespace qc {

struct WindowsQoGiftformsInstances {
    Tqo_JoinRaceForm* JoinRaceForm = nullptr;
};

Tqo_JoinRaceForm*& JoinRaceForm() { return Instance<WindowsQoGiftformsInstances>().JoinRaceForm; }

void ShowRaceSignUp(const ByteString& account, const ByteString& password) {
    if (JoinRaceForm() == nullptr) {
        JoinRaceForm() = new Tqo_JoinRaceForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(JoinRaceForm());
    }
    JoinRaceForm()->ShowAccount(account, password);
}

Tqo_JoinRaceForm::Tqo_JoinRaceForm() {
    SetBounds(300, 200, 196, 144);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("add004");
    TextOffsetX = 50;
    TextOffsetY = 18;
    for (Tqo_FixedLabel** label : {&AccountLabel, &PasswordLabel}) {
        *label = new Tqo_FixedLabel(this);
        (*label)->SetBounds(84, label == &AccountLabel ? 54 : 76, 128, 15);
        (*label)->SetFontColor(0x0841);
        (*label)->SetBackColor(0);
        (*label)->SetVisible(true);
    }
    CloseButton = new Tqo_DoCloseButton(this);
    CloseButton->SetBounds(64, 100, 48, 20);
    CloseButton->Picture = MenuPictureIndex("yes001");
    CloseButton->OnClick = [this] { Close(); };
    CloseButton->SetVisible(true);
    BindGlobal(JoinRaceForm());
}

void Tqo_JoinRaceForm::ShowAccount(const ByteString& account, const ByteString& password) {
    AccountLabel->SetCaption(account);
    PasswordLabel->SetCaption(password);
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    MenuHandler()->SetModal(true, this);
    MenuHandler()->ShowLater(this);
}

void Tqo_JoinRaceForm::Close() {
    SetVisible(false);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->SetFocus(nullptr);
}

void Tqo_JoinRaceForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + TextOffsetX - 20, Top + TextOffsetY, 0, 0x0841, 0, 8 * LineChars - 18, 18,
                  "报名成功！请记好帐号密码", true);
    DrawSizedText(0, Left + 20, Top + TextOffsetY + 44, 0, 0x0841, 0, 160, 18, "比赛帐号 ", true);
    DrawSizedText(0, Left + 20, Top + TextOffsetY + 66, 0, 0x0841, 0, 160, 18, "比赛密码 ", true);
}

}  // namespace qc
