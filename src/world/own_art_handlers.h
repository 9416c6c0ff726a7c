// The own character's martial-art list and slots, the strength assessment of a target,
// the death penalties and leaving a sect (server messages 170, 110, 117, 138
// and 124).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterOwnArtHandlers(MessageRegistry& registry);

}  // namespace qc
