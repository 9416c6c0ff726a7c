#include "features/transport/transport_module.h"

#include "app/client_context.h"
#include "features/transport/transport_handlers.h"
#include "features/transport/transport_service.h"

namespace qc {

void TransportModule::RegisterMessages(MessageRegistry& messages) {
    RegisterTransportHandlers(messages);
}

void TransportModule::Install(ClientContext& context) {
    context.carts.Own(std::make_unique<TransportCartService>());
}

}  // namespace qc
