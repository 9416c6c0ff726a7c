// The sea zone of an organisation's sea headquarters (map 9857): its equipment objects
// (bunkers, guns, sluice gates ...) in the boat manager's table of 1,000 places, the object
// list last received (replayed when the own ship is placed on the map or joins a side),
// the zone's marker with the fortress's damage number, and the messages of code 194 and
// of the fortress battle (188/82-90).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "features/sea/mav_boatmanager.h"

namespace qc {

class MessageRegistry;

// One equipment object of the zone: its 9-byte record (kind, x, y, four bytes) and what
// the battle changes.
class TZil_SeaZoneEqu final : public SeaObject {
public:
    static constexpr int32_t kGateKind = 20;
    std::array<uint8_t, 4> Extra{};
    int32_t Value = 0;
    int32_t Picture = 0;
    int32_t ShooterX = 0, ShooterY = 0;
    // 1 or 2 for the two sluice gates, 0 otherwise.
    int32_t Gate = 0;
    // The side whose ships the gate lets through (gates only).
    int32_t GateOpenFor = 0;
    // The damage number last shown above the object.
    int32_t ShownNumber = -1;
    // The effects of its two slots (effect kinds, 0 none).
    std::array<int32_t, 2> EffectKinds{};
    // The picture by kind and value: bunkers, towers, guns and the two sheds.
    void SetPictureByValue(int32_t value);
};

struct SeaZoneState {
    // The object list of the last 194/1 (count and records), kept for the replays.
    ByteString StoredObjects;
    bool Loaded = false;
    bool HasMarker = false;
    // The fortress's damage number at (7312, 3814), -1 none.
    int32_t MarkerNumber = -1;
    // The holy beast's level and feeding value while its window is not open.
    uint8_t BeastLevel = 0;
    int32_t BeastFeeding = 0;
    // The bunker the own ship asked to enter (0 none).
    uint16_t RequestedBunker = 0;
};
SeaZoneState& SeaZone();

// Loads the objects of an object list (u16 count, 9-byte records) into the boat
// manager's table: nothing for count 0 or without a boat manager; more than 1,000
// records stop with a range error after the first 1,000.
void LoadSeaZoneObjects(const ByteString& payload);
// The object of number n (1..1000), null for an empty place.
TZil_SeaZoneEqu* SeaZoneObject(int32_t number);

void RegisterSeaZoneHandlers(MessageRegistry& messages);

}  // namespace qc
