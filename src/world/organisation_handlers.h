// The server's organisation news: recommendations, founding, leadership, ranks, funds,
// titles, invitations, joining, expelling, leaving, recall votes (codes 78 to 92). They keep
// the organisation table, the players' organisation ids and the own character's consistent
// and tell the player.
#pragma once

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterOrganisationHandlers(MessageRegistry& m);

}  // namespace qc
