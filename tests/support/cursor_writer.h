// Writes cursor files for tests: a static cursor (".cur", one 24-bit image with an AND
// mask, or one 32-bit image with alpha) and an animated cursor (".ani", RIFF "ACON" with
// "anih", optional "rate" and "seq " chunks and a "fram" list of cursor files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qc::test {

// `rgb` holds width*height colours 0xRRGGBB (row 0 at the top); `transparent` marks the
// pixels whose AND-mask bit is set.
std::string CurFile24(int32_t width, int32_t height, int32_t hotX, int32_t hotY, const std::vector<uint32_t>& rgb,
                      const std::vector<bool>& transparent);
// `argb` holds 0xAARRGGBB colours; the AND mask is written all clear.
std::string CurFile32(int32_t width, int32_t height, int32_t hotX, int32_t hotY, const std::vector<uint32_t>& argb);
// An animated cursor of the given frames; empty `rates` / `sequence` leave the chunk out.
std::string AniFile(const std::vector<std::string>& frames, uint32_t jiffies, const std::vector<uint32_t>& rates,
                    const std::vector<uint32_t>& sequence);

}  // namespace qc::test
