/*
 * Gives the battle rules one replaceable object through which they reach operations owned
 * elsewhere. RuleLinks() hands out the installed object, or a shared default while the slot is
 * empty, and SetRuleLinks swaps it and answers the earlier one. The special-cell and cell-object
 * defaults forward to the free functions of the same name, so an installed subclass that leaves
 * them alone keeps those rules.
 */
#include "battle/rules/rule_links.h"

#include "base/single_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/special_cells.h"
#include "battle/rules/war_structures.h"

namespace qc {

namespace {
struct BattleRulesRuleLinksInstances {
    BattleRuleLinks* links = nullptr;
};

BattleRuleLinks& DefaultRuleLinks() {
    static BattleRuleLinks defaults;
    return defaults;
}
}  // namespace

BattleRuleLinks& RuleLinks() {
    BattleRuleLinks* links = Instance<BattleRulesRuleLinksInstances>().links;
    return links ? *links : DefaultRuleLinks();
}

BattleRuleLinks* SetRuleLinks(BattleRuleLinks* links) {
    BattleRuleLinks*& slot = Instance<BattleRulesRuleLinksInstances>().links;
    BattleRuleLinks* old = slot ? slot : &DefaultRuleLinks();
    slot = links;
    // Null stands for the defaults here, so a caller can pass the answer straight back and leave
    // the slot empty again, as ScopedRuleLinks does in its destructor.
    return old == &DefaultRuleLinks() ? nullptr : old;
}

void BattleRuleLinks::ClearCampFormation(TJq_Fight&, int32_t) {}

void BattleRuleLinks::ClearFighterFormation(TJq_Fight&, int32_t) {}

void BattleRuleLinks::DropLocalFormation(TJq_Fight& f) {
}

void BattleRuleLinks::LayFormation(TJq_Fight&) {}

void BattleRuleLinks::RefillFighterAi(TJq_Fight&, int32_t) {}

void BattleRuleLinks::RefreshFormations(TJq_Fight&) {}

int32_t BattleRuleLinks::ApplyCellArt(TJq_Fight&, int32_t art) { return art; }

void BattleRuleLinks::CancelAutoForPartner(TJq_Fight&) {}

// The special cells and the war-map object rules sit in this layer: the defaults are them.
bool BattleRuleLinks::IsMapSpecialCell(TJq_Fight& f, int32_t row, int32_t column, int32_t list, int32_t mode) {
    return ::qc::IsMapSpecialCell(f.WarMapId, row, column, static_cast<uint8_t>(list), mode);
}

// The `::qc::` is needed: the bare name would find this member first and call itself without end.
void BattleRuleLinks::OnCellObjectPlaced(TJq_Fight& f, int32_t row, int32_t column) { ::qc::OnCellObjectPlaced(f, row, column); }

void BattleRuleLinks::OnCellObjectTaken(TJq_Fight& f, int32_t row, int32_t column) { ::qc::OnCellObjectTaken(f, row, column); }

void BattleRuleLinks::AdvanceActionPhases(TJq_Fight&, bool) {}

}  // namespace qc
