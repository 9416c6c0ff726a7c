/*
 * Builds cursor files in memory as byte strings. Both still-image writers join a bitmap header,
 * the pixel rows from the bottom up and the AND mask, then hand the result to Wrap, which puts a
 * one-entry cursor directory in front. AniFile takes such finished files as frames and nests them
 * in RIFF chunks. Numbers are appended low byte first, so the bytes do not depend on the host.
 */
#include "support/cursor_writer.h"

namespace qc::test {
namespace {

void U16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void U32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Wrap(int32_t w, int32_t h, int32_t hotX, int32_t hotY, const std::string& dib) {
    std::string s;
    U16(s, 0);
    U16(s, 2);
    U16(s, 1);
    // The directory has one byte per dimension, so 256 is stored as 0, which the format reads as
    // 256.
    s.push_back(static_cast<char>(w));
    s.push_back(static_cast<char>(h));
    s.push_back(0);
    s.push_back(0);
    U16(s, static_cast<uint32_t>(hotX));
    U16(s, static_cast<uint32_t>(hotY));
    U32(s, static_cast<uint32_t>(dib.size()));
    // The bitmap starts after the 6-byte directory header and its single 16-byte entry.
    U32(s, 22);
    return s + dib;
}

std::string Header(int32_t w, int32_t h, uint32_t bits) {
    std::string s;
    U32(s, 40);
    U32(s, static_cast<uint32_t>(w));
    // The declared height covers the colour rows and the mask rows together: a 32-pixel image says
    // 64.
    U32(s, static_cast<uint32_t>(h * 2));
    U16(s, 1);
    U16(s, bits);
    for (int i = 0; i < 6; ++i) U32(s, 0);
    return s;
}

// An empty `transparent` gives an all-clear mask; otherwise it needs w*h entries. The leftmost
// pixel is the top bit, so x = 10 sets 0x20 in byte 1.
std::string Mask(int32_t w, int32_t h, const std::vector<bool>& transparent) {
    std::string s;
    // One bit per pixel, padded to whole 4-byte words: a width of 33 takes 8 bytes.
    const size_t stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    for (int32_t row = h - 1; row >= 0; --row) {
        std::string line(stride, '\0');
        for (int32_t x = 0; x < w; ++x)
            if (!transparent.empty() && transparent[static_cast<size_t>(row) * w + x])
                line[static_cast<size_t>(x) / 8] = static_cast<char>(line[static_cast<size_t>(x) / 8] | (0x80 >> (x % 8)));
        s += line;
    }
    return s;
}

void Chunk(std::string& out, const char* id, const std::string& data) {
    out.append(id, 4);
    U32(out, static_cast<uint32_t>(data.size()));
    out += data;
    // Chunks start on even offsets; the pad byte is not counted in the size written above.
    if (data.size() % 2 != 0) out.push_back('\0');
}

}  // namespace

std::string CurFile24(int32_t w, int32_t h, int32_t hotX, int32_t hotY, const std::vector<uint32_t>& rgb,
                      const std::vector<bool>& transparent) {
    std::string dib = Header(w, h, 24);
    const size_t stride = ((static_cast<size_t>(w) * 24 + 31) / 32) * 4;
    for (int32_t row = h - 1; row >= 0; --row) {
        std::string line;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = rgb[static_cast<size_t>(row) * w + x];
            line.push_back(static_cast<char>(c & 0xFF));
            line.push_back(static_cast<char>((c >> 8) & 0xFF));
            line.push_back(static_cast<char>((c >> 16) & 0xFF));
        }
        // Pads the row to a multiple of four bytes: 3 pixels make 9 bytes, stored as 12.
        line.resize(stride, '\0');
        dib += line;
    }
    dib += Mask(w, h, transparent);
    return Wrap(w, h, hotX, hotY, dib);
}

std::string CurFile32(int32_t w, int32_t h, int32_t hotX, int32_t hotY, const std::vector<uint32_t>& argb) {
    std::string dib = Header(w, h, 32);
    for (int32_t row = h - 1; row >= 0; --row)
        for (int32_t x = 0; x < w; ++x) U32(dib, argb[static_cast<size_t>(row) * w + x]);
    dib += Mask(w, h, {});
    return Wrap(w, h, hotX, hotY, dib);
}

std::string AniFile(const std::vector<std::string>& frames, uint32_t jiffies, const std::vector<uint32_t>& rates,
                    const std::vector<uint32_t>& sequence) {
    std::string body = "ACON";
    std::string anih;
    const uint32_t steps = static_cast<uint32_t>(sequence.empty() ? frames.size() : sequence.size());
    U32(anih, 36);
    U32(anih, static_cast<uint32_t>(frames.size()));
    U32(anih, steps);
    for (int i = 0; i < 4; ++i) U32(anih, 0);
    U32(anih, jiffies);
    // Bit 0 says the frames are cursor files, bit 1 that a "seq " chunk is present.
    U32(anih, sequence.empty() ? 1 : 3);
    Chunk(body, "anih", anih);
    if (!rates.empty()) {
        std::string r;
        for (uint32_t v : rates) U32(r, v);
        Chunk(body, "rate", r);
    }
    if (!sequence.empty()) {
        std::string q;
        for (uint32_t v : sequence) U32(q, v);
        Chunk(body, "seq ", q);
    }
    std::string list = "fram";
    for (const auto& f : frames) Chunk(list, "icon", f);
    Chunk(body, "LIST", list);
    std::string out = "RIFF";
    // The size counts "ACON" and the chunks, but not the 8 bytes of tag and size.
    U32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

}  // namespace qc::test
