/*
 * Keeps the flag for a Simplified Chinese host and, by it, passes texts through or converts them
 * for display; it also formats day-count moments as dates. DetectSimplifiedLocale has to run
 * before the flag is relied on, since the flag starts false and texts would be converted. Notices
 * go through a replaceable slot whose default writes to the warning log.
 */
#include "engine/util/locale_flag.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/diag.h"
#include "base/single_state.h"
#include "platform/chinese_locale.h"
#include "platform/codepage.h"
#include "platform/opencc_map.h"
#include "engine/util/gbbig5_convert.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineUtilLocaleFlagInstances {
    bool SimplifiedLocale = false;
};

bool& SimplifiedLocale() { return Instance<EngineUtilLocaleFlagInstances>().SimplifiedLocale; }
void ConvertedMessageLinks::Show(const ByteString& gbkText) { LogWarning(gbkText); }

LinksSlot<ConvertedMessageLinks>& ConvertedMessageSlot() {
    static LinksSlot<ConvertedMessageLinks> slot;
    return slot;
}

bool DetectSimplifiedLocale() {
    SimplifiedLocale() = platform::SystemLocaleIsSimplifiedChinese();
    return SimplifiedLocale();
}

void PrepareDisplayTextMaps() {
    if (!SimplifiedLocale()) platform::OpenChineseMaps();
}

ByteString ToDisplayText(const ByteString& text) {
    if (SimplifiedLocale()) return text;
    return TGBBIG5Convert::GbToBig5(text);
}

ByteString ToDisplayCText(const ByteString& text) { return ToDisplayText(text); }

ByteString Big5TextToGb(const ByteString& text) { return TGBBIG5Convert::Big5ToGb(text); }

namespace {

// Civil date of a day count relative to 1 January 1970 (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Counts from 1 March of year 0 instead, so that the leap day falls at the end of a counted
    // year. Day 0 becomes 719468: era 4, yoe 369, doy 306, mp 10, which is 1 January, and the step
    // at the end makes 1969 into 1970.
    z += 719468;
    // Division truncates toward zero, so a negative z is lowered first to get the floor: -1 gives
    // era -1 and doe 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the counted year that began the March before, so they belong to
    // the next civil year.
    if (m <= 2) ++y;
}

}  // namespace

ByteString DateTimeToDisplayText(double moment) {
    // Days from 30 December 1899 to 1 January 1970.
    constexpr int64_t kEpochShift = 25569;
    // The date-time range of the platform: years 1 to 9999.
    if (!std::isfinite(moment) || moment < -693593.0 || moment >= 2958466.0) return {};
    // A negative moment counts days backwards with a positive time of day.
    const double whole = std::trunc(moment);
    // -1.25 gives whole = -1 and a fraction of 0.25, which is 29 December 1899 at 6:00:00.
    int64_t ms = std::llround(std::fabs(moment - whole) * 86400000.0);
    // A fraction just below 1 can round up to a full day; it is held at 23:59:59 so that the date
    // need not move.
    if (ms >= 86400000) ms = 86399999;
    int64_t y = 0;
    unsigned mo = 0, d = 0;
    CivilFromDays(static_cast<int64_t>(whole) - kEpochShift, y, mo, d);
    const int64_t h = ms / 3600000, mi = ms / 60000 % 60, s = ms / 1000 % 60;
    char buf[64];
    // Milliseconds are cut off, so a time within the first second of the day also shows the date
    // alone.
    if (h == 0 && mi == 0 && s == 0) {
        std::snprintf(buf, sizeof buf, "%lld/%u/%u", static_cast<long long>(y), mo, d);
    } else {
        std::snprintf(buf, sizeof buf, "%lld/%u/%u %lld:%02lld:%02lld", static_cast<long long>(y), mo, d,
                      static_cast<long long>(h), static_cast<long long>(mi), static_cast<long long>(s));
    }
    ByteString text = buf;
    if (!SimplifiedLocale()) text = Big5TextToGb(text);
    return text;
}

void CivilDateOfDayNumber(int64_t dayNumber, int64_t& year, unsigned& month, unsigned& day) {
    // Days from 30 December 1899 to 1 January 1970.
    CivilFromDays(dayNumber - 25569, year, month, day);
}

ByteString ShortDateToDisplayText(double moment) {
    if (!std::isfinite(moment) || moment < -693593.0 || moment >= 2958466.0) return {};
    int64_t y = 0;
    unsigned m = 0, d = 0;
    // Truncation, not floor, keeps the date equal to that of DateTimeToDisplayText for negative
    // moments.
    CivilDateOfDayNumber(static_cast<int64_t>(std::trunc(moment)), y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld/%u/%u", static_cast<long long>(y), m, d);
    return buf;
}

ByteString ToDisplayGbkText(const ByteString& text) {
    if (SimplifiedLocale()) return text;
    // GBK also holds traditional characters, so the mapped text can return to the same code page.
    return platform::Utf8ToGbk(platform::MapSimplifiedToTraditional(platform::GbkToUtf8(text)));
}

void ShowConvertedMessage(const ByteString& text) {
    ConvertedMessageSlot().Get().Show(ToDisplayGbkText(text));
}

}  // namespace qc
