// The game stage's work for tests that watch only a little of it: the tick's parts do
// nothing, auto-reconnect is off, nothing is captured for a resume and shown names stay
// as they are; the window check keeps its default. A test overrides what it watches.
#pragma once

#include "core/services/game_stage_service.h"
#include "base/bytestring.h"

namespace qc::test {

class IdleGameStage : public GameStageService {
public:
    void ShowPlayTimeNotices() override {}
    void SendAddressReport() override {}
    void Walk() override {}
    void HelperTick() override {}
    bool AutoReconnectOn() override { return false; }
    bool CaptureResumeState(StageSession&) override { return false; }
    void SetAutoResume(bool) override {}
    ByteString FilterShownText(const ByteString& text) override { return text; }
};

}  // namespace qc::test
