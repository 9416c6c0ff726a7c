#include "battle/marks/grid_links.h"

#include "core/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/zones.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {
BattleGridLinks& DefaultLinks() {
    static BattleGridLinks defaults;
    return defaults;
}
BattleGridLinks*& LinksInUse() {
    static BattleGridLinks* links = &DefaultLinks();
    return links;
}
}  // namespace

BattleGridLinks& GridLinks() { return *LinksInUse(); }

BattleGridLinks* SetGridLinks(BattleGridLinks* links) {
    BattleGridLinks* old = LinksInUse();
    LinksInUse() = links ? links : &DefaultLinks();
    return old;
}

// The marking passes hand a cell as (x, y) = (column, row); the zone and structure rules
// take (row, column).
bool BattleGridLinks::IsInSafeZone(int32_t x) { return IsInSafeZoneNow(x); }

void BattleGridLinks::ApplyZoneMoveRule(int32_t x, int32_t y) {
    if (TJq_Fight* f = Context().Battle().FightRecord()) ApplyZoneMoveRules(*f, y, x);
}

void BattleGridLinks::MarkCellObjInRange(int32_t x, int32_t y) {
    if (TJq_Fight* f = Context().Battle().FightRecord()) MarkTargetedStructures(*f, y, x);
}

void BattleGridLinks::MarkCellObjInArea(int32_t x, int32_t y) {
    if (TJq_Fight* f = Context().Battle().FightRecord()) MarkStructuresInArea(*f, y, x);
}

void BattleGridLinks::ClearCellObjAreaMarks() {
    if (TJq_Fight* f = Context().Battle().FightRecord()) ClearStructuresInArea(*f);
}

bool BattleGridLinks::IsAreaCellOnObject40941(int32_t x, int32_t y) {
    TJq_Fight* f = Context().Battle().FightRecord();
    return f != nullptr && IsAreaTokenCell(*f, y, x);
}

void BattleGridLinks::RefreshStructureMarks() {
    if (TJq_Fight* f = Context().Battle().FightRecord()) UpdateStructureAlerts(*f);
}

bool BattleGridLinks::IsLocalFighterReady() {
    TJq_Fight* f = Context().Battle().FightRecord();
    return f != nullptr && qc::IsLocalFighterReady(*f);
}

void BattleGridLinks::EndOwnTurn() {
    if (TJq_Fight* f = Context().Battle().FightRecord()) EndLocalTurn(*f, true);
}

void BattleGridLinks::CancelFightCommand() {
    if (TJq_Fight* f = Context().Battle().FightRecord()) qc::CancelFightCommand(*f);
    else Context().Battle().CancelFightCommand();
}

bool BattleGridLinks::IsVisibleCharacter(int32_t fighterId) {
    return ManManager() != nullptr && ManManager()->IndexOfId(fighterId) >= 0;
}

int32_t BattleGridLinks::CategoryOfCharacter(int32_t fighterId) {
    LogNotBuilt("world", "the school category of a character's sect");
    return 0;
}

int32_t BattleGridLinks::OwnCategory() {
    LogNotBuilt("own character", "the school category of the own sect");
    return 0;
}

OwnFormationArts BattleGridLinks::OwnArts() {
    LogNotBuilt("own character", "the formation arts");
    return {};
}

uint16_t BattleGridLinks::OwnArtLevel(int32_t art) {
    return OwnRole() != nullptr ? OwnRole()->GetMartialArtLevel(Narrow<uint16_t>(art)) : 0;
}

}  // namespace qc
