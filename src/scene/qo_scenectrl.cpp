#include "scene/qo_scenectrl.h"
#include "scene/cart_label_link.h"
#include "scene/rest_recovery.h"

#include "base/single_state.h"
#include "ui/qo_cursor.h"

#include "core/stage_session.h"
#include "world/qo_role.h"

#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/prize_tables.h"
#include "core/settings_ini.h"
#include "core/game_set.h"
#include "core/main_window_link.h"
#include "engine/picture/locked_view.h"
#include "engine/picture/plain_pic.h"
#include "engine/tables/timed_effect.h"
#include "platform/surface.h"
#include "ui/menu_handler.h"
#include "world/ground_items.h"
#include "world/parties.h"
#include "world/sect_gang_tables.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "scene/map_entry_handlers.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "world/flash_pictures.h"
#include "scene/rud_draw.h"
#include "scene/weather.h"
#include "scene/scene_housing_link.h"
#include "scene/light_scene_link.h"
#include "scene/dice_table_link.h"
#include "scene/scene_ground_link.h"
#include "scene/scene_npc_services.h"
#include "world/qo_man.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct SceneQoScenectrlInstances {
    Tqo_SceneCtrl* SceneCtrl = nullptr;
};

Tqo_SceneCtrl*& SceneCtrl() { return Instance<SceneQoScenectrlInstances>().SceneCtrl; }

namespace {
HousingLink* installedHousingLink = nullptr;
}  // namespace

HousingLink& SceneHousing() {
    static HousingLink missing;
    return installedHousingLink ? *installedHousingLink : missing;
}

void SetSceneHousing(HousingLink* link) { installedHousingLink = link; }

void Tqo_SceneCtrl::CreateWorld() {
    if (WorldCreated) FreeWorld();
    // The own character's record comes first: the game entry fills it, and the avatar in
    // place 0 takes its id.
    if (!OwnRole()) {
        OwnRole() = new Tqo_Role();
        RoleCreated = true;
        // The values other units keep for the own character record start with it too.
        EventRuleSlot().Get().ResetOwnValues();
        PrizeTables() = OwnPrizeTables{};
    }
    if (CurrentSession()) OwnRole()->CharacterId = CurrentSession()->OwnCharacterId;
    OwnRole()->SetAvatarLink(&avatarLink_);
    // The path finders of the world's walkers are held by the walkers themselves (the own
    // character and pets in the character table, the children, the hunters), one pair each.
    FlashPicManager() = std::make_unique<TFlashPicManager>();
    FlashPicManager()->LoadTable();
    // The tile-map ground with its picture budget for decoded object pictures.
    RudDraw() = new TRud_Draw();
    RudDraw()->SetPictureBudget(3145728);
    TileGround() = &groundLayer_;
    SetSceneTileGround(&groundLink_);
    PlayerManager() = new Tqo_PlayerManager();
    ManManager() = new Tqo_ManManager();
    MapCtrl() = new Tqo_MapCtrl();
    GdItemManager() = new Tqo_GdItemManager();
    BodyManager() = new Tqo_BodyManager();
    FactionManager() = new Tqo_FactionManager();
    OrgManager() = new Tqo_OrgManager();
    PartyManager() = new Tqo_PartyManager();
    GroupManager() = new Tqo_GroupManager();
    // The own character lands in place 0 and is the own avatar.
    const int32_t ownId = Context().OwnCharacter().OwnId();
    if (ManManager()->AddMan(ownId) == 0) ManManager()->OwnAvatarId = ownId;
    WorldCreated = true;
    CreateSceneMaps();
    Context().Carts().CreateManager();
    SceneHousing().CreateWorldObjects();
    Context().CraftingWorld().CreateAdvancedSkills();
}

