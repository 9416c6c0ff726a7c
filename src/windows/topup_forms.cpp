/*
 * Builds and runs three top-up windows that are created on first use and reached through pointers
 * in one shared state object. The choice window leads either to the card window, which checks the
 * typed texts and sends them to the server, or to the phone window, which shows the payment
 * picture for its Mode. Refresh requests and picture retries are spaced by stamps in the same
 * shared state, so they outlive a single window. Without a menu handler the windows can still be
 * made and shown, but get neither focus nor modality.
 */
#include "windows/topup_forms.h"

#include <string>

#include "core/card_topup.h"
#include "core/client_context.h"
#include "core/qrcode_manager.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "net/out_codes_090_150.h"
#include "net/out_topup.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_messageform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kTopUpTextColour = 0x0841;
constexpr uint16_t kTopUpNoPointsColour = 0xF800;

struct WindowsTopupFormsInstances {
    Tqo_SelectRechargeForm* SelectRechargeForm = nullptr;
    Tqo_UsePointCardForm* UsePointCardForm = nullptr;
    Tqo_PhoneRechargeForm* PhoneRechargeForm = nullptr;
    // Shared by every phone window: the last refresh request and the last QR retry.
    uint32_t RefreshStamp = 0;
    // The flag tells "no request yet" from a stamp whose tick happens to be 0.
    bool RefreshStarted = false;
    uint32_t RetryStamp = 0;
    bool RetryStarted = false;
};

WindowsTopupFormsInstances& TopUp() { return Instance<WindowsTopupFormsInstances>(); }

// A stamp not yet set counts as long past.
bool TopUpStampPassed(bool started, uint32_t stamp) { return !started || TickPassed(UiTick(), stamp, kTopUpRetryMs - 1); }

// Without an own character the word is 0, so both payment pages count as closed and Paint asks for
// no picture retry.
uint16_t PaymentFeatureWord() { return OwnRole() != nullptr ? OwnRole()->PaymentPageSwitch : 0; }

void TopUpBox(const ByteString& text) {
    Required(MessageForm()).ShowMessageBox(text);
}

void TopUpNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// With no menu handler the window stays unregistered, which is why FreeTopUpWindows asks
// IsRegistered before removing it.
void RegisterTopUpWindow(Tqo_Form* form) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
}

void PlaceTopUpWindow(Tqo_Form& form, int32_t width, int32_t height) {
    // The three windows share this corner and differ only in size. PaintCardBackground draws its
    // second piece at a fixed screen x, so a change of the left edge here needs a matching one
    // there.
    form.SetBounds(242, 188, width, height);
    form.SetBorderWidth(8);
    form.LoadFrameSetC();
    form.Picture = MenuPictureIndex("add002");
}

Tqo_ModalButton* TopUpPictureButton(Tqo_Form* parent, int32_t x, int32_t y, int32_t w, const char* picture) {
    auto* b = new Tqo_ModalButton(parent);
    b->SetBounds(x, y, w, 20);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

void SetUpCardField(Tqo_Editor& field, int32_t y) {
    field.SetBounds(58, y, 152, 32);
    field.Picture = MenuPictureIndex("cwugon26");
    field.CaretPicture = MenuPictureIndex("crt007");
    field.SetMaxLength(18);
    field.SetFontSize(0);
    field.SetFontColor(0xFFE0);
    field.SetBackColor(0);
}

// The background of the card and phone windows: the whole picture, then its right part
// again at screen x 480.
void PaintCardBackground(const Tqo_Form& form) {
    DrawMenuPicture(form.Picture, form.Left, form.Top, true);
    DrawMenuPictureRect(form.Picture, 480, form.Top, platform::Rect{180, 0, 260, 240}, true);
}

// Only the length in bytes is tested, not the characters: 10 and 20 pass, 9 and 21 fail, and so
// does an empty text.
bool TopUpCardFieldUsable(const ByteString& text) { return text.size() >= 10 && text.size() <= 20; }

}  // namespace

// These return references to the shared pointers, so the code that builds a window also stores it
// through them.
Tqo_SelectRechargeForm*& SelectRechargeForm() { return TopUp().SelectRechargeForm; }
Tqo_UsePointCardForm*& UsePointCardForm() { return TopUp().UsePointCardForm; }
Tqo_PhoneRechargeForm*& PhoneRechargeForm() { return TopUp().PhoneRechargeForm; }

// ---- method choice -------------------------------------------------------------------

Tqo_SelectRechargeForm::Tqo_SelectRechargeForm() {
    PlaceTopUpWindow(*this, 150, 50);
    CardButton = TopUpPictureButton(this, 20, 160, 48, "dianka");
    CardButton->OnClick = [this] { ChooseCard(); };
    AlipayButton = TopUpPictureButton(this, 86, 160, 65, "an_zhifubao");
    AlipayButton->OnClick = [this] { ChooseAlipay(); };
    WeChatButton = TopUpPictureButton(this, 168, 160, 48, "an_weixin");
    WeChatButton->OnClick = [this] { ChooseWeChat(); };
    BindGlobal(SelectRechargeForm());
}

