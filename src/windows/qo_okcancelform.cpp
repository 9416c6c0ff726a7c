#include "windows/qo_okcancelform.h"

#include <climits>
#include <utility>

#include "base/errors.h"
#include "base/single_state.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/qo_messageform.h"
#include "windows/qo_noteform.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoOkcancelformInstances {
    Tqo_OKCancelForm* OKCancelForm = nullptr;
    TMav_OKCancelForm* Mav_OKCancelForm = nullptr;
    Tqo_OKCancelForm_Big* OKCancelForm_Big = nullptr;
};

Tqo_OKCancelForm*& OKCancelForm() { return Instance<WindowsQoOkcancelformInstances>().OKCancelForm; }
TMav_OKCancelForm*& Mav_OKCancelForm() { return Instance<WindowsQoOkcancelformInstances>().Mav_OKCancelForm; }
Tqo_OKCancelForm_Big*& OKCancelForm_Big() { return Instance<WindowsQoOkcancelformInstances>().OKCancelForm_Big; }

bool OkAllowedOutsideMiniGame() {
    if (SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 3) {
        if (NoteForm() != nullptr) NoteForm()->AddNote("请先离开小游戏", 0);
        return false;
    }
    return true;
}

void BuildOkCancelFrame(Tqo_Form& form, Tqo_ModalButton*& ok, Tqo_ModalButton*& cancel,
                        std::function<void()> onOk, std::function<void()> onCancel) {
    form.SetBounds(300, 200, 194, 133);
    form.SetBorderWidth(8);
    form.LoadFrameSetC();
    form.Picture = MenuPictureIndex("add009");
    ok = new Tqo_ModalButton(&form);
    ok->SetBounds(30, 89, 48, 20);
    ok->Picture = MenuPictureIndex("yes001");
    ok->OnClick = std::move(onOk);
    cancel = new Tqo_ModalButton(&form);
    cancel->SetBounds(112, 89, 48, 20);
    cancel->Picture = MenuPictureIndex("yes002");
    cancel->OnClick = std::move(onCancel);
}

Tqo_OKCancelForm::Tqo_OKCancelForm() {
    BuildOkCancelFrame(*this, OkButton, CancelButton, [this] { Ok(); }, [this] { Cancel(); });
}

void Tqo_OKCancelForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    shownText_.Draw(CheckedAdd(Left, TextLeft), CheckedAdd(Top, TextTop), QuestionText, Height - TextTop);
}

void Tqo_OKCancelForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_OKCancelForm::Ask(const ByteString& text) {
    // Focusing the OK button shows the window with its children and raises it; without a
    // menu handler the window is shown directly.
    if (MenuHandler() != nullptr) {
        MenuHandler()->CancelHide(this);  // a hide pending from the previous answer is dropped
        MenuHandler()->SetFocus(OkButton);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
    QuestionText = text;
    TextLeft = DialogTextLeft(text, 18, CharsPerLine);
    TextTop = 24;
}

// Asked again while its question is still pending: the pending question is answered as
// cancelled, with its own tag, before the new one is set up. (Left to the menu handler's
// replacement rule, the cancel would carry the new tag and the hide it queues would take
// the new question off the screen.)
template <typename Dialog>
static void CancelOwnPendingQuestion(Dialog& dialog) {
    if (MenuHandler() != nullptr && MenuHandler()->ModalFlag && MenuHandler()->ModalWindow == &dialog) dialog.Cancel();
}

void Tqo_OKCancelForm::AskOkCancel(int32_t tag, const ByteString& text, IntAnswer onAnswer) {
    CancelOwnPendingQuestion(*this);
    OkButton->State = 0;
    CancelButton->State = 0;
    TagMode = 1;
    IntTag = tag;
    onIntAnswer_ = std::move(onAnswer);
    Ask(text);
}

void Tqo_OKCancelForm::AskOkCancelText(const ByteString& tag, const ByteString& text, TextAnswer onAnswer) {
    CancelOwnPendingQuestion(*this);
    OkButton->State = 0;
    CancelButton->State = 0;
    TagMode = 0;
    TagText = tag;
    onTextAnswer_ = std::move(onAnswer);
    Ask(text);
}

void Tqo_OKCancelForm::Release() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
}

// The procedure is taken out before it runs: it may ask the next question, which stores
// a new one, and a question is answered once. The window stays up for its pressed look
// after the press, and a second press in that time must not answer again.
void Tqo_OKCancelForm::Ok() {
    Release();
    const bool ok = OkAllowedOutsideMiniGame();
    if (TagMode == 1) {
        IntAnswer cb = std::exchange(onIntAnswer_, nullptr);
        if (cb) cb(ok, IntTag);
    } else {
        TextAnswer cb = std::exchange(onTextAnswer_, nullptr);
        if (cb) cb(ok, TagText);
    }
}

