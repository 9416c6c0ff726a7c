/*
 * Discards each message unread; a static flag that is never reset lets only the first one reach
 * the log.
 */
#include "battle/war_mode_packet.h"

#include "base/diag.h"

namespace qc {

void HandleWarModePacket(const ByteString&) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        LogInfo("war-mode message (code 252) dropped: war mode not available yet");
    }
}

}  // namespace qc
