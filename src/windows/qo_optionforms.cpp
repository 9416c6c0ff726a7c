/*
 * Keeps working copies of the client's settings behind three option windows. An opener creates its
 * window on first use, reloads the copy and shows it; clicks change the copy, and OK writes it
 * back and reports it to the server. Painting lights the item found by the same hit test that a
 * click uses. The reconnect password is the exception: it goes from the shared text prompt to the
 * session without waiting for OK. Where a shared object such as the message sender is absent, the
 * step that needs it is left out.
 */
#include "windows/qo_optionforms.h"

#include <algorithm>
#include <utility>

#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/main_window_link.h"
#include "core/stage_session.h"
#include "engine/texts/game_texts.h"
#include "engine/util/keys.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/class_list_builder.h"
#include "windows/qo_messageform.h"
#include "windows/qo_textinputform.h"
#include "world/family_window_link.h"
#include "world/qo_role.h"

namespace qc {

// Holds the single window of each kind. The accessors below return references to these pointers,
// so an opener fills a slot and FreeOptionWindows empties it through the same call.
struct WindowsOptionFormInstances {
    Tqo_ChannelForm* ChannelForm = nullptr;
    Tqo_SpecialForm* SpecialForm = nullptr;
    Tqo_InpowerForm* InpowerForm = nullptr;
};

Tqo_ChannelForm*& ChannelForm() { return Instance<WindowsOptionFormInstances>().ChannelForm; }
Tqo_SpecialForm*& SpecialForm() { return Instance<WindowsOptionFormInstances>().SpecialForm; }
Tqo_InpowerForm*& InpowerForm() { return Instance<WindowsOptionFormInstances>().InpowerForm; }

namespace {

constexpr uint16_t kHoverText = 0x001F, kHoverBack = 0x07E0, kOnText = 0x0841, kOffText = 0xF800;
constexpr int32_t kLineHeight = 18, kTextWidth = 128;
constexpr int32_t kChannelTop = 25, kForceTop = 45;
constexpr int32_t kPasswordBytes = 16;
constexpr const char* kFullScreenLabel = "全萤幕模式";
constexpr const char* kWindowedLabel = "视窗模式";

// The option byte behind each client option item; item 23 (the display mode) has none.
constexpr int32_t OptionPosition(int32_t item) {
    // Item 1 maps to byte 60 and item 22 to 81; the later items follow no single formula. Callers
    // must leave out item 23: it would yield 83, the byte that belongs to item 27. Loading and
    // storing both use this mapping, so a change here moves an option in both directions.
    if (item <= 22) return 59 + item;
    if (item <= 26) return 60 + item;  // 24-26: 84-86
    if (item == 27) return 83;
    return 59 + item;                  // 28-32: 87-91
}

// The report pairs in the order the server reads them: identifier, item.
constexpr std::array<std::pair<uint8_t, int32_t>, 12> kReport{{
    {7, 1}, {6, 2}, {3, 3}, {4, 4}, {8, 9}, {10, 16}, {11, 17}, {12, 19}, {13, 20}, {14, 22}, {15, 25}, {16, 8}}};
constexpr uint8_t kInvertedReport = 14;

Tqo_ModalButton* MakeButton(Tqo_Form* owner, int32_t x, int32_t y, const char* picture) {
    auto* b = new Tqo_ModalButton(owner);
    b->SetBounds(x, y, 48, 20);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

void FrameWindow(Tqo_Form& w, int32_t left, int32_t top, int32_t width, int32_t height, const char* picture) {
    w.SetBounds(left, top, width, height);
    w.SetBorderWidth(8);
    w.LoadFrameSetC();
    w.Picture = MenuPictureIndex(picture);
    w.SetVisible(false);
}

// An item's label at (x, y) relative to the window: hovered, on or off.
void DrawItem(const Tqo_Form& w, int32_t x, int32_t y, const std::string_view label, bool hovered, bool on) {
    const ByteString text(label);
    if (hovered) DrawSizedText(0, w.Left + x, w.Top + y, 0, kHoverText, kHoverBack, kTextWidth, kLineHeight, text, false);
    else DrawSizedText(0, w.Left + x, w.Top + y, 0, on ? kOnText : kOffText, 0, kTextWidth, kLineHeight, text, true);
}

// Uses the handler's current mouse position, turned into window coordinates; without a handler
// nothing counts as hovered.
int32_t HoveredItem(const Tqo_Form& w, int32_t count, int32_t top) {
    if (MenuHandler() == nullptr) return 0;
    return OptionItemAt(count, top, MenuHandler()->MouseX - w.Left, MenuHandler()->MouseY - w.Top);
}

// A click uses the same lookup as the highlight, so the MouseDown methods ignore the coordinates
// they are passed.
int32_t ClickedItem(const Tqo_Form& w, int32_t count, int32_t top) { return HoveredItem(w, count, top); }

void ShowModal(Tqo_Form& w, Tqo_GrBasic* focus) {
    if (MenuHandler() != nullptr) {
        MenuHandler()->CancelHide(&w);
        MenuHandler()->SetFocus(focus);
        MenuHandler()->SetModal(true, &w);
    }
    if (!w.Visible) w.SetVisible(true);
}

// Ends the modal state only if this window holds it, so closing one window cannot take it from
// another that has become modal since.
void ReleaseModal(Tqo_Form& w) {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == &w) MenuHandler()->SetModal(false, &w);
}

void Wipe(ByteString& s) {
    // Clearing alone sets the length to zero and may leave the characters in the buffer, so they
    // are overwritten first.
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

// Upper-cases single-byte letters only. The second byte of a two-byte character can lie in the
// range of a to z, so it is stepped over: 61 A6 61 becomes 41 A6 61. A lead byte at the very end
// just ends the loop.
ByteString UpperAnsi(ByteString s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<uint8_t>(s[i]);
        if (b >= 0x80) {
            ++i;  // a two-byte character stays as it is
            continue;
        }
        if (b >= 'a' && b <= 'z') s[i] = static_cast<char>(b - 'a' + 'A');
    }
    return s;
}

template <typename T>
void Register(T* w) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
}

}  // namespace

