#include "app/qo_stagectrl.h"
#include "base/single_state.h"
#include "ui/mouse_routing.h"

#include <algorithm>
#include <exception>
#include <cstring>
#include <string>
#include <utility>

#include "core/client_context.h"
#include "core/main_window_link.h"
#include "core/server_move.h"
#include "app/money_buttons.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "core/resume_state.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/random.h"
#include "core/game_set.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/util/keys.h"
#include "engine/sound/sound_player.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/qo_birthdaypops.h"
#include "windows/qo_messageform.h"
#include "base/game_tick.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "text/game_setting.h"

namespace qc {

Tqo_StageCtrl* StageCtrl() { return dynamic_cast<Tqo_StageCtrl*>(CurrentSession()); }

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

Tqo_StageCtrl::Tqo_StageCtrl(std::function<std::unique_ptr<platform::ClientSocket>()> socketFactory) {
    InstallInputRouters();
    Commute() = new Tqo_Commute(std::move(socketFactory));
    ReadDispatchSettings();
    CurrentStage = kIntro;
    NextStage = kIntro;
    EnterStage();
}

Tqo_StageCtrl::~Tqo_StageCtrl() {
    ClientContext& context = Context();
    Guarded("free scene", [&] { context.Scene().FreeWorld(); });
    FreeGlobal(LoginForm());
    FreeGlobal(DarkCodeForm());
    FreeGlobal(NewRoleForm());
    FreeGlobal(MonthPop());
    FreeGlobal(DatePop());
    Guarded("free game windows", [&] { context.Windows().FreeGameWindows(); });
    FreeMoneyButtons();
    Guarded("free session windows", [&] { context.Windows().FreeSessionWindows(); });
    FreeGlobal(MsgSender());
    Guarded("free background", [&] { context.StageScreen().FreeBackground(); });
    FreeGlobal(Commute());
}

bool Tqo_StageCtrl::AutoReconnectOn() const { return Context().GameStage().AutoReconnectOn(); }

bool Tqo_StageCtrl::CaptureResume() { return Context().GameStage().CaptureResumeState(*this); }

void Tqo_StageCtrl::ClearResumeState() { ClearResumeRecord(Resume); }

uint32_t Tqo_StageCtrl::Now() const { return ElapsedMs(); }

void Tqo_StageCtrl::InstallInputRouters() {
    // The menu handler's routers (scene, pop-ups, modality, cursor, elements, world); the
    // handler is looked up at each event, as it comes and goes with the user interface.
    // Keys and clicks wait while the client moves to another server.
    OnMouseDown = [](int32_t button, uint32_t shift, int32_t x, int32_t y) {
        if (ServerMove().InputBlock) return;
        if (MenuHandler()) MenuHandler()->MouseDown(button, shift, x, y);
    };
    OnMouseUp = [](int32_t button, uint32_t shift, int32_t x, int32_t y) {
        if (MenuHandler()) MenuHandler()->MouseUp(button, shift, x, y);
    };
    OnMouseMove = [](uint32_t shift, int32_t x, int32_t y) {
        if (MenuHandler()) MenuHandler()->MouseMove(shift, x, y);
    };
    OnDblClick = [] {
        if (MenuHandler()) MenuHandler()->DblClick();
    };
    OnKeyDown = [](uint16_t& key, uint32_t shift) {
        if (ServerMove().InputBlock) return;
        if (MenuHandler()) MenuHandler()->KeyDown(key, shift);
    };
    OnKeyUp = [](uint16_t& key, uint32_t shift) {
        if (MenuHandler()) MenuHandler()->KeyUp(key, shift);
    };
    OnKeyPress = [](uint8_t ch) {
        if (ServerMove().InputBlock) return;
        if (MenuHandler()) MenuHandler()->KeyPress(ch);
    };
}

void Tqo_StageCtrl::ProcessMenuQueues() {
    if (MenuHandler()) MenuHandler()->ProcessQueues();
}

void Tqo_StageCtrl::ClearPreviousHover() {
    if (MenuHandler()) MenuHandler()->PrevHovered = nullptr;
}

void Tqo_StageCtrl::ClearHovered() {
    if (MenuHandler()) MenuHandler()->Hovered = nullptr;
}

void Tqo_StageCtrl::HideWindowLater(Tqo_GrBasic* window) {
    if (MenuHandler()) MenuHandler()->HideLater(window);
}

void Tqo_StageCtrl::ReleaseModal() {
    if (MenuHandler()) MenuHandler()->SetModal(false, nullptr);
}

// ---- stages ----------------------------------------------------------------------

void Tqo_StageCtrl::EnterStage() {
    // The closing stage is left into itself (it builds nothing and names no next stage):
    // only its first entry is a change worth a line.
    const bool again = CurrentStage == kClose && NextStage == kClose;
    CurrentStage = NextStage;
    if (!again)
        LogInfo("stage " + std::to_string(CurrentStage) +
                " entered (0 intro, 1 login, 2 new character, 3 game, 4 closing)");
    ClearPreviousHover();
    BuildStage(CurrentStage);
}

void Tqo_StageCtrl::BuildStage(uint8_t stage) {
    switch (stage) {
        case kIntro:
            Context().StageScreen().LoadBackground(kIntro);
            NextStage = kLogin;
            break;
        case kLogin: {
            if (!MsgSender()) MsgSender() = new Tqo_MsgSender(Commute());
            // The login picture is decoration: a failure to load it is ignored.
            Guarded("login background", [&] { Context().StageScreen().LoadBackground(kLogin); });
            if (!LoginForm()) LoginForm() = new Tqo_LoginForm();
            LoginForm()->SetVisible(true);
            if (!DarkCodeForm()) DarkCodeForm() = new Tqo_DarkCodeForm();
            DarkCodeForm()->Visible = false;
            NextStage = kNewRole;
            if (!ResumeAccount.empty()) {
                if (!ResumeAddress.empty()) ServerAddress = ResumeAddress;
                ByteString password = UnmaskedResumePassword();
                LoginForm()->SetCredentials(ResumeAccount, password);
                ConnectAndLogin(ResumeAccount, password);
                std::fill(password.begin(), password.end(), '\0');
                SetCursor(11);
            }
            break;
        }
        case kNewRole:
            if (!NewRoleForm()) NewRoleForm() = new Tqo_NewRoleForm();
            // The birthday pop-ups that the window opens from its month and day buttons.
            if (!MonthPop()) {
                MonthPop() = new Tqo_MonthPop();
                if (MenuHandler()) MenuHandler()->AddForm(MonthPop());
            }
            if (!DatePop()) {
                DatePop() = new Tqo_DatePop();
                if (MenuHandler()) MenuHandler()->AddForm(DatePop());
            }
            NewRoleForm()->ResetAttributes(StartAttributes);
            NewRoleForm()->FocusName();
            NextStage = kGame;
            break;
        case kGame: {
            const uint32_t now = Now();
            GameStageStart = now;
            const int32_t extra = Random().Next(100000);
            AddressReportTime = now + 100000u + static_cast<uint32_t>(std::clamp(extra, 0, 99999));
            Context().Windows().CreateGameWindows(Commute() && Commute()->RestartFlag);
            Context().Scene().CreateWorld();
            Guarded("money buttons", [] { CreateMoneyButtons(); });
            NextStage = kClose;
            break;
        }
        case kClose:
        default:
            break;
    }
}

void Tqo_StageCtrl::TearDownStage(uint8_t stage) {
    switch (stage) {
        case kIntro:
            Context().StageScreen().FreeBackground();
            break;
        case kLogin:
            Guarded("leave login stage", [&] {
                FreeGlobal(LoginForm());
                FreeGlobal(DarkCodeForm());
                if (EnteringGameFlag) Context().StageScreen().FreeBackground();
            });
            break;
        case kNewRole:
            Guarded("leave new-character stage", [&] {
                FreeGlobal(NewRoleForm());
                FreeGlobal(MonthPop());
                FreeGlobal(DatePop());
                Context().StageScreen().FreeBackground();
            });
            break;
        case kGame:
            Guarded("leave game stage", [&] {
                StopMusic();
                Context().Windows().FreeGameWindows();
                FreeMoneyButtons();
            });
            Context().Scene().FreeWorld();
            FreeGlobal(MsgSender());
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

void Tqo_StageCtrl::ReadDispatchSettings() {
    DispatchRecordLimit = kDefaultDispatchRecords;
    DispatchTimeLimitMs = kDefaultDispatchMs;
    DispatchByteLimit = kDefaultDispatchBytes;
    ReceiveBacklogBytes = Tqo_Commute::kDefaultReceiveBacklogBytes;
    try {
        const auto ini = GameSettingIniPath();
        if (ini && platform::FileExists(*ini)) {
            const platform::IniFile file(*ini);
            const int32_t records = file.ReadInteger("Net", "DispatchRecordsPerTick", 0);
            const int32_t ms = file.ReadInteger("Net", "DispatchMsPerTick", 0);
            const int32_t backlogKb = file.ReadInteger("Net", "ReceiveBacklogKB", 0);
            const int32_t tickKb = file.ReadInteger("Net", "DispatchKBPerTick", 0);
            if (records > 0) DispatchRecordLimit = static_cast<uint32_t>(records);
            if (tickKb > 0) DispatchByteLimit = static_cast<size_t>(tickKb) * 1024;
            if (ms > 0) DispatchTimeLimitMs = static_cast<uint32_t>(ms);
            if (backlogKb > 0) ReceiveBacklogBytes = static_cast<size_t>(backlogKb) * 1024;
        }
    } catch (const std::exception& e) {
        LogWarning(std::string("dispatch settings: ") + e.what());
    }
    // Records kept waiting at most: while this many wait, the socket is not read, so a
    // flooding server meets TCP's flow control instead of filling the client's memory.
    // Big records are bounded by their bytes as well.
    if (Commute()) {
        Commute()->ReceiveBacklogLimit = std::max<size_t>(static_cast<size_t>(DispatchRecordLimit) * 2, 1024);
        Commute()->ReceiveBacklogBytes = ReceiveBacklogBytes;
    }
}

void Tqo_StageCtrl::StageTick() {
    TickRunningFlag = 1;
    AdvanceServerCounter();
    // The records received so far, in arrival order, before anything is sent, up to the
    // tick's budget (a count and a share of the tick's time); the rest wait, in order,
    // for the next tick. Draining every record in one tick would let a flooding server
    // stop drawing, input and keep-alives for as long as it sends.
    const uint64_t start = platform::CurrentClock().MonotonicMs();
    uint32_t dispatched = 0;
    size_t bytes = 0;
    // The bytes a record weighs against the byte budget: an ignored code is dropped unread.
    const MessageRegistry& registry = Context().Messages();
    const auto weight = [&registry](uint8_t code, size_t size) {
        return registry.KindOf(code) == MessageRegistry::Kind::Ignored ? size_t{0} : size;
    };
    while (Commute() && !Commute()->ReceivedCodes.empty()) {
        if (dispatched >= DispatchRecordLimit) break;
        if (dispatched != 0) {
            if (platform::CurrentClock().MonotonicMs() - start >= DispatchTimeLimitMs) break;
            if (bytes + weight(Commute()->ReceivedCodes.front(), Commute()->NextPayloadSize()) > DispatchByteLimit)
                break;
        }
        ++dispatched;
        uint8_t code = 0;
        // The payload where it lies on the received list: no copy per record.
        std::string_view payload;
        Commute()->TakeRecord(code, payload);
        bytes += weight(code, payload.size());
        DispatchServerMessage(code, payload);
    }
    if (Commute()) {
        Commute()->PumpSendQueues();
        Commute()->FlushSendBuffers();
        if (Commute()->SendStalled && Commute()->ConnectedFlag) OnSendStalled();
    }
    ProcessMenuQueues();
    switch (CurrentStage) {
        case kLogin:
            // Unsigned difference: correct across the wrap of the 32-bit tick.
            if (LoginWaitFlag && Now() - LoginWaitStart > kLoginTimeoutMs) LoginTimeout();
            else if (LoginAnswerWaitFlag && Now() - LoginAnswerWaitStart > kLoginTimeoutMs) LoginTimeout();
            break;
        case kGame:
            // A login to another server (a planned move) that goes unanswered is as good
            // as a lost link: keys and clicks are held back until it is answered.
            if ((LoginWaitFlag && Now() - LoginWaitStart > kLoginTimeoutMs) ||
                (LoginAnswerWaitFlag && Now() - LoginAnswerWaitStart > kLoginTimeoutMs)) {
                GameLoginFailed("no answer from " + ServerAddress + " in " + std::to_string(kLoginTimeoutMs / 1000) +
                                " s");
            }
            GameStageTick();
            break;
        case kClose:
            LeaveStage();
            break;
        default:
            break;
    }
}

void Tqo_StageCtrl::GameStageTick() {
    GameStageService& work = Context().GameStage();
    ShowPlayTimeNotices();
    // The signed difference tells "before" across the wrap of the 32-bit tick.
    if (!AddressReportSent && static_cast<int32_t>(Now() - AddressReportTime) > 0) {
        AddressReportSent = 1;
        work.SendAddressReport();
    }
    SendPendingMove();
    if (SoundForm()) SoundForm()->UpdateMusic();
    Context().Scene().Run();
    work.HelperTick();
}

void Tqo_StageCtrl::DrawStage() {
    // Hover change and hover hand-over (the windows' hit test finds the hovered element
    // again while they draw), then the stage picture.
    if (MenuHandler()) MenuHandler()->BeginFrameHover();
    Context().StageScreen().DrawStage(CurrentStage);
}

void Tqo_StageCtrl::ReloadBackground() {
    if (CurrentStage <= kNewRole) Context().StageScreen().LoadBackground(CurrentStage);
    // The game stage's icons are made again with the surfaces, sized by the video class
    // they found, and their caches start empty.
    else if (CurrentStage == kGame) CreateItemIconDB();
}

void Tqo_StageCtrl::CreateItemIconDB() {
    // Option byte 14: 0 and 1 keep 100 icons and 40 ground pictures, 1 with the icon
    // sheet; 2 keeps 200 and 80 with the sheet. Another value (only a hand-edited file
    // holds one) is taken as 0.
    const uint8_t videoClass = GameSet() ? GameSet()->Options[14] : 0;
    IconSlotCount() = videoClass == 2 ? 200 : 100;
    GroundSlotCount() = videoClass == 2 ? 80 : 40;
    delete ItemPictureDB();
    ItemPictureDB() = new Tqo_DXSurItemDB(videoClass == 1 || videoClass == 2);
    // Without the item archives the slots show no icons; the game stage still runs.
    try {
        ItemPictureDB()->OpenArchives("pic\\items.mrg");
    } catch (const std::exception& e) {
        LogError(std::string("item pictures: ") + e.what());
    }
}

// ---- connection ------------------------------------------------------------------

void Tqo_StageCtrl::ConnectAndLogin(const ByteString& account, const ByteString& password) {
    Account = account;
    Password = password;
    Commute()->SetOnConnect([this] { OnServerConnected(); });
    Commute()->SetOnDisconnect([this] { OnServerDisconnected(); });
    Commute()->SetOnError([this](platform::SocketErrorKind kind, int& code) { OnServerSocketError(kind, code); });
    LoginWaitFlag = 1;
    LoginWaitStart = Now();
    Commute()->Connect(ServerAddress, Narrow<uint16_t>(ServerPort));
}

void Tqo_StageCtrl::OnServerConnected() {
    Commute()->ClearSendQueues();
    LoginWaitFlag = 0;
    Commute()->ConnectedFlag = 1;
    if (!MsgSender()) MsgSender() = new Tqo_MsgSender(Commute());
    MsgSender()->SendLogin(Account, Password);
    LoginAnswerWaitFlag = 1;
    LoginAnswerWaitStart = Now();
}

void Tqo_StageCtrl::LoginAgain(const ByteString& account, const ByteString& password) {
    Account = account;
    Password = password;
    if (!MsgSender()) MsgSender() = new Tqo_MsgSender(Commute());
    MsgSender()->SendLogin(Account, Password);
    LoginWaitFlag = 1;
    LoginWaitStart = Now();
}

void Tqo_StageCtrl::DisconnectIfConnected() {
    if (!Commute() || !Commute()->SelectedSocket().IsConnected()) return;
    // A disconnect of our own is no lost connection: its event must not show the
    // lost-connection box or start a reconnection on top of what closed the link.
    closingLink_ = true;
    try {
        Commute()->Disconnect();
    } catch (...) {
        closingLink_ = false;
        throw;
    }
    closingLink_ = false;
    Commute()->ConnectedFlag = 0;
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
    // The window closing with the link up disconnects too: that is no lost connection.
    if (closingLink_ || MainWindowLink().ClosingWhileConnected) {
        Commute()->ConnectedFlag = 0;
        return;
    }
    if (MainWindowLink().SwitchTargetKnown() && !Commute()->SwitchCompletedFlag) {
        // The main loop logs in again on the other game socket.
        Commute()->DroppedFlag = 1;
        return;
    }
    // A planned move closed the link: the main loop connects to the new server.
    if (ServerMove().Pending) {
        Commute()->DroppedFlag = 1;
        return;
    }
    ReportLostConnection();
}

void Tqo_StageCtrl::OnSendStalled() {
    // A server that takes nothing of what is sent is as good as gone: the link is closed
    // here (no second report from its disconnect event) and reported as lost.
    DisconnectIfConnected();
    ReportLostConnection();
}

void Tqo_StageCtrl::ReportLostConnection() {
    LogWarning("connection to the server lost");
    // Printed on stderr when the run ends with the box's failure exit code; a link lost
    // behind a box that already ends the game leaves that box's reason standing.
    MainWindowLink().GiveFailureReason("connection to the server lost");
    if (!ServerEndedFlag) {
        Context().Windows().CloseSmallGames();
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
    if (Commute()) Commute()->ConnectedFlag = 0;
}

void Tqo_StageCtrl::GameLoginFailed(const ByteString& why) {
    LogWarning("the game server could not be reached: " + why);
    LoginWaitFlag = 0;
    LoginAnswerWaitFlag = 0;
    // The box must take the player's click.
    ServerMove().InputBlock = false;
    ServerMove().Pending = false;
    DisconnectIfConnected();
    ReportLostConnection();
}

void Tqo_StageCtrl::OnServerSocketError(platform::SocketErrorKind kind, int& code) {
    if (kind == platform::SocketErrorKind::Connect) {
        LogWarning("cannot connect to " + ServerAddress + ":" + std::to_string(ServerPort) + " (" +
                   std::strerror(code) + ")");
    }
    code = 0;
    // Past the error limit every error, a failed connect too, ends the game below.
    const bool pastLimit = SocketErrorCount > kSocketErrorLimit;
    if (!pastLimit && kind == platform::SocketErrorKind::Connect && CurrentStage == kLogin && LoginWaitFlag &&
        !Commute()->ConnectedFlag) {
        // A refused or failed connect is known at once: the player is told in the login
        // window instead of waiting out the login timeout, and the next attempt connects
        // anew (a repeated login on a link that never opened would go nowhere).
        LoginWaitFlag = 0;
        LoginAnswerWaitFlag = 0;
        SetCursor(0);
        if (LoginForm()) LoginForm()->LoginCount = 0;
        ShowLoginBox("连接不到服务器");
        return;
    }
    if (!pastLimit && kind == platform::SocketErrorKind::Connect && CurrentStage == kGame && LoginWaitFlag) {
        GameLoginFailed("cannot connect to " + ServerAddress);
        return;
    }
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
    // No box (the login just ends), but a line and a failure exit code.
    const std::string reason =
        "login timed out: no answer from the server in " + std::to_string(kLoginTimeoutMs / 1000) + " s";
    LogWarning(reason);
    MainWindowLink().FailureExitCode = 4;
    MainWindowLink().GiveFailureReason(reason);
    LoginWaitFlag = 0;
    LoginAnswerWaitFlag = 0;
    WipeCredentials();
    DisconnectIfConnected();
    CloseMainWindow();
}

void Tqo_StageCtrl::ExitFromLogin() {
    WipeCredentials();
    DisconnectIfConnected();
    CloseMainWindow();
}

void Tqo_StageCtrl::ResetStartAttributes(const std::array<uint8_t, 7>& values) {
    if (NewRoleForm() == nullptr) return;
    StartAttributes = values;
    NewRoleForm()->ResetAttributes(values);
}

void Tqo_StageCtrl::QuitGame() {
    DisconnectIfConnected();
    bool keep = ReconnectTriedFlag && AutoReconnectOn() && !ResumeAccount.empty();
    keep = keep && CaptureResume();
    keep = keep && !AltF4Flag && !MainWindowLink().ClosingWhileConnected;
    if (!keep) {
        DropReconnectPassword();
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

void Tqo_StageCtrl::SetReconnectPassword(const ByteString& scrambled) {
    // The option window scrambles with the same mask byte: kept as it comes.
    std::fill(ResumePasswordMasked.begin(), ResumePasswordMasked.end(), '\0');
    ResumeAccount = Account;
    ResumePasswordMasked = scrambled;
}

void Tqo_StageCtrl::DropReconnectPassword() {
    std::fill(ResumeAccount.begin(), ResumeAccount.end(), '\0');
    ResumeAccount.clear();
    std::fill(ResumePasswordMasked.begin(), ResumePasswordMasked.end(), '\0');
    ResumePasswordMasked.clear();
}

ByteString Tqo_StageCtrl::UnmaskedResumePassword() const {
    const uint8_t mask = ResumeMask();
    ByteString p = ResumePasswordMasked;
    for (char& c : p) c = static_cast<char>(static_cast<uint8_t>(c) ^ mask);
    return p;
}

// ---- shared helpers of the handlers ----------------------------------------------

void Tqo_StageCtrl::ShowBoxThen(const ByteString& text, std::function<void()> onClose) {
    Context().Windows().ShowBoxThen(text, std::move(onClose));
}

void Tqo_StageCtrl::ShowFatalBox(const ByteString& text) {
    // The run ends with a failure code once the box is closed: its text is the reason
    // (one error line), unless an earlier failure gave and logged one (a lost connection).
    MainWindowLink().FailureExitCode = 5;
    if (MainWindowLink().GiveFailureReason("the game ended with the box: " + text))
        LogError("the game ends with the box: " + text);
    // The box stays up and in front of any window the game still opens behind it (a map
    // event, a server record already received): hidden, it would leave the player in a
    // game that can no longer end.
    if (MessageForm()) {
        MessageForm()->ShowGameEndingBox(text, [this] { QuitGame(); });
        return;
    }
    ShowBoxThen(text, [this] { QuitGame(); });
}

void Tqo_StageCtrl::ShowLoginBox(const ByteString& text) {
    ShowBoxThen(text, [] {
        if (LoginForm()) LoginForm()->Retry();
    });
}

void Tqo_StageCtrl::AddNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void Tqo_StageCtrl::SetCursor(int cursor) { Context().StageScreen().SetCursor(cursor); }

}  // namespace qc
