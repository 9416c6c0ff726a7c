// The simplified/traditional character mapping that Windows did with LCMapString
// (locale 2052, LCMAP_TRADITIONAL_CHINESE / LCMAP_SIMPLIFIED_CHINESE), through OpenCC.
// Texts are UTF-8 on both sides. When OpenCC or its configuration cannot be opened the
// text comes back unchanged (a warning is logged once).
#pragma once

#include <string>
#include <string_view>

namespace qc::platform {

std::string MapSimplifiedToTraditional(std::string_view utf8);
std::string MapTraditionalToSimplified(std::string_view utf8);

// Opens both mappings now, as their first use would (loading OpenCC's dictionaries takes
// tens of milliseconds once): the program does it at start where it will map its texts.
void OpenChineseMaps();
// Whether both mappings have been opened (or tried: a failure is tried once).
bool ChineseMapsOpened();

}  // namespace qc::platform