// Items run left to right, then down, and both edges of a rectangle count. With top 25, the point
// (135, 50) lies in the second column (130 to 226) and the second row (45 to 61), which gives item
// 4. A point in the narrow gap between two rows returns 0.
int32_t OptionItemAt(int32_t count, int32_t top, int32_t x, int32_t y) {
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t c = (i - 1) % 2, r = (i - 1) / 2;
        if (x >= 20 + 110 * c && x <= 116 + 110 * c && y >= top + 20 * r && y <= top + 16 + 20 * r) return i;
    }
    return 0;
}

ByteString ScrambleReconnectPassword(const ByteString& text) {
    const std::string mask = Keys().Bytes("resume_password_mask_hex");
    const auto m = static_cast<uint8_t>(mask.empty() ? 0 : mask[0]);
    ByteString out = text;
    for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ m);
    return out;
}

// ---- Tqo_ChannelForm ------------------------------------------------------------------------------

Tqo_ChannelForm::Tqo_ChannelForm() {
    FrameWindow(*this, 290, 200, 238, 210, "add005");
    OkButton = MakeButton(this, 50, 165, "yes001");
    OkButton->OnClick = [this] { Apply(); };
    CancelButton = MakeButton(this, 135, 165, "yes002");
    CancelButton->OnClick = [this] { ReleaseModal(*this); };
}

void Tqo_ChannelForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t hovered = HoveredItem(*this, kItems, kChannelTop);
    for (int32_t i = 1; i <= kItems; ++i) {
        const int32_t c = (i - 1) % 2, r = (i - 1) / 2;
        // Switches are indexed by channel but labels by item: item 9 reads switch 10 and label 8.
        const bool on = Switches[static_cast<size_t>(ChannelOfItem(i))] != 0;
        const auto& labels = on ? ChatSwitchOnLabels : ChatSwitchOffLabels;
        DrawItem(*this, 20 + 110 * c, kChannelTop + 20 * r, labels[i - 1], i == hovered, on);
    }
}

void Tqo_ChannelForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_ChannelForm::MouseDown(uint32_t, int32_t, int32_t) {
    const int32_t item = ClickedItem(*this, kItems, kChannelTop);
    if (item == 0) return;
    uint8_t& s = Switches[static_cast<size_t>(ChannelOfItem(item))];
    s = s != 0 ? 0 : 1;
}

