// The server's messages about items on the ground, remains and the items that come into
// and leave the own character's bags.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterGroundItemHandlers(MessageRegistry& m);

}  // namespace qc
