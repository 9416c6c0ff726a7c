#include "features/sects/sects_module.h"

#include "app/client_context.h"
#include "features/sects/sects_handlers.h"
#include "features/sects/text_prompt_service.h"

namespace qc {

void SectsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSectsHandlers(messages);
}

void SectsModule::Install(ClientContext& context) {
    context.textPrompt.Own(std::make_unique<SharedTextPromptService>());
}

}  // namespace qc
