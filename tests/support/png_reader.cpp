/*
 * Decodes a PNG held in memory to plain RGB bytes in two stages. The first walks the chunks up to
 * IEND, checks bounds and CRC, takes the size from IHDR and joins the IDAT data. The second
 * inflates that data in one call and undoes the row filters from the top row down. A check that
 * fails sets the error text and returns nullopt.
 */
#include "support/png_reader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace qc::test {
namespace {

// Each byte goes through uint8_t first, or a char of 0x80 and up could be sign-extended and spoil
// the higher bytes. The caller makes sure that four bytes follow `at`.
uint32_t Be32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3]));
}

// Picks the neighbour nearest to a + b - c; ties go to a, then b. With a = 10, b = 20, c = 12, p
// is 18 and the distances are 8, 2 and 6, so b is taken.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

}  // namespace

std::optional<PngImage> ReadRgbPng(const std::string& file, std::string& error) {
    auto fail = [&error](const char* what) {
        error = what;
        return std::nullopt;
    };
    if (file.size() < 8 || file.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return fail("no PNG signature");
    PngImage img;
    std::string idat;
    bool header = false, end = false;
    size_t at = 8;
    // The 12 bytes are a chunk's length, type and CRC; having them in range also keeps the
    // subtraction in the length check from wrapping.
    while (at + 12 <= file.size() && !end) {
        const uint32_t length = Be32(file, at);
        if (length > file.size() - at - 12) return fail("chunk past the end");
        const std::string type = file.substr(at + 4, 4);
        const std::string data = file.substr(at + 8, length);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the size length + 4.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4);
        if (crc != Be32(file, at + 8 + length)) return fail("bad chunk CRC");
        if (type == "IHDR") {
            if (length != 13) return fail("bad IHDR");
            img.width = Be32(data, 0);
            img.height = Be32(data, 4);
            // The explicit length 5 is needed because the literal holds zero bytes, at which a
            // plain C string would end.
            if (data.substr(8, 5) != std::string("\x08\x02\x00\x00\x00", 5)) return fail("not 8-bit RGB");
            if (img.width == 0 || img.height == 0 || img.width > 4096 || img.height > 4096) return fail("bad size");
            header = true;
        } else if (type == "IDAT") {
            idat += data;
        } else if (type == "IEND") {
            end = true;
        }
        at += 12 + length;
    }
    if (!header || !end) return fail("IHDR or IEND missing");
    const size_t stride = size_t{img.width} * 3;
    // Each row has one filter byte before its pixels: a 2 x 2 image inflates to (6 + 1) * 2 = 14
    // bytes.
    std::string raw((stride + 1) * img.height, '\0');
    uLongf rawSize = raw.size();
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) !=
            Z_OK ||
        rawSize != raw.size())
        return fail("IDAT does not inflate to the image size");
    img.rgb.assign(stride * img.height, 0);
    for (uint32_t y = 0; y < img.height; ++y) {
        const uint8_t filter = static_cast<uint8_t>(raw[y * (stride + 1)]);
        if (filter > 4) return fail("bad filter");
        // The client's own dumps are all unfiltered rows: copied whole.
        if (filter == 0) {
            std::memcpy(img.rgb.data() + y * stride, raw.data() + y * (stride + 1) + 1, stride);
            continue;
        }
        for (size_t i = 0; i < stride; ++i) {
            const uint8_t x = static_cast<uint8_t>(raw[y * (stride + 1) + 1 + i]);
            // The neighbours are bytes already decoded, one pixel (3 bytes) to the left and one
            // row up; outside the image they count as 0.
            const int a = i >= 3 ? img.rgb[y * stride + i - 3] : 0;
            const int b = y > 0 ? img.rgb[(y - 1) * stride + i] : 0;
            const int c = (i >= 3 && y > 0) ? img.rgb[(y - 1) * stride + i - 3] : 0;
            const int pred = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : Paeth(a, b, c);
            // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
            img.rgb[y * stride + i] = static_cast<uint8_t>(x + pred);
        }
    }
    return img;
}

}  // namespace qc::test
