// The stage controller's game-stage work: the play-time notices, the server counter, and
// the chat, walk and game-entry requests that windows and the world model send through
// it.
#include <array>
#include <string>

#include "core/client_context.h"
#include "app/qo_stagectrl.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/packers.h"
#include "net/account_messages.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_161_199.h"
#include "net/out_second_set.h"

namespace qc {
namespace {

Tqo_MsgSender& Builder() {
    if (!MsgSender()) throw PlainError("message builder not created");
    return *MsgSender();
}

constexpr uint32_t kFirstNoticeMs = 3000000;
constexpr uint32_t kNoticeEveryMs = 3600000;
constexpr uint32_t kCounterStepMs = 5000;

const std::array<const char*, 6> kPlayTimeNotices = {
    "系统讯息: 坐在电脑前已一个小时了，该起来活动活动吧！",
    "系统讯息: 你已经玩了两个钟头的游戏罗！记得让眼睛休息个十分钟吧",
    "系统讯息: 已经玩了三个小时，肚子有点饿，好想吃东西喔.....",
    "系统讯息: 暂停一下，不跟你玩了，盯著电脑已四个小时了",
    "系统讯息: 厉害厉害，已经玩五个小时没休息了，玩游戏不用这么拼吧",
    "系统讯息: 明天再继续玩吧，我好想睡觉喔.....",
};

}  // namespace

// ---- services ------------------------------------------------------------------------

void Tqo_StageCtrl::ShowPlayTimeNotices() {
    const uint32_t elapsed = Now() - GameStageStart;
    // Computed in 64 bits: the threshold of a very long session never wraps.
    const uint64_t due = static_cast<uint64_t>(PlayTimeNotices) * kNoticeEveryMs + kFirstNoticeMs;
    if (elapsed <= due) return;
    ++PlayTimeNotices;
    const size_t n = PlayTimeNotices < 6 ? static_cast<size_t>(PlayTimeNotices - 1) : 5;
    Context().MessageLog().AddChatLineFrom(kPlayTimeNotices[n], 12, true, -1);
}

void Tqo_StageCtrl::AdvanceServerCounter() {
    if (!ServerCounterRunning) return;
    const uint32_t now = Now();
    // A base after the current tick (the clock was set back) restarts the count from now.
    if (static_cast<int32_t>(now - ServerCounterBase) < 0) {
        ServerCounterBase = now;
        return;
    }
    const uint32_t e = now - ServerCounterBase;
    if (e < kCounterStepMs) return;
    // The counter wraps like the 32-bit value the server echoes.
    ServerCounter = static_cast<int32_t>(static_cast<uint32_t>(ServerCounter) + e / kCounterStepMs);
    ServerCounterBase = now - e % kCounterStepMs;
}

void Tqo_StageCtrl::HandleServerCounter(PayloadReader& r) {
    switch (r.Byte()) {
        case 1:
            ServerCounter = r.Int32();
            ServerCounterBase = Now();
            ServerCounterRunning = 1;
            break;
        case 2: SendServerValueEcho(Builder(), ServerCounter); break;
        default: break;
    }
}

// ---- chat ------------------------------------------------------------------------------

void Tqo_StageCtrl::SayOnChannel(uint8_t channel, const ByteString& links, const ByteString& text) {
    SendChannelChat(Builder(), channel, links, text);
}

void Tqo_StageCtrl::Whisper(int32_t playerId, const ByteString& links, const ByteString& text) {
    SendWhisper(Builder(), playerId, links, text);
}

void Tqo_StageCtrl::SayToCustomerService(const ByteString& text) { SendChatGuestSay(Builder(), text); }

void Tqo_StageCtrl::SayNearby(uint8_t count, const std::vector<int32_t>& ids, const ByteString& links,
                              const ByteString& text) {
    if (ids.size() < count) throw RangeError("nearby speech with fewer ids than its count");
    ByteString m(1, static_cast<char>(4));
    m.push_back(static_cast<char>(count));
    for (uint8_t i = 0; i < count; ++i) m += PackInt32(static_cast<uint32_t>(ids[i]));
    m += links;
    m += text;
    // Straight to the connection, as the builder's messages go.
    if (!Commute()) throw PlainError("no connection");
    Commute()->QueueMessage(m);
}

// ---- requests --------------------------------------------------------------------------

void Tqo_StageCtrl::SendCharacterIdList(uint8_t count, const std::vector<int32_t>& ids) {
    if (ids.size() < count) throw RangeError("id list with fewer ids than its count");
    ByteString text(1, static_cast<char>(count));
    for (uint8_t i = 0; i < count; ++i) text += PackInt32(static_cast<uint32_t>(ids[i]));
    SendStageOptions(Builder(), text);
}

void Tqo_StageCtrl::SendLogout() { SendCode5Request(Builder()); }

void Tqo_StageCtrl::LogoutForSelfTraining() {
    TrainAfterLogoutFlag = 1;
    LeaveGame();
}

void Tqo_StageCtrl::LeaveGame() {
    LogoutRequestedFlag = 1;
    SendLogout();
    // The send queues keep messages back for the delay budget; the logout (and what was
    // queued before it) must reach the server before the link closes.
    if (Commute()) Commute()->SendAllQueued();
    QuitGame();
}

namespace {

void SendMoveFrom(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    // The report reads the avatar's position and the map (the race map reports its
    // checkpoints) through the outgoing world.
    SendMove(Builder(), fromX, fromY, toX, toY);
}

}  // namespace

void Tqo_StageCtrl::RequestMove(int32_t x, int32_t y) {
    const auto cell = Context().World().OwnAvatarCell();
    if (Now() - WalkTimer <= kWalkIntervalMs) {
        DeferredWalkX = PendingWalkX = x;
        DeferredWalkY = PendingWalkY = y;
        WalkPendingFlag = 1;
        return;
    }
    if (DeferredWalkX == -1) {
        if (!cell) return;  // no own avatar: nothing can walk
        SendMoveFrom(cell->x, cell->y, x, y);
    } else {
        SendMoveFrom(DeferredWalkX, DeferredWalkY, x, y);
    }
    WalkPendingFlag = 0;
    DeferredWalkX = -1;
    WalkTimer = Now();
}

void Tqo_StageCtrl::SendPendingMove() {
    if (!WalkPendingFlag || Now() - WalkTimer <= kWalkIntervalMs) return;
    const auto cell = Context().World().OwnAvatarCell();
    WalkPendingFlag = 0;
    DeferredWalkX = -1;
    WalkTimer = Now();
    if (cell) SendMoveFrom(cell->x, cell->y, PendingWalkX, PendingWalkY);
}

void Tqo_StageCtrl::CancelPendingMove() {
    WalkPendingFlag = 0;
    DeferredWalkX = -1;
}

void Tqo_StageCtrl::SendOwnPosition(int32_t x, int32_t y, uint8_t direction) {
    if (x != Builder().LastDestX || y != Builder().LastDestY) CancelPendingMove();
    SendScenePosition(Builder(), x, y, direction);
}

void Tqo_StageCtrl::ChangeNickname(const ByteString& text) { SendNicknameChange(Builder(), text); }

void Tqo_StageCtrl::Sd_ChangeScene(int32_t map, int32_t x, int32_t y, uint8_t action) {
    SendSceneJumpRequest(Builder(), map, x, y, action);
}

void Tqo_StageCtrl::OnMonthFeeAnswer(bool ok) {
    if (ok) SendStageRequest127(Builder(), 2);
}

void Tqo_StageCtrl::RequestCreateRole(const ByteString& roleRecord) {
    if (RoleCount == 0) RoleRecord1 = roleRecord;
    else RoleRecord2 = roleRecord;
    PendingRoleSlot = static_cast<uint8_t>(RoleCount + 1);
    SendCreateRole(Builder(), PendingRoleSlot, roleRecord);
}

}  // namespace qc
