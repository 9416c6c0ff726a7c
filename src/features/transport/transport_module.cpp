#include "features/transport/transport_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/transport/mav_npctalk.h"
#include "features/transport/mav_orgfightday.h"
#include "features/transport/transport_handlers.h"
#include "features/transport/transport_service.h"

namespace qc {

void TransportModule::RegisterMessages(MessageRegistry& messages) {
    RegisterTransportHandlers(messages);
}

void TransportModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add("TMav_NpcTalk", []() -> Tqo_GrBasic* { return new TMav_NpcTalk(1); });
    windows.Add<TMav_SetOrgFightDay>("TMav_SetOrgFightDay");
    windows.Add("TMav_OrgFightTimePop",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_OrgFightTimePop, TMav_SetOrgFightDay>(); });
    windows.Add<TMav_ViewOrgFightDay>("TMav_ViewOrgFightDay");

    context.carts.Own(std::make_unique<TransportCartService>());
}

}  // namespace qc
