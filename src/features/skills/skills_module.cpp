#include "features/skills/skills_module.h"

#include "app/client_context.h"
#include "features/skills/skills_handlers.h"

namespace qc {

void SkillsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSkillsHandlers(messages);
}

void SkillsModule::Install(ClientContext& context) {
    context.itemUse.Own(std::make_unique<SkillsItemUse>(std::make_unique<ItemKindUse>(kindUseWorld_)));
}

}  // namespace qc
