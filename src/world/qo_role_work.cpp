// The work kind of a tool (the crafting windows offer the recipes of the kind the selected
// tool works with), tool work at a spot of the map and automatic work.
#include "world/qo_role.h"

#include <initializer_list>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/resume_state.h"
#include "core/stage_session.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_mapctrl.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/role_actions.h"
#include "world/role_work.h"

namespace qc {
namespace {

struct ToolKind {
    uint16_t tool;
    uint8_t kind;
};

// These kinds are numbered apart from those of AutoWorkKindOfTool: tool 45036 is kind 9 here and
// kind 1 there.
constexpr ToolKind kToolKinds[] = {
    {45010, 1},   {45023, 1},   {45035, 1},   {45039, 1},   {45011, 2},   {45012, 2},   {45024, 2},
    {45009, 3},   {45022, 3},   {45006, 4},   {45020, 4},   {45008, 5},   {45007, 6},   {45021, 6},
    {45034, 6},   {45038, 6},   {45013, 7},   {45025, 7},   {45014, 9},   {45015, 9},   {45026, 9},
    {45027, 9},   {45036, 9},   {45040, 9},   {45001, 10},  {45002, 10},  {45018, 10},  {45033, 10},
    {45037, 10},  {45003, 11},  {45004, 11},  {45019, 11},  {45403, 201}, {45423, 201}, {45401, 206},
    {45421, 206}, {45408, 209}, {45428, 209}, {45405, 210}, {45425, 210},
};

}  // namespace

void Tqo_Role::SetWorkSkillFromTool(uint16_t itemId) {
    // Clearing first means a tool missing from the table ends with kind 0 and does not keep the
    // kind of the tool before it.
    WorkSkillKind = 0;
    WorkSkillTool = 0;
    for (const ToolKind& t : kToolKinds) {
        if (t.tool != itemId) continue;
        WorkSkillKind = t.kind;
        WorkSkillTool = itemId;
        return;
    }
}

// ---- the place of the work ----------------------------------------------------------------

void WorkPlace::MapPointUnderMouse(int32_t& x, int32_t& y) {
    // The mouse position is relative to the view, so the camera corner is added: 300 in a view
    // starting at 1200 is map point 1500. Without a map the point is 0, 0.
    x = MapCtrl() ? MapCtrl()->MouseX + MapCtrl()->CameraLeft : 0;
    y = MapCtrl() ? MapCtrl()->MouseY + MapCtrl()->CameraTop : 0;
}
// These defaults answer neutrally and apply while no other place is installed: nothing is planted,
// no item is a work object and no spot is found.
bool WorkPlace::PlantedPlotAt(int32_t, int32_t) { return false; }
void WorkPlace::SetPickWorkMode() {}
void WorkPlace::SetPickedKind(int32_t) {}
// With this answer a caller takes the failure path: it releases the tool and sets the work state
// to 0.
bool WorkPlace::StartWorkAt(int32_t, int32_t, uint8_t, uint16_t, int32_t) {
    return false;
}
bool WorkPlace::IsWorkObjectItem(int32_t) { return false; }
int32_t WorkPlace::AdvancedWorkState() { return 0; }
void WorkPlace::SetAdvancedWorkState(int32_t) {}
bool WorkPlace::AboardShip() { return false; }
void WorkPlace::OpenCraftCategories(int32_t) {}
void WorkPlace::OpenCraftRecipes(int32_t) {}
int32_t WorkPlace::FindWorkSpotAt(int32_t, int32_t, int32_t) {
    return -1;
}
void WorkPlace::ResetMapWork() {}
void WorkPlace::ClearMapWorkKind() {}
void WorkPlace::RecordPlotSowing(int32_t, int32_t, uint16_t) {}
void WorkPlace::SetPlotGrowing(int32_t, int32_t) {}
void WorkPlace::SetPlotStage(int32_t, uint8_t) {}

bool WorkEnergyRule(int32_t energy, int32_t comprehension, int32_t fortune) {
    // The division drops the remainder: 20 and 25 give 45 / 8 = 5, so 25 energy is enough. From a
    // sum of 240 on, no energy is needed.
    return energy >= 30 - (comprehension + fortune) / 8;
}

bool OwnHasWorkEnergy() {
    const Tqo_Role* role = OwnRole();
    return role != nullptr && WorkEnergyRule(role->Jing, role->Attr32, role->Attr33);
}

namespace {

struct WorldRoleWorkInstances {
    WorkPlace Default;
    // A borrowed pointer that is not deleted here; the installed place must outlive its use, and
    // null brings back Default.
    WorkPlace* Installed = nullptr;
};

// The cursor number doubles as the state of the tool work. The click handlers and AutoWorkStep
// branch on it, so setting a cursor also decides what the next click or step does.
constexpr int32_t kCursorTool = 20;
constexpr int32_t kCursorAutoWork = 21;
constexpr int32_t kCursorWorking = 22;
constexpr int32_t kCursorTargeting = 23;
constexpr int32_t kCursorTargetAccepts = 24;
constexpr uint8_t kStepRunning = 5;

// Without a cursor the answer is 0, which equals none of the numbers above, so no work starts.
int32_t RwCursorNumber() { return GameCursor() ? GameCursor()->CursorNumber : 0; }
void RwSetCursor(int32_t n) {
    if (GameCursor()) GameCursor()->SetCursor(n);
}
void RwNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

bool RwIn(int32_t id, std::initializer_list<int32_t> ids) {
    for (int32_t v : ids)
        if (v == id) return true;
    return false;
}
// The tools that ToolTargetClicked checks against a planted plot; others skip that check.
bool RwFieldTool(int32_t id) { return RwIn(id, {45014, 45026, 45214, 45269, 45321, 45408, 45428}); }

// Releasing a selected item: a work object is held in state 17, everything else in 4.
void RwRelease(int32_t id, uint16_t variant, uint8_t durability) {
    if (!OwnRole() || id == 0) return;
    const uint8_t state = TheWorkPlace().IsWorkObjectItem(id) ? 17 : 4;
    OwnRole()->ResetItemState(static_cast<uint16_t>(id), static_cast<int16_t>(variant), durability, state);
}
void RwReleaseTool() {
    // The tool fields keep their values after the release, and StartAutoWork and ContinueAutoWork
    // still read ToolItemId from them.
    if (const Tqo_Role* r = OwnRole()) RwRelease(r->ToolItemId, r->ToolVariant, r->ToolDurability);
}
void RwReleaseTarget() {
    if (const Tqo_Role* r = OwnRole()) RwRelease(r->TargetItemId, OwnStatus().TargetVariant, OwnStatus().TargetDurability);
}

// The counterpart of RestoreAutomationValues. Extra is not written here, because ToolTargetClicked
// stores it when a seed is used.
void RwSaveResume(const Tqo_Role& role) {
    StageSession* session = CurrentSession();
    if (!session) return;
    const OwnStatusValues& w = OwnStatus();
    StageSession::ResumeAutomation& a = session->Resume.Automation;
    a.WorkKind = w.AutoWorkKind;
    a.X = w.AutoWorkX;
    a.Y = w.AutoWorkY;
    a.Zone = w.AutoWorkZone;
    a.ZoneValue = w.AutoWorkZoneValue;
    a.UseMode = role.AutoUseMode;
    a.ToolId = static_cast<uint16_t>(role.ToolItemId);
}

void RwStopAutoWork() {
    OwnStatusValues& w = OwnStatus();
    // Kind 0 is the mark for no automatic work: StartAutoWork refuses it and ContinueAutoWork
    // stops on it.
    w.AutoWorkKind = 0;
    w.AutoWorkX = w.AutoWorkY = 0;
    w.SeedItemId = 0;
    w.AutoToolId = 0;
    w.AutoWorkZoneValue = 0;
    if (Tqo_Role* r = OwnRole()) {
        r->AutoUseMode = 0;
        r->WorkSkillKind = 0;
    }
    // The saved record is cleared too, or a later restore would bring back the work that was just
    // stopped.
    if (CurrentSession()) ClearResumeRecord(CurrentSession()->Resume);
    // The cursor's advanced-work state: a running step is ended with step 3.
    Tqo_Cursor* cursor = GameCursor();
    // This WorkState belongs to the cursor and is separate from the one in OwnStatus, where 5
    // marks a running step. Other values than 1 and 2 send nothing.
    if (cursor != nullptr && (cursor->WorkState == 1 || cursor->WorkState == 2)) {
        cursor->WorkState = 0;
        SendAdvancedWorkStep(3);
    }
}

// Whether the own character carries at least one of an item.
bool RwCarries(int32_t id) { return id != 0 && OwnRole() && OwnRole()->CountItem(static_cast<uint16_t>(id)) > 0; }

}  // namespace

WorkPlace& TheWorkPlace() {
    WorldRoleWorkInstances& i = Instance<WorldRoleWorkInstances>();
    return i.Installed ? *i.Installed : i.Default;
}
void SetWorkPlace(WorkPlace* place) { Instance<WorldRoleWorkInstances>().Installed = place; }

// The result 0 means the tool does no automatic work. StartAutoWork also uses this to tell a real
// tool from a seed left in the tool fields.
int32_t AutoWorkKindOfTool(int32_t id) {
    if (RwIn(id, {45014, 45026, 45036, 45040, 45214, 45269, 45321, 45408, 45428})) return 1;
    if (RwIn(id, {45001, 45002, 45018, 45033, 45037, 45405, 45425})) return 2;
    if (RwIn(id, {45007, 45021, 45034, 45038, 45401, 45421})) return 3;
    if (RwIn(id, {45010, 45023, 45035, 45039, 45403, 45423})) return 4;
    return 0;
}

int32_t CraftRecipeFamily(int32_t id) {
    if (id == 45013 || id == 45025) return 41001;
    if (RwIn(id, {45003, 45004, 45019})) return 41010;
    if (id == 45009 || id == 45022) return 41011;
    if (id == 45012) return 41037;
    return 0;
}

// Shared by a choice of the player and by automatic work. It leaves the cursor alone, so each
// caller sets the one that fits.
void SelectAutoTool(int32_t id, uint16_t variant, uint8_t durability) {
    if (Tqo_Role* r = OwnRole()) {
        r->SetWorkSkillFromTool(static_cast<uint16_t>(id));
        r->ToolItemId = id;
        r->ToolVariant = variant;
        r->ToolDurability = durability;
    }
    TheWorkPlace().SetPickWorkMode();
}

void BeginToolUse(int32_t id, uint16_t variant, uint8_t durability) {
    // The tool must be stored before the pick begins, because the click callback captures nothing
    // and reads the tool from the role.
    SelectAutoTool(id, variant, durability);
    if (Tqo_Cursor* c = GameCursor()) {
        c->LoadToolCursors(id);
        c->SetCursor(kCursorTool);
        c->BeginPick([] { ToolTargetClicked(); });
    }
}

// A click on an item object or with the wrong hoe returns with the tool still held, so the player
// can click again. Later refusals release it. Work itself starts under the automatic-work cursor;
// under the plain tool cursor a click just puts the tool back.
void ToolTargetClicked() {
    Tqo_Role* role = OwnRole();
    if (!role) return;
    WorkPlace& place = TheWorkPlace();
    if (place.ItemObjectUnderMouse()) return;
    int32_t x = 0, y = 0;
    place.MapPointUnderMouse(x, y);
    const int32_t tool = role->ToolItemId;
    // A planted plot takes only the hoe of the advanced work state it was sown in.
    if (RwFieldTool(tool) && place.PlantedPlotAt(x, y)) {
        const int32_t state = place.AdvancedWorkState();
        if (state == 3) {
            if (tool == 45408 || tool == 45428) place.SetAdvancedWorkState(1);
            RwNote("锄头工具不符");
            return;
        }
        // State 2 takes three of the field tools; 45014, for example, is refused and stays in
        // hand.
        if (state == 2 && !RwIn(tool, {45214, 45269, 45321})) {
            RwNote("锄头工具不符");
            return;
        }
    }
    if (place.SceneMode() != 0) {
        RwReleaseTool();
        return;
    }
    OwnStatusValues& w = OwnStatus();
    const int32_t cursor = RwCursorNumber();
    if (cursor == kCursorAutoWork) {
        const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
        // Aboard a ship, or without an own avatar, the distance is not checked.
        if (!place.AboardShip() && own && !own->IsInToolReach(x, y)) {
            RwNote("距离太远，无法工作");
            w.WorkState = 0;
            RwReleaseTool();
            return;
        }
        // A click during a running step is ignored, so a second step cannot start on top of it.
        if (w.WorkState == kStepRunning) return;
        if (!place.StartWorkAt(x, y, role->ToolDurability, role->ToolVariant, tool)) {
            RwReleaseTool();
            w.WorkState = 0;
            return;
        }
        // A seed leaves the cursor and work state as they are, so the next step can follow at
        // once. It is remembered as the seed and the values of the automatic work below are not
        // touched.
        if (place.IsWorkObjectItem(tool)) {
            w.SeedItemId = static_cast<uint16_t>(tool);
            if (CurrentSession()) CurrentSession()->Resume.Automation.Extra = static_cast<uint16_t>(tool);
            return;
        }
        w.WorkState = kStepRunning;
        RwSetCursor(kCursorWorking);
        // A tool outside the automatic table works this one step; the kind stays.
        if (const int32_t kind = AutoWorkKindOfTool(tool); kind != 0) w.AutoWorkKind = static_cast<uint8_t>(kind);
        w.AutoWorkX = static_cast<uint16_t>(x);
        w.AutoWorkY = static_cast<uint16_t>(y);
        w.AutoWorkZone = static_cast<uint8_t>(place.PickedKind());
        w.AutoWorkZoneValue = place.PickedGroundIndex();
        role->AutoUseMode = 2;
        // Saving comes last because it copies the values set just above.
        RwSaveResume(*role);
        RwNote("自动做技能启动");
        return;
    }
    if (cursor == kCursorTool) {
        RwReleaseTool();
        w.WorkState = 0;
    }
}

void CancelToolUse() {
    RwReleaseTool();
    if (OwnRole()) OwnRole()->WorkSkillKind = 0;
}

// The held item is split between the role, which has the id, and OwnStatus, which has variant and
// durability. RwReleaseTarget needs all three to give it back.
void BeginItemTargeting(int32_t id, uint16_t variant, uint8_t durability) {
    if (OwnRole()) OwnRole()->TargetItemId = id;
    OwnStatus().TargetVariant = variant;
    OwnStatus().TargetDurability = durability;
    if (Tqo_Cursor* c = GameCursor()) {
        c->LoadTargetCursors(id);
        c->SetCursor(kCursorTargeting);
        c->BeginPick([] { ItemTargetClicked(); });
    }
}

// The click counts only while the cursor shows that the target accepts the item. Once a craft
// window is asked for, the item stays held; the refusals release it.
void ItemTargetClicked() {
    Tqo_Role* role = OwnRole();
    if (!role) return;
    if (RwCursorNumber() != kCursorTargetAccepts) {
        RwReleaseTarget();
        return;
    }
    WorkPlace& place = TheWorkPlace();
    int32_t x = 0, y = 0;
    place.MapPointUnderMouse(x, y);
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own && !own->IsInCraftReach(x, y)) {
        RwReleaseTarget();
        RwNote("距离太远，无法合成物品");
        return;
    }
    const int32_t id = role->TargetItemId;
    const int32_t npc = place.NpcKindUnderMouse();
    // This pair is tested before the recipe families: 45013 on NPC kind 41002 opens the
    // categories, while on another kind it opens family 41001.
    if ((id == 45013 || id == 45025) && (npc == 41002 || npc == 41008 || npc == 41026)) {
        place.OpenCraftCategories(41002);
        return;
    }
    if (const int32_t family = CraftRecipeFamily(id); family != 0) place.OpenCraftRecipes(family);
}

