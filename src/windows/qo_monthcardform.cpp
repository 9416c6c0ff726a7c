/*
 * Runs four card and account windows: play-time top-up, real-name registration, card entry on an
 * expired account, and the follow-up for a card meant for another account. The open functions
 * create a window on first use, register it with the menu handler and then call its open or reset
 * method, which gives the focus to a button or a field. Typed data is checked or sorted by its
 * series, handed to the message sender, a list pop-up or another window, and wiped from the
 * editors. The top-up window also leads to web pages, gated by switch bits of the own character.
 * Window pointers, the pending top-up mark and the refresh stamp live in one record per context,
 * so they outlast a single window.
 */
#include "windows/qo_monthcardform.h"

#include <algorithm>
#include <cstdio>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/diag.h"
#include "base/not_built.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "engine/texts/game_records.h"
#include "engine/texts/game_texts.h"
#include "engine/util/id_check.h"
#include "engine/util/keys.h"
#include "engine/util/text_utils.h"
#include "net/out_account.h"
#include "net/out_codes_090_150.h"
#include "net/out_topup.h"
#include "net/qo_msgsender.h"
#include "platform/web_page.h"
#include "ui/menu_handler.h"
#include "windows/qo_giftforms.h"
#include "windows/qo_messageform.h"
#include "windows/qo_passwordforms.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoMonthcardformInstances {
    Tqo_MonthCardForm* MonthCardForm = nullptr;
    Tqo_MonthCardForm3* MonthCardForm3 = nullptr;
    Tqo_SaveMonthCardForm* SaveMonthCardForm = nullptr;
    Tqo_MonthCardForm2* MonthCardForm2 = nullptr;
    // Set just before a card of no special series is sent for recharge, with the tick of that
    // moment; cleared when the card entry window is reset.
    CardTopUpMark CardMark;
    // The last refresh of the stored points.
    uint32_t RefreshStamp = 0;
    // Tells whether RefreshStamp holds a real time yet. Any tick value, 0 included, can be a valid
    // stamp, so the first refresh needs this separate flag to pass.
    bool RefreshStarted = false;
};

namespace {

WindowsQoMonthcardformInstances& Cards() { return Instance<WindowsQoMonthcardformInstances>(); }

constexpr uint16_t kTextColour = 0x0841;

void CardNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Without a menu handler the window is simply not registered; FocusWindow then shows it directly.
void RegisterCardWindow(Tqo_Form* form) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
}

// Brings a window up with the focus on one of its elements. Used by the opening methods of all
// four windows.
void FocusWindow(Tqo_Form& form, Tqo_GrBasic* element) {
    if (MenuHandler() == nullptr) {
        form.SetVisible(true);
        return;
    }
    // A hide still queued from an earlier click would take the window away again right after it
    // was opened, so it is dropped first.
    MenuHandler()->CancelHide(&form);
    MenuHandler()->SetFocus(&form);
    // Comes after the focus on the window itself, so that the element is the one left holding it.
    MenuHandler()->SetFocus(element);
}

// The frame shared by the three small windows. Their fields and buttons are placed for this fixed
// 254 by 240 size: the lowest buttons start at 186 and end at 206.
void PlaceSmallWindow(Tqo_Form& form, int32_t left, int32_t top) {
    form.SetBounds(left, top, 254, 240);
    form.SetBorderWidth(8);
    form.LoadFrameSetC();
    form.Picture = MenuPictureIndex("add002");
}

// The maximum length is the only limit on typing; the submitting methods still test the length
// themselves.
void SetUpEditor(Tqo_Editor& e, int32_t x, int32_t y, int32_t width, const char* picture, int32_t maxLength) {
    e.SetBounds(x, y, width, 32);
    e.Picture = MenuPictureIndex(picture);
    e.CaretPicture = MenuPictureIndex("crt007");
    e.SetMaxLength(maxLength);
    e.SetFontSize(0);
    e.SetFontColor(0xFFE0);
    e.SetBackColor(0);
}

