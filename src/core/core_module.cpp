/*
 * Connects the chat handlers, the checksum service and the window class table to the context.
 */
#include "core/core_module.h"

#include "core/chat_handlers.h"
#include "core/client_context.h"
#include "core/data_checksums.h"

namespace qc {

void CoreModule::RegisterMessages(MessageRegistry& messages) { RegisterChatHandlers(messages); }

void CoreModule::Install(ClientContext& context) {
    context.dataChecksum.Own(std::make_unique<FileDataChecksumService>());
}

// Throws GameError if the core module has not been added.
WindowFactories& WindowClasses(ClientContext& context) { return context.Module<CoreModule>().WindowClasses(); }

}  // namespace qc
