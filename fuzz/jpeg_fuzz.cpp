// JPEG entries: any input opens (or is refused) and decodes (or fails cleanly).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture/ijl_jpg.h"
#include "base/diag.h"
#include "base/errors.h"
#include "support/picture_writer.h"

// Opens the input and, if the decoder is ready, decodes two regions into one buffer: the top left
// corner, then an offset part of it. A refused input ends the run early, and a GameError while
// decoding counts as a clean failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        qc::SetLogSink([](qc::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    qc::TIJL_JpgToBmp dec;
    dec.OpenBytes(qc::ByteString(reinterpret_cast<const char*>(data), size));
    if (!dec.Ready()) return 0;
    // Keep the buffers small: decode at most a 256 x 256 region.
    const int32_t w = std::min(dec.Width(), 256), h = std::min(dec.Height(), 256);
    std::vector<uint8_t> out(static_cast<size_t>(qc::TIJL_JpgToBmp::RowBytes(w, dec.Channels()) * h));
    try {
        dec.DecodeRect(out.data(), out.size(), qc::TRect{0, 0, w, h});
        // The edges are built from rounded halves and thirds so they stay inside w and h: 5 x 16
        // gives columns 2 to 4 and rows 5 to 13. A width of 1 gives an empty rectangle.
        dec.DecodeRect(out.data(), out.size(), qc::TRect{w / 2, h / 3, w / 2 + w / 2, h / 3 + h / 2});
    } catch (const qc::GameError&) {
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    using namespace qc::test;
    seeds.push_back(MakeJpegBgr(24, 16, TestSceneBgr(24, 16), 75));
    seeds.push_back(MakeJpegGrey(16, 16, std::vector<uint8_t>(256, 90)));
    seeds.push_back(MakeJpegCmyk(8, 8, std::vector<uint8_t>(256, 30)));
}
