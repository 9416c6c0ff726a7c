// Parties, titles, sects and organisations (server messages 41 to 47, 50 and 67 to 69):
// the party, team, sect and gang tables, the player directory's party ids and title
// lists, and the notes about them.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterPartyHandlers(MessageRegistry& registry);

}  // namespace qc