void CancelItemTargeting() { RwReleaseTarget(); }

bool TargetItemSuitsNpcKind(int32_t id, int32_t npc) {
    if (RwIn(npc, {41001, 41002, 41007, 41008, 41025, 41026})) return id == 45013 || id == 45025;
    if (npc == 41010 || npc == 41055) return RwIn(id, {45003, 45004, 45019});
    if (npc == 41011 || npc == 41029) return id == 45009 || id == 45022;
    if (npc == 41037) return id == 45012;
    return false;
}

bool TargetItemSuitsNpc() {
    const Tqo_Role* role = OwnRole();
    if (!role) return false;
    const int32_t npc = TheWorkPlace().NpcKindUnderMouse();
    return npc != 0 && TargetItemSuitsNpcKind(role->TargetItemId, npc);
}

// The argument chooses the step, 1 for the seed and 2 for the tool, and is not the AutoWorkKind,
// which must already be 1 to 4. True means the step was tried, not that the place accepted it.
bool StartAutoWork(int32_t kind) {
    Tqo_Role* role = OwnRole();
    OwnStatusValues& w = OwnStatus();
    if (!role || w.AutoWorkKind < 1 || w.AutoWorkKind > 4) return false;
    int32_t item = 0;
    int16_t variant = 0;
    uint8_t durability = 0;
    bool found = false;
    if (kind == 1) {
        // The hoe is noted before SelectAutoTool overwrites ToolItemId with the seed, so the hoe
        // must be the selected tool when this is called.
        w.AutoToolId = static_cast<uint16_t>(role->ToolItemId);
        item = w.SeedItemId;
        found = item != 0 && role->FindWorkItem(static_cast<uint16_t>(item), variant, durability);
    } else if (kind == 2) {
        // After sowing, the selected item can be a seed, which has no automatic kind; the
        // remembered hoe is then kept. With 45014 noted and a seed selected, 45014 is used again.
        if (AutoWorkKindOfTool(role->ToolItemId) != 0) w.AutoToolId = static_cast<uint16_t>(role->ToolItemId);
        item = w.AutoToolId;
        found = item != 0 && role->FindWorkItem(static_cast<uint16_t>(item), variant, durability);
        // A work state still at running would make AutoWorkStep return without doing anything.
        if (found) w.WorkState = 0;
    } else {
        return false;
    }
    if (!found) {
        ContinueAutoWork(false);
        return false;
    }
    // Tool, zone and cursor must be set before the step, since AutoWorkStep reads the tool from
    // the role and acts only on the cursor number.
    SelectAutoTool(item, static_cast<uint16_t>(variant), durability);
    TheWorkPlace().SetPickedKind(w.AutoWorkZone);
    RwSetCursor(kCursorAutoWork);
    AutoWorkStep();
    return true;
}

