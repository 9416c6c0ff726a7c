#include "features/events/event_values.h"

#include "base/single_state.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEventsEventValuesInstances {
    TEventRoleValues EventRole;
    TFightRecord* FightRecord = nullptr;
};

TEventRoleValues& EventRole() { return Instance<FeaturesEventsEventValuesInstances>().EventRole; }
TFightRecord*& FightRecord() { return Instance<FeaturesEventsEventValuesInstances>().FightRecord; }

void ResetEventRoleValues() { EventRole() = TEventRoleValues{}; }

TFightHuman* OwnCombatant() {
    if (FightRecord() == nullptr || OwnRole() == nullptr) return nullptr;
    const int n = FightRecord()->Side1Count < TFightRecord::kSideSize ? FightRecord()->Side1Count : TFightRecord::kSideSize;
    for (int i = 0; i < n; ++i) {
        TFightHuman& h = FightRecord()->Side1[static_cast<size_t>(i)];
        if (h.Active != 0 && h.Id == OwnRole()->CharacterId) return &h;
    }
    return nullptr;
}

}  // namespace qc
