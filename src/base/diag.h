// The client's diagnostic channel. Until the daily logs are open (and in tests) lines go
// to a replaceable sink; the main unit routes them to "log\ErrorLog", "log\WarningLog"
// and "log\Log". Never pass a password or a key to these functions.
//
// Repeats are limited, so that a peer sending the same bad record thousands of times
// cannot fill the disk: per level and kind, the first kLogRepeatBurst lines pass; later
// ones are counted, and at most one line per second says how many were suppressed. A
// kind that stays quiet for kLogRepeatQuietMs starts afresh, so every first occurrence is
// kept. A line's kind is its fixed text: the line with every run of digits taken as one
// value (LogKindText), unless the caller names a kind, which is then taken as it is.
//
// The total is limited too: past kLogTotalBytesPerSecond in one second, lines of every
// kind are only counted, and one line at the start of the next second says how many were
// not written. The daily files' size cap still holds behind both limits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qc {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogInfo(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// The same with a kind that groups lines whose details differ (for example
// "server message 22 dropped: read error" for lines that also carry byte counts).
void LogInfo(std::string_view line, std::string_view kind);
void LogWarning(std::string_view line, std::string_view kind);
void LogError(std::string_view line, std::string_view kind);

// The same text with every run of decimal digits as one '#': the kind of lines that
// differ only in their values ("strength assessment 7" and "strength assessment 12").
std::string LogKindText(std::string_view text);

constexpr int kLogRepeatBurst = 5;
constexpr uint64_t kLogRepeatReportMs = 1000;
constexpr uint64_t kLogRepeatQuietMs = 10000;
// Kinds tracked at once; past this, lines of new kinds are limited together as one kind
// (per level) until quiet kinds are forgotten.
constexpr size_t kLogRepeatMaxKinds = 512;
// The most bytes of log lines (each counted with its line end) written in one second,
// over all levels and kinds: a little under 4 MB a minute at most.
constexpr uint64_t kLogTotalBytesPerSecond = 64 * 1024;
constexpr uint64_t kLogTotalReportMs = 1000;

// Writes the pending "suppressed" and "not written" counts whose second is over (the
// main loop calls it once per tick, so the last count of a burst is written within a
// second and not held back until the next line or the end).
void FlushLogRepeats();

// The millisecond clock of the repeat limit (a steady clock by default; the daily logs
// install the platform clock, tests a manual one). Returns the previous one.
using LogClock = uint64_t (*)();
LogClock SetLogClock(LogClock clock);

// Installs a sink and returns the previous one (the default writes errors and
// warnings to standard error). The repeat counts start afresh with each sink.
LogSink SetLogSink(LogSink sink);

// Installs a sink for the lifetime of the object (tests).
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink sink) : previous_(SetLogSink(std::move(sink))) {}
    ~ScopedLogSink() { SetLogSink(std::move(previous_)); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink previous_;  // required: the sink it replaced, given back as it was
};

}  // namespace qc
