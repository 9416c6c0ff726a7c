// The demo's number lottery: the purchase window's menu pictures at their sizes (the
// ball strip "lote_k1" of 50 cells of 25 x 24: cell 0 the empty ball, cell v ball v), and
// the map-event effect that opens the purchase window (NPC service 99).
#pragma once

#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

// Appends the lottery pictures that `menu` does not hold yet.
void AppendLotteryPictures(std::vector<test::ArchiveEntry>& menu);
// The effect record: kind 19, service 99.
std::string LotteryDemoEffect();
// The ball strip's colour of cell v at its centre (cell 0: the empty ball's grey).
uint16_t LotteryDemoBallColour(int v);

}  // namespace qc::demo
