// The resume record's capture reads the activities of several subsystems: the practice
// window, the own character and its avatar, the cursor, the advanced skill and its stove.
#include "core/game_set.h"
#include "core/resume_state.h"
#include "features/skills/life_records.h"
#include "features/skills/zil_highlevelskill.h"
#include "base/not_built.h"
#include "root/services_root.h"
#include "ui/qo_cursor.h"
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
        // a practice going on with its refilling on or a book boy hired.
        const bool bookBoy = OwnRole() != nullptr && OwnRole()->BookBoyMark != 0;
        s.PracticeAuto = drill->AutoPractice || (!drill->Idle && (drill->AutoRefill || bookBoy));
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
    // The cursor's repeat-action mode is only ever read and switched off, never switched on:
    // there is no repeated action or target to capture.
    // The alchemy stove's run (its step time is 0 once it stops): the syntheses still to
    // run and their product, which the map-ready resume gives the stove back.
    if (const Tzil_HighLevelSkill* skill = HighLevelSkill(); skill != nullptr && LifeRecords().Stove.StartTime != 0) {
        s.StoveRunning = true;
        s.StoveValue1 = skill->SynthesisLeft;
        s.StoveValue2 = skill->AlchemyProduct;
    }
    LogNotBuilt("life skills", "advanced-skill work, refill and automatic flag (resume capture)");
    // The own character's two advanced-work flags are set by nothing, so they add no
    // option bit.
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
    // A practice carried on by the first advanced-work flag runs automatically again.
    if (sources.PracticeOpen && sources.FirstAdvancedWork && !sources.PracticePaused)
        Mav_DrillWugon()->AutoPractice = true;
    if (captured) SaveShortcutPages(stage.Resume);
    return captured;
}

}  // namespace qc
