#include "core/stage_session.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct CoreStageSessionInstances {
    StageSession* Session = nullptr;
};

StageSession*& CurrentSession() { return Instance<CoreStageSessionInstances>().Session; }

int32_t OnlineCounter() { return CurrentSession() != nullptr ? CurrentSession()->ServerClockValue : 0; }

bool HasOnlineHours(int32_t hours) { return int64_t{OnlineCounter()} >= int64_t{48} * hours; }

void StageSession::QuitGame() { LogNotBuilt("app", "StageSession.QuitGame"); }
void StageSession::LeaveStage() { LogNotBuilt("app", "StageSession.LeaveStage"); }
void StageSession::LeaveGame() { LogNotBuilt("app", "StageSession.LeaveGame"); }
void StageSession::RequestMove(int32_t, int32_t) { LogNotBuilt("app", "StageSession.RequestMove"); }
void StageSession::CancelPendingMove() { LogNotBuilt("app", "StageSession.CancelPendingMove"); }
// A session that is not the stage controller has no server to tell.
void StageSession::SendOwnPosition(int32_t, int32_t, uint8_t) {}
void StageSession::SetReconnectPassword(const ByteString&) {
    LogNotBuilt("app", "StageSession.SetReconnectPassword");
}
void StageSession::ResetStartAttributes(const std::array<uint8_t, 7>&) { LogNotBuilt("app", "StageSession.ResetStartAttributes"); }

}  // namespace qc