// Works at the stored spot, not under the mouse. Unlike a click it also goes on in scene mode 3,
// and it does not measure the distance.
void AutoWorkStep() {
    WorkPlace& place = TheWorkPlace();
    const int32_t mode = place.SceneMode();
    if (mode != 0 && mode != 3) {
        RwReleaseTool();
        return;
    }
    Tqo_Role* role = OwnRole();
    if (!role) return;
    OwnStatusValues& w = OwnStatus();
    const int32_t cursor = RwCursorNumber();
    if (cursor == kCursorAutoWork) {
        if (w.WorkState == kStepRunning) return;
        if (place.StartWorkAt(w.AutoWorkX, w.AutoWorkY, role->ToolDurability, role->ToolVariant, role->ToolItemId)) {
            if (!place.IsWorkObjectItem(role->ToolItemId)) {
                RwSetCursor(kCursorWorking);
                w.WorkState = kStepRunning;
            }
        } else {
            RwReleaseTool();
            w.WorkState = 0;
        }
    } else if (cursor == kCursorTool) {
        RwReleaseTool();
        w.WorkState = 0;
    }
}

// Decides what follows a step: field work starts again with the seed, the other kinds repeat with
// the selected tool, and whatever cannot go on ends in RwStopAutoWork. StartAutoWork calls back
// with false, which stops at once, so the two cannot loop.
void ContinueAutoWork(bool goOn) {
    OwnStatusValues& w = OwnStatus();
    const Tqo_Role* role = OwnRole();
    if (w.AutoWorkKind == 0 || !role) return RwStopAutoWork();
    if (!goOn) {
        RwNote("取消自动");
        return RwStopAutoWork();
    }
    if (w.AutoWorkKind == 1) {
        // The last seed ends field work quietly; a hoe that is gone is worth a word.
        if (!RwCarries(w.SeedItemId)) return RwStopAutoWork();
        if (!RwCarries(w.AutoToolId)) {
            RwNote("取消自动");
            return RwStopAutoWork();
        }
        StartAutoWork(1);
        return;
    }
    if (RwCarries(role->ToolItemId)) {
        StartAutoWork(2);
        return;
    }
    RwStopAutoWork();
}

}  // namespace qc
