// TMav_AmmuManager: the thrown projectiles and the bursts of their impacts outside the
// ship manager's pools (snowballs, firecrackers and water balloons on land), and the
// throw-range table of "dat\snowlen.dat" that turns a throw's distance and bearing into
// its elevation. Throws and bursts that end during a loop only mark themselves; the
// manager sweeps them after the loop.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "features/sea/mav_boatmanager.h"

namespace qc {

class TMav_Ammunition;
class TMav_AmmuFire;

class TMav_AmmuManager {
public:
    using RangeRow = std::array<uint16_t, 31>;

    // Loads "dat\snowlen.dat" from the data root.
    TMav_AmmuManager();
    ~TMav_AmmuManager();
    TMav_AmmuManager(const TMav_AmmuManager&) = delete;
    TMav_AmmuManager& operator=(const TMav_AmmuManager&) = delete;

    // Fills the table from the file's bytes. A bad field, a short last record or a 361st
    // record stops the reading: the rows read so far stay, the rest stay 0, and the
    // fault is logged once. Answers whether the whole file was read.
    bool LoadRangeTable(const ByteString& file);
    std::array<RangeRow, 360> RangeTable{};

    int32_t SpawnThrow(int32_t id, int32_t kind, int32_t elevation, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
                       bool report, bool npcShooter, int32_t gunClass, uint8_t snowballKind);
    void SpawnShell(int32_t id, int32_t kind, int32_t elevation, int32_t sx, int32_t sy, int32_t tx, int32_t ty,
                    bool report, bool npcShooter, int32_t gunClass);
    int32_t SpawnBurst(int32_t id, int32_t kind, int32_t x, int32_t y, int32_t targetCharacterId, uint8_t hitStyle);
    void FreeThrowsById(int32_t id);
    void FreeBurstsById(int32_t id);

    // The id of the first nearby character whose head point lies within 100 pixels of the
    // point (left and top edges in, right and bottom out), as 4 bytes; 0 when none.
    ByteString FindHitTarget(int32_t x, int32_t y) const;
    int32_t ThrowElevation(int32_t sx, int32_t sy, int32_t tx, int32_t ty) const;
    static int32_t ThrowBearing(int32_t direction, int32_t sx, int32_t sy, int32_t tx, int32_t ty);
    static int32_t ThrowDirection(int32_t direction, int32_t sx, int32_t sy, int32_t tx, int32_t ty);

    // 184/160 and 184/161, read from after the sub-code.
    void HandleThrow(int32_t throwKind, PayloadReader& r);
    void HandleImpact(int32_t throwKind, PayloadReader& r);

    void UpdateThrows(uint32_t now);
    void DrawThrows(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);
    void DrawBurstsIfActive(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target);

    SeaPool<TMav_Ammunition, 1000>& Throws() { return throws_; }
    SeaPool<TMav_AmmuFire, 1000>& Bursts() { return bursts_; }
    bool BurstsActive = false;

private:
    SeaPool<TMav_Ammunition, 1000> throws_;
    SeaPool<TMav_AmmuFire, 1000> bursts_;
    AdditiveLayers burstLayers_;
};

// The scene's one projectile manager (null until first used).
TMav_AmmuManager*& AmmuManager();
TMav_AmmuManager& EnsureAmmuManager();
// Frees the scene's manager with all its throws and bursts (entering a map).
void FreeAmmuManager();

}  // namespace qc
