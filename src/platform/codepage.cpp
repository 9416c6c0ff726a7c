#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace qc::platform {
namespace {

// Converts with iconv; an input sequence that cannot be converted is replaced by
// `replacement` (already in the target encoding) and skipped by `skip` bytes.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, bool fromIsUtf8) {
    if (in.empty()) return {};
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    std::vector<char> buf(4096);
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one character and go on.
            out.append(replacement);
            size_t skip = 1;
            if (fromIsUtf8) {
                const auto b = static_cast<unsigned char>(*src);
                skip = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            } else if (static_cast<unsigned char>(*src) >= 0x81 && srcLeft >= 2) {
                skip = 2;
            }
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", false); }
std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8, "?", true); }
std::string Big5ToUtf8(std::string_view big5) { return Convert("UTF-8", "CP950", big5, "\xEF\xBF\xBD", false); }
std::string Utf8ToBig5(std::string_view utf8) { return Convert("CP950", "UTF-8", utf8, "?", true); }

}  // namespace qc::platform
