#include "app/qo_stagectrl.h"
#include "ui/mouse_routing.h"

#include <algorithm>
#include <exception>
#include <random>
#include <string>
#include <utility>

#include "app/main_window_link.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/util/keys.h"
#include "engine/sound/sound_player.h"
#include "features/economy/vy_backhandle.h"
#include "features/skills/zil_importantmes.h"
#include "games/uvo_happypoke.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "base/game_tick.h"
#include "windows/qo_itemform.h"
#include "windows/qo_messageform.h"
#include "windows/qo_monthcardform.h"
#include "windows/qo_noteform.h"

namespace qc {

Tqo_StageCtrl* StageCtrl = nullptr;

namespace {

// Wiping the credentials overwrites them with texts of the program's own (ten
// lower-case letters each), so nothing of the real values stays in the fields.
constexpr const char* kWipeFillers[3] = {"kqzvwmxjlt", "pfrhnbdoye", "ugcsaiwqzm"};

// The one-byte mask of the resume password (a setting, never logged).
uint8_t ResumeMask() {
    const std::string b = Keys().Bytes("resume_password_mask_hex");
    return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
}

void Overwrite(ByteString& s, const char* filler) {
    std::fill(s.begin(), s.end(), '\0');
    s.assign(filler);
}

// Runs `f`; an error is logged and dropped (guarded teardown groups, stage entry).
template <typename F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogError(std::string(what) + ": " + e.what());
    }
}

template <typename T>
void FreeGlobal(T*& global) {
    T* p = global;
    global = nullptr;
    delete p;
}

}  // namespace

Tqo_StageCtrl::Tqo_StageCtrl(Hooks h, std::function<std::unique_ptr<platform::ClientSocket>()> socketFactory)
    : hooks(std::move(h)) {
    InstallInputRouters();
    Commute = new Tqo_Commute(std::move(socketFactory));
    CurrentStage = kIntro;
    NextStage = kIntro;
    EnterStage();
}

Tqo_StageCtrl::~Tqo_StageCtrl() {
    if (SceneCtrl) {
        Guarded("free scene", [] { SceneCtrl->FreeWorld(); });
        FreeGlobal(SceneCtrl);
    }
    FreeGlobal(LoginForm);
    FreeGlobal(DarkCodeForm);
    FreeGlobal(NewRoleForm);
    FreeGameWindows();
    FreeGlobal(BackHandle);
    FreeGlobal(ImportantMes);
    FreeGlobal(MonthCardForm3);
    FreeGlobal(SaveMonthCardForm);
    FreeGlobal(MsgSender);
    if (hooks.freeBackground) Guarded("free background", hooks.freeBackground);
    FreeGlobal(Commute);
}

uint32_t Tqo_StageCtrl::Now() const { return ElapsedMs(); }

void Tqo_StageCtrl::InstallInputRouters() {
    // The menu handler's routers (scene, pop-ups, modality, cursor, elements, world).
    ::qc::InstallInputRouters(*this);
}

void Tqo_StageCtrl::ProcessMenuQueues() {
    if (hooks.processMenuQueues) {
        hooks.processMenuQueues();
    } else if (MenuHandler) {
        MenuHandler->ProcessQueues();
    }
}

void Tqo_StageCtrl::ClearPreviousHover() {
    if (hooks.clearPreviousHover) {
        hooks.clearPreviousHover();
    } else if (MenuHandler) {
        MenuHandler->PrevHovered = nullptr;
    }
}

void Tqo_StageCtrl::ClearHovered() {
    if (hooks.clearHovered) {
        hooks.clearHovered();
    } else if (MenuHandler) {
        MenuHandler->Hovered = nullptr;
    }
}

void Tqo_StageCtrl::ReleaseModal() {
    if (hooks.setModal) {
        hooks.setModal(false);
    } else if (MenuHandler) {
        MenuHandler->SetModal(false, nullptr);
    }
}

// ---- stages ----------------------------------------------------------------------

void Tqo_StageCtrl::EnterStage() {
    CurrentStage = NextStage;
    ClearPreviousHover();
    BuildStage(CurrentStage);
}

