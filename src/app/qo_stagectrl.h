// Tqo_StageCtrl: the single stage controller. It runs the five stages of the client
// (0 intro picture, 1 login, 2 new character, 3 game, 4 close), owns the connection,
// holds the account and the session state that the message handlers share, and does
// its share of every main-loop tick: it drains the received records into the
// dispatcher, runs the send pump and runs the work of the current stage. It also owns
// the connection's life: connecting and logging in, the login timeout, a lost
// connection, socket errors and quitting.
//
// The message handlers are further operations of this class (one per server message,
// named Handle + the message's name), each reading its record through the reader it is
// given. stage_handlers.cpp registers them with the client context's message registry,
// together with a named pending entry for each handler not built yet.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/payload_reader.h"
#include "base/bytestring.h"
#include "core/stage_session.h"
#include "platform/socket.h"

namespace qc {

class Tqo_Commute;
class Tqo_GrBasic;

class Tqo_StageCtrl final : public StageSession {
public:
    // Login waits end the program from this many ms on (more than 50,000 ms).
    static constexpr uint32_t kLoginTimeoutMs = 50000;
    static constexpr int32_t kSocketErrorLimit = 50;

    // Creates the connection (through `socketFactory`; the real socket when empty) and
    // enters stage 0 at once. What it asks of the subsystems built beside it (screen,
    // scene, world, windows, the game stage's work) goes through the client context's
    // services.
    explicit Tqo_StageCtrl(std::function<std::unique_ptr<platform::ClientSocket>()> socketFactory = {});
    ~Tqo_StageCtrl() override;
    Tqo_StageCtrl(const Tqo_StageCtrl&) = delete;
    Tqo_StageCtrl& operator=(const Tqo_StageCtrl&) = delete;

    // ---- input events ---------------------------------------------------------
    // The main window passes its mouse and key events through these seven; creation
    // sets them to the menu handler's routers (a missing menu handler drops the event).
    std::function<void()> OnDblClick;
    std::function<void(uint16_t& key, uint32_t shift)> OnKeyDown;
    std::function<void(uint16_t& key, uint32_t shift)> OnKeyUp;
    std::function<void(int32_t button, uint32_t shift, int32_t x, int32_t y)> OnMouseDown;
    std::function<void(int32_t button, uint32_t shift, int32_t x, int32_t y)> OnMouseUp;
    std::function<void(uint32_t shift, int32_t x, int32_t y)> OnMouseMove;
    std::function<void(uint8_t ch)> OnKeyPress;

    // ---- stages -------------------------------------------------------------
    void EnterStage();
    void LeaveStage() override;
    void StageTick();
    // Per frame, before the windows are drawn: the hover step, then the stage picture.
    void DrawStage();
    // After the display surfaces were re-created: the background of stage 0, 1 or 2 anew.
    void ReloadBackground();
    // Makes the item-icon database of the game stage, sized by the per-role video class,
    // in place of the one before (entering the game stage, and the display surfaces made
    // again while it runs).
    static void CreateItemIconDB();

    // ---- connection and session ---------------------------------------------
    void ConnectAndLogin(const ByteString& account, const ByteString& password);
    void LoginAgain(const ByteString& account, const ByteString& password);
    void OnServerConnected();
    void OnServerDisconnected();
    // The connection's sends are stalled (the server stopped reading): a lost connection.
    void OnSendStalled();
    void OnServerSocketError(platform::SocketErrorKind kind, int& code);
    void LoginTimeout();
    void ExitFromLogin();
    void QuitGame() override;
    void WipeCredentials();
    void SetNewSecondPassword(const ByteString& text) { NewSecondPassword = text; }
    void SetNewAccountPassword(const ByteString& text) { NewLoginPassword = text; }
    // Sets the pending role slot, sends the client-check report and the game-entry request.
    void RequestEnterGame(uint8_t slot, const ByteString& roleRecord);

    // ---- dispatch ------------------------------------------------------------
    // Hands one received record to the client context's message registry.
    void DispatchServerMessage(uint8_t code, std::string_view payload);

    // ---- handlers of the login and account messages ----------------------------
    void HandleLoginResult(PayloadReader& r);           // 1
    void HandleNoOperation(PayloadReader& r);           // 3
    void HandleSessionEnded(PayloadReader& r);          // 5
    void HandlePasswordChangeResult(PayloadReader& r);  // 22
    void HandleGameEntry(PayloadReader& r);             // 30
    void HandleRoleNameCheckResult(PayloadReader& r);   // 37
    void HandleRoleDeleteResult(PayloadReader& r);      // 54
    void HandleReferrerPrompt(PayloadReader& r);        // 148
    void HandleDebugLengthBox(PayloadReader& r);        // 255

