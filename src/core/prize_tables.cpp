#include "core/prize_tables.h"

#include "base/single_state.h"

namespace qc {

struct CorePrizeTablesInstances {
    OwnPrizeTables Tables;
    uint16_t SpecialDraw = 0;
};

OwnPrizeTables& PrizeTables() { return Instance<CorePrizeTablesInstances>().Tables; }
uint16_t& SpecialLotteryDraw() { return Instance<CorePrizeTablesInstances>().SpecialDraw; }

}  // namespace qc
