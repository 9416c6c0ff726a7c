// Sparring invitations, ring offers and summons (code 169, sub-codes 33-36 and 90-93):
// the invited player is asked, the answer goes back to the server, and the inviter is told
// the outcome.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// One of the sub-codes above, the sub-code already read.
void HandleSparringMessage(ClientContext& context, uint8_t subCode, PayloadReader& payload);
// The answer procedure of the sparring questions opened here.
void SparringAnswerCallback(bool accepted, int32_t inviterId);

}  // namespace qc
