#include "windows/qo_textinputform.h"

#include <array>
#include <utility>

#include "base/errors.h"
#include "base/single_state.h"
#include "ui/menu_handler.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoTextinputformInstances {
    Tqo_TextInputForm* TextInputForm = nullptr;
    std::array<Tqo_TextInputForm*, 3> GmPrompts{};
};

Tqo_TextInputForm*& TextInputForm() { return Instance<WindowsQoTextinputformInstances>().TextInputForm; }

std::array<Tqo_TextInputForm*, 3>& GmPrompts() { return Instance<WindowsQoTextinputformInstances>().GmPrompts; }

Tqo_TextInputForm* GmPrompt(int index) {
    if (index < 0 || index > 2) return nullptr;
    std::array<Tqo_TextInputForm*, 3>& p = GmPrompts();
    if (p[0] == nullptr) {
        // Made as the core makes them: the first registered, then the second and third
        // made and registered in turn.
        p[0] = new Tqo_TextInputForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(p[0]);
        p[1] = new Tqo_TextInputForm();
        p[2] = new Tqo_TextInputForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(p[1]);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(p[2]);
    }
    return p[static_cast<size_t>(index)];
}

void FreeGmPrompts() {
    // Freed in reverse order; each window leaves the menu handler as it goes.
    std::array<Tqo_TextInputForm*, 3>& p = GmPrompts();
    for (auto it = p.rbegin(); it != p.rend(); ++it) {
        Tqo_TextInputForm* form = *it;
        *it = nullptr;
        delete form;
    }
}

ModalReplace Tqo_TextInputForm::OnModalReplaced() const {
    return TextInputForm() == this ? ModalReplace::HideAndCancel : ModalReplace::Nothing;
}

Tqo_TextInputForm::Tqo_TextInputForm() {
    SetBounds(300, 200, 194, 195);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("add001");
    OkButton = new Tqo_ModalButton(this);
    OkButton->SetBounds(30, 149, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->SetFontColor(0xFFE0);
    OkButton->OnClick = [this] { Ok(); };

    const auto enter = [this](uint16_t&, uint32_t) { PressOk(); };
    TextEditor = new Tqo_Editor(this);
    TextEditor->SetBounds(20, 107, 140, 32);
    TextEditor->SetMaxLength(16);
    TextEditor->SetFontColor(0xFFE0);
    TextEditor->CaretPicture = MenuPictureIndex("crt007");
    TextEditor->Picture = MenuPictureIndex("yes003");
    TextEditor->OnEnter = enter;

    PasswordEditor = new Tqo_PasswdEditor(this);
    PasswordEditor->SetFontSize(2);
    PasswordEditor->SetBounds(20, 107, 140, 26);
    PasswordEditor->SetMaxLength(10);
    PasswordEditor->SetFontColor(0xFFE0);
    PasswordEditor->SetBackColor(0);
    PasswordEditor->CaretPicture = MenuPictureIndex("crt007");
    PasswordEditor->Picture = MenuPictureIndex("yes003");
    PasswordEditor->OnEnter = enter;

    CancelButton = new Tqo_ModalButton(this);
    CancelButton->SetBounds(112, 149, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->SetFontColor(0xFFE0);
    CancelButton->OnClick = [this] { Cancel(); };
}

void Tqo_TextInputForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    shownText_.Draw(CheckedAdd(Left, TextLeft), CheckedAdd(Top, TextTop), Caption, Height - TextTop);
}

void Tqo_TextInputForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_TextInputForm::Prompt(const ByteString& caption) {
    TextEditor->Clear();
    PasswordEditor->Clear();
    if (MenuHandler() != nullptr) {
        MenuHandler()->CancelHide(this);  // a hide pending from the previous answer is dropped
        MenuHandler()->SetFocus(TextEditor);
        MenuHandler()->SetModal(true, this);
    }
    // Focusing shows the window with all children; when the editor was focused already,
    // or there is no menu handler, it is shown here.
    if (!Visible) SetVisible(true);
    PasswordEditor->SetVisible(false);
    SetCaption(caption);
    TextLeft = DialogTextLeft(caption, 18, CharsPerLine);
    TextTop = 24;
    OkButton->State = 0;
}

// Prompted again while its prompt is still pending: the pending prompt is answered as
// cancelled (with its own mode and procedure) before the new one is set up, and the
// window stays up. Left to the menu handler's replacement rule, the hide it queues would
// take the new prompt off the screen.
static void CancelOwnPendingPrompt(Tqo_TextInputForm& prompt) {
    if (MenuHandler() != nullptr && MenuHandler()->ModalFlag && MenuHandler()->ModalWindow == &prompt) prompt.Cancel();
}

void Tqo_TextInputForm::PromptNumber(const ByteString& caption, int32_t maximum, NumberCallback onAnswer) {
    CancelOwnPendingPrompt(*this);
    TextEditor->SetAlignment(2);
    TextEditor->SetNumeric(1);
    TextEditor->MaxValue = maximum;
    onNumberAnswer_ = std::move(onAnswer);
    Prompt(caption);
}

void Tqo_TextInputForm::PromptText(const ByteString& caption, AnswerCallback onAnswer) {
    CancelOwnPendingPrompt(*this);
    TextEditor->SetAlignment(0);
    TextEditor->SetNumeric(0);
    onTextAnswer_ = std::move(onAnswer);
    Prompt(caption);
}

void Tqo_TextInputForm::Release() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
}

void Tqo_TextInputForm::Ok() {
    Release();
    Tqo_Editor* editor = nullptr;
    if (TextEditor->Visible) editor = TextEditor;
    else if (PasswordEditor->Visible) editor = PasswordEditor;
    if (editor == nullptr) return;
    // Copies: the procedure may prompt again, which replaces the stored one.
    if (editor->Numeric == 1) {
        int32_t number = -1;
        if (!TryStrToInt(editor->Text, number)) number = -1;
        NumberCallback cb = onNumberAnswer_;
        if (cb) cb(true, number);
    } else {
        const ByteString text = editor->Text;
        AnswerCallback cb = onTextAnswer_;
        if (cb) cb(true, text);
    }
}

void Tqo_TextInputForm::Cancel() {
    Release();
    if (TextEditor->Numeric == 1) {
        NumberCallback cb = onNumberAnswer_;
        if (cb) cb(false, -1);
    } else {
        AnswerCallback cb = onTextAnswer_;
        if (cb) cb(false, ByteString());
    }
}

void Tqo_TextInputForm::PressOk() { OkButton->MouseDown(0, 0, 0); }

}  // namespace qc
