// Writes sprite part entries (frame count, palette, frame descriptors, one LZSS stream
// per frame) and role palette records for tests, fuzz seeds and benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qc::test {

struct SpriteFrameSpec {
    int16_t dx = 0;
    int16_t dy = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> pixels;  // width x height palette indexes
};

// A sprite part entry holding `frames` (all eight directions, direction 0 first).
std::string SpriteEntry(const std::vector<uint16_t>& palette, const std::vector<SpriteFrameSpec>& frames);
// A frame of w x h whose pixel (x, y) is `fill` (or fill + x + y * w when `ramp`).
SpriteFrameSpec SolidFrame(int16_t dx, int16_t dy, uint16_t w, uint16_t h, uint8_t fill, bool ramp = false);
// An entry with `perDirection` frames in each of the eight directions; frame f of
// direction d is SolidFrame(dx, dy, w, h, 1 + d * perDirection + f).
std::string UniformSpriteEntry(const std::vector<uint16_t>& palette, int perDirection, int16_t dx, int16_t dy,
                               uint16_t w, uint16_t h);
// A palette whose colour i is base + i (colour 0 stays 0).
std::vector<uint16_t> RampPalette(uint16_t base);

// One 3,079-byte role palette record: the name and six variants.
std::string PaletteRecord(const std::string& name, const std::array<std::vector<uint16_t>, 6>& variants);
// A record whose variant v maps index i to base + v * 0x100 + i (index 0 to 0).
std::string SimplePaletteRecord(const std::string& name, uint16_t base);

}  // namespace qc::test
