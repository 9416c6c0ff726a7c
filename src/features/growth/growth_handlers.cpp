#include "features/growth/growth_handlers.h"

#include "net/msg_registry.h"

namespace qc {

void RegisterGrowthHandlers(MessageRegistry& m) {
    // The item-effect and notice messages; their windows are not built yet.
    // Sub-code 9 (the lists the server sends on request) goes to the item mall.
    m.RegisterPending(93, 0, 8, "HandleItemEffectMessage");
    m.RegisterPending(93, 10, 255, "HandleItemEffectMessage");
}

}  // namespace qc
