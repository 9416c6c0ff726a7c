// The feature message handlers (the second-level handlers of server messages) as the
// first-level handlers of the other subsystems reach them when a message, by its
// sub-code or a condition, belongs to them. The handlers subsystem installs the real
// service; every entry of the null form does nothing.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class FeatureMessageService {
public:
    virtual ~FeatureMessageService() = default;
    // Code 50, sub-codes 3-11 in a battle and 10 and 11 always: `subCode` is the first
    // payload byte the caller has read, `rest` the reader just after it.
    virtual void HandleSectSkillCharge(uint8_t subCode, PayloadReader& rest) {
        (void)subCode, (void)rest;
    }
    // The own character's contest battle timer (started for 300 seconds by code 50
    // sub-code 7, stopped by sub-code 8): true once, when it is running and more seconds
    // than its length have passed; it is stopped then.
    virtual bool EndExpiredContestTimer() { return false; }
};

}  // namespace qc
