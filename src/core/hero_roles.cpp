/*
 * Keeps the slots and the role table in one shared record and searches both front to back, so the
 * first match wins. Id 0 is turned away first, because a free place holds 0 and would match.
 */
#include "core/hero_roles.h"

#include "base/single_state.h"

namespace qc {

struct CoreHeroRoleInstances {
    TournamentState State;
};

TournamentState& Tournament() { return Instance<CoreHeroRoleInstances>().State; }

const HeroRoleSlot* HeroRoleSlotOf(int32_t fighterId) {
    if (fighterId == 0) return nullptr;
    for (const HeroRoleSlot& s : Tournament().Slots)
        if (s.MemberId == fighterId) return &s;
    return nullptr;
}

const HeroRoleEntry* HeroRoleEntryOf(int32_t fighterId) {
    if (fighterId == 0) return nullptr;
    for (const HeroRoleEntry& e : Tournament().Roles)
        if (e.PlayerId == fighterId) return &e;
    return nullptr;
}

}  // namespace qc
