/*
 * Runs two small modal windows, each kept as a single instance that is created on first use and
 * reached through an accessor returning a reference to its pointer. For a gift card, the card data
 * is stored first, clicks then move the choice, and the paint routine marks it with the same
 * geometry as the hit test. Confirming stamps a pending mark and sends the recharge, cancelling
 * returns to the card entry, and both wipe the stored password. The sign-up window takes its texts
 * before it is shown and gives up modality and focus when closed.
 */
#include "windows/qo_giftforms.h"

#include <algorithm>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_monthcardform.h"

namespace qc {

struct WindowsQoGiftformsInstances {
    Tqo_JoinRaceForm* JoinRaceForm = nullptr;
    Tqo_ShoesOrDrug* ShoesOrDrug = nullptr;
};

Tqo_JoinRaceForm*& JoinRaceForm() { return Instance<WindowsQoGiftformsInstances>().JoinRaceForm; }
Tqo_ShoesOrDrug*& ShoesOrDrug() { return Instance<WindowsQoGiftformsInstances>().ShoesOrDrug; }

// ---- gift choice ----------------------------------------------------------------------

Tqo_ShoesOrDrug::Tqo_ShoesOrDrug() {
    BuildOkCancelFrame(*this, OkButton, CancelButton, [this] { Ok(); }, [this] { Cancel(); });
    BindGlobal(ShoesOrDrug());
}

// Kind 2 reads the second name set and other kinds the first. Gift 1 takes the first name and
// other numbers the second, so a number out of range still yields a name.
ByteString Tqo_ShoesOrDrug::GiftName(uint8_t kind, int32_t gift) {
    const auto& names = kind == 2 ? MazeToolNamesB : MazeToolNamesA;
    return ByteString(names[gift == 1 ? 0 : 1]);
}

int32_t Tqo_ShoesOrDrug::GiftHitWidth(const ByteString& name) { return 8 * static_cast<int32_t>(name.size()) + 2; }

// Gift 1 covers y 40 to 56 and gift 2 covers 60 to 76, both ends included, so a point at y 58 hits
// neither. These rows must stay in step with the text offsets in Paint.
int32_t Tqo_ShoesOrDrug::GiftAt(int32_t x, int32_t y) const {
    for (int32_t gift = 1; gift <= 2; ++gift) {
        const int32_t w = GiftHitWidth(GiftName(CardKind, gift));
        if (x >= 40 && x <= 40 + w && y >= 20 + 20 * gift && y <= 36 + 20 * gift) return gift;
    }
    return 0;
}

void Tqo_ShoesOrDrug::ShowChoice(const ByteString& cardNumber, const ByteString& cardPassword, uint8_t kind) {
    CardNumber = cardNumber;
    CardPassword = cardPassword;
    CardKind = kind;
    // Reset for each card, so a choice made for an earlier card does not carry over.
    Choice = 1;
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    MenuHandler()->CancelHide(this);
    MenuHandler()->SetFocus(OkButton);
    MenuHandler()->SetModal(true, this);
}

void Tqo_ShoesOrDrug::MouseDown(uint32_t, int32_t, int32_t) {
    if (MenuHandler() == nullptr) return;
    // The event's own coordinates are unused; the handler's pointer position is made relative to
    // the window, as GiftAt expects.
    const int32_t gift = GiftAt(MenuHandler()->MouseX - Left, MenuHandler()->MouseY - Top);
    if (gift != 0) Choice = gift;
}

void Tqo_ShoesOrDrug::Ok() {
    CardTopUpPending() = CardTopUpMark{true, UiTick()};
    SendPrepaidCardRecharge(Required(MsgSender()), CardNumber, CardPassword, Choice);
    // The card is out: its password is not kept.
    std::fill(CardPassword.begin(), CardPassword.end(), '\0');
    // The overwrite runs over the current length, so it has to come before the clear sets that
    // length to zero.
    CardPassword.clear();
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
}

void Tqo_ShoesOrDrug::Cancel() {
    std::fill(CardPassword.begin(), CardPassword.end(), '\0');
    CardPassword.clear();
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    OpenCardEntryWindow();
}

void Tqo_ShoesOrDrug::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 40, Top + 20, 0, 0x0841, 0, 192, 18, "请点选赠送道具", true);
    // Without a handler -1 serves as the pointer position; it lies left of x 40, so GiftAt reports
    // no gift.
    const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX - Left : -1;
    const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY - Top : -1;
    const int32_t under = GiftAt(mx, my);
    for (int32_t gift = 1; gift <= 2; ++gift) {
        const ByteString name = GiftName(CardKind, gift);
        const int32_t w = GiftHitWidth(name);
        // The chosen gift stays red even under the pointer; the hover colours apply to the
        // unchosen one.
        if (gift == Choice) DrawSizedText(0, Left + 40, Top + 20 + 20 * gift, 0, 0xF800, 0, w, 18, name, true);
        else if (gift == under) DrawSizedText(0, Left + 40, Top + 20 + 20 * gift, 0, 0x001F, 0x07E0, w, 18, name, false);
        else DrawSizedText(0, Left + 40, Top + 20 + 20 * gift, 0, 0x0841, 0, w, 18, name, true);
    }
}

void OpenGiftChoice(const ByteString& cardNumber, const ByteString& cardPassword, uint8_t kind) {
    if (ShoesOrDrug() == nullptr) {
        ShoesOrDrug() = new Tqo_ShoesOrDrug();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ShoesOrDrug());
    }
    ShoesOrDrug()->ShowChoice(cardNumber, cardPassword, kind);
}

// ---- race sign-up -----------------------------------------------------------------------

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
    // Looping over the addresses of the two fields lets one body create and store both labels; the
    // address also picks the row, 54 or 76.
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
    // Hiding comes first, so the window also closes when there is no menu handler to release the
    // modal state.
    SetVisible(false);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->SetFocus(nullptr);
}

void Tqo_JoinRaceForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The width follows LineChars: 20 characters give 8 * 20 - 18 = 142 pixels.
    DrawSizedText(0, Left + TextOffsetX - 20, Top + TextOffsetY, 0, 0x0841, 0, 8 * LineChars - 18, 18,
                  "报名成功！请记好帐号密码", true);
    DrawSizedText(0, Left + 20, Top + TextOffsetY + 44, 0, 0x0841, 0, 160, 18, "比赛帐号 ", true);
    DrawSizedText(0, Left + 20, Top + TextOffsetY + 66, 0, 0x0841, 0, 160, 18, "比赛密码 ", true);
}

}  // namespace qc
