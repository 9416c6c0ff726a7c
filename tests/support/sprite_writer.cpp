/*
 * Builds sprite entries and palette records as byte strings for callers to store or parse. Frame
 * and palette makers (SolidFrame, RampPalette) feed the two layout functions, SpriteEntry and
 * PaletteRecord, and the remaining functions only combine these. No state is kept between calls,
 * and a frame's pixel count is not compared with its width and height.
 */
#include "support/sprite_writer.h"

#include "support/bytes.h"
#include "support/lzss_packer.h"

namespace qc::test {

std::string SpriteEntry(const std::vector<uint16_t>& palette, const std::vector<SpriteFrameSpec>& frames) {
    std::string out;
    PutLe32(out, static_cast<uint32_t>(frames.size()));
    // Always 256 colours: a shorter palette is filled up with 0 and entries past 256 are dropped,
    // so the descriptors start at byte 4 + 512 = 516.
    for (int i = 0; i < 256; ++i) PutLe16(out, i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0);
    std::string packed;
    std::string descriptors;
    for (const SpriteFrameSpec& f : frames) {
        packed += LzssPack(std::string(f.pixels.begin(), f.pixels.end()));
        PutLe16(descriptors, static_cast<uint16_t>(f.dx));
        PutLe16(descriptors, static_cast<uint16_t>(f.dy));
        PutLe16(descriptors, f.width);
        PutLe16(descriptors, f.height);
        // The size is taken after this frame's stream was appended, so it is the stream's end,
        // counted from the first stream. Streams of 10 and 7 bytes give 10 and 17.
        PutLe32(descriptors, static_cast<uint32_t>(packed.size()));
    }
    return out + descriptors + packed;
}

SpriteFrameSpec SolidFrame(int16_t dx, int16_t dy, uint16_t w, uint16_t h, uint8_t fill, bool ramp) {
    SpriteFrameSpec f{dx, dy, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, fill)};
    // The values wrap at 256: with fill 250, pixel 6 is 0.
    if (ramp)
        for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<uint8_t>(fill + i);
    return f;
}

std::string UniformSpriteEntry(const std::vector<uint16_t>& palette, int perDirection, int16_t dx, int16_t dy,
                               uint16_t w, uint16_t h) {
    std::vector<SpriteFrameSpec> frames;
    // Starting at 1 tells the frames apart by colour: with perDirection 4, frame 3 of direction 2
    // is filled with 12. From perDirection 32 on, the fill wraps to 0.
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < perDirection; ++f)
            frames.push_back(SolidFrame(dx, dy, w, h, static_cast<uint8_t>(1 + d * perDirection + f)));
    return SpriteEntry(palette, frames);
}

std::vector<uint16_t> RampPalette(uint16_t base) {
    std::vector<uint16_t> p(256);
    for (int i = 1; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint16_t>(base + i);
    return p;
}

std::string PaletteRecord(const std::string& name, const std::array<std::vector<uint16_t>, 6>& variants) {
    std::string out;
    out.push_back(static_cast<char>(name.size()));
    // The name field is always six bytes, zero-filled, so the record is 1 + 6 + 6 x 512 bytes.
    for (size_t i = 0; i < 6; ++i) out.push_back(i < name.size() ? name[i] : '\0');
    for (const auto& v : variants)
        for (int i = 0; i < 256; ++i) PutLe16(out, i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0);
    return out;
}

std::string SimplePaletteRecord(const std::string& name, uint16_t base) {
    std::array<std::vector<uint16_t>, 6> v;
    for (int k = 0; k < 6; ++k) v[static_cast<size_t>(k)] = RampPalette(static_cast<uint16_t>(base + k * 0x100));
    return PaletteRecord(name, v);
}

}  // namespace qc::test
