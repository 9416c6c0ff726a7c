// The battle commands about the objects of war maps: a trap that springs or a tower shot
// that lands names the fighter it hits (241), a fighter's attack names the siege
// structures it hits (242, by the attacker or by the area), a tower that starts firing
// reports its action and target cell (243), and an attack names the war objects it hits
// (246, at most six). The sender builds them through here.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class TJq_Fight;
class Tqo_MsgSender;

// The payload of command `code` (241 to 243, 246) into `payload`; false when nothing is sent.
bool BuildWarTargetCommand(TJq_Fight& f, Tqo_MsgSender& out, uint8_t code, uint8_t selector, int32_t argument,
                           ByteString& payload);

}  // namespace qc
