#include "engine/util/file_log.h"

#include <chrono>
#include <optional>
#include <thread>

#include "base/diag.h"
#include "base/diag_line_bytes.h"
#include "base/single_state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/inifile.h"

namespace qc {

namespace {

ByteString Fmt(const char* f, int a) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

ByteString DailyName(const ByteString& base, const platform::LocalDateTime& t,
                     const ByteString& ext) {
    ByteString s = base;
    for (int v : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}) {
        s += Fmt("_%d", v);
    }
    s += '.';
    s += ext;
    return s;
}

}  // namespace

TFileLog::TFileLog(std::filesystem::path root, bool /*timeStampedNames*/)
    : root_(std::move(root)) {
    // Daily and time-stamped names are always on, whatever the caller asks.
    daily_ = true;
    timeStampedNames_ = true;
    // The wait parts the millisecond stamps of two logs made one after the other. A clock
    // other than the host's (the harness's stepped clock, a test's) gives the names, and a
    // wait in real time does not move it: there the wait would change nothing but the run's
    // length, so it is left out.
    if (platform::OnHostClock())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TFileLog::~TFileLog() { Close(); }

void TFileLog::SetFileName(const ByteString& base, bool daily, const ByteString& extension) {
    fileName_ = base;
    baseName_ = base;
    if (!daily) {
        daily_ = false;
        return;
    }
    const auto now = platform::CurrentClock().LocalNow();
    day_ = now.day;
    // Date-only names ("%s_%d_%d_%d.%s") are never chosen: time-stamped names are on.
    fileName_ = DailyName(base, now, extension);
}

bool TFileLog::Open() {
    Close();
    const auto path = platform::ResolveName(root_, fileName_);
    if (!path) return false;
    // Append mode creates a missing file empty and keeps an existing one.
    file_ = std::fopen(path->c_str(), "ab");
    openPath_ = std::filesystem::absolute(*path).lexically_normal();
    limitReached_ = false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    written_ = ec ? 0 : static_cast<uint64_t>(size);
    return file_ != nullptr;
}

bool TFileLog::OpenOnFirstLine() {
    Close();
    if (!platform::ResolveName(root_, fileName_)) return false;
    deferred_ = true;
    return true;
}

void TFileLog::Close() {
    deferred_ = false;
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

ByteString TFileLog::TimePrefix(const platform::LocalDateTime& t) {
    // The fields without leading zeros, except the milliseconds: they always take three
    // digits, so that 45 ms reads ".045" and not ".45", which would read as 450 ms.
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%d/%d/%d %d:%d:%d.%03d] ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return buf;
}

ByteString TFileLog::TimePrefix() const { return TimePrefix(platform::CurrentClock().LocalNow()); }

bool TFileLog::WriteLog(const ByteString& text, bool withTime) {
    return WriteLine(withTime ? TimePrefix() + text : text);
}

bool TFileLog::WriteError(const ByteString& text) {
    return WriteLine(TimePrefix() + "【Error】" + text);
}

bool TFileLog::WriteLine(const ByteString& line) {
    const auto now = platform::CurrentClock().LocalNow();
    if (daily_ && now.day != day_) {
        day_ = now.day;
        const bool deferred = deferred_;
        Close();
        SetFileName(baseName_, true, "log");
        if (deferred) OpenOnFirstLine();
        else Open();
    }
    if (deferred_ && !Open()) return false;
    if (file_ == nullptr || limitReached_) return false;
    ByteString out = line + "\r\n";
    bool overLimit = false;
    if (sizeLimit_ > 0 && written_ + out.size() > sizeLimit_) {
        // The note itself may pass the limit by its own length, once per file.
        limitReached_ = overLimit = true;
        out = TimePrefix() + "log size limit of " + std::to_string(sizeLimit_) +
              " bytes reached; further lines are dropped until the next day\r\n";
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), file_) == out.size();
    const bool flushed = std::fflush(file_) == 0;
    if (!ok || !flushed) std::clearerr(file_);
    if (ok) {
        written_ += out.size();
        writtenPath_ = openPath_;
    }
    return ok && flushed && !overLimit;
}

// ---- the main unit's three logs ---------------------------------------------

// The single instances of this unit, owned by the state store of the context in use.
struct EngineUtilFileLogInstances {
    std::unique_ptr<TFileLog> ErrorFileLog;
    std::unique_ptr<TFileLog> WarningFileLog;
    std::unique_ptr<TFileLog> GeneralFileLog;
};

