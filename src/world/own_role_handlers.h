// The own character's martial-art list and slots, the strength assessment of a target,
// the death penalties, leaving a sect and the map event's server-side check (server
// messages 170, 110, 117, 138, 124 and 129).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterOwnRoleHandlers(MessageRegistry& registry);

}  // namespace qc
