#include "core/stage_session.h"

#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct CoreStageSessionInstances {
    StageSession* Session = nullptr;
};

StageSession*& CurrentSession() { return Instance<CoreStageSessionInstances>().Session; }

int32_t OnlineCounter() { return CurrentSession() != nullptr ? CurrentSession()->ServerClockValue : 0; }

bool HasOnlineHours(int32_t hours) { return int64_t{OnlineCounter()} >= int64_t{48} * hours; }

void StageSession::QuitGame() {}
void StageSession::LeaveStage() {}
void StageSession::LeaveGame() {}
void StageSession::LogoutForSelfTraining() {}
void StageSession::RequestMove(int32_t, int32_t) {}
void StageSession::CancelPendingMove() {}
// A session that is not the stage controller has no server to tell.
void StageSession::SendOwnPosition(int32_t, int32_t, uint8_t) {}
void StageSession::SayOnChannel(uint8_t, const ByteString&, const ByteString&) {}
void StageSession::Whisper(int32_t, const ByteString&, const ByteString&) {}
void StageSession::SayToCustomerService(const ByteString&) {}
void StageSession::SayNearby(uint8_t, const std::vector<int32_t>&, const ByteString&, const ByteString&) {}
void StageSession::SendCharacterIdList(uint8_t, const std::vector<int32_t>&) {}
void StageSession::ChangeNickname(const ByteString&) {}
void StageSession::Sd_ChangeScene(int32_t, int32_t, int32_t, uint8_t) {}
void StageSession::OnMonthFeeAnswer(bool) {}
void StageSession::SetReconnectPassword(const ByteString&) {}
void StageSession::DropReconnectPassword() {}
void StageSession::ResetStartAttributes(const std::array<uint8_t, 7>&) {}

}  // namespace qc
