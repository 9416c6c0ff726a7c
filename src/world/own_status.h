// Values of the own character that the server's organisation, status and work answers set
// and that its record (Tqo_Role) does not carry: kept here, for the whole run, until the
// record takes them.
#pragma once

#include <cstdint>

namespace qc {

struct OwnStatusValues {
    // Organisation founding: the recommendations received, and the own recommendation
    // still to give (0 once given).
    uint8_t RecommendValue = 0;
    uint8_t RecommendVote = 0;
    // Set while world and sect chat cost no drink.
    uint8_t ChatDrinkFree = 0;
    // Work at the spots of a work zone: automatic repetition (0 off, 1 on) and the work in
    // progress (0 idle).
    uint8_t AutoWorkMode = 0;
    uint8_t WorkState = 0;
};

OwnStatusValues& OwnStatus();

}  // namespace qc
