#include "battle/rules/rule_links.h"

#include "base/not_built.h"
#include "base/single_state.h"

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
    return old == &DefaultRuleLinks() ? nullptr : old;
}

void BattleRuleLinks::ClearCampFormation(TJq_Fight&, int32_t) { LogNotBuilt("battle", "ClearCampFormation"); }

void BattleRuleLinks::ClearFighterFormation(TJq_Fight&, int32_t) { LogNotBuilt("battle", "ClearFighterFormation"); }

bool BattleRuleLinks::IsMapSpecialCell(TJq_Fight&, int32_t, int32_t, int32_t, int32_t) {
    LogNotBuilt("battle", "IsEscapeCell and IsMapSpecialCell");
    return false;
}

void BattleRuleLinks::OnCellObjectPlaced(TJq_Fight&, int32_t, int32_t) { LogNotBuilt("battle", "OnCellObjectPlaced"); }

void BattleRuleLinks::OnCellObjectTaken(TJq_Fight&, int32_t, int32_t) { LogNotBuilt("battle", "OnCellObjectTaken"); }

}  // namespace qc
