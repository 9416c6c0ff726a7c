// The received chat line (code 4): who said what on which channel, with the item links
// the server declares for it. It goes to the message log's history.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterChatHandlers(MessageRegistry& registry);

}  // namespace qc