void Tqo_StageCtrl::BuildStage(uint8_t stage) {
    switch (stage) {
        case kIntro:
            if (hooks.loadBackground) hooks.loadBackground(kIntro);
            NextStage = kLogin;
            break;
        case kLogin: {
            if (!MsgSender) MsgSender = new Tqo_MsgSender(Commute);
            // The login picture is decoration: a failure to load it is ignored.
            if (hooks.loadBackground) Guarded("login background", [&] { hooks.loadBackground(kLogin); });
            if (!LoginForm) LoginForm = new Tqo_LoginForm();
            LoginForm->SetVisible(true);
            if (!DarkCodeForm) DarkCodeForm = new Tqo_DarkCodeForm();
            DarkCodeForm->Visible = false;
            NextStage = kNewRole;
            if (!ResumeAccount.empty()) {
                ByteString password = UnmaskedResumePassword();
                LoginForm->SetCredentials(ResumeAccount, password);
                ConnectAndLogin(ResumeAccount, password);
                std::fill(password.begin(), password.end(), '\0');
                SetCursor(11);
            }
            break;
        }
        case kNewRole:
            if (!NewRoleForm) NewRoleForm = new Tqo_NewRoleForm();
            NewRoleForm->ResetAttributes(StartAttributes);
            NewRoleForm->FocusName();
            NextStage = kGame;
            break;
        case kGame: {
            const uint32_t now = Now();
            GameStageStart = now;
            int32_t extra = 0;
            if (hooks.random) {
                extra = hooks.random(100000);
            } else {
                static std::minstd_rand rng(static_cast<uint32_t>(now));
                extra = static_cast<int32_t>(rng() % 100000u);
            }
            AddressReportTime = now + 100000u + static_cast<uint32_t>(std::clamp(extra, 0, 99999));
            CreateGameWindows();
            SceneCtrl = new Tqo_SceneCtrl();
            SceneCtrl->CreateWorld();
            NextStage = kClose;
            break;
        }
        case kClose:
        default:
            break;
    }
}

void Tqo_StageCtrl::CreateGameWindows() {
    // The reward-bag handler, the message log and the item windows; the other game
    // windows (control bar, system buttons, command panel, character sheets, skills,
    // chat pop-ups, maps) join this list as they are built.
    const bool restarting = Commute && Commute->RestartFlag;
    if (!BackHandle) BackHandle = new TVy_BackHandle();
    if (!NoteForm) {
        NoteForm = new Tqo_NoteForm();
        NoteForm->SetVisible(true);
        if (MenuHandler != nullptr) MenuHandler->AddForm(NoteForm);
    }
    if (!ItemForm) ItemForm = new Tqo_ItemForm();
    if (!ItemInfoForm) ItemInfoForm = new Tqo_ItemInfoForm();
    if (!restarting && !ImportantMes) {
        ImportantMes = new Tzil_ImportantMes(0);
        ImportantMes->Visible = true;
    }
}

void Tqo_StageCtrl::FreeGameWindows() {
    FreeGlobal(ItemInfoForm);
    FreeGlobal(ItemForm);
    FreeGlobal(NoteForm);
}

void Tqo_StageCtrl::TearDownStage(uint8_t stage) {
    switch (stage) {
        case kIntro:
            if (hooks.freeBackground) hooks.freeBackground();
            break;
        case kLogin:
            Guarded("leave login stage", [&] {
                FreeGlobal(LoginForm);
                FreeGlobal(DarkCodeForm);
                if (EnteringGameFlag && hooks.freeBackground) hooks.freeBackground();
            });
            break;
        case kNewRole:
            Guarded("leave new-character stage", [&] {
                FreeGlobal(NewRoleForm);
                if (hooks.freeBackground) hooks.freeBackground();
            });
            break;
        case kGame:
            Guarded("leave game stage", [&] {
                StopMusic();
                FreeGameWindows();
            });
            if (SceneCtrl) SceneCtrl->FreeWorld();
            FreeGlobal(SceneCtrl);
            FreeGlobal(MsgSender);
            break;
        case kClose:
            CloseMainWindow();
            break;
        default:
            break;
    }
}

void Tqo_StageCtrl::LeaveStage() {
    TearDownStage(CurrentStage);
    TickRunningFlag = 0;
    Guarded("enter stage", [&] { EnterStage(); });
}

