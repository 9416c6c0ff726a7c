/*
 * Converts whole texts between GBK and Big5 by way of UTF-8, because the character mapping takes
 * and returns UTF-8; an empty text returns before any platform call.
 */
#include "engine/util/gbbig5_convert.h"

#include "platform/codepage.h"
#include "platform/opencc_map.h"

namespace qc {

ByteString TGBBIG5Convert::GbToBig5(const ByteString& text) {
    if (text.empty()) return {};
    const std::string utf8 = platform::GbkToUtf8(text);
    return platform::Utf8ToBig5(platform::MapSimplifiedToTraditional(utf8));
}

ByteString TGBBIG5Convert::Big5ToGb(const ByteString& text) {
    if (text.empty()) return {};
    const std::string utf8 = platform::Big5ToUtf8(text);
    return platform::Utf8ToGbk(platform::MapTraditionalToSimplified(utf8));
}

}  // namespace qc