void Tqo_SceneCtrl::FreeWorld() {
    if (!WorldCreated) return;
    Context().CraftingWorld().FreeAdvancedSkills();
    SceneHousing().FreeWorldObjects();
    Context().Carts().FreeManager();
    FreeSceneMaps();
    // The characters go before the directory their records live in.
    if (TileGround() == &groundLayer_) TileGround() = nullptr;
    if (&SceneTileGround() == &groundLink_) SetSceneTileGround(nullptr);
    delete RudDraw();
    RudDraw() = nullptr;
    // The teams unlink their characters before these go.
    delete GroupManager();
    GroupManager() = nullptr;
    delete PartyManager();
    PartyManager() = nullptr;
    delete OrgManager();
    OrgManager() = nullptr;
    delete FactionManager();
    FactionManager() = nullptr;
    delete BodyManager();
    BodyManager() = nullptr;
    delete GdItemManager();
    GdItemManager() = nullptr;
    delete MapCtrl();
    MapCtrl() = nullptr;
    delete ManManager();
    ManManager() = nullptr;
    delete PlayerManager();
    PlayerManager() = nullptr;
    // The characters' flash places point into the table: it goes after them.
    FlashPicManager().reset();
    SceneWeather().reset();
    if (OwnRole() && OwnRole()->AvatarLink() == &avatarLink_) OwnRole()->SetAvatarLink(nullptr);
    if (RoleCreated) {
        delete OwnRole();
        OwnRole() = nullptr;
        RoleCreated = false;
    }
    WorldCreated = false;
}

void Tqo_SceneCtrl::MoveWorldAndFollow() {
    if (ManManager()) ManManager()->RunFrames();
    Context().Carts().RunCarts();
    Context().Sea().RunShips();
    if (MapCtrl() && ManManager()) {
        if (const Tqo_Man* own = ManManager()->OwnAvatar()) {
            MapCtrl()->LeadOption = GameSet() && GameSet()->Options[89] != 0;
            if (MenuHandler()) {
                MapCtrl()->MouseX = MenuHandler()->MouseX;
                MapCtrl()->MouseY = MenuHandler()->MouseY;
            }
            // At sea the steered ship may lead the camera instead of the avatar.
            int32_t fx = own->X, fy = own->Y;
            if (IsSeaMap(CurrentMapId)) Context().Sea().ShipCameraPoint(fx, fy);
            MapCtrl()->FollowPoint(fx, fy);
        }
    }
}

uint32_t CursorActionDuration(const Tqo_Cursor& cursor) {
    // The first account-edition flag of the login answer shortens the long practice
    // actions.
    const bool edition = MainWindowLink().PointPoolA != 0;
    const int32_t number = cursor.CursorNumber;
    switch (number) {
        case 22: return cursor.WorkKind == 2 ? 8000 : 5000;
        case 47: return PracticeDuration(edition ? 180000 : 360000);
        case 48: return 2500;
        case 49: return 1500;
        case 53: return cursor.Counter < 0 ? 0 : static_cast<uint32_t>(cursor.Counter);
        case 55: case 60: return 15000;
        case 63: case 78: return 8000;
        case 65:
            if (edition) return PracticeDuration(600000);
            return PracticeDuration(Context().SmallGames().PracticeQuick() ? 120000 : 1200000);
        case 66: return 18000;
        case 67: return PracticeDuration(edition ? 450000 : 900000);
        case 102: return 10000;
        default: return 5000;
    }
}

void Tqo_SceneCtrl::RunCursorTimer() {
    if (!CursorTimerOn || GameCursor() == nullptr) return;
    const uint32_t duration = CursorActionDuration(*GameCursor());
    if (TickNow() - CursorTimerTick <= duration) {
        GameCursor()->PracticeTick();
    } else {
        // Cleared first: the end of an action may start the next one (automatic crafting,
        // the next work step), which sets the timer again.
        CursorTimerOn = false;
        GameCursor()->FinishAction();
    }
    if (CursorTimerOn && TickNow() - CursorTimerTick < duration && GameCursor()->CursorNumber == 60 && OwnRole())
        RecoverDuringRest(*OwnRole(), CursorTimerTick, duration, TickNow());
}

namespace {

// The world draws through a picture that shows the locked back surface. False when it
// could not be locked.
template <typename Draw>
bool SceneDrawOnLocked(platform::Surface& target, Draw&& draw) {
    return DrawOnLockedSurface(target, std::forward<Draw>(draw));
}

}  // namespace

