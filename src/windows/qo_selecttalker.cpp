/*
 * Chooses whom a whisper goes to. A name is typed into the partner window, or a click on a row of
 * the recent-partner pop-up writes it there, and Confirm then offers it to the ship windows, the
 * war screen and the control bar in turn. The control bar's two setters store the player's id,
 * print a line and pick the channel button. The windows reach one another through the global
 * pointers that CreatePartnerWindows fills, and the code that follows those pointers checks them
 * for null first.
 */
#include "windows/qo_selecttalker.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/war_screen_link.h"
#include "net/qo_comm.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_controlform.h"
#include "windows/ship_window_links.h"
#include "world/qo_playermanager.h"

namespace qc {

struct WindowsSelectTalkerInstances {
    Tqo_SelectTalkerForm* SelectTalkerForm = nullptr;
    Tqo_TalkerPop* TalkerPop = nullptr;
};

Tqo_SelectTalkerForm*& SelectTalkerForm() { return Instance<WindowsSelectTalkerInstances>().SelectTalkerForm; }
Tqo_TalkerPop*& TalkerPop() { return Instance<WindowsSelectTalkerInstances>().TalkerPop; }

namespace {

constexpr int32_t kRowLeft = 8, kRowRight = 96, kRowTop = 12, kRowHeight = 18, kRowTextHeight = 16;
constexpr int32_t kNameBytes = 16;
// The cross-server rooms whose whisper stays the ordinary whisper channel.
constexpr int32_t kFirstPlainWhisperRoom = 17334, kLastPlainWhisperRoom = 17336;
constexpr int32_t kWhisperChannel = 1, kCrossServerWhisperChannel = 3;

const char* LocalisedPicture(const char* plain, const char* simplified) {
    return IsSimplifiedChinese(false) ? simplified : plain;
}

void PartnerLine(const ByteString& name, uint8_t kind) {
    Context().MessageLog().AddChatLineFrom(ByteString("交谈对象设为 ") + name, kind, true, -1);
}

}  // namespace

// ---- the control bar's partner -------------------------------------------------------------------

void Tqo_ControlForm::SetTalkTarget(int32_t id) {
    const Tqo_Player* player = PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr;
    // An unknown id, or no player manager, leaves the current partner and channel as they were.
    if (player == nullptr) return;
    // The ship control window takes the partner while it is shown.
    if (ShipWindows().Get().TakeTalkTarget(player->Id)) return;
    TalkTargetId = player->Id;
    PartnerLine(player->Name, 3);
    const int32_t map = Context().OwnCharacter().MapId();
    const bool crossServer = Commute() != nullptr && Commute()->CrossServerLink != 0;
    // Both ends belong to the plain rooms: over a cross-server link, map 17335 keeps channel 1,
    // while 17333 gets channel 3 and its own caption.
    if (crossServer && (map < kFirstPlainWhisperRoom || map > kLastPlainWhisperRoom)) {
        SetChannelButton(kCrossServerWhisperChannel);
        ChannelButton->SetCaption("点人密频");
    } else {
        SetChannelButton(kWhisperChannel);
    }
}

// Unlike the choice by id, this does not ask the ship windows, which Confirm has already done, and
// it sets the ordinary whisper channel on any map.
void Tqo_ControlForm::SetTalkTargetByName(bool chosen, const ByteString& name) {
    if (!chosen) return;
    const int32_t index = PlayerManager() != nullptr ? PlayerManager()->IndexOfName(name) : -1;
    const Tqo_Player* player = index >= 0 ? PlayerManager()->GetPlayer(index) : nullptr;
    // A missing manager and an unknown name both end here with the same note, and the old partner
    // stays.
    if (player == nullptr) return Context().MessageLog().AddNote(name + " 不在游戏中", 0);
    TalkTargetId = player->Id;
    PartnerLine(name, 2);
    SetChannelButton(kWhisperChannel);
}

// ---- Tqo_TalkerPop --------------------------------------------------------------------------------

Tqo_TalkerPop::Tqo_TalkerPop() {
    SetBounds(341, 222, 106, 200);
    Picture = MenuPictureIndex("ivt006");
    SetVisible(false);
}

ByteString Tqo_TalkerPop::ShownName(const ByteString& name) {
    if (name.size() < 12) return name;
    // Six two-byte characters make 12 bytes; name[10] starts the sixth, so five are kept.
    // "abcdefghijkl" is cut to "abcdefghijk". The cast is needed because a signed char would never
    // reach 0x80.
    return name.substr(0, static_cast<uint8_t>(name[10]) >= 0x80 ? 10 : 11);
}

void Tqo_TalkerPop::AddRecentTalker(int32_t id, const ByteString& name) {
    // A known id returns at once, so its stored name is not refreshed either.
    for (int32_t i = 0; i < RecentCount; ++i)
        if (RecentIds[static_cast<size_t>(i)] == id) return;
    if (RecentCount == kRecent) {
        // Entries 1 to 9 move down to 0 to 8 and the new one takes place 9, while RecentCount
        // stays 10. Ids and names must move together, since a row is one index into both.
        for (int32_t i = 1; i < kRecent; ++i) {
            RecentIds[static_cast<size_t>(i - 1)] = RecentIds[static_cast<size_t>(i)];
            RecentNames[static_cast<size_t>(i - 1)] = RecentNames[static_cast<size_t>(i)];
        }
        RecentIds[kRecent - 1] = id;
        RecentNames[kRecent - 1] = name;
        return;
    }
    RecentIds[static_cast<size_t>(RecentCount)] = id;
    RecentNames[static_cast<size_t>(RecentCount)] = name;
    ++RecentCount;
}

// Works in screen coordinates, edges included. With the pop-up at (341, 222), x must lie in 349 to
// 437; row 0 covers y 234 to 250 and row 1 y 252 to 268, so y 251 falls in the gap and gives -1.
int32_t Tqo_TalkerPop::RowAt(int32_t x, int32_t y) const {
    if (x < Left + kRowLeft || x > Left + kRowRight) return -1;
    for (int32_t i = 0; i < RecentCount; ++i) {
        const int32_t top = Top + kRowTop + kRowHeight * i;
        if (y >= top && y <= top + kRowTextHeight) return i;
    }
    return -1;
}

void Tqo_TalkerPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t hovered = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < RecentCount; ++i) {
        const ByteString shown = ShownName(RecentNames[static_cast<size_t>(i)]);
        const int32_t x = Left + kRowLeft, y = Top + kRowTop + kRowHeight * i;
        if (i == hovered) DrawSizedText(0, x, y, 0, 0x07E0, 0xF800, 200, 15, shown, false);
        else DrawSizedText(0, x, y, 0, 0x0841, 0, 200, 15, shown, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_TalkerPop::MouseDown(uint32_t, int32_t, int32_t) {
    if (MenuHandler() == nullptr) return;
    // The handler's mouse position is used instead of the arguments, as in Draw, so the click hits
    // the row that is highlighted.
    const int32_t row = RowAt(MenuHandler()->MouseX, MenuHandler()->MouseY);
    if (row < 0 || SelectTalkerForm() == nullptr) return;
    Tqo_Editor* editor = SelectTalkerForm()->NameEditor;
    editor->Clear();
    // The editor gets the full stored name, not the shortened one on the row, because the player
    // is later looked up by it. The partner itself changes only on Confirm.
    editor->SetText(RecentNames[static_cast<size_t>(row)]);
}

// ---- Tqo_SelectTalkerForm -------------------------------------------------------------------------

Tqo_SelectTalkerForm::Tqo_SelectTalkerForm() {
    SetBounds(300, 150, 205, 142);
    Picture = MenuPictureIndex("ivt002");
    NameEditor = new Tqo_Editor(this);
    NameEditor->SetBounds(43, 50, 100, 20);
    NameEditor->SetMaxLength(kNameBytes);
    NameEditor->OnEnter = [this](uint16_t&, uint32_t) { EditorEnter(); };
    OkButton = new Tqo_ModalButton(this);
    OkButton->SetBounds(46, 93, 48, 20);
    OkButton->Picture = MenuPictureIndex(LocalisedPicture("ivt003", "ivt003s"));
    OkButton->OnClick = [this] { Confirm(); };
    // No OnClick is set: cancelling leaves the partner as it was, and ClearInput empties the typed
    // text.
    CancelButton = new Tqo_ModalButton(this);
    CancelButton->SetBounds(115, 93, 48, 20);
    CancelButton->Picture = MenuPictureIndex(LocalisedPicture("ivt004", "ivt004s"));
    ListButton = new Tqo_Button(this);
    ListButton->SetBounds(148, 50, 17, 20);
    ListButton->Picture = MenuPictureIndex("ivt005");
    ListButton->OnClick = [this] { ShowRecentTalkers(); };
    SetVisible(false);
}

void Tqo_SelectTalkerForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 40, Top + 24, 0, 0x0841, 0, 200, 18, "请输入传音对象", true);
}

