#include "windows/helper_form.h"

#include "core/card_topup.h"
#include "core/client_context.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kHelperCaptionColour = 0xFFFF;
constexpr uint16_t kHelperTextColour = 0xFFE0;
constexpr uint16_t kHelperBack = 0x2104;

struct WindowsHelperFormInstances {
    TForm3* Form3 = nullptr;
    Tqo_BatchTopUpForm* BatchTopUpForm = nullptr;
};

int32_t HelperEnableValue() { return OwnRole() != nullptr ? OwnRole()->GameValue890 : 0; }

void RegisterHelperWindow(Tqo_Form* form) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
}

// A button of the helper's windows: a framed caption, hit anywhere in its rectangle (the
// platform's buttons have no picture), darker while pressed.
class THelperTextButton final : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void Paint() override {
        EndPressedLook();
        const TPoint p = ScreenPos();
        const uint16_t face = !Enabled ? 0x4208 : State == 1 ? 0x3186 : 0x632C;
        FillUiRect(platform::Rect{p.X, p.Y, p.X + Width, p.Y + Height}, face);
        DrawSizedText(0, p.X + 6, p.Y + (Height - 15) / 2, 0, FontColor, 0, Width, 15, Caption, true);
    }
    void Draw(Tqo_MenuHandler& handler) override {
        if (!Visible) return;
        Paint();
        const TPoint p = ScreenPos();
        if (handler.MouseX >= p.X && handler.MouseX < p.X + Width && handler.MouseY >= p.Y &&
            handler.MouseY < p.Y + Height)
            handler.SetHovered(this);
    }
};

Tqo_Button* HelperTextButton(Tqo_Form* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* caption) {
    auto* b = new THelperTextButton(parent);
    b->SetBounds(x, y, w, h);
    b->SetCaption(caption);
    b->SetFontColor(kHelperTextColour);
    return b;
}

Tqo_Button* HelperCloseBox(Tqo_Form* parent, int32_t x) {
    auto* b = new Tqo_CloseButton(parent);
    b->SetBounds(x, 4, 16, 16);
    b->Picture = MenuPictureIndex("cls002");
    return b;
}

void FillHelperWindow(const Tqo_Form& form, const ByteString& caption) {
    FillUiRect(platform::Rect{form.Left, form.Top, form.Left + form.Width, form.Top + form.Height}, kHelperBack);
    DrawSizedText(0, form.Left + 8, form.Top + 4, 0, kHelperCaptionColour, 0, form.Width, 18, caption, true);
}

void ShowHelperWindow(Tqo_Form* form) {
    if (MenuHandler() == nullptr) {
        form->SetVisible(true);
        return;
    }
    MenuHandler()->CancelHide(form);
    MenuHandler()->SetFocus(form);
}

void HideHelperWindow(Tqo_Form* form) {
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(form);
    else form->SetVisible(false);
}

}  // namespace

TForm3*& Form3() { return Instance<WindowsHelperFormInstances>().Form3; }
Tqo_BatchTopUpForm*& BatchTopUpForm() { return Instance<WindowsHelperFormInstances>().BatchTopUpForm; }

// ---- batch top-up --------------------------------------------------------------------

Tqo_BatchTopUpForm::Tqo_BatchTopUpForm() {
    SetBounds(166, 124, 467, 352);
    CaptionHeight = 20;
    Memo1 = new TMav_Memo(this);
    Memo1->SetBounds(7, 23, 249, 281);
    Memo1->MaxLineBytes = 43;  // a 20-byte number, a blank and a 20-byte password
    Memo1->CaretPicture = MenuPictureIndex("crt007");
    Memo1->SetFontColor(kHelperTextColour);
    Button1 = HelperTextButton(this, 301, 24, 100, 25, "冲卡");
    Button1->OnClick = [this] { Start(); };
    Button2 = HelperTextButton(this, 301, 64, 100, 25, "中断");
    Button2->OnClick = [] { BatchTopUp().Button2Click(); };
    CloseButton = HelperCloseBox(this, 445);
    CloseButton->OnClick = [this] {
        if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
        HideHelperWindow(this);
    };
    BindGlobal(BatchTopUpForm());
}

Tqo_BatchTopUpForm::~Tqo_BatchTopUpForm() { BatchTopUp().Visible = false; }

void Tqo_BatchTopUpForm::SetVisible(bool flag) {
    Tqo_Form::SetVisible(flag);
    BatchTopUp().Visible = flag;
}

