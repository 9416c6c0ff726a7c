/*
 * Reads and edits ini text as a list of raw lines, and applies single settings to a file through
 * it. IniText::Parse splits the text; SectionLine, SectionEnd and KeyLine then turn names into
 * line indexes, and lookups, edits and removals work on those indexes, so untouched lines keep
 * their bytes. An index holds only until lines_ changes. IniFile keeps nothing but the path: a
 * read loads and parses the whole file again, and a write loads it, changes one entry in memory
 * and stores the whole text.
 */
#include "platform/inifile.h"

#include <system_error>

#include "base/diag.h"
#include "platform/files.h"

namespace qc::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's characters, so it lasts only as long as they do. A text
// of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Case-insensitive for ASCII letters; the trail byte of a GBK character is compared
// exactly, since it may fall in the range of ASCII letters.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    bool trail = false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (trail) {
            if (x != y) return false;
            trail = false;
            continue;
        }
        // A byte from 0x81 to 0xFE leads a two-byte character, so the next byte is compared
        // without folding: 0xB0 0x61 and 0xB0 0x41 stay different although 0x61 and 0x41 are 'a'
        // and 'A'. Testing x alone is enough, because y must equal it.
        if (x >= 0x81 && x <= 0xFE) {
            if (x != y) return false;
            trail = true;
            continue;
        }
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The name of a section header line ("[name]", blanks allowed around), or nullopt.
std::optional<std::string_view> HeaderName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    const size_t close = t.find(']');
    // Text after the first ']' is ignored, and a missing ']' lets the name run to the end of the
    // line: "[a] x" and "[a" both name "a". "[]" is still a header, with an empty name.
    if (close != std::string_view::npos) t = t.substr(0, close);
    return Trim(t);
}

bool IsComment(std::string_view line) {
    const std::string_view t = Trim(line);
    return !t.empty() && t.front() == ';';
}

// Key and raw value of a "key=value" line; false for other lines.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    // Comments and headers are ruled out before '=' is looked for, so "[x]=1" starts a section and
    // is not a key.
    if (IsComment(line) || HeaderName(line)) return false;
    // Only the first '=' separates: "a=b=c" has the key "a" and the value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    // A line such as "=5" has no name to find it by and is not a key line.
    return !key.empty();
}

std::string_view Unquote(std::string_view v) {
    // The length test keeps a lone quote character as it is. One pair comes off at most, and
    // blanks inside it survive, since the trimming was done before.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// StrToIntDef: decimal or "$"/"0x" hexadecimal with an optional sign. Hexadecimal takes
// up to 32 bits and wraps into int32 ("$FFFFFFFF" is -1), as the classic Val did.
int32_t StrToIntDef(std::string_view text, int32_t def) {
    std::string_view t = Trim(text);
    bool negative = false;
    // The sign comes before the hexadecimal prefix: "-$10" gives -16, while "$-10" stops at the
    // '-' and gives the default.
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    bool hex = false;
    if (!t.empty() && t.front() == '$') {
        hex = true;
        t.remove_prefix(1);
    } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        hex = true;
        t.remove_prefix(2);
    }
    // A sign or prefix with no digits after it is not a number.
    if (t.empty()) return def;
    uint64_t v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return def;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Checked after each digit, so v is below 2^32 before the next multiplication and the
        // 64-bit arithmetic cannot overflow, however long the text is.
        if (v > 0xFFFFFFFFull) return def;
    }
    if (hex) {
        // The 32 bits are reinterpreted first and the sign applied afterwards. "-$80000000"
        // becomes -2147483648, then 2147483648 when negated, which does not fit and gives the
        // default.
        const auto bits = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)));
        const int64_t r = negative ? -bits : bits;
        if (r > INT32_MAX || r < INT32_MIN) return def;
        return static_cast<int32_t>(r);
    }
    const int64_t r = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    // The range is tested with the sign applied, so "-2147483648" is accepted while "2147483648"
    // gives the default, although both pass the limit in the loop.
    if (r > INT32_MAX || r < INT32_MIN) return def;
    return static_cast<int32_t>(r);
}

// The explicit length 3 makes the NUL part of the set; a view built from the literal alone would
// end before it.
bool HasLineBreak(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

}  // namespace

// ---- IniText --------------------------------------------------------------

IniText IniText::Parse(std::string_view text) {
    IniText r;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        r.lines_.emplace_back(text.substr(start, end - start));
        // CR LF counts as one break, so "a\r\nb" gives two lines and not three. A lone CR or LF
        // also ends a line, and a break at the very end of the text adds no empty line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return r;
}

long IniText::SectionLine(std::string_view section) const {
    const std::string_view want = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (IsComment(lines_[i])) continue;
        const auto name = HeaderName(lines_[i]);
        if (name && SameName(*name, want)) return static_cast<long>(i);
    }
    return -1;
}

// Any header closes the section, whatever its name; without one the result is lines_.size(). The
// result is exclusive, so callers can use it directly as a loop or erase limit.
size_t IniText::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && (IsComment(lines_[i]) || !HeaderName(lines_[i]))) ++i;
    return i;
}

long IniText::KeyLine(size_t header, std::string_view key) const {
    const std::string_view want = Trim(key);
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (SplitKeyLine(lines_[i], k, v) && SameName(k, want)) return static_cast<long>(i);
    }
    return -1;
}

std::optional<ByteString> IniText::Find(std::string_view section, std::string_view key) const {
    const long h = SectionLine(section);
    if (h < 0) return std::nullopt;
    const long k = KeyLine(static_cast<size_t>(h), key);
    if (k < 0) return std::nullopt;
    std::string_view name, value;
    // KeyLine returns only an index, so the line is split a second time for its value; it was
    // accepted there and splits the same way here.
    SplitKeyLine(lines_[static_cast<size_t>(k)], name, value);
    return ByteString(Unquote(value));
}

