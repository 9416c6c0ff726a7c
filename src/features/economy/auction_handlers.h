// The auction house's messages: a channel's offer (55), results (56), bids (58) and
// channel states (60).
#pragma once

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterAuctionHandlers(MessageRegistry& m);
void HandleAuctionList(ClientContext& context, PayloadReader& r);
void HandleAuctionResult(ClientContext& context, PayloadReader& r);
void HandleAuctionBid(ClientContext& context, PayloadReader& r);
void HandleAuctionSlotState(ClientContext& context, PayloadReader& r);

}  // namespace qc