void Tqo_StageCtrl::StageTick() {
    TickRunningFlag = 1;
    // Every record received so far, in arrival order, before anything is sent.
    while (Commute && !Commute->ReceivedCodes.empty()) {
        const uint8_t code = Commute->ReceivedCodes.front();
        Commute->ReceivedCodes.pop_front();
        ByteString payload;
        if (!Commute->ReceivedPayloads.empty()) {
            payload = std::move(Commute->ReceivedPayloads.front());
            Commute->ReceivedPayloads.pop_front();
        }
        DispatchServerMessage(code, payload);
    }
    if (Commute) {
        Commute->PumpSendQueues();
        Commute->FlushSendBuffers();
    }
    ProcessMenuQueues();
    switch (CurrentStage) {
        case kLogin:
            // Unsigned difference: correct across the wrap of the 32-bit tick.
            if (LoginWaitFlag && Now() - LoginWaitStart > kLoginTimeoutMs) LoginTimeout();
            break;
        case kGame:
            // The signed difference tells "before" across the wrap of the 32-bit tick.
            if (!AddressReportSent && static_cast<int32_t>(Now() - AddressReportTime) > 0) {
                AddressReportSent = 1;
                if (hooks.sendAddressReport) hooks.sendAddressReport();
            }
            if (hooks.gameStageWork) hooks.gameStageWork();
            if (SceneCtrl) SceneCtrl->RunFrame();
            break;
        case kClose:
            LeaveStage();
            break;
        default:
            break;
    }
}

void Tqo_StageCtrl::DrawStage() {
    // Hover change and hover hand-over (the windows' hit test finds the hovered element
    // again while they draw), then the stage picture.
    if (MenuHandler) MenuHandler->BeginFrameHover();
    if (hooks.drawStage) hooks.drawStage(CurrentStage);
}

void Tqo_StageCtrl::ReloadBackground() {
    if (CurrentStage <= kNewRole && hooks.loadBackground) hooks.loadBackground(CurrentStage);
}

// ---- connection ------------------------------------------------------------------

void Tqo_StageCtrl::ConnectAndLogin(const ByteString& account, const ByteString& password) {
    Account = account;
    Password = password;
    Commute->SetOnConnect([this] { OnServerConnected(); });
    Commute->SetOnDisconnect([this] { OnServerDisconnected(); });
    Commute->SetOnError([this](platform::SocketErrorKind kind, int& code) { OnServerSocketError(kind, code); });
    LoginWaitFlag = 1;
    LoginWaitStart = Now();
    Commute->Connect(ServerAddress, Narrow<uint16_t>(ServerPort));
}

void Tqo_StageCtrl::OnServerConnected() {
    Commute->NormalQueue.clear();
    Commute->PriorityQueue.clear();
    LoginWaitFlag = 0;
    Commute->ConnectedFlag = 1;
    if (!MsgSender) MsgSender = new Tqo_MsgSender(Commute);
    MsgSender->SendLogin(Account, Password);
}

void Tqo_StageCtrl::LoginAgain(const ByteString& account, const ByteString& password) {
    Account = account;
    Password = password;
    if (!MsgSender) MsgSender = new Tqo_MsgSender(Commute);
    MsgSender->SendLogin(Account, Password);
    LoginWaitFlag = 1;
    LoginWaitStart = Now();
}

void Tqo_StageCtrl::DisconnectIfConnected() {
    if (!Commute || !Commute->SelectedSocket().IsConnected()) return;
    // A disconnect of our own is no lost connection: its event must not show the
    // lost-connection box or start a reconnection on top of what closed the link.
    closingLink_ = true;
    try {
        Commute->Disconnect();
    } catch (...) {
        closingLink_ = false;
        throw;
    }
    closingLink_ = false;
    Commute->ConnectedFlag = 0;
}

bool Tqo_StageCtrl::TryAutoReconnect() {
    if (AutoReconnectOn() && !ReconnectTriedFlag && CaptureResume()) {
        ReconnectTriedFlag = 1;
        QuitGame();
        return true;
    }
    return false;
}

