#include "features/growth/growth_module.h"

#include "features/growth/growth_handlers.h"

namespace qc {

void GrowthModule::RegisterMessages(MessageRegistry& messages) {
    RegisterGrowthHandlers(messages);
}

}  // namespace qc
