#include "features/growth/growth_handlers.h"

#include "net/msg_registry.h"

namespace qc {

void RegisterGrowthHandlers(MessageRegistry& m) {
    // The item-effect and notice messages; their windows are not built yet.
    m.RegisterPending(93, "HandleItemEffectMessage");
}

}  // namespace qc
