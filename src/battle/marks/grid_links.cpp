#include "battle/marks/grid_links.h"

#include "app/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_command.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

BattleGridLinks& GridLinks() {
    static BattleGridLinks links;
    return links;
}

namespace gridlink {

bool IsInSafeZone(int32_t x) {
    if (GridLinks().isInSafeZone) return GridLinks().isInSafeZone(x);
    LogNotBuilt("battle", "IsInSafeZone");
    return false;
}

void ApplyZoneMoveRule(int32_t x, int32_t y) {
    if (GridLinks().applyZoneMoveRule) return GridLinks().applyZoneMoveRule(x, y);
    LogNotBuilt("battle", "ApplyZoneMoveRules");
}

void MarkCellObjInRange(int32_t x, int32_t y) {
    if (GridLinks().markCellObjInRange) return GridLinks().markCellObjInRange(x, y);
    LogNotBuilt("battle", "the structure range marks");
}

void MarkCellObjInArea(int32_t x, int32_t y) {
    if (GridLinks().markCellObjInArea) return GridLinks().markCellObjInArea(x, y);
    LogNotBuilt("battle", "the structure area marks");
}

void ClearCellObjAreaMarks() {
    if (GridLinks().clearCellObjAreaMarks) return GridLinks().clearCellObjAreaMarks();
    LogNotBuilt("battle", "clearing the structure area marks");
}

bool IsAreaCellOnObject40941(int32_t x, int32_t y) {
    if (GridLinks().isAreaCellOnObject40941) return GridLinks().isAreaCellOnObject40941(x, y);
    LogNotBuilt("battle", "the area cell on object 40941");
    return false;
}

void RefreshStructureMarks() {
    if (GridLinks().refreshStructureMarks) return GridLinks().refreshStructureMarks();
    LogNotBuilt("battle", "RefreshStructureMarks");
}

bool IsLocalFighterReady() {
    if (GridLinks().isLocalFighterReady) return GridLinks().isLocalFighterReady();
    TJq_Fight* f = Context().Battle().FightRecord();
    return f != nullptr && qc::IsLocalFighterReady(*f);
}

void EndOwnTurn() {
    if (GridLinks().endOwnTurn) return GridLinks().endOwnTurn();
    if (TJq_Fight* f = Context().Battle().FightRecord()) EndLocalTurn(*f, true);
}

void CancelFightCommand() {
    if (GridLinks().cancelFightCommand) return GridLinks().cancelFightCommand();
    if (TJq_Fight* f = Context().Battle().FightRecord()) qc::CancelFightCommand(*f);
    else Context().Battle().CancelFightCommand();
}

bool IsVisibleCharacter(int32_t fighterId) {
    if (GridLinks().isVisibleCharacter) return GridLinks().isVisibleCharacter(fighterId);
    return ManManager() != nullptr && ManManager()->IndexOfId(fighterId) >= 0;
}

int32_t CategoryOfCharacter(int32_t fighterId) {
    if (GridLinks().categoryOfCharacter) return GridLinks().categoryOfCharacter(fighterId);
    LogNotBuilt("world", "the school category of a character's sect");
    return 0;
}

int32_t OwnCategory() {
    if (GridLinks().ownCategory) return GridLinks().ownCategory();
    LogNotBuilt("own character", "the school category of the own sect");
    return 0;
}

OwnFormationArts OwnArts() {
    if (GridLinks().ownFormationArts) return GridLinks().ownFormationArts();
    LogNotBuilt("own character", "the formation arts");
    return {};
}

uint16_t OwnArtLevel(int32_t art) {
    if (GridLinks().ownArtLevel) return GridLinks().ownArtLevel(art);
    return OwnRole() != nullptr ? OwnRole()->GetMartialArtLevel(Narrow<uint16_t>(art)) : 0;
}

}  // namespace gridlink
}  // namespace qc
