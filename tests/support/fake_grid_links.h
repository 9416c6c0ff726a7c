// Grid links a test fills one operation at a time; an operation left empty keeps the
// default form.
#pragma once

#include <functional>

#include "battle/marks/grid_links.h"

namespace qc::test {

// Each override looks at its own function member on every call, so a test can set, swap or clear
// one midway. A set function runs instead of the base form, never in addition to it, so any effect
// of the base form is absent while the function is set.
struct FakeGridLinks final : BattleGridLinks {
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
    // The id is handed on unchanged, so a single function can answer differently for each fighter.
    std::function<bool(int32_t fighterId)> isVisibleCharacter;
    std::function<int32_t(int32_t fighterId)> categoryOfCharacter;
    std::function<int32_t()> ownCategory;
    // Backs OwnArts, the one override whose name does not match its member.
    std::function<OwnFormationArts()> ownFormationArts;
    std::function<uint16_t(int32_t art)> ownArtLevel;

    // The class name in front of the base call turns off virtual dispatch. A plain IsInSafeZone(x)
    // would land in this override again and recurse without end; the overrides below depend on the
    // same qualification.
    bool IsInSafeZone(int32_t x) override { return isInSafeZone ? isInSafeZone(x) : BattleGridLinks::IsInSafeZone(x); }
    void ApplyZoneMoveRule(int32_t x, int32_t y) override {
        // Both arms are void, which lets the conditional operator stand as a statement. Only the
        // chosen arm is evaluated, so an empty function is never called.
        applyZoneMoveRule ? applyZoneMoveRule(x, y) : BattleGridLinks::ApplyZoneMoveRule(x, y);
    }
    void MarkCellObjInRange(int32_t x, int32_t y) override {
        markCellObjInRange ? markCellObjInRange(x, y) : BattleGridLinks::MarkCellObjInRange(x, y);
    }
    void MarkCellObjInArea(int32_t x, int32_t y) override {
        markCellObjInArea ? markCellObjInArea(x, y) : BattleGridLinks::MarkCellObjInArea(x, y);
    }
    void ClearCellObjAreaMarks() override {
        clearCellObjAreaMarks ? clearCellObjAreaMarks() : BattleGridLinks::ClearCellObjAreaMarks();
    }
    bool IsAreaCellOnObject40941(int32_t x, int32_t y) override {
        return isAreaCellOnObject40941 ? isAreaCellOnObject40941(x, y) : BattleGridLinks::IsAreaCellOnObject40941(x, y);
    }
    void RefreshStructureMarks() override {
        refreshStructureMarks ? refreshStructureMarks() : BattleGridLinks::RefreshStructureMarks();
    }
    bool IsLocalFighterReady() override {
        // The condition tests whether a function is set, not what it returns: one that returns
        // false gives the final answer, and the base form is not asked.
        return isLocalFighterReady ? isLocalFighterReady() : BattleGridLinks::IsLocalFighterReady();
    }
    void EndOwnTurn() override { endOwnTurn ? endOwnTurn() : BattleGridLinks::EndOwnTurn(); }
    void CancelFightCommand() override {
        cancelFightCommand ? cancelFightCommand() : BattleGridLinks::CancelFightCommand();
    }
    bool IsVisibleCharacter(int32_t id) override {
        return isVisibleCharacter ? isVisibleCharacter(id) : BattleGridLinks::IsVisibleCharacter(id);
    }
    int32_t CategoryOfCharacter(int32_t id) override {
        return categoryOfCharacter ? categoryOfCharacter(id) : BattleGridLinks::CategoryOfCharacter(id);
    }
    int32_t OwnCategory() override { return ownCategory ? ownCategory() : BattleGridLinks::OwnCategory(); }
    OwnFormationArts OwnArts() override { return ownFormationArts ? ownFormationArts() : BattleGridLinks::OwnArts(); }
    uint16_t OwnArtLevel(int32_t art) override {
        return ownArtLevel ? ownArtLevel(art) : BattleGridLinks::OwnArtLevel(art);
    }
};

}  // namespace qc::test
