#include "features/events/event_values.h"

#include "world/qo_role.h"

namespace qc {

TEventRoleValues EventRole;
TFightRecord* FightRecord = nullptr;

void ResetEventRoleValues() { EventRole = TEventRoleValues{}; }

TFightHuman* OwnCombatant() {
    if (FightRecord == nullptr || OwnRole == nullptr) return nullptr;
    const int n = FightRecord->Side1Count < TFightRecord::kSideSize ? FightRecord->Side1Count : TFightRecord::kSideSize;
    for (int i = 0; i < n; ++i) {
        TFightHuman& h = FightRecord->Side1[static_cast<size_t>(i)];
        if (h.Active != 0 && h.Id == OwnRole->CharacterId) return &h;
    }
    return nullptr;
}

}  // namespace qc
