// The own character's whole-record messages: a character's death (29) and the own
// character's update (159); and the items the server takes from the bags (107).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterOwnRoleHandlers(MessageRegistry& m);

}  // namespace qc
