/*
 * Keeps the prize tables, the box ranking and the special draw number in one instance; the
 * accessors return references, so callers change the stored values directly.
 */
#include "core/prize_tables.h"

#include "base/single_state.h"

namespace qc {

struct CorePrizeTablesInstances {
    OwnPrizeTables Tables;
    uint16_t SpecialDraw = 0;
    std::array<BoxRankRecord, 20> Ranking{};
};

OwnPrizeTables& PrizeTables() { return Instance<CorePrizeTablesInstances>().Tables; }
std::array<BoxRankRecord, 20>& BoxRanking() { return Instance<CorePrizeTablesInstances>().Ranking; }
uint16_t& SpecialLotteryDraw() { return Instance<CorePrizeTablesInstances>().SpecialDraw; }

}  // namespace qc
