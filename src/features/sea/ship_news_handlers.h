// The rest of code 186 beside the voyage and fleet messages: the shipyard, rebuilding and
// selling ships, the ship-control window's notices, boarding invitations, supplies, shots
// and hits in sea fights, the characters aboard and the fixed ship query reply.
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;

void RegisterShipNewsHandlers(MessageRegistry& m);

}  // namespace qc
