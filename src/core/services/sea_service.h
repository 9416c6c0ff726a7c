// The ships of the sea as the scene, the map camera and the input routing reach them:
// the per-frame run, the ships that join the frame's draw list, their drawing, and the
// captain's click on the sea. The sea subsystem installs the real service.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/payload_reader.h"

namespace qc {

class Tqo_PlainPic;
namespace platform {
class Surface;
}

class SeaService {
public:
    virtual ~SeaService() = default;
    // Runs every ship, projectile and effect one frame (nothing before the first ship).
    virtual void RunShips() {}
    struct VisibleShip {
        int32_t slot = 0, x = 0, y = 0;
    };
    // The ships around the camera whose position joins the frame's draw list.
    virtual void CollectVisibleShips(int32_t cameraX, int32_t cameraY, std::vector<VisibleShip>& out) {
        (void)cameraX, (void)cameraY, (void)out;
    }
    // Draws the ship of that slot relative to the camera.
    virtual void DrawShip(int32_t slot, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
        (void)slot, (void)cameraX, (void)cameraY, (void)target;
    }
    // Draws the name label of the ship of that slot (the camera's name pass).
    virtual void DrawShipName(int32_t slot, int32_t cameraX, int32_t cameraY, platform::Surface& target) {
        (void)slot, (void)cameraX, (void)cameraY, (void)target;
    }
    // Whether the ship of that draw-list slot covers the map point (its screen box).
    virtual bool ShipCovers(int32_t slot, int32_t mapX, int32_t mapY) {
        (void)slot, (void)mapX, (void)mapY;
        return false;
    }
    // The captain's click on the map point; false when no own ship takes it.
    virtual bool SteerOwnShip(int32_t x, int32_t y) {
        (void)x, (void)y;
        return false;
    }
    // Whether the player has a ship out at sea (the boat manager exists).
    virtual bool HasShipAtSea() {
        return false;
    }
    // Whether the boat manager's current own ship is under sail (a voyage that has not
    // ended); the boat manager itself outlives the voyage.
    virtual bool OwnShipUnderSail() { return false; }
    // Whether the own ship has a velocity.
    virtual bool IsOwnShipMoving() { return false; }
    // The state byte of the ship the own character sails; -1 without one.
    virtual int32_t OwnShipState() { return -1; }
    // The boat manager's work area becomes the 2,000-pixel square around the own ship;
    // false (and nothing changed) when it is set already.
    virtual bool SetShipWorkArea() { return true; }
    // The server's sea-building switch: on sets the sea battle flag and ends an open
    // sea-zone building (its window and editor close), off clears the flag.
    virtual void SeaBuildSwitch(bool on) {
        (void)on;
    }
    // The own avatar walks to (x, y) on its ship's deck: the boat manager tells the server.
    virtual void WalkDeckTarget(int32_t x, int32_t y) {
        (void)x, (void)y;
    }
    // The flying shots, throws and their effects over the map (the overlay pass).
    virtual void DrawShots(platform::Surface& target) {
        (void)target;
    }
    // Over the own ship's deck, after its top layer: the fires of the burning own ship.
    virtual void DrawDeckOverlay(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
        (void)cameraX, (void)cameraY, (void)target;
    }
    // The aiming cursor's click: the ship control window's charging ends, and outside the
    // safe zone the shot at the map point is asked for.
    virtual void EndCannonAim() {}
    // A cancelled character pick (cursor 6): the ship invitation window, which hides while
    // its player pick runs, is shown again when it exists.
    virtual void ShowShipInvitation() {}
    virtual void FireCannon(int32_t mapX, int32_t mapY) {
        (void)mapX, (void)mapY;
    }
    // The throw cursor's click at a map point: the throw request.
    virtual void FireAmmunition(int32_t mapX, int32_t mapY) {
        (void)mapX, (void)mapY;
    }
    // The throwing games' news: a throw starts (184/160) or lands (184/161), each read
    // from after the sub-code.
    virtual void ThrowStarted(PayloadReader& r) {
        (void)r;
    }
    virtual void ThrowImpact(PayloadReader& r) {
        (void)r;
    }
    // A new map: the projectile manager goes with all its throws and bursts.
    virtual void FreeProjectiles() {}
    // The scene entered a map: the ship the own character is aboard takes the avatar's
    // place again and every other ship of the old map goes.
    virtual void MapEntered() {}
    // A character placed by the server on the sea headquarters' map: the ship with its id
    // stands there (where it is and where it goes).
    virtual void PlaceShip(int32_t id, int32_t x, int32_t y) {
        (void)id, (void)x, (void)y;
    }
    // Where the camera looks while the own ship is steered; false: it follows the avatar.
    virtual bool ShipCameraPoint(int32_t& x, int32_t& y) {
        (void)x, (void)y;
        return false;
    }
    // The sailed distance of the ship the own character sails and owns, which takes the
    // place of the walked distance for encounter areas (false: no such ship);
    // `noEncounter` is set when the ship's state allows none.
    virtual bool OwnShipDistance(float& distance, bool& noEncounter) {
        (void)distance, (void)noEncounter;
        return false;
    }
    virtual void ResetOwnShipDistance() {}
    // A numeric editor with this tag was clicked: the open ship supply window checks the
    // entry edited before and takes this one as its active entry.
    virtual void SupplyEntryClicked(int32_t tag) {
        (void)tag;
    }
    // The kind (1-8) of the ship the own character is aboard; 0 when it is aboard none the
    // sea knows.
    virtual int32_t OwnShipKind() { return 0; }
    // The name of the current sea zone ("第...海域"); empty without a boat manager.
    virtual ByteString CurrentSeaZoneName() { return {}; }
    // The ids of the seven crew places of the ship the own character is aboard (0 for an
    // empty place); false when it is aboard no ship the sea knows.
    virtual bool DeckCrew(std::array<int32_t, 7>& ids) {
        (void)ids;
        return false;
    }
    // The ship scene (the deck of the own character's ship) is shown.
    virtual bool ShipSceneActive() {
        return false;
    }
    // Scene mode 5: the shipyard's building screen draws itself instead of the map and
    // runs its animations once per frame.
    virtual void DrawShipyard(Tqo_PlainPic& target) {
        (void)target;
    }
    virtual void RunShipyard() {}
    // Scene mode 12: the sea-zone editor's facilities and cursor over the map.
    virtual void DrawSeaZoneEditor(Tqo_PlainPic& target) {
        (void)target;
    }
};

class NullSeaService final : public SeaService {
public:
    void RunShips() override {}
    void CollectVisibleShips(int32_t, int32_t, std::vector<VisibleShip>&) override {}
};

}  // namespace qc
