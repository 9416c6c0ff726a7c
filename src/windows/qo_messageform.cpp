#include "windows/qo_messageform.h"

#include <utility>

#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "ui/menu_handler.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoMessageformInstances {
    Tqo_MessageForm* MessageForm = nullptr;
};

Tqo_MessageForm*& MessageForm() { return Instance<WindowsQoMessageformInstances>().MessageForm; }

int32_t DialogTextLeft(const ByteString& text, int32_t base, int32_t charsPerLine) {
    const auto n = static_cast<int64_t>(text.size());
    if (n >= charsPerLine) return base;
    return Narrow<int32_t>(int64_t{base} + 4 * (int64_t{charsPerLine} - n));
}

void TDialogText::Draw(int32_t x, int32_t y, const ByteString& text, int32_t room) {
    constexpr int32_t kWidth = 160, kLineHeight = 18;
    DrawSizedText(0, x, y, 0, 0x0841, 0, kWidth, kLineHeight, shown_.Shown(0, text, 0, kWidth, kLineHeight, room),
                  true);
}

Tqo_MessageForm::Tqo_MessageForm() {
    SetBounds(300, 200, 196, 144);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("add004");
    CloseButton = new Tqo_DoCloseButton(this);
    CloseButton->SetBounds(64, 98, 48, 20);
    CloseButton->Picture = MenuPictureIndex("yes001");
    CloseButton->OnClick = [this] { Close(); };
}

void Tqo_MessageForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    shownText_.Draw(CheckedAdd(Left, TextLeft), CheckedAdd(Top, TextTop), Caption, Height - TextTop);
}

void Tqo_MessageForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_MessageForm::ShowMessageBox(const ByteString& text) { ShowMessageBoxThen(text, nullptr); }

void Tqo_MessageForm::ShowMessageBoxThen(const ByteString& text, CloseCallback onClose) {
    if (EndsGame_) {
        LogWarning("message over the box that ends the game: " + text);
        return;
    }
    EndsGame_ = false;
    Show(text, std::move(onClose));
}

void Tqo_MessageForm::ShowGameEndingBox(const ByteString& text, CloseCallback onClose) {
    EndsGame_ = true;
    Show(text, std::move(onClose));
}

void Tqo_MessageForm::SetVisible(bool flag) {
    // Hidden by any means, it no longer stands for the end of the game.
    if (!flag) EndsGame_ = false;
    Tqo_Form::SetVisible(flag);
}

void Tqo_MessageForm::Show(const ByteString& text, CloseCallback onClose) {
    SetCaption(text);
    Text = text;
    TextLeft = DialogTextLeft(text, 18, CharsPerLine);
    TextTop = 24;
    ++ShownCount;
    if (MenuHandler() != nullptr) {
        // A hide still queued (the button's, when the box is shown again from its own
        // close procedure) would take the new showing's modality away: dropped.
        MenuHandler()->CancelHide(this);
        // Shown again while still up: the new message replaces the old one (whose close
        // procedure is dropped) and the box stays up and modal; the menu handler's
        // replacement rule would queue it for hiding and lose its modality.
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
        MenuHandler()->SetModal(true, this);
        MenuHandler()->ShowLater(this);
    } else {
        // Without a menu handler nothing works off the show queue: shown at once.
        SetVisible(true);
    }
    onClose_ = std::move(onClose);
}

void Tqo_MessageForm::Close() {
    SetVisible(false);
    if (MenuHandler() != nullptr) {
        // Only its own modality: a box that another window replaced must not release that
        // window's modal state.
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
        MenuHandler()->SetFocus(nullptr);
    }
    // Taken out first, so it runs once per showing; the callback may show the box again
    // with a new callback.
    CloseCallback cb = std::move(onClose_);
    onClose_ = nullptr;
    EndsGame_ = false;
    if (cb) cb();
}

}  // namespace qc
