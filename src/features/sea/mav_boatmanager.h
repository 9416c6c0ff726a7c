// TMav_BoatManager: the single owner of everything on the sea: the player ships, the
// server's NPC ships, the effects, the projectiles, the deck fires, the sea rain and the
// sea-zone objects, each in a fixed slot table with a high-water mark. It applies the
// server's ship messages, runs and draws the ships once per frame, shakes the camera
// when the own ship is hit, and loads the ship-part table "dat\ShipItem.dat" and the NPC
// ship table "dat\SerShip.Dat".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/additive_layers.h"
#include "engine/picture/plain_pic.h"
#include "features/sea/mav_boat.h"
#include "features/sea/mav_npcboat.h"
#include "features/sea/mav_seautil.h"

namespace qc {

class Tqo_PlainPic;

// An object in one of the manager's pools other than a ship: an effect, a projectile, a
// deck fire, a rain tile or a sea-zone object. Their own behaviour is each its own; the
// manager needs only the per-frame update, the drawing and the finished flag. An object
// that ends during its own update sets Finished; the manager sweeps it after the loop.
class SeaObject {
public:
    virtual ~SeaObject() = default;
    virtual void Update(uint32_t now) { (void)now; }
    virtual void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
        (void)cameraX, (void)cameraY, (void)target;
    }
    int32_t Id = 0;
    int32_t Kind = 0;
    int32_t X = 0, Y = 0;
    bool Finished = false;
};

// An effect that may follow a ship.
class SeaEffect : public SeaObject {
public:
    int32_t AttachedSlot = -1;  // -1: not attached
    bool AttachedNpc = false;
    int32_t OffsetX = 0, OffsetY = 0;
    // The splashes a finishing wreckage throws (kind 6, as (x, y)); the owner adds them
    // after its loop.
    std::vector<std::pair<int32_t, int32_t>> PendingSplashes;
    // Draw into a run of additive layers on the run's target. An effect that draws
    // otherwise keeps its place: the layers queued before it are drawn first.
    virtual void Draw(int32_t cameraX, int32_t cameraY, AdditiveLayers& layers);
    using SeaObject::Draw;
};

// A projectile of the manager's pool.
class SeaProjectile : public SeaObject {
public:
    int32_t GunClass = 0;
    int32_t StartX = 0, StartY = 0, TargetX = 0, TargetY = 0;
    int32_t Elevation = 0;
    bool NpcShooter = false;
    bool Report = false;
    // Set when the flight has ended; the pool frees the shot (and its id's others).
    bool Landed = false;
};

// A fixed slot table with a count and a high-water mark (highest used slot + 1; loops
// over the table stop there). A full table takes nothing.
template <class T, int32_t N>
class SeaPool {
public:
    static constexpr int32_t kSize = N;
    int32_t Count() const { return count_; }
    int32_t Mark() const { return mark_; }
    T* At(int32_t slot) const { return slot >= 0 && slot < N ? slots_[size_t(slot)].get() : nullptr; }
    int32_t FreeSlot() const {
        for (int32_t i = 0; i < N; ++i)
            if (!slots_[size_t(i)]) return i;
        return -1;
    }
    // Puts the object into the first free slot; -1 (and the object freed) when full.
    int32_t Add(std::unique_ptr<T> object) {
        const int32_t slot = FreeSlot();
        if (slot < 0) return -1;
        slots_[size_t(slot)] = std::move(object);
        ++count_;
        if (slot == mark_) ++mark_;
        return slot;
    }
    // Frees the object in the slot; the mark stays (RecomputeMark moves it).
    void Clear(int32_t slot) {
        if (!At(slot)) return;
        slots_[size_t(slot)].reset();
        --count_;
    }
    // The mark becomes the highest used slot + 1; with `keepWhenEmpty` an empty table
    // leaves it where it was.
    void RecomputeMark(bool keepWhenEmpty) {
        int32_t m = 0;
        for (int32_t i = 0; i < N; ++i)
            if (slots_[size_t(i)]) m = i + 1;
        if (m == 0 && keepWhenEmpty) return;
        mark_ = m;
    }
    void ClearAll() {
        for (auto& s : slots_) s.reset();
        count_ = 0;
        mark_ = 0;
    }

private:
    std::array<std::unique_ptr<T>, size_t(N)> slots_{};
    int32_t count_ = 0;
    int32_t mark_ = 0;
};

