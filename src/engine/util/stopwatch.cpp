#include "engine/util/stopwatch.h"
#include "engine/util/uvo_time.h"

#include <limits>

#include "base/errors.h"
#include "platform/clock.h"

namespace qc {

namespace {

uint64_t Mono() { return platform::CurrentClock().MonotonicMs(); }

struct DurationParts {
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, rest = 0;
};

DurationParts Split(int64_t ms) {
    DurationParts p;
    int64_t s = ms / 1000;
    p.days = s / 86400;
    // days x 86,400 must fit a signed 32-bit number, as the game computes it.
    if (p.days > std::numeric_limits<int32_t>::max() / 86400 || p.days < std::numeric_limits<int32_t>::min() / 86400)
        throw IntOverflowError();
    s -= p.days * 86400;
    p.hours = s / 3600;
    s -= p.hours * 3600;
    p.minutes = s / 60;
    p.seconds = s - p.minutes * 60;
    p.rest = ms - (p.days * 86400 + p.hours * 3600 + p.minutes * 60 + p.seconds) * 1000;
    return p;
}

}  // namespace

TvyTime::TvyTime() : startMs_(Mono()) {}

uint64_t TvyTime::SinceStart() const {
    const uint64_t now = Mono();
    return now >= startMs_ ? now - startMs_ : 0;
}

uint32_t TvyTime::ElapsedMs() const {
    const uint64_t e = SinceStart();
    return e > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(e);
}

void TvyTime::BeginInterval() {
    if (!armed_) return;
    intervalStart_ = SinceStart();
    armed_ = false;
}

bool TvyTime::IsElapsed(uint32_t ms) {
    const uint64_t e = SinceStart();
    if (e < intervalStart_ || e - intervalStart_ < ms) return false;
    armed_ = true;
    return true;
}

void TvyTime_New::Start() {
    started_ = true;
    stamp_ = static_cast<int64_t>(Mono());
}

int64_t TvyTime_New::Elapsed() const {
    if (!started_) return NowMs64();
    return static_cast<int64_t>(Mono()) - stamp_;
}

int64_t DaysSince1899(int year, int month, int day) {
    // Days from the civil date to 1970-01-01 (Howard Hinnant's algorithm), then shifted to
    // 1899-12-30, which lies 25,569 days earlier.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

int64_t NowMs64() {
    const platform::LocalDateTime t = platform::CurrentClock().LocalNow();
    return DaysSince1899(t.year, t.month, t.day) * 86400000LL +
           (static_cast<int64_t>(t.hour) * 3600 + t.minute * 60 + t.second) * 1000 + t.millisecond;
}

ByteString FormatDuration(int64_t ms, bool withMs) {
    const DurationParts p = Split(ms);
    ByteString text;
    if (p.days > 0) text = IntToStr(p.days) + "天";
    if (p.hours > 0) text += IntToStr(p.hours) + "时";
    if (p.days == 0 && p.hours == 0) {
        if (p.minutes > 0) text = IntToStr(p.minutes) + "分";
        if (p.seconds > 0) text += IntToStr(p.seconds) + "秒";
        if (withMs && p.rest > 0) text += IntToStr(p.rest) + "毫秒";
    }
    return text;
}

ByteString FormatDurationFull(int64_t ms, bool withMs) {
    const DurationParts p = Split(ms);
    ByteString text;
    if (p.days > 0) text += IntToStr(p.days) + "天";
    if (p.hours > 0) text += IntToStr(p.hours) + "时";
    if (p.minutes > 0) text += IntToStr(p.minutes) + "分";
    if (p.seconds > 0) text += IntToStr(p.seconds) + "秒";
    if (withMs && p.rest > 0) text += IntToStr(p.rest) + "毫秒";
    return text;
}

ByteString TvyTime_New::FormatDuration(int64_t ms, bool withMs) { return qc::FormatDuration(ms, withMs); }
ByteString TvyTime_New::FormatDurationFull(int64_t ms, bool withMs) { return qc::FormatDurationFull(ms, withMs); }

ByteString FormatSecondsText(int32_t seconds) {
    const int32_t days = seconds / 86400;
    const int32_t hours = (seconds % 86400) / 3600;
    const int32_t minutes = (seconds % 3600) / 60;
    ByteString text;
    if (days > 0) text += IntToStr(days) + "天";
    if (hours > 0) text += IntToStr(hours) + "小时";
    if (minutes > 0) text += IntToStr(minutes) + "分";
    return text;
}

UVOTime::UVOTime() : base_(Mono()) {}

int64_t UVOTime::Elapsed() const { return static_cast<int64_t>(Mono() - base_); }

void UVOTime::Start() {
    if (!armed_) return;
    mark_ = Elapsed();
    armed_ = false;
}

bool UVOTime::Passed(int64_t interval) {
    if (Elapsed() - mark_ < interval) return false;
    armed_ = true;
    return true;
}

}  // namespace qc