void Tqo_BatchTopUpForm::Start() {
    TForm4& batch = BatchTopUp();
    if (!batch.Button1Enabled) return;
    batch.Memo1.clear();
    for (const ByteString& line : Memo1->Lines) {
        if (!line.empty()) batch.Memo1.push_back(line);
    }
    if (!Memo1->CurrentLine.empty() && static_cast<size_t>(Memo1->LineIndex) >= Memo1->Lines.size())
        batch.Memo1.push_back(Memo1->CurrentLine);
    batch.Button1Click();
}

void Tqo_BatchTopUpForm::Paint() {
    const TForm4& batch = BatchTopUp();
    FillHelperWindow(*this, batch.Caption);
    const int32_t x = Left + BorderWidth, y = Top + BorderWidth + CaptionHeight;
    DrawSizedText(0, x + 8, y + 2, 0, kHelperTextColour, 0, 300, 18, batch.Label2, true);
    DrawSizedText(0, x + 264, y + 96, 0, kHelperTextColour, 0, 60, 18, batch.Label1, true);
    Button1->SetCaption(batch.Button1Text);
    Button1->Enabled = batch.Button1Enabled;
    // The log shows its last lines that fit.
    constexpr int32_t kLineHeight = 18;
    const int32_t rows = 186 / kLineHeight;
    const size_t first = batch.Memo2.size() > static_cast<size_t>(rows) ? batch.Memo2.size() - static_cast<size_t>(rows) : 0;
    int32_t line = 0;
    for (size_t i = first; i < batch.Memo2.size(); ++i, ++line)
        DrawSizedText(0, x + 262, y + 118 + line * kLineHeight, 0, kHelperTextColour, 0, 179, kLineHeight, batch.Memo2[i], true);
}

void Tqo_BatchTopUpForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// ---- the helper's window -------------------------------------------------------------

TForm3::TForm3() {
    SetBounds(114, 59, 572, 482);
    CaptionHeight = 20;
    BatchButton = HelperTextButton(this, 8, 4, 72, 20, "批量冲卡");
    BatchButton->OnClick = [this] { N3Click(); };
    CloseButton = HelperCloseBox(this, 550);
    CloseButton->OnClick = [this] { HideHelperWindow(this); };
    BindGlobal(Form3());
}

void TForm3::N3Click() {
    if (BatchTopUpForm() == nullptr) {
        BatchTopUpForm() = new Tqo_BatchTopUpForm();
        RegisterHelperWindow(BatchTopUpForm());
    }
    ShowHelperWindow(BatchTopUpForm());
    // Modal while open, so that the list's keys (Enter starts the next card) reach it.
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(BatchTopUpForm()->Memo1);
        MenuHandler()->SetModal(true, BatchTopUpForm());
    }
}

void TForm3::Paint() {
    FillHelperWindow(*this, "内挂");
    const int32_t x = Left + BorderWidth, y = Top + BorderWidth + CaptionHeight;
    DrawSizedText(0, x + 8, y + 32, 0, kHelperTextColour, 0, 400, 18, "自动加药  移动地图  自动合成", true);
}

// ---- service -------------------------------------------------------------------------

void AssistantTick() {
    if (HelperEnableValue() == 0) return;
    BatchTopUp().Tick();
}

void ToggleAssistant(bool show) {
    if (HelperEnableValue() == 0) {
        if (show) Context().MessageLog().AddNote("内挂功能暂时未开放", 0);
        return;
    }
    if (!show) return;
    if (Form3() == nullptr) {
        Form3() = new TForm3();
        RegisterHelperWindow(Form3());
    }
    if (Form3()->Visible) {
        HideHelperWindow(Form3());
        return;
    }
    ShowHelperWindow(Form3());
    // The pages' automatic potions, rest, timed items, map moves and composing wait for
    // the own character's item use and the battle's commands.
    LogNotBuilt("helper", "the pages of automatic potions, map moves and composing");
}

void FreeHelperWindows() {
    for (Tqo_Form* w : {static_cast<Tqo_Form*>(Form3()), static_cast<Tqo_Form*>(BatchTopUpForm())}) {
        if (w != nullptr && MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
    }
    delete Form3();
    Form3() = nullptr;
    delete BatchTopUpForm();
    BatchTopUpForm() = nullptr;
}

}  // namespace qc
