// The scene's server messages: the answer to an event request (125) and to an event
// check (129).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterSceneHandlers(MessageRegistry& m);

}  // namespace qc
