#include "core/king_contest.h"

#include "base/single_state.h"

namespace qc {

struct CoreKingContestInstances {
    KingContestTables Tables;
    LinksSlot<KingContestLink> Slot;
};

KingContestTables& KingContest() { return Instance<CoreKingContestInstances>().Tables; }
LinksSlot<KingContestLink>& KingContestLinks() { return Instance<CoreKingContestInstances>().Slot; }

void KingContestLink::ShowTeams() {}
// Without the windows there is no sign-up window or prize box to refresh or close.
void KingContestLink::TeamsChanged() {}
void KingContestLink::ShowPrizes(int32_t) {}
void KingContestLink::ClosePrizeBox() {}

}  // namespace qc
