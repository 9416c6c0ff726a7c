/*
 * Builds the system menu and carries out its entries. Each entry button's click hands its own tag
 * to RunEntry, which picks one action and then calls OnClose for a tag it knows. The switches live
 * in GameSet and the chat history in NoteForm, and both are tested for null before use. Most
 * results are reported as notes in the message log, while the online time opens a box and leaving
 * the game waits for the answer to a question.
 */
#include "windows/qo_optionforms.h"
#include "windows/qo_sysform.h"

#include "core/client_context.h"
#include "core/game_set.h"
#include "core/stage_session.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "windows/qo_messageform.h"
#include "windows/qo_newinfoform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_passwordforms.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoSysformInstances {
    Tqo_SysForm* SysForm = nullptr;
};

// Gives a reference to the stored pointer, so it can be assigned as well as read; the constructor
// hands it to BindGlobal.
Tqo_SysForm*& SysForm() { return Instance<WindowsQoSysformInstances>().SysForm; }

namespace {

// The entries' pictures by tag: the simplified display type's, then the other's.
constexpr const char* kEntryPictures[Tqo_SysForm::kEntryCount][2] = {
    {"add031s", "sys002"}, {"add037s", "sys008"}, {"add033s", "sys004"}, {"add039s", "sys010"},
    {"add035s", "sys006"}, {"add036s", "sys007"}, {"add032s", "sys003"}, {"add040s", "sys011"},
    {"add034s", "sys005"}, {"add038s", "sys009"},
};

// One unit of the online counter is 75 seconds.
constexpr int64_t kOnlineUnitSeconds = 75;

void Note(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

ByteString OnlineTimeText(int32_t counter) {
    // Widened to 64 bits before multiplying, so no counter can overflow. A counter of 100 is 7500
    // seconds: 2 hours, with 300 seconds left that make 5 minutes. Seconds short of a minute are
    // dropped.
    const int64_t seconds = static_cast<int64_t>(counter) * kOnlineUnitSeconds;
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds % 3600) / 60;
    return ByteString("累计上线时间：") + IntToStr(hours) + "小时" + IntToStr(minutes) + "分";
}

Tqo_SysForm::Tqo_SysForm() {
    SetBounds(150, 30, 523, 458);
    SetBorderWidth(0);
    Picture = MenuPictureIndex("sys001");
    const bool simplified = IsSimplifiedChinese(false);
    for (int32_t t = 0; t < kEntryCount; ++t) {
        auto* entry = new Tqo_DoCloseButton(this);
        entry->Tag = t;
        // Even tags fill the left column and odd tags the right, one row for every two tags: tag 5
        // sits at x 282, y 103 + 57 * 2 = 217.
        entry->SetBounds(t % 2 == 0 ? 100 : 282, 103 + 57 * (t / 2), 140, 30);
        entry->Picture = MenuPictureIndex(kEntryPictures[t][simplified ? 0 : 1]);
        // The tag is captured by value because the loop variable is gone when the click comes.
        entry->OnClick = [this, t] { RunEntry(t); };
        Entries[static_cast<size_t>(t)] = entry;
    }
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(432, 70, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { OnClose(); };
    Visible = false;
    BindGlobal(SysForm());
}

void Tqo_SysForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tqo_SysForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_SysForm::RunEntry(int32_t tag) {
    switch (tag) {
    case 0: ShowOnlineTime(); break;
    case 1: OpenChangePassword(); break;
    case 2: OpenHelp(); break;
    case 3: ToggleMusic(); break;
    case 4: OpenChannels(); break;
    case 5: ToggleSound(); break;
    case 6: ClearChat(); break;
    case 7: OpenOptions(); break;
    case 8: ToggleChatDisplay(); break;
    case 9: AskExit(); break;
    default: return;
    }
    // Reached even when the action returned early, as a password change refused in the prison
    // does; an unknown tag returns before it.
    OnClose();
}

void Tqo_SysForm::ShowOnlineTime() {
    const ByteString text = OnlineTimeText(OnlineCounter());
    if (MessageForm() != nullptr) MessageForm()->ShowMessageBox(text);
    else Context().Windows().ShowBoxThen(text, nullptr);
}

void Tqo_SysForm::OpenChangePassword() {
    if (Context().OwnCharacter().MapId() == kPrisonMap) {
        Note("狱中不能使用任何指令");
        return;
    }
    OpenChangePasswordWindow();
}

void Tqo_SysForm::OpenHelp() { OpenHelpWindow(); }

void Tqo_SysForm::ToggleMusic() {
    if (GameSet() == nullptr) return;
    GameSet()->SetMusic(!GameSet()->MusicOn);
    // MusicOn is read again after SetMusic, so the note tells the state the setting now has.
    Note(GameSet()->MusicOn ? "音乐打开" : "音乐关闭");
}

void Tqo_SysForm::ToggleSound() {
    if (GameSet() == nullptr) return;
    // Option 0 is the sound-effect switch.
    const bool on = GameSet()->Options[0] == 0;
    // `on` is the state wanted, the opposite of the stored one: an option of 0 asks for sound on,
    // anything else for sound off.
    GameSet()->SetSound(on);
    Note(on ? "音效打开" : "音效关闭");
}

void Tqo_SysForm::OpenChannels() { OpenChannelSettings(); }

void Tqo_SysForm::OpenOptions() { OpenClientOptions(); }

void Tqo_SysForm::ClearChat() {
    if (NoteForm() != nullptr) NoteForm()->ClearHistory();
    Note("荧幕对话清除");
}

void Tqo_SysForm::ToggleChatDisplay() {
    if (GameSet() == nullptr) return;
    // Any non-zero value counts as on and becomes 0, so the switch holds 0 or 1 after this.
    GameSet()->ScreenChatOn = GameSet()->ScreenChatOn ? 0 : 1;
    const bool on = GameSet()->ScreenChatOn != 0;
    Note(on ? "荧幕对话打开" : "荧幕对话关闭");
    if (NoteForm() != nullptr) {
        NoteForm()->WindowView = on;
        NoteForm()->HistoryShown = on;
    }
}

void Tqo_SysForm::AskExit() {
    // The answer goes to a static method and the lambda captures nothing, so it does not depend on
    // this form still existing.
    Context().Questions().AskOkCancel(0, "确定要离开游戏？", [](bool ok, int32_t) { ExitAnswered(ok); });
}

void Tqo_SysForm::ExitAnswered(bool ok) {
    // The session is looked up when the answer arrives, so an OK given after it has ended does
    // nothing.
    if (!ok || CurrentSession() == nullptr) return;
    CurrentSession()->LeaveGame();
}

// Runs from the close button as well as at the end of RunEntry. It does not hide the form itself.
void Tqo_SysForm::OnClose() {
    if (Context().Battle().FightRecord() != nullptr) Context().Battle().CancelFightCommand();
}

}  // namespace qc
