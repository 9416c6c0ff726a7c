#include "handlers/feature_message_handlers.h"

#include "net/msg_registry.h"

namespace qc {

void RegisterFeatureMessageHandlers(MessageRegistry& m) {
    // Not built yet: each is logged once and dropped.
    m.RegisterPending(133, "HandleOrganisationDissolvedNotice");
    m.RegisterPending(158, "HandleCharacterItemEffect");
    m.RegisterPending(175, "HandlePrisonMessage");
    m.RegisterPending(183, "HandleMercenaryAndPetMessage");
    m.RegisterPending(184, "HandleRecordAndTableGameMessage");
    m.RegisterPending(187, "HandleHouseMessage");
    // 188/93 (points offered in a safe trade) and the stalls' parts of 189 (21-33, 41-60)
    // are the economy's.
    m.RegisterPending(188, 0, 92, "HandleLandAndServiceMessage");
    m.RegisterPending(188, 94, 255, "HandleLandAndServiceMessage");
    m.RegisterPending(189, 0, 20, "HandleExchangeAndQuizMessage");
    m.RegisterPending(189, 34, 40, "HandleExchangeAndQuizMessage");
    m.RegisterPending(189, 61, 255, "HandleExchangeAndQuizMessage");
    m.RegisterPending(194, "HandleHeadquartersLayoutMessage");
    m.RegisterPending(199, "HandleCustomerServiceLine");
    // Two parts of code 151 by its first payload byte (each handler gets the whole
    // payload, that byte included); 1 to 10 is the stage controller's.
    m.RegisterPending(151, 11, 30, "HandleColourBallCardMessage");
    m.RegisterPending(151, 31, 50, "HandleNumberLotteryMessage");
}

}  // namespace qc
