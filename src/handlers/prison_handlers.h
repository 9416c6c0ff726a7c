// The prison messages of code 175 that need no jail list window: the jailbreak answer
// (which starts the fight against the sect enemy the command panel picked), the rescued
// player's notice and a character's prison figure.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterPrisonHandlers(MessageRegistry& messages);

}  // namespace qc
