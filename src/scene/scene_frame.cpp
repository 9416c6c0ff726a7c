// The scene's per-frame run: the waits that end by time, the clock, the rest regeneration,
// the effect queue, the world's movement and the camera, touching the map objects under
// the own avatar and the talk and work cursors.
#include "core/client_context.h"
#include "scene/scene_npc_services.h"
#include "core/services/small_game_service.h"
#include "base/game_tick.h"
#include "core/stage_session.h"
#include "scene/map_entry_handlers.h"
#include "scene/scene_hunters.h"
#include "scene/scene_npcs.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "scene/light_scene_link.h"
#include "world/children.h"
#include "world/headquarters_owners.h"
#include "world/mav_itemnpc.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// The automatic work at its spot (the own character's work state 5) moves the work-zone
// object on with the own tool; in the mini-game mode a planting work plants instead.
void RunAutomaticWorkStep(bool planting) {
    SmallGameService& work = Context().SmallGames();
    if (work.OwnAutoWorkState() == 5 && OwnRole()) {
        const Tqo_Role& role = *OwnRole();
        if (planting && work.OwnAutoWorkKind() == 1)
            SceneHousing().PlantWithWorkZone(role.ToolItemId, role.ToolVariant, role.ToolDurability);
        else
            SceneHousing().AdvanceWorkZone(role.ToolItemId, role.ToolVariant, role.ToolDurability);
    }
}

void UpdateWorkMapsAndCursor(int32_t mapId) {
    if (mapId / 100 == 95) SceneHousing().UpdateWorkZoneMap();
    if (GameCursor() && RudDraw() && OwnRole())
        GameCursor()->SetCursor(NextWorkSpotCursor(GameCursor()->CursorNumber, RudDraw()->PickedKind, OwnRole()->ToolItemId));
}

}  // namespace

void Tqo_SceneCtrl::RunFrame() {
    ++FramesRun;
    const uint32_t now = TickNow();
    SceneFireworks().Update();
    if (ChangeScenePending && now - ChangeSceneTick > 20000) RechangeScene();
    // A load the server never confirmed is taken as confirmed, with everything the
    // confirmation does (the reports and the follow-up work for the new map).
    if (SceneLoading && now - SceneLoadTick > 20000) OnMapReady();
    // Until the new map is there (or the server answered the change), nothing moves and
    // nothing is touched: the world, the clock and the camera wait with the map events.
    if (SceneLoading || ChangeScenePending) return;
    if (BattlePending && Context().Battle().FightRecord() == nullptr && now - BattlePendingTick > 20000)
        BattlePending = false;
    TRud_EventPack* pack = RudEventPack();
    if (pack) {
        pack->BeginFrameLog();
        if (now - pack->WaitStart >= 3000) pack->InputHold = false;
    }
    if (!Context().OwnCharacter().IsGameMaster()) CheckHqOwner();
    UpdateGameClock(now);
    UpdateDaylight(now);
    RunRestRegeneration(now);
    RunCursorTimer();
    // Martial-art drilling presses the practice window's button for the player.
    if (GameCursor() && GameCursor()->AutomationKind == 1) Context().SmallGames().PressPracticeWindow();
    if (!EffectWaiting && EffectCount >= 1) RunEffect();
    switch (SceneMode) {
    case 0: case 1: case 6: case 8:
        MoveWorldAndFollow();
        RunMapObjects(pack);
        return;
    case kBattleSceneMode:
        // The battle's own per-tick code. A battle that ended in its frame (its record is
        // gone, as when its ground could not be loaded) while the scene still shows the
        // battle brings the scene back to the own avatar's map.
        Context().Battle().RunFightTick();
        if (SceneMode == kBattleSceneMode && Context().Battle().FightRecord() == nullptr) ReenterSceneAfterFight();
        return;
    case 3:
        UpdateSmallGame();
        if (GameCursor() && GameCursor()->AutomationKind == 3) Context().CraftingWorld().AdvancedSkillTick();
        if (NpcWindows().Exists("Tzil_GoldStoveForm"))
            NpcWindows().Open("skills", "Tzil_GoldStoveForm", {"CheckStepTimeout", {}, {}, {}});
        if (GameCursor() && GameCursor()->AutomationKind == 2) RunAutomaticWorkStep(true);
        UpdateWorkMapsAndCursor(CurrentMapId);
        return;
    case 5: Context().Sea().RunShipyard(); return;
    case 7: SceneHousing().LayoutEditStep(true); return;
    case 9: SceneHousing().LayoutEditStep(false); return;
    case 11: SceneLightBuilding().Step(now); return;
    default: return;  // 4 and 10 have nothing here
    }
}

