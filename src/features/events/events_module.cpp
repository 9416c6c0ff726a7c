#include "features/events/events_module.h"

#include "features/events/fireworks_begging.h"
#include "features/events/gm_views.h"
#include "features/events/lottery_licence.h"
#include "features/events/organisation_war.h"
#include "features/events/partners_pills.h"
#include "features/events/server_event.h"
#include "features/events/wedding.h"

namespace qc {

void EventsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterEventHandlers(messages);
    RegisterOrganisationWarHandlers(messages);
    RegisterLotteryLicenceHandlers(messages);
    RegisterFireworksBeggingHandlers(messages);
    RegisterWeddingHandlers(messages);
    RegisterPartnerPillHandlers(messages);
    RegisterGmViewHandlers(messages);
}

}  // namespace qc
