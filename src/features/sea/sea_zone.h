// The sea zone of an organisation's sea headquarters (map 9857): its equipment objects
// (bunkers, guns, sluice gates ...) in the boat manager's table of 1,000 places, the object
// list last received (replayed when the own ship is placed on the map or joins a side),
// the zone's marker with the fortress's damage number, and the messages of code 194 and
// of the fortress battle (188/82-90).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "features/sea/hoj_hitnumjump.h"
#include "features/sea/mav_ammufire.h"
#include "features/sea/mav_ammumanager.h"
#include "features/sea/mav_boatmanager.h"
#include "ui/qo_element.h"

namespace qc {

class MessageRegistry;

// A polygon of map points, tested with the winding rule.
bool InsideWinding(const TPoint* corners, size_t count, int32_t x, int32_t y);

// One equipment object of the zone, from its 9-byte record (kind, x, y, durability), and
// what the battle changes. It is the hover owner of its sprite, so a press on a drawn
// gun fort reaches `Clicked`.
class TZil_SeaZoneEqu final : public SeaObject, public Tqo_Element {
public:
    static constexpr int32_t kGateKind = 20;
    static constexpr uint32_t kFramePeriod = 250;
    int32_t Value = 0;  // the durability
    int32_t MaxDurability = 0;
    int32_t Picture = 0;
    ByteString Name;
    int32_t ShooterX = 0, ShooterY = 0;
    // 1 or 2 for the two sluice gates, 0 otherwise.
    int32_t Gate = 0;
    // The jumping damage numbers (kinds 20, 30 and 40 only).
    std::unique_ptr<THoj_HitNumJump> Numbers;
    // The outline of its sluice gate (gates only).
    std::array<TPoint, 4> GateOutline{};
    // The bursts shown at it: slot 0 the muzzle, slot 1 the impact (null: none).
    std::array<std::unique_ptr<TMav_AmmuFire>, 2> Bursts;
    // A battery's shells, from its first shot on.
    std::unique_ptr<TMav_AmmuManager> Shells;
    uint8_t Frame = 0;
    uint32_t LastFrameTime = 0;
    // Name, maximum durability and picture of the kind.
    void SetKind(int32_t kind);
    // The picture by kind and value: bunkers, towers, guns and the two sheds.
    void SetPictureByValue(int32_t value);
    // The outline of gate 1 (A) or 2 (B).
    void SetGateRegion(int32_t gate);
    bool InGateRegion(int32_t x, int32_t y) const;
    // Shows a damage value with the numbers (kinds 20, 30 and 40).
    void ShowNumber(int32_t value);
    // Frames 0-7, one every 250 ms; the shells fly, finished bursts go.
    void Update(uint32_t now) override;
    // A battery (kind 40) at table place `index` is shot at from the shooter's point, which
    // it keeps: the shell flies to 100 pixels above it and the hit burst goes into slot 0.
    // Other kinds show nothing.
    void Fire(int32_t index, int32_t shooterX, int32_t shooterY);
    // The sprite at its map position in scene mode 0 (mines stay hidden from side 2), its
    // numbers, its bursts and its shells.
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) override;
    // A gun fort clicked by the captain of an undamaged own ship on side 0 or 1 that is
    // not hidden: asks to enter it (158/67, own id and the object's number).
    void Clicked();
};

// The headquarters building: its hexagonal outline and the damage numbers over it.
class Tzil_SeaZoneMark {
public:
    static constexpr std::array<TPoint, 6> kCorners{
        {{7344, 3600}, {7824, 3840}, {7824, 4032}, {7392, 4272}, {6912, 3984}, {6912, 3792}}};
    static bool Contains(int32_t x, int32_t y);
    THoj_HitNumJump Numbers;
};

// Draws the zone's objects and the headquarters' numbers on map 9857 (over the map's
// figures).
void DrawSeaZoneObjects(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);

// The sluice gate at (x, y): 1 at (5344, 5584), 2 at (4816, 5966), else 0.
int32_t GateOf(int32_t x, int32_t y);
// Lays the gate's mask on the sea grid: state 0 destroyed (posts), 1 closed, 2 open. The
// 12 x 11 cells from the gate's origin are cleared first; cells outside the grid are skipped.
void ApplyGateMask(int32_t gate, int32_t state);
void SetGateState(int32_t state, int32_t x, int32_t y);

struct SeaZoneState {
    // The object list of the last 194/1 (count and records), kept for the replays.
    ByteString StoredObjects;
    bool Loaded = false;
    // Created with the objects; its numbers show the fortress's damage at (7312, 3814).
    std::unique_ptr<Tzil_SeaZoneMark> Mark;
    // The holy beast's level and feeding value while its window is not open.
    uint8_t BeastLevel = 0;
    int32_t BeastFeeding = 0;
};
SeaZoneState& SeaZone();

// Loads the objects of an object list (u16 count, 9-byte records) into the boat
// manager's table, freeing the ones loaded before (count 0 leaves it empty); nothing
// without a boat manager; more than 1,000 records stop with a range error after the
// first 1,000.
void LoadSeaZoneObjects(const ByteString& payload);
// The object of number n (1..1000), null for an empty place.
TZil_SeaZoneEqu* SeaZoneObject(int32_t number);
// The object whose sprite is `hovered`, null when none is.
TZil_SeaZoneEqu* SeaZoneObjectOf(const Tqo_Element* hovered);

void RegisterSeaZoneHandlers(MessageRegistry& messages);

}  // namespace qc
