#include "root/composition_root.h"

#include <memory>

#include "app/client_context.h"
#include "app/stage_handlers.h"
#include "battle/battle_handlers.h"
#include "features/growth/growth_handlers.h"
#include "handlers/feature_message_handlers.h"
#include "world/own_role_service.h"

namespace qc {

void RegisterAllHandlers(ClientContext& context) {
    MessageRegistry& m = context.Messages();
    RegisterStageHandlers(m);
    RegisterFeatureMessageHandlers(m);
    RegisterBattleHandlers(m);
    RegisterGrowthHandlers(m);
}

void InstallServices(ClientContext& context) {
    // Forwards to the own character while the game stage holds one.
    context.ownCharacter.Own(std::make_unique<RoleCharacterService>());
}

void BuildClient(ClientContext& context) {
    RegisterAllHandlers(context);
    InstallServices(context);
}

}  // namespace qc
