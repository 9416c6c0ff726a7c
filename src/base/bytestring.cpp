/*
 * Maps 1-based positions onto the 0-based offsets of std::string, and adds ASCII case, line and
 * integer helpers over raw bytes. The functions share no state. A position outside the string is
 * treated differently by each: Copy1 raises a low one to 1, Pos1 returns 0, Delete1 does nothing
 * and ByteAt1 throws.
 */
#include "base/bytestring.h"

#include <charconv>

#include "base/errors.h"

namespace qc {

ByteString Copy1(const ByteString& s, int64_t pos, int64_t count) {
    if (pos < 1) pos = 1;
    const auto size = static_cast<int64_t>(s.size());
    if (pos > size || count <= 0) return {};
    // Bytes from pos to the end, inclusive: size 5, pos 4, count 10 gives n = 2 at offset 3.
    // Comparing counts, not end positions, keeps a huge count from overflowing.
    const int64_t n = std::min(count, size - pos + 1);
    return s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(n));
}

int64_t Pos1(std::string_view needle, std::string_view s, int64_t from) {
    // find would report an empty needle as a match at the start offset; here it counts as absent.
    if (needle.empty() || from < 1 || from > static_cast<int64_t>(s.size())) return 0;
    const auto p = s.find(needle, static_cast<size_t>(from - 1));
    return p == std::string_view::npos ? 0 : static_cast<int64_t>(p) + 1;
}

uint8_t ByteAt1(const ByteString& s, int64_t pos) {
    if (pos < 1 || pos > static_cast<int64_t>(s.size())) throw RangeError();
    return static_cast<uint8_t>(s[static_cast<size_t>(pos - 1)]);
}

void Delete1(ByteString& s, int64_t pos, int64_t count) {
    const auto size = static_cast<int64_t>(s.size());
    if (pos < 1 || pos > size || count <= 0) return;
    const int64_t n = std::min(count, size - pos + 1);
    s.erase(static_cast<size_t>(pos - 1), static_cast<size_t>(n));
}

ByteString UpperAscii(std::string_view s) {
    ByteString r(s);
    for (auto& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

ByteString LowerAscii(std::string_view s) {
    ByteString r(s);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

void ForEachTextLine(std::string_view bytes, const std::function<void(std::string_view)>& line) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        // Taken before end is replaced below: npos + 1 would wrap to 0 and restart the loop.
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view text = bytes.substr(pos, end - pos);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        line(text);
        pos = next;
    }
}

ByteString IntToStr(int64_t v) { return std::to_string(v); }

bool TryStrToInt(std::string_view s, int32_t& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Stopping early, as at the 'a' of "12a", also fails, and out keeps its old value.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace qc