void Tqo_SelectTalkerForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The test uses the picture's own pixels, so its transparent parts do not catch the mouse for
    // this window.
    if (MenuPictureOpaqueAt(Picture, handler.MouseX - Left, handler.MouseY - Top)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_SelectTalkerForm::Confirm() {
    // The ship building panel, then the shown ship control window take the name first.
    // The war screen takes it while it stands in for the hidden control bar.
    if (ShipWindows().Get().TakeTalkerName(NameEditor->Text)) return;
    Tqo_ControlForm* bar = ControlForm();
    const bool barShown = bar != nullptr && bar->Visible;
    if (!barShown && WarScreen().Get().TakeTalkerName(NameEditor->Text)) return;
    // When the bar is absent or hidden and the war screen declines, the name is dropped without a
    // note.
    if (barShown) bar->SetTalkTargetByName(true, NameEditor->Text);
}

void Tqo_SelectTalkerForm::EditorEnter() {
    if (MenuHandler() == nullptr) return Confirm();
    // Going through the button runs its own press handling as well, which a direct call of Confirm
    // would skip.
    OkButton->MouseDown(0, MenuHandler()->MouseX, MenuHandler()->MouseY);
}

void Tqo_SelectTalkerForm::ClearInput() {
    NameEditor->Clear();
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
    else SetVisible(true);
}

void Tqo_SelectTalkerForm::ShowRecentTalkers() {
    if (TalkerPop() != nullptr) TalkerPop()->Popup(0, 0);
}

// Each window is checked by itself, so a repeated call creates just what is absent.
void CreatePartnerWindows() {
    if (SelectTalkerForm() == nullptr) {
        SelectTalkerForm() = new Tqo_SelectTalkerForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(SelectTalkerForm());
    }
    if (TalkerPop() == nullptr) {
        TalkerPop() = new Tqo_TalkerPop();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(TalkerPop());
    }
}

void FreePartnerWindows() {
    // Deleting null does nothing, so this may run without windows. The pointers are reset for the
    // null checks elsewhere, and the remembered partners go with the pop-up that holds them.
    delete TalkerPop();
    TalkerPop() = nullptr;
    delete SelectTalkerForm();
    SelectTalkerForm() = nullptr;
}

}  // namespace qc
