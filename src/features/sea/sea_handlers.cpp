#include "features/sea/sea_handlers.h"

#include <memory>
#include <optional>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "features/sea/mav_ammumanager.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_buildstock.h"
#include "net/out_code_152.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"
#include "features/sea/hoj_seazoneedit.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_invitman.h"
#include "features/sea/mav_seasupply.h"
#include "platform/vk.h"
#include "features/sea/sea_build.h"
#include "features/sea/sea_zone.h"
#include "base/byte_io.h"
#include "base/errors.h"
#include "core/name_prompts.h"
#include "core/server_stored_values.h"
#include "ui/qo_cursor.h"
#include "net/msg_registry.h"
#include "net/out_codes_156_157.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_walk.h"
#include "ui/menu_handler.h"
#include "ui/input_layers.h"
#include "ui/mouse_routing.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSeaSeaHandlersInstances {
    bool SeaGateSwitch = false;
};

// One flag with the headquarters services' siege-running flag: the battle for the sea
// headquarters is the siege that they wait for.
bool& SeaBattleFlag() { return StoredValues().SiegeRunning; }
bool& SeaGateSwitch() { return Instance<FeaturesSeaSeaHandlersInstances>().SeaGateSwitch; }

namespace {

int32_t SeaOwnCharacterId() { return OwnRole() ? OwnRole()->CharacterId : 0; }
int32_t SeaMapId() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0; }

// Ships standing at the fixed dock point of a harbour map are not shown.
bool AtDockPoint(int32_t x, int32_t y) {
    const int32_t map = SeaMapId();
    if (map == 9853 || map == 9854) return x == 980 && y == 1127;
    if (map == 9855 || map == 9856) return x == 1056 && y == 1104;
    return false;
}

