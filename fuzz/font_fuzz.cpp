// The font file loader and the glyph reading behind it: the input is the start of the
// stored font files (the rest padded or left short), and a text drawn with them in every
// size and style.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/surface.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace {

// The padded font images, built once per process: an input overwrites their start and
// the bytes it touched are put back afterwards, so no input pays for 1.4 MB of setup.
struct PaddedImages {
    explicit PaddedImages(char f)
        : first(qc::font::kFirstFileSize, f), second(qc::font::kSecondFileSize, f), fill(f) {}
    std::string first;
    std::string second;
    char fill;

    void Load(std::string_view input) {
        const size_t a = std::min(input.size(), first.size());
        const size_t b = std::min(input.size() - a, second.size());
        input.copy(first.data(), a, 0);
        input.copy(second.data(), b, a);
        qc::LoadFontImages(first, second);
        std::fill_n(first.begin(), a, fill);
        std::fill_n(second.begin(), b, fill);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qc;
    static const bool init = [] {
        InitGbBig5Tables();
        return true;
    }();
    (void)init;
    static auto renderer = std::make_unique<Tqo_Chinese>(0);
    static platform::Surface surface(64, 48);
    static PaddedImages paddedA('\x5A'), paddedB('\xA4');
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (flags & 1) {
            // Padded to whole files with a byte that gives the padded glyphs some ink.
            ((flags & 0x80) ? paddedB : paddedA).Load(input);
        } else {
            const std::string_view in(input);
            LoadFontImages(in.substr(0, std::min(in.size(), font::kFirstFileSize)),
                           in.substr(std::min(in.size(), font::kFirstFileSize)));
        }
    } catch (const ReadError&) {
        // A short file is refused; the previous glyph data stays.
    }
    const ByteString text = input.substr(input.size() > 48 ? input.size() - 48 : 0);
    const int32_t style = (flags >> 1) % 4;
    const int32_t width = (flags >> 3) * 3;
    FontChineseType() = (flags >> 7) & 1;
    renderer->DrawText(-3, 1, style, flags * 257, 0x0841, width, 15, text, surface, (flags & 2) != 0);
    renderer->DrawMediumText(2, -5, style, 0xFFFF, 0, width, 19, text, surface, true);
    renderer->DrawLargeText(1, 20, style, 0xFE04, flags, width, 24, text, surface, false);
    renderer->TextWidth(text, style);
    uint8_t bits[72];
    renderer->CopyGlyphBits(bits, sizeof bits, static_cast<int32_t>(size * 977), 1 + flags % 4);
    FontChineseType() = 0;
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string(1, '\x01') + "A中文?");
    seeds.push_back(std::string(1, '\x03') + std::string(64, '\xFF') + "\xA1\xA1\x81\x40\xD6");
    seeds.push_back(std::string(1, '\x00') + "short");
    seeds.push_back(std::string(1, '\x87') + std::string(100, '\x5A') + "\xFE\xFE\xC7\x40 end\xD6");
}
