/*
 * Makes the services that need several subsystems and hands each to the client context as a
 * unique_ptr; the headquarters layout link alone is installed by a call without the context.
 */
#include "root/glue_module.h"

#include <memory>

#include "core/client_context.h"
#include "root/headquarters_layout_root.h"
#include "root/net_world_root.h"
#include "root/services_root.h"
#include "root/small_game_root.h"

namespace qc {

void GlueModule::Install(ClientContext& context) {
    context.windows.Own(std::make_unique<RootWindowsService>());
    context.gameStage.Own(std::make_unique<RootGameStageService>());
    context.smallGames.Own(std::make_unique<RootSmallGameService>());
    InstallHeadquartersLayoutLink();
    context.InstallNetWorld(std::make_unique<RootNetWorld>());
}

}  // namespace qc
