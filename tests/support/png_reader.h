// A small reader of the PNG files the headless back end writes (8-bit RGB, one IDAT
// stream, filter 0 or any of the five filters), written apart from the encoder so that a
// test checks the file as any PNG reader would take it: signature, chunk CRCs, IHDR, and
// the inflated rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qc::test {

struct PngImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, top row first
};

// The image, or nullopt with `error` set when the file is not such a PNG.
std::optional<PngImage> ReadRgbPng(const std::string& file, std::string& error);

// The 8-bit RGB colour a RGB565 pixel becomes in the frame dumps.
inline void Rgb565ToRgb8(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    const uint8_t r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
    r = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
    g = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
    b = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
}

}  // namespace qc::test
