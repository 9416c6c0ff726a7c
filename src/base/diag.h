// The client's diagnostic channel. Until the daily logs are open (and in tests) lines go
// to a replaceable sink; the main unit routes them to "log\ErrorLog", "log\WarningLog"
// and "log\Log". Never pass a password or a key to these functions.
#pragma once

#include <functional>
#include <string_view>

namespace qc {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogInfo(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Installs a sink and returns the previous one (the default writes errors and
// warnings to standard error).
LogSink SetLogSink(LogSink sink);

// Installs a sink for the lifetime of the object (tests).
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink sink) : previous_(SetLogSink(std::move(sink))) {}
    ~ScopedLogSink() { SetLogSink(std::move(previous_)); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink previous_;
};

}  // namespace qc
