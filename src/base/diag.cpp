#include "base/diag.h"
#include "base/diag_line_bytes.h"
#include "base/diag_values.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace qc {
namespace {

void DefaultSink(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info) return;
    std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "warning",
                 static_cast<int>(line.size()), line.data());
}

uint64_t SteadyMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

uint64_t TextAndLineEnd(LogLevel, size_t textBytes) { return static_cast<uint64_t>(textBytes) + 1; }

// Keys longer than this are cut: two kinds that share so long a start are one kind.
constexpr size_t kMaxKeyBytes = 256;

struct Repeat {
    LogLevel level = LogLevel::Info;
    int written = 0;
    uint64_t suppressed = 0;
    uint64_t lastSeen = 0;
    uint64_t lastReport = 0;
    std::string lastLine;  // the latest suppressed line (or its pattern), shown with its count
    std::array<uint64_t, kLogMaxValues> lastValues{};
    uint8_t lastValueCount = 0;
    bool lastIsPattern = false;  // lastLine is a pattern of lastValues (diag_values.h)
};

// The total limit: bytes written in the current second, and what was dropped past it.
struct Budget {
    uint64_t secondStart = 0;
    uint64_t written = 0;
    uint64_t droppedLines = 0;
    uint64_t droppedBytes = 0;
    uint64_t dropSince = 0;
    LogLevel droppedLevel = LogLevel::Info;  // the most severe level dropped
};

struct Channel {
    LogSink sink = DefaultSink;
    LogClock clock = SteadyMs;
    LogLineBytes lineBytes = TextAndLineEnd;
    std::unordered_map<std::string, Repeat> repeats;
    std::string key;  // the key being looked up (kept, so that a lookup does not allocate)
    Budget budget;
    uint64_t nextSweep = 0;
    bool inSink = false;  // a sink that logs is not limited again (no recursion)
};

Channel& Ch() {
    static Channel ch;
    return ch;
}

// Lines may come from more than one thread; a sink that logs re-enters on its own thread.
std::recursive_mutex& Lock() {
    static std::recursive_mutex m;
    return m;
}

void Write(LogLevel level, std::string_view line) {
    Channel& ch = Ch();
    if (!ch.sink) return;
    ch.inSink = true;
    try {
        ch.sink(level, line);
    } catch (...) {
        // Logging never makes the caller's operation fail.
    }
    ch.inSink = false;
}

// Starts a new second of the total limit once the current one is over, first writing
// how much the last ones dropped (that one line is not counted against the limit).
void RollBudget(uint64_t now) {
    Budget& b = Ch().budget;
    if (now - b.secondStart < kLogTotalReportMs) return;
    if (b.droppedLines > 0) {
        const std::string text = std::to_string(b.droppedLines) + " lines (" + std::to_string(b.droppedBytes) +
                                 " bytes) not written in the last " +
                                 std::to_string((now - b.dropSince + 999) / 1000) + " s: more than " +
                                 std::to_string(kLogTotalBytesPerSecond) + " bytes of log a second";
        const LogLevel level = b.droppedLevel;
        b.droppedLines = 0;
        b.droppedBytes = 0;
        b.droppedLevel = LogLevel::Info;
        Write(level, text);
    }
    b.secondStart = now;
    b.written = 0;
}

// Writes a line within the total limit; past it the line is only counted.
void WriteLimited(LogLevel level, std::string_view line, uint64_t now) {
    Budget& b = Ch().budget;
    RollBudget(now);
    const uint64_t bytes = Ch().lineBytes(level, line.size());
    if (b.written + bytes > kLogTotalBytesPerSecond) {
        if (b.droppedLines == 0) b.dropSince = b.secondStart;
        ++b.droppedLines;
        b.droppedBytes += bytes;
        if (static_cast<int>(level) > static_cast<int>(b.droppedLevel)) b.droppedLevel = level;
        return;
    }
    b.written += bytes;
    Write(level, line);
}

void Report(Repeat& r, uint64_t now) {
    const std::string text =
        std::to_string(r.suppressed) + " similar lines suppressed in the last " +
        std::to_string((now - r.lastReport + 999) / 1000) + " s, the latest: " +
        (r.lastIsPattern ? LogValuesText(r.lastLine, r.lastValues.data(), r.lastValueCount) : r.lastLine);
    r.suppressed = 0;
    r.lastReport = now;
    r.lastLine.clear();
    WriteLimited(r.level, text, now);
}

// Reports the counts whose second is over and forgets kinds that have gone quiet.
void Sweep(uint64_t now) {
    Channel& ch = Ch();
    ch.nextSweep = now + kLogRepeatReportMs;
    for (auto it = ch.repeats.begin(); it != ch.repeats.end();) {
        Repeat& r = it->second;
        if (r.suppressed > 0 && now - r.lastReport >= kLogRepeatReportMs) Report(r, now);
        if (r.suppressed == 0 && now - r.lastSeen >= kLogRepeatQuietMs) {
            it = ch.repeats.erase(it);
        } else {
            ++it;
        }
    }
    RollBudget(now);
}

