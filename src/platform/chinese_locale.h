// The host's answer to "does the user run a Simplified Chinese locale?". Linux has no
// system ANSI code page, so the answer comes from the locale variables: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty names the locale. Chinese
// locales of Taiwan, Hong Kong and Macau count as not Simplified Chinese; every other
// locale (also an unset one, and non-Chinese ones) counts as Simplified Chinese, since
// the game's own texts are Simplified Chinese and need no conversion there.
#pragma once

#include <string>
#include <string_view>

namespace qc::platform {

// The locale name from the environment ("" when none of the variables is set).
std::string SystemLocaleName();

// Whether a locale name ("zh_TW.UTF-8", "zh_HK", "en_US.UTF-8", "C", "") counts as
// Simplified Chinese by the rule above. Case is ignored; '-' and '_' both separate.
bool LocaleNameIsSimplifiedChinese(std::string_view name);

// LocaleNameIsSimplifiedChinese(SystemLocaleName()).
bool SystemLocaleIsSimplifiedChinese();

}  // namespace qc::platform