void Tqo_ChannelForm::ShowSettings() {
    LoadSwitches();
    ShowModal(*this, OkButton);
}

// Loads channel 9 too, although no item shows it, so that its setting survives StoreSwitches and
// goes out in SettingsText. Comparing with 0 turns any stored byte into exactly 0 or 1. Without a
// game set the previous switches stay.
void Tqo_ChannelForm::LoadSwitches() {
    if (GameSet() == nullptr) return;
    for (int32_t n = 1; n <= 13; ++n)
        Switches[static_cast<size_t>(n)] =
            GameSet()->Options[static_cast<size_t>(Tqo_GameSet::kChannelPosition[static_cast<size_t>(n - 1)])] != 0;
}

// The switches live twice in the options: where the rest of the client reads them and
// where the next login reports them from; both follow the window.
void Tqo_ChannelForm::StoreSwitches() {
    if (GameSet() == nullptr) return;
    for (int32_t n = 1; n <= 13; ++n) {
        const uint8_t v = Switches[static_cast<size_t>(n)];
        GameSet()->Options[static_cast<size_t>(Tqo_GameSet::kChannelPosition[static_cast<size_t>(n - 1)])] = v;
        GameSet()->Options[static_cast<size_t>(n)] = v;
    }
}

ByteString Tqo_ChannelForm::SettingsText() const {
    ByteString text;
    for (int32_t n = 1; n <= 13; ++n) {
        // The channel goes out as a raw byte, not as a digit: with channel 1 on and 2 off the text
        // begins 01 01 02 00.
        text.push_back(static_cast<char>(n));
        text.push_back(Switches[static_cast<size_t>(n)] != 0 ? 1 : 0);
    }
    return text;
}

void Tqo_ChannelForm::Apply() {
    ReleaseModal(*this);
    const ByteString text = SettingsText();
    StoreSwitches();
    if (MsgSender() != nullptr) SendChatChannelSettings(*MsgSender(), text);
}

// ---- Tqo_SpecialForm ------------------------------------------------------------------------------

Tqo_SpecialForm::Tqo_SpecialForm() {
    FrameWindow(*this, 280, 50, 300, 400, "ash004");
    OkButton = MakeButton(this, 60, 350, "yes001");
    OkButton->OnClick = [this] { Apply(); };
    CancelButton = MakeButton(this, 170, 350, "yes002");
    CancelButton->OnClick = [this] { Cancel(); };
    DisplayModeLabel = kWindowedLabel;
}

Tqo_SpecialForm::~Tqo_SpecialForm() = default;

// The inversion is for display only. Items[30] keeps the raw option byte, so clicks, loading and
// storing need no special case for it: 0 is shown as on, and the click that makes it 1 shows it as
// off.
bool Tqo_SpecialForm::ShownOn(int32_t item) const {
    const bool set = Items[static_cast<size_t>(item)] != 0;
    return item == 30 ? !set : set;
}

void Tqo_SpecialForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t hovered = HoveredItem(*this, kItems, kChannelTop);
    for (int32_t i = 1; i <= kItems; ++i) {
        const int32_t c = (i - 1) % 2, r = (i - 1) / 2;
        const bool on = ShownOn(i);
        const auto& labels = on ? SettingOnLabels : SettingOffLabels;
        // The texts stand right of their hit rectangles: 20 pixels in the first column, 30
        // in the second.
        DrawItem(*this, 40 + 120 * c, kChannelTop + 20 * r, labels[i - 1], i == hovered, on);
    }
}

void Tqo_SpecialForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_SpecialForm::MouseDown(uint32_t, int32_t, int32_t) {
    const int32_t item = ClickedItem(*this, kItems, kChannelTop);
    if (item == 0) return;
    uint8_t& s = Items[static_cast<size_t>(item)];
    s = s != 0 ? 0 : 1;
    // The prompt opens only when the switch goes on. The switch already stands at 1 while the
    // prompt is open; PasswordEntered puts it back to 0 if the player cancels.
    if (item == kAutoReconnectItem && s == 1) {
        Tqo_TextInputForm* prompt = TextInputForm();
        if (prompt == nullptr) {
            s = 0;  // no prompt, no password: the switch cannot go on
            return;
        }
        prompt->PromptText("请输入密码", [this](bool ok, const ByteString& text) { PasswordEntered(ok, text); });
        // Focusing shows the prompt with all its editors: the text editor is hidden after.
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(prompt->PasswordEditor);
        prompt->TextEditor->SetVisible(false);
        prompt->PasswordEditor->Clear();
        prompt->PasswordEditor->SetVisible(true);
    } else if (item == 26 && s == 1) {
        FamilyWindowLink().OpenChildMenu(9);
    } else if (item == kDisplayModeItem) {
        // Apply reads the wanted mode from this label, while the item byte decides how the item is
        // drawn. LoadOptions sets both together and each click flips both, so they stay in step.
        DisplayModeLabel = DisplayModeLabel == kFullScreenLabel ? kWindowedLabel : kFullScreenLabel;
    }
}

