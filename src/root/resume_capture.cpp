// The resume record's capture reads the activities of several subsystems: the practice
// window, the own character and its avatar, the cursor, the advanced skill with its
// practice, stove and porter, and the page boy and the owl.
#include "core/game_set.h"
#include "core/resume_state.h"
#include "features/skills/life_records.h"
#include "features/skills/zil_highlevelskill.h"
#include "root/services_root.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

uint16_t HeldToolId() {
    if (!GameCursor() || !OwnRole() || GameCursor()->QuickSlot >= OwnRole()->QuickSlots.size()) return 0;
    return static_cast<uint16_t>(OwnRole()->QuickSlots[GameCursor()->QuickSlot].ItemId);
}

ResumeSources GatherResumeSources() {
    ResumeSources s;
    if (TMav_DrillWugon* drill = Mav_DrillWugon()) {
        s.PracticeOpen = true;
        // A practice that runs by itself after a reconnection: the automatic practice, or
        // a practice going on with its refilling on.
        s.PracticeAuto = drill->AutoPractice || (!drill->Idle && drill->AutoRefill);
        s.PracticePaused = drill->Paused;
    }
    s.OwnWorkState = OwnStatus().WorkState;
    if (ManManager()) {
        if (const Tqo_Man* avatar = ManManager()->OwnAvatar()) {
            s.OwnAvatarShown = true;
            s.OwnActionState = avatar->ActionState;
        }
    }
    s.HeldToolId = HeldToolId();
    // The cursor's target, with the work kind as its target kind. Its repeat-action mode is
    // only ever read and switched off, never switched on, so the capture never takes them.
    if (GameCursor()) {
        s.CursorTargetKind = GameCursor()->WorkKind;
        s.CursorTargetValue = GameCursor()->TargetValue;
    }
    if (const Tzil_HighLevelSkill* skill = HighLevelSkill()) {
        // The advanced work is the skill practice: its time stamp, its mode (2 a training
        // manual or book), the training book or else the manual's skill byte, the
        // manual's band as the target, and the practice item the command panel holds.
        s.SkillWorkStart = skill->PracticeValue;
        s.SkillMode = skill->PracticeMode;
        s.SkillItemId = skill->TrainingBookId;
        s.SkillItemByte = skill->ManualIndex;
        s.SkillTarget = skill->ManualBand;
        s.PanelSelection = CommandPanel().RememberedItemId;
        // The alchemy stove's run (its step time is 0 once it stops): the syntheses still
        // to run and their product, which the map-ready resume gives the stove back.
        if (LifeRecords().Stove.StartTime != 0) {
            s.StoveRunning = true;
            s.StoveValue1 = skill->SynthesisLeft;
            s.StoveValue2 = skill->AlchemyProduct;
        }
        // The porter's run is the refill: its destination is the mode (1 the bank, 2 the
        // safe box) and its three items the chosen ones. The stove's servant is the
        // automatic flag (the resume hires him again).
        s.RefillEnabled = skill->PorterStartTime != 0;
        s.RefillMode = skill->PorterTarget;
        for (size_t i = 0; i < s.RefillItems.size(); ++i) {
            const Tzil_HighLevelSkill::PorterSlot& p = skill->PorterItems[i];
            s.RefillItems[i] = StageSession::ResumeItem{p.ItemId, p.Variant, p.ItemByte};
        }
        s.SkillAutomatic = skill->ServantHired != 0;
    }
    // The own character's two advanced-work flags: the page boy hired, and the owl out
    // on its errand (the errand is the value the resume sends it on again).
    s.FirstAdvancedWork = OwnRole() != nullptr && OwnRole()->BookBoyMark != 0;
    s.SecondAdvancedWork = OwnStatus().OwlAtHome == 0;
    s.SkillValue = OwnStatus().OwlErrand;
    return s;
}

// The shortcut pages as they stand, the current page included, so that the places can be
// linked to the bag entries again after the re-login.
void SaveShortcutPages(StageSession::ResumeRecord& r) {
    if (OwnRole() && GameSet()) OwnRole()->SaveShortcutPage();
    if (!GameSet()) return;
    for (int page = 0; page < StageSession::kResumePages; ++page)
        for (int place = 0; place < StageSession::kResumePlaces; ++place) {
            const auto& p = GameSet()->ShortcutBar[static_cast<size_t>(page)][static_cast<size_t>(place)];
            r.ShortcutPages[static_cast<size_t>(page)][static_cast<size_t>(place)] =
                StageSession::ResumeItem{p.ItemId, p.Variant, p.Durability};
        }
}

}  // namespace

bool RootGameStageService::CaptureResumeState(StageSession& stage) {
    const ResumeSources sources = GatherResumeSources();
    const bool captured = CaptureResumeRecord(stage.Resume, sources);
    // A practice carried on by the first advanced-work flag runs automatically again: its
    // refilling and the practice record's refill flag go on, so that the art list after the
    // re-login resumes it (refilling, its list top and its press again).
    if (sources.PracticeOpen && sources.FirstAdvancedWork && !sources.PracticePaused) {
        Mav_DrillWugon()->AutoPractice = true;
        Mav_DrillWugon()->AutoRefill = true;
        Mav_DrillWugon()->RefillLabel = "取消补精";
        stage.Practice.AutoRefill = 1;
    }
    if (captured) SaveShortcutPages(stage.Resume);
    return captured;
}

}  // namespace qc