void Tqo_SceneCtrl::CheckHqOwner() {
    if (SkipHqOwnerCheck) return;
    const int32_t n = HqNumberOfMap(CurrentMapId);
    if (n == 0) return;
    const uint16_t owner = HeadquartersOwner(n);
    const uint16_t ownGang = OwnRole() != nullptr ? OwnRole()->GetOrgId() : 0;
    if (owner == 0 || owner != ownGang) {
        // The stage only asks the main window to close: the frame goes on.
        if (CurrentSession()) CurrentSession()->QuitGame();
    }
}

void Tqo_SceneCtrl::RunMapObjects(TRud_EventPack* pack) {
    RunSceneNpcs();
    if (ChildManager()) ChildManager()->UpdateAll();
    RunSceneHunters();
    // The alchemy stove's step timeout runs while the stove exists, as in the mini-game mode.
    if (NpcWindows().Exists("Tzil_GoldStoveForm"))
        NpcWindows().Open("skills", "Tzil_GoldStoveForm", {"CheckStepTimeout", {}, {}, {}});
    // The ships and their shots moved with the world (RunShips).
    // The world objects animate after the other world managers.
    if (ItemNpcManager()) ItemNpcManager()->Tick(TickNow());
    Context().CraftingWorld().AdvancedSkillTick();
    if (!ManManager()) return;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if (!own) return;
    // A member of a group follows its leader: the leader's client touches for the group.
    if (own->Group && own->IsGroupLeader == 0) return;
    SceneHousing().ClearHoverFlag();
    if (pack && RudObjArray()) {
        const int32_t camX = MapCtrl() ? MapCtrl()->CameraLeft : 0, camY = MapCtrl() ? MapCtrl()->CameraTop : 0;
        const int32_t mouseX = MapCtrl() ? MapCtrl()->MouseX + camX : -1, mouseY = MapCtrl() ? MapCtrl()->MouseY + camY : -1;
        std::vector<int32_t> touched;
        const int32_t underMouse = pack->ObjectsAt(*RudObjArray(), own->GetX(), own->GetY(), touched, mouseY, mouseX);
        if (GameCursor()) {
            const bool overWindow = MenuHandler() && MenuHandler()->Hovered != nullptr;
            if (underMouse == 255 || overWindow) {
                if (GameCursor()->CursorNumber == 4) GameCursor()->SetCursor(0);
            } else if (GameCursor()->CursorNumber == 0) {
                GameCursor()->SetCursor(4);
            }
        }
        // A carriage ride (the cart the own character rides) touches nothing.
        const bool carriageRide = OwnRole() && OwnRole()->RideId != 0;
        const bool cursorLocked = GameCursor() && GameCursor()->Locked;
        if (!EffectWaiting && !carriageRide && !cursorLocked) {
            for (int32_t n : touched) {
                const TRud_Object& o = RudObjArray()->Item(n);
                TTouchRecord record;
                record.kind = TTouchRecord::MapObject;
                record.objectIndex = n;
                record.id = static_cast<int16_t>(o.Id);
                record.name = o.Name;
                if (pack->Happen(*RudObjArray(), n, record)) break;
            }
        }
    }
    RunAutomaticWorkStep(false);
    UpdateWorkMapsAndCursor(CurrentMapId);
}

}  // namespace qc