template <typename B>
B* CardButton(Tqo_Form* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new B(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

// Makes Tab, and Enter if asked, move from one field to another. With onEnter false the Enter
// handler is left alone, so that a last field can submit its form with it. The handler keeps the
// bare target pointer, so both fields must live equally long, as two fields of one window do.
void FocusOnKeys(Tqo_Editor* from, Tqo_GrBasic* to, bool onEnter) {
    auto go = [to](uint16_t&, uint32_t) {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(to);
    };
    from->OnTab = go;
    if (onEnter) from->OnEnter = go;
}

// Clearing a string alone leaves its old bytes in the buffer, so they are overwritten with zeros
// first. Used for card numbers, passwords and identity data.
void Wipe(ByteString& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

void WipeEditor(Tqo_Editor& e) {
    // Must come before Clear: once the text is emptied, no length is left to overwrite.
    Wipe(e.Text);
    e.Clear();
}

// Changes only the bytes a to z, whatever the locale, so that typed text and configured prefixes
// compare without regard to case.
ByteString UpperBytes(const ByteString& s) {
    ByteString out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Without an own character the word is 0, so no switch bit is set and the payment pages count as
// closed.
uint16_t FeatureWord() { return OwnRole() != nullptr ? OwnRole()->PaymentPageSwitch : 0; }

// A setting that is absent reads as an empty text. Classify relies on this: an empty prefix
// matches no card.
std::string KeyText(const char* name) { return Keys().Has(name) ? Keys().Text(name) : std::string(); }

void QuitFromCardWindows() {
    // The stage controller lives as long as the main window.
    if (CurrentSession() != nullptr) CurrentSession()->QuitGame();
}

// Pads with leading zeros to at least eight digits: 253101 becomes 00253101. A longer number is
// not cut.
ByteString EightDigits(int32_t n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.8d", n);
    return buf;
}

const auto kRowTexts = TextPointers(TopUpMenu);
// The tops of rows 1 to 5 inside the window. Both the drawing and RowAt read them, so a moved row
// stays clickable where it is seen.
constexpr std::array<int32_t, 5> kRowY{76, 92, 108, 166, 200};

// The switch a payment kind needs: the ATM pages 1-3 the ATM switch, the MyCard pages 4-5
// the MyCard switch.
// The switch of a row or button: rows 1 to 3 and the ATM button need the ATM switch, rows
// 4 and 5 and the MyCard button the MyCard switch; a closed one says so in a note.
bool PaymentSwitchOpen(bool myCard) {
    if (HasAllBits(FeatureWord(), myCard ? Tqo_MonthCardForm::kMyCardSwitch : Tqo_MonthCardForm::kAtmSwitch))
        return true;
    CardNote(myCard ? "Mycard 充值功能暂时未开放" : "ATM 充值功能暂时未开放");
    return false;
}

}  // namespace

// The accessors return references into the context's record, so the openers can assign a new
// window through them and a closing window's pointer can be reset in place.
CardTopUpMark& CardTopUpPending() { return Cards().CardMark; }
Tqo_MonthCardForm*& MonthCardForm() { return Cards().MonthCardForm; }
Tqo_MonthCardForm3*& MonthCardForm3() { return Cards().MonthCardForm3; }
Tqo_SaveMonthCardForm*& SaveMonthCardForm() { return Cards().SaveMonthCardForm; }
Tqo_MonthCardForm2*& MonthCardForm2() { return Cards().MonthCardForm2; }

// ---- the play-time top-up window ------------------------------------------------------

Tqo_MonthCardForm::Tqo_MonthCardForm() {
    SetBounds(115, 76, 570, 449);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("lote06");
    RefreshButton = CardButton<Tqo_Button>(this, 310, 245, 66, 28, "mcdfresh");
    RefreshButton->OnClick = [this] { Refresh(); };
    AtmButton = CardButton<Tqo_ModalButton2>(this, 30, 70, 128, 64, "Mcd001");
    AtmButton->Transparent = false;
    // The tag is also the payment kind: 1 is the first ATM row, 4 the first MyCard row.
    // ClickPageButton takes tags from 4 up as MyCard.
    AtmButton->Tag = 1;
    AtmButton->OnClick = [this] { ClickPageButton(1); };
    MyCardButton = CardButton<Tqo_ModalButton2>(this, 30, 160, 128, 64, "Mcd003");
    MyCardButton->Transparent = false;
    MyCardButton->Tag = 4;
    MyCardButton->OnClick = [this] { ClickPageButton(4); };
    CloseButton = CardButton<Tqo_ModalButton>(this, 534, 5, 16, 16, "cls002");
    CardNumber = new Tqo_Editor(this);
    SetUpEditor(*CardNumber, 340, 90, 152, "cwugon26", 18);
    CardPassword = new Tqo_PasswdEditor(this);
    SetUpEditor(*CardPassword, 340, 160, 152, "cwugon26", 18);
    OkButton = CardButton<Tqo_ModalButton>(this, 360, 206, 48, 20, "yes001");
    OkButton->OnClick = [this] { TopUp(); };
    CancelButton = CardButton<Tqo_Button>(this, 420, 206, 48, 20, "yes002");
    CancelButton->OnClick = [this] { Close(); };
    BindGlobal(MonthCardForm());
}

// Unlike the registration window, this one is not made modal when it opens.
void Tqo_MonthCardForm::Open() { FocusWindow(*this, AtmButton); }

// Asks the server for the stored points, at most once per kRefreshGapMs. FreeRefresh lets one
// request through regardless of the gap and is used up by it. A refused click leaves the stamp as
// it was, so clicking repeatedly does not lengthen the wait.
void Tqo_MonthCardForm::Refresh() {
    WindowsQoMonthcardformInstances& c = Cards();
    if (!FreeRefresh && c.RefreshStarted && !TickPassed(UiTick(), c.RefreshStamp, kRefreshGapMs - 1)) {
        CardNote("还未到刷新时间");
        return;
    }
    FreeRefresh = false;
    c.RefreshStarted = true;
    c.RefreshStamp = UiTick();
    SendQrRefreshRequest(Required(MsgSender()));
}

ByteString Tqo_MonthCardForm::RowText(int32_t kind) {
    // Kinds count from 1 and the table from 0; a kind outside 1 to 5 gives an empty text instead
    // of a read past the table.
    if (kind < 1 || kind > 5) return "";
    return kRowTexts[static_cast<std::size_t>(kind - 1)];
}

ByteString Tqo_MonthCardForm::PaymentPageCaption(int32_t kind) {
    const ByteString text = RowText(kind);
    // The caption starts at the third byte. A shorter text must stop here, because substr throws
    // when its start lies beyond the end.
    if (text.size() <= 2) return "";
    const std::size_t blank = text.find(' ');
    const std::size_t count = blank == ByteString::npos ? text.size() : blank + 1;
    return text.substr(2, count);
}

namespace {

// The addresses are plain ASCII settings: each byte widens to one wide character, and
// back.
std::wstring WideAddress(const std::string& address) {
    std::wstring out;
    // The step through unsigned char keeps a byte from 0x80 up from being sign-extended: 0xE9
    // becomes 0x00E9, and NarrowAddress turns it back into 0xE9.
    for (const char c : address) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}
std::string NarrowAddress(const std::wstring& address) {
    std::string out;
    for (const wchar_t c : address) out += static_cast<char>(c);
    return out;
}

}  // namespace

// Fills the shared address array from the settings. PaymentPageAddress only reads that array, so a
// page opened before this has run gets whatever the array held. The positions written here must
// agree with the index table there.
void Tqo_MonthCardForm::SetTopUpWebAddresses() {
    // The home page twice, the MyCard agreement page with the game's id, then the ATM
    // service's two pages and its index.
    const std::string atm = KeyText("month_card_atm_host") + "/atm/qvmfree/";
    auto& a = TopUpWebAddresses();
    a[0] = a[1] = WideAddress(KeyText("month_card_home_host") + "/");
    a[2] = WideAddress(KeyText("month_card_mycard_host") + "/MyCardMicropayment/MyCardAgreement.aspx?gameid=" +
                       KeyText("month_card_gameid"));
    a[3] = WideAddress(atm + "index-06.htm");
    a[4] = WideAddress(atm + "esun_atm4.asp");
    a[5] = WideAddress(atm);
}

std::string Tqo_MonthCardForm::PaymentPageAddress(int32_t kind) {
    // Rows 1 to 5: the ATM purchase (the index), the beginner's guide, the order query, the
    // MyCard purchase and the home page.
    static constexpr std::size_t kEntry[] = {5, 3, 4, 2, 0};
    if (kind < 1 || kind > 5) return "";
    // Kind 2, for example, picks entry 3, the index-06.htm page; kind 5 picks entry 0, the home
    // page.
    return NarrowAddress(TopUpWebAddresses()[kEntry[kind - 1]]);
}

void Tqo_MonthCardForm::OpenPaymentPage(int32_t kind) {
    // Every page, the MyCard ones too, opens only while the ATM switch is on.
    if (kind < 1 || kind > 5 || !PaymentSwitchOpen(false)) return;
    // The page opens in the desktop's browser; the game keeps running behind it.
    if (!platform::OpenWebPage(PaymentPageAddress(kind))) CardNote("网页无法开启");
}

// The button's own switch is tested first, then OpenPaymentPage tests the ATM switch. A MyCard
// button therefore needs both: with MyCard on and ATM off, the player gets the ATM note and no
// page. The first closed switch ends the attempt, so only one note appears.
void Tqo_MonthCardForm::ClickPageButton(int32_t tag) {
    if (PaymentSwitchOpen(tag >= 4)) OpenPaymentPage(tag);
}

// Takes a point relative to the window and gives the row under it, or -1. Row 4 is 32 pixels high,
// the others 16. The point (200, 100) lies in row 2, which covers 92 to 107; a y of 130 falls in
// the gap between rows 3 and 4 and gives -1.
int32_t Tqo_MonthCardForm::RowAt(int32_t x, int32_t y) {
    for (int32_t row = 1; row <= 5; ++row) {
        const int32_t top = kRowY[static_cast<std::size_t>(row - 1)];
        const int32_t height = row == 4 ? 32 : 16;
        if (x >= 170 && x < 170 + 180 && y >= top && y < top + height) return row;
    }
    return -1;
}

// The coordinates passed in are not used: the click goes to the row that the last Draw found under
// the mouse. Rows 4 and 5 pass the same two switch tests as the MyCard button.
void Tqo_MonthCardForm::MouseDown(uint32_t, int32_t, int32_t) {
    if (HoveredRow >= 1 && HoveredRow <= 5 && PaymentSwitchOpen(HoveredRow >= 4)) OpenPaymentPage(HoveredRow);
}

void Tqo_MonthCardForm::TopUp() {
    // Lengths are in bytes. The fields stop at 18, so in practice a number or password of 10 to 18
    // bytes passes.
    const auto usable = [](const ByteString& t) { return t.size() >= 10 && t.size() <= 20; };
    if (!usable(CardNumber->Text) || !usable(CardPassword->Text)) {
        if (MessageForm() != nullptr) MessageForm()->ShowMessageBox("卡片资料错误，请重新输入");
        else Context().Windows().ShowBoxThen("卡片资料错误，请重新输入", nullptr);
    } else {
        SendMonthCardTopUp(Required(MsgSender()), CardNumber->Text, CardPassword->Text, 0);
    }
    // Reached after a refusal as well as after sending, so the player types both fields anew each
    // time.
    WipeEditor(*CardNumber);
    WipeEditor(*CardPassword);
}

// Wipes the fields before hiding, because the window object is kept and reused: a card typed but
// not sent would otherwise still be there at the next opening.
void Tqo_MonthCardForm::Close() {
    WipeEditor(*CardNumber);
    WipeEditor(*CardPassword);
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    SetVisible(false);
}

void Tqo_MonthCardForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The mouse position is turned into window coordinates, the form that RowAt and the row table
    // use.
    const int32_t x = handler.MouseX - Left, y = handler.MouseY - Top;
    if (x >= 0 && y >= 0 && x < Width && y < Height) handler.SetHovered(this);
    // Found after Paint has run, so the row's highlight follows the mouse one frame later.
    HoveredRow = RowAt(x, y);
    Tqo_Form::Draw(handler);
}

void Tqo_MonthCardForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 213, Top + 20, 0, 0xFFFF, 0, 180, 18, "设定储值点数", true);
    DrawSizedText(0, Left + 340, Top + 70, 0, 0xFFFF, 0, 192, 18, "请输入储值卡卡号", true);
    DrawSizedText(0, Left + 340, Top + 150, 0, 0xFFFF, 0, 192, 18, "请输入储值卡密码", true);
    // Without an own character the points show as 0.
    const uint32_t points = OwnRole() != nullptr ? OwnRole()->GamePoints : 0;
    DrawSizedText(0, Left + 190, Top + 260, 0, 0x07FF, 0, 280, 18, "点数:" + IntToStr(points), true);
    for (int32_t row = 1; row <= 5; ++row)
        DrawSizedText(0, Left + 170, Top + kRowY[static_cast<std::size_t>(row - 1)], 0,
                      row == HoveredRow ? 0xF800 : 0x07FF, 0, 180, 18, RowText(row), true);
    DrawSizedText(0, Left + 190, Top + 315, 0, 0xFFE0, 0, 520, 18, "本游戏支持：【Orvex】", true);
    const auto& notes = TopUpNoticeLines;
    // Lines are 20 pixels apart from 340 down. In the window's height of 449 there is room for
    // five: the fifth starts at 420 and ends at 438, while a sixth would run past the bottom edge.
    for (std::size_t i = 0; i < notes.size(); ++i)
        DrawSizedText(0, Left + 34, Top + 340 + 20 * static_cast<int32_t>(i), 0, 0xFFE0, 0, 520, 18, ByteString(notes[i]), true);
}

