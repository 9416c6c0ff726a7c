// The received chat line (code 4): who said what on which channel, with the item links
// the server declares for it. It goes to the message log's history. And the mutes the
// server sets and lifts (code 140, sub-codes 1 to 3).
#pragma once

#include <cstdint>

namespace qc {

// 0 after the server mutes the player entirely / on the public channels; 1 at start.
extern uint8_t ChatAllowed;
extern uint8_t PublicChatAllowed;

class MessageRegistry;

void RegisterChatHandlers(MessageRegistry& registry);

}  // namespace qc
