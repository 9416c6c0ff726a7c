#include "features/growth/growth_handlers.h"

#include "features/growth/item_effect_handler.h"
#include "features/growth/notice_table.h"
#include "net/msg_registry.h"

namespace qc {

void RegisterGrowthHandlers(MessageRegistry& m) {
    // The notice table is filled once at start-up, before the first message arrives.
    InitNoticeTable();
    m.Register(93, "HandleItemEffectMessage",
               static_cast<void (*)(ClientContext&, PayloadReader&)>(HandleItemEffectMessage));
}

}  // namespace qc