void Tqo_SceneCtrl::DrawScene(platform::Surface& target) {
    // The light map first: what the scene draws may lay its glows into it.
    FillLightMap();
    // The timed item effects count down with the drawn frames, in every mode. The JPEG
    // animation window is one of the menu handler's windows and is drawn with them.
    if (EffectManager()) EffectManager()->Tick();
    // The scene picture by mode; false when nothing was drawn (no map, a surface that
    // would not lock, a mode that draws nothing).
    const bool drawn = [&]() -> bool {
        switch (SceneMode) {
        case kBattleSceneMode:
            Context().Battle().DrawFightScreen(target);
            // The battle's own weather (kept to be restored after it) falls over the fight.
            if (WeatherRestore != 0) SceneDrawOnLocked(target, [this](Tqo_PlainPic& view) { DrawWeather(view); });
            return true;
        case 3:
            // The mini-game paints the whole scene; nothing of the map is drawn.
            return SceneDrawOnLocked(target, [this](Tqo_PlainPic& view) { DrawSmallGame(view); });
        case 0: case 1: break;
        case 4: return SceneDrawOnLocked(target, [](Tqo_PlainPic& view) { DiceTableLinks().Get().DrawDice(view); });
        case 5: return SceneDrawOnLocked(target, [](Tqo_PlainPic& view) { Context().Sea().DrawShipyard(view); });
        case 6: case 8: break;  // the map camera draws the layout among the figures
        case 7: case 9:
            if (!MapCtrl()) return false;
            return SceneDrawOnLocked(target, [this](Tqo_PlainPic& view) {
                SceneHousing().DrawLayoutEditor(view, SceneMode == 7, MapCtrl()->CameraLeft, MapCtrl()->CameraTop);
            });
        case 10: SceneLightBuilding().DrawDemonstration(target, TickNow()); return true;
        case 11: SceneLightBuilding().DrawScene(target); return true;
        case 12: break;  // the map, with the sea-zone editor's buildings among its objects
        default: return false;  // no other mode draws anything
        }
        if (!MapCtrl()) return false;
        if (!SceneDrawOnLocked(target, [this](Tqo_PlainPic& view) {
                MapCtrl()->DrawMapObjects(view);
                if (SceneMode == 12) Context().Sea().DrawSeaZoneEditor(view);
                DrawWeather(view);
            }))
            return false;
        // The map event's arrow volley and trap mechanism, over the map.
        for (const char* moving : {"Tzil_MovingArrow", "Tzil_MovinGjiguan"})
            if (NpcWindows().Exists(moving))
                NpcWindows().Open("life skills", moving, {"Draw", {MapCtrl()->CameraLeft, MapCtrl()->CameraTop}, {}, {}});
        return true;
    }();
    if (!drawn) return;
    // The picture reaches the screen through the light map and the tint; the overlay (the
    // labels, shots and fireworks) is drawn over the lit picture.
    ShadeScenePicture(target);
    DrawSceneOverlay(target);
    // What a mini-game draws over the finished scene (the game may have ended in its Draw).
    if (SceneMode == 3 && smallGame_)
        SceneDrawOnLocked(target, [this](Tqo_PlainPic& view) { DrawSmallGameOverScene(view); });
}

LinksSlot<CartLabelLinks>& CartLabelSlot() {
    static LinksSlot<CartLabelLinks> slot;
    return slot;
}

void Tqo_SceneCtrl::DrawSceneOverlay(platform::Surface& target) {
    if (!MapCtrl() || !(SceneMode == 0 || SceneMode == 1 || SceneMode == 6 || SceneMode == 8)) return;
    MapCtrl()->DrawOverlays(target);
    MapCtrl()->DrawHeadEffects(target);
    // The plot labels of village and town maps, over the map.
    if (SceneMode == 0 || SceneMode == 1) SceneHousing().DrawMapOverlay(target, MapCtrl()->CameraLeft, MapCtrl()->CameraTop);
    if (SceneMode == 6 || SceneMode == 8)
        SceneHousing().DrawHoveredPieceLabel(target, MapCtrl()->CameraLeft, MapCtrl()->CameraTop);
    if (MenuHandler())
        CartLabelSlot().Get().DrawHoveredLabel(MenuHandler()->MouseX, MenuHandler()->MouseY, MapCtrl()->CameraLeft,
                                               MapCtrl()->CameraTop);
    Context().Sea().DrawShots(target);
    SceneFireworks().Draw(target, MapCtrl()->CameraLeft, MapCtrl()->CameraTop);
}

