#include "app/app_module.h"

#include "core/card_topup.h"
#include "app/own_value_handlers.h"
#include "app/player_inspection.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/stage_handlers.h"
#include "core/client_context.h"
#include "core/core_module.h"

namespace qc {

void AppModule::RegisterMessages(MessageRegistry& messages) {
    RegisterStageHandlers(messages);
    RegisterOwnValueHandlers(messages);
    RegisterCardTopUpHandlers(messages);
    RegisterPlayerInspectionHandlers(messages);
}

void AppModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<Tqo_LoginForm>("Tqo_LoginForm");
    windows.Add<Tqo_DarkCodeForm>("Tqo_DarkCodeForm");
    windows.Add<Tqo_NewRoleForm>("Tqo_NewRoleForm");
}

}  // namespace qc
