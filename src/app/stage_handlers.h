// The server messages of the stage controller: its login and account handlers, and a
// named pending entry for each of its handlers that is not built yet.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterStageHandlers(MessageRegistry& messages);

}  // namespace qc