void Tqo_SceneCtrl::SetGameClock(int32_t quarters, uint32_t tick) {
    // Remainder with the sign of the value (as the server's calendar arithmetic has it);
    // the timer start wraps like every 32-bit tick.
    if (quarters < 0) throw RangeError("negative game calendar");
    const int32_t rem = quarters % 4;
    Calendar = quarters - rem;
    QuarterTimerStart = static_cast<uint32_t>(static_cast<int64_t>(tick) - static_cast<int64_t>(rem) * kQuarterMs);
    UpdateGameClock(tick);
}

// The tile-map ground as entering a map reaches it.
void Tqo_SceneCtrl::GroundLink::LoadGround(int32_t mapId) {
    if (!RudDraw()) return;
    RudDraw()->FreeGroundTextures();
    RudDraw()->LoadGround(std::to_string(mapId));
}

bool Tqo_SceneCtrl::GroundLink::IsCellBlocked(int32_t col, int32_t row) { return !RudDraw() || RudDraw()->IsCellBlocked(col, row); }
bool Tqo_SceneCtrl::GroundLink::IsSeaCell(int32_t x, int32_t y) { return !RudDraw() || RudDraw()->IsSeaCell(x, y); }

bool Tqo_SceneCtrl::GroundLink::RelocateToZoneSpot(int32_t& x, int32_t& y) {
    if (!RudDraw() || !SceneCtrl()) return false;
    RudDraw()->RelocateToZoneSpot(SceneCtrl()->CurrentMapId, x, y);
    return true;
}

int32_t Tqo_SceneCtrl::GroundLink::WidthCells() { return RudDraw() ? int32_t{RudDraw()->MapWidth} : 0; }
int32_t Tqo_SceneCtrl::GroundLink::HeightCells() { return RudDraw() ? int32_t{RudDraw()->MapHeight} : 0; }

// ---- drawing --------------------------------------------------------------------------

void Tqo_SceneCtrl::GroundLayer::DrawGround(Tqo_MapCtrl& camera, Tqo_PlainPic& target) {
    if (!RudDraw()) return;
    std::vector<int32_t> standing;
    // The work objects are picked under the menu handler's mouse point as they are drawn.
    if (MenuHandler()) RudDraw()->SetMousePoint(MenuHandler()->MouseX, MenuHandler()->MouseY);
    RudDraw()->DrawGround(camera.CameraLeft, camera.CameraTop, target, standing);
    // Standing objects sort among the figures by the foot line of their cell.
    for (const int32_t index : standing) {
        const TRud_ObjEntry& e = RudDraw()->List(TRud_Draw::kStandingList)[size_t(index)];
        const int64_t base = int64_t{e.Row} * TRud_Draw::kCell + TRud_Draw::kCell;
        camera.AddToDrawList(DrawObjectKind::Element, 0, index, Tqo_MapCtrl::kElementX,
                             static_cast<int32_t>(std::clamp<int64_t>(base, INT32_MIN, INT32_MAX)));
    }
    drawIndex_ = 0;
}

void Tqo_SceneCtrl::GroundLayer::DrawElement(Tqo_MapCtrl& camera, int32_t value, Tqo_PlainPic& target) {
    if (RudDraw()) RudDraw()->DrawStandingObject(camera.CameraLeft, camera.CameraTop, value, drawIndex_++, target);
}

void Tqo_SceneCtrl::GroundLayer::DrawOverFigures(Tqo_MapCtrl&, Tqo_PlainPic& target) {
    if (!RudDraw()) return;
    RudDraw()->DrawUpperObjects(target);
    RudDraw()->DrawTopObjects(target);
}

void Tqo_SceneCtrl::EnterScene(int32_t mapId) {
    ResetForSceneChange();
    EnterMap(mapId);
}

}  // namespace qc
