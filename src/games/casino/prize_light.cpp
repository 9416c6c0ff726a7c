/*
 * Steps a light round a ring at growing intervals and reports when it may stop; the caller keeps
 * the stamps and calls it again for each frame.
 */
#include "games/casino/prize_light.h"

namespace qc {

bool RunPrizeLight(uint8_t& lit, uint32_t& stepStamp, uint32_t startStamp, uint32_t now, uint8_t places,
                   uint8_t target) {
    const uint32_t elapsed = now - startStamp;
    const uint32_t interval = elapsed <= 1600   ? 10
                              : elapsed <= 2400 ? 50
                              : elapsed <= 2800 ? 100
                              : elapsed <= 3200 ? 150
                              : elapsed <= 3400 ? 200
                                                : 400;
    if (now - stepStamp > interval) {
        // With 22 places, 21 goes to 22 and 22 to 1.
        lit = static_cast<uint8_t>(lit % places + 1);
        stepStamp = now;
    }
    return elapsed > 3400 && lit == target;
}

}  // namespace qc
