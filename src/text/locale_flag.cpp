/*
 * Consults one source per call, host locale or ChineseType; InitFontUnit passes false to choose
 * its glyph set.
 */
#include "text/locale_flag.h"

#include "platform/chinese_locale.h"
#include "text/game_setting.h"

namespace qc {

bool IsSimplifiedChinese(bool useSystemLocale) {
    if (useSystemLocale) return platform::SystemLocaleIsSimplifiedChinese();
    return ChineseType() == 0;
}

}  // namespace qc
