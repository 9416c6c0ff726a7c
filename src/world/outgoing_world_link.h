// What the outgoing messages read and change of the rest of the client (the own avatar,
// the map, the message log, the stage's pending walk, the battle, the scene, the own
// character's points, the friends list and the players in view), reached through the
// client context. What belongs to subsystems not built yet keeps the base
// class's form, which logs once.
#pragma once

#include <functional>

#include "net/out_message.h"

namespace qc {

class ContextOutgoingWorld : public OutgoingWorld {
public:
    bool OwnAvatarPosition(int32_t& x, int32_t& y) override;
    int32_t OwnMapNumber() override;
    void AddNote(const ByteString& text) override;
    void AddSystemChatLine(const ByteString& text) override;
    void CancelPendingMove() override;
    void FinishMapEffect() override;
    bool InBattle() override;
    int32_t SceneMode() override;
    int64_t RemainingPoints() override;
    int32_t PendingTeleportSlot() override;
    void ClearPendingTeleportSlot() override;
    void SetWorkSkillFromTool(int64_t itemId) override;
    std::vector<ByteString> MarkedFriendNames() override;
    int64_t PlayerIdByName(const ByteString& name) override;
    bool TileBlocked(int32_t column, int32_t row) override;
    int32_t TakeTileAllowance() override;
    // A gun art's choice names the kind whose slot the gun occupies.
    int32_t SpecialWugonKind(int32_t kind, int32_t martialArt) override;
    // The own character's money lock, as the subsystem that keeps the lock byte answers.
    bool MoneyLocked() override;
};

// The subsystem that keeps the bank-lock byte answers whether the money is locked (in the
// context in use); without an answer the base form logs once and nothing is locked.
void SetMoneyLockSource(std::function<bool()> source);

// Installs one ContextOutgoingWorld for the outgoing messages (idempotent).
void InstallOutgoingWorld();

}  // namespace qc
