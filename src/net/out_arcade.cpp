/*
 * Chains one arcade result into a single message and queues it on the sender.
 */
#include "net/out_arcade.h"

#include "net/out_message.h"

namespace qc {

void SendArcadeGameResult(Tqo_MsgSender& s, const std::array<uint16_t, 3>& values, bool lost) {
    OutMessage(49, 124).Word(values[0]).Word(values[1]).Word(values[2]).Byte(lost ? 1 : 0).Queue(s);
}

}  // namespace qc