// ---- real-name registration ---------------------------------------------------------

Tqo_MonthCardForm3::Tqo_MonthCardForm3() {
    PlaceSmallWindow(*this, 242, 188);
    NameEditor = new Tqo_Editor(this);
    SetUpEditor(*NameEditor, 28, 80, 152, "cwugon26", 18);
    IdEditor = new Tqo_PasswdEditor(this);
    SetUpEditor(*IdEditor, 28, 134, 152, "cwugon26", 18);
    FocusOnKeys(NameEditor, IdEditor, true);
    FocusOnKeys(IdEditor, NameEditor, false);
    SubmitButton = CardButton<Tqo_ModalButton>(this, 148, 186, 48, 20, "m9_002");
    SubmitButton->OnClick = [this] { Submit(); };
    ClearButton = CardButton<Tqo_Button>(this, 35, 186, 48, 20, "m9_001");
    // Clearing is the same as opening again: both fields are wiped and the focus returns to the
    // name, with the window still up and modal.
    ClearButton->OnClick = [this] { Open(); };
    BindGlobal(MonthCardForm3());
}

void Tqo_MonthCardForm3::Open() {
    WipeEditor(*NameEditor);
    WipeEditor(*IdEditor);
    FocusWindow(*this, NameEditor);
    // Modal while it is up, so Close and Submit must both release it.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, this);
}

