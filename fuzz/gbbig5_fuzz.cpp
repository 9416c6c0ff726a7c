// Fuzz target: the glyph-order patch lines and both per-character converters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/gb_big5.h"

// Cuts the input at newlines and feeds every line to both glyph tables, then passes the whole
// input, newlines included, to the converters, so they run after this input's own patches.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);

    // Each line of the input as a patch line of either file.
    size_t start = 0;
    // With <= an empty input still yields one empty line, and a trailing newline yields an empty
    // last one; end + 1 then passes the size and ends the loop.
    while (start <= in.size()) {
        size_t end = in.find('\n', start);
        if (end == std::string::npos) end = in.size();
        const std::string line = in.substr(start, end - start);
        int32_t index = 0, code = 0;
        if (qc::ParseGlyphOrderLine(line, index, code) && code < 0) std::abort();
        qc::ApplyGlyphOrderLine(qc::GlyphOrderTable::GbToBig5, line);
        qc::ApplyGlyphOrderLine(qc::GlyphOrderTable::Big5ToGb, line);
        start = end + 1;
    }

    const std::string big5 = qc::ConvertBig5ToGb(in);
    // The conversion must keep the byte count, even for a lone lead byte or a zero byte.
    if (big5.size() != in.size()) std::abort();
    (void)qc::ConvertGbToBig5(in, true);
    (void)qc::IsBig5Char(in);
    (void)qc::GbCharIndex(in);
    (void)qc::Big5CharIndex(in);
    qc::InitGbBig5Tables();
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back("13000,C2C8\n5,a4a4\n14757,FFFF\nx,1\n1,10000");
    // The explicit length keeps the zero byte and what follows it.
    seeds.push_back(std::string("\xD6\xD0\xB7\xA2\x00\xA4\xA4\xA4\xA4\xA4\xA4\xFF\xA1\xA4", 14));
}
