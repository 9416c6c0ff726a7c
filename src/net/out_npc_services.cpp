/*
 * Packs one request and queues it; a sub-code or option of 0 is still written, -1 is not.
 */
#include "net/out_npc_services.h"

#include "net/out_message.h"

namespace qc {

void SendServiceRequest(Tqo_MsgSender& s, int64_t code, int64_t subCode, int64_t option, std::string_view payload) {
    OutMessage m(code);
    if (subCode >= 0) m.Byte(subCode);
    if (option >= 0) m.Byte(option);
    m.Text(payload).Queue(s);
}

}  // namespace qc