void Tqo_MonthCardForm3::Close() {
    WipeEditor(*NameEditor);
    WipeEditor(*IdEditor);
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    SetVisible(false);
}

// Copies the typed data, wipes the fields, then acts on the check's result: 0 sends the
// registration, 8 shows a box whose close ends the game, and any other number shows a box that
// opens this form again when closed. The local copies are wiped at the end too.
void Tqo_MonthCardForm3::Submit() {
    ByteString name = UpperBytes(NameEditor->Text);
    // An identity number of 18 characters can end in the check letter X; upper case lets a typed x
    // reach the check as X.
    ByteString number = UpperBytes(IdEditor->Text);
    WipeEditor(*NameEditor);
    WipeEditor(*IdEditor);
    // The form hides itself (its button); it must not stay the modal window while hidden.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    // A name under 4 bytes or a number not exactly 18 bytes long counts as failure 1, and
    // CheckIdNumber is not called at all.
    const uint8_t check = name.size() < 4 || number.size() != 18 ? 1 : CheckIdNumber(number);
    // Only the check's result is logged, never the typed data.
    if (check != 0) LogInfo("real-name registration refused by the form's check " + IntToStr(check));
    if (check == 8) {
        Context().Windows().ShowBoxThen(
            "很抱歉，您属于未成年人，无法继续游戏，游戏即将结束。请您好好学习，天天向上。",
            [] { QuitFromCardWindows(); });
    } else if (check != 0) {
        Context().Windows().ShowBoxThen("您所提供的认证资讯不规范", [] { OpenRegistrationForm(); });
    } else {
        SendRealNameVerify(Required(MsgSender()), name, number);
    }
    Wipe(name);
    Wipe(number);
}

