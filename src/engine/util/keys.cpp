/*
 * Parses "name = value" text into a map and serves one shared copy of it, loaded on first use.
 * Int, Bytes and Constant all go through Text, so a missing name raises the same error in each,
 * and they convert the stored string anew on every call. Replacing the settings moves a counter,
 * by which holders of derived values notice the change.
 */
#include "engine/util/keys.h"
#include "engine/util/keys_generation.h"

#include <cstdlib>

#include "base/errors.h"
#include "platform/files.h"

namespace qc {
namespace {

// Dropping '\r' as well lets files with CR LF line ends parse like those with LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<KeySettings>& Current() {
    static std::optional<KeySettings> keys;
    return keys;
}

uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

KeySettings KeySettings::Parse(std::string_view text) {
    KeySettings k;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack a newline: nl is then npos, the line runs to the end and the
        // empty rest ends the loop.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        line = Trim(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // The first '=' splits, so "a = b = c" stores "b = c" under a. A '#' after the value stays
        // part of the value.
        k.Set(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return k;
}

std::optional<KeySettings> KeySettings::LoadFile(const std::filesystem::path& p) {
    auto text = platform::ReadWholeFile(p);
    if (!text) return std::nullopt;
    return Parse(*text);
}

bool KeySettings::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

const std::string& KeySettings::Text(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) throw PlainError("missing setting " + std::string(name) + " in keys.ini");
    return it->second;
}

int64_t KeySettings::Int(std::string_view name) const {
    const std::string& v = Text(name);
    char* end = nullptr;
    // Base 0 lets the prefix choose: "0x10" is 16, "010" is 8 and "10" is 10.
    const long long r = std::strtoll(v.c_str(), &end, 0);
    if (end == v.c_str() || *end != '\0') throw PlainError("bad number for setting " + std::string(name));
    return r;
}

uint32_t KeySettings::Constant(std::string_view name, int bytes) const {
    const int64_t v = Int(name);
    // Two bytes give (1 << 16) - 1 = 65535.
    const int64_t limit = bytes >= 4 ? int64_t{0xFFFFFFFF} : (int64_t{1} << (8 * bytes)) - 1;
    if (v < 0 || v > limit) throw PlainError("setting " + std::string(name) + " does not fit its field");
    return static_cast<uint32_t>(v);
}

std::string KeySettings::Bytes(std::string_view name) const {
    const std::string& v = Text(name);
    std::string out;
    int hi = -1;
    for (char c : v) {
        if (c == ' ' || c == ',' || c == '\t') continue;
        int d = HexDigit(c);
        if (d < 0) throw PlainError("bad hex bytes for setting " + std::string(name));
        // hi holds the first digit of a pair and is -1 between pairs: "ff" gives 15 * 16 + 15 =
        // 255. Separators are skipped even inside a pair.
        if (hi < 0) {
            hi = d;
        } else {
            out.push_back(static_cast<char>(hi * 16 + d));
            hi = -1;
        }
    }
    if (hi >= 0) throw PlainError("odd number of hex digits for setting " + std::string(name));
    return out;
}

const KeySettings& Keys() {
    auto& k = Current();
    if (!k) {
        if (const char* env = std::getenv("QCLIENT_KEYS"); env && *env) k = KeySettings::LoadFile(env);
        // A file named by the variable that cannot be read does not stop the search; the next
        // place is tried.
        if (!k) k = KeySettings::LoadFile(platform::ExecutableDir() / "keys.ini");
        if (!k) k = KeySettings::LoadFile(std::filesystem::path(QCLIENT_SOURCE_DIR) / "config" / "keys.ini");
        // Empty settings are kept when no file can be read, so later calls do not search again and
        // Text raises for each name.
        if (!k) k = KeySettings{};
    }
    return *k;
}

void SetKeys(KeySettings k) {
    // This replaces the stored map, so a reference obtained from Text must not be held across the
    // call.
    Current() = std::move(k);
    ++Generation();
}

uint64_t KeysGeneration() { return Generation(); }

}  // namespace qc
