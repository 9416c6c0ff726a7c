#include "features/events/events_module.h"

#include "features/events/server_event.h"

namespace qc {

void EventsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterEventHandlers(messages);
}

}  // namespace qc