void Tqo_MonthCardForm3::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(Picture, 480, Top, platform::Rect{180, 0, 260, 240}, true);
    DrawSizedText(2, Left + 20, Top + 18, 0, kTextColour, 0, 280, 18, "网络游戏防沉迷登记系统", true);
    DrawSizedText(0, Left + 60, Top + 46, 0, kTextColour, 0, 180, 18, "请认真填写以下资料", true);
    DrawSizedText(0, Left + 14, Top + 70, 0, kTextColour, 0, 192, 18, "真实姓名:", true);
    DrawSizedText(0, Left + 14, Top + 124, 0, kTextColour, 0, 192, 18, "身份证号:", true);
}

// ---- card entry on expiry -------------------------------------------------------------

Tqo_SaveMonthCardForm::Tqo_SaveMonthCardForm() {
    PlaceSmallWindow(*this, 250, 150);
    CardNumber = new Tqo_Editor(this);
    SetUpEditor(*CardNumber, 48, 80, 132, "yes003", 16);
    CardPassword = new Tqo_PasswdEditor(this);
    SetUpEditor(*CardPassword, 48, 134, 132, "yes003", 16);
    FocusOnKeys(CardNumber, CardPassword, true);
    FocusOnKeys(CardPassword, CardNumber, false);
    // Set after FocusOnKeys, which was told to leave this field's Enter alone: Enter in the number
    // field moves on, Enter in the password field submits.
    CardPassword->OnEnter = [this](uint16_t&, uint32_t) { Submit(); };
    OkButton = CardButton<Tqo_ModalButton>(this, 35, 186, 48, 20, "yes001");
    OkButton->OnClick = [this] { Submit(); };
    CancelButton = CardButton<Tqo_ModalButton>(this, 148, 186, 48, 20, "yes002");
    // Cancelling here ends the game rather than just closing the window.
    CancelButton->OnClick = [] { QuitFromCardWindows(); };
    BindGlobal(SaveMonthCardForm());
}