void Tqo_OKCancelForm::Cancel() {
    Release();
    if (TagMode == 1) {
        IntAnswer cb = std::exchange(onIntAnswer_, nullptr);
        if (cb) cb(false, IntTag);
    } else {
        TextAnswer cb = std::exchange(onTextAnswer_, nullptr);
        if (cb) cb(false, ByteString());
    }
}

// ---- Tqo_OKCancelForm_Big ----------------------------------------------------------------------

Tqo_OKCancelForm_Big::Tqo_OKCancelForm_Big() {
    // Narrower than its picture and buttons: the width serves only the window's hover test.
    SetBounds(242, 188, 150, 240);
    Picture = MenuPictureIndex("add002");
    OkButton->SetBounds(40, 175, 48, 20);
    CancelButton->SetBounds(150, 175, 48, 20);
}

void Tqo_OKCancelForm_Big::AskOkCancel(int32_t tag, const ByteString& text, IntAnswer onAnswer) {
    Tqo_OKCancelForm::AskOkCancel(tag, text, std::move(onAnswer));
    TextLeft = DialogTextLeft(text, 50, CharsPerLine);
    TextTop = 50;
}

// ---- TMav_OKCancelForm ------------------------------------------------------------------------

TMav_OKCancelForm::TMav_OKCancelForm() {
    // Keeps the default frame pictures of a window.
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add009");
    OkButton = new Tqo_ModalButton(this);
    OkButton->SetBounds(25, 85, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { Ok(); };
    CancelButton = new Tqo_ModalButton(this);
    CancelButton->SetBounds(107, 85, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { Cancel(); };
}

void TMav_OKCancelForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    shownText_.Draw(CheckedAdd(Left, TextLeft), CheckedAdd(Top, TextTop), QuestionText, Height - TextTop);
    if (ShowSeconds)
        DrawSizedText(0, CheckedAdd(Left, 166), CheckedAdd(Top, 10), 0, 0xF800, 0, 160, 18, IntToStr(RemainingSeconds),
                      true);
}

void TMav_OKCancelForm::RunCountdown() {
    const uint32_t elapsed = UiTick() - StartTick;
    if (int64_t{UpdateCount} * 1000 < int64_t{elapsed} && RemainingSeconds > 0) {
        const int64_t left = int64_t{InitialSeconds} - int64_t{elapsed / 1000};
        RemainingSeconds = left < 0 ? 0 : static_cast<int32_t>(left);
        if (UpdateCount < INT32_MAX) ++UpdateCount;
    }
    if (RemainingSeconds == 0) {
        ShowSeconds = false;
        CancelButton->MouseDown(0, 0, 0);
    }
}

void TMav_OKCancelForm::Draw(Tqo_MenuHandler& handler) {
    if (Visible && RemainingSeconds != 0) RunCountdown();
    DrawWindow(handler);
}

void TMav_OKCancelForm::AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, IntAnswer onAnswer) {
    CancelOwnPendingQuestion(*this);
    OkButton->State = 0;
    CancelButton->State = 0;
    IntTag = tag;
    if (MenuHandler() != nullptr) {
        MenuHandler()->CancelHide(this);  // a hide pending from the previous answer is dropped
        MenuHandler()->SetFocus(OkButton);
        MenuHandler()->SetModal(true, this);
    }
    // Focusing OK shows the window with all its children (also an OK button a caller hid);
    // when OK had the focus already, or there is no menu handler, it is shown here.
    if (!Visible || !OkButton->Visible) SetVisible(true);
    onIntAnswer_ = std::move(onAnswer);
    QuestionText = text;
    TextLeft = DialogTextLeft(text, 18, CharsPerLine);
    TextTop = 24;
    RemainingSeconds = seconds;
    InitialSeconds = seconds;
    StartTick = UiTick();
    UpdateCount = 0;
}

void TMav_OKCancelForm::Release() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
}

void TMav_OKCancelForm::Ok() {
    Release();
    const bool ok = OkAllowedOutsideMiniGame();
    IntAnswer cb = std::exchange(onIntAnswer_, nullptr);
    if (cb) cb(ok, IntTag);
}

void TMav_OKCancelForm::Cancel() {
    Release();
    IntAnswer cb = std::exchange(onIntAnswer_, nullptr);
    if (cb) cb(false, IntTag);
}

}  // namespace qc
