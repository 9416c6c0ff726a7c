// The battle's status line and panels, drawn once per frame after the grid passes: the
// local fighter's formation pictures, the developer overlay, the banner at the top (a
// timed battle text, the time left and the way to leave after a result, the end
// countdown, the spectator prompt) and the study panel after a won battle. The banner's
// count runs the result evaluation once its 15 seconds are over.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class TJq;
class TJq_Fight;
class Tqo_PlainPic;

void DrawBattleStatus(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);

// The banner text after a result `result` shown `ms` milliseconds (empty while nothing is
// drawn); `hovered`: the mouse lies in the leave region. Runs no rule.
ByteString ResultBannerText(uint16_t result, uint32_t ms, bool hovered);

}  // namespace qc
