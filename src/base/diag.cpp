#include "base/diag.h"

#include <cstdio>
#include <utility>

namespace qc {
namespace {

void DefaultSink(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info) return;
    std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "warning",
                 static_cast<int>(line.size()), line.data());
}

LogSink& Sink() {
    static LogSink sink = DefaultSink;
    return sink;
}

void Emit(LogLevel level, std::string_view line) {
    if (Sink()) Sink()(level, line);
}

}  // namespace

void LogInfo(std::string_view line) { Emit(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Emit(LogLevel::Warning, line); }
void LogError(std::string_view line) { Emit(LogLevel::Error, line); }

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return previous;
}

}  // namespace qc
