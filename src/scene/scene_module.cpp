#include "scene/scene_module.h"

#include "base/single_state.h"
#include "scene/table_settings.h"

#include "core/client_context.h"
#include "base/game_tick.h"
#include "core/stage_session.h"
#include "engine/picture/plain_pic.h"
#include "engine/tables/timed_effect.h"
#include "platform/surface.h"
#include "scene/map_entry_handlers.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_housing_link.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "scene/scene_cursor_services.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_handlers.h"
#include "scene/scene_hunters.h"
#include "scene/scene_npcs.h"
#include "scene/scene_walk.h"
#include "scene/scene_work_place.h"
#include "scene/scene_sea_link.h"
#include "scene/vy_scene.h"
#include "ui/cursor_actions.h"
#include "ui/cursor_services_slot.h"
#include "ui/qo_cursor.h"
#include "world/children.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/air_lights.h"

namespace qc {
namespace {

// The timed effects' online-time conditions read the counter the game clock's message
// brings (the stage session keeps it).
struct SessionOnlineTime final : OnlineTimeLinks {
    int32_t OnlineTime() override { return OnlineCounter(); }
};

}  // namespace

void SceneModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSceneHandlers(messages);
    RegisterMapEntryHandlers(messages);
}

void SceneModule::Install(ClientContext& context) {
    context.scene.Own(std::make_unique<SceneCtrlService>());
    // The client's cursor takes these services when it is made, before the world exists.
    CursorServicesSlot().Set(&GameCursorServices());
    // The plain map walk; housing's and the sea's layers rank above it.
    InstallMapWalk();
    // Scene mode 3's input goes to the mini-game host (its layer ranks below the battle's).
    InstallSmallGameRouting();
    // The fireworks run on the map camera until the events subsystem brings its own.
    // Both forms hold no state of their own, so one of each serves every context.
    static MapFireworkLink fireworks;
    static SceneTextFireworks textFireworks;
    SetSceneFireworks(&fireworks);
    TextFireworksLink() = &textFireworks;
    // The NPC services' timed cursor action (kind 27, service 12): its end only finishes
    // the waiting effect, which the cursor does for every action.
    static CursorAction timedServiceAction;
    CursorActionTable().Register(53, timedServiceAction);
    // A click with the tool cursors (20, 21) or the targeting cursors (23, 24) is their
    // pick's callback (tool work, crafting); the cursor has nothing further for them.
    static CursorAction toolClick;
    for (int32_t cursor : {20, 21, 23, 24}) CursorActionTable().Register(cursor, toolClick);
    // Tool work asks the scene for its mode, the ground's picking and the work zones.
    static SceneWorkPlace workPlace;
    SetWorkPlace(&workPlace);
    static SessionOnlineTime onlineTime;
    OnlineTimeSlot().Set(&onlineTime);
}

void SceneCtrlService::CreateWorld() {
    if (!SceneCtrl()) SceneCtrl() = new Tqo_SceneCtrl();
    // The cursor's actions reach the scene, the world and the message log.
    if (GameCursor()) GameCursor()->Services = &GameCursorServices();
    SceneCtrl()->CreateWorld();
    CreateSceneNpcs();
    CreateSceneHunters();
    CreateChildWorld();
    CreateAirLightManager();
}

void SceneCtrlService::FreeWorld() {
    if (!SceneCtrl()) return;
    Tqo_SceneCtrl* scene = SceneCtrl();
    SceneCtrl() = nullptr;
    // The controller goes even when freeing its world fails.
    struct Deleter {
        Tqo_SceneCtrl* p;
        ~Deleter() { delete p; }
    } hold{scene};
    FreeSceneNpcs();
    FreeSceneHunters();
    FreeChildWorld();
    FreeAirLightManager();
    scene->FreeWorld();
}

void SceneCtrlService::SetGameClock(int32_t clock, uint32_t nowMs) {
    if (SceneCtrl()) SceneCtrl()->SetGameClock(clock, nowMs);
}

void SceneCtrlService::EnterScene(int32_t mapId) {
    if (SceneCtrl()) SceneCtrl()->EnterScene(mapId);
}

void SceneCtrlService::SkipHqOwnerCheck() {
    if (SceneCtrl()) SceneCtrl()->SkipHqOwnerCheck = true;
}

void SceneCtrlService::Run() {
    if (SceneCtrl()) SceneCtrl()->RunFrame();
}

void SceneCtrlService::Draw(platform::Surface& target) {
    if (SceneCtrl()) SceneCtrl()->DrawScene(target);
}

void SceneCtrlService::DrawOverOwedClear(platform::Surface& target, bool& clearOwed) {
    TRud_Draw* ground = RudDraw();
    // On a tile map off the ship's deck and outside a ride view the map's drawing starts
    // with the tile-map ground's cells (the map camera's draw, which this mirrors): the
    // ground pays the clear. Every other scene pays it in full before it draws.
    const bool groundFirst = clearOwed && SceneCtrl() && SceneCtrl()->SceneMode == 0 && MapCtrl() && TileGround() &&
                             ground && !Context().Sea().ShipSceneActive() && !Tqo_MapCtrl::RideSceneShown();
    if (clearOwed && !groundFirst) {
        target.Fill(0);
        clearOwed = false;
    }
    if (!groundFirst) return Draw(target);
    ground->ClearOwed = true;
    Draw(target);
    // A ground that still holds the flag was not reached (a surface that would not lock):
    // nothing was drawn and the clear is still owed.
    if (RudDraw() != ground) {
        clearOwed = false;
    } else {
        if (!ground->ClearOwed) clearOwed = false;
        ground->ClearOwed = false;
    }
}

