// Whole-text conversion between GBK (code page 936) and Big5 (code page 950), with the
// mapping of simplified to traditional characters and back. Windows did this with its
// code pages and LCMapString; here iconv converts the code pages and OpenCC maps the
// characters, both through the platform layer.
#pragma once

#include "base/bytestring.h"

namespace qc {

class TGBBIG5Convert {
public:
    // GBK text -> simplified characters mapped to traditional ones -> Big5. A character
    // that Big5 lacks becomes '?', the default character of code page 950. Never fails.
    static ByteString GbToBig5(const ByteString& text);
    // Big5 text -> GBK, traditional characters mapped to simplified ones. A byte sequence
    // that is not Big5 becomes '?'. Never fails.
    static ByteString Big5ToGb(const ByteString& text);
};

}  // namespace qc