void Tqo_SelectRechargeForm::Open() {
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    MenuHandler()->CancelHide(this);
    // The window takes the focus first and its button second, so that the button ends up holding
    // it.
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetFocus(AlipayButton);
    MenuHandler()->SetModal(true, this);
}

// Needs no feature bit, unlike the payment pages. A card window closed with Cancel is only hidden
// and is used again here; after a submit it is freed and the next choice builds a new one.
void Tqo_SelectRechargeForm::ChooseCard() {
    if (UsePointCardForm() == nullptr) {
        UsePointCardForm() = new Tqo_UsePointCardForm();
        RegisterTopUpWindow(UsePointCardForm());
    }
    UsePointCardForm()->Open();
}

// The same number serves as the feature bit and as the phone window's Mode. With a feature word of
// 2, bit 2 passes and bit 4 gives 0, so the closed note is shown; a word of 6 opens both.
void Tqo_SelectRechargeForm::ChoosePage(uint16_t bit, const char* closedNote) {
    if ((PaymentFeatureWord() & bit) != bit) {
        TopUpNote(closedNote);
        return;
    }
    if (PhoneRechargeForm() == nullptr) {
        PhoneRechargeForm() = new Tqo_PhoneRechargeForm();
        RegisterTopUpWindow(PhoneRechargeForm());
    }
    // Set on an existing window too, so one phone window can change from one payment page to the
    // other.
    PhoneRechargeForm()->Mode = static_cast<uint8_t>(bit);
    PhoneRechargeForm()->Open();
}

void Tqo_SelectRechargeForm::ChooseAlipay() { ChoosePage(2, "支付宝充值功能暂时未开放"); }
void Tqo_SelectRechargeForm::ChooseWeChat() { ChoosePage(4, "微信充值功能暂时未开放"); }

void Tqo_SelectRechargeForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 200, 100}, true);
    DrawSizedText(2, Left + 60, Top + 70, 0, kTopUpTextColour, 0, 280, 18, "充 值 选 择", true);
}

// ---- prepaid card --------------------------------------------------------------------

