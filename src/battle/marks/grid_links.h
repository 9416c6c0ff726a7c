// What the cell marking and the formations ask of battle rules and other subsystems that
// are built elsewhere: the safe zone and structure rules of war and siege grounds, the
// own turn, and the school categories and formation arts of characters.
#pragma once

#include <cstdint>

namespace qc {

// The own character's arts that a formation recount reads into the own fighter.
struct OwnFormationArts {
    int16_t EquipArtA = 0, EquipArtB = 0, EquipArtC = 0;  // art slots 2, 3, 4
    int16_t EquipArtD = 0;                                // art slot 11 (3800 is stored as 2307)
    int16_t EquipFormationArt = 0;                        // the formation the character can stand in
};

// Each operation's default is its form while its owner is not built: the rules of other
// units that exist are called, the others log once that they are not built and answer a
// neutral value. An owner (or a test) derives and installs its object with SetGridLinks.
class BattleGridLinks {
public:
    virtual ~BattleGridLinks() = default;
    virtual bool IsInSafeZone(int32_t row);  // the zones are rows: pass a cell's y
    virtual void ApplyZoneMoveRule(int32_t x, int32_t y);
    virtual void MarkCellObjInRange(int32_t x, int32_t y);
    virtual void MarkCellObjInArea(int32_t x, int32_t y);
    virtual void ClearCellObjAreaMarks();
    virtual bool IsAreaCellOnObject40941(int32_t x, int32_t y);
    virtual void RefreshStructureMarks();
    virtual bool IsLocalFighterReady();
    virtual void EndOwnTurn();
    virtual void CancelFightCommand();
    // Whether a fighter id is a character in view; its school category (11-15, 0 none).
    virtual bool IsVisibleCharacter(int32_t fighterId);
    virtual int32_t CategoryOfCharacter(int32_t fighterId);
    virtual int32_t OwnCategory();
    virtual OwnFormationArts OwnArts();
    virtual uint16_t OwnArtLevel(int32_t art);
};

// The links in use (the defaults until an owner installs its own; never null).
BattleGridLinks& GridLinks();
// Installs `links` (nullptr: the defaults again); returns the links it replaced.
BattleGridLinks* SetGridLinks(BattleGridLinks* links);

// Installs links for the length of a scope (tests).
class ScopedGridLinks {
public:
    explicit ScopedGridLinks(BattleGridLinks& links) : saved_(SetGridLinks(&links)) {}
    ~ScopedGridLinks() { SetGridLinks(saved_); }
    ScopedGridLinks(const ScopedGridLinks&) = delete;
    ScopedGridLinks& operator=(const ScopedGridLinks&) = delete;

private:
    BattleGridLinks* saved_;
};

// The calls through the links in use.
namespace gridlink {
inline bool IsInSafeZone(int32_t row) { return GridLinks().IsInSafeZone(row); }
inline void ApplyZoneMoveRule(int32_t x, int32_t y) { GridLinks().ApplyZoneMoveRule(x, y); }
inline void MarkCellObjInRange(int32_t x, int32_t y) { GridLinks().MarkCellObjInRange(x, y); }
inline void MarkCellObjInArea(int32_t x, int32_t y) { GridLinks().MarkCellObjInArea(x, y); }
inline void ClearCellObjAreaMarks() { GridLinks().ClearCellObjAreaMarks(); }
inline bool IsAreaCellOnObject40941(int32_t x, int32_t y) { return GridLinks().IsAreaCellOnObject40941(x, y); }
inline void RefreshStructureMarks() { GridLinks().RefreshStructureMarks(); }
inline bool IsLocalFighterReady() { return GridLinks().IsLocalFighterReady(); }
inline void EndOwnTurn() { GridLinks().EndOwnTurn(); }
inline void CancelFightCommand() { GridLinks().CancelFightCommand(); }
inline bool IsVisibleCharacter(int32_t fighterId) { return GridLinks().IsVisibleCharacter(fighterId); }
inline int32_t CategoryOfCharacter(int32_t fighterId) { return GridLinks().CategoryOfCharacter(fighterId); }
inline int32_t OwnCategory() { return GridLinks().OwnCategory(); }
inline OwnFormationArts OwnArts() { return GridLinks().OwnArts(); }
inline uint16_t OwnArtLevel(int32_t art) { return GridLinks().OwnArtLevel(art); }
}  // namespace gridlink

}  // namespace qc
