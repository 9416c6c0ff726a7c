// The stage controller's handlers of the login result and the account messages: whether
// a login succeeds, how the client goes on from the login stage (first password set-up,
// character creation, game entry) and how the server ends a session.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "core/client_context.h"
#include "core/introducer_prefix.h"
#include "core/main_window_link.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/qo_stagectrl.h"
#include "base/bytestring.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/util/text_utils.h"
#include "engine/util/keys.h"
#include "base/net_message.h"
#include "net/qo_comm.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_090_150.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "net/wire.h"
#include "base/game_tick.h"

namespace qc {
namespace {

// The 50-byte entry block of the own avatar inside the game-entry record.
constexpr size_t kEnterBlockSize = 50;

int32_t ReadCharacterId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative character id");
    return id;
}

// A whole text read as a decimal int32 (an optional minus sign, then digits only).
bool ReadDecimal(const ByteString& text, int32_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out, 10);
    return error == std::errc() && at == end;
}

Tqo_MsgSender& Sender() {
    if (!MsgSender()) throw PlainError("message builder not created");
    return *MsgSender();
}

}  // namespace

// A fatal account message: the session is over, so a later disconnect adds no
// lost-connection box of its own in the game stage.
void Tqo_StageCtrl::ShowFatalAccountBox(const ByteString& text) {
    ServerEndedFlag = 1;
    ShowFatalBox(text);
}

// ---- outgoing messages of these handlers --------------------------------------------

void Tqo_StageCtrl::SendChangePassword() {
    qc::SendChangePassword(Sender(), Password, NewLoginPassword, NewSecondPassword);
}

void Tqo_StageCtrl::SendDataChecksums(int mode) {
    // DataChecksumReport (code 116): the mode byte, then the checksum text of that mode.
    // A data file that cannot be read sends nothing; the error is logged and the login
    // goes on (the game entry that follows must not hang on a missing file).
    std::optional<ByteString> text;
    try {
        text = Context().DataChecksum().ChecksumDataFiles(mode);
    } catch (const GameError& e) {
        LogError(std::string("data checksums: ") + e.what());
        return;
    }
    if (!text) return;
    qc::SendDataChecksums(Sender(), mode, *text);
}

void Tqo_StageCtrl::RequestEnterGame(uint8_t slot, const ByteString& roleRecord) {
    PendingRoleSlot = slot;
    Sender().SendClientCheckReport(MainWindowLink().ClientBuildValue);
    SendEnterGame(Sender(), slot, roleRecord);
}

void Tqo_StageCtrl::EnterGameFromLogin() {
    RequestEnterGame(1, ByteString());
    NextStage = kGame;
    EnteringGameFlag = 1;
}

// ---- login result (code 1) ----------------------------------------------------------

void Tqo_StageCtrl::ParseNewRoleRemainder(PayloadReader& r) {
    r.ShortString();  // not used
    const bool hasPoolKind = r.Remaining() > 12;
    for (uint8_t& a : StartAttributes) a = r.Byte();
    OwnCharacterId = ReadCharacterId(r);
    r.Byte();  // not used
    if (hasPoolKind) {
        switch (r.Byte()) {
            case 2: MainWindowLink().PointPoolB = 1; break;
            case 3: MainWindowLink().PointPoolC = 1; break;
            case 4: MainWindowLink().PointPoolD = 1; break;
            default: MainWindowLink().PointPoolA = 1; break;
        }
    }
}

void Tqo_StageCtrl::ParseRoleRemainder(PayloadReader& r) {
    const size_t remainderSize = r.Remaining();
    RoleName = r.ShortString();
    const size_t s = RoleName.size();
    for (uint8_t& b : RoleBytes) b = r.Byte();
    OwnCharacterId = ReadCharacterId(r);
    // The point-pool byte counts only when the remainder is longer than S + 13 bytes
    // (a remainder of exactly S + 13 bytes leaves it unread), as the server expects.
    if (remainderSize > s + 13) {
        switch (r.Byte()) {
            case 1: MainWindowLink().PointPoolA = 1; break;
            case 2: MainWindowLink().PointPoolB = 1; break;
            case 3: MainWindowLink().PointPoolC = 1; break;
            case 4: MainWindowLink().PointPoolD = 1; break;
            default: break;
        }
    }
}

