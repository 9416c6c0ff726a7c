#include "handlers/handlers_module.h"

#include "handlers/feature_message_handlers.h"

namespace qc {

void HandlersModule::RegisterMessages(MessageRegistry& messages) {
    RegisterFeatureMessageHandlers(messages);
}

}  // namespace qc
