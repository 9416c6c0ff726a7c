// The war mode's state: the table of the fourteen war players, filled by the server's war
// messages and read by the war screen and the shop; the fixed hero figures and statue
// kinds; the unit-id rule of war fighters; and the own character's hero-choice flag.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

constexpr int32_t kWarPlayerSlots = 14;
constexpr int32_t kWarUnitIdBase = 100000000;

// One effect entry of a war player: its kind (0 none; 1 skill, 2 item, 3 further
// effects), its effect id, and the index byte of the battle record's effect flags.
struct WarEffectEntry {
    std::array<uint8_t, 6> Bytes{};
    uint8_t Kind() const { return Bytes[0]; }
    uint16_t EffectId() const { return static_cast<uint16_t>(Bytes[1] | (Bytes[2] << 8)); }
    uint8_t Index() const { return Bytes[3]; }
    bool operator==(const WarEffectEntry&) const = default;
};

struct WarItemEntry {
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    bool operator==(const WarItemEntry&) const = default;
};

struct WarPlayer {
    // stats block (48 bytes)
    uint8_t Level = 0;
    uint8_t HeroIndex = 0;
    uint8_t Camp = 0;
    uint8_t MoveRange = 0;
    uint16_t SpeedSetting = 0;
    uint16_t DamageLow = 0, DamageHigh = 0;
    uint16_t Armour = 0, Strength = 0, Agility = 0, Wisdom = 0;
    int16_t DamageBonus = 0, ArmourBonus = 0, StrengthBonus = 0, AgilityBonus = 0, WisdomBonus = 0;
    int32_t Exp = 0, ExpNext = 0, Gold = 0;
    std::array<uint8_t, 6> SkillLevels{};  // 1..4 the skills, 5 the points spent on all attributes
    uint8_t FreePoints = 0;
    // life block (16 bytes)
    int32_t Life = 0, LifeMax = 0, Force = 0, ForceMax = 0;
    // cell block (8 bytes)
    uint16_t CellX = 0, CellY = 0;
    std::array<WarEffectEntry, 13> Effects{};  // 1..12
    std::array<WarItemEntry, 7> Items{};       // 1..6
    int32_t PlayerId = 0;

    uint8_t AllStatPoints() const { return SkillLevels[5]; }
    bool operator==(const WarPlayer&) const = default;
    void SetStats(const ByteString& block48);
    void SetLife(const ByteString& block16);
    void SetCell(const ByteString& block8);
    void SetEffects(const ByteString& block72);
    void SetItems(const ByteString& block18);
};

// An item lying on a cell of the war field.
struct WarGroundItem {
    uint16_t ItemId = 0;
    uint8_t Variant = 0;
    uint8_t Count = 0;
};

// An effect a skill left on the war map (NPC kind 0: none).
struct WarEffectSlot {
    int32_t NpcKind = 0;
    int32_t Unused1 = 0, Unused2 = 0;
    int32_t Y = 0, X = 0;
    int32_t Value = 0;
};

struct WarModeState {
    std::array<WarPlayer, kWarPlayerSlots + 1> Players{};  // 1..14
    uint8_t HeroChosenFlag = 0;
    // The battle's item-effect flags 1..74, raised from the shown player's item effects.
    std::array<uint8_t, 75> ItemEffectFlags{};
    // The level-ups of the own hero (the battle controller's counter).
    int32_t LevelUpCount = 0;
    // The war-player slot each side-1 fighter was built from (0 none).
    std::array<uint8_t, 250> Side1WarSlots{};
    bool BonusShiftLogged = false;
    // Set when the war fighters are built.
    uint8_t WarStarted = 0;
    // The last governor's-office warning (game tick).
    uint32_t LastBaseAlertTime = 0;
    // 0 a counter; 1..7 the side-2 slots of the seven bases, -1 none or destroyed.
    std::array<int32_t, 8> WarBaseUnits{};
    std::array<WarEffectSlot, 6> WarEffectSlots{};  // 1..5
    // The counters and stamps some skills set.
    int32_t WarShotCount = 0;
    uint8_t WarMarkFlag = 0;
    uint32_t WarMarkTime = 0;
    uint32_t WarWeatherTime = 0;
    std::array<int32_t, 2> WarEffectRandom{};
    std::vector<WarGroundItem> GroundItems = std::vector<WarGroundItem>(251 * 251);
    // The item on cell (x, y), both 0..250 (the range error outside).
    WarGroundItem& GroundItem(int32_t x, int32_t y);
};
WarModeState& WarMode();

// Record k (1..14); outside that the range error.
WarPlayer& WarPlayerAt(int32_t slot);
// The first record (1..14) with the id, 0 when none.
int32_t WarSlotOf(int32_t playerId);
WarPlayer* FindWarPlayer(int32_t playerId);
void WarClearPlayers();

// Whether the war player of a fighter id carries the effect among its twelve entries
// (an entry counts while its first byte is not 0); false without a war player.
bool HasWarStatusEffect(int32_t fighterId, uint16_t effectId);
// The war's invisibility (effects 4167 and 4222) hides another player's name, life and
// gauge; the own hero always shows.
bool WarHidesFighter(int32_t fighterId);

// The hero figure and statue NPC kind of hero 1..51 (range error outside).
int32_t HeroFigure(int32_t hero);
int32_t HeroNpcKind(int32_t hero);

// A fighter id of 100,000,000 or more is a side-2 unit.
inline bool IsWarUnitId(int64_t id) { return id >= kWarUnitIdBase; }
// The unit's side-2 slot (0..249, else the range error) and its NPC kind.
int32_t WarUnitSlot(int32_t unitId);
inline int32_t WarUnitKind(int32_t unitId) { return unitId % 100000; }

// The own character's id and the map of the own avatar.
int32_t WarOwnId();
int32_t WarOwnMap();

}  // namespace qc