// One record of "dat\ShipItem.dat" (54 bytes).
struct ShipItemRecord {
    uint8_t PartId = 0;
    ByteString Name;  // at most 20 bytes
    uint8_t Durability = 0;
    struct Material {
        uint16_t ItemId = 0;
        uint8_t Count = 0;
    };
    std::array<Material, 5> Materials{};
    struct Skill {
        uint8_t Number = 0, Level = 0;
    };
    std::array<Skill, 3> Skills{};
    int8_t Power = 0;
    uint8_t PartKind = 0;
    uint8_t Load = 0;
};
// The records of the file's bytes: int32 N, then N records of 54 bytes. N is trusted only
// as far as the file holds whole records (at most (size - 4) / 54); a negative N reads none.
std::vector<ShipItemRecord> ParseShipItems(const ByteString& file);

// One record of "dat\SerShip.Dat" (31 bytes).
struct NpcShipRecord {
    int32_t Id = 0;
    ByteString Name;  // at most 22 bytes
    uint16_t HomeX = 0, HomeY = 0;
};
inline constexpr int32_t kNpcShipTableSize = 500;

class TMav_BoatManager {
public:
    static constexpr int32_t kPlayerShips = 2400;
    static constexpr int32_t kNpcShips = 50;
    static constexpr int32_t kNpcIdBase = 100000000;

    // Loads both tables from the data root.
    TMav_BoatManager();
    ~TMav_BoatManager();
    TMav_BoatManager(const TMav_BoatManager&) = delete;
    TMav_BoatManager& operator=(const TMav_BoatManager&) = delete;

    // ---- tables ----
    void LoadShipItems();
    void LoadNpcShipTable();
    // From the file's bytes (tests, fuzzing): the record count is min(size div 31, 500).
    void SetNpcShipTable(const ByteString& file);
    int32_t FindShipItem(int32_t partId) const;  // the LAST match, -1 when none
    // The ships' night glow: "CFire", "BFire" and "AFire" (small, medium and large ships),
    // frames 1 and 2, from "pic\BWFire.mrg"; a missing archive or entry leaves that
    // picture empty (no glow).
    void LoadGlowPictures();
    // The picture of a size class and glow frame (0 or 1); null when it is empty.
    const Tqo_PlainPic* GlowPicture(int32_t sizeClass, int32_t glowFrame) const;
    std::array<Tqo_PlainPic, 6> GlowPictures;  // size class x 2 + glow frame
    int32_t FindNpcShipRecord(int32_t id) const;
    std::vector<ShipItemRecord> ShipItems;
    std::array<NpcShipRecord, kNpcShipTableSize> NpcTable{};
    int32_t NpcTableCount = 0;

    // ---- lookup ----
    int32_t FindBoatById(int32_t id) const;
    int32_t FindNpcBoatById(int32_t id) const;
    TMav_Boat* GetBoat(int32_t slot) const { return ships_.At(slot); }
    TMav_NpcBoat* GetNpcBoat(int32_t slot) const { return npcs_.At(slot); }
    bool IsOwnShipMoving() const;
    // The map event's work area around the own ship is the rain box: the rain begins
    // there (BeginRain); false while it rains already.
    bool SetWorkArea();
    bool IsNearView(int32_t x, int32_t y, int32_t cameraX, int32_t cameraY) const;
    int32_t ShipMark() const { return ships_.Mark(); }
    // The ids (4 bytes each) of the ships within 500 pixels left and right and 400 above
    // and below the point: the other player ships, then the NPC ships.
    ByteString ListShipsNear(int32_t x, int32_t y) const;
    // The same for the player ships only, the own ship included.
    ByteString ListPlayerShipsNear(int32_t x, int32_t y) const;

