// What the outgoing messages read and change of the rest of the client (the own avatar,
// the map, the message log, the stage's pending walk, the battle and the scene), reached
// through the client context. What belongs to subsystems not built yet keeps the base
// class's form, which logs once.
#pragma once

#include "net/out_message.h"

namespace qc {

class ContextOutgoingWorld final : public OutgoingWorld {
public:
    bool OwnAvatarPosition(int32_t& x, int32_t& y) override;
    int32_t OwnMapNumber() override;
    void AddNote(const ByteString& text) override;
    void AddSystemChatLine(const ByteString& text) override;
    void CancelPendingMove() override;
    void FinishMapEffect() override;
    bool InBattle() override;
    int32_t SceneMode() override;
};

// Installs one ContextOutgoingWorld for the outgoing messages (idempotent).
void InstallOutgoingWorld();

}  // namespace qc