void Tqo_SaveMonthCardForm::Reset() {
    WipeEditor(*CardNumber);
    WipeEditor(*CardPassword);
    FocusWindow(*this, CardNumber);
    // A fresh card entry starts without a top-up outstanding from an earlier one.
    CardTopUpPending().pending = false;
}

// Makes the text exactly 10 bytes: longer text is cut, shorter text is filled with blanks. AB123
// becomes AB123 and five blanks.
ByteString Tqo_SaveMonthCardForm::Padded(const ByteString& text) {
    ByteString out = text.substr(0, 10);
    out.resize(10, ' ');
    return out;
}

// Splits a padded card number into a two-byte series and a number, and picks the path by the
// configured series. n receives the number, which the caller needs for the pop-up and partner
// texts. Blanks around the number are ignored, so AB253101 with two trailing blanks gives series
// AB and 253101.
Tqo_SaveMonthCardForm::CardPath Tqo_SaveMonthCardForm::Classify(const ByteString& padded, int32_t& n) {
    n = 0;
    const ByteString series = UpperBytes(padded.substr(0, 2));
    ByteString rest = padded.size() > 2 ? padded.substr(2) : ByteString();
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
    // The digit test comes first, so a sign or an inner blank sends the card down the ordinary
    // path. A 10-byte text leaves at most eight digits, which fit an int32_t.
    const bool number = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                        TryTextToInt(rest, n);
    if (!number) return CardPath::Pending;
    const auto is = [&series](const char* key) {
        const std::string prefix = KeyText(key);
        // The length test keeps an absent or malformed setting from matching, even when the card's
        // own series is empty.
        return prefix.size() == 2 && UpperBytes(prefix) == series;
    };
    if (is("card_series_gift1")) return CardPath::ListPopup135;
    // The limit belongs to the recharge side: 253100 still opens the pop-up, 253101 is recharged.
    if (is("card_series_gift2")) return n >= 253101 ? CardPath::Recharge : CardPath::ListPopup134;
    // Both ends of the range are included. A number outside it goes on to the partner tests and,
    // failing those, to the ordinary path.
    if (is("card_series_gift3") && n >= 426200 && n <= 475595) return CardPath::GiftChoice;
    if (is("card_series_partner1") || is("card_series_partner2") || is("card_series_partner3"))
        return CardPath::Partner;
    return CardPath::Pending;
}

