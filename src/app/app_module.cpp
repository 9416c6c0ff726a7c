#include "app/app_module.h"

#include "app/chat_handlers.h"
#include "app/client_context.h"
#include "app/data_checksums.h"
#include "app/own_value_handlers.h"
#include "app/stage_handlers.h"

namespace qc {

void AppModule::RegisterMessages(MessageRegistry& messages) {
    RegisterStageHandlers(messages);
    RegisterOwnValueHandlers(messages);
    RegisterChatHandlers(messages);
}

void AppModule::Install(ClientContext& context) {
    context.dataChecksum.Own(std::make_unique<FileDataChecksumService>());
}

}  // namespace qc
