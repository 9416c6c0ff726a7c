#include "features/sea/sea_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/sea_handlers.h"
#include "features/sea/sea_zone.h"
#include "features/sea/ship_news_handlers.h"

namespace qc {

void SeaModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSeaHandlers(messages);
    RegisterShipNewsHandlers(messages);
    RegisterSeaZoneHandlers(messages);
}

void SeaModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TMav_CtrlBoat>("TMav_CtrlBoat");

    // The ship's layer ranks above housing's, so on the sea the ship sees a press first.
    InstallSeaServices(context);
}

}  // namespace qc
