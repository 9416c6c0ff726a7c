/*
 * Holds the event values of the own character in per-context state and picks the battle record
 * that the rules work on: a pinned record if one is set, otherwise the battle's own. OwnCombatant
 * then searches the first side of that record.
 */
#include "features/events/event_values.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEventsEventValuesInstances {
    TEventRoleValues EventRole;
    TFightRecord* Pinned = nullptr;
};

TEventRoleValues& EventRole() { return Instance<FeaturesEventsEventValuesInstances>().EventRole; }
TFightRecord*& PinnedFightRecord() { return Instance<FeaturesEventsEventValuesInstances>().Pinned; }
TFightRecord* FightRecord() {
    if (TFightRecord* pinned = PinnedFightRecord()) return pinned;
    return Context().Battle().RuleRecord();
}

void ResetEventRoleValues() { EventRole() = TEventRoleValues{}; }

TFightHuman* OwnCombatant() {
    TFightRecord* const fr = FightRecord();
    if (fr == nullptr || OwnRole() == nullptr) return nullptr;
    // Side1Count is capped at kSideSize, so a larger count cannot lead the loop past the end of
    // the array.
    const int n = fr->Side1Count < TFightRecord::kSideSize ? fr->Side1Count : TFightRecord::kSideSize;
    for (int i = 0; i < n; ++i) {
        TFightHuman& h = fr->Side1[static_cast<size_t>(i)];
        if (h.Active != 0 && h.Id == OwnRole()->CharacterId) return &h;
    }
    return nullptr;
}

}  // namespace qc
