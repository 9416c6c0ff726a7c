#include "features/skills/explore_names.h"

#include <array>
#include <charconv>

#include "base/diag.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"

namespace qc {
namespace {

struct ExploreNameTable {
    bool read = false;
    // Lists 0..9: woods 1-3, stones 1-3, seeds 1-3, fish.
    std::array<std::array<ByteString, kExploreListLength>, 10> names;
};

ExploreNameTable& ExNames() {
    static ExploreNameTable table;
    return table;
}

// The list of a category and series, -1 for none.
int ExListIndex(int32_t category, int32_t series) {
    if (category == 10) return 9;
    if (series < 1 || series > 3) return -1;
    if (category == 1) return series - 1;
    if (category == 6) return 3 + series - 1;
    if (category == 9) return 6 + series - 1;
    return -1;
}

std::string_view ExTrim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ExNumber(std::string_view s, int32_t& out) {
    s = ExTrim(s);
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

int32_t ExploreBase(int32_t category, int32_t series) {
    static constexpr int32_t kBases[] = {59300, 59333, 59366, 59000, 59033, 59066, 59600, 59633, 59666, 59500};
    const int list = ExListIndex(category, series);
    return list < 0 ? 0 : kBases[list];
}

int ApplyExploreNames(std::string_view text) {
    ExploreNameTable& t = ExNames();
    t.read = true;
    int taken = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = ExTrim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        const std::string_view name = ExTrim(line.substr(eq + 1));
        const size_t c1 = key.find(',');
        const size_t c2 = c1 == std::string_view::npos ? c1 : key.find(',', c1 + 1);
        if (c2 == std::string_view::npos || name.empty()) continue;
        int32_t category = 0, series = 0, number = 0;
        if (!ExNumber(key.substr(0, c1), category) || !ExNumber(key.substr(c1 + 1, c2 - c1 - 1), series) ||
            !ExNumber(key.substr(c2 + 1), number))
            continue;
        const int list = ExListIndex(category, series);
        if (list < 0 || number < 1 || number > kExploreListLength) continue;
        t.names[static_cast<size_t>(list)][static_cast<size_t>(number - 1)] = ByteString(name);
        ++taken;
    }
    return taken;
}

void LoadExploreNames() {
    ExploreNameTable& t = ExNames();
    if (t.read) return;
    t.read = true;
    const auto path = DataPath(kExploreNamesFile);
    if (!path || !platform::FileExists(*path)) {
        LogWarning(std::string("exploration lists: no ") + kExploreNamesFile + ", the lists have no names");
        return;
    }
    const auto text = platform::ReadWholeFile(*path);
    if (!text) {
        LogWarning(std::string("exploration lists: cannot read ") + kExploreNamesFile);
        return;
    }
    ApplyExploreNames(*text);
}

void ClearExploreNames() { ExNames() = ExploreNameTable{}; }

ByteString ExploreName(int32_t category, int32_t series, int32_t line) {
    const int list = ExListIndex(category, series);
    if (list < 0 || line < 1 || line > kExploreListLength) return {};
    return ExNames().names[static_cast<size_t>(list)][static_cast<size_t>(line - 1)];
}

bool IsExplorePlaceholder(int32_t category, int32_t series, int32_t line) {
    // Only the opening bracket counts: a GBK character's second byte may be ']'.
    const ByteString name = ExploreName(category, series, line);
    return !name.empty() && name.front() == '[';
}

int32_t ExploreNamesAvailable(int32_t category, int32_t series, int32_t n) {
    int32_t k = 0;
    while (k < n && k < kExploreListLength && !ExploreName(category, series, k + 1).empty()) ++k;
    return k;
}

}  // namespace qc