class SeaShipService final : public SeaService {
public:
    void RunShips() override {
        if (BoatManager()) BoatManager()->RunFrame(TickNow());
        if (AmmuManager()) AmmuManager()->UpdateThrows(TickNow());
    }
    void DrawShots(platform::Surface& target) override {
        if (!BoatManager() && !AmmuManager()) return;
        const int32_t cx = MapCtrl() ? MapCtrl()->CameraLeft : 0, cy = MapCtrl() ? MapCtrl()->CameraTop : 0;
        platform::LockedPixels px;
        if (!target.Lock(px)) return;
        Tqo_PlainPic view;
        view.AttachPixels(px.pixels, px.width, px.height, px.pitch);
        try {
            // The sea headquarters' facilities stand under the shells flying over them.
            DrawSeaZoneObjects(cx, cy, view);
            if (BoatManager()) BoatManager()->DrawShots(cx, cy, &view);
            if (AmmuManager()) {
                AmmuManager()->DrawThrows(cx, cy, &view);
                AmmuManager()->DrawBurstsIfActive(cx, cy, &view);
            }
        } catch (...) {
            target.Unlock();
            throw;
        }
        target.Unlock();
    }
    void DrawDeckOverlay(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) override {
        if (BoatManager()) BoatManager()->DrawDeckFires(cameraX, cameraY, &target);
    }
    void DrawShipyard(Tqo_PlainPic& target) override {
        if (BuildShip()) BuildShip()->Draw(target);
    }
    void RunShipyard() override {
        if (BuildShip()) BuildShip()->Tick(TickNow());
    }
    void FireAmmunition(int32_t mapX, int32_t mapY) override {
        EnsureAmmuManager();
        if (!MsgSender()) return;
        ByteWriter w;
        w.Int16(static_cast<int16_t>(mapX));
        w.Int16(static_cast<int16_t>(mapY));
        SendMiscRequest(*MsgSender(), 160, w.Buffer());
    }
    void EndCannonAim() override {
        if (CtrlBoat()) CtrlBoat()->Charging = 0;
    }
    void ShowShipInvitation() override {
        if (InvitManGetOnShip() && MenuHandler()) MenuHandler()->SetFormVisible(InvitManGetOnShip(), true);
    }
    void FireCannon(int32_t mapX, int32_t mapY) override {
        if (CtrlBoat()) CtrlBoat()->AimClicked(mapX, mapY);
    }
    void ThrowStarted(PayloadReader& r) override { EnsureAmmuManager().HandleThrow(1, r); }
    void ThrowImpact(PayloadReader& r) override { EnsureAmmuManager().HandleImpact(1, r); }
    void CollectVisibleShips(int32_t cameraX, int32_t cameraY, std::vector<VisibleShip>& out) override {
        if (!BoatManager()) return;
        std::vector<TMav_BoatManager::Visible> v;
        BoatManager()->CollectVisible(cameraX, cameraY, v);
        for (const auto& s : v) out.push_back({s.slot, s.x, s.y});
    }
    void DrawShip(int32_t slot, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) override {
        if (BoatManager()) BoatManager()->DrawShip(slot, cameraX, cameraY, target);
    }
    void DrawShipName(int32_t slot, int32_t cameraX, int32_t cameraY, platform::Surface& target) override {
        if (BoatManager()) BoatManager()->DrawShipName(slot, cameraX, cameraY, target);
    }
    bool ShipCovers(int32_t slot, int32_t mapX, int32_t mapY) override {
        return BoatManager() && BoatManager()->ShipCovers(slot, mapX, mapY);
    }
    bool SteerOwnShip(int32_t x, int32_t y) override { return BoatManager() && BoatManager()->SteerOwnShip(x, y); }
    bool IsOwnShipMoving() override { return BoatManager() && BoatManager()->IsOwnShipMoving(); }
    bool HasShipAtSea() override { return BoatManager() != nullptr; }
    int32_t OwnShipState() override {
        return BoatManager() && BoatManager()->OwnShip ? int32_t{BoatManager()->OwnShip->State} : -1;
    }
    bool SetShipWorkArea() override { return !BoatManager() || BoatManager()->SetWorkArea(); }
    bool OwnShipUnderSail() override {
        return BoatManager() != nullptr && BoatManager()->OwnShip != nullptr && BoatManager()->AtSea;
    }
    void WalkDeckTarget(int32_t x, int32_t y) override { TMav_BoatManager::SendDeckWalk(x, y); }
    bool ShipSceneActive() override { return BoatManager() && BoatManager()->OnDeck; }
    ByteString CurrentSeaZoneName() override { return BoatManager() ? BoatManager()->SeaZone : ByteString(); }
    int32_t OwnShipKind() override {
        const TMav_BoatManager* m = BoatManager();
        const TMav_Boat* ship = m && m->OwnAboardShipId != 0 ? m->GetBoat(m->FindBoatById(m->OwnAboardShipId)) : nullptr;
        return ship ? ship->Kind : 0;
    }
    // The crew places are the ship control window's seven crew slots.
    bool DeckCrew(std::array<int32_t, 7>& ids) override {
        const TMav_BoatManager* m = BoatManager();
        if (!m || m->OwnAboardShipId == 0 || m->FindBoatById(m->OwnAboardShipId) < 0) return false;
        ids.fill(0);
        if (CtrlBoat())
            for (size_t i = 1; i <= 7; ++i) ids[i - 1] = CtrlBoat()->Crew[i].Id;
        return true;
    }
    void FreeProjectiles() override { FreeAmmuManager(); }
    void MapEntered() override {
        if (!BoatManager()) return;
        BoatManager()->ClearOtherShips();
        BoatManager()->RestoreOwnShip();
    }
    void PlaceShip(int32_t id, int32_t x, int32_t y) override {
        if (!BoatManager()) return;
        if (TMav_Boat* ship = BoatManager()->GetBoat(BoatManager()->FindBoatById(id))) {
            ship->X = ship->PreciseX = ship->DestX = x;
            ship->Y = ship->PreciseY = ship->DestY = y;
        }
    }
    bool ShipCameraPoint(int32_t& x, int32_t& y) override { return BoatManager() && BoatManager()->CameraPoint(x, y); }
    bool OwnShipDistance(float& distance, bool& noEncounter) override {
        const TMav_BoatManager* m = BoatManager();
        // The ship the own character sails and owns, out at sea.
        if (!m || !m->OwnShip || !m->AtSea || m->OwnShipId != SeaOwnCharacterId()) return false;
        distance = m->SailedDistance;
        noEncounter = m->OwnShip->State == 7;
        return true;
    }
    void ResetOwnShipDistance() override {
        if (BoatManager()) BoatManager()->SailedDistance = 0;
    }
    void SupplyEntryClicked(int32_t tag) override {
        if (SeaSupply()) SeaSupply()->EditorClicked(tag);
    }
    void SeaBuildSwitch(bool on) override {
        SeaBattleFlag() = on;
        if (on) EndZoneEditingForBattle();
    }
    // In scene mode 12: a battle flag set while the editing goes on (the layout opened
    // after the switch) ends it here, before the editor draws.
    void DrawSeaZoneEditor(Tqo_PlainPic& target) override {
        if (SeaBattleFlag() && EndZoneEditingForBattle()) return;
        if (SeaZoneEdit()) SeaZoneEdit()->Draw(target);
    }

private:
    // The battle ends the layout editing as a cancel does: the server hears 166/3, the
    // editor and its building window close. Nothing while the window does not exist.
    static bool EndZoneEditingForBattle() {
        if (SeaBuild() == nullptr) return false;
        if (MsgSender()) SendSeaZoneRequest(*MsgSender(), 3, {});
        if (SeaZoneEdit() != nullptr) CloseSeaZoneEdit();
        SeaBuild()->Close();
        return true;
    }
};

}  // namespace

