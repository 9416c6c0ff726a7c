// The mutes the server sets and lifts (code 140, sub-codes 1 to 3); the chat lines
// themselves are handled with the notices (windows/chat_notice_handlers.h).
#pragma once

#include <cstdint>

namespace qc {

// 0 after the server mutes the player entirely / on the public channels; 1 at start.
uint8_t& ChatAllowed();
uint8_t& PublicChatAllowed();

class MessageRegistry;

void RegisterChatHandlers(MessageRegistry& registry);

}  // namespace qc
