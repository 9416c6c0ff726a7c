// Append-only daily text logs. Each line is flushed to the operating system right after
// it is written; a new file starts whenever the calendar day changes, and every file is
// named from a base name and the local date and time (to the millisecond) of its start.
// A failed write (full disk, missing folder) is dropped: logging never makes the
// caller's operation fail. Each file has a size limit: the line that would pass it is
// replaced by one line saying so, and the file takes nothing more until the next day.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "platform/clock.h"

namespace qc {

// The default size limit of one daily log file; "GameSetting.ini" [Log] DailyLogLimitMB
// changes it for the main logs.
constexpr uint64_t kDefaultLogSizeLimit = 64ull * 1024 * 1024;

class TFileLog {
public:
    // File names are Windows-style names ("log\Log") resolved under `root`. Creation
    // waits 100 ms, so two logs created one after the other get different names.
    explicit TFileLog(std::filesystem::path root, bool timeStampedNames = true);
    ~TFileLog();
    TFileLog(const TFileLog&) = delete;
    TFileLog& operator=(const TFileLog&) = delete;

    // Stores the base; with daily on, the file name becomes
    // "<base>_<y>_<m>_<d>_<h>_<min>_<s>_<ms>.<extension>"; with daily off it is the base.
    void SetFileName(const ByteString& base, bool daily, const ByteString& extension);
    // Creates the file when missing and opens it for appending; false on failure.
    bool Open();
    // Defers the creation to the first line: a log that stays empty leaves no file. False
    // when the name cannot be resolved under the root.
    bool OpenOnFirstLine();
    void Close();

    static ByteString TimePrefix(const platform::LocalDateTime& t);
    ByteString TimePrefix() const;
    // A time-stamped line (withTime) or the text unchanged. False when the line was lost.
    bool WriteLog(const ByteString& text, bool withTime);
    // The time prefix, then "【Error】", then the text.
    bool WriteError(const ByteString& text);
    // Rolls over to a new file at a day change, then appends the line and a CR LF.
    bool WriteLine(const ByteString& line);

    // 0 turns the limit off. The bytes already in a file opened for appending count.
    void SetSizeLimit(uint64_t bytes) { sizeLimit_ = bytes; }
    uint64_t SizeLimit() const { return sizeLimit_; }
    bool LimitReached() const { return limitReached_; }

    const ByteString& FileName() const { return fileName_; }
    const ByteString& BaseName() const { return baseName_; }
    bool Daily() const { return daily_; }
    bool IsOpen() const { return file_ != nullptr || deferred_; }
    // The file's full path once a line of this run went into it; empty before.
    const std::filesystem::path& WrittenPath() const { return writtenPath_; }

private:
    std::filesystem::path root_;
    std::FILE* file_ = nullptr;
    std::filesystem::path openPath_;
    std::filesystem::path writtenPath_;
    ByteString fileName_;
    ByteString baseName_;
    int day_ = 0;
    uint64_t sizeLimit_ = kDefaultLogSizeLimit;
    uint64_t written_ = 0;  // bytes in the open file
    bool limitReached_ = false;
    bool deferred_ = false;
    bool daily_ = true;
    bool timeStampedNames_ = true;
};

// The three logs of the main unit in the folder "log": "log\ErrorLog", "log\WarningLog"
// and "log\Log". Null until OpenMainLogs.
std::unique_ptr<TFileLog>& ErrorFileLog();
std::unique_ptr<TFileLog>& WarningFileLog();
std::unique_ptr<TFileLog>& GeneralFileLog();

// Creates the folder "log" under `root` when missing, prepares the three logs (each file
// is created with its first line, so a start that logs nothing leaves no empty files)
// and routes LogError, LogWarning and LogInfo into them (error lines, time-stamped
// lines, time-stamped lines), each limited to the size set in the root's
// "GameSetting.ini" ([Log] DailyLogLimitMB, default 64). Returns false when a log could not be opened; the routing
// is installed anyway and lines of a log that is not open are dropped.
bool OpenMainLogs(const std::filesystem::path& root);
// The same beside the executable (the program's start-up).
bool OpenMainLogs();
// Restores the sink that was in place before OpenMainLogs and closes the three logs.
void CloseMainLogs();
// The files of the error and the warning log (in that order) that got a line since the
// last OpenMainLogs; still answered after CloseMainLogs, so that the program's last words
// can send the user to the file that holds the line.
std::vector<std::filesystem::path> WrittenProblemLogs();

}  // namespace qc