    // The referral prompt's answer: a referrer id above 0 (its two-letter prefix, if any,
    // taken off) is reported; any other answer asks again; no answer reports the own
    // account when it is a number.
    void OnReferrerEntered(bool answered, const ByteString& text);

    // ---- game-stage services ---------------------------------------------------------
    // One play-time notice each hour of play, the first after 50 minutes.
    void ShowPlayTimeNotices();
    // The server counter grows by 1 for every 5,000 ms while it runs; the rest carries.
    void AdvanceServerCounter();
    // Server message 137: sub-code 1 sets and starts the counter, 2 sends it back.
    void HandleServerCounter(PayloadReader& r);

    // ---- chat, movement and game-entry requests -----------------------------------
    // The chat channels (1 world, 2 immortals, 4 sect, 5 organisation, 6 party, 11
    // lovers, 13 wish lantern); `links` is the chat editor's link block.
    void SayOnChannel(uint8_t channel, const ByteString& links, const ByteString& text) override;
    void Whisper(int32_t playerId, const ByteString& links, const ByteString& text) override;
    void SayToCustomerService(const ByteString& text) override;
    // Nearby speech: code 4, the count, `count` listener ids, the link block, the text.
    void SayNearby(uint8_t count, const std::vector<int32_t>& ids, const ByteString& links,
                   const ByteString& text) override;
    void SendCharacterIdList(uint8_t count, const std::vector<int32_t>& ids) override;
    void SendLogout();
    // The player leaves the game: the logout goes out, the link closes on our side (no
    // lost-connection report) and the main window closes through the normal shutdown,
    // so the per-role settings are written at the end of the tick.
    void LeaveGame() override;
    // Sets the training-after-logout flag, then leaves the game as LeaveGame does (the
    // logout, the link closed on our side, the normal shutdown).
    void LogoutForSelfTraining() override;
    // The walk request with its 600 ms throttle; the pending one goes out on a later tick.
    void RequestMove(int32_t x, int32_t y) override;
    void SendPendingMove();
    void CancelPendingMove() override;
    void SendOwnPosition(int32_t x, int32_t y, uint8_t direction) override;
    void ChangeNickname(const ByteString& text) override;
    void Sd_ChangeScene(int32_t map, int32_t x, int32_t y, uint8_t action) override;
    // A positive answer asks the server to turn the points into monthly fee (127, kind 2).
    void OnMonthFeeAnswer(bool ok) override;
    // Stores the record as the role of slot 1 or 2 and asks the server to create it.
    void RequestCreateRole(const ByteString& roleRecord);
    // Keeps the new start attributes and shows them, while the new-character window is open.
    void ResetStartAttributes(const std::array<uint8_t, 7>& values) override;
    void SetReconnectPassword(const ByteString& scrambled) override;
    void DropReconnectPassword() override;

    // ---- state -----------------------------------------------------------------
    uint8_t NextStage = kIntro;
    ByteString NewSecondPassword;
    ByteString Password;
    ByteString NewLoginPassword;
    ByteString ServerAddress;
    int32_t ServerPort = 0;

    uint8_t LoginWaitFlag = 0;
    uint32_t LoginWaitStart = 0;
    // The connect event ends the wait above; from then on the answer to the login is
    // awaited with the same timeout, so a server that takes the connection and never
    // answers (or sends a frame it never completes) still ends the login.
    uint8_t LoginAnswerWaitFlag = 0;
    uint32_t LoginAnswerWaitStart = 0;
    uint8_t ServerEndedFlag = 0;
    uint8_t ReconnectTriedFlag = 0;
    uint8_t LogoutRequestedFlag = 0;
    // Set when the player leaves to train while logged out; nothing reads it afterwards.
    uint8_t TrainAfterLogoutFlag = 0;
    int32_t SocketErrorCount = 0;
    uint8_t TickRunningFlag = 0;
    // The dispatch budget of one tick: at most this many received records, and no new
    // record once this many ms of the tick went to dispatching (at least one record is
    // always dispatched). "GameSetting.ini" [Net] DispatchRecordsPerTick and
    // DispatchMsPerTick; zero, negative or missing values keep the defaults.
    // The time is read between records, so a clock that does not move within a tick (the
    // stepped clock of headless runs, or a coarse one) would let a tick take a whole
    // backlog of big records: the payload bytes bound the tick's work as well, [Net]
    // DispatchKBPerTick. A record that would take the tick past them waits for the next
    // tick; the tick's first record is dispatched whatever its size, and a record of an
    // ignored code weighs nothing (it is dropped unread). 64 KB (one maximal
    // record) is at most a few ms of handling, and 3.2 MB a second is far above what a
    // game server sends.
    static constexpr uint32_t kDefaultDispatchRecords = 16000;
    static constexpr uint32_t kDefaultDispatchMs = 10;  // half of the 20 ms tick
    static constexpr size_t kDefaultDispatchBytes = size_t{64} * 1024;
    uint32_t DispatchRecordLimit = kDefaultDispatchRecords;
    uint32_t DispatchTimeLimitMs = kDefaultDispatchMs;
    size_t DispatchByteLimit = kDefaultDispatchBytes;
    // Payload bytes of received records kept waiting at most before the socket is left
    // unread: [Net] ReceiveBacklogKB (default 4096).
    size_t ReceiveBacklogBytes = 0;
    // Reads the dispatch settings from "GameSetting.ini" (the constructor does).
    void ReadDispatchSettings();
    ByteString ResumeAccount;
    ByteString ResumePasswordMasked;  // each byte XORed with the resume mask
    // The gateway address (at most 15 bytes) that an automatic re-login connects to.
    ByteString ResumeAddress;
    static constexpr size_t kResumeAddressMax = 15;

