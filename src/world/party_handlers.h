// Parties, titles, sects and organisations as far as the player directory and the
// characters in view hold them (server messages 41 to 47 and 50); the party, group, sect
// and gang tables are the world model's and log that they are not built yet.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterPartyHandlers(MessageRegistry& registry);

}  // namespace qc
