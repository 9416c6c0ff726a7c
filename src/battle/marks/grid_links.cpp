#include "battle/marks/grid_links.h"

#include "core/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/weapon_rules.h"
#include "battle/rules/zones.h"
#include "world/qo_man.h"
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
bool BattleGridLinks::IsInSafeZone(int32_t row) { return IsInSafeZoneNow(row); }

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

// A character's category is that of the weapon it holds: the weapon's class 1-5 as 11-15,
// 0 bare-handed, for any other item or for a character that is not on the map.
int32_t BattleGridLinks::CategoryOfCharacter(int32_t fighterId) {
    const Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(fighterId) : nullptr;
    return man != nullptr ? WeaponCommandKind(man->WornItems[2].ItemId) : 0;
}

int32_t BattleGridLinks::OwnCategory() { return WeaponCommandKind(OwnWeaponItem()); }

// The own character's prepared arts of the sword, whip and staff skills (2, 3, 4), of
// boxing (11) and of the formation skill (10).
OwnFormationArts BattleGridLinks::OwnArts() {
    OwnFormationArts a;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return a;
    const auto art = [&](size_t skill) { return static_cast<int16_t>(role->EquippedArts[skill]); };
    a.EquipArtA = art(2);
    a.EquipArtB = art(3);
    a.EquipArtC = art(4);
    a.EquipArtD = art(11);
    a.EquipFormationArt = art(10);
    return a;
}

uint16_t BattleGridLinks::OwnArtLevel(int32_t art) {
    return OwnRole() != nullptr ? OwnRole()->GetMartialArtLevel(Narrow<uint16_t>(art)) : 0;
}

}  // namespace qc
