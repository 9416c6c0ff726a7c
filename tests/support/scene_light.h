// The colours the drawn scene reaches the screen with through the day's light: each
// RGB565 channel times the light level div 64, plus the tint's channel, clamped. The
// windows, the labels and the pointer are drawn over the lit scene and keep their colours.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qc::test {

constexpr uint16_t SceneLit(uint16_t c, uint32_t level, uint16_t tint) {
    const uint32_t r = std::min<uint32_t>((c >> 11) * level / 64 + (tint >> 11), 31);
    const uint32_t g = std::min<uint32_t>(((c >> 5) & 63) * level / 64 + ((tint >> 5) & 63), 63);
    const uint32_t b = std::min<uint32_t>((c & 31) * level / 64 + (tint & 31), 31);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// The game clock the test server enters with unless told (0, the night's first quarter)
// blends the last double-hour's light into the night's: from the entry on and for 37.5 s
// of game time the level is 23 and the tint 0x0045.
constexpr uint16_t EntryNightLit(uint16_t c) { return SceneLit(c, 23, 0x0045); }

// Game clocks (in quarters) whose light stands still: a double-hour's middle quarters.
constexpr int32_t kNoonClock = 51;   // double-hour 6, quarter 3: level 72, no tint
constexpr int32_t kNightClock = 3;   // double-hour 0, quarter 3: level 22, tint 0x0065
constexpr uint16_t NoonLit(uint16_t c) { return SceneLit(c, 72, 0); }
constexpr uint16_t NightLit(uint16_t c) { return SceneLit(c, 22, 0x0065); }

}  // namespace qc::test
