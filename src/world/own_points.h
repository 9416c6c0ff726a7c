// Values of the own character that its record does not carry and the server sends on
// their own: the exchange points (188/92), which the exchange prompts spend.
#pragma once

#include <cstdint>

namespace qc {

struct TOwnPoints {
    uint16_t ExchangePoints = 0;
};

// The own character's points of the game stage.
TOwnPoints& OwnPoints();

}  // namespace qc