// Lines of kinds that find the table full share one entry per level, so that they are
// limited like one kind (its count's line shows the latest of them).
constexpr std::string_view kUntrackedKinds = "\x01lines of kinds past the table";

// A line to log: the text itself or, with values, a pattern of them (diag_values.h).
struct Line {
    std::string_view text;
    const uint64_t* values = nullptr;
    size_t count = 0;
    bool IsPattern() const { return values != nullptr; }
};

void WriteLine(LogLevel level, const Line& line, uint64_t now) {
    if (!line.IsPattern()) return WriteLimited(level, line.text, now);
    WriteLimited(level, LogValuesText(line.text, line.values, line.count), now);
}

void Emit(LogLevel level, const Line& line, std::string_view kind, bool fixedKind) {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel& ch = Ch();
    if (ch.inSink) {
        Write(level, line.IsPattern() ? LogValuesText(line.text, line.values, line.count) : std::string(line.text));
        return;
    }
    const uint64_t now = ch.clock();
    if (now >= ch.nextSweep) Sweep(now);

    std::string& key = ch.key;
    key.assign(1, static_cast<char>('0' + static_cast<int>(level)));
    if (fixedKind) {
        key.append(kind.substr(0, kMaxKeyBytes));
    } else {
        key += LogKindText(kind.substr(0, kMaxKeyBytes));
    }
    auto it = ch.repeats.find(key);
    if (it == ch.repeats.end() && ch.repeats.size() >= kLogRepeatMaxKinds) {
        key.resize(1);
        key.append(kUntrackedKinds);
        it = ch.repeats.find(key);
    }
    if (it == ch.repeats.end()) {
        Repeat r;
        r.level = level;
        r.written = 1;
        r.lastSeen = now;
        r.lastReport = now;
        ch.repeats.emplace(key, std::move(r));
        WriteLine(level, line, now);
        return;
    }
    Repeat& r = it->second;
    r.lastSeen = now;
    if (r.written < kLogRepeatBurst) {
        ++r.written;
        r.lastReport = now;
        WriteLine(level, line, now);
        return;
    }
    ++r.suppressed;
    r.lastLine.assign(line.text.substr(0, 512));
    r.lastIsPattern = line.IsPattern();
    r.lastValueCount = static_cast<uint8_t>(std::min(line.count, kLogMaxValues));
    std::copy_n(line.values, r.lastValueCount, r.lastValues.begin());
    if (now - r.lastReport >= kLogRepeatReportMs) Report(r, now);
}

}  // namespace

std::string LogKindText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] >= '0' && text[i] <= '9') {
            out.push_back('#');
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string LogValuesText(std::string_view pattern, const uint64_t* values, size_t count) {
    count = std::min(count, kLogMaxValues);
    std::string out;
    out.reserve(pattern.size() + 20 * count);
    size_t next = 0;
    for (const char c : pattern) {
        if (c == '#' && next < count) {
            out += std::to_string(values[next++]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void LogInfo(std::string_view line) { Emit(LogLevel::Info, Line{line}, line, false); }
void LogWarning(std::string_view line) { Emit(LogLevel::Warning, Line{line}, line, false); }
void LogError(std::string_view line) { Emit(LogLevel::Error, Line{line}, line, false); }
void LogInfo(std::string_view line, std::string_view kind) { Emit(LogLevel::Info, Line{line}, kind, true); }
void LogWarning(std::string_view line, std::string_view kind) { Emit(LogLevel::Warning, Line{line}, kind, true); }
void LogError(std::string_view line, std::string_view kind) { Emit(LogLevel::Error, Line{line}, kind, true); }
void LogErrorValues(std::string_view kind, std::string_view pattern, std::initializer_list<uint64_t> values) {
    Emit(LogLevel::Error, Line{pattern, values.begin(), values.size()}, kind, true);
}

void FlushLogRepeats() {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel& ch = Ch();
    if (ch.inSink) return;
    Sweep(ch.clock());
}

LogClock SetLogClock(LogClock clock) {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel& ch = Ch();
    LogClock previous = ch.clock;
    ch.clock = clock ? clock : SteadyMs;
    ch.repeats.clear();
    ch.budget = Budget{};
    ch.nextSweep = 0;
    return previous;
}

LogLineBytes SetLogLineBytes(LogLineBytes count) {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel& ch = Ch();
    LogLineBytes previous = ch.lineBytes;
    ch.lineBytes = count ? count : TextAndLineEnd;
    return previous;
}

LogSink SetLogSink(LogSink sink) {
    const std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel& ch = Ch();
    LogSink previous = std::move(ch.sink);
    ch.sink = sink ? std::move(sink) : LogSink(DefaultSink);
    ch.repeats.clear();
    ch.budget = Budget{};
    ch.nextSweep = 0;
    return previous;
}

}  // namespace qc
