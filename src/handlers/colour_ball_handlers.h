// Colour-ball cards (151/11-30): card lists, stored cards and prize results, and the card
// trade between two players (invitation, answer, offers, confirmations, the end).
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;

void RegisterColourBallHandlers(MessageRegistry& m);
// The own answer to a trade invitation from `playerId`.
void AnswerColourBallTrade(bool yes, int32_t playerId);

}  // namespace qc