void HandleFleetUpdate(ClientContext&, PayloadReader& r) {
    r.Byte();
    TMav_BoatManager::MoveRecord m;
    m.id = r.Int32();
    m.vx = int32_t{r.UInt16()} - 30000;
    m.vy = int32_t{r.UInt16()} - 30000;
    r.Skip(2);
    m.x = r.UInt16();
    m.y = r.UInt16();
    m.destX = r.UInt16();
    m.destY = r.UInt16();
    m.heading = r.Byte();
    if (BoatManager()) BoatManager()->MoveShip(m, TickNow());
}

void HandleSetSail(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("ship id");
    const uint8_t kind = r.Byte();
    const ByteString name = r.ShortString();
    const int32_t own = SeaOwnCharacterId();
    const int32_t map = SeaMapId();
    Tqo_SceneCtrl* scene = SceneCtrl();
    const int32_t mode = scene ? scene->SceneMode : 0;
    const bool harbour = map >= 9853 && map <= 9856;
    // The starting point: the harbour's own point, the captain's last clicked point on a
    // tile map, else the sea entry of the map (none: 0, 0 and no sea map).
    SeaEntry place;
    if (!harbour && id == own && mode == 0) {
        if (GameCursor()) place.x = GameCursor()->ClickMapX, place.y = GameCursor()->ClickMapY;
    } else {
        SeaEntryPoint(map, place);
    }
    // A crew member leaves a scene map or the harbour for the sea map at once. Without a
    // sea map to go to (a map with no harbour) the scene stays.
    if (id != own && scene && (mode == 1 || harbour) && place.seaMap > 0 && place.seaMap <= 65535) {
        scene->EnterScene(place.seaMap);  // resets the scene's input state first
        if (MenuHandler()) MenuHandler()->SetHovered(nullptr);
        if (MapCtrl()) {
            MapCtrl()->CameraLeft = place.x - 403;
            MapCtrl()->CameraTop = place.y - 246;
        }
        if (ManManager())
            if (Tqo_Man* avatar = ManManager()->OwnAvatar()) avatar->ShipId = id;
        scene->SceneMode = 0;
        scene->ChangeScenePending = false;
    }
    TMav_BoatManager& m = EnsureBoatManager();
    m.OwnShipId = id;
    if (place.x == 0 && place.y == 0 && ManManager()) {
        if (const Tqo_Man* avatar = ManManager()->OwnAvatar()) place.x = avatar->X, place.y = avatar->Y;
    }
    m.PlaceShip(id, kind, name, place.x, place.y, 0, 0);
    m.OwnAboardShipId = id;
    TMav_CtrlBoat& bar = EnsureCtrlBoat();
    // The scene mode from before the departure: a crew member who sailed from a scene map
    // goes back ashore at the voyage's end.
    bar.SceneModeAtSail = mode;
    bar.LoadLayout(r.Rest());
    bar.ShipKind = kind;
    ByteString captain;
    if (c.World().PlayerName(id, captain)) m.CaptainName = captain;
    // The captain sees the bar from the departure on; a crew member at once.
    if (id != own) {
        m.Boarded = true;
        bar.ShowBar();
    } else if (MenuHandler() && MenuHandler()->IsRegistered(&bar)) {
        MenuHandler()->SetFormVisible(&bar, false);
    }
}

void HandleVoyageState(ClientContext&, PayloadReader& r) {
    r.Byte();
    DepartOrEndVoyage(r.Byte());
}

void HandleShipDurability(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    const uint16_t durability = r.UInt16();
    if (BoatManager()) BoatManager()->SetShipDurability(id, durability);
}

