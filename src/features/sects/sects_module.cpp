#include "features/sects/sects_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_casinomenu.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_textinputform.h"
#include "features/sects/sects_handlers.h"
#include "features/sects/text_prompt_service.h"

namespace qc {

void SectsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSectsHandlers(messages);
}

void SectsModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TMav_Casino>("TMav_Casino");
    windows.Add("TMav_CasinoMenu", []() -> Tqo_GrBasic* { return new TMav_CasinoMenu(0); });
    windows.Add<TMav_MyFactionForm>("TMav_MyFactionForm");
    windows.Add("TMav_TextInputForm", []() -> Tqo_GrBasic* { return new TMav_TextInputForm(0); });
    windows.Add<TMav_TextInputPop>("TMav_TextInputPop");

    context.textPrompt.Own(std::make_unique<SharedTextPromptService>());
}

}  // namespace qc
