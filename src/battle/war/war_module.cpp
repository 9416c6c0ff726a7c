#include "battle/war/war_module.h"

#include "battle/war/war_receiver.h"
#include "battle/war/war_screen.h"
#include "core/core_module.h"
#include "ui/window_factories.h"

namespace qc {

void RegisterWarMode(MessageRegistry& registry) { RegisterWarModeHandlers(registry); }

void InstallWarMode(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<Tuvo_Warkind_19_Form>("Tuvo_Warkind_19_Form");
}

}  // namespace qc
