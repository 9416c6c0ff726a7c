/*
 * Answers the outgoing messages from the live client: the class holds no data, so each call reads
 * or changes the state as it is at that moment.
 */
#include "root/outgoing_world_root.h"

#include "app/client_context.h"
#include "app/qo_stagectrl.h"
#include "base/not_built.h"

namespace qc {

// Both coordinates are written only on success; on false they keep the caller's old values, so
// test the result first.
bool ContextOutgoingWorld::OwnAvatarPosition(int32_t& x, int32_t& y) {
    const auto p = Context().World().OwnAvatarPosition();
    if (!p) return false;
    x = p->x;
    y = p->y;
    return true;
}

int32_t ContextOutgoingWorld::OwnMapNumber() { return Context().OwnCharacter().MapId(); }

void ContextOutgoingWorld::AddNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void ContextOutgoingWorld::AddSystemChatLine(const ByteString& text) {
    Context().MessageLog().AddChatLineFrom(text, 12, true, -1);
}

void ContextOutgoingWorld::CancelPendingMove() {
    if (StageCtrl != nullptr) StageCtrl->CancelPendingMove();
    else LogNotBuilt("outgoing world: pending walk before the stage controller");
}

void ContextOutgoingWorld::FinishMapEffect() { Context().Scene().FinishEffect(); }

bool ContextOutgoingWorld::InBattle() { return Context().Battle().InBattle(); }

int32_t ContextOutgoingWorld::SceneMode() { return Context().Scene().SceneMode(); }

void InstallOutgoingWorld() {
    // A function-local static keeps the installed pointer valid after this returns, and repeated
    // calls pass the same object.
    static ContextOutgoingWorld world;
    SetOutgoingWorld(&world);
}

}  // namespace qc
