// The sect-skill charge messages of code 50: the battle's form of the feature message
// service's entry (installed by the battle module), and the own character's charge.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"
#include "battle/record/jq_fight.h"
#include "core/services/feature_message_service.h"

namespace qc {

class ClientContext;

// The own character's sect-skill charge: its stopwatch, whether it charges, and the
// first fighter's turn value lent while it does (1 when none is lent).
struct OwnCharge {
    KTime Clock;
    uint8_t Charging = 0;
    int32_t SavedTurn = 1;
};
OwnCharge& OwnSectCharge();

// Sub-codes 3-11 of code 50 (`sub` already read, `rest` just after it).
void HandleSectChargeMessage(ClientContext& context, uint8_t sub, PayloadReader& rest);

class BattleFeatureMessages final : public FeatureMessageService {
public:
    void HandleSectSkillCharge(uint8_t subCode, PayloadReader& rest) override;
    bool EndExpiredContestTimer() override;
};

}  // namespace qc