// Takes both texts out of the fields and sends the card down one of the paths of Classify.
// Whatever the path, the copies are wiped and the window is closed at the end.
void Tqo_SaveMonthCardForm::Submit() {
    ByteString number = CardNumber->Text;
    ByteString password = CardPassword->Text;
    ByteString paddedNumber = Padded(number);
    ByteString paddedPassword = Padded(password);
    WipeEditor(*CardNumber);
    WipeEditor(*CardPassword);
    Tqo_MsgSender* sender = &Required(MsgSender());
    const auto recharge = [sender](const ByteString& n, const ByteString& p) { SendPrepaidCardRecharge(*sender, n, p, 0); };
    // A text over 10 bytes would lose its end in Padded, so such a card skips the sorting by
    // series and is sent exactly as typed, with no pending mark.
    if (number.size() > 10 || password.size() > 10) {
        recharge(number, password);
    } else {
        int32_t n = 0;
        switch (Classify(paddedNumber, n)) {
            case CardPath::ListPopup135:
            case CardPath::ListPopup134: {
                // The two pop-up kinds share this branch, so the card is classified again to tell
                // them apart; the result and n are the same as before.
                const bool first = Classify(paddedNumber, n) == CardPath::ListPopup135;
                const std::string prefix = UpperBytes(KeyText(first ? "card_series_gift1" : "card_series_gift2"));
                // The text is the series, the number as eight digits, the separator and the
                // 10-byte password: number 1234 gives the prefix followed by 00001234@#@ and the
                // password.
                Context().Windows().BuildClassListPopup(255, first ? 135 : 134,
                                                        prefix + EightDigits(n) + "@#@" + paddedPassword);
                break;
            }
            case CardPath::Recharge: recharge(paddedNumber, paddedPassword); break;
            case CardPath::GiftChoice: OpenGiftChoice(paddedNumber, paddedPassword, 2); break;
            case CardPath::Partner: {
                if (MonthCardForm2() == nullptr) {
                    MonthCardForm2() = new Tqo_MonthCardForm2();
                    RegisterCardWindow(MonthCardForm2());
                }
                MonthCardForm2()->Open();
                // Stored only after Open, which wipes both card fields. The series stays as typed:
                // ab12345 is kept as ab00012345.
                MonthCardForm2()->CardText = paddedNumber.substr(0, 2) + EightDigits(n);
                MonthCardForm2()->CardPassword = paddedPassword;
                break;
            }
            case CardPath::Pending:
                // The mark is set before the request goes out, so it already stands when an answer
                // arrives.
                CardTopUpPending() = CardTopUpMark{true, UiTick()};
                recharge(paddedNumber, paddedPassword);
                break;
        }
    }
    for (ByteString* s : {&number, &password, &paddedNumber, &paddedPassword}) Wipe(*s);
    // This runs inside a handler of the window's own button or field, so the window must not be
    // deleted on the spot.
    CloseAndFreeLater(SaveMonthCardForm());
}

void Tqo_SaveMonthCardForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 34, Top + 20, 0, kTextColour, 0, 180, 18, "帐号已到期，请重新储值", true);
    DrawSizedText(0, Left + 34, Top + 70, 0, kTextColour, 0, 192, 18, "请输入储值卡卡号", true);
    DrawSizedText(0, Left + 34, Top + 124, 0, kTextColour, 0, 192, 18, "请输入储值卡密码", true);
}

// ---- a card for another account -------------------------------------------------------

