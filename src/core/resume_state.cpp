/*
 * Decides which single activity a re-login should take up again and writes it into the resume
 * record. CaptureResumeRecord tests the activities in a fixed priority, then adds practice, refill
 * and the advanced-work flags on top. It writes just the fields its branches need and only ever
 * adds follow-up bits, so values from an earlier capture last until ClearResumeRecord drops them.
 */
#include "core/resume_state.h"

namespace qc {
namespace {

constexpr uint8_t kRefill1Bit = 1;
constexpr uint8_t kRefill2Bit = 2;
constexpr uint8_t kAutomaticBit = 4;
constexpr uint8_t kSecondWorkBit = 8;
constexpr uint8_t kFirstWorkBit = 16;
constexpr int32_t kResumeFirstBook = 63182;
constexpr int32_t kResumeLastBook = 63511;

// The first advanced-work flag asks for bit 16 unless bit 2, 4 or 16 already stands for it.
void AddFirstWorkBit(StageSession::ResumeRecord& r) {
    if ((r.FollowUpBits & (kRefill2Bit | kAutomaticBit | kFirstWorkBit)) == 0) r.FollowUpBits |= kFirstWorkBit;
}

}  // namespace

// The result 0 also serves as the sign that there is no spot work to resume.
uint8_t ResumeKindOfActionState(uint8_t actionState) {
    switch (actionState) {
        case 5: return 2;
        case 3: return 3;
        case 4: return 4;
        case 6: return 5;
        default: return 0;
    }
}

bool CaptureResumeRecord(StageSession::ResumeRecord& r, const ResumeSources& s) {
    bool result = false;
    const uint8_t spotKind = s.OwnAvatarShown ? ResumeKindOfActionState(s.OwnActionState) : 0;
    if (s.PracticeOpen && s.PracticeAuto && !s.PracticePaused) {
        r.Kind = 1;
        result = true;
    } else if (s.OwnWorkState == 5) {
        // Work state 5 claims this branch even when the kind is 0; the later activities are then
        // not looked at.
        if (spotKind != 0) {
            r.Kind = spotKind;
            r.ToolId = s.HeldToolId;
            r.Target = 0;
            result = true;
        }
    } else if (s.RepeatMode != 0) {
        if (spotKind != 0) {
            r.Kind = spotKind;
            r.ToolId = s.HeldToolId;
            r.CursorTargetKind = s.CursorTargetKind;
            r.Target = s.CursorTargetValue;
            r.RepeatMode = s.RepeatMode;
            result = true;
        }
    } else if (s.SkillWorkStart != 0) {
        r.ModeByte = s.SkillMode;
        if (s.SkillMode == 2) {
            r.Kind = 8;
            // Both ends of the range count as books: item 63182 is saved by its id, while an item
            // outside the range is saved by its item byte.
            const bool book = s.SkillItemId >= kResumeFirstBook && s.SkillItemId <= kResumeLastBook;
            r.ItemValue = book ? s.SkillItemId : s.SkillItemByte;
            r.SkillTarget = s.SkillTarget;
            // The map-ready message reads the training's item as the saved target and the
            // level from the target's low byte.
            r.Target = r.ItemValue;
            // A target of 0x0305 gives level 5.
            r.LevelByte = static_cast<uint8_t>(s.SkillTarget & 0xFF);
        } else {
            r.Kind = 6;
            r.ToolId = s.PanelSelection;
        }
        if (s.FirstAdvancedWork) AddFirstWorkBit(r);
        result = true;
    } else if (s.StoveRunning) {
        r.Kind = 7;
        r.ItemValue = s.StoveValue1;
        r.SkillTarget = s.StoveValue2;
        result = true;
    }
    // Runs after the chain and overrides its kind, so practice with the first advanced-work flag
    // wins over spot work or the stove.
    if (s.PracticeOpen && s.FirstAdvancedWork && !s.PracticePaused) {
        r.Kind = 1;
        r.PracticeFlag = 1;
        AddFirstWorkBit(r);
        result = true;
    }
    // Refill is saved only alongside an activity found above; the second advanced-work flag comes
    // later and does not bring it in. Empty refill entries leave the record's entries alone.
    if (result && s.RefillEnabled) {
        if (s.RefillMode == 1) r.FollowUpBits |= kRefill1Bit;
        if (s.RefillMode == 2) r.FollowUpBits |= kRefill2Bit;
        for (size_t i = 0; i < s.RefillItems.size(); ++i)
            if (s.RefillItems[i].ItemId != 0) r.RefillItems[i] = s.RefillItems[i];
    }
    // This bit alone does not make the result true.
    if (s.SkillAutomatic) r.FollowUpBits |= kAutomaticBit;
    if (s.SecondAdvancedWork) {
        r.FollowUpBits |= kSecondWorkBit;
        r.OwlTarget = s.SkillValue;
        result = true;
    }
    return result;
}

void ClearResumeRecord(StageSession::ResumeRecord& r) {
    r.Kind = 0;
    // Needed because a capture only adds bits to this field.
    r.FollowUpBits = 0;
    r.ModeByte = 0;
    r.Automation = {};
    r.PracticeFlag = 0;
    r.ToolId = 0;
    r.Target = 0;
    r.ItemValue = 0;
    r.SkillTarget = 0;
    r.LevelByte = 0;
    r.NoCursor = 0;
    r.RepeatMode = 0;
    r.OwlTarget = 0;
}

}  // namespace qc
