#include "root/composition_root.h"

#include "app/app_module.h"
#include "core/client_context.h"
#include "core/core_module.h"
#include "battle/battle_module.h"
#include "features/economy/economy_module.h"
#include "features/events/events_module.h"
#include "features/growth/growth_module.h"
#include "features/housing/housing_module.h"
#include "features/pets/pets_module.h"
#include "features/sea/sea_module.h"
#include "features/sects/sects_module.h"
#include "features/skills/skills_module.h"
#include "features/transport/transport_module.h"
#include "games/games_module.h"
#include "handlers/handlers_module.h"
#include "kungfu/kungfu_module.h"
#include "root/glue_module.h"
#include "scene/scene_module.h"
#include "windows/windows_module.h"
#include "world/world_module.h"

namespace qc {
namespace {

template <class M>
void AddOne(ClientContext& context) {
    context.AddModule<M>();
}

// The modules in layer order, but for the shell's: it keeps the place right after the
// core's that the app module had before the core left it, so that the registry the
// games meet stays the same. Where the order matters: the games come after every other
// subsystem, since the mall takes 93/9 and 172/52 only where their owners left them free.
// Input does not depend on the order: each module pushes its input layer, and the stack
// asks them by rank.
constexpr void (*kModules[])(ClientContext&) = {
    AddOne<CoreModule>,
    AddOne<AppModule>,
    AddOne<WorldModule>,
    AddOne<SceneModule>,
    AddOne<KungfuModule>,
    AddOne<WindowsModule>,
    AddOne<HandlersModule>,
    AddOne<BattleModule>,
    AddOne<EconomyModule>,
    AddOne<EventsModule>,
    AddOne<GrowthModule>,
    AddOne<HousingModule>,
    AddOne<PetsModule>,
    AddOne<SeaModule>,
    AddOne<SectsModule>,
    AddOne<SkillsModule>,
    AddOne<TransportModule>,
    AddOne<GamesModule>,
    // What spans sibling subsystems.
    AddOne<GlueModule>,
};

}  // namespace

void AddClientModules(ClientContext& context) {
    if (context.FindModule<CoreModule>() != nullptr) return;
    for (auto add : kModules) add(context);
}

void RegisterAllHandlers(ClientContext& context) {
    AddClientModules(context);
    for (const auto& module : context.Modules()) module->RegisterMessages(context.Messages());
}

void InstallServices(ClientContext& context) {
    AddClientModules(context);
    for (const auto& module : context.Modules()) module->Install(context);
}

void BuildClient(ClientContext& context) {
    RegisterAllHandlers(context);
    InstallServices(context);
}

}  // namespace qc
