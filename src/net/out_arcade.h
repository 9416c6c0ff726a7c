// Outgoing message of the contest versions of the arcade games.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class Tqo_MsgSender;

// ArcadeGameResult (49/124): the three contest values, then 1 when the player lost, 0
// when won.
void SendArcadeGameResult(Tqo_MsgSender& s, const std::array<uint16_t, 3>& values, bool lost);

}  // namespace qc
