// Cutting GBK text to a byte limit without splitting a two-byte character: names and
// notes that fixed-width fields or columns hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a character
// boundary (a lead byte whose trail byte would pass the limit is left out as well).
inline ByteString CutGbk(const ByteString& text, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = IsGbkLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + step > maxBytes) break;
        i += step;
    }
    return text.substr(0, i);
}

}  // namespace qc
