#include "platform/chinese_locale.h"

#include <cstdlib>

namespace qc::platform {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string SystemLocaleName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') return v;
    }
    return {};
}

// The texts that this flag converts go to the host as UTF-8 (message boxes, captions,
// stderr), which every locale shows as they are; the conversion to traditional characters
// is kept for the regions that write them (Taiwan, Hong Kong, Macao). Windows took every
// locale but 0x0804 as not simplified only because its ANSI code page could not show GB
// text there; an English or Singapore host here keeps the game's simplified texts.
bool LocaleNameIsSimplifiedChinese(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    std::string lower;
    for (char c : name) {
        if (c == '.' || c == '@') break;
        lower.push_back(c == '-' ? '_' : Lower(c));
    }
    const auto sep = lower.find('_');
    const std::string_view language = std::string_view(lower).substr(0, sep);
    if (language != "zh") return true;
    if (sep == std::string::npos) return true;
    std::string_view rest = std::string_view(lower).substr(sep + 1);
    // A script part ("zh_Hant_TW") may stand before the territory.
    if (rest.substr(0, 5) == "hant_") rest.remove_prefix(5);
    if (rest == "hant") return false;
    return !(rest == "tw" || rest == "hk" || rest == "mo");
}

bool SystemLocaleIsSimplifiedChinese() { return LocaleNameIsSimplifiedChinese(SystemLocaleName()); }

}  // namespace qc::platform