std::vector<ByteString> IniText::Keys(std::string_view section) const {
    std::vector<ByteString> keys;
    const long h = SectionLine(section);
    if (h < 0) return keys;
    const size_t end = SectionEnd(static_cast<size_t>(h));
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i) {
        std::string_view k, v;
        if (!SplitKeyLine(lines_[i], k, v)) continue;
        bool seen = false;
        // Names are compared as in a lookup, so "Speed" followed by "SPEED" yields one entry,
        // spelled "Speed".
        for (const auto& have : keys) seen = seen || SameName(have, k);
        if (!seen) keys.emplace_back(k);
    }
    return keys;
}

// Apart from trimming the two names, this writes what it is given. WriteString checks the names
// and cuts the value before calling it.
void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view s = Trim(section);
    const std::string_view k = Trim(key);
    long h = SectionLine(s);
    if (h < 0) {
        // A blank line sets the new section apart, unless the text is empty or already ends with
        // one.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(s) + "]");
        lines_.push_back(std::string(k) + "=" + std::string(value));
        return;
    }
    const long line = KeyLine(static_cast<size_t>(h), k);
    if (line >= 0) {
        // Keep the key as the file spells it.
        std::string_view oldKey, oldValue;
        SplitKeyLine(lines_[static_cast<size_t>(line)], oldKey, oldValue);
        // The line is rebuilt from its trimmed key, so "Speed = 5" set to 7 becomes "Speed=7".
        lines_[static_cast<size_t>(line)] = std::string(oldKey) + "=" + std::string(value);
        return;
    }
    // After the last non-blank line of the section.
    size_t at = SectionEnd(static_cast<size_t>(h));
    while (at > static_cast<size_t>(h) + 1 && Trim(lines_[at - 1]).empty()) --at;
    // With the header at 3, its last key at 4, blanks at 5 and 6 and the next header at 7, `at`
    // goes from 7 down to 5, and the blanks stay between the sections. It never goes below header
    // + 1, which is where the first key of an empty section lands.
    lines_.insert(lines_.begin() + static_cast<long>(at), std::string(k) + "=" + std::string(value));
}

bool IniText::Remove(std::string_view section, std::string_view key) {
    const long h = SectionLine(section);
    if (h < 0) return false;
    const long line = KeyLine(static_cast<size_t>(h), key);
    if (line < 0) return false;
    lines_.erase(lines_.begin() + line);
    return true;
}

bool IniText::RemoveSection(std::string_view section) {
    const long h = SectionLine(section);
    if (h < 0) return false;
    const size_t end = SectionEnd(static_cast<size_t>(h));
    lines_.erase(lines_.begin() + h, lines_.begin() + static_cast<long>(end));
    return true;
}

// The last line gets a line end too, and lone CR or LF ends from the parsed text come out as CR
// LF.
std::string IniText::Render() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// ---- IniFile --------------------------------------------------------------

IniText IniFile::Load() const {
    // A file that gives no text counts as an empty one: reads then return their defaults, and a
    // write starts from no lines.
    const auto text = ReadWholeFile(path_);
    return text ? IniText::Parse(*text) : IniText();
}

bool IniFile::Store(const IniText& text) const {
    if (WriteFileReplacing(path_, text.Render())) return true;
    LogWarning("cannot write the ini file " + path_.string());
    return false;
}

ByteString IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    // The default is for an absent key only; a line "key=" gives an empty string.
    auto v = Load().Find(section, key);
    return v ? *v : ByteString(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    const auto v = Load().Find(section, key);
    // The default serves two cases here: the key is absent, or its value is not a usable number,
    // which includes an empty one.
    return v ? StrToIntDef(*v, def) : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // The value must be numeric: "-1" is true, while "true" is not a number and gives the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view s = Trim(section);
    const std::string_view k = Trim(key);
    // Each refused form would be read back differently: ']' ends a section name early, '=' splits
    // a key, and a leading '[' or ';' turns the key line into a header or a comment. The empty
    // test must stay first, since k.front() needs a character.
    if (s.empty() || k.empty() || HasLineBreak(s) || HasLineBreak(k) || s.find(']') != std::string_view::npos ||
        k.find('=') != std::string_view::npos || k.front() == '[' || k.front() == ';') {
        LogWarning("refused an ini entry with an unusable section or key name");
        return false;
    }
    const size_t cut = value.find_first_of(std::string_view("\r\n\0", 3));
    if (cut != std::string_view::npos) value = value.substr(0, cut);
    IniText text = Load();
    text.Set(s, k, value);
    return Store(text);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, IntToStr(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const { return !Load().Keys(section).empty(); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    for (const auto& k : Load().Keys(section)) {
        // Keys returns names already trimmed, so only the caller's key needs it.
        if (SameName(k, Trim(key))) return true;
    }
    return false;
}

std::vector<ByteString> IniFile::ReadSection(std::string_view section) const { return Load().Keys(section); }

bool IniFile::EraseSection(std::string_view section) {
    IniText text = Load();
    // A section that is not there is already the wanted result, so nothing is written and no file
    // gets created. DeleteKey works the same way.
    if (!text.RemoveSection(section)) return true;
    return Store(text);
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    IniText text = Load();
    if (!text.Remove(section, key)) return true;
    return Store(text);
}

bool WriteIniInteger(const std::filesystem::path& hostPath, std::string_view section, std::string_view key,
                     int32_t value) {
    // Tested first because WriteInteger would create a missing file.
    if (!FileExists(hostPath)) return false;
    return IniFile(hostPath).WriteInteger(section, key, value);
}

}  // namespace qc::platform
