// The server's messages to the four-player tables of the game-table lobby (code 184).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterTableGameHandlers(MessageRegistry& m);

}  // namespace qc