Tqo_UsePointCardForm::Tqo_UsePointCardForm() {
    PlaceTopUpWindow(*this, 150, 240);
    CardNumber = new Tqo_Editor(this);
    SetUpCardField(*CardNumber, 80);
    CardPassword = new Tqo_PasswdEditor(this);
    SetUpCardField(*CardPassword, 134);
    // Enter and Tab in the number field both lead to the password field, and Tab there leads back.
    // Enter in the password field gets no handler here, so sending goes through the OK button.
    auto toPassword = [this](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(CardPassword);
    };
    CardNumber->OnEnter = toPassword;
    CardNumber->OnTab = toPassword;
    CardPassword->OnTab = [this](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(CardNumber);
    };
    OkButton = TopUpPictureButton(this, 65, 186, 48, "yes001");
    OkButton->OnClick = [this] { Submit(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(178, 186, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { Close(); };
    BindGlobal(UsePointCardForm());
}

void Tqo_UsePointCardForm::Open() {
    // Emptied before the menu handler test, so both ways of opening start with blank fields.
    CardNumber->Clear();
    CardPassword->Clear();
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    // Cancels a hide that Close may have queued; otherwise the window could vanish just after it
    // was opened again.
    MenuHandler()->CancelHide(this);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetFocus(CardNumber);
    MenuHandler()->SetModal(true, this);
}

void Tqo_UsePointCardForm::Close() {
    CardNumber->Clear();
    CardPassword->Clear();
    if (MenuHandler() == nullptr) {
        SetVisible(false);
        return;
    }
    MenuHandler()->SetModal(false, this);
    // Hidden but not freed: the window stays registered, and the shared pointer still leads
    // ChooseCard to it.
    MenuHandler()->HideLater(this);
}

void Tqo_UsePointCardForm::Submit() {
    const TForm4& batch = BatchTopUp();
    // An open batch window blocks the card even when no batch is running. This refusal and the
    // next one leave the typed texts in place, so the player can correct them or try again.
    if (batch.Visible || batch.Running()) {
        TopUpBox("内挂正在进行充值操作");
        return;
    }
    if (!TopUpCardFieldUsable(CardNumber->Text) || !TopUpCardFieldUsable(CardPassword->Text)) {
        TopUpBox("卡片资料错误，请重新输入");
        return;
    }
    Required(MsgSender());
    SendCardTopUp(*MsgSender(), CardNumber->Text, CardPassword->Text, 0);
    // Queued straight after sending, without waiting for the server's answer. The form outlives
    // this call, which runs inside its own OK button's event.
    CloseAndFreeLater(UsePointCardForm());
}

void Tqo_UsePointCardForm::Paint() {
    PaintCardBackground(*this);
    DrawSizedText(2, Left + 90, Top + 18, 0, kTopUpTextColour, 0, 280, 18, "设定储值点数", true);
    DrawSizedText(0, Left + 44, Top + 70, 0, kTopUpTextColour, 0, 192, 18, "请输入储值卡卡号", true);
    DrawSizedText(0, Left + 44, Top + 124, 0, kTopUpTextColour, 0, 192, 18, "请输入储值卡密码", true);
}

// ---- phone top-up --------------------------------------------------------------------

Tqo_PhoneRechargeForm::Tqo_PhoneRechargeForm() {
    PlaceTopUpWindow(*this, 300, 240);
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(270, 10, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { CloseAndFree(); };
    RefreshButton = new Tqo_Button(this);
    RefreshButton->SetBounds(116, 196, 48, 20);
    RefreshButton->Picture = MenuPictureIndex("shuaxin");
    RefreshButton->OnClick = [this] { Refresh(); };
    BindGlobal(PhoneRechargeForm());
}

void Tqo_PhoneRechargeForm::Open() {
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    MenuHandler()->CancelHide(this);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tqo_PhoneRechargeForm::Refresh() {
    WindowsTopupFormsInstances& t = TopUp();
    // FirstRefresh belongs to the window, the stamp to all phone windows. A new window's first
    // press goes through even one second after another window's request, but it moves the stamp,
    // so a second press two seconds later gets the note. A refused press leaves the stamp alone
    // and does not lengthen the wait.
    if (!FirstRefresh && !TopUpStampPassed(t.RefreshStarted, t.RefreshStamp)) {
        TopUpNote("还未到刷新时间");
        return;
    }
    FirstRefresh = false;
    t.RefreshStarted = true;
    t.RefreshStamp = UiTick();
    SendQrRefreshRequest(Required(MsgSender()));
}

// The window is freed at the end of the tick, never inside its own button's event.
void Tqo_PhoneRechargeForm::CloseAndFree() { CloseAndFreeLater(PhoneRechargeForm()); }

void Tqo_PhoneRechargeForm::Paint() {
    PaintCardBackground(*this);
    const uint32_t points = OwnRole() != nullptr ? OwnRole()->GamePoints : 0;
    if (points > 0)
        DrawSizedText(0, Left + 190, Top + 206, 0, kTopUpTextColour, 0, 280, 18, "点数:" + std::to_string(points), true);
    else
        DrawSizedText(0, Left + 190, Top + 206, 0, kTopUpNoPointsColour, 0, 280, 18, "点数:0", true);
    // Mode 4 gets the WeChat title; any other value falls back to the Alipay one.
    if (Mode == 4) DrawSizedText(2, Left + 115, Top + 15, 0, kTopUpTextColour, 0, 280, 18, "微   信", true);
    else DrawSizedText(2, Left + 105, Top + 15, 0, kTopUpTextColour, 0, 280, 18, "支 付 宝", true);
    TQRcodeManager* qr = QRcodeManager();
    if (qr == nullptr) return;
    const TQRcodeData& page = qr->Page(Mode);
    // Picture number 0 means there is no code to draw yet. The steps below then tell a page that
    // has no address from one whose picture may still come.
    if (page.PictureNumber != 0) {
        DrawMenuPicture(page.PictureNumber, Left + 79, Top + 48, false);
        return;
    }
    // The account's server has no payment page: say so instead of an empty code.
    if (qr->UrlsPrepared() && page.Address.empty()) {
        DrawSizedText(0, Left + 110, Top + 100, 0, kTopUpTextColour, 0, 280, 18, "暂时未开放", true);
        return;
    }
    WindowsTopupFormsInstances& t = TopUp();
    // The retry is started from painting, so without this test each repaint would ask again. The
    // first paint that lacks a picture retries at once.
    if (!TopUpStampPassed(t.RetryStarted, t.RetryStamp)) return;
    t.RetryStarted = true;
    // Stamped even when the feature word is 0, so that case is also looked at only once per
    // interval.
    t.RetryStamp = UiTick();
    if (PaymentFeatureWord() != 0) qr->RetryPictures();
}

void OpenSelectRechargeForm() {
    if (SelectRechargeForm() == nullptr) {
        SelectRechargeForm() = new Tqo_SelectRechargeForm();
        RegisterTopUpWindow(SelectRechargeForm());
    }
    SelectRechargeForm()->Open();
}

}  // namespace qc

namespace qc {

void FreeTopUpWindows() {
    WindowsTopupFormsInstances& t = TopUp();
    // The list holds copies of the three pointers, so the shared ones can be cleared after the
    // loop. Each window leaves the menu handler before it is deleted, or the handler would keep a
    // pointer to freed memory.
    for (Tqo_Form* w : {static_cast<Tqo_Form*>(t.SelectRechargeForm), static_cast<Tqo_Form*>(t.UsePointCardForm),
                        static_cast<Tqo_Form*>(t.PhoneRechargeForm)}) {
        if (w == nullptr) continue;
        if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
        delete w;
    }
    // Null again, so a later opening builds new windows. The refresh and retry stamps are kept.
    t.SelectRechargeForm = nullptr;
    t.UsePointCardForm = nullptr;
    t.PhoneRechargeForm = nullptr;
}

}  // namespace qc