void Tqo_StageCtrl::OnServerDisconnected() {
    if (closingLink_) {
        Commute->ConnectedFlag = 0;
        return;
    }
    if (MainWindowLink.SwitchTargetKnown() && !Commute->SwitchCompletedFlag) {
        // The main loop logs in again on the other game socket.
        Commute->DroppedFlag = 1;
        return;
    }
    if (!ServerEndedFlag) {
        CloseHappyPokeIfOpen();
        if (LogoutRequestedFlag) {
            ShowFatalBox("server connected broken. type: 12");
        } else if (AutoReconnectOn() && CaptureResume() && !ReconnectTriedFlag) {
            ReconnectTriedFlag = 1;
            QuitGame();
        } else {
            ShowFatalBox("server connected broken. type: 12");
        }
    } else if (CurrentStage != kGame) {
        if (!TryAutoReconnect()) ShowFatalBox("网路传输中断，游戏即将结束");
    }
    if (Commute) Commute->ConnectedFlag = 0;
}

void Tqo_StageCtrl::OnServerSocketError(platform::SocketErrorKind kind, int& code) {
    code = 0;
    if (kind == platform::SocketErrorKind::Send || kind == platform::SocketErrorKind::Receive) {
        SocketErrorCount = CheckedAdd(SocketErrorCount, 1);
    }
    if (SocketErrorCount > kSocketErrorLimit) {
        if (!TryAutoReconnect()) ShowFatalBox("网路传输错误，游戏即将结束");
    } else if (kind == platform::SocketErrorKind::Disconnect) {
        if (!TryAutoReconnect()) ShowFatalBox("网路传输中断，游戏即将结束");
    }
}

void Tqo_StageCtrl::WipeCredentials() {
    Overwrite(Password, kWipeFillers[0]);
    Overwrite(NewLoginPassword, kWipeFillers[1]);
    Overwrite(Account, kWipeFillers[2]);
}

void Tqo_StageCtrl::LoginTimeout() {
    LoginWaitFlag = 0;
    WipeCredentials();
    DisconnectIfConnected();
    CloseMainWindow();
}

void Tqo_StageCtrl::ExitFromLogin() {
    WipeCredentials();
    DisconnectIfConnected();
    CloseMainWindow();
}

void Tqo_StageCtrl::QuitGame() {
    DisconnectIfConnected();
    bool keep = ReconnectTriedFlag && AutoReconnectOn() && !ResumeAccount.empty();
    keep = keep && CaptureResume();
    keep = keep && !AltF4Flag && !MainWindowLink.ClosingWhileConnected;
    if (!keep) {
        std::fill(ResumeAccount.begin(), ResumeAccount.end(), '\0');
        ResumeAccount.clear();
        std::fill(ResumePasswordMasked.begin(), ResumePasswordMasked.end(), '\0');
        ResumePasswordMasked.clear();
        WipeCredentials();
    }
    CloseMainWindow();
}

void Tqo_StageCtrl::StoreResume(const ByteString& account, const ByteString& password) {
    ResumeAccount = account;
    const uint8_t mask = ResumeMask();
    ResumePasswordMasked = password;
    for (char& c : ResumePasswordMasked) c = static_cast<char>(static_cast<uint8_t>(c) ^ mask);
}

ByteString Tqo_StageCtrl::UnmaskedResumePassword() const {
    const uint8_t mask = ResumeMask();
    ByteString p = ResumePasswordMasked;
    for (char& c : p) c = static_cast<char>(static_cast<uint8_t>(c) ^ mask);
    return p;
}

// ---- shared helpers of the handlers ----------------------------------------------

void Tqo_StageCtrl::ShowBoxThen(const ByteString& text, std::function<void()> onClose) {
    if (MessageForm) {
        MessageForm->ShowMessageBoxThen(text, std::move(onClose));
        return;
    }
    // Without the window framework there is no box to wait for: the message goes to
    // the log and the close action follows at once.
    LogWarning("message box without a window: " + text);
    if (onClose) onClose();
}

void Tqo_StageCtrl::ShowFatalBox(const ByteString& text) {
    ShowBoxThen(text, [this] { QuitGame(); });
}

void Tqo_StageCtrl::ShowLoginBox(const ByteString& text) {
    ShowBoxThen(text, [] {
        if (LoginForm) LoginForm->Retry();
    });
}

void Tqo_StageCtrl::AddNote(const ByteString& text) {
    if (NoteForm) {
        NoteForm->AddNote(text, 0);
    } else {
        LogInfo("note without a message log: " + text);
    }
}

void Tqo_StageCtrl::SetCursor(int cursor) {
    if (hooks.setCursor) hooks.setCursor(cursor);
}

}  // namespace qc
