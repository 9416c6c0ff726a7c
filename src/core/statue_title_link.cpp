/*
 * Keeps both statue link slots in one shared instance and supplies the answers of the base links:
 * a vacant title for whatever place is asked, and a ranking of value 0.
 */
#include "core/statue_title_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreStatueTitleLinkInstances {
    LinksSlot<StatueTitleRecordsLink> Titles;
    LinksSlot<StatueRankingLink> Ranking;
};

LinksSlot<StatueTitleRecordsLink>& StatueTitleRecords() { return Instance<CoreStatueTitleLinkInstances>().Titles; }
LinksSlot<StatueRankingLink>& StatueRankingRecord() { return Instance<CoreStatueTitleLinkInstances>().Ranking; }

StatueTitle StatueTitleRecordsLink::Title(int32_t) { return {}; }

StatueRanking StatueRankingLink::Ranking() { return {}; }

}  // namespace qc
