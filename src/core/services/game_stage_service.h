// The work of the game stage whose owners are built beside the stage controller: the
// parts of its tick (play-time notices, the address report, the pending walk, the
// auto-play helper) and the automatic re-login's resume state.
#pragma once

#include "base/bytestring.h"

namespace qc {

class StageSession;

class GameStageService {
public:
    virtual ~GameStageService() = default;
    // The play-time notices of the message log (one more each hour of play).
    virtual void ShowPlayTimeNotices() = 0;
    // The one address report of the game stage (its time has come).
    virtual void SendAddressReport() = 0;
    // The own character's pending walk step.
    virtual void Walk() = 0;
    // The auto-play helper's tick.
    virtual void HelperTick() = 0;
    // The per-role options exist and their auto-reconnect option is on.
    virtual bool AutoReconnectOn() = 0;
    // Captures the activity to resume after an automatic re-login into the stage
    // controller's resume record; true when there is something to resume.
    virtual bool CaptureResumeState(StageSession& stage) = 0;
    // The auto-resume switch of the stage controller (the per-role option 80).
    virtual void SetAutoResume(bool on) = 0;
    // A name as it may be shown: the characters a name must not show marked.
    virtual ByteString FilterShownText(const ByteString& text) = 0;
    // Whether the martial-art study window, the store window or the combination window
    // is open (a party invitation then fails).
    virtual bool IsBusyWithWindow() {
        return false;
    }
    // A party joined: an open martial-art study window stops being modal and goes.
    virtual void EndStudyForParty() {}
};

class NullGameStageService final : public GameStageService {
public:
    void ShowPlayTimeNotices() override {}
    void SendAddressReport() override {}
    void Walk() override {}
    void HelperTick() override {}
    bool AutoReconnectOn() override {
        return false;
    }
    bool CaptureResumeState(StageSession&) override {
        return false;
    }
    void SetAutoResume(bool) override {}
    ByteString FilterShownText(const ByteString& text) override {
        return text;
    }
};

}  // namespace qc
