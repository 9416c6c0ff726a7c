#include "features/sea/sea_module.h"

#include "app/client_context.h"
#include "features/sea/sea_handlers.h"

namespace qc {

void SeaModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSeaHandlers(messages);
}

void SeaModule::Install(ClientContext& context) {
    // The ship's layer ranks above housing's, so on the sea the ship sees a press first.
    InstallSeaServices(context);
}

}  // namespace qc