    uint32_t GameStageStart = 0;
    uint32_t AddressReportTime = 0;
    uint8_t AddressReportSent = 0;

    uint8_t PendingRoleSlot = 0;
    uint8_t RoleCount = 0;
    ByteString RoleName;
    std::array<uint8_t, 7> RoleBytes{};
    int32_t ReferralValue = 0;
    uint8_t ReferralDoneFlag = 0;
    uint8_t EnteringGameFlag = 0;
    uint8_t PasswordThenNewRoleFlag = 0;
    uint8_t PasswordThenGameFlag = 0;
    // Tested for -1 by the organisation-ranking window.
    int32_t OrganisationRankingValue = -1;

    // The six tables that the server-event handler fills; the login result clears them.
    static constexpr std::array<size_t, 6> kEventTableSizes{76500, 59000, 112000, 11520000, 96, 1000};
    std::array<std::vector<uint8_t>, 6> EventTables;

    // Play-time notices shown so far.
    int32_t PlayTimeNotices = 0;
    // The walk throttle: the last walk request sent, the deferred and pending targets.
    static constexpr uint32_t kWalkIntervalMs = 600;
    uint32_t WalkTimer = 0;
    int32_t DeferredWalkX = -1, DeferredWalkY = 0;
    int32_t PendingWalkX = 0, PendingWalkY = 0;
    uint8_t WalkPendingFlag = 0;
    // The server counter (message 137) with the time its count was last carried.
    int32_t ServerCounter = 0;
    uint32_t ServerCounterBase = 0;
    uint8_t ServerCounterRunning = 0;
    // Resets the record's activity and values (the saved refill items, the cursor's target
    // kind and the shortcut pages stay).
    void ClearResumeState();
    // The role records of slots 1 and 2 (the new-character road).
    ByteString RoleRecord1, RoleRecord2;

    // ---- resume record -----------------------------------------------------------
    void StoreResume(const ByteString& account, const ByteString& password);
    ByteString UnmaskedResumePassword() const;

private:
    void BuildStage(uint8_t stage);
    void TearDownStage(uint8_t stage);
    void InstallInputRouters();
    void ProcessMenuQueues();
    void ClearPreviousHover();
    void ClearHovered();
    void ReleaseModal();
    void HideWindowLater(Tqo_GrBasic* window);
    uint32_t Now() const;
    // Automatic reconnection when possible (sets the reconnect-tried flag and quits);
    // false when not possible.
    bool TryAutoReconnect();
    bool AutoReconnectOn() const;
    bool CaptureResume();
    // The stage-3 part of the tick.
    void GameStageTick();
    // A fatal box: the text, then QuitGame when the player closes it.
    void ShowFatalBox(const ByteString& text);
    // The same for a fatal account or session message: it also sets the server-ended flag.
    void ShowFatalAccountBox(const ByteString& text);
    void ShowLoginBox(const ByteString& text);
    void ShowBoxThen(const ByteString& text, std::function<void()> onClose);
    void AddNote(const ByteString& text);
    void SetCursor(int cursor);
    void DisconnectIfConnected();
    void ParseNewRoleRemainder(PayloadReader& r);
    void ParseRoleRemainder(PayloadReader& r);
    void SendChangePassword();
    void PromptReferrer();
    void SendDataChecksums(int mode);
    void EnterGameFromLogin();

    bool closingLink_ = false;
    // The lost-connection box (or the reconnection) for the stage the client is in.
    void ReportLostConnection();
    // A connect or login to another game server during the game (a planned move, a
    // resumed link) that failed or went unanswered: a lost connection like any other.
    void GameLoginFailed(const ByteString& why);
};

// The one stage controller: the current session (core/stage_session.h) when it is one.
// The main window makes it at its first surface initialisation and sets it as the current
// session; it frees it with itself.
Tqo_StageCtrl* StageCtrl();

}  // namespace qc