void Tqo_StageCtrl::HandleLoginResult(PayloadReader& r) {
    LoginAnswerWaitFlag = 0;
    SetCursor(0);
    const uint8_t result = r.Byte();
    LogInfo(result == 0 ? "login refused by the server" : "login accepted by the server");
    if (result == 0) {
        LoginWaitFlag = 0;
        const uint8_t reason = r.Byte();
        if (LoginForm()) LoginForm()->LastRefusalReason = reason;
        switch (reason) {
            case 1: ShowLoginBox("账号登录错误"); break;
            case 2: ShowLoginBox("用户名不存在"); break;
            case 3: ShowLoginBox("账号或密码太简单,请重新输入"); break;
            case 7: Context().Windows().OpenRegistrationWindow(); break;
            case 8: ShowLoginBox("密码错误"); break;
            case 11: ShowFatalAccountBox("帐号密码错误"); break;
            case 15: ShowLoginBox("帐号已有人使用"); break;
            case 16: ShowLoginBox("账号封停,不能登录"); break;
            case 17: ShowLoginBox("同一ip登陆帐号数超过阀值"); break;
            case 20: ShowFatalAccountBox("客户端版本与服务器版本不匹配！"); break;
            case 25: ShowFatalAccountBox("连接不到服务器"); break;
            case 30: ShowLoginBox("连接不到服务器"); break;
            case 50:
                // The server answers the registration with a new login result; the wait
                // (and its timeout) starts again from now, not from the first connect.
                LoginWaitFlag = 1;
                LoginWaitStart = Now();
                Context().Windows().DropRegistrationWindow();
                break;
            case 51:
            case 55:
                ShowBoxThen("您所提供的认证资讯不规范", [] { Context().Windows().OpenRegistrationWindow(); });
                break;
            case 52:
                ShowFatalAccountBox("很抱歉，您属于未成年人，无法继续游戏，游戏即将结束。请您好好学习，天天向上。");
                DisconnectIfConnected();
                break;
            case 53:
                ShowFatalAccountBox("账号信息错误");
                DisconnectIfConnected();
                break;
            case 54:
                ShowFatalAccountBox("您已有身份证信息");
                DisconnectIfConnected();
                break;
            case 56:
                ShowBoxThen("身份证信息已被注册", [] { Context().Windows().OpenRegistrationWindow(); });
                break;
            default:
                break;
        }
        return;
    }
    if (r.Size() == 3) return;

    Context().Windows().DropRegistrationWindow();
    // An unallocated table reads as all zero; the server-event handler allocates it.
    for (auto& table : EventTables) std::fill(table.begin(), table.end(), 0);
    ApplyConnectionSeed(r.Bytes(4));
    LoginWaitFlag = 0;
    const ByteString token = r.ShortString();
    Ping().Enabled = true;
    Ping().Restart(Now());

    const KeySettings& keys = Keys();
    if (token == keys.Text("login_token_password_then_new_role")) {
        ParseNewRoleRemainder(r);
        PasswordThenNewRoleFlag = 1;
        if (LoginForm()) LoginForm()->SetVisible(false);
        if (DarkCodeForm()) DarkCodeForm()->FocusFirstPassword();
    } else if (token == keys.Text("login_token_new_role")) {
        ParseNewRoleRemainder(r);
        LeaveStage();
    } else if (token == keys.Text("login_token_password_then_game")) {
        ParseRoleRemainder(r);
        PasswordThenGameFlag = 1;
        if (LoginForm()) LoginForm()->SetVisible(false);
        if (DarkCodeForm()) DarkCodeForm()->FocusFirstPassword();
    } else {
        SendDataChecksums(2);
        SendDataChecksums(1);
        EnterGameFromLogin();
        RoleCount = 1;
        ParseRoleRemainder(r);
    }
}

// ---- the other account messages -----------------------------------------------------

void Tqo_StageCtrl::HandleNoOperation(PayloadReader&) {}

void Tqo_StageCtrl::HandleSessionEnded(PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t reason = r.Byte();
    if (id != OwnCharacterId && id != 0) {
        Context().World().RemoveCharacter(id);
        return;
    }
    if (id != OwnCharacterId) return;  // id 0 while the own id is known

    ServerEndedFlag = 1;
    if (reason != 3) DisconnectIfConnected();
    Context().Windows().CloseSmallGames();
    switch (reason) {
        case 2: ShowFatalBox("游戏版本不对，请更新最新游戏"); break;
        case 3:
            if (CurrentStage == kLogin) {
                SetCursor(0);
                LoginWaitFlag = 0;
                // Hidden at the end of the tick, not while the dispatch walks the windows.
                if (LoginForm()) HideWindowLater(LoginForm());
                Context().Windows().OpenTopUpWindow();
            } else {
                ShowFatalBox("帐号使用期限已到，请重新储值，游戏即将结束");
            }
            break;
        case 4: ShowFatalBox("密码错误，游戏即将结束"); break;
        case 5: {
            const uint16_t minutes = r.UInt16();
            ShowFatalBox("帐号被锁，请等待约" + IntToStr(minutes) + "分钟再执行游戏");
            break;
        }
        case 10: ShowFatalBox("帐号已有人使用，游戏即将结束"); break;
        case 214: ShowFatalBox("在安全区停留过久,请重新进入"); break;
        case 215: ShowFatalBox("离开竞技场"); break;
        default:
            if (!TryAutoReconnect()) ShowFatalBox("server connected broken. type: " + IntToStr(reason));
            break;
    }
}

