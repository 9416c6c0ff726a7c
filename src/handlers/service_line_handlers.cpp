#include "handlers/service_line_handlers.h"

#include <string>

#include "core/client_context.h"
#include "net/msg_registry.h"

namespace qc {
namespace {

// A byte not used, the agent number, then the text: "<客>" and the number, or "<客>系统"
// for the system's own agent 0, before the text; the agent speaks the line.
void ShowCustomerServiceLine(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t agent = r.Int32();
    const ByteString text = r.Rest();
    const ByteString speaker = agent == 0 ? ByteString("系统") : ByteString(std::to_string(agent));
    c.MessageLog().AddChatLineFrom(ByteString("<客>") + speaker + ": " + text, 7, true, agent);
}

}  // namespace

void RegisterServiceLineHandlers(MessageRegistry& m) {
    m.Register(199, "Tqo_StageCtrl.ShowCustomerServiceLine", ShowCustomerServiceLine, RecordShape{5});
}

}  // namespace qc