std::unique_ptr<TFileLog>& ErrorFileLog() { return Instance<EngineUtilFileLogInstances>().ErrorFileLog; }
std::unique_ptr<TFileLog>& WarningFileLog() { return Instance<EngineUtilFileLogInstances>().WarningFileLog; }
std::unique_ptr<TFileLog>& GeneralFileLog() { return Instance<EngineUtilFileLogInstances>().GeneralFileLog; }

namespace {
std::optional<LogSink> g_previousSink;
std::optional<LogClock> g_previousClock;
std::optional<LogLineBytes> g_previousLineBytes;
std::vector<std::filesystem::path> g_writtenProblemLogs;

void KeepWrittenProblemLogs() {
    g_writtenProblemLogs.clear();
    for (const auto* log : {ErrorFileLog().get(), WarningFileLog().get()})
        if (log != nullptr && !log->WrittenPath().empty()) g_writtenProblemLogs.push_back(log->WrittenPath());
}

// What the sink below writes for a line: the stamp of this moment (its width follows the
// date and time), the error tag, the text and CRLF.
uint64_t DailyLineBytes(LogLevel level, size_t textBytes) {
    const uint64_t stamp = TFileLog::TimePrefix(platform::CurrentClock().LocalNow()).size();
    static const uint64_t errorTag = ByteString("【Error】").size();
    return stamp + (level == LogLevel::Error ? errorTag : 0) + static_cast<uint64_t>(textBytes) + 2;
}

uint64_t DailyLogLimit(const std::filesystem::path& root) {
    const auto ini = platform::ResolveName(root, "GameSetting.ini");
    if (!ini || !platform::FileExists(*ini)) return kDefaultLogSizeLimit;
    const int32_t mb = platform::IniFile(*ini).ReadInteger("Log", "DailyLogLimitMB", 0);
    // Zero, negative or unreadable values keep the default: the logs are never unbounded.
    return mb > 0 ? static_cast<uint64_t>(mb) * 1024 * 1024 : kDefaultLogSizeLimit;
}
}  // namespace

bool OpenMainLogs(const std::filesystem::path& root) {
    CloseMainLogs();
    g_writtenProblemLogs.clear();
    if (const auto dir = platform::ResolveName(root, "log")) {
        if (!platform::DirExists(*dir)) platform::CreateDirs(*dir);
    }
    bool ok = true;
    const uint64_t limit = DailyLogLimit(root);
    auto make = [&](const char* base) {
        auto log = std::make_unique<TFileLog>(root, true);
        log->SetSizeLimit(limit);
        log->SetFileName(base, true, "log");
        ok = log->OpenOnFirstLine() && ok;
        return log;
    };
    ErrorFileLog() = make("log\\ErrorLog");
    WarningFileLog() = make("log\\WarningLog");
    GeneralFileLog() = make("log\\Log");
    // The repeat limit counts seconds on the game's clock (a test's manual clock in tests).
    g_previousClock = SetLogClock([] { return platform::CurrentClock().MonotonicMs(); });
    g_previousLineBytes = SetLogLineBytes(DailyLineBytes);
    g_previousSink = SetLogSink([](LogLevel level, std::string_view line) {
        const ByteString text(line);
        switch (level) {
        case LogLevel::Error:
            if (ErrorFileLog()) ErrorFileLog()->WriteError(text);
            break;
        case LogLevel::Warning:
            if (WarningFileLog()) WarningFileLog()->WriteLog(text, true);
            break;
        case LogLevel::Info:
            if (GeneralFileLog()) GeneralFileLog()->WriteLog(text, true);
            break;
        }
    });
    return ok;
}

bool OpenMainLogs() { return OpenMainLogs(platform::ExecutableDir()); }

void CloseMainLogs() {
    FlushLogRepeats();
    if (g_previousClock) {
        SetLogClock(*g_previousClock);
        g_previousClock.reset();
    }
    if (g_previousSink) {
        SetLogSink(std::move(*g_previousSink));
        g_previousSink.reset();
    }
    if (g_previousLineBytes) {
        SetLogLineBytes(*g_previousLineBytes);
        g_previousLineBytes.reset();
    }
    if (ErrorFileLog() || WarningFileLog()) KeepWrittenProblemLogs();
    ErrorFileLog().reset();
    WarningFileLog().reset();
    GeneralFileLog().reset();
}

std::vector<std::filesystem::path> WrittenProblemLogs() {
    if (ErrorFileLog() || WarningFileLog()) KeepWrittenProblemLogs();
    return g_writtenProblemLogs;
}

}  // namespace qc
