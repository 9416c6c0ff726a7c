// What the cell marking and the formations ask of battle rules and other subsystems that
// are built elsewhere: the safe zone and structure rules of war and siege grounds, the
// own turn, and the school categories and formation arts of characters. Each member left
// empty takes its default form: the rules of other units that exist are called, the
// others log once that they are not built and answer a neutral value. Tests replace
// members (and restore them with ScopedGridLinks).
#pragma once

#include <cstdint>
#include <functional>

namespace qc {

// The own character's arts that a formation recount reads into the own fighter.
struct OwnFormationArts {
    int16_t EquipArtA = 0, EquipArtB = 0, EquipArtC = 0;  // art slots 2, 3, 4
    int16_t EquipArtD = 0;                                // art slot 11 (3800 is stored as 2307)
    int16_t EquipFormationArt = 0;                        // the formation the character can stand in
};

struct BattleGridLinks {
    std::function<bool(int32_t x)> isInSafeZone;
    std::function<void(int32_t x, int32_t y)> applyZoneMoveRule;
    std::function<void(int32_t x, int32_t y)> markCellObjInRange;
    std::function<void(int32_t x, int32_t y)> markCellObjInArea;
    std::function<void()> clearCellObjAreaMarks;
    std::function<bool(int32_t x, int32_t y)> isAreaCellOnObject40941;
    std::function<void()> refreshStructureMarks;
    std::function<bool()> isLocalFighterReady;
    std::function<void()> endOwnTurn;
    std::function<void()> cancelFightCommand;
    // Whether a fighter id is a character in view; its school category (11-15, 0 none).
    std::function<bool(int32_t fighterId)> isVisibleCharacter;
    std::function<int32_t(int32_t fighterId)> categoryOfCharacter;
    std::function<int32_t()> ownCategory;
    std::function<OwnFormationArts()> ownFormationArts;
    std::function<uint16_t(int32_t art)> ownArtLevel;
};

BattleGridLinks& GridLinks();

// Restores the links on leaving a scope (tests).
class ScopedGridLinks {
public:
    ScopedGridLinks() : saved_(GridLinks()) {}
    ~ScopedGridLinks() { GridLinks() = saved_; }
    ScopedGridLinks(const ScopedGridLinks&) = delete;
    ScopedGridLinks& operator=(const ScopedGridLinks&) = delete;

private:
    BattleGridLinks saved_;
};

// The calls through the links (the default form where a member is empty).
namespace gridlink {
bool IsInSafeZone(int32_t x);
void ApplyZoneMoveRule(int32_t x, int32_t y);
void MarkCellObjInRange(int32_t x, int32_t y);
void MarkCellObjInArea(int32_t x, int32_t y);
void ClearCellObjAreaMarks();
bool IsAreaCellOnObject40941(int32_t x, int32_t y);
void RefreshStructureMarks();
bool IsLocalFighterReady();
void EndOwnTurn();
void CancelFightCommand();
bool IsVisibleCharacter(int32_t fighterId);
int32_t CategoryOfCharacter(int32_t fighterId);
int32_t OwnCategory();
OwnFormationArts OwnArts();
uint16_t OwnArtLevel(int32_t art);
}  // namespace gridlink

}  // namespace qc
