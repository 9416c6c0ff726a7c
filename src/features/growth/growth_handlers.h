// The server messages of character growth, service windows and game-master tools.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterGrowthHandlers(MessageRegistry& messages);

}  // namespace qc