void Tqo_StageCtrl::HandlePasswordChangeResult(PayloadReader& r) {
    const uint8_t result = r.Byte();
    switch (result) {
        case 0:
            if (PasswordThenNewRoleFlag || PasswordThenGameFlag) {
                ShowFatalAccountBox("第一次设定密码失败，游戏即将结束");
            } else {
                AddNote("更改密码失败");
            }
            break;
        case 1:
            if (PasswordThenNewRoleFlag) {
                LeaveStage();
            } else if (PasswordThenGameFlag) {
                EnterGameFromLogin();
            } else {
                AddNote("更改密码成功");
            }
            break;
        case 2: SendChangePassword(); break;
        case 3: ShowFatalAccountBox("设定暗码失败，游戏即将结束"); break;
        case 4: ShowFatalAccountBox("设定暗密码与原先暗密码相同,请重新设定"); break;
        case 5: ShowFatalAccountBox("设定密码与原先密码相同,请重新设定"); break;
        default: break;
    }
}

void Tqo_StageCtrl::HandleGameEntry(PayloadReader& r) {
    if (CurrentStage == kGame) {
        // Leaving the game stage ends the session; that is what a game entry does here,
        // but never as if the player had closed the game.
        const std::string reason = "the server sent a game entry (code 30) during the game: the session ends";
        LogError(reason);
        ServerEndedFlag = 1;
        MainWindowLink().FailureExitCode = 5;
        MainWindowLink().GiveFailureReason(reason);
        LeaveStage();
        return;
    }
    LeaveStage();
    const int32_t clock = r.Int32();
    ClientContext& context = Context();
    context.Scene().SetGameClock(clock, Now());
    ByteString record = r.Rest();
    if (record.size() < 2) throw RangeError("game entry without a character record");
    const uint16_t n = static_cast<uint16_t>(static_cast<uint8_t>(record[0]) |
                                             (static_cast<uint8_t>(record[1]) << 8));
    const size_t at = 47 + 5 * static_cast<size_t>(n);
    if (at > record.size() || record.size() - at < kEnterBlockSize) {
        throw RangeError("game entry record too short for its entry block");
    }
    const ByteString block = record.substr(at, kEnterBlockSize);
    record.erase(at, kEnterBlockSize);
    // The entry block is the own avatar's (place 0 of the visible characters).
    context.World().ApplyOwnEnterInfo(block);
    context.OwnCharacter().LoadOwnRole(record);
    context.Scene().EnterScene(context.OwnCharacter().MapId());
    ClearHovered();
}

void Tqo_StageCtrl::HandleRoleNameCheckResult(PayloadReader& r) {
    const uint8_t taken = r.Byte();
    ReleaseModal();
    if (taken != 0) {
        ShowBoxThen("此名字已有人使用", nullptr);
        if (NewRoleForm()) NewRoleForm()->Busy = false;
        return;
    }
    if (!NewRoleForm()) throw PlainError("no new-character window");
    RequestEnterGame(PendingRoleSlot, NewRoleForm()->BuildRoleRecord());
}

void Tqo_StageCtrl::HandleRoleDeleteResult(PayloadReader& r) {
    switch (r.Byte()) {
        case 1:
            ShowBoxThen("删除角色成功，游戏即将结束", [this] {
                DisconnectIfConnected();
                QuitGame();
            });
            break;
        case 2: AddNote("删除角色失败"); break;
        default: break;
    }
}

void Tqo_StageCtrl::HandleReferrerPrompt(PayloadReader& r) {
    ReferralValue = r.Int32();
    const uint8_t ask = r.Byte();
    if (ask == 0) {
        ReferralDoneFlag = 1;
        return;
    }
    PromptReferrer();
}

void Tqo_StageCtrl::PromptReferrer() {
    // Showing the prompt again takes it off the hide queue of its previous answer.
    if (!Context().Windows().PromptText("请输入给你正式版游戏光碟的玩家ID", [this](bool answered, const ByteString& text) {
            OnReferrerEntered(answered, text);
        })) {
        LogWarning("referrer prompt without a text prompt window");
    }
}

void Tqo_StageCtrl::OnReferrerEntered(bool answered, const ByteString& text) {
    int32_t referrer = 0;
    if (!answered) {
        // No answer: the own account stands for the referrer when it is a number.
        if (ReadDecimal(Account, referrer)) SendReferral(Sender(), referrer, ReferralValue);
        return;
    }
    if (ReadDecimal(WithoutReferralPrefix(text), referrer) && referrer > 0) {
        SendReferral(Sender(), referrer, ReferralValue);
        return;
    }
    PromptReferrer();
}

void Tqo_StageCtrl::HandleDebugLengthBox(PayloadReader& r) {
    ShowBoxThen(IntToStr(static_cast<int64_t>(r.Size())), nullptr);
}

}  // namespace qc