void Tqo_SpecialForm::ShowOptions() {
    LoadOptions();
    ShowModal(*this, OkButton);
}

void Tqo_SpecialForm::LoadOptions() {
    // The display mode comes from the main window's setting for the next start, not from an option
    // byte, and an unset value counts as windowed. It is loaded before the game set test, so it is
    // current even without a game set.
    const bool fullScreen = MainWindowLink().FullScreenNextStart.value_or(false);
    Items[kDisplayModeItem] = fullScreen ? 1 : 0;
    DisplayModeLabel = fullScreen ? kFullScreenLabel : kWindowedLabel;
    if (GameSet() == nullptr) return;
    for (int32_t i = 1; i <= kItems; ++i)
        if (i != kDisplayModeItem)
            Items[static_cast<size_t>(i)] = GameSet()->Options[static_cast<size_t>(OptionPosition(i))] != 0;
}

void Tqo_SpecialForm::StoreOptions() {
    if (GameSet() == nullptr) return;
    for (int32_t i = 1; i <= kItems; ++i)
        if (i != kDisplayModeItem)
            GameSet()->Options[static_cast<size_t>(OptionPosition(i))] = Items[static_cast<size_t>(i)];
    Context().GameStage().SetAutoResume(Items[kAutoReconnectItem] != 0);
}

ByteString Tqo_SpecialForm::ReportText() const {
    ByteString text;
    for (const auto& [id, item] : kReport) {
        // Each pair is the identifier and then 1 for on or 2 for off, never 0. Item 1 switched on
        // gives 07 01; item 22 switched on gives 0E 02, because its identifier is the inverted
        // one.
        bool on = Items[static_cast<size_t>(item)] != 0;
        if (id == kInvertedReport) on = !on;
        text.push_back(static_cast<char>(id));
        text.push_back(static_cast<char>(on ? 1 : 2));
    }
    return text;
}

void Tqo_SpecialForm::Apply() {
    ReleaseModal(*this);
    const ByteString report = ReportText();
    StoreOptions();
    if (MsgSender() != nullptr) SendClientOptions(*MsgSender(), report);

    const bool fullScreen = MainWindowLink().FullScreenNextStart.value_or(false);
    const bool wantFullScreen = DisplayModeLabel == kFullScreenLabel;
    // Compared with the mode already chosen for the next start, so the message appears for a real
    // change and not at each OK.
    if (wantFullScreen != fullScreen) {
        if (MessageForm() != nullptr) MessageForm()->ShowMessageBox("您的显示模式将会在下次执行时变更");
        MainWindowLink().FullScreenNextStart = wantFullScreen;
    }

    // Confirmed with the switch off: the session keeps no reconnect password, since
    // nothing would use it (switching on again asks for it anew).
    if (Items[kAutoReconnectItem] == 0)
        if (StageSession* session = CurrentSession()) session->DropReconnectPassword();
}

void Tqo_SpecialForm::Cancel() { ReleaseModal(*this); }

void Tqo_SpecialForm::PasswordEntered(bool ok, const ByteString& text) {
    if (ok) {
        // Stored at once and only scrambled (an empty one too); Cancel does not undo it.
        ByteString upper = UpperAnsi(text.substr(0, std::min<std::size_t>(text.size(), kPasswordBytes)));
        ByteString scrambled = ScrambleReconnectPassword(upper);
        // This readable copy is overwritten as soon as the scrambled one exists.
        Wipe(upper);
        if (StageSession* session = CurrentSession()) session->SetReconnectPassword(scrambled);
        Wipe(scrambled);
        BuildClassListPopup(255, 108, {});
    } else {
        Items[kAutoReconnectItem] = 0;
    }
    // Runs for both answers. MouseDown swapped the editors of the shared prompt, so they are
    // swapped back here; otherwise the next use of the prompt could show the password editor in
    // place of the text editor.
    if (Tqo_TextInputForm* prompt = TextInputForm()) {
        prompt->PasswordEditor->Clear();
        prompt->PasswordEditor->SetVisible(false);
        prompt->TextEditor->SetVisible(true);
    }
}

