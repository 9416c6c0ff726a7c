#include "handlers/handlers_module.h"

#include "handlers/feature_message_handlers.h"
#include "handlers/status_handlers.h"

namespace qc {

void HandlersModule::RegisterMessages(MessageRegistry& messages) {
    RegisterFeatureMessageHandlers(messages);
    RegisterStatusHandlers(messages);
}

}  // namespace qc
