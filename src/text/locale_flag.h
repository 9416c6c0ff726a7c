// The locale flag and the display texts (engine/util/locale_flag.h), and the one test
// that also reads the player's chosen glyph set, which lives in this layer.
#pragma once

#include "engine/util/locale_flag.h"

namespace qc {

// With true: whether the host locale counts as Simplified Chinese (see
// platform/chinese_locale.h). With false: whether the chosen Chinese display type
// (ChineseType) is 0, the simplified glyph set.
bool IsSimplifiedChinese(bool useSystemLocale);

}  // namespace qc