Tqo_MonthCardForm2::Tqo_MonthCardForm2() {
    PlaceSmallWindow(*this, 250, 150);
    AccountEditor = new Tqo_Editor(this);
    SetUpEditor(*AccountEditor, 48, 80, 132, "yes003", 10);
    PasswordEditor = new Tqo_PasswdEditor(this);
    SetUpEditor(*PasswordEditor, 48, 134, 132, "yes003", 10);
    FocusOnKeys(AccountEditor, PasswordEditor, true);
    FocusOnKeys(PasswordEditor, AccountEditor, false);
    PasswordEditor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    OkButton = CardButton<Tqo_ModalButton>(this, 35, 186, 48, 20, "yes001");
    OkButton->OnClick = [this] { Confirm(); };
    CancelButton = CardButton<Tqo_ModalButton>(this, 148, 186, 48, 20, "yes002");
    CancelButton->OnClick = [this] { Cancel(); };
    BindGlobal(MonthCardForm2());
}

// Empties the stored card as well as the typed account, so a caller that has a card to hand over
// must set it after this call.
void Tqo_MonthCardForm2::Open() {
    WipeEditor(*AccountEditor);
    WipeEditor(*PasswordEditor);
    Wipe(CardText);
    Wipe(CardPassword);
    FocusWindow(*this, AccountEditor);
}

void Tqo_MonthCardForm2::Confirm() {
    // Nothing is sent for a card of another account, and nothing is said: OK only hides the
    // window. The typed account password and the stored card are wiped rather than kept.
    Open();
    // Has to follow Open, which cancels a queued hide of this window; in the other order the
    // window would stay up.
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
}

void Tqo_MonthCardForm2::Cancel() {
    WipeEditor(*AccountEditor);
    WipeEditor(*PasswordEditor);
    Wipe(CardText);
    Wipe(CardPassword);
    // Called from this window's own cancel button, so the freeing is left for later here too. The
    // next partner card then builds a new window.
    CloseAndFreeLater(MonthCardForm2());
}

void Tqo_MonthCardForm2::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 34, Top + 20, 0, kTextColour, 0, 180, 18, "设定受储值玩家资料", true);
    DrawSizedText(0, Left + 34, Top + 70, 0, kTextColour, 0, 192, 18, "请输入受储值人帐号", true);
    DrawSizedText(0, Left + 34, Top + 124, 0, kTextColour, 0, 192, 18, "请输入受储值人密码", true);
}

// ---- openers ----------------------------------------------------------------------------

void OpenMonthCardWindow() {
    if (MonthCardForm() == nullptr) {
        MonthCardForm() = new Tqo_MonthCardForm();
        RegisterCardWindow(MonthCardForm());
    }
    MonthCardForm()->Open();
}

void OpenRegistrationForm() {
    if (MonthCardForm3() == nullptr) {
        MonthCardForm3() = new Tqo_MonthCardForm3();
        RegisterCardWindow(MonthCardForm3());
    }
    MonthCardForm3()->Open();
}

// Since a submitted card closes and frees its window, the next call here usually builds a new one.
void OpenCardEntryWindow() {
    if (SaveMonthCardForm() == nullptr) {
        SaveMonthCardForm() = new Tqo_SaveMonthCardForm();
        RegisterCardWindow(SaveMonthCardForm());
    }
    SaveMonthCardForm()->Reset();
}

// Frees the four card windows first, then the password, role deletion and ShoesOrDrug windows.
// Windows that were not created are null, and deleting null does nothing.
void FreeAccountWindows() {
    FreeMonthCardWindows();
    for (Tqo_Form* w : {static_cast<Tqo_Form*>(ChgPasswdForm()), static_cast<Tqo_Form*>(DeleteRoleForm()),
                        static_cast<Tqo_Form*>(ShoesOrDrug())})
        delete w;  // each clears its own global reference
}

void FreeMonthCardWindows() {
    WindowsQoMonthcardformInstances& c = Cards();
    for (Tqo_Form* w : {static_cast<Tqo_Form*>(c.MonthCardForm), static_cast<Tqo_Form*>(c.MonthCardForm3),
                        static_cast<Tqo_Form*>(c.SaveMonthCardForm), static_cast<Tqo_Form*>(c.MonthCardForm2)})
        delete w;
    // The pointers are reset so that the openers build new windows instead of using deleted ones,
    // and so that a second call finds only null. The pending mark and the refresh stamp are left
    // as they are.
    c.MonthCardForm = nullptr;
    c.MonthCardForm3 = nullptr;
    c.SaveMonthCardForm = nullptr;
    c.MonthCardForm2 = nullptr;
}

}  // namespace qc