void HandleShipPosition(ClientContext&, PayloadReader& r) {
    r.Byte();
    TMav_BoatManager& m = EnsureBoatManager();
    int32_t lastId = 0;
    // Records one by one: a short record ends the message with the earlier ones applied.
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint8_t kind = r.Byte();
        const ByteString name = r.ShortString();
        const uint16_t maxDurability = r.UInt16();
        const uint16_t durability = r.UInt16();
        const uint16_t x = r.UInt16();
        const uint16_t y = r.UInt16();
        lastId = id;
        if (AtDockPoint(x, y)) continue;
        if (TMav_Boat* s = m.GetBoat(m.FindBoatById(id))) m.UpdateShipPicture(*s, durability, maxDurability);
        if (id == m.OwnShipId) {
            if (m.OwnShip) {
                m.OwnShip->Durability = static_cast<int16_t>(durability);
                m.OwnShip->MaxDurability = maxDurability;
            }
        } else {
            m.PlaceShip(id, kind, name, x, y, durability, maxDurability);
        }
    }
    if (!CtrlBoat()) {
        m.AtSea = false;
        TMav_CtrlBoat& bar = EnsureCtrlBoat();
        // The new bar stays hidden when the last record is the own ship's or the scene is a
        // tile map (scene mode 0).
        const int32_t mode = SceneCtrl() ? SceneCtrl()->SceneMode : 0;
        if (lastId == SeaOwnCharacterId() || mode == 0) {
            if (MenuHandler() && MenuHandler()->IsRegistered(&bar)) MenuHandler()->SetFormVisible(&bar, false);
            else bar.SetVisible(false);
        }
    }
    if (SeaMapId() == 9857 && lastId != 0 && lastId == SeaOwnCharacterId())
        LoadSeaZoneObjects(SeaZone().StoredObjects);
}

void HandleShipRemoved(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    if (BoatManager() && id != BoatManager()->OwnShipId) BoatManager()->RemoveShip(id);
}

void HandleShipMoving(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    const uint8_t flag = r.Byte();
    if (BoatManager() && id != BoatManager()->OwnShipId) BoatManager()->SetShipMoving(id, flag);
}

void HandleShipSinking(ClientContext&, PayloadReader& r) {
    r.Byte();
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        r.Byte();
        r.ShortString();
        const uint16_t x = r.UInt16();
        const uint16_t y = r.UInt16();
        r.Byte();
        if (!BoatManager()) continue;
        const bool own = id == BoatManager()->OwnShipId;
        if (own && BoatManager()->OnDeck) BoatManager()->LeaveDeck();
        BoatManager()->SinkShip(id, x, y, TickNow());
        if (own) BoatManager()->OwnAboardShipId = 0;
    }
}

void HandleFleetList(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    if (sub == 100) {
        TMav_BoatManager& m = EnsureBoatManager();
        while (!r.AtEnd()) {
            const int32_t id = r.Int32();
            const uint16_t durability = r.UInt16();
            const uint16_t x = r.UInt16();
            const uint16_t y = r.UInt16();
            const int32_t target = r.Int32();
            m.AddNpcShip(id, durability, x, y, target);
        }
    } else if (sub == 101) {
        while (!r.AtEnd()) {
            const int32_t id = r.Int32();
            if (BoatManager()) BoatManager()->AddNpcShipById(id);
        }
    } else {
        const int32_t id = r.Int32();
        const int32_t target = r.Int32();
        if (BoatManager()) BoatManager()->SetNpcTarget(id, target);
    }
}

void HandleGateSwitch(ClientContext&, PayloadReader& r) {
    r.Byte();
    SeaGateSwitch() = r.Byte() == 1;
}

void RegisterSeaHandlers(MessageRegistry& m) {
    m.Register(187, 180, 180, "Tqo_CommandForm.GateSwitch", HandleGateSwitch, RecordShape{2});
    m.Register(186, 27, 27, "TMav_BoatManager.MoveShip", HandleFleetUpdate, RecordShape{20});
    m.Register(186, 25, 25, "TMav_CtrlBoat.HandleNotice", HandleVoyageState, RecordShape{2});
    m.Register(186, 30, 30, "Tqo_StageCtrl.SetSail", HandleSetSail, RecordShape{7});
    m.Register(186, 53, 53, "TMav_BoatManager.SetShipDurability", HandleShipDurability, RecordShape{7});
    m.Register(186, 60, 60, "Tqo_StageCtrl.ShipPosition", HandleShipPosition);
    m.Register(186, 62, 62, "TMav_BoatManager.RemoveShip", HandleShipRemoved, RecordShape{5});
    m.Register(186, 75, 75, "TMav_BoatManager.SetShipMoving", HandleShipMoving, RecordShape{6});
    m.Register(186, 77, 77, "TMav_BoatManager.SinkShip", HandleShipSinking);
    m.Register(186, 100, 102, "TMav_BoatManager.FleetListUpdate", HandleFleetList);
}

