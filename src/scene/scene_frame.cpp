// The map-event part of the scene's per-frame run: the waits that end by time, the
// effect queue and touching the map objects under the own avatar.
#include "app/client_context.h"
#include "base/not_built.h"
#include "base/game_tick.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace qc {

void Tqo_SceneCtrl::RunMapFrame() {
    const uint32_t now = TickNow();
    if (ChangeScenePending && now - ChangeSceneTick > 20000) RechangeScene();
    if (SceneLoading && now - SceneLoadTick > 20000) {
        // Taken as confirmed, as the server's map-ready message would have it.
        SceneLoading = false;
    }
    if (SceneLoading || ChangeScenePending) return;
    TRud_EventPack* pack = RudEventPack;
    if (pack) {
        pack->BeginFrameLog();
        if (now - pack->WaitStart >= 3000) pack->InputHold = false;
    }
    if (!EffectWaiting && EffectCount >= 1) RunEffect();
    if (SceneMode != 0 && SceneMode != 1 && SceneMode != 6 && SceneMode != 8) return;
    if (!pack || !RudObjArray || !ManManager) return;
    const Tqo_Man* own = ManManager->OwnAvatar();
    if (!own) return;
    const int32_t camX = MapCtrl ? MapCtrl->CameraLeft : 0, camY = MapCtrl ? MapCtrl->CameraTop : 0;
    const int32_t mouseX = MapCtrl ? MapCtrl->MouseX + camX : -1, mouseY = MapCtrl ? MapCtrl->MouseY + camY : -1;
    std::vector<int32_t> touched;
    pack->ObjectsAt(*RudObjArray, own->GetX(), own->GetY(), touched, mouseY, mouseX);
    if (EffectWaiting) return;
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

}  // namespace qc
