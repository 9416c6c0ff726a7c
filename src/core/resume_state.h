// The resume record of an automatic re-login: what was running when the connection was
// given up, read from the objects that run it (ResumeSources), and the reset that drops
// it once nothing is to be resumed.
#pragma once

#include <array>
#include <cstdint>

#include "core/stage_session.h"

namespace qc {

// What the running activities show at the moment of the capture. Each value is the
// neutral one while its owner does not run (or does not exist).
struct ResumeSources {
    // The martial-art practice window.
    bool PracticeOpen = false;
    bool PracticeAuto = false;
    bool PracticePaused = false;
    // The own character's work state (5 while work at a spot goes on) and the
    // `ActionState` byte of its avatar (none when the avatar is not on the map).
    uint8_t OwnWorkState = 0;
    bool OwnAvatarShown = false;
    uint8_t OwnActionState = 0;
    // The held tool (0 none).
    uint16_t HeldToolId = 0;
    // The cursor's repeat-action mode and its target.
    uint8_t RepeatMode = 0;
    uint8_t CursorTargetKind = 0;
    int32_t CursorTargetValue = 0;
    // The advanced skill: its work's start time (0 not running), mode byte, item, target,
    // the command panel's selection, the stove, the refill, the automatic flag and the
    // value saved with the second advanced-work flag.
    uint32_t SkillWorkStart = 0;
    uint8_t SkillMode = 0;
    uint16_t SkillItemId = 0;
    uint8_t SkillItemByte = 0;
    int32_t SkillTarget = 0;
    uint16_t PanelSelection = 0;
    bool StoveRunning = false;
    int32_t StoveValue1 = 0;
    int32_t StoveValue2 = 0;
    bool RefillEnabled = false;
    uint8_t RefillMode = 0;
    std::array<StageSession::ResumeItem, 3> RefillItems{};
    bool SkillAutomatic = false;
    uint8_t SkillValue = 0;
    // The own character's first and second advanced-work flags.
    bool FirstAdvancedWork = false;
    bool SecondAdvancedWork = false;
};

// Fills `record` from `sources`; true when something is to be resumed. Nothing running
// leaves the activity kind as it was.
bool CaptureResumeRecord(StageSession::ResumeRecord& record, const ResumeSources& sources);

// The resume kind of a work-spot `ActionState` (5 -> 2, 3 -> 3, 4 -> 4, 6 -> 5), 0 for
// any other state.
uint8_t ResumeKindOfActionState(uint8_t actionState);

// Resets the activity, its follow-up bits, mode, automation values and saved values.
void ClearResumeRecord(StageSession::ResumeRecord& record);

}  // namespace qc