namespace {
// The captain's click on the sea steers the own ship; any other click goes on to the
// layers below. The ship's control bar gets every key while it is shown.
class SeaInputLayer final : public InputLayer {
public:
    // A press on a drawn facility of the sea headquarters (a gun fort takes shelter).
    bool ClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t, int32_t) override {
        TZil_SeaZoneEqu* o = SeaZoneObjectOf(hovered);
        if (o == nullptr) return false;
        o->Clicked();
        return true;
    }
    bool Walk(uint32_t, int32_t x, int32_t y) override {
        if (InZoneEditor()) {
            SeaZoneEdit()->MapClickHeld = true;
            SeaZoneEdit()->MouseDown(x, y);
            return true;
        }
        // The building screen has no walking: its presses come at the builders' turn.
        if (InShipyard()) return true;
        // Only the own ship, off its deck, takes the press here; any other press goes to
        // the layers below.
        TMav_BoatManager* m = BoatManager();
        if (m == nullptr || m->OwnShip == nullptr || m->OnDeck) return false;
        const int32_t mapX = x + (MapCtrl() ? MapCtrl()->CameraLeft : 0);
        const int32_t mapY = y + (MapCtrl() ? MapCtrl()->CameraTop : 0);
        // A click on the own ship itself (its box) is a click on the ship: it goes onto its
        // deck.
        if (m->AtSea && OnShipBox(*m->OwnShip, mapX, mapY)) {
            m->OwnShip->ClickDeck();
            return true;
        }
        if (m->OwnAboardShipId == 0) return false;
        // Elsewhere on the sea the press steers, which is the walk of the character aboard:
        // the refusals of every walk come first (a paralysed captain, the server saving
        // ...), and a refused press goes no further, as it would not on foot. The course is
        // the walk's target, moved like every walk target onto an even coordinate sum.
        const std::optional<WalkPoint> course = WalkTarget(x, y);
        if (!course) return true;
        return Context().Sea().SteerOwnShip(course->X, course->Y);
    }
    bool BuilderPress(int32_t, uint32_t, int32_t x, int32_t y) override {
        if (!InShipyard()) return false;
        BuildShip()->MouseDown(x, y);
        return true;
    }
    // Every release in the shipyard ends the captain's drag (the windows see it too).
    bool SceneMouseUp(int32_t button, uint32_t, int32_t x, int32_t y) override {
        if (button == 0 && InShipyard()) BuildShip()->MouseUp(x, y);
        if (button == 0 && InZoneEditor()) SeaZoneEdit()->MapClickHeld = false;
        return false;
    }
    bool SceneMouseMove(uint32_t, int32_t x, int32_t y) override {
        if (InZoneEditor()) SeaZoneEdit()->SetCursorPoint(x, y);
        return false;
    }
    Tqo_GrBasic* KeyWindow() const override { return CtrlBoat(); }
    // The arrow keys scroll the building panel's stock bar while the building screen shows.
    bool SceneKeyDown(uint16_t& key, uint32_t) override {
        if (InZoneEditor()) {
            switch (key) {
                case platform::VK_UP: SeaZoneEdit()->ScrollUp(); return true;
                case platform::VK_DOWN: SeaZoneEdit()->ScrollDown(); return true;
                case platform::VK_LEFT: SeaZoneEdit()->ScrollLeft(); return true;
                case platform::VK_RIGHT: SeaZoneEdit()->ScrollRight(); return true;
                default: return false;
            }
        }
        return InShipyard() && BuildStock() != nullptr && BuildStock()->ArrowKey(key);
    }

private:
    static bool OnShipBox(const TMav_Boat& s, int32_t x, int32_t y) {
        const int32_t left = s.X - s.BoxOffsetX, top = s.Y - s.BoxOffsetY;
        return x >= left && x < left + s.BoxWidth && y >= top && y < top + s.BoxHeight;
    }
    static bool InZoneEditor() {
        return SeaZoneEdit() != nullptr && SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 12;
    }
    static bool InShipyard() { return BuildShip() != nullptr && SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 5; }
};
}  // namespace

void InstallSeaServices(ClientContext& context) {
    context.sea.Own(std::make_unique<SeaShipService>());
    static SeaInputLayer layer;
    InputLayers().Push(InputRank::Ship, layer);
}

}  // namespace qc
