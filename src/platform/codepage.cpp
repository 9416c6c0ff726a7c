/*
 * Converts text between GBK, CP950 and UTF-8 through iconv, and brings text in the locale's
 * codeset to GBK. The fixed-pair functions use Convert, which puts a replacement where a sequence
 * fails and goes on. LocaleTextToGbk first lets ConvertStrict test whether the text is valid in
 * its stated codeset, and hands it back unchanged if not.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <optional>
#include <vector>

namespace qc::platform {
namespace {

// Converts with iconv; an input sequence that cannot be converted is replaced by
// `replacement` (already in the target encoding) and skipped by `skip` bytes.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, bool fromIsUtf8) {
    if (in.empty()) return {};
    iconv_t cd = iconv_open(to, from);
    // Without a converter for this pair the caller gets the input bytes unconverted.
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
            // Only the output buffer was full: its content is already appended and src has moved
            // on, so the next round resumes there.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one character and go on.
            out.append(replacement);
            size_t skip = 1;
            if (fromIsUtf8) {
                const auto b = static_cast<unsigned char>(*src);
                // The lead byte tells the length of the UTF-8 sequence, so one bad character gives
                // one replacement: 0xE4 skips 3 bytes, a stray 0x80 skips 1.
                skip = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            } else if (static_cast<unsigned char>(*src) >= 0x81 && srcLeft >= 2) {
                skip = 2;
            }
            // A character cut off at the end may claim more bytes than remain; without this cap
            // srcLeft would wrap around and the loop would run past the input.
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

// The whole text converted, or nothing when any of it is invalid in `from`.
std::optional<std::string> ConvertStrict(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    std::vector<char> buf(4096);
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

std::string UpperCodesetName(std::string_view s) {
    std::string u(s);
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

}  // namespace

std::string LocaleCodeset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied because later setlocale calls may overwrite the returned string.
    const std::string saved = current ? current : "C";
    std::string codeset = "ANSI_X3.4-1968";
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        if (const char* c = nl_langinfo(CODESET); c && *c) codeset = c;
    }
    // The locale belongs to the whole process, so the earlier one is put back once the codeset
    // name has been copied.
    std::setlocale(LC_CTYPE, saved.c_str());
    return codeset;
}

std::string LocaleTextToGbk(std::string_view text, std::string_view codeset) {
    const std::string cs = UpperCodesetName(codeset);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // ASCII bytes are the same in GBK, and text under these codeset names is passed on as GBK
    // already.
    if (ascii || cs.empty() || cs == "GBK" || cs == "GB2312" || cs == "GB18030" || cs == "CP936" ||
        cs == "EUC-CN" || cs == "ANSI_X3.4-1968" || cs == "ASCII" || cs == "US-ASCII")
        return std::string(text);
    const std::string from(codeset);
    // The test converts to UTF-8, not GBK, so that a valid character that GBK lacks does not count
    // as invalid input; it becomes "?" below.
    if (!ConvertStrict("UTF-8", from.c_str(), text)) return std::string(text);
    return Convert("GBK", from.c_str(), text, "?", cs == "UTF-8" || cs == "UTF8");
}

// The replacement is U+FFFD in UTF-8; the opposite directions use "?", as GBK and CP950 have no
// U+FFFD.
std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", false); }
std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8, "?", true); }
std::string Big5ToUtf8(std::string_view big5) { return Convert("UTF-8", "CP950", big5, "\xEF\xBF\xBD", false); }
std::string Utf8ToBig5(std::string_view utf8) { return Convert("CP950", "UTF-8", utf8, "?", true); }

}  // namespace qc::platform
