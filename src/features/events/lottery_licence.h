// The bounty-hunter licence's result (116) and the word lottery ("字花": a ticket bought,
// 164; the drawing's result, 165; the lottery channel's lines, 166).
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;

void RegisterLotteryLicenceHandlers(MessageRegistry& m);

}  // namespace qc
