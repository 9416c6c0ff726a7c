// Gear with special rules: the glowing gear (a character wearing any of it glows) and the
// gear that may not be put on in the contest scenes 1706-1721.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

// Three rows of 30 item ids, 0 for an empty place.
const std::array<std::array<uint16_t, 30>, 3>& GlowGearTable();
bool IsGlowGear(int32_t itemId);
bool IsSpecialSceneGear(int32_t itemId);

}  // namespace qc
