// The prison messages (code 175) as far as they are built: the answer to a jailbreak
// request starts the fight against the sect enemy the command panel picked.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterPrisonHandlers(MessageRegistry& messages);

}  // namespace qc
