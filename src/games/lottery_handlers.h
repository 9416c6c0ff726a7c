// The number lottery's server messages (code 151, sub-codes 31 to 50) and the link
// through which the map events open its windows.
#pragma once

#include "base/payload_reader.h"
#include "scene/scene_lottery_link.h"

namespace qc {

class ClientContext;
class MessageRegistry;

// Registers 151/31..50.
void RegisterNumberLotteryHandlers(MessageRegistry& m);
void HandleNumberLotteryMessage(ClientContext& context, PayloadReader& r);

class NumberLotteryLink final : public LotteryLink {
public:
    bool OpenPurchaseWindow() override;
    bool OpenPrizeClaimWindow() override;
};

// Frees the purchase window and its picker (stopping a running generator first) at the
// end of the program.
void FreeNumberLotteryWindows();

}  // namespace qc