// ---- Tqo_InpowerForm ------------------------------------------------------------------------------

Tqo_InpowerForm::Tqo_InpowerForm() {
    FrameWindow(*this, 290, 220, 238, 200, "add003");
    OkButton = MakeButton(this, 50, 155, "yes001");
    OkButton->OnClick = [this] { Apply(); };
    CancelButton = MakeButton(this, 135, 155, "yes002");
}

void Tqo_InpowerForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 20, Top + 25, 0, kOnText, 0, 96, kLineHeight, "设定内力成数", true);
    const int32_t hovered = HoveredItem(*this, kItems, kForceTop);
    for (int32_t i = 1; i <= kItems; ++i) {
        const int32_t c = (i - 1) % 2, r = (i - 1) / 2;
        // The chosen share stands out in red; the others are plain.
        const bool chosen = SelectedShare == 10 * i;
        DrawItem(*this, 20 + 110 * c, kForceTop + 20 * r, PowerShareLabels[i - 1], i == hovered, !chosen);
    }
}

void Tqo_InpowerForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_InpowerForm::MouseDown(uint32_t, int32_t, int32_t) {
    const int32_t item = ClickedItem(*this, kItems, kForceTop);
    if (item != 0) SelectedShare = static_cast<uint8_t>(10 * item);
}

// The own character's share; 0 without an own character.
static uint8_t OwnShare() { return OwnRole() != nullptr ? OwnRole()->InnerPowerShare : 0; }

// The value 0, given when there is no own character, matches no item, so Paint marks none.
void Tqo_InpowerForm::LoadShare() { SelectedShare = OwnShare(); }

void Tqo_InpowerForm::Apply() {
    // The range test also guards the label lookup below: 10 to 100 gives index 0 to 9, while 0
    // would give -1. A share equal to the character's present one stops here, and since the last
    // line updates that share at once, a second OK sends nothing more.
    if (SelectedShare == OwnShare() || SelectedShare < 10 || SelectedShare > 100) return;
    if (MsgSender() != nullptr) SendInnerPowerSet(*MsgSender(), SelectedShare);
    Context().MessageLog().AddNote(ByteString("设定内力为") + ByteString(PowerShareLabels[SelectedShare / 10 - 1]), 0);
    if (OwnRole() != nullptr) OwnRole()->InnerPowerShare = SelectedShare;
}

// ---- opening ---------------------------------------------------------------------------------------

void OpenChannelSettings() {
    // The window is built and registered once and then kept. Each call still goes through
    // ShowSettings, which reloads the switches, so changes left by a cancelled visit are replaced
    // by the stored options.
    if (ChannelForm() == nullptr) {
        ChannelForm() = new Tqo_ChannelForm();
        Register(ChannelForm());
    }
    ChannelForm()->ShowSettings();
}

void OpenClientOptions() {
    if (SpecialForm() == nullptr) {
        SpecialForm() = new Tqo_SpecialForm();
        Register(SpecialForm());
    }
    SpecialForm()->ShowOptions();
}

void OpenForceShare() {
    if (InpowerForm() == nullptr) {
        InpowerForm() = new Tqo_InpowerForm();
        Register(InpowerForm());
    }
    InpowerForm()->LoadShare();
    if (MenuHandler() != nullptr) MenuHandler()->ShowLater(InpowerForm());
    else InpowerForm()->SetVisible(true);
}

void FreeOptionWindows() {
    // Deleting a null pointer does nothing, so a window that was never opened needs no test. Each
    // slot is emptied so that a later open call builds a new window instead of using a freed one.
    delete InpowerForm();
    InpowerForm() = nullptr;
    delete SpecialForm();
    SpecialForm() = nullptr;
    delete ChannelForm();
    ChannelForm() = nullptr;
}

}  // namespace qc
