// The prize-ring light of the slot machines and the treasure boxes: it steps one place
// at a time, fast first and slower at the end, and stops on its target once it has run
// for more than 3,400 ms.
#pragma once

#include <cstdint>

namespace qc {

// One frame of the light at tick `now`: moves `lit` on (after `places` comes 1) when
// the step interval has passed since `stepStamp`; true when the light has run long
// enough and stands on `target`. Tick differences are unsigned, so the light runs on
// across the tick's wrap.
bool RunPrizeLight(uint8_t& lit, uint32_t& stepStamp, uint32_t startStamp, uint32_t now, uint8_t places,
                   uint8_t target);

}  // namespace qc
