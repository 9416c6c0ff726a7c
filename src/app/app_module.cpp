#include "app/app_module.h"

#include "core/chat_handlers.h"
#include "core/client_context.h"
#include "core/data_checksums.h"
#include "app/own_value_handlers.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/stage_handlers.h"

namespace qc {

void AppModule::RegisterMessages(MessageRegistry& messages) {
    RegisterStageHandlers(messages);
    RegisterOwnValueHandlers(messages);
    RegisterChatHandlers(messages);
}

void AppModule::Install(ClientContext& context) {
    context.dataChecksum.Own(std::make_unique<FileDataChecksumService>());

    WindowFactories& windows = windowClasses_;
    windows.Add<Tqo_LoginForm>("Tqo_LoginForm");
    windows.Add<Tqo_DarkCodeForm>("Tqo_DarkCodeForm");
    windows.Add<Tqo_NewRoleForm>("Tqo_NewRoleForm");
}

WindowFactories& WindowClasses(ClientContext& context) { return context.Module<AppModule>().WindowClasses(); }

}  // namespace qc
