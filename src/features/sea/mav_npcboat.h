// TMav_NpcBoat: one of the server's NPC ships. Every client moves and animates it from the
// server's records; the client whose own character it chases also decides its course
// (roaming its home box's ring of twelve zones, or pursuing its target) and its volleys,
// and reports each decision to the server.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "features/sea/mav_boat.h"
#include "features/sea/mav_seautil.h"

namespace qc {

class Tqo_PlainPic;
namespace platform {
class Surface;
}

// The NPC gunnery's range table: for each direction 0-7, 31 distances; elevation e
// (15-44) is chosen when R[d][e - 15] <= distance < R[d][e - 14].
const std::array<std::array<int16_t, 31>, 8>& NpcRangeTable();

class TMav_NpcBoat {
public:
    // A ship of kind 1-6 (range error otherwise).
    explicit TMav_NpcBoat(int32_t kind = 1);

    int32_t Id = 0;
    ByteString Name;
    int32_t X = 0, Y = 0;
    int32_t SailOrderX = 0, SailOrderY = 0;
    int32_t DestX = 0, DestY = 0;
    // Target grid: row r (0-2) by gun column c (0-2); (0, 0) is empty.
    std::array<std::array<int32_t, 3>, 3> GridX{}, GridY{};
    uint32_t LastMoveTime = 0, LastFrameTime = 0, LastGlowTime = 0;
    uint8_t State = TMav_Boat::kIdle;
    uint8_t Heading = 7;
    uint8_t Frame = 0, GlowFrame = 0, FrameCount = 4;
    uint16_t FramePeriod = 400;
    uint8_t InScene = 1;
    int32_t Sprite = 0;
    uint8_t Kind = 1;
    int32_t Durability = 0;
    int32_t MaxDurability = 0;
    uint16_t Bearing = 45;
    int32_t VelocityX = 0, VelocityY = 0;
    int32_t TargetId = 0;
    SeaBox HomeBox;
    SeaBox EngageBox;
    uint32_t LastVolleyTime = 0;
    uint32_t LastScanTime = 0;
    bool Pursuit = false;
    uint32_t LastRoamTime = 0;
    std::array<SeaBox, 12> Zones{};
    uint8_t CurrentZone = 12;
    uint32_t SinkTime = 0;
    // Set by the drawing once the ship has sunk for more than 4,000 ms (a sunk ship that is
    // never drawn stays until the server removes it); the manager then frees the ship.
    mutable bool RemoveFlag = false;
    int32_t GunCount = 1;
    uint8_t CurrentGun = 1;
    bool VolleyDone = false;
    bool Blocked = false;

    TMav_Boat::SizeClass Size() const;
    void BuildZones(const SeaBox& home);
    static SeaBox ClampZone(SeaBox zone);
    bool InHomeBox(int32_t x, int32_t y) const { return HomeBox.Contains(x, y); }
    bool ChooseDestination(uint32_t now);
    void SailTo(int32_t x, int32_t y, uint32_t now);
    void CollectTargets(uint32_t now);
    int32_t ElevationFor(int32_t x, int32_t y) const;
    void FireVolley(uint32_t now);
    // The per-frame run; a sinking ship past its 4,000 ms is flagged for removal here, so
    // that a wreck off the draw list does not keep its slot.
    void Run(uint32_t now);
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const;
    void DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) const;

private:
    void SailingDecision(uint32_t now);
};

}  // namespace qc