    // ---- server messages ----
    int32_t PlaceShip(int32_t id, int32_t kind, const ByteString& name, int32_t x, int32_t y, int32_t durability,
                      int32_t maxDurability);
    struct MoveRecord {
        int32_t id = 0;
        int32_t vx = 0, vy = 0;
        int32_t x = 0, y = 0;
        int32_t destX = 0, destY = 0;
        uint8_t heading = 0;
    };
    void MoveShip(const MoveRecord& r, uint32_t now);
    void SetShipMoving(int32_t id, uint8_t flag);
    void SetShipDurability(int32_t id, uint16_t durability);
    void SinkShip(int32_t id, int32_t x, int32_t y, uint32_t now);
    void RemoveShip(int32_t id);
    void AddNpcShip(int32_t id, uint16_t durability, int32_t x, int32_t y, int32_t targetId);
    void AddNpcShipById(int32_t id);
    void SetNpcTarget(int32_t id, int32_t targetId);
    void UpdateShipPicture(TMav_Boat& ship, uint16_t durability, uint16_t maxDurability);
    void UpdateNpcShipPicture(TMav_NpcBoat& ship, uint16_t durability, uint16_t maxDurability);

    // ---- sea fights ----
    // A ship fires: the projectile and the muzzle flash; false when the shooter is in no
    // table or the pool is full.
    bool FireShot(int32_t shooterId, int32_t projectileId, int32_t kind, int32_t gunClass, int32_t targetX,
                  int32_t targetY, int32_t elevation, bool report);
    // The hit effects on a ship, following it.
    void ShowHit(int32_t effectId, int32_t targetId, int32_t targetKind, int32_t hitKind, int32_t x, int32_t y,
                 bool nearView);
    // Moves the muzzle of a medium or large ship from its point by the heading and the
    // direction toward the target.
    static void OffsetMuzzle(int32_t kind, int32_t heading, int32_t direction, int32_t& x, int32_t& y);
    // The captain's engagement reports (every 4,000 ms) and the NPC pursuit switch.
    void ScanNpcEngagement();
    void CheckNpcPursuit();
    // The first NPC ship chasing the id lets it go (it sank).
    void ReleaseNpcTargets(int32_t id);
    // End of a voyage: every ship but the one the own character is aboard goes, and every
    // NPC ship.
    void ClearOtherShips();
    // The voyage ends for this client: the control bar and its crew marks go, the own ship
    // leaves the sea and the own character is aboard nothing.
    void LeaveSea();
    // Draws the flying shots and the overlays over the map (the map's overlay pass):
    // DrawProjectiles, then DrawOverlays. The deck fires stand on the deck: the deck's
    // drawing lays them over its top layer (DrawDeckFires).
    void DrawShots(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);
    // The manager's own projectiles.
    void DrawProjectiles(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);
    // The effects while any is active, then the rain while it rains.
    void DrawOverlays(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);
    // The deck fires, stepped and drawn, only while the own ship burns.
    void DrawDeckFires(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);

    // ---- pools ----
    int32_t AddEffect(int32_t id, int32_t kind, int32_t attachedId, int32_t x, int32_t y);
    int32_t AddProjectile(int32_t id, int32_t kind, int32_t gunClass, int32_t startX, int32_t startY,
                          int32_t targetX, int32_t targetY, int32_t elevation, bool npc, bool report);
    int32_t AddDeckFire(int32_t tag, int32_t kind, int32_t x, int32_t y);
    int32_t AddRain(std::unique_ptr<SeaObject> rain);
    // The sea-zone object at table place `index` is shot at from the shooter's point
    // (batteries only).
    void SeaZoneShot(int32_t index, int32_t shooterX, int32_t shooterY);
    // A new burst of the kind at (x, y) replaces the sea-zone object's burst in slot 0
    // (muzzle) or 1 (impact).
    void AttachSeaZoneBurst(int32_t index, int32_t kind, int32_t slot, int32_t x, int32_t y);
    int32_t AddSeaZoneObject(std::unique_ptr<SeaObject> object);
    void RemoveProjectile(int32_t id);
    void TrimEffects();
    SeaPool<TMav_Boat, kPlayerShips>& Ships() { return ships_; }
    SeaPool<TMav_NpcBoat, kNpcShips>& NpcShips() { return npcs_; }
    SeaPool<SeaEffect, 1000>& Effects() { return effects_; }
    SeaPool<SeaProjectile, 1000>& Projectiles() { return projectiles_; }
    SeaPool<SeaObject, 28>& DeckFires() { return deckFires_; }
    SeaPool<SeaObject, 15>& Rain() { return rain_; }
    SeaPool<SeaObject, 1000>& SeaZoneObjects() { return seaZone_; }

