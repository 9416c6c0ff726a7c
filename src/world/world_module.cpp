#include "world/world_module.h"

#include "core/client_context.h"
#include "world/child_handlers.h"
#include "world/child_news_handlers.h"
#include "world/ground_item_handlers.h"
#include "world/ground_item_routing.h"
#include "world/npcs.h"
#include "world/outgoing_world_link.h"
#include "world/hunters.h"
#include "world/organisation_handlers.h"
#include "world/own_art_handlers.h"
#include "world/own_role_handlers.h"
#include "world/own_role_service.h"
#include "world/party_handlers.h"
#include "world/widget_world_link.h"
#include "world/world_handlers.h"
#include "world/world_model_service.h"
#include "world/world_view_handlers.h"

namespace qc {

void RoleInventoryLink::ArrangePackLayout(bool) {}
void RoleInventoryLink::CloseForConfusion() {}

void WorldModule::RegisterMessages(MessageRegistry& messages) {
    RegisterWorldHandlers(messages);
    RegisterOwnRoleHandlers(messages);
    RegisterWorldViewHandlers(messages);
    RegisterOwnArtHandlers(messages);
    RegisterPartyHandlers(messages);
    RegisterGroundItemHandlers(messages);
    RegisterOrganisationHandlers(messages);
    RegisterChildHandlers(messages);
    RegisterChildNewsHandlers(messages);
    RegisterHunterHandlers(messages);
}

void WorldModule::Install(ClientContext& context) {
    context.world.Own(std::make_unique<WorldModelService>());
    // Forwards to the own character while the game stage holds one.
    context.ownCharacter.Own(std::make_unique<RoleCharacterService>());
    // The main window installs the stage screen itself.
    InstallWidgetWorld();
    // What the outgoing messages read of the avatar, the map, the log and the stage.
    InstallOutgoingWorld();
    // Ground items and remains under the mouse: taken onto the cursor, dropped on the avatar.
    InstallGroundItemRouting();
}

WorldModule::WorldModule() = default;
WorldModule::~WorldModule() = default;

Tqo_NPCManager& WorldModule::CreateNpcManager() {
    npcs_ = std::make_unique<Tqo_NPCManager>();
    return *npcs_;
}

void WorldModule::FreeNpcManager() { npcs_.reset(); }

Tqo_NPCManager* NpcManager() {
    const WorldModule* world = Context().FindModule<WorldModule>();
    return world ? world->Npcs() : nullptr;
}

}  // namespace qc
