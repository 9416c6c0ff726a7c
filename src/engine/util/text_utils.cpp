#include "engine/util/text_utils.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineUtilTextUtilsInstances {
    TFileVersion ExeFileVersion;
};

TFileVersion& ExeFileVersion() { return Instance<EngineUtilTextUtilsInstances>().ExeFileVersion; }
LinksSlot<HostAddressLinks>& HostAddressSlot() {
    static LinksSlot<HostAddressLinks> slot;
    return slot;
}

namespace {

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// Only digits, at least one.
bool DigitsOnly(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigitByte); }

ByteString ZeroPadded(int64_t number, int digits) {
    const bool negative = number < 0;
    ByteString d = IntToStr(negative ? -number : number);
    if (static_cast<int>(d.size()) < digits) d.insert(0, static_cast<std::size_t>(digits) - d.size(), '0');
    return negative ? "-" + d : d;
}

}  // namespace

void PadAccountNumber(const ByteString& prefix, int32_t number, int32_t digits, ByteString& result) {
    // 10 to the power digits + 1 as an integer: 0 for a negative power, and beyond every
    // int32 from the power 10 on. The power is formed in 64 bits (digits may be INT32_MAX).
    const int64_t power = int64_t{digits} + 1;
    int64_t limit = std::numeric_limits<int64_t>::max();
    if (power < 0) {
        limit = 0;
    } else if (power < 10) {
        limit = 1;
        for (int64_t i = 0; i < power; ++i) limit *= 10;
    }
    if (static_cast<int64_t>(number) >= limit) return;
    const int width = (digits >= 5 && digits <= 10) ? digits : 8;
    result = prefix + ZeroPadded(number, width);
}

ByteString NormalizeAccountName(const ByteString& account, const ByteString& prefix) {
    ByteString result = account;
    if (IsNumberText(account)) {
        // Only an account that reads exactly as a number in int32 is padded; an empty
        // account, blanks, control bytes or a number too long for 32 bits would otherwise
        // read as 0 and become the prefix's account "00000000" of someone else.
        const std::size_t first = account.find_first_not_of(' ');
        int32_t n = 0;
        if (first != ByteString::npos && DigitsOnly(std::string_view(account).substr(first)) &&
            TryTextToInt(account, n)) {
            PadAccountNumber(prefix, n, 8, result);
        }
        return result;
    }
    const ByteString a = RemoveSpacesLower(account);
    if (a.size() >= 10) return result;
    std::size_t split = 0;
    while (split < a.size() && !IsDigitByte(a[split]) && static_cast<uint8_t>(a[split]) >= 32) ++split;
    const std::string_view digitsPart = std::string_view(a).substr(split);
    int32_t n = 0;
    // A digits part with a control byte would read as 0: keep such an account as typed.
    if (DigitsOnly(digitsPart) && TryTextToInt(digitsPart, n)) result = a.substr(0, split) + ZeroPadded(n, 8);
    return result;
}

bool TryTextToInt(std::string_view s, int32_t& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') { base = 16; ++i; }
    else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) { base = 16; ++i; }
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) { base = 16; i += 2; }
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * base + d;
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

int32_t TextToIntDef(const ByteString& text) {
    int32_t v = 0;
    return TryTextToInt(text, v) ? v : 0;
}

bool IsNumberText(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<uint8_t>(text[b]) <= 32) ++b;
    while (e > b && static_cast<uint8_t>(text[e - 1]) <= 32) --e;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(b), text.begin() + static_cast<std::ptrdiff_t>(e),
                       IsDigitByte);
}

bool IsAllDigits(std::string_view text) {
    if (text.size() > 255) throw RangeError();
    return DigitsOnly(text);
}

ByteString RemoveSpacesLower(const ByteString& text) {
    // Byte by byte, also inside GBK characters: the server compares accounts and
    // passwords in exactly this form.
    ByteString out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

ByteString GetDelimitedField(const ByteString& text, int32_t n, char separator) {
    if (text.empty() || n <= 0) return {};
    std::size_t start = 0;
    int32_t field = 1;
    while (start <= text.size()) {
        std::size_t sep = text.find(separator, start);
        if (sep == ByteString::npos) sep = text.size();  // the appended closing separator
        if (field == n) return text.substr(start, sep - start);
        if (sep == text.size()) break;
        start = sep + 1;
        ++field;
    }
    return {};
}

ByteString CopyText(const ByteString& text) { return text; }

ByteString GetFileVersionText(const std::string& fileName) {
    if (fileName.empty()) return {};
    std::error_code ec;
    const std::filesystem::path p(fileName);
    if (!std::filesystem::exists(p, ec)) return {};
    const std::filesystem::path exeDir = platform::ExecutableDir();
    // Only our own program carries a version; it is the project version compiled in.
    for (const auto& entry : std::filesystem::directory_iterator(exeDir, ec)) {
        if (std::filesystem::equivalent(entry.path(), p, ec) && entry.path().filename() == p.filename() &&
            entry.path().filename().string().rfind("qclient", 0) == 0) {
            return QCLIENT_VERSION;
        }
    }
    return {};
}

ByteString ReverseText(const ByteString& text) { return ByteString(text.rbegin(), text.rend()); }

ByteString SubstituteLetters(const ByteString& text) {
    std::vector<ByteString> table;
    const std::string& raw = Keys().Text("letter_substitution");
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = raw.find(',', start);
        table.push_back(raw.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (table.size() != 26) throw PlainError("letter_substitution needs 26 entries");
    ByteString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsGbkLead(static_cast<uint8_t>(c)) && i + 1 < text.size()) {
            out.push_back(c);
            out.push_back(text[++i]);
        } else if (c >= 'a' && c <= 'z') {
            out += table[static_cast<std::size_t>(c - 'a')];
        } else {
            out.push_back(c);
        }
    }
    return out;
}

ByteString LocalIpAddress() {
    const std::vector<std::string> addresses = HostAddressSlot().Get().Addresses();
    ByteString result;
    // Positions 0 to 10 of the list; the eleventh is the last one taken.
    for (std::size_t i = 0; i < addresses.size() && i <= 10; ++i) result = addresses[i];
    return result;
}

void WrapTextLines(ByteString& text, uint8_t width) {
    if (text.size() > 65535) throw RangeError();
    // The scan runs to the end of the growing text, so every line of the result fits the
    // width (the caller splits at the inserted breaks and expects no wider line).
    std::size_t position = 1;
    int column = 1;
    while (position <= text.size()) {
        if (text[position - 1] == '\r') column = 1;
        if (column >= width) {
            text.insert(position - 1, 1, '\r');
            ++position;
            column = 1;
        }
        if (static_cast<uint8_t>(text[position - 1]) > 126) {
            position += 2;
            column += 2;
        } else {
            position += 1;
            column += 1;
        }
    }
}

}  // namespace qc
