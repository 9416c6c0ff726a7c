#include "scene/qo_scenectrl.h"

#include "app/qo_stagectrl.h"
#include "world/qo_role.h"

#include "app/client_context.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace qc {

Tqo_SceneCtrl* SceneCtrl = nullptr;

void Tqo_SceneCtrl::CreateWorld() {
    if (WorldCreated) FreeWorld();
    // The own character's record comes first: the game entry fills it, and the avatar in
    // place 0 takes its id.
    if (!OwnRole) {
        OwnRole = new Tqo_Role();
        RoleCreated = true;
    }
    if (StageCtrl) OwnRole->CharacterId = StageCtrl->OwnCharacterId;
    PlayerManager = new Tqo_PlayerManager();
    ManManager = new Tqo_ManManager();
    MapCtrl = new Tqo_MapCtrl();
    // The own character lands in place 0 and is the own avatar.
    const int32_t ownId = Context().OwnCharacter().OwnId();
    if (ManManager->AddMan(ownId) == 0) ManManager->OwnAvatarId = ownId;
    WorldCreated = true;
}

void Tqo_SceneCtrl::FreeWorld() {
    if (!WorldCreated) return;
    // The characters go before the directory their records live in.
    delete MapCtrl;
    MapCtrl = nullptr;
    delete ManManager;
    ManManager = nullptr;
    delete PlayerManager;
    PlayerManager = nullptr;
    if (RoleCreated) {
        delete OwnRole;
        OwnRole = nullptr;
        RoleCreated = false;
    }
    WorldCreated = false;
}

void Tqo_SceneCtrl::RunFrame() { ++FramesRun; }

void Tqo_SceneCtrl::SetGameClock(int32_t quarters, uint32_t tick) {
    // Remainder with the sign of the value (as the server's calendar arithmetic has it);
    // the timer start wraps like every 32-bit tick.
    const int32_t rem = quarters % 4;
    Calendar = quarters - rem;
    QuarterTimerStart = static_cast<uint32_t>(static_cast<int64_t>(tick) - static_cast<int64_t>(rem) * kQuarterMs);
}

void Tqo_SceneCtrl::EnterScene(int32_t mapId) {
    CurrentMapId = mapId;
    SceneLoading = true;
}

}  // namespace qc
