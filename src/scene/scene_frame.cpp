// The map-event part of the scene's per-frame run: the waits that end by time, the rest
// regeneration, the effect queue, touching the map objects under the own avatar and the
// talk and work cursors.
#include "app/client_context.h"
#include "base/not_built.h"
#include "base/game_tick.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {

void Tqo_SceneCtrl::RunMapFrame() {
    const uint32_t now = TickNow();
    LogNotBuilt("events: firework particles");
    if (ChangeScenePending && now - ChangeSceneTick > 20000) RechangeScene();
    if (SceneLoading && now - SceneLoadTick > 20000) {
        // Taken as confirmed, as the server's map-ready message would have it.
        SceneLoading = false;
    }
    if (SceneLoading || ChangeScenePending) return;
    if (BattlePending && Context().Battle().FightRecord() == nullptr && now - BattlePendingTick > 20000)
        BattlePending = false;
    TRud_EventPack* pack = RudEventPack;
    if (pack) {
        pack->BeginFrameLog();
        if (now - pack->WaitStart >= 3000) pack->InputHold = false;
    }
    if (!Context().OwnCharacter().IsGameMaster()) LogNotBuilt("scene: CheckHqOwner");
    LogNotBuilt("scene: UpdateDaylight");
    RunRestRegeneration(now);
    if (!EffectWaiting && EffectCount >= 1) RunEffect();
    if (SceneMode != 0 && SceneMode != 1 && SceneMode != 6 && SceneMode != 8) return;
    if (!pack || !RudObjArray || !ManManager) return;
    const Tqo_Man* own = ManManager->OwnAvatar();
    if (!own) return;
    // A member of a group follows its leader: the leader's client touches for the group.
    if (own->Group && own->IsGroupLeader == 0) return;
    const int32_t camX = MapCtrl ? MapCtrl->CameraLeft : 0, camY = MapCtrl ? MapCtrl->CameraTop : 0;
    const int32_t mouseX = MapCtrl ? MapCtrl->MouseX + camX : -1, mouseY = MapCtrl ? MapCtrl->MouseY + camY : -1;
    std::vector<int32_t> touched;
    const int32_t underMouse = pack->ObjectsAt(*RudObjArray, own->GetX(), own->GetY(), touched, mouseY, mouseX);
    if (GameCursor) {
        const bool overWindow = MenuHandler && MenuHandler->Hovered != nullptr;
        if (underMouse == 255 || overWindow) {
            if (GameCursor->CursorNumber == 4) GameCursor->SetCursor(0);
        } else if (GameCursor->CursorNumber == 0) {
            GameCursor->SetCursor(4);
        }
    }
    const bool cursorLocked = GameCursor && GameCursor->Locked;
    if (!EffectWaiting && !cursorLocked) {
        for (int32_t n : touched) {
            const TRud_Object& o = RudObjArray->Item(n);
            TTouchRecord record;
            record.kind = TTouchRecord::MapObject;
            record.objectIndex = n;
            record.id = static_cast<int16_t>(o.Id);
            record.name = o.Name;
            if (pack->Happen(*RudObjArray, n, record)) break;
        }
    }
    if (GameCursor && RudDraw && OwnRole)
        GameCursor->SetCursor(NextWorkSpotCursor(GameCursor->CursorNumber, RudDraw->PickedKind, OwnRole->ToolItemId));
}

}  // namespace qc
