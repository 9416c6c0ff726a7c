/*
 * Cuts a rectangle out of a frame and either stores it as a PNG or compares it with the stored
 * one, as the environment decides on each call. Both ways start from the same crop, so what is
 * written is what a later run compares. The comparison goes from cheap to detailed: the file must
 * exist, decode and have the same size before any pixel is read, and each failure has its own
 * message.
 */
#include "support/golden_image.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/client_run.h"
#include "platform/headless_script.h"

namespace qc::test {

// A negative width or height gives an empty image, as the loops then do not run either. Otherwise
// rgb holds exactly width * height * 3 bytes, row by row, which the index arithmetic below relies
// on.
PngImage CropFrame(const PngImage& frame, const FrameRect& r) {
    PngImage out;
    out.width = static_cast<uint32_t>(std::max(0, r.width));
    out.height = static_cast<uint32_t>(std::max(0, r.height));
    out.rgb.reserve(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int32_t y = 0; y < r.height; ++y) {
        for (int32_t x = 0; x < r.width; ++x) {
            const FrameRgb p = FramePixel(frame, r.x + x, r.y + y);
            out.rgb.insert(out.rgb.end(), {p.r, p.g, p.b});
        }
    }
    return out;
}

namespace {

bool UpdateGoldens() {
    const char* v = std::getenv("QCLIENT_UPDATE_GOLDEN");
    // Only the exact value 1 switches to writing; 0, true or an empty value still compares.
    return v != nullptr && std::string(v) == "1";
}

// The image as the RGB565 colours the dumps were widened from.
std::string EncodeAsPng(const PngImage& image) {
    std::vector<uint16_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t r = image.rgb[i * 3], g = image.rgb[i * 3 + 1], b = image.rgb[i * 3 + 2];
        // Drops the low 3, 2 and 3 bits of red, green and blue: (255, 130, 8) becomes 31, 32 and
        // 1, packed as 0xFC01. Colours that were not widened from RGB565 would therefore not
        // survive the round trip.
        pixels[i] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
    return platform::EncodePngRgb565(pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                                     static_cast<int>(image.width));
}

}  // namespace

::testing::AssertionResult MatchesGolden(const PngImage& frame, const FrameRect& r,
                                         const std::filesystem::path& golden) {
    const PngImage actual = CropFrame(frame, r);
    // Writing returns before any comparison, so in this mode a test passes whatever the frame
    // shows, unless the write fails.
    if (UpdateGoldens()) {
        std::filesystem::create_directories(golden.parent_path());
        if (!platform::WriteFileReplacing(golden, EncodeAsPng(actual)))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "written " << golden;
    }
    const auto file = platform::ReadWholeFile(golden);
    if (!file)
        return ::testing::AssertionFailure() << "no golden picture " << golden
                                             << " (QCLIENT_UPDATE_GOLDEN=1 writes it)";
    std::string error;
    const auto expected = ReadRgbPng(*file, error);
    if (!expected) return ::testing::AssertionFailure() << golden << ": " << error;
    // The sizes must agree first, because the loop below uses one index, computed from the actual
    // width, for both pixel arrays.
    if (expected->width != actual.width || expected->height != actual.height)
        return ::testing::AssertionFailure() << golden << " is " << expected->width << "x" << expected->height
                                             << ", the rectangle " << actual.width << "x" << actual.height;
    std::size_t differing = 0;
    std::string first;
    for (uint32_t y = 0; y < actual.height; ++y) {
        for (uint32_t x = 0; x < actual.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * actual.width + x) * 3;
            if (actual.rgb[i] == expected->rgb[i] && actual.rgb[i + 1] == expected->rgb[i + 1] &&
                actual.rgb[i + 2] == expected->rgb[i + 2])
                continue;
            // The post-increment makes this true only for the first difference. Its place is given
            // in frame coordinates: column 3 of a rectangle at x = 100 is reported as 103.
            if (differing++ == 0)
                first = " first at (" + std::to_string(r.x + static_cast<int32_t>(x)) + ", " +
                        std::to_string(r.y + static_cast<int32_t>(y)) + ")";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << golden << ": " << differing << " pixels differ," << first;
}

}  // namespace qc::test
