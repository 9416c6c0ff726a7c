#include "scene/map_resume.h"

#include "core/client_context.h"
#include "core/services/crafting_world_service.h"
#include "base/game_tick.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/role_work.h"
#include "world/resume_restore.h"

namespace qc {
namespace {

constexpr int32_t kResumeWorkCursor = 22;
constexpr int32_t kResumeStoveCursor = 89;
constexpr int32_t kResumeTrainingCursor = 88;
constexpr int32_t kFirstTrainingBook = 63182;
constexpr int32_t kLastTrainingBook = 63511;

void ResumeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The work cursor of a work-spot kind; the fishing cursor of kind 4 changes with the rods
// that cast from a boat.
const char* ResumeWorkCursorFile(const StageSession::ResumeRecord& r) {
    switch (r.Kind) {
        case 2: return "cursor\\cur08_03.ani";
        case 3: return "cursor\\cur01_03.ani";
        case 4:
            return r.ToolId == 45002 || r.ToolId == 45405 || r.ToolId == 45425 ? "cursor\\cur14_02.ani"
                                                                                : "cursor\\cur43_01.ani";
        default: return "cursor\\cur12_02.ani";
    }
}

// The page boy comes back when the follow-up bits ask for him (any of 0x16) and the own
// character can pay him.
void ResumePageBoy(uint8_t bits) {
    if ((bits & 0x16) == 0) return;
    if (!OwnRole() || OwnRole()->Money < 1000) {
        ResumeNote("金钱不足 无法雇用书僮");
        return;
    }
    if (MsgSender()) SendSelfWugonCreate(*MsgSender(), 1);
    OwnRole()->BookBoyMark = 1;
}

// Kinds 2 to 5: work at a work spot. With a saved target the work starts again at once
// under the work cursor; without one automatic work takes it up.
void ResumeSpotWork(const StageSession::ResumeRecord& r) {
    if (OwnRole()) RestoreAutomationValues(*OwnRole(), r);
    SceneHousing().ExemptMining();
    if (OwnRole()) OwnRole()->WorkState = 2;
    const char* file = ResumeWorkCursorFile(r);
    if (!GameCursor()) return;  // made at start-up
    if (r.Target != 0) {
        GameCursor()->LoadScreenCursor(kResumeWorkCursor, file);
        GameCursor()->SetCursor(kResumeWorkCursor);
        // The saved target goes back into the cursor with its kind.
        GameCursor()->WorkKind = r.CursorTargetKind;
        GameCursor()->TargetValue = r.Target;
        if (SceneCtrl()) {
            SceneCtrl()->CursorTimerOn = true;
            SceneCtrl()->CursorTimerTick = TickNow();
        }
        GameCursor()->WorkState = 1;
        GameCursor()->StartWork(true);
        return;
    }
    // (Kind 2 would also mark the life-work object busy: nothing reads that marker, so it
    // is not kept.)
    if (r.Kind == 4 && r.NoCursor != 0) return;
    GameCursor()->LoadScreenCursor(kResumeWorkCursor, file);
    // Automatic work goes on at its remembered spot with the saved seed and tool.
    if (OwnStatus().AutoWorkKind == 0) return;
    OwnStatus().SeedItemId = r.Automation.Extra;
    if (OwnRole() && OwnRole()->ToolItemId == 0) OwnRole()->ToolItemId = r.Automation.ToolId;
    StartAutoWork(OwnStatus().AutoWorkKind == 1 ? 1 : 2);
}

// Kind 7: the alchemy stove opens again and combines the saved recipe.
void ResumeStove(const StageSession::ResumeRecord& r) {
    if ((r.FollowUpBits & 4) != 0 && MsgSender()) SendCursorRequest52(*MsgSender());
    // The saved values: the combine steps still to run, then the product.
    NpcWindows().Open("life skills", "Tzil_GoldStoveForm", {"Resume", {r.ItemValue, r.SkillTarget}, {}, {}});
    if (!GameCursor()) return;  // made at start-up
    GameCursor()->LoadScreenCursor(kResumeStoveCursor, "cursor\\Cur64_02.ani");
    GameCursor()->SetCursor(kResumeStoveCursor);
    GameCursor()->SetActionMode(true);
}

// Kind 8: the advanced-skill training goes on with its skill and level, or with its
// training book. False when a book was used (the follow-up bits are then skipped).
bool ResumeTraining(const StageSession::ResumeRecord& r) {
    if (OwnRole()) OwnRole()->WorkState = 2;
    Context().CraftingWorld().ResumeAdvancedTraining(r.ModeByte, r.Target, r.LevelByte);
    if (GameCursor()) {
        GameCursor()->LoadScreenCursor(kResumeTrainingCursor, "cursor\\Cur29_02.ani");
        GameCursor()->SetCursor(kResumeTrainingCursor);
        GameCursor()->SetActionMode(true);
    }
    const bool book = r.Target >= kFirstTrainingBook && r.Target <= kLastTrainingBook;
    if (!book) {
        // A target that is neither a skill byte nor a book leaves no skill to train.
        const char text[2] = {static_cast<char>(r.Target >= 0 && r.Target < 256 ? r.Target : 0),
                              static_cast<char>(r.LevelByte)};
        if (MsgSender()) SendAdvancedSkillTrain(*MsgSender(), std::string_view(text, 2));
        ResumePageBoy(r.FollowUpBits);
        return true;
    }
    const char id[2] = {static_cast<char>(r.Target & 0xFF), static_cast<char>((r.Target >> 8) & 0xFF)};
    if (MsgSender()) SendTrainingBookUse(*MsgSender(), std::string_view(id, 2));
    ResumePageBoy(r.FollowUpBits);
    return false;
}

void ResumeFollowUps(const StageSession::ResumeRecord& r) {
    for (const uint8_t bit : {uint8_t{1}, uint8_t{2}}) {
        if ((r.FollowUpBits & bit) == 0) continue;
        Context().CraftingWorld().ResumePorter(bit, r.RefillItems);
        if (MsgSender()) SendCursorRequest37(*MsgSender());
    }
    if ((r.FollowUpBits & 8) != 0 && r.OwlTarget != 0 && r.OwlTarget != 4) {
        OwnStatus().OwlErrand = r.OwlTarget;
        if (MsgSender()) SendOwl(*MsgSender(), r.OwlTarget);
        ResumeNote("枭出去罗");
    }
}

}  // namespace

void ResumeAfterRelogin(const StageSession::ResumeRecord& r) {
    if (OwnRole()) RestoreQuickSlots(*OwnRole(), r);
    switch (r.Kind) {
        case 2: case 3: case 4: case 5: ResumeSpotWork(r); break;
        case 6:
            if (OwnRole()) OwnRole()->WorkState = 2;
            Context().CraftingWorld().ResumeAdvancedPractice(r.ModeByte, r.ToolId);
            ResumePageBoy(r.FollowUpBits);
            break;
        case 7: ResumeStove(r); break;
        case 8:
            if (!ResumeTraining(r)) return;
            break;
        default: break;  // 1: the practice window comes back with the art list (182/3)
    }
    ResumeFollowUps(r);
}

}  // namespace qc
