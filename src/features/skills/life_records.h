// What the server's life-skill and service messages keep for the rest of the client: the
// own character's service values (bank lock, slot-machine flag, stove, owl, treatments),
// the state the life-skill windows show (radar, permitted workers, repair, stove), the
// resource areas on the map, the stage controller's holy-beast table and battle discount
// flags, and the top-three statue records. A window that is not built yet still finds its
// state here when it comes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "base/byte_io.h"
#include "base/bytestring.h"

namespace qc {

struct LifeRadar {
    bool Open = false;
    uint8_t Signal = 0;
    uint8_t Direction = 0;
    uint16_t FoundArea = 0;
    uint32_t StampA = 0, StampB = 0;
};

struct LifeRepairItem {
    uint16_t ItemId = 0;
    uint16_t Amount = 0;
    uint8_t ItemByte = 0;
    bool operator==(const LifeRepairItem&) const = default;
};

struct LifeRepair {
    bool Open = false;
    bool Modal = false;
    bool AmountFocused = false;
    uint32_t Repairer = 0;
    bool HasItem = false;
    LifeRepairItem Item;
    int32_t RecipeNumber = 0;  // the repaired item's record in the recipe table, 0 none
    std::vector<LifeRepairItem> NeedItems;
    std::vector<LifeRepairItem> GivenItems;
    ByteString AmountText;
};

struct LifeStove {
    bool Open = false;
    uint32_t StartTime = 0;
    uint8_t ResultFlag = 0;
    uint8_t FurnaceState = 0;
};

struct LifeHolyBeast {
    uint8_t Level = 0;
    uint8_t Stage = 0;
    int32_t Total = 0;
    int32_t Figure = 0;
};

// The own character's values set by the service messages.
struct LifeRoleValues {
    uint8_t BankLock = 0;  // 1: the money is locked in the bank
    uint32_t StoredValue = 0;  // kept for the server; nothing reads it
    uint8_t StoveKind = 0;     // 1 refining tools, 2 alchemy (level and experience: OwnPoints)
    // The owl-at-home flag and the channel-opening flag are the own status's (OwlAtHome,
    // ChannelOpened).
};

// The own five-element inner pill, the 29-byte record as the server sent it: element at 4,
// level value at 5 (LE16: level = value / 100, progress = value % 100), effect at 7 (attack
// increase in percent), pill value at 8 (LE32), force state at 12, strengthening step at 17.
struct LifeInnerPill {
    static constexpr size_t kRecordSize = 29;
    std::array<uint8_t, kRecordSize> Record{};

    uint16_t LevelValue() const { return LoadLE16(&Record[5]); }
    uint8_t Effect() const { return Record[7]; }
    uint32_t Value() const { return LoadLE32(&Record[8]); }
    uint8_t Step() const { return Record[17]; }
};

struct LifeRecordsState {
    LifeRoleValues Role;
    LifeRadar Radar;
    LifeRepair Repair;
    LifeStove Stove;
    // Holy beasts 1..8 (index 0 unused) and the last contribution.
    std::array<LifeHolyBeast, 9> HolyBeasts{};
    int32_t LastContribution = 0;
    // The three top-three records as the server sends them (45 bytes each).
    std::array<ByteString, 3> TopThree;
    // The characters of the map and the players of the list whose owl, aura and
    // treatment marks the server set (the character records take them when they come).
    std::vector<uint32_t> OwlsPresent;
    std::vector<uint32_t> MartialAuras;
    std::vector<uint32_t> MeridianPlayers, PointCapPlayers;
    LifeInnerPill InnerPill;
};

LifeRecordsState& LifeRecords();

// The figure of holy beast n (1..8) from its level and stage; `current` when the stage
// leaves it. A number outside 1..8 or a figure step past 255 is a range error.
int32_t HolyBeastFigure(int32_t n, uint8_t level, uint8_t stage, int32_t current);

}  // namespace qc