    // ---- per frame ----
    void RunFrame(uint32_t now);
    // The ships in the band around the camera (scene mode 0 only), as (slot, x, y); NPC
    // slots are numbered from 2,400.
    struct Visible {
        int32_t slot = 0, x = 0, y = 0;
    };
    void CollectVisible(int32_t cameraX, int32_t cameraY, std::vector<Visible>& out) const;
    void DrawShip(int32_t slot, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const;
    // The name label of the ship in a draw-list slot (the camera's name pass).
    void DrawShipName(int32_t slot, int32_t cameraX, int32_t cameraY, platform::Surface& target) const;
    // Whether the shown ship in a draw-list slot covers the map point with its screen box.
    bool ShipCovers(int32_t slot, int32_t mapX, int32_t mapY) const;
    void DrawEffects(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);
    // Starts the camera shake (the own ship was hit).
    void StartShake() { Shaking = true; }

    // ---- the deck, the rain and map entry (mav_boatdeck.cpp) ----
    // Goes onto the deck scene of the own ship (kinds 1-6) and lights the fires of a
    // burning ship.
    void EnterDeck();
    // The deck map of a ship kind: 9903 for kinds 1, 2 and 7, 9902 for kinds 3-6, 0 else.
    static int32_t DeckMapOf(int32_t kind);
    // The deck fires of the kind held by the ship control bar (none for kinds 7 and 8).
    void LightDeckFires();
    void ClearDeckFires();
    // Whether the map point lies on a deck hotspot of the ship kind.
    static bool IsDeckHotspot(int32_t kind, int32_t x, int32_t y);
    // The same for the mouse point plus the camera and the own ship's kind.
    bool IsOverDeckHotspot() const;
    // Back from the deck to the sea: the sea map's ground, the camera on the own ship,
    // the cursor and the leave button as before the deck.
    void LeaveDeck();
    // The sea rain around the own ship: a box of +-1,000 pixels and fifteen rain tiles.
    void BeginRain();
    void StopRain();
    // The scene entered a map: the ship the own character is aboard takes its avatar's
    // position again.
    void RestoreOwnShip();
    // Where the camera looks while the own ship is steered; false: at the avatar.
    bool CameraPoint(int32_t& x, int32_t& y) const;
    // The own avatar walks on the deck: 156/46 with the point.
    static void SendDeckWalk(int32_t x, int32_t y);
    // The cursor over the deck: 20 turns into 21 over a hotspot and back (RunFrame).
    void UpdateDeckCursor();

    // ---- steering ----
    // The captain's click on the sea at a map point; false when the own ship does not
    // take it (no own ship, the player on deck or not aboard).
    bool SteerOwnShip(int32_t x, int32_t y);

    int32_t OwnShipId = 0;
    bool OnDeck = false;
    bool EffectsActive = false;
    bool Boarded = false;
    bool AtSea = false;
    bool Burning = false;
    bool DeckFiresLit = false;
    uint8_t ShakeCount = 0;
    uint32_t LastShakeTime = 0;
    bool Shaking = false;
    bool Raining = false;
    SeaBox RainBox;
    uint32_t LastEngagementScan = 0;
    TMav_Boat* OwnShip = nullptr;
    ByteString CaptainName;
    // The name of the sea zone the voyage set out in.
    ByteString SeaZone;
    float SailedDistance = 0;
    // Where the captain last steered to; the sailed distance adds the way from there.
    int32_t LastSteerX = 0, LastSteerY = 0;
    // The ship the own character is aboard (0 = none), kept here for the own character.
    int32_t OwnAboardShipId = 0;

private:
    SeaPool<TMav_Boat, kPlayerShips> ships_;
    SeaPool<TMav_NpcBoat, kNpcShips> npcs_;
    SeaPool<SeaEffect, 1000> effects_;
    AdditiveLayers effectLayers_;
    SeaPool<SeaProjectile, 1000> projectiles_;
    SeaPool<SeaObject, 28> deckFires_;
    SeaPool<SeaObject, 15> rain_;
    SeaPool<SeaObject, 1000> seaZone_;
};

// A battle with a ship (battle type 8) begins: the ship casts anchor (156/40 with 2), a
// player on the deck goes back to the sea view, and the ship is no longer under way.
void WeighAnchorForFight();

// The one ship manager (null until the first ship message creates it).
TMav_BoatManager*& BoatManager();
// Creates the manager when there is none; answers it.
TMav_BoatManager& EnsureBoatManager();

}  // namespace qc