// ---- scene maps and map events ----

int32_t SceneCtrlService::SceneMode() { return SceneCtrl() ? SceneCtrl()->SceneMode : 0; }

int32_t SceneCtrlService::CurrentMapId() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0; }
int SceneCtrlService::MusicKindOfOwnMap() { return SceneCtrl() ? SceneCtrl()->GetMusicKind(TickNow()) : 0; }
void SceneCtrlService::StoreMusicKind(int kind) {
    if (SceneCtrl()) SceneCtrl()->MusicKind = kind;
}
bool SceneCtrlService::MapLoading() { return SceneCtrl() && SceneCtrl()->SceneLoading; }
bool SceneCtrlService::IsBusy() { return SceneCtrl() && SceneCtrl()->CursorTimerOn; }

bool SceneCtrlService::EventsHoldInput() { return RudEventPack() != nullptr && RudEventPack()->InputHold; }

bool SceneCtrlService::IsCellBlocked(int32_t col, int32_t row) {
    if (!SceneCtrl()) return true;
    if (SceneCtrl()->SceneMode == 0) return !RudDraw() || RudDraw()->IsCellBlocked(col, row);
    if (SceneCtrl()->SceneMode == 1) return !VySceneHandle() || VySceneHandle()->IsCellBlocked(row, col);
    // Only the tile map and the scene map have this cell grid; house and headquarters
    // walks use the layout grids, and no other mode walks on cells: nothing blocks there.
    return false;
}

// The errand's start is kept where the own pet follower's errand timer reads it.
void SceneCtrlService::SetPetErrandStart(uint32_t tick) {
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own != nullptr && own->Pet != nullptr) own->Pet->ErrandStart = tick;
}

void SceneCtrlService::SnapToFreeSceneCell(int32_t& x, int32_t& y) {
    if (VySceneHandle()) VySceneHandle()->PlaceOnFreeCell(x, y);
}

void SceneCtrlService::FinishEffect() {
    if (SceneCtrl()) SceneCtrl()->FinishEffect();
}

void SceneCtrlService::ReenterSceneAfterFight() {
    if (SceneCtrl()) SceneCtrl()->ReenterSceneAfterFight();
}

void SceneCtrlService::DrawGroundLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target,
                                       std::vector<std::pair<int32_t, int32_t>>& sorted) {
    sorted.clear();
    // House and headquarters interiors are drawn by their layouts.
    const int32_t mode = SceneCtrl() ? SceneCtrl()->SceneMode : 0;
    if (mode == 6 || mode == 8) return SceneHousing().DrawLayoutFloor(mode == 6, camX, camY, target, sorted);
    if (VySceneHandle()) VySceneHandle()->DrawGroundLayer(camX, camY, target, sorted);
}

void SceneCtrlService::DrawSortedElement(int32_t camX, int32_t camY, int32_t index, Tqo_PlainPic& target) {
    const int32_t mode = SceneCtrl() ? SceneCtrl()->SceneMode : 0;
    if (mode == 6 || mode == 8) return SceneHousing().DrawLayoutPiece(mode == 6, index, target);
    TVy_SceneHandle* scene = VySceneHandle();
    if (!scene) return;
    // On the own ship's deck the fittings follow the ship's sailing state.
    if (mode == 0 && index >= 0 && index < scene->ElementCount(3) && Context().Sea().ShipSceneActive()) {
        const int32_t variant = DeckElementVariant(scene->Element(3, index).Name, SceneSeaSlot().Get().DeckSailState());
        if (variant >= 0) scene->DrawElement(camX, camY, index, static_cast<uint8_t>(variant), 0, target);
        return;
    }
    scene->DrawElement(camX, camY, index, 0, 0, target);
}

void SceneCtrlService::DrawTopLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target) {
    if (VySceneHandle()) VySceneHandle()->DrawTopLayer(camX, camY, target);
}

SceneService::CalendarValues SceneCtrlService::Calendar() {
    CalendarValues v;
    if (!SceneCtrl()) return v;
    v.year = SceneCtrl()->Year;
    v.month = SceneCtrl()->Month;
    v.day = SceneCtrl()->Day;
    v.doubleHour = SceneCtrl()->DoubleHour;
    v.quarter = SceneCtrl()->Quarter;
    v.offsetX = SceneCtrl()->MapOriginX;
    v.offsetY = SceneCtrl()->MapOriginY;
    return v;
}

namespace {
struct SceneTableSettingsInstances {
    SceneService::TableGameSetup Settings;
};
}  // namespace

SceneService::TableGameSetup& TableGameSettings() { return Instance<SceneTableSettingsInstances>().Settings; }

void SceneCtrlService::StartSmallGame(int32_t kind, const TableGameSetup& setup) {
    if (!SceneCtrl()) return;
    TableGameSettings() = setup;
    // The seats of the table, so that a seated player leaving the lobby's table ends it.
    SceneCtrl()->TablePlayers = setup.seatIds;
    SceneCtrl()->StartSmallGame(kind);
}

}  // namespace qc
