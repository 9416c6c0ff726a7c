#include "root/composition_root.h"

#include "app/client_context.h"
#include "app/stage_handlers.h"
#include "battle/battle_handlers.h"
#include "features/growth/growth_handlers.h"
#include "handlers/feature_message_handlers.h"

namespace qc {

void RegisterAllHandlers(ClientContext& context) {
    MessageRegistry& m = context.Messages();
    RegisterStageHandlers(m);
    RegisterFeatureMessageHandlers(m);
    RegisterBattleHandlers(m);
    RegisterGrowthHandlers(m);
}

void InstallServices(ClientContext& context) {
    (void)context;
}

void BuildClient(ClientContext& context) {
    RegisterAllHandlers(context);
    InstallServices(context);
}

}  // namespace qc
