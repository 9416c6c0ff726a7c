#include "root/composition_root.h"

#include <memory>

#include "app/chat_handlers.h"
#include "app/client_context.h"
#include "windows/note_log_service.h"

namespace qc {

void RegisterAllHandlers(ClientContext& context) {
    RegisterChatHandlers(context.Messages());
}

void InstallServices(ClientContext& context) {
    // Reaches the game stage's message log while it exists, the null form otherwise.
    context.messageLog.Own(std::make_unique<NoteFormLogService>());
}

void BuildClient(ClientContext& context) {
    RegisterAllHandlers(context);
    InstallServices(context);
}

}  // namespace qc
